/*
 * Drives DateiCSV through small files in a temporary folder. Each test writes bytes with write,
 * builds a reader with setFile, setSeparator and setQuote, calls open, and then calls next until
 * it stops returning Datensatz, reading fields through record, value or valueFor. The static
 * splitLine is tested on its own, without a file. A failed open is reported through problem and
 * problemText, and next answers NichtOffen until an open succeeds. For a join, readJoinTable on a
 * second reader builds a table keyed by one column, and setJoin hands it to the first reader
 * before open.
 */
#include "DateiCSV.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The CSV reader: splitting lines into fields, the field count, the start line, the
// encodings, the join with a second file, and files that are no sensible CSV at all.
class TestDateiCSV : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void splitLine_data();
    void splitLine();
    void fieldCountPadsAndCuts();
    void startLineSkipsHeader();
    void encoding_data();
    void encoding();
    void mixedLineEnds();
    void refusedFiles_data();
    void refusedFiles();
    void emptyFile();
    void longLineIsCut();
    void manyFieldsAreBounded();
    void millionLines();
    void join();
    void joinTableKeepsLaterRecord();
    void mappingAndReset();

private:
    QString write(const QString &name, const QByteArray &bytes);
    std::unique_ptr<DateiCSV> reader(const QString &path, QChar separator = u';',
                                     const QString &quote = QString());
    static QList<QStringList> readAll(DateiCSV &file);

    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before every test, so each test gets an empty folder and can reuse names like a.csv;
// replacing the pointer deletes the previous folder.
void TestDateiCSV::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestDateiCSV::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    // qFatal ends the whole run, since a test on a missing or short file would check nothing
    // meaningful.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test file %s", qPrintable(path));
    return path;
}

std::unique_ptr<DateiCSV> TestDateiCSV::reader(const QString &path, QChar separator,
                                               const QString &quote)
{
    auto file = std::make_unique<DateiCSV>();
    file->setFile(path, false);
    file->setSeparator(separator);
    file->setQuote(quote);
    return file;
}

QList<QStringList> TestDateiCSV::readAll(DateiCSV &file)
{
    QList<QStringList> records;
    // The loop stops at the first result that is not a record, whether that is Ende or an error.
    while (file.next() == DateiBase::Ergebnis::Datensatz)
        records.append(file.record());
    return records;
}

