/*
 * Checks TavrinMessage, an XML envelope whose tavrin root carries version attributes and a request
 * or response type, with a content child whose value attribute holds a nested XML document as
 * escaped text. A message is either created with a type or read with fromBytes. When the bytes
 * give no acceptable tavrin root, hasRoot is false, toBytes returns empty bytes and the setters
 * show no effect. The tests cover rejected inputs such as entity declarations and deep nesting,
 * conversion to UTF-8 and the trimming of logon data. They also cover independent copies,
 * request-type names, createXmlDocument, and that toBytes matches the DOM writer byte for byte.
 */
#include "TavrinMessage.h"

#include <QDomNamedNodeMap>
#include <QTest>
#include <QTextStream>

class TestTavrinMessage : public QObject
{
    Q_OBJECT

private slots:
    void newRequestHasExactlyTheFourAttributesAndAnEmptyContent();
    void newAnswerIsMarkedAsResponse();
    void readingAnswers_data();
    void readingAnswers();
    void contentSurvivesTheRoundTrip();
    void entityIsNotSubstitutedIntoThePassword();
    void envelopeReadInAnotherEncodingIsWrittenAsUtf8();
    void setClientActsOnRequestsOnly_data();
    void setClientActsOnRequestsOnly();
    void logOnDataIsTrimmedAndCopiesAreIndependent();
    void requestTypeNames_data();
    void requestTypeNames();
    void createXmlDocumentStartsWithTheDeclaration();
    void writtenAsTheDomWriterWritesIt_data();
    void writtenAsTheDomWriterWritesIt();
};

// A new request must serialise with the UTF-8 standalone declaration and a tavrin root that has
// exactly four attributes: version 5.1, pelkoversion 1.5, shopversion 1.1 and type request. Its
// single child is a content element whose value attribute is empty.
void TestTavrinMessage::newRequestHasExactlyTheFourAttributesAndAnEmptyContent()
{
    const QByteArray bytes = TavrinMessage(TavrinMessage::Request).toBytes();
    QVERIFY2(
        bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<tavrin "),
        bytes.constData());
    // The content element stands on its own line, indented by one space, which is the layout the
    // DOM writer produces with an indent of 1.
    QVERIFY2(bytes.contains("\n <content value=\"\"/>\n"), bytes.constData());

    QDomDocument document;
    QVERIFY(document.setContent(bytes));
    const QDomElement root = document.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("tavrin"));
    const QDomNamedNodeMap attributes = root.attributes();
    QCOMPARE(attributes.count(), 4);
    QCOMPARE(root.attribute(QStringLiteral("version")), QStringLiteral("5.1"));
    QCOMPARE(root.attribute(QStringLiteral("pelkoversion")), QStringLiteral("1.5"));
    QCOMPARE(root.attribute(QStringLiteral("shopversion")), QStringLiteral("1.1"));
    QCOMPARE(root.attribute(QStringLiteral("type")), QStringLiteral("request"));

    QCOMPARE(root.childNodes().count(), 1);
    const QDomElement content = root.firstChildElement();
    QCOMPARE(content.tagName(), QStringLiteral("content"));
    QCOMPARE(content.attributes().count(), 1);
    QVERIFY(content.hasAttribute(QStringLiteral("value")));
    QVERIFY(content.attribute(QStringLiteral("value")).isEmpty());
    QVERIFY(!content.hasChildNodes());
}

// clientVersion selects one of the three version attributes. The unknown selector 7 gives 0.0, and
// an empty content value gives a null document.
void TestTavrinMessage::newAnswerIsMarkedAsResponse()
{
    const TavrinMessage answer(TavrinMessage::Response);
    QVERIFY(answer.hasRoot());
    QVERIFY(!answer.isRequest());
    QVERIFY(answer.toBytes().contains("type=\"response\""));
    QVERIFY(answer.errorMessage().isEmpty());
    QCOMPARE(answer.clientVersion(TavrinMessage::PelkoVersion), 1.5);
    QCOMPARE(answer.clientVersion(TavrinMessage::ShopVersion), 1.1);
    QCOMPARE(answer.clientVersion(TavrinMessage::ProtocolVersion), 5.1);
    QCOMPARE(answer.clientVersion(7), 0.0);
    QVERIFY(answer.content().isNull());
}

