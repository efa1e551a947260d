/*
 * Tests the connection profiles dialog against a settings file in a temporary folder and an
 * in-memory secret store, so no test touches the user's real settings or keyring. The settings
 * singleton is fetched once, and before each test the secret store is replaced and every key is
 * cleared. Each test seeds profiles through the singleton, builds a dialog, drives its widgets by
 * object name, and then presses OK, cancel or a list row. Afterwards it reads back through the
 * singleton, or through a raw QSettings on the same file, to see what was written. Nothing reaches
 * the store before OK, and a refused OK writes nothing at all.
 */
#include "DialogAnswerer.h"
#include "DlgPelkoEinstellungen.h"
#include "MemorySecretStore.h"
#include "PelkoSettings.h"
#include "TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One row of the dialog as test input. A customer number below zero means the field is left empty.
// The type is qint64 so rows can carry numbers beyond the int range and reach the dialog's
// too-large check.
struct Profil
{
    QString name;
    QString server;
    qint64 kundennummer = -1;
    QString passwort;
};

} // namespace

// QTest data columns and QFETCH need a registered metatype, so a list of rows can only be a column
// because of this.
Q_DECLARE_METATYPE(QList<Profil>)

// The connection profiles dialog on a settings file and a secret store of its own.
class TestDlgPelkoEinstellungen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void opensWithoutProfiles();
    void opensWithStoredProfiles_data();
    void opensWithStoredProfiles();
    void editsFollowTheSelectedRow();
    void okRefuses_data();
    void okRefuses();
    void okWritesProfilesAndProxy();
    void deletingEveryRowRemovesAllProfiles();
    void cancelLeavesStoreUntouched();
    void customerNumberTakesDigitsOnly();
    void profileNameKeptAsTyped();
    void unreadablePasswordsStayStored_data();
    void unreadablePasswordsStayStored();
    void suchen_data();
    void suchen();
    void activatingRowConfirms();

private:
    // Opens the same file as the singleton but goes around it, to clear every key and to check
    // that keys are absent. Returning a QSettings by value compiles only because C++17 guaranteed
    // copy elision applies to the prvalue.
    QSettings raw() const
    {
        return QSettings(QStringLiteral("Orvanta"), QStringLiteral("TavrinPelko"));
    }
    // Writes through the singleton so a dialog built afterwards lists the profile. Only customer
    // numbers that fit an int are given here, so the narrowing cast keeps them unchanged.
    static void store(const Profil &profil);
    static QLineEdit *field(const DlgPelkoEinstellungen &dialog, const char *name)
    {
        return child<QLineEdit>(&dialog, name);
    }
    // Fills the fields of the selected row as the user would.
    static void fill(const DlgPelkoEinstellungen &dialog, const Profil &profil);

    // Holds the settings files for the whole test case; it is removed when the test object is
    // destroyed, after the sync in cleanupTestCase.
    QTemporaryDir m_dir;
    // The settings singleton, cached once; each test reads back through it.
    PelkoSettings *s = nullptr;
};

void TestDlgPelkoEinstellungen::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // QSettings::setPath does not affect QSettings objects that already exist, so both formats are
    // pointed at the temporary folder before the singleton is first asked for.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    s = PelkoSettings::instance();
}

// The settings store writes what is still pending when the process ends, after the temporary
// folder has gone, and would make the folder anew; written now, it leaves nothing behind.
void TestDlgPelkoEinstellungen::cleanupTestCase()
{
    PelkoSettings::instance()->sync();
}

void TestDlgPelkoEinstellungen::init()
{
    // A fresh store each time, so passwords from earlier tests do not carry over, and neither does
    // the lock set by unreadablePasswordsStayStored.
    s->setSecretStore(std::make_unique<MemorySecretStore>());
    // Wipes every key the previous test wrote; the current profile is then reset through the
    // singleton itself.
    raw().clear();
    s->setCurrentProfile(QString());
}

void TestDlgPelkoEinstellungen::store(const Profil &profil)
{
    PelkoSettings::instance()->setServer(profil.name, profil.server);
    PelkoSettings::instance()->setKundennummer(profil.name, int(profil.kundennummer));
    PelkoSettings::instance()->setPasswort(profil.name, profil.passwort);
}

