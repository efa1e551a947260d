/*
 * Tests the behaviour settings dialog against a PelkoSettings store whose user-scope files are
 * moved into a temporary folder. initTestCase redirects the QSettings paths before the store's
 * singleton is first fetched. init wipes the stored values before every test and hands the store a
 * configuration with a rate date and USD and CHF rates, so those server currencies appear in the
 * dialog. Each test sets stored values through the store, builds a fresh dialog, works its widgets
 * by object name, presses "OK" or "Abbrechen" and reads the outcome back from the store.
 * DialogAnswerer deals with the message box that a language change brings up.
 */
#include "DialogAnswerer.h"
#include "DlgPelkoVerhalten.h"
#include "PelkoSettings.h"
#include "TavrinConfig.h"
#include "TestHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Collects the visible text of every combo entry in list order, so a whole list can be compared at
// once.
QStringList itemTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

// Collects each entry's item data as a string. The dialog keeps the code to be stored there, apart
// from the display text, for example "Manuell" with the data "¤".
QStringList itemValues(const QComboBox *combo)
{
    QStringList values;
    for (int i = 0; i < combo->count(); ++i)
        values.append(combo->itemData(i).toString());
    return values;
}

// Selects a currency entry by its data code rather than its text, the way a user pick would, so
// the dialog reacts as it does to a change of selection.
void choose(const DlgPelkoVerhalten &dialog, const QString &code)
{
    auto *combo = child<QComboBox>(&dialog, "Combo_waehrung");
    // findData gives -1 for a code that is not in the list, and setCurrentIndex(-1) then leaves
    // the combo with no selection.
    combo->setCurrentIndex(combo->findData(code));
}

} // namespace

// The behaviour dialog on a settings file of its own, with the rates of a configuration.
class TestDlgPelkoVerhalten : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void showsStoredSwitchesAndServerRates();
    void okWritesSwitches();
    void languageChange_data();
    void languageChange();
    void manualRateFieldEditable();
    void storedManualRateShown();
    void serverCurrencyShownReadOnly();
    void rateStoredOnlyByOk_data();
    void rateStoredOnlyByOk();
    void withoutRateDateTheDateAndHintAreHidden();
    void untickingCurrencyKeepsValues();
    void rateField_data();
    void rateField();

private:
    // Opens the user-scope settings under the store's organization and application names, so a
    // test can wipe everything on disk without going through PelkoSettings.
    QSettings raw() const
    {
        return QSettings(QStringLiteral("Orvanta"), QStringLiteral("TavrinPelko"));
    }

    // Holds the folder that all user settings go to during the run. It is removed when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    // Points to the process-wide singleton, which this class does not own. Every test goes through
    // it, so values carry over unless init resets them.
    PelkoSettings *s = nullptr;
};

void TestDlgPelkoVerhalten::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set before PelkoSettings::instance() is first called, so any QSettings opened afterwards
    // uses the temporary folder. Both formats are redirected, so the store ends up there whichever
    // format it uses.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    s = PelkoSettings::instance();
}

// The settings store writes what is still pending when the process ends, after the temporary
// folder has gone, and would make the folder anew; written now, it leaves nothing behind.
void TestDlgPelkoVerhalten::cleanupTestCase()
{
    PelkoSettings::instance()->sync();
}

void TestDlgPelkoVerhalten::init()
{
    // The first clear starts from defaults, and applyConfig then loads the server rates and the
    // rate date into the store.
    raw().clear();
    TavrinConfig config;
    config.setKursDatum(QDate(2024, 5, 6));
    config.setKurs(QStringLiteral("USD"), 1.0843);
    config.setKurs(QStringLiteral("CHF"), 0.9612);
    s->applyConfig(config);
    // Clears again so nothing applyConfig may have written to disk stays behind. The rates still
    // show in the dialog afterwards, so the store keeps them apart from these keys.
    raw().clear();
    // German is the baseline language: the expected titles, labels and decimal commas below are
    // German.
    s->setSprache(QStringLiteral("de_DE"));
}

