// The order request document: the lines as the client adds them, their wire form, and the
// strict reading the shop server does.

#include "Auftrag.h"
#include "TestHelpers.h"

#include <QDomElement>
#include <QTest>

namespace {

// Attribute names read from each position, in the column order of the joined strings the tests
// compare. A missing attribute shows as "<fehlt>", so a line that lacks an attribute differs from
// one that writes it empty.
const QStringList PositionsAttribute = {
    QStringLiteral("artikelid"),     QStringLiteral("menge"),        QStringLiteral("text"),
    QStringLiteral("artikelnummer"), QStringLiteral("beschreibung"), QStringLiteral("hersteller"),
    QStringLiteral("zeilentyp")};

// Each "position" of the document as "artikelid|menge|text|...|zeilentyp".
QStringList positionen(const QDomDocument &document)
{
    QStringList result;
    const QDomElement root = document.documentElement();
    // Only direct children named "position" are walked. The zustellgebuehr element and any deeper
    // element are skipped, so the fee never shows up among the lines.
    for (QDomElement p = root.firstChildElement(QStringLiteral("position")); !p.isNull();
         p = p.nextSiblingElement(QStringLiteral("position"))) {
        QStringList werte;
        for (const QString &name : PositionsAttribute) {
            // QDomElement::attribute() returns an empty string both for an empty value and for an
            // absent attribute, so hasAttribute() is what keeps the two apart.
            if (!p.hasAttribute(name))
                werte.append(QStringLiteral("<fehlt>"));
            else
                werte.append(p.attribute(name));
        }
        result.append(werte.join(QLatin1Char('|')));
    }
    return result;
}

// Wraps the given content in an auftrag root with all three header attributes present but empty.
// Each malformed row then differs from a valid request only in the part that row changes. The kind
// defaults to "bestellung".
QString auftragText(const QString &inhalt, const QString &typ = QStringLiteral("bestellung"))
{
    return QStringLiteral("<auftrag typ=\"%1\" bemerkung=\"\" bestellername=\"\" "
                          "bestellnummer=\"\">%2</auftrag>")
        .arg(typ, inhalt);
}

} // namespace

class TestAuftrag : public QObject
{
    Q_OBJECT

private slots:
    void documentOfAnOrder();
    void sameArticleBecomesOneLineAtItsFirstPlace();
    void offerWithoutFeeWritesEmptyHeader();
    void readingGivesBackWhatWasWritten();
    // QtTest runs readingRefusesMalformedRequests once per row added here, fetching the row's
    // "xml" column.
    void readingRefusesMalformedRequests_data();
    void readingRefusesMalformedRequests();
};

// Kind 1 is written as "bestellung". Quantities are written in hundredths: 2 pieces gives "200"
// and 1.5 metres gives "150". The text line has artikelid -1 and quantity 0, and the manual line
// has artikelid -1 with its number, description and maker filled in.
void TestAuftrag::documentOfAnOrder()
{
    Auftrag a(1);
    a.setBemerkung(QStringLiteral("R"));
    a.setBestellername(QStringLiteral("M"));
    a.setBestellnummer(QStringLiteral("B"));
    a.addArtikel(17, Menge(2, Menge::Stueck));
    a.addText(QStringLiteral("T"));
    a.addManuellerArtikel(QStringLiteral("X-1"), Menge(1.5, Menge::Meter), QStringLiteral("Kabel"),
                          QStringLiteral("Norvik"));
    a.setZustellgebuehr(3);

    const QDomDocument d = a.toDocument();
    const QDomElement root = d.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("auftrag"));
    QCOMPARE(root.attribute(QStringLiteral("typ")), QStringLiteral("bestellung"));
    QCOMPARE(root.attribute(QStringLiteral("bemerkung")), QStringLiteral("R"));
    QCOMPARE(root.attribute(QStringLiteral("bestellername")), QStringLiteral("M"));
    QCOMPARE(root.attribute(QStringLiteral("bestellnummer")), QStringLiteral("B"));
    QCOMPARE(positionen(d),
             (QStringList{QStringLiteral("17|200|||||artikel"), QStringLiteral("-1|0|T||||text"),
                          QStringLiteral("-1|150||X-1|Kabel|Norvik|manuellerartikel")}));
    // The fee comes after the lines.
    QCOMPARE(root.lastChildElement().tagName(), QStringLiteral("zustellgebuehr"));
    QCOMPARE(root.lastChildElement().attribute(QStringLiteral("id")), QStringLiteral("3"));
}

// Article 5 is added as 2 and then 3 pieces and ends up as one line of "500" ahead of article 9,
// because the merged line keeps the place of its first addition.
void TestAuftrag::sameArticleBecomesOneLineAtItsFirstPlace()
{
    Auftrag a(1);
    a.addArtikel(5, Menge(2, Menge::Stueck));
    a.addArtikel(9, Menge(1, Menge::Stueck));
    a.addArtikel(5, Menge(3, Menge::Stueck));
    // Manual articles and text lines are never merged, whatever their texts.
    a.addManuellerArtikel(QStringLiteral("M"), Menge(1, Menge::Stueck), QString(), QString());
    a.addManuellerArtikel(QStringLiteral("M"), Menge(1, Menge::Stueck), QString(), QString());
    a.addText(QStringLiteral("t"));
    a.addText(QStringLiteral("t"));
    QCOMPARE(positionen(a.toDocument()),
             (QStringList{QStringLiteral("5|500|||||artikel"), QStringLiteral("9|100|||||artikel"),
                          QStringLiteral("-1|100||M|||manuellerartikel"),
                          QStringLiteral("-1|100||M|||manuellerartikel"),
                          QStringLiteral("-1|0|t||||text"), QStringLiteral("-1|0|t||||text")}));
}

