/*
 * Turns the bytes of one connection into HttpRequest values. feed() appends bytes. next() finds
 * the end of a head with findHeadEnd, checks the head with parseHead, and then waits until
 * Content-Length bytes of body are buffered. m_start marks where the unconsumed bytes begin and
 * m_scanned how far the head search got, so a partial head is never searched twice; feed() shifts
 * both when it compacts the buffer. A refused head or fail() sets m_failed and empties the buffer,
 * after which feed() and next() do nothing.
 */
#include "HttpRequestParser.h"

#include <QCoreApplication>

#include <cstring>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("HttpRequestParser", text);
}

// Letters, digits and the listed punctuation only; space, colon, slash and control bytes are not
// token characters.
bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

// An empty text is no token, so an empty method or header name is refused.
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

// At most 18 digits stay below the qint64 maximum, so toLongLong in parseHead cannot overflow; a
// sign, space or empty value is refused.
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

} // namespace

HttpRequestParser::HttpRequestParser()
    : HttpRequestParser(Limits())
{
}

HttpRequestParser::HttpRequestParser(const Limits &limits)
    : m_limits(limits)
{
}

void HttpRequestParser::feed(QByteArrayView bytes)
{
    // Once failed, bytes are thrown away; an empty feed does not compact either.
    if (m_failed || bytes.isEmpty())
        return;
    // Consumed bytes are dropped only once they make up half the buffer, so that each byte is
    // moved a bounded number of times however many requests the buffer holds.
    if (m_start > 0 && m_start >= m_buffer.size() - m_start) {
        // Example: m_start 600 of a 1000-byte buffer leaves 400 unconsumed bytes, so the first 600
        // are removed and both offsets drop by 600.
        m_buffer.remove(0, m_start);
        // m_scanned moves with the data, so the head search resumes at the same byte.
        m_scanned -= m_start;
        m_start = 0;
    }
    m_buffer.append(bytes);
}

HttpRequestParser::State HttpRequestParser::state() const
{
    // Failed wins over everything, then a pending body; Idle needs every fed byte consumed, so
    // stray blank lines count as ReadingHead until next() skips them.
    if (m_failed)
        return State::Failed;
    if (m_inBody)
        return State::ReadingBody;
    return m_start < m_buffer.size() ? State::ReadingHead : State::Idle;
}

bool HttpRequestParser::takeContinueRequest()
{
    // Reading clears the flag, so the caller sends 100 Continue at most once per request.
    const bool wanted = m_continueWanted;
    m_continueWanted = false;
    return wanted;
}

// The end of the header block (just past its empty line), or -1 while it is incomplete. A
// bare line feed is accepted as line end as well.
qsizetype HttpRequestParser::findHeadEnd()
{
    const char *data = m_buffer.constData();
    const qsizetype size = m_buffer.size();
    // Resumes where the last search stopped, but never inside an already consumed request.
    qsizetype from = std::max(m_scanned, m_start);
    while (from < size) {
        const void *found = std::memchr(data + from, '\n', size_t(size - from));
        if (!found)
            break;
        const qsizetype lf = static_cast<const char *>(found) - data;
        // A bare "\n\n"; the m_start check keeps the look-back out of the previous request's
        // bytes.
        if (lf - 1 >= m_start && data[lf - 1] == '\n')
            return lf + 1;
        // Covers "\r\n\r\n": for "GET / HTTP/1.1\r\n\r\n" the last byte is a line feed preceded by
        // '\r' and '\n', so the head ends at the buffer's end.
        if (lf - 2 >= m_start && data[lf - 1] == '\r' && data[lf - 2] == '\n')
            return lf + 1;
        from = lf + 1;
    }
    // Everything was searched without an end. Because each found line feed looks back, a blank
    // line split across two feeds is still found.
    m_scanned = size;
    return -1;
}

HttpRequestParser::Result HttpRequestParser::next(HttpRequest *request)
{
    // A problem is handed out once; afterwards next() only ever says NeedMore.
    if (m_failed)
        return Result::NeedMore;
    if (!m_inBody) {
        // Empty lines before a request line are allowed.
        while (m_start < m_buffer.size() &&
               (m_buffer.at(m_start) == '\r' || m_buffer.at(m_start) == '\n'))
            ++m_start;
        // All bytes consumed: the buffer is emptied instead of growing across requests.
        if (m_start == m_buffer.size()) {
            m_buffer.clear();
            m_start = m_scanned = 0;
            return Result::NeedMore;
        }
        const qsizetype end = findHeadEnd();
        if (end < 0) {
            // An incomplete head that already exceeds maxHeadBytes fails at once instead of
            // waiting for its end.
            if (m_buffer.size() - m_start > m_limits.maxHeadBytes)
                return fail(request, 431, tr("Die Kopfzeilen der Anfrage sind zu lang."));
            return Result::NeedMore;
        }
        if (end - m_start > m_limits.maxHeadBytes)
            return fail(request, 431, tr("Die Kopfzeilen der Anfrage sind zu lang."));
        const QByteArrayView head(m_buffer.constData() + m_start, end - m_start);
        m_request = HttpRequest();
        // parseHead has already set the status and keepAlive false; the parser stops as in fail().
        if (!parseHead(head, &m_request)) {
            *request = m_request;
            m_failed = true;
            m_buffer.clear();
            m_start = m_scanned = 0;
            return Result::Problem;
        }
        // The head is consumed; the body starts right after its empty line.
        m_start = end;
        m_scanned = end;
        m_inBody = true;
    }

    // With Content-Length 0 this passes at once; otherwise the request waits until its whole body
    // is buffered.
    if (m_buffer.size() - m_start < m_contentLength)
        return Result::NeedMore;
    // Bytes after the body stay buffered for the next, pipelined request.
    m_request.body = m_buffer.mid(m_start, m_contentLength);
    m_start += m_contentLength;
    m_scanned = m_start;
    m_inBody = false;
    // The body arrived in full, so a pending 100 Continue is no longer needed.
    m_continueWanted = false;
    *request = std::move(m_request);
    m_request = HttpRequest();
    return Result::Request;
}

