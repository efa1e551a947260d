#include "HexText.h"
#include "Hundredths.h"
#include "OVPixmap.h"
#include "TavrinConfig.h"
#include "TestHelpers.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

namespace {

// Each test builds its configuration from literal XML, so a parse failure shows up as default
// values rather than as an error.
TavrinConfig configFrom(const QString &xml)
{
    return TavrinConfig(parse(xml));
}

// Rounds the price to whole hundredths, so Preis(6.5) becomes 650 and a price of 8.95 compares as
// 895 without floating-point drift.
qint64 cents(const Preis &price)
{
    return Hundredths::round(price.value());
}

} // namespace

class TestTavrinConfig : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void feeByWeight_data();
    void feeByWeight();
    void duplicateFeeIdsMergeAtTheFirstPosition();
    void ratesOnlyFromASingleRateBlock();
    void flags_data();
    void flags();
    void stockDisplay_data();
    void stockDisplay();
    void laterFrontTextWins();
    void rootName_data();
    void rootName();
    void onlyDirectChildrenOfTheFirstBlockCount();
    void presentElementWithoutAttributeGivesEmptyValue();
    void writtenDocumentReadsBackEqual();
    void logoPixmap();
};

// A default-constructed configuration must carry these values. Several later tests rely on them:
// absent elements have to leave them untouched, which is why 14 days and the BestandNurBeiMangel
// mode reappear there.
void TestTavrinConfig::defaults()
{
    const TavrinConfig config;
    QCOMPARE(config.zustellgebuehrCount(), 0);
    // An index past the end returns a fee whose id is -1 instead of failing, and the other tests
    // use this to detect that no further fee exists.
    QCOMPARE(config.zustellgebuehr(0).id(), -1);
    QVERIFY(config.kursDatum().isNull());
    QVERIFY(config.kurse().isEmpty());
    QCOMPARE(config.angeboteMaxTage(), 14);
    // BestandNurBeiMangel is the mode that stockDisplay_data expects as 1.
    QCOMPARE(config.bestandAnzeige(), int(TavrinConfig::BestandNurBeiMangel));
    QVERIFY(config.verkaufspreisAnzeige());
    QVERIFY(!config.bestellungErlaubt());
    QVERIFY(!config.einspeiserCheck());
    QVERIFY(!config.tecdoc());
    QVERIFY(config.wartemeldung());
    QCOMPARE(config.artikelProSeite(), 10);
    QCOMPARE(config.steuerberechnung(), QStringLiteral("netto"));
    QCOMPARE(config.agb(),
             QStringLiteral("Bitte hinterlegen sie hier ihre allgemeinen Geschäftsbedingungen!"));
    QVERIFY(config.emailtext().startsWith(QStringLiteral(
        "Guten Tag [Kundenname],\n\nhier erhalten Sie ihre Bestätigung für ihre Bestellung")));
    QVERIFY(config.emailtext().endsWith(QStringLiteral("\n\nVielen Dank für Ihren Einkauf.")));
    QCOMPARE(cents(config.nachnahmePreis()), 0);
    QVERIFY(config.logo().isEmpty());
}

// The rows walk the tier table of feeByWeight: the base price of 495 applies from 0 g, the tier at
// 1000 g costs 895 and the tier at 5000 g costs 1295. For example, 4500 g is at least 1000 but
// below 5000, so it costs 895.
void TestTavrinConfig::feeByWeight_data()
{
    QTest::addColumn<double>("gram");
    QTest::addColumn<qint64>("cents");
    QTest::addRow("nothing") << 0.0 << qint64(495);
    QTest::addRow("just below 1 kg") << 999.99 << qint64(495);
    QTest::addRow("exactly 1 kg") << 1000.0 << qint64(895);
    // The test expects 999.996 g to be taken at hundredth-of-a-gram precision, which gives 1000.00
    // g and so reaches the 1000 g tier.
    QTest::addRow("a trace below 1 kg rounds to it") << 999.996 << qint64(895);
    QTest::addRow("4.5 kg") << 4500.0 << qint64(895);
    QTest::addRow("7 kg") << 7000.0 << qint64(1295);
    // A weight below the base tier at 0 g matches no tier, and the expected fee is 0.
    QTest::addRow("negative weight") << -10.0 << qint64(0);
}

