// Orders and offer requests on the reference shop server: lines priced from the customer's
// price group, the delivery fee by weight, everything stored once in one transaction, and
// every malformed request refused without a trace in the database.

#include "Auftrag.h"
#include "AuftragsAnfragen.h"
#include "AuftragsListe.h"
#include "Catalogue.h"
#include "DemoData.h"
#include "OrderRequestHandler.h"
#include "RecordQueryHandler.h"
#include "RecordStore.h"
#include "ShopDatabase.h"
#include "TavrinConfig.h"
#include "TestHelpers.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Customer 10001 is given price group 1 in initTestCase. AndererKunde gets no price group and
// sends no order, so its history must come back empty.
constexpr int Kunde = 10001;
constexpr int AndererKunde = 10002;

// Price group 1 pays 8 × id for one piece and 7 × id from ten on; an article weighs
// 500 g × id.
Catalogue::Eintrag eintrag(int id)
{
    // Each gross tier price is net × 1.19 (8 × 1.19 = 9.52, 7 × 1.19 = 8.33). The list price of 10
    // × id never shows up in the expected lines, which carry only the tier prices.
    Catalogue::Eintrag e;
    e.artikel.setId(id);
    e.artikel.setArtikelnummer(QStringLiteral("AB-%1").arg(id));
    e.artikel.setHersteller(QStringLiteral("Norvik"));
    e.artikel.setBeschreibung(QStringLiteral("Artikel %1").arg(id));
    e.artikel.setListenpreis(Preis(10.0 * id));
    e.artikel.setMwst(Prozent(19));
    e.artikel.setEinzelgewicht(Menge(500.0 * id, Menge::Gramm));
    e.staffelpreise.append({1, Menge(1, Menge::Stueck), Preis(8.0 * id), Preis(9.52 * id)});
    e.staffelpreise.append({1, Menge(10, Menge::Stueck), Preis(7.0 * id), Preis(8.33 * id)});
    return e;
}

// Renders each position as "typ artikelid label quantity net gross", with quantity and unit prices
// in hundredths, and joins the positions with "; ". The label is the article number, or the
// description when the number is empty, so text lines show their text. For example, ten of article
// 1 at 7.00/8.33 becomes "0 1 AB-1 1000 700 833".
QString zeilen(const TavrinDatensatz &d)
{
    QStringList result;
    for (const TavrinDatensatz::Position &p : d.positionen())
        result.append(QStringLiteral("%1 %2 %3 %4 %5 %6")
                          .arg(p.typ)
                          .arg(p.artikelid)
                          .arg(p.artikelnummer.isEmpty() ? p.beschreibung : p.artikelnummer)
                          .arg(p.menge.toHundredths(), p.einzelpreisNetto.toHundredths(),
                               p.einzelpreisBrutto.toHundredths()));
    return result.join(QLatin1String("; "));
}

} // namespace

// All test functions share one database file. init clears only the record tables, so the
// catalogue, the price group and the dealer configuration from initTestCase stay for every
// function.
class TestAuftragsannahme : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void orderIsPricedStoredOnceAndListed();
    void offerRequestKeepsReturnsAndCarriesNoFee();
    void refusedRequestsWriteNothing_data();
    void refusedRequestsWriteNothing();

private:
    ShopAnswer senden(int typ, const QDomDocument &content, int kunde = Kunde) const;
    int anzahlDatensaetze() const;

    // Held by pointer so initTestCase can build them in dependency order and cleanupTestCase can
    // destroy them in reverse.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ShopDatabase> m_database;
    std::unique_ptr<Catalogue> m_catalogue;
    std::unique_ptr<RecordStore> m_store;
};

void TestAuftragsannahme::initTestCase()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_database = std::make_unique<ShopDatabase>(m_folder->filePath(QStringLiteral("shop.sqlite")));
    QString error;
    QVERIFY2(m_database->open(&error), qPrintable(error));
    m_catalogue = std::make_unique<Catalogue>(m_database->connection());
    m_store = std::make_unique<RecordStore>(m_database->connection());
    // Stores articles 1 to 3, the only ids the catalogue knows, so article 999 in the refused rows
    // is unknown.
    for (int id = 1; id <= 3; ++id)
        QVERIFY(m_catalogue->speichern(eintrag(id)));
    QVERIFY(m_catalogue->setPreisgruppe(Kunde, 1, QStringLiteral("Werkstätten")));

    TavrinConfig config = DemoData::haendlerKonfiguration();
    // Clearing the demo fees leaves fee 7 as the only fee, which makes the row that asks for fee 8
    // a fee that does not exist.
    config.clearZustellgebuehren();
    TavrinZustellgebuehr paket(7, QStringLiteral("Paketversand"), Prozent(19));
    // Tiers are chosen by total weight: from 0 g the fee is 4.95, from 1000 g it is 8.95, and from
    // 5000 g it is 12.95.
    paket.setStaffel(Menge(0, Menge::Gramm), Preis(4.95));
    paket.setStaffel(Menge(1000, Menge::Gramm), Preis(8.95));
    paket.setStaffel(Menge(5000, Menge::Gramm), Preis(12.95));
    config.addZustellgebuehr(paket);
    QVERIFY(m_database->storeDealerConfig(config));
}

