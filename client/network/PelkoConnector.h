#pragma once

#include "TavrinMessage.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QEventLoop;
class QNetworkAccessManager;
class QProgressDialog;

// Carries one request to the dealer's shop server and brings its answer back. The
// constructor completes the envelope with the current profile's log-on data; send() posts it
// to the profile's server on port 8228 (through the configured HTTP proxy), keeps the user
// interface running while it waits, reports the progress as status texts, and shows
// transport errors and errors reported by the server in the error box. A time-out ends the
// exchange silently. When the server answers with an error and announces another client
// version, the user is offered the update first.
//
// send() is synchronous for its caller but re-enters the event loop: timers, repaints and
// user input are processed while it blocks, so callers disable their own controls. It
// returns as soon as the exchange has ended. One connector serves one send().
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

    // Posts the request under the name of the request type (TavrinRequestType) and waits for
    // the answer. True when the answer arrived without transport error or time-out and the
    // server reported no error; the answer is then in response(). Every failure but the
    // time-out has been shown to the user when this returns false.
    bool send(int requestType);
    // The answer envelope; an empty answer envelope until an answer was read.
    TavrinMessage response() const { return m_response; }
    // The completed request envelope as it is (or was) sent.
    TavrinMessage request() const { return m_request; }
    // The user text for the last transport error; empty when there was none.
    QString httpErrorText() const;

    // Waits, processing events, until the exchange in flight has ended (or a download's
    // progress dialog was cancelled).
    void waitForFinished();
    // Downloads and starts the installer of the given client version.
    void downloadUpdate(double version);

    // A connector made only to learn the current client version and update.
    bool updateOnly() const { return m_updateOnly; }
    void setUpdateOnly(bool updateOnly) { m_updateOnly = updateOnly; }

    // The time-out of every send, for all connectors of the process (tests shorten it).
    static int timeoutMs();
    static void setTimeoutMs(int milliseconds);

signals:
    void stateChanged(const QString &statemessage);

private slots:
    void slotRequestFinished();
    void slotStateChanged(int state);
    void slotDataReadProgress(qint64 done, qint64 total);
    void slotTimeOut();

private:
    // The connection states of an exchange, in the order they are passed.
    enum HttpState {
        Unconnected,
        HostLookup,
        Connecting,
        Sending,
        Reading,
        Connected,
        Closing,
    };

    void endWait();
    // Ends the exchange as a silent failure (time-out, or the application is quitting).
    void giveUp();
    static bool isTransportError(const QNetworkReply *reply);

    TavrinMessage m_request;
    TavrinMessage m_response{TavrinMessage::Response};
    QNetworkAccessManager *m_http;
    QByteArray m_buffer;
    QPointer<QNetworkReply> m_postReply;
    QPointer<QNetworkReply> m_getReply;
    bool m_finished = true;
    bool m_failed = false;
    bool m_timedOut = false;
    QNetworkReply::NetworkError m_httpError = QNetworkReply::NoError;
    // The profile's server as it was when the request was sent (for the error texts).
    QString m_server;
    QPointer<QProgressDialog> m_progressDialog;
    bool m_updateOnly = false;
    QTimer m_timer;
    // The wait loops running for this connector (innermost last).
    QList<QEventLoop *> m_waitLoops;
};
