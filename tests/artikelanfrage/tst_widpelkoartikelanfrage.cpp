// The order table of the article request workspace without a server: rows, text lines,
// stock and price display, totals, quantity edits, removal and the settings that hide prices
// and stock.

#include "DialogAnswerer.h"
#include "DlgPelkoArtikelAuswahl.h"
#include "DlgPelkoManuellerArtikel.h"
#include "DlgPelkoStaffelInfo.h"
#include "OVTable.h"
#include "PelkoSettings.h"
#include "TavrinConfig.h"
#include "TestHelpers.h"
#include "WidPelkoArtikelAnfrage.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using W = WidPelkoArtikelAnfrage;

namespace {

// Wraps a number as a quantity in pieces. Every quantity in these tests goes through it, so that
// comparisons with table values match the unit as well as the number.
Menge stueck(double wert)
{
    return Menge(wert, Menge::Stueck);
}

// An article with one price tier at 1 (when a net price is given).
TavrinArtikel artikel(int id, double netto = 10.0, double brutto = 11.9, double einheit = 1.0,
                      double bestand = 10.0)
{
    TavrinArtikel a;
    a.setId(id);
    // The article number is "AB-" followed by the id, so artikel(7) gives "AB-7", which is what
    // the row and deletion tests look for in the article number column.
    a.setArtikelnummer(QStringLiteral("AB-%1").arg(id));
    a.setBeschreibung(QStringLiteral("Artikel %1").arg(id));
    a.setHersteller(QStringLiteral("Norvik"));
    a.setVerkaufseinheit(stueck(einheit));
    a.setBestand(stueck(bestand));
    // A net price of 0 or below adds no tier, so the article has no price at any quantity unless
    // the test adds tiers itself, as noPriceBelowTheSmallestTier does.
    if (netto > 0)
        a.addStaffel(stueck(1), Preis(netto), Preis(brutto));
    return a;
}

} // namespace

// Each test function and each data row gets a fresh workspace from init, which cleanup deletes
// afterwards. Only the PelkoSettings singleton lives on between tests, and init resets the parts
// of it these tests change.
class TestWidPelkoArtikelAnfrage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void constructionBuildsTheTable();
    void articleRowShowsItsValues();
    void salesTextAndManualArticleAddTextLines();
    void severalPositionsGoInTogether();
    void stockDisplay_data();
    void stockDisplay();
    void listPriceHiddenBelowNetPrice_data();
    void listPriceHiddenBelowNetPrice();
    void noPriceBelowTheSmallestTier();
    void totalsWithExtraCurrency();
    void quantityMustBeAMultipleOfTheSalesUnit_data();
    void quantityMustBeAMultipleOfTheSalesUnit();
    void totalsFollowTheTypedQuantity();
    void deletingAnArticleRemovesItsTextLines();
    void deleteKeyRemovesTheSelectedGroups();
    void deleteWithoutRowTellsTheUser();
    void textLineByRowHeaderAndTextBlocks();
    void pricesAndStockHiddenBySettings_data();
    void pricesAndStockHiddenBySettings();
    void closingWithRowsAsks();
    void manyRowsAreRemovedInOneGo();
    // Pictures of the workspace and the dialogs for a look by eye: only when the environment
    // names a folder in PELKO_SCREENSHOT_DIR.
    void screenshots();

private:
    void applyConfig(bool preise, int bestandAnzeige);

    // The workspace under test, built in init and deleted in cleanup.
    W *m_w = nullptr;
    // The workspace's own table, owned by m_w; it is only valid between init and cleanup.
    OVTable *m_t = nullptr;
};

// Builds a config with only the price display and the stock mode set and pushes it into the shared
// settings. stockDisplay calls this after init has already applied the settings and does not apply
// them again, so rows added later pick up the new stock mode.
void TestWidPelkoArtikelAnfrage::applyConfig(bool preise, int bestandAnzeige)
{
    TavrinConfig config;
    config.setVerkaufspreisAnzeige(preise);
    config.setBestandAnzeige(bestandAnzeige);
    PelkoSettings::instance()->applyConfig(config);
}

// Turns the workstation switches for prices and stock back on and the extra currency off before
// every test, so that a test that hides them cannot change the next one.
void TestWidPelkoArtikelAnfrage::init()
{
    PelkoSettings *settings = PelkoSettings::instance();
    settings->setVerkaufspreise(true);
    settings->setBestaende(true);
    settings->setZusatzWaehrungAnzeigen(false);
    applyConfig(true, TavrinConfig::BestandImmer);
    m_w = new W(QStringLiteral("Bestellung"), nullptr);
    m_w->resize(1100, 500);
    // The column visibility and headers come from the settings at this call. Tests that change
    // settings afterwards call it again, except where a row added later reads them itself.
    m_w->einstellungenAnwenden();
    m_t = m_w->tabelle();
    m_w->show();
    // Typing into cells and the focus checks need a window that is exposed and active; a failed
    // QVERIFY here aborts the test function.
    QVERIFY(QTest::qWaitForWindowExposed(m_w));
    QApplication::setActiveWindow(m_w);
    // Without a window manager (pictures under Xvfb) a window need not become active.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QVERIFY(QTest::qWaitForWindowActive(m_w));
}