void TestAuftragsannahme::init()
{
    // Runs before every test function, so each one starts with no records and no positions.
    // refusedRequestsWriteNothing relies on this when it expects a count of zero.
    QSqlQuery query(m_database->connection());
    QVERIFY(query.exec(QStringLiteral("DELETE FROM datensatzposition")));
    QVERIFY(query.exec(QStringLiteral("DELETE FROM datensatz")));
}

void TestAuftragsannahme::cleanupTestCase()
{
    // Store and catalogue work on the database's connection, so they go first. The database then
    // goes before the folder that holds its file.
    m_store.reset();
    m_catalogue.reset();
    m_database.reset();
    m_folder.reset();
}

ShopAnswer TestAuftragsannahme::senden(int typ, const QDomDocument &content, int kunde) const
{
    // Builds a new handler for each call, for the record type given. It prices from the catalogue,
    // stores through the store and reads the fees from the database.
    const OrderRequestHandler handler(typ, *m_catalogue, *m_store, *m_database,
                                      m_database->connection());
    // The document is turned into text and parsed again, so the handler meets it as it would
    // arrive from a client.
    return handler.beantworten(kunde, parse(content.toString()));
}

int TestAuftragsannahme::anzahlDatensaetze() const
{
    QSqlQuery query(m_database->connection());
    // Returns -1 when the query fails, so a failed count cannot pass for an empty table.
    return query.exec(QStringLiteral("SELECT count(*) FROM datensatz")) && query.next()
               ? query.value(0).toInt()
               : -1;
}

void TestAuftragsannahme::orderIsPricedStoredOnceAndListed()
{
    Auftrag a(TavrinDatensatz::Bestellung);
    a.setBemerkung(QStringLiteral("Eilt"));
    a.setBestellername(QStringLiteral("Jörg Berger"));
    a.setBestellnummer(QStringLiteral("KS-17"));
    a.addArtikel(1, Menge(10, Menge::Stueck));
    a.addManuellerArtikel(QStringLiteral("X-9"), Menge(2, Menge::Stueck),
                          QStringLiteral("Dichtung"), QStringLiteral("Norvik"));
    a.addText(QStringLiteral("Bitte vormittags"));
    a.addArtikel(2, Menge(1, Menge::Stueck));
    // Fee 7 is the parcel fee configured in initTestCase.
    a.setZustellgebuehr(7);

    const ShopAnswer answer = senden(TavrinDatensatz::Bestellung, a.toDocument());
    QVERIFY2(answer.error.isEmpty(), qPrintable(answer.error));
    const AuftragsListe liste(answer.document());
    QCOMPARE(liste.bestellungen().size(), 1);
    QVERIFY(liste.angebote().isEmpty());
    const TavrinBestellung b = liste.bestellungen().first();
    QVERIFY(b.id() > 0);
    QCOMPARE(b.bemerkung(), QStringLiteral("Eilt"));
    QCOMPARE(b.bestellername(), QStringLiteral("Jörg Berger"));
    QCOMPARE(b.bestellnummer(), QStringLiteral("KS-17"));
    // Id and document number are assigned by the server; the request sets neither.
    QVERIFY(!b.belegnummer().isEmpty());
    // Ten pieces take the tier from ten on; 10 × 500 g + 1000 g weigh 6 kg: the fee's
    // tier from 5 kg on.
    QCOMPARE(zeilen(b), QStringLiteral("0 1 AB-1 1000 700 833; 1 -1 X-9 200 0 0; "
                                       "3 -1 Bitte vormittags 0 0 0; 0 2 AB-2 100 1600 1904; "
                                       "4 -1 Paketversand 100 1295 1541"));
    // Net total is 70.00 + 0 + 16.00 + 12.95 = 98.95. Gross total is 83.30 + 19.04 + 15.41 =
    // 117.75, where the fee's gross is 12.95 × 1.19 = 15.41 after rounding.
    QCOMPARE(b.endpreisNetto().toHundredths(), QStringLiteral("9895"));
    QCOMPARE(b.endpreisBrutto().toHundredths(), QStringLiteral("11775"));
    QCOMPARE(anzahlDatensaetze(), 1);

    // The customer's history lists it with its lines, the newest last; nobody else sees it.
    const auto historie = [this](int kunde) {
        AuftragsAnfragen anfragen;
        // Id 0 asks for every order of the customer, with positions and without print output.
        anfragen.add(TavrinDatensatz::Bestellung, 0, AuftragsAnfragen::KeineDruckausgabe, true);
        const ShopAnswer a = RecordQueryHandler(*m_store).beantworten(kunde, anfragen.toDocument());
        return AuftragsListe(a.document()).bestellungen();
    };
    const QList<TavrinBestellung> eigene = historie(Kunde);
    QCOMPARE(eigene.size(), 1);
    QCOMPARE(eigene.last().id(), b.id());
    QCOMPARE(zeilen(eigene.last()), zeilen(b));
    QVERIFY(historie(AndererKunde).isEmpty());

    // A second order is a record of its own under the next id.
    const ShopAnswer zweite = senden(TavrinDatensatz::Bestellung, a.toDocument());
    QVERIFY2(zweite.error.isEmpty(), qPrintable(zweite.error));
    // Sending the same Auftrag again is not matched to the first record. It is stored anew under
    // the next id.
    QCOMPARE(AuftragsListe(zweite.document()).bestellungen().first().id(), b.id() + 1);
    QCOMPARE(historie(Kunde).last().id(), b.id() + 1);
}

