#include "HttpConnection.h"

#include <QTcpSocket>

namespace {

constexpr int DrainMs = 2000;
// Bytes the socket takes from the network before the connection has read them: the rest
// waits in the network, which slows a peer that sends faster than its requests are handled.
constexpr qint64 SocketReadBuffer = 64 * 1024;

} // namespace

HttpConnection::HttpConnection(QTcpSocket *socket, const Limits &limits, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_limits(limits)
    , m_parser(limits.parser)
{
    m_socket->setParent(this);
    m_peerAddress = m_socket->peerAddress().toString();
    m_socket->setReadBufferSize(SocketReadBuffer);
    // An answer goes out as its head and then its body. With Nagle's algorithm the body
    // would wait for the acknowledgement of the head, which a client on a kept connection
    // delays by up to 40 ms: every answer on a kept connection would take that long.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &HttpConnection::deadlinePassed);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::readIncoming);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &HttpConnection::wrote);
    armDeadline();
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &HttpConnection::readIncoming, Qt::QueuedConnection);
}

HttpConnection::~HttpConnection() = default;

QString HttpConnection::peerAddress() const
{
    return m_peerAddress;
}

void HttpConnection::readIncoming()
{
    if (m_state == State::Closing) {
        m_socket->readAll();
        return;
    }
    // While a request is handled or answered the bytes stay in the socket (back-pressure).
    if (m_state != State::Reading)
        return;
    m_parser.feed(m_socket->readAll());
    processBuffer();
}

void HttpConnection::processBuffer()
{
    if (m_state != State::Reading)
        return;
    HttpRequest request;
    switch (m_parser.next(&request)) {
    case HttpRequestParser::Result::NeedMore:
        if (m_parser.takeContinueRequest())
            m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        armDeadline();
        return;
    case HttpRequestParser::Result::Request:
    case HttpRequestParser::Result::Problem:
        report(request);
        return;
    }
}

void HttpConnection::report(const HttpRequest &request)
{
    m_state = State::Handling;
    m_keepAlive = request.keepAlive && request.isValid();
    m_drainBeforeClose = request.drainBeforeClose;
    m_deadline.stop();
    m_deadlineFor = HttpRequestParser::State::Failed;
    emit requestReceived(request);
}

// The deadline runs from the moment the connection entered its current phase: it is not
// moved by further bytes, so a request sent a byte at a time cannot hold the connection.
void HttpConnection::armDeadline()
{
    const HttpRequestParser::State state = m_parser.state();
    if (state == m_deadlineFor && m_deadline.isActive())
        return;
    m_deadlineFor = state;
    switch (state) {
    case HttpRequestParser::State::Idle:
        m_deadline.start(m_limits.idleTimeoutMs);
        break;
    case HttpRequestParser::State::ReadingHead:
        m_deadline.start(m_limits.headTimeoutMs);
        break;
    case HttpRequestParser::State::ReadingBody:
        m_deadline.start(m_limits.bodyTimeoutMs);
        break;
    case HttpRequestParser::State::Failed:
        m_deadline.stop();
        break;
    }
}

void HttpConnection::deadlinePassed()
{
    if (m_state == State::Writing || m_state == State::Closing) {
        m_socket->abort();
        return;
    }
    if (m_state != State::Reading)
        return;
    if (m_parser.state() == HttpRequestParser::State::Idle) {
        m_socket->abort();
        return;
    }
    HttpRequest late;
    late.problemStatus = 408;
    late.problem = m_parser.state() == HttpRequestParser::State::ReadingBody
                       ? tr("Der Inhalt der Anfrage kam nicht rechtzeitig an.")
                       : tr("Die Kopfzeilen der Anfrage kamen nicht rechtzeitig an.");
    late.keepAlive = false;
    report(late);
}

void HttpConnection::respond(int status, const QByteArray &body, const QByteArrayView contentType)
{
    if (m_state != State::Handling)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) +
                      "\r\nContent-Type: " + contentType.toByteArray() +
                      "\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: " + (m_keepAlive ? "keep-alive" : "close") + "\r\n\r\n";
    m_socket->write(head);
    m_socket->write(body);

    if (!m_keepAlive) {
        m_state = State::Closing;
        m_deadline.start(m_limits.writeTimeoutMs);
        if (m_socket->bytesToWrite() == 0)
            closeAfterWriting();
        return;
    }
    m_state = State::Writing;
    m_deadline.start(m_limits.writeTimeoutMs);
    if (m_socket->bytesToWrite() == 0)
        QMetaObject::invokeMethod(this, &HttpConnection::wrote, Qt::QueuedConnection);
}

void HttpConnection::wrote()
{
    if (m_state == State::Closing) {
        if (m_socket->bytesToWrite() == 0)
            closeAfterWriting();
        else if (!m_closeStarted)
            m_deadline.start(m_limits.writeTimeoutMs);
        return;
    }
    if (m_state != State::Writing)
        return;
    if (m_socket->bytesToWrite() > 0) {
        // Progress: the peer reads.
        m_deadline.start(m_limits.writeTimeoutMs);
        return;
    }
    m_state = State::Reading;
    m_deadline.stop();
    m_deadlineFor = HttpRequestParser::State::Failed;
    // The next request may already be in the parser's buffer or waiting in the socket.
    processBuffer();
    if (m_state == State::Reading && m_socket->bytesAvailable() > 0)
        readIncoming();
}

void HttpConnection::closeAfterWriting()
{
    if (m_closeStarted)
        return;
    m_closeStarted = true;
    m_deadline.stop();
    if (!m_drainBeforeClose) {
        m_socket->disconnectFromHost();
        return;
    }
    m_socket->readAll();
    QTimer::singleShot(DrainMs, this, [this] { m_socket->disconnectFromHost(); });
}

QByteArray HttpConnection::reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Content Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Status";
    }
}
