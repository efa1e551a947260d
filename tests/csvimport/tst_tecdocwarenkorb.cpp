/*
 * Tests for TecDocWarenkorb, which reads the catalogue's fixed-width cart file into entries and a
 * list of problems. Each test builds records with Satz or the article helpers, writes them through
 * write() into a temporary folder that init() creates afresh, and then constructs the reader on
 * that path. The tests check the layout, the reversed order of the entries, the fields and the
 * problems the reader lists. warenkorbLeeren is tested last, on its own reader instances.
 */
#include "TecDocWarenkorb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The reader of the catalogue's cart file: both layouts, the record types, the order of the
// entries, emptying the file, and carts that are damaged.
class TestTecDocWarenkorb : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this before every test function, so each test writes into an empty folder of its
    // own.
    void init();

    void shortLayoutInReverseOrder();
    void longLayoutByFileName_data();
    void longLayoutByFileName();
    void workItems();
    void badRecords_data();
    void badRecords();
    void largeFile();
    void problemsAreBounded();
    void missingAndUnreadable();
    void warenkorbLeeren();

private:
    // Aborts the whole run with qFatal if the bytes cannot be written in full, so a test never
    // reads a partial cart.
    QString write(const QString &name, const QByteArray &bytes);

    // Replacing this pointer in init() deletes the previous temporary folder together with its
    // files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// One fixed-width record: the type at offset 3, each text at its offset, blanks between.
class Satz
{
public:
    // The line starts as length blanks, then gets "001" and the type, so Satz("1200", 140) is
    // "0011200" followed by 133 blanks.
    Satz(const char *type, qsizetype length)
        : m_line(length, ' ')
    {
        m_line.replace(0, 3, "001");
        put(3, type);
    }
    // Grows the line with blanks when the text runs past its end, then overwrites in place; it
    // returns itself so that calls can be chained.
    Satz &put(qsizetype offset, const QByteArray &text)
    {
        if (m_line.size() < offset + text.size())
            m_line.resize(offset + text.size(), ' ');
        m_line.replace(offset, text.size(), text);
        return *this;
    }
    // Each record ends in CRLF, as in a cart file.
    QByteArray line() const { return m_line + "\r\n"; }

private:
    QByteArray m_line;
};

// 140-character short-layout article: the number at 10, maker at 32, text at 42, supplier id at
// 124 and quantity at 135. "   5" is read as 500 hundredths, as the reverse-order test checks.
QByteArray kurzerArtikel(const QByteArray &nummer, const QByteArray &menge)
{
    return Satz("1200", 140)
        .put(10, nummer)
        .put(32, "BOSCH")
        .put(42, "Bremsscheibe  vorn")
        .put(124, "  17")
        .put(135, menge)
        .line();
}

// 240-character long-layout article. The short-layout offsets 124 and 135 hold 9999, so reading it
// with the wrong layout gives supplier id 9999 and quantity 999900 hundredths. The long layout
// takes 42 from 184, quantity "    12" (1200 hundredths) from 204 and the dealer number from 212.
QByteArray langerArtikel(const QByteArray &nummer)
{
    return Satz("1200", 240)
        .put(10, nummer)
        .put(32, "ATE")
        .put(42, "Bremsbelag")
        .put(124, "9999")
        .put(135, "9999")
        .put(184, "  42")
        .put(204, "    12")
        .put(212, "H-4711")
        .line();
}

} // namespace

void TestTecDocWarenkorb::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestTecDocWarenkorb::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test file %s", qPrintable(path));
    return path;
}

