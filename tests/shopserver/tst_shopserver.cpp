/*
 * Runs a shop server inside the test process and talks to it over loopback TCP. Each server test
 * starts a fresh ShopServer on the shared demo database through startServer. It sends raw HTTP
 * bytes, splits the replies into HttpAnswer records with takeAnswers and readAnswers, and reads
 * each body as a TavrinMessage envelope. Client and server share one event loop, so every wait
 * goes through QTest::qWait or the QTRY macros, which let the server handle its sockets meanwhile.
 * initTestCase must run before any server test, since it creates the folder and fills the database
 * they all use. Attack tests run a misbehaving Peer alongside repeated honest requests, then
 * compare database fingerprints taken before and after.
 */
#include "ArticleQueryHandler.h"
#include "ArtikelAnfragen.h"
#include "Catalogue.h"
#include "DemoData.h"
#include "LogonThrottle.h"
#include "OVPixmap.h"
#include "PasswordHash.h"
#include "ShopDatabase.h"
#include "ShopServer.h"
#include "Suchtyp.h"
#include "TavrinMessage.h"
#include "TestEnvironment.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Sets only the client type and the log-on fields, with no content. That is enough for /config and
// / when the credentials are right.
QByteArray envelope(const QString &username, const QString &password)
{
    TavrinMessage request;
    request.setClient(TavrinClientType::Pelko);
    request.setUsername(username);
    request.setPassword(password);
    return request.toBytes();
}

// Content-Length is the body's byte count, so "abc" gives "Content-Length: 3". The target goes in
// unchanged, which lets rows send odd targets such as "config" or an absolute URL.
QByteArray post(const QByteArray &target, const QByteArray &body)
{
    return "POST " + target +
           " HTTP/1.1\r\nHost: test\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n\r\n" + body;
}

// One parsed HTTP response: head holds the status line and headers without the blank line, and
// body holds exactly Content-Length bytes.
struct HttpAnswer
{
    // Stays 0 for a default-constructed answer, such as the one the flood test returns when no
    // peer got anything.
    int status = 0;
    QByteArray head;
    QByteArray body;
    // Parses the body again on every call; nothing is cached.
    TavrinMessage envelope() const { return TavrinMessage::fromBytes(body); }
};

// The complete answers at the front of the buffer, taken out of it (in one pass, however
// many there are).
QList<HttpAnswer> takeAnswers(QByteArray &buffer)
{
    QList<HttpAnswer> answers;
    // Offset just past the last complete answer. Only bytes before it are removed, so a partly
    // received answer stays in the buffer for the next call.
    qsizetype at = 0;
    for (;;) {
        // Searching from at means each pass looks only past the answers already taken.
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n", at);
        if (headEnd < 0)
            break;
        HttpAnswer answer;
        answer.head = buffer.mid(at, headEnd - at);
        // Reads characters 9 to 11 of the status line; "HTTP/1.1 " is nine characters, so
        // "HTTP/1.1 413 Payload Too Large" yields 413. This assumes an HTTP/1.x status line.
        answer.status = answer.head.mid(9, 3).toInt();
        qsizetype length = 0;
        // Header names are compared case-insensitively, and mid(15) skips the 15 characters of
        // "content-length:". Without the header the body is taken as empty; if the header appears
        // twice, the last one counts.
        for (const QByteArray &line : answer.head.split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        // The body has not fully arrived. at still points at this answer's head, so the next call
        // parses it again from the start.
        if (buffer.size() < headEnd + 4 + length)
            break;
        answer.body = buffer.mid(headEnd + 4, length);
        at = headEnd + 4 + length;
        answers.append(answer);
    }
    // A single removal after the loop avoids shifting the buffer once per answer when many
    // pipelined answers arrive together.
    buffer.remove(0, at);
    return answers;
}

// Reads the answers on the socket while the event loop (and with it the in-process server)
// runs; stops after count complete answers or when the server closes the connection.
QList<HttpAnswer> readAnswers(QTcpSocket &socket, int count = 1, int timeoutMs = 10000)
{
    QList<HttpAnswer> answers;
    QByteArray buffer;
    QElapsedTimer timer;
    timer.start();
    // With the default values, this waits for one answer for up to 10 seconds.
    while (answers.size() < count && timer.elapsed() < timeoutMs) {
        buffer += socket.readAll();
        answers += takeAnswers(buffer);
        if (answers.size() >= count)
            break;
        // The bytesAvailable check makes sure data that arrived just before the close is still
        // read on the next pass. A refused connection also ends here, with an empty list.
        if (socket.state() == QAbstractSocket::UnconnectedState && socket.bytesAvailable() == 0)
            break;
        // qWait spins the event loop, which lets the in-process server accept, read and write. A
        // blocking sleep would stall both sides.
        QTest::qWait(5);
    }
    return answers;
}

// Everything the database holds, as one hash: an attack must leave it unchanged.
QByteArray fingerprint(const QSqlDatabase &db)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QSqlQuery tables(db);
    // Tables are visited in name order, so the same contents always feed the hash in the same
    // sequence.
    tables.exec(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        hash.addData(table.toUtf8());
        QSqlQuery rows(db);
        // The table name is double-quoted so names that are SQL keywords still work as
        // identifiers.
        rows.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
        while (rows.next()) {
            // Each value ends with a 0x1f separator and each row with a newline, so ("ab","c") and
            // ("a","bc") hash differently. A NULL and an empty string both become "" here.
            for (int i = 0; i < rows.record().count(); ++i)
                hash.addData(rows.value(i).toString().toUtf8() + '\x1f');
            hash.addData("\n");
        }
    }
    return hash.result();
}

