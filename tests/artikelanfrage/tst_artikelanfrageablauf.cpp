// The decisions of the article query flow, against a scripted environment: which searches
// lead to which dialogs, requests and rows.

#include "ArtikelAnfrageAblauf.h"
#include "Suchtyp.h"

#include <QTest>

#include <deque>
#include <functional>

namespace {

// Every quantity in these tests is in pieces, so comparisons differ only in value.
Menge stueck(double wert)
{
    return Menge(wert, Menge::Stueck);
}

// An article answering request row anfrageid, with stock 10 unless given. With preise it gets one
// price tier from one piece; without it, it models an article without prices. The number follows
// the id, e.g. id 2 gives AB-2.
TavrinArtikel artikel(int anfrageid, int id, double bestand = 10.0, bool preise = true)
{
    TavrinArtikel a;
    a.setAnfrageid(anfrageid);
    a.setId(id);
    a.setArtikelnummer(QStringLiteral("AB-%1").arg(id));
    a.setBestand(stueck(bestand));
    if (preise)
        a.addStaffel(stueck(1), Preis(1.0), Preis(1.19));
    return a;
}

// Answers the flow from a script and records what it was asked.
class Umgebung final : public ArtikelAnfrageUmgebung
{
public:
    // One answer per request, in order; no value: the request fails.
    std::deque<std::optional<QList<TavrinArtikel>>> antworten;
    // Every request the flow sent, in order; tests inspect the later ones to check follow-up
    // searches.
    QList<ArtikelAnfragen> gesendet;
    // The calls as short texts, in the order they came; most tests compare this list.
    QStringList ereignisse;
    // The table rows: aufnehmen appends to it and zeileMitArtikel searches it, so a test can start
    // with rows already present.
    QList<ArtikelPosition> tabelle;
    // Which rows the user takes in a choice; all when empty.
    std::function<QList<ArtikelPosition>(const QList<ArtikelPosition> &)> wahl;
    // What the manual article dialog returns; empty by default, so no manual article is created.
    std::optional<ManuelleAngaben> manuell;
    // The answer to the duplicate question: false keeps only the existing row, true adds the
    // article again.
    bool nochmal = false;
    // The tier the user picks in the tier dialog; empty unless a test sets it.
    std::optional<Menge> staffel;
    // Runs inside senden before the answer is taken, so a test can change the world during a
    // request.
    std::function<void()> beimSenden;
    // The number of positions of each alleAufnehmen().
    QList<qsizetype> stapel;

    // Logs the request before beimSenden runs, so a test that deletes the owner there still sees
    // the send.
    std::optional<QList<TavrinArtikel>> senden(const ArtikelAnfragen &anfragen) override
    {
        gesendet.append(anfragen);
        ereignisse.append(QStringLiteral("senden"));
        if (beimSenden)
            beimSenden();
        // Once the script is used up, every further request gets an empty answer, not a failure.
        if (antworten.empty())
            return QList<TavrinArtikel>();
        auto antwort = antworten.front();
        antworten.pop_front();
        return antwort;
    }
    void verbindungsproblem() override { ereignisse.append(QStringLiteral("problem")); }
    std::optional<ManuelleAngaben> manuellerArtikel(const QString &suchmuster) override
    {
        ereignisse.append(QStringLiteral("manuell %1").arg(suchmuster));
        return manuell;
    }
    QList<ArtikelPosition> auswaehlen(const QList<ArtikelPosition> &positionen, const QString &,
                                      AuswahlModus modus, int markiert) override
    {
        ereignisse.append(QStringLiteral("auswahl %1 %2 %3")
                              .arg(int(modus))
                              .arg(positionen.size())
                              .arg(markiert));
        // The logged text is mode, number of offered rows and marked row; e.g. auswahl 0 2 -1 is
        // mode 0 with two rows and no mark.
        return wahl ? wahl(positionen) : positionen;
    }
    void keineErsatzartikel(const TavrinArtikel &) override
    {
        ereignisse.append(QStringLiteral("keine ersatzartikel"));
    }
    int zeileMitArtikel(int artikelId) const override
    {
        for (int row = 0; row < tabelle.size(); ++row) {
            if (tabelle.at(row).artikel().id() == artikelId)
                return row;
        }
        // -1 tells the flow that the article is not in the table yet.
        return -1;
    }
    bool erneutAufnehmen(int zeile) override
    {
        ereignisse.append(QStringLiteral("doppelt %1").arg(zeile));
        return nochmal;
    }
    std::optional<Menge> staffelWaehlen(const TavrinArtikel &) override
    {
        ereignisse.append(QStringLiteral("staffel"));
        return staffel;
    }
    int aufnehmen(const ArtikelPosition &position) override
    {
        tabelle.append(position);
        ereignisse.append(QStringLiteral("zeile %1 %2")
                              .arg(position.artikel().id())
                              .arg(position.menge().value()));
        // The index of the new row, which the flow then focuses.
        return int(tabelle.size() - 1);
    }
    int alleAufnehmen(const QList<ArtikelPosition> &positionen) override
    {
        stapel.append(positionen.size());
        int zeile = -1;
        for (const ArtikelPosition &position : positionen)
            zeile = aufnehmen(position);
        // The last row taken, or -1 for an empty batch.
        return zeile;
    }
    void manuellenArtikelAnlegen(const ManuelleAngaben &angaben) override
    {
        ereignisse.append(QStringLiteral("manueller artikel %1").arg(angaben.artikelnummer));
    }
    void nachAufnahme(int zeile) override
    {
        ereignisse.append(QStringLiteral("fokus %1").arg(zeile));
    }
};

// One exact search per pattern, with request ids 0, 1, 2 and so on, matching the anfrageid of the
// scripted articles.
ArtikelAnfragen suchen(const QStringList &muster)
{
    ArtikelAnfragen q;
    for (int i = 0; i < muster.size(); ++i) {
        q.hinzufuegen(i, Suchtyp::Exaktsuche);
        q.setSuchmuster(i, muster.at(i));
    }
    return q;
}

} // namespace

