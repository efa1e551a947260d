// The history and the actions on records against the reference shop server: what a user
// does in the main window, and what the server refuses to do for anyone but the record's
// owner.

#include "AuftragsAnfragen.h"
#include "AuftragsDeaktivierung.h"
#include "AuftragsKonvertierung.h"
#include "AuftragsKundenWechsel.h"
#include "AuftragsListe.h"
#include "BestellteMengen.h"
#include "DemoKatalog.h"
#include "DialogAnswerer.h"
#include "DlgPelkoAuftragsKundenWechsel.h"
#include "DlgPelkoBestellen.h"
#include "MemorySecretStore.h"
#include "OVTable.h"
#include "PelkoSettings.h"
#include "ServerExchange.h"
#include "ShopServerProcess.h"
#include "TavrinConfig.h"
#include "TavrinMessage.h"
#include "TavrinPelko.h"
#include "TestHelpers.h"
#include "WidPelkoArtikelAnfrage.h"
#include "WidPelkoBestellungen.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

// Runs the client against a shop server process that is started once, with settings redirected
// into a temporary directory and an in-memory secret store put in place before each test. Requests
// go out through senden, which builds a connection for a customer number and password, wraps the
// document in a message and blocks in a local event loop until the exchange reports its outcome.
// belege builds on senden to fetch every offer, order and delivery note of a customer. The window
// tests log on by showing the main window and waiting for its logged-on state, then drive the
// history tree and its menus. All tests share the server's data, so checks compare counts with
// those taken before each action.
const int BergerNummer = 10001;
const QString Berger = QStringLiteral("berger");
const int LindnerNummer = 10002;
const QString Lindner = QStringLiteral("lindner");
// Used twice in anmelden, once for the message box and once for the logged-on state, so a log-on
// may take up to twice this.
constexpr int LogOnTimeoutMs = 30000;

// Both must hold: the tab widget enabled and the profile label naming a current profile.
bool loggedOn(const TavrinPelko &window)
{
    return child<QTabWidget>(&window, "TabWid")->isEnabled() &&
           child<QLabel>(&window, "profileLabel")
               ->text()
               .startsWith(QStringLiteral("Aktuelles Profil: "));
}

// The first record item under the group for which pick is true; null when none.
QTreeWidgetItem *eintrag(QTreeWidget *tree, const QString &gruppe,
                         const std::function<bool(QTreeWidgetItem *)> &pick = {})
{
    // Only the first top-level item with exactly that text is searched; its children are day
    // items, whose children are the records, so the walk goes two levels down.
    const QList<QTreeWidgetItem *> gruppen = tree->findItems(gruppe, Qt::MatchExactly);
    if (gruppen.isEmpty())
        return nullptr;
    for (int t = 0; t < gruppen.first()->childCount(); ++t) {
        QTreeWidgetItem *tag = gruppen.first()->child(t);
        for (int i = 0; i < tag->childCount(); ++i) {
            // Without pick the first record of the first day is returned, which is the top record
            // of that group.
            if (!pick || pick(tag->child(i)))
                return tag->child(i);
        }
    }
    return nullptr;
}

// Collects every record id under the group: the pick appends each item and never matches, so
// eintrag visits all of them and its null result is dropped.
QStringList ids(QTreeWidget *tree, const QString &gruppe)
{
    QStringList result;
    eintrag(tree, gruppe, [&](QTreeWidgetItem *item) {
        result.append(item->text(0));
        return false;
    });
    return result;
}

// Counts only article lines that name an article (id above zero); text lines and priced lines
// without article are left out, to match the rows an article table gets.
int artikelzeilen(const TavrinDatensatz &ds)
{
    int n = 0;
    for (const TavrinDatensatz::Position &p : ds.positionen())
        n += p.typ == TavrinDatensatz::Artikelzeile && p.artikelid > 0 ? 1 : 0;
    return n;
}

} // namespace

