/*
 * Tests the article catalogue on an in-memory SQLite database: initTestCase creates the schema and
 * stores eight sample entries, and the searches, the loader and the query handler are checked
 * against them. Most tests share m_catalogue. everyStoredFieldIsReadBack adds two more entries,
 * which is harmless only because QTest runs the slots in declaration order and the count check in
 * boundParametersOnly comes earlier. Handler answers are read back through their text, as a client
 * would, and the hand-written article text and the envelope's escaping are compared with what the
 * DOM writer produces. The last test checks the generated demo catalogue for unique keys, valid
 * references and repeatable output.
 */
#include "AntwortUmschlag.h"
#include "ArticleQueryHandler.h"
#include "ArtikelAnfragen.h"
#include "ArtikelText.h"
#include "Catalogue.h"
#include "DemoCatalogue.h"
#include "Suchtyp.h"
#include "TavrinMessage.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTextStream>

#include <memory>

namespace {

// Articles of the small test catalogue; the customer 500 buys in price group 1.
constexpr int Kunde = 500;

// Derives every price from the id: the list price is 10 × id, group 1 has tiers at 1 piece (8 × id
// net) and at 10 pieces (7 × id), and group 2 has one tier at 6 × id. For id 2 that gives list
// price 20 and group-1 tiers of 16 and 14, the values the answer test expects.
Catalogue::Eintrag eintrag(int id, const QString &nummer, const QString &hersteller,
                           const QString &herstellernummer, const QString &ean = QString())
{
    Catalogue::Eintrag e;
    e.artikel.setId(id);
    e.artikel.setArtikelnummer(nummer);
    e.artikel.setHersteller(hersteller);
    e.artikel.setHerstellernummer(herstellernummer);
    e.artikel.setBeschreibung(QStringLiteral("Artikel %1").arg(id));
    e.artikel.setListenpreis(Preis(10.0 * id));
    e.artikel.setMwst(Prozent(19));
    e.artikel.setBestand(Menge(id, Menge::Stueck));
    e.ean = ean;
    e.staffelpreise.append({1, Menge(1, Menge::Stueck), Preis(8.0 * id), Preis(9.52 * id)});
    e.staffelpreise.append({1, Menge(10, Menge::Stueck), Preis(7.0 * id), Preis(8.33 * id)});
    e.staffelpreise.append({2, Menge(1, Menge::Stueck), Preis(6.0 * id), Preis(7.14 * id)});
    return e;
}

// Looks each id up without prices and returns its article number. An id it cannot find becomes
// "?", so a wrong id still shows up in the compared list instead of dropping out.
QStringList nummern(const Catalogue &catalogue, const QList<int> &ids)
{
    QStringList result;
    for (const int id : ids) {
        TavrinArtikel a;
        result.append(catalogue.artikel(id, 0, Catalogue::Preise::Ohne, &a) ? a.artikelnummer()
                                                                            : QStringLiteral("?"));
    }
    return result;
}

QList<TavrinArtikel> antwortLesen(const ShopAnswer &answer)
{
    // Through text, as the client meets it.
    QDomDocument document;
    // Parsing the written text instead of using the in-memory document catches anything the writer
    // loses or escapes wrongly.
    document.setContent(answer.document().toString(1));
    return artikelAusAntwort(document);
}

// The root element as the DOM writer writes it.
QString wurzel(const QDomDocument &document)
{
    // Only the root element is saved, with no XML declaration, so a document parsed from text that
    // has a declaration compares equal to one built in memory.
    QString text;
    QTextStream stream(&text);
    document.documentElement().save(stream, 1);
    return text;
}

// Every field, and texts with the characters that need escaping.
TavrinArtikel sonderzeichenArtikel()
{
    TavrinArtikel a;
    a.setAnfrageid(7);
    a.setId(4711);
    a.setArtikelnummer(QStringLiteral("A&B <1>"));
    a.setHersteller(QStringLiteral("\"Müller\" & Söhne"));
    a.setBeschreibung(QStringLiteral("Zeile 1\nZeile 2\r\n\tEingerückt ]]> €"));
    a.setListenpreis(Preis(12.5));
    a.setMwst(Prozent(19));
    a.setBestand(Menge(3.25, Menge::Stueck));
    a.setDatumvon(QDate(2024, 1, 31));
    a.addStaffel(Menge(1, Menge::Stueck), Preis(10), Preis(11.9));
    a.addStaffel(Menge(10, Menge::Stueck), Preis(9), Preis(10.71));
    a.addZusatzartikel(8, Menge(2, Menge::Stueck));
    a.addZusatzbild(99);
    return a;
}

} // namespace