void TestWidPelkoArtikelAnfrage::cleanup()
{
    // Deleting the workspace also removes the table that m_t points at.
    delete m_w;
    m_w = nullptr;
}

void TestWidPelkoArtikelAnfrage::constructionBuildsTheTable()
{
    // On an empty workspace the test expects 16 columns, five hidden columns, a disabled order
    // button with no rows, and a net total of "0,00 €".
    QCOMPARE(m_t->columnCount(), 16);
    QCOMPARE(m_t->headerText(W::SpMenge), QStringLiteral("Menge"));
    QCOMPARE(m_t->headerText(W::SpInkl), QStringLiteral("Inkl"));
    for (const int hidden :
         {W::SpPosition, W::SpReferenz, W::SpArtikelId, W::SpPfand, W::SpZusatzwaehrung})
        QVERIFY2(m_t->isColumnHidden(hidden), qPrintable(QString::number(hidden)));
    QVERIFY(!child<QPushButton>(m_w, "But_bestellen")->isEnabled());
    QVERIFY(child<QRadioButton>(m_w, "Radio_anfang")->isChecked());
    QCOMPARE(child<QLabel>(m_w, "Lblv_preis_gesamt_netto")->text(), QStringLiteral("0,00 €"));
    // The focus goes on to the entry.
    m_w->setFocus();
    // Focus moves only after events have been processed, so QTRY_COMPARE polls until the entry has
    // it.
    QTRY_COMPARE(QApplication::focusWidget(), child<QLineEdit>(m_w, "Lineed_artikelnummer"));
}

void TestWidPelkoArtikelAnfrage::articleRowShowsItsValues()
{
    // Net 4.00 × 3 pieces gives the net total 12,00 €. Gross 4.76 × 3 = 14.28 shows both in the
    // Inkl column and in the gross total, so Inkl holds the gross line total, not a unit price.
    TavrinArtikel a = artikel(7, 4.0, 4.76);
    a.setPfand(Preis(2.5));
    a.setLieferantlagermeldung(QStringLiteral("Lieferant: ausreichend verfügbar"));
    m_w->positionHinzufuegen(ArtikelPosition(a, stueck(3)), 0);

    QCOMPARE(m_t->rowCount(), 1);
    QCOMPARE(m_t->integerValue(0, W::SpPosition), 1);
    QCOMPARE(m_t->integerValue(0, W::SpArtikelId), 7);
    QCOMPARE(m_t->text(0, W::SpArtikelnummer), QStringLiteral("AB-7"));
    QCOMPARE(m_t->rowHeaderText(0), QStringLiteral("Artikel"));
    QCOMPARE(m_t->mengeValue(0, W::SpMenge), stueck(3));
    QCOMPARE(m_t->text(0, W::SpEinzelpreis), QStringLiteral("4,00"));
    QCOMPARE(m_t->text(0, W::SpInkl), QStringLiteral("14,28"));
    QCOMPARE(m_t->text(0, W::SpPfand), QStringLiteral("2,50"));
    // The deposit column, hidden on an empty workspace, becomes visible once a row carries a
    // deposit.
    QVERIFY(!m_t->isColumnHidden(W::SpPfand));
    QVERIFY(child<QPushButton>(m_w, "But_bestellen")->isEnabled());
    QCOMPARE(child<QLabel>(m_w, "Lblv_preis_gesamt_netto")->text(), QStringLiteral("12,00 €"));
    QCOMPARE(child<QLabel>(m_w, "Lblv_preis_gesamt_brutto")->text(), QStringLiteral("14,28 €"));
}

void TestWidPelkoArtikelAnfrage::salesTextAndManualArticleAddTextLines()
{
    TavrinArtikel a = artikel(1);
    a.setVerkaufstext(QStringLiteral("  Aktionspreis  "));
    m_w->positionHinzufuegen(ArtikelPosition(a, stueck(1)), 0);
    // The expected rows are: 0 the article, 1 its sales text, 2 the manual article, and 3 a text
    // line with the manual article's note.
    m_w->manuellenArtikelAnlegen(QStringLiteral("XY-1"), QStringLiteral("Dichtung"),
                                 QStringLiteral("Valdor"), QStringLiteral("bitte schnell"));
    // Number and description empty: nothing.
    m_w->manuellenArtikelAnlegen(QStringLiteral(" "), QString(), QStringLiteral("Valdor"),
                                 QString());

    QCOMPARE(m_t->rowCount(), 4);
    QCOMPARE(m_t->rowHeaderText(1), QStringLiteral("Text"));
    // A text line refers to the position number of the row it belongs to: 1 for the article's
    // sales text here, 3 for the manual article's note.
    QCOMPARE(m_t->integerValue(1, W::SpReferenz), 1);
    // A text line spans 13 columns, starting at the article number column.
    QCOMPARE(m_t->columnSpan(1, W::SpArtikelnummer), 13);
    QCOMPARE(m_w->positionInZeile(1).zeilentyp(), Zeilentyp::Artikeltext);

    // The manual article carries -1 as its article id and shows neither price nor stock.
    QCOMPARE(m_t->integerValue(2, W::SpArtikelId), -1);
    QCOMPARE(m_w->positionInZeile(2).zeilentyp(), Zeilentyp::ManuellerArtikel);
    QCOMPARE(m_t->text(2, W::SpEinzelpreis), QString());
    QCOMPARE(m_t->text(2, W::SpBestand), QString());
    QCOMPARE(m_t->text(3, W::SpArtikelnummer),
             QStringLiteral("Anfrage für unbekannten Artikel: bitte schnell"));
    QCOMPARE(m_w->positionInZeile(3).zeilentyp(), Zeilentyp::Text);
    QCOMPARE(m_t->integerValue(3, W::SpReferenz), 3);
    // The manual article counts in no total.
    QCOMPARE(child<QLabel>(m_w, "Lblv_preis_gesamt_netto")->text(), QStringLiteral("10,00 €"));
    QCOMPARE(child<QLabel>(m_w, "Lblv_preis_gesamt_brutto")->text(), QStringLiteral("11,90 €"));
}