void TestTavrinConfig::feeByWeight()
{
    QFETCH(double, gram);
    QFETCH(qint64, cents);

    // Tiers deliberately out of order; weights are hundredths of a gram.
    const TavrinConfig config = configFrom(QStringLiteral(
        "<config><zustellgebuehr id=\"3\" name=\"Paket\" mwst=\"1900\" preis=\"495\">"
        "<staffel gewicht=\"500000\" preis=\"1295\"/>"
        "<staffel gewicht=\"100000\" preis=\"895\"/>"
        "</zustellgebuehr></config>"));
    // The base price becomes a tier at weight 0, and the two staffel elements add two more, which
    // gives three weights.
    QCOMPARE(config.zustellgebuehrCount(), 1);
    const TavrinZustellgebuehr fee = config.zustellgebuehr(0);
    QCOMPARE(fee.id(), 3);
    QCOMPARE(fee.name(), QStringLiteral("Paket"));
    // The mwst attribute 1900 is read as hundredths, so the value is 19.00 and rounds back to
    // 1900.
    QCOMPARE(Hundredths::round(fee.mwst().value()), 1900);
    // The tiers come back sorted ascending whatever their XML order. The gewicht values are
    // hundredths of a gram, so 100000 becomes 1000.0 g and 500000 becomes 5000.0 g.
    const QList<Menge> weights = fee.staffelWeights();
    QCOMPARE(weights.size(), 3);
    QCOMPARE(weights.at(0).value(), 0.0);
    QCOMPARE(weights.at(1).value(), 1000.0);
    QCOMPARE(weights.at(2).value(), 5000.0);
    QCOMPARE(weights.at(2).unit(), int(Menge::Gramm));

    // The scope operator is needed because the fetched local cents hides the helper function of
    // the same name.
    QCOMPARE(::cents(fee.feeForWeight(Menge(gram, Menge::Gramm))), cents);
}

// A second fee with an existing id replaces the name, VAT, base price and tiers of the first one,
// but keeps its list position. Express therefore stays at index 1, and the count is 2, not 3.
void TestTavrinConfig::duplicateFeeIdsMergeAtTheFirstPosition()
{
    const TavrinConfig config = configFrom(
        QStringLiteral("<config>"
                       "<zustellgebuehr id=\"1\" name=\"Standard\" mwst=\"1900\" preis=\"495\">"
                       "<staffel gewicht=\"100000\" preis=\"895\"/></zustellgebuehr>"
                       "<zustellgebuehr id=\"2\" name=\"Express\" mwst=\"1900\" preis=\"1500\"/>"
                       "<zustellgebuehr id=\"1\" name=\"Standard neu\" mwst=\"-700\" preis=\"595\">"
                       "<staffel gewicht=\"200000\" preis=\"995\"/>"
                       "<staffel gewicht=\"200000\" preis=\"1095\"/></zustellgebuehr>"
                       "</config>"));
    QCOMPARE(config.zustellgebuehrCount(), 2);
    const TavrinZustellgebuehr first = config.zustellgebuehr(0);
    QCOMPARE(first.id(), 1);
    QCOMPARE(first.name(), QStringLiteral("Standard neu"));
    QCOMPARE(Hundredths::round(first.mwst().value()), -700);
    // Both later tiers share the weight 200000, so only one survives next to the base tier. The
    // 1000 g tier of the replaced element is gone.
    QCOMPARE(first.staffelWeights().size(), 2);
    // 1500 g is below the only tier at 2000 g, so the new base price of 595 applies. If the old
    // 1000 g tier had been kept, the fee would be 895.
    QCOMPARE(cents(first.feeForWeight(Menge(1500.0, Menge::Gramm))), 595);
    // At equal weights the later staffel entry wins, so 2000 g costs 1095 and not 995.
    QCOMPARE(cents(first.feeForWeight(Menge(2000.0, Menge::Gramm))), 1095);
    QCOMPARE(config.zustellgebuehr(1).name(), QStringLiteral("Express"));
    QCOMPARE(config.zustellgebuehr(2).id(), -1);
}