void TestDlgPelkoVerhalten::showsStoredSwitchesAndServerRates()
{
    s->setVerkaufspreise(false);
    s->setBestaende(true);
    s->setLieferscheineInBestelltstatus(true);
    s->setBestellreiterTextVorschlag(false);
    s->setSprache(QStringLiteral("pl_PL"));
    s->setZusatzWaehrungAnzeigen(true);
    s->setZusatzWaehrung(QStringLiteral("USD"), 1.0843);

    DlgPelkoVerhalten dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Verhaltenseinstellungen"));
    // The dialog opens at a fixed size of 518 by 425.
    QCOMPARE(dialog.size(), QSize(518, 425));
    QVERIFY(!child<QCheckBox>(&dialog, "Check_verkaufspreise")->isChecked());
    QVERIFY(child<QCheckBox>(&dialog, "Check_bestaende")->isChecked());
    QVERIFY(child<QCheckBox>(&dialog, "Check_lieferscheine_in_bestelltstatus")->isChecked());
    QVERIFY(!child<QCheckBox>(&dialog, "Check_bestellreiter_vorschlag")->isChecked());

    auto *sprache = child<QComboBox>(&dialog, "Combo_sprache");
    // Eight languages in a fixed order, each paired by index with the locale code in itemValues,
    // and the current entry follows the stored "pl_PL".
    QCOMPARE(itemTexts(sprache), (QStringList{"Čeština", "Deutsch", "English", "Français",
                                              "Lithuanian", "Polski", "Русский язык", "日本語"}));
    QCOMPARE(itemValues(sprache),
             (QStringList{"cs_CZ", "de_DE", "en_US", "fr_FR", "lt_LT", "pl_PL", "ru_RU", "ja_JP"}));
    QCOMPARE(sprache->currentText(), QStringLiteral("Polski"));

    auto *waehrung = child<QComboBox>(&dialog, "Combo_waehrung");
    // "Manuell" always comes first, followed by the server currencies in code order: CHF comes
    // before USD even though init set USD first.
    QCOMPARE(itemTexts(waehrung), (QStringList{"Manuell", "CHF", "USD"}));
    QCOMPARE(itemValues(waehrung), (QStringList{"¤", "CHF", "USD"}));
    QCOMPARE(waehrung->currentText(), QStringLiteral("USD"));
    QVERIFY(child<QCheckBox>(&dialog, "Check_waehrung")->isChecked());
    QVERIFY(waehrung->isEnabled());
    auto *kurs = child<QLineEdit>(&dialog, "Lineed_kurs");
    // A server currency's rate is shown with the locale's decimal separator and cannot be edited,
    // since it comes from the configuration.
    QCOMPARE(kurs->text(), QStringLiteral("1,0843"));
    QVERIFY(kurs->isReadOnly());
    auto *datum = child<QLabel>(&dialog, "Lblv_kursdatum");
    // The label joins a fixed German text with the configuration's rate date in dd.MM.yyyy form.
    QCOMPARE(datum->text(), QStringLiteral("Währungskurs vom 06.05.2024"));
    QVERIFY(!datum->isHidden());
    QVERIFY(!child<QLabel>(&dialog, "Lblf_kurshinweis")->isHidden());
}

