#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <utility>

class QTcpSocket;

// An HTTP peer on a loopback address that works on the raw bytes: it records every request
// it receives and answers the way the test scripted, including the broken answers a real
// server, proxy or network can give.
//
//     RawHttpPeer peer;
//     QVERIFY2(peer.listen(), qPrintable(peer.errorString()));   // the test's address, 8228
//     peer.setBehaviour(RawHttpPeer::Behaviour::DropAfterRequest);
//     ... a client sends ...
//     QTRY_COMPARE(peer.requestCount(), 1);
//     QCOMPARE(peer.requests().first().requestLine, "POST config HTTP/1.1");
//
// Every answer closes the connection ("Connection: close") unless the peer keeps its
// connections (setKeepAlive), as HTTP/1.1 servers may.
class RawHttpPeer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RawHttpPeer)

public:
    enum class Behaviour {
        // The whole answer: status and body as set with setAnswer.
        Answer,
        // Reads the whole request and closes without answering.
        DropAfterRequest,
        // Reads the request head and closes without reading the body.
        DropAfterHead,
        // Reads the request and never answers; the connection stays open.
        Silence,
        // Announces a Content-Length 100 bytes longer than the body it sends, then closes.
        TruncatedBody,
        // Sends the garbage text (setGarbage) instead of a status line, then closes.
        GarbageStatusLine,
        // Answers 407 unless the request carries the proxy credentials (setProxyCredentials;
        // any when none were set), otherwise like Answer.
        ProxyAuthentication,
        // A status line without Content-Length, then body bytes until the client closes.
        EndlessBody,
        // The whole answer as Answer, but only after the delay set with setAnswerDelay.
        LateAnswer,
        // Announces the whole body, sends its first half and resets the connection.
        ResetMidAnswer,
        // Announces the length set with setAnnouncedLength (2 GiB unless set), sends the body
        // and keeps the connection open.
        HugeAnnouncement,
        // Announces a long body and sends one byte of it every 100 ms, without end.
        TrickleBody,
    };

    // One request as it arrived.
    struct Request
    {
        QByteArray requestLine;
        // The header lines in their order, names as sent.
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;

        // The value of the first header of that name (any case); empty when there is none.
        QByteArray header(const QByteArray &name) const;
        bool hasHeader(const QByteArray &name) const;
        // The header names in lower case, sorted.
        QList<QByteArray> headerNames() const;
    };

    explicit RawHttpPeer(QObject *parent = nullptr);
    ~RawHttpPeer() override;

    // Listens on the address (the test's loopback address unless given) and port; port 0
    // takes a free one.
    bool listen(const QString &address = QString(), quint16 port = 8228);
    QString address() const;
    quint16 port() const;
    QString errorString() const;

    Behaviour behaviour() const { return m_behaviour; }
    void setBehaviour(Behaviour behaviour) { m_behaviour = behaviour; }
    // Status and body of an answer (Answer, ProxyAuthentication, TruncatedBody); 200 with an
    // empty body unless set.
    void setAnswer(int status, const QByteArray &body);
    void setGarbage(const QByteArray &garbage) { m_garbage = garbage; }
    void setAnswerDelay(int milliseconds) { m_answerDelayMs = milliseconds; }
    void setAnnouncedLength(qint64 length) { m_announcedLength = length; }
    // Behaviour Answer leaves the connection open for the next request.
    void setKeepAlive(bool keepAlive) { m_keepAlive = keepAlive; }
    void setProxyCredentials(const QString &user, const QString &password);

    QList<Request> requests() const { return m_requests; }
    int requestCount() const { return int(m_requests.size()); }
    // Connections accepted so far, and those still open.
    int connectionCount() const { return m_connectionCount; }
    int openConnections() const { return int(m_connections.size()); }
    // Forgets the recorded requests and the connection count.
    void clear();
    // Closes every open connection, as a server does with idle kept ones.
    void closeConnections();

private:
    struct Connection
    {
        QByteArray buffer;
        bool headRead = false;
        bool done = false;
        qsizetype bodyLength = 0;
        Request request;
    };

    void accept();
    void read(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const Request &request);
    void writeAnswer(QTcpSocket *socket, int status, const QByteArray &extraHeaders,
                     const QByteArray &body, qint64 announcedLength, bool close = true);
    void feedEndlessBody(QTcpSocket *socket);
    void trickle(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QTcpSocket *, Connection> m_connections;
    QList<Request> m_requests;
    int m_connectionCount = 0;
    Behaviour m_behaviour = Behaviour::Answer;
    int m_status = 200;
    QByteArray m_body;
    QByteArray m_garbage = QByteArrayLiteral("Kaputt\r\n\r\n");
    QByteArray m_proxyAuthorization;
    bool m_keepAlive = false;
    int m_answerDelayMs = 0;
    qint64 m_announcedLength = qint64(2) * 1024 * 1024 * 1024;
};
