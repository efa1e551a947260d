#include "HttpConnection.h"

#include <QTcpSocket>

namespace {

constexpr int DrainMs = 2000;

bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

bool isDigits(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// The end of the header block (just past its empty line), or -1 while it is incomplete.
// A bare line feed is accepted as line end as well.
qsizetype headEnd(const QByteArray &buffer)
{
    const qsizetype crlf = buffer.indexOf("\r\n\r\n");
    const qsizetype lf = buffer.indexOf("\n\n");
    if (crlf < 0 && lf < 0)
        return -1;
    if (lf < 0 || (crlf >= 0 && crlf < lf))
        return crlf + 4;
    return lf + 2;
}

} // namespace

HttpConnection::HttpConnection(QTcpSocket *socket, const Limits &limits, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_limits(limits)
{
    m_socket->setParent(this);
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(m_limits.idleTimeoutMs);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] {
        if (m_state == State::Handling)
            m_idleTimer.start();
        else
            m_socket->abort();
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::readIncoming);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
        if (m_state == State::Closing && m_socket->bytesToWrite() == 0)
            closeAfterWriting();
    });
    m_idleTimer.start();
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &HttpConnection::readIncoming, Qt::QueuedConnection);
}

HttpConnection::~HttpConnection() = default;

void HttpConnection::readIncoming()
{
    if (m_state == State::Closing) {
        m_socket->readAll();
        return;
    }
    m_buffer += m_socket->readAll();
    if (m_state != State::Handling)
        m_idleTimer.start();
    // A peer that keeps sending while its request is answered gets no unlimited buffer.
    if (m_buffer.size() > m_limits.maxHeadBytes + m_limits.maxBodyBytes) {
        m_socket->abort();
        return;
    }
    processBuffer();
}

void HttpConnection::processBuffer()
{
    while (m_state == State::ReadingHead || m_state == State::ReadingBody) {
        if (m_state == State::ReadingHead) {
            // Empty lines before a request line are allowed.
            qsizetype start = 0;
            while (start < m_buffer.size() &&
                   (m_buffer.at(start) == '\r' || m_buffer.at(start) == '\n'))
                ++start;
            m_buffer.remove(0, start);
            if (m_buffer.isEmpty())
                return;

            const qsizetype end = headEnd(m_buffer);
            if (end < 0) {
                if (m_buffer.size() > m_limits.maxHeadBytes)
                    reportProblem(431, tr("Die Kopfzeilen der Anfrage sind zu lang."));
                return;
            }
            if (end > m_limits.maxHeadBytes) {
                reportProblem(431, tr("Die Kopfzeilen der Anfrage sind zu lang."));
                return;
            }
            const QByteArray head = m_buffer.left(end);
            m_buffer.remove(0, end);
            if (!parseHead(head))
                return;
            m_state = State::ReadingBody;
        }

        if (m_buffer.size() < m_contentLength)
            return;
        m_request.body = m_buffer.left(m_contentLength);
        m_buffer.remove(0, m_contentLength);
        m_state = State::Handling;
        emit requestReceived(m_request);
        return;
    }
}

bool HttpConnection::parseHead(const QByteArray &head)
{
    m_request = HttpRequest();
    m_contentLength = 0;

    QList<QByteArray> lines = head.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    if (lines.isEmpty()) {
        reportProblem(400, tr("Die Anfrage hat keine Anfragezeile."));
        return false;
    }

    const QList<QByteArray> requestLine = lines.takeFirst().split(' ');
    if (requestLine.size() != 3 || !isToken(requestLine.at(0)) || requestLine.at(1).isEmpty()) {
        reportProblem(400, tr("Die Anfragezeile ist fehlerhaft."));
        return false;
    }
    m_request.method = requestLine.at(0);
    m_request.target = requestLine.at(1);
    m_request.version = requestLine.at(2);
    if (m_request.version != "HTTP/1.1" && m_request.version != "HTTP/1.0") {
        if (m_request.version.startsWith("HTTP/"))
            reportProblem(505, tr("Nur HTTP/1.0 und HTTP/1.1 werden unterstützt."));
        else
            reportProblem(400, tr("Die Anfragezeile ist fehlerhaft."));
        return false;
    }

    if (lines.size() > m_limits.maxHeaders) {
        reportProblem(431, tr("Die Anfrage hat zu viele Kopfzeilen."));
        return false;
    }
    QByteArray contentLength;
    for (const QByteArray &line : std::as_const(lines)) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || !isToken(QByteArrayView(line).first(colon))) {
            reportProblem(400, tr("Eine Kopfzeile der Anfrage ist fehlerhaft."));
            return false;
        }
        const QByteArray name = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        m_request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            if (!isDigits(value) || (!contentLength.isNull() && contentLength != value)) {
                reportProblem(400, tr("Die Längenangabe der Anfrage ist fehlerhaft."));
                return false;
            }
            contentLength = value;
        }
    }

    m_keepAlive = m_request.version == "HTTP/1.1";
    for (const QByteArray &token : m_request.header("Connection").split(',')) {
        const QByteArray option = token.trimmed();
        if (option.compare("close", Qt::CaseInsensitive) == 0)
            m_keepAlive = false;
        else if (option.compare("keep-alive", Qt::CaseInsensitive) == 0)
            m_keepAlive = true;
    }

    if (!m_request.header("Transfer-Encoding").isNull()) {
        m_drainBeforeClose = true;
        reportProblem(501, tr("Anfragen mit Transfer-Encoding werden nicht unterstützt; "
                              "bitte Content-Length verwenden."));
        return false;
    }
    m_contentLength = contentLength.isNull() ? 0 : contentLength.toLongLong();
    if (m_contentLength > m_limits.maxBodyBytes) {
        m_drainBeforeClose = true;
        reportProblem(413, tr("Die Anfrage ist mit %1 Bytes zu groß; höchstens %2 Bytes "
                              "werden angenommen.")
                               .arg(m_contentLength)
                               .arg(m_limits.maxBodyBytes));
        return false;
    }
    if (m_contentLength > 0 &&
        m_request.header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0 &&
        m_request.version == "HTTP/1.1")
        m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    return true;
}

void HttpConnection::reportProblem(int status, const QString &problem)
{
    m_request.problemStatus = status;
    m_request.problem = problem;
    m_keepAlive = false;
    m_buffer.clear();
    m_state = State::Handling;
    emit requestReceived(m_request);
}

void HttpConnection::respond(int status, const QByteArray &body, const QByteArray &contentType)
{
    if (m_state != State::Handling)
        return;
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) +
                          "\r\nContent-Type: " + contentType +
                          "\r\nContent-Length: " + QByteArray::number(body.size()) +
                          "\r\nConnection: " + (m_keepAlive ? "keep-alive" : "close") + "\r\n\r\n";
    response += body;
    m_socket->write(response);

    if (!m_keepAlive) {
        m_state = State::Closing;
        m_buffer.clear();
        if (m_socket->bytesToWrite() == 0)
            closeAfterWriting();
        return;
    }
    m_state = State::ReadingHead;
    m_request = HttpRequest();
    m_idleTimer.start();
    QMetaObject::invokeMethod(this, &HttpConnection::processBuffer, Qt::QueuedConnection);
}

void HttpConnection::closeAfterWriting()
{
    if (m_closeStarted)
        return;
    m_closeStarted = true;
    if (!m_drainBeforeClose) {
        m_socket->disconnectFromHost();
        return;
    }
    m_socket->readAll();
    m_idleTimer.stop();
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
