// Lines pasted from a spreadsheet and the CSV export of the article request workspace,
// against the reference shop server: the clipboard is filled and pasted with the keys a
// user presses, the export is read back through the CSV import dialog.

#include "ArtikelAnfragen.h"
#include "CsvExport.h"
#include "CsvImportAnfragen.h"
#include "DemoKatalog.h"
#include "DialogAnswerer.h"
#include "DlgCSVImport.h"
#include "DlgPelkoManuellerArtikel.h"
#include "NumberLocales.h"
#include "OVTable.h"
#include "PelkoSettings.h"
#include "ShopServerProcess.h"
#include "Suchtyp.h"
#include "TavrinArtikel.h"
#include "TavrinConfig.h"
#include "TestHelpers.h"
#include "WidPelkoArtikelAnfrage.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using W = WidPelkoArtikelAnfrage;

namespace {

// Connection profile under which initTestCase sets up the demo customer before the shop server
// starts.
const QString Profile = QStringLiteral("Werkstatt");
// Key under which exportReadsBackThroughTheImport stores the CSV import layout before it opens the
// import dialog.
const QString ImportZweck = QStringLiteral("Artikelanfrage");

// An article that a search adds without any question.
bool schlicht(const TavrinArtikel &a)
{
    // An article counts as plain when it has more than two pieces in stock, one price tier, no
    // accessory articles, no stock message, a calculated price, a sales unit of one piece and no
    // sales text; article numbers ending in "07" are left out as well.
    return a.bestand() > Menge(2, Menge::Stueck) && a.staffel().size() == 1 &&
           a.zusatzartikel().isEmpty() && a.lagermeldung().isEmpty() && a.kalkuliert() &&
           !a.artikelnummer().endsWith(QLatin1String("07")) &&
           a.verkaufseinheit() == Menge(1, Menge::Stueck) && a.verkaufstext().isEmpty();
}

} // namespace

// The server and the list of plain articles are set up once in initTestCase, while init and
// cleanup build and delete the workspace around each test, so every test starts with an empty
// table.
class TestEinfuegenExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void spreadsheetLinesRunAsOneQuery();
    void singleLineIsATypedSearch();
    void pastedTextIsRead_data();
    void pastedTextIsRead();
    void exportReadsBackThroughTheImport_data();
    void exportReadsBackThroughTheImport();
    void exportIntoAnUnwritableFolderIsReported();
    void numbersReadBackUnderEveryLocale_data();
    void numbersReadBackUnderEveryLocale();

private:
    // Looks the entry line up by its object name, so the tests that type or paste into it depend
    // on that name.
    QLineEdit *eingabe() const { return child<QLineEdit>(m_w, "Lineed_artikelnummer"); }
    void einfuegen(QWidget *ziel, const QString &text);

    // Started once in initTestCase and stopped in cleanupTestCase.
    ShopServerProcess m_server;
    // Articles whose number finds them alone and that a search adds without a question.
    QList<TavrinArtikel> m_schlicht;
    // Export files go here; the directory is removed together with the test object.
    QTemporaryDir m_dir;
    // Both are valid only between init and cleanup; m_t is the table owned by m_w and is not
    // cleared when m_w is deleted.
    W *m_w = nullptr;
    OVTable *m_t = nullptr;
};

void TestEinfuegenExport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    TavrinConfig config;
    // Stock is always shown for the demo customer set up next.
    config.setBestandAnzeige(TavrinConfig::BestandImmer);
    DemoKatalog::alsDemoKunde(Profile, config);
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));

    QList<TavrinArtikel> kandidaten;
    // Candidates are the plain articles among those DemoKatalog::nachSchluessel(4000) returns.
    for (const TavrinArtikel &a : DemoKatalog::nachSchluessel(4000)) {
        if (schlicht(a))
            kandidaten.append(a);
    }
    // Each candidate is queried as an exact search with its list index as request id, so the hits
    // can be counted back per candidate.
    ArtikelAnfragen nummern;
    for (int i = 0; i < kandidaten.size(); ++i) {
        nummern.hinzufuegen(i, Suchtyp::Exaktsuche);
        nummern.setSuchmuster(i, kandidaten.at(i).artikelnummer());
    }
    // Counts the hits per request id; value() returns 0 for an id that got no hit.
    QHash<int, int> treffer;
    for (const TavrinArtikel &a : DemoKatalog::anfragen(nummern))
        ++treffer[a.anfrageid()];
    for (int i = 0; i < kandidaten.size(); ++i) {
        // A candidate whose number finds no article, or more than one, is dropped.
        if (treffer.value(i) == 1)
            m_schlicht.append(kandidaten.at(i));
    }
    // spreadsheetLinesRunAsOneQuery pastes 200 of these articles, so too few fails here rather
    // than on an index later.
    QVERIFY(m_schlicht.size() >= 200);
}