// Each row gives raw bytes and the expected root acceptance, trimmed error message, pelko version
// and content root tag. The inner value is an escaped config element that the content document
// should parse to.
void TestTavrinMessage::readingAnswers_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("hasRoot");
    QTest::addColumn<QString>("errorMessage");
    QTest::addColumn<double>("pelkoVersion");
    QTest::addColumn<QString>("contentRoot");

    const QByteArray inner = "&lt;config kurs=&quot;1&quot;/&gt;";
    QTest::addRow("empty bytes") << QByteArray() << false << QString() << 0.0 << QString();
    QTest::addRow("not XML") << QByteArray("HTTP/1.1 kaputt <") << false << QString() << 0.0
                             << QString();
    QTest::addRow("root config is no envelope")
        << QByteArray("<config errormessage=\"x\" pelkoversion=\"1.6\"><content value=\"" + inner +
                      "\"/></config>")
        << false << QString() << 0.0 << QString();
    // Root and content tag names are matched without regard to case, and the error message is
    // trimmed of its surrounding spaces.
    QTest::addRow("root in capitals")
        << QByteArray("<TAVRIN errormessage=\" Falsches Passwort \" pelkoversion=\"1.6\">"
                      "<CONTENT value=\"" +
                      inner + "\"/></TAVRIN>")
        << true << QStringLiteral("Falsches Passwort") << 1.6 << QStringLiteral("config");
    QTest::addRow("blank error message is no error")
        << QByteArray("<tavrin errormessage=\"   \" pelkoversion=\"2.0\"><content value=\"" +
                      inner + "\"/></tavrin>")
        << true << QString() << 2.0 << QStringLiteral("config");
    // Only the first child element is taken as content, so a content element that comes later
    // gives no content.
    QTest::addRow("first child other than content")
        << QByteArray("<tavrin><hinweis/><content value=\"" + inner + "\"/></tavrin>") << true
        << QString() << 0.0 << QString();
    // The version text 1,6 uses a comma and is expected to read as 0.0. The unparsable value also
    // leaves the content empty.
    QTest::addRow("content value not XML")
        << QByteArray("<tavrin pelkoversion=\"1,6\"><content value=\"kein &lt;xml\"/></tavrin>")
        << true << QString() << 0.0 << QString();
    QTest::addRow("no version") << QByteArray("<tavrin><content/></tavrin>") << true << QString()
                                << 0.0 << QString();
    // Non-finite versions such as nan and inf are reported as 0.0, while the content is still
    // read.
    QTest::addRow("version not a number")
        << QByteArray("<tavrin pelkoversion=\"nan\"><content value=\"" + inner + "\"/></tavrin>")
        << true << QString() << 0.0 << QStringLiteral("config");
    QTest::addRow("version infinite")
        << QByteArray("<tavrin pelkoversion=\"inf\"><content value=\"" + inner + "\"/></tavrin>")
        << true << QString() << 0.0 << QStringLiteral("config");
    // Found by fuzzing: the reader took the name, but refused it once written back.
    QTest::addRow("processing instruction with an invalid name")
        << QByteArray("<?xl`vmers?>\n<tavrin pelkoversion=\"1.6\">\n<content value=\"" + inner +
                      "\"/>\n</tavrin>")
        << false << QString() << 0.0 << QString();
    // A document type that declares an entity makes the whole envelope rejected, not just the
    // attribute that uses it.
    QTest::addRow("document type with an entity")
        << QByteArray("<!DOCTYPE tavrin [<!ENTITY f \"Fehler\">]><tavrin errormessage=\"&f;\" "
                      "pelkoversion=\"1.6\"><content value=\"" +
                      inner + "\"/></tavrin>")
        << false << QString() << 0.0 << QString();
    // Nesting 100000 levels deep has to be rejected instead of being parsed.
    QTest::addRow("nesting beyond the limit")
        << QByteArray("<tavrin pelkoversion=\"1.6\">" + QByteArray("<x>").repeated(100000) +
                      "</tavrin>")
        << false << QString() << 0.0 << QString();
    // Here the envelope itself is accepted. Only the nested content is refused because of its
    // document type, so the version is still read while the content stays empty.
    QTest::addRow("content with a document type")
        << QByteArray("<tavrin pelkoversion=\"1.6\"><content value=\"&lt;!DOCTYPE config [&lt;!"
                      "ENTITY k &quot;2&quot;&gt;]&gt;&lt;config kurs=&quot;&amp;k;&quot;/&gt;\"/>"
                      "</tavrin>")
        << true << QString() << 1.6 << QString();
}

