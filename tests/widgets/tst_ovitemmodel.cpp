/*
 * Tests OVItemModel, a table model in which each column has an OVItem type (text, integer, price
 * or date) and each cell is an item holding a value. The fill() helper builds the five-column
 * layout most tests use and writes values through the items. The tests then drive the model
 * through the Qt model calls (sort, setData, removeRows, removeColumns) and through its own calls
 * for colours, alignments, headers, row shades and change batches, watching the signals with
 * QSignalSpy. Several tests attach QAbstractItemModelTester, so each structural change is also
 * checked against Qt's model rules. Prices are shown in German notation: comma for decimals, point
 * for grouping.
 */
#include "NumberLocales.h"
#include "OVItem.h"
#include "OVItemModel.h"
#include "OVItemPreis.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QRect>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

// The item model: sort keys and sorting, edits with price expressions, rows and columns
// coming and going with their colours, backgrounds.
class TestOVItemModel : public QObject
{
    Q_OBJECT

private slots:
    void sortKeys_data();
    void sortKeys();
    void sortIsStableAndMovesRowData();
    void sortKeepsOrderOfEqualRows();
    void sortIgnored();
    void priceInput_data();
    void priceInput();
    void priceNoCellCanHoldIsRefused();
    void plainInput();
    void checkState();
    void removeRows_data();
    void removeRows();
    void removedCellColourNeverReappears_data();
    void removedCellColourNeverReappears();
    void removeColumnsMovesColoursAndAlignments_data();
    void removeColumnsMovesColoursAndAlignments();
    void removeLastColumnOfEmptyModelResets();
    void insertColumnShowsInitialValues();
    void rowCountChanges();
    void background_data();
    void background();
    void headers();
    void badIndexes();
    void changeBatch();
};

namespace {

// Columns: 0 text, 1 integer, 2 price, 3 text, 4 integer.
void fill(OVItemModel &model, const QList<QStringList> &rows)
{
    // Each inserted column gets "H" plus the column count at that moment, so the headers are H0 to
    // H4. A row may hold fewer values than there are columns, leaving the rest at their initial
    // values, and an empty list leaves five columns with no rows.
    const QList<int> types = {OVItem::StringType, OVItem::IntegerType, OVItem::PreisType,
                              OVItem::StringType, OVItem::IntegerType};
    for (const int type : types)
        model.insertColumn(type, QString("H%1").arg(model.columnCount()));
    model.setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows[row].size(); ++column)
            model.item(row, column)->setValue(rows[row][column]);
    }
}

// Collects the display texts of one column from top to bottom, to compare row order after a sort
// or a removal.
QStringList column(const OVItemModel &model, int col)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.data(model.index(row, col)).toString();
    return texts;
}

} // namespace

void TestOVItemModel::sortKeys_data()
{
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<QList<int>>("orders"); // 0 ascending, 1 descending
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<bool>>("ascending");

    // Two ascending requests on column 1: the second hits the primary key and inverts it to
    // descending, whatever order it asks for.
    QTest::addRow("same header twice: ascending, then descending")
        << QList<int>{1, 1} << QList<int>{0, 0} << QList<int>{1} << QList<bool>{false};
    QTest::addRow("the primary key inverts whatever order is asked")
        << QList<int>{1, 1} << QList<int>{1, 1} << QList<int>{1} << QList<bool>{true};
    // Each new column becomes primary and at most three keys are kept, so column 1, the oldest,
    // drops out.
    QTest::addRow("1, 2, 3, 4 keeps 4, 3, 2")
        << QList<int>{1, 2, 3, 4} << QList<int>{0, 0, 0, 0} << QList<int>{4, 3, 2}
        << QList<bool>{true, true, true};
    // Column 2 was a secondary key, so it moves to the front with the descending order asked for
    // and leaves its old place: 4, 3, 2 becomes 2, 4, 3.
    QTest::addRow("2 again becomes primary with the order asked")
        << QList<int>{1, 2, 3, 4, 2} << QList<int>{0, 0, 0, 0, 1} << QList<int>{2, 4, 3}
        << QList<bool>{false, true, true};
}