void TestDlgPelkoEinstellungen::fill(const DlgPelkoEinstellungen &dialog, const Profil &profil)
{
    field(dialog, "Lineed_profilname")->setText(profil.name);
    field(dialog, "Lineed_server")->setText(profil.server);
    field(dialog, "Lineed_kundennummer")
        ->setText(profil.kundennummer < 0 ? QString() : QString::number(profil.kundennummer));
    field(dialog, "Lineed_passwort")->setText(profil.passwort);
}

// An empty store still opens with one selected, editable default row. With one row already
// present, "But_neu" names the new row "Neues Profil 1"; on an empty list
// (okWritesProfilesAndProxy) the name is plain "Neues Profil".
void TestDlgPelkoEinstellungen::opensWithoutProfiles()
{
    DlgPelkoEinstellungen dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Einstellungen"));
    QCOMPARE(dialog.size(), QSize(705, 497));
    auto *list = child<QListWidget>(&dialog, "ListWidget");
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Standardprofil"));
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(child<QGroupBox>(&dialog, "Group_profil")->isEnabled());
    QCOMPARE(field(dialog, "Lineed_profilname")->text(), QStringLiteral("Standardprofil"));
    QCOMPARE(field(dialog, "Lineed_kundennummer")->text(), QString());
    QVERIFY(field(dialog, "Lineed_passwort")->echoMode() == QLineEdit::Password);
    QVERIFY(field(dialog, "Lineed_proxy_passwort")->echoMode() == QLineEdit::Password);
    QVERIFY(!child<QGroupBox>(&dialog, "GroupBox_proxy")->isChecked());
    QVERIFY(child<QPushButton>(&dialog, "But_ok")->isDefault());
    QVERIFY(!child<QPushButton>(&dialog, "But_suchen")->autoDefault());

    // Focus settles only on an exposed window, so focusWidget is checked after waiting for
    // exposure.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.focusWidget(), field(dialog, "Lineed_server"));

    child<QPushButton>(&dialog, "But_neu")->click();
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(1)->text(), QStringLiteral("Neues Profil 1"));
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(field(dialog, "Lineed_profilname")->text(), QStringLiteral("Neues Profil 1"));
    QCOMPARE(field(dialog, "Lineed_server")->text(), QString());
    // Nothing is written before "OK".
    QCOMPARE(s->profileCount(), 0);
}

// With no current profile the first row is selected; otherwise the row whose name matches the
// current profile is selected, row 1 for "Werkstatt".
void TestDlgPelkoEinstellungen::opensWithStoredProfiles_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("selected");
    QTest::addRow("no current profile") << QString() << 0;
    QTest::addRow("current profile second") << QStringLiteral("Werkstatt") << 1;
}

void TestDlgPelkoEinstellungen::opensWithStoredProfiles()
{
    QFETCH(QString, current);
    QFETCH(int, selected);

    store({QStringLiteral("Lager"), QStringLiteral("shop.example"), 17, QStringLiteral("geheim")});
    store({QStringLiteral("Werkstatt"), QStringLiteral("10.0.0.5"), 4711, QStringLiteral("pw")});
    // Stored with "/" but shown with native separators, which on Windows turns it into
    // backslashes.
    s->setTecDocWarenkorbFile(QStringLiteral("Werkstatt"), QStringLiteral("/daten/korb.TXT"));
    s->setIsProxy(true);
    s->setProxyServer(QStringLiteral("proxy.example"));
    s->setProxyPort(3128);
    s->setProxyUser(QStringLiteral("anna"));
    s->setProxyPassword(QStringLiteral("proxygeheim"));
    s->setCurrentProfile(current);

    DlgPelkoEinstellungen dialog;
    auto *list = child<QListWidget>(&dialog, "ListWidget");
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Lager"));
    QCOMPARE(list->currentRow(), selected);
    // Moves to row 1 whatever the starting selection, so both data rows check the same field
    // values.
    list->setCurrentRow(1);
    QCOMPARE(field(dialog, "Lineed_profilname")->text(), QStringLiteral("Werkstatt"));
    QCOMPARE(field(dialog, "Lineed_server")->text(), QStringLiteral("10.0.0.5"));
    QCOMPARE(field(dialog, "Lineed_kundennummer")->text(), QStringLiteral("4711"));
    QCOMPARE(field(dialog, "Lineed_passwort")->text(), QStringLiteral("pw"));
    QCOMPARE(field(dialog, "Lineed_tecdoc_warenkorb")->text(),
             QDir::toNativeSeparators(QStringLiteral("/daten/korb.TXT")));
    QVERIFY(child<QGroupBox>(&dialog, "GroupBox_proxy")->isChecked());
    QCOMPARE(field(dialog, "Lineed_proxy_server")->text(), QStringLiteral("proxy.example"));
    QCOMPARE(field(dialog, "Lineed_proxy_port")->text(), QStringLiteral("3128"));
    QCOMPARE(field(dialog, "Lineed_proxy_benutzer")->text(), QStringLiteral("anna"));
    QCOMPARE(field(dialog, "Lineed_proxy_passwort")->text(), QStringLiteral("proxygeheim"));
}

