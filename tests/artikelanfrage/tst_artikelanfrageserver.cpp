// The article request workspace against the reference shop server, driven as a user drives
// it: an article number typed into the entry and Return, the choice dialogs answered by key
// or click. The demo articles are picked from the server's catalogue by their properties.

#include "ArtikelAnfragen.h"
#include "DemoKatalog.h"
#include "DialogAnswerer.h"
#include "DlgPelkoArtikelAuswahl.h"
#include "DlgPelkoManuellerArtikel.h"
#include "DlgPelkoStaffelInfo.h"
#include "MemorySecretStore.h"
#include "OVTable.h"
#include "PelkoConnector.h"
#include "PelkoSettings.h"
#include "ShopServerProcess.h"
#include "Suchtyp.h"
#include "TavrinArtikel.h"
#include "TavrinConfig.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "WidPelkoArtikelAnfrage.h"

#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

#include <functional>

using W = WidPelkoArtikelAnfrage;

namespace {

// Profile name under which initTestCase registers the demo customer with its configuration.
const QString Profile = QStringLiteral("Werkstatt");

// Sends a one-line request straight to the demo catalogue, outside the workspace, and returns its
// hits. The tests use it to probe the server before driving the UI, for example with the
// Ersatzartikel search type, an empty pattern and an article id, which lists that article's
// replacement offers.
QList<TavrinArtikel> einzeln(int suchtyp, const QString &muster, int artikelId = 0)
{
    ArtikelAnfragen q;
    q.hinzufuegen(0, suchtyp);
    q.setSuchmuster(0, muster);
    q.setArtikelId(0, artikelId);
    return DemoKatalog::anfragen(q);
}

// Numbers ending in 07 are kept out of every pick that must pass without questions;
// articleWithoutPricesIsAskedForAgainAndLaterSearchesGoOn picks such an article and checks on the
// server that it comes back uncalculated.
bool endetAuf07(const TavrinArtikel &a)
{
    return a.artikelnummer().endsWith(QLatin1String("07"));
}

// An article that a number search adds without any question.
bool schlicht(const TavrinArtikel &a)
{
    // Each condition rules out one dialog or box that a search could raise. Stock above 2 pieces
    // keeps the article clear of the out-of-stock picks below, one tier avoids the tier dialog,
    // and no additional articles or stock message avoids their dialog and box. A sales unit of one
    // piece lets oneHitAddsARowAtOnce compare the quantity cell with it.
    return a.bestand() > Menge(2, Menge::Stueck) && a.staffel().size() == 1 &&
           a.zusatzartikel().isEmpty() && a.lagermeldung().isEmpty() && !endetAuf07(a) &&
           a.verkaufseinheit() == Menge(1, Menge::Stueck) && a.verkaufstext().isEmpty();
}

} // namespace

// One server process and one catalogue snapshot serve all tests, while init builds a fresh
// workspace for each test and cleanup deletes it, so rows never carry over between tests.
class TestArtikelAnfrageServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void oneHitAddsARowAtOnce();
    void severalHitsOpenTheChoiceSortedByStock();
    void outOfStockOffersReplacements();
    void outOfStockWithoutReplacementsAddsTheArticleAlone();
    void duplicateAnsweredNoLandsOnTheExistingQuantity();
    void severalTiersOpenTheTierDialog();
    void additionalArticlesArriveWithTheirQuantities();
    void articleWithoutPricesIsAskedForAgainAndLaterSearchesGoOn();
    void nothingFoundOpensTheManualArticleDialog_data();
    void nothingFoundOpensTheManualArticleDialog();
    void controlsAreDisabledWhileARequestRuns();
    void failedRequestReportsAConnectionProblem();
    void workspaceDestroyedDuringARequest();

