/*
 * Implements a scripted HTTP peer on a TCP server. Each accepted socket gets a Connection entry
 * that buffers bytes until a full head and Content-Length body have arrived. The parsed Request is
 * recorded, then respond() answers according to the current Behaviour. writeAnswer builds the
 * status line and headers. The bytesWritten handler and single-shot timers keep the endless and
 * trickling bodies going. The socket's disconnected handler removes the entry and schedules the
 * socket for deletion, which keeps openConnections() equal to the sockets still open.
 */
#include "RawHttpPeer.h"

#include "TestEnvironment.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <utility>

#include <sys/socket.h>

namespace {

// Chunks of an endless body are written while less than this waits to go out, so the peer
// holds little memory however long the client reads.
constexpr qint64 EndlessChunk = 64 * 1024;

// Builds the reason phrase of the status line. Codes not listed get a placeholder phrase, so 403
// goes out as "HTTP/1.1 403 Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return QByteArrayLiteral("OK");
    case 401:
        return QByteArrayLiteral("Unauthorized");
    case 404:
        return QByteArrayLiteral("Not Found");
    case 407:
        return QByteArrayLiteral("Proxy Authentication Required");
    case 500:
        return QByteArrayLiteral("Internal Server Error");
    default:
        return QByteArrayLiteral("Status");
    }
}

} // namespace

