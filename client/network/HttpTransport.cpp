#include "HttpTransport.h"

#include <QIODevice>
#include <QSocketNotifier>
#include <QtDebug>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#ifndef Q_OS_WIN
#include <sys/socket.h>
#endif

namespace {

// libcurl's buffer for one read from, and one write to, the connection.
constexpr long TransferBufferBytes = 512 * 1024;

// libcurl is initialised once per process, before the first handle, and stays so.
bool initialiseCurl()
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return initialised;
}

// "http://host:port/" with the host checked by libcurl's URL parser, so that a host text
// cannot change the meaning of the URL (user info, path, another scheme). Empty when the
// host is not a valid host name or address.
QByteArray hostUrl(const QString &host, quint16 port)
{
    QByteArray hostText = host.trimmed().toUtf8();
    if (hostText.contains(':') && !hostText.startsWith('['))
        hostText = '[' + hostText + ']';

    QByteArray url;
    CURLU *parts = curl_url();
    char *text = nullptr;
    if (parts && !hostText.isEmpty() &&
        curl_url_set(parts, CURLUPART_SCHEME, "http", 0) == CURLUE_OK &&
        curl_url_set(parts, CURLUPART_HOST, hostText.constData(), 0) == CURLUE_OK &&
        curl_url_set(parts, CURLUPART_PORT, QByteArray::number(port).constData(), 0) == CURLUE_OK &&
        curl_url_set(parts, CURLUPART_PATH, "/", 0) == CURLUE_OK &&
        curl_url_get(parts, CURLUPART_URL, &text, 0) == CURLUE_OK) {
        url = text;
    }
    curl_free(text);
    curl_url_cleanup(parts);
    return url;
}

// A request target travels inside the request line: a space or a line break in it would
// split the request, so such a target is not sent at all.
bool isSendableTarget(const QByteArray &target)
{
    for (const char c : target) {
        if (uchar(c) <= 0x20 || uchar(c) == 0x7f)
            return false;
    }
    return true;
}

TransportError errorFor(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return TransportError::None;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_URL_MALFORMAT:
        return TransportError::HostNotFound;
    case CURLE_COULDNT_CONNECT:
        return TransportError::ConnectionRefused;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return TransportError::ConnectionClosed;
    case CURLE_PARTIAL_FILE:
        return TransportError::WrongContentLength;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return TransportError::InvalidResponse;
    case CURLE_ABORTED_BY_CALLBACK:
        return TransportError::Aborted;
    case CURLE_FILESIZE_EXCEEDED:
        return TransportError::AnswerTooLarge;
    default:
        return TransportError::Unknown;
    }
}

bool isBefore(TransportState state, TransportState other)
{
    return static_cast<int>(state) < static_cast<int>(other);
}

// The kept connections of the calling thread, shared by all its transports; made on first
// use and closed when the thread ends.
CURLSH *connectionCache()
{
    struct Cache
    {
        CURLSH *share = nullptr;
        Cache()
        {
            share = curl_share_init();
            if (share &&
                curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT) != CURLSHE_OK) {
                curl_share_cleanup(share);
                share = nullptr;
            }
        }
        ~Cache()
        {
            if (share)
                curl_share_cleanup(share);
        }
        Q_DISABLE_COPY_MOVE(Cache)
    };
    thread_local Cache cache;
    return cache.share;
}

// Multi handles of the calling thread that no transport uses. Making one costs about as much
// as this side's whole share of an exchange over a kept connection, so a transport takes an
// idle one and gives it back. Only handles that watch no socket any more are kept: libcurl
// would not ask the next owner to watch a socket it already knows.
class IdleMultiHandles
{
public:
    IdleMultiHandles() = default;
    ~IdleMultiHandles()
    {
        for (CURLM *multi : m_handles)
            curl_multi_cleanup(multi);
    }
    Q_DISABLE_COPY_MOVE(IdleMultiHandles)

    CURLM *take()
    {
        if (m_handles.empty())
            return curl_multi_init();
        CURLM *multi = m_handles.back();
        m_handles.pop_back();
        return multi;
    }

