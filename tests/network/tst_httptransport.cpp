/*
 * Tests HttpTransport against a RawHttpPeer that listens on the loopback host for each test row.
 * Each test builds a TransportRequest with requestTo or peerRequest, calls start, and lets a
 * Recorder collect the transport's stateChanged, readProgress and finished signals while it spins
 * an event loop. Assertions cover both sides of the exchange: the result the transport reports,
 * and the request lines, header names, connection counts and open connections the peer saw. init
 * and cleanup recreate the peer around every row, so the peer's counters always start from zero.
 * Some tests change the process environment or count entries in /proc/self/fd.
 */
#include "HttpTransport.h"
#include "RawHttpPeer.h"
#include "TestEnvironment.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

using Behaviour = RawHttpPeer::Behaviour;

// Lets QTest::addColumn and QFETCH store these types in the data table. Without these lines the
// data functions using them do not compile.
Q_DECLARE_METATYPE(TransportError)
Q_DECLARE_METATYPE(TransportState)
Q_DECLARE_METATYPE(TransportMethod)
Q_DECLARE_METATYPE(RawHttpPeer::Behaviour)

char *toString(TransportError error)
{
    // QCOMPARE uses this overload to print a mismatched TransportError as its integer value. QTest
    // frees the returned string itself.
    return QTest::toString(static_cast<int>(error));
}

char *toString(TransportState state)
{
    // The list is indexed by the enum's underlying value, so it must follow the order in which
    // TransportState declares its enumerators.
    static const char *const names[] = {"Unconnected", "HostLookup", "Connecting", "Sending",
                                        "Reading"};
    // Returns a heap copy because QTest deletes the string it receives with delete[].
    return qstrdup(names[static_cast<int>(state)]);
}

namespace {

// The same port is used by the peer, by every request built here and by the proxy setting. For
// that reason the Host header checks expect ":8228".
constexpr quint16 Port = 8228;
// This is one overall deadline per waitFinished call, not a deadline per result.
constexpr int WaitMs = 10000;

// Only host, port, target and body are set. Tests that never set method still expect a "POST"
// request line, so the transport sends POST when method keeps its default.
TransportRequest requestTo(const QString &host, const QByteArray &target,
                           const QByteArray &body = QByteArrayLiteral("<anfrage/>"))
{
    TransportRequest request;
    request.host = host;
    request.port = Port;
    request.target = target;
    request.body = body;
    return request;
}

// Aims the request at the loopback host where m_peer listens.
TransportRequest peerRequest(const QByteArray &target = QByteArrayLiteral("config"))
{
    return requestTo(TestEnvironment::loopbackHost(), target);
}

// QDir::System is needed so entries whose links point at no regular file, such as sockets, are
// counted too. The QDir opens the same descriptor on every call, so before/after comparisons stay
// equal.
int openFileDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// Everything a transport reported for its exchanges.
class Recorder
{
public:
    // Each connection uses m_context as its context object. When the Recorder dies, its lambdas
    // that capture this are disconnected, even if the transport lives on.
    explicit Recorder(HttpTransport *transport)
    {
        QObject::connect(transport, &HttpTransport::stateChanged, &m_context,
                         [this](TransportState state) { states.append(state); });
        QObject::connect(transport, &HttpTransport::readProgress, &m_context,
                         [this](qint64 done, qint64 total) {
                             progress.append({done, total});
                         });
        QObject::connect(
            transport, &HttpTransport::finished, &m_context,
            [this](const TransportResult &result) {
                results.append(result);
                m_waiting.quit();
            },
            // Callers may take the result later, as a copy.
            Qt::QueuedConnection);
    }

    // Runs the event loop until the transport has finished count exchanges (QTest::qWaitFor
    // would add its 10 ms pauses to every exchange).
    bool waitFinished(int count = 1)
    {
        // If the timer fires, it quits m_waiting, and timer.isActive() then ends the loop below.
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &m_waiting, &QEventLoop::quit);
        timer.start(WaitMs);
        // The count is checked before each exec. quit() on a loop that is not running is ignored,
        // so a result that arrived before exec is still seen and no wait is lost.
        while (results.size() < count && timer.isActive())
            m_waiting.exec();
        // Returns false on timeout, so the caller's QVERIFY fails rather than the test hanging.
        return results.size() >= count;
    }
    // Returns the first recorded result, or a default TransportResult if none arrived. Tests clear
    // results before a second exchange so this reads the newest one.
    TransportResult result() const { return results.value(0); }

