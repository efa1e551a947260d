#pragma once

#include "ExchangeOutcome.h"
#include "HttpTransport.h"
#include "ServerConnection.h"
#include "TavrinMessage.h"
#include "TransportState.h"

#include <QObject>
#include <QTimer>

// One request to the dealer's shop server, without any user interface: completes the
// envelope with the log-on data of the connection, posts it under the request name on port
// 8228 (through the connection's proxy), and reports the outcome as a value. The request is
// sent at most once; an exchange that takes longer than the time-out is ended.
class ServerExchange final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServerExchange)

public:
    static constexpr quint16 ServerPort = 8228;
    static constexpr int DefaultTimeoutMs = 60000;

    explicit ServerExchange(const ServerConnection &connection, QObject *parent = nullptr);

    // The request envelope as it is sent: client "pelko", the customer number (-1 when
    // there is none) and the password of the connection.
    static TavrinMessage completed(const TavrinMessage &request,
                                   const ServerConnection &connection);

    // Starts the exchange; the request must have been completed.
    void start(const TavrinMessage &request, TavrinRequestType type);
    // Ends a running exchange at once; no outcome follows.
    void abort();
    bool isRunning() const;
    // Some of the request has gone onto the connection in the current or last exchange.
    bool requestSent() const { return m_requestSent; }

    int timeoutMs() const { return m_timer.interval(); }
    void setTimeoutMs(int milliseconds) { m_timer.setInterval(milliseconds); }
    // The limit of an answer's size (see HttpTransport).
    void setMaxAnswerBytes(qint64 bytes) { m_transport.setMaxAnswerBytes(bytes); }

signals:
    void stateChanged(TransportState state);
    void readProgress(qint64 done, qint64 total);
    void finished(const ExchangeOutcome &outcome);

private:
    void slotTransportFinished(const TransportResult &result);
    void slotTimeOut();

    ServerConnection m_connection;
    HttpTransport m_transport;
    QTimer m_timer;
    bool m_requestSent = false;
};