// Logs on as customer 10001 with the demo password, so the request passes log-on and reaches the
// handler registered for "artikelanfrage".
QByteArray articleQuery(const ArtikelAnfragen &anfragen)
{
    TavrinMessage request;
    request.setClient(TavrinClientType::Pelko);
    request.setUsername(QStringLiteral("10001"));
    request.setPassword(QStringLiteral("berger"));
    request.setContent(anfragen.toDocument());
    return post("/artikelanfrage", request.toBytes());
}

// A socket that writes and reads as the test tells it, while the event loop runs.
struct Peer
{
    // Held through unique_ptr because QTcpSocket is a QObject and cannot be copied, while Peer has
    // to live in std::vector.
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    // Bytes received that do not yet form a complete answer; read() keeps the remainder here
    // between calls.
    QByteArray buffer;
    QList<HttpAnswer> answers;

    // connectToHost returns at once; the connection is made while the event loop runs.
    void connect() { socket->connectToHost(TestEnvironment::loopbackHost(), 8228); }
    // Collects what has arrived.
    void read()
    {
        buffer += socket->readAll();
        answers += takeAnswers(buffer);
    }
    // A socket that was aborted, refused, or never connected is also Unconnected, so this is true
    // before connect() is called too.
    bool closed() const { return socket->state() == QAbstractSocket::UnconnectedState; }
};

} // namespace

// QtTest runs the private slots in declaration order, with initTestCase first and cleanupTestCase
// last. Each _data slot supplies the rows for the slot of the same name.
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

    void logonThrottleGrowsPerCustomerAndAddress();
    void passwordGuessingFromSeveralConnections();
    void hugeLegalQuery();
    void searchesForAManufacturerThatMatchesNothing();
    void slowRequestsAreCutOff_data();
    void slowRequestsAreCutOff();
    void connectionFloodBeyondTheCap();
    void clientThatNeverReadsIsHeldBack();
    void manyPipelinedRequestsInOneBuffer();

private:
    // Returns null when listening fails; callers wrap the call in QVERIFY.
    ShopServer *startServer(const ShopServerOptions &options = ShopServerOptions());
    QList<HttpAnswer> exchange(const QByteArray &raw, int count = 1);
    // An honest customer's request on a new connection; the time until it was answered
    // with 200, or -1.
    qint64 honestRequest();
    // Honest requests one after another (at least one) until the attack is over; the
    // longest time one took, or -1 when one failed.
    qint64 honestWhile(const std::function<bool()> &attackGoesOn);
    // Sends the attacker's article query and makes honest requests until it is answered;
    // the longest honest request (or -1) and how long the attack took.
    std::pair<qint64, qint64> honestDuringQuery(Peer &attacker, const ArtikelAnfragen &anfragen);

    // Reset in cleanupTestCase in reverse order: the server before the database it was given, and
    // the database before the folder that holds its file.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ShopDatabase> m_database;
    std::unique_ptr<ShopServer> m_server;
};

// One database for all tests: filling it hashes the demo passwords, which takes a while.
void TestShopServer::initTestCase()
{
    // The attacks make thousands of requests; their log lines would drown the test's output.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    // Forwards every message except info messages to the previous handler. previous is static so
    // this capture-less lambda can reach it, because only a lambda without captures converts to
    // QtMessageHandler.
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (type != QtInfoMsg)
                previous(type, context, message);
        });
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // The file lives in the temporary folder, so it is removed with the folder when m_folder is
    // reset.
    m_database = std::make_unique<ShopDatabase>(m_folder->filePath(QStringLiteral("shop.sqlite")));
    QString error;
    QVERIFY2(m_database->open(&error), qPrintable(error));
    // Hashing the demo passwords happens here, once; every later server test works on this same
    // filled database.
    QVERIFY(DemoData::fill(*m_database));
}

void TestShopServer::cleanupTestCase()
{
    // The server goes first because it was built on *m_database.
    m_server.reset();
    m_database.reset();
    m_folder.reset();
}

ShopServer *TestShopServer::startServer(const ShopServerOptions &given)
{
    ShopServerOptions options = given;
    // The caller's address is always replaced by the loopback host, so a test server never listens
    // on another interface.
    options.address = QHostAddress(TestEnvironment::loopbackHost());
    // The old server is destroyed before the new one is made, which frees the port the tests
    // connect to before listen is called again.
    m_server.reset();
    m_server = std::make_unique<ShopServer>(*m_database, options);
    // The factory receives a database connection and returns the per-request function. Capturing
    // the shared_ptr keeps the Catalogue alive as long as any copy of the returned handler, which
    // was built on it.
    m_server->registerHandler(QStringLiteral("artikelanfrage"), [](const QSqlDatabase &db) {
        auto catalogue = std::make_shared<Catalogue>(db);
        const ArticleQueryHandler handler(*catalogue, ArticleQueryHandler::Limits());
        return ShopServer::Handler(
            [catalogue, handler](const ShopRequest &request) { return handler(request); });
    });
    QString error;
    if (!m_server->listen(&error)) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    return m_server.get();
}

QList<HttpAnswer> TestShopServer::exchange(const QByteArray &raw, int count)
{
    // Uses a new connection for each call; the socket is destroyed on return, so any answers
    // beyond count are dropped.
    QTcpSocket socket;
    socket.connectToHost(TestEnvironment::loopbackHost(), 8228);
    socket.write(raw);
    return readAnswers(socket, count);
}