class TestKatalog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void searches_data();
    void searches();
    void prefixSearchStopsAtTheLimit();
    void boundParametersOnly();
    void answersCarryTheirSearchAndTheCustomersPrices();
    void secondQueryByKey();
    void replacementsStartWithTheArticle();
    void everyStoredFieldIsReadBack();
    void refusedRequests_data();
    void refusedRequests();

    void handWrittenArticleTextReadsAsItsDocument();
    void answerTextIsEscapedOnceMoreForTheEnvelope();
    void demoCatalogue();

private:
    // A named connection, so the test neither uses nor replaces the default one.
    QSqlDatabase m_db;
    // Built on m_db and released in cleanupTestCase before the connection is closed.
    std::unique_ptr<Catalogue> m_catalogue;
};

void TestKatalog::initTestCase()
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("katalog"));
    // ":memory:" gives a fresh, empty database on every run.
    m_db.setDatabaseName(QStringLiteral(":memory:"));
    QVERIFY(m_db.open());
    QSqlQuery query(m_db);
    // Each schema statement must succeed; on failure the statement text is printed.
    for (const QString &statement : Catalogue::schema())
        QVERIFY2(query.exec(statement), qPrintable(statement));

    m_catalogue = std::make_unique<Catalogue>(m_db);
    // Articles 1 and 3 share the manufacturer number "N4 100 200 30" under different
    // manufacturers, article 3's number is lower case, and article 8's number contains a blank.
    // These are the cases the search rows depend on.
    QList<Catalogue::Eintrag> eintraege = {
        eintrag(1, "BB-1001", "Norvik", "N4 100 200 30", "4000000000017"),
        eintrag(2, "BB-1002", "Valdor", "V10-2000-1"),
        eintrag(3, "bb-1003", "Brelon", "N4 100 200 30"),
        eintrag(4, "BB-1010", "Norvik", "N4 100 200 40"),
        eintrag(5, "BB-1100", "Norvik", "N4 100 200 50"),
        eintrag(6, "BS-2001", "Norvik", "N4 300", "4000000000024"),
        eintrag(7, "BB-1007", "Valdor", "V10-2000-7"),
        eintrag(8, "OF 1001", "Valdor", "V55"),
    };
    // Pairs of supplier id and supplier number; articles 1 and 2 both carry "TM 123456" from
    // supplier 90.
    eintraege[0].lieferantnummern = {{11, "N4 100 200 30"}, {90, "TM 123456"}};
    eintraege[1].lieferantnummern = {{90, "TM 123456"}, {12, "V10-2000-1"}};
    // Id 99 is never stored, so it must not appear among the replacements or additional articles
    // read back.
    eintraege[0].ersatzartikel = {3, 2, 99};
    eintraege[0].zusatzartikel = {{6, Menge(2, Menge::Stueck)}, {99, Menge(1, Menge::Stueck)}};
    // Article 7 is answered without prices until it is asked for by its id, as secondQueryByKey
    // checks.
    eintraege[6].nachfrageNachId = true;
    // Without tiers, article 8 shows how an answer falls back to the list price.
    eintraege[7].staffelpreise.clear();
    for (const Catalogue::Eintrag &e : std::as_const(eintraege))
        QVERIFY(m_catalogue->speichern(e));
    // Customer 500 (Kunde) buys in price group 1; other customers get list prices.
    QVERIFY(m_catalogue->setPreisgruppe(Kunde, 1, QStringLiteral("Werkstätten")));
    QCOMPARE(m_catalogue->anzahlArtikel(), 8);
}

void TestKatalog::cleanupTestCase()
{
    m_catalogue.reset();
    m_db.close();
    // The handle is emptied before removeDatabase, so no QSqlDatabase copy still refers to the
    // connection when it is removed.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("katalog"));
}