private:
    // Types the text into the entry and presses Return.
    void suchen(const QString &text, bool exakt = true);
    // Returns a pointer into m_katalog, or nullptr when nothing matches, so the result stays valid
    // only while the catalogue list is left unchanged.
    const TavrinArtikel *finde(const std::function<bool(const TavrinArtikel &)> &passt) const;

    // Started once in initTestCase; tests that stop it must start it again before they end, or
    // every later test would find no server.
    ShopServerProcess m_server;
    // Filled once in initTestCase and only read afterwards, which keeps the pointers handed out by
    // finde valid.
    QList<TavrinArtikel> m_katalog;
    // Created in init and deleted in cleanup. workspaceDestroyedDuringARequest deletes it early
    // and sets it to nullptr, and deleting nullptr in cleanup does nothing.
    W *m_w = nullptr;
    OVTable *m_t = nullptr;
};

void TestArtikelAnfrageServer::initTestCase()
{
    // Stock is always shown, because the choice dialog's stock column is compared row by row and
    // articles are picked by their stock.
    TavrinConfig config;
    config.setBestandAnzeige(TavrinConfig::BestandImmer);
    DemoKatalog::alsDemoKunde(Profile, config);
    // The server must run before the catalogue is fetched below; on failure the message carries
    // the process's own error text.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));

    // The catalogue by key, with the customer's prices.
    DialogAnswerer noBox;
    m_katalog = DemoKatalog::nachSchluessel(1500);
    // The tests pick articles by property from this list, so a catalogue of this size or smaller
    // is treated as a failed setup rather than a failed test.
    QVERIFY(m_katalog.size() > 300);
}

void TestArtikelAnfrageServer::cleanupTestCase()
{
    // Matches the start in initTestCase; tests that restart the server leave it running, so
    // stopping here ends whichever run is current.
    m_server.stop();
}

void TestArtikelAnfrageServer::init()
{
    // With no parent the workspace is a window of its own, which is why cleanup must delete it
    // explicitly.
    m_w = new W(QStringLiteral("Bestellung"), nullptr);
    m_w->resize(1100, 500);
    m_w->einstellungenAnwenden();
    m_t = m_w->tabelle();
    m_w->show();
    // Key clicks reach the focus widget only in an active window, so the test waits for activation
    // before any typing.
    QApplication::setActiveWindow(m_w);
    QVERIFY(QTest::qWaitForWindowActive(m_w));
}

void TestArtikelAnfrageServer::cleanup()
{
    // Deleting the workspace between tests keeps rows, focus and any connections made in a test
    // from reaching the next one.
    delete m_w;
    m_w = nullptr;
}

void TestArtikelAnfrageServer::suchen(const QString &text, bool exakt)
{
    // The radio chooses exact or prefix search before the text is typed; the prefix search is used
    // only by severalHitsOpenTheChoiceSortedByStock.
    QTest::mouseClick(child<QRadioButton>(m_w, exakt ? "Radio_exakt" : "Radio_anfang"),
                      Qt::LeftButton);
    auto *entry = child<QLineEdit>(m_w, "Lineed_artikelnummer");
    entry->setFocus();
    // Selecting everything first makes the typed text replace what an earlier search left in the
    // entry.
    entry->selectAll();
    QTest::keyClicks(entry, text);
    QTest::keyClick(entry, Qt::Key_Return);
    // The search starts from the event loop and runs to its end there.
    QCoreApplication::processEvents();
}

const TavrinArtikel *
TestArtikelAnfrageServer::finde(const std::function<bool(const TavrinArtikel &)> &passt) const
{
    // Walks the catalogue in the order it was fetched, so the same article is chosen on every run
    // while the catalogue is unchanged.
    for (const TavrinArtikel &a : m_katalog) {
        if (passt(a))
            return &a;
    }
    return nullptr;
}

