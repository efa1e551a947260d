/*
 * Tests SafeXmlReader in four ways: by the Refusal it reports, token by token against
 * QXmlStreamReader, by the trees it builds compared with QDomDocument's, and across byte
 * encodings. The helpers in the anonymous namespace build the inputs: deep nesting, an entity
 * bomb, many attributes, UTF-16 without a byte order mark and encodings with one. Each check pairs
 * a _data slot that adds rows with a slot that fetches them, and QtTest runs the slot once per
 * row. The tokens helper turns any reader into comparable text lines, so the stream reader's own
 * output serves as the expected result for ours.
 */
#include "SafeXmlReader.h"

#include <QStringConverter>
#include <QTest>

namespace {

// Builds depth opening tags and then depth closing ones, so nested(2) is <a><a></a></a>; the input
// costs seven bytes per level.
QByteArray nested(int depth)
{
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

// Ten entities, each ten times the one before: a few hundred bytes that a parser expanding
// entities turns into 10^10 characters.
QByteArray entityBomb()
{
    // e0 is the only entity written out literally; every later one refers to the entity before it.
    QByteArray declarations = "<!ENTITY e0 \"lol\">";
    // Each entity ei, for i from 1 to 9, is ten references to e(i-1), so e9 stands for 10^9 copies
    // of the three letters of e0.
    for (int i = 1; i < 10; ++i) {
        declarations += "<!ENTITY e" + QByteArray::number(i) + " \"";
        for (int j = 0; j < 10; ++j)
            declarations += "&e" + QByteArray::number(i - 1) + ';';
        declarations += "\">";
    }
    // e9 is used both in an attribute value and in text, so a parser expands it in either place.
    return "<?xml version=\"1.0\"?><!DOCTYPE t [" + declarations + "]><t a=\"&e9;\">&e9;</t>";
}

// Writes count attributes a0, a1 and so on, each with the value x>y; withAttributes(2) is <t
// a0="x>y" a1="x>y"/>, so a > inside the quotes must not end the tag.
QByteArray withAttributes(int count)
{
    QByteArray element = "<t";
    for (int i = 0; i < count; ++i)
        element += " a" + QByteArray::number(i) + "=\"x>y\"";
    return element + "/>";
}

// Re-encodes UTF-8 text as UTF-16 with no byte order mark.
QByteArray utf16(const QByteArray &text)
{
    const QString decoded = QString::fromUtf8(text);
    // The bytes of QString's UTF-16 code units are copied as they lie in memory, so they come out
    // in the host's byte order, two bytes per code unit.
    return QByteArray(reinterpret_cast<const char *>(decoded.utf16()), decoded.size() * 2);
}

// Unlike utf16, the WriteBom flag puts a byte order mark in front, so each result starts with the
// mark of the chosen encoding.
QByteArray encoded(QStringConverter::Encoding encoding, const QByteArray &utf8)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(QString::fromUtf8(utf8));
}

// The tokens of a reader, one line each, with everything the callers look at; adjacent
// characters outside CDATA sections joined, as the stream reader may hand text over in pieces.
template<typename Reader>
QStringList tokens(Reader &reader)
{
    QStringList lines;
    QString text;
    bool inText = false;
    // blank stays true only while every merged piece is whitespace, and each new run starts it at
    // true again.
    bool blank = true;
    // Writes a pending text run as one line and resets the run; it is called before every other
    // token and once after the loop, so a run at the very end is not lost.
    const auto endText = [&] {
        if (inText)
            lines.append(QStringLiteral("text [%1] %2").arg(text).arg(blank));
        inText = false;
        blank = true;
        text.clear();
    };
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // CDATA pieces skip the merge and fall through to the switch, where each gets its own
        // cdata line.
        if (token == QXmlStreamReader::Characters && !reader.isCDATA()) {
            inText = true;
            blank = blank && reader.isWhitespace();
            text += reader.text();
            continue;
        }
        endText();
        // Each line starts with the numeric token type, so tokens of different kinds never compare
        // equal; Invalid, EndDocument and the other types in default get just that number.
        QString line = QString::number(int(token));
        switch (token) {
        case QXmlStreamReader::StartDocument:
            line += QStringLiteral(" %1 %2 %3")
                        .arg(reader.documentVersion(), reader.documentEncoding())
                        .arg(reader.isStandaloneDocument());
            break;
        case QXmlStreamReader::StartElement:
        case QXmlStreamReader::EndElement:
            line += u' ';
            line += reader.qualifiedName();
            // Attributes are written in the order the reader gives them, so a different order also
            // makes the lines differ.
            for (const auto &attribute : reader.attributes())
                line +=
                    QStringLiteral(" %1=[%2]").arg(attribute.qualifiedName(), attribute.value());
            break;
        case QXmlStreamReader::Characters:
            line += QStringLiteral(" cdata [%1] %2").arg(reader.text()).arg(reader.isWhitespace());
            break;
        case QXmlStreamReader::Comment:
            line += QStringLiteral(" [%1]").arg(reader.text());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            line +=
                QStringLiteral(" %1 [%2]")
                    .arg(reader.processingInstructionTarget(), reader.processingInstructionData());
            break;
        default:
            break;
        }
        lines.append(line);
    }
    endText();
    return lines;
}

} // namespace