class TestArtikelAnfrageAblauf : public QObject
{
    Q_OBJECT

private slots:
    void oneHitIsAddedAndSeveralAreChosen();
    void startingQuantityIsTheLargerOfSalesUnitAndWish();
    void nothingFoundOffersTheManualArticle();
    void articlesWithoutPricesAreAskedForAfterAllSearches();
    void aSecondAnswerWithoutPricesIsAddedWithoutAskingAgain();
    void outOfStockLeadsToReplacements_data();
    void outOfStockLeadsToReplacements();
    void duplicateAnsweredNoFocusesTheExistingRow();
    void positionsWithoutQuestionsGoInTogetherInOrder();
    void tiersOpenTheTierDialogOnlyWhenSeveral();
    void tierBelowTheWantedQuantityKeepsIt_data();
    void tierBelowTheWantedQuantityKeepsIt();
    void additionalArticlesGrowTheListWithTheirQuantities();
    void failedRequestEndsTheFlow();
    void ownerDestroyedDuringARequestEndsTheFlow();
    void refreshReplacesArticlesAndKeepsQuantities();
};

// AB-1 has one hit (id 1 for request 0) and goes straight into row 0; AB has two (ids 2 and 3 for
// request 1), so the choice opens with two rows and the user takes the second, id 3, into row 1.
void TestArtikelAnfrageAblauf::oneHitIsAddedAndSeveralAreChosen()
{
    Umgebung u;
    u.antworten.push_back(QList<TavrinArtikel>{artikel(0, 1), artikel(1, 2), artikel(1, 3)});
    u.wahl = [](const QList<ArtikelPosition> &p) { return QList<ArtikelPosition>{p.at(1)}; };
    ArtikelAnfrageAblauf(u, nullptr).ausfuehren(suchen({"AB-1", "AB"}));
    QCOMPARE(u.ereignisse, (QStringList{"senden", "zeile 1 1", "fokus 0", "auswahl 0 2 -1",
                                        "zeile 3 1", "fokus 1"}));
}

// Request 0 wants 7 with a sales unit of 5, so 7 wins; request 1 wants nothing with a unit of 2,
// so 2 wins.
void TestArtikelAnfrageAblauf::startingQuantityIsTheLargerOfSalesUnitAndWish()
{
    Umgebung u;
    TavrinArtikel fuenfer = artikel(0, 1);
    fuenfer.setVerkaufseinheit(stueck(5));
    TavrinArtikel zweier = artikel(1, 2);
    zweier.setVerkaufseinheit(stueck(2));
    u.antworten.push_back(QList<TavrinArtikel>{fuenfer, zweier});
    ArtikelAnfragen q = suchen({"AB-1", "AB-2"});
    q.setMenge(0, stueck(7));
    ArtikelAnfrageAblauf(u, nullptr).ausfuehren(q);
    QCOMPARE(u.tabelle.at(0).menge(), stueck(7));
    QCOMPARE(u.tabelle.at(1).menge(), stueck(2));
}

