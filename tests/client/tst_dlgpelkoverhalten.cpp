#include "DialogAnswerer.h"
#include "DlgPelkoVerhalten.h"
#include "PelkoSettings.h"
#include "TavrinConfig.h"
#include "TestHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList itemTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

QStringList itemValues(const QComboBox *combo)
{
    QStringList values;
    for (int i = 0; i < combo->count(); ++i)
        values.append(combo->itemData(i).toString());
    return values;
}

void choose(const DlgPelkoVerhalten &dialog, const QString &code)
{
    auto *combo = child<QComboBox>(&dialog, "Combo_waehrung");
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
    void manualRateStoredAtOnceEvenWhenCancelled();
    void storedManualRateShown();
    void serverCurrencyShownReadOnlyAndStoredAtOnce();
    void withoutRateDateTheDateAndHintAreHidden();
    void untickingCurrencyKeepsValues();
    void rateField_data();
    void rateField();

private:
    QSettings raw() const
    {
        return QSettings(QStringLiteral("Orvanta"), QStringLiteral("TavrinPelko"));
    }

    QTemporaryDir m_dir;
    PelkoSettings *s = nullptr;
};

void TestDlgPelkoVerhalten::initTestCase()
{
    QVERIFY(m_dir.isValid());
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
    raw().clear();
    TavrinConfig config;
    config.setKursDatum(QDate(2024, 5, 6));
    config.setKurs(QStringLiteral("USD"), 1.0843);
    config.setKurs(QStringLiteral("CHF"), 0.9612);
    s->applyConfig(config);
    raw().clear();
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
    QCOMPARE(dialog.size(), QSize(518, 425));
    QVERIFY(!child<QCheckBox>(&dialog, "Check_verkaufspreise")->isChecked());
    QVERIFY(child<QCheckBox>(&dialog, "Check_bestaende")->isChecked());
    QVERIFY(child<QCheckBox>(&dialog, "Check_lieferscheine_in_bestelltstatus")->isChecked());
    QVERIFY(!child<QCheckBox>(&dialog, "Check_bestellreiter_vorschlag")->isChecked());

    auto *sprache = child<QComboBox>(&dialog, "Combo_sprache");
    QCOMPARE(itemTexts(sprache), (QStringList{"Čeština", "Deutsch", "English", "Français",
                                              "Lithuanian", "Polski", "Русский язык", "日本語"}));
    QCOMPARE(itemValues(sprache),
             (QStringList{"cs_CZ", "de_DE", "en_US", "fr_FR", "lt_LT", "pl_PL", "ru_RU", "ja_JP"}));
    QCOMPARE(sprache->currentText(), QStringLiteral("Polski"));

    auto *waehrung = child<QComboBox>(&dialog, "Combo_waehrung");
    QCOMPARE(itemTexts(waehrung), (QStringList{"Manuell", "CHF", "USD"}));
    QCOMPARE(itemValues(waehrung), (QStringList{"¤", "CHF", "USD"}));
    QCOMPARE(waehrung->currentText(), QStringLiteral("USD"));
    QVERIFY(child<QCheckBox>(&dialog, "Check_waehrung")->isChecked());
    QVERIFY(waehrung->isEnabled());
    auto *kurs = child<QLineEdit>(&dialog, "Lineed_kurs");
    QCOMPARE(kurs->text(), QStringLiteral("1,0843"));
    QVERIFY(kurs->isReadOnly());
    auto *datum = child<QLabel>(&dialog, "Lblv_kursdatum");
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
    QCOMPARE(s->zusatzWaehrungsKurs(), 0.9612);
    QCOMPARE(s->sprache(), QStringLiteral("de_DE"));
}

void TestDlgPelkoVerhalten::languageChange_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("notice");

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

    s->setSprache(stored);
    DlgPelkoVerhalten dialog;
    auto *sprache = child<QComboBox>(&dialog, "Combo_sprache");
    QCOMPARE(sprache->currentText(), shown);
    if (!chosen.isNull())
        sprache->setCurrentText(chosen);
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
    QCOMPARE(s->sprache(), value);
}

void TestDlgPelkoVerhalten::manualRateStoredAtOnceEvenWhenCancelled()
{
    s->setZusatzWaehrungAnzeigen(true);
    s->setZusatzWaehrung(QStringLiteral("CHF"), 0.9612);
    DlgPelkoVerhalten dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *kurs = child<QLineEdit>(&dialog, "Lineed_kurs");

    choose(dialog, QStringLiteral("¤"));
    QVERIFY(!kurs->isReadOnly());
    QCOMPARE(dialog.focusWidget(), kurs);
    QCOMPARE(kurs->text(), QStringLiteral("0"));
    QVERIFY(child<QLabel>(&dialog, "Lblv_kursdatum")->isHidden());
    QVERIFY(child<QLabel>(&dialog, "Lblf_kurshinweis")->isHidden());
    // Looking at "Manuell" without a rate changes nothing yet.
    QCOMPARE(s->zusatzWaehrung(), QStringLiteral("CHF"));
    QCOMPARE(s->zusatzWaehrungsKurs(), 0.9612);

    kurs->selectAll();
    QTest::keyClicks(kurs, QStringLiteral("1,25"));
    QCOMPARE(kurs->text(), QStringLiteral("1,25"));
    QCOMPARE(s->zusatzWaehrung(), QStringLiteral("¤"));
    QCOMPARE(s->zusatzWaehrungsKurs(), 1.25);

    child<QPushButton>(&dialog, "But_abbrechen")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(s->zusatzWaehrung(), QStringLiteral("¤"));
    QCOMPARE(s->zusatzWaehrungsKurs(), 1.25);

    // An emptied field reads as 0.
    DlgPelkoVerhalten again;
    auto *field = child<QLineEdit>(&again, "Lineed_kurs");
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QCOMPARE(field->text(), QString());
    QCOMPARE(s->zusatzWaehrungsKurs(), 0.0);
}