void TestDlgPelkoVerhalten::okWritesSwitches()
{
    DlgPelkoVerhalten dialog;
    // Defaults: prices and stock on, the other two off, no extra currency.
    QVERIFY(child<QCheckBox>(&dialog, "Check_verkaufspreise")->isChecked());
    QVERIFY(!child<QCheckBox>(&dialog, "Check_waehrung")->isChecked());
    QVERIFY(!child<QComboBox>(&dialog, "Combo_waehrung")->isEnabled());
    QVERIFY(!child<QLineEdit>(&dialog, "Lineed_kurs")->isEnabled());

    child<QCheckBox>(&dialog, "Check_verkaufspreise")->setChecked(false);
    child<QCheckBox>(&dialog, "Check_bestaende")->setChecked(false);
    child<QCheckBox>(&dialog, "Check_lieferscheine_in_bestelltstatus")->setChecked(true);
    child<QCheckBox>(&dialog, "Check_bestellreiter_vorschlag")->setChecked(true);
    child<QCheckBox>(&dialog, "Check_waehrung")->setChecked(true);
    choose(dialog, QStringLiteral("CHF"));

    // No message box is expected: with the language unchanged at "de_DE", pressing OK must not ask
    // anything, and allAnswered confirms that none was left pending.
    DialogAnswerer noBox;
    child<QPushButton>(&dialog, "But_ok")->click();
    QVERIFY(noBox.allAnswered());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!s->verkaufspreise());
    QVERIFY(!s->bestaende());
    QVERIFY(s->lieferscheineInBestelltstatus());
    QVERIFY(s->bestellreiterTextVorschlag());
    QVERIFY(s->zusatzWaehrungAnzeigen());
    QCOMPARE(s->zusatzWaehrung(), QStringLiteral("CHF"));
    // The stored rate for a server currency is the configuration's CHF rate, 0.9612, taken over
    // when the currency is chosen.
    QCOMPARE(s->zusatzWaehrungsKurs(), 0.9612);
    QCOMPARE(s->sprache(), QStringLiteral("de_DE"));
}

void TestDlgPelkoVerhalten::languageChange_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("notice");

    // An unknown stored code cannot be matched, so the combo falls back to "Deutsch". OK then
    // writes "de_DE", which differs from the stored "xx_XX", and the restart notice appears.
    QTest::addRow("unknown language shows Deutsch and writes de_DE")
        << "xx_XX" << QString() << "Deutsch" << true;
    QTest::addRow("other language") << "de_DE"
                                    << "English"
                                    << "Deutsch" << true;
    QTest::addRow("same language") << "fr_FR" << QString() << "Français" << false;
}

void TestDlgPelkoVerhalten::languageChange()
{
    QFETCH(QString, stored);
    QFETCH(QString, chosen);
    QFETCH(QString, shown);
    QFETCH(bool, notice);

    // The stored language decides which entry the freshly built dialog starts on. A null "chosen"
    // leaves that entry as it is.
    s->setSprache(stored);
    DlgPelkoVerhalten dialog;
    auto *sprache = child<QComboBox>(&dialog, "Combo_sprache");
    QCOMPARE(sprache->currentText(), shown);
    if (!chosen.isNull())
        sprache->setCurrentText(chosen);
    // Read before OK, so the check after the click shows that exactly the selected entry's code
    // was stored.
    const QString value = sprache->currentData().toString();

    DialogAnswerer answers;
    if (notice)
        answers.expectMessageBox(0);
    child<QPushButton>(&dialog, "But_ok")->click();
    QVERIFY(answers.allAnswered());
    if (notice) {
        QCOMPARE(answers.lastIcon(), QMessageBox::Information);
        QCOMPARE(answers.lastText(), QStringLiteral("Tavrin pelko muss neu gestartet werden, "
                                                    "damit die Spracheinstellungen aktiviert "
                                                    "werden."));
    }
    // In each case the store ends up with the code of the entry shown when OK was pressed, whether
    // or not a notice appeared.
    QCOMPARE(s->sprache(), value);
}

void TestDlgPelkoVerhalten::manualRateFieldEditable()
{
    s->setZusatzWaehrungAnzeigen(true);
    s->setZusatzWaehrung(QStringLiteral("CHF"), 0.9612);
    DlgPelkoVerhalten dialog;
    // The focus check below only holds for a window that is shown, so the test waits until it is
    // exposed.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *kurs = child<QLineEdit>(&dialog, "Lineed_kurs");

    // Switching from CHF to "Manuell" while no manual rate is stored (the stored code is CHF)
    // empties the rate to "0", makes it editable, focuses it and hides the date and hint, since a
    // hand-entered rate has no server date.
    choose(dialog, QStringLiteral("¤"));
    QVERIFY(!kurs->isReadOnly());
    QCOMPARE(dialog.focusWidget(), kurs);
    QCOMPARE(kurs->text(), QStringLiteral("0"));
    QVERIFY(child<QLabel>(&dialog, "Lblv_kursdatum")->isHidden());
    QVERIFY(child<QLabel>(&dialog, "Lblf_kurshinweis")->isHidden());
}