// Edits stay with their row when the selection moves, and the row is trimmed when left. Typing "
// Nord " after "Werkstatt" lists the row as "Werkstatt Nord", and "  shop.example " comes back as
// "shop.example".
void TestDlgPelkoEinstellungen::editsFollowTheSelectedRow()
{
    store({QStringLiteral("Lager"), QStringLiteral("shop.example"), 17, QStringLiteral("geheim")});
    store({QStringLiteral("Werkstatt"), QStringLiteral("10.0.0.5"), 4711, QStringLiteral("pw")});
    DlgPelkoEinstellungen dialog;
    auto *list = child<QListWidget>(&dialog, "ListWidget");
    list->setCurrentRow(1);
    QTest::keyClicks(field(dialog, "Lineed_profilname"), QStringLiteral(" Nord "));
    QCOMPARE(list->item(1)->text(), QStringLiteral("Werkstatt Nord"));
    field(dialog, "Lineed_server")->setText(QStringLiteral("  shop.example "));
    field(dialog, "Lineed_kundennummer")->clear();

    // Loading the other row changes nothing in either row.
    list->setCurrentRow(0);
    QCOMPARE(field(dialog, "Lineed_profilname")->text(), QStringLiteral("Lager"));
    QCOMPARE(field(dialog, "Lineed_kundennummer")->text(), QStringLiteral("17"));
    list->setCurrentRow(1);
    QCOMPARE(field(dialog, "Lineed_profilname")->text(), QStringLiteral("Werkstatt Nord"));
    QCOMPARE(field(dialog, "Lineed_server")->text(), QStringLiteral("shop.example"));
    QCOMPARE(field(dialog, "Lineed_kundennummer")->text(), QString());
    field(dialog, "Lineed_kundennummer")->setText(QStringLiteral("18"));
    // The store still has the old server, so edits live only in the dialog until OK.
    QCOMPARE(s->server(QStringLiteral("Werkstatt")), QStringLiteral("10.0.0.5"));

    DialogAnswerer noBox;
    child<QPushButton>(&dialog, "But_ok")->click();
    QVERIFY(noBox.allAnswered());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The braced list holds a comma, so it needs the extra parentheses to pass through the macro
    // as one argument.
    QCOMPARE(s->profileNames(), (QStringList{"Lager", "Werkstatt Nord"}));
    QCOMPARE(s->server(QStringLiteral("Werkstatt Nord")), QStringLiteral("shop.example"));
    QCOMPARE(s->kundennummer(QStringLiteral("Werkstatt Nord")), 18);
    // The renamed profile keeps its untouched password under the new name, and the old name
    // "Werkstatt" is gone from the list.
    QCOMPARE(s->passwort(QStringLiteral("Werkstatt Nord")), QStringLiteral("pw"));
    // The row selected when OK is pressed becomes the current profile.
    QCOMPARE(s->currentProfile(), QStringLiteral("Werkstatt Nord"));
}

