// The CSV reader with options taken from the first bytes: separator, quote, escape, start
// line and a join with a second file made of the same bytes.
#include "DateiCSV.h"
#include "FuzzCheck.h"
#include "FuzzFile.h"

#include <QFile>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first four bytes choose the options and the rest is the file, so shorter inputs have
    // nothing to read.
    if (size < 4)
        return 0;
    // The tables hold clashing choices on purpose, such as '"' as both separator and quote, and an
    // empty quote or escape.
    static const char separators[] = {',', ';', '\t', '|', ' ', '"'};
    static const char *const quotes[] = {"\"", "'", "", ";"};
    static const char *const escapes[] = {"", "\\", "\"", "'"};
    const QByteArray content(reinterpret_cast<const char *>(data) + 4, qsizetype(size - 4));
    const QString path = fuzzFile(QStringLiteral("eins.csv"), content);

    DateiCSV csv;
    csv.setFile(path, false);
    // Each option byte is taken modulo its table size: data[0] = 7 with six separators picks index
    // 1, ';'.
    csv.setSeparator(QLatin1Char(separators[data[0] % sizeof(separators)]));
    csv.setQuote(QLatin1String(quotes[data[1] % 4]));
    csv.setEscape(QLatin1String(escapes[data[2] % 4]));
    csv.setStartLine(data[3] % 4);
    csv.setMapping({{0, 0}, {1, 1}, {2, 2}});
    if (data[3] & 0x80) {
        DateiCSV second;
        // The second file holds the same bytes, so keys read from its column 0 also appear in the
        // first file.
        second.setFile(fuzzFile(QStringLiteral("zwei.csv"), content), false);
        second.setSeparator(csv.separator());
        second.setQuote(csv.quote());
        int fieldCount = 0;
        const DateiBase::JoinTable table = second.readJoinTable(0, &fieldCount);
        csv.setJoin(table, 0, fieldCount);
    }
    if (!csv.open())
        return 0;
    int records = 0;
    while (csv.next() == DateiBase::Ergebnis::Datensatz) {
        ++records;
        // More records than bytes plus one means the reader hands out records without moving on
        // through the file.
        fuzzCheck(records <= content.size() + 1, "more records than bytes");
        for (int column = 0; column < csv.columnCount(); ++column)
            csv.value(column);
        csv.valueFor(1);
    }
    csv.close();
    QFile::remove(path);
    return 0;
}