void TestDlgPelkoVerhalten::storedManualRateShown()
{
    s->setZusatzWaehrungAnzeigen(true);
    // Storing "¤" as the code stands for a hand-entered rate. The dialog then opens on "Manuell"
    // with 2.5 shown as "2,5" and editable, and OK writes it back unchanged.
    s->setZusatzWaehrung(QStringLiteral("¤"), 2.5);
    DlgPelkoVerhalten dialog;
    QCOMPARE(child<QComboBox>(&dialog, "Combo_waehrung")->currentText(), QStringLiteral("Manuell"));
    auto *kurs = child<QLineEdit>(&dialog, "Lineed_kurs");
    QCOMPARE(kurs->text(), QStringLiteral("2,5"));
    QVERIFY(!kurs->isReadOnly());

    child<QPushButton>(&dialog, "But_ok")->click();
    QCOMPARE(s->zusatzWaehrung(), QStringLiteral("¤"));
    QCOMPARE(s->zusatzWaehrungsKurs(), 2.5);
}

void TestDlgPelkoVerhalten::serverCurrencyShownReadOnly()
{
    s->setZusatzWaehrungAnzeigen(true);
    s->setZusatzWaehrung(QStringLiteral("¤"), 2.5);
    DlgPelkoVerhalten dialog;
    // Picking a server currency replaces the shown manual rate with the server rate while the
    // store still holds the manual one.
    choose(dialog, QStringLiteral("USD"));
    auto *kurs = child<QLineEdit>(&dialog, "Lineed_kurs");
    QCOMPARE(kurs->text(), QStringLiteral("1,0843"));
    QVERIFY(kurs->isReadOnly());
    QVERIFY(!child<QLabel>(&dialog, "Lblv_kursdatum")->isHidden());
    QVERIFY(!child<QLabel>(&dialog, "Lblf_kurshinweis")->isHidden());
    // Back at "Manuell", the hand-entered rate that is still stored shows again.
    choose(dialog, QStringLiteral("¤"));
    QCOMPARE(kurs->text(), QStringLiteral("2,5"));
}

// Choosing a currency or typing a rate changes nothing in the store until "OK"; "OK" stores
// the rate exactly as it is (a stored or server rate is not cut to the digits of a text).
void TestDlgPelkoVerhalten::rateStoredOnlyByOk_data()
{
    QTest::addColumn<QString>("storedCode");
    QTest::addColumn<double>("storedRate");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("typed"); // null: nothing typed
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("rate");

    QTest::addRow("server currency, cancelled")
        << "¤" << 2.5 << "USD" << QString() << false << "¤" << 2.5;
    QTest::addRow("server currency, OK")
        << "¤" << 2.5 << "USD" << QString() << true << "USD" << 1.0843;
    QTest::addRow("typed rate, cancelled") << "CHF" << 0.9612 << "¤"
                                           << "1,25" << false << "CHF" << 0.9612;
    QTest::addRow("typed rate, OK") << "CHF" << 0.9612 << "¤"
                                    << "1,25" << true << "¤" << 1.25;
    QTest::addRow("emptied field reads as 0") << "¤" << 2.5 << "¤"
                                              << "" << true << "¤" << 0.0;
    QTest::addRow("stored rate with five decimals kept")
        << "¤" << 25.10512 << "¤" << QString() << true << "¤" << 25.10512;
    QTest::addRow("stored rate with more digits kept")
        << "¤" << 1234.123456789 << "¤" << QString() << true << "¤" << 1234.123456789;
}