void TestWidPelkoArtikelAnfrage::severalPositionsGoInTogether()
{
    // In one insertion, as one by one: text lines below their articles, numbers and
    // references in order.
    TavrinArtikel mitText = artikel(1);
    mitText.setVerkaufstext(QStringLiteral("Aktionspreis"));
    const QList<ArtikelPosition> positionen = {ArtikelPosition(mitText, stueck(1)),
                                               ArtikelPosition(artikel(2), stueck(2)),
                                               ArtikelPosition(artikel(3), stueck(5))};
    QSignalSpy eingefuegt(m_t->model(), &QAbstractItemModel::rowsInserted);
    // The return value counts positions, not table rows: three positions make four rows because of
    // the sales text.
    QCOMPARE(m_w->positionenHinzufuegen(positionen, 0), 3);
    // The whole batch reaches the model as a single row insertion.
    QCOMPARE(eingefuegt.count(), 1);

    QCOMPARE(m_t->rowCount(), 4);
    // Article rows carry reference 0. The sales text in row 1 refers to position 1, its article.
    const QList<int> referenzen = {0, 1, 0, 0};
    const QList<int> artikelIds = {1, -1, 2, 3};
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(m_t->integerValue(row, W::SpPosition), row + 1);
        QCOMPARE(m_t->integerValue(row, W::SpReferenz), referenzen.at(row));
        // Rows expected to carry no real article id (-1 here) are left out of the id check.
        if (artikelIds.at(row) > 0)
            QCOMPARE(m_t->integerValue(row, W::SpArtikelId), artikelIds.at(row));
    }
    QCOMPARE(m_t->text(1, W::SpArtikelnummer), QStringLiteral("Aktionspreis"));
    QCOMPARE(m_w->positionInZeile(1).zeilentyp(), Zeilentyp::Artikeltext);
    QCOMPARE(m_t->mengeValue(2, W::SpMenge), stueck(2));
    // Net total: 1 × 10 + 2 × 10 + 5 × 10 = 80.
    QCOMPARE(child<QLabel>(m_w, "Lblv_preis_gesamt_netto")->text(), QStringLiteral("80,00 €"));
}

void TestWidPelkoArtikelAnfrage::stockDisplay_data()
{
    QTest::addColumn<int>("modus");
    QTest::addColumn<double>("bestand");
    QTest::addColumn<double>("ersatz");
    QTest::addColumn<double>("menge");
    QTest::addColumn<QString>("bestandText");
    QTest::addColumn<QString>("ersatzText");

    // The quantity text comes from Menge itself rather than being written out, so the expected
    // cells follow its number format.
    const QString drei = stueck(3).toText();
    // In mode 1, stock 3 against a quantity of 2 shows "verfügbar", while a quantity of 4 shows
    // the stock amount. Both rows expect an empty replacement cell.
    QTest::addRow("short mode, enough") << 1 << 3.0 << 8.0 << 2.0 << "verfügbar"
                                        << "";
    QTest::addRow("short mode, short") << 1 << 3.0 << 0.0 << 4.0 << drei << "";
    // In mode 2 the rows expect negative stock to show as 0. The replacement text equals the
    // replacement stock less the stock as shown: 5 − 0 = 5 here, and 5 − 2 = 3 in the next row.
    QTest::addRow("negative stock")
        << 2 << -2.0 << 5.0 << 1.0 << stueck(0).toText() << stueck(5).toText();
    QTest::addRow("replacement less stock") << 2 << 2.0 << 5.0 << 1.0 << stueck(2).toText() << drei;
}

void TestWidPelkoArtikelAnfrage::stockDisplay()
{
    QFETCH(int, modus);
    QFETCH(double, bestand);
    QFETCH(double, ersatz);
    QFETCH(double, menge);
    QFETCH(QString, bestandText);
    QFETCH(QString, ersatzText);

    applyConfig(true, modus);
    TavrinArtikel a = artikel(1, 10.0, 11.9, 1.0, bestand);
    a.setErsatzbestand(stueck(ersatz));
    m_w->positionHinzufuegen(ArtikelPosition(a, stueck(menge)), 0);
    QCOMPARE(m_t->text(0, W::SpBestand), bestandText);
    QCOMPARE(m_t->text(0, W::SpErsatzbestand), ersatzText);
}