void TestShopServer::passwordHashes()
{
    // 1000 iterations keep the test quick; the prefix check below shows the count is written into
    // the stored value.
    const QString first = PasswordHash::create(QStringLiteral("geheim"), 1000);
    const QString second = PasswordHash::create(QStringLiteral("geheim"), 1000);
    QVERIFY(first.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
    // The same password hashed twice must give different strings, because each hash gets its own
    // salt.
    QVERIFY2(first != second, "every hash has its own salt");
    QVERIFY(!first.contains(QStringLiteral("geheim")));
    QVERIFY(PasswordHash::verify(QStringLiteral("geheim"), first));
    QVERIFY(PasswordHash::verify(QStringLiteral("geheim"), second));
    QVERIFY(!PasswordHash::verify(QStringLiteral("Geheim"), first));
    // An empty password must not verify against a real hash.
    QVERIFY(!PasswordHash::verify(QString(), first));
    const QString umlauts = PasswordHash::create(QStringLiteral("Größe€"), 1000);
    QVERIFY(PasswordHash::verify(QStringLiteral("Größe€"), umlauts));

    QVERIFY(PasswordHash::constantTimeEquals("abc", "abc"));
    QVERIFY(!PasswordHash::constantTimeEquals("abc", "abd"));
    // Inputs of different length compare unequal rather than being compared up to the shorter
    // length.
    QVERIFY(!PasswordHash::constantTimeEquals("abc", "abcd"));
}

void TestShopServer::passwordHashRejectsMalformedValues_data()
{
    QTest::addColumn<QString>("stored");
    // Splitting on '$' gives scheme, iterations, salt and hash as parts 0 to 3. Each row changes
    // one part of this valid value, so a rejection comes from that part alone.
    const QString good = PasswordHash::create(QStringLiteral("x"), 10);
    const QStringList parts = good.split(QLatin1Char('$'));
    QTest::addRow("empty") << QString();
    QTest::addRow("clear text") << QStringLiteral("x");
    // parts.mid(2) keeps the real salt and hash and swaps only the scheme and the iteration count.
    QTest::addRow("other scheme") << QStringLiteral("md5$10$") + parts.mid(2).join(u'$');
    QTest::addRow("no iterations")
        << QStringList{parts[0], QString(), parts[2], parts[3]}.join(u'$');
    // An oversized iteration count must be rejected instead of being computed.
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
    // Neither folder exists yet; open has to create the whole path.
    const QString path = folder.filePath(QStringLiteral("sub/folder/shop.sqlite"));
    {
        ShopDatabase database(path);
        QString error;
        QVERIFY2(database.open(&error), qPrintable(error));
        // isNew is true only for a file that open had to create; the reopen below expects false.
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
    // "berger" is 10001's password and "lindner" is 10002's, so this is a real password used for
    // the wrong customer.
    QVERIFY(!database.checkLogon(10001, QStringLiteral("lindner")));
    QVERIFY(!database.checkLogon(99999, QStringLiteral("berger")));

    // setKunde replaces the password; the old one must fail at once, including any cached
    // successful log-on.
    QVERIFY(database.setKunde(10001, QStringLiteral("Berger"), QStringLiteral("neu")));
    QVERIFY(!database.checkLogon(10001, QStringLiteral("berger")));
    QVERIFY(database.checkLogon(10001, QStringLiteral("neu")));

    // Comparing the serialised text at indent 1 checks that the dealer configuration survives the
    // round trip through the database.
    QCOMPARE(database.dealerConfig().toDocument().toString(1),
             DemoData::haendlerKonfiguration().toDocument().toString(1));

    QSqlQuery query(database.connection());
    QVERIFY(query.exec(QStringLiteral("SELECT passwort_hash FROM kunde")));
    while (query.next())
        QVERIFY(query.value(0).toString().startsWith(QStringLiteral("pbkdf2-sha256$")));
    // Reads the raw SQLite file so the test also catches clear-text passwords outside the kunde
    // table.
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
    // 4096 'x' bytes are not an SQLite file, so open must fail with a message.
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
        // A schema version above the one the code knows must make the next open fail with a
        // message mentioning a newer file.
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
    // 1.5 is the client version the server reports when no option overrides it;
    // testOptionsShapeTheAnswers sets it to 1.6.
    QCOMPARE(answer.clientVersion(), 1.5);

    const QDomDocument content = answer.content();
    QCOMPARE(content.documentElement().tagName(), QStringLiteral("config"));
    QSet<QString> names;
    // collect is a std::function so the lambda can call itself through the captured reference
    // while walking every level of the tree.
    const std::function<void(const QDomElement &)> collect = [&](const QDomElement &parent) {
        for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            names.insert(e.tagName());
            collect(e);
        }
    };
    collect(content.documentElement());
    // Every element name must appear somewhere in the tree, at any depth.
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
    // One kurse container holding several kurs entries.
    QCOMPARE(content.elementsByTagName(QStringLiteral("kurse")).size(), 1);
    QVERIFY(content.elementsByTagName(QStringLiteral("kurs")).size() > 1);

    // Parsing the answer back must give exactly the demo configuration, text for text.
    const TavrinConfig config(content);
    QCOMPARE(config.toDocument().toString(1),
             DemoData::haendlerKonfiguration().toDocument().toString(1));
    QVERIFY(config.fronttext().contains(QStringLiteral("[[")));
    // The logo must decode as an image.
    QVERIFY(!OVPixmap(config.logo()).isNull());
    QVERIFY(config.zustellgebuehr(0).staffelWeights().size() > 1);
}

void TestShopServer::badInputIsAnsweredWithAnEnvelope_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");

    // Valid credentials for 10001, used by every row that expects to get past log-on.
    const QByteArray good = envelope(QStringLiteral("10001"), QStringLiteral("berger"));
    const QString logOn =
        QStringLiteral("Anmeldung fehlgeschlagen: Kundennummer oder Passwort ist falsch.");
    // Wrong password, unknown customer and non-numeric customer number all get the same 403 text,
    // so the answer does not show which part was wrong.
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
    // The target decodes to control characters and '<'; the expected message leaves the name out.
    QTest::addRow("request name with odd characters")
        << post("/%01%0A%3C", good) << 404 << QStringLiteral("Unbekannte Anfrage.");
    QTest::addRow("body no XML") << post("/config", "Hallo Server") << 400
                                 << QStringLiteral(
                                        "Die Anfrage ist kein gültiges Tavrin-Dokument.");
    // "<config/>" is well-formed XML but lacks the tavrin envelope.
    QTest::addRow("body another document")
        << post("/config", "<config/>") << 400
        << QStringLiteral("Die Anfrage ist kein gültiges Tavrin-Dokument.");
    // Request XML goes through the safe reading path: no document type, no entity of one, no
    // nesting beyond the limit.
    QByteArray entityPassword = good;
    // Relies on the serialised envelope containing password="berger" and, at 464, on "?>" followed
    // by a newline and <tavrin. replace leaves the bytes unchanged when its pattern is not found.
    entityPassword.replace("password=\"berger\"", "password=\"&pw;\"");
    QTest::addRow("entity in the password, undeclared")
        << post("/config", entityPassword) << 400
        << QStringLiteral("Die Anfrage ist kein gültiges Tavrin-Dokument.");
    // Now the entity is declared in an internal document type; the request must still be refused.
    entityPassword.replace("?>\n<tavrin",
                           "?>\n<!DOCTYPE tavrin [<!ENTITY pw \"berger\">]>\n<tavrin");
    QTest::addRow("entity in the password, declared in a document type")
        << post("/config", entityPassword) << 400
        << QStringLiteral("Die Anfrage ist kein gültiges Tavrin-Dokument.");
    // Ten entity levels: e0 is "lol" and each later one repeats the one before ten times. So e9
    // would expand to 10^9 copies, about 3,000,000,000 characters.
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
    // Inserts 50000 opening <a> tags before content and the matching closing tags before
    // </tavrin>. The document stays well-formed, so its depth alone must cause the refusal.
    nested.replace("<content", QByteArray("<a>").repeated(50000) + "<content");
    nested.replace("</tavrin>", QByteArray("</a>").repeated(50000) + "</tavrin>");
    QTest::addRow("nesting bomb") << post("/config", nested) << 400
                                  << QStringLiteral(
                                         "Die Anfrage ist kein gültiges Tavrin-Dokument.");
    QTest::addRow("empty body") << post("/config", QByteArray()) << 400
                                << QStringLiteral("Die Anfrage ist kein gültiges Tavrin-Dokument.");
    // Any method other than POST gets 405.
    QTest::addRow("GET") << QByteArray("GET /config HTTP/1.1\r\nHost: x\r\n\r\n") << 405
                         << QStringLiteral("Nur POST-Anfragen werden angenommen.");
    // Bytes that do not form a request line are refused before any header is read.
    QTest::addRow("garbage request line") << QByteArray("\x01\x02\x03 kaputt\r\n\r\n") << 400
                                          << QStringLiteral("Die Anfragezeile ist fehlerhaft.");
    // HTTP/2.0 on the request line gets 505 even though a blank line follows at once.
    QTest::addRow("other protocol") << QByteArray("POST /config HTTP/2.0\r\n\r\n") << 505
                                    << QStringLiteral("Nur HTTP/1.0 und HTTP/1.1 werden "
                                                      "unterstützt.");
    QTest::addRow("header without colon")
        << QByteArray("POST /config HTTP/1.1\r\nKaputt\r\n\r\n") << 400
        << QStringLiteral("Eine Kopfzeile der Anfrage ist fehlerhaft.");
    // A negative Content-Length and two different values both count as a bad length.
    QTest::addRow("negative length")
        << QByteArray("POST /config HTTP/1.1\r\nContent-Length: -5\r\n\r\n") << 400
        << QStringLiteral("Die Längenangabe der Anfrage ist fehlerhaft.");
    QTest::addRow("two different lengths")
        << QByteArray("POST /config HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n")
        << 400 << QStringLiteral("Die Längenangabe der Anfrage ist fehlerhaft.");
    // Chunked bodies get 501, and the message points to Content-Length.
    QTest::addRow("chunked body")
        << QByteArray("POST /config HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhallo\r\n0"
                      "\r\n\r\n")
        << 501
        << QStringLiteral("Anfragen mit Transfer-Encoding werden nicht unterstützt; bitte "
                          "Content-Length verwenden.");
    // A single 20000-byte header line must exceed the head limit and get 431.
    QTest::addRow("head too long")
        << QByteArray("POST /config HTTP/1.1\r\nX-Lang: " + QByteArray(20000, 'a') + "\r\n\r\n")
        << 431 << QStringLiteral("Die Kopfzeilen der Anfrage sind zu lang.");
    // The three rows below must succeed, so their error text is empty and the log line must say
    // ergebnis=ok.
    QTest::addRow("path without slash, as older clients send it")
        << post("config", good) << 200 << QString();
    // Scheme, host, port and query string are ignored; only the path "/config" selects the
    // request.
    QTest::addRow("absolute target")
        << post("http://shop.example:8228/config?x=1", good) << 200 << QString();
    // "/" is the version check: 200 with no error.
    QTest::addRow("version check") << post("/", good) << 200 << QString();
}