// Each row lists the dialog rows to enter, the expected error text, the row selected after the
// refusal and the field that gets focus.
void TestDlgPelkoEinstellungen::okRefuses_data()
{
    QTest::addColumn<QList<Profil>>("rows");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("focus");

    const QString host = QStringLiteral("shop.example");
    const QString pw = QStringLiteral("pw");
    const QString nameEmpty = QStringLiteral("Es muss ein Name für das Profil eingetragen werden.");
    const QString nameTwice =
        QStringLiteral("Es können keine identischen Namen für die Profile verwendet werden.");
    const QString serverEmpty = QStringLiteral(
        "Es muss ein Hostname oder eine IP-Adresse für den Server eingetragen werden.");
    const QString numberEmpty =
        QStringLiteral("Leere Kundennummern sind für die Zugangsdaten nicht erlaubt.");
    const QString numberTwice = QStringLiteral(
        "Es können keine identischen Kundennummern für zwei unterschiedliche Profile "
        "eingetragen werden, die auf den selben Server zugreifen.");
    const QString passwordEmpty =
        QStringLiteral("Leere Passwörter sind für die Zugangsdaten nicht erlaubt.");

    QTest::addRow("blank name") << QList<Profil>{{"  ", host, 1, pw}} << nameEmpty << 0
                                << "Lineed_profilname";
    // " A" matches "A" once trimmed, and is caught on row 2 even though its server differs.
    QTest::addRow("name of an earlier row")
        << QList<Profil>{{"A", host, 1, pw}, {"B", host, 2, pw}, {" A", "other", 3, pw}}
        << nameTwice << 2 << "Lineed_profilname";
    QTest::addRow("blank server") << QList<Profil>{{"A", "  ", 1, pw}} << serverEmpty << 0
                                  << "Lineed_server";
    QTest::addRow("no customer number")
        << QList<Profil>{{"A", host, -1, pw}} << numberEmpty << 0 << "Lineed_kundennummer";
    QTest::addRow("same server and customer number")
        << QList<Profil>{{"A", host, 7, pw}, {"B", host, 7, pw}} << numberTwice << 1
        << "Lineed_kundennummer";
    QTest::addRow("no password") << QList<Profil>{{"A", host, 1, ""}} << passwordEmpty << 0
                                 << "Lineed_passwort";
    // Row 1 fails on its password before row 2's empty name is reached, so each row is checked
    // fully before the next one.
    QTest::addRow("first failing row wins")
        << QList<Profil>{{"A", host, 1, pw}, {"B", host, 2, ""}, {"", host, 3, pw}} << passwordEmpty
        << 1 << "Lineed_passwort";
    // All fields empty gives the name message, so the name is checked first within a row.
    QTest::addRow("name before server")
        << QList<Profil>{{"", "", -1, ""}} << nameEmpty << 0 << "Lineed_profilname";

    const QString separator =
        QStringLiteral("Ein Profilname darf die Zeichen \"/\" und \"\\\" nicht enthalten.");
    const QString caseOnly =
        QStringLiteral("Es können keine Namen für die Profile verwendet werden, die sich nur in "
                       "der Groß- und Kleinschreibung unterscheiden.");
    const QString numberTooLarge =
        QStringLiteral("Die Kundennummer ist zu groß; sie darf höchstens 2147483647 lauten.");
    QTest::addRow("slash in the name")
        << QList<Profil>{{"Nord/Süd", host, 1, pw}} << separator << 0 << "Lineed_profilname";
    QTest::addRow("backslash in the name")
        << QList<Profil>{{"A", host, 1, pw}, {"Nord\\Süd", host, 2, pw}} << separator << 1
        << "Lineed_profilname";
    QTest::addRow("names differing only in case")
        << QList<Profil>{{"Werkstatt", host, 1, pw}, {"werkstatt", "other", 2, pw}} << caseOnly << 1
        << "Lineed_profilname";
    // "Süd" and "SÜD" clash, so the case comparison also folds umlauts.
    QTest::addRow("umlauts differing only in case")
        << QList<Profil>{{"Süd", host, 1, pw}, {"Lager", host, 2, pw}, {"SÜD", host, 3, pw}}
        << caseOnly << 2 << "Lineed_profilname";
    QTest::addRow("customer number too large for the integer")
        << QList<Profil>{{"A", host, Q_INT64_C(12345678901), pw}} << numberTooLarge << 0
        << "Lineed_kundennummer";
    // 2147483648 is INT_MAX + 1, the smallest number refused.
    QTest::addRow("customer number one above the integer")
        << QList<Profil>{{"A", host, 1, pw}, {"B", host, Q_INT64_C(2147483648), pw}}
        << numberTooLarge << 1 << "Lineed_kundennummer";
}