void TestWidPelkoArtikelAnfrage::listPriceHiddenBelowNetPrice_data()
{
    QTest::addColumn<double>("listenpreis");
    QTest::addColumn<QString>("text");
    // The article in this test has a net price of 12.00. A list price of 10 or 0 leaves the cell
    // empty, and only 15, above net, is shown.
    QTest::addRow("below net") << 10.0 << "";
    QTest::addRow("zero") << 0.0 << "";
    QTest::addRow("above net") << 15.0 << "15,00";
}

void TestWidPelkoArtikelAnfrage::listPriceHiddenBelowNetPrice()
{
    QFETCH(double, listenpreis);
    QFETCH(QString, text);
    TavrinArtikel a = artikel(1, 12.0, 14.28);
    a.setListenpreis(Preis(listenpreis));
    m_w->positionHinzufuegen(ArtikelPosition(a, stueck(1)), 0);
    QCOMPARE(m_t->text(0, W::SpListenpreis), text);
}

void TestWidPelkoArtikelAnfrage::noPriceBelowTheSmallestTier()
{
    // With no net price no tier is added, so the only tier starts at 10 pieces and the quantity 5
    // falls below it.
    TavrinArtikel a = artikel(1, 0);
    a.addStaffel(stueck(10), Preis(3.0), Preis(3.57));
    m_w->positionHinzufuegen(ArtikelPosition(a, stueck(5)), 0);
    // A second, priced article makes the net total 1,00 €, which shows that the unpriced row adds
    // nothing rather than the total being zero.
    m_w->positionHinzufuegen(ArtikelPosition(artikel(2, 1.0, 1.19), stueck(1)), 0);
    for (const int spalte : {W::SpEinzelpreis, W::SpInkl, W::SpZusatzwaehrung})
        QCOMPARE(m_t->text(0, spalte), QString());
    QCOMPARE(child<QLabel>(m_w, "Lblv_preis_gesamt_netto")->text(), QStringLiteral("1,00 €"));
}

void TestWidPelkoArtikelAnfrage::totalsWithExtraCurrency()
{
    PelkoSettings *settings = PelkoSettings::instance();
    settings->setZusatzWaehrungAnzeigen(true);
    settings->setZusatzWaehrung(QStringLiteral("USD"), 1.5);
    // The extra-currency column and its header appear only after the settings are applied again.
    m_w->einstellungenAnwenden();
    QVERIFY(!m_t->isColumnHidden(W::SpZusatzwaehrung));
    QCOMPARE(m_t->headerText(W::SpZusatzwaehrung), QStringLiteral("USD"));

    m_w->positionHinzufuegen(ArtikelPosition(artikel(1, 8.0, 10.0), stueck(1)), 0);
    // The column converts the gross price: 10.00 × 1.5 = 15.00.
    QCOMPARE(m_t->text(0, W::SpZusatzwaehrung), QStringLiteral("15,00"));
    // Only the gross label also names the rate; the net label converts 8.00 × 1.5 = 12.00.
    QCOMPARE(child<QLabel>(m_w, "Lblv_preis_gesamt_brutto")->text(),
             QStringLiteral("10,00 € (15,00 USD, Kurs: 1.5)"));
    QCOMPARE(child<QLabel>(m_w, "Lblv_preis_gesamt_netto")->text(),
             QStringLiteral("8,00 € (12,00 USD)"));
}

namespace {

// Return in a cell editor; the table takes the text over once the key has been handled.
void bestaetigen(QWidget *editor)
{
    // The editor may be deleted when it commits, so the QPointer lets the wait end when it is
    // either gone or hidden.
    const QPointer<QWidget> offen(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!offen || !offen->isVisible());
}

// Types the text into the quantity cell as a user does: the first key opens the editor.
void mengeTippen(OVTable *t, int row, const QString &text, bool abschliessen = true)
{
    t->setFocus();
    t->setCurrentCell(row, WidPelkoArtikelAnfrage::SpMenge);
    // The first key typed on the table opens the editor with that character, for example the minus
    // of "-5". The rest goes to the editor, which then has focus.
    QTest::keyClicks(t, text.left(1));
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(qobject_cast<QLineEdit *>(editor));
    QTest::keyClicks(editor, text.mid(1));
    // With abschliessen false the editor stays open, so a test can check the totals while the
    // value is still being typed.
    if (abschliessen)
        bestaetigen(editor);
}

} // namespace

void TestWidPelkoArtikelAnfrage::quantityMustBeAMultipleOfTheSalesUnit_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<double>("menge");
    QTest::addColumn<bool>("warnung");
    // The article's sales unit is 5 and its starting quantity 5. Both 10 and the return of -5 are
    // multiples, while 7 brings a warning and the quantity stays at 5.
    QTest::addRow("10") << "10" << 10.0 << false;
    QTest::addRow("return of 5") << "-5" << -5.0 << false;
    QTest::addRow("7 refused") << "7" << 5.0 << true;
}