    void giveBack(CURLM *multi, bool watchesSockets)
    {
        curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, nullptr);
        curl_multi_setopt(multi, CURLMOPT_TIMERDATA, nullptr);
        if (watchesSockets || m_handles.size() >= MaxIdle)
            curl_multi_cleanup(multi);
        else
            m_handles.push_back(multi);
    }

private:
    static constexpr std::size_t MaxIdle = 4;
    std::vector<CURLM *> m_handles;
};

IdleMultiHandles &idleMultiHandles()
{
    thread_local IdleMultiHandles handles;
    return handles;
}

} // namespace

HttpTransport::HttpTransport(QObject *parent)
    : QObject(parent)
{
    if (initialiseCurl())
        m_multi = idleMultiHandles().take();
    if (m_multi) {
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &HttpTransport::socketCallback);
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &HttpTransport::timerCallback);
        curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
    } else {
        qWarning("HttpTransport: libcurl could not be initialised");
    }
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { drive(CURL_SOCKET_TIMEOUT, 0); });
}

HttpTransport::~HttpTransport()
{
    abort();
    if (m_multi)
        idleMultiHandles().giveBack(m_multi, !m_sockets.empty());
    for (auto &[socket, watch] : m_sockets) {
        delete watch.read;
        delete watch.write;
    }
}

