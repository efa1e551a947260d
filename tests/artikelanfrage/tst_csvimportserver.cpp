// The CSV import of the article request workspace against the reference shop server: the
// file is chosen in the import dialog as the user would leave it, the searches run through
// the workspace's query flow, and the lines that found nothing come back in one summary.

#include "ArtikelAnfragen.h"
#include "DemoKatalog.h"
#include "DialogAnswerer.h"
#include "DlgCSVImport.h"
#include "DlgPelkoManuellerArtikel.h"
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
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using W = WidPelkoArtikelAnfrage;

namespace {

// The profile of the demo customer; the purpose below is the key under which the import settings
// are stored.
const QString Profile = QStringLiteral("Werkstatt");
const QString ImportZweck = QStringLiteral("Artikelanfrage");
// The manufacturers of the demo catalogue.
constexpr int HerstellerAnzahl = 11;

// The EAN codes of the demo catalogue: "40", five digits for the manufacturer, five for
// the article key, and the check digit.
QString ean(int hersteller, int artikelId)
{
    // Twelve digits: "40", then the manufacturer code 10000 + h·379 padded to five digits, then
    // the last five digits of the id. For h = 0 and id 123 this gives 401000000123. The weighted
    // sum 4+0+1+0+0+0+0+0+0+3+2+9 = 19 gives the check digit (10 − 9) % 10 = 1.
    QString digits = QStringLiteral("40%1%2")
                         .arg(10000 + hersteller * 379, 5, 10, QLatin1Char('0'))
                         .arg(artikelId % 100000, 5, 10, QLatin1Char('0'));
    int summe = 0;
    for (int i = 0; i < 12; ++i)
        summe += (digits.at(i).unicode() - '0') * (i % 2 ? 3 : 1);
    return digits + QChar(u'0' + (10 - summe % 10) % 10);
}

// An article that a search adds without any question.
bool schlicht(const TavrinArtikel &a)
{
    // Requires more than two pieces in stock, exactly one price tier, no extra articles, no stock
    // message, a calculated price, a number not ending in "07", a one-piece unit and no sales
    // text.
    return a.bestand() > Menge(2, Menge::Stueck) && a.staffel().size() == 1 &&
           a.zusatzartikel().isEmpty() && a.lagermeldung().isEmpty() && a.kalkuliert() &&
           !a.artikelnummer().endsWith(QLatin1String("07")) &&
           a.verkaufseinheit() == Menge(1, Menge::Stueck) && a.verkaufstext().isEmpty();
}

QString einstellungen(const QString &pfad, const QString &begrenzung = QString())
{
    return QStringLiteral("<csvimport erste_datei=\"%1\" trennzeichen=\"semikolon\" "
                          "begrenzungszeichen=\"%2\" startzeile=\"2\"><spaltenliste>"
                          "<item spalte=\"0\" id=\"0\"/><item spalte=\"1\" id=\"1\"/>"
                          "<item spalte=\"2\" id=\"2\"/><item spalte=\"3\" id=\"3\"/>"
                          "</spaltenliste></csvimport>")
        .arg(pfad.toHtmlEscaped(), begrenzung.toHtmlEscaped());
}

} // namespace

class TestCsvImportServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void twoHundredLinesBecomeRowsAndTheMissIsSummarised();
    void severalMissesCanBeSkippedTogether();
    void badFilesAreRefusedAndTheRowsStay_data();
    void badFilesAreRefusedAndTheRowsStay();
    void importWithoutNumberOrEanIsRefused();

private:
    QString schreiben(const QString &name, const QByteArray &inhalt);
    void zeileHinzufuegen();

    ShopServerProcess m_server;
    // Articles a number search adds at once, and those with an EAN code.
    QList<TavrinArtikel> m_schlicht;
    // Each article is paired with the EAN code that found it alone.
    QList<QPair<TavrinArtikel, QString>> m_mitEan;
    QTemporaryDir m_dir;
    // Created fresh in init and deleted in cleanup, so no rows carry over between tests.
    W *m_w = nullptr;
    OVTable *m_t = nullptr;
};