// QtTest calls each private slot as a test function; a slot named X_data runs first, and X fetches
// its rows with QFETCH.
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
    void sameAsTheStreamReader_data();
    void sameAsTheStreamReader();
    void encodings_data();
    void encodings();
};

void TestSafeXmlReader::refusals_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<SafeXmlReader::Refusal>("refusal");

    using R = SafeXmlReader::Refusal;
    // Each row pairs an input with the one Refusal the reader must end with; None means it reads
    // to the end without an error.
    QTest::addRow("plain document")
        << QByteArray("<?xml version=\"1.0\"?><t a=\"1\"><u/></t>") << R::None;
    QTest::addRow("predefined entities and character references")
        << QByteArray("<t a=\"&amp;&lt;&gt;&quot;&apos;&#x41;&#66;\">&amp;</t>") << R::None;
    // MaxDepth levels are accepted and one more is refused, which pins the limit to exactly
    // MaxDepth.
    QTest::addRow("as deep as allowed") << nested(SafeXmlReader::MaxDepth) << R::None;
    QTest::addRow("one level too deep") << nested(SafeXmlReader::MaxDepth + 1) << R::TooDeep;
    QTest::addRow("as many attributes as allowed")
        << withAttributes(SafeXmlReader::MaxAttributes) << R::None;
    QTest::addRow("one attribute too many")
        << withAttributes(SafeXmlReader::MaxAttributes + 1) << R::TooManyAttributes;
    // A run of 1000 = signs in a value, tags with 1000 attributes inside a comment, a CDATA
    // section and an instruction, and loose = signs in text must all leave the attribute count
    // untouched.
    QTest::addRow("attributes and signs in comments, sections and values do not count")
        << "<t a=\"" + QByteArray(1000, '=') + "\"><!--" + withAttributes(1000) + "--><![CDATA[" +
               withAttributes(1000) + "]]><?pi " + withAttributes(1000) + "?>= = =</t>"
        << R::None;
    QTest::addRow("UTF-16") << utf16("<t a=\"Grüße\"/>") << R::None;
    // The comment holding a lone quote comes before the tag, so in UTF-16 too a quote outside a
    // tag must not throw the count off.
    QTest::addRow("UTF-16, one attribute too many")
        << utf16("<!-- ' -->" + withAttributes(SafeXmlReader::MaxAttributes + 1))
        << R::TooManyAttributes;
    QTest::addRow("encoding without ASCII markup")
        << QByteArray("<?xml version=\"1.0\" encoding=\"IBM037\"?><t/>") << R::NotWellFormed;
    // Every document type is refused, with or without entity declarations, whether the entities
    // are internal, external or nested, and even when it comes after the root has started.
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
    // Without a document type only the five predefined entities exist, so &pw; cannot be resolved.
    QTest::addRow("undeclared entity in a value")
        << QByteArray("<t a=\"&pw;\"/>") << R::UnresolvedEntity;
    QTest::addRow("undeclared entity in text") << QByteArray("<t>&pw;</t>") << R::UnresolvedEntity;
    QTest::addRow("not well-formed") << QByteArray("<t><u></t>") << R::NotWellFormed;
    // An instruction with a valid target is allowed; only its name is checked, in the next row.
    QTest::addRow("processing instruction") << QByteArray("<?pelko-1.x data?><t/>") << R::None;
    QTest::addRow("processing instruction with an invalid name")
        << QByteArray("<?xl`vmers?>\n<t/>") << R::NotWellFormed;
    // The stream reader does not check this in attribute names.
    QTest::addRow("attribute name with a local part starting with a digit")
        << QByteArray("<t p:1b=\"1\"/>") << R::NotWellFormed;
    // The stream reader reads these digits as a number in C.
    QTest::addRow("character reference with 0x before its digits")
        << QByteArray("<t a=\"&#x0x41;\">&#x0X41;</t>") << R::NotWellFormed;
    // An empty input has no root element and counts as not well-formed.
    QTest::addRow("empty") << QByteArray() << R::NotWellFormed;
    // Bytes that are not valid UTF-8, with no declaration naming another encoding, are refused.
    QTest::addRow("not UTF-8 without a declaration") << QByteArray("<t a=\"Gr\xfc\xdf"
                                                                   "e\"/>")
                                                     << R::NotWellFormed;
}

