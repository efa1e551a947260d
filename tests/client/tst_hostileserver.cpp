/*
 * Runs PelkoConnector::send() against RawHttpPeer, a local peer that misbehaves in one chosen way
 * per data row, and checks the result, the error box, the time taken and the content that was
 * read. initTestCase points the connector's current connection at the peer once. Each row sets the
 * peer's behaviour, answer and delay and the connector's time-out, and cleanup restores the
 * defaults because the peer and the time-out are shared by all rows. DialogAnswerer answers boxes
 * in place of the user, and each row states whether one box is expected.
 */
#include "DialogAnswerer.h"
#include "PelkoConnector.h"
#include "RawHttpPeer.h"
#include "TavrinConfig.h"
#include "TestEnvironment.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

// Ten entities, each ten times the one before, substituted into the error message.
QByteArray entityBomb()
{
    // e0 is a three-byte text and each later entity refers to the one before ten times. So e1
    // expands to 30 bytes, e2 to 300, and e9, which the error message uses, to 10^9 copies of the
    // text, about 3 GB.
    QByteArray declarations = "<!ENTITY e0 \"lol\">";
    for (int i = 1; i < 10; ++i) {
        declarations += "<!ENTITY e" + QByteArray::number(i) + " \"";
        for (int j = 0; j < 10; ++j)
            declarations += "&e" + QByteArray::number(i - 1) + ';';
        declarations += "\">";
    }
    // The escaped config content is well formed, yet the row still expects no content and no box,
    // because the envelope's header carries the bomb.
    return "<?xml version=\"1.0\"?><!DOCTYPE tavrin [" + declarations +
           "]><tavrin errormessage=\"&e9;\"><content value=\"&lt;config/&gt;\"/></tavrin>";
}

// A proper answer envelope whose config content names a firm, so the well-formed row can read that
// value back through TavrinConfig.
QByteArray configAnswer()
{
    TavrinMessage answer(TavrinMessage::Response);
    TavrinConfig config;
    config.setFirma(QStringLiteral("Hallberg"));
    answer.setContent(config.toDocument());
    return answer.toBytes();
}

// The box text for an error the server reports; %1 takes the message from the envelope's
// errormessage attribute.
const QString Shown = QStringLiteral("Folgender Fehler wurde vom Server gemeldet:<br>%1");

} // namespace

// The client facing a broken or hostile shop server: every answer ends in the message that
// fits it or in an answer without content, within the time-out and the answer size limit.
class TestHostileServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void answers_data();
    void answers();

private:
    // One peer serves every row: it listens from initTestCase on, and the rows only change what it
    // does.
    RawHttpPeer m_peer;
};

void TestHostileServer::initTestCase()
{
    QVERIFY2(m_peer.listen(), qPrintable(m_peer.errorString()));
    ServerConnection connection;
    connection.server = TestEnvironment::loopbackHost();
    connection.kundennummer = 10001;
    connection.passwort = QStringLiteral("berger");
    // Set on the connector directly rather than through the settings, so the connectors built in
    // answers() talk to this peer.
    PelkoConnector::setCurrentConnection(connection);
}

void TestHostileServer::cleanup()
{
    // The time-out is a static of PelkoConnector, so a short one left behind by a stalling row
    // would cut the next row short.
    PelkoConnector::setTimeoutMs(PelkoConnector::DefaultTimeoutMs);
    m_peer.setBehaviour(RawHttpPeer::Behaviour::Answer);
    // Cleared between rows so that the requestCount() check in answers() sees only this row's
    // request.
    m_peer.clear();
}