void TestCsvImportServer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    TavrinConfig config;
    config.setBestandAnzeige(TavrinConfig::BestandImmer);
    DemoKatalog::alsDemoKunde(Profile, config);
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));

    DialogAnswerer noBox;
    QList<TavrinArtikel> kandidaten;
    for (const TavrinArtikel &a : DemoKatalog::nachSchluessel(4000)) {
        if (schlicht(a))
            kandidaten.append(a);
    }
    // Only articles whose number finds them alone.
    ArtikelAnfragen nummern;
    // The request id is the candidate's index, so the hits can be counted per candidate. A
    // candidate with no hit counts 0 and is dropped like one with several.
    for (int i = 0; i < kandidaten.size(); ++i) {
        nummern.hinzufuegen(i, Suchtyp::Exaktsuche);
        nummern.setSuchmuster(i, kandidaten.at(i).artikelnummer());
    }
    QHash<int, int> treffer;
    for (const TavrinArtikel &a : DemoKatalog::anfragen(nummern))
        ++treffer[a.anfrageid()];
    for (int i = 0; i < kandidaten.size(); ++i) {
        if (treffer.value(i) == 1)
            m_schlicht.append(kandidaten.at(i));
    }
    // The EAN code of each article with a manufacturer, where it finds the article alone.
    ArtikelAnfragen eans;
    // At most 300 articles are tried, each with all eleven manufacturer codes. The request id i·11
    // + h leads back to the article: i = 5, h = 3 gives 58, and 58 / 11 = 5. A pair is kept only
    // when exactly that one article was found.
    for (int i = 0; i < qMin(300, int(m_schlicht.size())); ++i) {
        if (m_schlicht.at(i).hersteller().isEmpty())
            continue;
        for (int h = 0; h < HerstellerAnzahl; ++h) {
            const int id = i * HerstellerAnzahl + h;
            eans.hinzufuegen(id, Suchtyp::Exaktsuche);
            eans.setBarcode(id, ean(h, m_schlicht.at(i).id()));
        }
    }
    QHash<int, QList<int>> gefunden;
    for (const TavrinArtikel &a : DemoKatalog::anfragen(eans))
        gefunden[a.anfrageid()].append(a.id());
    for (auto it = gefunden.cbegin(); it != gefunden.cend(); ++it) {
        const TavrinArtikel &a = m_schlicht.at(it.key() / HerstellerAnzahl);
        if (*it == QList<int>{a.id()})
            m_mitEan.append({a, eans.barcode(it.key())});
    }
    // The first test needs 133 number lines and 65 EAN lines, each for a different article,
    // besides the article added before the import.
    QVERIFY2(m_schlicht.size() >= 200 && m_mitEan.size() >= 70,
             qPrintable(QStringLiteral("%1 %2").arg(m_schlicht.size()).arg(m_mitEan.size())));
}

void TestCsvImportServer::init()
{
    // Cleared so that no earlier import's settings leak into a test. Each test stores its own
    // settings before starting the import.
    PelkoSettings::instance()->setCsvImport(ImportZweck, QString());
    m_w = new W(QStringLiteral("Bestellung"), nullptr);
    m_w->resize(1100, 500);
    m_w->einstellungenAnwenden();
    m_t = m_w->tabelle();
    m_w->show();
    QApplication::setActiveWindow(m_w);
    // The test drives the widget only once its window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_w));
}

void TestCsvImportServer::cleanup()
{
    delete m_w;
    m_w = nullptr;
}

void TestCsvImportServer::cleanupTestCase()
{
    m_server.stop();
}

QString TestCsvImportServer::schreiben(const QString &name, const QByteArray &inhalt)
{
    // An empty path comes back if the file cannot be opened for writing.
    const QString pfad = m_dir.filePath(name);
    QFile file(pfad);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(inhalt);
    return pfad;
}

void TestCsvImportServer::zeileHinzufuegen()
{
    // A row that was there before the import.
    DialogAnswerer noBox;
    // Adds the last plain article by its number. The CSV tests keep that article out of their
    // lines.
    m_w->sucheArtikelnummer(m_schlicht.last().artikelnummer(), true);
    QCOMPARE(m_t->rowCount(), 1);
}