// Only AB-2 is answered. The blank-padded ' XY ' asks for a manual article by its trimmed pattern
// before the row of AB-2, and ZZ after it, so the requests are handled in order. The scripted
// answer always has number XY, which is why the second creation also reads XY.
void TestArtikelAnfrageAblauf::nothingFoundOffersTheManualArticle()
{
    Umgebung u;
    u.antworten.push_back(QList<TavrinArtikel>{artikel(1, 2)});
    u.manuell = ManuelleAngaben{QStringLiteral("XY"), {}, {}, {}};
    ArtikelAnfrageAblauf(u, nullptr).ausfuehren(suchen({" XY ", "AB-2", "ZZ"}));
    QCOMPARE(u.ereignisse, (QStringList{"senden", "manuell XY", "manueller artikel XY", "zeile 2 1",
                                        "fokus 0", "manuell ZZ", "manueller artikel XY"}));
}

// The first answer prices only id 8, which goes in at once; ids 7 and 9 have no prices and are
// asked for again by article id after all searches, in one request with ids 0 and 1.
void TestArtikelAnfrageAblauf::articlesWithoutPricesAreAskedForAfterAllSearches()
{
    Umgebung u;
    TavrinArtikel ohne = artikel(0, 7, 10, false);
    ohne.setVerkaufseinheit(stueck(2));
    u.antworten.push_back(QList<TavrinArtikel>{ohne, artikel(1, 8), artikel(2, 9, 10, false)});
    u.antworten.push_back(QList<TavrinArtikel>{artikel(0, 7), artikel(1, 9)});
    ArtikelAnfragen q = suchen({"AB-7", "AB-8", "AB-9"});
    q.setMenge(0, stueck(6));
    ArtikelAnfrageAblauf(u, nullptr).ausfuehren(q);

    QCOMPARE(u.gesendet.size(), 2);
    const ArtikelAnfragen &zweite = u.gesendet.at(1);
    QCOMPARE(zweite.ids(), (QList<int>{0, 1}));
    QCOMPARE(zweite.suchtyp(0), int(Suchtyp::ArtikelId));
    QCOMPARE(zweite.artikelId(0), 7);
    QCOMPARE(zweite.artikelId(1), 9);
    // The quantity the first search would have given is kept.
    QCOMPARE(zweite.menge(0), stueck(6));
    QCOMPARE(zweite.menge(1), stueck(1));
    // The two articles of the second answer ask nothing: they go in together.
    QCOMPARE(u.ereignisse, (QStringList{"senden", "zeile 8 1", "fokus 0", "senden", "zeile 7 6",
                                        "zeile 9 1", "fokus 2"}));
}

// The second answer is still without prices; the flow adds it as it is instead of asking a third
// time.
void TestArtikelAnfrageAblauf::aSecondAnswerWithoutPricesIsAddedWithoutAskingAgain()
{
    Umgebung u;
    u.antworten.push_back(QList<TavrinArtikel>{artikel(0, 7, 10, false)});
    u.antworten.push_back(QList<TavrinArtikel>{artikel(0, 7, 10, false)});
    ArtikelAnfrageAblauf(u, nullptr).ausfuehren(suchen({"AB-7"}));
    QCOMPARE(u.gesendet.size(), 2);
    QCOMPARE(u.tabelle.size(), 1);
    QVERIFY(!u.tabelle.first().artikel().kalkuliert());
}

// Each row gives the answer to the replacement search for the out-of-stock id 5. With only the
// article itself it goes in without asking; with several, the choice opens with both, marked with
// 5, the id of the out-of-stock article.
void TestArtikelAnfrageAblauf::outOfStockLeadsToReplacements_data()
{
    QTest::addColumn<QList<TavrinArtikel>>("ersatz");
    QTest::addColumn<QStringList>("ereignisse");
    QTest::addRow("only itself") << QList<TavrinArtikel>{artikel(0, 5, 0)}
                                 << QStringList{"senden", "senden", "zeile 5 1", "fokus 0"};
    QTest::addRow("none") << QList<TavrinArtikel>{} << QStringList{"senden", "senden", "fokus 0"};
    QTest::addRow("several, with itself")
        << QList<TavrinArtikel>{artikel(0, 5, 0), artikel(0, 6, 3)}
        << QStringList{"senden", "senden", "auswahl 1 2 5", "zeile 5 1", "zeile 6 1", "fokus 1"};
}

// Stock 0 in the first answer leads to the second request, which must be a replacement search for
// article 5.
void TestArtikelAnfrageAblauf::outOfStockLeadsToReplacements()
{
    QFETCH(QList<TavrinArtikel>, ersatz);
    QFETCH(QStringList, ereignisse);
    Umgebung u;
    u.antworten.push_back(QList<TavrinArtikel>{artikel(0, 5, 0)});
    u.antworten.push_back(ersatz);
    ArtikelAnfrageAblauf(u, nullptr).ausfuehren(suchen({"AB-5"}));
    QCOMPARE(u.ereignisse, ereignisse);
    QCOMPARE(u.gesendet.at(1).suchtyp(0), int(Suchtyp::Ersatzartikel));
    QCOMPARE(u.gesendet.at(1).artikelId(0), 5);
}