// Slots run in declaration order and init runs before each, so every test starts with fresh
// settings but sees the server data earlier tests changed.
class TestHistorieServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void fremdeBelegeBleibenUnberuehrt();
    void angebotWirdBestellung();
    void verschiebenNurMitGueltigemZielkunden();
    void angebotImZweitenReiterBearbeiten();
    void lieferscheinZumZweitenKunden();
    void lieferscheinErneutBestellen();
    void neueBestellungStehtObenMitBestellterMenge();
    // Last: it slows down further password checks from this address.
    void falscheZielpasswoerterWerdenGebremst();

private:
    ExchangeOutcome senden(int kunde, const QString &passwort, const QDomDocument &inhalt,
                           TavrinRequestType typ);
    AuftragsListe belege(int kunde, const QString &passwort);
    bool anmelden(TavrinPelko &window);

    // Holds the settings files of the whole run; it is removed when the test object is destroyed.
    QTemporaryDir m_dir;
    // One server process for all tests, started in initTestCase and reached through its address.
    ShopServerProcess m_server;
};

void TestHistorieServer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Native and INI user settings both point at the temporary directory before the settings
    // singleton is first created on the next line, so it reads and writes only there.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    PelkoSettings::instance();
    // A failed start stops the whole run with the process's error text.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

void TestHistorieServer::cleanupTestCase()
{
    // Writes the singleton's settings out before the test object and its temporary directory go
    // away.
    PelkoSettings::instance()->sync();
}

void TestHistorieServer::init()
{
    PelkoSettings *settings = PelkoSettings::instance();
    // A fresh in-memory store per test, so passwords stored by an earlier test are gone.
    settings->setSecretStore(std::make_unique<MemorySecretStore>());
    // Clears the persisted settings of the application, then there is no current profile and a
    // default configuration.
    QSettings(QStringLiteral("Orvanta"), QStringLiteral("TavrinPelko")).clear();
    settings->setCurrentProfile(QString());
    settings->applyConfig(TavrinConfig());
    // One profile pointing at the server, holding the first customer's number and password, which
    // the window logs on with.
    settings->setServer(QStringLiteral("Werkstatt"), m_server.address());
    settings->setKundennummer(QStringLiteral("Werkstatt"), BergerNummer);
    settings->setPasswort(QStringLiteral("Werkstatt"), Berger);
}

// Sends one request as the given customer and returns its outcome. The finished handler is
// connected before start; it stores the outcome and quits the loop, so exec returns only after the
// exchange has finished. The request passes through ServerExchange::completed with the same
// connection before it is started.
ExchangeOutcome TestHistorieServer::senden(int kunde, const QString &passwort,
                                           const QDomDocument &inhalt, TavrinRequestType typ)
{
    ServerConnection verbindung;
    verbindung.server = m_server.address();
    verbindung.kundennummer = kunde;
    verbindung.passwort = passwort;
    ServerExchange exchange(verbindung);
    // Stays default-constructed unless finished delivers an outcome.
    ExchangeOutcome outcome;
    QEventLoop loop;
    connect(&exchange, &ServerExchange::finished, &loop, [&](const ExchangeOutcome &o) {
        outcome = o;
        loop.quit();
    });
    TavrinMessage request;
    request.setContent(inhalt);
    exchange.start(ServerExchange::completed(request, verbindung), typ);
    loop.exec();
    return outcome;
}

// Asks for all three kinds of record in one document, each with the same arguments and no print
// output; the response is read into a list without checking the outcome kind.
AuftragsListe TestHistorieServer::belege(int kunde, const QString &passwort)
{
    AuftragsAnfragen anfragen;
    for (const int typ :
         {TavrinDatensatz::Angebot, TavrinDatensatz::Bestellung, TavrinDatensatz::Lieferschein})
        anfragen.add(typ, -1, AuftragsAnfragen::KeineDruckausgabe, true);
    const ExchangeOutcome o =
        senden(kunde, passwort, anfragen.toDocument(), TavrinRequestType::Auftragsanfrage);
    return AuftragsListe(o.response);
}

