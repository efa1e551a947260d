#pragma once

#include "HttpRequest.h"
#include "HttpRequestParser.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

class QTcpSocket;

// One client connection of the shop server, speaking a careful subset of HTTP/1.1 through
// HttpRequestParser: keep-alive, one request at a time. Pipelined requests wait in the
// buffer, and nothing more is read while a request is handled or its answer is still being
// sent, so a peer that does not read its answers is held up by the network instead of
// making the server keep their answers. The head and the body of a request each have a
// deadline; a request that misses it is reported with status 408. Anything that cannot be
// read is reported as a request with a problem status, answered, and the connection is
// closed. The connection deletes itself when the peer goes away.
class HttpConnection final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HttpConnection)

public:
    struct Limits
    {
        HttpRequestParser::Limits parser;
        // A connection without a request for so long (between requests, or before the first)
        // is closed.
        int idleTimeoutMs = 30000;
        // From the first byte of a request to the end of its head.
        int headTimeoutMs = 10000;
        // From the end of the head to the end of the body.
        int bodyTimeoutMs = 60000;
        // An answer whose sending makes no progress for so long ends the connection.
        int writeTimeoutMs = 60000;
    };

    // Takes over the connected socket.
    HttpConnection(QTcpSocket *socket, const Limits &limits, QObject *parent = nullptr);
    ~HttpConnection() override;

    // Answers the request last reported by requestReceived; only one answer per request.
    void respond(int status, const QByteArray &body, const QByteArrayView contentType);

    // The peer's address, for the log and the log-on slow-down.
    QString peerAddress() const;

    static QByteArray reasonPhrase(int status);

signals:
    // A complete request (or a problem). Reading pauses until respond() is called.
    void requestReceived(const HttpRequest &request);

private:
    enum class State {
        Reading,
        Handling,
        // The answer is still being sent; no further request is read meanwhile.
        Writing,
        Closing,
    };

    void readIncoming();
    void processBuffer();
    void armDeadline();
    void deadlinePassed();
    void wrote();
    void report(const HttpRequest &request);
    void closeAfterWriting();

    QTcpSocket *m_socket;
    Limits m_limits;
    HttpRequestParser m_parser;
    State m_state = State::Reading;
    // The parser state the deadline was armed for.
    HttpRequestParser::State m_deadlineFor = HttpRequestParser::State::Failed;
    bool m_keepAlive = true;
    bool m_drainBeforeClose = false;
    bool m_closeStarted = false;
    QTimer m_deadline;
    // Written out once: the peer of a connection does not change.
    QString m_peerAddress;
};