void TestDlgPelkoVerhalten::storedManualRateShown()
{
    s->setZusatzWaehrungAnzeigen(true);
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

void TestDlgPelkoVerhalten::serverCurrencyShownReadOnlyAndStoredAtOnce()
{
    s->setZusatzWaehrungAnzeigen(true);
    s->setZusatzWaehrung(QStringLiteral("¤"), 2.5);
    DlgPelkoVerhalten dialog;
    choose(dialog, QStringLiteral("USD"));
    auto *kurs = child<QLineEdit>(&dialog, "Lineed_kurs");
    QCOMPARE(kurs->text(), QStringLiteral("1,0843"));
    QVERIFY(kurs->isReadOnly());
    QVERIFY(!child<QLabel>(&dialog, "Lblv_kursdatum")->isHidden());
    QVERIFY(!child<QLabel>(&dialog, "Lblf_kurshinweis")->isHidden());
    QCOMPARE(s->zusatzWaehrung(), QStringLiteral("USD"));
    QCOMPARE(s->zusatzWaehrungsKurs(), 1.0843);

    dialog.reject();
    QCOMPARE(s->zusatzWaehrung(), QStringLiteral("USD"));
    // Going back to "Manuell" shows the hand-entered rate no longer (it was replaced).
    DlgPelkoVerhalten again;
    choose(again, QStringLiteral("¤"));
    QCOMPARE(child<QLineEdit>(&again, "Lineed_kurs")->text(), QStringLiteral("0"));
    QCOMPARE(s->zusatzWaehrung(), QStringLiteral("USD"));
}

void TestDlgPelkoVerhalten::withoutRateDateTheDateAndHintAreHidden()
{
    TavrinConfig config;
    config.setKurs(QStringLiteral("USD"), 1.0843);
    s->applyConfig(config);
    s->setZusatzWaehrungAnzeigen(true);
    s->setZusatzWaehrung(QStringLiteral("USD"), 1.0843);

    DlgPelkoVerhalten dialog;
    QVERIFY(child<QLabel>(&dialog, "Lblv_kursdatum")->isHidden());
    QVERIFY(child<QLabel>(&dialog, "Lblf_kurshinweis")->isHidden());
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
    check->click();
    QVERIFY(!check->isChecked());
    auto *combo = child<QComboBox>(&dialog, "Combo_waehrung");
    auto *kurs = child<QLineEdit>(&dialog, "Lineed_kurs");
    for (QWidget *widget :
         std::initializer_list<QWidget *>{combo, kurs, child<QLabel>(&dialog, "Lblf_kurs"),
                                          child<QLabel>(&dialog, "Lblv_kursdatum")})
        QVERIFY(!widget->isEnabled());
    QCOMPARE(combo->currentText(), QStringLiteral("CHF"));
    QCOMPARE(kurs->text(), QStringLiteral("0,9612"));

    child<QPushButton>(&dialog, "But_ok")->click();
    QVERIFY(!s->zusatzWaehrungAnzeigen());
    QCOMPARE(s->zusatzWaehrung(), QStringLiteral("CHF"));
    QCOMPARE(s->zusatzWaehrungsKurs(), 0.9612);
}

void TestDlgPelkoVerhalten::rateField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("stored");

    QTest::addRow("decimal comma") << "25,105"
                                   << "25,105" << 25.105;
    QTest::addRow("five decimals at most") << "1,1234567"
                                           << "1,12345" << 1.12345;
    QTest::addRow("four digits at most") << "123456"
                                         << "1234" << 1234.0;
    QTest::addRow("no letters") << "1a,5b"
                                << "1,5" << 1.5;
    QTest::addRow("no sign") << "-2"
                             << "2" << 2.0;
    QTest::addRow("no grouping") << "1.000"
                                 << "1000" << 1000.0;
}

void TestDlgPelkoVerhalten::rateField()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(double, stored);

    s->setZusatzWaehrungAnzeigen(true);
    s->setZusatzWaehrung(QStringLiteral("¤"), 0.0);
    DlgPelkoVerhalten dialog;
    auto *kurs = child<QLineEdit>(&dialog, "Lineed_kurs");
    kurs->selectAll();
    QTest::keyClicks(kurs, typed);
    QCOMPARE(kurs->text(), shown);
    QCOMPARE(s->zusatzWaehrungsKurs(), stored);
}

QTEST_MAIN(TestDlgPelkoVerhalten)
#include "tst_dlgpelkoverhalten.moc"