void TestEinfuegenExport::init()
{
    // The workspace name "Bestellung" is what the export offers as the file name "Bestellung.csv".
    m_w = new W(QStringLiteral("Bestellung"), nullptr);
    m_w->resize(1100, 500);
    m_w->einstellungenAnwenden();
    m_t = m_w->tabelle();
    m_w->show();
    // The key sequences and focus changes below need an active window; qWaitForWindowActive blocks
    // until the window manager has activated it.
    QApplication::setActiveWindow(m_w);
    QVERIFY(QTest::qWaitForWindowActive(m_w));
}

void TestEinfuegenExport::cleanup()
{
    // Export tests install file-choice lambdas that capture their local variables by reference;
    // resetting the hook keeps a later export from calling into a finished test's stack.
    CsvExport::setDateiWahl({});
    delete m_w;
    m_w = nullptr;
}

void TestEinfuegenExport::cleanupTestCase()
{
    m_server.stop();
}

// Pastes the way a user does: the clipboard is filled, the target gets focus and receives the
// platform Paste key sequence, so the widget's own paste handling runs.
void TestEinfuegenExport::einfuegen(QWidget *ziel, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    ziel->setFocus();
    QTest::keySequence(ziel, QKeySequence::Paste);
}

void TestEinfuegenExport::spreadsheetLinesRunAsOneQuery()
{
    // 200 articles and one unknown number, as a spreadsheet copies two columns.
    QString text;
    for (int i = 0; i < 200; ++i) {
        // The unknown number comes after the first 120 articles, so it is the 121st pasted line,
        // which the summary must name as "Zeile 121".
        if (i == 120)
            text += QStringLiteral("ZZ-404\t2\r\n");
        // Quantities cycle from 1 to 5: i % 5 + 1, so i = 7 gives 3.
        text += QStringLiteral("%1\t%2\r\n").arg(m_schlicht.at(i).artikelnummer()).arg(i % 5 + 1);
    }
    QString zusammenfassung;
    {
        // The unknown number opens the manual-article dialog, which is rejected; the summary box
        // that follows is answered with button 0. All 200 lines run as one query, which is given
        // up to 60 seconds.
        DialogAnswerer answers;
        answers.expectDialog<DlgPelkoManuellerArtikel>(
            [](DlgPelkoManuellerArtikel *d) { d->reject(); });
        answers.expectMessageBox(0);
        einfuegen(eingabe(), text);
        QVERIFY(answers.waitAllAnswered(60000));
        // last() is the most recently answered dialog, here the summary box.
        zusammenfassung = answers.last().text;
    }
    QVERIFY2(zusammenfassung.contains(QLatin1String("Zeile 121: ZZ-404")),
             qPrintable(zusammenfassung));
    // With the unknown row rejected, exactly the 200 articles remain, in pasted order.
    QCOMPARE(m_t->rowCount(), 200);
    for (int i = 0; i < 200; ++i) {
        QCOMPARE(m_t->text(i, W::SpArtikelnummer), m_schlicht.at(i).artikelnummer());
        QCOMPARE(m_t->mengeValue(i, W::SpMenge), Menge(i % 5 + 1, Menge::Stueck));
    }
    // The entry line keeps what was typed before: the lines went to the query.
    QVERIFY(eingabe()->text().isEmpty());
}

void TestEinfuegenExport::singleLineIsATypedSearch()
{
    const QString nummer = m_schlicht.at(3).artikelnummer();
    DialogAnswerer noBox;
    // Into the entry line: the number lands at the cursor, nothing is searched yet.
    eingabe()->setText(QStringLiteral("x"));
    // Moves the cursor to the end without selecting, so the paste inserts after "x" instead of
    // replacing it.
    eingabe()->end(false);
    einfuegen(eingabe(), nummer + QStringLiteral("\t4\n"));
    // Only the first cell reaches the entry line: the tab, the quantity and the line break are
    // dropped.
    QCOMPARE(eingabe()->text(), QStringLiteral("x") + nummer);
    // The short wait gives a queued search time to run, so a row count of 0 shows that none was
    // started.
    QTest::qWait(50);
    QCOMPARE(m_t->rowCount(), 0);
    // Into the table: searched at once, as if typed into the entry line.
    einfuegen(m_t, nummer + QStringLiteral("\n"));
    // Polls until the search has added its row.
    QTRY_COMPARE(m_t->rowCount(), 1);
    QCOMPARE(m_t->text(0, W::SpArtikelnummer), nummer);
}