void TestShopServer::badInputIsAnsweredWithAnEnvelope()
{
    QFETCH(QByteArray, raw);
    QFETCH(int, status);
    QFETCH(QString, error);

    ShopServer *server = startServer();
    QVERIFY(server);
    // The spy is attached before the exchange so the one log line for this request is captured.
    QSignalSpy logged(server, &ShopServer::requestLogged);
    const QList<HttpAnswer> answers = exchange(raw);
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers.first().status, status);
    // Every answer, error or not, carries an XML envelope with this content type.
    QVERIFY(answers.first().head.contains("Content-Type: text/xml; charset=UTF-8"));
    const TavrinMessage answer = answers.first().envelope();
    QVERIFY(answer.hasRoot());
    QCOMPARE(answer.errorMessage(), error);
    QCOMPARE(answer.clientVersion(), 1.5);

    // One log line per request, without the password.
    QCOMPARE(logged.size(), 1);
    // The line is the first argument of the first requestLogged emission.
    const QString line = logged.first().first().toString();
    QVERIFY2(line.contains(QStringLiteral(" status=%1 ").arg(status)), qPrintable(line));
    QVERIFY2(line.contains(QStringLiteral(" dauer=")), qPrintable(line));
    QVERIFY2(error.isEmpty() ? line.contains(QStringLiteral("ergebnis=ok"))
                             : line.contains(QStringLiteral("ergebnis=fehler")),
             qPrintable(line));
    QVERIFY2(!line.contains(QStringLiteral("berger\"")) &&
                 !line.contains(QStringLiteral("lindner")),
             qPrintable(line));
    // Rows such as the %0A target must not split the log line.
    QVERIFY(!line.contains(QLatin1Char('\n')));

    // The server stays up for the next request.
    const QList<HttpAnswer> next =
        exchange(post("/config", envelope(QStringLiteral("10001"), QStringLiteral("berger"))));
    // A second request on a new connection checks that the bad input did not stop the server.
    QCOMPARE(next.size(), 1);
    QCOMPARE(next.first().status, 200);
}

