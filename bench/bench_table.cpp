// Filling a workspace-like table (16 columns of numbers, texts, quantities and prices,
// 10,000 rows appended one at a time) and sorting it by three keys, measured against a
// QStandardItemModel doing the same in the same run: once for the bare models and once
// with a table view attached. Prints the times and the ratios (ours / standard; below 1
// means faster).

#include "Menge.h"
#include "OVItem.h"
#include "OVItemInteger.h"
#include "OVItemMenge.h"
#include "OVItemModel.h"
#include "OVItemPreis.h"
#include "OVItemString.h"
#include "OVModelRecord.h"
#include "OVTable.h"
#include "Preis.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

constexpr int Rows = 10000;
constexpr int Rounds = 5;

// The columns of an article request table.
const QList<int> &columnTypes()
{
    static const QList<int> types = {
        OVItem::IntegerType, OVItem::IntegerType, OVItem::IntegerType, OVItem::StringType,
        OVItem::StringType,  OVItem::StringType,  OVItem::MengeType,   OVItem::MengeType,
        OVItem::StringType,  OVItem::MengeType,   OVItem::MengeType,   OVItem::PreisType,
        OVItem::PreisType,   OVItem::PreisType,   OVItem::PreisType,   OVItem::PreisType};
    return types;
}

// Sort keys, applied in this order: the last one ends up primary.
constexpr int SortColumns[] = {6, 12, 4}; // quantity, unit price, maker

struct Row
{
    int position;
    QString number;
    QString maker;
    QString description;
    double quantity;
    double stock;
    double price;
};

std::vector<Row> makeRows()
{
    static const char *const makers[] = {"NORVIK",   "BALTERA", "KESSLAND", "ORIMAX",
                                         "VELDTRUP", "ASKARO",  "LUNDGREN", "MERIDOX"};
    std::vector<Row> rows;
    rows.reserve(Rows);
    quint32 seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int i = 0; i < Rows; ++i) {
        Row row;
        row.position = i + 1;
        row.number = QStringLiteral("BB-%1").arg(100000 + next() % 90000);
        row.maker = QString::fromLatin1(makers[next() % 8]);
        row.description =
            QStringLiteral("Bremsbelagsatz, Scheibenbremse Vorderachse %1").arg(i % 97);
        row.quantity = 1 + next() % 10;
        row.stock = next() % 200;
        row.price = (next() % 20000) / 100.0;
        rows.push_back(row);
    }
    return rows;
}

// The same cell contents both models get: what the workspace writes into each column.
struct Cells
{
    int integers[3];
    QString texts[4];
    Menge quantities[4];
    Preis prices[5];
};

Cells cellsOf(const Row &row)
{
    return {{row.position, 0, 100000 + row.position},
            {row.number, row.maker, row.description, QString()},
            {Menge(row.quantity, Menge::Stueck), Menge(0.0, Menge::Stueck),
             Menge(row.stock, Menge::Stueck), Menge(0.0, Menge::Stueck)},
            {Preis(row.price * 1.2), Preis(row.price), Preis(0.0), Preis(row.price * 1.19),
             Preis(row.price * 1.19 * 1.1)}};
}

// Ours, straight on the model: append a row, then the typed setters of its items.
void fillModel(OVItemModel &model, const std::vector<Row> &rows)
{
    for (const Row &row : rows) {
        const Cells c = cellsOf(row);
        const int r = model.rowCount();
        model.insertRows(r, 1);
        OVModelRecord *record = model.record(r);
        for (int col = 0; col < 3; ++col)
            static_cast<OVItemInteger *>(record->item(col))->setInteger(c.integers[col]);
        const int textColumns[] = {3, 4, 5, 8};
        for (int i = 0; i < 4; ++i)
            static_cast<OVItemString *>(record->item(textColumns[i]))->setString(c.texts[i]);
        const int quantityColumns[] = {6, 7, 9, 10};
        for (int i = 0; i < 4; ++i)
            static_cast<OVItemMenge *>(record->item(quantityColumns[i]))->setMenge(c.quantities[i]);
        for (int i = 0; i < 5; ++i)
            static_cast<OVItemPreis *>(record->item(11 + i))->setPreis(c.prices[i]);
    }
}