void TestKatalog::searches_data()
{
    QTest::addColumn<int>("suchtyp");
    QTest::addColumn<QString>("suchmuster");
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<QString>("lieferantnummer");
    QTest::addColumn<QString>("hersteller");
    QTest::addColumn<int>("einspeiserid");
    QTest::addColumn<QStringList>("treffer");

    const int anfang = Suchtyp::Anfangssuche;
    const int exakt = Suchtyp::Exaktsuche;
    // Case and blanks are dropped, so " bb - 10 " is searched as "BB-10". BB-1100 does not match,
    // and the hits are ordered by number ignoring case, so BB-1007 comes before BB-1010.
    QTest::addRow("prefix ignores case and blanks")
        << anfang << " bb - 10 "
        << ""
        << ""
        << "" << 0 << QStringList{"BB-1001", "BB-1002", "bb-1003", "BB-1007", "BB-1010"};
    QTest::addRow("prefix narrowed by the manufacturer")
        << anfang << "BB-100"
        << ""
        << ""
        << "VALDOR" << 0 << QStringList{"BB-1002", "BB-1007"};
    // A manufacturer that matches nothing leaves the result unfiltered instead of emptying it.
    QTest::addRow("prefix of an unknown manufacturer is not narrowed")
        << anfang << "BB-100"
        << ""
        << ""
        << "Unbekannt" << 0 << QStringList{"BB-1001", "BB-1002", "bb-1003", "BB-1007"};
    QTest::addRow("exact ignores case and blanks") << exakt << "bb-1003"
                                                   << ""
                                                   << ""
                                                   << "" << 0 << QStringList{"bb-1003"};
    // Blanks are dropped on the stored side too, so "OF 1001" matches "of1001".
    QTest::addRow("exact with blanks in the stored number") << exakt << "of1001"
                                                            << ""
                                                            << ""
                                                            << "" << 0 << QStringList{"OF 1001"};
    QTest::addRow("exact does not match a prefix") << exakt << "BB-100"
                                                   << ""
                                                   << ""
                                                   << "" << 0 << QStringList{};
    // A known barcode decides the hit even though the search text names a different article.
    QTest::addRow("barcode comes first") << exakt << "BB-1002"
                                         << "4000000000024"
                                         << ""
                                         << "" << 0 << QStringList{"BS-2001"};
    QTest::addRow("unknown barcode falls back to the number") << exakt << "BB-1002"
                                                              << "4000000000099"
                                                              << ""
                                                              << "" << 0 << QStringList{"BB-1002"};
    // With an empty search text the prefix search still finds the article by its barcode.
    QTest::addRow("prefix search without text uses the barcode")
        << anfang << ""
        << "4000000000017"
        << ""
        << "" << 0 << QStringList{"BB-1001"};
    // Supplier id 0 searches the numbers of all suppliers, ignoring case.
    QTest::addRow("supplier number of any catalogue supplier")
        << exakt << ""
        << ""
        << "tm 123456"
        << "" << 0 << QStringList{"BB-1001", "BB-1002"};
    QTest::addRow("supplier number of one catalogue supplier")
        << exakt << ""
        << ""
        << "V10-2000-1"
        << "" << 12 << QStringList{"BB-1002"};
    // Supplier 11 holds only "N4 100 200 30", so its filter finds nothing.
    QTest::addRow("supplier number of another catalogue supplier") << exakt << ""
                                                                   << ""
                                                                   << "V10-2000-1"
                                                                   << "" << 11 << QStringList{};
    // With a supplier id set, the search text is also matched against that supplier's numbers.
    QTest::addRow("catalogue supplier's number as search text")
        << exakt << "TM 123456"
        << ""
        << ""
        << "" << 90 << QStringList{"BB-1001", "BB-1002"};
    // Matched against the manufacturer numbers with blanks ignored, which finds articles 1 and 3.
    QTest::addRow("manufacturer's number as search text")
        << exakt << "N4100200 30"
        << ""
        << ""
        << "" << 0 << QStringList{"BB-1001", "bb-1003"};
    // The manufacturer, compared ignoring case, picks article 3 out of the two with that number.
    QTest::addRow("manufacturer picks among equal numbers")
        << exakt << "N4 100 200 30"
        << ""
        << ""
        << "brelon" << 0 << QStringList{"bb-1003"};
    // Text made only of blanks counts as no search at all.
    QTest::addRow("nothing to search for") << exakt << "  "
                                           << ""
                                           << ""
                                           << "" << 0 << QStringList{};
}

void TestKatalog::searches()
{
    QFETCH(int, suchtyp);
    QFETCH(QString, suchmuster);
    QFETCH(QString, barcode);
    QFETCH(QString, lieferantnummer);
    QFETCH(QString, hersteller);
    QFETCH(int, einspeiserid);
    QFETCH(QStringList, treffer);

    const Catalogue::Suche suche{suchmuster, barcode, lieferantnummer, hersteller, einspeiserid};
    const QList<int> ids = suchtyp == Suchtyp::Anfangssuche ? m_catalogue->anfangssuche(suche, 50)
                                                            : m_catalogue->exaktsuche(suche);
    QCOMPARE(nummern(*m_catalogue, ids), treffer);
}

void TestKatalog::prefixSearchStopsAtTheLimit()
{
    const Catalogue::Suche suche{QStringLiteral("BB"), {}, {}, {}, 0};
    // The limit cuts the ordered hits after the first two; without a tight limit "BB" finds six
    // articles.
    QCOMPARE(nummern(*m_catalogue, m_catalogue->anfangssuche(suche, 2)),
             QStringList({"BB-1001", "BB-1002"}));
    QCOMPARE(m_catalogue->anfangssuche(suche, 100).size(), 6);

    ArtikelAnfragen q;
    q.hinzufuegen(0, Suchtyp::Anfangssuche);
    q.setSuchmuster(0, QStringLiteral("b"));
    // The query handler caps one prefix search at three articles, although "b" matches seven.
    const ArticleQueryHandler handler(*m_catalogue, {3, 10});
    QCOMPARE(antwortLesen(handler.beantworten(Kunde, q.toDocument())).size(), 3);
}