void TestShopServer::keepAliveAnswersPipelinedRequestsInOrder()
{
    QVERIFY(startServer());
    const QByteArray good = envelope(QStringLiteral("10001"), QStringLiteral("berger"));
    // Three requests in one write on one connection; answers must come back in the same order, and
    // the unknown one must not end the connection.
    const QList<HttpAnswer> answers =
        exchange(post("/", good) + post("/config", good) + post("/unbekannt", good), 3);
    QCOMPARE(answers.size(), 3);
    // The version check answers without content.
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
    // A limit of 1000 bytes, while the request below announces 5,000,000.
    options.maxBodyBytes = 1000;
    QVERIFY(startServer(options));

    // Announced too large: answered at once, without waiting for the body.
    QTcpSocket socket;
    socket.connectToHost(TestEnvironment::loopbackHost(), 8228);
    // Sends only 2000 of the announced bytes. The 413 must come from the header alone, and the
    // server must not wait for the rest.
    socket.write("POST /config HTTP/1.1\r\nContent-Length: 5000000\r\n\r\n" +
                 QByteArray(2000, 'x'));
    const QList<HttpAnswer> answers = readAnswers(socket);
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers.first().status, 413);
    QVERIFY(answers.first().head.contains("Connection: close"));
    QCOMPARE(answers.first().envelope().errorMessage(),
             QStringLiteral("Die Anfrage ist mit 5000000 Bytes zu groß; höchstens 1000 Bytes "
                            "werden angenommen."));
    // After refusing, the server closes the connection, as its Connection: close header says.
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 10000);

    // A body just within the limit is read.
    const QByteArray good = envelope(QStringLiteral("10001"), QStringLiteral("berger"));
    // The ordinary log-on envelope must fit under the limit, so the next request tests the
    // within-limit case.
    QVERIFY(good.size() <= 1000);
    QCOMPARE(exchange(post("/", good)).first().status, 200);
}

void TestShopServer::testOptionsShapeTheAnswers()
{
    ShopServerOptions options;
    // forcedError and forcedStatus override every answer, even one with valid credentials.
    options.clientVersion = QStringLiteral("1.6");
    options.forcedError = QStringLiteral("Wartungsarbeiten");
    options.forcedStatus = 500;
    QVERIFY(startServer(options));
    const QByteArray good = envelope(QStringLiteral("10001"), QStringLiteral("berger"));
    HttpAnswer answer = exchange(post("/config", good)).value(0);
    QCOMPARE(answer.status, 500);
    QCOMPARE(answer.envelope().errorMessage(), QStringLiteral("Wartungsarbeiten"));
    QCOMPARE(answer.envelope().clientVersion(), 1.6);

    // Resetting the options keeps the earlier forced error from carrying over to the second
    // server.
    options = ShopServerOptions();
    // With forcedStatus but no forcedError, the real config content still comes back, only with
    // status 404. delayMs holds the answer back at least 300 ms.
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
        // Waits until the whole request has left the socket, so the server has it before the
        // abort.
        QTRY_VERIFY(socket.bytesToWrite() == 0);
        // 50 ms is well inside the 200 ms delay, so the peer leaves while its answer is still held
        // back.
        QTest::qWait(50);
        socket.abort();
    }
    // Waits past the delay; an answer that could not be delivered must produce no log line.
    QTest::qWait(400);
    QCOMPARE(logged.size(), 0);
    QCOMPARE(exchange(post("/", good)).value(0).status, 200);
}

// Always customer 10002 on a new connection, so the time includes connecting and logging on.
qint64 TestShopServer::honestRequest()
{
    QElapsedTimer timer;
    timer.start();
    const QList<HttpAnswer> answers =
        exchange(post("/config", envelope(QStringLiteral("10002"), QStringLiteral("lindner"))));
    if (answers.size() != 1 || answers.first().status != 200)
        return -1;
    return timer.elapsed();
}

qint64 TestShopServer::honestWhile(const std::function<bool()> &attackGoesOn)
{
    qint64 longest = 0;
    // do-while guarantees at least one request even if the attack is already over when the call
    // begins.
    do {
        const qint64 took = honestRequest();
        if (took < 0)
            return -1;
        longest = std::max(longest, took);
        // The 20 ms pause between requests also gives the attacking peers event-loop time.
        QTest::qWait(20);
    } while (attackGoesOn());
    return longest;
}

std::pair<qint64, qint64> TestShopServer::honestDuringQuery(Peer &attacker,
                                                            const ArtikelAnfragen &anfragen)
{
    attacker.connect();
    attacker.socket->write(articleQuery(anfragen));
    QElapsedTimer attack;
    attack.start();
    // Each round first collects the attacker's bytes; the loop ends once an answer is complete or
    // the attacker's connection has closed.
    const qint64 longest = honestWhile([&attacker] {
        attacker.read();
        return attacker.answers.isEmpty() && !attacker.closed();
    });
    return {longest, attack.elapsed()};
}

