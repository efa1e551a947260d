/*
 * Checks the typed cells made by OVItem::create and the OVModelRecord rows that hold them.
 * Data-driven slots give each type code an input and the text or order it should produce, and the
 * cells are read back through shownText, text and the comparison methods. OVModelRecord is checked
 * for how it appends default and formatted items, swaps one item for another type while leaving
 * the rest in place, and removes ranges with clipping. One test goes through OVItemModel to see
 * that a conversion keeps the cell's flags and colour.
 */
#include "OVItem.h"
#include "OVItemDatum.h"
#include "OVItemDouble.h"
#include "OVItemMenge.h"
#include "OVItemModel.h"
#include "OVItemPreis.h"
#include "OVItemProzent.h"
#include "OVItemString.h"
#include "OVModelRecord.h"

#include <QTest>

#include <memory>

// Typed cells and row records: what each kind reads, shows and how it sorts.
class TestOVItems : public QObject
{
    Q_OBJECT

private slots:
    void initialTexts_data();
    void initialTexts();
    void setValue_data();
    void setValue();
    void quantityUnit();
    void ordering_data();
    void ordering();
    void setItemType_data();
    void setItemType();
    void setItemTypeKeepsFlagsAndColour();
    void unknownItemType();
    void removeItems();
};

namespace {

// Builds a cell of the given type code and feeds it the text as a QVariant, so the ordering rows
// can be written as plain strings; the caller owns the item through the returned pointer.
std::unique_ptr<OVItem> itemWithText(int type, const QString &input)
{
    std::unique_ptr<OVItem> item(OVItem::create(type));
    item->setValue(input);
    return item;
}

} // namespace

// Each row pairs a type code with the text appendFormatted shows for a fresh item of that type,
// e.g. a price as 0,00 and a date as 00.00.0000, while a plain text item shows nothing.
void TestOVItems::initialTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("formatted");

    QTest::addRow("text") << int(OVItem::StringType) << "";
    QTest::addRow("integer") << int(OVItem::IntegerType) << "0";
    QTest::addRow("double") << int(OVItem::DoubleType) << "0";
    QTest::addRow("quantity") << int(OVItem::MengeType) << "0";
    QTest::addRow("percentage") << int(OVItem::ProzentType) << "0%";
    QTest::addRow("price") << int(OVItem::PreisType) << "0,00";
    QTest::addRow("date") << int(OVItem::DatumType) << "00.00.0000";
    QTest::addRow("time") << int(OVItem::ZeitType) << "00:00";
}

// A row made by appendDefaults is empty; items appended with their value show it.
void TestOVItems::initialTexts()
{
    QFETCH(int, type);
    QFETCH(QString, formatted);

    OVModelRecord empty;
    // appendDefaults takes a list of type codes and adds one item per code, so a single code gives
    // a record of count 1 whose item has no shown text at all.
    empty.appendDefaults({type});
    QCOMPARE(empty.count(), 1);
    QCOMPARE(empty.item(0)->type(), type);
    QCOMPARE(empty.item(0)->shownText(), QString());

    OVModelRecord shown;
    // appendFormatted reports success as a bool and, unlike appendDefaults, gives the item the
    // formatted text from the data row.
    QVERIFY(shown.appendFormatted(type));
    QCOMPARE(shown.item(0)->shownText(), formatted);

    // A new item: selectable and enabled, nothing else.
    const OVItem *item = shown.item(0);
    QVERIFY(item->isSelectable() && item->isEnabled());
    QVERIFY(!item->isEditable() && !item->isCheckable() && !item->isChecked());
}

