#include "DemoData.h"
#include "OVPixmap.h"
#include "PasswordHash.h"
#include "ShopDatabase.h"
#include "ShopServer.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

QByteArray envelope(const QString &username, const QString &password)
{
    TavrinMessage request;
    request.setClient(TavrinClientType::Pelko);
    request.setUsername(username);
    request.setPassword(password);
    return request.toBytes();
}

QByteArray post(const QByteArray &target, const QByteArray &body)
{
    return "POST " + target +
           " HTTP/1.1\r\nHost: test\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n\r\n" + body;
}

struct HttpAnswer
{
    int status = 0;
    QByteArray head;
    QByteArray body;
    TavrinMessage envelope() const { return TavrinMessage::fromBytes(body); }
};

// Reads the answers on the socket while the event loop (and with it the in-process server)
// runs; stops after count complete answers or when the server closes the connection.
QList<HttpAnswer> readAnswers(QTcpSocket &socket, int count = 1, int timeoutMs = 10000)
{
    QList<HttpAnswer> answers;
    QByteArray buffer;
    QElapsedTimer timer;
    timer.start();
    while (answers.size() < count && timer.elapsed() < timeoutMs) {
        buffer += socket.readAll();
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd >= 0) {
            HttpAnswer answer;
            answer.head = buffer.left(headEnd);
            answer.status = answer.head.mid(9, 3).toInt();
            qsizetype length = 0;
            for (const QByteArray &line : answer.head.split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            if (buffer.size() >= headEnd + 4 + length) {
                answer.body = buffer.mid(headEnd + 4, length);
                buffer.remove(0, headEnd + 4 + length);
                answers.append(answer);
                continue;
            }
        }
        if (socket.state() == QAbstractSocket::UnconnectedState && socket.bytesAvailable() == 0)
            break;
        QTest::qWait(5);
    }
    return answers;
}

} // namespace

class TestShopServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void passwordHashes();
    void passwordHashRejectsMalformedValues_data();
    void passwordHashRejectsMalformedValues();
    void databaseKeepsDemoDataAndOnlyHashes();
    void databaseRefusesForeignFiles();
    void configAnswerCarriesEveryElement();
    void badInputIsAnsweredWithAnEnvelope_data();
    void badInputIsAnsweredWithAnEnvelope();
    void keepAliveAnswersPipelinedRequestsInOrder();
    void oversizedBodyIsRefusedUnread();
    void testOptionsShapeTheAnswers();
    void peerLeavingDuringDelayedAnswer();

private:
    ShopServer *startServer(const ShopServerOptions &options = ShopServerOptions());
    QList<HttpAnswer> exchange(const QByteArray &raw, int count = 1);

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ShopDatabase> m_database;
    std::unique_ptr<ShopServer> m_server;
};

// One database for all tests: filling it hashes the demo passwords, which takes a while.
void TestShopServer::initTestCase()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_database = std::make_unique<ShopDatabase>(m_folder->filePath(QStringLiteral("shop.sqlite")));
    QString error;
    QVERIFY2(m_database->open(&error), qPrintable(error));
    QVERIFY(DemoData::fill(*m_database));
}

void TestShopServer::cleanupTestCase()
{
    m_server.reset();
    m_database.reset();
    m_folder.reset();
}

ShopServer *TestShopServer::startServer(const ShopServerOptions &given)
{
    ShopServerOptions options = given;
    options.address = QHostAddress(TestEnvironment::loopbackHost());
    m_server.reset();
    m_server = std::make_unique<ShopServer>(*m_database, options);
    QString error;
    if (!m_server->listen(&error)) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    return m_server.get();
}

QList<HttpAnswer> TestShopServer::exchange(const QByteArray &raw, int count)
{
    QTcpSocket socket;
    socket.connectToHost(TestEnvironment::loopbackHost(), 8228);
    socket.write(raw);
    return readAnswers(socket, count);
}

