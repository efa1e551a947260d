/*
 * Drives the main window through log-on against a reference shop server that is started once per
 * run, and through the menu actions for profiles, behaviour and article tabs. initTestCase points
 * the settings storage at a temporary folder. Before every test, init clears the stored settings
 * and puts in a new in-memory secret store, so each test creates its profiles with addProfile. A
 * DialogAnswerer answers the modal boxes and dialogs in the order they are expected and records
 * what it saw. The number of config requests is read from the server's log lines. Tests that need
 * no log-on stop the window's log-on timer straight after construction.
 */
#include "DialogAnswerer.h"
#include "DlgPelkoEinstellungen.h"
#include "DlgPelkoVerhalten.h"
#include "MemorySecretStore.h"
#include "OVTextBrowser.h"
#include "PelkoConnector.h"
#include "PelkoSettings.h"
#include "ShopServerProcess.h"
#include "TavrinConfig.h"
#include "TavrinPelko.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "WidFirmenDaten.h"
#include "WidPelkoArtikelAnfrage.h"
#include "WidPelkoBestellungen.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSplashScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QString Berger = QStringLiteral("berger");
// Customer numbers of the two accounts that the tests log on with. Berger is the first account's
// password and is also what the tests type into dialogs.
const int BergerNummer = 10001;
const int LindnerNummer = 10002;
// The log-on goes over the network to the server process, so waits for dialogs and for the
// logged-on state get this upper bound.
constexpr int LogOnTimeoutMs = 30000;

// An address of this test in 127.0.0.0/8 where nothing listens: connections are refused.
QString refusingAddress()
{
    QString host = TestEnvironment::loopbackHost();
    return host.replace(QStringLiteral("127.0."), QStringLiteral("127.9."));
}

QStringList classNames(const DialogAnswerer &answers)
{
    // The class names of the dialogs seen so far, in the order they appeared, so tests can compare
    // whole sequences.
    QStringList names;
    for (const DialogAnswerer::Seen &seen : answers.seen())
        names.append(seen.className);
    return names;
}

// The splash screen is a window of its own.
bool splashVisible()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QSplashScreen *>(widget) && widget->isVisible())
            return true;
    }
    return false;
}

void clickOk(QDialog *dialog)
{
    // Clicks the button directly; with a modal dialog this runs inside the answerer's callback.
    child<QPushButton>(dialog, "But_ok")->click();
}

void selectProfile(DlgPelkoEinstellungen *dialog, const QString &name)
{
    auto *list = child<QListWidget>(dialog, "ListWidget");
    const QList<QListWidgetItem *> items = list->findItems(name, Qt::MatchExactly);
    // An exact match only. A missing name leaves the dialog's own current item in place.
    if (!items.isEmpty())
        list->setCurrentItem(items.first());
}

} // namespace

// The log-on of the main window against the reference shop server, the menu entries that
// change profiles and behaviour, and the management of the article tabs.
class TestAnmeldung : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void oneProfileLogsOnWithoutDialog();
    void twoProfilesShowDialogFirst();
    void noProfileShowsDialogWithStandardprofil();
    void failedAttemptThenAcceptedDialogRetries_data();
    void failedAttemptThenAcceptedDialogRetries();
    void cancellingProfileDialogQuits_data();
    void cancellingProfileDialogQuits();
    void einstellungenLogsOnAgainWithoutSecondDialog();
    void connectProblemLogsOnAgain();
    void unreadablePasswordAskedOnce_data();
    void unreadablePasswordAskedOnce();
    void verhaltenAsksForCustomerPassword();
    void verhaltenCancelled();

    void linkMarkers_data();
    void linkMarkers();
    void fronttextHeight();

    void neuesBestellformular_data();
    void neuesBestellformular();
    void closingTabs();
    void tabChangeFocusesWorkspace();
    void csvImportGoesToCurrentArticleTab();

private:
    // init clears this store to remove every profile from earlier tests.
    QSettings raw() const
    {
        return QSettings(QStringLiteral("Orvanta"), QStringLiteral("TavrinPelko"));
    }
    static void addProfile(const QString &name, const QString &server, int kundennummer,
                           const QString &passwort);
    // The requests of the given name that the server has answered so far.
    int requests(const QString &name);
    // Counts as logged on only when the tabs are enabled and the label names a profile.
    static bool loggedOn(const TavrinPelko &window);
    static QLabel *profileLabel(const TavrinPelko &window)
    {
        return child<QLabel>(&window, "profileLabel");
    }
    static QTabWidget *tabs(const TavrinPelko &window)
    {
        return child<QTabWidget>(&window, "TabWid");
    }
    // Stops the single-shot timer that starts the log-on, so the window stays logged off and shows
    // no dialog.
    static void stopLogOn(TavrinPelko &window) { child<QTimer>(&window, "anmeldeTimer")->stop(); }
    // Starts the window and answers its log-on with one stored profile.
    bool logOn(TavrinPelko &window);

    // Holds the settings files for the whole run.
    QTemporaryDir m_dir;
    // The reference server, started once in initTestCase and shared by all tests.
    ShopServerProcess m_server;
};