void TestAuftragsannahme::offerRequestKeepsReturnsAndCarriesNoFee()
{
    Auftrag a(TavrinDatensatz::Angebot);
    // A quantity of minus one piece.
    a.addArtikel(3, Menge(-1, Menge::Stueck));
    const ShopAnswer answer = senden(TavrinDatensatz::Angebot, a.toDocument());
    QVERIFY2(answer.error.isEmpty(), qPrintable(answer.error));
    const AuftragsListe liste(answer.document());
    QVERIFY(liste.bestellungen().isEmpty());
    QCOMPARE(liste.angebote().size(), 1);
    // A return is priced like a purchase of one.
    QCOMPARE(zeilen(liste.angebote().first()), QStringLiteral("0 3 AB-3 -100 2400 2856"));
    // The end price is -1 × 24.00, and no fee line appears because this request sets no fee.
    QCOMPARE(liste.angebote().first().endpreisNetto().toHundredths(), QStringLiteral("-2400"));
}

void TestAuftragsannahme::refusedRequestsWriteNothing_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("xml");

    // Builds a request of the given typ holding one valid line (one piece of article 1), applies
    // the row's change and returns the XML text. Each row is therefore refused for its change
    // alone.
    const auto mit = [](const std::function<void(Auftrag &)> &aendern, int typ = 1) {
        Auftrag a(typ);
        a.addArtikel(1, Menge(1, Menge::Stueck));
        aendern(a);
        return a.toDocument().toString();
    };
    const int B = TavrinDatensatz::Bestellung;
    // One character over the handler's text limit.
    const QString lang(OrderRequestHandler::MaxTextLaenge + 1, QLatin1Char('x'));
    QTest::addRow("unknown article")
        << B << mit([](Auftrag &a) { a.addArtikel(999, Menge(1, Menge::Stueck)); });
    QTest::addRow("absurd quantity")
        << B << mit([](Auftrag &a) { a.addArtikel(2, Menge(1e9, Menge::Stueck)); });
    QTest::addRow("zero quantity")
        << B << mit([](Auftrag &a) { a.addArtikel(2, Menge(Menge::Stueck)); });
    QTest::addRow("overlong remark") << B << mit([&](Auftrag &a) { a.setBemerkung(lang); });
    QTest::addRow("overlong text line") << B << mit([&](Auftrag &a) { a.addText(lang); });
    QTest::addRow("manual article without number and text") << B << mit([](Auftrag &a) {
        // Number and maker are empty, and the description is a single space.
        a.addManuellerArtikel(QString(), Menge(1, Menge::Stueck), QStringLiteral(" "), QString());
    });
    QTest::addRow("fee that does not exist")
        << B << mit([](Auftrag &a) { a.setZustellgebuehr(8); });
    // The document is an offer but the handler expects orders; the next row is the reverse case.
    QTest::addRow("offer sent as order") << B << mit([](Auftrag &) {}, TavrinDatensatz::Angebot);
    QTest::addRow("order sent as offer") << int(TavrinDatensatz::Angebot) << mit([](Auftrag &) {});
    QTest::addRow("no lines") << B << Auftrag(1).toDocument().toString();
    QTest::addRow("too many lines") << B << mit([](Auftrag &a) {
        // One article plus MaxZeilen text lines makes one line more than MaxZeilen.
        for (int i = 0; i < OrderRequestHandler::MaxZeilen; ++i)
            a.addText(QStringLiteral("Zeile"));
    });
    // Well-formed XML, but an order query rather than an order, with no order element in it.
    QTest::addRow("no order document")
        << B << QStringLiteral("<auftragsanfragen><auftragsanfrage/></auftragsanfragen>");
}

void TestAuftragsannahme::refusedRequestsWriteNothing()
{
    QFETCH(int, typ);
    QFETCH(QString, xml);
    const ShopAnswer answer = senden(typ, parse(xml));
    QVERIFY(!answer.error.isEmpty());
    // Besides the error there must be no answer document. With the tables emptied by init, any
    // stored record would mean a partial write.
    QVERIFY(answer.content.isNull());
    QCOMPARE(anzahlDatensaetze(), 0);
}

QTEST_GUILESS_MAIN(TestAuftragsannahme)
#include "tst_auftragsannahme.moc"
