// The article query and the record request against the reference shop server program, the
// way the client sends them: through the connector, in the envelope, read by the client's
// readers.

#include "ArtikelAnfragen.h"
#include "AuftragsAnfragen.h"
#include "AuftragsListe.h"
#include "DialogAnswerer.h"
#include "MemorySecretStore.h"
#include "PelkoConnector.h"
#include "PelkoSettings.h"
#include "ShopServerProcess.h"
#include "Suchtyp.h"
#include "TavrinArtikel.h"
#include "TestEnvironment.h"

#include <QTest>

namespace {

// The profile that initTestCase fills in and makes current. historyOfTheCustomer changes its
// customer for one request and then restores it.
const QString Profile = QStringLiteral("Katalog");

// A query with a single search under id 0. artikelId is passed by the lookups by key (ArtikelId,
// Ersatzartikel), and the default 0 goes with the pattern searches.
ArtikelAnfragen suche(int suchtyp, const QString &suchmuster, int artikelId = 0)
{
    ArtikelAnfragen q;
    q.hinzufuegen(0, suchtyp);
    q.setSuchmuster(0, suchmuster);
    q.setArtikelId(0, artikelId);
    return q;
}

} // namespace

class TestKatalogServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void prefixSearchFindsSeveralWithTiers();
    void exactSearchFindsOne();
    void searchByKey();
    void replacementSearch();
    void articleWithoutPricesIsAskedForAgainByKey();
    void searchesOfOneQueryKeepTheirIds();
    void historyOfTheCustomer();
    void printRequestWithoutPositions();
    void refusedRequests_data();
    void refusedRequests();

private:
    // Sends the query as an article request and reads the articles from the answer's content. It
    // returns an empty list when send() fails, so the callers cannot tell a failed request from a
    // search without hits.
    QList<TavrinArtikel> anfragen(const ArtikelAnfragen &q);
    // The answer envelope; an empty one when the request failed.
    TavrinMessage auftraege(const AuftragsAnfragen &q);

    ShopServerProcess m_server;
    // The settings singleton; the test only borrows it.
    PelkoSettings *m_settings = nullptr;
};

