/*
 * Tests PelkoConnector against three kinds of peer: the shop server process started with options,
 * a RawHttpPeer that answers or misbehaves on demand, and the LoopbackProxy defined here. init
 * restores the profile's log-on, the time-out and the update address before each test. It restarts
 * the server through restartServer, which remembers the last options and restarts only when they
 * differ. Each test builds a connector from the current profile, calls send() with a request type
 * and then checks its result, the boxes DialogAnswerer saw, httpErrorText(), the response content,
 * the server log or what the peer received.
 */
#include "DialogAnswerer.h"
#include "MemorySecretStore.h"
#include "OVPixmap.h"
#include "PelkoConnector.h"
#include "PelkoSettings.h"
#include "RawHttpPeer.h"
#include "ShopServerProcess.h"
#include "TavrinConfig.h"
#include "TestEnvironment.h"
#include "UpdateConfiguration.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

namespace {

// The profile that init fills in and makes current; tests change its fields, and init sets them
// back.
const QString Profile = QStringLiteral("Test");

// A minimal HTTP proxy on a loopback address: asks for Basic credentials with 407, then
// records the request line and credentials of the authorised request and answers it with
// an answer envelope of its own.
class LoopbackProxy final : public QObject
{
public:
    // Listens on the given loopback address on port 0, so the system picks a free port, which
    // port() then hands to the proxy settings. Each accepted socket is parented to the proxy and
    // read on every readyRead.
    explicit LoopbackProxy(const QString &address)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this,
                                 [this, socket] { read(socket); });
            }
        });
        // A failed listen shows only through isListening(), which the test checks right after
        // construction.
        m_server.listen(QHostAddress(address), 0);
    }

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }

    // The first line and the Proxy-Authorization value of the last authorised request; both stay
    // empty until one arrives.
    QByteArray requestLine;
    QByteArray credentials;
    // The number of requests answered with 407 because they came without credentials.
    int challenges = 0;

private:
    // Collects bytes per socket until the head and the body it announces are complete, then
    // handles that one request. For example, a head ending at index 100 with Content-Length 50
    // needs 154 bytes: 100, the four bytes of the blank line, and 50.
    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        // Split on '\n' only; the trimming below removes the '\r' of each line.
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        qsizetype length = 0;
        QByteArray authorization;
        for (const QByteArray &line : lines) {
            const QByteArray trimmed = line.trimmed();
            // Header names are compared in lower case; 15 and 20 are the lengths of
            // "content-length:" and "proxy-authorization:", so mid() starts at the value.
            if (trimmed.toLower().startsWith("content-length:"))
                length = trimmed.mid(15).trimmed().toLongLong();
            if (trimmed.toLower().startsWith("proxy-authorization:"))
                authorization = trimmed.mid(20).trimmed();
        }
        if (buffer.size() < headEnd + 4 + length)
            return;
        const QByteArray firstLine = lines.first().trimmed();
        // Only this request's bytes are removed, so bytes of a following request on the same
        // connection stay in the buffer.
        buffer.remove(0, headEnd + 4 + length);

        // A request without credentials gets a 407 with a Basic challenge and an empty body, which
        // prompts the client to repeat it with Proxy-Authorization.
        if (authorization.isEmpty()) {
            ++challenges;
            socket->write("HTTP/1.1 407 Proxy Authentication Required\r\n"
                          "Proxy-Authenticate: Basic realm=\"Test\"\r\n"
                          "Content-Length: 0\r\n\r\n");
            return;
        }
        requestLine = firstLine;
        credentials = authorization;
        // The answer is an envelope holding an empty config element, so the test can tell that it
        // came from the proxy.
        TavrinMessage answer(TavrinMessage::Response);
        answer.setContent(createXmlDocument(QStringLiteral("config")));
        const QByteArray body = answer.toBytes();
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\n\r\n" + body);
    }

    QTcpServer m_server;
    // Partial requests kept per socket, so bytes from several connections do not mix.
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

} // namespace

