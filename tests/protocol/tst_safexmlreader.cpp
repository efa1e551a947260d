#include "SafeXmlReader.h"

#include <QTest>

namespace {

QByteArray nested(int depth)
{
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

// Ten entities, each ten times the one before: a few hundred bytes that a parser expanding
// entities turns into 10^10 characters.
QByteArray entityBomb()
{
    QByteArray declarations = "<!ENTITY e0 \"lol\">";
    for (int i = 1; i < 10; ++i) {
        declarations += "<!ENTITY e" + QByteArray::number(i) + " \"";
        for (int j = 0; j < 10; ++j)
            declarations += "&e" + QByteArray::number(i - 1) + ';';
        declarations += "\">";
    }
    return "<?xml version=\"1.0\"?><!DOCTYPE t [" + declarations + "]><t a=\"&e9;\">&e9;</t>";
}

QByteArray withAttributes(int count)
{
    QByteArray element = "<t";
    for (int i = 0; i < count; ++i)
        element += " a" + QByteArray::number(i) + "=\"x>y\"";
    return element + "/>";
}

QByteArray utf16(const QByteArray &text)
{
    const QString decoded = QString::fromUtf8(text);
    return QByteArray(reinterpret_cast<const char *>(decoded.utf16()), decoded.size() * 2);
}

} // namespace

class TestSafeXmlReader : public QObject
{
    Q_OBJECT

private slots:
    void refusals_data();
    void refusals();
    void depthBombIsGivenUpAtTheLimit();
    void inputLargerThanTheLimitIsNotRead();
    void treeAsTheDomParserBuildsIt_data();
    void treeAsTheDomParserBuildsIt();
};

void TestSafeXmlReader::refusals_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<SafeXmlReader::Refusal>("refusal");

    using R = SafeXmlReader::Refusal;
    QTest::addRow("plain document")
        << QByteArray("<?xml version=\"1.0\"?><t a=\"1\"><u/></t>") << R::None;
    QTest::addRow("predefined entities and character references")
        << QByteArray("<t a=\"&amp;&lt;&gt;&quot;&apos;&#x41;&#66;\">&amp;</t>") << R::None;
    QTest::addRow("as deep as allowed") << nested(SafeXmlReader::MaxDepth) << R::None;
    QTest::addRow("one level too deep") << nested(SafeXmlReader::MaxDepth + 1) << R::TooDeep;
    QTest::addRow("as many attributes as allowed")
        << withAttributes(SafeXmlReader::MaxAttributes) << R::None;
    QTest::addRow("one attribute too many")
        << withAttributes(SafeXmlReader::MaxAttributes + 1) << R::TooManyAttributes;
    QTest::addRow("attributes and signs in comments, sections and values do not count")
        << "<t a=\"" + QByteArray(1000, '=') + "\"><!--" + withAttributes(1000) + "--><![CDATA[" +
               withAttributes(1000) + "]]><?pi " + withAttributes(1000) + "?>= = =</t>"
        << R::None;
    QTest::addRow("UTF-16") << utf16("<t a=\"Grüße\"/>") << R::None;
    QTest::addRow("UTF-16, one attribute too many")
        << utf16("<!-- ' -->" + withAttributes(SafeXmlReader::MaxAttributes + 1))
        << R::TooManyAttributes;
    QTest::addRow("encoding without ASCII markup")
        << QByteArray("<?xml version=\"1.0\" encoding=\"IBM037\"?><t/>") << R::NotWellFormed;
    QTest::addRow("document type") << QByteArray("<!DOCTYPE t><t/>") << R::DocumentType;
    QTest::addRow("entity declared in the document type")
        << QByteArray("<!DOCTYPE t [<!ENTITY pw \"berger\">]><t password=\"&pw;\"/>")
        << R::DocumentType;
    QTest::addRow("external entity")
        << QByteArray("<!DOCTYPE t [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><t>&x;</t>")
        << R::DocumentType;
    QTest::addRow("entity expansion bomb") << entityBomb() << R::DocumentType;
    QTest::addRow("document type after the root started")
        << QByteArray("<artikel id=\"5\"><!DOCTYPE x></artikel>") << R::DocumentType;
    QTest::addRow("undeclared entity") << QByteArray("<t a=\"&pw;\"/>") << R::NotWellFormed;
    QTest::addRow("not well-formed") << QByteArray("<t><u></t>") << R::NotWellFormed;
    QTest::addRow("processing instruction") << QByteArray("<?pelko-1.x data?><t/>") << R::None;
    QTest::addRow("processing instruction with an invalid name")
        << QByteArray("<?xl`vmers?>\n<t/>") << R::NotWellFormed;
    QTest::addRow("empty") << QByteArray() << R::NotWellFormed;
    QTest::addRow("not UTF-8 without a declaration") << QByteArray("<t a=\"Gr\xfc\xdf"
                                                                   "e\"/>")
                                                     << R::NotWellFormed;
}