void TestWidPelkoArtikelAnfrage::quantityMustBeAMultipleOfTheSalesUnit()
{
    QFETCH(QString, eingabe);
    QFETCH(double, menge);
    QFETCH(bool, warnung);

    m_w->positionHinzufuegen(ArtikelPosition(artikel(1, 2.0, 2.38, 5.0), stueck(5)), 0);
    DialogAnswerer answers;
    // Only the row with the refused value expects a message box.
    if (warnung)
        answers.expectMessageBox(0);
    mengeTippen(m_t, 0, eingabe);
    QVERIFY(answers.allAnswered());
    if (warnung) {
        QVERIFY2(answers.lastText().contains(QStringLiteral("5 Stück")),
                 qPrintable(answers.lastText()));
        QCOMPARE(answers.lastTitle(), QStringLiteral("Warnung"));
    }
    // For 10 the net total is 2.00 × 10 = 20,00 €; for -5 it is -10,00; for the refused 7 it stays
    // at 10,00.
    QCOMPARE(m_t->text(0, W::SpMenge), stueck(menge).toText());
    QCOMPARE(m_w->positionInZeile(0).menge(), stueck(menge));
    QCOMPARE(child<QLabel>(m_w, "Lblv_preis_gesamt_netto")->text(),
             QStringLiteral("%1 €").arg(Preis(2.0 * menge).toText()));
}

void TestWidPelkoArtikelAnfrage::totalsFollowTheTypedQuantity()
{
    m_w->positionHinzufuegen(ArtikelPosition(artikel(1, 2.0, 2.38), stueck(1)), 0);
    m_w->positionHinzufuegen(ArtikelPosition(artikel(2, 1.0, 1.19), stueck(1)), 0);
    // While the editor is still open the totals already use the typed value: 12 × 2.00 + 1 × 1.00
    // = 25.
    mengeTippen(m_t, 0, QStringLiteral("12"), false);
    QCOMPARE(child<QLabel>(m_w, "Lblv_preis_gesamt_netto")->text(), QStringLiteral("25,00 €"));
    bestaetigen(QApplication::focusWidget());
    QCOMPARE(child<QLabel>(m_w, "Lblv_preis_gesamt_netto")->text(), QStringLiteral("25,00 €"));
    // Gross: 12 × 2.38 + 1.19 = 29.75.
    QCOMPARE(child<QLabel>(m_w, "Lblv_preis_gesamt_brutto")->text(), QStringLiteral("29,75 €"));

    // An edit given up with Escape takes its preview back with it.
    mengeTippen(m_t, 1, QStringLiteral("40"), false);
    // The preview with 40 typed into the second row: 12 × 2.00 + 40 × 1.00 = 64.
    QCOMPARE(child<QLabel>(m_w, "Lblv_preis_gesamt_netto")->text(), QStringLiteral("64,00 €"));
    const QPointer<QWidget> editor = QApplication::focusWidget();
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY(!editor || !editor->isVisible());
    // Escape restores the quantity of 1 in the cell as well as the totals.
    QCOMPARE(m_t->mengeValue(1, W::SpMenge).value(), 1.0);
    QCOMPARE(child<QLabel>(m_w, "Lblv_preis_gesamt_netto")->text(), QStringLiteral("25,00 €"));
    QCOMPARE(child<QLabel>(m_w, "Lblv_preis_gesamt_brutto")->text(), QStringLiteral("29,75 €"));
}

void TestWidPelkoArtikelAnfrage::deletingAnArticleRemovesItsTextLines()
{
    TavrinArtikel mitText = artikel(1);
    mitText.setVerkaufstext(QStringLiteral("Einbauhinweise beachten"));
    m_w->positionHinzufuegen(ArtikelPosition(mitText, stueck(1)), 0);
    m_w->positionHinzufuegen(ArtikelPosition(artikel(2), stueck(1)), 0);
    // A free text line under the sales text, by a click on that row's header.
    emit m_t->verticalHeader()->sectionClicked(1);
    // The rows are now AB-1, its sales text, the free text line, and AB-2. The free line refers to
    // position 1, the article.
    QCOMPARE(m_t->rowCount(), 4);
    QCOMPARE(m_w->positionInZeile(2).zeilentyp(), Zeilentyp::Text);
    QCOMPARE(m_t->integerValue(2, W::SpReferenz), 1);

    // Deleting the free text line removes only it.
    m_t->clearSelection();
    m_t->setCurrentCell(2, W::SpArtikelnummer);
    QTest::mouseClick(child<QPushButton>(m_w, "But_loeschen"), Qt::LeftButton);
    QCOMPARE(m_t->rowCount(), 3);

    // The article goes with its sales text.
    m_t->clearSelection();
    m_t->setCurrentCell(0, W::SpArtikelnummer);
    QTest::mouseClick(child<QPushButton>(m_w, "But_loeschen"), Qt::LeftButton);
    QCOMPARE(m_t->rowCount(), 1);
    QCOMPARE(m_t->text(0, W::SpArtikelnummer), QStringLiteral("AB-2"));
    // The row is a plain article row again, so it no longer spans any columns.
    QCOMPARE(m_t->columnSpan(0, W::SpArtikelnummer), 1);
    QCOMPARE(child<QLabel>(m_w, "Lblv_preis_gesamt_netto")->text(), QStringLiteral("10,00 €"));

    m_t->clearSelection();
    m_t->setCurrentCell(0, W::SpArtikelnummer);
    QTest::mouseClick(child<QPushButton>(m_w, "But_loeschen"), Qt::LeftButton);
    QCOMPARE(m_t->rowCount(), 0);
    // With no rows left the order button is disabled, as it is on a new workspace.
    QVERIFY(!child<QPushButton>(m_w, "But_bestellen")->isEnabled());
}