// Inside a single kurse block, kurs elements are found at any depth: USD inside gruppe counts. A
// repeated currency name takes the later rate, so CHF ends at 0.97 and the map holds only two
// entries.
void TestTavrinConfig::ratesOnlyFromASingleRateBlock()
{
    const TavrinConfig one = configFrom(QStringLiteral(
        "<config><waehrungen><kurse datum=\"24.12.99\">"
        "<kurs name=\"CHF\" rate=\"0.95\"/><gruppe><kurs name=\"USD\" rate=\"1.08\"/></gruppe>"
        "<kurs name=\"CHF\" rate=\"0.97\"/></kurse></waehrungen></config>"));
    // The date text 24.12.99 is expected to be read with a two-digit year that lands in 1999.
    QCOMPARE(one.kursDatum(), QDate(1999, 12, 24));
    QCOMPARE(one.kurse().size(), 2);
    QCOMPARE(one.kurse().value(QStringLiteral("CHF")), 0.97);
    QCOMPARE(one.kurse().value(QStringLiteral("USD")), 1.08);

    // With two kurse blocks in the document, neither is read, so both the rates and the date stay
    // empty.
    const TavrinConfig two = configFrom(QStringLiteral(
        "<config><kurse datum=\"2024-03-01\"><kurs name=\"CHF\" rate=\"0.95\"/></kurse>"
        "<kurse datum=\"2024-03-02\"><kurs name=\"USD\" rate=\"1.08\"/></kurse></config>"));
    QVERIFY(two.kurse().isEmpty());
    QVERIFY(two.kursDatum().isNull());
}

// The pelko flags accept t or T, ignoring case. The tecdoc and wartemeldung attributes of
// erscheinungsbild accept only an exact capital T. Any other text, including a T with a leading
// space, reads as false.
void TestTavrinConfig::flags_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("verkaufspreis");
    QTest::addColumn<bool>("bestellung");
    QTest::addColumn<bool>("einspeisercheck");
    QTest::addColumn<bool>("tecdoc");
    QTest::addColumn<bool>("wartemeldung");

    QTest::addRow("capital T everywhere")
        << QStringLiteral("<pelko><verkaufspreis show=\"T\"/><bestellung enable=\"T\"/>"
                          "<einspeisercheck enable=\"T\"/></pelko>"
                          "<shop><erscheinungsbild tecdoc=\"T\" wartemeldung=\"T\"/></shop>")
        << true << true << true << true << true;
    QTest::addRow("lower-case t counts only where case is ignored")
        << QStringLiteral("<pelko><verkaufspreis show=\"t\"/><bestellung enable=\"t\"/>"
                          "<einspeisercheck enable=\"t\"/></pelko>"
                          "<shop><erscheinungsbild tecdoc=\"t\" wartemeldung=\"t\"/></shop>")
        << true << true << true << false << false;
    QTest::addRow("other texts are false")
        << QStringLiteral("<pelko><verkaufspreis show=\"true\"/><bestellung enable=\"J\"/>"
                          "<einspeisercheck enable=\" T\"/></pelko>"
                          "<shop><erscheinungsbild tecdoc=\"1\" wartemeldung=\"ja\"/></shop>")
        << false << false << false << false << false;
    // An empty string yields a bare config root, so every flag must keep its default value.
    QTest::addRow("absent elements keep the defaults")
        << QString() << true << false << false << false << true;
}

void TestTavrinConfig::flags()
{
    QFETCH(QString, xml);
    QFETCH(bool, verkaufspreis);
    QFETCH(bool, bestellung);
    QFETCH(bool, einspeisercheck);
    QFETCH(bool, tecdoc);
    QFETCH(bool, wartemeldung);

    const TavrinConfig config = configFrom(QStringLiteral("<config>%1</config>").arg(xml));
    QCOMPARE(config.verkaufspreisAnzeige(), verkaufspreis);
    QCOMPARE(config.bestellungErlaubt(), bestellung);
    QCOMPARE(config.einspeiserCheck(), einspeisercheck);
    QCOMPARE(config.tecdoc(), tecdoc);
    QCOMPARE(config.wartemeldung(), wartemeldung);
}