    // Recorded in emission order, including states emitted synchronously inside start().
    QList<TransportState> states;
    // Each pair is (bytes read so far, announced total).
    QList<std::pair<qint64, qint64>> progress;
    QList<TransportResult> results;

private:
    // Exists only as a connection context. Its lifetime bounds the lambdas set up in the
    // constructor.
    QObject m_context;
    // The nested loop run by waitFinished. It is quit by the finished handler or by the timeout
    // timer.
    QEventLoop m_waiting;
};

} // namespace

// QTest runs these slots in declaration order, feeds each row from the matching _data slot into
// its test, and wraps every row with init and cleanup.
class TestHttpTransport final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void requestIsSentAsGiven_data();
    void requestIsSentAsGiven();
    void proxy_data();
    void proxy();
    void environmentProxyIsIgnored();
    void answers_data();
    void answers();
    void dropAfterRequestArrivesOnce_data();
    void dropAfterRequestArrivesOnce();
    void nothingSent_data();
    void nothingSent();
    void stateSequence_data();
    void stateSequence();
    void answerSizeLimit_data();
    void answerSizeLimit();
    void readProgressFollowsContentLength();
    void answerDeviceReceivesBody();
    void abortDuringSilenceIsSilent();
    void deleteFromSlot_data();
    void deleteFromSlot();
    void manyExchangesKeepNoSocket();
    void keptConnectionServesLaterTransports();

private:
    // Recreated for every row by init and destroyed by cleanup.
    std::unique_ptr<RawHttpPeer> m_peer;
};

// Runs before every data row, so requestCount, connectionCount and the behaviour settings start
// fresh.
void TestHttpTransport::init()
{
    m_peer = std::make_unique<RawHttpPeer>();
    // A failed listen aborts the row with the peer's error text instead of letting it run into
    // timeouts.
    QVERIFY2(m_peer->listen(), qPrintable(m_peer->errorString()));
}

void TestHttpTransport::cleanup()
{
    // Closes the listener before the next row's init listens again.
    m_peer.reset();
}

// The expected request line echoes the target verbatim; only an empty target is turned into "/".
void TestHttpTransport::requestIsSentAsGiven_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<TransportMethod>("method");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("requestLine");

    const QByteArray envelope = QByteArrayLiteral("<?xml version=\"1.0\"?>\n<tavrin/>\n");
    QTest::addRow("config") << QByteArrayLiteral("config") << TransportMethod::Post << envelope
                            << QByteArrayLiteral("POST config HTTP/1.1");
    QTest::addRow("artikelanfrage")
        << QByteArrayLiteral("artikelanfrage") << TransportMethod::Post << envelope
        << QByteArrayLiteral("POST artikelanfrage HTTP/1.1");
    QTest::addRow("bestellungsauftrag")
        << QByteArrayLiteral("bestellungsauftrag") << TransportMethod::Post << envelope
        << QByteArrayLiteral("POST bestellungsauftrag HTTP/1.1");
    // Worked case: target QByteArray() gives the request line "POST / HTTP/1.1".
    QTest::addRow("empty target") << QByteArray() << TransportMethod::Post << envelope
                                  << QByteArrayLiteral("POST / HTTP/1.1");
    // Large bodies are where HTTP clients like to ask for "100 Continue" first.
    QTest::addRow("large body") << QByteArrayLiteral("artikelanfrage") << TransportMethod::Post
                                << QByteArray(3 * 1024 * 1024, 'a')
                                << QByteArrayLiteral("POST artikelanfrage HTTP/1.1");
    // Even with no body, a POST is expected to carry content-length, as the header list in the
    // test shows.
    QTest::addRow("empty body") << QByteArrayLiteral("config") << TransportMethod::Post
                                << QByteArray() << QByteArrayLiteral("POST config HTTP/1.1");
    // A GET with no body; the test then expects host as its only header.
    QTest::addRow("download") << QByteArrayLiteral("/download/setup.exe") << TransportMethod::Get
                              << QByteArray()
                              << QByteArrayLiteral("GET /download/setup.exe HTTP/1.1");
}