class TestPelkoConnector : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void configArrivesWithStatusTextsAndWithoutBox();
    void envelopeCarriesTheProfilesLogOn();
    void wrongPasswordShowsTheServersError();
    void serverAnswers_data();
    void serverAnswers();
    void transportErrors_data();
    void transportErrors();
    void silentServerTimesOutWithoutBox();
    void proxyGetsAbsoluteRequestWithCredentials();
    // Must stay last: once the application quits, no event loop of this process runs again.
    void quittingDuringWaitEndsSendSilently();
    void requestLineIsTheRequestName_data();
    void requestLineIsTheRequestName();
    void droppedConnectionSendsOnce_data();
    void droppedConnectionSendsOnce();
    void brokenAnswers_data();
    void brokenAnswers();

private:
    // Starts the server with the options unless it already runs with exactly these; returns false,
    // with a warning, when the start fails.
    bool restartServer(const QStringList &options);

    ShopServerProcess m_server;
    // The options the server was last started with.
    QStringList m_serverOptions;
    PelkoSettings *m_settings = nullptr;
};

void TestPelkoConnector::initTestCase()
{
    m_settings = PelkoSettings::instance();
    m_settings->setSecretStore(std::make_unique<MemorySecretStore>());
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

void TestPelkoConnector::init()
{
    // These tests change the customer, password, server and proxy use, so each test starts from
    // the same profile again.
    m_settings->setKundennummer(Profile, 10001);
    m_settings->setPasswort(Profile, QStringLiteral("berger"));
    m_settings->setServer(Profile, TestEnvironment::loopbackHost());
    m_settings->setCurrentProfile(Profile);
    m_settings->setIsProxy(false);
    // The time-out is a static of the connector, and silentServerTimesOutWithoutBox and
    // brokenAnswers shorten it.
    PelkoConnector::setTimeoutMs(PelkoConnector::DefaultTimeoutMs);
    // An update the user takes goes to an address of this test where nothing listens.
    UpdateConfiguration::setServer(TestEnvironment::unusedLoopbackAddress(4), 80);
    // The first init finds the empty options of initTestCase already running and does not restart;
    // a test that started the server with options gets a restart here.
    QVERIFY(restartServer({}));
}

void TestPelkoConnector::cleanupTestCase()
{
    m_server.stop();
}

bool TestPelkoConnector::restartServer(const QStringList &options)
{
    // Same options and a running server: nothing to do. After "--delay 5000", a call with {}
    // restarts the server.
    if (options == m_serverOptions && m_server.isRunning())
        return true;
    // Stored before the start, so after a failed start the next call with the same options sees no
    // running server and tries again.
    m_serverOptions = options;
    if (m_server.start(options))
        return true;
    qWarning("%s", qPrintable(m_server.errorString()));
    return false;
}

void TestPelkoConnector::configArrivesWithStatusTextsAndWithoutBox()
{
    DialogAnswerer noBox;
    PelkoConnector connector{TavrinMessage()};
    QSignalSpy states(&connector, &PelkoConnector::stateChanged);

    // Events are processed while send() waits.
    bool sendReturned = false;
    bool timerRanDuringSend = false;
    // Runs only if send() processes events while it waits; the flag records whether send() had
    // already returned by then.
    QTimer::singleShot(0, this, [&] { timerRanDuringSend = !sendReturned; });
    QVERIFY(connector.send(TavrinRequestType::Config));
    sendReturned = true;
    QVERIFY(timerRanDuringSend);
    QVERIFY(noBox.allAnswered());
    QVERIFY(connector.httpErrorText().isEmpty());

    const TavrinConfig config(connector.response().content());
    QCOMPARE(config.firma(), QStringLiteral("Autoteile Hallberg GmbH"));
    QCOMPARE(config.zustellgebuehrCount(), 4);
    QVERIFY(!config.kurse().isEmpty());
    // The logo in the config must decode to a pixmap.
    QVERIFY(!OVPixmap(config.logo()).isNull());

    QStringList texts;
    // The first argument of stateChanged is the status text.
    for (const QList<QVariant> &arguments : std::as_const(states))
        texts.append(arguments.at(0).toString());
    // The status texts must begin with the search for the server and end with the close, with
    // connecting before sending.
    QCOMPARE(texts.first(), QStringLiteral("Server wird gesucht..."));
    QVERIFY2(texts.contains(QStringLiteral("Verbindung wird hergestellt...")),
             qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY2(texts.contains(QStringLiteral("Daten werden zum Server gesendet...")),
             qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY2(texts.contains(QStringLiteral("Daten werden von Server empfangen: 100%")),
             qPrintable(texts.join(QLatin1Char('|'))));
    QCOMPARE(texts.last(), QStringLiteral("Verbindung mit Server wurde beendet"));
    QVERIFY(texts.indexOf(QStringLiteral("Verbindung wird hergestellt...")) <
            texts.indexOf(QStringLiteral("Daten werden zum Server gesendet...")));
}

void TestPelkoConnector::envelopeCarriesTheProfilesLogOn()
{
    m_settings->setKundennummer(Profile, 10002);
    // The password is set with blanks around it and is expected trimmed in the envelope.
    m_settings->setPasswort(Profile, QStringLiteral(" lindner "));
    TavrinMessage request;
    request.setContent(createXmlDocument(QStringLiteral("leer")));
    PelkoConnector connector(request);
    QCOMPARE(connector.request().client(), QStringLiteral("pelko"));
    QCOMPARE(connector.request().username(), QStringLiteral("10002"));
    QCOMPARE(connector.request().password(), QStringLiteral("lindner"));
    QCOMPARE(connector.request().content().documentElement().tagName(), QStringLiteral("leer"));

    // The version check goes to the root path; the server logs it without the password.
    QVERIFY(connector.send(TavrinRequestType::UpdateCheck));
    QCOMPARE(connector.response().clientVersion(), 1.5);
    // QTRY_VERIFY waits, because the server's log line can appear after send() has returned. The
    // empty quoted request name is how the server logs the version check.
    QTRY_VERIFY(!m_server.logLines().filter(QStringLiteral("kunde=10002 anfrage=\"\"")).isEmpty());
    // The log must not contain the password.
    QVERIFY(m_server.logLines().filter(QStringLiteral("lindner")).isEmpty());

    m_settings->setKundennummer(Profile, -1);
    // A customer number of -1 goes into the envelope's username unchanged as text.
    QCOMPARE(PelkoConnector(TavrinMessage()).request().username(), QStringLiteral("-1"));
}

void TestPelkoConnector::wrongPasswordShowsTheServersError()
{
    m_settings->setPasswort(Profile, QStringLiteral("falsch"));
    DialogAnswerer answers;
    // One box is expected, answered with 0, carrying the server's log-on error under the usual
    // prefix.
    answers.expectMessageBox(0);
    PelkoConnector connector{TavrinMessage()};
    QVERIFY(!connector.send(TavrinRequestType::Config));
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.lastIcon(), QMessageBox::Critical);
    QCOMPARE(answers.lastTitle(), QStringLiteral("Fehler"));
    QCOMPARE(answers.lastText(),
             QStringLiteral("Folgender Fehler wurde vom Server gemeldet:<br>Anmeldung "
                            "fehlgeschlagen: Kundennummer oder Passwort ist falsch."));
    QVERIFY(connector.response().content().isNull());
    QTRY_VERIFY(!m_server.logLines()
                     .filter(QStringLiteral("anfrage=\"config\" ergebnis=fehler"))
                     .isEmpty());
    // The plain word also appears in the server's error text, so the check looks for it followed
    // by a quote, as a logged value would appear.
    QVERIFY(m_server.logLines().filter(QStringLiteral("falsch\"")).isEmpty());
}

void TestPelkoConnector::serverAnswers_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<int>>("buttons");
    QTest::addColumn<QStringList>("boxTexts");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("configRead");

    const QString question = QStringLiteral("Eine neuere Version von Tavrin pelko ist verfügbar. "
                                            "Soll das Update jetzt ausgeführt werden?");
    const QString refused = QStringLiteral("Diese Version wird nicht mehr unterstützt.");
    const QString refusedBox =
        QStringLiteral("Folgender Fehler wurde vom Server gemeldet:<br>") + refused;

    // One expected box per entry in buttons, answered with that entry in order: the update
    // question gets 1 when declined and 0 when chosen.
    QTest::addRow("error with the running version")
        << QStringList{QStringLiteral("--error"), refused} << QList<int>{0}
        << QStringList{refusedBox} << false << false;
    QTest::addRow("error with a newer version, update declined")
        << QStringList{QStringLiteral("--client-version"), QStringLiteral("1.6"),
                       QStringLiteral("--error"), refused}
        << QList<int>{1, 0} << QStringList{question, refusedBox} << false << false;
    // The update fails (nothing serves it); the server's error still comes.
    QTest::addRow("error with a newer version, update chosen")
        << QStringList{QStringLiteral("--client-version"), QStringLiteral("1.6"),
                       QStringLiteral("--error"), refused}
        << QList<int>{0, 0, 0}
        << QStringList{question,
                       QStringLiteral("Verbindung zu %1 wurde abgelehnt")
                           .arg(TestEnvironment::unusedLoopbackAddress(4)),
                       refusedBox}
        << false << false;
    // A newer version alone brings no question and the config is read; the rows above show the
    // question only together with an error.
    QTest::addRow("newer version without error")
        << QStringList{QStringLiteral("--client-version"), QStringLiteral("2.0")} << QList<int>{}
        << QStringList{} << true << true;
    // Status 500 with a proper envelope is treated like a success.
    QTest::addRow("HTTP 500 with an envelope")
        << QStringList{QStringLiteral("--status"), QStringLiteral("500")} << QList<int>{}
        << QStringList{} << true << true;
    QTest::addRow("HTTP 500 with an error")
        << QStringList{QStringLiteral("--status"), QStringLiteral("500"), QStringLiteral("--error"),
                       refused}
        << QList<int>{0} << QStringList{refusedBox} << false << false;
}

void TestPelkoConnector::serverAnswers()
{
    QFETCH(QStringList, options);
    QFETCH(QList<int>, buttons);
    QFETCH(QStringList, boxTexts);
    QFETCH(bool, sent);
    QFETCH(bool, configRead);

    // Each row starts the server with its own options; restartServer keeps it running when
    // consecutive rows share them.
    QVERIFY(restartServer(options));
    DialogAnswerer answers;
    for (int button : std::as_const(buttons))
        answers.expectMessageBox(button);
    PelkoConnector connector{TavrinMessage()};
    QCOMPARE(connector.send(TavrinRequestType::Config), sent);
    QVERIFY(answers.allAnswered());

    QStringList shown;
    for (const DialogAnswerer::Seen &box : answers.seen())
        shown.append(box.text);
    QCOMPARE(shown, boxTexts);
    // The update question is an information box, unlike the critical error boxes.
    if (!boxTexts.isEmpty() && boxTexts.first().startsWith(QStringLiteral("Eine neuere")))
        QCOMPARE(answers.seen().first().icon, QMessageBox::Information);
    // The firm stays empty when no config was read, which stands for configRead being false.
    QCOMPARE(TavrinConfig(connector.response().content()).firma().isEmpty(), !configRead);
}

void TestPelkoConnector::transportErrors_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("text");

    // A host name that cannot be resolved and a malformed one give the same not-found text.
    const QString unresolvable = TestEnvironment::unresolvableHostName();
    QTest::addRow("host not found")
        << unresolvable
        << QStringLiteral("Der Server %1 konnte nicht gefunden werden.").arg(unresolvable);
    QTest::addRow("malformed host name")
        << QStringLiteral("shop..example")
        << QStringLiteral("Der Server shop..example konnte nicht gefunden werden.");
    // A loopback address where nothing listens, so the connection is refused.
    const QString nobody = TestEnvironment::unusedLoopbackAddress(1);
    QTest::addRow("connection refused")
        << nobody << QStringLiteral("Verbindung zu %1 wurde abgelehnt").arg(nobody);
}