void TestShopServer::logonThrottleGrowsPerCustomerAndAddress()
{
    LogonThrottle::Settings settings;
    // Two free failures, then 100 ms doubling per failure up to 1000 ms.
    settings.freeFailures = 2;
    settings.firstDelayMs = 100;
    settings.maxDelayMs = 1000;
    LogonThrottle throttle(settings);
    const QString attacker = QStringLiteral("10.0.0.1");
    QList<int> delays;
    // The delay is read before each failure is recorded, so entry i is the delay after i failures:
    // 0, 0, then 100, 200, 400, 800, and 1600 capped to 1000.
    for (int i = 0; i < 7; ++i) {
        delays.append(throttle.delayMs(10001, attacker));
        throttle.recordFailure(10001, attacker);
    }
    QCOMPARE(delays, (QList<int>{0, 0, 100, 200, 400, 800, 1000}));
    // The same customer from elsewhere, and other customers from the same address, wait too.
    QCOMPARE(throttle.delayMs(10001, QStringLiteral("10.0.0.2")), 1000);
    QCOMPARE(throttle.delayMs(10002, attacker), 1000);
    QCOMPARE(throttle.delayMs(10002, QStringLiteral("10.0.0.2")), 0);
}

// Four connections guess passwords as fast as the server answers them. The hashes run on a
// thread of their own and the guesses are slowed down, so a customer who is logged on goes
// on being served at once, and the guessers get few tries.
void TestShopServer::passwordGuessingFromSeveralConnections()
{
    QVERIFY(startServer());
    const QByteArray before = fingerprint(m_database->connection());
    QVERIFY(honestRequest() >= 0);

    // Four separate connections, so a limit per connection alone would not hold the attack back.
    std::vector<Peer> guessers(4);
    int guesses = 0;
    int refused = 0;
    for (Peer &peer : guessers) {
        peer.connect();
        // guesses serves both as the total count and as the suffix that makes each wrong password
        // different.
        const auto guess = [&peer, &guesses] {
            peer.socket->write(post("/config", envelope(QStringLiteral("10001"),
                                                        QStringLiteral("rate%1").arg(guesses))));
            ++guesses;
        };
        // Each newly completed answer triggers one more guess, so every connection always has
        // exactly one guess waiting.
        connect(peer.socket.get(), &QTcpSocket::readyRead, this, [&peer, &refused, guess] {
            const qsizetype had = peer.answers.size();
            peer.read();
            for (qsizetype i = had; i < peer.answers.size(); ++i) {
                refused += peer.answers.at(i).status == 403 ? 1 : 0;
                guess();
            }
        });
        // The first guess on each connection starts its chain.
        guess();
    }
    QElapsedTimer attack;
    attack.start();
    // Honest requests go on for 4 seconds while the guessers run.
    const qint64 longest = honestWhile([&attack] { return attack.elapsed() < 4000; });
    for (Peer &peer : guessers)
        peer.socket->disconnect(this);
    QVERIFY2(longest >= 0 && longest < 1000, qPrintable(QString::number(longest)));
    // Without the slow-down, one hash thread alone would allow more than 25 guesses.
    QVERIFY2(guesses <= 4 + 12, qPrintable(QString::number(guesses)));
    // The last guess on each of the four connections is still unanswered, so every answered guess
    // must have been a 403.
    QCOMPARE(refused, guesses - 4);
    QCOMPARE(fingerprint(m_database->connection()), before);
}

// One legal query of 200 prefix searches of 50 articles each (a large answer) is worked on
// while an honest customer is answered.
void TestShopServer::hugeLegalQuery()
{
    QVERIFY(startServer());
    const QByteArray before = fingerprint(m_database->connection());
    QSqlQuery common(m_database->connection());
    // Finds one first character of suchnummer shared by at least 50 articles, so each prefix
    // search below has at least 50 matches.
    QVERIFY(common.exec(QStringLiteral("SELECT substr(suchnummer, 1, 1) AS p FROM artikel "
                                       "GROUP BY p HAVING count(*) >= 50 LIMIT 1")));
    QVERIFY(common.next());
    ArtikelAnfragen anfragen;
    // All 200 searches use that same one-character prefix.
    for (int id = 1; id <= 200; ++id) {
        anfragen.hinzufuegen(id, Suchtyp::Anfangssuche);
        anfragen.setSuchmuster(id, common.value(0).toString());
    }
    QVERIFY(honestRequest() >= 0);

    Peer attacker;
    const auto [longest, duration] = honestDuringQuery(attacker, anfragen);
    QCOMPARE(attacker.answers.size(), 1);
    QVERIFY(attacker.answers.first().envelope().errorMessage().isEmpty());
    QVERIFY(attacker.answers.first().body.size() > 5 * 1000 * 1000);
    // 200 searches of 50 articles each give 10000 child elements in the content.
    QCOMPARE(attacker.answers.first().envelope().content().documentElement().childNodes().size(),
             200 * 50);
    // The honest customer must stay under 1.5 seconds, and under half the time the query took, so
    // its requests cannot have waited for the query to finish.
    QVERIFY2(longest >= 0 && longest < 1500 && longest < duration / 2,
             qPrintable(QStringLiteral("%1 ms during %2 ms").arg(longest).arg(duration)));
    QCOMPARE(fingerprint(m_database->connection()), before);
}

