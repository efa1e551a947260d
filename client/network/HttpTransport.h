#pragma once

#include "TransportRequest.h"
#include "TransportResult.h"
#include "TransportState.h"

#include <QByteArray>
#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtGlobal>

#include <curl/curl.h>

#include <array>
#include <map>

class QSocketNotifier;

// One HTTP/1.1 exchange at a time over libcurl, begun in start() and then driven by the Qt
// event loop of the calling thread: libcurl's sockets are watched with socket notifiers and
// its time-outs with a timer, and the host name is looked up by libcurl's resolver thread, so
// nothing blocks. start() itself reports only the first state change (HostLookup).
//
//     HttpTransport transport;
//     connect(&transport, &HttpTransport::finished, this, &X::slotAnswer);
//     transport.start(request);
//
// An exchange uses a connection of its own, or one kept from an earlier exchange of the same
// thread when the request allows it (TransportRequest::keepConnection). It follows no
// redirect and never repeats the request: when the server may have received it
// (TransportResult::requestSent), it is up to the caller whether to send it again. There is no
// time-out: the caller ends a hanging exchange with abort().
//
// finished is emitted once per exchange, after libcurl has returned; the transport may be
// deleted from a slot connected to finished or stateChanged.
class HttpTransport final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HttpTransport)

public:
    // The largest answer accepted unless setMaxAnswerBytes says otherwise.
    static constexpr qint64 DefaultMaxAnswerBytes = qint64(256) * 1024 * 1024;
    // How long a kept connection may have been idle to be used again.
    static constexpr int KeptConnectionSeconds = 4;

    explicit HttpTransport(QObject *parent = nullptr);
    // Aborts an exchange still running.
    ~HttpTransport() override;

    // Starts the exchange; ignored (with a warning) while another one runs.
    void start(const TransportRequest &request);
    // Ends the running exchange at once, silently: no signal follows.
    void abort();
    // From start() until finished has been emitted or abort() was called.
    bool isRunning() const { return m_easy != nullptr || m_ending; }

    // An answer whose announced length or whose received bytes exceed this is refused as
    // soon as it does (TransportError::AnswerTooLarge).
    qint64 maxAnswerBytes() const { return m_maxAnswerBytes; }
    void setMaxAnswerBytes(qint64 bytes) { m_maxAnswerBytes = bytes; }
    // Streams the answer body into this open device instead of memory (for large downloads);
    // nullptr for memory. Takes effect at the next start().
    void setAnswerDevice(QIODevice *device) { m_answerDevice = device; }

signals:
    void stateChanged(TransportState state);
    // total is the announced Content-Length, 0 when unknown.
    void readProgress(qint64 done, qint64 total);
    void finished(const TransportResult &result);

private:
    // The notifiers of one socket libcurl asked us to watch.
    struct SocketWatch
    {
        QSocketNotifier *read = nullptr;
        QSocketNotifier *write = nullptr;
    };

    static int socketCallback(CURL *easy, curl_socket_t socket, int what, void *transport,
                              void *socketData);
    static int timerCallback(CURLM *multi, long timeoutMs, void *transport);
    static size_t writeCallback(char *data, size_t size, size_t count, void *transport);
    static size_t headerCallback(char *data, size_t size, size_t count, void *transport);
    static int socketOptionCallback(void *transport, curl_socket_t socket, curlsocktype purpose);
    static int requestStartCallback(void *transport, char *primaryIp, char *localIp,
                                    int primaryPort, int localPort);
    static curl_socket_t openSocketCallback(void *transport, curlsocktype purpose,
                                            curl_sockaddr *address);

    void watchSocket(curl_socket_t socket, int what);
    static void dropNotifier(QSocketNotifier *&notifier);
    // Lets libcurl act on a socket (or on its time-out) and reports what happened since.
    void drive(curl_socket_t socket, int events);
    // Reports what libcurl did since the last report, and the end of the exchange.
    void collect();
    // Emits the progress made since the last report; false when the transport was deleted
    // or the exchange ended from a connected slot.
    bool reportProgress();
    // Makes room in the answer body for the length the server announced.
    void reserveBody();
    bool enterState(TransportState state);
    // Ends the exchange with the result libcurl gave and emits finished.
    void complete(CURLcode code);
    // Reports the end of the exchange: the last state change, then finished.
    void deliver(const TransportResult &result);
    // Ends an exchange that could not be started, from the event loop.
    void failLater(TransportError error, const QString &detail);
    void releaseHandle();
    QString describe(CURLcode code) const;

    CURLM *m_multi = nullptr;
    CURL *m_easy = nullptr;
    curl_slist *m_headers = nullptr;
    QTimer m_timer;
    std::map<curl_socket_t, SocketWatch> m_sockets;

    // The exchange in flight.
    TransportRequest m_request;
    QByteArray m_url;
    QByteArray m_target;
    QByteArray m_proxyUrl;
    QByteArray m_proxyUser;
    QByteArray m_proxyPassword;
    std::array<char, CURL_ERROR_SIZE> m_errorText{};
    // Counts the exchanges, so that a slot that aborted or restarted is noticed.
    quint64 m_exchange = 0;
    TransportState m_state = TransportState::Unconnected;
    bool m_socketOpened = false;
    // The request is about to go, or went, onto a connection.
    bool m_requestStarted = false;
    // libcurl wanted to send the request again on a new connection and was refused.
    bool m_repeatRefused = false;
    bool m_answerStarted = false;
    bool m_tooLarge = false;
    bool m_streaming = false;
    bool m_deviceFailed = false;
    // The exchange is over but finished is not out yet.
    bool m_ending = false;
    QByteArray m_body;
    qint64 m_received = 0;
    qint64 m_reportedReceived = 0;

    qint64 m_maxAnswerBytes = DefaultMaxAnswerBytes;
    QPointer<QIODevice> m_answerDevice;
    QPointer<QIODevice> m_device;
};