void TestHttpTransport::requestIsSentAsGiven()
{
    QFETCH(QByteArray, target);
    QFETCH(TransportMethod, method);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, requestLine);

    m_peer->setAnswer(200, QByteArrayLiteral("<antwort/>"));
    HttpTransport transport;
    Recorder recorder(&transport);
    TransportRequest request = peerRequest(target);
    request.method = method;
    request.body = body;
    // The result is delivered through the queued finished signal, so it is only seen once
    // waitFinished spins the loop.
    transport.start(request);
    QVERIFY(recorder.waitFinished());

    const TransportResult result = recorder.result();
    QCOMPARE(result.error, TransportError::None);
    QCOMPARE(result.httpStatus, 200);
    QCOMPARE(result.body, QByteArrayLiteral("<antwort/>"));
    QVERIFY(result.requestSent);

    QCOMPARE(m_peer->requestCount(), 1);
    const RawHttpPeer::Request received = m_peer->requests().first();
    QCOMPARE(received.requestLine, requestLine);
    // The Host value includes the port, e.g. "<loopback>:8228".
    QCOMPARE(received.header("Host"),
             (TestEnvironment::loopbackHost() + QStringLiteral(":8228")).toUtf8());
    // Only what HTTP/1.1 needs: no Accept, Content-Type, Expect or User-Agent.
    const QList<QByteArray> headers = method == TransportMethod::Post
                                          ? QList<QByteArray>{"content-length", "host"}
                                          : QList<QByteArray>{"host"};
    // An exact list, so any extra header fails the row. POST rows expect {"content-length",
    // "host"}, the GET row only {"host"}.
    QCOMPARE(received.headerNames(), headers);
    // The sizes are compared first so a mismatch on the 3 MiB body is reported as two numbers. The
    // byte comparison goes through QVERIFY so a failure does not print megabytes.
    QCOMPARE(received.body.size(), body.size());
    QVERIFY(received.body == body);
}

void TestHttpTransport::proxy_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("requestLine");
    QTest::addColumn<TransportError>("error");
    QTest::addColumn<int>("status");

    // The colon inside the password still travels in Basic credentials, because only the first
    // colon of "user:password" separates the two.
    const QString password = QStringLiteral("ge:heim");
    QTest::addRow("credentials") << QByteArrayLiteral("config") << QStringLiteral("kunde")
                                 << password
                                 << QByteArrayLiteral(
                                        "POST http://shop.invalid:8228/config HTTP/1.1")
                                 << TransportError::None << 200;
    QTest::addRow("empty target") << QByteArray() << QStringLiteral("kunde") << password
                                  << QByteArrayLiteral("POST http://shop.invalid:8228/ HTTP/1.1")
                                  << TransportError::None << 200;
    // The peer rejects the credentials with 407. This is reported as ProxyAuthenticationRequired
    // with httpStatus 407, not as a transport failure without a status.
    QTest::addRow("wrong password")
        << QByteArrayLiteral("artikelanfrage") << QStringLiteral("kunde")
        << QStringLiteral("falsch")
        << QByteArrayLiteral("POST http://shop.invalid:8228/artikelanfrage HTTP/1.1")
        << TransportError::ProxyAuthenticationRequired << 407;
    QTest::addRow("no credentials")
        << QByteArrayLiteral("config") << QString() << QString()
        << QByteArrayLiteral("POST http://shop.invalid:8228/config HTTP/1.1")
        << TransportError::ProxyAuthenticationRequired << 407;
}