void TestCsvImportServer::twoHundredLinesBecomeRowsAndTheMissIsSummarised()
{
    // 200 data lines after a header: every third by EAN only, the others by number with a
    // quantity; one unknown number, one line with neither number nor EAN, one quantity that
    // is no number.
    QByteArray csv = "Artikelnummer;Hersteller;EAN;Menge\n";
    QList<QPair<QString, Menge>> erwartet;
    // The row added before the import is not asked for again.
    QSet<int> benutzt{m_schlicht.last().id()};
    int naechsteEan = 0;
    int naechsteNummer = 0;
    // Skips articles already used. For EAN lines, naechsteEan is left on the returned entry, so
    // the caller can read its code. Inserting the article into benutzt makes the next call move
    // past it.
    const auto nehmen = [&](bool mitEan) -> TavrinArtikel {
        if (mitEan) {
            while (benutzt.contains(m_mitEan.at(naechsteEan).first.id()))
                ++naechsteEan;
            return m_mitEan.at(naechsteEan).first;
        }
        while (benutzt.contains(m_schlicht.at(naechsteNummer).id()))
            ++naechsteNummer;
        return m_schlicht.at(naechsteNummer);
    };
    for (int i = 0; i < 200; ++i) {
        if (i == 150) {
            csv += "ZZ-404;;;2\n";
        } else if (i == 60) {
            csv += ";Norvik;;3\n";
        } else if (i % 3 == 0) {
            const TavrinArtikel a = nehmen(true);
            benutzt.insert(a.id());
            csv += ";;" + m_mitEan.at(naechsteEan).second.toLatin1() + ";\n";
            erwartet.append({a.artikelnummer(), Menge(1, Menge::Stueck)});
        } else {
            const TavrinArtikel a = nehmen(false);
            benutzt.insert(a.id());
            const int menge = i % 4 + 2;
            csv += a.artikelnummer().toLatin1() + ';' + a.hersteller().toLatin1() + ";;" +
                   (i == 91 ? QByteArray("viele") : QByteArray::number(menge)) + '\n';
            erwartet.append({a.artikelnummer(), Menge(i == 91 ? 1 : menge, Menge::Stueck)});
        }
    }
    const QString pfad = schreiben("zweihundert.csv", csv);

    zeileHinzufuegen();
    QString manuell;
    QString zusammenfassung;
    {
        DialogAnswerer answers;
        // In order: the import dialog is accepted as stored, the manual article dialog for the
        // miss is rejected so it adds no row, and the summary box is answered. The summary is the
        // last thing seen.
        answers.expectDialog<DlgCSVImport>([](DlgCSVImport *d) { d->accept(); });
        answers.expectDialog<DlgPelkoManuellerArtikel>([&](DlgPelkoManuellerArtikel *d) {
            manuell = d->artikelnummer();
            d->reject();
        });
        answers.expectMessageBox(0);
        PelkoSettings::instance()->setCsvImport(ImportZweck, einstellungen(pfad));
        m_w->slotStartCSVImport();
        QVERIFY(answers.allAnswered());
        zusammenfassung = answers.seen().last().text;
    }
    QCOMPARE(manuell, QString("ZZ-404"));
    // The miss and both notes are named with their file lines (the header is line 1).
    QVERIFY2(zusammenfassung.contains("Zeile 152: ZZ-404"), qPrintable(zusammenfassung));
    QVERIFY2(zusammenfassung.contains("Zeile 62: weder Artikelnummer noch EAN-Code"),
             qPrintable(zusammenfassung));
    QVERIFY2(zusammenfassung.contains("Zeile 93: Menge \"viele\" nicht lesbar"),
             qPrintable(zusammenfassung));
    // One miss is one line, not "1 Zeilen".
    QVERIFY2(zusammenfassung.contains("Für eine Zeile der CSV-Datei wurde kein Artikel gefunden:"),
             qPrintable(zusammenfassung));
    QVERIFY2(zusammenfassung.contains("Hinweise zu 2 Zeilen:"), qPrintable(zusammenfassung));

    // The earlier row stays first, and the imported rows follow in file order.
    QCOMPARE(m_t->rowCount(), 1 + erwartet.size());
    for (int i = 0; i < erwartet.size(); ++i) {
        QCOMPARE(m_t->text(i + 1, W::SpArtikelnummer), erwartet.at(i).first);
        QCOMPARE(m_t->mengeValue(i + 1, W::SpMenge), erwartet.at(i).second);
    }
    // The settings are kept for the next import.
    QCOMPARE(PelkoSettings::instance()->csvImport(ImportZweck).contains("zweihundert.csv"), true);
}