// Unreadable input does not fail: the cell falls back to zero, 0%, 0,00, a null date shown as
// 00.00.0000, or midnight. A percentage rejects the grouped 1.000,5, while a price groups its own
// output, so 1234,5 becomes 1.234,50.
void TestOVItems::setValue_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QString>("shown");

    QTest::addRow("text as is") << int(OVItem::StringType) << QVariant("Öl  ") << "Öl  ";
    QTest::addRow("integer") << int(OVItem::IntegerType) << QVariant("42") << "42";
    QTest::addRow("integer unreadable") << int(OVItem::IntegerType) << QVariant("4x") << "0";
    QTest::addRow("double keeps its decimal point")
        << int(OVItem::DoubleType) << QVariant(0.1) << "0.1";
    // One third shows twelve threes after the point, so the double shows twelve significant digits
    // rather than the value's full precision.
    QTest::addRow("double 12 significant digits")
        << int(OVItem::DoubleType) << QVariant(1.0 / 3.0) << "0.333333333333";
    QTest::addRow("quantity") << int(OVItem::MengeType) << QVariant("2,5") << "2,5";
    QTest::addRow("quantity unreadable") << int(OVItem::MengeType) << QVariant("Stück") << "0";
    QTest::addRow("percentage") << int(OVItem::ProzentType) << QVariant("15,5%") << "15,5%";
    QTest::addRow("percentage unreadable")
        << int(OVItem::ProzentType) << QVariant("1.000,5") << "0%";
    QTest::addRow("price") << int(OVItem::PreisType) << QVariant("1234,5") << "1.234,50";
    QTest::addRow("price unreadable") << int(OVItem::PreisType) << QVariant("12a") << "0,00";
    QTest::addRow("date value") << int(OVItem::DatumType) << QVariant(QDate(2024, 5, 1))
                                << "01.05.2024";
    QTest::addRow("date text as shown")
        << int(OVItem::DatumType) << QVariant("01.05.2024") << "01.05.2024";
    // Only the full day.month.four-digit-year form is read; the short 1.5.24 gives the null date.
    QTest::addRow("date unreadable")
        << int(OVItem::DatumType) << QVariant("1.5.24") << "00.00.0000";
    // Seconds are dropped from the shown text, so 08:05:30 shows as 08:05.
    QTest::addRow("date-time value without seconds")
        << int(OVItem::DatumZeitType) << QVariant(QDateTime(QDate(2024, 5, 1), QTime(8, 5, 30)))
        << "01.05.2024 08:05";
    // The shown form has a four-digit year; reading it back must not give 2020.
    QTest::addRow("date-time text as shown")
        << int(OVItem::DatumZeitType) << QVariant("01.05.2024 08:05") << "01.05.2024 08:05";
    // Single-digit hours and minutes are read and padded to two digits, while 25:00 is out of
    // range and reads as 00:00.
    QTest::addRow("time text") << int(OVItem::ZeitType) << QVariant("8:5") << "08:05";
    QTest::addRow("time unreadable is midnight")
        << int(OVItem::ZeitType) << QVariant("25:00") << "00:00";
}

void TestOVItems::setValue()
{
    QFETCH(int, type);
    QFETCH(QVariant, input);
    QFETCH(QString, shown);

    std::unique_ptr<OVItem> item(OVItem::create(type));
    item->setValue(input);
    QCOMPARE(item->shownText(), shown);
    // Before any display text is set, text() and shownText() agree for every type in the rows.
    QCOMPARE(item->text(), shown);

    // A display text of its own changes what the cell shows, never its value: the cell still
    // sorts equal to one holding the same value, and a text cell still gives its value.
    std::unique_ptr<OVItem> reference(OVItem::create(type));
    reference->setValue(input);
    item->setText(QStringLiteral("Anzeige"));
    QCOMPARE(item->shownText(), QStringLiteral("Anzeige"));
    QVERIFY(item->isEqual(*reference));
    QVERIFY(reference->isEqual(*item));
    // The static_cast is made only in this branch, where the type code says the item came from
    // create(StringType).
    if (type == OVItem::StringType) {
        QCOMPARE(item->text(), shown);
        QCOMPARE(static_cast<OVItemString *>(item.get())->stringValue(), shown);
    }
}