void TestSafeXmlReader::refusals()
{
    QFETCH(QByteArray, input);
    QFETCH(SafeXmlReader::Refusal, refusal);

    SafeXmlReader reader(input);
    // Reads to the end, so the verdict covers the whole input and not just its first tokens.
    while (!reader.atEnd())
        reader.readNext();
    QCOMPARE(reader.refusal(), refusal);
    // Any refusal other than None must also show as an error on the stream interface, and None
    // must leave no error.
    QCOMPARE(reader.hasError(), refusal != SafeXmlReader::Refusal::None);

    // The tree readers get the same verdict, from bytes and from text.
    SafeXmlReader::Refusal fromBytes = SafeXmlReader::Refusal::None;
    // The static document() returns a null document exactly when it refuses, and reports the same
    // Refusal through its out pointer.
    QCOMPARE(SafeXmlReader::document(input, &fromBytes).isNull(),
             refusal != SafeXmlReader::Refusal::None);
    QCOMPARE(fromBytes, refusal);
    // The text route is skipped for NotWellFormed rows and for inputs with zero bytes: fromUtf8
    // turns invalid bytes into replacement characters and keeps zero bytes of the UTF-16 rows as
    // NUL characters, so the text would not carry the same fault as the bytes.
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
    // depth() stops at MaxDepth + 1, the level that was refused.
    QCOMPARE(reader.depth(), SafeXmlReader::MaxDepth + 1);
    // Each opening <a> is three characters, so an offset of at most 3 × (MaxDepth + 1) means
    // nothing past the opening tag of the refused level was consumed.
    QVERIFY(reader.characterOffset() <= 3 * (SafeXmlReader::MaxDepth + 1));
    QVERIFY(SafeXmlReader::document(bomb).isNull());
}

void TestSafeXmlReader::inputLargerThanTheLimitIsNotRead()
{
    // 3 + (MaxSize − 6) + 4 bytes make MaxSize + 1, one byte over the limit.
    const QByteArray large = "<t>" + QByteArray(SafeXmlReader::MaxSize - 6, 'x') + "</t>";
    SafeXmlReader reader(large);
    // The error is already set by the constructor, before any call to readNext.
    QVERIFY(reader.hasError());
    QCOMPARE(reader.readNext(), QXmlStreamReader::Invalid);
    QCOMPARE(reader.refusal(), SafeXmlReader::Refusal::TooLarge);
    // An offset of 0 shows that not one character was parsed.
    QCOMPARE(reader.characterOffset(), 0);
}

void TestSafeXmlReader::treeAsTheDomParserBuildsIt_data()
{
    QTest::addColumn<QByteArray>("input");

    // Each row is checked against QDomDocument's own reading of it, so no expected tree is written
    // out here.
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
    // Covers text around elements, references that produce blanks, CDATA sections including an
    // empty one, comments and instructions on both sides of the root, and a line end written as CR
    // LF.
    QTest::addRow("every kind of node")
        << QByteArray("<?xml version=\"1.0\"?>\n<!-- before -->\n<?pi data?>\n<a x=\"1&#9;2\">\r\n"
                      " t&amp;xt &#x20; <b/><![CDATA[ <c> ]]><![CDATA[]]><!--in--><?q?>\n"
                      "<c>\xc3\xa4&#x10000;</c> <d>&#32;</d><e> \t</e><f>\xc2\xa0</f></a>\n<!-- "
                      "after --><?r s?>\n");
}

