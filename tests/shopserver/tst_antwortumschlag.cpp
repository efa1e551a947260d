/*
 * Checks that AntwortUmschlag::schreiben, which writes a response envelope directly from plain
 * values, gives the same bytes as a TavrinMessage response built through a document. Each row
 * supplies a version, an optional error message and an optional content document. The first line,
 * the root attributes and the text from the content element onward are compared separately,
 * because attribute order is not fixed. The written bytes are then read back through
 * TavrinMessage::fromBytes to check the error message and the content.
 */
#include "AntwortUmschlag.h"
#include "TavrinMessage.h"

#include <QTest>

namespace {

// The root's attributes by name: their order in the text is not fixed.
QMap<QString, QString> rootAttributes(const QByteArray &bytes)
{
    // Unparsable bytes give an empty map, so a broken envelope can only match another broken one.
    QDomDocument document;
    if (!document.setContent(bytes))
        return {};
    QMap<QString, QString> result;
    const QDomNamedNodeMap attributes = document.documentElement().attributes();
    for (int i = 0; i < attributes.count(); ++i)
        result.insert(attributes.item(i).nodeName(), attributes.item(i).nodeValue());
    return result;
}

// The text from the content element to the end.
QByteArray contentPart(const QByteArray &bytes)
{
    // The search includes the newline and the one-space indent, so it finds the content element as
    // the root's direct child in indented output.
    return bytes.mid(bytes.indexOf("\n <content "));
}

QDomDocument inhalt()
{
    QDomDocument document = createXmlDocument(QStringLiteral("liste"));
    QDomElement eintrag = document.createElement(QStringLiteral("eintrag"));
    // Quotes, ampersand, angle brackets, "]]>", tab, CR/LF and non-ASCII characters must all be
    // escaped the same way in an attribute and in text.
    eintrag.setAttribute(QStringLiteral("text"), QStringLiteral("A & B <\"c\"> ]]> \t\r\nÄö€"));
    eintrag.appendChild(document.createTextNode(QStringLiteral("x < y & ]]> z")));
    document.documentElement().appendChild(eintrag);
    return document;
}

} // namespace

class TestAntwortUmschlag : public QObject
{
    Q_OBJECT

private slots:
    void writesWhatTheEnvelopeWrites_data();
    void writesWhatTheEnvelopeWrites();
};

// The server writes its answers without documents; a reader must not see a difference to
// the envelope written through a document.
void TestAntwortUmschlag::writesWhatTheEnvelopeWrites_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QDomDocument>("content");

    QTest::newRow("nothing but the version")
        << QStringLiteral("1.5") << QString() << QDomDocument();
    QTest::newRow("error message with markup")
        << QStringLiteral("1.5") << QStringLiteral("Fehler & <x> \"q\" ]]> \tä\r\n ")
        << QDomDocument();
    // An empty but non-null message is still set on the envelope, unlike the null QString of the
    // other rows.
    QTest::newRow("empty error message")
        << QStringLiteral("2.0") << QStringLiteral("") << QDomDocument();
    QTest::newRow("version with markup")
        << QStringLiteral("1.5 \"<&>\"") << QString() << QDomDocument();
    QTest::newRow("document content") << QStringLiteral("1.5") << QString() << inhalt();
}

void TestAntwortUmschlag::writesWhatTheEnvelopeWrites()
{
    QFETCH(QString, version);
    QFETCH(QString, error);
    QFETCH(QDomDocument, content);

    TavrinMessage envelope(TavrinMessage::Response);
    envelope.setPelkoVersion(version);
    // A null error means no message at all, so setErrorMessage is not called for it.
    if (!error.isNull())
        envelope.setErrorMessage(error);
    if (!content.isNull())
        envelope.setContent(content);
    const QByteArray expected = envelope.toBytes();

    const QByteArray written =
        AntwortUmschlag::schreiben(version, error, AntwortUmschlag::dokumentWert(content));
    // Compares only the part before the first newline of both texts.
    QCOMPARE(written.left(written.indexOf('\n')), expected.left(expected.indexOf('\n')));
    QCOMPARE(rootAttributes(written), rootAttributes(expected));
    QCOMPARE(contentPart(written), contentPart(expected));

    const TavrinMessage read = TavrinMessage::fromBytes(written);
    // The reader returns the message trimmed, so leading and trailing whitespace in the row is not
    // expected back.
    QCOMPARE(read.errorMessage(), error.trimmed());
    // The content is read back as the document serialised with an indent of 1.
    QCOMPARE(read.contentText(), content.isNull() ? QString() : content.toString(1));
}

QTEST_GUILESS_MAIN(TestAntwortUmschlag)
#include "tst_antwortumschlag.moc"
