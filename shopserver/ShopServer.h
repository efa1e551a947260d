#pragma once

#include "HttpConnection.h"
#include "ShopRequest.h"
#include "ShopServerOptions.h"
#include "TavrinMessage.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTcpServer>

#include <functional>

class ShopDatabase;

// The reference shop server: accepts HTTP POST requests carrying a request envelope,
// checks the customer's log-on, hands the request to the handler registered for its name
// and answers with an answer envelope that always names the current client version. Bad
// input of any kind is answered with an envelope whose error message says what was wrong.
// One line per request goes to the log. Runs on the thread that created it.
class ShopServer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShopServer)

public:
    using Handler = std::function<ShopAnswer(const ShopRequest &)>;

    // The database must outlive the server.
    ShopServer(ShopDatabase &database, const ShopServerOptions &options, QObject *parent = nullptr);
    ~ShopServer() override;

    // Starts listening on the configured address and port.
    bool listen(QString *error);
    QHostAddress serverAddress() const { return m_tcpServer.serverAddress(); }
    quint16 serverPort() const { return m_tcpServer.serverPort(); }

    // Registers the handler of a request name, replacing an earlier one. "config" and the
    // version check (empty name) are registered from the start.
    void registerHandler(const QString &name, const Handler &handler);

signals:
    // After every answer: the log line that was written.
    void requestLogged(const QString &line);

private:
    struct Outcome
    {
        int status = 200;
        QString name;
        QString kunde;
        TavrinMessage answer{TavrinMessage::Response};
    };

    void acceptConnections();
    void handle(HttpConnection *connection, const HttpRequest &request);
    Outcome process(const HttpRequest &request);
    void finish(HttpConnection *connection, const Outcome &outcome, const QElapsedTimer &timer);

    ShopDatabase &m_database;
    ShopServerOptions m_options;
    QTcpServer m_tcpServer;
    QHash<QString, Handler> m_handlers;
    HttpConnection::Limits m_limits;
};
