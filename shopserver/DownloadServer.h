#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// Serves the installers of the client the way the maker's web server does: "GET
// /download/<file>" answers the file of that name from one folder, on a port of its own.
// Only plain file names of letters, digits, ".", "_" and "-" are served (no "..", no
// separators, no percent-encoding), and only regular files that really lie in the folder (a
// symbolic link leading out of it is refused); everything else is 404. One request per
// connection.
class DownloadServer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadServer)

public:
    explicit DownloadServer(const QString &folder, QObject *parent = nullptr);

    // False and a German message in error when the port cannot be opened.
    bool listen(const QHostAddress &address, quint16 port, QString *error);
    QHostAddress serverAddress() const { return m_server.serverAddress(); }
    quint16 serverPort() const { return m_server.serverPort(); }

    // The file of folder that answers the request target; empty when there is none or the
    // target is refused.
    static QString fileFor(const QString &folder, const QByteArray &target);

private:
    void accept();
    void read(QTcpSocket *socket);
    void answer(QTcpSocket *socket, int status, const QByteArray &body);

    QString m_folder;
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
