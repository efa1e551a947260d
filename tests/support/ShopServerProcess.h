#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Runs the reference shop server program (bin/tavrin-shopserver of the build) as a child
// process for a test, on the test's own loopback address and port 8228:
//
//     ShopServerProcess server;
//     QVERIFY2(server.start({"--client-version", "1.6"}), qPrintable(server.errorString()));
//     ... requests to server.address() ...
//     server.stop();                       // also done by the destructor
//
// The database lives in a temporary folder owned by this object, so a restart with other
// options keeps the data; a new database is filled with the demo data (customers 10001
// "berger" and 10002 "lindner").
class ShopServerProcess final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShopServerProcess)

public:
    explicit ShopServerProcess(QObject *parent = nullptr);
    // Stops the server if it still runs.
    ~ShopServerProcess() override;

    // The address to listen on; TestEnvironment::loopbackHost() unless set.
    QString address() const { return m_address; }
    void setAddress(const QString &address) { m_address = address; }
    quint16 port() const { return m_port; }
    void setPort(quint16 port) { m_port = port; }
    // The SQLite file; shop.sqlite in the temporary folder unless set.
    QString databasePath() const;
    void setDatabasePath(const QString &path) { m_databasePath = path; }

    // Starts the server with these further command-line options and waits until it
    // listens. False when it could not start or ended; errorString() then says why, with the
    // server's own output.
    bool start(const QStringList &options = QStringList(), int timeoutMs = 60000);
    // Ends the server (SIGTERM, so that it closes its database; killed if it hangs).
    void stop();
    bool isRunning() const;
    QString errorString() const { return m_errorString; }

    // The log lines the server has written so far (one per request), oldest first.
    QStringList logLines();

    // The program of the build that is started.
    static QString programPath();

private:
    void collectLog();

    QTemporaryDir m_folder;
    QString m_address;
    quint16 m_port = 8228;
    QString m_databasePath;
    QProcess m_process;
    QString m_errorString;
    QByteArray m_logBuffer;
    QStringList m_logLines;
};