void TestOVItemModel::sortKeys()
{
    QFETCH(QList<int>, columns);
    QFETCH(QList<int>, orders);
    QFETCH(QList<int>, keys);
    QFETCH(QList<bool>, ascending);

    OVItemModel model;
    fill(model, {{"a", "1", "1", "x", "1"}, {"b", "2", "2", "y", "2"}});
    // sorted carries the primary column and whether it is ascending, once per sort() call.
    QSignalSpy sorted(&model, &OVItemModel::sorted);
    for (qsizetype i = 0; i < columns.size(); ++i)
        model.sort(columns[i], orders[i] ? Qt::DescendingOrder : Qt::AscendingOrder);
    QCOMPARE(model.sortColumns(), keys);
    QCOMPARE(model.sortAscending(), ascending);
    QCOMPARE(sorted.size(), columns.size());
    QCOMPARE(sorted.last().at(0).toInt(), keys.first());
    QCOMPARE(sorted.last().at(1).toBool(), ascending.first());
}

// Rows with equal keys keep their order; the row's header text, persistent indexes and
// cell colours go with it.
void TestOVItemModel::sortIsStableAndMovesRowData()
{
    OVItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Column 3 names the rows r0 to r4. The texts in column 0 differ in case, so the sort on that
    // column must ignore case.
    fill(model, {{"b", "2", "5,00", "r0"},
                 {"A", "1", "5,00", "r1"},
                 {"a", "1", "1,00", "r2"},
                 {"B", "2", "5,00", "r3"},
                 {"a", "1", "5,00", "r4"}});
    for (int row = 0; row < model.rowCount(); ++row)
        model.setRowHeaderText(row, QString("h%1").arg(row));
    model.setCellColor(3, 0, Qt::red);
    const QPersistentModelIndex followed(model.index(3, 3));

    model.sort(2, Qt::DescendingOrder); // price, high first
    model.sort(0, Qt::AscendingOrder);  // then text without case: primary
    // Trace: by price descending, r0, r1, r3 and r4 (all 5,00) keep their order and r2 (1,00) goes
    // last. Then by text, the a-rows come first with price as second key: r1 and r4 at 5,00 in
    // that earlier order, then r2, followed by the b-rows r0 and r3.
    QCOMPARE(model.sortColumns(), (QList<int>{0, 2}));
    QCOMPARE(column(model, 3), (QStringList{"r1", "r4", "r2", "r0", "r3"}));
    // Header texts move with their rows: h1 of r1 is now at row 0 and h3 of r3 at row 4, where the
    // persistent index and the red cell of old row 3 also went.
    QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QString("h1"));
    QCOMPARE(model.headerData(4, Qt::Vertical).toString(), QString("h3"));
    QCOMPARE(followed.row(), 4);
    QCOMPARE(model.cellColor(4, 0), std::optional<QColor>(QColor(Qt::red)));

    model.sort(0, Qt::AscendingOrder); // primary again: inverted
    // Column 0 descending puts the b-rows r0 and r3 first, and the a-rows keep price descending as
    // their second key.
    QCOMPARE(column(model, 3), (QStringList{"r0", "r3", "r1", "r4", "r2"}));
}

// Many rows with few distinct keys: within each key the rows keep their order.
void TestOVItemModel::sortKeepsOrderOfEqualRows()
{
    OVItemModel model;
    QList<QStringList> rows;
    // The keys (i*7)%3 cycle 0, 1, 2, so each key holds about a third of the 500 rows, and column
    // 0 records each row's original position.
    for (int i = 0; i < 500; ++i)
        rows << QStringList{QString::number(i), QString::number((i * 7) % 3)};
    fill(model, rows);
    model.sort(1, Qt::DescendingOrder);
    // 3 is above every key, so the first row never checks sequence; within a run of equal keys the
    // original numbers must rise.
    int previousKey = 3;
    int previousSequence = -1;
    for (int row = 0; row < model.rowCount(); ++row) {
        const int key = model.data(model.index(row, 1)).toInt();
        const int sequence = model.data(model.index(row, 0)).toString().toInt();
        QVERIFY(key <= previousKey);
        if (key == previousKey)
            QVERIFY2(sequence > previousSequence, qPrintable(QString::number(row)));
        previousKey = key;
        previousSequence = sequence;
    }
}