void TestKatalogServer::initTestCase()
{
    m_settings = PelkoSettings::instance();
    // Keeps the password that is set below in memory for the length of the test.
    m_settings->setSecretStore(std::make_unique<MemorySecretStore>());
    m_settings->setKundennummer(Profile, 10001);
    m_settings->setPasswort(Profile, QStringLiteral("berger"));
    m_settings->setServer(Profile, TestEnvironment::loopbackHost());
    // The connectors built by the tests take their server and log-on from the current profile, so
    // this must be set before any send.
    m_settings->setCurrentProfile(Profile);
    m_settings->setIsProxy(false);
    // Started last and without options; refusedRequests restarts it with limits and then without
    // them again.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

void TestKatalogServer::cleanupTestCase()
{
    m_server.stop();
}

QList<TavrinArtikel> TestKatalogServer::anfragen(const ArtikelAnfragen &q)
{
    DialogAnswerer noBox;
    TavrinMessage request;
    request.setContent(q.toDocument());
    PelkoConnector connector(request);
    if (!connector.send(TavrinRequestType::Artikelanfrage))
        return {};
    return artikelAusAntwort(connector.response().content());
}

TavrinMessage TestKatalogServer::auftraege(const AuftragsAnfragen &q)
{
    DialogAnswerer noBox;
    TavrinMessage request;
    request.setContent(q.toDocument());
    PelkoConnector connector(request);
    // Returns an empty Response envelope rather than the failed connector's, so callers always get
    // an envelope of the answer type.
    if (!connector.send(TavrinRequestType::Auftragsanfrage))
        return TavrinMessage(TavrinMessage::Response);
    return connector.response();
}

void TestKatalogServer::prefixSearchFindsSeveralWithTiers()
{
    // The lower-case pattern is expected to match exactly the ten numbers from BS-2040 to BS-2049,
    // in that order.
    const QList<TavrinArtikel> treffer = anfragen(suche(Suchtyp::Anfangssuche, "bs-204"));
    QStringList nummern;
    int mitStaffeln = 0;
    for (const TavrinArtikel &a : treffer) {
        nummern.append(a.artikelnummer());
        // A query made by suche() has only search id 0, so every hit carries that id.
        QCOMPARE(a.anfrageid(), 0);
        // Counts only articles that are both priced and have price tiers; all ten are expected to.
        if (a.staffel().size() > 0 && a.kalkuliert())
            ++mitStaffeln;
    }
    QCOMPARE(nummern.size(), 10);
    QCOMPARE(nummern.first(), QStringLiteral("BS-2040"));
    QCOMPARE(nummern.last(), QStringLiteral("BS-2049"));
    QCOMPARE(mitStaffeln, 10);
    // The sales unit is 2. The net price for 2 pieces must be above an empty Preis and below the
    // list price, which shows a tier was applied.
    QCOMPARE(treffer.first().verkaufseinheit().value(), 2.0);
    QVERIFY(treffer.first().nettoPreis(Menge(2, Menge::Stueck)) > Preis());
    QVERIFY(treffer.first().nettoPreis(Menge(2, Menge::Stueck)) < treffer.first().listenpreis());
}

void TestKatalogServer::exactSearchFindsOne()
{
    // Blanks around the pattern and lower case are expected not to stop the exact search from
    // finding its one article.
    const QList<TavrinArtikel> treffer = anfragen(suche(Suchtyp::Exaktsuche, " of-1001 "));
    QCOMPARE(treffer.size(), 1);
    const TavrinArtikel &a = treffer.first();
    QCOMPARE(a.artikelnummer(), QStringLiteral("OF-1001"));
    QVERIFY(a.beschreibung().startsWith(QStringLiteral("Ölfilter Classic")));
    QVERIFY(a.kalkuliert());
    QVERIFY(!a.hersteller().isEmpty());
    QVERIFY(a.einzelgewicht() > Menge(Menge::Gramm));
    QCOMPARE(a.mwst().value(), 19.0);
}

void TestKatalogServer::searchByKey()
{
    // value(0) yields a default article when nothing is found, so the id check below fails cleanly
    // instead of crashing on first().
    const TavrinArtikel gesucht = anfragen(suche(Suchtyp::Exaktsuche, "ZK-3310")).value(0);
    QVERIFY(gesucht.id() > 0);
    const QList<TavrinArtikel> treffer = anfragen(suche(Suchtyp::ArtikelId, {}, gesucht.id()));
    QCOMPARE(treffer.size(), 1);
    QCOMPARE(treffer.first().artikelnummer(), QStringLiteral("ZK-3310"));
    QVERIFY(treffer.first().kalkuliert());
    // An unknown key is expected to give no article.
    QVERIFY(anfragen(suche(Suchtyp::ArtikelId, {}, 999999)).isEmpty());
}

void TestKatalogServer::replacementSearch()
{
    // The first brake pad set with replacements.
    for (const TavrinArtikel &a : anfragen(suche(Suchtyp::Anfangssuche, "BB-10"))) {
        // The article itself is expected first in its replacement list. A list with only that
        // entry has no replacements, so the loop goes on to the next hit.
        const QList<TavrinArtikel> ersatz = anfragen(suche(Suchtyp::Ersatzartikel, {}, a.id()));
        QVERIFY(!ersatz.isEmpty());
        QCOMPARE(ersatz.first().id(), a.id());
        if (ersatz.size() < 2)
            continue;
        for (const TavrinArtikel &e : ersatz) {
            QCOMPARE(e.anfrageid(), 0);
            QVERIFY(e.kalkuliert());
            QCOMPARE(e.beschreibung(), a.beschreibung());
            QCOMPARE(e.text(), a.text());
        }
        // The second entry shares description and text with the article but comes from another
        // manufacturer.
        QVERIFY(ersatz.at(1).hersteller() != a.hersteller());
        return;
    }
    QFAIL("no brake pad set with replacements among the first fifty");
}

void TestKatalogServer::articleWithoutPricesIsAskedForAgainByKey()
{
    // Found by pattern, this article comes without prices or tiers; asking again by its key is
    // expected to bring both.
    const QList<TavrinArtikel> erst = anfragen(suche(Suchtyp::Exaktsuche, "BB-1007"));
    QCOMPARE(erst.size(), 1);
    QVERIFY(!erst.first().kalkuliert());
    QVERIFY(erst.first().staffel().isEmpty());

    const QList<TavrinArtikel> dann = anfragen(suche(Suchtyp::ArtikelId, {}, erst.first().id()));
    QCOMPARE(dann.size(), 1);
    QVERIFY(dann.first().kalkuliert());
    QVERIFY(!dann.first().staffel().isEmpty());
}

void TestKatalogServer::searchesOfOneQueryKeepTheirIds()
{
    ArtikelAnfragen q;
    // The ids 7, 3 and 5 are added out of order. The result keeps the query's order, drops search
    // 3, which finds nothing, and the quantity on search 5 does not change its id: {7, 5}.
    q.hinzufuegen(7, Suchtyp::Exaktsuche);
    q.setSuchmuster(7, QStringLiteral("MO-1001"));
    q.hinzufuegen(3, Suchtyp::Exaktsuche);
    q.setSuchmuster(3, QStringLiteral("gibt es nicht"));
    q.hinzufuegen(5, Suchtyp::Exaktsuche);
    q.setSuchmuster(5, QStringLiteral("KA-1001"));
    q.setMenge(5, Menge(25, Menge::Stueck));
    QList<int> ids;
    for (const TavrinArtikel &a : anfragen(q))
        ids.append(a.anfrageid());
    QCOMPARE(ids, QList<int>({7, 5}));
}

void TestKatalogServer::historyOfTheCustomer()
{
    AuftragsAnfragen q;
    // Unlike the single-record request below, these pass -1 instead of a record id and true where
    // that one passes false; the check on positions below depends on it.
    q.add(TavrinDatensatz::Bestellung, -1, 0, true);
    q.add(TavrinDatensatz::Angebot, -1, 0, true);
    q.add(TavrinDatensatz::Lieferschein, -1, 0, true);
    const TavrinMessage antwort = auftraege(q);
    // The list read from the whole envelope and the list read from its content alone must agree.
    const AuftragsListe liste(antwort);
    const AuftragsListe ausDokument(antwort.content());
    QCOMPARE(liste.bestellungen().size(), ausDokument.bestellungen().size());
    QCOMPARE(liste.angebote().size(), ausDokument.angebote().size());
    QCOMPARE(liste.lieferscheine().last().belegnummer(),
             ausDokument.lieferscheine().last().belegnummer());
    QVERIFY(liste.bestellungen().size() > 50);
    QVERIFY(liste.lieferscheine().size() > 50);
    QVERIFY(liste.angebote().size() > 5);
    QVERIFY(liste.rechnungen().isEmpty());

    int positionen = 0;
    for (const TavrinBestellung &b : liste.bestellungen()) {
        QCOMPARE(b.kundennummer(), 10001);
        QVERIFY(b.id() > 0);
        QVERIFY(b.datumzeit().isValid());
        positionen += b.anzahlPositionen();
    }
    // More positions than orders, so the positions came along with the orders.
    QVERIFY(positionen > liste.bestellungen().size());
    QVERIFY(liste.lieferscheine().first().gesamtgewicht() > Menge(Menge::Gramm));

    // One record by its id, without positions; and the other customer sees none of these.
    const int id = liste.bestellungen().last().id();
    AuftragsAnfragen eine;
    eine.add(TavrinDatensatz::Bestellung, id, 0, false);
    const AuftragsListe einzeln(auftraege(eine));
    QCOMPARE(einzeln.bestellungen().size(), 1);
    QCOMPARE(einzeln.bestellungen().first().belegnummer(),
             liste.bestellungen().last().belegnummer());
    QCOMPARE(einzeln.bestellungen().first().anzahlPositionen(), 0);

    // Switched to the second customer only for this one request and restored before any check, so
    // a failing check cannot leave the profile changed.
    m_settings->setKundennummer(Profile, 10002);
    m_settings->setPasswort(Profile, QStringLiteral("lindner"));
    const TavrinMessage fremd = auftraege(eine);
    m_settings->setKundennummer(Profile, 10001);
    m_settings->setPasswort(Profile, QStringLiteral("berger"));
    // The other customer gets a valid but empty order list for the first customer's record id, not
    // an error.
    QCOMPARE(fremd.content().documentElement().tagName(), QStringLiteral("auftragsliste"));
    QVERIFY(AuftragsListe(fremd).bestellungen().isEmpty());
}

void TestKatalogServer::printRequestWithoutPositions()
{
    AuftragsAnfragen q;
    // Invoices with the Pdf flag and without positions: the first one is expected to have no
    // positions but a total above an empty Preis.
    q.add(TavrinDatensatz::Rechnung, -1, AuftragsAnfragen::Pdf, false);
    const AuftragsListe liste(auftraege(q));
    QVERIFY(liste.rechnungen().size() >= 11);
    QCOMPARE(liste.rechnungen().first().anzahlPositionen(), 0);
    QVERIFY(liste.rechnungen().first().endpreisNetto() > Preis());
}

void TestKatalogServer::refusedRequests_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("suchen");
    QTest::addColumn<QString>("meldung");

    // Each row starts the server with a limit and sends a query just past it. The last row's 20
    // searches go over the 3000-byte body limit, and only part of its message is checked.
    QTest::addRow("more searches than allowed")
        << QStringList{"--max-suchen", "3"} << 4
        << "Die Artikelanfrage enthält zu viele Suchen (höchstens 3).";
    QTest::addRow("more articles than allowed")
        << QStringList{"--max-artikel", "5"} << 6
        << "Die Artikelanfrage findet zu viele Artikel (höchstens 5).";
    QTest::addRow("request larger than allowed")
        << QStringList{"--max-body", "3000"} << 20 << "zu groß";
}

void TestKatalogServer::refusedRequests()
{
    QFETCH(QStringList, options);
    QFETCH(int, suchen);
    QFETCH(QString, meldung);

    // Starts the server with this row's limit; the last line starts it again without options for
    // the later tests.
    QVERIFY2(m_server.start(options), qPrintable(m_server.errorString()));
    ArtikelAnfragen q;
    for (int i = 0; i < suchen; ++i) {
        q.hinzufuegen(i, Suchtyp::Exaktsuche);
        // Patterns BB-1001, BB-1002 and on, one distinct pattern for each search.
        q.setSuchmuster(i, QStringLiteral("BB-%1").arg(1001 + i));
    }
    TavrinMessage request;
    request.setContent(q.toDocument());
    DialogAnswerer answers;
    // Exactly one box is expected, holding the server's refusal.
    answers.expectMessageBox(0);
    PelkoConnector connector(request);
    QVERIFY(!connector.send(TavrinRequestType::Artikelanfrage));
    QVERIFY(answers.allAnswered());
    QVERIFY2(answers.lastText().contains(meldung), qPrintable(answers.lastText()));
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

QTEST_MAIN(TestKatalogServer)
#include "tst_katalogserver.moc"