// Showing the window starts the log-on; its one message box must be answered in time, then the
// window must reach the logged-on state. False if either wait runs out.
bool TestHistorieServer::anmelden(TavrinPelko &window)
{
    DialogAnswerer answers;
    answers.expectMessageBox(0);
    window.show();
    if (!answers.waitAllAnswered(LogOnTimeoutMs))
        return false;
    return QTest::qWaitFor([&window] { return loggedOn(window); }, LogOnTimeoutMs);
}

void TestHistorieServer::fremdeBelegeBleibenUnberuehrt()
{
    // Takes the first offer and first delivery note of the first customer; both must exist for the
    // attempts below to mean anything.
    const AuftragsListe vorher = belege(BergerNummer, Berger);
    QVERIFY(!vorher.angebote().isEmpty());
    QVERIFY(!vorher.lieferscheine().isEmpty());
    const int angebot = vorher.angebote().first().id();
    const int lieferschein = vorher.lieferscheine().first().id();

    AuftragsDeaktivierung loeschen;
    loeschen.setAuftragsId(angebot);
    AuftragsKonvertierung bestellen;
    bestellen.setDatensatzId(angebot);
    AuftragsKundenWechsel verschieben;
    verschieben.setDatensatzId(lieferschein);
    verschieben.setZielKundennummer(LindnerNummer);
    // The move carries the second customer's valid password, so a refusal cannot come from a wrong
    // target password.
    verschieben.setZielKundenpasswort(Lindner);
    const struct
    {
        QDomDocument inhalt;
        TavrinRequestType typ;
    } versuche[] = {
        {loeschen.toDocument(), TavrinRequestType::Auftragsdeaktivierung},
        {bestellen.toDocument(), TavrinRequestType::Auftragskonvertierung},
        {verschieben.toDocument(), TavrinRequestType::Auftragskundenwechsel},
    };
    // The other customer, logged on with its own valid password, gets an error each time.
    for (const auto &versuch : versuche) {
        // Each attempt is made as the second customer and must give a server error with a message.
        const ExchangeOutcome o = senden(LindnerNummer, Lindner, versuch.inhalt, versuch.typ);
        QCOMPARE(o.kind, ExchangeOutcome::Kind::ServerError);
        QVERIFY(!o.serverError.isEmpty());
    }

    // The first customer's three counts must be unchanged, so nothing was deleted, converted or
    // moved.
    const AuftragsListe nachher = belege(BergerNummer, Berger);
    QCOMPARE(nachher.angebote().size(), vorher.angebote().size());
    QCOMPARE(nachher.lieferscheine().size(), vorher.lieferscheine().size());
    QCOMPARE(nachher.bestellungen().size(), vorher.bestellungen().size());
    const AuftragsListe beimAnderen = belege(LindnerNummer, Lindner);
    // A moved note would show up here under its document number.
    for (const TavrinLieferschein &l : beimAnderen.lieferscheine())
        QVERIFY(l.belegnummer() != vorher.lieferscheine().first().belegnummer());
}