void TestOVItemModel::sortIgnored()
{
    OVItemModel model;
    // fill() with no rows leaves five columns and no rows, so this sort has nothing to order.
    fill(model, {});
    QSignalSpy sorted(&model, &OVItemModel::sorted);
    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
    model.sort(1);
    QVERIFY(model.sortColumns().isEmpty());

    model.setRowCount(2);
    // -1 and 5 lie outside columns 0 to 4.
    model.sort(-1);
    model.sort(5);
    QVERIFY(model.sortColumns().isEmpty());
    // Ignored sorts record no key and emit neither sorted nor layoutChanged.
    QCOMPARE(sorted.size(), 0);
    QCOMPARE(layout.size(), 0);
}

// Price cells read what they show (German text) and the neutral notation, whatever the
// system's number format: every row runs under each locale of numberLocales().
void TestOVItemModel::priceInput_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("announced");

    // Every case is added once per locale, with the locale name in the row's tag, so a case that
    // passes under one locale but fails under another shows which.
    const auto add = [](const char *name, const char *current, const char *input, const char *shown,
                        const char *announced) {
        for (const QString &locale : numberLocales())
            QTest::addRow("%s (%s)", name, qPrintable(locale))
                << locale << current << input << shown << announced;
    };
    // The cell then shows 0,00, while contentChanged carries the raw "-" as it was typed.
    add("a lone minus is no expression", "10,00", "-", "0,00", "-");
    add("*2 doubles the price", "10,00", "*2", "20,00", "20,00");
    // Percentages apply to the current price: 10,00 + 15% = 11,50, 10,00 - 10% = 9,00 and +7,5%
    // gives 10,75. A minus before a plain number replaces the price instead.
    add("+15% on top", "10,00", "+15%", "11,50", "11,50");
    add("-10% off", "10,00", "-10%", "9,00", "9,00");
    add("-10 is a new price", "10,00", "-10", "-10,00", "-10,00");
    // A number before a bracket multiplies it: 2 * 7 = 14.
    add("a calculation", "10,00", "2(3+4)", "14,00", "14,00");
    add("decimal comma", "0,00", "12,50", "12,50", "12,50");
    // The point groups thousands in 1.234,56 but is a decimal point in 12.5; both readings must
    // hold under every locale.
    add("grouped input", "0,00", "1.234,56", "1.234,56", "1.234,56");
    add("grouped, one decimal", "0,00", "1.234,5", "1.234,50", "1.234,50");
    add("decimal point", "0,00", "12.5", "12,50", "12,50");
    // *2 on 1.234,50 gives 2.469,00, so the current grouped text is read back as 1234.50.
    add("*2 on a grouped price", "1.234,50", "*2", "2.469,00", "2.469,00");
    add("+7,5% on top", "10,00", "+7,5%", "10,75", "10,75");
}

void TestOVItemModel::priceInput()
{
    QFETCH(QString, locale);
    QFETCH(QString, current);
    QFETCH(QString, input);
    QFETCH(QString, shown);
    QFETCH(QString, announced);

    // The default locale is switched for this row only. The scope guard resets it to the system
    // locale even when a check returns early, so later rows and tests are not affected.
    QLocale::setDefault(QLocale(locale));
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
    OVItemModel model;
    fill(model, {{"a", "1", current}});
    QCOMPARE(model.data(model.index(0, 2)).toString(), current);
    QSignalSpy changed(&model, &OVItemModel::contentChanged);
    QSignalSpy dataChanged(&model, &QAbstractItemModel::dataChanged);
    // One successful edit emits one contentChanged (row, column, announced text) and one
    // dataChanged.
    QVERIFY(model.setData(model.index(0, 2), input));
    QCOMPARE(model.data(model.index(0, 2)).toString(), shown);
    // The stored price value must print the same text that the model shows.
    QCOMPARE(static_cast<OVItemPreis *>(model.item(0, 2))->preisValue().toText(), shown);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toInt(), 0);
    QCOMPARE(changed.first().at(1).toInt(), 2);
    QCOMPARE(changed.first().at(2).toString(), announced);
    QCOMPARE(dataChanged.size(), 1);
}