void TestDateiCSV::splitLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("quote");
    QTest::addColumn<QString>("escape");
    QTest::addColumn<QStringList>("fields");

    // A trailing separator produces a trailing empty field rather than being dropped.
    QTest::addRow("empty last field") << "a;b;"
                                      << ";"
                                      << "'"
                                      << "" << QStringList{"a", "b", ""};
    QTest::addRow("separator inside quotes") << "'x;y';z"
                                             << ";"
                                             << "'"
                                             << "" << QStringList{"x;y", "z"};
    // Unlike RFC 4180, a doubled quote inside quotes does not produce one quote: 'a''b' closes and
    // reopens the quoting, so the result is ab.
    QTest::addRow("doubled quote yields nothing") << "'a''b';c"
                                                  << ";"
                                                  << "'"
                                                  << "" << QStringList{"ab", "c"};
    // A quote inside an unquoted field switches quoting on and off and is itself removed: ab'c'
    // gives abc.
    QTest::addRow("quote inside a field vanishes") << "ab'c';d"
                                                   << ";"
                                                   << "'"
                                                   << "" << QStringList{"abc", "d"};
    QTest::addRow("blanks at start and around fields") << "   a ;  b  ; c"
                                                       << ";"
                                                       << ""
                                                       << "" << QStringList{"a", "b", "c"};
    // Blanks are trimmed both outside the quotes and inside them, so " ' x ' " gives x.
    QTest::addRow("quoted field trimmed outside and inside") << " ' x ' ;y"
                                                             << ";"
                                                             << "'"
                                                             << "" << QStringList{"x", "y"};
    // With an empty quote string, quote characters are ordinary text and stay in the field.
    QTest::addRow("no quote character keeps quotes") << "'a';\"b\""
                                                     << ";"
                                                     << ""
                                                     << "" << QStringList{"'a'", "\"b\""};
    QTest::addRow("double quote as quote") << "\"Müller; Sohn\";3"
                                           << ";"
                                           << "\""
                                           << "" << QStringList{"Müller; Sohn", "3"};
    QTest::addRow("escaped separator") << "a\\,b,c"
                                       << ","
                                       << ""
                                       << "\\" << QStringList{"a,b", "c"};
    // An escaped quote inside quotes is kept as a quote and does not end the quoted part.
    QTest::addRow("escaped quote kept") << "'a\\'b';c"
                                        << ";"
                                        << "'"
                                        << "\\" << QStringList{"a'b", "c"};
    // Traced per field: \'a gives a, " \'b\'" gives b, and a lone \' gives an empty field, so an
    // escaped quote at either edge of a field disappears.
    QTest::addRow("escaped quote at a field's edge vanishes") << "\\'a; \\'b\\';\\'"
                                                              << ";"
                                                              << "'"
                                                              << "\\" << QStringList{"a", "b", ""};
    QTest::addRow("separator and quotes in one line")
        << "\"BB-1\";\"Bremsscheibe; innen\";2;x\"y\"z"
        << ";"
        << "\""
        << "" << QStringList{"BB-1", "Bremsscheibe; innen", "2", "xyz"};
    QTest::addRow("escape at line end adds nothing") << "a;b\\"
                                                     << ";"
                                                     << ""
                                                     << "\\" << QStringList{"a", "b"};
    // An unclosed quote swallows the rest of the line, separators included, into one field.
    QTest::addRow("quote never closes") << "'a;b;c"
                                        << ";"
                                        << "'"
                                        << "" << QStringList{"a;b;c"};
    QTest::addRow("tab separator, empty first field") << "\t1\t2"
                                                      << "\t"
                                                      << ""
                                                      << "" << QStringList{"", "1", "2"};
    // An empty line yields one empty field, not an empty list.
    QTest::addRow("empty line is one empty field") << ""
                                                   << ";"
                                                   << ""
                                                   << "" << QStringList{""};
}

void TestDateiCSV::splitLine()
{
    QFETCH(QString, line);
    QFETCH(QString, separator);
    QFETCH(QString, quote);
    QFETCH(QString, escape);
    QFETCH(QStringList, fields);
    // The separator column holds a string, and only its first character is passed on.
    QCOMPARE(DateiCSV::splitLine(line, separator.front(), quote, escape, 0), fields);
}

// The first record fixes the field count; shorter records are padded, longer ones cut.
void TestDateiCSV::fieldCountPadsAndCuts()
{
    auto file = reader(write("a.csv", "1;2;3\n1;2\n1;2;3;4\n"));
    QVERIFY(file->open());
    // Without a join, columnCount equals fieldCount; the join test shows it growing by the joined
    // columns.
    QCOMPARE(file->fieldCount(), 3);
    QCOMPARE(file->columnCount(), 3);
    QCOMPARE(readAll(*file),
             (QList<QStringList>{{"1", "2", "3"}, {"1", "2", ""}, {"1", "2", "3"}}));
    QCOMPARE(file->next(), DateiBase::Ergebnis::Ende);
    // Asking for a column past the field count after Ende returns an empty string.
    QCOMPARE(file->value(7), QString());
}