void TestHistorieServer::angebotWirdBestellung()
{
    const AuftragsListe vorher = belege(BergerNummer, Berger);
    // The last offer is converted with a remark; the answer must hold exactly one order with a
    // positive id, the remark, and the offer's line count and gross total.
    const TavrinAngebot angebot = vorher.angebote().last();
    AuftragsKonvertierung k;
    k.setDatensatzId(angebot.id());
    k.setBemerkung(QStringLiteral("Abholung morgen"));
    const ExchangeOutcome o =
        senden(BergerNummer, Berger, k.toDocument(), TavrinRequestType::Auftragskonvertierung);
    QCOMPARE(o.kind, ExchangeOutcome::Kind::Answer);
    const AuftragsListe antwort(o.response);
    QCOMPARE(antwort.bestellungen().size(), 1);
    const TavrinBestellung &neu = antwort.bestellungen().first();
    QVERIFY(neu.id() > 0);
    QCOMPARE(neu.bemerkung(), QStringLiteral("Abholung morgen"));
    QCOMPARE(neu.anzahlPositionen(), angebot.anzahlPositionen());
    QCOMPARE(neu.endpreisBrutto(), angebot.endpreisBrutto());

    const AuftragsListe nachher = belege(BergerNummer, Berger);
    QCOMPARE(nachher.bestellungen().size(), vorher.bestellungen().size() + 1);
    // The history lists the new order after the older ones.
    QCOMPARE(nachher.bestellungen().last().id(), neu.id());

    // With the delivery fee chosen in the order dialog the order gets the fee's line, priced
    // for the offer's weight; a fee the dealer does not have makes no order.
    QVERIFY(vorher.angebote().size() >= 2);
    // The size check above makes this a different offer from the one converted first.
    const TavrinAngebot zweites = vorher.angebote().first();
    AuftragsKonvertierung mitGebuehr;
    mitGebuehr.setDatensatzId(zweites.id());
    // Fee id 99 must be refused with a server error; fee id 1 then gives an order with one line
    // more than the offer.
    mitGebuehr.setZustellgebuehrId(99);
    QCOMPARE(senden(BergerNummer, Berger, mitGebuehr.toDocument(),
                    TavrinRequestType::Auftragskonvertierung)
                 .kind,
             ExchangeOutcome::Kind::ServerError);
    mitGebuehr.setZustellgebuehrId(1);
    const ExchangeOutcome g = senden(BergerNummer, Berger, mitGebuehr.toDocument(),
                                     TavrinRequestType::Auftragskonvertierung);
    QCOMPARE(g.kind, ExchangeOutcome::Kind::Answer);
    const TavrinBestellung bestellt = AuftragsListe(g.response).bestellungen().first();
    QCOMPARE(bestellt.anzahlPositionen(), zweites.anzahlPositionen() + 1);
    // The fee is the order's last position, a priced line without article; the order's net total
    // must equal the offer's net total plus the fee's net price, compared as formatted text.
    const TavrinDatensatz::Position &gebuehr = bestellt.positionen().last();
    QCOMPARE(gebuehr.typ, int(TavrinDatensatz::PreiszeileOhneArtikel));
    QCOMPARE(gebuehr.beschreibung, QStringLiteral("Paketversand"));
    QVERIFY(gebuehr.einzelpreisNetto.value() >= 4.95);
    QCOMPARE(bestellt.endpreisNetto().toText(),
             (zweites.endpreisNetto() + gebuehr.einzelpreisNetto).toText());
    // Plus two: the plain conversion and the one with fee 1; the refused fee id 99 added no order.
    QCOMPARE(belege(BergerNummer, Berger).bestellungen().size(), vorher.bestellungen().size() + 2);

    // Deleting takes the offer out of every further answer; a second time finds nothing.
    AuftragsDeaktivierung d;
    // The offer converted first is still there to delete, since converting does not remove it.
    d.setAuftragsId(angebot.id());
    QCOMPARE(
        senden(BergerNummer, Berger, d.toDocument(), TavrinRequestType::Auftragsdeaktivierung).kind,
        ExchangeOutcome::Kind::Answer);
    // Only that one offer is gone from the new list.
    QCOMPARE(belege(BergerNummer, Berger).angebote().size(), vorher.angebote().size() - 1);
    QCOMPARE(
        senden(BergerNummer, Berger, d.toDocument(), TavrinRequestType::Auftragsdeaktivierung).kind,
        ExchangeOutcome::Kind::ServerError);
}