void TestAnmeldung::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The paths are set before the settings singleton is first created, so it opens its store
    // inside the temporary folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    PelkoSettings::instance();
    // If the server fails to start, its error text is printed and the rest of the run is aborted.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

// The settings store writes what is still pending when the process ends, after the temporary
// folder has gone, and would make the folder anew; written now, it leaves nothing behind.
void TestAnmeldung::cleanupTestCase()
{
    PelkoSettings::instance()->sync();
}

void TestAnmeldung::init()
{
    PelkoSettings *settings = PelkoSettings::instance();
    // A new in-memory store drops the passwords of earlier tests.
    settings->setSecretStore(std::make_unique<MemorySecretStore>());
    raw().clear();
    // An empty current profile makes the start behave as on a fresh install.
    settings->setCurrentProfile(QString());
    settings->applyConfig(TavrinConfig());
}

void TestAnmeldung::addProfile(const QString &name, const QString &server, int kundennummer,
                               const QString &passwort)
{
    PelkoSettings *settings = PelkoSettings::instance();
    settings->setServer(name, server);
    settings->setKundennummer(name, kundennummer);
    settings->setPasswort(name, passwort);
}

int TestAnmeldung::requests(const QString &name)
{
    // The log grows over the whole run, so tests compare a count taken before an action with one
    // taken after it.
    const QString request = QStringLiteral("anfrage=\"%1\"").arg(name);
    int count = 0;
    for (const QString &line : m_server.logLines())
        count += line.contains(request) ? 1 : 0;
    return count;
}

bool TestAnmeldung::loggedOn(const TavrinPelko &window)
{
    return tabs(window)->isEnabled() &&
           profileLabel(window)->text().startsWith(QStringLiteral("Aktuelles Profil: "));
}

bool TestAnmeldung::logOn(TavrinPelko &window)
{
    DialogAnswerer answers;
    // A successful log-on with one stored profile shows exactly one box: the message of the day.
    answers.expectMessageBox(0);
    window.show();
    if (!answers.waitAllAnswered(LogOnTimeoutMs))
        return false;
    return QTest::qWaitFor([&window] { return loggedOn(window); }, LogOnTimeoutMs);
}

void TestAnmeldung::oneProfileLogsOnWithoutDialog()
{
    addProfile(QStringLiteral("Werkstatt"), m_server.address(), BergerNummer, Berger);
    PelkoSettings *settings = PelkoSettings::instance();
    // A rate of 0.5 is stored first, to show that the server's rate replaces it.
    settings->setZusatzWaehrung(QStringLiteral("CHF"), 0.5);

    DialogAnswerer answers;
    answers.expectMessageBox(0);
    TavrinPelko window;
    QSignalSpy quit(&window, &TavrinPelko::quitRequested);
    QVERIFY(splashVisible());
    auto *timer = child<QTimer>(&window, "anmeldeTimer");
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    // A single shot after 200 ms starts the log-on once the window is up.
    QCOMPARE(timer->interval(), 200);
    // While the request waits, the menus cannot start a second log-on.
    bool menusLockedWhileWaiting = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!window.menuBar()->isEnabled() &&
            profileLabel(window)->text() == QStringLiteral("Kein Profil angemeldet"))
            menusLockedWhileWaiting = true;
    });
    // The check runs every 5 ms while the request is pending.
    watch.start(5);
    window.show();

    QVERIFY(answers.waitAllAnswered(LogOnTimeoutMs));
    QTRY_VERIFY_WITH_TIMEOUT(loggedOn(window), LogOnTimeoutMs);
    watch.stop();
    QVERIFY(menusLockedWhileWaiting);
    QVERIFY(window.menuBar()->isEnabled());
    // The message of the day is the only box: no profiles dialog.
    QCOMPARE(classNames(answers), QStringList{"QMessageBox"});
    QCOMPARE(answers.lastIcon(), QMessageBox::Information);
    QVERIFY(!settings->config().motd().isEmpty());
    QCOMPARE(answers.lastText(), settings->config().motd());
    // The log-on sends one config request.
    QCOMPARE(requests(QStringLiteral("config")), 1);

    QCOMPARE(profileLabel(window)->text(), QStringLiteral("Aktuelles Profil: Werkstatt"));
    QCOMPARE(settings->config().firma(), QStringLiteral("Autoteile Hallberg GmbH"));
    // The rate of the extra currency comes from the server's rates.
    QCOMPARE(settings->zusatzWaehrungsKurs(), settings->config().kurse().value("CHF"));
    QVERIFY(settings->zusatzWaehrungsKurs() != 0.5);

    auto *panel = child<WidFirmenDaten>(&window, "FirmenDaten");
    QVERIFY(panel->isVisible());
    QCOMPARE(child<QLabel>(panel, "Lblv_firma")->text(), QStringLiteral("Autoteile Hallberg GmbH"));
    QCOMPARE(child<QLabel>(panel, "Lblv_image")->pixmap().height(), 100);

    auto *browser = child<OVTextBrowser>(&window, "TextBrowser");
    QVERIFY(browser->isVisible());
    const QString html = browser->toHtml();
    // Markers in the front text have become links, and no "[[" is left in the plain text.
    QVERIFY2(html.contains(QStringLiteral("href=\"OF-1001\"")), qPrintable(html));
    QVERIFY(html.contains(QStringLiteral("Ölfilter Classic")));
    QVERIFY(html.contains(QStringLiteral("href=\"ZK-3310\"")));
    QVERIFY(!browser->toPlainText().contains(QStringLiteral("[[")));

    QVERIFY(!splashVisible());
    const QList<WidPelkoArtikelAnfrage *> articleTabs = window.articleTabList();
    QCOMPARE(articleTabs.size(), 1);
    // Exactly one article tab, with the settings applied to it once and the history reloaded once.
    QCOMPARE(articleTabs.first()->einstellungenAngewendetFuerTest(), 1);
    auto *history = child<WidPelkoBestellungen>(&window, "widbestellungen");
    QCOMPARE(history->neuGeladenFuerTest(), 1);
    QCOMPARE(history->arbeitsbereiche(), QStringList{"Bestellung"});
    QCOMPARE(quit.count(), 0);
}