void TestPelkoConnector::transportErrors()
{
    QFETCH(QString, server);
    QFETCH(QString, text);

    m_settings->setServer(Profile, server);
    DialogAnswerer answers;
    answers.expectMessageBox(0);
    PelkoConnector connector{TavrinMessage()};
    QVERIFY(!connector.send(TavrinRequestType::Config));
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.lastText(), text);
    QCOMPARE(answers.lastIcon(), QMessageBox::Critical);
    // The connector's error text is the same text the box showed.
    QCOMPARE(connector.httpErrorText(), text);
    // After a transport error the response either has no root or has no content.
    QVERIFY(!connector.response().hasRoot() || connector.response().content().isNull());
}

void TestPelkoConnector::silentServerTimesOutWithoutBox()
{
    QVERIFY(restartServer({QStringLiteral("--delay"), QStringLiteral("5000")}));
    // A 300 ms time-out against an answer held back for 5000 ms. The 4000 ms bound shows that
    // send() gave up instead of waiting.
    PelkoConnector::setTimeoutMs(300);
    DialogAnswerer noBox;
    PelkoConnector connector{TavrinMessage()};
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!connector.send(TavrinRequestType::Config));
    QVERIFY2(timer.elapsed() < 4000, "send() waited for the answer instead of timing out");
    QVERIFY(noBox.allAnswered());
    // A time-out gives neither a box nor an error text.
    QVERIFY(connector.httpErrorText().isEmpty());
    QVERIFY(connector.response().content().isNull());
}