// The table already holds ids 1 and 2, so id 2 is found in row 1; answering no only focuses that
// row, answering yes adds it again as row 2.
void TestArtikelAnfrageAblauf::duplicateAnsweredNoFocusesTheExistingRow()
{
    Umgebung u;
    u.tabelle = {ArtikelPosition(artikel(0, 1), stueck(1)),
                 ArtikelPosition(artikel(0, 2), stueck(1))};
    u.antworten.push_back(QList<TavrinArtikel>{artikel(0, 2)});
    ArtikelAnfrageAblauf(u, nullptr).ausfuehren(suchen({"AB-2"}));
    QCOMPARE(u.ereignisse, (QStringList{"senden", "doppelt 1", "fokus 1"}));
    u.nochmal = true;
    u.ereignisse.clear();
    u.antworten.push_back(QList<TavrinArtikel>{artikel(0, 2)});
    ArtikelAnfrageAblauf(u, nullptr).ausfuehren(suchen({"AB-2"}));
    QCOMPARE(u.ereignisse, (QStringList{"senden", "doppelt 1", "zeile 2 1", "fokus 2"}));
}

void TestArtikelAnfrageAblauf::positionsWithoutQuestionsGoInTogetherInOrder()
{
    // Positions that ask nothing wait and go in together, before anything that asks: here
    // the same article a second time, which must find the first one in the table.
    Umgebung u;
    u.nochmal = true;
    u.antworten.push_back(
        QList<TavrinArtikel>{artikel(0, 1), artikel(1, 2), artikel(2, 1), artikel(3, 4)});
    ArtikelAnfrageAblauf(u, nullptr).ausfuehren(suchen({"AB-1", "AB-2", "AB-1", "AB-4"}));
    QCOMPARE(u.ereignisse, (QStringList{"senden", "zeile 1 1", "zeile 2 1", "fokus 1", "doppelt 0",
                                        "zeile 1 1", "fokus 2", "zeile 4 1", "fokus 3"}));
    // stapel shows two batch calls, of two positions and then one; the duplicate waits for its
    // question between them.
    QCOMPARE(u.stapel, (QList<qsizetype>{2, 1}));
}

// Id 1 has two tiers (1 and 10), so the dialog opens and the picked 10 becomes the quantity; id 2
// has one tier and goes in with 1 without asking.
void TestArtikelAnfrageAblauf::tiersOpenTheTierDialogOnlyWhenSeveral()
{
    Umgebung u;
    TavrinArtikel staffeln = artikel(0, 1);
    staffeln.addStaffel(stueck(10), Preis(0.8), Preis(0.95));
    u.antworten.push_back(QList<TavrinArtikel>{staffeln, artikel(1, 2)});
    u.staffel = stueck(10);
    ArtikelAnfrageAblauf(u, nullptr).ausfuehren(suchen({"AB-1", "AB-2"}));
    QCOMPARE(u.ereignisse,
             (QStringList{"senden", "staffel", "zeile 1 10", "fokus 0", "zeile 2 1", "fokus 1"}));
}

// The larger of wanted quantity and picked tier is kept: wanted 5 with tier 1 gives 5, with tier
// 10 gives 10, and nothing wanted with tier 1 gives 1.
void TestArtikelAnfrageAblauf::tierBelowTheWantedQuantityKeepsIt_data()
{
    QTest::addColumn<double>("gewuenscht");
    QTest::addColumn<double>("gewaehlt");
    QTest::addColumn<double>("ergebnis");
    QTest::newRow("first tier confirmed") << 5.0 << 1.0 << 5.0;
    QTest::newRow("higher tier taken") << 5.0 << 10.0 << 10.0;
    QTest::newRow("tier equal to the quantity") << 10.0 << 10.0 << 10.0;
    QTest::newRow("nothing wanted") << 0.0 << 1.0 << 1.0;
}

