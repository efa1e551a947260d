/*
 * Exercises DlgCSVImport as a user would, through child widgets found by object name. Tests set
 * the path text and pick entries in the choice boxes in row 0 of the left and right OVTable, then
 * check the preview, the OK button, the stored settings and the DateiCSV returned by reader().
 * Each test opens a fresh dialog offering the four targets in Targets, and cleanup destroys it
 * after the test. Changing a path text alone reloads the preview. The right table appears only
 * after the second-file check box is on, and a join exists only when one target is assigned in
 * both tables.
 */
#include "DialogAnswerer.h"
#include "DlgCSVImport.h"
#include "OVItemTableModel.h"
#include "OVTable.h"
#include "OVTableItemDelegate.h"
#include "TestHelpers.h"
#include "WidCSVImport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The CSV import dialog as the article request uses it: choosing files, assigning columns
// to targets in the choice rows, the join of a second file, the stored settings, and the
// reader it hands over.
class TestDlgCSVImport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layoutAndMissingFile();
    void reassigningATargetFreesItsOldColumn();
    void readerFollowsTheMapping();
    void joinByCommonTarget();
    void secondFileWithoutCommonTargetGivesNoJoin();
    void shortFileEmptiesTheRemainingRows();
    void settingsRoundTrip();
    void refusedSettingsLeaveDefaults();
    void searchButtonUsesTheFileChooser();
    void encodingAndProblemsAreShown();

private:
    QString write(const QString &name, const QByteArray &bytes);
    void openDialog();
    // Chooses the target (by its list position, 0 = IGNORIEREN) in the choice box of the
    // column, as the user does.
    void choose(OVTable *table, int column, int position);
    QComboBox *choiceBox(OVTable *table, int column) const;
    QColor background(OVTable *table, int column) const;
    void setSecondFile(const QString &path);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DlgCSVImport> m_dialog;
    OVTable *m_links = nullptr;
    OVTable *m_rechts = nullptr;
};

namespace {

// The values match the ids in Targets and the id attributes in stored settings, so id="3" in
// searchButtonUsesTheFileChooser selects Menge.
enum Target { ArtikelnummerId = 0, HerstellerId = 1, EanId = 2, MengeId = 3 };

const QList<CSVImportZiel> Targets = {{ArtikelnummerId, "Artikelnummer"},
                                      {HerstellerId, "Hersteller"},
                                      {EanId, "EAN-Code"},
                                      {MengeId, "Menge"}};

// List positions in the choice boxes: IGNORIEREN first.
int position(Target target)
{
    // This holds only while the ids equal the positions in Targets: MengeId 3 gives position 4,
    // which the layout test reads as "Menge".
    return int(target) + 1;
}

// Assigned columns show this colour in the choice row; unassigned ones stay white.
const QColor LightBlue(177, 221, 255);

} // namespace

void TestDlgCSVImport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestDlgCSVImport::cleanup()
{
    // Destroying the dialog also destroys both tables, so m_links and m_rechts are not valid again
    // until the next openDialog.
    m_dialog.reset();
}

QString TestDlgCSVImport::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test file %s", qPrintable(path));
    return path;
}

void TestDlgCSVImport::openDialog()
{
    m_dialog = std::make_unique<DlgCSVImport>(Targets);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    // The tables are looked up only after the window is exposed, and each test depends on finding
    // both.
    m_links = child<OVTable>(m_dialog.get(), "Tab_links");
    m_rechts = child<OVTable>(m_dialog.get(), "Tab_rechts");
    QVERIFY(m_links && m_rechts);
}

QComboBox *TestDlgCSVImport::choiceBox(OVTable *table, int column) const
{
    // The choice boxes sit as index widgets in row 0, so preview text starts at row 1, as in
    // text(1, 0).
    return qobject_cast<QComboBox *>(table->indexWidget(table->itemModel()->index(0, column)));
}

void TestDlgCSVImport::choose(OVTable *table, int column, int position)
{
    QComboBox *box = choiceBox(table, column);
    QVERIFY2(box, "no choice box in the column");
    // setCurrentIndex emits the same change signal as a user's pick, so the dialog reacts as it
    // would to a click.
    box->setCurrentIndex(position);
}