void TestAnmeldung::twoProfilesShowDialogFirst()
{
    addProfile(QStringLiteral("Lager"), m_server.address(), LindnerNummer,
               QStringLiteral("lindner"));
    addProfile(QStringLiteral("Werkstatt"), m_server.address(), BergerNummer, Berger);

    QWidget *parent = nullptr;
    DialogAnswerer answers;
    TavrinPelko window;
    answers.expectDialog<DlgPelkoEinstellungen>([&parent](DlgPelkoEinstellungen *dialog) {
        parent = dialog->parentWidget();
        selectProfile(dialog, QStringLiteral("Lager"));
        clickOk(dialog);
    });
    answers.expectMessageBox(0);
    window.show();
    QVERIFY(answers.waitAllAnswered(LogOnTimeoutMs));
    QTRY_VERIFY_WITH_TIMEOUT(loggedOn(window), LogOnTimeoutMs);
    QCOMPARE(classNames(answers), (QStringList{"DlgPelkoEinstellungen", "QMessageBox"}));
    // At start the profiles dialog is parented to the main window.
    QCOMPARE(parent, &window);
    QCOMPARE(profileLabel(window)->text(), QStringLiteral("Aktuelles Profil: Lager"));
    // The last request carries the chosen profile's customer number, 10002.
    QVERIFY(m_server.logLines().constLast().contains(QStringLiteral("kunde=10002")));
}

void TestAnmeldung::noProfileShowsDialogWithStandardprofil()
{
    QStringList rows;
    QString focus;
    bool splashClosed = false;
    const QString host = m_server.address();
    DialogAnswerer answers;
    TavrinPelko window;
    answers.expectDialog<DlgPelkoEinstellungen>([&](DlgPelkoEinstellungen *dialog) {
        // The splash would cover the dialog.
        splashClosed = !splashVisible();
        auto *list = child<QListWidget>(dialog, "ListWidget");
        for (int i = 0; i < list->count(); ++i)
            rows.append(list->item(i)->text());
        focus = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
        // The server address is typed into the focused widget, which the test expects to be the
        // server field.
        QTest::keyClicks(dialog->focusWidget(), host);
        child<QLineEdit>(dialog, "Lineed_kundennummer")->setText(QString::number(BergerNummer));
        child<QLineEdit>(dialog, "Lineed_passwort")->setText(Berger);
        clickOk(dialog);
    });
    answers.expectMessageBox(0);
    window.show();
    QVERIFY(answers.waitAllAnswered(LogOnTimeoutMs));
    QTRY_VERIFY_WITH_TIMEOUT(loggedOn(window), LogOnTimeoutMs);
    QCOMPARE(rows, QStringList{"Standardprofil"});
    QCOMPARE(focus, QStringLiteral("Lineed_server"));
    QVERIFY(splashClosed);
    QCOMPARE(profileLabel(window)->text(), QStringLiteral("Aktuelles Profil: Standardprofil"));
    QCOMPARE(PelkoSettings::instance()->profileNames(), QStringList{"Standardprofil"});
    // The address typed into the dialog is stored under the default profile.
    QCOMPARE(PelkoSettings::instance()->server(QStringLiteral("Standardprofil")), host);
}

void TestAnmeldung::failedAttemptThenAcceptedDialogRetries_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("passwort");
    QTest::addColumn<QString>("error");

    QTest::addRow("wrong password")
        << QString() << QStringLiteral("falsch")
        << QStringLiteral("Folgender Fehler wurde vom Server gemeldet:<br>");
    QTest::addRow("connection refused")
        << refusingAddress() << Berger
        << QStringLiteral("Verbindung zu %1 wurde abgelehnt").arg(refusingAddress());
}