// Kind 0 is written as "angebot". The three header attributes are written even though nothing set
// them. No fee element appears without setZustellgebuehr(). A quantity of -1 piece is written as
// "-100".
void TestAuftrag::offerWithoutFeeWritesEmptyHeader()
{
    Auftrag a(0);
    a.addArtikel(4, Menge(-1, Menge::Stueck));
    const QDomElement root = a.toDocument().documentElement();
    QCOMPARE(root.attribute(QStringLiteral("typ")), QStringLiteral("angebot"));
    for (const char *name : {"bemerkung", "bestellername", "bestellnummer"})
        QVERIFY2(root.hasAttribute(QLatin1String(name)), name);
    QVERIFY(root.firstChildElement(QStringLiteral("zustellgebuehr")).isNull());
    QCOMPARE(positionen(a.toDocument()), QStringList{QStringLiteral("4|-100|||||artikel")});
}

void TestAuftrag::readingGivesBackWhatWasWritten()
{
    Auftrag a(1);
    // The remark holds <, &, and quotes, and the orderer's name holds a non-ASCII letter, so the
    // round trip through text also checks escaping and encoding.
    a.setBemerkung(QStringLiteral("<eilt> & \"bald\""));
    a.setBestellername(QStringLiteral("Jörg"));
    a.addArtikel(17, Menge(2.5, Menge::Meter));
    a.addText(QStringLiteral("Zeile\nzwei"));
    a.addManuellerArtikel(QStringLiteral("X"), Menge(-1, Menge::Stueck), QStringLiteral("B"),
                          QStringLiteral("H"));
    // Fee id 0 must read back as a fee with id 0, so 0 is a valid id and not the same as having no
    // fee.
    a.setZustellgebuehr(0);

    QString fehler;
    // fromDocument returns an empty optional on refusal and writes its reason into fehler, which
    // QVERIFY2 prints on failure.
    const std::optional<Auftrag> b =
        Auftrag::fromDocument(parse(a.toDocument().toString()), &fehler);
    QVERIFY2(b, qPrintable(fehler));
    QCOMPARE(b->typ(), 1);
    QCOMPARE(b->bemerkung(), a.bemerkung());
    QCOMPARE(b->bestellername(), a.bestellername());
    QVERIFY(b->hatZustellgebuehr());
    QCOMPARE(b->zustellgebuehrId(), 0);
    QCOMPARE(positionen(b->toDocument()), positionen(a.toDocument()));
}

void TestAuftrag::readingRefusesMalformedRequests_data()
{
    QTest::addColumn<QString>("xml");
    // One valid position. Each row below changes one thing in it, or adds one thing after it.
    const QString gut = QStringLiteral(
        "<position artikelid=\"1\" menge=\"100\" text=\"\" artikelnummer=\"\" beschreibung=\"\" "
        "hersteller=\"\" zeilentyp=\"artikel\"/>");
    QTest::addRow("another root") << QStringLiteral("<auftragsanfragen/>");
    QTest::addRow("unknown kind") << auftragText(gut, QStringLiteral("lieferschein"));
    QTest::addRow("no kind") << QStringLiteral("<auftrag>%1</auftrag>").arg(gut);
    // A decimal comma is not a number here, so "1,5" is refused rather than read as 1.5.
    QTest::addRow("quantity not a number")
        << auftragText(QString(gut).replace(QStringLiteral("\"100\""), QStringLiteral("\"1,5\"")));
    QTest::addRow("quantity missing")
        << auftragText(QString(gut).replace(QStringLiteral("menge=\"100\""), QString()));
    QTest::addRow("quantity beyond exact doubles") << auftragText(
        QString(gut).replace(QStringLiteral("\"100\""), QStringLiteral("\"9000000000000000000\"")));
    QTest::addRow("key beyond int") << auftragText(QString(gut).replace(
        QStringLiteral("artikelid=\"1\""), QStringLiteral("artikelid=\"4294967297\"")));
    QTest::addRow("unknown line type") << auftragText(
        QString(gut).replace(QStringLiteral("\"artikel\""), QStringLiteral("\"rabatt\"")));
    // "artikeltext" is refused as a line type just like an unknown name.
    QTest::addRow("sales text line") << auftragText(
        QString(gut).replace(QStringLiteral("\"artikel\""), QStringLiteral("\"artikeltext\"")));
    QTest::addRow("unknown element") << auftragText(gut + QStringLiteral("<rabatt/>"));
    QTest::addRow("fee without id") << auftragText(gut + QStringLiteral("<zustellgebuehr/>"));
    QTest::addRow("negative fee id")
        << auftragText(gut + QStringLiteral("<zustellgebuehr id=\"-2\"/>"));
    QTest::addRow("two fees") << auftragText(
        gut + QStringLiteral("<zustellgebuehr id=\"1\"/><zustellgebuehr id=\"2\"/>"));
}

void TestAuftrag::readingRefusesMalformedRequests()
{
    QFETCH(QString, xml);
    QString fehler;
    // Refusal alone is not enough: the reader must also give a non-empty reason.
    QVERIFY(!Auftrag::fromDocument(parse(xml), &fehler));
    QVERIFY(!fehler.isEmpty());
}

QTEST_GUILESS_MAIN(TestAuftrag)
#include "tst_auftrag.moc"