void TestHttpTransport::proxy()
{
    QFETCH(QByteArray, target);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QByteArray, requestLine);
    QFETCH(TransportError, error);
    QFETCH(int, status);

    // The proxy is the peer; the shop server's name is never looked up by the client.
    m_peer->setBehaviour(Behaviour::ProxyAuthentication);
    // These are the credentials the peer accepts; rows differ only in what the client sends.
    m_peer->setProxyCredentials(QStringLiteral("kunde"), QStringLiteral("ge:heim"));
    m_peer->setAnswer(200, QByteArrayLiteral("<antwort/>"));

    HttpTransport transport;
    Recorder recorder(&transport);
    // Names under .invalid never resolve, so success proves the host name went to the proxy
    // unresolved.
    TransportRequest request = requestTo(QStringLiteral("shop.invalid"), target);
    request.proxy = {true, TestEnvironment::loopbackHost(), Port, user, password};
    transport.start(request);
    QVERIFY(recorder.waitFinished());

    const TransportResult result = recorder.result();
    QCOMPARE(result.error, error);
    QCOMPARE(result.httpStatus, status);
    // QString::contains with an empty string is always true, hence the isEmpty exception for the
    // rows without a password.
    QVERIFY(!result.detail.contains(password) || password.isEmpty());
    // The credentials travel with the request itself, so it is sent once.
    QCOMPARE(m_peer->requestCount(), 1);
    const RawHttpPeer::Request received = m_peer->requests().first();
    QCOMPARE(received.requestLine, requestLine);
    QCOMPARE(received.header("Host"), QByteArrayLiteral("shop.invalid:8228"));
    QCOMPARE(received.body, QByteArrayLiteral("<anfrage/>"));
    if (user.isEmpty()) {
        QCOMPARE(received.headerNames(), (QList<QByteArray>{"content-length", "host"}));
    } else {
        QCOMPARE(received.headerNames(),
                 (QList<QByteArray>{"content-length", "host", "proxy-authorization"}));
        // Worked value: "Basic " followed by the Base64 of "kunde:ge:heim".
        QCOMPARE(received.header("Proxy-Authorization"),
                 QByteArray("Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64()));
    }
}

void TestHttpTransport::environmentProxyIsIgnored()
{
    // Port 0 lets the system choose a free port; trap.port() then reports it for the URL.
    RawHttpPeer trap;
    QVERIFY2(trap.listen(QString(), 0), qPrintable(trap.errorString()));
    const QByteArray trapUrl = "http://" + TestEnvironment::loopbackHost().toUtf8() + ':' +
                               QByteArray::number(trap.port());
    const QList<const char *> variables{"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"};
    // Each variable points at the trap, so any connection the trap sees means the environment was
    // honoured.
    for (const char *variable : variables)
        qputenv(variable, trapUrl);
    // An empty no_proxy exempts no host, so the loopback peer is not excluded by it.
    qputenv("no_proxy", "");

    HttpTransport transport;
    Recorder recorder(&transport);
    transport.start(peerRequest());
    // The outcome is stored before asserting, so the variables are removed even when the wait
    // fails and QVERIFY leaves the function.
    const bool finished = recorder.waitFinished();
    for (const char *variable : variables)
        qunsetenv(variable);
    qunsetenv("no_proxy");

    QVERIFY(finished);
    QCOMPARE(recorder.result().error, TransportError::None);
    QCOMPARE(m_peer->requestCount(), 1);
    // The exchange went straight to m_peer, and the trap never saw a connection.
    QCOMPARE(trap.connectionCount(), 0);
}

void TestHttpTransport::answers_data()
{
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("garbage");
    QTest::addColumn<TransportError>("error");
    QTest::addColumn<int>("resultStatus");
    QTest::addColumn<QByteArray>("resultBody");

    const QByteArray body = QByteArrayLiteral("<antwort>Fehler</antwort>");
    QTest::addRow("200") << Behaviour::Answer << 200 << QByteArray() << TransportError::None << 200
                         << body;
    // The status is the envelope's business, not the transport's.
    QTest::addRow("500 with a body")
        << Behaviour::Answer << 500 << QByteArray() << TransportError::None << 500 << body;
    QTest::addRow("404 with a body")
        << Behaviour::Answer << 404 << QByteArray() << TransportError::None << 404 << body;
    // A 401 sets an error yet keeps both status and body.
    QTest::addRow("401") << Behaviour::Answer << 401 << QByteArray()
                         << TransportError::AuthenticationRequired << 401 << body;
    // The head arrived but the connection closed, so no status and no body are reported.
    QTest::addRow("dropped after the head")
        << Behaviour::DropAfterHead << 200 << QByteArray() << TransportError::ConnectionClosed << 0
        << QByteArray();
    // The status and the received body are kept alongside the length error.
    QTest::addRow("truncated body") << Behaviour::TruncatedBody << 200 << QByteArray()
                                    << TransportError::WrongContentLength << 200 << body;
    // The garbage replaces the whole answer head, so no status can be taken from it.
    QTest::addRow("no HTTP at all")
        << Behaviour::GarbageStatusLine << 200 << QByteArrayLiteral("Kaputt\r\n\r\n")
        << TransportError::InvalidResponse << 0 << QByteArray();
    // A status line with no numeric code is rejected just like text that is not HTTP at all.
    QTest::addRow("status without number")
        << Behaviour::GarbageStatusLine << 200
        << QByteArrayLiteral("HTTP/1.1 OK Kaputt\r\nContent-Length: 0\r\n\r\n")
        << TransportError::InvalidResponse << 0 << QByteArray();
}

void TestHttpTransport::answers()
{
    QFETCH(Behaviour, behaviour);
    QFETCH(int, status);
    QFETCH(QByteArray, garbage);
    QFETCH(TransportError, error);
    QFETCH(int, resultStatus);
    QFETCH(QByteArray, resultBody);

    m_peer->setBehaviour(behaviour);
    m_peer->setAnswer(status, QByteArrayLiteral("<antwort>Fehler</antwort>"));
    m_peer->setGarbage(garbage);
    HttpTransport transport;
    Recorder recorder(&transport);
    transport.start(peerRequest());
    QVERIFY(recorder.waitFinished());

    const TransportResult result = recorder.result();
    QCOMPARE(result.error, error);
    QCOMPARE(result.httpStatus, resultStatus);
    QCOMPARE(result.body, resultBody);
    QVERIFY(result.requestSent);
    // detail is filled exactly when an error is reported.
    QCOMPARE(result.detail.isEmpty(), error == TransportError::None);
    QCOMPARE(m_peer->requestCount(), 1);
    // The pause gives a duplicate finished signal or a repeated request time to show up. The
    // checks then require one result and one connection.
    QTest::qWait(50);
    QCOMPARE(recorder.results.size(), 1);
    QCOMPARE(m_peer->connectionCount(), 1);
}

void TestHttpTransport::dropAfterRequestArrivesOnce_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<bool>("afterKeptConnection");
    QTest::addColumn<bool>("keepConnection");

    // Each of these rows sends the dropped request on a fresh connection with no earlier exchange.
    for (const char *target : {"config", "artikelanfrage", "bestellungsauftrag", "angebotsauftrag"})
        QTest::addRow("%s", target) << QByteArray(target) << false << false;
    // HTTP clients repeat a request on their own when a connection they kept from an earlier
    // answer turns out to be closed.
    QTest::addRow("after an answer on a kept connection")
        << QByteArrayLiteral("bestellungsauftrag") << true << false;
    // Here both exchanges may share one connection.
    QTest::addRow("on a kept connection") << QByteArrayLiteral("config") << true << true;
}