// The dialog refuses OK with one critical "Fehler" box and stays open. It selects the failing row,
// focuses the failing field and writes nothing.
void TestDlgPelkoEinstellungen::okRefuses()
{
    QFETCH(QList<Profil>, rows);
    QFETCH(QString, message);
    QFETCH(int, row);
    QFETCH(QString, focus);

    DlgPelkoEinstellungen dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Row 0 is the default row of the empty store and is overwritten; each further row comes from
    // "But_neu" followed by fill.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            child<QPushButton>(&dialog, "But_neu")->click();
        fill(dialog, rows.at(i));
    }
    auto *list = child<QListWidget>(&dialog, "ListWidget");
    // Row 0 is selected before OK so the check on currentRow shows the dialog moving to the
    // failing row itself.
    list->setCurrentRow(0);

    DialogAnswerer answers;
    answers.expectMessageBox(0);
    child<QPushButton>(&dialog, "But_ok")->click();
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.lastIcon(), QMessageBox::Critical);
    QCOMPARE(answers.lastText(), message);
    QCOMPARE(answers.lastTitle(), QStringLiteral("Fehler"));
    QVERIFY(dialog.isVisible());
    // An unfinished dialog's result is Rejected, so together with isVisible this shows the dialog
    // stays open.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(list->currentRow(), row);
    QCOMPARE(dialog.focusWidget()->objectName(), focus);
    QCOMPARE(s->profileCount(), 0);
    // Even the proxy flag is missing, so validation runs before any part of the settings is
    // written.
    QVERIFY(!raw().contains(QStringLiteral("IsProxy")));
}

// Deleting a stored profile and adding new ones. On OK the deleted profile loses both its password
// and its other keys, and the proxy group is written.
void TestDlgPelkoEinstellungen::okWritesProfilesAndProxy()
{
    s->setTecDocWarenkorbFile(QStringLiteral("Alt"), QStringLiteral("/alt.TXT"));
    s->setPasswort(QStringLiteral("Alt"), QStringLiteral("altes"));
    s->setServer(QStringLiteral("Alt"), QStringLiteral("alt.example"));
    s->setKundennummer(QStringLiteral("Alt"), 1);

    DlgPelkoEinstellungen dialog;
    auto *list = child<QListWidget>(&dialog, "ListWidget");
    // "Alt" is the only row, so one click empties the list.
    child<QPushButton>(&dialog, "But_loeschen")->click();
    QCOMPARE(list->count(), 0);
    child<QPushButton>(&dialog, "But_neu")->click();
    QCOMPARE(list->item(0)->text(), QStringLiteral("Neues Profil"));
    // The same customer number on two different servers is fine.
    fill(dialog, {QStringLiteral("Nord"), QStringLiteral("nord.example"), 10001,
                  QStringLiteral(" mit Leerzeichen ")});
    child<QPushButton>(&dialog, "But_neu")->click();
    fill(dialog,
         {QStringLiteral("Süd"), QStringLiteral("sued.example"), 10001, QStringLiteral("süd")});
    list->setCurrentRow(0);

    auto *proxy = child<QGroupBox>(&dialog, "GroupBox_proxy");
    proxy->setChecked(true);
    field(dialog, "Lineed_proxy_server")->setText(QStringLiteral("proxy.example"));
    // An empty port field is stored as port 0.
    field(dialog, "Lineed_proxy_port")->clear();
    field(dialog, "Lineed_proxy_benutzer")->setText(QStringLiteral("anna"));
    field(dialog, "Lineed_proxy_passwort")->setText(QStringLiteral("pp"));

    DialogAnswerer noBox;
    child<QPushButton>(&dialog, "But_ok")->click();
    QVERIFY(noBox.allAnswered());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    QCOMPARE(s->profileNames(), (QStringList{"Nord", "Süd"}));
    QCOMPARE(s->currentProfile(), QStringLiteral("Nord"));
    QCOMPARE(s->kundennummer(QStringLiteral("Süd")), 10001);
    QCOMPARE(s->server(QStringLiteral("Süd")), QStringLiteral("sued.example"));
    // Passwords are stored exactly as typed, with the spaces intact, unlike the trimmed server.
    QCOMPARE(s->passwort(QStringLiteral("Nord")), QStringLiteral(" mit Leerzeichen "));
    QCOMPARE(s->passwort(QStringLiteral("Alt")), QString());
    QVERIFY(!raw().contains(QStringLiteral("Profiles/Alt/TecDocWarenkorbFile")));
    QVERIFY(s->isProxy());
    QCOMPARE(s->proxyServer(), QStringLiteral("proxy.example"));
    QCOMPARE(s->proxyPort(), 0);
    QCOMPARE(s->proxyUser(), QStringLiteral("anna"));
    QCOMPARE(s->proxyPassword(), QStringLiteral("pp"));
}