void TestTavrinMessage::readingAnswers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, hasRoot);
    QFETCH(QString, errorMessage);
    QFETCH(double, pelkoVersion);
    QFETCH(QString, contentRoot);

    const TavrinMessage answer = TavrinMessage::fromBytes(bytes);
    QCOMPARE(answer.hasRoot(), hasRoot);
    QCOMPARE(answer.errorMessage(), errorMessage);
    QCOMPARE(answer.clientVersion(), pelkoVersion);
    // The document element of a null document has an empty tag name, so an empty contentRoot means
    // that no content was read.
    QCOMPARE(answer.content().documentElement().tagName(), contentRoot);
    // A rejected message must not write anything back.
    if (!hasRoot)
        QVERIFY(answer.toBytes().isEmpty());
}

// Quotes, angle brackets, ampersands, newlines, tabs and non-ASCII text go into both an attribute
// and a text node of the inner document. That document is escaped once more into the value
// attribute, and the round trip must restore it exactly, checked both field by field and as
// serialised text with an indent of 1.
void TestTavrinMessage::contentSurvivesTheRoundTrip()
{
    QDomDocument inner = createXmlDocument(QStringLiteral("artikelanfragen"));
    QDomElement query = inner.createElement(QStringLiteral("anfrage"));
    const QString awkward = QStringLiteral("Zitat \"doppelt\" und 'einfach', a < b & c > d\n"
                                           "zweite Zeile\tmit Tab, Umlaute äöüß €");
    query.setAttribute(QStringLiteral("text"), awkward);
    query.appendChild(inner.createTextNode(awkward));
    inner.documentElement().appendChild(query);

    TavrinMessage request;
    request.setContent(inner);
    const TavrinMessage received = TavrinMessage::fromBytes(request.toBytes());
    const QDomDocument back = received.content();
    const QDomElement backQuery = back.documentElement().firstChildElement();
    QCOMPARE(backQuery.attribute(QStringLiteral("text")), awkward);
    QCOMPARE(backQuery.text(), awkward);
    QString written;
    QTextStream writtenStream(&written);
    inner.documentElement().save(writtenStream, 1);
    QString read;
    QTextStream readStream(&read);
    back.documentElement().save(readStream, 1);
    QCOMPARE(read, written);
}

// Because the entity declaration makes the envelope rejected, the declared value can never reach
// the password. Username and password both read back empty.
void TestTavrinMessage::entityIsNotSubstitutedIntoThePassword()
{
    const QByteArray request =
        "<?xml version=\"1.0\"?><!DOCTYPE tavrin [<!ENTITY pw \"berger\">]><tavrin "
        "type=\"request\" username=\"10001\" password=\"&pw;\"><content value=\"\"/></tavrin>";
    const TavrinMessage read = TavrinMessage::fromBytes(request);
    QVERIFY(!read.hasRoot());
    QVERIFY(read.password().isEmpty());
    QVERIFY(read.username().isEmpty());
}

// Bytes declared as ISO-8859-1 are decoded on reading. toBytes then writes a UTF-8 declaration
// with no trace of the old encoding, and reading that output again gives the same text.
void TestTavrinMessage::envelopeReadInAnotherEncodingIsWrittenAsUtf8()
{
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<tavrin "
                              "errormessage=\"Gr\xfc\xdf"
                              "e\"><content value=\"\"/></tavrin>";
    const TavrinMessage read = TavrinMessage::fromBytes(latin1);
    QCOMPARE(read.errorMessage(), QStringLiteral("Grüße"));
    const QByteArray written = read.toBytes();
    QVERIFY2(written.startsWith("<?xml ") && written.contains("encoding=\"UTF-8\"?>") &&
                 !written.contains("ISO-8859-1"),
             written.constData());
    QCOMPARE(TavrinMessage::fromBytes(written).errorMessage(), QStringLiteral("Grüße"));
}