void TestHttpTransport::dropAfterRequestArrivesOnce()
{
    QFETCH(QByteArray, target);
    QFETCH(bool, afterKeptConnection);
    QFETCH(bool, keepConnection);

    HttpTransport transport;
    Recorder recorder(&transport);
    int earlier = 0;
    // The first exchange answers with keep-alive. Whether the client keeps that connection follows
    // keepConnection from the row.
    if (afterKeptConnection) {
        m_peer->setKeepAlive(true);
        TransportRequest first = peerRequest();
        first.keepConnection = keepConnection;
        transport.start(first);
        QVERIFY(recorder.waitFinished());
        QCOMPARE(recorder.result().error, TransportError::None);
        // Without clearing, waitFinished(1) would return at once, and result() would give the
        // first exchange.
        recorder.results.clear();
        earlier = 1;
    }

    // The server may have carried the order out before the connection broke: the request
    // must not be repeated behind the caller's back.
    m_peer->setBehaviour(Behaviour::DropAfterRequest);
    TransportRequest request = peerRequest(target);
    request.keepConnection = keepConnection;
    transport.start(request);
    QVERIFY(recorder.waitFinished());
    // The request went over the kept connection where it was allowed to.
    QCOMPARE(m_peer->connectionCount(), keepConnection ? 1 : earlier + 1);

    const TransportResult result = recorder.result();
    QCOMPARE(result.error, TransportError::ConnectionClosed);
    QVERIFY(result.requestSent);
    QCOMPARE(result.httpStatus, 0);
    // Gives any repeated request time to arrive before counting; exactly earlier + 1 requests may
    // be seen.
    QTest::qWait(100);
    QCOMPARE(m_peer->requestCount(), earlier + 1);
    QCOMPARE(m_peer->requests().last().requestLine, "POST " + target + " HTTP/1.1");
    QCOMPARE(m_peer->requests().last().body, QByteArrayLiteral("<anfrage/>"));
}

void TestHttpTransport::nothingSent_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<TransportError>("error");

    // Nothing listens at this address, so the connection is refused and nothing reaches m_peer.
    QTest::addRow("connection refused")
        << TestEnvironment::unusedLoopbackAddress(1) << QByteArrayLiteral("config")
        << TransportError::ConnectionRefused;
    QTest::addRow("unknown host") << TestEnvironment::unresolvableHostName()
                                  << QByteArrayLiteral("config") << TransportError::HostNotFound;
    // Were the host taken into a URL as text, this would reach the peer.
    QTest::addRow("user info in the host name")
        << TestEnvironment::unusedLoopbackAddress(1) + QLatin1Char('@') +
               TestEnvironment::loopbackHost()
        << QByteArrayLiteral("config") << TransportError::HostNotFound;
    // A target containing CR LF must be refused before anything is sent. The row expects
    // TransportError::Unknown and no peer connection.
    QTest::addRow("target with a line break")
        << TestEnvironment::loopbackHost() << QByteArrayLiteral("config HTTP/1.1\r\nX-Y: z")
        << TransportError::Unknown;
}