void TestPelkoConnector::proxyGetsAbsoluteRequestWithCredentials()
{
    // The proxy gets an address of its own; the settings below point the connector at it by the
    // same address and its chosen port.
    LoopbackProxy proxy(TestEnvironment::unusedLoopbackAddress(2));
    QVERIFY(proxy.isListening());
    m_settings->setIsProxy(true);
    m_settings->setProxyServer(TestEnvironment::unusedLoopbackAddress(2));
    m_settings->setProxyPort(proxy.port());
    m_settings->setProxyUser(QStringLiteral("werkstatt"));
    m_settings->setProxyPassword(QStringLiteral("proxy geheim"));
    // The shop server itself is only reachable through the proxy in this test.
    m_settings->setServer(Profile, QStringLiteral("shop.hallberg.example"));

    DialogAnswerer noBox;
    PelkoConnector connector{TavrinMessage()};
    QVERIFY(connector.send(TavrinRequestType::Config));
    QVERIFY(noBox.allAnswered());
    // Through a proxy the request line carries the absolute form, with the shop server's host and
    // port.
    QCOMPARE(proxy.requestLine,
             QByteArray("POST http://shop.hallberg.example:8228/config HTTP/1.1"));
    // Basic credentials are the base64 of user, colon and password, with the blank in the password
    // kept.
    QCOMPARE(proxy.credentials, "Basic " + QByteArray("werkstatt:proxy geheim").toBase64());
    QCOMPARE(connector.response().content().documentElement().tagName(), QStringLiteral("config"));
}