void TestArtikelAnfrageServer::oneHitAddsARowAtOnce()
{
    // An article that raises no dialog, so the answerer below must see nothing.
    const TavrinArtikel *a = finde(schlicht);
    QVERIFY(a);
    // The test only needs the workspace to have signalled a change of state at least once during
    // the search.
    QSignalSpy states(m_w, &W::stateChanged);
    DialogAnswerer noBox;
    // Typing in lower case checks that case is ignored: the row must show the catalogue's own
    // spelling.
    suchen(a->artikelnummer().toLower());
    QVERIFY(noBox.allAnswered());
    QCOMPARE(m_t->rowCount(), 1);
    QCOMPARE(m_t->text(0, W::SpArtikelnummer), a->artikelnummer());
    QCOMPARE(m_t->mengeValue(0, W::SpMenge), a->verkaufseinheit());
    // A nonempty unit price shows that the customer's prices came with the article.
    QVERIFY(!m_t->text(0, W::SpEinzelpreis).isEmpty());
    QVERIFY(!states.isEmpty());
    // The quantity cell is current, the entry is empty; Return gives the entry back.
    QCOMPARE(m_t->currentRow(), 0);
    QCOMPARE(m_t->currentColumn(), int(W::SpMenge));
    auto *entry = child<QLineEdit>(m_w, "Lineed_artikelnummer");
    QVERIFY(entry->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), m_t);
    // Return in the quantity cell hands focus back to the entry, ready for the next number.
    QTest::keyClick(m_t, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), entry);
}

void TestArtikelAnfrageServer::severalHitsOpenTheChoiceSortedByStock()
{
    // A prefix of several articles whose best stocked one is added without questions.
    QHash<QString, QList<TavrinArtikel>> gruppen;
    // Groups the articles by their number without its last character. For numbers such as AB-101,
    // AB-102 and AB-103, the key AB-10 matches all three in a prefix search.
    for (const TavrinArtikel &k : std::as_const(m_katalog))
        gruppen[k.artikelnummer().chopped(1)].append(k);
    QString praefix;
    QString erwartet;
    // The loop stops at the first group that fits. QHash order is not fixed, so the prefix used
    // can differ between runs.
    for (auto it = gruppen.cbegin(); it != gruppen.cend() && praefix.isEmpty(); ++it) {
        // A group of fewer than three cannot meet the dialog's check of more than two rows.
        if (it->size() < 3)
            continue;
        QList<TavrinArtikel> liste = *it;
        // The list is sorted by descending stock, the order the dialog is expected to show. The
        // strict comparison that follows makes the top article unambiguous, since two equal stocks
        // could be shown in either order.
        std::stable_sort(liste.begin(), liste.end(),
                         [](const auto &x, const auto &y) { return x.bestand() > y.bestand(); });
        if (schlicht(liste.first()) && liste.first().bestand() > liste.at(1).bestand()) {
            praefix = it.key();
            erwartet = liste.first().artikelnummer();
        }
    }
    QVERIFY(!praefix.isEmpty());

    QString ersteNummer;
    DialogAnswerer answers;
    answers.expectDialog<DlgPelkoArtikelAuswahl>([&](DlgPelkoArtikelAuswahl *d) {
        OVTable *t = d->tabelle();
        // The dialog may list more rows than the group, because the prefix can also match other
        // numbers; only the descending stock order is checked.
        QVERIFY(t->rowCount() > 2);
        for (int row = 1; row < t->rowCount(); ++row)
            QVERIFY(t->mengeValue(row - 1, DlgPelkoArtikelAuswahl::SpBestand) >=
                    t->mengeValue(row, DlgPelkoArtikelAuswahl::SpBestand));
        // The best stocked row starts out selected, so a single Return takes it.
        QCOMPARE(t->selectedRows(), QList<int>{0});
        QVERIFY(!d->findChild<QCheckBox *>("Check_mehrfachauswahl")->isChecked());
        QCOMPARE(d->findChild<QLabel *>("Lblv_info")->text(),
                 QStringLiteral("Es wurden mehrere Artikelnummern gefunden, die mit %1 beginnen.")
                     .arg(praefix));
        // The number is read before Return closes the dialog, because the table cannot be read
        // afterwards.
        ersteNummer = t->text(0, DlgPelkoArtikelAuswahl::SpArtikelnummer);
        QTest::keyClick(t, Qt::Key_Return);
    });
    suchen(praefix, false);
    QVERIFY(answers.allAnswered());
    // The first row must be the best stocked article of the group found above.
    QCOMPARE(ersteNummer, erwartet);
    QCOMPARE(m_t->rowCount(), 1);
    QCOMPARE(m_t->text(0, W::SpArtikelnummer), erwartet);
}