// A, B, C in the file are listed C, B, A; the barcode and the price go to the entry read
// last; ISO-8859-1 text is read as such.
void TestTecDocWarenkorb::shortLayoutInReverseOrder()
{
    QByteArray cart = Satz("1000", 40).put(10, "Kopfsatz").line();
    cart += kurzerArtikel("A-1", "   2");
    cart += kurzerArtikel("B-2", "   5");
    // The barcode and price records follow B-2, so they belong to B-2, which ends up at index 1.
    cart += Satz("1209", 23).put(10, "4006633123456").line();
    // In the short layout the price is at offset 28: "0000001250" becomes 1250 hundredths.
    cart += Satz("1201", 40).put(28, "0000001250").line();
    cart += Satz("1200", 140)
                .put(10, "C-3")
                .put(42, QString("Stoßdämpfer").toLatin1())
                .put(135, "   1")
                .line();
    // The name "warenkorb.txt" selects the short layout.
    const TecDocWarenkorb warenkorb(write("warenkorb.txt", cart));

    QVERIFY(!warenkorb.isLongLayout());
    QCOMPARE(warenkorb.count(), 3);
    QCOMPARE(warenkorb.eintrag(0).artikelnummer, QString("C-3"));
    QCOMPARE(warenkorb.eintrag(1).artikelnummer, QString("B-2"));
    QCOMPARE(warenkorb.eintrag(2).artikelnummer, QString("A-1"));

    const TecDocWarenkorb::Eintrag &b = warenkorb.eintrag(1);
    QCOMPARE(b.typ, 0);
    QCOMPARE(b.barcode, QString("4006633123456"));
    QCOMPARE(b.preis.toHundredths(), QString("1250"));
    QCOMPARE(b.hersteller, QString("BOSCH"));
    QCOMPARE(b.beschreibung, QString("Bremsscheibe  vorn"));
    QCOMPARE(b.einspeiserid, 17);
    QCOMPARE(b.menge.toHundredths(), QString("500"));
    // The short layout has no dealer number, so it stays an empty string.
    QCOMPARE(b.haendlernummer, QString());
    QCOMPARE(warenkorb.eintrag(2).barcode, QString());
    QCOMPARE(warenkorb.eintrag(0).beschreibung, QString("Stoßdämpfer"));

    // The header record is of a type the cart does not use: skipped and listed.
    QCOMPARE(warenkorb.problems().size(), 1);
    QCOMPARE(warenkorb.problems().first().zeile, 1);
    QCOMPARE(warenkorb.problems().first().art, TecDocWarenkorb::ProblemArt::UnbekannterTyp);
}

void TestTecDocWarenkorb::longLayoutByFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("longLayout");

    // The long layout is chosen only by the name warenkorb3.txt, with any letter case; the same
    // name with .csv stays short.
    QTest::addRow("warenkorb3.txt") << "warenkorb3.txt" << true;
    QTest::addRow("WARENKORB3.TXT") << "WARENKORB3.TXT" << true;
    QTest::addRow("warenkorb.txt") << "warenkorb.txt" << false;
    QTest::addRow("warenkorb3.csv") << "warenkorb3.csv" << false;
}

void TestTecDocWarenkorb::longLayoutByFileName()
{
    QFETCH(QString, name);
    QFETCH(bool, longLayout);
    // In the long layout the price is at offset 47 of a 60-character 1201 record.
    const QByteArray cart = langerArtikel("X-9") + Satz("1201", 60).put(47, "0000000399").line();
    const TecDocWarenkorb warenkorb(write(name, cart));
    QCOMPARE(warenkorb.isLongLayout(), longLayout);
    QCOMPARE(warenkorb.count(), 1);
    const TecDocWarenkorb::Eintrag &x = warenkorb.eintrag(0);
    QCOMPARE(x.artikelnummer, QString("X-9"));
    if (longLayout) {
        QCOMPARE(x.einspeiserid, 42);
        QCOMPARE(x.menge.toHundredths(), QString("1200"));
        QCOMPARE(x.haendlernummer, QString("H-4711"));
        QCOMPARE(x.preis.toHundredths(), QString("399"));
    } else {
        // Read as short, the long record's offsets 124 and 135 give the 9999 values.
        QCOMPARE(x.einspeiserid, 9999);
        QCOMPARE(x.menge.toHundredths(), QString("999900"));
        QCOMPARE(x.haendlernummer, QString());
    }
    QVERIFY(warenkorb.problems().isEmpty());
}