QColor TestDlgCSVImport::background(OVTable *table, int column) const
{
    return table->itemModel()->index(0, column).data(Qt::BackgroundRole).value<QColor>();
}

void TestDlgCSVImport::setSecondFile(const QString &path)
{
    auto *check = child<QCheckBox>(m_dialog.get(), "Check_zweite_datei");
    // The box is clicked rather than set, so the dialog's click handling runs. It is only clicked
    // when unchecked, because a second click would switch the second file off.
    if (!check->isChecked())
        check->click();
    child<QLineEdit>(m_dialog.get(), "Lineed_quelldatei_zwei")->setText(path);
}

void TestDlgCSVImport::layoutAndMissingFile()
{
    openDialog();
    QCOMPARE(m_dialog->windowTitle(), QString("CSV-Import"));
    auto *ok = child<QPushButton>(m_dialog.get(), "But_uebernehmen");
    // OK stays off until at least one target is assigned.
    QVERIFY(!ok->isEnabled());
    QVERIFY(child<WidCSVImport>(m_dialog.get(), "CSVImport"));
    QVERIFY(!child<QWidget>(m_dialog.get(), "Frame")->isVisible());
    QVERIFY(!m_rechts->isVisible());
    QCOMPARE(child<QComboBox>(m_dialog.get(), "Combo_trennzeichen")->currentText(),
             QString("Semikolon"));
    QCOMPARE(child<QSpinBox>(m_dialog.get(), "SpinBox_zeilenbeginn")->suffix(), QString(". Zeile"));

    // Without an existing first file the inputs are off and the preview is empty.
    auto *path = child<QLineEdit>(m_dialog.get(), "Lineed_quelldatei");
    path->setText(m_dir->filePath("fehlt.csv"));
    // The separator box is disabled while the first file does not exist, and the preview has no
    // columns.
    QVERIFY(!child<QComboBox>(m_dialog.get(), "Combo_trennzeichen")->isEnabled());
    QCOMPARE(m_links->columnCount(), 0);
    path->setText(write("a.csv", "A1;2\n"));
    QVERIFY(child<QComboBox>(m_dialog.get(), "Combo_trennzeichen")->isEnabled());
    QCOMPARE(m_links->columnCount(), 2);
    // The preview holds PreviewRecords records plus the choice row.
    QCOMPARE(m_links->rowCount(), WidCSVImport::PreviewRecords + 1);
    QCOMPARE(choiceBox(m_links, 1)->itemText(0), QString("IGNORIEREN"));
    QCOMPARE(choiceBox(m_links, 1)->itemText(4), QString("Menge"));

    choose(m_links, 0, position(ArtikelnummerId));
    QVERIFY(ok->isEnabled());
    // Position 0 is IGNORIEREN; removing the only assignment turns OK off again and resets the
    // colour.
    choose(m_links, 0, 0);
    QVERIFY(!ok->isEnabled());
    QCOMPARE(background(m_links, 0), QColor(Qt::white));
}

void TestDlgCSVImport::reassigningATargetFreesItsOldColumn()
{
    openDialog();
    child<QLineEdit>(m_dialog.get(), "Lineed_quelldatei")->setText(write("a.csv", "A1;x;2\n"));
    choose(m_links, 0, position(MengeId));
    QCOMPARE(background(m_links, 0), LightBlue);
    // A target belongs to one column at a time, so assigning Menge to column 2 sets column 0 back
    // to IGNORIEREN. leftMapping then maps target id 3 to column 2.
    choose(m_links, 2, position(MengeId));

    QCOMPARE(m_links->choiceIndex(0, 0), -1);
    QCOMPARE(choiceBox(m_links, 0)->currentText(), QString("IGNORIEREN"));
    QCOMPARE(background(m_links, 0), QColor(Qt::white));
    QCOMPARE(m_links->choiceIndex(0, 2), int(MengeId));
    QCOMPARE(background(m_links, 2), LightBlue);
    QCOMPARE(m_dialog->importWidget()->leftMapping(), (QMap<int, int>{{MengeId, 2}}));
}