void TestEinfuegenExport::pastedTextIsRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("nummern");
    // 0: no quantity given, the article's sales unit applies.
    QTest::addColumn<QList<double>>("mengen");
    QTest::addColumn<QStringList>("hinweise");

    // A semicolon separates the cells, the decimal comma in "2,5" reads as 2.5, and empty or
    // whitespace-only lines yield no request.
    QTest::newRow("semicolons, decimal comma, blank lines")
        << QStringLiteral("A-1;2,5\n\n  \nB-2;3\n") << QStringList{"A-1", "B-2"}
        << QList<double>{2.5, 3} << QStringList{};
    // Inside quotes a tab is kept and a doubled quote becomes one; the empty quantity on the
    // second line gives 0.
    QTest::newRow("quoted cell with tab and quote")
        << QStringLiteral("\"A\t\"\"1\"\"\"\t2\r\nB-2\t\r\n") << QStringList{"A\t\"1\"", "B-2"}
        << QList<double>{2, 0} << QStringList{};
    // The header line of a table copy is not taken as an article, "4 Stk" reads as 4 despite its
    // unit, and the trailing tab adds no cell.
    QTest::newRow("rows copied from the order table")
        << QStringLiteral("Artikelnummer\tHersteller\tBeschreibung\tMenge\t\nA-1\tNorvik\tLampe\t4 "
                          "Stk\t\nB-2\t\t\t1\t\n")
        << QStringList{"A-1", "B-2"} << QList<double>{4, 1} << QStringList{};
    QTest::newRow("missing number and unreadable quantity are noted")
        << QStringLiteral("\t3\nA-1\tviele\n") << QStringList{"A-1"} << QList<double>{0}
        << QStringList{"Zeile 1: keine Artikelnummer, nicht gesucht",
                       "Zeile 2: Menge \"viele\" nicht lesbar, die Verkaufseinheit gilt"};
}

void TestEinfuegenExport::pastedTextIsRead()
{
    QFETCH(QString, text);
    QFETCH(QStringList, nummern);
    QFETCH(QList<double>, mengen);
    QFETCH(QStringList, hinweise);

    // Parses the text without any widget. The lists are compared in order, so ids() must return
    // the requests in the order of their lines.
    const CsvImportAnfragen gelesen = CsvImportAnfragen::ausText(text);
    QStringList gefunden;
    QList<double> gefundeneMengen;
    for (const int id : gelesen.anfragen().ids()) {
        gefunden.append(gelesen.anfragen().suchmuster(id));
        gefundeneMengen.append(gelesen.anfragen().menge(id).value());
        // Every pasted number becomes an exact search.
        QCOMPARE(gelesen.anfragen().suchtyp(id), int(Suchtyp::Exaktsuche));
    }
    QCOMPARE(gefunden, nummern);
    QCOMPARE(gefundeneMengen, mengen);
    QStringList gefundeneHinweise;
    for (const CsvImportAnfragen::Hinweis &h : gelesen.hinweise())
        gefundeneHinweise.append(QStringLiteral("Zeile %1: %2").arg(h.zeile).arg(h.text));
    QCOMPARE(gefundeneHinweise, hinweise);
}

void TestEinfuegenExport::exportReadsBackThroughTheImport_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("de_DE") << QStringLiteral("de_DE");
    QTest::newRow("en_US") << QStringLiteral("en_US");
}