void HttpTransport::start(const TransportRequest &request)
{
    if (isRunning()) {
        qWarning("HttpTransport: start() while an exchange is running; ignored");
        return;
    }

    m_request = request;
    m_state = TransportState::Unconnected;
    m_socketOpened = false;
    m_requestStarted = false;
    m_repeatRefused = false;
    m_answerStarted = false;
    m_tooLarge = false;
    m_deviceFailed = false;
    m_ending = false;
    m_body.clear();
    m_received = 0;
    m_reportedReceived = 0;
    m_errorText.fill(0);
    m_device = m_answerDevice;
    m_streaming = !m_device.isNull();
    const quint64 exchange = ++m_exchange;

    m_url = hostUrl(request.host, request.port);
    m_proxyUrl =
        request.proxy.enabled ? hostUrl(request.proxy.host, request.proxy.port) : QByteArray();
    if (!m_multi) {
        failLater(TransportError::Unknown, QStringLiteral("libcurl is not available"));
    } else if (!isSendableTarget(request.target)) {
        failLater(TransportError::Unknown,
                  QStringLiteral("request target with spaces or control characters"));
    } else if (m_url.isEmpty()) {
        failLater(TransportError::HostNotFound, QStringLiteral("invalid host name"));
    } else if (request.proxy.enabled && m_proxyUrl.isEmpty()) {
        failLater(TransportError::HostNotFound, QStringLiteral("invalid proxy host name"));
    } else {
        QByteArray target = request.target.isEmpty() ? QByteArrayLiteral("/") : request.target;
        if (request.proxy.enabled) {
            // A proxy needs the absolute form; m_url ends with the slash.
            m_target = m_url + (target.startsWith('/') ? target.mid(1) : target);
        } else {
            m_target = target;
        }

        m_easy = curl_easy_init();
        CURL *easy = m_easy;
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_errorText.data());
        curl_easy_setopt(easy, CURLOPT_URL, m_url.constData());
        curl_easy_setopt(easy, CURLOPT_REQUEST_TARGET, m_target.constData());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
        if (request.keepConnection) {
            // Connections are kept in the cache of this thread, so that the next transport
            // finds them. A kept connection that the server has closed since is noticed
            // before the request goes out; one that it closes just while the request goes
            // out makes libcurl try again on a new connection, which openSocketCallback
            // refuses: the request is never sent twice.
            if (CURLSH *cache = connectionCache())
                curl_easy_setopt(easy, CURLOPT_SHARE, cache);
            // Servers commonly close an idle connection after 5 s; a connection idle for
            // longer than this is not used again, which keeps that closing away from the
            // moment a request goes out.
            curl_easy_setopt(easy, CURLOPT_MAXAGE_CONN, long(KeptConnectionSeconds));
        } else {
            curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
            curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
        }
        curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &HttpTransport::requestStartCallback);
        curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &HttpTransport::openSocketCallback);
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, this);
        // The caller's timer ends an exchange that takes too long.
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 0L);
        // An abort during the host lookup leaves the resolver thread to finish on its own
        // instead of waiting for it on this thread.
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(m_maxAnswerBytes));
        // Large reads and writes: a request or answer of megabytes passes in a few turns of
        // the event loop instead of one per 16 or 64 KB.
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, long(TransferBufferBytes));
        curl_easy_setopt(easy, CURLOPT_UPLOAD_BUFFERSIZE, long(TransferBufferBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransport::writeCallback);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpTransport::headerCallback);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, &HttpTransport::socketOptionCallback);
        curl_easy_setopt(easy, CURLOPT_SOCKOPTDATA, this);

        // Only the headers HTTP/1.1 needs: libcurl's defaults are switched off.
        for (const char *header : {"Accept:", "Content-Type:", "Expect:", "Proxy-Connection:"})
            m_headers = curl_slist_append(m_headers, header);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, m_headers);

        if (request.method == TransportMethod::Post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_request.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, m_request.body.constData());
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }

        if (request.proxy.enabled) {
            curl_easy_setopt(easy, CURLOPT_PROXY, m_proxyUrl.constData());
            curl_easy_setopt(easy, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
            curl_easy_setopt(easy, CURLOPT_HTTPPROXYTUNNEL, 0L);
            // The configured proxy serves every host, whatever no_proxy says.
            curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
            // Basic credentials go with the first request: probing the proxy first would
            // send the request twice.
            curl_easy_setopt(easy, CURLOPT_PROXYAUTH, long(CURLAUTH_BASIC));
            if (!request.proxy.user.isEmpty()) {
                m_proxyUser = request.proxy.user.toUtf8();
                m_proxyPassword = request.proxy.password.toUtf8();
                curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, m_proxyUser.constData());
                curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, m_proxyPassword.constData());
            }
        } else {
            // No proxy at all, neither from http_proxy nor from any other variable.
            curl_easy_setopt(easy, CURLOPT_PROXY, "");
        }

        const CURLMcode added = curl_multi_add_handle(m_multi, easy);
        if (added != CURLM_OK) {
            curl_easy_cleanup(std::exchange(m_easy, nullptr));
            curl_slist_free_all(std::exchange(m_headers, nullptr));
            failLater(TransportError::Unknown, QString::fromUtf8(curl_multi_strerror(added)));
        }
    }

    if (exchange != m_exchange || !enterState(TransportState::HostLookup) || !m_easy)
        return;
    // libcurl begins at once rather than from the event loop: on a kept connection the
    // request is out before the caller's event loop repaints anything, so the server is
    // already at work meanwhile. What libcurl did is reported from the event loop, as
    // everything after this first state change is.
    int running = 0;
    curl_multi_socket_action(m_multi, CURL_SOCKET_TIMEOUT, 0, &running);
    QMetaObject::invokeMethod(
        this,
        [this, exchange] {
            if (exchange == m_exchange)
                collect();
        },
        Qt::QueuedConnection);
}

void HttpTransport::abort()
{
    ++m_exchange;
    m_ending = false;
    if (m_easy)
        releaseHandle();
    m_timer.stop();
    m_state = TransportState::Unconnected;
}

int HttpTransport::socketCallback(CURL *, curl_socket_t socket, int what, void *transport, void *)
{
    // An idle handle has no transport.
    if (!transport)
        return 0;
    static_cast<HttpTransport *>(transport)->watchSocket(socket, what);
    return 0;
}

int HttpTransport::timerCallback(CURLM *, long timeoutMs, void *transport)
{
    // Only note the time-out here: libcurl is not to be called from its own callback.
    if (!transport)
        return 0;
    QTimer &timer = static_cast<HttpTransport *>(transport)->m_timer;
    if (timeoutMs < 0)
        timer.stop();
    else
        timer.start(int(qMin(timeoutMs, long(INT_MAX))));
    return 0;
}