// Ours as the workspace uses it: through the table's cell setters, with the view attached.
void fillTable(OVTable &table, const std::vector<Row> &rows)
{
    for (const Row &row : rows) {
        const Cells c = cellsOf(row);
        const int r = table.rowCount();
        table.insertRows(r, 1);
        for (int col = 0; col < 3; ++col)
            table.setInteger(r, col, c.integers[col]);
        const int textColumns[] = {3, 4, 5, 8};
        for (int i = 0; i < 4; ++i)
            table.setString(r, textColumns[i], c.texts[i]);
        const int quantityColumns[] = {6, 7, 9, 10};
        for (int i = 0; i < 4; ++i)
            table.setMenge(r, quantityColumns[i], c.quantities[i]);
        for (int i = 0; i < 5; ++i)
            table.setPreis(r, 11 + i, c.prices[i]);
    }
}

// The standard model: one item per cell with the shown text and the value to sort by.
void fillStandard(QStandardItemModel &model, const std::vector<Row> &rows)
{
    for (const Row &row : rows) {
        const Cells c = cellsOf(row);
        QList<QStandardItem *> items(16);
        for (int col = 0; col < 3; ++col) {
            items[col] = new QStandardItem(QString::number(c.integers[col]));
            items[col]->setData(c.integers[col], Qt::UserRole);
        }
        const int textColumns[] = {3, 4, 5, 8};
        for (int i = 0; i < 4; ++i) {
            items[textColumns[i]] = new QStandardItem(c.texts[i]);
            items[textColumns[i]]->setData(c.texts[i], Qt::UserRole);
        }
        const int quantityColumns[] = {6, 7, 9, 10};
        for (int i = 0; i < 4; ++i) {
            items[quantityColumns[i]] = new QStandardItem(c.quantities[i].toText());
            items[quantityColumns[i]]->setData(c.quantities[i].value(), Qt::UserRole);
        }
        for (int i = 0; i < 5; ++i) {
            items[11 + i] = new QStandardItem(c.prices[i].toText());
            items[11 + i]->setData(c.prices[i].value(), Qt::UserRole);
        }
        model.appendRow(items);
    }
}

void prepareModel(OVItemModel &model)
{
    for (const int type : columnTypes())
        model.insertColumn(type, QStringLiteral("Spalte"));
}

void prepareStandard(QStandardItemModel &model)
{
    model.setColumnCount(16);
    model.setSortRole(Qt::UserRole);
}

// Our three sorts leave the keys maker, price, quantity; three stable single-key sorts of
// the standard model give the same order.
void sortThreeKeys(const std::function<void(int)> &sortBy)
{
    for (const int column : SortColumns)
        sortBy(column);
}

QStringList columnTexts(const QAbstractItemModel &model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}

struct Times
{
    double fill = 1e300;
    double sort = 1e300;
};

void keepBest(Times &best, double fill, double sort)
{
    best.fill = std::min(best.fill, fill);
    best.sort = std::min(best.sort, sort);
}

// Bytes allocated on the heap and not yet freed.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void report(const char *what, const Times &ours, const Times &standard)
{
    std::printf("%s: fill %d rows: %.1f ms, QStandardItemModel %.1f ms, ratio %.2f; "
                "three-key sort: %.1f ms, QStandardItemModel %.1f ms, ratio %.2f\n",
                what, Rows, ours.fill, standard.fill, ours.fill / standard.fill, ours.sort,
                standard.sort, ours.sort / standard.sort);
}