// The show attribute maps nicht_anzeigen to 0, nur_bei_mangel to 1 and immer_anzeigen to 2, with a
// case-sensitive match. An unknown or missing value gives 1, and with repeated bestand elements
// the later one wins.
void TestTavrinConfig::stockDisplay_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("mode");
    QTest::addRow("nicht_anzeigen") << QStringLiteral("<bestand show=\"nicht_anzeigen\"/>") << 0;
    QTest::addRow("nur_bei_mangel") << QStringLiteral("<bestand show=\"nur_bei_mangel\"/>") << 1;
    QTest::addRow("immer_anzeigen") << QStringLiteral("<bestand show=\"immer_anzeigen\"/>") << 2;
    QTest::addRow("Immer_anzeigen is compared exactly")
        << QStringLiteral("<bestand show=\"Immer_anzeigen\"/>") << 1;
    QTest::addRow("show absent") << QStringLiteral("<bestand/>") << 1;
    QTest::addRow("later element wins")
        << QStringLiteral("<bestand show=\"immer_anzeigen\"/><bestand show=\"nicht_anzeigen\"/>")
        << 0;
}

void TestTavrinConfig::stockDisplay()
{
    QFETCH(QString, element);
    QFETCH(int, mode);
    const TavrinConfig config =
        configFrom(QStringLiteral("<config><pelko>%1</pelko></config>").arg(element));
    QCOMPARE(config.bestandAnzeige(), mode);
}

// Both werbetext and fronthinweis set fronttext, and the element that comes later in document
// order decides the result.
void TestTavrinConfig::laterFrontTextWins()
{
    QCOMPARE(configFrom(QStringLiteral("<config><pelko><werbetext>Werbung</werbetext>"
                                       "<fronthinweis>Hinweis</fronthinweis></pelko></config>"))
                 .fronttext(),
             QStringLiteral("Hinweis"));
    QCOMPARE(configFrom(QStringLiteral("<config><pelko><fronthinweis>Hinweis</fronthinweis>"
                                       "<werbetext>Werbung</werbetext></pelko></config>"))
                 .fronttext(),
             QStringLiteral("Werbung"));
}

// The root name is matched against config without regard to case. Any other name means nothing is
// read at all.
void TestTavrinConfig::rootName_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("read");
    QTest::addRow("config") << QStringLiteral("config") << true;
    QTest::addRow("capitals") << QStringLiteral("CONFIG") << true;
    QTest::addRow("mixed case") << QStringLiteral("Config") << true;
    QTest::addRow("other name") << QStringLiteral("konfiguration") << false;
}

void TestTavrinConfig::rootName()
{
    QFETCH(QString, root);
    QFETCH(bool, read);
    const TavrinConfig config =
        configFrom(QStringLiteral("<%1><pelko><angebote maxtage=\"30\"/><motd>Hallo</motd></pelko>"
                                  "<zustellgebuehr id=\"1\" preis=\"100\"/></%1>")
                       .arg(root));
    // When the root is rejected, the expected values are the defaults: 14 days, an empty motd and
    // no fees.
    QCOMPARE(config.angeboteMaxTage(), read ? 30 : 14);
    QCOMPARE(config.motd(), read ? QStringLiteral("Hallo") : QString());
    QCOMPARE(config.zustellgebuehrCount(), read ? 1 : 0);
    // An empty QDomDocument is accepted by the constructor and also yields the defaults.
    QCOMPARE(TavrinConfig(QDomDocument()).angeboteMaxTage(), 14);
}

// Only the first pelko element in document order is read, even when it sits inside daten. Only its
// direct children count, so bestellhinweis inside gruppe is ignored and the second pelko is
// ignored entirely.
void TestTavrinConfig::onlyDirectChildrenOfTheFirstBlockCount()
{
    const TavrinConfig config = configFrom(QStringLiteral(
        "<config><daten><pelko><motd>erste</motd><gruppe><bestellhinweis>tief</bestellhinweis>"
        "</gruppe><kontakt firma=\"Hallberg\" ort=\"Kassel\"/></pelko></daten>"
        "<pelko><motd>zweite</motd></pelko>"
        "<shop><zahlungsart id=\"3\"/><zahlungsart id=\"x\"/><einspeiser id=\"7\"/>"
        "<baugruppenausnahme text=\"Motor\"/><baugruppenausnahme text=\"Bremse\"/>"
        "<name>Shop</name><name>Shop 2</name></shop></config>"));
    QCOMPARE(config.motd(), QStringLiteral("erste"));
    QVERIFY(config.bestellhinweis().isEmpty());
    QCOMPARE(config.firma(), QStringLiteral("Hallberg"));
    QCOMPARE(config.ort(), QStringLiteral("Kassel"));
    QVERIFY(config.strasse().isEmpty());
    // Repeated zahlungsart elements add up to a list. The non-numeric id x is kept as 0 rather
    // than dropped.
    QCOMPARE(config.zahlungsarten(), (QList<int>{3, 0}));
    QCOMPARE(config.einspeiser(), QList<int>{7});
    QCOMPARE(config.baugruppenausnahmen(),
             (QStringList{QStringLiteral("Motor"), QStringLiteral("Bremse")}));
    // Unlike the list elements, a repeated name element overwrites the earlier value, so the last
    // one wins.
    QCOMPARE(config.shopName(), QStringLiteral("Shop 2"));
}