void TestEinfuegenExport::exportReadsBackThroughTheImport()
{
    QFETCH(QString, locale);
    // The default locale decides how the export writes numbers; the scope guard restores the
    // system locale even when a failed check returns early.
    QLocale::setDefault(QLocale(locale));
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });

    // Rows found by a paste and a text line between them.
    {
        DialogAnswerer answers;
        answers.expectDialog<DlgPelkoManuellerArtikel>(
            [](DlgPelkoManuellerArtikel *d) { d->reject(); });
        answers.expectMessageBox(0);
        // Four lines, of which the unknown ZZ-404 is rejected in the dialog, leaving three article
        // rows.
        einfuegen(eingabe(),
                  QStringLiteral("%1\t3\nZZ-404\t1\n%2\t1\n%3\t12\n")
                      .arg(m_schlicht.at(10).artikelnummer(), m_schlicht.at(11).artikelnummer(),
                           m_schlicht.at(12).artikelnummer()));
        QVERIFY(answers.waitAllAnswered(30000));
    }
    QCOMPARE(m_t->rowCount(), 3);
    // Adds a text row, the fourth row. The second workspace must still end with only the three
    // article rows.
    m_w->kontextAktion(0, W::AktionTextzeile);
    QCOMPARE(m_t->rowCount(), 4);
    const int artikelZeilen = 3;

    const QString pfad = m_dir.filePath(QStringLiteral("export-%1.csv").arg(locale));
    QString vorschlag;
    // Takes the place of the save dialog: it records the suggested name and returns the temporary
    // path without asking.
    CsvExport::setDateiWahl([&](QWidget *, const QString &v) {
        vorschlag = v;
        return pfad;
    });
    m_w->slotCsvExport();
    QCOMPARE(vorschlag, QStringLiteral("Bestellung.csv"));
    QFile datei(pfad);
    QVERIFY(datei.open(QIODevice::ReadOnly));
    const QByteArray inhalt = datei.readAll();
    // The file must begin with the UTF-8 byte order mark.
    QVERIFY(inhalt.startsWith("\xEF\xBB\xBF"));

    // Read back by a second workspace through the import dialog: number, manufacturer and
    // quantity columns after the header line.
    W zweite(QStringLiteral("Zweite"), nullptr);
    zweite.einstellungenAnwenden();
    PelkoSettings::instance()->setCsvImport(
        ImportZweck, QStringLiteral("<csvimport erste_datei=\"%1\" trennzeichen=\"semikolon\" "
                                    "begrenzungszeichen=\"&quot;\" startzeile=\"2\"><spaltenliste>"
                                    "<item spalte=\"0\" id=\"0\"/><item spalte=\"1\" id=\"1\"/>"
                                    "<item spalte=\"2\" id=\"3\"/></spaltenliste></csvimport>")
                         .arg(pfad.toHtmlEscaped()));
    {
        DialogAnswerer answers;
        // The dialog is accepted and the import finishes inside slotStartCSVImport, so allAnswered
        // is checked right after without waiting.
        answers.expectDialog<DlgCSVImport>([](DlgCSVImport *d) { d->accept(); });
        zweite.slotStartCSVImport();
        QVERIFY(answers.allAnswered());
    }
    OVTable *t2 = zweite.tabelle();
    QCOMPARE(t2->rowCount(), artikelZeilen);
    int zeile2 = 0;
    // zeile2 advances only on article rows, so each article row of the first table is paired with
    // the next imported row and the text row is skipped.
    for (int row = 0; row < m_t->rowCount(); ++row) {
        if (!m_w->positionInZeile(row).istArtikelzeile())
            continue;
        for (const int spalte : {W::SpArtikelnummer, W::SpHersteller, W::SpBeschreibung})
            QCOMPARE(t2->text(zeile2, spalte), m_t->text(row, spalte));
        // Quantities are compared as values, so a number written under either locale must read
        // back unchanged.
        QCOMPARE(t2->mengeValue(zeile2, W::SpMenge), m_t->mengeValue(row, W::SpMenge));
        ++zeile2;
    }
}

void TestEinfuegenExport::exportIntoAnUnwritableFolderIsReported()
{
    // The folder "fehlt" is never created, so the export cannot create its file.
    const QString pfad = m_dir.filePath(QStringLiteral("fehlt/export.csv"));
    CsvExport::setDateiWahl([&](QWidget *, const QString &) { return pfad; });
    DialogAnswerer answers;
    // The failure is expected as one message box answered with button 0, and no file may be left
    // at the path.
    answers.expectMessageBox(0);
    m_w->slotCsvExport();
    QVERIFY(answers.allAnswered());
    QVERIFY2(answers.last().text.contains(QLatin1String("konnte nicht geschrieben werden")),
             qPrintable(answers.last().text));
    QVERIFY(!QFile::exists(pfad));
}

void TestEinfuegenExport::numbersReadBackUnderEveryLocale_data()
{
    QTest::addColumn<QString>("locale");
    // One data row per locale returned by numberLocales().
    for (const QString &locale : numberLocales())
        QTest::newRow(qPrintable(locale)) << locale;
}

void TestEinfuegenExport::numbersReadBackUnderEveryLocale()
{
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
    // Covers zero, a fraction, a whole number, a value of four digits before the point and a
    // negative.
    for (const double wert : {0.0, 1.5, 12.0, 1234.25, -3.0}) {
        const QString text = CsvExport::zahl(wert);
        QCOMPARE(Menge::fromText(text, Menge::Stueck), Menge(wert, Menge::Stueck));
        // A grouping character would be read as a decimal separator.
        QCOMPARE(text.size(), QString::number(wert).size());
    }
    // Quoted where the reader would split, line breaks flattened.
    const QByteArray inhalt =
        CsvExport::inhalt({"a", "b"}, {{"x;y", "Zeile\neins"}, {"Müller", "\"z\""}});
    // Expected bytes: the byte order mark, the header, CRLF line ends, "x;y" quoted because of its
    // semicolon, the line break in "Zeile\neins" replaced by a space, "Müller" left unquoted, and
    // the quote cell wrapped with its quotes doubled.
    QCOMPARE(inhalt, QByteArray("\xEF\xBB\xBF"
                                "a;b\r\n\"x;y\";Zeile eins\r\nMüller;\"\"\"z\"\"\"\r\n"));
}

QTEST_MAIN(TestEinfuegenExport)
#include "tst_einfuegenexport.moc"