void TestWidPelkoArtikelAnfrage::deleteKeyRemovesTheSelectedGroups()
{
    for (int id = 1; id <= 4; ++id) {
        TavrinArtikel a = artikel(id);
        if (id == 3)
            a.setVerkaufstext(QStringLiteral("Restposten"));
        m_w->positionHinzufuegen(ArtikelPosition(a, stueck(1)), 0);
    }
    // Rows: AB-1, AB-2, AB-3, its text, AB-4.
    m_t->setFocus();
    // Rows 1 and 2 are AB-2 and AB-3. Deleting AB-3 also takes its sales text, so four of the five
    // rows go.
    m_t->selectRow(1);
    m_t->selectionModel()->select(m_t->model()->index(2, W::SpArtikelnummer),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The key goes to the table, which has focus from setFocus above.
    QTest::keyClick(m_t, Qt::Key_Delete);
    QCOMPARE(m_t->rowCount(), 2);
    QCOMPARE(m_t->text(0, W::SpArtikelnummer), QStringLiteral("AB-1"));
    QCOMPARE(m_t->text(1, W::SpArtikelnummer), QStringLiteral("AB-4"));
    // The two articles left, at 10.00 each, give 20,00 €.
    QCOMPARE(child<QLabel>(m_w, "Lblv_preis_gesamt_netto")->text(), QStringLiteral("20,00 €"));
}

void TestWidPelkoArtikelAnfrage::deleteWithoutRowTellsTheUser()
{
    DialogAnswerer answers;
    // With an empty table nothing is selected, so the button only shows this box.
    answers.expectMessageBox(0);
    QTest::mouseClick(child<QPushButton>(m_w, "But_loeschen"), Qt::LeftButton);
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.lastText(), QStringLiteral("Es ist keine Zeile zum Löschen markiert."));
}

void TestWidPelkoArtikelAnfrage::textLineByRowHeaderAndTextBlocks()
{
    PelkoSettings::instance()->addTextbaustein(QStringLiteral("Bitte bis Freitag liefern"));
    m_w->positionHinzufuegen(ArtikelPosition(artikel(1), stueck(1)), 0);
    // The context action inserts a text line below row 0.
    m_w->kontextAktion(0, W::AktionTextzeile);
    QCOMPARE(m_t->rowCount(), 2);

    // The test owns the returned menus and deletes them at the end of scope.
    std::unique_ptr<QMenu> menu(m_w->kontextMenu(1));
    QStringList texte;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texte.append(action->text());
    }
    // A text row's menu starts with the insert action and lists the stored text blocks. An article
    // row's menu starts with the replacement article action.
    QCOMPARE(texte.first(), QStringLiteral("Textzeile einfügen"));
    QVERIFY(texte.contains(QStringLiteral("Bitte bis Freitag liefern")));
    std::unique_ptr<QMenu> artikelMenu(m_w->kontextMenu(0));
    QCOMPARE(artikelMenu->actions().first()->text(), QStringLiteral("Ersatzartikel..."));

    m_w->kontextAktion(1, W::TextbausteinAktion);
    // The block's text lands both in the cell and in the stored position of row 1.
    QCOMPARE(m_t->text(1, W::SpArtikelnummer), QStringLiteral("Bitte bis Freitag liefern"));
    QCOMPARE(m_w->positionInZeile(1).text(), QStringLiteral("Bitte bis Freitag liefern"));
}

void TestWidPelkoArtikelAnfrage::pricesAndStockHiddenBySettings_data()
{
    QTest::addColumn<bool>("konfigPreise");
    QTest::addColumn<bool>("platzPreise");
    QTest::addColumn<int>("konfigBestand");
    QTest::addColumn<bool>("platzBestand");
    QTest::addColumn<bool>("preise");
    QTest::addColumn<bool>("bestand");
    // Prices show only when both the dealer config (konfig) and this workstation (platz) allow
    // them; the same holds for stock. Stock modes 2 and 1 show the stock columns, and 0 hides
    // them.
    QTest::addRow("all shown") << true << true << 2 << true << true << true;
    QTest::addRow("prices off by the dealer") << false << true << 2 << true << false << true;
    QTest::addRow("prices off on this workstation") << true << false << 1 << true << false << true;
    QTest::addRow("stock off by the dealer") << true << true << 0 << true << true << false;
    QTest::addRow("stock off on this workstation") << true << true << 2 << false << true << false;
}