// With "B" current, deleting moves the selection to the remaining row "A" and loads its fields.
// Deleting the last row disables and empties the profile group, and a further click on the empty
// list leaves the dialog usable.
void TestDlgPelkoEinstellungen::deletingEveryRowRemovesAllProfiles()
{
    store({QStringLiteral("A"), QStringLiteral("a.example"), 1, QStringLiteral("pa")});
    store({QStringLiteral("B"), QStringLiteral("b.example"), 2, QStringLiteral("pb")});
    s->setCurrentProfile(QStringLiteral("B"));

    DlgPelkoEinstellungen dialog;
    auto *list = child<QListWidget>(&dialog, "ListWidget");
    auto *loeschen = child<QPushButton>(&dialog, "But_loeschen");
    loeschen->click();
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(field(dialog, "Lineed_profilname")->text(), QStringLiteral("A"));
    QCOMPARE(field(dialog, "Lineed_passwort")->text(), QStringLiteral("pa"));
    loeschen->click();
    QCOMPARE(list->count(), 0);
    QVERIFY(!child<QGroupBox>(&dialog, "Group_profil")->isEnabled());
    QCOMPARE(field(dialog, "Lineed_profilname")->text(), QString());
    QCOMPARE(field(dialog, "Lineed_passwort")->text(), QString());
    loeschen->click();

    DialogAnswerer noBox;
    child<QPushButton>(&dialog, "But_ok")->click();
    QVERIFY(noBox.allAnswered());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(s->profileCount(), 0);
    // No rows means no current profile, and the password of the deleted "A" is gone from the
    // secret store.
    QCOMPARE(s->currentProfile(), QString());
    QCOMPARE(s->passwort(QStringLiteral("A")), QString());
}

