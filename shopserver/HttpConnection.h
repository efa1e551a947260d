#pragma once

#include "HttpRequest.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

class QTcpSocket;

// One client connection of the shop server, speaking a careful subset of HTTP/1.1: request
// line and headers up to a size limit, bodies by Content-Length up to a size limit, keep-alive,
// and one request at a time (pipelined requests wait in the buffer). Anything else is
// reported as a request with a problem status, answered, and the connection is closed.
// The connection deletes itself when the peer goes away.
class HttpConnection final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HttpConnection)

public:
    struct Limits
    {
        qint64 maxBodyBytes = 4 * 1024 * 1024;
        int maxHeadBytes = 16 * 1024;
        int maxHeaders = 100;
        // A connection that sends nothing for so long while no answer is pending is closed.
        int idleTimeoutMs = 30000;
    };

    // Takes over the connected socket.
    HttpConnection(QTcpSocket *socket, const Limits &limits, QObject *parent = nullptr);
    ~HttpConnection() override;

    // Answers the request last reported by requestReceived; only one answer per request.
    void respond(int status, const QByteArray &body, const QByteArray &contentType);

    static QByteArray reasonPhrase(int status);

signals:
    // A complete request (or a problem). Reading pauses until respond() is called.
    void requestReceived(const HttpRequest &request);

private:
    enum class State {
        ReadingHead,
        ReadingBody,
        Handling,
        Closing,
    };

    void readIncoming();
    void processBuffer();
    bool parseHead(const QByteArray &head);
    void reportProblem(int status, const QString &problem);
    void closeAfterWriting();

    QTcpSocket *m_socket;
    Limits m_limits;
    State m_state = State::ReadingHead;
    QByteArray m_buffer;
    HttpRequest m_request;
    qint64 m_contentLength = 0;
    bool m_keepAlive = true;
    // Unread request data is thrown away for a moment before closing, so that the peer
    // sees the answer instead of a reset connection.
    bool m_drainBeforeClose = false;
    bool m_closeStarted = false;
    QTimer m_idleTimer;
};