// Removing every other row of a shown table of the given rows with removeRowList, in
// milliseconds.
double everyOtherRowRemoved(int rows)
{
    OVTable table;
    for (const int type : columnTypes())
        table.insertColumn(type, QStringLiteral("Spalte"));
    table.resize(1000, 600);
    table.setRowCount(rows);
    for (int row = 0; row < rows; ++row)
        table.setText(row, 0, QString::number(row));
    QList<int> removed;
    for (int row = 0; row < rows; row += 2)
        removed.append(row);
    QElapsedTimer timer;
    timer.start();
    table.removeRowList(removed);
    const double ms = msSince(timer);
    if (table.rowCount() != rows - int(removed.size()))
        std::_Exit(1);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::vector<Row> rows = makeRows();
    QElapsedTimer timer;
    bool sameOrder = true;
    size_t oursBytes = 0;
    size_t standardBytes = 0;
    // A sorted QStandardItemModel of this size takes minutes to destroy (every item
    // searches for its own position), so the standard models stay until the process ends;
    // ours stay as well, so that both fill fresh memory.
    std::vector<std::unique_ptr<QStandardItemModel>> keptStandard;
    std::vector<std::unique_ptr<QTableView>> keptViews;
    std::vector<std::unique_ptr<OVItemModel>> keptOurs;
    std::vector<std::unique_ptr<OVTable>> keptTables;

    Times modelOurs, modelStandard, viewOurs, viewStandard;
    for (int round = 0; round < Rounds; ++round) {
        {
            OVItemModel &ours = *keptOurs.emplace_back(new OVItemModel);
            prepareModel(ours);
            const size_t before = heapInUse();
            timer.start();
            fillModel(ours, rows);
            const double fill = msSince(timer);
            oursBytes = heapInUse() - before;
            timer.start();
            sortThreeKeys([&ours](int column) { ours.sort(column, Qt::AscendingOrder); });
            keepBest(modelOurs, fill, msSince(timer));

            QStandardItemModel &standard = *keptStandard.emplace_back(new QStandardItemModel);
            prepareStandard(standard);
            const size_t standardBefore = heapInUse();
            timer.start();
            fillStandard(standard, rows);
            const double standardFill = msSince(timer);
            standardBytes = heapInUse() - standardBefore;
            timer.start();
            sortThreeKeys([&standard](int column) { standard.sort(column, Qt::AscendingOrder); });
            keepBest(modelStandard, standardFill, msSince(timer));

            sameOrder = sameOrder && columnTexts(ours, 0) == columnTexts(standard, 0);
        }
        {
            OVTable &table = *keptTables.emplace_back(new OVTable);
            for (const int type : columnTypes())
                table.insertColumn(type, QStringLiteral("Spalte"));
            table.resize(1000, 600);
            timer.start();
            fillTable(table, rows);
            const double fill = msSince(timer);
            timer.start();
            sortThreeKeys([&table](int column) { table.sort(column, Qt::AscendingOrder); });
            keepBest(viewOurs, fill, msSince(timer));

            QStandardItemModel &standard = *keptStandard.emplace_back(new QStandardItemModel);
            prepareStandard(standard);
            QTableView &view = *keptViews.emplace_back(new QTableView);
            view.setModel(&standard);
            view.resize(1000, 600);
            timer.start();
            fillStandard(standard, rows);
            const double standardFill = msSince(timer);
            timer.start();
            sortThreeKeys([&view](int column) { view.sortByColumn(column, Qt::AscendingOrder); });
            keepBest(viewStandard, standardFill, msSince(timer));

            sameOrder = sameOrder && columnTexts(*table.model(), 0) == columnTexts(standard, 0);
        }
    }

    report("model", modelOurs, modelStandard);
    report("with a table view", viewOurs, viewStandard);
    std::printf("heap per row: %.0f bytes, QStandardItemModel %.0f bytes, ratio %.2f\n",
                double(oursBytes) / Rows, double(standardBytes) / Rows,
                double(oursBytes) / double(standardBytes));
    std::printf("both models sorted the rows alike: %s\n", sameOrder ? "yes" : "NO");

    // Linear in the rows touched: twice the rows, about twice the time (quadratic: four).
    // Both sizes in every round, so that they meet the same load; the median of the rounds.
    std::vector<double> half;
    std::vector<double> whole;
    std::vector<double> ratios;
    for (int round = 0; round < 7; ++round) {
        half.push_back(everyOtherRowRemoved(Rows));
        whole.push_back(everyOtherRowRemoved(2 * Rows));
        ratios.push_back(whole.back() / half.back());
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::printf("removeRowList of every other row (median of 7): %d rows %.1f ms, %d rows %.1f "
                "ms, ratio %.2f (linear about 2, quadratic about 4)\n",
                Rows, median(half), 2 * Rows, median(whole), median(ratios));
    std::printf("GOAL table_remove_scaling %.3f <= 2.50\n", median(ratios));
    std::fflush(stdout);
    std::_Exit(sameOrder ? 0 : 1);
}