void TestKatalog::boundParametersOnly()
{
    // A quote-based condition, an SQL wildcard and a statement terminator are passed in every
    // field. Each must match nothing literally, and the article count must stay at 8.
    for (const QString &text : {QStringLiteral("x' OR '1'='1"), QStringLiteral("%"),
                                QStringLiteral("\"; DROP TABLE artikel; --")}) {
        const Catalogue::Suche suche{text, text, text, text, 0};
        QVERIFY(m_catalogue->exaktsuche(suche).isEmpty());
        QVERIFY(m_catalogue->anfangssuche(suche, 50).isEmpty());
    }
    QCOMPARE(m_catalogue->anzahlArtikel(), 8);
}

void TestKatalog::answersCarryTheirSearchAndTheCustomersPrices()
{
    ArtikelAnfragen q;
    // The request ids are not in order; each answer keeps the id of the search that found it.
    q.hinzufuegen(4, Suchtyp::Exaktsuche);
    q.setSuchmuster(4, QStringLiteral("BB-1002"));
    q.hinzufuegen(2, Suchtyp::Anfangssuche);
    q.setSuchmuster(2, QStringLiteral("BS"));
    q.hinzufuegen(9, Suchtyp::Exaktsuche);
    q.setSuchmuster(9, QStringLiteral("gibt es nicht"));
    q.hinzufuegen(3, Suchtyp::ArtikelId);
    // Asks by id for article 8, which has no tiers.
    q.setArtikelId(3, 8);
    const ArticleQueryHandler handler(*m_catalogue, {});

    const ShopAnswer answer = handler.beantworten(Kunde, q.toDocument());
    QVERIFY(answer.error.isEmpty());
    QCOMPARE(answer.document().documentElement().tagName(), QStringLiteral("artikelanfragen"));
    QCOMPARE(answer.document().documentElement().firstChildElement().tagName(),
             QStringLiteral("artikelanfrage"));
    const QList<TavrinArtikel> artikel = antwortLesen(answer);
    // Four searches, but "gibt es nicht" finds nothing, so three articles come back.
    QCOMPARE(artikel.size(), 3);
    QCOMPARE(artikel.at(0).anfrageid(), 4);
    QCOMPARE(artikel.at(0).artikelnummer(), QStringLiteral("BB-1002"));
    QVERIFY(artikel.at(0).kalkuliert());
    // Only the customer's group-1 tiers are sent; the group-2 tier is left out.
    QCOMPARE(artikel.at(0).staffel().size(), 2);
    // For article 2 the group-1 tiers are 16 net from 1 piece and 14 from 10 pieces, so 12 pieces
    // cost 14; gross at 1 piece is 9.52 × 2 = 19.04.
    QCOMPARE(artikel.at(0).nettoPreis(Menge(1, Menge::Stueck)).value(), 16.0);
    QCOMPARE(artikel.at(0).nettoPreis(Menge(12, Menge::Stueck)).value(), 14.0);
    QCOMPARE(artikel.at(0).bruttoPreis(Menge(1, Menge::Stueck)).value(), 19.04);
    // The answer's article text, written by hand, reads as the document the article makes.
    for (const TavrinArtikel &a : artikel) {
        QDomDocument read;
        QVERIFY(read.setContent(ArticleQueryHandler::dokumentText(a)));
        QCOMPARE(wurzel(read), wurzel(a.toDocument()));
    }
    QCOMPARE(artikel.at(1).anfrageid(), 2);
    QCOMPARE(artikel.at(1).artikelnummer(), QStringLiteral("BS-2001"));

    // Without tiers for the group: one tier of the list price.
    QCOMPARE(artikel.at(2).anfrageid(), 3);
    QCOMPARE(artikel.at(2).staffel().size(), 1);
    // Article 8's list price of 10 × 8 = 80, and 80 × 1.19 = 95.2 with its 19 % VAT.
    QCOMPARE(artikel.at(2).nettoPreis(Menge(1, Menge::Stueck)).value(), 80.0);
    QCOMPARE(artikel.at(2).bruttoPreis(Menge(1, Menge::Stueck)).value(), 95.2);

    // A customer without price group pays list prices.
    const QList<TavrinArtikel> fremd = antwortLesen(handler.beantworten(77, q.toDocument()));
    QCOMPARE(fremd.at(0).staffel().size(), 1);
    // Customer 77 has no price group, so article 2's list price of 20 applies.
    QCOMPARE(fremd.at(0).nettoPreis(Menge(1, Menge::Stueck)).value(), 20.0);

    // Additional articles that are no longer in the catalogue are left out.
    ArtikelAnfragen eins;
    eins.hinzufuegen(0, Suchtyp::Exaktsuche);
    eins.setSuchmuster(0, QStringLiteral("BB-1001"));
    const TavrinArtikel bb1001 = antwortLesen(handler.beantworten(Kunde, eins.toDocument())).at(0);
    // Of the stored additional articles 6 and 99, only 6 exists and is kept, with its quantity of
    // 2.
    QCOMPARE(bb1001.zusatzartikel().size(), 1);
    QCOMPARE(bb1001.zusatzartikel().at(0).id, 6);
    QCOMPARE(bb1001.zusatzartikel().at(0).menge.value(), 2.0);
    QCOMPARE(bb1001.einspeiserid(), 0);
}