void TestOVItemModel::priceNoCellCanHoldIsRefused()
{
    OVItemModel model;
    fill(model, {{"a", "1", "10,00"}});
    QSignalSpy changed(&model, &OVItemModel::contentChanged);
    // An 18-digit price and a multiplication by 10^18 both give values no price cell can hold.
    // setData returns false, the old 10,00 stays, and nothing is announced.
    QVERIFY(!model.setData(model.index(0, 2), QStringLiteral("100000000000000000")));
    QVERIFY(!model.setData(model.index(0, 2), QStringLiteral("*1000000000000000000")));
    QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("10,00"));
    QVERIFY(changed.isEmpty());
}

// Outside price columns the value goes to the item and is announced as it came.
void TestOVItemModel::plainInput()
{
    OVItemModel model;
    fill(model, {{"a", "1"}});
    QSignalSpy changed(&model, &OVItemModel::contentChanged);
    // *2 is not evaluated in the integer column: the item shows 0 for it, while contentChanged
    // carries the text unchanged.
    QVERIFY(model.setData(model.index(0, 1), QString("*2"), Qt::DisplayRole));
    QCOMPARE(model.data(model.index(0, 1)).toString(), QString("0"));
    QCOMPARE(changed.first().at(2), QVariant(QString("*2")));
}