void TestDlgCSVImport::readerFollowsTheMapping()
{
    openDialog();
    const QString path = write("a.csv", "Nr;EAN;Menge\n'A1';4006;2\n'B2';;5\n");
    child<QLineEdit>(m_dialog.get(), "Lineed_quelldatei")->setText(path);
    child<QLineEdit>(m_dialog.get(), "Lineed_begrenzungszeichen")->setText("'");
    // The spin box counts from 1 with the suffix ". Zeile", so 2 skips the header. The quote
    // setting makes row 1 show A1 without quotes.
    child<QSpinBox>(m_dialog.get(), "SpinBox_zeilenbeginn")->setValue(2);
    QCOMPARE(m_links->text(1, 0), QString("A1"));
    choose(m_links, 0, position(ArtikelnummerId));
    choose(m_links, 2, position(MengeId));

    DateiCSV *reader = m_dialog->reader();
    QVERIFY(reader->open());
    QCOMPARE(reader->next(), DateiBase::Ergebnis::Datensatz);
    QCOMPARE(reader->valueFor(ArtikelnummerId), QString("A1"));
    QCOMPARE(reader->valueFor(MengeId), QString("2"));
    // The EAN column is never assigned, so the reader has no mapping for it.
    QVERIFY(!reader->hasMapping(EanId));
    QCOMPARE(reader->next(), DateiBase::Ergebnis::Datensatz);
    QCOMPARE(reader->valueFor(ArtikelnummerId), QString("B2"));
    QCOMPARE(reader->next(), DateiBase::Ergebnis::Ende);
}

// "Artikelnummer" in both files: each record of the first file is completed by the second
// file's record with the same article number; a record without partner gets empty texts.
void TestDlgCSVImport::joinByCommonTarget()
{
    openDialog();
    child<QLineEdit>(m_dialog.get(), "Lineed_quelldatei")
        ->setText(write("bestellung.csv", "A1;2\nA2;5\nA3;1\n"));
    // In the second file, the article number is in column 1, not column 0.
    setSecondFile(write("stamm.csv", "Bosch;A3;4006\nHella;A1;4711\n"));
    QVERIFY(m_rechts->isVisible());
    // Before any join, the right table previews the second file's own lines in their order.
    QCOMPARE(m_rechts->text(1, 0), QString("Bosch"));

    choose(m_links, 0, position(ArtikelnummerId));
    choose(m_links, 1, position(MengeId));
    choose(m_rechts, 1, position(ArtikelnummerId));
    choose(m_rechts, 0, position(HerstellerId));
    choose(m_rechts, 2, position(EanId));
    QVERIFY(m_dialog->importWidget()->hasJoin());
    // The right table now shows each first-file record's partner.
    QCOMPARE(m_rechts->text(1, 0), QString("Hella"));
    // The right table now follows the first file's rows: A2 has no partner, so its row is empty.
    QCOMPARE(m_rechts->text(2, 0), QString());
    QCOMPARE(m_rechts->text(3, 0), QString("Bosch"));

    DateiCSV *reader = m_dialog->reader();
    QVERIFY(reader->open());
    QStringList read;
    while (reader->next() == DateiBase::Ergebnis::Datensatz)
        read.append(QStringList{reader->valueFor(ArtikelnummerId), reader->valueFor(HerstellerId),
                                reader->valueFor(EanId), reader->valueFor(MengeId)}
                        .join('|'));
    // Hersteller and EAN come from the second file through the join, Menge from the first; A2's
    // joined values stay empty.
    QCOMPARE(read, (QStringList{"A1|Hella|4711|2", "A2|||5", "A3|Bosch|4006|1"}));
}