void TestWidPelkoArtikelAnfrage::pricesAndStockHiddenBySettings()
{
    QFETCH(bool, konfigPreise);
    QFETCH(bool, platzPreise);
    QFETCH(int, konfigBestand);
    QFETCH(bool, platzBestand);
    QFETCH(bool, preise);
    QFETCH(bool, bestand);

    applyConfig(konfigPreise, konfigBestand);
    PelkoSettings::instance()->setVerkaufspreise(platzPreise);
    PelkoSettings::instance()->setBestaende(platzBestand);
    TavrinArtikel a = artikel(1);
    a.setPfand(Preis(1.0));
    m_w->positionHinzufuegen(ArtikelPosition(a, stueck(1)), 0);
    // Applied after the row exists, so the test checks that an already filled table hides its
    // columns.
    m_w->einstellungenAnwenden();

    QCOMPARE(m_t->isColumnHidden(W::SpEinzelpreis), !preise);
    QCOMPARE(m_t->isColumnHidden(W::SpInkl), !preise);
    QCOMPARE(m_t->isColumnHidden(W::SpPfand), !preise);
    // The list price column stays visible in every row of the data table.
    QVERIFY(!m_t->isColumnHidden(W::SpListenpreis));
    // isVisible gives the real state because the window is shown; the two total frames follow the
    // price setting.
    QCOMPARE(child<QFrame>(m_w, "Frame_preis_gesamt_netto")->isVisible(), preise);
    QCOMPARE(child<QFrame>(m_w, "Frame_preis_gesamt_brutto")->isVisible(), preise);
    QCOMPARE(m_t->isColumnHidden(W::SpBestand), !bestand);
    QCOMPARE(m_t->isColumnHidden(W::SpErsatzbestand), !bestand);
}