void TestHostileServer::answers_data()
{
    QTest::addColumn<RawHttpPeer::Behaviour>("behaviour");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<bool>("sent");
    // The text of the error box; empty when none may appear.
    QTest::addColumn<QString>("box");
    // The root of the answer's content; empty when the caller must find no content.
    QTest::addColumn<QString>("contentRoot");

    using B = RawHttpPeer::Behaviour;
    const QByteArray good = configAnswer();
    // Rows where the peer stalls use this shorter time-out to keep the run short. answers() sets a
    // delayed answer to come 2000 ms after it.
    const int shortTimeout = 2000;
    const int longTimeout = PelkoConnector::DefaultTimeoutMs;

    QTest::addRow("well-formed answer")
        << B::Answer << 200 << good << longTimeout << true << QString() << QStringLiteral("config");
    QTest::addRow("truncated body") << B::TruncatedBody << 200 << good << longTimeout << false
                                    << QStringLiteral("Falsche Sendelänge") << QString();
    QTest::addRow("connection reset mid-answer")
        << B::ResetMidAnswer << 200 << good << longTimeout << false
        << QStringLiteral("Unerwarteter Kommunikationsabbruch") << QString();
    QTest::addRow("connection closed before the answer")
        << B::DropAfterRequest << 200 << good << longTimeout << false
        << QStringLiteral("Unerwarteter Kommunikationsabbruch") << QString();
    // The body is left empty because the peer produces the endless body itself; the row expects
    // the size-limit box.
    QTest::addRow("body that never ends")
        << B::EndlessBody << 200 << QByteArray() << longTimeout << false
        << QStringLiteral("Die Antwort des Servers ist zu groß und wurde nicht angenommen.")
        << QString();
    // Only the announced length is huge, yet it is expected to get the same size-limit box as a
    // body that really grows.
    QTest::addRow("body of 2 GiB announced")
        << B::HugeAnnouncement << 200 << good << longTimeout << false
        << QStringLiteral("Die Antwort des Servers ist zu groß und wurde nicht angenommen.")
        << QString();
    // Neither of these two rows shows a box or yields content. Only the time-out ends them, and
    // the timing check in answers() holds that bound.
    QTest::addRow("body trickling without end")
        << B::TrickleBody << 200 << good << shortTimeout << false << QString() << QString();
    QTest::addRow("answer after the time-out")
        << B::LateAnswer << 200 << good << shortTimeout << false << QString() << QString();
    QTest::addRow("garbage instead of a status line")
        << B::GarbageStatusLine << 200 << good << longTimeout << false
        << QStringLiteral("Fehlerhafte Antwort vom Server") << QString();
    // A server error page without an envelope still lets send() return true, with no box and no
    // content.
    QTest::addRow("HTTP 500 with a page")
        << B::Answer << 500 << QByteArray("<html><body>Internal Server Error</body></html>")
        << longTimeout << true << QString() << QString();
    QTest::addRow("HTTP 500 with an error envelope")
        << B::Answer << 500
        << QByteArray("<tavrin errormessage=\"Datenbank nicht erreichbar\"><content "
                      "value=\"\"/></tavrin>")
        << longTimeout << false << Shown.arg(QStringLiteral("Datenbank nicht erreichbar"))
        << QString();
    // 200000 opening and 200000 closing tags, about 1.4 MB in all, well inside an envelope root.
    QTest::addRow("nesting bomb") << B::Answer << 200
                                  << QByteArray("<tavrin>" + QByteArray("<a>").repeated(200000) +
                                                QByteArray("</a>").repeated(200000) + "</tavrin>")
                                  << longTimeout << true << QString() << QString();
    QTest::addRow("entity expansion")
        << B::Answer << 200 << entityBomb() << longTimeout << true << QString() << QString();
    // The escaped content declares its own entity and uses it in the firm attribute; the row
    // expects no content at all instead of an expanded value.
    QTest::addRow("entity declared for the content")
        << B::Answer << 200
        << QByteArray("<tavrin><content value=\"&lt;!DOCTYPE config [&lt;!ENTITY f "
                      "&quot;Hallberg&quot;&gt;]&gt;&lt;config firma=&quot;&amp;f;&quot;/&gt;\"/>"
                      "</tavrin>")
        << longTimeout << true << QString() << QString();
    // 1000 escaped opening tags that are never closed; the row expects no content.
    QTest::addRow("content nested beyond the limit")
        << B::Answer << 200
        << QByteArray("<tavrin><content value=\"" + QByteArray("&lt;a&gt;").repeated(1000) +
                      "\"/></tavrin>")
        << longTimeout << true << QString() << QString();
    // An errormessage on a root other than tavrin is expected to give neither a box nor content.
    QTest::addRow("wrong root") << B::Answer << 200
                                << QByteArray("<config errormessage=\"x\"><content value=\"&lt;"
                                              "config/&gt;\"/></config>")
                                << longTimeout << true << QString() << QString();
    // The envelope hands on content of any root; checking that it is a config is left to the
    // caller.
    QTest::addRow("content of another kind")
        << B::Answer << 200 << QByteArray("<tavrin><content value=\"&lt;artikel/&gt;\"/></tavrin>")
        << longTimeout << true << QString() << QStringLiteral("artikel");
    // The same bytes without an encoding declaration give no box, unlike the declared row below,
    // whose box shows the decoded text.
    QTest::addRow("bytes that are not UTF-8") << B::Answer << 200
                                              << QByteArray("<tavrin errormessage=\"Gr\xfc\xdf"
                                                            "e\"><content value=\"\"/></tavrin>")
                                              << longTimeout << true << QString() << QString();
    QTest::addRow("ISO-8859-1, declared")
        << B::Answer << 200
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><tavrin errormessage=\"Gr"
                      "\xfc\xdf"
                      "e\"><content value=\"\"/></tavrin>")
        << longTimeout << false << Shown.arg(QStringLiteral("Grüße")) << QString();
    // An empty body with status 200 still makes send() return true, with no content.
    QTest::addRow("empty body") << B::Answer << 200 << QByteArray() << longTimeout << true
                                << QString() << QString();
}