void TestShopServer::searchesForAManufacturerThatMatchesNothing()
{
    QVERIFY(startServer());
    const QByteArray before = fingerprint(m_database->connection());
    QSqlQuery nummern(m_database->connection());
    // Takes up to 100 real article numbers, so each exact search finds its article and only the
    // manufacturer filter can rule it out.
    QVERIFY(nummern.exec(QStringLiteral("SELECT artikelnummer FROM artikel LIMIT 100")));
    QStringList numbers;
    while (nummern.next())
        numbers.append(nummern.value(0).toString());
    ArtikelAnfragen anfragen;
    for (int id = 1; id <= 5000; ++id) {
        anfragen.hinzufuegen(id, Suchtyp::Exaktsuche);
        // id % size cycles through the numbers; with 100 of them, ids 1 to 5000 use each number 50
        // times.
        anfragen.setSuchmuster(id, numbers.at(id % numbers.size()));
        // The ampersand and umlaut also check that the manufacturer text survives the XML round
        // trip.
        anfragen.setHersteller(id, QStringLiteral("Niemand & Söhne"));
    }
    QVERIFY(honestRequest() >= 0);

    Peer attacker;
    const auto [longest, duration] = honestDuringQuery(attacker, anfragen);
    QCOMPARE(attacker.answers.size(), 1);
    // Matching nothing is still a normal 200 answer.
    QCOMPARE(attacker.answers.first().status, 200);
    QVERIFY2(longest >= 0 && longest < 1500 && longest < duration / 2,
             qPrintable(QStringLiteral("%1 ms during %2 ms").arg(longest).arg(duration)));
    QCOMPARE(fingerprint(m_database->connection()), before);
}

void TestShopServer::slowRequestsAreCutOff_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QString>("error");
    // The head starts but never ends, because the drip keeps adding 'X' bytes to the same line.
    QTest::addRow("head a byte at a time")
        << QByteArray("POST /config HTTP/1.1\r\n")
        << QStringLiteral("Die Kopfzeilen der Anfrage kamen nicht rechtzeitig an.");
    // The head is complete and the body announces 100000 bytes, while the drip delivers about 20
    // bytes a second.
    QTest::addRow("body a byte at a time")
        << QByteArray("POST /config HTTP/1.1\r\nContent-Length: 100000\r\n\r\n")
        << QStringLiteral("Der Inhalt der Anfrage kam nicht rechtzeitig an.");
}

// A peer that sends a byte every 50 ms keeps no connection beyond the deadline of the part
// it is sending, however long each byte restarts the wait for the next.
void TestShopServer::slowRequestsAreCutOff()
{
    QFETCH(QByteArray, start);
    QFETCH(QString, error);
    ShopServerOptions options;
    // One-second deadlines for the head and for the body.
    options.headTimeoutMs = 1000;
    options.bodyTimeoutMs = 1000;
    QVERIFY(startServer(options));
    const QByteArray before = fingerprint(m_database->connection());
    // The honest customer logged on before the attack began.
    QVERIFY(honestRequest() >= 0);

    Peer slow;
    slow.connect();
    slow.socket->write(start);
    QElapsedTimer attack;
    attack.start();
    QTimer drip;
    // One byte every 50 ms, steady enough that an idle timeout alone would never fire.
    connect(&drip, &QTimer::timeout, this, [&slow] { slow.socket->write("X"); });
    drip.start(50);
    const qint64 longest = honestWhile([&slow, &attack] {
        slow.read();
        // Ends when the server cuts the peer off, or after 10 seconds so a failing server cannot
        // hang the test.
        return !slow.closed() && attack.elapsed() < 10000;
    });
    drip.stop();
    QVERIFY2(slow.closed(), "the slow peer keeps its connection");
    // The deadline of 1000 ms plus 2000 ms of slack.
    QVERIFY2(attack.elapsed() < 1000 + 2000, qPrintable(QString::number(attack.elapsed())));
    QCOMPARE(slow.answers.size(), 1);
    QCOMPARE(slow.answers.first().status, 408);
    QCOMPARE(slow.answers.first().envelope().errorMessage(), error);
    QVERIFY2(longest >= 0 && longest < 500, qPrintable(QString::number(longest)));
    QCOMPARE(fingerprint(m_database->connection()), before);
}

// Beyond the cap, new connections get a quick "busy" answer and are closed; connections
// already open go on being served, and once the flood is over new ones are served again.
void TestShopServer::connectionFloodBeyondTheCap()
{
    ShopServerOptions options;
    options.maxConnections = 16;
    QVERIFY(startServer(options));
    const QByteArray before = fingerprint(m_database->connection());
    const QByteArray honest =
        post("/config", envelope(QStringLiteral("10002"), QStringLiteral("lindner")));
    // The customer connects and is answered before the flood, so it holds one of the 16 connection
    // slots throughout.
    Peer customer;
    customer.connect();
    customer.socket->write(honest);
    const auto customerAnswers = [&customer] {
        customer.read();
        return customer.answers.size();
    };
    QTRY_COMPARE(customerAnswers(), 1);

    // 64 connections that connect and send nothing.
    std::vector<Peer> flood(64);
    for (Peer &peer : flood)
        peer.connect();
    QElapsedTimer attack;
    attack.start();
    const auto refusedAndClosed = [&flood] {
        int count = 0;
        for (Peer &peer : flood) {
            peer.read();
            // A refused peer gets exactly one 503 and is then closed; accepted flood peers send
            // nothing and so receive nothing.
            if (peer.closed() && peer.answers.size() == 1 && peer.answers.first().status == 503)
                ++count;
        }
        return count;
    };
    // Measured on the connection that was there first.
    qint64 longest = 0;
    // 16 slots minus the customer's one leave 15 flood connections accepted, so 64 - 15 = 49 must
    // be refused.
    while (refusedAndClosed() < 64 - 15 && attack.elapsed() < 10000) {
        QElapsedTimer timer;
        timer.start();
        const qsizetype had = customer.answers.size();
        // The customer keeps using its first connection, relying on keep-alive to stay inside the
        // cap.
        customer.socket->write(honest);
        // Up to 10 seconds for this one answer; if none comes, last() below still holds the
        // previous 200.
        while (customer.answers.size() == had && timer.elapsed() < 10000) {
            QTest::qWait(5);
            customer.read();
        }
        QCOMPARE(customer.answers.last().status, 200);
        longest = std::max(longest, timer.elapsed());
    }
    QCOMPARE(refusedAndClosed(), 64 - 15);
    QVERIFY2(attack.elapsed() < 3000, qPrintable(QString::number(attack.elapsed())));
    // Returns the first flood peer with an answer; since only refused peers get one, this is a
    // 503.
    const HttpAnswer busy = [&flood] {
        for (Peer &peer : flood) {
            if (!peer.answers.isEmpty())
                return peer.answers.first();
        }
        return HttpAnswer();
    }();
    QCOMPARE(busy.envelope().errorMessage(),
             QStringLiteral("Der Server ist ausgelastet. Bitte versuchen Sie es gleich noch "
                            "einmal."));
    QVERIFY2(longest < 1000, qPrintable(QString::number(longest)));

    // Destroying the peers closes their sockets and frees the slots.
    flood.clear();
    // Retries the honest request for up to 5 seconds while the server notices the closed
    // connections.
    QTRY_VERIFY_WITH_TIMEOUT(honestRequest() >= 0, 5000);
    QCOMPARE(fingerprint(m_database->connection()), before);
}