void TestAnmeldung::failedAttemptThenAcceptedDialogRetries()
{
    QFETCH(QString, server);
    QFETCH(QString, passwort);
    QFETCH(QString, error);

    addProfile(QStringLiteral("Werkstatt"), server.isEmpty() ? m_server.address() : server,
               BergerNummer, passwort);
    const int before = requests(QStringLiteral("config"));

    bool panelHidden = false;
    bool splashClosed = false;
    bool tabsDisabled = false;
    const QString host = m_server.address();
    DialogAnswerer answers;
    TavrinPelko window;
    answers.expectMessageBox(0);
    answers.expectDialog<DlgPelkoEinstellungen>([&](DlgPelkoEinstellungen *dialog) {
        // All three flags are read while the dialog is open: the company panel is hidden, the
        // splash is closed and the tabs are disabled.
        panelHidden = child<QWidget>(&window, "FirmenDaten")->isHidden();
        splashClosed = !splashVisible();
        tabsDisabled = !tabs(window)->isEnabled();
        child<QLineEdit>(dialog, "Lineed_server")->setText(host);
        child<QLineEdit>(dialog, "Lineed_passwort")->setText(Berger);
        clickOk(dialog);
    });
    answers.expectMessageBox(0);
    window.show();
    QVERIFY(answers.waitAllAnswered(LogOnTimeoutMs));
    QTRY_VERIFY_WITH_TIMEOUT(loggedOn(window), LogOnTimeoutMs);

    // Error box, one dialog, then the message of the day: no second dialog before the retry.
    QCOMPARE(classNames(answers),
             (QStringList{"QMessageBox", "DlgPelkoEinstellungen", "QMessageBox"}));
    const DialogAnswerer::Seen failure = answers.seen().first();
    QCOMPARE(failure.icon, QMessageBox::Critical);
    QVERIFY2(failure.text.startsWith(error), qPrintable(failure.text));
    QVERIFY(panelHidden);
    QVERIFY(splashClosed);
    QVERIFY(tabsDisabled);
    // The wrong password reaches the server twice (the failure and the retry); the refused address
    // reaches it only once, with the retry.
    QCOMPARE(requests(QStringLiteral("config")), before + (server.isEmpty() ? 2 : 1));
    QCOMPARE(profileLabel(window)->text(), QStringLiteral("Aktuelles Profil: Werkstatt"));
    QVERIFY(child<QWidget>(&window, "FirmenDaten")->isVisible());
}

void TestAnmeldung::cancellingProfileDialogQuits_data()
{
    QTest::addColumn<bool>("afterFailure");
    QTest::addRow("dialog before the first attempt") << false;
    QTest::addRow("dialog after a failed attempt") << true;
}

void TestAnmeldung::cancellingProfileDialogQuits()
{
    QFETCH(bool, afterFailure);

    addProfile(QStringLiteral("Werkstatt"), m_server.address(), BergerNummer,
               afterFailure ? QStringLiteral("falsch") : Berger);
    // Two valid profiles make the dialog appear before any attempt. The single profile with a
    // wrong password gets it only after a failure.
    if (!afterFailure)
        addProfile(QStringLiteral("Lager"), m_server.address(), LindnerNummer,
                   QStringLiteral("lindner"));
    const int before = requests(QStringLiteral("config"));

    DialogAnswerer answers;
    TavrinPelko window;
    QSignalSpy quit(&window, &TavrinPelko::quitRequested);
    if (afterFailure)
        answers.expectMessageBox(0);
    answers.expectDialog<DlgPelkoEinstellungen>([](DlgPelkoEinstellungen *dialog) {
        child<QPushButton>(dialog, "But_abbrechen")->click();
    });
    window.show();
    QVERIFY(answers.waitAllAnswered(LogOnTimeoutMs));
    QTRY_COMPARE(quit.count(), 1);
    // The wait makes sure no second quit request follows.
    QTest::qWait(300);
    QCOMPARE(quit.count(), 1);
    // Cancelling before the first attempt sends no request; after a failure only the failed one
    // was sent.
    QCOMPARE(requests(QStringLiteral("config")), before + (afterFailure ? 1 : 0));
    QVERIFY(!tabs(window)->isEnabled());
    QVERIFY(child<QWidget>(&window, "FirmenDaten")->isHidden());
    QCOMPARE(profileLabel(window)->text(), QStringLiteral("Kein Profil angemeldet"));
}

