/*
 * Tests the main window with Qt Test and no server. Most tests build a window, stop its delayed
 * log-on, and then check one area: the layout, the menus, the status labels, the settings it
 * writes, the close prompt, how geometry is stored and restored, how orders, offers and front-text
 * links are routed to tabs, or the translations. initTestCase points user-scope settings at a
 * temporary directory, and init clears that store before every test and data row, so each case
 * starts empty. Language checks run the same executable again as a child process, because
 * translators and locale are fixed at start. The parent passes the language, the stored language
 * and the expected menu texts through three environment variables.
 */
#include "DialogAnswerer.h"
#include "OVTextBrowser.h"
#include "PelkoSettings.h"
#include "PelkoTranslators.h"
#include "RecordingDesktopOpener.h"
#include "TavrinAngebot.h"
#include "TavrinBestellung.h"
#include "TavrinPelko.h"
#include "TestHelpers.h"
#include "WidFirmenDaten.h"
#include "WidPelkoArtikelAnfrage.h"
#include "WidPelkoBestellungen.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QSplashScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>

#include <memory>

namespace {

// Read by childMenusInLanguage. The first marks a child run. The second names a language to store
// in the settings before the window is built; empty means store none. The third holds the expected
// menu texts joined with '|'.
const char childVariable[] = "PELKO_MAINWINDOW_TEST_CHILD";
const char childSpracheVariable[] = "PELKO_MAINWINDOW_TEST_SPRACHE";
const char childMenusVariable[] = "PELKO_MAINWINDOW_TEST_MENUS";

// Returns the first QSplashScreen among the top-level widgets, or null when none is open.
// splashClosesItself uses it to reach the splash that appears once the window is constructed.
QSplashScreen *splashScreen()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *splash = qobject_cast<QSplashScreen *>(widget))
            return splash;
    }
    return nullptr;
}

// The texts of a menu's entries, separators as empty texts.
QStringList entries(const QMenu *menu)
{
    QStringList texts;
    // Separators become empty strings, so the expected lists in menus() mark their position with
    // "".
    for (const QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QString() : action->text());
    return texts;
}

// These tests look at the window without a server: the log-on that starts 200 ms after
// construction would open the profiles dialog, so it is stopped.
void stopLogOn(TavrinPelko &window)
{
    // A failing QVERIFY here returns from this helper only. The calling test keeps running, but
    // the failure is already recorded.
    auto *timer = window.findChild<QTimer *>(QStringLiteral("anmeldeTimer"));
    QVERIFY(timer);
    timer->stop();
}

// The menu bar's entry texts in order. Used by menus() and by the child run, which compare them
// with the expected titles.
QStringList menuTitles(const TavrinPelko &window)
{
    QStringList titles;
    for (const QAction *action : window.menuBar()->actions())
        titles.append(action->text());
    return titles;
}

} // namespace

class TestTavrinPelko : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void layout();
    void historyBuiltAfterFirstPaintOrAtFirstUse();
    void menus();
    void profileLabel();
    void updateFlagClearedAtStart_data();
    void updateFlagClearedAtStart();
    void splashClosesItself();

    void closeAsksOnceWhenTabsHoldPositions_data();
    void closeAsksOnceWhenTabsHoldPositions();
    void closeWithoutPositionsAsksNothing();

    void geometryRoundTrip();
    void storedSizeRestored_data();
    void storedSizeRestored();
    void smallestWindowKeepsTabsUsable_data();
    void smallestWindowKeepsTabsUsable();

    void currentArticleTab();
    void recordsReachHistoryAndOffersReachTabs();
    void anchorClicked_data();
    void anchorClicked();

    void translatorsInstalledEvenWithoutFile();
    void menusFollowLanguage_data();
    void menusFollowLanguage();
    void childMenusInLanguage();

private:
    // Set only in the environment that menusFollowLanguage gives its child, so
    // childMenusInLanguage skips in an ordinary run.
    bool isChild() const { return qEnvironmentVariableIsSet(childVariable); }
    // Opens the settings store directly, under the same names the window writes to. Tests can then
    // seed and read keys such as WindowSizeTavrinPelko without going through PelkoSettings.
    QSettings raw() const
    {
        return QSettings(QStringLiteral("Orvanta"), QStringLiteral("TavrinPelko"));
    }

    // Holds every user-scope settings file written during the run and is removed together with the
    // test object.
    QTemporaryDir m_dir;
};