void TestHttpTransport::nothingSent()
{
    QFETCH(QString, host);
    QFETCH(QByteArray, target);
    QFETCH(TransportError, error);

    HttpTransport transport;
    Recorder recorder(&transport);
    transport.start(requestTo(host, target));
    // Even failures known before connecting are not reported inside start(): the transport is
    // still running and no result has arrived yet.
    QVERIFY(transport.isRunning());
    QVERIFY(recorder.results.isEmpty());
    QVERIFY(recorder.waitFinished());

    const TransportResult result = recorder.result();
    QCOMPARE(result.error, error);
    QVERIFY(!result.requestSent);
    QCOMPARE(result.httpStatus, 0);
    QVERIFY(!result.detail.isEmpty());
    QVERIFY(!transport.isRunning());
    // Covers the line-break row too: the transport refused it without ever contacting the peer.
    QCOMPARE(m_peer->connectionCount(), 0);
}

void TestHttpTransport::stateSequence_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QList<TransportState>>("states");

    using S = TransportState;
    // A full exchange passes through all five states and ends Unconnected.
    QTest::addRow("answered") << TestEnvironment::loopbackHost()
                              << QList<S>{S::HostLookup, S::Connecting, S::Sending, S::Reading,
                                          S::Unconnected};
    // A refusal ends right after Connecting.
    QTest::addRow("refused") << TestEnvironment::unusedLoopbackAddress(1)
                             << QList<S>{S::HostLookup, S::Connecting, S::Unconnected};
    // A failed lookup goes straight back to Unconnected.
    QTest::addRow("unknown host") << TestEnvironment::unresolvableHostName()
                                  << QList<S>{S::HostLookup, S::Unconnected};
}

void TestHttpTransport::stateSequence()
{
    QFETCH(QString, host);
    QFETCH(QList<TransportState>, states);

    HttpTransport transport;
    Recorder recorder(&transport);
    transport.start(requestTo(host, QByteArrayLiteral("config")));
    // HostLookup is emitted synchronously inside start(), before any event is processed.
    QCOMPARE(recorder.states, QList<TransportState>{TransportState::HostLookup});
    QVERIFY(recorder.waitFinished());
    QCOMPARE(recorder.states, states);
}

void TestHttpTransport::answerSizeLimit_data()
{
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<int>("bodySize");
    QTest::addColumn<TransportError>("error");

    // Worked bound: 64 * 1024 = 65536 bytes are accepted, while 65537 announced bytes fail with
    // AnswerTooLarge.
    QTest::addRow("at the limit") << Behaviour::Answer << 64 * 1024 << TransportError::None;
    QTest::addRow("announced above")
        << Behaviour::Answer << 64 * 1024 + 1 << TransportError::AnswerTooLarge;
    // With no length announced, the limit can only be hit while reading.
    QTest::addRow("endless without length")
        << Behaviour::EndlessBody << 0 << TransportError::AnswerTooLarge;
}

void TestHttpTransport::answerSizeLimit()
{
    QFETCH(Behaviour, behaviour);
    QFETCH(int, bodySize);
    QFETCH(TransportError, error);

    constexpr qint64 Limit = 64 * 1024;
    m_peer->setBehaviour(behaviour);
    m_peer->setAnswer(200, QByteArray(bodySize, 'x'));
    HttpTransport transport;
    // The default is checked before it is replaced with the smaller test limit.
    QCOMPARE(transport.maxAnswerBytes(), HttpTransport::DefaultMaxAnswerBytes);
    transport.setMaxAnswerBytes(Limit);
    Recorder recorder(&transport);
    transport.start(peerRequest());
    QVERIFY(recorder.waitFinished());

    const TransportResult result = recorder.result();
    QCOMPARE(result.error, error);
    // Even a failed answer never holds more than the limit.
    QVERIFY(result.body.size() <= Limit);
    if (error == TransportError::None)
        QCOMPARE(result.body.size(), bodySize);
    // Progress is checked as well: done never passes the limit.
    for (const auto &[done, total] : std::as_const(recorder.progress)) {
        QVERIFY(done <= Limit);
        // Without a Content-Length the total is unknown.
        QCOMPARE(total, behaviour == Behaviour::EndlessBody ? 0 : qint64(bodySize));
    }
    // The peer's endless body stops once the client has gone.
    QTRY_COMPARE(m_peer->openConnections(), 0);
}

