// The documents of the actions on a record: what the client writes, and what the shop
// server reads back from it.

#include "AuftragsDeaktivierung.h"
#include "AuftragsKonvertierung.h"
#include "AuftragsKundenWechsel.h"
#include "SafeXmlReader.h"
#include "TavrinDatensatz.h"
#include "TavrinMessage.h"
#include "TestHelpers.h"

#include <QDomElement>
#include <QTest>

namespace {

// The document as it travels: written out and read again through the safe reader.
QDomDocument uebertragen(const QDomDocument &document)
{
    // The document is written without indentation and read again through SafeXmlReader::document,
    // so the checks see what comes out of that reader, not the DOM that was built in memory.
    return SafeXmlReader::document(document.toString(-1));
}

} // namespace

class TestAuftragsAktionen : public QObject
{
    Q_OBJECT

private slots:
    void konvertierungOhneZustellgebuehr();
    void kundenWechsel_data();
    void kundenWechsel();
    void leserWeisenFremdeDokumenteAb();
};

// With no fee set, zustellgebuehrid is written as "-1". The source and target kinds default to
// "angebot" and "bestellung". The remark with <, & and quotes checks escaping across the round
// trip.
void TestAuftragsAktionen::konvertierungOhneZustellgebuehr()
{
    AuftragsKonvertierung k;
    k.setDatensatzId(42);
    k.setBemerkung(QStringLiteral("Bitte <bald> & \"schnell\""));
    k.setBestellername(QStringLiteral("Jörg Maier"));
    // The written text must begin with this exact declaration, including UTF-8 and
    // standalone="yes".
    QVERIFY(k.toDocument().toString().startsWith(
        QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>")));
    const QDomDocument document = uebertragen(k.toDocument());
    const QDomElement root = document.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("auftragskonvertierung"));
    // Requiring exactly 6 attributes makes any extra attribute on the root fail the test.
    QCOMPARE(root.attributes().size(), 6);
    QCOMPARE(root.attribute(QStringLiteral("zustellgebuehrid")), QStringLiteral("-1"));
    QCOMPARE(root.attribute(QStringLiteral("datensatzid")), QStringLiteral("42"));
    QCOMPARE(root.attribute(QStringLiteral("quelltyp")), QStringLiteral("angebot"));
    QCOMPARE(root.attribute(QStringLiteral("zieltyp")), QStringLiteral("bestellung"));

    // Reading back must return every value set above, with the two kind strings turned back into
    // TavrinDatensatz values.
    const AuftragsKonvertierung gelesen = AuftragsKonvertierung::fromDocument(document);
    QVERIFY(!gelesen.isNull());
    QCOMPARE(gelesen.zustellgebuehrId(), -1);
    QCOMPARE(gelesen.datensatzId(), 42);
    QCOMPARE(gelesen.bemerkung(), k.bemerkung());
    QCOMPARE(gelesen.bestellername(), k.bestellername());
    QCOMPARE(gelesen.quelltyp(), int(TavrinDatensatz::Angebot));
    QCOMPARE(gelesen.zieltyp(), int(TavrinDatensatz::Bestellung));

    // Any kind but an offer travels as an order.
    k.setQuelltyp(TavrinDatensatz::Lieferschein);
    QCOMPARE(k.toDocument().documentElement().attribute(QStringLiteral("quelltyp")),
             QStringLiteral("bestellung"));
}

// For Rechnung, no datensatztyp attribute is written at all, and reading back gives -1.
void TestAuftragsAktionen::kundenWechsel_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("typText");

    QTest::addRow("Lieferschein") << int(TavrinDatensatz::Lieferschein) << "lieferschein";
    QTest::addRow("Angebot") << int(TavrinDatensatz::Angebot) << "angebot";
    QTest::addRow("Rechnung: ohne Belegart") << int(TavrinDatensatz::Rechnung) << QString();
}

void TestAuftragsAktionen::kundenWechsel()
{
    QFETCH(int, typ);
    QFETCH(QString, typText);

    AuftragsKundenWechsel w;
    w.setDatensatztyp(typ);
    w.setDatensatzId(9);
    w.setZielKundennummer(815);
    // The password holds &, < and a non-ASCII letter, so it must survive escaping and encoding
    // unchanged.
    w.setZielKundenpasswort(QStringLiteral("p&ss<wört>"));
    const QDomDocument document = uebertragen(w.toDocument());
    const QDomElement root = document.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("auftragskundenwechsel"));
    // An empty typText means the attribute must be absent, not merely empty.
    QCOMPARE(root.hasAttribute(QStringLiteral("datensatztyp")), !typText.isEmpty());
    QCOMPARE(root.attribute(QStringLiteral("datensatztyp")), typText);
    QCOMPARE(root.attribute(QStringLiteral("datensatzid")), QStringLiteral("9"));
    QCOMPARE(root.attribute(QStringLiteral("zielkundennummer")), QStringLiteral("815"));

    const AuftragsKundenWechsel gelesen = AuftragsKundenWechsel::fromDocument(document);
    QCOMPARE(gelesen.datensatztyp(), typText.isEmpty() ? -1 : typ);
    QCOMPARE(gelesen.datensatzId(), 9);
    QCOMPARE(gelesen.zielKundennummer(), 815);
    QCOMPARE(gelesen.zielKundenpasswort(), QStringLiteral("p&ss<wört>"));
}

void TestAuftragsAktionen::leserWeisenFremdeDokumenteAb()
{
    AuftragsDeaktivierung d;
    d.setAuftragsId(42);
    const QDomDocument loeschen = uebertragen(d.toDocument());
    QCOMPARE(loeschen.documentElement().tagName(), QStringLiteral("auftragsdeaktivierung"));
    // The deactivation document carries exactly one attribute, the order id.
    QCOMPARE(loeschen.documentElement().attributes().size(), 1);
    QCOMPARE(AuftragsDeaktivierung::fromDocument(loeschen).auftragsId(), 42);

    // Each reader takes only its own document; numbers that are not numbers read as -1.
    QVERIFY(AuftragsDeaktivierung::fromDocument(parse("<auftragskundenwechsel/>")).isNull());
    // An empty QDomDocument, which has no root, also reads as null.
    QVERIFY(AuftragsKonvertierung::fromDocument(QDomDocument()).isNull());
    QVERIFY(AuftragsKundenWechsel::fromDocument(parse("<auftragsdeaktivierung/>")).isNull());
    // The tag is matched regardless of case, so this document is accepted. The id "42x" is not a
    // number and reads as -1, while the record itself stays non-null.
    const AuftragsDeaktivierung kaputt =
        AuftragsDeaktivierung::fromDocument(parse("<AuftragsDeaktivierung auftragsid=\"42x\"/>"));
    QVERIFY(!kaputt.isNull());
    QCOMPARE(kaputt.auftragsId(), -1);
    // A missing zielkundennummer reads as -1 as well.
    QCOMPARE(
        AuftragsKundenWechsel::fromDocument(parse("<auftragskundenwechsel/>")).zielKundennummer(),
        -1);
}

QTEST_GUILESS_MAIN(TestAuftragsAktionen)
#include "tst_auftragsaktionen.moc"