void TestDateiCSV::startLineSkipsHeader()
{
    auto file = reader(write("a.csv", "Nummer;Menge\nA1;2;x\nA2;3\n"));
    // The start line counts from 0 here, so 1 skips only the header. The field count of 3 comes
    // from the first line read (A1;2;x), not from the two-field header.
    file->setStartLine(1);
    QVERIFY(file->open());
    QCOMPARE(file->fieldCount(), 3);
    QCOMPARE(readAll(*file), (QList<QStringList>{{"A1", "2", "x"}, {"A2", "3", ""}}));

    // Opening again starts over.
    QVERIFY(file->open());
    QCOMPARE(file->next(), DateiBase::Ergebnis::Datensatz);
    QCOMPARE(file->record().first(), QString("A1"));

    // A start line past the end: nothing to read, and it says so.
    file->setStartLine(5);
    QVERIFY(file->open());
    QCOMPARE(file->next(), DateiBase::Ergebnis::Ende);
    QCOMPARE(file->problem(), DateiCSV::Problem::Leer);
}

void TestDateiCSV::encoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<DateiCSV::Kodierung>("encoding");
    QTest::addColumn<QString>("first");

    QTest::addRow("ASCII") << QByteArray("Bremse;1\n") << DateiCSV::Kodierung::Utf8 << "Bremse";
    QTest::addRow("UTF-8") << QByteArray("Kühler €;1\n") << DateiCSV::Kodierung::Utf8 << "Kühler €";
    QTest::addRow("UTF-8 with BOM")
        << QByteArray("\xEF\xBB\xBFKühler;1\n") << DateiCSV::Kodierung::Utf8Bom << "Kühler";
    QTest::addRow("Windows-1252") << QByteArray("K\xFChler \x80 \x84gut\x93;1\n")
                                  << DateiCSV::Kodierung::Windows1252
                                  << QString::fromUtf8("Kühler € „gut“");
    // One byte of the code page far into the file decides for the whole file.
    QTest::addRow("Windows-1252 after 300 KB of ASCII")
        << QByteArray("Gr\xF6\xDF"
                      "e;1\n") +
               QByteArray(300 * 1024, 'x') + QByteArray("\n\xE4;2\n")
        << DateiCSV::Kodierung::Windows1252 << QString::fromUtf8("Größe");
}

void TestDateiCSV::encoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(DateiCSV::Kodierung, encoding);
    QFETCH(QString, first);
    auto file = reader(write("a.csv", bytes));
    QVERIFY(file->open());
    QCOMPARE(file->encoding(), encoding);
    QCOMPARE(file->next(), DateiBase::Ergebnis::Datensatz);
    QCOMPARE(file->value(0), first);
    QCOMPARE(file->value(1), QString("1"));
    // A successful open with a detected encoding leaves problemText empty.
    QCOMPARE(file->problemText(), QString());
}