void TestAnmeldung::einstellungenLogsOnAgainWithoutSecondDialog()
{
    addProfile(QStringLiteral("Lager"), m_server.address(), LindnerNummer,
               QStringLiteral("lindner"));
    addProfile(QStringLiteral("Werkstatt"), m_server.address(), BergerNummer, Berger);
    PelkoSettings::instance()->setCurrentProfile(QStringLiteral("Werkstatt"));
    TavrinPelko window;
    // The window stays logged off, so only the menu action triggers a log-on.
    stopLogOn(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Cancelled: nothing happens.
    const int before = requests(QStringLiteral("config"));
    {
        DialogAnswerer answers;
        answers.expectReject();
        window.slotEinstellungen();
        QVERIFY(answers.allAnswered());
        QCOMPARE(requests(QStringLiteral("config")), before);
        QVERIFY(!tabs(window)->isEnabled());
    }

    // The extra tab shows that a new log-on discards tabs.
    window.addArticleTab(QStringLiteral("Zweite"));
    QWidget *parent = &window;
    DialogAnswerer answers;
    answers.expectDialog<DlgPelkoEinstellungen>([&parent](DlgPelkoEinstellungen *dialog) {
        parent = dialog->parentWidget();
        selectProfile(dialog, QStringLiteral("Lager"));
        clickOk(dialog);
    });
    answers.expectMessageBox(0);
    window.slotEinstellungen();
    QVERIFY(answers.allAnswered());
    QVERIFY(loggedOn(window));
    QCOMPARE(classNames(answers), (QStringList{"DlgPelkoEinstellungen", "QMessageBox"}));
    // Opened from the menu, the dialog has no parent, unlike at start.
    QCOMPARE(parent, nullptr);
    QCOMPARE(profileLabel(window)->text(), QStringLiteral("Aktuelles Profil: Lager"));
    QCOMPARE(requests(QStringLiteral("config")), before + 1);
    // Every log-on starts with one empty tab "Bestellung".
    QCOMPARE(window.articleTabList().size(), 1);
    // The tab widget also counts the history tab, so one article tab gives two tabs.
    QCOMPARE(tabs(window)->count(), 2);
    QCOMPARE(tabs(window)->tabText(0), QStringLiteral("Bestellung"));
    QCOMPARE(child<WidPelkoBestellungen>(&window, "widbestellungen")->arbeitsbereiche(),
             QStringList{"Bestellung"});
}

void TestAnmeldung::connectProblemLogsOnAgain()
{
    addProfile(QStringLiteral("Werkstatt"), m_server.address(), BergerNummer, Berger);
    TavrinPelko window;
    QVERIFY(logOn(window));
    window.addArticleTab(QStringLiteral("Zweite"));
    window.addArticleTab(QStringLiteral("Dritte"));
    const int before = requests(QStringLiteral("config"));
    // addArticleTab puts a new tab first, so this is the most recently added one.
    const QPointer<WidPelkoArtikelAnfrage> newest = window.articleTabList().first();

    // While the new log-on waits for the server, nothing of the previous one stays in view.
    bool waited = false;
    bool panelShownWhileWaiting = false;
    bool fronttextShownWhileWaiting = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        // The check only samples while the menu bar is locked, that is, while the new log-on
        // waits.
        if (window.menuBar()->isEnabled())
            return;
        waited = true;
        panelShownWhileWaiting =
            panelShownWhileWaiting || child<QWidget>(&window, "FirmenDaten")->isVisible();
        fronttextShownWhileWaiting =
            fronttextShownWhileWaiting || child<QWidget>(&window, "TextBrowser")->isVisible();
    });
    watch.start(5);
    QVERIFY(child<QWidget>(&window, "FirmenDaten")->isVisible());
    QVERIFY(child<QWidget>(&window, "TextBrowser")->isVisible());

    DialogAnswerer answers;
    answers.expectMessageBox(0);
    // The tab that reports the problem is one of those the new log-on discards.
    emit newest->connectProblem();
    // The message-of-the-day box has been answered by the time the emit returns, so the log-on ran
    // in full inside it.
    QVERIFY(answers.allAnswered());
    watch.stop();
    QVERIFY(waited);
    QVERIFY(!panelShownWhileWaiting);
    QVERIFY(!fronttextShownWhileWaiting);
    QVERIFY(child<QWidget>(&window, "FirmenDaten")->isVisible());
    QVERIFY(child<QWidget>(&window, "TextBrowser")->isVisible());
    QCOMPARE(requests(QStringLiteral("config")), before + 1);
    QCOMPARE(window.articleTabList().size(), 1);
    QVERIFY(!window.articleTabList().contains(newest.data()));
    // The discarded tab is deleted later, once events have been processed.
    QTRY_VERIFY(newest.isNull());
    QCOMPARE(tabs(window)->tabText(0), QStringLiteral("Bestellung"));
}

// A stored password that the keyring cannot give (locked, or a keyring without the entry) is
// asked for once, with the reason, in the profiles dialog with the password field focused;
// no log-on with an empty password is tried.
void TestAnmeldung::unreadablePasswordAskedOnce_data()
{
    QTest::addColumn<bool>("locked"); // otherwise a keyring without the entry
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("reason");

    const QString locked = QStringLiteral("Der Schlüsselbund ist gesperrt.");
    const QString missing = QStringLiteral("Der Schlüsselbund des Systems enthält keinen Eintrag "
                                           "dafür (etwa ein neuer oder ein anderer "
                                           "Schlüsselbund).");
    // Two rows accept the dialog with a locked store or an empty one; the third cancels with a
    // locked store.
    QTest::addRow("locked keyring") << true << true << locked;
    QTest::addRow("keyring without the entry") << false << true << missing;
    QTest::addRow("dialog cancelled") << true << false << locked;
}