void TestShopServer::passwordHashes()
{
    const QString first = PasswordHash::create(QStringLiteral("geheim"), 1000);
    const QString second = PasswordHash::create(QStringLiteral("geheim"), 1000);
    QVERIFY(first.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
    QVERIFY2(first != second, "every hash has its own salt");
    QVERIFY(!first.contains(QStringLiteral("geheim")));
    QVERIFY(PasswordHash::verify(QStringLiteral("geheim"), first));
    QVERIFY(PasswordHash::verify(QStringLiteral("geheim"), second));
    QVERIFY(!PasswordHash::verify(QStringLiteral("Geheim"), first));
    QVERIFY(!PasswordHash::verify(QString(), first));
    const QString umlauts = PasswordHash::create(QStringLiteral("Größe€"), 1000);
    QVERIFY(PasswordHash::verify(QStringLiteral("Größe€"), umlauts));

    QVERIFY(PasswordHash::constantTimeEquals("abc", "abc"));
    QVERIFY(!PasswordHash::constantTimeEquals("abc", "abd"));
    QVERIFY(!PasswordHash::constantTimeEquals("abc", "abcd"));
}

void TestShopServer::passwordHashRejectsMalformedValues_data()
{
    QTest::addColumn<QString>("stored");
    const QString good = PasswordHash::create(QStringLiteral("x"), 10);
    const QStringList parts = good.split(QLatin1Char('$'));
    QTest::addRow("empty") << QString();
    QTest::addRow("clear text") << QStringLiteral("x");
    QTest::addRow("other scheme") << QStringLiteral("md5$10$") + parts.mid(2).join(u'$');
    QTest::addRow("no iterations")
        << QStringList{parts[0], QString(), parts[2], parts[3]}.join(u'$');
    QTest::addRow("absurd iterations")
        << QStringList{parts[0], QStringLiteral("999999999"), parts[2], parts[3]}.join(u'$');
    QTest::addRow("short hash")
        << QStringList{parts[0], parts[1], parts[2], QStringLiteral("AAAA")}.join(u'$');
    QTest::addRow("extra part") << good + QStringLiteral("$x");
}

void TestShopServer::passwordHashRejectsMalformedValues()
{
    QFETCH(QString, stored);
    QVERIFY(!PasswordHash::verify(QStringLiteral("x"), stored));
}

void TestShopServer::databaseKeepsDemoDataAndOnlyHashes()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sub/folder/shop.sqlite"));
    {
        ShopDatabase database(path);
        QString error;
        QVERIFY2(database.open(&error), qPrintable(error));
        QVERIFY(database.isNew());
        QVERIFY(DemoData::fill(database));
    }
    ShopDatabase database(path);
    QString error;
    QVERIFY2(database.open(&error), qPrintable(error));
    QVERIFY(!database.isNew());

    for (const DemoData::Kunde &kunde : DemoData::kunden()) {
        QVERIFY(database.hasKunde(kunde.kundennummer));
        QCOMPARE(database.kundenName(kunde.kundennummer), kunde.name);
        QVERIFY(database.checkLogon(kunde.kundennummer, kunde.passwort));
        // The second time comes from the run's cache of verified log-ons.
        QVERIFY(database.checkLogon(kunde.kundennummer, kunde.passwort));
        QVERIFY(!database.checkLogon(kunde.kundennummer, kunde.passwort + QLatin1Char('x')));
    }
    QVERIFY(!database.checkLogon(10001, QStringLiteral("lindner")));
    QVERIFY(!database.checkLogon(99999, QStringLiteral("berger")));

    QVERIFY(database.setKunde(10001, QStringLiteral("Berger"), QStringLiteral("neu")));
    QVERIFY(!database.checkLogon(10001, QStringLiteral("berger")));
    QVERIFY(database.checkLogon(10001, QStringLiteral("neu")));

    QCOMPARE(database.dealerConfig().toDocument().toString(1),
             DemoData::haendlerKonfiguration().toDocument().toString(1));

    QSqlQuery query(database.connection());
    QVERIFY(query.exec(QStringLiteral("SELECT passwort_hash FROM kunde")));
    while (query.next())
        QVERIFY(query.value(0).toString().startsWith(QStringLiteral("pbkdf2-sha256$")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(!bytes.contains("berger"));
    QVERIFY(!bytes.contains("lindner"));
}

void TestShopServer::databaseRefusesForeignFiles()
{
    const QString path = m_folder->filePath(QStringLiteral("kein.sqlite"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    ShopDatabase foreign(path);
    QString error;
    QVERIFY(!foreign.open(&error));
    QVERIFY(!error.isEmpty());

    const QString newer = m_folder->filePath(QStringLiteral("neuer.sqlite"));
    {
        ShopDatabase database(newer);
        QVERIFY(database.open(&error));
        QSqlQuery query(database.connection());
        QVERIFY(query.exec(QStringLiteral("PRAGMA user_version = 99")));
    }
    ShopDatabase database(newer);
    QVERIFY(!database.open(&error));
    QVERIFY2(error.contains(QStringLiteral("neueren")), qPrintable(error));
}

void TestShopServer::configAnswerCarriesEveryElement()
{
    QVERIFY(startServer());
    const QList<HttpAnswer> answers =
        exchange(post("/config", envelope(QStringLiteral("10002"), QStringLiteral("lindner"))));
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers.first().status, 200);
    const TavrinMessage answer = answers.first().envelope();
    QVERIFY(answer.errorMessage().isEmpty());
    QCOMPARE(answer.clientVersion(), 1.5);

    const QDomDocument content = answer.content();
    QCOMPARE(content.documentElement().tagName(), QStringLiteral("config"));
    QSet<QString> names;
    const std::function<void(const QDomElement &)> collect = [&](const QDomElement &parent) {
        for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            names.insert(e.tagName());
            collect(e);
        }
    };
    collect(content.documentElement());
    for (const char *name : {"zustellgebuehr",
                             "staffel",
                             "kurse",
                             "kurs",
                             "pelko",
                             "verkaufspreis",
                             "einspeisercheck",
                             "angebote",
                             "bestand",
                             "bestellung",
                             "motd",
                             "bestellhinweis",
                             "downloadlink",
                             "fronthinweis",
                             "kontakt",
                             "logo",
                             "shop",
                             "agb",
                             "emailtext",
                             "willkommenstext",
                             "name",
                             "email",
                             "emailsignatur",
                             "kundenhinweis",
                             "erscheinungsbild",
                             "zahlungsart",
                             "steuerberechnung",
                             "bankverbindung",
                             "nachnahme",
                             "paypal",
                             "einspeiser",
                             "baugruppenausnahme"})
        QVERIFY2(names.contains(QLatin1String(name)), name);
    QCOMPARE(content.elementsByTagName(QStringLiteral("kurse")).size(), 1);
    QVERIFY(content.elementsByTagName(QStringLiteral("kurs")).size() > 1);

    const TavrinConfig config(content);
    QCOMPARE(config.toDocument().toString(1),
             DemoData::haendlerKonfiguration().toDocument().toString(1));
    QVERIFY(config.fronttext().contains(QStringLiteral("[[")));
    QVERIFY(!OVPixmap(config.logo()).isNull());
    QVERIFY(config.zustellgebuehr(0).staffelWeights().size() > 1);
}

void TestShopServer::badInputIsAnsweredWithAnEnvelope_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");

    const QByteArray good = envelope(QStringLiteral("10001"), QStringLiteral("berger"));
    const QString logOn =
        QStringLiteral("Anmeldung fehlgeschlagen: Kundennummer oder Passwort ist falsch.");
    QTest::addRow("wrong password")
        << post("/config", envelope(QStringLiteral("10001"), QStringLiteral("lindner"))) << 403
        << logOn;
    QTest::addRow("unknown customer")
        << post("/config", envelope(QStringLiteral("4711"), QStringLiteral("berger"))) << 403
        << logOn;
    QTest::addRow("customer number no number")
        << post("/config", envelope(QStringLiteral("berger"), QStringLiteral("berger"))) << 403
        << logOn;
    QTest::addRow("unknown request")
        << post("/bestellen", good) << 404 << QStringLiteral("Unbekannte Anfrage „bestellen“.");
    QTest::addRow("request name with odd characters")
        << post("/%01%0A%3C", good) << 404 << QStringLiteral("Unbekannte Anfrage.");
    QTest::addRow("body no XML") << post("/config", "Hallo Server") << 400
                                 << QStringLiteral(
                                        "Die Anfrage ist kein gültiges Tavrin-Dokument.");
    QTest::addRow("body another document")
        << post("/config", "<config/>") << 400
        << QStringLiteral("Die Anfrage ist kein gültiges Tavrin-Dokument.");
    // Request XML goes through the safe reading path: no document type, no entity of one, no
    // nesting beyond the limit.
    QByteArray entityPassword = good;
    entityPassword.replace("password=\"berger\"", "password=\"&pw;\"");
    QTest::addRow("entity in the password, undeclared")
        << post("/config", entityPassword) << 400
        << QStringLiteral("Die Anfrage ist kein gültiges Tavrin-Dokument.");
    entityPassword.replace("?>\n<tavrin",
                           "?>\n<!DOCTYPE tavrin [<!ENTITY pw \"berger\">]>\n<tavrin");
    QTest::addRow("entity in the password, declared in a document type")
        << post("/config", entityPassword) << 400
        << QStringLiteral("Die Anfrage ist kein gültiges Tavrin-Dokument.");
    QByteArray bomb = "<!ENTITY e0 \"lol\">";
    for (int i = 1; i < 10; ++i) {
        bomb += "<!ENTITY e" + QByteArray::number(i) + " \"" +
                QByteArray("&e" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    }
    QTest::addRow("entity expansion")
        << post("/config", "<!DOCTYPE tavrin [" + bomb +
                               "]><tavrin type=\"request\" "
                               "username=\"10001\" password=\"berger\" x=\"&e9;\"><content "
                               "value=\"\"/></tavrin>")
        << 400 << QStringLiteral("Die Anfrage ist kein gültiges Tavrin-Dokument.");
    QByteArray nested = good;
    nested.replace("<content", QByteArray("<a>").repeated(50000) + "<content");
    nested.replace("</tavrin>", QByteArray("</a>").repeated(50000) + "</tavrin>");
    QTest::addRow("nesting bomb") << post("/config", nested) << 400
                                  << QStringLiteral(
                                         "Die Anfrage ist kein gültiges Tavrin-Dokument.");
    QTest::addRow("empty body") << post("/config", QByteArray()) << 400
                                << QStringLiteral("Die Anfrage ist kein gültiges Tavrin-Dokument.");
    QTest::addRow("GET") << QByteArray("GET /config HTTP/1.1\r\nHost: x\r\n\r\n") << 405
                         << QStringLiteral("Nur POST-Anfragen werden angenommen.");
    QTest::addRow("garbage request line") << QByteArray("\x01\x02\x03 kaputt\r\n\r\n") << 400
                                          << QStringLiteral("Die Anfragezeile ist fehlerhaft.");
    QTest::addRow("other protocol") << QByteArray("POST /config HTTP/2.0\r\n\r\n") << 505
                                    << QStringLiteral("Nur HTTP/1.0 und HTTP/1.1 werden "
                                                      "unterstützt.");
    QTest::addRow("header without colon")
        << QByteArray("POST /config HTTP/1.1\r\nKaputt\r\n\r\n") << 400
        << QStringLiteral("Eine Kopfzeile der Anfrage ist fehlerhaft.");
    QTest::addRow("negative length")
        << QByteArray("POST /config HTTP/1.1\r\nContent-Length: -5\r\n\r\n") << 400
        << QStringLiteral("Die Längenangabe der Anfrage ist fehlerhaft.");
    QTest::addRow("two different lengths")
        << QByteArray("POST /config HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n")
        << 400 << QStringLiteral("Die Längenangabe der Anfrage ist fehlerhaft.");
    QTest::addRow("chunked body")
        << QByteArray("POST /config HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhallo\r\n0"
                      "\r\n\r\n")
        << 501
        << QStringLiteral("Anfragen mit Transfer-Encoding werden nicht unterstützt; bitte "
                          "Content-Length verwenden.");
    QTest::addRow("head too long")
        << QByteArray("POST /config HTTP/1.1\r\nX-Lang: " + QByteArray(20000, 'a') + "\r\n\r\n")
        << 431 << QStringLiteral("Die Kopfzeilen der Anfrage sind zu lang.");
    QTest::addRow("path without slash, as older clients send it")
        << post("config", good) << 200 << QString();
    QTest::addRow("absolute target")
        << post("http://shop.example:8228/config?x=1", good) << 200 << QString();
    QTest::addRow("version check") << post("/", good) << 200 << QString();
}

void TestShopServer::badInputIsAnsweredWithAnEnvelope()
{
    QFETCH(QByteArray, raw);
    QFETCH(int, status);
    QFETCH(QString, error);

    ShopServer *server = startServer();
    QVERIFY(server);
    QSignalSpy logged(server, &ShopServer::requestLogged);
    const QList<HttpAnswer> answers = exchange(raw);
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers.first().status, status);
    QVERIFY(answers.first().head.contains("Content-Type: text/xml; charset=UTF-8"));
    const TavrinMessage answer = answers.first().envelope();
    QVERIFY(answer.hasRoot());
    QCOMPARE(answer.errorMessage(), error);
    QCOMPARE(answer.clientVersion(), 1.5);

    // One log line per request, without the password.
    QCOMPARE(logged.size(), 1);
    const QString line = logged.first().first().toString();
    QVERIFY2(line.contains(QStringLiteral(" status=%1 ").arg(status)), qPrintable(line));
    QVERIFY2(line.contains(QStringLiteral(" dauer=")), qPrintable(line));
    QVERIFY2(error.isEmpty() ? line.contains(QStringLiteral("ergebnis=ok"))
                             : line.contains(QStringLiteral("ergebnis=fehler")),
             qPrintable(line));
    QVERIFY2(!line.contains(QStringLiteral("berger\"")) &&
                 !line.contains(QStringLiteral("lindner")),
             qPrintable(line));
    QVERIFY(!line.contains(QLatin1Char('\n')));

    // The server stays up for the next request.
    const QList<HttpAnswer> next =
        exchange(post("/config", envelope(QStringLiteral("10001"), QStringLiteral("berger"))));
    QCOMPARE(next.size(), 1);
    QCOMPARE(next.first().status, 200);
}

void TestShopServer::keepAliveAnswersPipelinedRequestsInOrder()
{
    QVERIFY(startServer());
    const QByteArray good = envelope(QStringLiteral("10001"), QStringLiteral("berger"));
    const QList<HttpAnswer> answers =
        exchange(post("/", good) + post("/config", good) + post("/unbekannt", good), 3);
    QCOMPARE(answers.size(), 3);
    QVERIFY(answers.at(0).envelope().content().isNull());
    QCOMPARE(answers.at(1).envelope().content().documentElement().tagName(),
             QStringLiteral("config"));
    QCOMPARE(answers.at(2).status, 404);
    for (const HttpAnswer &answer : answers)
        QVERIFY(answer.head.contains("Connection: keep-alive"));
}

void TestShopServer::oversizedBodyIsRefusedUnread()
{
    ShopServerOptions options;
    options.maxBodyBytes = 1000;
    QVERIFY(startServer(options));

    // Announced too large: answered at once, without waiting for the body.
    QTcpSocket socket;
    socket.connectToHost(TestEnvironment::loopbackHost(), 8228);
    socket.write("POST /config HTTP/1.1\r\nContent-Length: 5000000\r\n\r\n" +
                 QByteArray(2000, 'x'));
    const QList<HttpAnswer> answers = readAnswers(socket);
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers.first().status, 413);
    QVERIFY(answers.first().head.contains("Connection: close"));
    QCOMPARE(answers.first().envelope().errorMessage(),
             QStringLiteral("Die Anfrage ist mit 5000000 Bytes zu groß; höchstens 1000 Bytes "
                            "werden angenommen."));
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 10000);

    // A body just within the limit is read.
    const QByteArray good = envelope(QStringLiteral("10001"), QStringLiteral("berger"));
    QVERIFY(good.size() <= 1000);
    QCOMPARE(exchange(post("/", good)).first().status, 200);
}