// An element that is present but lacks its attribute is read as an empty value, not left at the
// default. The empty text then converts to 0, false or an empty string: for example, maxtage
// becomes 0 instead of 14.
void TestTavrinConfig::presentElementWithoutAttributeGivesEmptyValue()
{
    const TavrinConfig config = configFrom(
        QStringLiteral("<config><zustellgebuehr/><pelko><angebote/><verkaufspreis/></pelko>"
                       "<shop><erscheinungsbild/><steuerberechnung/><nachnahme/></shop></config>"));
    QCOMPARE(config.zustellgebuehr(0).id(), 0);
    QCOMPARE(config.angeboteMaxTage(), 0);
    QVERIFY(!config.verkaufspreisAnzeige());
    QCOMPARE(config.artikelProSeite(), 0);
    QVERIFY(!config.wartemeldung());
    QVERIFY(config.steuerberechnung().isEmpty());
    QCOMPARE(cents(config.nachnahmePreis()), 0);
}

// Sets every field through its setter, including text that needs XML escaping. It then writes the
// document, serialises it with an indent of 1, parses it again and builds a new configuration.
// Writing that configuration must give the same text as the first write; the spot checks below
// then confirm single values.
void TestTavrinConfig::writtenDocumentReadsBackEqual()
{
    TavrinConfig config;
    TavrinZustellgebuehr paket(4, QStringLiteral("Paket & Co"), Prozent(19.0));
    paket.setStaffel(Menge(0.0, Menge::Gramm), Preis(4.95));
    paket.setStaffel(Menge(1000.0, Menge::Gramm), Preis(8.95));
    // A weight of 31500.5 g needs hundredth-of-a-gram precision to survive the write and the
    // reread.
    paket.setStaffel(Menge(31500.5, Menge::Gramm), Preis(19.9));
    config.addZustellgebuehr(paket);
    config.addZustellgebuehr(TavrinZustellgebuehr(9, QStringLiteral("Abholung"), Prozent(0.0)));
    config.setKursDatum(QDate(2024, 5, 17));
    config.setKurs(QStringLiteral("CHF"), 0.9731);
    config.setKurs(QStringLiteral("PLN"), 4.3125);
    config.setEinspeiserCheck(true);
    config.setAngeboteMaxTage(21);
    config.setBestellungErlaubt(true);
    config.setBestandAnzeige(TavrinConfig::BestandImmer);
    config.setVerkaufspreisAnzeige(false);
    config.setMotd(QStringLiteral("Betriebsferien vom 1. bis 5.\nBitte früh bestellen."));
    config.setBestellhinweis(QStringLiteral("Bestellungen bis 16 Uhr: Lieferung am Folgetag"));
    config.setDownloadlink(QStringLiteral("http://example.invalid/katalog.pdf"));
    config.setFronttext(QStringLiteral("<b>Angebot:</b> [[0 986 452 041|Ölfilter]] <i>&</i>"));
    config.setFirma(QStringLiteral("Autoteile Hallberg GmbH"));
    config.setStrasse(QStringLiteral("Werkstraße 12"));
    config.setPlz(QStringLiteral("34117"));
    config.setOrt(QStringLiteral("Kassel"));
    config.setTelefon(QStringLiteral("0561 000000"));
    config.setTelefax(QStringLiteral("0561 000001"));
    config.setHandy(QStringLiteral("0170 0000000"));
    config.setWebsite(QStringLiteral("http://hallberg.example"));
    config.setEmail(QStringLiteral("info@hallberg.example"));
    // The logo is kept as text produced by bytesToHexText, not as raw bytes.
    config.setLogo(bytesToHexText(QByteArray("\x89PNG\r\n", 6)));
    config.setTecdoc(true);
    config.setShopName(QStringLiteral("Hallberg Shop"));
    config.setShopEmail(QStringLiteral("shop@hallberg.example"));
    config.setEmailsignatur(QStringLiteral("Ihr Hallberg-Team"));
    config.setAgb(QStringLiteral("AGB <kurz>"));
    config.setKundenhinweis(QStringLiteral("Hinweis"));
    config.setEinspeiser({1, 2});
    config.setSteuerberechnung(QStringLiteral("brutto"));
    config.setBaugruppenausnahmen({QStringLiteral("Reifen")});
    config.setZahlungsarten({1, 4});
    config.setKontoinhaber(QStringLiteral("Hallberg GmbH"));
    config.setKontonummer(QStringLiteral("123456"));
    config.setBlz(QStringLiteral("52050000"));
    config.setBank(QStringLiteral("Beispielbank"));
    config.setNachnahmePreis(Preis(6.5));
    config.setPaypalEmail(QStringLiteral("paypal@hallberg.example"));
    config.setEmailtext(QStringLiteral("Danke [Kundenname]"));
    config.setArtikelProSeite(25);
    config.setWartemeldung(false);
    config.setWillkommenstext(QStringLiteral("Willkommen"));

    const QDomDocument written = config.toDocument();
    QDomDocument reparsed;
    QVERIFY(reparsed.setContent(written.toString(1)));
    const TavrinConfig back(reparsed);

    QCOMPARE(back.toDocument().toString(1), written.toString(1));
    QCOMPARE(back.zustellgebuehrCount(), 2);
    QCOMPARE(back.zustellgebuehr(0).name(), QStringLiteral("Paket & Co"));
    QCOMPARE(back.zustellgebuehr(0).staffelWeights().size(), 3);
    // 40000 g lies above the highest tier at 31500.5 g, so that tier's price of 19.9 applies and
    // rounds to 1990.
    QCOMPARE(cents(back.zustellgebuehr(0).feeForWeight(Menge(40000.0, Menge::Gramm))), 1990);
    // A fee created without any staffel gives 0 at every weight.
    QCOMPARE(cents(back.zustellgebuehr(1).feeForWeight(Menge(40000.0, Menge::Gramm))), 0);
    QCOMPARE(back.kursDatum(), QDate(2024, 5, 17));
    QCOMPARE(back.kurse(), config.kurse());
    QCOMPARE(back.angeboteMaxTage(), 21);
    QCOMPARE(back.bestandAnzeige(), int(TavrinConfig::BestandImmer));
    QVERIFY(!back.verkaufspreisAnzeige());
    QVERIFY(back.bestellungErlaubt());
    QCOMPARE(back.motd(), config.motd());
    QCOMPARE(back.fronttext(), config.fronttext());
    QCOMPARE(back.website(), config.website());
    QCOMPARE(back.logo(), config.logo());
    QCOMPARE(back.agb(), config.agb());
    QCOMPARE(back.steuerberechnung(), QStringLiteral("brutto"));
    QCOMPARE(back.zahlungsarten(), config.zahlungsarten());
    QCOMPARE(cents(back.nachnahmePreis()), 650);
    QCOMPARE(back.artikelProSeite(), 25);
    QVERIFY(!back.wartemeldung());
    QVERIFY(back.tecdoc());
}

// Encodes a 40×20 PNG in memory through QBuffer, stores it as hex text and checks that OVPixmap
// decodes the logo text back to an image of the same size.
void TestTavrinConfig::logoPixmap()
{
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "PNG"));

    TavrinConfig config;
    // The default logo is empty and yields a null pixmap.
    QVERIFY(OVPixmap(config.logo()).isNull());
    config.setLogo(bytesToHexText(png));
    QCOMPARE(OVPixmap(config.logo()).size(), QSize(40, 20));
    // Text that is not valid hex has to produce a null pixmap rather than a partial image.
    config.setLogo(QStringLiteral("89504ZZ7"));
    QVERIFY(OVPixmap(config.logo()).isNull());
}

// QTEST_MAIN provides main(). The moc include is needed because the Q_OBJECT test class is
// declared in this source file.
QTEST_MAIN(TestTavrinConfig)
#include "tst_tavrinconfig.moc"