void TestPelkoConnector::quittingDuringWaitEndsSendSilently()
{
    // The server holds its answer for 20000 ms, the application quits at 300 ms, and the 10000 ms
    // bound shows that send() ended with the loop instead of waiting for the answer.
    QVERIFY(restartServer({QStringLiteral("--delay"), QStringLiteral("20000")}));
    DialogAnswerer noBox;
    PelkoConnector connector{TavrinMessage()};
    bool sent = true;
    QElapsedTimer timer;
    // As in the program: the request waits inside the application's event loop when the
    // user quits.
    QTimer::singleShot(0, qApp, [&] {
        timer.start();
        sent = connector.send(TavrinRequestType::Config);
    });
    QTimer::singleShot(300, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    // Quitting ends send() with false, with no error text and no box.
    QVERIFY(!sent);
    QVERIFY2(timer.elapsed() < 10000, "send() kept waiting after the application quit");
    QVERIFY(connector.httpErrorText().isEmpty());
    QVERIFY(noBox.allAnswered());
}

namespace {

// The target each request type is expected to use in the request line; UpdateCheck goes to the
// root path. requestLineIsTheRequestName and droppedConnectionSendsOnce both make one row per
// entry.
const QList<std::pair<TavrinRequestType, QByteArray>> &requestNames()
{
    static const QList<std::pair<TavrinRequestType, QByteArray>> names = {
        {TavrinRequestType::UpdateCheck, "/"},
        {TavrinRequestType::Config, "config"},
        {TavrinRequestType::Artikelanfrage, "artikelanfrage"},
        {TavrinRequestType::Angebotsauftrag, "angebotsauftrag"},
        {TavrinRequestType::Bestellungsauftrag, "bestellungsauftrag"},
        {TavrinRequestType::Auftragsanfrage, "auftragsanfrage"},
        {TavrinRequestType::Auftragsdeaktivierung, "auftragsdeaktivierung"},
        {TavrinRequestType::Auftragskonvertierung, "auftragskonvertierung"},
        {TavrinRequestType::Auftragskundenwechsel, "auftragskundenwechsel"},
        {TavrinRequestType::CreateWebkunde, "createwebkunde"},
        {TavrinRequestType::UpdateWebkunde, "updatewebkunde"},
        {TavrinRequestType::Zugangsdaten, "zugangsdaten"},
    };
    return names;
}

// An envelope with an empty config element; brokenAnswers compares a row's body with it to decide
// whether a config must be read.
QByteArray configAnswer()
{
    TavrinMessage answer(TavrinMessage::Response);
    answer.setContent(createXmlDocument(QStringLiteral("config")));
    return answer.toBytes();
}

} // namespace

// The raw peer listens on an address of this test where the shop server does not.
void TestPelkoConnector::requestLineIsTheRequestName_data()
{
    QTest::addColumn<TavrinRequestType>("type");
    QTest::addColumn<QByteArray>("target");
    // One row per request type, named by its target.
    for (const auto &[type, target] : requestNames())
        QTest::addRow("%s", target.constData()) << type << target;
}

void TestPelkoConnector::requestLineIsTheRequestName()
{
    QFETCH(TavrinRequestType, type);
    QFETCH(QByteArray, target);

    // A peer local to this test on its own address, so the shop server process is not touched.
    RawHttpPeer peer;
    QVERIFY2(peer.listen(TestEnvironment::unusedLoopbackAddress(3)),
             qPrintable(peer.errorString()));
    peer.setAnswer(200, configAnswer());
    m_settings->setServer(Profile, peer.address());

    DialogAnswerer noBox;
    PelkoConnector connector{TavrinMessage()};
    QVERIFY(connector.send(type));
    QVERIFY(noBox.allAnswered());
    QCOMPARE(peer.requestCount(), 1);
    const RawHttpPeer::Request request = peer.requests().first();
    QCOMPARE(request.requestLine, "POST " + target + " HTTP/1.1");
    // Only what HTTP/1.1 needs: no content type, no "Expect", nothing of the library's own.
    QCOMPARE(request.headerNames(), (QList<QByteArray>{"content-length", "host"}));
    // The body parses back as an envelope carrying the profile's customer number as its username.
    QCOMPARE(TavrinMessage::fromBytes(request.body).username(), QStringLiteral("10001"));
}

void TestPelkoConnector::droppedConnectionSendsOnce_data()
{
    QTest::addColumn<TavrinRequestType>("type");
    QTest::addColumn<QString>("text");
    const QString dropped = QStringLiteral("Unerwarteter Kommunikationsabbruch");
    // Orders and offers get a warning that the order may still have reached the server; every
    // other type gets the plain text.
    const QString orderMayHaveArrived =
        dropped + QStringLiteral("<br><br>Der Auftrag kann den Server trotzdem erreicht haben. "
                                 "Bitte sehen Sie im Wartezustand nach, ob er angekommen ist, "
                                 "bevor Sie ihn noch einmal senden.");
    for (const auto &[type, target] : requestNames()) {
        const bool order = type == TavrinRequestType::Bestellungsauftrag ||
                           type == TavrinRequestType::Angebotsauftrag;
        QTest::addRow("%s", target.constData()) << type << (order ? orderMayHaveArrived : dropped);
    }
}

// A server that reads a whole order and drops the connection may have placed it: the
// request must never be sent a second time behind the user's back.
void TestPelkoConnector::droppedConnectionSendsOnce()
{
    QFETCH(TavrinRequestType, type);
    QFETCH(QString, text);

    RawHttpPeer peer;
    QVERIFY2(peer.listen(TestEnvironment::unusedLoopbackAddress(3)),
             qPrintable(peer.errorString()));
    // The peer reads the whole request and then closes the connection without answering.
    peer.setBehaviour(RawHttpPeer::Behaviour::DropAfterRequest);
    m_settings->setServer(Profile, peer.address());

    DialogAnswerer answers;
    answers.expectMessageBox(0);
    PelkoConnector connector{TavrinMessage()};
    QVERIFY(!connector.send(type));
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.lastText(), text);
    // The connector reports that the request may have reached the server.
    QVERIFY(connector.requestMayHaveArrived());
    // Time for a repeated request to arrive, if one were sent.
    QTest::qWait(200);
    // One request over one connection: neither a repeat on the same connection nor a new
    // connection.
    QCOMPARE(peer.requestCount(), 1);
    QCOMPARE(peer.connectionCount(), 1);
}