void TestAnmeldung::unreadablePasswordAskedOnce()
{
    QFETCH(bool, locked);
    QFETCH(bool, accept);
    QFETCH(QString, reason);

    PelkoSettings *settings = PelkoSettings::instance();
    // A password typed while the keyring is locked is kept for this run only, which the
    // window tells once per run. That notice is used up here, with no window listening, so
    // that every row meets the same boxes.
    auto *secrets = new MemorySecretStore;
    secrets->lock(reason);
    // The settings take ownership of the store. The raw pointer is used only while that store is
    // still installed.
    settings->setSecretStore(std::unique_ptr<SecretStore>(secrets));
    settings->setPasswort(QStringLiteral("Vorab"), QStringLiteral("x"));
    // Removes the helper profile so that only the test's own profile remains.
    settings->removeAllProfiles();

    secrets = new MemorySecretStore;
    settings->setSecretStore(std::unique_ptr<SecretStore>(secrets));
    addProfile(QStringLiteral("Werkstatt"), m_server.address(), BergerNummer, Berger);
    // When locked, the stored password cannot be read. Otherwise a fresh, empty store replaces the
    // one that holds it, so the entry is missing.
    if (locked)
        secrets->lock(reason);
    else
        settings->setSecretStore(std::make_unique<MemorySecretStore>());
    const int before = requests(QStringLiteral("config"));

    QString focus;
    DialogAnswerer answers;
    TavrinPelko window;
    QSignalSpy quit(&window, &TavrinPelko::quitRequested);
    answers.expectMessageBox(0);
    answers.expectDialog<DlgPelkoEinstellungen>([&](DlgPelkoEinstellungen *dialog) {
        focus = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
        if (!accept) {
            child<QPushButton>(dialog, "But_abbrechen")->click();
            return;
        }
        QTest::keyClicks(dialog->focusWidget(), Berger);
        clickOk(dialog);
    });
    if (accept)
        answers.expectMessageBox(0);
    window.show();
    QVERIFY(answers.waitAllAnswered(LogOnTimeoutMs));

    const DialogAnswerer::Seen told = answers.seen().first();
    QCOMPARE(told.icon, QMessageBox::Warning);
    // The reason is HTML-escaped because the box text uses <br> markup.
    QCOMPARE(told.text,
             QStringLiteral("Das gespeicherte Passwort konnte nicht aus dem Schlüsselbund des "
                            "Systems gelesen werden:<br>Profil \"Werkstatt\": %1<br><br>Bitte "
                            "geben Sie es im folgenden Dialog erneut ein.")
                 .arg(reason.toHtmlEscaped()));
    QCOMPARE(focus, QStringLiteral("Lineed_passwort"));
    if (!accept) {
        QTRY_COMPARE(quit.count(), 1);
        // A cancelled dialog quits without any config request.
        QCOMPARE(requests(QStringLiteral("config")), before);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(loggedOn(window), LogOnTimeoutMs);
    // The warning, the dialog and the message of the day; one log-on, with the password.
    QCOMPARE(classNames(answers),
             (QStringList{"QMessageBox", "DlgPelkoEinstellungen", "QMessageBox"}));
    QCOMPARE(requests(QStringLiteral("config")), before + 1);
    QCOMPARE(quit.count(), 0);
}

void TestAnmeldung::verhaltenAsksForCustomerPassword()
{
    addProfile(QStringLiteral("Werkstatt"), m_server.address(), BergerNummer, Berger);
    TavrinPelko window;
    QVERIFY(logOn(window));
    const int before = requests(QStringLiteral("config"));

    QString title;
    QString label;
    QString prefill = QStringLiteral("x");
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    QWidget *parent = nullptr;
    DialogAnswerer answers;
    // The first answer differs from the password only in case, which brings a warning.
    answers.expectDialog<QInputDialog>([&](QInputDialog *input) {
        title = input->windowTitle();
        label = input->labelText();
        prefill = input->textValue();
        echo = input->textEchoMode();
        input->setTextValue(QStringLiteral("Berger"));
        input->accept();
    });
    answers.expectMessageBox(0);
    // The second prompt gets the right password and opens the behaviour dialog.
    answers.expectInputText(Berger);
    answers.expectDialog<DlgPelkoVerhalten>([&parent](DlgPelkoVerhalten *dialog) {
        parent = dialog->parentWidget();
        clickOk(dialog);
    });
    answers.expectMessageBox(0);
    window.slotVerhalten();
    QVERIFY(answers.allAnswered());

    QCOMPARE(title, QStringLiteral("Kundenpasswort"));
    QCOMPARE(label, QStringLiteral("Bitte geben sie das Kundenpasswort ein:"));
    QCOMPARE(prefill, QString());
    QCOMPARE(echo, QLineEdit::Password);
    const DialogAnswerer::Seen wrong = answers.seen().at(1);
    QCOMPARE(wrong.icon, QMessageBox::Warning);
    QCOMPARE(wrong.text, QStringLiteral("Falsche Eingabe des Kundenpassworts."));
    // The first two entries (the wrong attempt and its warning) are skipped.
    QCOMPARE(classNames(answers).mid(2),
             (QStringList{"QInputDialog", "DlgPelkoVerhalten", "QMessageBox"}));
    QCOMPARE(parent, &window);
    // Confirming the behaviour logs on again.
    QCOMPARE(requests(QStringLiteral("config")), before + 1);
    QVERIFY(loggedOn(window));
}

void TestAnmeldung::verhaltenCancelled()
{
    addProfile(QStringLiteral("Werkstatt"), m_server.address(), BergerNummer, Berger);
    TavrinPelko window;
    QVERIFY(logOn(window));
    const int before = requests(QStringLiteral("config"));

    DialogAnswerer answers;
    // The first call rejects the password prompt. The second gives the right password and then
    // cancels the behaviour dialog; neither sends a request.
    answers.expectReject();
    answers.expectInputText(Berger);
    answers.expectDialog<DlgPelkoVerhalten>(
        [](DlgPelkoVerhalten *dialog) { child<QPushButton>(dialog, "But_abbrechen")->click(); });
    window.slotVerhalten();
    window.slotVerhalten();
    QVERIFY(answers.allAnswered());
    QCOMPARE(requests(QStringLiteral("config")), before);
    QVERIFY(loggedOn(window));
}

void TestAnmeldung::linkMarkers_data()
{
    QTest::addColumn<QString>("fronttext");
    QTest::addColumn<QString>("html");

    // A marker is [[target|text]] or [[target]], and with no text the target is shown. The target
    // is percent-encoded in the href, so "AB:12" becomes "AB%3A12".
    QTest::addRow("two markers, with and without text")
        << "Neu: [[OF-1001|Ölfilter Classic]] und [[ZK-3310]]!"
        << "Neu: <a href=\"OF-1001\">Ölfilter Classic</a> und <a href=\"ZK-3310\">ZK-3310</a>!";
    QTest::addRow("only the first bar separates") << "[[A-1|x|y]]"
                                                  << "<a href=\"A-1\">x|y</a>";
    // Read as a URL the number would lose its "AB" to a scheme, or a part to a fragment.
    QTest::addRow("article number written percent-encoded")
        << "[[AB:12|a]] [[AB#12]] [[Öl \"5\"]]"
        << "<a href=\"AB%3A12\">a</a> <a href=\"AB%2312\">AB#12</a> "
           "<a href=\"%C3%96l%20%225%22\">Öl \"5\"</a>";
    QTest::addRow("web link") << "[[http://example.com|Katalog]]"
                              << "<a href=\"http://example.com\">Katalog</a>";
    QTest::addRow("no marker") << "<p>Nur Text [[ohne Ende</p>"
                               << "<p>Nur Text [[ohne Ende</p>";
    // A marker needs a non-empty target on one line and ends at the first "]]". Text that is no
    // marker passes through unchanged.
    QTest::addRow("empty marker is no marker") << "[[]]"
                                               << "[[]]";
    QTest::addRow("marker ends at the first closing pair") << "[[A]] und ]]"
                                                           << "<a href=\"A\">A</a> und ]]";
    QTest::addRow("markers do not span lines") << "[[a\nb]]"
                                               << "[[a\nb]]";
    QTest::addRow("empty") << ""
                           << "";
}

void TestAnmeldung::linkMarkers()
{
    QFETCH(QString, fronttext);
    QFETCH(QString, html);
    QCOMPARE(TavrinPelko::linkMarkersToHtml(fronttext), html);
}

void TestAnmeldung::fronttextHeight()
{
    TavrinPelko window;
    stopLogOn(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *browser = child<OVTextBrowser>(&window, "TextBrowser");
    auto *splitter = child<QSplitter>(&window, "splitter");
    QTabWidget *tabWidget = tabs(window);

    // A short text gets the height of its document plus 20.
    window.showFronttext(
        QStringLiteral("<p>Erste Zeile</p><p>Zweite</p><p>Dritte</p><p>Vierte</p><p>Letzte</p>"));
    QVERIFY(browser->isVisible());
    // QTRY because the browser takes its height only after layout.
    QTRY_COMPARE(browser->height(), int(browser->document()->size().height() + 20));

    // A tall text is limited to two thirds of browser and tabs together.
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines.append(QStringLiteral("<p>Zeile %1</p>").arg(i));
    // The total is measured before the tall text. For a total of 600 the splitter gets 400 and
    // 200.
    const int total = browser->height() + tabWidget->height();
    window.showFronttext(lines.join(QString()));
    QCOMPARE(splitter->sizes().value(0), (2 * total) / 3);
    QCOMPARE(splitter->sizes().value(1), total - (2 * total) / 3);
    QTRY_COMPARE(browser->height(), (2 * total) / 3);

    window.showFronttext(QString());
    // An empty text hides the browser.
    QVERIFY(browser->isHidden());
}

void TestAnmeldung::neuesBestellformular_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("name");

    // An empty or blank name gives "Bestellung", while other names are kept untrimmed. The null
    // string in the last row stands for cancelling.
    QTest::addRow("empty name") << ""
                                << "Bestellung";
    QTest::addRow("blank name") << "   "
                                << "Bestellung";
    QTest::addRow("name as typed") << " Lager Nord "
                                   << " Lager Nord ";
    QTest::addRow("cancelled") << QString() << QString();
}

void TestAnmeldung::neuesBestellformular()
{
    QFETCH(QString, input);
    QFETCH(QString, name);

    TavrinPelko window;
    stopLogOn(window);
    const QList<WidPelkoArtikelAnfrage *> before = window.articleTabList();

    QString title;
    QString label;
    QString prefill;
    DialogAnswerer answers;
    answers.expectDialog<QInputDialog>([&](QInputDialog *dialog) {
        title = dialog->windowTitle();
        label = dialog->labelText();
        prefill = dialog->textValue();
        if (input.isNull()) {
            dialog->reject();
        } else {
            dialog->setTextValue(input);
            dialog->accept();
        }
    });
    window.slotNeuesBestellformular();
    QVERIFY(answers.allAnswered());
    QCOMPARE(title, QStringLiteral("Name des Bestellungsreiters"));
    QCOMPARE(label, QStringLiteral("Name des Bestellungsreiters"));
    QCOMPARE(prefill, QStringLiteral("Bestellung"));

    const QList<WidPelkoArtikelAnfrage *> after = window.articleTabList();
    if (name.isNull()) {
        QCOMPARE(after, before);
        return;
    }
    QCOMPARE(after.size(), 2);
    // The new tab goes in at index 0 and becomes current; the old tab moves to index 1.
    QCOMPARE(after.at(1), before.first());
    QCOMPARE(after.first()->name(), name);
    QCOMPARE(tabs(window)->tabText(0), name);
    QCOMPARE(tabs(window)->currentIndex(), 0);
    QCOMPARE(after.first()->einstellungenAngewendetFuerTest(), 1);
    // The history lists workspace names in tab order.
    QCOMPARE(window.historie()->arbeitsbereiche(), (QStringList{name, "Bestellung"}));
}

void TestAnmeldung::closingTabs()
{
    TavrinPelko window;
    stopLogOn(window);
    WidPelkoBestellungen *history = window.historie();
    WidPelkoArtikelAnfrage *only = window.articleTabList().first();

    // The only tab cannot be closed.
    emit only->schliessen(only);
    QCOMPARE(window.articleTabList(), QList<WidPelkoArtikelAnfrage *>{only});
    QCOMPARE(tabs(window)->count(), 2);

    window.addArticleTab(QStringLiteral("Zweite"));
    window.addArticleTab(QStringLiteral("Dritte"));
    const QList<WidPelkoArtikelAnfrage *> three = window.articleTabList();
    for (WidPelkoArtikelAnfrage *tab : three)
        QVERIFY(!child<QWidget>(tab, "But_schliessen")->isHidden());

    const QPointer<WidPelkoArtikelAnfrage> middle = three.at(1);
    emit middle->schliessen(middle);
    QCOMPARE(window.articleTabList(), (QList<WidPelkoArtikelAnfrage *>{three.at(0), only}));
    QCOMPARE(tabs(window)->count(), 3);
    QCOMPARE(history->arbeitsbereiche(), (QStringList{"Dritte", "Bestellung"}));
    QTRY_VERIFY(middle.isNull());

    emit only->schliessen(only);
    QCOMPARE(window.articleTabList(), QList<WidPelkoArtikelAnfrage *>{three.at(0)});
    // Once one article tab is left, its close button is hidden again.
    QVERIFY(child<QWidget>(three.at(0), "But_schliessen")->isHidden());
    QCOMPARE(history->arbeitsbereiche(), QStringList{"Dritte"});
    emit three.at(0)->schliessen(three.at(0));
    QCOMPARE(window.articleTabList().size(), 1);

    // A workspace that is not (or no longer) a tab changes nothing.
    window.slotCloseTab(nullptr);
    QCOMPARE(window.articleTabList().size(), 1);
}

void TestAnmeldung::tabChangeFocusesWorkspace()
{
    TavrinPelko window;
    stopLogOn(window);
    // With no log-on the tabs stay disabled, so they are enabled by hand.
    tabs(window)->setEnabled(true);
    window.addArticleTab(QStringLiteral("Zweite"));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QList<WidPelkoArtikelAnfrage *> articleTabs = window.articleTabList();

    // A workspace hands its focus on to its article number entry.
    tabs(window)->setCurrentIndex(1);
    QTRY_COMPARE(QApplication::focusWidget(),
                 child<QLineEdit>(articleTabs.at(1), "Lineed_artikelnummer"));
    tabs(window)->setCurrentIndex(0);
    QTRY_COMPARE(QApplication::focusWidget(),
                 child<QLineEdit>(articleTabs.at(0), "Lineed_artikelnummer"));
    // The history tab takes no focus from the main window.
    tabs(window)->setCurrentIndex(2);
    QVERIFY(!articleTabs.at(0)->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(!articleTabs.at(1)->isAncestorOf(QApplication::focusWidget()));
}

void TestAnmeldung::csvImportGoesToCurrentArticleTab()
{
    TavrinPelko window;
    stopLogOn(window);
    window.addArticleTab(QStringLiteral("Zweite"));
    const QList<WidPelkoArtikelAnfrage *> articleTabs = window.articleTabList();

    tabs(window)->setCurrentIndex(1);
    window.slotCSVImport();
    QCOMPARE(articleTabs.at(1)->csvImporteFuerTest(), 1);
    QCOMPARE(articleTabs.at(0)->csvImporteFuerTest(), 0);

    // With the history tab current, the import reaches neither article tab.
    tabs(window)->setCurrentIndex(2);
    window.slotCSVImport();
    QCOMPARE(articleTabs.at(0)->csvImporteFuerTest(), 0);
    QCOMPARE(articleTabs.at(1)->csvImporteFuerTest(), 1);
}

QTEST_MAIN(TestAnmeldung)
#include "tst_anmeldung.moc"