void TestOVItemModel::checkState()
{
    OVItemModel model;
    fill(model, {{"a", "1"}});
    const QModelIndex plain = model.index(0, 0);
    const QModelIndex box = model.index(0, 1);
    // Only the item in column 1 is made checkable; column 0 stays plain.
    model.item(box)->setCheckable(true);

    // A plain item still answers Unchecked for CheckStateRole, but its flags lack
    // ItemIsUserCheckable.
    QCOMPARE(model.data(plain, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(!(model.flags(plain) & Qt::ItemIsUserCheckable));
    // The checkable item's flags are exactly these three, and ItemIsEditable is not among them.
    QCOMPARE(model.flags(box), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);

    QSignalSpy checked(&model, &OVItemModel::itemChecked);
    // What a check box click hands over: the enum, not an int.
    QVERIFY(model.setData(box, QVariant::fromValue(Qt::Checked), Qt::CheckStateRole));
    QCOMPARE(model.data(box, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(checked.size(), 1);
    // itemChecked carries the row, the column and the new state as a bool.
    QCOMPARE(checked.first(), (QVariantList{0, 1, true}));
    // A plain int is accepted as well as the enum.
    QVERIFY(model.setData(box, int(Qt::Unchecked), Qt::CheckStateRole));
    QCOMPARE(checked.last().at(2).toBool(), false);
    QCOMPARE(model.data(plain, Qt::ToolTipRole), QVariant());
}

void TestOVItemModel::removeRows_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("left");

    // Rows are numbered both in column 0 and in their header texts, so both lists show which rows
    // survived.
    QTest::addRow("2, 3 removes rows 2 to 4")
        << 2 << 3 << true << QStringList{"0", "1", "5", "6", "7", "8", "9"};
    QTest::addRow("all rows") << 0 << 10 << true << QStringList{};
    // 8 + 3 = 11 runs past the 10 rows; a refused removal changes nothing.
    QTest::addRow("beyond the end is refused")
        << 8 << 3 << false << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    QTest::addRow("negative start is refused")
        << -1 << 2 << false << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // A count of 0 also returns false.
    QTest::addRow("nothing to remove")
        << 3 << 0 << false << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
}

void TestOVItemModel::removeRows()
{
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(bool, result);
    QFETCH(QStringList, left);

    OVItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QList<QStringList> rows;
    for (int i = 0; i < 10; ++i)
        rows << QStringList{QString::number(i)};
    fill(model, rows);
    for (int row = 0; row < 10; ++row)
        model.setRowHeaderText(row, QString::number(row));
    QCOMPARE(model.removeRows(start, count), result);
    QCOMPARE(column(model, 0), left);
    // Row header texts must shift up together with the rows that are left.
    for (int row = 0; row < left.size(); ++row)
        QCOMPARE(model.headerData(row, Qt::Vertical).toString(), left[row]);
}

void TestOVItemModel::removedCellColourNeverReappears_data()
{
    QTest::addColumn<int>("way");
    QTest::addRow("removeRows of that row") << 0;
    QTest::addRow("removeRows of all rows") << 1;
    QTest::addRow("setRowCount below it") << 2;
    QTest::addRow("setRowCount 0") << 3;
    QTest::addRow("removeColumns") << 4;
    QTest::addRow("clear") << 5;
}

// A cell colour belongs to the cell's item: once the item is gone, no later cell shows it,
// even when a new item takes the old one's memory.
void TestOVItemModel::removedCellColourNeverReappears()
{
    QFETCH(int, way);

    OVItemModel model;
    fill(model, {{"a"}, {"b"}, {"c"}});
    // The red colour belongs to the item at row 2, column 0.
    model.setCellColor(2, 0, Qt::red);
    switch (way) {
    case 0:
        model.removeRows(2, 1);
        break;
    case 1:
        model.removeRows(0, 3);
        break;
    case 2:
        model.setRowCount(1);
        break;
    case 3:
        model.setRowCount(0);
        break;
    case 4:
        model.removeColumns(0, 1);
        // A new column is inserted so the loop below has cells to check.
        model.insertColumn(OVItem::StringType, "again");
        break;
    case 5:
        model.clear();
        // fill() after clear() brings back the five columns, with no rows.
        fill(model, {});
        break;
    }
    // 200 new rows create many new items, giving one of them the chance to reuse the removed
    // item's memory; every cell must still show the default white.
    model.setRowCount(200);
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int col = 0; col < model.columnCount(); ++col)
            QCOMPARE(model.data(model.index(row, col), Qt::BackgroundRole).value<QColor>(),
                     QColor(Qt::white));
    }
}

// Colours and alignments move with their columns: those of removed columns go, those of
// later columns follow them; the sort keys are cleared.
void TestOVItemModel::removeColumnsMovesColoursAndAlignments_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("colours");   // per remaining column, empty for none
    QTest::addColumn<QList<int>>("alignments"); // per remaining column, 0 for none

    // Before: colours 1 blue, 3 green, 4 red; alignments 1 right, 3 centre.
    const QString blue = QColor(Qt::blue).name();
    const QString green = QColor(Qt::green).name();
    const QString red = QColor(Qt::red).name();
    const int right = int(Qt::AlignRight);
    const int centre = int(Qt::AlignCenter);
    // Removing column 1 leaves old columns 0, 2, 3 and 4: none, none, green and red, with the
    // centre alignment of old column 3 now at 2.
    QTest::addRow("one in the middle")
        << 1 << 1 << QStringList{"", "", green, red} << QList<int>{0, 0, centre, 0};
    QTest::addRow("two in the middle")
        << 1 << 2 << QStringList{"", green, red} << QList<int>{0, centre, 0};
    QTest::addRow("the first") << 0 << 1 << QStringList{blue, "", green, red}
                               << QList<int>{right, 0, centre, 0};
    // Removing column 4 takes red with it, while blue and green stay at 1 and 3.
    QTest::addRow("the last") << 4 << 1 << QStringList{"", blue, "", green}
                              << QList<int>{0, right, 0, centre};
}