// setClient writes a client name only on a request: pelko, shop or kalvus. The unknown code 4
// writes nothing, and so does a response. The type attribute is compared without regard to case,
// and a missing type counts as a response.
void TestTavrinMessage::setClientActsOnRequestsOnly_data()
{
    QTest::addColumn<QByteArray>("envelope");
    QTest::addColumn<TavrinClientType>("clientType");
    QTest::addColumn<QString>("client");

    const QByteArray request = TavrinMessage(TavrinMessage::Request).toBytes();
    const QByteArray answer = TavrinMessage(TavrinMessage::Response).toBytes();
    QTest::addRow("pelko") << request << (TavrinClientType::Pelko) << QStringLiteral("pelko");
    QTest::addRow("shop") << request << (TavrinClientType::Shop) << QStringLiteral("shop");
    QTest::addRow("kalvus") << request << (TavrinClientType::Kalvus) << QStringLiteral("kalvus");
    QTest::addRow("unknown code") << request << TavrinClientType(4) << QString();
    QTest::addRow("answer") << answer << (TavrinClientType::Pelko) << QString();
    QTest::addRow("type in capitals") << QByteArray("<tavrin type=\"REQUEST\"><content/></tavrin>")
                                      << (TavrinClientType::Pelko) << QStringLiteral("pelko");
    QTest::addRow("no type counts as answer")
        << QByteArray("<tavrin><content/></tavrin>") << (TavrinClientType::Pelko) << QString();
}

void TestTavrinMessage::setClientActsOnRequestsOnly()
{
    QFETCH(QByteArray, envelope);
    QFETCH(TavrinClientType, clientType);
    QFETCH(QString, client);

    TavrinMessage message = TavrinMessage::fromBytes(envelope);
    message.setClient(clientType);
    QCOMPARE(message.client(), client);
    // The client attribute must also survive serialisation and a fresh read.
    QCOMPARE(TavrinMessage::fromBytes(message.toBytes()).client(), client);
}

// The username and password setters trim surrounding whitespace, including tabs. Changing a copy
// must leave the original untouched, and on a rootless message the setters change nothing and
// toBytes stays empty.
void TestTavrinMessage::logOnDataIsTrimmedAndCopiesAreIndependent()
{
    TavrinMessage request;
    request.setUsername(QStringLiteral(" 10001\t"));
    request.setPassword(QStringLiteral("  geheim "));
    QCOMPARE(request.username(), QStringLiteral("10001"));
    QCOMPARE(request.password(), QStringLiteral("geheim"));

    TavrinMessage copy = request;
    copy.setUsername(QStringLiteral("10002"));
    copy.setContent(createXmlDocument(QStringLiteral("auftragsanfragen")));
    QCOMPARE(request.username(), QStringLiteral("10001"));
    QVERIFY(request.content().isNull());
    QCOMPARE(copy.content().documentElement().tagName(), QStringLiteral("auftragsanfragen"));

    TavrinMessage rootless = TavrinMessage::fromBytes("kaputt");
    rootless.setUsername(QStringLiteral("1"));
    rootless.setClient(TavrinClientType::Pelko);
    rootless.setContent(createXmlDocument(QStringLiteral("x")));
    QVERIFY(!rootless.hasRoot());
    QVERIFY(rootless.toBytes().isEmpty());
}

// requestTypeName maps the codes 0 to 10 to their element names. Code -1, used for the update
// check, and any code outside that range give an empty string.
void TestTavrinMessage::requestTypeNames_data()
{
    QTest::addColumn<TavrinRequestType>("type");
    QTest::addColumn<QString>("name");
    QTest::addRow("update check") << TavrinRequestType(-1) << QString();
    QTest::addRow("config") << TavrinRequestType(0) << QStringLiteral("config");
    QTest::addRow("artikelanfrage") << TavrinRequestType(1) << QStringLiteral("artikelanfrage");
    QTest::addRow("angebotsauftrag") << TavrinRequestType(2) << QStringLiteral("angebotsauftrag");
    QTest::addRow("bestellungsauftrag")
        << TavrinRequestType(3) << QStringLiteral("bestellungsauftrag");
    QTest::addRow("auftragsanfrage") << TavrinRequestType(4) << QStringLiteral("auftragsanfrage");
    QTest::addRow("auftragsdeaktivierung")
        << TavrinRequestType(5) << QStringLiteral("auftragsdeaktivierung");
    QTest::addRow("auftragskonvertierung")
        << TavrinRequestType(6) << QStringLiteral("auftragskonvertierung");
    QTest::addRow("auftragskundenwechsel")
        << TavrinRequestType(7) << QStringLiteral("auftragskundenwechsel");
    QTest::addRow("createwebkunde") << TavrinRequestType(8) << QStringLiteral("createwebkunde");
    QTest::addRow("updatewebkunde") << TavrinRequestType(9) << QStringLiteral("updatewebkunde");
    QTest::addRow("zugangsdaten") << TavrinRequestType(10) << QStringLiteral("zugangsdaten");
    QTest::addRow("unknown") << TavrinRequestType(11) << QString();
    QTest::addRow("negative") << TavrinRequestType(-2) << QString();
}