void TestTavrinPelko::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Both native and INI user-scope paths point into the temporary directory, so the user's own
    // settings are neither read nor changed.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    // The service name carries the process id. Concurrent runs, and each child started by
    // menusFollowLanguage, therefore use their own keychain entries.
    PelkoSettings::instance()->setKeychainService(
        QStringLiteral("TavrinPelko-tst_tavrinpelko-%1").arg(QCoreApplication::applicationPid()));
}

// The settings store writes what is still pending when the process ends, after the temporary
// folder has gone, and would make the folder anew; written now, it leaves nothing behind.
void TestTavrinPelko::cleanupTestCase()
{
    PelkoSettings::instance()->sync();
}

void TestTavrinPelko::init()
{
    // Runs before every test function and every data row. Stored sizes, positions and the update
    // flag from one case therefore never reach the next.
    raw().clear();
}

void TestTavrinPelko::layout()
{
    TavrinPelko window;
    stopLogOn(window);
    QCOMPARE(window.objectName(), QStringLiteral("TavrinPelko"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Tavrin pelko - Version 1.5"));
    // The default size, because init removed any stored size.
    QCOMPARE(window.size(), QSize(936, 645));

    auto *central = window.findChild<QWidget *>(QStringLiteral("centralwidget"));
    QVERIFY(central);
    QCOMPARE(window.centralWidget(), central);
    auto *vbox = central->findChild<QVBoxLayout *>(QStringLiteral("vboxLayout"));
    QVERIFY(vbox);
    QCOMPARE(central->layout(), vbox);

    auto *firmenDaten = window.findChild<WidFirmenDaten *>(QStringLiteral("FirmenDaten"));
    QVERIFY(firmenDaten);
    QCOMPARE(vbox->itemAt(0)->widget(), firmenDaten);
    QCOMPARE(firmenDaten->minimumHeight(), 100);
    // Hidden until a log-on; smallestWindowKeepsTabsUsable shows it to imitate one.
    QVERIFY(firmenDaten->isHidden());

    auto *splitter = window.findChild<QSplitter *>(QStringLiteral("splitter"));
    QVERIFY(splitter);
    QCOMPARE(vbox->itemAt(1)->widget(), splitter);
    QCOMPARE(splitter->orientation(), Qt::Vertical);
    QCOMPARE(splitter->handleWidth(), 12);

    auto *browser = window.findChild<OVTextBrowser *>(QStringLiteral("TextBrowser"));
    QVERIFY(browser);
    QCOMPARE(splitter->widget(0), browser);
    QVERIFY(browser->isHidden());

    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("TabWid"));
    QVERIFY(tabs);
    QCOMPARE(splitter->widget(1), tabs);
    // The tab area stays disabled while nobody is logged on.
    QVERIFY(!tabs->isEnabled());
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Bestellung"));
    // With one article tab, the tab widget's first page is that tab and its second is the history
    // page.
    QCOMPARE(tabs->widget(0), window.articleTabList().value(0));
    QCOMPARE(window.articleTabList().size(), 1);
    QCOMPARE(tabs->tabText(1), QStringLiteral("Wartezustand"));
    QCOMPARE(tabs->widget(1)->objectName(), QStringLiteral("tab_bestellung"));
    QCOMPARE(tabs->widget(1)->layout()->objectName(), QStringLiteral("vboxLayout1"));
    // Calling historie() builds the history view on first use. That is why the view can already be
    // found in the page's layout here, before the window was ever shown.
    WidPelkoBestellungen *history = window.historie();
    QCOMPARE(history->objectName(), QStringLiteral("widbestellungen"));
    QCOMPARE(tabs->widget(1)->layout()->itemAt(0)->widget(), history);
    // arbeitsbereiche lists the names of the article tabs.
    QCOMPARE(history->arbeitsbereiche(), QStringList{QStringLiteral("Bestellung")});

    // The only article tab cannot be closed.
    auto *close =
        window.articleTabList().first()->findChild<QWidget *>(QStringLiteral("But_schliessen"));
    QVERIFY(close);
    QVERIFY(close->isHidden());
    // The new tab goes in front, so the history lists "Zweite" before "Bestellung". With two tabs,
    // the first tab's close button appears.
    window.addArticleTab(QStringLiteral("Zweite"));
    QVERIFY(!close->isHidden());
    QCOMPARE(history->arbeitsbereiche(),
             (QStringList{QStringLiteral("Zweite"), QStringLiteral("Bestellung")}));

    QCOMPARE(window.menuBar()->objectName(), QStringLiteral("menubar"));
    QCOMPARE(window.statusBar()->objectName(), QStringLiteral("statusbar"));
    const QList<QLabel *> labels =
        window.statusBar()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    // Only direct children of the status bar are counted; profileLabel and stateLabel are among
    // them.
    QVERIFY(labels.size() >= 2);
}

void TestTavrinPelko::historyBuiltAfterFirstPaintOrAtFirstUse()
{
    const auto built = [](const TavrinPelko &window) {
        return window.findChild<WidPelkoBestellungen *>(QStringLiteral("widbestellungen"));
    };
    {
        TavrinPelko window;
        stopLogOn(window);
        window.addArticleTab(QStringLiteral("Zweite"));
        // Adding a tab does not build the history view; before the first paint it does not exist
        // yet.
        QVERIFY(!built(window));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // QTRY polls because the view is built after the first paint, through the event loop, and
        // not inside show().
        QTRY_VERIFY(built(window));
        QCOMPARE(built(window), window.historie());
        QCOMPARE(built(window)->arbeitsbereiche(),
                 (QStringList{QStringLiteral("Zweite"), QStringLiteral("Bestellung")}));
        QVERIFY(!built(window)->isVisible());
        // Index 2 is the history page, since the extra article tab sits in front of the two
        // original pages.
        window.findChild<QTabWidget *>(QStringLiteral("TabWid"))->setCurrentIndex(2);
        QVERIFY(built(window)->isVisible());
    }
    {
        // The history page chosen before the window has painted shows the view at once.
        TavrinPelko window;
        stopLogOn(window);
        auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("TabWid"));
        // With a single article tab the history page is index 1. Selecting it builds the view at
        // once, before the window is shown.
        tabs->setCurrentIndex(1);
        QVERIFY(built(window));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(built(window)->isVisible());
        QCOMPARE(built(window)->arbeitsbereiche(), QStringList{QStringLiteral("Bestellung")});
    }
}