void TestArtikelAnfrageServer::outOfStockOffersReplacements()
{
    // An article out of stock with a replacement that is added without questions.
    const TavrinArtikel *a = nullptr;
    // Stays -1 unless a replacement that raises no questions of its own is found.
    int ersatzId = -1;
    // The replacement list's full size, which the dialog's row count is compared with.
    int angebote = 0;
    {
        DialogAnswerer noBox;
        for (const TavrinArtikel &k : std::as_const(m_katalog)) {
            // Only articles whose stock is not above Menge(Menge::Stueck) count as out of stock
            // here.
            if (k.bestand() > Menge(Menge::Stueck) || endetAuf07(k))
                continue;
            // The server's replacement list may contain the article itself, which is why its own
            // id is skipped below and the dialog is expected to show the full list.
            const QList<TavrinArtikel> ersatz = einzeln(Suchtyp::Ersatzartikel, {}, k.id());
            for (const TavrinArtikel &e : ersatz) {
                if (e.id() != k.id() && schlicht(e)) {
                    // Points into m_katalog, so it stays valid for the rest of the test.
                    a = &k;
                    ersatzId = e.id();
                    angebote = int(ersatz.size());
                    break;
                }
            }
            if (a)
                break;
        }
    }
    QVERIFY(a);
    int markiert = -1;
    DialogAnswerer answers;
    answers.expectDialog<DlgPelkoArtikelAuswahl>([&](DlgPelkoArtikelAuswahl *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Ersatzartikelauswahl"));
        OVTable *t = d->tabelle();
        QCOMPARE(t->rowCount(), angebote);
        // Reads the id of the preselected row from column 0, or -1 when no row is selected; the
        // test expects the out-of-stock article itself to be preselected.
        markiert = t->integerValue(t->selectedRows().value(0, -1), 0);
        // The user takes the replacement by a double click.
        int row = 0;
        // Finds the replacement's row by the id in column 0; the id came from the same server
        // list, so the row exists.
        while (row < t->rowCount() && t->integerValue(row, 0) != ersatzId)
            ++row;
        const QRect cell = t->visualRect(t->model()->index(row, 1));
        // The single click makes the row current first, so the double click that follows lands on
        // a selected row.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, cell.center());
    });
    suchen(a->artikelnummer());
    QVERIFY(answers.allAnswered());
    // Confirms that the dialog opened with the searched article preselected, not the replacement.
    QCOMPARE(markiert, a->id());
    QCOMPARE(m_t->rowCount(), 1);
    QCOMPARE(m_t->integerValue(0, W::SpArtikelId), ersatzId);
}

void TestArtikelAnfrageServer::outOfStockWithoutReplacementsAddsTheArticleAlone()
{
    const TavrinArtikel *a = nullptr;
    {
        DialogAnswerer noBox;
        for (const TavrinArtikel &k : std::as_const(m_katalog)) {
            // Requires one tier and no additional articles as well, so at most a stock message box
            // can appear.
            if (k.bestand() > Menge(Menge::Stueck) || endetAuf07(k) || k.staffel().size() != 1 ||
                !k.zusatzartikel().isEmpty())
                continue;
            // A replacement list with exactly one entry means no choice dialog is expected, so the
            // article is added alone.
            if (einzeln(Suchtyp::Ersatzartikel, {}, k.id()).size() == 1) {
                a = &k;
                break;
            }
        }
    }
    QVERIFY(a);
    DialogAnswerer answers;
    // Only the delivery information of the article out of stock.
    if (!a->lagermeldung().trimmed().isEmpty())
        answers.expectMessageBox(0);
    suchen(a->artikelnummer());
    QVERIFY(answers.allAnswered());
    if (!a->lagermeldung().trimmed().isEmpty())
        QVERIFY(answers.lastText().contains(a->lagermeldung().toHtmlEscaped()));
    QCOMPARE(m_t->rowCount(), 1);
    QCOMPARE(m_t->integerValue(0, W::SpArtikelId), a->id());
}