void TestHttpTransport::readProgressFollowsContentLength()
{
    // 2 MiB plus 17 bytes, so the body arrives in several reads and does not end on a round size.
    const QByteArray body(2 * 1024 * 1024 + 17, 'p');
    m_peer->setAnswer(200, body);
    HttpTransport transport;
    Recorder recorder(&transport);
    transport.start(peerRequest());
    QVERIFY(recorder.waitFinished());

    QCOMPARE(recorder.result().body.size(), body.size());
    QVERIFY(!recorder.progress.isEmpty());
    qint64 previous = 0;
    for (const auto &[done, total] : std::as_const(recorder.progress)) {
        // Strictly increasing: each report must add bytes, so no report repeats.
        QVERIFY(done > previous);
        QCOMPARE(total, qint64(body.size()));
        previous = done;
    }
    // The last report equals the full size, 2097169 bytes.
    QCOMPARE(previous, qint64(body.size()));
}

void TestHttpTransport::answerDeviceReceivesBody()
{
    const QByteArray body(300 * 1024, 'd');
    m_peer->setAnswer(200, body);
    QBuffer device;
    QVERIFY(device.open(QIODevice::WriteOnly));
    HttpTransport transport;
    // Set before start, so the body goes to the device instead of the result.
    transport.setAnswerDevice(&device);
    Recorder recorder(&transport);
    transport.start(peerRequest(QByteArrayLiteral("/download/setup.exe")));
    QVERIFY(recorder.waitFinished());

    QCOMPARE(recorder.result().error, TransportError::None);
    // The body went to the device, so the result's body stays empty.
    QVERIFY(recorder.result().body.isEmpty());
    QCOMPARE(device.data().size(), body.size());
    QVERIFY(device.data() == body);
}

void TestHttpTransport::abortDuringSilenceIsSilent()
{
    m_peer->setBehaviour(Behaviour::Silence);
    HttpTransport transport;
    Recorder recorder(&transport);
    transport.start(peerRequest());
    // Waits until the peer holds the request and the transport reports Reading, so abort hits the
    // silent wait.
    QTRY_COMPARE(m_peer->requestCount(), 1);
    QTRY_COMPARE(recorder.states.last(), TransportState::Reading);
    QVERIFY(transport.isRunning());

    // abort takes effect synchronously: isRunning is false at once.
    transport.abort();
    QVERIFY(!transport.isRunning());
    QTRY_COMPARE(m_peer->openConnections(), 0);
    QTest::qWait(100);
    // After abort, neither finished nor a closing state change is emitted.
    QVERIFY(recorder.results.isEmpty());
    QCOMPARE(recorder.states.last(), TransportState::Reading);
    QCOMPARE(m_peer->requestCount(), 1);

    // The transport serves the next exchange.
    m_peer->setBehaviour(Behaviour::Answer);
    // The same transport and Recorder are reused. results is still empty, so waitFinished(1) waits
    // for this exchange.
    transport.start(peerRequest());
    QVERIFY(recorder.waitFinished());
    QCOMPARE(recorder.result().error, TransportError::None);
    QCOMPARE(m_peer->requestCount(), 2);
}

void TestHttpTransport::deleteFromSlot_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("when");

    // when: the state on whose report the slot deletes the transport; -1 on finished.
    const QString peer = TestEnvironment::loopbackHost();
    QTest::addRow("host lookup") << peer << int(TransportState::HostLookup);
    QTest::addRow("connecting") << peer << int(TransportState::Connecting);
    QTest::addRow("sending") << peer << int(TransportState::Sending);
    QTest::addRow("reading") << peer << int(TransportState::Reading);
    QTest::addRow("unconnected") << peer << int(TransportState::Unconnected);
    QTest::addRow("finished") << peer << -1;
    // With an unresolvable host, finished comes after a failed lookup, not after an answer.
    QTest::addRow("finished after a failed start") << TestEnvironment::unresolvableHostName() << -1;
    QTest::addRow("unconnected after a refusal")
        << TestEnvironment::unusedLoopbackAddress(1) << int(TransportState::Unconnected);
}