void TestArtikelAnfrageAblauf::tierBelowTheWantedQuantityKeepsIt()
{
    QFETCH(double, gewuenscht);
    QFETCH(double, gewaehlt);
    QFETCH(double, ergebnis);
    Umgebung u;
    TavrinArtikel staffeln = artikel(0, 1);
    staffeln.addStaffel(stueck(10), Preis(0.8), Preis(0.95));
    u.antworten.push_back(QList<TavrinArtikel>{staffeln});
    u.staffel = stueck(gewaehlt);
    ArtikelAnfragen q = suchen({"AB-1"});
    q.setMenge(0, stueck(gewuenscht));
    ArtikelAnfrageAblauf(u, nullptr).ausfuehren(q);
    QCOMPARE(u.tabelle.size(), 1);
    QCOMPARE(u.tabelle.at(0).menge().value(), ergebnis);
}

// Id 1 goes in with 1 and asks for its additional articles 2 (4 pieces) and 3 (2 pieces) in one
// request. The choice offers both and 2 goes in with 4; its own additional article 4 is then asked
// for and offered, after which 3 with 2 and 4 with 1 go in together.
void TestArtikelAnfrageAblauf::additionalArticlesGrowTheListWithTheirQuantities()
{
    Umgebung u;
    TavrinArtikel haupt = artikel(0, 1);
    haupt.addZusatzartikel(2, stueck(4));
    haupt.addZusatzartikel(3, stueck(2));
    TavrinArtikel zwei = artikel(0, 2);
    // An additional article with additional articles of its own.
    zwei.addZusatzartikel(4, stueck(1));
    u.antworten.push_back(QList<TavrinArtikel>{haupt});
    u.antworten.push_back(QList<TavrinArtikel>{zwei, artikel(1, 3)});
    u.antworten.push_back(QList<TavrinArtikel>{artikel(0, 4)});
    ArtikelAnfrageAblauf(u, nullptr).ausfuehren(suchen({"AB-1"}));
    QCOMPARE(u.ereignisse,
             (QStringList{"senden", "zeile 1 1", "senden", "auswahl 2 2 -1", "zeile 2 4", "senden",
                          "auswahl 2 1 -1", "zeile 3 2", "zeile 4 1", "fokus 3"}));
    QCOMPARE(u.gesendet.at(1).ids(), (QList<int>{0, 1}));
    QCOMPARE(u.gesendet.at(1).artikelId(1), 3);
}

// Article 1 is out of stock, so a replacement request follows; its failure reports the problem,
// and article 2, though found, never goes in.
void TestArtikelAnfrageAblauf::failedRequestEndsTheFlow()
{
    Umgebung u;
    u.antworten.push_back(QList<TavrinArtikel>{artikel(0, 1, 0), artikel(1, 2)});
    u.antworten.push_back(std::nullopt);
    ArtikelAnfrageAblauf(u, nullptr).ausfuehren(suchen({"AB-1", "AB-2"}));
    QCOMPARE(u.ereignisse, (QStringList{"senden", "senden", "problem"}));
}

// The owner is deleted inside senden; the flow notices through lebt() and calls the environment no
// more, so no row or focus follows.
void TestArtikelAnfrageAblauf::ownerDestroyedDuringARequestEndsTheFlow()
{
    Umgebung u;
    auto *owner = new QObject;
    u.beimSenden = [owner] { delete owner; };
    u.antworten.push_back(QList<TavrinArtikel>{artikel(0, 1)});
    ArtikelAnfrageAblauf ablauf(u, owner);
    ablauf.ausfuehren(suchen({"AB-1"}));
    QVERIFY(!ablauf.lebt());
    QCOMPARE(u.ereignisse, QStringList{"senden"});
}

// Only the article with an online supplier is refreshed, under request id 1 (its index in the
// list) and with its quantity 5; its new stock 50 replaces the old 2 while the quantity stays, and
// row 0 keeps id 9.
void TestArtikelAnfrageAblauf::refreshReplacesArticlesAndKeepsQuantities()
{
    Umgebung u;
    TavrinArtikel online = artikel(-1, 1, 2);
    online.setHasonlinelieferant(true);
    QList<ArtikelPosition> liste{ArtikelPosition(artikel(-1, 9), stueck(1)),
                                 ArtikelPosition(online, stueck(5))};
    TavrinArtikel frisch = artikel(1, 1, 50);
    u.antworten.push_back(QList<TavrinArtikel>{frisch, artikel(7, 3)});
    ArtikelAnfrageAblauf(u, nullptr).positionenAuffrischen(liste);
    QCOMPARE(u.gesendet.first().ids(), QList<int>{1});
    QCOMPARE(u.gesendet.first().menge(1), stueck(5));
    QCOMPARE(liste.at(1).artikel().bestand(), stueck(50));
    QCOMPARE(liste.at(1).menge(), stueck(5));
    QCOMPARE(liste.at(0).artikel().id(), 9);
}

QTEST_MAIN(TestArtikelAnfrageAblauf)
#include "tst_artikelanfrageablauf.moc"