void TestHistorieServer::verschiebenNurMitGueltigemZielkunden()
{
    const AuftragsListe vorher = belege(BergerNummer, Berger);
    AuftragsKundenWechsel w;
    w.setDatensatzId(vorher.lieferscheine().last().id());
    w.setZielKundennummer(LindnerNummer);
    // The right target number with a wrong password must be refused.
    w.setZielKundenpasswort(QStringLiteral("falsch"));
    ExchangeOutcome o =
        senden(BergerNummer, Berger, w.toDocument(), TavrinRequestType::Auftragskundenwechsel);
    QCOMPARE(o.kind, ExchangeOutcome::Kind::ServerError);
    // No password, no trace of it in the log.
    for (const QString &line : m_server.logLines())
        QVERIFY(!line.contains(QLatin1String("falsch\"")) && !line.contains(Lindner));

    // A target number no test here sets up, with a valid password, is refused too.
    w.setZielKundennummer(424242);
    w.setZielKundenpasswort(Lindner);
    QCOMPARE(
        senden(BergerNummer, Berger, w.toDocument(), TavrinRequestType::Auftragskundenwechsel).kind,
        ExchangeOutcome::Kind::ServerError);
    // Neither refused move took a delivery note away from the first customer.
    QCOMPARE(belege(BergerNummer, Berger).lieferscheine().size(), vorher.lieferscheine().size());
}

void TestHistorieServer::angebotImZweitenReiterBearbeiten()
{
    TavrinPelko window;
    QVERIFY(anmelden(window));
    // The added tab goes first, so the existing order tab moves to index 1.
    window.addArticleTab(QStringLiteral("Zweite"));
    auto *history = child<WidPelkoBestellungen>(&window, "widbestellungen");
    auto *tree = child<QTreeWidget>(history, "TreeWidget");
    // An offer with article lines.
    const AuftragsListe liste = belege(BergerNummer, Berger);
    // Maps each offer id, as the tree shows it, to its article line count, so an offer that will
    // fill rows can be picked.
    QHash<QString, int> zeilen;
    for (const TavrinAngebot &a : liste.angebote())
        zeilen.insert(QString::number(a.id()), artikelzeilen(a));
    QTreeWidgetItem *item =
        eintrag(tree, QStringLiteral("Anfragen/Angebote"),
                [&](QTreeWidgetItem *i) { return zeilen.value(i->text(0)) > 0; });
    QVERIFY(item);
    tree->setCurrentItem(item);

    // Tabs are "Zweite", "Bestellung"; the menu offers both, the second is the older tab.
    QMenu *menu = child<QPushButton>(history, "But_bearbeiten")->menu();
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 2);
    // Action 1 is the older tab; it becomes current and its rows may arrive later, hence the
    // polling check, while the added tab at index 0 stays empty.
    menu->actions().at(1)->trigger();
    WidPelkoArtikelAnfrage *ziel = window.articleTabList().at(1);
    QCOMPARE(ziel->name(), QStringLiteral("Bestellung"));
    QCOMPARE(child<QTabWidget>(&window, "TabWid")->currentWidget(), ziel);
    QTRY_VERIFY(ziel->findChild<OVTable *>()->rowCount() >= zeilen.value(item->text(0)));
    QCOMPARE(window.articleTabList().at(0)->findChild<OVTable *>()->rowCount(), 0);
}