void TestTecDocWarenkorb::workItems()
{
    // A 1350 work item has its number at 10, its text at 20 and its units at 80. "00012" is shown
    // as "1,2 AW", so the units are tenths.
    QByteArray cart =
        Satz("1350", 85).put(10, "AW-100").put(20, "Bremse pruefen").put(80, "00012").line();
    // This barcode follows the 1350 record and attaches to it, which is entry 2 after the
    // reversal.
    cart += Satz("1209", 23).put(10, "0000000000017").line();
    // A 1450 work item has its text at 22, its units at 102 and a code at 107. The code is put
    // before the text, as in "AB: Bremse".
    cart += Satz("1450", 109)
                .put(10, "AW-200")
                .put(22, "Bremse")
                .put(102, "00020")
                .put(107, "AB")
                .line();
    cart += Satz("1450", 109).put(10, "AW-300").put(22, "Licht").put(102, "00005").line();
    const TecDocWarenkorb warenkorb(write("warenkorb.txt", cart));

    QCOMPARE(warenkorb.count(), 3);
    const TecDocWarenkorb::Eintrag &pruefen = warenkorb.eintrag(2);
    // Work items have typ 1, while articles have typ 0.
    QCOMPARE(pruefen.typ, 1);
    QCOMPARE(pruefen.menge.toText(), QString("1,2 AW"));
    QCOMPARE(pruefen.menge.unit(), int(Menge::Arbeitswert));
    QCOMPARE(pruefen.barcode, QString("0000000000017"));
    QCOMPARE(pruefen.hersteller, QString());
    QCOMPARE(warenkorb.eintrag(1).beschreibung, QString("AB: Bremse"));
    QCOMPARE(warenkorb.eintrag(1).menge.toText(), QString("2 AW"));
    QCOMPARE(warenkorb.eintrag(0).beschreibung, QString("Licht"));
    QCOMPARE(warenkorb.eintrag(0).menge.toText(), QString("0,5 AW"));
    QVERIFY(warenkorb.problems().isEmpty());
}

void TestTecDocWarenkorb::badRecords_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<TecDocWarenkorb::ProblemArt>("art");
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("quantityZero");

    using Art = TecDocWarenkorb::ProblemArt;
    // The entries column is 1 when the bad record is dropped and 2 when it is kept with its bad
    // number read as 0. quantityZero says whether that kept entry's quantity is 0.
    QTest::addRow("article cut before its quantity")
        << Satz("1200", 60).put(10, "K-1").line() << Art::Unvollstaendig << 1 << false;
    // A line of only two characters carries no record type at all.
    QTest::addRow("line without record type")
        << QByteArray("00\n") << Art::Unvollstaendig << 1 << false;
    QTest::addRow("work item cut short")
        << Satz("1350", 40).put(10, "AW").line() << Art::Unvollstaendig << 1 << false;
    // Far longer than any layout, so it is reported as a wrong length instead of being read.
    QTest::addRow("record of 5000 characters")
        << Satz("1200", 5000).put(135, "   1").line() << Art::FalscheLaenge << 1 << false;
    QTest::addRow("unknown record type")
        << Satz("1299", 140).line() << Art::UnbekannterTyp << 1 << false;
    QTest::addRow("quantity is no number")
        << kurzerArtikel("Q-1", "abc ") << Art::KeineZahl << 2 << true;
    QTest::addRow("supplier id is no number")
        << Satz("1200", 140).put(10, "Q-2").put(124, "X7").put(135, "   1").line() << Art::KeineZahl
        << 2 << false;
    QTest::addRow("work units are no number")
        << Satz("1350", 85).put(10, "AW").put(80, "1,5").line() << Art::KeineZahl << 2 << true;
}

// A bad record is skipped (or its number read as 0) and listed with its line; the records
// around it are read.
void TestTecDocWarenkorb::badRecords()
{
    QFETCH(QByteArray, record);
    QFETCH(TecDocWarenkorb::ProblemArt, art);
    QFETCH(int, entries);
    QFETCH(bool, quantityZero);

    const QByteArray cart =
        kurzerArtikel("OK-1", "   1") + record + Satz("1209", 23).put(10, "123").line();
    const TecDocWarenkorb warenkorb(write("warenkorb.txt", cart));
    QCOMPARE(warenkorb.count(), entries);
    QCOMPARE(warenkorb.problems().size(), 1);
    QCOMPARE(warenkorb.problems().first().art, art);
    QCOMPARE(warenkorb.problems().first().zeile, 2);
    QVERIFY(warenkorb.problems().first().text.startsWith("Zeile 2: "));
    // The barcode attaches to the entry read last, which is either the kept bad record or OK-1.
    // trimmed() drops the ten blanks that remain in the 23-character record after "123".
    QCOMPARE(warenkorb.eintrag(0).barcode.trimmed(), QString("123"));
    QCOMPARE(warenkorb.eintrag(0).menge.isZero(), quantityZero);
}

