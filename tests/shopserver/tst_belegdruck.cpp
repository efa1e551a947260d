/*
 * Tests the print output of stored orders: a PDF and a series of page pictures, both requested
 * through RecordQueryHandler and carried in the answer as hex text. initTestCase stores a
 * three-position and a fifty-five-position order for customer 10001, and every test works on those
 * two ids. abfragen runs the handler and parses the answer again from its text form. The tests
 * check page counts, page sizes, the PDF's visible text, that other customers and list queries get
 * no print output, and the caps on pages and on prints per request.
 */
#include "AuftragsAnfragen.h"
#include "AuftragsListe.h"
#include "BelegDruck.h"
#include "DemoData.h"
#include "HexText.h"
#include "RecordQueryHandler.h"
#include "RecordStore.h"
#include "ShopDatabase.h"

#include <QDataStream>
#include <QPicture>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Counts page objects. The lookahead keeps "/Pages", the page tree, from being counted. Latin-1
// maps each byte to one character, so binary streams cannot break the decoding before the match.
int pdfSeiten(const QByteArray &pdf)
{
    static const QRegularExpression seite(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(QString::fromLatin1(pdf).count(seite));
}

// The page pictures of a print output text: seven digits of length, then the hex text.
QList<QPicture> seitenbilder(const QString &text)
{
    // Reads a seven-digit length, that many hex characters and the next entry, until fewer than
    // seven characters remain. For example, "0000012" followed by twelve hex characters gives one
    // picture of six bytes.
    QList<QPicture> bilder;
    qsizetype pos = 0;
    while (pos + 7 <= text.size()) {
        const qsizetype laenge = text.mid(pos, 7).toInt();
        QByteArray bytes = hexTextToBytes(text.mid(pos + 7, laenge));
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        QPicture bild;
        // Each chunk is a QPicture written with QDataStream, so it is read back with the same
        // streaming operator.
        stream >> bild;
        bilder.append(bild);
        pos += 7 + laenge;
    }
    return bilder;
}

TavrinBestellung bestellung(const QString &belegnummer, int positionen)
{
    // Every tenth position is a text line and the rest are article lines. With 55 positions that
    // gives 50 article lines and text lines at 10, 20, 30, 40 and 50. The totals are fixed, and
    // their difference of 1469.13 − 1234.56 = 234.57 is one of the amounts the PDF test looks for.
    TavrinBestellung b;
    b.setBelegnummer(belegnummer);
    b.setBestellnummer(QStringLiteral("Werkstatt 7/24"));
    b.setBestellername(QStringLiteral("Jörg Berger"));
    b.setBemerkung(QStringLiteral("Bitte bis Freitag liefern, Anlieferung über den Hof."));
    b.setKundennummer(10001);
    b.setDatumzeit(QDateTime(QDate(2024, 5, 2), QTime(9, 15, 30)));
    b.setMitarbeiter(QStringLiteral("Frau Kaya"));
    b.setEndpreisNetto(Preis(1234.56));
    b.setEndpreisBrutto(Preis(1469.13));
    for (int i = 1; i <= positionen; ++i) {
        if (i % 10 == 0) {
            b.addPosition(TavrinDatensatz::Textzeile, 0, QString(), QString(),
                          QStringLiteral("Hinweis %1: Altteile bitte zurückgeben.").arg(i),
                          QString(), Menge(Menge::Stueck), Menge(Menge::Stueck), Preis(), Preis(),
                          Prozent(), Preis(), Menge(Menge::Gramm));
            continue;
        }
        b.addPosition(TavrinDatensatz::Artikelzeile, 4700 + i, QStringLiteral("BB-%1").arg(i),
                      QStringLiteral("N4 %1").arg(i),
                      QStringLiteral("Bremsbelagsatz Vorderachse Position %1").arg(i),
                      QStringLiteral("Norvik"), Menge(2, Menge::Stueck), Menge(1, Menge::Stueck),
                      Preis(89.9), Preis(617.28), Prozent(19), Preis(734.56),
                      Menge(1250, Menge::Gramm));
    }
    return b;
}

} // namespace

class TestBelegDruck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void printOutputHasOnePagePerSheet_data();
    void printOutputHasOnePagePerSheet();
    void pdfReadsLikeADealersDocument();
    void recordsOfOthersAndListsAreNotPrinted();
    void printWorkIsBounded();

private:
    AuftragsListe abfragen(int kunde, const AuftragsAnfragen &anfragen, QString *text = nullptr);
    QByteArray pdf(int id);

    QTemporaryDir m_folder;
    std::unique_ptr<ShopDatabase> m_database;
    std::unique_ptr<RecordStore> m_store;
    // Ids of the two stored orders; -1 until initTestCase has stored them.
    int m_kurz = -1;
    int m_lang = -1;
};