void TestOVItemModel::removeColumnsMovesColoursAndAlignments()
{
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(QStringList, colours);
    QFETCH(QList<int>, alignments);

    OVItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fill(model, {{"a", "1", "1", "x", "4"}});
    model.setColumnColor(1, Qt::blue);
    model.setColumnColor(3, Qt::green);
    model.setColumnColor(4, Qt::red);
    model.setColumnAlignment(1, Qt::AlignRight);
    model.setColumnAlignment(3, Qt::AlignCenter);
    // A sort key is set so that removeColumns can be seen to clear it.
    model.sort(4);

    QVERIFY(model.removeColumns(first, count));
    QCOMPARE(model.columnCount(), 5 - count);
    // The column now at first carries the header of the column after the removed range. When the
    // last column is removed there is no column at 4, and the header is empty.
    QCOMPARE(model.headerData(first, Qt::Horizontal).toString(),
             first + count < 5 ? QString("H%1").arg(first + count) : QString());
    QStringList shownColours;
    QList<int> shownAlignments;
    for (int column = 0; column < model.columnCount(); ++column) {
        const QColor colour = model.background(0, column);
        // White stands for no colour, the background when neither a cell nor a column colour is
        // set.
        shownColours.append(colour == QColor(Qt::white) ? QString() : colour.name());
        shownAlignments.append(int(model.columnAlignment(column).value_or(Qt::Alignment())));
    }
    QCOMPARE(shownColours, colours);
    QCOMPARE(shownAlignments, alignments);
    // A column added later starts without the colour of a column that was there before.
    model.insertColumn(OVItem::StringType, "Neu");
    QCOMPARE(model.background(0, model.columnCount() - 1), QColor(Qt::white));
    QVERIFY(!model.columnAlignment(model.columnCount() - 1));
    QVERIFY(model.sortColumns().isEmpty());
    // Two columns from the last one run past the end, so the call is refused.
    QVERIFY(!model.removeColumns(model.columnCount() - 1, 2));
}

void TestOVItemModel::removeLastColumnOfEmptyModelResets()
{
    OVItemModel model;
    model.insertColumn(OVItem::StringType, "only");
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&model, &QAbstractItemModel::columnsRemoved);
    // Removing the only column of a model with no rows resets the model instead of emitting
    // columnsRemoved.
    QVERIFY(model.removeColumns(0, 1));
    QCOMPARE(model.columnCount(), 0);
    QCOMPARE(reset.size(), 1);
    QCOMPARE(removed.size(), 0);
}

