// Reading a CSV import as the article request does: a first file of 10,000 lines with
// quoted fields, joined by article number with a second file of 10,000 lines, and every
// target value asked for each record. The baseline reads the same two files in the same
// run with a plain split of each line at the separator. Prints the times, the ratio
// (import / plain split) against its goal, and how the import grows with twice the lines,
// which shows that the join is not quadratic.

#include "DateiCSV.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Lines = 10000;
constexpr int Rounds = 7;
constexpr double Goal = 3.0;

enum Target { Artikelnummer = 0, Hersteller = 1, EanCode = 2, Menge = 3 };

struct Files
{
    QString first;
    QString second;
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The order file: article number, description, quantity, quoted as spreadsheets write
// them. The master file: the same article numbers in another order, maker and barcode.
Files makeFiles(const QTemporaryDir &dir, int lines)
{
    QByteArray first = "\"Artikelnummer\";\"Bezeichnung\";\"Menge\"\n";
    QByteArray second = "Artikelnummer;Hersteller;EAN\n";
    static const char *const makers[] = {"NORVIK", "BALTERA", "KESSLAND", "ORIMAX"};
    for (int i = 0; i < lines; ++i) {
        const QByteArray number = "BB-" + QByteArray::number(100000 + i);
        first += "\"" + number + "\";\"Bremsscheibe; innenbelüftet, Vorderachse " +
                 QByteArray::number(i % 97) + "\";" + QByteArray::number(1 + i % 10) + "\n";
        const int j = int((qint64(i) * 7919) % lines);
        second += "BB-" + QByteArray::number(100000 + j) + ";" + makers[j % 4] + ";" +
                  QByteArray::number(4006000000000LL + j) + "\n";
    }
    Files files{dir.filePath(QStringLiteral("bestellung-%1.csv").arg(lines)),
                dir.filePath(QStringLiteral("stamm-%1.csv").arg(lines))};
    writeFile(files.first, first);
    writeFile(files.second, second);
    return files;
}

// The import: the join table of the second file, then every record of the first file with
// its four target values.
qint64 runImport(const Files &files)
{
    DateiCSV second;
    second.setFile(files.second, false);
    second.setSeparator(u';');
    second.setQuote(QStringLiteral("\""));
    second.setStartLine(1);
    int joined = 0;
    const DateiBase::JoinTable table = second.readJoinTable(0, &joined);

    DateiCSV first;
    first.setFile(files.first, false);
    first.setSeparator(u';');
    first.setQuote(QStringLiteral("\""));
    first.setStartLine(1);
    first.setJoin(table, 0, joined);
    first.setMapping({{Artikelnummer, 0}, {Hersteller, 4}, {EanCode, 5}, {Menge, 2}});
    qint64 sum = 0;
    if (!first.open())
        qFatal("cannot read %s", qPrintable(files.first));
    while (first.next() == DateiBase::Ergebnis::Datensatz) {
        for (const int target : {Artikelnummer, Hersteller, EanCode, Menge})
            sum += first.valueFor(target).size();
    }
    return sum;
}

// The baseline: each line of both files read, decoded and split at the separator.
qint64 runPlainSplit(const Files &files)
{
    qint64 sum = 0;
    for (const QString &path : {files.first, files.second}) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).chopped(1);
            const QStringList fields = line.split(u';');
            for (const QString &field : fields)
                sum += field.size();
        }
    }
    return sum;
}

template<typename Run>
double medianMs(Run run)
{
    std::vector<double> times;
    volatile qint64 sink = 0;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        sink = sink + run();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    const Files files = makeFiles(dir, Lines);
    const Files twice = makeFiles(dir, 2 * Lines);

    // Both once before measuring, so that both read from the page cache.
    runImport(files);
    runPlainSplit(files);
    const double import = medianMs([&] { return runImport(files); });
    const double plain = medianMs([&] { return runPlainSplit(files); });
    const double importTwice = medianMs([&] { return runImport(twice); });

    const double ratio = import / plain;
    std::printf("CSV import, %d lines joined with %d lines (median of %d):\n", Lines, Lines,
                Rounds);
    std::printf("  import with join      %8.2f ms\n", import);
    std::printf("  plain line split      %8.2f ms\n", plain);
    std::printf("  ratio import / split  %8.2f   (goal: at most %.1f) %s\n", ratio, Goal,
                ratio <= Goal ? "met" : "NOT MET");
    std::printf("GOAL csvimport %.3f <= %.2f\n", ratio, Goal);
    std::printf("  import of %d lines    %8.2f ms, %.2f x the time of %d lines (linear: 2)\n",
                2 * Lines, importTwice, importTwice / import, Lines);
    return 0;
}