void TestDateiCSV::mixedLineEnds()
{
    // CRLF, lone LF and lone CR each end a line. The blank CRLF line becomes a record padded to
    // two empty fields, and the last line is read without a final line end.
    auto file = reader(write("a.csv", "a;1\r\nb;2\nc;3\rd;4\r\n\r\ne;5"));
    QVERIFY(file->open());
    const QList<QStringList> records = readAll(*file);
    QCOMPARE(records, (QList<QStringList>{
                          {"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"", ""}, {"e", "5"}}));
}

void TestDateiCSV::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<DateiCSV::Problem>("problem");

    // The length is given explicitly because the bytes contain NULs, which would otherwise end the
    // literal early.
    QTest::addRow("PNG picture") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10", 20)
                                 << DateiCSV::Problem::KeinText;
    QByteArray controls;
    // The bytes 1 to 8 repeated over 4 KB contain no text at all, so the file is refused as
    // KeinText.
    for (int i = 0; i < 4096; ++i)
        controls.append(char(1 + i % 8));
    QTest::addRow("control characters") << controls << DateiCSV::Problem::KeinText;
    // A little-endian UTF-16 byte order mark leads to refusal with its own problem, Utf16, rather
    // than to decoding.
    QTest::addRow("UTF-16") << QByteArray("\xFF\xFE"
                                          "a\0;\0b\0",
                                          8)
                            << DateiCSV::Problem::Utf16;
}

void TestDateiCSV::refusedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(DateiCSV::Problem, problem);
    auto file = reader(write("a.csv", bytes));
    QVERIFY(!file->open());
    QCOMPARE(file->problem(), problem);
    QVERIFY(!file->problemText().isEmpty());
    QCOMPARE(file->next(), DateiBase::Ergebnis::NichtOffen);
    // After a refused open, no columns are reported.
    QCOMPARE(file->columnCount(), 0);

    // Neither a missing file nor a folder can be read.
    for (const QString &path : {m_dir->filePath("fehlt.csv"), m_dir->path()}) {
        auto other = reader(path);
        other->setFile(path, true);
        QVERIFY(!other->isOpened());
        QVERIFY(!other->open());
        QCOMPARE(other->problem(), DateiCSV::Problem::NichtLesbar);
        QCOMPARE(other->next(), DateiBase::Ergebnis::NichtOffen);
    }
}

void TestDateiCSV::emptyFile()
{
    auto file = reader(write("leer.csv", QByteArray()));
    // An empty file opens successfully but reports Leer, with no columns and no records.
    QVERIFY(file->open());
    QCOMPARE(file->problem(), DateiCSV::Problem::Leer);
    QVERIFY(file->problemText().contains("keine Datensätze"));
    QCOMPARE(file->columnCount(), 0);
    QCOMPARE(file->next(), DateiBase::Ergebnis::Ende);
}

// A line of 10 MB without any separator is cut at the limit; the lines after it are read.
void TestDateiCSV::longLineIsCut()
{
    QByteArray bytes = "a;b\n";
    // Ten MiB of one character with no separator or line end, followed by "\nc;d\n".
    bytes += QByteArray(10 * 1024 * 1024, 'x');
    bytes += "\nc;d\n";
    auto file = reader(write("lang.csv", bytes));
    QVERIFY(file->open());
    QCOMPARE(file->next(), DateiBase::Ergebnis::Datensatz);
    QCOMPARE(file->next(), DateiBase::Ergebnis::Datensatz);
    // The second record is the long line, cut to exactly MaxLineBytes characters.
    QCOMPARE(file->value(0).size(), DateiCSV::MaxLineBytes);
    QCOMPARE(file->next(), DateiBase::Ergebnis::Datensatz);
    QCOMPARE(file->record(), (QStringList{"c", "d"}));
    // Cutting a line does not fail the read: the count rises to 1 and problemText mentions it.
    QCOMPARE(file->cutLines(), 1);
    QVERIFY(file->problemText().contains("gekürzt"));
}

void TestDateiCSV::manyFieldsAreBounded()
{
    QByteArray line;
    // The line holds 10000 numbered fields plus an empty one after the last separator.
    for (int i = 0; i < 10000; ++i)
        line += QByteArray::number(i) + ';';
    auto file = reader(write("breit.csv", line + '\n'));
    QVERIFY(file->open());
    QCOMPARE(file->fieldCount(), DateiCSV::MaxFieldCount);
    QCOMPARE(file->next(), DateiBase::Ergebnis::Datensatz);
    // Fields are numbered from 0, so the last kept field holds MaxFieldCount - 1.
    QCOMPARE(file->record().last(), QString::number(DateiCSV::MaxFieldCount - 1));
}

void TestDateiCSV::millionLines()
{
    QByteArray bytes;
    // Each line "a;1;\n" takes 5 bytes, so 5 MB are written; the reservation leaves room. The
    // trailing separator gives every record three fields.
    bytes.reserve(6 * 1000 * 1000);
    for (int i = 0; i < 1000 * 1000; ++i)
        bytes += "a;1;\n";
    auto file = reader(write("gross.csv", bytes));
    QVERIFY(file->open());
    int records = 0;
    while (file->next() == DateiBase::Ergebnis::Datensatz)
        ++records;
    QCOMPARE(records, 1000 * 1000);
}

// The second file's record with the same key is appended; without a partner the joined
// columns are empty.
void TestDateiCSV::join()
{
    auto second = reader(write("preise.csv", "A1;Bosch;12\nA3;Hella;7\n"));
    int joinedColumns = 0;
    // readJoinTable reads the second file without an explicit open, keying by column 0;
    // joinedColumns receives its field count of 3, and the two keys give two entries.
    const DateiBase::JoinTable table = second->readJoinTable(0, &joinedColumns);
    QCOMPARE(joinedColumns, 3);
    QCOMPARE(table.size(), 2);

    auto file = reader(write("liste.csv", "A1;x;2\nA2;y;5\n"));
    // The join must be set before open; columnCount then is the 3 own fields plus the 2 joined
    // values read at 3 and 4.
    file->setJoin(table, 0, 2);
    QVERIFY(file->open());
    QCOMPARE(file->columnCount(), 5);
    QCOMPARE(file->next(), DateiBase::Ergebnis::Datensatz);
    QCOMPARE(file->value(2), QString("2"));
    QCOMPARE(file->value(3), QString("A1"));
    QCOMPARE(file->value(4), QString("Bosch"));
    QCOMPARE(file->next(), DateiBase::Ergebnis::Datensatz);
    QCOMPARE(file->value(0), QString("A2"));
    // A2 has no partner in the table, so both joined columns read as empty strings.
    QCOMPARE(file->value(3), QString());
    QCOMPARE(file->value(4), QString());
}

void TestDateiCSV::joinTableKeepsLaterRecord()
{
    // With the header skipped, the first record "A1;alt" fixes two fields. The later A1 record
    // replaces the earlier one and is cut to two fields, and the lone A2 is padded.
    auto second = reader(write("b.csv", "Nr;Text\nA1;alt\nA1;neu;mehr\nA2\n"));
    second->setStartLine(1);
    int joinedColumns = 0;
    const DateiBase::JoinTable table = second->readJoinTable(0, &joinedColumns);
    QCOMPARE(joinedColumns, 2);
    QCOMPARE(table.value("A1"), (QStringList{"A1", "neu"}));
    QCOMPARE(table.value("A2"), (QStringList{"A2", ""}));

    // A missing second file joins nothing.
    auto missing = reader(m_dir->filePath("fehlt.csv"));
    // joinedColumns was 2 from the previous call; a file that cannot be read sets it back to 0 and
    // gives an empty table.
    QVERIFY(missing->readJoinTable(0, &joinedColumns).isEmpty());
    QCOMPARE(joinedColumns, 0);
}

void TestDateiCSV::mappingAndReset()
{
    auto file = reader(write("a.csv", "'A1';'Bosch';3\n"), u';', "'");
    // Each pair maps a target id to a column: target 3 reads column 2, which is why valueFor(3)
    // gives "3". The quotes are removed by the quote setting.
    file->setMapping({{0, 0}, {3, 2}});
    QVERIFY(file->open());
    QCOMPARE(file->next(), DateiBase::Ergebnis::Datensatz);
    QVERIFY(file->hasMapping(3));
    QVERIFY(!file->hasMapping(1));
    QCOMPARE(file->valueFor(0), QString("A1"));
    QCOMPARE(file->valueFor(3), QString("3"));
    // A target without a mapping reads as an empty string.
    QCOMPARE(file->valueFor(1), QString());

    // reset restores the comma separator and the empty quote, clears the file name and field
    // count, and leaves the reader unopened.
    file->reset();
    QCOMPARE(file->separator(), QChar(u','));
    QCOMPARE(file->quote(), QString());
    QCOMPARE(file->fieldCount(), 0);
    QCOMPARE(file->fileName(), QString());
    QCOMPARE(file->next(), DateiBase::Ergebnis::NichtOffen);
}

QTEST_GUILESS_MAIN(TestDateiCSV)
#include "tst_dateicsv.moc"