size_t HttpTransport::writeCallback(char *data, size_t size, size_t count, void *transport)
{
    auto *self = static_cast<HttpTransport *>(transport);
    const size_t bytes = size * count;
    self->m_answerStarted = true;
    if (self->m_received + qint64(bytes) > self->m_maxAnswerBytes) {
        self->m_tooLarge = true;
        return 0;
    }
    if (self->m_streaming) {
        if (!self->m_device || self->m_device->write(data, qint64(bytes)) != qint64(bytes)) {
            self->m_deviceFailed = true;
            return 0;
        }
    } else {
        if (self->m_body.isEmpty())
            self->reserveBody();
        self->m_body.append(data, qsizetype(bytes));
    }
    self->m_received += qint64(bytes);
    return bytes;
}

void HttpTransport::reserveBody()
{
    // The announced length is room made at once instead of growing the answer step by step;
    // it is only a hint, bounded so that a false one costs little.
    constexpr curl_off_t MostReserved = 64 * 1024 * 1024;
    curl_off_t announced = -1;
    if (curl_easy_getinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
        announced > 0)
        m_body.reserve(
            qsizetype(std::min({announced, curl_off_t(m_maxAnswerBytes), MostReserved})));
}

size_t HttpTransport::headerCallback(char *, size_t size, size_t count, void *transport)
{
    static_cast<HttpTransport *>(transport)->m_answerStarted = true;
    return size * count;
}

int HttpTransport::requestStartCallback(void *transport, char *, char *, int, int)
{
    static_cast<HttpTransport *>(transport)->m_requestStarted = true;
    return CURL_PREREQFUNC_OK;
}

curl_socket_t HttpTransport::openSocketCallback(void *transport, curlsocktype,
                                                curl_sockaddr *address)
{
    auto *self = static_cast<HttpTransport *>(transport);
    // A second connection after the request went out on the first is libcurl repeating the
    // request; the server may already be carrying it out.
    if (self->m_requestStarted) {
        self->m_repeatRefused = true;
        return CURL_SOCKET_BAD;
    }
    return ::socket(address->family, address->socktype, address->protocol);
}

int HttpTransport::socketOptionCallback(void *transport, curl_socket_t, curlsocktype)
{
    static_cast<HttpTransport *>(transport)->m_socketOpened = true;
    return CURL_SOCKOPT_OK;
}

void HttpTransport::watchSocket(curl_socket_t socket, int what)
{
    if (what == CURL_POLL_REMOVE) {
        const auto found = m_sockets.find(socket);
        if (found != m_sockets.end()) {
            dropNotifier(found->second.read);
            dropNotifier(found->second.write);
            m_sockets.erase(found);
        }
        return;
    }

    SocketWatch &watch = m_sockets[socket];
    const bool wantRead = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
    const bool wantWrite = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
    if (wantRead && !watch.read) {
        watch.read = new QSocketNotifier(qintptr(socket), QSocketNotifier::Read, this);
        connect(watch.read, &QSocketNotifier::activated, this,
                [this, socket] { drive(socket, CURL_CSELECT_IN); });
    }
    if (wantWrite && !watch.write) {
        watch.write = new QSocketNotifier(qintptr(socket), QSocketNotifier::Write, this);
        connect(watch.write, &QSocketNotifier::activated, this,
                [this, socket] { drive(socket, CURL_CSELECT_OUT); });
    }
    if (watch.read)
        watch.read->setEnabled(wantRead);
    if (watch.write)
        watch.write->setEnabled(wantWrite);
}

void HttpTransport::dropNotifier(QSocketNotifier *&notifier)
{
    if (!notifier)
        return;
    // The notifier may be the one whose signal is being delivered right now.
    notifier->setEnabled(false);
    notifier->disconnect();
    notifier->deleteLater();
    notifier = nullptr;
}

void HttpTransport::drive(curl_socket_t socket, int events)
{
    if (!m_multi)
        return;
    int running = 0;
    curl_multi_socket_action(m_multi, socket, events, &running);
    collect();
}