void TestTavrinPelko::menus()
{
    TavrinPelko window;
    stopLogOn(window);
    // The & marks each title's mnemonic letter.
    QCOMPARE(menuTitles(window), (QStringList{"&Tavrin", "&Artikelanfrage", "&Hilfe"}));
    const QList<QAction *> bar = window.menuBar()->actions();
    QCOMPARE(entries(bar.at(0)->menu()),
             (QStringList{"&Einstellungen...", "Ve&rhalten...", "&Update...", "",
                          "Über &Tavrin pelko...", "", "&Beenden"}));
    QCOMPARE(entries(bar.at(1)->menu()),
             (QStringList{"&Neue Artikelanfrage...", "&Import aus CSV-Datei...",
                          "&Export in CSV-Datei..."}));
    QCOMPARE(entries(bar.at(2)->menu()), (QStringList{"&Tastenkürzel..."}));

    // The first menu's last entry, after the second separator, is the quit action.
    QAction *beenden = bar.at(0)->menu()->actions().last();
    QCOMPARE(beenden->statusTip(), QStringLiteral("Tavrin pelko beenden"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    beenden->trigger();
    QVERIFY(!window.isVisible());
}

void TestTavrinPelko::profileLabel()
{
    TavrinPelko window;
    stopLogOn(window);
    auto *label = window.findChild<QLabel *>(QStringLiteral("profileLabel"));
    auto *state = window.findChild<QLabel *>(QStringLiteral("stateLabel"));
    QVERIFY(label && state);
    QCOMPARE(label->text(), QStringLiteral("Kein Profil angemeldet"));
    window.setProfileLabel(QStringLiteral("Werkstatt Nord"));
    QCOMPARE(label->text(), QStringLiteral("Aktuelles Profil: Werkstatt Nord"));
    window.setProfileLabel(QString());
    QCOMPARE(label->text(), QStringLiteral("Kein Profil angemeldet"));

    // The article tab and the history view both feed the same state label through stateChanged,
    // and the latest signal wins.
    emit window.articleTabList().first()->stateChanged(QStringLiteral("Verbinde..."));
    QCOMPARE(state->text(), QStringLiteral("Verbinde..."));
    emit window.historie()->stateChanged(QStringLiteral("Fertig"));
    QCOMPARE(state->text(), QStringLiteral("Fertig"));
}

void TestTavrinPelko::updateFlagClearedAtStart_data()
{
    QTest::addColumn<QVariant>("before");
    // The rows seed true, the string "false", or no key at all. In every case the window must
    // leave the key present and reading false.
    QTest::newRow("handed over") << QVariant(true);
    QTest::newRow("cleared already") << QVariant(QStringLiteral("false"));
    QTest::newRow("never written") << QVariant();
}

void TestTavrinPelko::updateFlagClearedAtStart()
{
    QFETCH(QVariant, before);
    // An invalid variant marks the row that leaves the key absent.
    if (before.isValid())
        raw().setValue(QStringLiteral("TavrinPelkoUpdate"), before);
    TavrinPelko window;
    stopLogOn(window);
    QCOMPARE(raw().value(QStringLiteral("TavrinPelkoUpdate")).toBool(), false);
    // Checks that the key is actually written, because toBool() of a missing key would also read
    // false.
    QVERIFY(raw().contains(QStringLiteral("TavrinPelkoUpdate")));
}

void TestTavrinPelko::splashClosesItself()
{
    TavrinPelko window;
    stopLogOn(window);
    QSplashScreen *splash = splashScreen();
    QVERIFY(splash);
    QVERIFY(splash->isVisible());
    QVERIFY(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!splash->pixmap().isNull());
    QCOMPARE(splash->message(),
             QStringLiteral("Version 1.5\nEin Programm von Orvanta für den Teilehandel"));
    // Nothing in the test closes the splash; the check waits up to 8 seconds for it to hide
    // itself.
    QTRY_VERIFY_WITH_TIMEOUT(!splash->isVisible(), 8000);
}

void TestTavrinPelko::closeAsksOnceWhenTabsHoldPositions_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closes");
    // The answer column holds a button text, or "escape" for pressing Escape. The closes column
    // says whether close() must accept.
    QTest::addRow("Verwerfen") << "&Verwerfen" << true;
    QTest::addRow("Abbrechen") << "&Abbrechen" << false;
    QTest::addRow("Escape") << "escape" << false;
}

void TestTavrinPelko::closeAsksOnceWhenTabsHoldPositions()
{
    QFETCH(QString, answer);
    QFETCH(bool, closes);

    TavrinPelko window;
    stopLogOn(window);
    window.addArticleTab(QStringLiteral("Zweite"));
    // Both tabs hold positions, yet only one box may appear (seen() has size 1).
    for (WidPelkoArtikelAnfrage *anfrage : window.articleTabList())
        anfrage->setPositionenFuerTest(true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    DialogAnswerer answers;
    if (answer == QLatin1String("escape"))
        answers.expectEscape();
    else
        answers.expectMessageBox(answer);
    // close() returns whether the close event was accepted. Only the discard button lets the
    // window go.
    QCOMPARE(window.close(), closes);
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.seen().size(), 1);
    QCOMPARE(answers.lastIcon(), QMessageBox::Warning);
    QCOMPARE(answers.lastText(), QStringLiteral("Es befinden sich noch Positionen im Warenkorb."));
    QCOMPARE(answers.last().buttons, (QStringList{"&Verwerfen", "&Abbrechen"}));
    QCOMPARE(window.isVisible(), !closes);
}

void TestTavrinPelko::closeWithoutPositionsAsksNothing()
{
    TavrinPelko window;
    stopLogOn(window);
    window.addArticleTab(QStringLiteral("Zweite"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Nothing is expected here. allAnswered after close() confirms that closing without positions
    // asks nothing.
    DialogAnswerer noBox;
    QVERIFY(window.close());
    QVERIFY(noBox.allAnswered());
}

void TestTavrinPelko::geometryRoundTrip()
{
    {
        TavrinPelko window;
        stopLogOn(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.move(130, 90);
        window.resize(980, 700);
        // Size and position are stored as "width;height" and "x;y", here "980;700" and "130;90".
        // QTRY polls because they are written after the resize and move events are handled.
        QTRY_COMPARE(raw().value(QStringLiteral("WindowSizeTavrinPelko")).toString(),
                     QStringLiteral("980;700"));
        QTRY_COMPARE(raw().value(QStringLiteral("WindowPositionTavrinPelko")).toString(),
                     QStringLiteral("130;90"));
        window.close();
    }
    // A second window built from the stored values must take them before show() and keep them
    // after it.
    TavrinPelko window;
    stopLogOn(window);
    QCOMPARE(window.size(), QSize(980, 700));
    QCOMPARE(window.pos(), QPoint(130, 90));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), QSize(980, 700));
    QCOMPARE(window.pos(), QPoint(130, 90));
}

void TestTavrinPelko::storedSizeRestored_data()
{
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<QString>("positionText");
    QTest::addColumn<bool>("atMinimum");
    QTest::addColumn<QPoint>("position");

    // Both sizes are invalid in their own way: "10;10" lies below the minimum, and "1200" has no
    // ';'. Each leaves the window at its minimum. A position without ';', "40", gives (0, 0).
    QTest::addRow("smaller than the minimum size hint") << "10;10"
                                                        << "40;50" << true << QPoint(40, 50);
    QTest::addRow("size without separator") << "1200"
                                            << "40;50" << true << QPoint(40, 50);
    QTest::addRow("position without separator") << "10;10"
                                                << "40" << true << QPoint(0, 0);
}

void TestTavrinPelko::storedSizeRestored()
{
    QFETCH(QString, sizeText);
    QFETCH(QString, positionText);
    QFETCH(bool, atMinimum);
    QFETCH(QPoint, position);

    raw().setValue(QStringLiteral("WindowSizeTavrinPelko"), sizeText);
    raw().setValue(QStringLiteral("WindowPositionTavrinPelko"), positionText);
    TavrinPelko window;
    stopLogOn(window);
    QVERIFY(window.minimumSizeHint().isValid());
    if (atMinimum)
        QCOMPARE(window.size(), window.minimumSize().expandedTo(window.minimumSizeHint()));
    // Shows that the bare "1200" was not taken as a width.
    QVERIFY(window.width() < 1200);
    QCOMPARE(window.pos(), position);
}

// However small the user makes the window, or a stored size says, the tab area keeps room
// for an order table beside the company panel and a front text.
void TestTavrinPelko::smallestWindowKeepsTabsUsable_data()
{
    QTest::addColumn<QString>("storedSize");
    QTest::addColumn<bool>("shrunk");

    QTest::addRow("shrunk by the user") << QString() << true;
    QTest::addRow("tiny stored size") << "300;200" << false;
}

void TestTavrinPelko::smallestWindowKeepsTabsUsable()
{
    QFETCH(QString, storedSize);
    QFETCH(bool, shrunk);

    // The row with an empty size writes nothing. The window starts at its default size and is
    // shrunk to 1x1 after showing.
    if (!storedSize.isEmpty()) {
        raw().setValue(QStringLiteral("WindowSizeTavrinPelko"), storedSize);
        raw().setValue(QStringLiteral("WindowPositionTavrinPelko"), QStringLiteral("0;0"));
    }
    TavrinPelko window;
    stopLogOn(window);
    QVERIFY(window.minimumWidth() >= 640);
    QVERIFY(window.minimumHeight() >= 480);
    // As after a log-on: company panel and a front text of some lines.
    child<QWidget>(&window, "FirmenDaten")->show();
    // Forty lines give the browser enough text to claim space from the tab area.
    window.showFronttext(QStringLiteral("Zeile<br>").repeated(40));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (shrunk)
        window.resize(1, 1);
    auto *splitter = child<QSplitter>(&window, "splitter");
    // Hands all of the splitter's space to the browser, the worst case for the tabs. processEvents
    // lets the layout settle before measuring.
    splitter->setSizes({100000, 0});
    QCoreApplication::processEvents();

    auto *tabs = child<QTabWidget>(&window, "TabWid");
    // On failure, the message reports the actual height.
    QVERIFY2(tabs->height() >= 150, qPrintable(QString::number(tabs->height())));
    QVERIFY(child<QWidget>(&window, "FirmenDaten")->height() >= 100);
    // Nothing is squeezed out of the window.
    const QRect tabArea(tabs->mapTo(&window, QPoint(0, 0)), tabs->size());
    QVERIFY(window.rect().contains(tabArea));
    // The tab area must end above the status bar's top edge, not underneath it.
    QVERIFY(tabArea.bottom() < window.statusBar()->mapTo(&window, QPoint(0, 0)).y());
    // Both rows end at the minimum: resize(1, 1) is clamped to it, and so is the stored "300;200".
    QCOMPARE(window.size(), window.minimumSize().expandedTo(window.minimumSizeHint()));
}

void TestTavrinPelko::currentArticleTab()
{
    TavrinPelko window;
    stopLogOn(window);
    window.addArticleTab(QStringLiteral("Zweite"));
    const QList<WidPelkoArtikelAnfrage *> tabs = window.articleTabList();
    QCOMPARE(tabs.size(), 2);
    QCOMPARE(tabs.at(0)->name(), QStringLiteral("Zweite"));
    auto *tabWidget = window.findChild<QTabWidget *>(QStringLiteral("TabWid"));
    QCOMPARE(window.currentArticleTab(), tabs.at(0));
    tabWidget->setCurrentIndex(1);
    QCOMPARE(window.currentArticleTab(), tabs.at(1));
    // Index 2 is the history page. With no article tab current, currentArticleTab falls back to
    // the first tab.
    tabWidget->setCurrentIndex(2);
    QCOMPARE(window.currentArticleTab(), tabs.at(0));
}

void TestTavrinPelko::recordsReachHistoryAndOffersReachTabs()
{
    TavrinPelko window;
    stopLogOn(window);
    window.addArticleTab(QStringLiteral("Zweite"));
    auto *tabWidget = window.findChild<QTabWidget *>(QStringLiteral("TabWid"));
    WidPelkoBestellungen *history = window.historie();
    const QList<WidPelkoArtikelAnfrage *> tabs = window.articleTabList();

    TavrinBestellung bestellung;
    bestellung.setId(11);
    // A new order from any tab switches to the history page, index 2, and is added there.
    emit tabs.at(1)->neueBestellung(bestellung);
    QCOMPARE(tabWidget->currentIndex(), 2);
    TavrinAngebot angebot;
    angebot.setId(12);
    tabWidget->setCurrentIndex(0);
    emit tabs.at(0)->neuesAngebot(angebot);
    QCOMPARE(tabWidget->currentIndex(), 2);
    QCOMPARE(history->hinzugefuegtFuerTest(),
             (QStringList{QStringLiteral("bestellung 11"), QStringLiteral("angebot 12")}));

    // An order that may have arrived without an answer: the history, fetched again.
    tabWidget->setCurrentIndex(0);
    // The reload count before the refresh, so exactly one more reload can be checked.
    const int geladen = history->neuGeladenFuerTest();
    {
        // No server here: the refresh's request fails with the connector's box.
        DialogAnswerer keinServer;
        // Without a server the refresh's request fails and shows a box. It must be answered for
        // the test to go on.
        keinServer.expectMessageBox(0);
        emit tabs.at(1)->historieAnzeigen();
        QVERIFY(keinServer.allAnswered());
    }
    QCOMPARE(tabWidget->currentIndex(), 2);
    QCOMPARE(history->neuGeladenFuerTest(), geladen + 1);

    // An offer for a tab that exists goes there; for one that no longer exists, to the first.
    emit history->wantAngebotsBearbeitung(angebot, 1);
    QCOMPARE(tabWidget->currentIndex(), 1);
    QCOMPARE(tabs.at(1)->angeboteFuerTest(), QList<int>{12});
    tabWidget->setCurrentIndex(2);
    emit history->wantAngebotsBearbeitung(angebot, 5);
    QCOMPARE(tabWidget->currentIndex(), 0);
    QCOMPARE(tabs.at(0)->angeboteFuerTest(), QList<int>{12});
}

void TestTavrinPelko::anchorClicked_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("historyCurrent");
    QTest::addColumn<QStringList>("firstTab");
    QTest::addColumn<QStringList>("secondTab");
    QTest::addColumn<bool>("toDesktop");

    // The number is searched with the prefix "exakt:" in the current article tab. When the history
    // page is current, the first tab does the search.
    QTest::addRow("article number")
        << "4711-A" << false << QStringList{} << QStringList{"exakt:4711-A"} << false;
    QTest::addRow("article number on history tab")
        << "0815" << true << QStringList{"exakt:0815"} << QStringList{} << false;
    // An article number is searched whole, as written, whatever characters it holds.
    const QStringList numbers = {"AB:12", "AB#12",     "AB?1",  "ab:CD", "Öl 5W-30/1 l",
                                 "100%",  "x&y=\"z\"", "//A-1", "a.b..c"};
    for (const QString &number : numbers) {
        QTest::addRow("article number %s", qPrintable(number))
            << number << false << QStringList{} << QStringList{"exakt:" + number} << false;
    }
    // Links with a URL scheme go to the desktop opener, and no tab searches.
    QTest::addRow("mailto") << "mailto:info@example.com" << false << QStringList{} << QStringList{}
                            << true;
    QTest::addRow("http") << "http://example.com/a" << false << QStringList{} << QStringList{}
                          << true;
    QTest::addRow("https") << "https://example.com/a" << false << QStringList{} << QStringList{}
                           << true;
    QTest::addRow("ftp") << "ftp://example.com/a" << false << QStringList{} << QStringList{}
                         << true;
}

// The link comes from a front-text marker, as the server writes it, and is followed with the
// keyboard in the browser.
void TestTavrinPelko::anchorClicked()
{
    QFETCH(QString, link);
    QFETCH(bool, historyCurrent);
    QFETCH(QStringList, firstTab);
    QFETCH(QStringList, secondTab);
    QFETCH(bool, toDesktop);

    RecordingDesktopOpener desktop;
    TavrinPelko window;
    stopLogOn(window);
    window.addArticleTab(QStringLiteral("Zweite"));
    auto *tabWidget = window.findChild<QTabWidget *>(QStringLiteral("TabWid"));
    // Index 1 is the second article tab ("Bestellung"); index 2 is the history page.
    tabWidget->setCurrentIndex(historyCurrent ? 2 : 1);
    auto *browser = window.findChild<OVTextBrowser *>(QStringLiteral("TextBrowser"));
    // The browser does not follow internal links itself, so the window handles each click.
    QVERIFY(!browser->followInternalLinks());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The marker [[target|text]] sets the link between plain text on both sides.
    window.showFronttext(QStringLiteral("Vorher [[%1|Link]] nachher").arg(link));
    QVERIFY(browser->isVisible());
    const QString before = browser->toHtml();

    // The user moves to the link with Tab and follows it with Return.
    browser->setFocus();
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Return);

    QCOMPARE(window.articleTabList().at(0)->suchenFuerTest(), firstTab);
    QCOMPARE(window.articleTabList().at(1)->suchenFuerTest(), secondTab);
    // A desktop link is opened exactly once, as QUrl(link); any other link opens nothing.
    QCOMPARE(desktop.openedUrls(), toDesktop ? QList<QUrl>{QUrl(link)} : QList<QUrl>{});
    // Unchanged HTML shows that the browser did not navigate away from the front text.
    QCOMPARE(browser->toHtml(), before);
}