void TestKatalog::secondQueryByKey()
{
    const ArticleQueryHandler handler(*m_catalogue, {});
    ArtikelAnfragen q;
    q.hinzufuegen(0, Suchtyp::Exaktsuche);
    q.setSuchmuster(0, QStringLiteral("BB-1007"));
    const QList<TavrinArtikel> ohne = antwortLesen(handler.beantworten(Kunde, q.toDocument()));
    QCOMPARE(ohne.size(), 1);
    // Article 7 is flagged, so the text search returns it uncalculated and without tiers.
    QVERIFY(!ohne.at(0).kalkuliert());
    QVERIFY(ohne.at(0).staffel().isEmpty());

    ArtikelAnfragen nachfrage;
    nachfrage.hinzufuegen(0, Suchtyp::ArtikelId);
    nachfrage.setArtikelId(0, ohne.at(0).id());
    // Asking again by its id returns the same article with its group-1 tiers.
    const QList<TavrinArtikel> mit =
        antwortLesen(handler.beantworten(Kunde, nachfrage.toDocument()));
    QCOMPARE(mit.size(), 1);
    QVERIFY(mit.at(0).kalkuliert());
    QCOMPARE(mit.at(0).staffel().size(), 2);

    nachfrage.setArtikelId(0, 4242);
    // An id that does not exist yields an empty answer, not an error.
    QVERIFY(antwortLesen(handler.beantworten(Kunde, nachfrage.toDocument())).isEmpty());
}

void TestKatalog::replacementsStartWithTheArticle()
{
    // The list starts with the article itself, followed by its stored replacements in their stored
    // order; the unknown 99 is dropped.
    QCOMPARE(nummern(*m_catalogue, m_catalogue->ersatzartikel(1)),
             QStringList({"BB-1001", "bb-1003", "BB-1002"}));
    // An article with no stored replacements still returns itself.
    QCOMPARE(nummern(*m_catalogue, m_catalogue->ersatzartikel(2)), QStringList({"BB-1002"}));
    // For an id that is not in the catalogue the list is empty.
    QVERIFY(m_catalogue->ersatzartikel(99).isEmpty());

    ArtikelAnfragen q;
    q.hinzufuegen(0, Suchtyp::Ersatzartikel);
    q.setArtikelId(0, 1);
    const ArticleQueryHandler handler(*m_catalogue, {});
    const QList<TavrinArtikel> antwort = antwortLesen(handler.beantworten(Kunde, q.toDocument()));
    // The handler calculates prices for each replacement it returns.
    QCOMPARE(antwort.size(), 3);
    for (const TavrinArtikel &a : antwort)
        QVERIFY(a.kalkuliert());
}