void TestDlgPelkoVerhalten::rateStoredOnlyByOk()
{
    QFETCH(QString, storedCode);
    QFETCH(double, storedRate);
    QFETCH(QString, chosen);
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QString, code);
    QFETCH(double, rate);

    // Each row first stores a currency and rate, so the test can prove that nothing reaches the
    // store before the closing button is pressed.
    s->setZusatzWaehrungAnzeigen(true);
    s->setZusatzWaehrung(storedCode, storedRate);
    DlgPelkoVerhalten dialog;
    choose(dialog, chosen);
    if (!typed.isNull()) {
        auto *kurs = child<QLineEdit>(&dialog, "Lineed_kurs");
        // Select-all then Delete empties the field even when "typed" is empty. In the "emptied
        // field reads as 0" row, OK then stores 0.0 under "¤".
        kurs->selectAll();
        QTest::keyClick(kurs, Qt::Key_Delete);
        QTest::keyClicks(kurs, typed);
        QCOMPARE(kurs->text(), typed);
    }
    // Store untouched so far: choosing and typing only change widgets.
    QCOMPARE(s->zusatzWaehrung(), storedCode);
    QCOMPARE(s->zusatzWaehrungsKurs(), storedRate);

    // Example "typed rate, OK": CHF 0.9612 stored, "Manuell" chosen, "1,25" typed, OK stores "¤"
    // and 1.25. The cancelled row keeps CHF and 0.9612.
    child<QPushButton>(&dialog, ok ? "But_ok" : "But_abbrechen")->click();
    QCOMPARE(dialog.result(), int(ok ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(s->zusatzWaehrung(), code);
    QCOMPARE(s->zusatzWaehrungsKurs(), rate);
}

void TestDlgPelkoVerhalten::withoutRateDateTheDateAndHintAreHidden()
{
    // No rate date is set here, and applyConfig replaces the date that init supplied.
    TavrinConfig config;
    config.setKurs(QStringLiteral("USD"), 1.0843);
    s->applyConfig(config);
    s->setZusatzWaehrungAnzeigen(true);
    s->setZusatzWaehrung(QStringLiteral("USD"), 1.0843);

    DlgPelkoVerhalten dialog;
    QVERIFY(child<QLabel>(&dialog, "Lblv_kursdatum")->isHidden());
    QVERIFY(child<QLabel>(&dialog, "Lblf_kurshinweis")->isHidden());
    // Switching away and back runs the dialog's selection-change path, which must also keep the
    // date and hint hidden, not only the setup when the dialog is built.
    choose(dialog, QStringLiteral("¤"));
    choose(dialog, QStringLiteral("USD"));
    QVERIFY(child<QLabel>(&dialog, "Lblv_kursdatum")->isHidden());
    QVERIFY(child<QLabel>(&dialog, "Lblf_kurshinweis")->isHidden());
}

void TestDlgPelkoVerhalten::untickingCurrencyKeepsValues()
{
    s->setZusatzWaehrungAnzeigen(true);
    s->setZusatzWaehrung(QStringLiteral("CHF"), 0.9612);
    DlgPelkoVerhalten dialog;
    auto *check = child<QCheckBox>(&dialog, "Check_waehrung");
    // click() unticks the box the way a mouse click would, sending the same signals a user
    // triggers.
    check->click();
    QVERIFY(!check->isChecked());
    auto *combo = child<QComboBox>(&dialog, "Combo_waehrung");
    auto *kurs = child<QLineEdit>(&dialog, "Lineed_kurs");
    // Unticking disables the combo, the rate field and both rate labels, but leaves their contents
    // as they were.
    for (QWidget *widget :
         std::initializer_list<QWidget *>{combo, kurs, child<QLabel>(&dialog, "Lblf_kurs"),
                                          child<QLabel>(&dialog, "Lblv_kursdatum")})
        QVERIFY(!widget->isEnabled());
    QCOMPARE(combo->currentText(), QStringLiteral("CHF"));
    QCOMPARE(kurs->text(), QStringLiteral("0,9612"));

    child<QPushButton>(&dialog, "But_ok")->click();
    // OK stores only the switch as off. The currency code and rate stay, so ticking the box again
    // brings them back.
    QVERIFY(!s->zusatzWaehrungAnzeigen());
    QCOMPARE(s->zusatzWaehrung(), QStringLiteral("CHF"));
    QCOMPARE(s->zusatzWaehrungsKurs(), 0.9612);
}

// The rate field under the interface language (Sprache) and the system's number format:
// what the user sees is what is stored on "OK".
void TestDlgPelkoVerhalten::rateField_data()
{
    QTest::addColumn<QString>("sprache");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("stored");

    const QString de = QStringLiteral("de_DE");
    const QString en = QStringLiteral("en_US");
    // Each row sets the interface language, the default locale standing in for the system's number
    // format, the keys typed, the text the field accepts and the value stored on OK.
    QTest::addRow("decimal comma") << de << de << "25,105"
                                   << "25,105" << 25.105;
    QTest::addRow("decimal point under German") << de << de << "2.5"
                                                << "2.5" << 2.5;
    QTest::addRow("German interface on an English system") << de << en << "1,5"
                                                           << "1,5" << 1.5;
    QTest::addRow("English interface") << en << de << "2.5"
                                       << "2.5" << 2.5;
    QTest::addRow("comma under an English interface") << en << en << "1,5"
                                                      << "1,5" << 1.5;
    QTest::addRow("Swiss system") << de << "de_CH"
                                  << "0,96"
                                  << "0,96" << 0.96;
    QTest::addRow("C locale system") << de << "C"
                                     << "7,5"
                                     << "7,5" << 7.5;
    // Keystrokes past the fifth decimal are refused, so "1,1234567" stays "1,12345".
    QTest::addRow("five decimals at most") << de << de << "1,1234567"
                                           << "1,12345" << 1.12345;
    // At most four digits before the separator: the "5" and "6" of "123456" are dropped.
    QTest::addRow("four digits at most") << de << de << "123456"
                                         << "1234" << 1234.0;
    // "9999,5" stops at "9999," because any non-zero decimal would exceed 9999, and the trailing
    // separator is read as 9999.
    QTest::addRow("nothing above 9999") << de << de << "9999,5"
                                        << "9999," << 9999.0;
    QTest::addRow("9999 with zero decimals") << de << de << "9999,00"
                                             << "9999,00" << 9999.0;
    QTest::addRow("just below 9999") << de << de << "9998,99999"
                                     << "9998,99999" << 9998.99999;
    // Letters are dropped as they are typed, leaving "1,5".
    QTest::addRow("no letters") << de << de << "1a,5b"
                                << "1,5" << 1.5;
    // The minus sign is refused, so only positive rates can be entered.
    QTest::addRow("no sign") << de << de << "-2"
                             << "2" << 2.0;
}

void TestDlgPelkoVerhalten::rateField()
{
    QFETCH(QString, sprache);
    QFETCH(QString, system);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(double, stored);

    // The locale is changed for this row only. The scope guard restores it even when a QCOMPARE
    // leaves the function early on failure.
    QLocale::setDefault(QLocale(system));
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
    s->setSprache(sprache);
    s->setZusatzWaehrungAnzeigen(true);
    // A stored manual rate of 0 opens the dialog on "Manuell" with an editable field showing "0",
    // which selectAll lets the typed keys replace.
    s->setZusatzWaehrung(QStringLiteral("¤"), 0.0);
    DlgPelkoVerhalten dialog;
    auto *kurs = child<QLineEdit>(&dialog, "Lineed_kurs");
    kurs->selectAll();
    QTest::keyClicks(kurs, typed);
    QCOMPARE(kurs->text(), shown);
    DialogAnswerer noBox;
    child<QPushButton>(&dialog, "But_ok")->click();
    QVERIFY(noBox.allAnswered());
    // Whatever separator was typed, under either language or system format, the value read on OK
    // matches the text shown, for example "25,105" giving 25.105.
    QCOMPARE(s->zusatzWaehrungsKurs(), stored);
}

// Provides main(), creating the application object that the widgets need and running every private
// slot in order of declaration.
QTEST_MAIN(TestDlgPelkoVerhalten)
#include "tst_dlgpelkoverhalten.moc"