void TestTavrinPelko::translatorsInstalledEvenWithoutFile()
{
    // Even for an unknown locale three translators are installed, all empty. The caller removes
    // and deletes each one itself.
    const QList<QTranslator *> missing = PelkoTranslators::install(QStringLiteral("xx_YY"));
    QCOMPARE(missing.size(), 3);
    for (QTranslator *translator : missing) {
        QVERIFY(translator->isEmpty());
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }

    // German has Qt's own catalogue and no catalogue of ours (the texts are German).
    const QList<QTranslator *> german = PelkoTranslators::install(QStringLiteral("de_DE"));
    // The first translator is Qt's own catalogue; the translated "&Yes" below comes from it.
    QVERIFY(!german.at(0)->isEmpty());
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));
    for (QTranslator *translator : german) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }

    const QList<QTranslator *> english = PelkoTranslators::install(QStringLiteral("en_US"));
    // The second is the program's catalogue, which exists for English and reports the language
    // en_US.
    QVERIFY(!english.at(1)->isEmpty());
    QCOMPARE(english.at(1)->language(), QStringLiteral("en_US"));
    for (QTranslator *translator : english) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

void TestTavrinPelko::menusFollowLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("sprache");
    QTest::addColumn<QStringList>("menus");

    const QStringList english = {"&Tavrin", "&Article Request", "&Help", "&Settings...",
                                 "Be&havior..."};
    const QStringList german = {"&Tavrin", "&Artikelanfrage", "&Hilfe", "&Einstellungen...",
                                "Ve&rhalten..."};
    // LANG alone decides when no language is stored; a stored language overrides LANG in either
    // direction.
    QTest::addRow("LANG en_US") << "en_US.UTF-8"
                                << "" << english;
    QTest::addRow("LANG de_DE") << "de_DE.UTF-8"
                                << "" << german;
    QTest::addRow("Sprache en_US") << "de_DE.UTF-8"
                                   << "en_US" << english;
    QTest::addRow("Sprache de_DE") << "en_US.UTF-8"
                                   << "de_DE" << german;
}