void TestPelkoConnector::brokenAnswers_data()
{
    QTest::addColumn<RawHttpPeer::Behaviour>("behaviour");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("text");

    using B = RawHttpPeer::Behaviour;
    const QByteArray envelope = configAnswer();
    QTest::addRow("answer") << B::Answer << 200 << envelope << true << QString();
    // A 401 gives a box even with a proper envelope, while 404 and 500 with an envelope return
    // true without one.
    QTest::addRow("401 with an envelope")
        << B::Answer << 401 << envelope << false << QStringLiteral("Unbekannter HTTP-Fehler");
    QTest::addRow("404 with an envelope") << B::Answer << 404 << envelope << true << QString();
    QTest::addRow("500 with an envelope") << B::Answer << 500 << envelope << true << QString();
    // A 200 answer without an envelope returns true with no box and no config.
    QTest::addRow("no envelope") << B::Answer << 200 << QByteArray("<html/>") << true << QString();
    QTest::addRow("garbage status line") << B::GarbageStatusLine << 200 << envelope << false
                                         << QStringLiteral("Fehlerhafte Antwort vom Server");
    QTest::addRow("body shorter than announced")
        << B::TruncatedBody << 200 << envelope << false << QStringLiteral("Falsche Sendelänge");
    QTest::addRow("dropped after the head") << B::DropAfterHead << 200 << envelope << false
                                            << QStringLiteral("Unerwarteter Kommunikationsabbruch");
    // The time-out ends the exchange without a box.
    QTest::addRow("silence") << B::Silence << 200 << envelope << false << QString();
}