void TestDlgCSVImport::secondFileWithoutCommonTargetGivesNoJoin()
{
    openDialog();
    child<QLineEdit>(m_dialog.get(), "Lineed_quelldatei")->setText(write("a.csv", "A1;2\n"));
    setSecondFile(write("b.csv", "Bosch;4006\n"));
    choose(m_links, 0, position(ArtikelnummerId));
    choose(m_rechts, 0, position(HerstellerId));
    choose(m_rechts, 1, position(EanId));
    // Only Artikelnummer is assigned on the left and it is not used on the right, so no common
    // target exists.
    QVERIFY(!m_dialog->importWidget()->hasJoin());

    DateiCSV *reader = m_dialog->reader();
    QVERIFY(!reader->hasJoin());
    // The right-hand assignment still appears in the reader's mapping, but without a join its
    // value reads as empty.
    QVERIFY(reader->hasMapping(HerstellerId));
    QVERIFY(reader->open());
    QCOMPARE(reader->next(), DateiBase::Ergebnis::Datensatz);
    QCOMPARE(reader->valueFor(ArtikelnummerId), QString("A1"));
    QCOMPARE(reader->valueFor(HerstellerId), QString());
    QCOMPARE(reader->valueFor(EanId), QString());
}

void TestDlgCSVImport::shortFileEmptiesTheRemainingRows()
{
    openDialog();
    QByteArray many;
    for (int i = 1; i <= 150; ++i)
        many += "N" + QByteArray::number(i) + ";" + QByteArray::number(i) + "\n";
    QByteArray thirty;
    for (int i = 1; i <= 30; ++i)
        thirty += "N" + QByteArray::number(i) + ";x\n";
    auto *path = child<QLineEdit>(m_dialog.get(), "Lineed_quelldatei");
    path->setText(write("viele.csv", many));
    setSecondFile(write("stamm.csv", many));
    choose(m_links, 0, position(ArtikelnummerId));
    choose(m_rechts, 0, position(ArtikelnummerId));
    QVERIFY(m_dialog->importWidget()->hasJoin());
    QCOMPARE(m_links->text(100, 0), QString("N100"));
    QCOMPARE(m_rechts->text(100, 1), QString("100"));

    // Switching to a 30-line first file must blank rows 31 to 100 in both tables instead of
    // keeping the previous file's rows.
    path->setText(write("dreissig.csv", thirty));
    QCOMPARE(m_links->text(30, 0), QString("N30"));
    QCOMPARE(m_rechts->text(30, 1), QString("30"));
    for (int row = 31; row <= 100; ++row) {
        for (int column = 0; column < 2; ++column) {
            QCOMPARE(m_links->text(row, column), QString());
            QCOMPARE(m_rechts->text(row, column), QString());
        }
    }
}

void TestDlgCSVImport::settingsRoundTrip()
{
    openDialog();
    const QString path = write("a.tsv", "A1\tBosch\t2\n");
    child<QLineEdit>(m_dialog.get(), "Lineed_quelldatei")->setText(path);
    // The visible name "Tabulator" is stored as "tab" in the settings text.
    child<QComboBox>(m_dialog.get(), "Combo_trennzeichen")->setCurrentText("Tabulator");
    child<QLineEdit>(m_dialog.get(), "Lineed_begrenzungszeichen")->setText("\"");
    QCOMPARE(m_links->columnCount(), 3);
    choose(m_links, 0, position(ArtikelnummerId));
    choose(m_links, 2, position(MengeId));
    const QString settings = m_dialog->settings();
    QVERIFY(settings.contains("trennzeichen=\"tab\""));
    QVERIFY2(settings.startsWith("<csvimport "), qPrintable(settings));

    // Opening again replaces the dialog, so the settings are loaded into a fresh one.
    openDialog();
    m_dialog->setSettings(settings);
    QCOMPARE(child<QLineEdit>(m_dialog.get(), "Lineed_quelldatei")->text(), path);
    QCOMPARE(child<QComboBox>(m_dialog.get(), "Combo_trennzeichen")->currentText(),
             QString("Tabulator"));
    QCOMPARE(child<QLineEdit>(m_dialog.get(), "Lineed_begrenzungszeichen")->text(), QString("\""));
    QCOMPARE(m_links->columnCount(), 3);
    QCOMPARE(m_links->choiceIndex(0, 0), int(ArtikelnummerId));
    QCOMPARE(choiceBox(m_links, 2)->currentText(), QString("Menge"));
    QCOMPARE(background(m_links, 2), LightBlue);
    // The loaded assignments are in force: OK is on and the reader maps them.
    QVERIFY(child<QPushButton>(m_dialog.get(), "But_uebernehmen")->isEnabled());
    DateiCSV *reader = m_dialog->reader();
    QVERIFY(reader->open());
    QCOMPARE(reader->next(), DateiBase::Ergebnis::Datensatz);
    QCOMPARE(reader->valueFor(MengeId), QString("2"));
    // Writing the reloaded state gives back the identical text.
    QCOMPARE(m_dialog->settings(), settings);
}