void TestCsvImportServer::severalMissesCanBeSkippedTogether()
{
    const TavrinArtikel &a = m_schlicht.first();
    const QString pfad =
        schreiben("fehlt.csv", "Nummer;Hersteller;EAN;Menge\nZZ-1;;;\n" +
                                   a.artikelnummer().toLatin1() + ";;;\n;;4000000000000;\n");
    DialogAnswerer answers;
    answers.expectDialog<DlgCSVImport>([](DlgCSVImport *d) { d->accept(); });
    // With two misses, a box offers to skip them together. Answering "&Überspringen" means no
    // manual article dialog appears before the summary.
    answers.expectMessageBox("&Überspringen");
    answers.expectMessageBox(0);
    PelkoSettings::instance()->setCsvImport(ImportZweck, einstellungen(pfad));
    m_w->slotStartCSVImport();
    QVERIFY(answers.allAnswered());
    // The entry after the import dialog is the skip question.
    QVERIFY(answers.seen().at(1).text.contains("Für 2 Zeilen"));
    const QString text = answers.seen().last().text;
    QVERIFY2(text.contains("Zeile 2: ZZ-1") && text.contains("Zeile 4: EAN 4000000000000"),
             qPrintable(text));
    QCOMPARE(m_t->rowCount(), 1);
    QCOMPARE(m_t->text(0, W::SpArtikelnummer), a.artikelnummer());
}

void TestCsvImportServer::badFilesAreRefusedAndTheRowsStay_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("begrenzung");
    QTest::addColumn<QString>("meldung");
    // An eight-byte binary header followed by 600 zero bytes.
    QByteArray binaer("\x89PNG\r\n\x1a\n", 8);
    binaer.append(QByteArray(600, '\0'));
    QTest::newRow("binary") << binaer << QString() << "keine Textdatei";
    QTest::newRow("empty") << QByteArray() << QString() << "enthält keine Datensätze";
    QTest::newRow("unclosed quote")
        << QByteArray("Nummer;Hersteller;EAN;Menge\n\"AB-1;;;2\nAB-2;;;1\n") << "\""
        << "In Zeile 2 der Datei";
    // "-" marks the missing file case: the test imports from a path that was never written.
    QTest::newRow("missing file") << QByteArray("-") << QString() << "kann nicht gelesen werden";
}

void TestCsvImportServer::badFilesAreRefusedAndTheRowsStay()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, begrenzung);
    QFETCH(QString, meldung);
    zeileHinzufuegen();
    QString pfad = schreiben("schlecht.csv", inhalt);
    if (inhalt == "-")
        pfad = m_dir.filePath("gibtsnicht.csv");

    DialogAnswerer answers;
    answers.expectDialog<DlgCSVImport>([](DlgCSVImport *d) { d->accept(); });
    answers.expectMessageBox(0);
    PelkoSettings::instance()->setCsvImport(ImportZweck, einstellungen(pfad, begrenzung));
    m_w->slotStartCSVImport();
    QVERIFY(answers.allAnswered());
    // Every refusal must come as a box titled "Fehler" and leave the earlier row alone.
    const DialogAnswerer::Seen box = answers.seen().last();
    QVERIFY2(box.text.contains(meldung), qPrintable(box.text));
    QCOMPARE(box.title, QString("Fehler"));
    QCOMPARE(m_t->rowCount(), 1);
    QCOMPARE(m_t->text(0, W::SpArtikelnummer), m_schlicht.last().artikelnummer());
}

void TestCsvImportServer::importWithoutNumberOrEanIsRefused()
{
    const QString pfad = schreiben("nur.csv", "Nummer;Hersteller;EAN;Menge\nAB-1;X;;1\n");
    DialogAnswerer answers;
    answers.expectDialog<DlgCSVImport>([](DlgCSVImport *d) { d->accept(); });
    answers.expectMessageBox(0);
    // Only columns 1 and 3 are mapped, so neither number nor EAN can be read. The import is
    // refused with an explanation, and the table stays empty.
    PelkoSettings::instance()->setCsvImport(
        ImportZweck, QStringLiteral("<csvimport erste_datei=\"%1\" startzeile=\"2\"><spaltenliste>"
                                    "<item spalte=\"1\" id=\"1\"/><item spalte=\"3\" id=\"3\"/>"
                                    "</spaltenliste></csvimport>")
                         .arg(pfad));
    m_w->slotStartCSVImport();
    QVERIFY(answers.allAnswered());
    QVERIFY(answers.seen().last().text.startsWith("Um einen Import aus einer CSV-Datei"));
    QCOMPARE(m_t->rowCount(), 0);
}

QTEST_MAIN(TestCsvImportServer)
#include "tst_csvimportserver.moc"