void TestSafeXmlReader::treeAsTheDomParserBuildsIt()
{
    QFETCH(QByteArray, input);

    QDomDocument expected;
    QVERIFY(expected.setContent(input));
    // Both trees are serialized with an indent of 1 and compared as strings, so node kinds, order,
    // attribute values and text must all match.
    QCOMPARE(SafeXmlReader::document(input).toString(1), expected.toString(1));
    // fromLatin1 maps each byte to one character, so every row converts without loss, including
    // the UTF-8 bytes of the last one, and both parsers then see the same string.
    const QString text = QString::fromLatin1(input);
    QDomDocument expectedFromText;
    QVERIFY(expectedFromText.setContent(text));
    QCOMPARE(SafeXmlReader::document(text).toString(1), expectedFromText.toString(1));
}

void TestSafeXmlReader::sameAsTheStreamReader_data()
{
    QTest::addColumn<QByteArray>("input");

    // Well-formed.
    QTest::addRow("declaration, all pseudo-attributes")
        << QByteArray("<?xml version = '1.0'  encoding=\"utf-8\" standalone='no' ?><t/>");
    QTest::addRow("references in text and values")
        << QByteArray("<t a=\"&lt;&#60;&#x3c;&#0000065;\" b='&quot;\"'>&amp;&apos;&#xD;</t>");
    // CR LF and a lone CR are both line ends that XML reads as LF; the row checks this in every
    // place where character data can appear.
    QTest::addRow("line ends in text, values, comments, sections and instructions") << QByteArray(
        "<t a=\"1\r\n2\r3\t4\n\">x\r\ny\rz\r<!--\r\n--><![CDATA[\r\r\n]]><?p \r\n?></t>");
    // Long escaped values sit next to a plain one in a single tag, and the last value is a
    // reference to the highest Unicode code point.
    QTest::addRow("several escaped values in one tag")
        << "<t a=\"" + QByteArray("&amp;").repeated(300) + "\" b=\"plain\" c=\"" +
               QByteArray("x&lt;").repeated(500) + "\" d=\"&#x10FFFF;\"/>";
    QTest::addRow("blank text and blank references")
        << QByteArray("<t> \n\t<u/>&#32;<u/> &#x20; </t>");
    QTest::addRow("names by the name rules")
        << QByteArray("<_a.b-c:d \xc3\xa0\xc2\xb7=\"1\" x:y=\"\"><\xe4\xb8\xad/></_a.b-c:d>");
    QTest::addRow("brackets in text") << QByteArray("<t>]] ] ]]]</t>");
    QTest::addRow("comments and instructions outside the root")
        << QByteArray("<!--a-b-->\n<?x-y  z?w ?><t/><?p?>\n<!---->");
    QTest::addRow("blanks in tags") << QByteArray("<t\n a\t=\r\n'1'  ></t\n>");
    QTest::addRow("empty text of the root element") << QByteArray("<t></t>");
    // Names of 4096 characters sit at the length limit; the 4097-character rows further down go
    // one over it.
    QTest::addRow("names as long as allowed")
        << "<" + QByteArray(4096, 'a') + " " + QByteArray(4096, 'b') + "=\"1\"/>";
    // Malformed.
    QTest::addRow("no root") << QByteArray("<!-- only -->");
    QTest::addRow("two roots") << QByteArray("<a/><b/>");
    QTest::addRow("text after the root") << QByteArray("<a/>x");
    QTest::addRow("text before the root") << QByteArray("x<a/>");
    QTest::addRow("unclosed root") << QByteArray("<a><b/>");
    QTest::addRow("tags crossed") << QByteArray("<a><b></a></b>");
    // Even one blank before it makes the declaration an instruction with the reserved target xml,
    // which is an error.
    QTest::addRow("declaration not at the start") << QByteArray(" <?xml version=\"1.0\"?><a/>");
    QTest::addRow("declaration inside") << QByteArray("<a><?XmL version=\"1.0\"?></a>");
    QTest::addRow("version other than 1.0") << QByteArray("<?xml version=\"1.1\"?><a/>");
    QTest::addRow("standalone before encoding")
        << QByteArray("<?xml version=\"1.0\" standalone=\"yes\" encoding=\"UTF-8\"?><a/>");
    QTest::addRow("invalid encoding name")
        << QByteArray("<?xml version=\"1.0\" encoding=\"8x\"?><a/>");
    QTest::addRow("duplicate attribute") << QByteArray("<a b=\"1\" c=\"2\" b=\"3\"/>");
    QTest::addRow("attributes without blank") << QByteArray("<a b=\"1\"c=\"2\"/>");
    QTest::addRow("unquoted value") << QByteArray("<a b=1/>");
    QTest::addRow("less-than in a value") << QByteArray("<a b=\"<\"/>");
    QTest::addRow("end of tags in text") << QByteArray("<a>x]]>y</a>");
    QTest::addRow("double hyphen in a comment") << QByteArray("<a><!-- x -- y --></a>");
    QTest::addRow("comment ending in three hyphens") << QByteArray("<a><!-- x ---></a>");
    QTest::addRow("CDATA section outside the root") << QByteArray("<![CDATA[x]]><a/>");
    QTest::addRow("control character in text") << QByteArray("<a>\x01</a>");
    QTest::addRow("control character in a value") << QByteArray("<a b=\"\x1f\"/>");
    QTest::addRow("noncharacter U+FFFE") << QByteArray("<a>\xef\xbf\xbe</a>");
    QTest::addRow("reference to NUL") << QByteArray("<a>&#0;</a>");
    QTest::addRow("reference to a surrogate") << QByteArray("<a>&#xD800;</a>");
    QTest::addRow("reference beyond Unicode") << QByteArray("<a>&#x110000;</a>");
    // Only a lowercase x starts a hexadecimal reference.
    QTest::addRow("reference with capital X") << QByteArray("<a>&#X41;</a>");
    QTest::addRow("reference without semicolon") << QByteArray("<a>&amp</a>");
    QTest::addRow("name starting with a digit") << QByteArray("<1a/>");
    QTest::addRow("name starting with a colon") << QByteArray("<:a/>");
    QTest::addRow("name ending with a colon") << QByteArray("<a: b=\"1\"/>");
    QTest::addRow("name with two colons") << QByteArray("<a:b:c/>");
    QTest::addRow("local part starting with a digit")
        << QByteArray("<p:a xmlns:p=\"x\"><q:1b/></p:a>");
    QTest::addRow("local part starting with a hyphen") << QByteArray("<a:-b></a:-b>");
    QTest::addRow("local part starting with a middle dot") << QByteArray("<a:\xc2\xb7"
                                                                         "b/>");
    QTest::addRow("name with a sign") << QByteArray("<a\xc3\x97"
                                                    "b/>");
    QTest::addRow("blank before the slash") << QByteArray("<a/ >");
    QTest::addRow("element name too long") << "<" + QByteArray(4097, 'a') + "/>";
    QTest::addRow("attribute name too long") << "<a " + QByteArray(4097, 'b') + "=\"1\"/>";
    QTest::addRow("truncated in a value") << QByteArray("<a b=\"1");
    QTest::addRow("truncated in a comment") << QByteArray("<a><!-- x");
    QTest::addRow("empty") << QByteArray();
    QTest::addRow("colon in an instruction target") << QByteArray("<?a:b c?><t/>");
    QTest::addRow("second byte order mark") << QByteArray("\xef\xbb\xbf\xef\xbb\xbf<a/>");

    // Plain runs are skipped in blocks of characters: each character that ends a run, or
    // only looks as if it might, at every place before, in and after the first two blocks.
    const QList<std::pair<const char *, QByteArray>> stops = {
        {"reference", "&amp;"},
        {"tab", "\t"},
        {"line end", "\r\n"},
        {"other quote", "'"},
        {"bracket", "]"},
        {"greater-than", ">"},
        {"last before surrogates", "\xed\x9f\xbf"},
        {"private use", "\xee\x80\x80"},
        {"pair of surrogates", "\xf0\x9f\x98\x80"},
        {"noncharacter", "\xef\xbf\xbf"},
        {"control character", "\x01"},
        {"less-than", "<"},
    };
    // For each of the 12 stops, before runs from 0 to 17, with a's before the stop and b's after
    // it, so the stop takes each of 18 positions; before = 5 gives aaaaa, the stop, then twelve
    // b's. Each placement is tried in a value and in text, which makes 432 rows.
    for (const auto &[name, stop] : stops) {
        for (int before = 0; before <= 17; ++before) {
            const QByteArray around = QByteArray(before, 'a') + stop + QByteArray(17 - before, 'b');
            QTest::addRow("%s after %d characters of a value", name, before)
                << "<t v=\"" + around + "\"/>";
            QTest::addRow("%s after %d characters of text", name, before)
                << "<t>" + around + "</t>";
        }
    }
}