// Typed input keeps the cell's unit; the typed setter brings its own.
void TestOVItems::quantityUnit()
{
    OVItemMenge item;
    item.setMenge(Menge(0.0, Menge::Meter));
    // setMenge fixed the unit to metres, and the plain input 5 carries no unit, so the cell keeps
    // metres and shows 5 m.
    item.setValue(QString("5"));
    QCOMPARE(item.mengeValue().unit(), int(Menge::Meter));
    QCOMPARE(item.shownText(), QString("5 m"));

    // A quantity in Stueck shows as a bare number, 3, with no unit suffix.
    item.setMenge(Menge(3.0, Menge::Stueck));
    QCOMPARE(item.mengeValue().unit(), int(Menge::Stueck));
    QCOMPARE(item.shownText(), QString("3"));
}

// The expected signs show that each kind sorts by its value and not its text: as text, 10 would
// come before 9 and 01.02.2024 before 02.01.2024.
void TestOVItems::ordering_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("expected"); // -1 left first, 0 equal, 1 right first

    QTest::addRow("text ignores case") << int(OVItem::StringType) << "abc"
                                       << "ABC" << 0;
    // Case is ignored, so achse comes before Bremse even though B has the lower character code.
    QTest::addRow("text") << int(OVItem::StringType) << "Bremse"
                          << "achse" << 1;
    QTest::addRow("integers numerically") << int(OVItem::IntegerType) << "9"
                                          << "10" << -1;
    QTest::addRow("prices numerically") << int(OVItem::PreisType) << "9,99"
                                        << "10,00" << -1;
    // Prices compare in hundredths, so 1,004 and 1,00 both count as 1,00.
    QTest::addRow("prices equal in hundredths") << int(OVItem::PreisType) << "1,004"
                                                << "1,00" << 0;
    QTest::addRow("quantities") << int(OVItem::MengeType) << "2,5"
                                << "-3" << 1;
    // Both texts are unreadable, so both cells hold 0% and sort equal.
    QTest::addRow("two unreadable percentages are equal") << int(OVItem::ProzentType) << "x"
                                                          << "y" << 0;
    // An empty text gives a null date, which sorts before a real date.
    QTest::addRow("null date first") << int(OVItem::DatumType) << ""
                                     << "01.01.1990" << -1;
    QTest::addRow("dates by day") << int(OVItem::DatumType) << "02.01.2024"
                                  << "01.02.2024" << -1;
    QTest::addRow("times") << int(OVItem::ZeitType) << "12:00"
                           << "9:30" << 1;
}

void TestOVItems::ordering()
{
    QFETCH(int, type);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(int, expected);

    const auto a = itemWithText(type, left);
    const auto b = itemWithText(type, right);
    // lessThan in both directions, isEqual and the sign of compare must agree, so exactly one of
    // the three relations holds for each pair.
    QCOMPARE(a->lessThan(*b), expected < 0);
    QCOMPARE(b->lessThan(*a), expected > 0);
    QCOMPARE(a->isEqual(*b), expected == 0);
    // Only the sign of compare counts, so it is folded to -1, 0 or 1 before comparing.
    QCOMPARE(a->compare(*b) < 0 ? -1 : (a->compare(*b) > 0 ? 1 : 0), expected);
}

// The rows fit the new item reading the old one's shown text: a price shows 1234,5 as 1.234,50,
// which a text cell keeps as it is and a double cannot read, giving 0.
void TestOVItems::setItemType_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("shown");

    QTest::addRow("text to price")
        << int(OVItem::StringType) << "12,5" << int(OVItem::PreisType) << "12,50";
    QTest::addRow("a grouped price text is no neutral double")
        << int(OVItem::PreisType) << "1234,5" << int(OVItem::DoubleType) << "0";
    QTest::addRow("quantity keeps only its number")
        << int(OVItem::MengeType) << "7" << int(OVItem::IntegerType) << "7";
    QTest::addRow("price to text")
        << int(OVItem::PreisType) << "1234,5" << int(OVItem::StringType) << "1.234,50";
}