void TestHistorieServer::lieferscheinZumZweitenKunden()
{
    TavrinPelko window;
    QVERIFY(anmelden(window));
    PelkoSettings *settings = PelkoSettings::instance();
    // A second profile for the second customer on the same server, added after log-on; it must be
    // the only target the move dialog offers.
    settings->setServer(QStringLiteral("Autohaus"), m_server.address());
    settings->setKundennummer(QStringLiteral("Autohaus"), LindnerNummer);
    settings->setPasswort(QStringLiteral("Autohaus"), Lindner);

    auto *history = child<WidPelkoBestellungen>(&window, "widbestellungen");
    auto *tree = child<QTreeWidget>(history, "TreeWidget");
    QTreeWidgetItem *item = eintrag(tree, QStringLiteral("Lieferscheine"));
    QVERIFY(item);
    const QString id = item->text(0);
    tree->setCurrentItem(item);
    QPushButton *wechseln = child<QPushButton>(history, "But_kunde_wechseln");
    QVERIFY(wechseln->isVisibleTo(history));

    DialogAnswerer answers;
    // The dialog must list just that profile, already current, and is confirmed with OK.
    answers.expectDialog<DlgPelkoAuftragsKundenWechsel>([](DlgPelkoAuftragsKundenWechsel *d) {
        const auto *profile = child<QTreeWidget>(d, "TreeWidget");
        QCOMPARE(profile->topLevelItemCount(), 1);
        QCOMPARE(profile->currentItem()->text(0), QStringLiteral("Autohaus"));
        child<QPushButton>(d, "But_ok")->click();
    });
    answers.expectMessageBox(0);
    wechseln->click();
    QVERIFY(answers.allAnswered());
    // seen() holds the dialog first and the message box second.
    QCOMPARE(answers.seen().at(1).text,
             QStringLiteral("Der Lieferschein wurde zur Kundennummer 10002 verschoben."));
    // The moved note leaves the tree and the other notes stay.
    QVERIFY(!ids(tree, QStringLiteral("Lieferscheine")).contains(id));
    QVERIFY(!ids(tree, QStringLiteral("Lieferscheine")).isEmpty());

    bool beimZweiten = false;
    const AuftragsListe beimZweitenKunden = belege(LindnerNummer, Lindner);
    for (const TavrinLieferschein &l : beimZweitenKunden.lieferscheine())
        beimZweiten = beimZweiten || QString::number(l.id()) == id;
    QVERIFY(beimZweiten);
}

void TestHistorieServer::lieferscheinErneutBestellen()
{
    TavrinPelko window;
    QVERIFY(anmelden(window));
    auto *history = child<WidPelkoBestellungen>(&window, "widbestellungen");
    auto *tree = child<QTreeWidget>(history, "TreeWidget");
    const AuftragsListe liste = belege(BergerNummer, Berger);
    QHash<QString, TavrinLieferschein> lieferscheine;
    for (const TavrinLieferschein &l : liste.lieferscheine())
        lieferscheine.insert(QString::number(l.id()), l);
    // A note with more than one article line, so the row order is checked across rows.
    QTreeWidgetItem *item = eintrag(tree, QStringLiteral("Lieferscheine"), [&](QTreeWidgetItem *i) {
        return artikelzeilen(lieferscheine.value(i->text(0))) > 1;
    });
    QVERIFY(item);
    const TavrinLieferschein beleg = lieferscheine.value(item->text(0));
    tree->setCurrentItem(item);

    QMenu *menu = child<QPushButton>(history, "But_erneut_bestellen")->menu();
    QVERIFY(menu);
    // The last action opens a new workspace; it is inserted first, so it is at index 0 and the
    // older tab at index 1 must stay empty.
    QCOMPARE(menu->actions().last()->text(), QStringLiteral("Neuer Arbeitsbereich"));
    menu->actions().last()->trigger();

    QCOMPARE(window.articleTabList().size(), 2);
    WidPelkoArtikelAnfrage *neu = window.articleTabList().first();
    QCOMPARE(child<QTabWidget>(&window, "TabWid")->currentWidget(), neu);
    OVTable *tabelle = neu->findChild<OVTable *>();
    // Once the rows arrive, each article line in note order must match one row's article number
    // and quantity, skipping the lines artikelzeilen skips.
    QTRY_COMPARE(tabelle->rowCount(), artikelzeilen(beleg));
    // The articles and quantities of the delivery note, in its order.
    int row = 0;
    for (const TavrinDatensatz::Position &p : beleg.positionen()) {
        if (p.typ != TavrinDatensatz::Artikelzeile || p.artikelid <= 0)
            continue;
        QCOMPARE(tabelle->text(row, WidPelkoArtikelAnfrage::SpArtikelnummer), p.artikelnummer);
        QCOMPARE(tabelle->mengeValue(row, WidPelkoArtikelAnfrage::SpMenge).value(),
                 p.menge.value());
        ++row;
    }
    QCOMPARE(window.articleTabList().at(1)->findChild<OVTable *>()->rowCount(), 0);
}