void TestArtikelAnfrageServer::duplicateAnsweredNoLandsOnTheExistingQuantity()
{
    const TavrinArtikel *a = finde(schlicht);
    // The second article must differ by id, so the two searches give two separate rows.
    const TavrinArtikel *b =
        finde([a](const TavrinArtikel &k) { return schlicht(k) && k.id() != a->id(); });
    QVERIFY(a && b);
    {
        // Neither search may raise a dialog while the two rows are set up.
        DialogAnswerer noBox;
        suchen(a->artikelnummer());
        suchen(b->artikelnummer());
    }
    QCOMPARE(m_t->rowCount(), 2);
    DialogAnswerer answers;
    // The button is named by its text, mnemonic included; No must not add a row.
    answers.expectMessageBox(QStringLiteral("&Nein"));
    suchen(a->artikelnummer());
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.lastText(),
             QStringLiteral("Der selbe Artikel befindet sich bereits in Zeile 1. Soll der Artikel "
                            "erneut aufgenommen werden?"));
    QCOMPARE(m_t->rowCount(), 2);
    // Answering No moves the cursor onto the quantity of the existing row instead of adding a new
    // one.
    QCOMPARE(m_t->currentRow(), 0);
    QCOMPARE(m_t->currentColumn(), int(W::SpMenge));

    // Answering Yes to the same question adds the article as a third row.
    answers.expectMessageBox(QStringLiteral("&Ja"));
    suchen(a->artikelnummer());
    QVERIFY(answers.allAnswered());
    QCOMPARE(m_t->rowCount(), 3);
}

void TestArtikelAnfrageServer::severalTiersOpenTheTierDialog()
{
    // Needs at least two tiers so the tier dialog opens; the other conditions keep any other
    // dialog away.
    const TavrinArtikel *a = finde([](const TavrinArtikel &k) {
        return k.staffel().size() > 1 && k.bestand() > Menge(Menge::Stueck) &&
               k.zusatzartikel().isEmpty() && k.lagermeldung().isEmpty() && !endetAuf07(k);
    });
    QVERIFY(a);
    // The second tier's quantity; Down from the first item followed by Return must choose it.
    const Menge zweite = a->staffel().at(1).menge;
    DialogAnswerer answers;
    answers.expectDialog<DlgPelkoStaffelInfo>([&](DlgPelkoStaffelInfo *d) {
        auto *tree = d->findChild<QTreeWidget *>("TreeWidget");
        QCOMPARE(tree->topLevelItemCount(), a->staffel().size());
        // Each tier's quantity appears as text in the first column, in the article's tier order.
        QCOMPARE(tree->topLevelItem(1)->text(0), zweite.toText());
        QTest::keyClick(tree, Qt::Key_Down);
        QTest::keyClick(tree, Qt::Key_Return);
    });
    suchen(a->artikelnummer());
    if (!a->lagermeldung().isEmpty())
        answers.expectMessageBox(0);
    QVERIFY(answers.allAnswered());
    QCOMPARE(m_t->mengeValue(0, W::SpMenge), zweite);
    // The unit price must be the net price at the chosen tier quantity, not at the sales unit.
    QCOMPARE(m_t->preisValue(0, W::SpEinzelpreis), a->nettoPreis(zweite));
}