void TestSafeXmlReader::refusals()
{
    QFETCH(QByteArray, input);
    QFETCH(SafeXmlReader::Refusal, refusal);

    SafeXmlReader reader(input);
    while (!reader.atEnd())
        reader.readNext();
    QCOMPARE(reader.refusal(), refusal);
    QCOMPARE(reader.hasError(), refusal != SafeXmlReader::Refusal::None);

    // The tree readers get the same verdict, from bytes and from text.
    SafeXmlReader::Refusal fromBytes = SafeXmlReader::Refusal::None;
    QCOMPARE(SafeXmlReader::document(input, &fromBytes).isNull(),
             refusal != SafeXmlReader::Refusal::None);
    QCOMPARE(fromBytes, refusal);
    if (refusal != SafeXmlReader::Refusal::NotWellFormed && !input.contains('\0')) {
        SafeXmlReader::Refusal fromText = SafeXmlReader::Refusal::None;
        QCOMPARE(SafeXmlReader::document(QString::fromUtf8(input), &fromText).isNull(),
                 refusal != SafeXmlReader::Refusal::None);
        QCOMPARE(fromText, refusal);
    }
}

void TestSafeXmlReader::depthBombIsGivenUpAtTheLimit()
{
    // 200,000 levels: reading stops right after the level beyond the limit instead of
    // working through the whole bomb.
    const QByteArray bomb = nested(200000);
    SafeXmlReader reader(bomb);
    while (!reader.atEnd())
        reader.readNext();
    QCOMPARE(reader.refusal(), SafeXmlReader::Refusal::TooDeep);
    QCOMPARE(reader.depth(), SafeXmlReader::MaxDepth + 1);
    QVERIFY(reader.characterOffset() <= 3 * (SafeXmlReader::MaxDepth + 1));
    QVERIFY(SafeXmlReader::document(bomb).isNull());
}

void TestSafeXmlReader::inputLargerThanTheLimitIsNotRead()
{
    const QByteArray large = "<t>" + QByteArray(SafeXmlReader::MaxSize - 6, 'x') + "</t>";
    SafeXmlReader reader(large);
    QVERIFY(reader.hasError());
    QCOMPARE(reader.readNext(), QXmlStreamReader::Invalid);
    QCOMPARE(reader.refusal(), SafeXmlReader::Refusal::TooLarge);
    QCOMPARE(reader.characterOffset(), 0);
}

void TestSafeXmlReader::treeAsTheDomParserBuildsIt_data()
{
    QTest::addColumn<QByteArray>("input");

    QTest::addRow("envelope with declaration and indentation")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<tavrin version=\"5.1\" type=\"response\">\n <content value=\"&lt;a "
                      "b=&quot;1&amp;amp;2&quot;/&gt;&#xa;\"/>\n</tavrin>\n");
    QTest::addRow("declaration in single quotes, no encoding")
        << QByteArray("<?xml version='1.0'?><t/>");
    QTest::addRow("declared Latin-1, not standalone")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"no\"?>"
                      "<t a=\"Gr\xfc\xdf"
                      "e\"/>");
    QTest::addRow("no declaration, prefixed names")
        << QByteArray("<a:t a:x=\"1\" xmlns:a=\"urn:a\"><u/><u y=\"\"/></a:t>");
    QTest::addRow("nested elements") << QByteArray("<a><b><c d=\"e\"/></b><b/></a>");
    // Other nodes leave the tree to the DOM parser.
    QTest::addRow("text") << QByteArray("<a> x <b>y</b></a>");
    QTest::addRow("blank CDATA section") << QByteArray("<a><![CDATA[ ]]></a>");
    QTest::addRow("comment after elements") << QByteArray("<a><b/><!-- c --></a>");
    QTest::addRow("processing instruction") << QByteArray("<?pelko data?><a/>");
}

void TestSafeXmlReader::treeAsTheDomParserBuildsIt()
{
    QFETCH(QByteArray, input);

    QDomDocument expected;
    QVERIFY(expected.setContent(input));
    QCOMPARE(SafeXmlReader::document(input).toString(1), expected.toString(1));
    const QString text = QString::fromLatin1(input);
    QDomDocument expectedFromText;
    QVERIFY(expectedFromText.setContent(text));
    QCOMPARE(SafeXmlReader::document(text).toString(1), expectedFromText.toString(1));
}

QTEST_GUILESS_MAIN(TestSafeXmlReader)
#include "tst_safexmlreader.moc"