HttpRequestParser::Result HttpRequestParser::fail(HttpRequest *request, int status,
                                                  const QString &problem)
{
    // Every problem closes the connection after the answer, and the rest of the buffer is dropped.
    m_request.problemStatus = status;
    m_request.problem = problem;
    m_request.keepAlive = false;
    *request = m_request;
    m_failed = true;
    m_inBody = false;
    m_buffer.clear();
    m_start = m_scanned = 0;
    return Result::Problem;
}

bool HttpRequestParser::parseHead(QByteArrayView head, HttpRequest *request)
{
    // Reset first, so a refused head leaves no body length behind.
    m_contentLength = 0;
    auto problem = [request](int status, const QString &text) {
        request->problemStatus = status;
        request->problem = text;
        request->keepAlive = false;
        return false;
    };

    // Splits on line feeds and drops a trailing '\r', so CRLF and bare LF lines read alike.
    QList<QByteArrayView> lines;
    for (qsizetype begin = 0; begin < head.size();) {
        qsizetype end = head.indexOf('\n', begin);
        if (end < 0)
            end = head.size();
        QByteArrayView line = head.sliced(begin, end - begin);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line);
        begin = end + 1;
    }
    // Removes the empty lines that end the head.
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return problem(400, tr("Die Anfrage hat keine Anfragezeile."));

    // Split on single spaces: a double space yields an empty part and more than three parts, so it
    // is refused.
    const QList<QByteArray> requestLine = lines.takeFirst().toByteArray().split(' ');
    if (requestLine.size() != 3 || !isToken(requestLine.at(0)) || requestLine.at(1).isEmpty())
        return problem(400, tr("Die Anfragezeile ist fehlerhaft."));
    request->method = requestLine.at(0);
    request->target = requestLine.at(1);
    request->version = requestLine.at(2);
    // "HTTP/2.0" gets 505, "FOO/1.1" gets 400.
    if (request->version != "HTTP/1.1" && request->version != "HTTP/1.0") {
        if (request->version.startsWith("HTTP/"))
            return problem(505, tr("Nur HTTP/1.0 und HTTP/1.1 werden unterstützt."));
        return problem(400, tr("Die Anfragezeile ist fehlerhaft."));
    }

    // Counts every line after the request line as a header.
    if (lines.size() > m_limits.maxHeaders)
        return problem(431, tr("Die Anfrage hat zu viele Kopfzeilen."));
    QByteArray contentLength;
    for (const QByteArrayView line : std::as_const(lines)) {
        const qsizetype colon = line.indexOf(':');
        // A line with no colon, a leading colon, or a space before the colon (as in "Host : x") is
        // refused.
        if (colon <= 0 || !isToken(line.first(colon)))
            return problem(400, tr("Eine Kopfzeile der Anfrage ist fehlerhaft."));
        const QByteArray name = line.first(colon).toByteArray();
        const QByteArray value = line.sliced(colon + 1).trimmed().toByteArray();
        request->headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            // A repeated Content-Length is accepted only as identical text: "5" twice passes, "5"
            // and "05" do not.
            if (!isDigits(value) || (!contentLength.isNull() && contentLength != value))
                return problem(400, tr("Die Längenangabe der Anfrage ist fehlerhaft."));
            contentLength = value;
        }
    }

    // HTTP/1.1 defaults to keep-alive and HTTP/1.0 to close. Only the first Connection header is
    // consulted, and its last close or keep-alive token wins.
    request->keepAlive = request->version == "HTTP/1.1";
    for (const QByteArray &token : request->header("Connection").split(',')) {
        const QByteArray option = token.trimmed();
        if (option.compare("close", Qt::CaseInsensitive) == 0)
            request->keepAlive = false;
        else if (option.compare("keep-alive", Qt::CaseInsensitive) == 0)
            request->keepAlive = true;
    }

    if (!request->header("Transfer-Encoding").isNull()) {
        // The peer may be sending a body the server cannot delimit, so it is drained before
        // closing.
        request->drainBeforeClose = true;
        return problem(501, tr("Anfragen mit Transfer-Encoding werden nicht unterstützt; "
                               "bitte Content-Length verwenden."));
    }
    m_contentLength = contentLength.isNull() ? 0 : contentLength.toLongLong();
    // Example: with the default limit of 4 MiB, a Content-Length of 5242880 gets 413.
    if (m_contentLength > m_limits.maxBodyBytes) {
        request->drainBeforeClose = true;
        return problem(413, tr("Die Anfrage ist mit %1 Bytes zu groß; höchstens %2 Bytes "
                               "werden angenommen.")
                                .arg(m_contentLength)
                                .arg(m_limits.maxBodyBytes));
    }
    // Only for an HTTP/1.1 request with a body whose Expect value is exactly 100-continue,
    // compared without regard to case.
    m_continueWanted =
        m_contentLength > 0 &&
        request->header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0 &&
        request->version == "HTTP/1.1";
    return true;
}