void TestOVItemModel::insertColumnShowsInitialValues()
{
    OVItemModel model;
    model.insertColumn(OVItem::StringType, "A");
    model.setRowCount(2);
    model.insertColumn(OVItem::PreisType, "Preis");
    model.insertColumn(OVItem::DatumType, "Datum");
    // Inserted columns are appended, price at 1 and date at 2. Rows that already exist get the
    // type's initial text: 0,00 and 00.00.0000.
    QCOMPARE(model.data(model.index(1, 1)).toString(), QString("0,00"));
    QCOMPARE(model.data(model.index(1, 2)).toString(), QString("00.00.0000"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Preis"));

    model.insertRows(5, 1); // beyond the end: appended
    QCOMPARE(model.rowCount(), 3);
    // A row added after the price column exists shows an empty text there, unlike the two rows
    // that were present when the column was inserted.
    QCOMPARE(model.data(model.index(2, 1)).toString(), QString());

    model.setColumnCount(5);
    // Columns added by setColumnCount are text columns.
    QCOMPARE(model.columnType(4), int(OVItem::StringType));
    model.setColumnCount(1);
    QCOMPARE(model.columnCount(), 1);
    model.setColumnCount(0);
    QCOMPARE(model.columnCount(), 0);
    // Dropping the last column also drops every row.
    QCOMPARE(model.rowCount(), 0);
}

void TestOVItemModel::rowCountChanges()
{
    OVItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fill(model, {});
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setRowCount(4);
    model.setRowHeaderText(3, "last");
    // A negative count is ignored.
    model.setRowCount(-1);
    QCOMPARE(model.rowCount(), 4);
    model.setRowCount(2);
    QCOMPARE(model.rowCount(), 2);
    model.setRowCount(4);
    // Growing again gives new rows, without the old header text of row 3.
    QCOMPARE(model.headerData(3, Qt::Vertical).toString(), QString());
    QCOMPARE(reset.size(), 0);
    model.setRowCount(0);
    // Changes between non-zero counts emit no reset; going to 0 resets once.
    QCOMPARE(reset.size(), 1);
}

void TestOVItemModel::background_data()
{
    QTest::addColumn<QColor>("cell");
    QTest::addColumn<QColor>("columnColour");
    QTest::addColumn<int>("shade");
    QTest::addColumn<QColor>("expected");

    // An invalid colour in a row means that colour is left unset.
    const QColor none;
    const QColor orange(255, 212, 132);
    QTest::addRow("white by default") << none << none << 100 << QColor(Qt::white);
    QTest::addRow("column colour") << none << orange << 100 << orange;
    QTest::addRow("cell colour wins") << QColor(Qt::red) << orange << 100 << QColor(Qt::red);
    QTest::addRow("shade 110 darkens") << none << orange << 110 << orange.darker(110);
    // Shade 150 on white: 255 * 100 / 150 = 170 for each channel.
    QTest::addRow("shade 150: two thirds") << none << none << 150 << QColor(170, 170, 170);
    QTest::addRow("a shade below 100 does nothing") << none << orange << 50 << orange;
}

void TestOVItemModel::background()
{
    QFETCH(QColor, cell);
    QFETCH(QColor, columnColour);
    QFETCH(int, shade);
    QFETCH(QColor, expected);

    OVItemModel model;
    fill(model, {{"a"}});
    if (columnColour.isValid())
        model.setColumnColor(0, columnColour);
    if (cell.isValid())
        model.setCellColor(0, 0, cell);
    // The shade is set on the row's record; with 100 the colour stays as it is.
    model.record(0)->setShade(shade);
    QCOMPARE(model.data(model.index(0, 0), Qt::BackgroundRole).value<QColor>(), expected);

    model.removeCellColor(0, 0);
    // After removeCellColor, cellColor() is empty again.
    QVERIFY(!model.cellColor(0, 0));
}

void TestOVItemModel::headers()
{
    OVItemModel model;
    fill(model, {{"a"}});
    QSignalSpy changed(&model, &QAbstractItemModel::headerDataChanged);
    model.setHeaderText(2, "Einzelpreis");
    model.setRowHeaderText(0, "Artikel");
    QCOMPARE(changed.size(), 2);
    // headerDataChanged carries the orientation, then the first and last section.
    QCOMPARE(changed.first(), (QVariantList{QVariant::fromValue(Qt::Horizontal), 2, 2}));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QString("Einzelpreis"));
    QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QString("Artikel"));
    // Only the display role has header data, and sections outside the model give none.
    QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::ToolTipRole), QVariant());
    QCOMPARE(model.headerData(9, Qt::Horizontal), QVariant());
    QCOMPARE(model.headerData(1, Qt::Vertical), QVariant());
}

// Indexes outside the table are refused instead of reaching into missing rows.
void TestOVItemModel::badIndexes()
{
    OVItemModel model;
    fill(model, {{"a"}});
    OVItemModel other;
    fill(other, {{"a"}, {"b"}, {"c"}});
    // This index points to row 2 of a three-row model; this model has one row, so it must be
    // refused rather than used.
    const QModelIndex foreign = other.index(2, 4);
    QVERIFY(!model.setData(foreign, "x"));
    QCOMPARE(model.data(foreign), QVariant());
    QCOMPARE(model.flags(foreign), Qt::NoItemFlags);
    QVERIFY(!model.setData(QModelIndex(), "x"));
    // These writes are all out of range and must change nothing.
    model.setCellColor(3, 0, Qt::red);
    model.setCellColor(0, 7, Qt::red);
    model.removeCellColor(-1, 0);
    model.setRowHeaderText(4, "x");
    model.setHeaderText(-1, "x");
    QCOMPARE(model.record(1), nullptr);
    QCOMPARE(model.item(0, 5), nullptr);
    // Out of range gives an invalid colour, not the white of a real cell.
    QCOMPARE(model.background(9, 9), QColor());
}