void TestSafeXmlReader::sameAsTheStreamReader()
{
    QFETCH(QByteArray, input);

    QXmlStreamReader theirs;
    // Namespace processing is off, so the stream reader applies only the XML syntax rules and
    // prefixes that are never declared, such as q:, are no error on its side.
    theirs.setNamespaceProcessing(false);
    theirs.addData(input);
    const QStringList expected = tokens(theirs);
    SafeXmlReader ours(input);
    const QStringList read = tokens(ours);
    // Malformed rows only need to fail on both sides; the tokens read before the error may differ,
    // so tokens are compared only when both readers accept the input.
    QCOMPARE(ours.hasError(), theirs.hasError());
    if (!theirs.hasError())
        QCOMPARE(read, expected);
}

void TestSafeXmlReader::encodings_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("value");

    // The value of the root's attribute "a", or a null string for a refused input.
    const QString gruesse = QStringLiteral("Grüße €");
    const QByteArray plain = "<t a=\"Grüße €\"/>";
    QTest::addRow("UTF-8") << plain << gruesse;
    QTest::addRow("UTF-8 with byte order mark") << "\xef\xbb\xbf" + plain << gruesse;
    QTest::addRow("UTF-8 declared")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + plain << gruesse;
    // These rows get a byte order mark from encoded, while the UTF-16 row after them has none and
    // must be read from the layout of its bytes alone.
    QTest::addRow("UTF-16 LE") << encoded(QStringConverter::Utf16LE, plain) << gruesse;
    QTest::addRow("UTF-16 BE") << encoded(QStringConverter::Utf16BE, plain) << gruesse;
    QTest::addRow("UTF-32 LE") << encoded(QStringConverter::Utf32LE, plain) << gruesse;
    QTest::addRow("UTF-16 without byte order mark") << utf16(plain) << gruesse;
    QTest::addRow("ISO-8859-1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                              "<t a=\"Gr\xfc\xdf"
                                              "e \xa4\"/>")
                                << QStringLiteral("Grüße ¤");
    // The last byte must give the same character as the last one of gruesse, while the ISO-8859-1
    // row expects another character for its byte \xa4, so the declared encoding decides the
    // result.
    QTest::addRow("windows-1252") << QByteArray("<?xml version='1.0' encoding='windows-1252'?>"
                                                "<t a=\"Gr\xfc\xdf"
                                                "e \x80\"/>")
                                  << gruesse;
    QTest::addRow("ISO-8859-15") << QByteArray("<?xml version='1.0' encoding='ISO-8859-15'?>"
                                               "<t a=\"Gr\xfc\xdf"
                                               "e \xa4\"/>")
                                 << gruesse;
    // The bytes are plain ASCII, and the accented letters and the last character come only from
    // character references.
    QTest::addRow("US-ASCII") << QByteArray("<?xml version='1.0' encoding='US-ASCII'?>"
                                            "<t a=\"Gr&#xfc;&#223;e &#x20ac;\"/>")
                              << gruesse;
    QTest::addRow("invalid UTF-8") << QByteArray("<t a=\"\xc3\x28\"/>") << QString();
    QTest::addRow("UTF-8 surrogate") << QByteArray("<t a=\"\xed\xa0\x80\"/>") << QString();
    // The declaration names UTF-16 but the bytes are single-byte, and the reader must fail rather
    // than read them as UTF-8.
    QTest::addRow("UTF-16 declared for UTF-8 bytes")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-16\"?><t a=\"x\"/>") << QString();
    QTest::addRow("unknown encoding")
        << QByteArray("<?xml version=\"1.0\" encoding=\"x-pelko\"?><t a=\"x\"/>") << QString();
}

void TestSafeXmlReader::encodings()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, value);

    SafeXmlReader reader(input);
    QString read;
    while (!reader.atEnd()) {
        // Only one element exists, so read ends up with the root's a value; a refused input may
        // never reach StartElement and leaves read empty.
        if (reader.readNext() == QXmlStreamReader::StartElement)
            read = reader.attributes().value(u"a").toString();
    }
    // A null expected value demands an error, and any other value demands a clean read.
    QCOMPARE(reader.hasError(), value.isNull());
    if (!value.isNull())
        QCOMPARE(read, value);
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestSafeXmlReader)
#include "tst_safexmlreader.moc"