void TestHostileServer::answers()
{
    QFETCH(RawHttpPeer::Behaviour, behaviour);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, timeoutMs);
    QFETCH(bool, sent);
    QFETCH(QString, box);
    QFETCH(QString, contentRoot);

    m_peer.setBehaviour(behaviour);
    m_peer.setAnswer(status, body);
    // A delayed answer comes 2000 ms past the time-out, for example at 4000 ms in the 2000 ms
    // rows, so it can only arrive after the connector has given up.
    m_peer.setAnswerDelay(timeoutMs + 2000);
    PelkoConnector::setTimeoutMs(timeoutMs);

    DialogAnswerer answers;
    // A box is registered only when the row names its text, so rows with an empty box column
    // expect none to appear.
    if (!box.isEmpty())
        answers.expectMessageBox(0);
    // An empty request message, because the config request carries no content of its own.
    PelkoConnector connector{TavrinMessage()};
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(connector.send(TavrinRequestType::Config), sent);
    // However the server misbehaves, the send ends by the time-out at the latest (with room
    // for a loaded machine), never later.
    QVERIFY2(timer.elapsed() < timeoutMs + 20000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(answers.allAnswered());
    if (!box.isEmpty())
        QCOMPARE(answers.lastText(), box);
    // Exactly one request even in rows where the connection broke, so the connector did not send
    // the request again.
    QCOMPARE(m_peer.requestCount(), 1);

    // With no content the document is null and its root's tag name is empty, so an empty
    // contentRoot column checks that nothing was read.
    const QDomDocument content = connector.response().content();
    QCOMPARE(content.documentElement().tagName(), contentRoot);
    // Only the well-formed row carries the firm that configAnswer() set.
    if (contentRoot == QLatin1String("config"))
        QCOMPARE(TavrinConfig(content).firma(), QStringLiteral("Hallberg"));
}

QTEST_MAIN(TestHostileServer)
#include "tst_hostileserver.moc"