void TestHistorieServer::neueBestellungStehtObenMitBestellterMenge()
{
    TavrinPelko window;
    QVERIFY(anmelden(window));
    auto *history = child<WidPelkoBestellungen>(&window, "widbestellungen");
    auto *tree = child<QTreeWidget>(history, "TreeWidget");
    WidPelkoArtikelAnfrage *anfrage = window.articleTabList().first();
    // The first catalogue article found under that key is ordered.
    const QList<TavrinArtikel> katalog = DemoKatalog::nachSchluessel(40);
    QVERIFY(!katalog.isEmpty());
    const TavrinArtikel artikel = katalog.first();
    // Read before ordering, so the checks below hold whatever earlier tests ordered of this
    // article.
    const double vorher = BestellteMengen::instance().menge(artikel.id()).value();

    // Three pieces in row 0; the order dialog is accepted with the first printer entry and the
    // success box answered.
    anfrage->positionHinzufuegen(ArtikelPosition(artikel, Menge(3, Menge::Stueck)), 0);
    DialogAnswerer answers;
    answers.expectDialog<DlgPelkoBestellen>([](DlgPelkoBestellen *d) {
        child<QComboBox>(d, "Combo_drucker")->setCurrentIndex(0);
        d->accept();
    });
    answers.expectMessageBox(0);
    child<QPushButton>(anfrage, "But_bestellen")->click();
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.seen().at(1).text,
             QStringLiteral("Die Bestellung wurde erfolgreich versendet."));

    // The history shows the new order selected, at the top of its kind.
    QCOMPARE(child<QTabWidget>(&window, "TabWid")->currentIndex(), 1);
    QTreeWidgetItem *oben = eintrag(tree, QStringLiteral("Bestellungen"));
    QVERIFY(oben);
    QCOMPARE(tree->currentItem(), oben);
    const QString id = oben->text(0);
    QCOMPARE(BestellteMengen::instance().menge(artikel.id()).value(), vorher + 3);

    // After a refresh, too, and the workspace shows what was ordered.
    history->neuLaden();
    QCOMPARE(eintrag(tree, QStringLiteral("Bestellungen"))->text(0), id);
    QCOMPARE(BestellteMengen::instance().menge(artikel.id()).value(), vorher + 3);
    // Adding the same article again shows the registry's ordered quantity in row 0's ordered
    // column.
    anfrage->positionHinzufuegen(ArtikelPosition(artikel, Menge(1, Menge::Stueck)), 0);
    QCOMPARE(anfrage->tabelle()->mengeValue(0, WidPelkoArtikelAnfrage::SpBestellt).value(),
             vorher + 3);
}

void TestHistorieServer::falscheZielpasswoerterWerdenGebremst()
{
    AuftragsKundenWechsel w;
    // Moves the first customer's first note to the second customer with a guessed password; every
    // try must fail.
    w.setDatensatzId(belege(BergerNummer, Berger).lieferscheine().first().id());
    w.setZielKundennummer(LindnerNummer);
    w.setZielKundenpasswort(QStringLiteral("geraten"));
    // Guessing the target's password through moves costs what guessing it at log-on costs:
    // after three free failures each check waits first, longer each time.
    QList<qint64> dauer;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        const ExchangeOutcome o =
            senden(BergerNummer, Berger, w.toDocument(), TavrinRequestType::Auftragskundenwechsel);
        dauer.append(timer.elapsed());
        QCOMPARE(o.kind, ExchangeOutcome::Kind::ServerError);
    }
    // Only the first and last of five durations are compared: the last must take at least 400 ms
    // longer, and the message shows both times if not.
    QVERIFY2(dauer.last() >= dauer.first() + 400,
             qPrintable(QStringLiteral("%1 ms, then %2 ms").arg(dauer.first()).arg(dauer.last())));
}

QTEST_MAIN(TestHistorieServer)
#include "tst_historieserver.moc"