// Several megabytes of articles are read; a file above the limit is refused as a whole.
void TestTecDocWarenkorb::largeFile()
{
    QByteArray cart;
    const QByteArray article = kurzerArtikel("M-1", "   1");
    // Each article is 142 bytes, so the cart is a whole number of records and the expected count
    // is an exact division.
    while (cart.size() < 5 * 1024 * 1024)
        cart += article;
    const TecDocWarenkorb warenkorb(write("gross.txt", cart));
    QCOMPARE(warenkorb.count(), cart.size() / article.size());
    QVERIFY(warenkorb.problems().isEmpty());

    QFile big(m_dir->filePath("riesig.txt"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // resize() makes a zero-filled file one byte over the limit; it is refused by size alone, with
    // no entries.
    QVERIFY(big.resize(TecDocWarenkorb::MaxFileBytes + 1));
    big.close();
    const TecDocWarenkorb refused(big.fileName());
    QCOMPARE(refused.count(), 0);
    QCOMPARE(refused.problems().size(), 1);
    QCOMPARE(refused.problems().first().art, TecDocWarenkorb::ProblemArt::ZuGross);
}

void TestTecDocWarenkorb::problemsAreBounded()
{
    QByteArray garbage;
    for (int i = 0; i < 5000; ++i)
        garbage += QByteArray("\x89PNG\x1A\x00\xFF\xD8 binary\n", 16);
    const TecDocWarenkorb warenkorb(write("bild.txt", garbage));
    QCOMPARE(warenkorb.count(), 0);
    // Only MaxProblems are listed, plus one Weitere entry whose text holds the count left out,
    // 5000 - MaxProblems.
    QCOMPARE(warenkorb.problems().size(), TecDocWarenkorb::MaxProblems + 1);
    QCOMPARE(warenkorb.problems().last().art, TecDocWarenkorb::ProblemArt::Weitere);
    QVERIFY(warenkorb.problems().last().text.contains(
        QString::number(5000 - TecDocWarenkorb::MaxProblems)));
}

void TestTecDocWarenkorb::missingAndUnreadable()
{
    // A cart that does not exist gives no entries and no problem.
    const TecDocWarenkorb missing(m_dir->filePath("fehlt.txt"));
    QCOMPARE(missing.count(), 0);
    QVERIFY(missing.problems().isEmpty());

    // A folder exists but cannot be read as a file, so it is reported as NichtLesbar.
    const TecDocWarenkorb folder(m_dir->path());
    QCOMPARE(folder.count(), 0);
    QCOMPARE(folder.problems().size(), 1);
    QCOMPARE(folder.problems().first().art, TecDocWarenkorb::ProblemArt::NichtLesbar);
}

void TestTecDocWarenkorb::warenkorbLeeren()
{
    const QString path = write("warenkorb.txt", kurzerArtikel("A-1", "   1"));
    TecDocWarenkorb warenkorb(path);
    QCOMPARE(warenkorb.count(), 1);
    // The file is cut to zero bytes but kept on disk.
    QVERIFY(warenkorb.warenkorbLeeren());
    QVERIFY(QFile::exists(path));
    QCOMPARE(QFileInfo(path).size(), 0);
    // The entries read stay for the searches.
    QCOMPARE(warenkorb.count(), 1);

    // For a missing cart, emptying succeeds and creates no file.
    TecDocWarenkorb gone(m_dir->filePath("fehlt.txt"));
    QVERIFY(gone.warenkorbLeeren());
    QVERIFY(!QFile::exists(m_dir->filePath("fehlt.txt")));

    // A path that cannot be written (here a folder) is reported.
    TecDocWarenkorb folder(m_dir->path());
    QVERIFY(!folder.warenkorbLeeren());
}

// No GUI application object is needed, since the reader only reads files.
QTEST_GUILESS_MAIN(TestTecDocWarenkorb)
#include "tst_tecdocwarenkorb.moc"