void TestArtikelAnfrageServer::additionalArticlesArriveWithTheirQuantities()
{
    // Additional articles that come without questions of their own.
    const auto ruhig = [this](int id) {
        const TavrinArtikel *z = finde([id](const TavrinArtikel &k) { return k.id() == id; });
        return z && z->bestand() > Menge(Menge::Stueck) && z->staffel().size() <= 1 &&
               z->lagermeldung().isEmpty() && z->zusatzartikel().isEmpty();
    };
    const TavrinArtikel *a = finde([&](const TavrinArtikel &k) {
        // The main article needs at least two additional articles, so the multiple-selection
        // behaviour is exercised.
        if (k.zusatzartikel().size() < 2 || !(k.bestand() > Menge(2, Menge::Stueck)) ||
            k.staffel().size() != 1 || !k.lagermeldung().isEmpty() || endetAuf07(k))
            return false;
        for (const TavrinArtikel::Zusatzartikel &z : k.zusatzartikel()) {
            if (!ruhig(z.id))
                return false;
        }
        return true;
    });
    QVERIFY2(a, "no article with two additional articles");
    QList<int> angeboten;
    DialogAnswerer answers;
    answers.expectDialog<DlgPelkoArtikelAuswahl>([&](DlgPelkoArtikelAuswahl *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Zusatzartikelauswahl"));
        // Multiple selection is on by default for additional articles, so each click toggles a row
        // instead of replacing the selection.
        QVERIFY(d->findChild<QCheckBox *>("Check_mehrfachauswahl")->isChecked());
        OVTable *t = d->tabelle();
        for (int row = 0; row < t->rowCount(); ++row) {
            angeboten.append(t->integerValue(row, 0));
            // Each click toggles a row; the first one is selected already.
            if (!t->selectionModel()->isRowSelected(row, {}))
                QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                                  t->visualRect(t->model()->index(row, 1)).center());
        }
        // Every offered row must end up selected before OK, so all additional articles are added.
        QCOMPARE(t->selectedRows().size(), t->rowCount());
        QTest::mouseClick(d->findChild<QPushButton *>("But_ok"), Qt::LeftButton);
    });
    suchen(a->artikelnummer());
    QVERIFY(answers.allAnswered());

    // At least one row for the main article plus one for each additional article; a sales text
    // line can add more.
    QVERIFY(m_t->rowCount() >= 1 + a->zusatzartikel().size());
    for (const TavrinArtikel::Zusatzartikel &z : a->zusatzartikel()) {
        int row = -1;
        // Starts at 1 because row 0 holds the main article.
        for (int r = 1; r < m_t->rowCount(); ++r) {
            if (m_t->integerValue(r, W::SpArtikelId) == z.id) {
                row = r;
                break;
            }
        }
        QVERIFY2(row > 0, qPrintable(QString::number(z.id)));
        QCOMPARE(m_t->mengeValue(row, W::SpMenge), z.menge);
        // Each additional article row must carry 0 in the reference column.
        QCOMPARE(m_t->integerValue(row, W::SpReferenz), 0);
    }
    // Removing the main article (with its sales text) leaves its additional articles.
    m_t->clearSelection();
    // Only row 0 is current and nothing is selected, so the delete button acts on the main article
    // alone.
    m_t->setCurrentCell(0, W::SpArtikelnummer);
    QTest::mouseClick(child<QPushButton>(m_w, "But_loeschen"), Qt::LeftButton);
    QList<int> uebrig;
    for (int r = 0; r < m_t->rowCount(); ++r) {
        // Only positive ids are collected, which leaves out rows whose id is not positive, such as
        // text lines.
        if (m_t->integerValue(r, W::SpArtikelId) > 0)
            uebrig.append(m_t->integerValue(r, W::SpArtikelId));
    }
    QVERIFY(!uebrig.contains(a->id()));
    for (const TavrinArtikel::Zusatzartikel &z : a->zusatzartikel())
        QVERIFY(uebrig.contains(z.id));
}