void TestBelegDruck::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_database = std::make_unique<ShopDatabase>(m_folder.filePath(QStringLiteral("shop.sqlite")));
    QString error;
    QVERIFY2(m_database->open(&error), qPrintable(error));
    QVERIFY(m_database->storeDealerConfig(DemoData::haendlerKonfiguration()));
    // Both customers get names, but only 10001 owns records. 10002 serves as the stranger who asks
    // for them.
    QVERIFY(m_database->setKunde(10001, QStringLiteral("Kfz-Meisterbetrieb Berger"),
                                 QStringLiteral("berger")));
    QVERIFY(
        m_database->setKunde(10002, QStringLiteral("Autohaus Lindner"), QStringLiteral("lindner")));
    m_store = std::make_unique<RecordStore>(m_database->connection());
    m_kurz = m_store->speichern(bestellung(QStringLiteral("B-2024-0041"), 3), 10001);
    m_lang = m_store->speichern(bestellung(QStringLiteral("B-2024-0042"), 55), 10001);
    QVERIFY(m_kurz > 0 && m_lang > 0);
}

void TestBelegDruck::cleanupTestCase()
{
    m_store.reset();
    m_database.reset();
}

AuftragsListe TestBelegDruck::abfragen(int kunde, const AuftragsAnfragen &anfragen, QString *text)
{
    ShopDatabase *database = m_database.get();
    // The configuration is fetched through a callable that captures the raw database pointer. An
    // indent of -1 makes QDom add no whitespace to the answer text.
    const RecordQueryHandler handler(*m_store, [database] { return database->dealerConfig(); });
    const ShopAnswer answer = handler.beantworten(kunde, anfragen.toDocument());
    const QString xml = answer.document().toString(-1);
    // Callers that need to check what the raw answer lacks get the unparsed text.
    if (text)
        *text = xml;
    QDomDocument document;
    document.setContent(xml);
    return AuftragsListe(document);
}

QByteArray TestBelegDruck::pdf(int id)
{
    AuftragsAnfragen anfragen;
    anfragen.add(TavrinDatensatz::Bestellung, id, AuftragsAnfragen::Pdf, false);
    const AuftragsListe liste = abfragen(10001, anfragen);
    // An empty array when customer 10001 gets no order back for the id.
    return liste.bestellungen().isEmpty()
               ? QByteArray()
               : hexTextToBytes(liste.bestellungen().constFirst().druckausgabe());
}

void TestBelegDruck::printOutputHasOnePagePerSheet_data()
{
    QTest::addColumn<bool>("lang");
    QTest::addColumn<int>("seiten");
    // The three-position order fits on one sheet, while fifty-five positions need three.
    QTest::newRow("eine Seite") << false << 1;
    QTest::newRow("drei Seiten") << true << 3;
}

void TestBelegDruck::printOutputHasOnePagePerSheet()
{
    QFETCH(bool, lang);
    QFETCH(int, seiten);
    const int id = lang ? m_lang : m_kurz;

    // Both forms in one request; the positions come only where they were asked for.
    AuftragsAnfragen anfragen;
    anfragen.add(TavrinDatensatz::Bestellung, id, AuftragsAnfragen::Pdf, false);
    anfragen.add(TavrinDatensatz::Bestellung, id, AuftragsAnfragen::Seitenbilder, true);
    const AuftragsListe liste = abfragen(10001, anfragen);
    QCOMPARE(liste.bestellungen().size(), 2);
    const TavrinBestellung &alsPdf = liste.bestellungen().at(0);
    const TavrinBestellung &alsBilder = liste.bestellungen().at(1);
    QCOMPARE(alsPdf.id(), id);
    // The PDF entry asked for no positions and the picture entry did, so the counts show each
    // entry answered on its own.
    QCOMPARE(alsPdf.anzahlPositionen(), 0);
    QCOMPARE(alsBilder.anzahlPositionen(), lang ? 55 : 3);

    const QByteArray dokument = hexTextToBytes(alsPdf.druckausgabe());
    QVERIFY(dokument.startsWith("%PDF-"));
    QVERIFY(dokument.trimmed().endsWith("%%EOF"));
    QCOMPARE(pdfSeiten(dokument), seiten);

    const QList<QPicture> bilder = seitenbilder(alsBilder.druckausgabe());
    QCOMPARE(bilder.size(), seiten);
    // Each picture fills part of an A4 sheet at 96 dots per inch, from the paper's corner.
    const QRect a4(0, 0, 794, 1123);
    for (const QPicture &bild : bilder) {
        QVERIFY(!bild.isNull());
        QVERIFY2(a4.contains(bild.boundingRect()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(bild.boundingRect().x())
                                .arg(bild.boundingRect().y())
                                .arg(bild.boundingRect().width())
                                .arg(bild.boundingRect().height())));
    }
}