void TestShopServer::testOptionsShapeTheAnswers()
{
    ShopServerOptions options;
    options.clientVersion = QStringLiteral("1.6");
    options.forcedError = QStringLiteral("Wartungsarbeiten");
    options.forcedStatus = 500;
    QVERIFY(startServer(options));
    const QByteArray good = envelope(QStringLiteral("10001"), QStringLiteral("berger"));
    HttpAnswer answer = exchange(post("/config", good)).value(0);
    QCOMPARE(answer.status, 500);
    QCOMPARE(answer.envelope().errorMessage(), QStringLiteral("Wartungsarbeiten"));
    QCOMPARE(answer.envelope().clientVersion(), 1.6);

    options = ShopServerOptions();
    options.delayMs = 300;
    options.forcedStatus = 404;
    QVERIFY(startServer(options));
    QElapsedTimer timer;
    timer.start();
    answer = exchange(post("/config", good)).value(0);
    QVERIFY(timer.elapsed() >= 300);
    QCOMPARE(answer.status, 404);
    QCOMPARE(answer.envelope().content().documentElement().tagName(), QStringLiteral("config"));
}

void TestShopServer::peerLeavingDuringDelayedAnswer()
{
    ShopServerOptions options;
    options.delayMs = 200;
    ShopServer *server = startServer(options);
    QVERIFY(server);
    QSignalSpy logged(server, &ShopServer::requestLogged);
    const QByteArray good = envelope(QStringLiteral("10001"), QStringLiteral("berger"));
    {
        QTcpSocket socket;
        socket.connectToHost(TestEnvironment::loopbackHost(), 8228);
        socket.write(post("/config", good));
        QTRY_VERIFY(socket.bytesToWrite() == 0);
        QTest::qWait(50);
        socket.abort();
    }
    QTest::qWait(400);
    QCOMPARE(logged.size(), 0);
    QCOMPARE(exchange(post("/", good)).value(0).status, 200);
}

QTEST_MAIN(TestShopServer)
#include "tst_shopserver.moc"
