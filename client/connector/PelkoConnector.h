#pragma once

#include "ExchangeOutcome.h"
#include "ServerConnection.h"
#include "TavrinMessage.h"
#include "TransportError.h"
#include "TransportState.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QEventLoop;
class QProgressDialog;
class ServerExchange;

// Carries one request to the dealer's shop server and brings its answer back, for the user
// interface: the constructor completes the envelope with the log-on data of the current
// connection; send() posts it, shows the wait cursor and the progress as status texts while
// it waits, and shows transport errors and errors reported by the server in the error box. A
// time-out ends the exchange silently. When the server answers with an error and announces
// another client version, the user is offered the update first.
//
// send() is synchronous for its caller but re-enters the event loop: timers, repaints and
// user input are processed while it blocks, so callers disable their own controls. It
// returns as soon as the exchange has ended. One connector serves one send(); the request is
// sent at most once.
class PelkoConnector final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PelkoConnector)

public:
    static constexpr quint16 ServerPort = 8228;
    static constexpr int DefaultTimeoutMs = 60000;

    // Copies the request envelope and fills in client, customer number and password.
    explicit PelkoConnector(const TavrinMessage &request, QObject *parent = nullptr);
    // Discards a request still in flight and closes the connection.
    ~PelkoConnector() override;

    // Posts the request under the name of the request type and waits for the answer. True
    // when the answer arrived without transport error or time-out and the server reported no
    // error; the answer is then in response(). Every failure but the time-out has been shown
    // to the user when this returns false.
    bool send(TavrinRequestType requestType);
    // The answer envelope; an empty answer envelope until an answer was read.
    const TavrinMessage &response() const { return m_outcome.response; }
    // The completed request envelope as it is (or was) sent.
    const TavrinMessage &request() const { return m_request; }
    // How the last send ended.
    const ExchangeOutcome &outcome() const { return m_outcome; }
    // The last send failed after the request had gone out: the server may have carried it
    // out (an order may have been placed) although no answer arrived.
    bool requestMayHaveArrived() const;
    // The user text for the last transport error; empty when there was none.
    QString httpErrorText() const;

    // Waits, processing events, until the exchange in flight has ended (or a download's
    // progress dialog was cancelled).
    void waitForFinished();
    // Downloads the installer of the given client version from the update server and hands
    // over to it once the platform has confirmed its signature: true when the installer runs
    // and the application is quitting. Every failure but a cancelled download has been shown
    // to the user when this returns false.
    bool downloadUpdate(double version);

    // For an order or offer request that went out without an answer (requestMayHaveArrived),
    // the caller tells the user itself and offers to look for the order first; send() then
    // shows no error box.
    void setUnansweredOrderToldByCaller(bool told) { m_unansweredOrderToldByCaller = told; }

    // A connector made only to learn the current client version and update.
    bool updateOnly() const { return m_updateOnly; }
    void setUpdateOnly(bool updateOnly) { m_updateOnly = updateOnly; }

    // The connection every new connector uses: set at each log-on, so that the settings and
    // the keyring are read once per log-on. Until one is set, each connector reads the
    // current profile from the settings store.
    static ServerConnection currentConnection();
    static void setCurrentConnection(const ServerConnection &connection);
    static void clearCurrentConnection();

    // The time-out of every send, for all connectors of the process (tests shorten it).
    static int timeoutMs();
    static void setTimeoutMs(int milliseconds);

signals:
    void stateChanged(const QString &statemessage);

private:
    void slotStateChanged(TransportState state);
    void slotDataReadProgress(qint64 done, qint64 total);
    void slotFinished(const ExchangeOutcome &outcome);
    void endWait();
    // The user text for a transport error in talking to server.
    QString transportErrorText(TransportError error, const QString &server) const;
    // The error box text of a transport failure, for the request type sent.
    QString failureText(TavrinRequestType requestType) const;

    ServerConnection m_connection;
    TavrinMessage m_request;
    ExchangeOutcome m_outcome;
    ServerExchange *m_exchange;
    bool m_finished = true;
    QPointer<QProgressDialog> m_progressDialog;
    bool m_updateOnly = false;
    bool m_unansweredOrderToldByCaller = false;
    // The wait loops running for this connector (innermost last).
    QList<QEventLoop *> m_waitLoops;
};
