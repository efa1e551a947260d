#pragma once

#include "HttpConnection.h"
#include "LogonThrottle.h"
#include "ShopRequest.h"
#include "ShopServerOptions.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QTcpServer>
#include <QThreadPool>
#include <QThreadStorage>

#include <functional>
#include <memory>

class ShopDatabase;

// The reference shop server: accepts HTTP POST requests carrying a request envelope,
// checks the customer's log-on, hands the request to the handler registered for its name
// and answers with an answer envelope that always names the current client version. Bad
// input of any kind is answered with an envelope whose error message says what was wrong.
// One line per request goes to the log.
//
// The network runs on the thread that created the server; the work does not. Requests are
// read and answered there, but handled on a pool of worker threads, each with its own
// database connection, so that one slow request never stalls the others. Password hashes
// are compared on a thread of their own, and failed log-ons are slowed down progressively
// (LogonThrottle).
class ShopServer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShopServer)

public:
    // Runs on a worker thread; must not touch objects of other threads.
    using Handler = std::function<ShopAnswer(const ShopRequest &)>;
    // Makes the handler of one worker thread, around that thread's database connection.
    // Called once per request name and thread, on that thread.
    using HandlerFactory = std::function<Handler(const QSqlDatabase &connection)>;

    // The database must outlive the server.
    ShopServer(ShopDatabase &database, const ShopServerOptions &options, QObject *parent = nullptr);
    // Waits for the requests in hand; their answers are not sent.
    ~ShopServer() override;

    // Starts listening on the configured address and port.
    bool listen(QString *error);
    QHostAddress serverAddress() const { return m_tcpServer.serverAddress(); }
    quint16 serverPort() const { return m_tcpServer.serverPort(); }

    // Registers the handler of a request name, replacing an earlier one; before listen().
    // "config" and the version check (empty name) are registered from the start.
    void registerHandler(const QString &name, const HandlerFactory &factory);
    // A handler without state of its own, shared by all worker threads.
    void registerHandler(const QString &name, const Handler &handler);
    // Finds in a request document a second log-on (customer number and password) that must
    // be valid before the handler runs; false when the document names none (the handler
    // then decides). Runs on a worker thread.
    using TargetLogon =
        std::function<bool(const QDomDocument &content, int *kundennummer, QString *password)>;
    // Requests of that name have their target log-on checked like the requester's own: the
    // same password check and the same slow-down of failures. A wrong one is answered with
    // an error message; the handler is not called. Before listen().
    void registerTargetLogon(const QString &name, const TargetLogon &target);

    // Settings of the log-on slow-down; before listen().
    void setLogonThrottle(const LogonThrottle::Settings &settings);

signals:
    // After every answer: the log line that was written.
    void requestLogged(const QString &line);

private:
    struct Job;
    struct WorkerState;

    void acceptConnections();
    void refuse(QTcpSocket *socket);
    void acceptFailed(QAbstractSocket::SocketError error);
    void handle(HttpConnection *connection, const HttpRequest &request);

    // On a worker: reads the envelope; answers at once when the log-on is known.
    void examine(Job &job);
    // On the network thread: the password check of a log-on not yet verified.
    void checkPassword(const std::shared_ptr<Job> &job);
    void passwordChecked(const std::shared_ptr<Job> &job, bool valid);
    // On a worker: the handler's answer.
    void answer(Job &job);
    WorkerState &workerState();
    void finish(const std::shared_ptr<Job> &job);
    void send(const std::shared_ptr<Job> &job);

    ShopDatabase &m_database;
    ShopServerOptions m_options;
    QTcpServer m_tcpServer;
    QHash<QString, HandlerFactory> m_factories;
    QHash<QString, TargetLogon> m_targetLogons;
    HttpConnection::Limits m_limits;
    LogonThrottle m_throttle;
    int m_openConnections = 0;
    int m_refusedConnections = 0;
    bool m_acceptFailing = false;
    // The whole HTTP answer to a connection beyond the cap.
    QByteArray m_busyAnswer;
    QThreadStorage<WorkerState *> m_workerStates;
    // Declared last: destroyed first, so that their threads have ended (and closed their
    // connections) before anything they use goes.
    QThreadPool m_passwordChecks;
    QThreadPool m_workers;
};