void TestBelegDruck::pdfReadsLikeADealersDocument()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed.");
    const auto text = [&](int id) {
        QFile file(m_folder.filePath(QStringLiteral("beleg.pdf")));
        // Overwrites the same file on each call, so the long and the short order never mix. With
        // "-" the extractor writes the text to standard output.
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(pdf(id));
        file.close();
        QProcess process;
        process.start(pdftotext, {QStringLiteral("-layout"), file.fileName(), QStringLiteral("-")});
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput());
    };

    const QString lang = text(m_lang);
    for (const QString &erwartet :
         {QStringLiteral("Autoteile Hallberg GmbH"), QStringLiteral("Kfz-Meisterbetrieb Berger"),
          QStringLiteral("Kundennummer 10001"), QStringLiteral("Bestellung B-2024-0042"),
          QStringLiteral("Werkstatt 7/24"), QStringLiteral("Jörg Berger"),
          QStringLiteral("02.05.2024"), QStringLiteral("Anlieferung über den Hof"),
          QStringLiteral("Altteile bitte zurückgeben"), QStringLiteral("1.234,56 €"),
          QStringLiteral("234,57 €"), QStringLiteral("1.469,13 €"), QStringLiteral("617,28 €"),
          QStringLiteral("Position 54"), QStringLiteral("Seite 1 von 3"),
          QStringLiteral("Seite 3 von 3")})
        QVERIFY2(lang.contains(erwartet), qPrintable(erwartet));
    // The table header on every page.
    QCOMPARE(lang.count(QStringLiteral("Gesamtpreis")), 3);

    const QString kurz = text(m_kurz);
    QVERIFY(kurz.contains(QStringLiteral("Bestellung B-2024-0041")));
    // A one-page document carries no page numbering.
    QVERIFY(!kurz.contains(QStringLiteral("Seite 1")));
}

void TestBelegDruck::recordsOfOthersAndListsAreNotPrinted()
{
    AuftragsAnfragen anfragen;
    anfragen.add(TavrinDatensatz::Bestellung, m_kurz, AuftragsAnfragen::Pdf, false);
    anfragen.add(TavrinDatensatz::Bestellung, m_lang, AuftragsAnfragen::Seitenbilder, false);
    QString text;
    const AuftragsListe fremd = abfragen(10002, anfragen, &text);
    QVERIFY(fremd.bestellungen().isEmpty());
    // Checked on the raw text, because an empty parsed list alone would not show whether a print
    // element had still been sent.
    QVERIFY2(!text.contains(QStringLiteral("druckausgabe")), qPrintable(text.left(500)));

    // All records of a kind come without print output.
    AuftragsAnfragen alle;
    // Id 0 asks for all orders. The PDF flag is then ignored, and both orders come without print
    // output.
    alle.add(TavrinDatensatz::Bestellung, 0, AuftragsAnfragen::Pdf, false);
    const AuftragsListe liste = abfragen(10001, alle);
    QCOMPARE(liste.bestellungen().size(), 2);
    for (const TavrinBestellung &b : liste.bestellungen())
        QVERIFY(b.druckausgabe().isEmpty());
}

void TestBelegDruck::printWorkIsBounded()
{
    const TavrinBestellung riesig = bestellung(QStringLiteral("B-2024-9999"), 10000);
    const BelegDruck druck(DemoData::haendlerKonfiguration(), QStringLiteral("Berger"), riesig);
    QCOMPARE(druck.seitenzahl(), BelegDruck::MaxSeiten);
    // Printed positions are 10000 minus the skipped ones, and must lie strictly between 20 and 50
    // per page over the capped pages.
    QVERIFY2(druck.ausgelassenePositionen() > 10000 - 50 * BelegDruck::MaxSeiten &&
                 druck.ausgelassenePositionen() < 10000 - 20 * BelegDruck::MaxSeiten,
             qPrintable(QString::number(druck.ausgelassenePositionen())));
    QCOMPARE(pdfSeiten(druck.pdf()), BelegDruck::MaxSeiten);

    // So is a request that asks for more print outputs than the server paints at once.
    AuftragsAnfragen anfragen;
    // The loop runs from 0 to MaxDrucke inclusive, so it asks for one print more than allowed.
    for (int i = 0; i <= RecordQueryHandler::MaxDrucke; ++i)
        anfragen.add(TavrinDatensatz::Bestellung, m_kurz, AuftragsAnfragen::Pdf, false);
    const RecordQueryHandler handler(*m_store);
    const ShopAnswer answer = handler.beantworten(10001, anfragen.toDocument());
    QCOMPARE(answer.error, QStringLiteral("Die Auftragsanfrage verlangt zu viele Druckausgaben "
                                          "(höchstens %1).")
                               .arg(RecordQueryHandler::MaxDrucke));
}

QTEST_MAIN(TestBelegDruck)
#include "tst_belegdruck.moc"