// The articles are read column by column; each field must come back from its own column,
// texts in full (beyond ASCII) and empty or missing values as they were stored.
void TestKatalog::everyStoredFieldIsReadBack()
{
    Catalogue::Eintrag voll;
    TavrinArtikel &a = voll.artikel;
    a.setId(20);
    a.setArtikelnummer(QStringLiteral("ZF-20 \"Ä\""));
    a.setEinspeiserid(17);
    a.setHersteller(QStringLiteral("Müller & Söhne"));
    a.setHerstellernummer(QStringLiteral("HN 20"));
    a.setBeschreibung(QStringLiteral("Bremsbeläge <vorn>"));
    a.setText(QStringLiteral("Zeile 1\nZeile 2 €"));
    a.setVerkaufstext(QStringLiteral("Verkauf"));
    a.setLagermeldung(QStringLiteral("sofort"));
    a.setLieferantlagermeldung(QStringLiteral("2 Tage"));
    a.setHasonlinelieferant(true);
    a.setListenpreis(Preis(123.45));
    a.setPfand(Preis(7.5));
    a.setAltteiltausch(true);
    a.setMwst(Prozent(7));
    a.setPreiseinheit(Menge(10, Menge::Stueck));
    a.setVerkaufseinheit(Menge(5, Menge::Stueck));
    a.setBestand(Menge(12.25, Menge::Stueck));
    a.setMindestbestand(Menge(3, Menge::Stueck));
    a.setErsatzbestand(Menge(4, Menge::Stueck));
    a.setEinzelgewicht(Menge(1234.5, Menge::Gramm));
    a.setDatumvon(QDate(2024, 2, 29));
    a.setDatumbis(QDate(2025, 12, 31));
    a.setBildid(4711);
    // Stored out of quantity order and with a group-2 tier. Loading for group 1 must keep only the
    // two group-1 tiers, sorted by quantity.
    voll.staffelpreise = {{1, Menge(10, Menge::Stueck), Preis(90), Preis(96.3)},
                          {1, Menge(1, Menge::Stueck), Preis(100), Preis(107)},
                          {2, Menge(1, Menge::Stueck), Preis(80), Preis(85.6)}};
    // Id 98 does not exist and is expected to be dropped, while 21 and 8 keep their order.
    voll.zusatzartikel = {
        {21, Menge(3, Menge::Stueck)}, {98, Menge(1, Menge::Stueck)}, {8, Menge(2, Menge::Stueck)}};

    // Holds only an id, a number and one tier, so the loader's handling of empty columns is
    // checked.
    Catalogue::Eintrag leer;
    leer.artikel.setId(21);
    leer.artikel.setArtikelnummer(QStringLiteral("ZF-21"));
    leer.staffelpreise = {{1, Menge(1, Menge::Stueck), Preis(1), Preis(1.19)}};
    QVERIFY(m_catalogue->speichern(voll));
    QVERIFY(m_catalogue->speichern(leer));

    // Tiers by quantity, additional articles in their order without the unknown one.
    TavrinArtikel erwartetVoll = voll.artikel;
    erwartetVoll.addStaffel(Menge(1, Menge::Stueck), Preis(100), Preis(107));
    erwartetVoll.addStaffel(Menge(10, Menge::Stueck), Preis(90), Preis(96.3));
    erwartetVoll.addZusatzartikel(21, Menge(3, Menge::Stueck));
    erwartetVoll.addZusatzartikel(8, Menge(2, Menge::Stueck));
    erwartetVoll.setKalkuliert(true);
    TavrinArtikel erwartetLeer = leer.artikel;
    erwartetLeer.addStaffel(Menge(1, Menge::Stueck), Preis(1), Preis(1.19));
    erwartetLeer.setKalkuliert(true);

    // Id 97 does not exist, so only ids 20 and 21 are keyed in the result.
    const QHash<int, Catalogue::Geladen> geladen = m_catalogue->laden({21, 97, 20}, 1);
    QCOMPARE(geladen.size(), 2);
    QCOMPARE(wurzel(geladen.value(20).mitPreisen.toDocument()), wurzel(erwartetVoll.toDocument()));
    QCOMPARE(wurzel(geladen.value(21).mitPreisen.toDocument()), wurzel(erwartetLeer.toDocument()));
    // The text is read back as an empty but non-null string, while the unset start date stays
    // invalid.
    QVERIFY(!geladen.value(21).mitPreisen.text().isNull());
    QVERIFY(!geladen.value(21).mitPreisen.datumvon().isValid());
    // The price-free copy has no tiers and is not calculated, but it keeps the two additional
    // articles.
    QVERIFY(geladen.value(20).ohnePreise.staffel().isEmpty());
    QVERIFY(!geladen.value(20).ohnePreise.kalkuliert());
    QCOMPARE(geladen.value(20).ohnePreise.zusatzartikel().size(), 2);
}