void TestDlgPelkoEinstellungen::cancelLeavesStoreUntouched()
{
    store({QStringLiteral("A"), QStringLiteral("a.example"), 1, QStringLiteral("pa")});
    s->setCurrentProfile(QStringLiteral("A"));
    {
        DlgPelkoEinstellungen dialog;
        field(dialog, "Lineed_profilname")->setText(QStringLiteral("B"));
        field(dialog, "Lineed_passwort")->setText(QStringLiteral("neu"));
        child<QPushButton>(&dialog, "But_neu")->click();
        child<QGroupBox>(&dialog, "GroupBox_proxy")->setChecked(true);
        child<QPushButton>(&dialog, "But_abbrechen")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    {
        DlgPelkoEinstellungen dialog;
        child<QPushButton>(&dialog, "But_loeschen")->click();
        // Calling reject directly must behave like the cancel button.
        dialog.reject();
    }
    QCOMPARE(s->profileNames(), QStringList{"A"});
    QCOMPARE(s->currentProfile(), QStringLiteral("A"));
    QCOMPARE(s->passwort(QStringLiteral("A")), QStringLiteral("pa"));
    QVERIFY(!s->isProxy());
}

// Letters, spaces and dashes are dropped: "12ab 3-4x" gives "1234". With everything selected,
// typing "Kunde" offers no accepted character, so the selection is not replaced and the text stays
// "1234".
void TestDlgPelkoEinstellungen::customerNumberTakesDigitsOnly()
{
    DlgPelkoEinstellungen dialog;
    QLineEdit *kundennummer = field(dialog, "Lineed_kundennummer");
    QTest::keyClicks(kundennummer, QStringLiteral("12ab 3-4x"));
    QCOMPARE(kundennummer->text(), QStringLiteral("1234"));
    kundennummer->selectAll();
    QTest::keyClicks(kundennummer, QStringLiteral("Kunde"));
    QCOMPARE(kundennummer->text(), QStringLiteral("1234"));
}

// The settings store keeps each profile in a group named after it, and "/" and "\\" would
// split that group. A name typed with them is kept as typed and refused with the reason,
// never changed behind the user's back.
void TestDlgPelkoEinstellungen::profileNameKeptAsTyped()
{
    DlgPelkoEinstellungen dialog;
    QLineEdit *name = field(dialog, "Lineed_profilname");
    name->clear();
    QTest::keyClicks(name, QStringLiteral("Nord/Sued\\Ost"));
    QCOMPARE(name->text(), QStringLiteral("Nord/Sued\\Ost"));
    // The same name is written back through fill with valid values for the other fields, so the
    // name is the only reason left for the refusal.
    fill(dialog, {name->text(), QStringLiteral("nord.example"), 7, QStringLiteral("pw")});
    QCOMPARE(child<QListWidget>(&dialog, "ListWidget")->item(0)->text(),
             QStringLiteral("Nord/Sued\\Ost"));

    DialogAnswerer answers;
    answers.expectMessageBox(0);
    child<QPushButton>(&dialog, "But_ok")->click();
    QVERIFY(answers.allAnswered());
    QVERIFY(answers.lastText().contains(QStringLiteral("\"/\"")));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(s->profileCount(), 0);
}

// A keyring that cannot give the stored passwords (locked, or a new one without the entries):
// the fields come up empty and say so, and "OK" without typing keeps every stored password
// (a renamed profile is the exception: its password is stored under the name).
void TestDlgPelkoEinstellungen::unreadablePasswordsStayStored_data()
{
    // A null QString in the QString columns means the field is left alone.
    QTest::addColumn<bool>("locked"); // otherwise a keyring without the entries
    QTest::addColumn<QString>("renameA");
    QTest::addColumn<QString>("typedA");
    QTest::addColumn<QString>("typedProxy");
    QTest::addColumn<bool>("accepted");

    QTest::addRow("locked, nothing typed") << true << QString() << QString() << QString() << true;
    QTest::addRow("locked, password of A typed")
        << true << QString() << QStringLiteral("neu") << QString() << true;
    QTest::addRow("locked, proxy password typed")
        << true << QString() << QString() << QStringLiteral("pneu") << true;
    QTest::addRow("new keyring, nothing typed")
        << false << QString() << QString() << QString() << true;
    QTest::addRow("renamed profile needs its password")
        << true << QStringLiteral("C") << QString() << QString() << false;
    QTest::addRow("renamed profile with its password")
        << true << QStringLiteral("C") << QStringLiteral("neu") << QString() << true;
}

void TestDlgPelkoEinstellungen::unreadablePasswordsStayStored()
{
    QFETCH(bool, locked);
    QFETCH(QString, renameA);
    QFETCH(QString, typedA);
    QFETCH(QString, typedProxy);
    QFETCH(bool, accepted);

    // The raw pointer is kept to lock the store later while the singleton owns it. It stays valid
    // until the store is replaced, as in the else branch or the next init.
    auto *secrets = new MemorySecretStore;
    s->setSecretStore(std::unique_ptr<SecretStore>(secrets));
    store({QStringLiteral("A"), QStringLiteral("a.example"), 1, QStringLiteral("pa")});
    store({QStringLiteral("B"), QStringLiteral("b.example"), 2, QStringLiteral("pb")});
    s->setIsProxy(true);
    s->setProxyPassword(QStringLiteral("pp"));
    s->setCurrentProfile(QStringLiteral("A"));
    // Locking after the passwords are stored leaves them saved but unreadable; the other case
    // swaps in a store that never had them.
    if (locked) {
        secrets->lock(QStringLiteral("Der Schlüsselbund ist gesperrt."));
    } else {
        secrets = new MemorySecretStore;
        s->setSecretStore(std::unique_ptr<SecretStore>(secrets));
    }

    DlgPelkoEinstellungen dialog;
    const QString placeholder = QStringLiteral("gespeichert, aber nicht lesbar");
    QCOMPARE(field(dialog, "Lineed_passwort")->text(), QString());
    QCOMPARE(field(dialog, "Lineed_passwort")->placeholderText(), placeholder);
    QCOMPARE(field(dialog, "Lineed_proxy_passwort")->text(), QString());
    QCOMPARE(field(dialog, "Lineed_proxy_passwort")->placeholderText(), placeholder);
    // Renaming profile A to "C" without a password is refused with the empty-password message. The
    // stored password cannot be read to move it under the new name.
    if (!renameA.isNull())
        field(dialog, "Lineed_profilname")->setText(renameA);
    if (!typedA.isNull())
        field(dialog, "Lineed_passwort")->setText(typedA);
    if (!typedProxy.isNull())
        field(dialog, "Lineed_proxy_passwort")->setText(typedProxy);

    DialogAnswerer answers;
    if (!accepted)
        answers.expectMessageBox(0);
    child<QPushButton>(&dialog, "But_ok")->click();
    QVERIFY(answers.allAnswered());
    if (!accepted) {
        QCOMPARE(answers.lastText(),
                 QStringLiteral("Leere Passwörter sind für die Zugangsdaten nicht erlaubt."));
        QCOMPARE(dialog.focusWidget(), field(dialog, "Lineed_passwort"));
    }
    QCOMPARE(dialog.result(), int(accepted ? QDialog::Accepted : QDialog::Rejected));

    if (locked) {
        secrets->lock(QString());
        // The rename takes effect only if OK was accepted; after a refusal nothing is written and
        // the password is still under "A".
        const QString nameA = accepted && !renameA.isNull() ? renameA : QStringLiteral("A");
        // A password that was not typed keeps its old stored value "pa", and one that was typed
        // replaces it.
        QCOMPARE(s->passwort(nameA), typedA.isNull() ? QStringLiteral("pa") : typedA);
        QCOMPARE(s->passwort(QStringLiteral("B")), QStringLiteral("pb"));
        QCOMPARE(s->proxyPassword(), typedProxy.isNull() ? QStringLiteral("pp") : typedProxy);
    } else {
        // The entries are gone from this keyring, but the store still knows there were
        // passwords and keeps asking for them rather than dropping them in silence.
        QCOMPARE(s->passwort(QStringLiteral("A")), QString());
        QVERIFY(!s->unreadablePasswortReason(QStringLiteral("A")).isEmpty());
        QCOMPARE(s->proxyPassword(), QString());
        QVERIFY(!s->unreadableProxyPasswordReason().isEmpty());
    }
}

void TestDlgPelkoEinstellungen::suchen_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addRow("current file exists: its folder") << true;
    QTest::addRow("current file missing: the root folder") << false;
}