void HttpTransport::collect()
{
    if (!m_easy || !reportProgress())
        return;

    int queued = 0;
    while (CURLMsg *message = curl_multi_info_read(m_multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == m_easy) {
            complete(message->data.result);
            return;
        }
    }
}

bool HttpTransport::reportProgress()
{
    long requestBytes = 0;
    curl_off_t uploaded = 0;
    curl_easy_getinfo(m_easy, CURLINFO_REQUEST_SIZE, &requestBytes);
    curl_easy_getinfo(m_easy, CURLINFO_SIZE_UPLOAD_T, &uploaded);

    TransportState reached = TransportState::HostLookup;
    if (m_socketOpened)
        reached = TransportState::Connecting;
    if (requestBytes > 0)
        reached = TransportState::Sending;
    if ((requestBytes > 0 && uploaded >= m_request.body.size()) || m_answerStarted)
        reached = TransportState::Reading;
    // Every stage is reported, also those libcurl passed within one call.
    while (isBefore(m_state, reached)) {
        if (!enterState(static_cast<TransportState>(static_cast<int>(m_state) + 1)))
            return false;
    }

    if (m_received != m_reportedReceived) {
        m_reportedReceived = m_received;
        curl_off_t total = -1;
        curl_easy_getinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        const QPointer<HttpTransport> alive(this);
        const quint64 exchange = m_exchange;
        emit readProgress(m_received, qMax<qint64>(total, 0));
        if (!alive || exchange != m_exchange)
            return false;
    }
    return true;
}

bool HttpTransport::enterState(TransportState state)
{
    m_state = state;
    const QPointer<HttpTransport> alive(this);
    const quint64 exchange = m_exchange;
    emit stateChanged(state);
    return alive && exchange == m_exchange;
}

void HttpTransport::complete(CURLcode code)
{
    TransportResult result;
    long status = 0;
    long requestBytes = 0;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(m_easy, CURLINFO_REQUEST_SIZE, &requestBytes);
    result.httpStatus = int(status);
    result.requestSent = requestBytes > 0 || m_repeatRefused;
    result.error = m_repeatRefused ? TransportError::ConnectionClosed : errorFor(code);
    if (code == CURLE_WRITE_ERROR && m_tooLarge)
        result.error = TransportError::AnswerTooLarge;
    if (code == CURLE_OK && status == 401)
        result.error = TransportError::AuthenticationRequired;
    else if (code == CURLE_OK && status == 407)
        result.error = TransportError::ProxyAuthenticationRequired;
    if (code != CURLE_OK)
        result.detail = describe(code);
    else if (result.error != TransportError::None)
        result.detail = QStringLiteral("HTTP status %1").arg(status);
    result.body = std::exchange(m_body, QByteArray());

    releaseHandle();
    m_timer.stop();
    deliver(result);
}

void HttpTransport::deliver(const TransportResult &result)
{
    // The exchange counts as running until finished is out: a slot connected to the last
    // state change can still abort it, and cannot start the next one yet.
    m_ending = true;
    if (!enterState(TransportState::Unconnected))
        return;
    m_ending = false;
    emit finished(result);
}

void HttpTransport::failLater(TransportError error, const QString &detail)
{
    m_ending = true;
    TransportResult result;
    result.error = error;
    result.detail = detail;
    const quint64 exchange = m_exchange;
    QMetaObject::invokeMethod(
        this,
        [this, exchange, result] {
            if (exchange == m_exchange && m_ending)
                deliver(result);
        },
        Qt::QueuedConnection);
}

void HttpTransport::releaseHandle()
{
    CURL *easy = std::exchange(m_easy, nullptr);
    curl_multi_remove_handle(m_multi, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(std::exchange(m_headers, nullptr));
    m_body.clear();
}

QString HttpTransport::describe(CURLcode code) const
{
    QString text = QString::fromUtf8(m_errorText.data());
    if (text.isEmpty())
        text = QString::fromUtf8(curl_easy_strerror(code));
    // libcurl gets the proxy password on its own, but a log line must never show it.
    if (!m_request.proxy.password.isEmpty())
        text.replace(m_request.proxy.password, QStringLiteral("****"));
    return text;
}