void TestOVItemModel::changeBatch()
{
    OVItemModel model;
    fill(model, {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}});
    QSignalSpy changed(&model, &OVItemModel::dataChanged);
    // Builds the changed rectangle from the top-left and bottom-right indexes of one dataChanged,
    // with x as column and y as row.
    const auto rect = [&changed](int i) {
        const QModelIndex tl = changed.at(i).at(0).value<QModelIndex>();
        const QModelIndex br = changed.at(i).at(1).value<QModelIndex>();
        return QRect(QPoint(tl.column(), tl.row()), QPoint(br.column(), br.row()));
    };

    // Nested batches report once, at the end of the outer one, the rectangle of the cells.
    model.beginChangeBatch();
    // refreshCell takes row, then column: (1, 3) and (2, 1) together span columns 1 to 3 and rows
    // 1 to 2.
    model.refreshCell(1, 3);
    model.beginChangeBatch();
    model.refreshCell(2, 1);
    model.refreshCell(9, 9); // outside: ignored
    model.endChangeBatch();
    QCOMPARE(changed.size(), 0);
    model.endChangeBatch();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(rect(0), QRect(QPoint(1, 1), QPoint(3, 2)));
    model.endChangeBatch(); // unbalanced: nothing
    // Outside a batch a refresh is reported at once, as a single cell.
    model.refreshCell(0, 0);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(rect(1), QRect(0, 0, 1, 1));

    // Rows removed inside a batch: what was collected is reported before they go, and the
    // cells collected afterwards are reported at the end.
    changed.clear();
    model.beginChangeBatch();
    model.refreshCell(3, 0);
    // Removing rows 0 and 1 first reports the collected cell at row 3 while that row still exists;
    // the batch stays open.
    QVERIFY(model.removeRows(0, 2));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(rect(0), QRect(0, 3, 1, 1));
    // After the removal two rows remain. Row 1, column 4 is collected and reported when the batch
    // ends.
    model.refreshCell(1, 4);
    model.endChangeBatch();
    QCOMPARE(changed.size(), 2);
    QCOMPARE(rect(1), QRect(4, 1, 1, 1));

    // Rows added after every collected one move none: still one report, at the end.
    changed.clear();
    model.beginChangeBatch();
    model.refreshCell(0, 1);
    // Rows inserted at 2 lie below the collected row 0, so nothing is reported early. The final
    // rectangle spans rows 0 to 3 and columns 1 to 2.
    QVERIFY(model.insertRows(2, 2));
    model.refreshCell(3, 2);
    QCOMPARE(changed.size(), 0);
    model.endChangeBatch();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(rect(0), QRect(QPoint(1, 0), QPoint(2, 3)));
    // Back to two rows for the header part.
    QVERIFY(model.removeRows(2, 2));

    // Row header texts: one change of the rows they span.
    QSignalSpy headers(&model, &OVItemModel::headerDataChanged);
    model.beginChangeBatch();
    model.setRowHeaderText(1, "b");
    model.setRowHeaderText(0, "a");
    QCOMPARE(headers.size(), 0);
    model.endChangeBatch();
    QCOMPARE(headers.size(), 1);
    // Setting rows 1 and 0 in one batch gives a single report spanning sections 0 to 1.
    QCOMPARE(headers.at(0), QVariantList({QVariant::fromValue(Qt::Vertical), 0, 1}));
    QCOMPARE(model.rowHeaderText(0), QStringLiteral("a"));

    // A batch that collected nothing reports nothing.
    changed.clear();
    model.beginChangeBatch();
    model.endChangeBatch();
    QCOMPARE(changed.size(), 0);
}

QTEST_MAIN(TestOVItemModel)
#include "tst_ovitemmodel.moc"