void TestTavrinPelko::menusFollowLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, sprache);
    QFETCH(QStringList, menus);

    // A child run of this program, as the client starts: the language comes from the
    // environment unless the settings name one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // All three locale variables are set and LANGUAGE is removed, so nothing in the environment
    // contradicts the row.
    for (const char *name : {"LANG", "LC_ALL", "LC_MESSAGES"})
        environment.insert(QString::fromLatin1(name), lang);
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
    environment.insert(QString::fromLatin1(childSpracheVariable), sprache);
    environment.insert(QString::fromLatin1(childMenusVariable), menus.join(u'|'));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // The argument runs only childMenusInLanguage. ForwardedChannels shows its test log in this
    // run, and the child may take up to two minutes.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("childMenusInLanguage")});
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // Exit code 0 means the child's comparisons all passed.
    QCOMPARE(child.exitCode(), 0);
}

void TestTavrinPelko::childMenusInLanguage()
{
    // Skipped in an ordinary run.
    if (!isChild())
        QSKIP("runs as a child of menusFollowLanguage");

    const QString sprache = qEnvironmentVariable(childSpracheVariable);
    // Stored only when given. Otherwise the fresh store names no language and the environment
    // decides.
    if (!sprache.isEmpty())
        PelkoSettings::instance()->setSprache(sprache);
    // Installed before the window is constructed, so its menus are built in that language.
    PelkoTranslators::install(PelkoSettings::instance()->sprache());
    TavrinPelko window;
    stopLogOn(window);
    const QStringList expected = qEnvironmentVariable(childMenusVariable).split(u'|');
    const QList<QAction *> bar = window.menuBar()->actions();
    QStringList seen = menuTitles(window);
    // Adds the first two entries of the first menu, the settings and behaviour items, to the
    // titles.
    seen.append(bar.at(0)->menu()->actions().at(0)->text());
    seen.append(bar.at(0)->menu()->actions().at(1)->text());
    QCOMPARE(seen, expected);
}

QTEST_MAIN(TestTavrinPelko)
#include "tst_tavrinpelko.moc"