// A peer that sends many requests and reads none of the answers gets only as many answered
// as the network holds; the server keeps at most one answer for it, and once that answer
// makes no progress for the write deadline, the connection ends.
void TestShopServer::clientThatNeverReadsIsHeldBack()
{
    ShopServerOptions options;
    // An answer that makes no progress for 1500 ms ends its connection.
    options.writeTimeoutMs = 1500;
    ShopServer *server = startServer(options);
    QVERIFY(server);
    const QByteArray before = fingerprint(m_database->connection());
    // Both customers logged on before the attack began.
    QVERIFY(honestRequest() >= 0);
    const QByteArray request =
        post("/config", envelope(QStringLiteral("10001"), QStringLiteral("berger")));
    QCOMPARE(exchange(request).value(0).status, 200);
    int deafAnswered = 0;
    // Honest requests use customer 10002, so only the deaf peer's answers are counted here.
    connect(server, &ShopServer::requestLogged, this, [&deafAnswered](const QString &line) {
        deafAnswered += line.contains(QStringLiteral(" kunde=10001 ")) ? 1 : 0;
    });

    // Each answer carries the dealer's logo; together they are far more than the network
    // holds.
    constexpr int Count = 2000;
    Peer deaf;
    // The test's socket would otherwise take everything into its own buffer.
    deaf.socket->setReadBufferSize(1024);
    deaf.connect();
    // All 2000 requests go out in one write on one connection.
    deaf.socket->write(request.repeated(Count));
    // Until no answer has been added for longer than the write deadline.
    QElapsedTimer attack;
    attack.start();
    QElapsedTimer quiet;
    quiet.start();
    int seen = 0;
    // quiet restarts whenever another deaf answer is logged. The loop ends after 1500 + 1000 ms
    // with no new answer, or after 60 seconds at most.
    const qint64 longest = honestWhile([&] {
        if (deafAnswered != seen) {
            seen = deafAnswered;
            quiet.restart();
        }
        return quiet.elapsed() < options.writeTimeoutMs + 1000 && attack.elapsed() < 60000;
    });
    QVERIFY2(longest >= 0 && longest < 1000, qPrintable(QString::number(longest)));
    // Fewer than half of the 2000 requests may have been answered.
    QVERIFY2(deafAnswered < Count / 2, qPrintable(QString::number(deafAnswered)));

    // Reading now finds only what the network held, then the end of the connection.
    deaf.socket->setReadBufferSize(0);
    QElapsedTimer drain;
    drain.start();
    // Reads for up to 20 seconds, until the server's close is seen.
    while (!deaf.closed() && drain.elapsed() < 20000) {
        deaf.read();
        QTest::qWait(5);
    }
    deaf.read();
    QVERIFY(deaf.closed());
    // The peer can only have received answers that the server logged.
    QVERIFY2(deaf.answers.size() <= deafAnswered,
             qPrintable(QStringLiteral("%1 of %2").arg(deaf.answers.size()).arg(deafAnswered)));
    QCOMPARE(fingerprint(m_database->connection()), before);
}

// Thousands of requests in one buffer are answered in time proportional to their number,
// and a customer on another connection is served meanwhile.
void TestShopServer::manyPipelinedRequestsInOneBuffer()
{
    QVERIFY(startServer());
    const QByteArray before = fingerprint(m_database->connection());
    // The honest customer logged on before the attack began.
    QVERIFY(honestRequest() >= 0);
    // 1500 requests, far more than arrive in one read, all in a single buffer.
    constexpr int Count = 1500;
    Peer pipeliner;
    pipeliner.connect();
    // Identical version checks on one connection; each must get its own answer, in order.
    pipeliner.socket->write(
        post("/", envelope(QStringLiteral("10001"), QStringLiteral("berger"))).repeated(Count));
    QElapsedTimer attack;
    attack.start();
    const qint64 longest = honestWhile([&pipeliner, &attack] {
        pipeliner.read();
        // Stops when all answers have arrived, the connection has closed, or 60 seconds have
        // passed.
        return pipeliner.answers.size() < Count && !pipeliner.closed() && attack.elapsed() < 60000;
    });
    // Exactly Count answers: no request may be dropped or answered twice.
    QCOMPARE(pipeliner.answers.size(), Count);
    for (const HttpAnswer &answer : std::as_const(pipeliner.answers))
        QCOMPARE(answer.status, 200);
    QVERIFY2(longest >= 0 && longest < 1000, qPrintable(QString::number(longest)));
    QCOMPARE(fingerprint(m_database->connection()), before);
}

// QTEST_MAIN creates the application object and runs the slots. The .moc include below is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestShopServer)
#include "tst_shopserver.moc"