void TestDlgCSVImport::refusedSettingsLeaveDefaults()
{
    openDialog();
    // The text declares an external entity, so all of it is refused. Even the comma separator is
    // not taken, and every input keeps its default.
    m_dialog->setSettings("<!DOCTYPE csvimport [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
                          "<csvimport erste_datei=\"&x;\" trennzeichen=\"komma\"/>");
    QCOMPARE(child<QLineEdit>(m_dialog.get(), "Lineed_quelldatei")->text(), QString());
    QCOMPARE(child<QComboBox>(m_dialog.get(), "Combo_trennzeichen")->currentText(),
             QString("Semikolon"));
    QCOMPARE(child<QSpinBox>(m_dialog.get(), "SpinBox_zeilenbeginn")->value(), 1);
    QVERIFY(!child<QPushButton>(m_dialog.get(), "But_uebernehmen")->isEnabled());
}

void TestDlgCSVImport::searchButtonUsesTheFileChooser()
{
    openDialog();
    const QString path = write("a.csv", "A1;2\n");
    QStringList asked;
    m_dialog->importWidget()->setFileChooser(
        [&](QWidget *, const QString &title, const QString &folder, const QString &filter) {
            asked << title << folder << filter;
            return path;
        });
    // An empty first file with one assignment, id 3 to column 1; the assignment is applied once a
    // file is chosen.
    m_dialog->setSettings(
        QString("<csvimport erste_datei=\"\"><spaltenliste><item spalte=\"1\" id=\"3\"/>"
                "</spaltenliste></csvimport>"));
    child<QPushButton>(m_dialog.get(), "But_suche")->click();
    QCOMPARE(asked,
             (QStringList{"Auswahl der Quelldatei", QDir::homePath(), "CSV-Dateien (*.csv)"}));
    QCOMPARE(child<QLineEdit>(m_dialog.get(), "Lineed_quelldatei")->text(), path);
    // The loaded assignment is applied to the chosen file.
    QCOMPARE(m_links->choiceIndex(0, 1), int(MengeId));

    // Cancelling the file dialog changes nothing; the next search starts at the path.
    m_dialog->importWidget()->setFileChooser(
        [&](QWidget *, const QString &, const QString &folder, const QString &) {
            asked = {folder};
            // An empty return means the user cancelled. The folder passed is the current path, so
            // a repeated search starts there.
            return QString();
        });
    child<QPushButton>(m_dialog.get(), "But_suche")->click();
    QCOMPARE(asked, QStringList{path});
    QCOMPARE(child<QLineEdit>(m_dialog.get(), "Lineed_quelldatei")->text(), path);
}

void TestDlgCSVImport::encodingAndProblemsAreShown()
{
    openDialog();
    auto *path = child<QLineEdit>(m_dialog.get(), "Lineed_quelldatei");
    auto *hinweis = child<QLabel>(m_dialog.get(), "Lblv_hinweis");
    // The literal is split after \xDF because the following d is a hex digit and would otherwise
    // join the escape.
    path->setText(write("ansi.csv", "Sto\xDF"
                                    "d\xE4mpfer;1\n"));
    QCOMPARE(m_links->text(1, 0), QString("Stoßdämpfer"));
    // The hint label names the detected encoding, although the preview shows the decoded text.
    QVERIFY(hinweis->text().contains("Windows-1252"));

    // The length 16 keeps the NULs, and the picture leaves the preview without columns.
    path->setText(write("bild.csv", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)));
    QCOMPARE(m_links->columnCount(), 0);
    QVERIFY(hinweis->text().contains("keine Textdatei"));

    path->setText(write("leer.csv", QByteArray()));
    QVERIFY(hinweis->text().contains("keine Datensätze"));
}

QTEST_MAIN(TestDlgCSVImport)
#include "tst_dlgcsvimport.moc"