void TestPelkoConnector::brokenAnswers()
{
    QFETCH(RawHttpPeer::Behaviour, behaviour);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, sent);
    QFETCH(QString, text);

    RawHttpPeer peer;
    QVERIFY2(peer.listen(TestEnvironment::unusedLoopbackAddress(3)),
             qPrintable(peer.errorString()));
    peer.setBehaviour(behaviour);
    peer.setAnswer(status, body);
    m_settings->setServer(Profile, peer.address());
    // A one-second time-out ends the silence row, and the 10000 ms bound below leaves room for a
    // loaded machine.
    PelkoConnector::setTimeoutMs(1000);

    DialogAnswerer answers;
    if (!text.isEmpty())
        answers.expectMessageBox(0);
    PelkoConnector connector{TavrinMessage()};
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(connector.send(TavrinRequestType::Config), sent);
    QVERIFY2(timer.elapsed() < 10000, "send() outlived its time-out");
    QVERIFY(answers.allAnswered());
    if (!text.isEmpty()) {
        QCOMPARE(answers.lastText(), text);
        QCOMPARE(answers.lastIcon(), QMessageBox::Critical);
    }
    // Empty in the rows without a box, so the error text and the box always agree.
    QCOMPARE(connector.httpErrorText(), text);
    const bool configRead =
        connector.response().content().documentElement().tagName() == QLatin1String("config");
    // A config is read only when send() succeeded and the body was the envelope: the 404 row reads
    // one, the no-envelope row does not, and the 401 row does not because send() failed.
    QCOMPARE(configRead, sent && body == configAnswer());
    // One request in every row, whatever the peer did.
    QCOMPARE(peer.requestCount(), 1);
}

QTEST_MAIN(TestPelkoConnector)
#include "tst_pelkoconnector.moc"