void TestArtikelAnfrageServer::articleWithoutPricesIsAskedForAgainAndLaterSearchesGoOn()
{
    const TavrinArtikel *ohne = finde([](const TavrinArtikel &k) {
        return endetAuf07(k) && k.bestand() > Menge(2, Menge::Stueck) && k.staffel().size() == 1 &&
               k.zusatzartikel().isEmpty() && k.lagermeldung().isEmpty();
    });
    const TavrinArtikel *danach = finde(schlicht);
    QVERIFY(ohne && danach);
    // The server logs a request after it has answered it, so the line of this first request
    // may come in only while the next one runs: the lines are counted from here.
    const int vorher = int(m_server.logLines().size());
    {
        DialogAnswerer noBox;
        // Confirms on the server that the picked article really comes back uncalculated before the
        // workspace is given it.
        QVERIFY(!einzeln(Suchtyp::Exaktsuche, ohne->artikelnummer()).value(0).kalkuliert());
    }
    // Builds a two-line request directly: the article without prices first, then a priced article
    // with a quantity of 3 pieces.
    ArtikelAnfragen q;
    q.hinzufuegen(0, Suchtyp::Exaktsuche);
    q.setSuchmuster(0, ohne->artikelnummer());
    q.hinzufuegen(1, Suchtyp::Exaktsuche);
    q.setSuchmuster(1, danach->artikelnummer());
    q.setMenge(1, Menge(3, Menge::Stueck));
    DialogAnswerer noBox;
    // Runs the prepared request without going through the entry; no dialog may appear.
    m_w->anfrageAusfuehren(q);
    QVERIFY(noBox.allAnswered());
    QCOMPARE(m_t->rowCount(), 2);
    // The order is reversed: the priced article lands in row 0, and the article asked for again
    // follows in row 1 with its price filled in.
    QCOMPARE(m_t->integerValue(0, W::SpArtikelId), danach->id());
    QCOMPARE(m_t->mengeValue(0, W::SpMenge), Menge(3, Menge::Stueck));
    QCOMPARE(m_t->integerValue(1, W::SpArtikelId), ohne->id());
    QCOMPARE(m_t->preisValue(1, W::SpEinzelpreis), ohne->nettoPreis(ohne->verkaufseinheit()));
    // The first request, then the query and the article asked for again.
    QTRY_COMPARE(m_server.logLines().size() - vorher, 3);
}

void TestArtikelAnfrageServer::nothingFoundOpensTheManualArticleDialog_data()
{
    // Each row gives the description typed, the number typed over the prefilled one, and the
    // number of table rows expected.
    QTest::addColumn<QString>("beschreibung");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<int>("zeilen");
    // Types an empty number over the selected prefilled number and a description, expecting the
    // manual article row and its note row.
    QTest::addRow("described") << "Schlauch oben"
                               << "" << 2;
    // Types blanks over the number and no description, expecting no row at all.
    QTest::addRow("empty") << ""
                           << "   " << 0;
}

void TestArtikelAnfrageServer::nothingFoundOpensTheManualArticleDialog()
{
    QFETCH(QString, beschreibung);
    QFETCH(QString, nummer);
    QFETCH(int, zeilen);
    QString meldung;
    QString vorbelegt;
    DialogAnswerer answers;
    answers.expectDialog<DlgPelkoManuellerArtikel>([&](DlgPelkoManuellerArtikel *d) {
        // The label is read inside the handler, before the dialog closes.
        meldung = d->findChild<QLabel *>("Lblv_nicht_gefunden")->text();
        auto *nr = d->findChild<QLineEdit *>("Lineed_artikelnummer");
        vorbelegt = nr->text();
        if (!nummer.isNull()) {
            nr->selectAll();
            QTest::keyClicks(nr, nummer);
        }
        QTest::keyClicks(d->findChild<QLineEdit *>("Lineed_beschreibung"), beschreibung);
        // The same note in both cases; in the described case it appears in the second table row.
        QTest::keyClicks(d->findChild<QLineEdit *>("Lineed_hinweis"), "passend zu Golf IV");
        QTest::mouseClick(d->findChild<QPushButton *>("But_ok"), Qt::LeftButton);
    });
    // A number that is not in the catalogue, so the search finds nothing.
    suchen(QStringLiteral("ZZ-9999"));
    QVERIFY(answers.allAnswered());
    QCOMPARE(meldung, QStringLiteral("Es konnte kein Artikel mit der Artikelnummer \"ZZ-9999\" "
                                     "gefunden werden."));
    QCOMPARE(vorbelegt, QStringLiteral("ZZ-9999"));
    QCOMPARE(m_t->rowCount(), zeilen);
    if (zeilen > 0) {
        // The manual article has no catalogue id and shows -1, and row 1 holds the note as a text
        // line.
        QCOMPARE(m_t->integerValue(0, W::SpArtikelId), -1);
        QCOMPARE(m_t->text(1, W::SpArtikelnummer),
                 QStringLiteral("Anfrage für unbekannten Artikel: passend zu Golf IV"));
        // A manual article has no price, so the gross total stays zero.
        QCOMPARE(child<QLabel>(m_w, "Lblv_preis_gesamt_brutto")->text(), QStringLiteral("0,00 €"));
    }
}