void TestHttpTransport::deleteFromSlot()
{
    QFETCH(QString, host);
    QFETCH(int, when);

    // The QPointer becomes null when the transport is destroyed, and the final check relies on
    // that.
    QPointer<HttpTransport> transport = new HttpTransport;
    bool deleted = false;
    // Context is the test object, so these connections end with the transport as sender, not with
    // the lambdas' captures.
    connect(transport, &HttpTransport::stateChanged, this,
            [&transport, &deleted, when](TransportState state) {
                if (int(state) == when) {
                    delete transport;
                    deleted = true;
                }
            });
    connect(transport, &HttpTransport::finished, this, [&transport, &deleted, when] {
        // finished must never arrive after the transport was deleted from a state slot. QVERIFY
        // here only leaves the lambda, but it still records the failure.
        QVERIFY(!deleted);
        if (when == -1) {
            delete transport;
            deleted = true;
        }
    });
    transport->start(requestTo(host, QByteArrayLiteral("config")));
    // QTRY_VERIFY keeps processing events until one of the slots has deleted the transport.
    QTRY_VERIFY(deleted);
    QVERIFY(transport.isNull());
    // Whatever libcurl had still asked for (sockets, timer) must not reach the dead object.
    QTest::qWait(100);
    // At most one request, whether the transport was deleted before sending or after.
    QVERIFY(m_peer->requestCount() <= 1);
}

void TestHttpTransport::manyExchangesKeepNoSocket()
{
    m_peer->setAnswer(200, QByteArrayLiteral("<antwort/>"));
    // Each call builds and destroys its own transport and Recorder.
    const auto exchange = [] {
        HttpTransport transport;
        Recorder recorder(&transport);
        transport.start(peerRequest());
        return recorder.waitFinished() && recorder.result().error == TransportError::None;
    };
    // The first exchange opens what stays for the process (libcurl's own set-up).
    QVERIFY(exchange());
    // The descriptor baseline is only taken after the peer has seen the first connection close.
    QTRY_COMPARE(m_peer->openConnections(), 0);
    const int before = openFileDescriptors();

    constexpr int Exchanges = 200;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Exchanges; ++i)
        QVERIFY(exchange());
    const qint64 elapsed = timer.elapsed();
    QTRY_COMPARE(m_peer->openConnections(), 0);
    // After 200 more transports, the descriptor count returns to the baseline, so no socket stays
    // behind per transport.
    QTRY_COMPARE(openFileDescriptors(), before);
    // 200 exchanges plus the first one give 201 requests.
    QCOMPARE(m_peer->requestCount(), Exchanges + 1);
    // Only reports the time; no limit is enforced.
    qInfo("%d exchanges in %lld ms", Exchanges, elapsed);
}

void TestHttpTransport::keptConnectionServesLaterTransports()
{
    m_peer->setKeepAlive(true);
    m_peer->setAnswer(200, QByteArrayLiteral("<antwort/>"));
    const auto exchange = [](bool keep) {
        HttpTransport transport;
        Recorder recorder(&transport);
        TransportRequest request = peerRequest();
        request.keepConnection = keep;
        transport.start(request);
        return recorder.waitFinished() && recorder.result().error == TransportError::None &&
               recorder.result().body == "<antwort/>";
    };
    // Two kept exchanges from separate transports share one connection, which stays open after
    // both transports are destroyed.
    QVERIFY(exchange(true));
    QVERIFY(exchange(true));
    QCOMPARE(m_peer->connectionCount(), 1);
    QCOMPARE(m_peer->openConnections(), 1);

    // A request that may not share one gets its own and leaves the kept one alone.
    QVERIFY(exchange(false));
    QCOMPARE(m_peer->connectionCount(), 2);
    // The unshared connection closes, while the kept one stays open.
    QTRY_COMPARE(m_peer->openConnections(), 1);

    // The server closed the idle connection: the next request notices before it goes out
    // and takes a new connection, sent once.
    m_peer->closeConnections();
    QTRY_COMPARE(m_peer->openConnections(), 0);
    QVERIFY(exchange(true));
    QCOMPARE(m_peer->connectionCount(), 3);
    // Four exchanges gave exactly four requests; the stale connection was not written to and then
    // repeated.
    QCOMPARE(m_peer->requestCount(), 4);
}

// Runs the tests with a QCoreApplication event loop and no GUI. The .moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestHttpTransport)
#include "tst_httptransport.moc"