void TestOVItems::setItemType()
{
    QFETCH(int, from);
    QFETCH(QString, input);
    QFETCH(int, to);
    QFETCH(QString, shown);

    OVModelRecord record;
    // A second text item sits beside the converted one to show that setItemType touches only the
    // given index.
    record.appendDefaults({from, OVItem::StringType});
    record.item(0)->setValue(input);
    const OVItem *neighbour = record.item(1);
    record.setItemType(0, to);
    QCOMPARE(record.item(0)->type(), to);
    QCOMPARE(record.item(0)->shownText(), shown);
    QCOMPARE(record.count(), 2);
    // The neighbour is the very same object after the conversion, and the count stays at two.
    QCOMPARE(record.item(1), neighbour);
}

// Converting a cell leaves its look alone: check box, editability and colour stay.
void TestOVItems::setItemTypeKeepsFlagsAndColour()
{
    OVItemModel model;
    // insertColumn takes the column's type code and header, and setRowCount then gives the new row
    // a cell of that type.
    model.insertColumn(OVItem::StringType, "A");
    model.setRowCount(1);
    OVItem *cell = model.item(0, 0);
    cell->setValue(QString("3"));
    cell->setEditable(true);
    cell->setCheckable(true);
    cell->setChecked(true);
    model.setCellColor(0, 0, Qt::yellow);

    model.record(0)->setItemType(0, OVItem::IntegerType);
    // The cell is fetched again from the model, since the conversion may leave a different item in
    // the old one's place.
    const OVItem *converted = model.item(0, 0);
    QCOMPARE(converted->type(), int(OVItem::IntegerType));
    QVERIFY(converted->isEditable() && converted->isCheckable() && converted->isChecked());
    // cellColor returns an optional colour, so the expected value is wrapped the same way.
    QCOMPARE(model.cellColor(0, 0), std::optional<QColor>(QColor(Qt::yellow)));
}

void TestOVItems::unknownItemType()
{
    OVModelRecord record;
    record.appendString("bleibt");
    const OVItem *before = record.item(0);
    // ignoreMessage fails the test unless this exact debug message is printed, and keeps it out of
    // the output.
    QTest::ignoreMessage(QtDebugMsg, "OVModelRecord::setItemType: unbekannter Item-Typ");
    // With an unknown code the record keeps the old item rather than dropping or replacing it,
    // checked both by pointer and by text.
    record.setItemType(0, 9);
    QCOMPARE(record.item(0), before);
    QCOMPARE(record.item(0)->shownText(), QString("bleibt"));

    // Unknown codes still give one (text) item per column.
    record.appendDefaults({42});
    QCOMPARE(record.count(), 2);
    QCOMPARE(record.item(1)->type(), int(OVItem::StringType));
}

void TestOVItems::removeItems()
{
    OVModelRecord record;
    for (int i = 0; i < 5; ++i)
        record.appendInteger(i);
    // Removes two items from index 1, so of the values 0 to 4 the values 0, 3 and 4 remain and
    // index 1 now shows 3.
    record.removeItems(1, 2);
    QCOMPARE(record.count(), 3);
    QCOMPARE(record.item(1)->shownText(), QString("3"));
    // From index 2 only the item holding 4 is there to remove, leaving 0 and 3.
    record.removeItems(2, 10); // clipped to the record
    QCOMPARE(record.count(), 2);
    // A negative start and a start past the end both remove nothing.
    record.removeItems(-1, 1);
    record.removeItems(5, 1);
    QCOMPARE(record.count(), 2);
    // item() answers indexes outside the record on either side with nullptr.
    QCOMPARE(record.item(2), nullptr);
    QCOMPARE(record.item(-1), nullptr);
    record.clear();
    QCOMPARE(record.count(), 0);
}

// Runs under a QCoreApplication, which is enough for these cells and the item model.
QTEST_GUILESS_MAIN(TestOVItems)
#include "tst_ovitems.moc"