void TestArtikelAnfrageServer::controlsAreDisabledWhileARequestRuns()
{
    const TavrinArtikel *a = finde(schlicht);
    QVERIFY(a);
    auto *entry = child<QLineEdit>(m_w, "Lineed_artikelnummer");
    bool gesperrt = false;
    int suchenWaehrenddessen = 0;
    // Runs on every state change; the test needs the value true at its last run, so the last
    // change seen must come while both controls are still disabled.
    connect(m_w, &W::stateChanged, this, [&] {
        gesperrt = !entry->isEnabled() && !child<QPushButton>(m_w, "But_suche")->isEnabled();
        // A front-text link during the request starts nothing.
        if (suchenWaehrenddessen++ == 0)
            m_w->sucheArtikelnummer(a->artikelnummer());
    });
    DialogAnswerer noBox;
    suchen(a->artikelnummer());
    // The controls were disabled at some point while the request ran.
    QVERIFY(gesperrt);
    // The search started from inside the request must not have added a second row.
    QCOMPARE(m_t->rowCount(), 1);
    // The entry is usable again once the request has finished.
    QVERIFY(entry->isEnabled());
}

void TestArtikelAnfrageServer::failedRequestReportsAConnectionProblem()
{
    // With the server stopped, the request fails; the workspace must report it with one box and
    // one connectProblem signal.
    m_server.stop();
    QSignalSpy problem(m_w, &W::connectProblem);
    DialogAnswerer answers;
    answers.expectMessageBox(0);
    suchen(QStringLiteral("OF-1001"));
    QVERIFY(answers.allAnswered());
    QCOMPARE(problem.count(), 1);
    // A failed search adds no row.
    QCOMPARE(m_t->rowCount(), 0);
    // Restarted here so the tests that follow find a server.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

void TestArtikelAnfrageServer::workspaceDestroyedDuringARequest()
{
    // The server answers late; the tab goes away (closed, or the program quits) meanwhile.
    m_server.stop();
    // The 1500 ms delay keeps the answer back long enough for the 300 ms timer below to fire while
    // the request still runs.
    QVERIFY2(m_server.start({QStringLiteral("--delay"), QStringLiteral("1500")}),
             qPrintable(m_server.errorString()));
    // QPointer turns null when the workspace is deleted, so the check after the search needs no
    // access to m_w.
    const QPointer<W> workspace = m_w;
    // Fires inside the event loop the search runs in and deletes the workspace mid-request; m_w is
    // set to nullptr so cleanup does not delete it a second time.
    QTimer::singleShot(300, m_w, [this] {
        QVERIFY(m_w->anfrageLaeuft());
        delete m_w;
        m_w = nullptr;
    });
    DialogAnswerer noBox;
    suchen(QStringLiteral("OF-1001"));
    // The search call returned even though its workspace was deleted while the request ran.
    QVERIFY(!workspace);
    QVERIFY(noBox.allAnswered());
    // Stopped and started again without arguments, so later tests do not inherit the delay.
    m_server.stop();
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

QTEST_MAIN(TestArtikelAnfrageServer)
#include "tst_artikelanfrageserver.moc"