// The file dialog starts in the folder of the current basket file if that file exists, otherwise
// at the root. The chosen file is shown with native separators and stored with "/".
void TestDlgPelkoEinstellungen::suchen()
{
    QFETCH(bool, fileExists);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // "korb" exists in both cases, so the missing-file case differs only by the file, and the
    // start folder depends on the file rather than the folder.
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("korb")));
    const QString current = folder.filePath(QStringLiteral("korb/ALT.TXT"));
    if (fileExists) {
        QFile file(current);
        // Opening for writing creates the empty file; it closes when the QFile leaves the block.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString chosen = folder.filePath(QStringLiteral("WARENKORB.TXT"));
    {
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    DlgPelkoEinstellungen dialog;
    fill(dialog, {QStringLiteral("A"), QStringLiteral("a.example"), 1, QStringLiteral("pa")});
    field(dialog, "Lineed_tecdoc_warenkorb")->setText(QDir::toNativeSeparators(current));

    QString title;
    QString directory;
    QStringList filters;
    DialogAnswerer answers;
    // Records what the dialog was opened with, for the checks after the click.
    answers.expectDialog<QFileDialog>([&](QFileDialog *fileDialog) {
        title = fileDialog->windowTitle();
        directory = fileDialog->directory().absolutePath();
        filters = fileDialog->nameFilters();
    });
    answers.expectFileName(chosen);
    // The first answer only looks; the second chooses the file in the same dialog.
    child<QPushButton>(&dialog, "But_suchen")->click();
    QVERIFY(answers.allAnswered());
    QCOMPARE(title, QStringLiteral("Warenkorbdatei wählen"));
    QCOMPARE(directory, fileExists ? QFileInfo(current).absolutePath() : QDir::rootPath());
    QCOMPARE(filters, QStringList{"*.TXT"});
    QCOMPARE(field(dialog, "Lineed_tecdoc_warenkorb")->text(), QDir::toNativeSeparators(chosen));

    child<QPushButton>(&dialog, "But_ok")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Stored with "/" whatever the platform, the reverse of the display form.
    QCOMPARE(s->tecDocWarenkorbFile(QStringLiteral("A")), QDir::fromNativeSeparators(chosen));
}

// Activating a row accepts the dialog as OK does and makes that row current.
void TestDlgPelkoEinstellungen::activatingRowConfirms()
{
    store({QStringLiteral("A"), QStringLiteral("a.example"), 1, QStringLiteral("pa")});
    store({QStringLiteral("B"), QStringLiteral("b.example"), 2, QStringLiteral("pb")});
    DlgPelkoEinstellungen dialog;
    auto *list = child<QListWidget>(&dialog, "ListWidget");
    list->setCurrentRow(1);
    // Signals are public members, so the test can emit the list's own signal instead of simulating
    // a double click.
    emit list->itemActivated(list->item(1));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(s->currentProfile(), QStringLiteral("B"));
}

// The class is declared in this file with Q_OBJECT, so the moc output for it must be included
// here.
QTEST_MAIN(TestDlgPelkoEinstellungen)
#include "tst_dlgpelkoeinstellungen.moc"