void TestKatalog::refusedRequests_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("error");

    QString many = QStringLiteral("<artikelanfragen>");
    // Six searches, one more than the handler below allows.
    for (int i = 0; i < 6; ++i)
        many += QStringLiteral("<artikelanfrage id=\"%1\" suchmuster=\"BB\"/>").arg(i);
    many += QStringLiteral("</artikelanfragen>");
    QTest::addRow("more searches than allowed")
        << many << "Die Artikelanfrage enthält zu viele Suchen (höchstens 5).";
    // "BB" finds 6 articles and "BS" finds 1, which adds up to the allowed 7.
    QTest::addRow("as many articles as allowed")
        << "<artikelanfragen><artikelanfrage id=\"1\" suchtyp=\"anfangssuche\" "
           "suchmuster=\"BB\"/><artikelanfrage id=\"2\" suchtyp=\"anfangssuche\" "
           "suchmuster=\"BS\"/></artikelanfragen>"
        << "";
    // The same six articles found twice count as 12.
    QTest::addRow("more articles than allowed")
        << "<artikelanfragen><artikelanfrage id=\"1\" suchtyp=\"anfangssuche\" "
           "suchmuster=\"BB\"/><artikelanfrage id=\"2\" suchtyp=\"anfangssuche\" "
           "suchmuster=\"BB\"/></artikelanfragen>"
        << "Die Artikelanfrage findet zu viele Artikel (höchstens 7).";
    QTest::addRow("another root") << "<auftragsanfragen/>"
                                  << "Die Artikelanfrage enthält kein Element „artikelanfragen“.";
    // An empty text parses to no document and gets the same error as a wrong root.
    QTest::addRow("no document") << ""
                                 << "Die Artikelanfrage enthält kein Element „artikelanfragen“.";
    // The root differs in case, and the entries carry an unknown element, a non-numeric id, an
    // unknown search type and a negative quantity; none of this may be an error.
    QTest::addRow("odd but harmless entries are no error")
        << "<ArtikelAnfragen><x/><artikelanfrage id=\"abc\" suchtyp=\"nix\" menge=\"-5\"/>"
           "<artikelanfrage id=\"abc\"/></ArtikelAnfragen>"
        << "";
}

void TestKatalog::refusedRequests()
{
    QFETCH(QString, document);
    QFETCH(QString, error);
    QDomDocument content;
    content.setContent(document);
    // Six articles begin with "BB", one with "BS".
    const ArticleQueryHandler handler(*m_catalogue, {50, 5, 7});
    const ShopAnswer answer = handler.beantworten(Kunde, content);
    QCOMPARE(answer.error, error);
    // An answer has a document exactly when it has no error.
    QCOMPARE(answer.document().isNull(), !error.isEmpty());
}