// Scans the headers in arrival order and returns the first match, so a repeated header's later
// values are never seen here.
QByteArray RawHttpPeer::Request::header(const QByteArray &name) const
{
    for (const auto &[headerName, value] : headers) {
        if (headerName.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

bool RawHttpPeer::Request::hasHeader(const QByteArray &name) const
{
    return std::any_of(headers.cbegin(), headers.cend(), [&name](const auto &header) {
        return header.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

// Lowercases each name before sorting, so the result does not depend on the case the client used.
// Repeated names stay in the list.
QList<QByteArray> RawHttpPeer::Request::headerNames() const
{
    QList<QByteArray> names;
    for (const auto &header : headers)
        names.append(header.first.toLower());
    std::sort(names.begin(), names.end());
    return names;
}

RawHttpPeer::RawHttpPeer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &RawHttpPeer::accept);
}

// The keys are copied and the hash cleared before deleting. Each socket is disconnected from this
// object before abort(), so its disconnected handler cannot touch m_connections or call
// deleteLater on a socket deleted right after.
RawHttpPeer::~RawHttpPeer()
{
    m_server.close();
    const QList<QTcpSocket *> sockets = m_connections.keys();
    m_connections.clear();
    for (QTcpSocket *socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
}

bool RawHttpPeer::listen(const QString &address, quint16 port)
{
    // An empty address falls back to the test's loopback host, not to any interface.
    const QString host = address.isEmpty() ? TestEnvironment::loopbackHost() : address;
    return m_server.listen(QHostAddress(host), port);
}

QString RawHttpPeer::address() const
{
    return m_server.serverAddress().toString();
}

quint16 RawHttpPeer::port() const
{
    return m_server.serverPort();
}

QString RawHttpPeer::errorString() const
{
    return m_server.errorString();
}

void RawHttpPeer::setAnswer(int status, const QByteArray &body)
{
    m_status = status;
    m_body = body;
}

// Builds the expected Proxy-Authorization value. For example, user "a" and password "b" give
// "Basic " followed by the Base64 of "a:b", which is "YTpi".
void RawHttpPeer::setProxyCredentials(const QString &user, const QString &password)
{
    m_proxyAuthorization =
        QByteArrayLiteral("Basic ") + (user + QLatin1Char(':') + password).toUtf8().toBase64();
}

// Open connections are left alone, so openConnections() may still be above zero after this.
void RawHttpPeer::clear()
{
    m_requests.clear();
    m_connectionCount = 0;
}

// Asks for an orderly close only. The entries leave m_connections when each socket reports
// disconnected, so openConnections() drops later, not here.
void RawHttpPeer::closeConnections()
{
    const QList<QTcpSocket *> sockets = m_connections.keys();
    for (QTcpSocket *socket : sockets)
        socket->disconnectFromHost();
}

void RawHttpPeer::accept()
{
    // Drains every pending connection, since one newConnection signal may stand for several.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        ++m_connectionCount;
        m_connections.insert(socket, Connection());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
            if (m_behaviour == Behaviour::EndlessBody)
                feedEndlessBody(socket);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            socket->deleteLater();
        });
        // Data that arrived before readyRead was connected would otherwise not be read until more
        // bytes come.
        read(socket);
    }
}

// Parses as many complete requests as the buffer holds. It returns whenever the head or the body
// is still incomplete and resumes on the next readyRead. Once done is set, later bytes are only
// appended to the buffer.
void RawHttpPeer::read(QTcpSocket *socket)
{
    const auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    Connection &connection = found.value();
    connection.buffer += socket->readAll();

    // A kept connection may carry one request after the other.
    while (!connection.done) {
        if (!connection.headRead) {
            // For "GET / HTTP/1.1\r\nHost: a\r\n\r\nxy", headEnd points at the blank-line marker.
            // Removing headEnd + 4 bytes leaves "xy" as the start of the body.
            const qsizetype headEnd = connection.buffer.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            // The split is on '\n' alone. The trimming below removes the trailing '\r' of each
            // line.
            const QList<QByteArray> lines = connection.buffer.left(headEnd).split('\n');
            connection.buffer.remove(0, headEnd + 4);
            connection.headRead = true;
            connection.request.requestLine = lines.value(0).trimmed();
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray &line = lines.at(i);
                const qsizetype colon = line.indexOf(':');
                // Lines without a colon, or starting with one, are dropped rather than recorded
                // with an empty name.
                if (colon > 0)
                    connection.request.headers.append(
                        {line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
            }
            // A missing or non-numeric Content-Length gives 0, so such a request is complete right
            // after its head.
            connection.bodyLength = connection.request.header("Content-Length").toLongLong();

            // The request is recorded without its body. Aborting here means the body is never
            // read.
            if (m_behaviour == Behaviour::DropAfterHead) {
                connection.done = true;
                m_requests.append(connection.request);
                socket->abort();
                return;
            }
        }

        // Bytes beyond bodyLength stay in the buffer as the start of the next request on a kept
        // connection.
        if (connection.buffer.size() < connection.bodyLength)
            return;
        // Resets the stored request so headers of the next request on this connection do not pile
        // onto this one.
        Request request = std::exchange(connection.request, Request());
        request.body = connection.buffer.left(connection.bodyLength);
        connection.buffer.remove(0, connection.bodyLength);
        connection.headRead = false;
        // Only a kept connection in Answer mode goes on parsing. Every other behaviour handles one
        // request per connection.
        const bool keep = m_keepAlive && m_behaviour == Behaviour::Answer;
        connection.done = !keep;
        m_requests.append(request);
        respond(socket, request);
        if (!keep)
            return;
    }
}

void RawHttpPeer::respond(QTcpSocket *socket, const Request &request)
{
    switch (m_behaviour) {
    case Behaviour::Answer:
        writeAnswer(socket, m_status, QByteArray(), m_body, m_body.size());
        break;
    case Behaviour::DropAfterRequest:
        socket->disconnectFromHost();
        break;
    case Behaviour::DropAfterHead:
    case Behaviour::Silence:
        break;
    case Behaviour::TruncatedBody:
        // Announces 100 bytes more than are sent. For example, a 10-byte body is announced as 110
        // and the connection then closes.
        writeAnswer(socket, m_status, QByteArray(), m_body, m_body.size() + 100);
        break;
    case Behaviour::GarbageStatusLine:
        socket->write(m_garbage);
        socket->disconnectFromHost();
        break;
    case Behaviour::ProxyAuthentication: {
        const QByteArray credentials = request.header("Proxy-Authorization");
        // With no credentials set, any non-empty Proxy-Authorization header is accepted.
        const bool authorised = m_proxyAuthorization.isEmpty()
                                    ? !credentials.isEmpty()
                                    : credentials == m_proxyAuthorization;
        if (authorised) {
            writeAnswer(socket, m_status, QByteArray(), m_body, m_body.size());
        } else {
            const QByteArray refusal = QByteArrayLiteral("Anmeldung am Proxy erforderlich");
            writeAnswer(socket, 407,
                        QByteArrayLiteral("Proxy-Authenticate: Basic realm=\"pelko\"\r\n"), refusal,
                        refusal.size());
        }
        break;
    }
    case Behaviour::EndlessBody:
        // Without a Content-Length, the body ends only when the connection closes.
        socket->write(QByteArrayLiteral("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"));
        feedEndlessBody(socket);
        break;
    case Behaviour::LateAnswer:
        // The QPointer catches a socket deleted before the delay runs out. The state check skips
        // sockets the client already closed.
        QTimer::singleShot(m_answerDelayMs, this, [this, socket = QPointer<QTcpSocket>(socket)] {
            if (socket && socket->state() == QAbstractSocket::ConnectedState)
                writeAnswer(socket, m_status, QByteArray(), m_body, m_body.size());
        });
        break;
    case Behaviour::ResetMidAnswer: {
        // A 10-byte body is announced as 10 while only 5 are sent. Passing false keeps writeAnswer
        // from starting an orderly close.
        writeAnswer(socket, m_status, QByteArray(), m_body.left(m_body.size() / 2), m_body.size(),
                    false);
        // Pushes the half body out before the reset, so the client sees data and then the reset.
        socket->waitForBytesWritten(1000);
        // Closing with a zero linger time sends a reset instead of an orderly end.
        const linger reset{1, 0};
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        socket->abort();
        break;
    }
    case Behaviour::HugeAnnouncement:
        // Passing false keeps the connection open after the announced length.
        writeAnswer(socket, m_status, QByteArray(), m_body, m_announcedLength, false);
        break;
    case Behaviour::TrickleBody:
        // Announces the body plus 1,000,000 bytes. The trickle adds one byte per tick, which never
        // closes that gap in practice.
        writeAnswer(socket, m_status, QByteArray(), m_body, m_body.size() + 1000000, false);
        trickle(socket);
        break;
    }
}

// Re-arms itself every 100 ms for as long as the socket exists and is connected.
void RawHttpPeer::trickle(QTcpSocket *socket)
{
    QTimer::singleShot(100, this, [this, socket = QPointer<QTcpSocket>(socket)] {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        socket->write("x");
        trickle(socket);
    });
}

void RawHttpPeer::writeAnswer(QTcpSocket *socket, int status, const QByteArray &extraHeaders,
                              const QByteArray &body, qint64 announcedLength, bool close)
{
    // close = false always keeps the connection. Otherwise it stays open only for kept connections
    // in Answer mode.
    const bool keep = (m_keepAlive && m_behaviour == Behaviour::Answer) || !close;
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) +
                        "\r\nContent-Length: " + QByteArray::number(announcedLength) + "\r\n";
    if (!keep)
        answer += "Connection: close\r\n";
    // Any 401 also carries a Basic challenge, so clients can retry with credentials.
    if (status == 401)
        answer += "WWW-Authenticate: Basic realm=\"pelko\"\r\n";
    answer += extraHeaders + "\r\n" + body;
    socket->write(answer);
    if (!keep)
        socket->disconnectFromHost();
}

// Tops up whole 64 KiB chunks while less than 64 KiB waits in the buffer, so at most just under
// 128 KiB is ever queued.
void RawHttpPeer::feedEndlessBody(QTcpSocket *socket)
{
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    while (socket->bytesToWrite() < EndlessChunk)
        socket->write(QByteArray(EndlessChunk, 'x'));
}