void TestTavrinMessage::requestTypeNames()
{
    QFETCH(TavrinRequestType, type);
    QFETCH(QString, name);
    QCOMPARE(requestTypeName(type), name);
}

// With an empty name, createXmlDocument gives a document holding only the declaration and no root
// element. With a name, it adds an empty root element of that name.
void TestTavrinMessage::createXmlDocumentStartsWithTheDeclaration()
{
    const QString declaration =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
    QCOMPARE(createXmlDocument(QString()).toString(1), declaration);
    QVERIFY(createXmlDocument(QString()).documentElement().isNull());
    QCOMPARE(createXmlDocument(QStringLiteral("auftrag")).toString(1),
             declaration + QStringLiteral("<auftrag/>\n"));
}

// Each row reads an envelope, optionally replaces the password and the content, and expects
// toBytes to equal QDomDocument::toByteArray(1). The rows include characters the writer must
// escape, including a CDATA end sequence, characters beyond the basic plane and single-quoted
// input. They also include envelopes with extra children, text or comments, which are still
// accepted.
void TestTavrinMessage::writtenAsTheDomWriterWritesIt_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("content");

    const QByteArray request = TavrinMessage(TavrinMessage::Request).toBytes();
    QTest::addRow("new request") << request << QString() << QString();
    QTest::addRow("characters to escape")
        << request << QStringLiteral("a\"<>&\t\n\r]]>x]>") << QStringLiteral("<r a=\"1 ]]> 2\"/>");
    QTest::addRow("umlauts and more than the basic plane")
        << request << QStringLiteral("Grüße \U0001F600") << QStringLiteral("<r>ä</r>");
    QTest::addRow("answer with an error")
        << QByteArray("<?xml version='1.0'?><tavrin type='response' errormessage='Fehler &amp; "
                      "&quot;Text&quot;'><content value='&lt;x/&gt;'/></tavrin>")
        << QString() << QString();
    QTest::addRow("no declaration, no content")
        << QByteArray("<tavrin type=\"request\"/>") << QStringLiteral("p") << QString();
    QTest::addRow("two children") << QByteArray("<tavrin><content value=\"\"/><mehr/></tavrin>")
                                  << QString() << QString();
    QTest::addRow("content with a child")
        << QByteArray("<tavrin><content value=\"\"><x/></content></tavrin>") << QString()
        << QString();
    QTest::addRow("text in the root")
        << QByteArray("<tavrin>Text<content/></tavrin>") << QString() << QString();
    QTest::addRow("comment before the root")
        << QByteArray("<!-- c --><tavrin><content/></tavrin>") << QString() << QString();
}

void TestTavrinMessage::writtenAsTheDomWriterWritesIt()
{
    QFETCH(QByteArray, received);
    QFETCH(QString, password);
    QFETCH(QString, content);

    TavrinMessage message = TavrinMessage::fromBytes(received);
    QVERIFY(message.hasRoot());
    // An empty column means the field is left as it was read, so these rows check the unmodified
    // envelope.
    if (!password.isEmpty())
        message.setPassword(password);
    if (!content.isEmpty()) {
        QDomDocument inner;
        QVERIFY(inner.setContent(content));
        message.setContent(inner);
    }
    // Attribute order and escaping as the DOM writer has them, byte for byte.
    QCOMPARE(message.toBytes(), message.document().toByteArray(1));
}

// QTEST_MAIN provides main(), and the moc include compiles the meta-object code for the test class
// declared in this source file.
QTEST_MAIN(TestTavrinMessage)
#include "tst_tavrinmessage.moc"