// Every field, and texts with the characters that need escaping.
void TestKatalog::handWrittenArticleTextReadsAsItsDocument()
{
    const TavrinArtikel a = sonderzeichenArtikel();
    // The default-constructed article checks that empty and unset fields are written the same way
    // the DOM writer writes them.
    for (const TavrinArtikel &artikel : {a, TavrinArtikel()}) {
        QDomDocument read;
        QVERIFY(read.setContent(ArticleQueryHandler::dokumentText(artikel)));
        QCOMPARE(wurzel(read), wurzel(artikel.toDocument()));
        // The hand-written text must begin with this exact declaration line, newline included.
        QVERIFY(ArticleQueryHandler::dokumentText(artikel).startsWith(
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n")));
    }
}

// The answer is kept escaped for the envelope's content attribute, the articles' documents
// inside it twice, their values three times, all in one pass. Read back, it is the answer
// document with each article's own document text.
void TestKatalog::answerTextIsEscapedOnceMoreForTheEnvelope()
{
    const QString declaration =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
    // An answer with no articles leaves only an empty root element in the envelope.
    const TavrinMessage leer = TavrinMessage::fromBytes(AntwortUmschlag::schreiben(
        QStringLiteral("1.5"), QString(), ArtikelText::Antwort().wert()));
    QCOMPARE(leer.contentText(), declaration + QStringLiteral("<artikelanfragen/>\n"));

    const QList<TavrinArtikel> artikel = {sonderzeichenArtikel(), TavrinArtikel()};
    ArtikelText::Antwort antwort;
    QString erwartet = declaration + QStringLiteral("<artikelanfragen>\n");
    for (const TavrinArtikel &a : artikel) {
        antwort.anhaengen(a);
        erwartet += QStringLiteral(" <artikelanfrage content=\"");
        // The expected text uses the same attribute escaping on each article's own document text
        // that the answer applies.
        ArtikelText::escapeAttribute(erwartet, ArticleQueryHandler::dokumentText(a));
        erwartet += QStringLiteral("\"/>\n");
    }
    erwartet += QStringLiteral("</artikelanfragen>\n");

    const TavrinMessage read = TavrinMessage::fromBytes(
        AntwortUmschlag::schreiben(QStringLiteral("1.5"), QString(), antwort.wert()));
    QCOMPARE(read.contentText(), erwartet);
    // Parsing the envelope's content gives back both articles unchanged.
    const QList<TavrinArtikel> gelesen = artikelAusAntwort(read.content());
    QCOMPARE(gelesen.size(), artikel.size());
    for (qsizetype i = 0; i < artikel.size(); ++i)
        QCOMPARE(wurzel(gelesen.at(i).toDocument()), wurzel(artikel.at(i).toDocument()));
}

void TestKatalog::demoCatalogue()
{
    const QList<Catalogue::Eintrag> eintraege = DemoCatalogue::eintraege();
    // The size is printed if the check fails.
    QVERIFY2(eintraege.size() >= 5000, qPrintable(QString::number(eintraege.size())));

    QHash<int, const Catalogue::Eintrag *> byId;
    QHash<QString, const Catalogue::Eintrag *> byNummer;
    QHash<QString, int> families;
    QSet<QString> eans;
    int replacements = 0;
    int additional = 0;
    int flagged = 0;
    // Ids, article numbers and EANs must be unique. Each number is counted under its family, the
    // part before the first '-', and each tier quantity must be a whole multiple of the sales
    // unit.
    for (const Catalogue::Eintrag &e : eintraege) {
        QVERIFY(!byId.contains(e.artikel.id()));
        byId.insert(e.artikel.id(), &e);
        QVERIFY2(!byNummer.contains(e.artikel.artikelnummer()),
                 qPrintable(e.artikel.artikelnummer()));
        byNummer.insert(e.artikel.artikelnummer(), &e);
        ++families[e.artikel.artikelnummer().section(QLatin1Char('-'), 0, 0)];
        if (!e.ean.isEmpty()) {
            QCOMPARE(e.ean.size(), 13);
            QVERIFY(!eans.contains(e.ean));
            eans.insert(e.ean);
        }
        replacements += e.ersatzartikel.isEmpty() ? 0 : 1;
        additional += e.zusatzartikel.isEmpty() ? 0 : 1;
        flagged += e.nachfrageNachId ? 1 : 0;
        QVERIFY(!e.staffelpreise.isEmpty());
        for (const Catalogue::Staffelpreis &s : e.staffelpreise)
            QVERIFY2((s.menge % e.artikel.verkaufseinheit()).isZero(),
                     qPrintable(e.artikel.artikelnummer()));
        // Stock and its delivery information agree.
        if (!e.artikel.bestand().isZero())
            QVERIFY(!e.artikel.lagermeldung().startsWith(QLatin1String("Derzeit nicht")));
    }
    // A second pass, because references can point to articles that come later in the list. A
    // replacement must exist and differ from its article, and an additional article must exist
    // with a positive quantity.
    for (const Catalogue::Eintrag &e : eintraege) {
        for (const int id : e.ersatzartikel)
            QVERIFY(byId.contains(id) && id != e.artikel.id());
        for (const TavrinArtikel::Zusatzartikel &z : e.zusatzartikel)
            QVERIFY(byId.contains(z.id) && z.menge > Menge(Menge::Stueck));
    }
    // Each of these 14 families must have at least 80 articles.
    for (const char *family :
         {"BB", "BS", "OF", "LF", "KF", "IF", "ZK", "WB", "GL", "BA", "MO", "KA", "AW", "ZB"})
        QVERIFY2(families.value(QLatin1String(family)) >= 80, family);
    QVERIFY(replacements > 1000);
    QVERIFY(additional > 300);
    QVERIFY(flagged > 20);

    // The front text of the demo dealer links these.
    QVERIFY(byNummer.value("OF-1001")->artikel.beschreibung().startsWith(
        QStringLiteral("Ölfilter Classic")));
    QVERIFY(byNummer.contains("BS-2040"));
    QVERIFY(byNummer.contains("ZK-3310"));

    const Catalogue::Eintrag *oel = byNummer.value("MO-1001");
    // Some articles are sold in other units than pieces; the checks below also cover the price
    // unit of 100, the deposit of 7.5 and the sales unit of 2.
    QCOMPARE(oel->einheit, int(Menge::Liter));
    QCOMPARE(byNummer.value("KA-1001")->einheit, int(Menge::Meter));
    QCOMPARE(byNummer.value("KA-1001")->artikel.preiseinheit().value(), 100.0);
    QCOMPARE(byNummer.value("AW-7001")->einheit, int(Menge::Arbeitswert));
    QCOMPARE(byNummer.value("BA-1001")->artikel.pfand().value(), 7.5);
    QCOMPARE(byNummer.value("BS-2001")->artikel.verkaufseinheit().value(), 2.0);

    // The same every time.
    const QList<Catalogue::Eintrag> again = DemoCatalogue::eintraege();
    QCOMPARE(again.size(), eintraege.size());
    // Compares the first entry, the last one and two in between; int(eintraege.size()) - 1 is the
    // last index.
    for (const int i : {0, 999, 2500, int(eintraege.size()) - 1}) {
        QCOMPARE(again.at(i).artikel.toDocument().toString(),
                 eintraege.at(i).artikel.toDocument().toString());
        QCOMPARE(again.at(i).ean, eintraege.at(i).ean);
        QCOMPARE(again.at(i).ersatzartikel, eintraege.at(i).ersatzartikel);
    }
}

QTEST_GUILESS_MAIN(TestKatalog)
#include "tst_katalog.moc"