void TestWidPelkoArtikelAnfrage::closingWithRowsAsks()
{
    QSignalSpy closed(m_w, &W::schliessen);
    m_w->positionHinzufuegen(ArtikelPosition(artikel(1), stueck(1)), 0);
    DialogAnswerer answers;
    // The two boxes are answered in order: the first close is cancelled, the second discards the
    // rows.
    answers.expectMessageBox(QStringLiteral("&Abbrechen"));
    answers.expectMessageBox(QStringLiteral("&Verwerfen"));
    QTest::mouseClick(child<QPushButton>(m_w, "But_schliessen"), Qt::LeftButton);
    // After the cancelled close no schliessen signal has been sent.
    QCOMPARE(closed.count(), 0);
    QTest::mouseClick(child<QPushButton>(m_w, "But_schliessen"), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    QVERIFY(answers.allAnswered());
}

void TestWidPelkoArtikelAnfrage::manyRowsAreRemovedInOneGo()
{
    // Every other article of 300 goes; each with a sales text, so that groups are scattered.
    for (int id = 1; id <= 300; ++id) {
        TavrinArtikel a = artikel(id);
        if (id % 3 == 0)
            a.setVerkaufstext(QStringLiteral("Text %1").arg(id));
        m_w->positionHinzufuegen(ArtikelPosition(a, stueck(1)), 0);
    }
    QList<int> rows;
    for (int row = 0; row < m_t->rowCount(); ++row) {
        // The row header check keeps text rows out, whatever their id cell holds.
        if (m_t->integerValue(row, W::SpArtikelId) % 2 == 0 && m_t->rowHeaderText(row) == "Artikel")
            rows.append(row);
    }
    m_t->clearSelection();
    for (const int row : rows)
        m_t->selectionModel()->select(m_t->model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(m_t, Qt::Key_Delete);
    // 150 odd articles remain, plus the text lines of the odd multiples of 3: 50 of the 100.
    QCOMPARE(m_t->rowCount(), 150 + 50);
    for (int row = 0; row < m_t->rowCount(); ++row) {
        const ArtikelPosition p = m_w->positionInZeile(row);
        if (p.zeilentyp() == Zeilentyp::Artikel) {
            QVERIFY(p.artikel().id() % 2 == 1);
            QCOMPARE(m_t->columnSpan(row, W::SpArtikelnummer), 1);
        } else {
            QCOMPARE(m_t->columnSpan(row, W::SpArtikelnummer), 13);
            // A remaining text line refers to the value in column 0 of the row above it.
            QCOMPARE(m_t->integerValue(row, W::SpReferenz), m_t->integerValue(row - 1, 0));
        }
    }
    // 150 articles at 10.00 make 1.500,00 € in German number format.
    QCOMPARE(child<QLabel>(m_w, "Lblv_preis_gesamt_netto")->text(), QStringLiteral("1.500,00 €"));
}

void TestWidPelkoArtikelAnfrage::screenshots()
{
    const QString folder = qEnvironmentVariable("PELKO_SCREENSHOT_DIR");
    // Without the folder the test is skipped, so normal runs write no files.
    if (folder.isEmpty())
        QSKIP("PELKO_SCREENSHOT_DIR is not set");
    QDir().mkpath(folder);
    applyConfig(true, TavrinConfig::BestandNurBeiMangel);
    PelkoSettings::instance()->setZusatzWaehrungAnzeigen(true);
    PelkoSettings::instance()->setZusatzWaehrung(QStringLiteral("CHF"), 0.94);
    m_w->einstellungenAnwenden();
    const QStringList namen = {
        "Ölfilter Classic, Wechselfilter", "Bremsscheibe belüftet, Vorderachse, 288 mm",
        "Zündkerze Doppelplatin",          "Wischblatt Flachbalken 600 mm",
        "Glühlampe H7 12 V 55 W",          "Starterbatterie 12 V 74 Ah 680 A"};
    const QStringList hersteller = {"Norvik", "Valdor", "Brelon", "Selbacher Kabelwerk", "Kalmor"};
    QList<TavrinArtikel> liste;
    for (int i = 0; i < 24; ++i) {
        // Net price is 3.5 + i × 7.25 (i = 1 gives 10.75), and gross is net × 1.19. The sales unit
        // is 2 for every fifth article, and stock is 0 for every fourth, otherwise 3 × i.
        TavrinArtikel a = artikel(1000 + i, 3.5 + i * 7.25, (3.5 + i * 7.25) * 1.19,
                                  i % 5 == 0 ? 2.0 : 1.0, i % 4 == 0 ? 0.0 : 3.0 * i);
        a.setArtikelnummer(QStringLiteral("%1-%2").arg(i % 2 ? "OF" : "BS").arg(1001 + i));
        a.setBeschreibung(namen.at(i % namen.size()));
        a.setHersteller(hersteller.at(i % hersteller.size()));
        a.setListenpreis(Preis((3.5 + i * 7.25) * 1.4));
        a.setErsatzbestand(Menge(i % 3 ? 0.0 : 12.0 + i, Menge::Stueck));
        if (i % 6 == 1)
            a.setPfand(Preis(7.5));
        if (i % 5 == 3)
            a.setLieferantlagermeldung(QStringLiteral("Lieferant: 12 Stück verfügbar"));
        if (i % 7 == 2)
            a.setVerkaufstext(QStringLiteral("Aktionspreis – nur solange der Vorrat reicht."));
        if (i % 4 == 0)
            a.setLagermeldung(
                QStringLiteral("Lieferbar in 1–2 Werktagen über unser Zentrallager."));
        if (i % 3 == 0)
            a.addStaffel(stueck(10), Preis(3.0 + i * 6.5), Preis((3.0 + i * 6.5) * 1.19));
        liste.append(a);
        // Every fifth article is ordered in 2 pieces to match its sales unit; the others in 1 to 3
        // pieces.
        m_w->positionHinzufuegen(ArtikelPosition(a, stueck(i % 5 == 0 ? 2.0 : 1.0 + i % 3)), 0);
    }
    m_w->manuellenArtikelAnlegen(QStringLiteral("1K0 615 301 AA"), QStringLiteral("Bremsscheibe"),
                                 QStringLiteral("Original"), QStringLiteral("passend zu Golf IV"));
    m_w->kontextAktion(2, W::AktionTextzeile);
    // Fills the text line just inserted below row 2.
    m_t->setString(3, W::SpArtikelnummer, QStringLiteral("Bitte mit der nächsten Tour liefern."));
    m_w->resize(1280, 760);
    // At least 30 rows, so the table is taller than its view.
    QVERIFY(m_t->rowCount() >= 30);
    // The short wait lets the layout settle before the picture is grabbed.
    QTest::qWait(50);
    QVERIFY(m_w->grab().save(folder + QStringLiteral("/workspace.png")));

    QList<ArtikelPosition> positionen;
    for (int i = 0; i < 6; ++i)
        positionen.append(ArtikelPosition(liste.at(i), liste.at(i).verkaufseinheit()));
    DlgPelkoArtikelAuswahl auswahl(positionen, QStringLiteral("BS-10"),
                                   AuswahlModus::MehrereTreffer, m_w);
    auswahl.show();
    QTest::qWait(50);
    QVERIFY(auswahl.grab().save(folder + QStringLiteral("/auswahl.png")));
    TavrinArtikel staffeln = liste.at(3);
    // A second tier at 50 pieces gives the tier dialog more than one row to show.
    staffeln.addStaffel(stueck(50), Preis(21.0), Preis(24.99));
    DlgPelkoStaffelInfo staffel(staffeln, m_w);
    staffel.show();
    QTest::qWait(50);
    QVERIFY(staffel.grab().save(folder + QStringLiteral("/staffel.png")));
    DlgPelkoManuellerArtikel manuell(m_w);
    manuell.setMeldung(QStringLiteral(
        "Es konnte kein Artikel mit der Artikelnummer \"1K0 615 301 AA\" gefunden werden."));
    manuell.setArtikelnummer(QStringLiteral("1K0 615 301 AA"));
    manuell.show();
    QTest::qWait(50);
    QVERIFY(manuell.grab().save(folder + QStringLiteral("/manuell.png")));
}

QTEST_MAIN(TestWidPelkoArtikelAnfrage)
#include "tst_widpelkoartikelanfrage.moc"
