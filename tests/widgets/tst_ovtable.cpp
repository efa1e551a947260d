/*
 * Qt Test suite that drives an OVTable with simulated keys, mouse clicks, context-menu events and
 * direct delegate painting, then checks the table's signals, cell texts and the pixels it draws.
 * init gives each test function a fresh 700×400 table and cleanup destroys it, so no columns,
 * rows, selections or connections carry over between tests. Most tests fill the table through
 * build, which creates six typed columns with known values. Editing tests open an editor through
 * typeKeys and commit or cancel it with Return or Escape. Data-driven tests pair each slot with a
 * _data slot whose rows are read back with QFETCH.
 */
#include "DialogAnswerer.h"
#include "InfoBox.h"
#include "MengenValidator.h"
#include "OVItem.h"
#include "OVItemString.h"
#include "OVItemTableModel.h"
#include "OVTable.h"
#include "OVTableItemDelegate.h"
#include "ProzentValidator.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The table view as its users meet it: typing into cells, Enter, copying, choice rows,
// sorting by header clicks, painting and the validators of the editors.
class TestOVTable : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void mengenValidator_data();
    void mengenValidator();
    void prozentValidator_data();
    void prozentValidator();

    void typeIntoCell_data();
    void typeIntoCell();
    void refusedEditWithWarning();
    void escapeKeepsValue();
    void dateEditorCommits();
    void nextCell_data();
    void nextCell();
    void tabIsNotEnter();
    void copy_data();
    void copy();
    void removeRowList_data();
    void removeRowList();
    void selectedRows();
    void restoreCurrentValue();
    void choiceRows();
    void checkBoxClick();
    void headerClickSorts();
    void sortFromCodeShowsInHeader();
    void contextMenu();
    void setColumnType();
    void cellsOutsideTheTable();
    void paint_data();
    void paint();
    void paintAlignment_data();
    void paintAlignment();
    void focusFrame();
    void sizeHints();
    void fitMeasuresEveryText_data();
    void fitMeasuresEveryText();
    void headersMeasureAsQt_data();
    void headersMeasureAsQt();
    void subclassModel();

private:
    // Columns: 0 text, 1 integer, 2 quantity, 3 price, 4 percentage, 5 text.
    void build(int rows);
    QWidget *typeKeys(const QString &keys);

    // Owned here and replaced in init before every test function, so each test starts from an
    // empty table with no columns, rows or signal connections.
    std::unique_ptr<OVTable> m_table;
};

void TestOVTable::init()
{
    m_table = std::make_unique<OVTable>();
    // Every test gets the same widget size, so positions taken from visualRect, header sections
    // and the viewport height are the same in every run.
    m_table->resize(700, 400);
}

void TestOVTable::cleanup()
{
    // Destroying the table also removes any open editors, index widgets and lambdas connected to
    // its signals.
    m_table.reset();
}

void TestOVTable::build(int rows)
{
    // types and headers are parallel lists: entry c of one goes with entry c of the other. Every
    // row r gets "A<r>", the integer r, a quantity of 5 pieces, a price of 10.0, 3 percent and
    // "h<r>", and every cell is made editable. Later tests rely on these as displayed texts: "5",
    // "10,00" and "3%".
    const QList<int> types = {OVItem::StringType, OVItem::IntegerType, OVItem::MengeType,
                              OVItem::PreisType,  OVItem::ProzentType, OVItem::StringType};
    const QStringList headers = {"Artikelnummer", "Position", "Menge",
                                 "Einzelpreis",   "Rabatt",   "Hinweis"};
    for (int c = 0; c < types.size(); ++c)
        m_table->insertColumn(types[c], headers[c]);
    // Rows are added only after all columns exist, and values are set only after the rows exist,
    // because setters on cells outside the table are ignored, as cellsOutsideTheTable checks.
    m_table->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        m_table->setString(r, 0, QString("A%1").arg(r));
        m_table->setInteger(r, 1, r);
        m_table->setMenge(r, 2, Menge(5.0, Menge::Stueck));
        m_table->setPreis(r, 3, Preis(10.0));
        m_table->setProzent(r, 4, Prozent(3.0));
        m_table->setString(r, 5, QString("h%1").arg(r));
        for (int c = 0; c < types.size(); ++c)
            m_table->setEditable(r, c, true);
    }
}

// The first key goes to the table and opens the editor, the rest to the editor.
QWidget *TestOVTable::typeKeys(const QString &keys)
{
    // The first character goes to the table itself as a key click. The table is expected to open
    // an editor for the current cell and give that editor the focus.
    QTest::keyClick(m_table.get(), keys.at(0).toLatin1());
    QWidget *editor = QApplication::focusWidget();
    // Returns null when nothing has focus or the table kept it, meaning no editor opened. Callers
    // then fail through QVERIFY or qobject_cast.
    if (!editor || editor == m_table.get())
        return nullptr;
    // For a one-key string such as "7", mid(1) is empty and nothing more is typed.
    QTest::keyClicks(editor, keys.mid(1));
    return editor;
}

void TestOVTable::mengenValidator_data()
{
    // Each row sets whether decimals and a leading minus are allowed, gives an input, and says
    // whether the validator must call it Acceptable. The rows show the limits: comma or point as
    // separator, at most two decimals and one separator, seven integer digits with the minus not
    // counted, a minus only in front, a trailing line feed tolerated, and letters or digits from
    // another script refused.
    QTest::addColumn<bool>("decimals");
    QTest::addColumn<bool>("minus");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("accepted");

    QTest::addRow("empty") << true << true << "" << true;
    QTest::addRow("12,5") << true << true << "12,5" << true;
    QTest::addRow("1.25 with a point") << true << true << "1.25" << true;
    QTest::addRow("1,234: three decimals") << true << true << "1,234" << false;
    QTest::addRow("1,2,3: two separators") << true << true << "1,2,3" << false;
    QTest::addRow("seven digits") << true << true << "1234567" << true;
    QTest::addRow("eight digits") << true << true << "12345678" << false;
    QTest::addRow("minus and seven digits") << true << true << "-1234567" << true;
    QTest::addRow("minus and eight digits") << true << true << "-12345678" << false;
    QTest::addRow("minus not first") << true << true << "12-" << false;
    QTest::addRow("minus not allowed") << true << false << "-5" << false;
    QTest::addRow("decimals not allowed") << false << true << "1,5" << false;
    QTest::addRow("a line feed is tolerated") << true << true << "12\n" << true;
    QTest::addRow("letters") << true << true << "5 m" << false;
    QTest::addRow("other digits") << true << true << QString::fromUtf8("٣") << false;
}

void TestOVTable::mengenValidator()
{
    QFETCH(bool, decimals);
    QFETCH(bool, minus);
    QFETCH(QString, input);
    QFETCH(bool, accepted);

    MengenValidator validator(decimals, nullptr, minus);
    // The cursor is put after the last character, as if the whole input had just been typed.
    int pos = int(input.size());
    // Only Acceptable or Invalid is expected, so an Intermediate result fails any row.
    QCOMPARE(validator.validate(input, pos),
             accepted ? QValidator::Acceptable : QValidator::Invalid);
}

void TestOVTable::prozentValidator_data()
{
    // Here validate may also rewrite its input, so a result column holds the text expected
    // afterwards. For example, "15%" is accepted and becomes "15". A lone "-" is accepted while
    // typing. With aboveHundred off, 100 passes and 100,01 fails. Grouping, a third decimal, eight
    // characters and a percent sign in the middle are refused, and the text is left unchanged.
    QTest::addColumn<bool>("minus");
    QTest::addColumn<bool>("aboveHundred");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("result");

    QTest::addRow("15%% becomes 15") << true << true << "15%" << true << "15";
    QTest::addRow("15,5") << true << true << "15,5" << true << "15,5";
    QTest::addRow("empty") << true << true << "" << true << "";
    QTest::addRow("a minus alone while typing") << true << true << "-" << true << "-";
    QTest::addRow("-3") << true << true << "-3" << true << "-3";
    QTest::addRow("-3 without minus") << false << true << "-3" << false << "-3";
    QTest::addRow("150 allowed") << true << true << "150" << true << "150";
    QTest::addRow("100,01 above 100") << true << false << "100,01" << false << "100,01";
    QTest::addRow("100 is not above 100") << true << false << "100" << true << "100";
    QTest::addRow("grouping") << true << true << "1.000,5" << false << "1.000,5";
    QTest::addRow("three decimals") << true << true << "1,555" << false << "1,555";
    QTest::addRow("eight characters") << true << true << "12345678" << false << "12345678";
    QTest::addRow("%% inside") << true << true << "1%5" << false << "1%5";
}

void TestOVTable::prozentValidator()
{
    QFETCH(bool, minus);
    QFETCH(bool, aboveHundred);
    QFETCH(QString, input);
    QFETCH(bool, accepted);
    QFETCH(QString, result);

    ProzentValidator validator(nullptr, minus, aboveHundred);
    int pos = int(input.size());
    QCOMPARE(validator.validate(input, pos),
             accepted ? QValidator::Acceptable : QValidator::Invalid);
    // validate takes the string by reference, so the stripped text is compared here.
    QCOMPARE(input, result);
    // After stripping, the cursor must still fit the shorter text. For "15%", pos starts at 3 and
    // the text shrinks to length 2, so pos must be 2 or less.
    QVERIFY(pos <= input.size());
}

void TestOVTable::typeIntoCell_data()
{
    // The columns are: the target column, the keys typed, the editor's text just before Return,
    // the text carried by contentChanged, and the text the cell shows afterwards. The price cell
    // starts at 10,00, so "*2" stays a formula in the editor but is announced as 20,00, and "+15%"
    // gives 10 × 1.15 = 11,50. In the quantity cell, the validator stops "1,234" at "1,23". In the
    // percentage cell the editor drops "%", yet the cell shows "15%" again.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("editorText");
    QTest::addColumn<QString>("announced");
    QTest::addColumn<QString>("shown");

    QTest::addRow("quantity") << 2 << "12"
                              << "12"
                              << "12"
                              << "12";
    QTest::addRow("quantity: no third decimal") << 2 << "1,234"
                                                << "1,23"
                                                << "1,23"
                                                << "1,23";
    QTest::addRow("price times two") << 3 << "*2"
                                     << "*2"
                                     << "20,00"
                                     << "20,00";
    QTest::addRow("price plus 15%%") << 3 << "+15%"
                                     << "+15%"
                                     << "11,50"
                                     << "11,50";
    QTest::addRow("percentage: %% is dropped") << 4 << "15%"
                                               << "15"
                                               << "15"
                                               << "15%";
    QTest::addRow("integer: letters are refused") << 1 << "12a"
                                                  << "12"
                                                  << "12"
                                                  << "12";
    QTest::addRow("text") << 5 << "Oel"
                          << "Oel"
                          << "Oel"
                          << "Oel";
}

// Typing into a cell the way a user does: the key opens the editor, Return commits it,
// the table announces the edit and goes to the next cell.
void TestOVTable::typeIntoCell()
{
    QFETCH(int, column);
    QFETCH(QString, keys);
    QFETCH(QString, editorText);
    QFETCH(QString, announced);
    QFETCH(QString, shown);

    build(4);
    m_table->show();
    QVERIFY(QTest::qWaitForWindowActive(m_table.get()));
    // Key clicks sent to the table must reach it as the focused widget, or no editor opens.
    m_table->setFocus();
    QSignalSpy changed(m_table.get(), &OVTable::contentChanged);
    QSignalSpy returnPressed(m_table.get(), &OVTable::returnPressed);

    // Row 2, column 0 is chosen as the cell to go to after the edit. The checks at the end expect
    // the table to be there, not one row down in the edited column.
    m_table->setCurrentCell(1, column);
    m_table->setNextCell(2, 0);
    QWidget *editor = typeKeys(keys);
    auto *edit = qobject_cast<QLineEdit *>(editor);
    QVERIFY(edit);
    QCOMPARE(edit->text(), editorText);
    // Return goes to the line edit, not to the table. This is how the commit path differs from the
    // nextCell test.
    QTest::keyClick(edit, Qt::Key_Return);

    // QTRY_COMPARE keeps processing events until the spy has one entry or the timeout runs out.
    QTRY_COMPARE(changed.size(), 1);
    // The signal's arguments are the row, the column and the committed text.
    QCOMPARE(changed.first(), (QVariantList{1, column, announced}));
    QCOMPARE(m_table->text(1, column), shown);
    // Once the edit has ended, no editor widget may remain on the cell.
    QTRY_VERIFY(!m_table->indexWidget(m_table->itemModel()->index(1, column)));
    QCOMPARE(m_table->currentRow(), 2);
    QCOMPARE(m_table->currentColumn(), 0);
    QCOMPARE(returnPressed.size(), 0); // Return went to the editor, not to the table
    // Focus must return to the table so the next typed key opens the next editor.
    QCOMPARE(QApplication::focusWidget(), m_table.get());
}

// The workspace refuses a quantity with a modal warning while the editor is committing,
// then restores the old value: one warning, one edit, the old value back.
void TestOVTable::refusedEditWithWarning()
{
    build(3);
    m_table->show();
    QVERIFY(QTest::qWaitForWindowActive(m_table.get()));
    m_table->setFocus();
    int edits = 0;
    // The handler is what the table's client would do: count the edit, show a modal warning, then
    // put the old value back from inside the commit.
    connect(m_table.get(), &OVTable::contentChanged, this, [this, &edits] {
        ++edits;
        InfoBox::warning("Bei diesem Artikel kann nur ein Vielfaches von 5 bestellt werden.");
        m_table->restoreCurrentValue();
    });
    // DialogAnswerer is told to expect a message box and answer it, so the modal warning returns
    // during the test instead of blocking it.
    DialogAnswerer answers;
    answers.expectMessageBox(0);

    m_table->setCurrentCell(1, 2);
    // Typing "7" into the quantity cell, which holds 5, opens its editor.
    QWidget *editor = typeKeys("7");
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(answers.waitAllAnswered());
    QTRY_VERIFY(!m_table->indexWidget(m_table->itemModel()->index(1, 2)));
    // The short wait lets any later commit arrive. The counts below then show the edit was
    // announced once and the warning shown once.
    QTest::qWait(50);
    QCOMPARE(edits, 1);
    QCOMPARE(answers.seen().size(), 1);
    // restoreCurrentValue brought back the 5 that build put there when the cell became current.
    QCOMPARE(m_table->text(1, 2), QString("5"));
}

void TestOVTable::escapeKeepsValue()
{
    build(2);
    m_table->show();
    QVERIFY(QTest::qWaitForWindowActive(m_table.get()));
    m_table->setFocus();
    QSignalSpy changed(m_table.get(), &OVTable::contentChanged);
    m_table->setCurrentCell(0, 2);
    // "77" is typed into the quantity cell, then Escape ends the edit without committing.
    QWidget *editor = typeKeys("77");
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY(!m_table->indexWidget(m_table->itemModel()->index(0, 2)));
    // Cancelling must not announce anything or change the stored 5.
    QCOMPARE(changed.size(), 0);
    QCOMPARE(m_table->text(0, 2), QString("5"));
}

void TestOVTable::dateEditorCommits()
{
    // No build here: the table has a single date column and a single row.
    m_table->insertColumn(OVItem::DatumType, "Datum");
    m_table->setRowCount(1);
    m_table->setDate(0, 0, QDate(2024, 5, 1));
    m_table->setEditable(0, 0, true);
    m_table->show();
    QVERIFY(QTest::qWaitForWindowActive(m_table.get()));
    QSignalSpy changed(m_table.get(), &OVTable::contentChanged);

    // A press on a narrow date cell makes room for the date first.
    m_table->setColumnWidth(0, 40);
    const QRect cell = m_table->visualRect(m_table->itemModel()->index(0, 0));
    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, {}, cell.center());
    // Clicking the 40-pixel-wide date cell widened its column to 90.
    QCOMPARE(m_table->columnWidth(0), 90);

    m_table->edit(m_table->itemModel()->index(0, 0));
    // The editor is looked up by focus first. If it does not have focus, it is searched among the
    // table's children.
    auto *editor = qobject_cast<QDateEdit *>(QApplication::focusWidget());
    if (!editor)
        editor = m_table->findChild<QDateEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->date(), QDate(2024, 5, 1));
    editor->setDate(QDate(2024, 12, 24));
    // Return commits the date set on the editor, as the Return key does for line edits in
    // typeIntoCell.
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(changed.size(), 1);
    // The shown text puts day, month and year in that order with points, and dateValue gives back
    // the same QDate.
    QCOMPARE(m_table->text(0, 0), QString("24.12.2024"));
    QCOMPARE(m_table->dateValue(0, 0), QDate(2024, 12, 24));
}

void TestOVTable::nextCell_data()
{
    // Each row gives the table size, the columns to hide, the chosen next cell (-2 means none is
    // set), and where the current cell must be after Return, starting from (0,0). With columns 2
    // and 3 hidden, (3,2) moves to (3,4), the next visible column. Row 3 of a two-row table, or a
    // chosen cell with only hidden columns to its right, leaves the move to the view, which goes
    // from (0,0) to (0,1).
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("hidden");
    QTest::addColumn<int>("nextRow");
    QTest::addColumn<int>("nextColumn");
    QTest::addColumn<int>("expectedRow");
    QTest::addColumn<int>("expectedColumn");

    QTest::addRow("to the next cell") << 6 << QList<int>{} << 3 << 2 << 3 << 2;
    QTest::addRow("past hidden columns") << 6 << QList<int>{2, 3} << 3 << 2 << 3 << 4;
    QTest::addRow("outside a short table: the view moves on")
        << 2 << QList<int>{} << 3 << 2 << 0 << 1;
    QTest::addRow("no next cell chosen: stays") << 6 << QList<int>{} << -2 << -2 << 0 << 0;
    QTest::addRow("only hidden columns to the right: the view moves on")
        << 6 << QList<int>{4, 5} << 3 << 4 << 0 << 1;
}

// Enter in the table (not in an editor) goes to the next cell the client chose.
void TestOVTable::nextCell()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, hidden);
    QFETCH(int, nextRow);
    QFETCH(int, nextColumn);
    QFETCH(int, expectedRow);
    QFETCH(int, expectedColumn);

    build(rows);
    for (const int column : hidden)
        m_table->setColumnHidden(column, true);
    m_table->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_table.get()));
    m_table->setCurrentCell(0, 0);
    QSignalSpy returnPressed(m_table.get(), &OVTable::returnPressed);
    // qOverload picks the (row, column) form of currentChanged among its overloads.
    QSignalSpy current(m_table.get(), qOverload<int, int>(&OVTable::currentChanged));
    // -2 is this test's marker for leaving the next cell unset.
    if (nextRow != -2)
        m_table->setNextCell(nextRow, nextColumn);
    QTest::keyClick(m_table.get(), Qt::Key_Return);
    QCOMPARE(returnPressed.size(), 1);
    QCOMPARE(m_table->currentRow(), expectedRow);
    QCOMPARE(m_table->currentColumn(), expectedColumn);
    // Only an actual move may emit currentChanged. With no next cell set, the table stays on (0,0)
    // and emits nothing.
    const bool moved = expectedRow != 0 || expectedColumn != 0;
    QCOMPARE(current.size(), moved ? 1 : 0);
    if (moved)
        QCOMPARE(current.first(), (QVariantList{expectedRow, expectedColumn}));
    // The new current cell is also the next cell until a client says otherwise.
    QCOMPARE(m_table->nextCellRow(), expectedRow);
}

void TestOVTable::tabIsNotEnter()
{
    build(6);
    m_table->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_table.get()));
    m_table->setCurrentCell(0, 0);
    m_table->setNextCell(3, 2);
    // Tab ignores the chosen next cell (3,2) and only moves one column right, to (0,1).
    QTest::keyClick(m_table.get(), Qt::Key_Tab);
    QCOMPARE(m_table->currentRow(), 0);
    QCOMPARE(m_table->currentColumn(), 1);
}

void TestOVTable::copy_data()
{
    // The copy test hides column 1, so "Position" and the integers are missing. Every field, the
    // last one included, is followed by a tab, and every line ends in a line feed. With nothing
    // selected or a single row selected, the whole table is copied. With two or more rows
    // selected, the header and those rows are copied in table order: {5, 2} gives the header, then
    // row 2, then row 5.
    QTest::addColumn<QList<int>>("selectedRows");
    QTest::addColumn<QString>("expected");

    const QString header = "Artikelnummer\tMenge\tEinzelpreis\tRabatt\tHinweis\t\n";
    auto line = [](int row) { return QString("A%1\t5\t10,00\t3%\th%1\t\n").arg(row); };
    QString all = header;
    for (int row = 0; row < 6; ++row)
        all += line(row);

    QTest::addRow("nothing selected: all rows") << QList<int>{} << all;
    QTest::addRow("one row: all rows") << QList<int>{4} << all;
    QTest::addRow("rows 5 and 2: in table order") << QList<int>{5, 2} << header + line(2) + line(5);
}

void TestOVTable::copy()
{
    QFETCH(QList<int>, selectedRows);
    QFETCH(QString, expected);

    build(6);
    m_table->setColumnHidden(1, true);
    // Whole-row selection in MultiSelection mode makes each selectRow add a row instead of
    // replacing the previous one.
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::MultiSelection);
    m_table->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_table.get()));
    for (const int row : selectedRows)
        m_table->selectRow(row);

    // Clearing first keeps text left over from an earlier run or test from matching the expected
    // value.
    QApplication::clipboard()->clear();
    QTest::keyClick(m_table.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), expected);
}

void TestOVTable::removeRowList_data()
{
    QTest::addColumn<QList<int>>("remove");
    QTest::addColumn<QStringList>("left");

    // build(7) gives A0 to A6. Each index refers to the row as it was before any removal: {2, 5,
    // 3} removes A2, A5 and A3 whatever the order given. A repeated index removes its row once,
    // and indices outside 0..6 are skipped.
    QTest::addRow("2, 5, 3") << QList<int>{2, 5, 3} << QStringList{"A0", "A1", "A4", "A6"};
    QTest::addRow("descending") << QList<int>{6, 0} << QStringList{"A1", "A2", "A3", "A4", "A5"};
    QTest::addRow("a row twice is removed once")
        << QList<int>{2, 2} << QStringList{"A0", "A1", "A3", "A4", "A5", "A6"};
    QTest::addRow("rows outside are skipped")
        << QList<int>{9, -1, 1} << QStringList{"A0", "A2", "A3", "A4", "A5", "A6"};
}

void TestOVTable::removeRowList()
{
    QFETCH(QList<int>, remove);
    QFETCH(QStringList, left);

    build(7);
    m_table->removeRowList(remove);
    QStringList texts;
    for (int row = 0; row < m_table->rowCount(); ++row)
        texts << m_table->text(row, 0);
    QCOMPARE(texts, left);
}

void TestOVTable::selectedRows()
{
    build(6);
    QItemSelectionModel *selection = m_table->selectionModel();
    const OVItemTableModel *model = m_table->itemModel();
    // Two single cells in rows 4 and 1, and all of row 3, are selected.
    selection->select(model->index(4, 1), QItemSelectionModel::Select);
    selection->select(model->index(1, 2), QItemSelectionModel::Select);
    selection->select(model->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // selectedRows lists each row with any selected cell once, in ascending order.
    QCOMPARE(m_table->selectedRows(), (QList<int>{1, 3, 4}));
    // Here selectedRowCount gives 1 where selectedRows lists three rows, matching only row 3, the
    // one selected as a whole row.
    QCOMPARE(m_table->selectedRowCount(), 1);
    selection->clearSelection();
    QCOMPARE(m_table->selectedRows(), QList<int>());
}

// A refused edit comes back to the value the cell had when it became current.
void TestOVTable::restoreCurrentValue()
{
    build(3);
    // The choice index is set before the cell becomes current, so the saved state includes it.
    m_table->setChoiceIndex(1, 0, 7);
    m_table->setCurrentCell(1, 2);
    // setData on the model bypasses the editor, standing in for a committed edit of 5 to "7".
    m_table->itemModel()->setData(m_table->itemModel()->index(1, 2), "7");
    QCOMPARE(m_table->text(1, 2), QString("7"));
    m_table->restoreCurrentValue();
    QCOMPARE(m_table->text(1, 2), QString("5"));

    // The second cell shows that both the text and the choice index are saved: "neu" and 3 go back
    // to "A1" and 7.
    m_table->setCurrentCell(1, 0);
    m_table->itemModel()->setData(m_table->itemModel()->index(1, 0), "neu");
    m_table->setChoiceIndex(1, 0, 3);
    m_table->restoreCurrentValue();
    QCOMPARE(m_table->text(1, 0), QString("A1"));
    QCOMPARE(m_table->choiceIndex(1, 0), 7);

    // A row inserted above meanwhile: the value goes back into the same cell.
    m_table->setCurrentCell(2, 2);
    // The current cell's 5 is saved. It is then changed to 9, and inserting a row above moves it
    // to row 3.
    m_table->setMenge(2, 2, Menge(9.0, Menge::Stueck));
    m_table->insertRows(0, 1);
    m_table->restoreCurrentValue();
    // The saved 5 is written to the cell's new row 3, and the inserted row 0 stays empty.
    QCOMPARE(m_table->text(3, 2), QString("5"));
    QCOMPARE(m_table->text(0, 2), QString());

    // The cell was removed meanwhile: nothing to restore, nothing touched.
    m_table->setCurrentCell(2, 3);
    // Shrinking to one row removes the current cell (2,3), so the restore below must not add rows
    // or write elsewhere.
    m_table->setRowCount(1);
    m_table->restoreCurrentValue();
    QCOMPARE(m_table->rowCount(), 1);
}

// A choice row shows a choice box in every cell, follows its row, and a choice is an edit.
void TestOVTable::choiceRows()
{
    build(3);
    m_table->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_table.get()));
    // ids and texts are parallel. The cell's choice index is matched against ids, not list
    // positions: -1, the default, shows "IGNORIEREN", and 2 shows "Menge".
    const QList<int> ids = {-1, 1, 2};
    const QStringList texts = {"IGNORIEREN", "Artikelnummer", "Menge"};
    // The choice index is set before the row gets its choices, and the box created afterwards
    // still shows it.
    m_table->setChoiceIndex(0, 5, 2);
    m_table->setRowChoices(0, ids, texts);

    // Returns null when the cell has no index widget or the widget is not a combo box.
    auto combo = [this](int row, int column) {
        return qobject_cast<QComboBox *>(
            m_table->indexWidget(m_table->itemModel()->index(row, column)));
    };
    // Row 0 has a box in every column and row 1 none, although only column 5 had a choice index.
    for (int column = 0; column < m_table->columnCount(); ++column) {
        QVERIFY(combo(0, column));
        QVERIFY(!combo(1, column));
    }
    QCOMPARE(combo(0, 5)->currentText(), QString("Menge"));
    QCOMPARE(combo(0, 0)->currentText(), QString("IGNORIEREN"));
    QCOMPARE(combo(0, 0)->maxVisibleItems(), 30);

    QSignalSpy changed(m_table.get(), &OVTable::contentChanged);
    // Picking in the box counts as an edit: it emits contentChanged with the picked text and
    // stores the picked id.
    combo(0, 0)->setCurrentIndex(1);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first(), (QVariantList{0, 0, QString("Artikelnummer")}));
    QCOMPARE(m_table->choiceIndex(0, 0), 1);

    // The client resets a choice: the open box shows it.
    m_table->setChoiceIndex(0, 0, -1);
    QCOMPARE(combo(0, 0)->currentText(), QString("IGNORIEREN"));
    QCOMPARE(changed.size(), 1);

    // Rows inserted above: the choices move with their row; new columns get a box too.
    m_table->insertRows(0, 1);
    QVERIFY(m_table->tableDelegate()->hasRowChoices(1));
    QVERIFY(!m_table->tableDelegate()->hasRowChoices(0));
    QVERIFY(combo(1, 3));
    // A column added later also gets a box in the choice row, here column 6.
    m_table->insertColumn(OVItem::StringType, "neu");
    QVERIFY(combo(1, 6));

    // Empty lists take the choices away, and the boxes with them.
    m_table->setRowChoices(1, {}, {});
    QVERIFY(!combo(1, 0));
}

void TestOVTable::checkBoxClick()
{
    build(2);
    // Only cell (1,5) gets a check box. Cell (0,5) stays plain for the checks below.
    m_table->setCheckable(1, 5, true);
    m_table->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_table.get()));
    QSignalSpy checked(m_table.get(), &OVTable::itemChecked);

    const QRect cell = m_table->visualRect(m_table->itemModel()->index(1, 5));
    // A point 10 pixels in from the cell's left edge hits the check box, which the paint test
    // finds within the first 25 pixels.
    const QPoint box(cell.left() + 10, cell.center().y());
    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, {}, box);
    QCOMPARE(checked.size(), 1);
    // The arguments are the row, the column and the new checked state.
    QCOMPARE(checked.first(), (QVariantList{1, 5, true}));
    QVERIFY(m_table->isChecked(1, 5));

    // A click on a cell without a check box ticks nothing.
    const QRect plain = m_table->visualRect(m_table->itemModel()->index(0, 5));
    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, {},
                      QPoint(plain.left() + 10, plain.center().y()));
    QCOMPARE(checked.size(), 1);
    // setChecked is ignored on a cell that is not checkable.
    m_table->setChecked(0, 5, true);
    QVERIFY(!m_table->isChecked(0, 5)); // not checkable
}

void TestOVTable::headerClickSorts()
{
    build(4);
    // The texts differ in case. The expected order is by letter regardless of case, with "b"
    // before "B".
    m_table->setString(0, 5, "b");
    m_table->setString(1, 5, "C");
    m_table->setString(2, 5, "a");
    m_table->setString(3, 5, "B");
    m_table->setSortingEnabled(true);
    // The column starts only 10 pixels wide, so the width check below shows that sorting widened
    // it.
    m_table->setColumnWidth(5, 10);
    m_table->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_table.get()));
    QSignalSpy sorted(m_table.get(), &OVTable::hasSorted);

    QHeaderView *header = m_table->horizontalHeader();
    // 5 pixels into section 5, in the header viewport's coordinates, halfway down the header.
    const QPoint section(header->sectionViewportPosition(5) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section);
    QCOMPARE(sorted.size(), 1);
    QCOMPARE(sorted.first().first().toInt(), 5);
    QStringList order;
    for (int row = 0; row < 4; ++row)
        order << m_table->text(row, 5);
    QCOMPARE(order, (QStringList{"a", "b", "B", "C"}));
    // The widened column has room for the header text plus at least 30 pixels.
    QVERIFY(m_table->columnWidth(5) >= header->fontMetrics().horizontalAdvance("Hinweis") + 30);

    // A second click on the same section reverses the order, putting "C" first, and the header
    // shows the descending indicator.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(5) + 5, header->height() / 2));
    QCOMPARE(sorted.size(), 2);
    QCOMPARE(m_table->text(0, 5), QString("C"));
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

void TestOVTable::sortFromCodeShowsInHeader()
{
    build(3);
    m_table->setSortingEnabled(true);
    QSignalSpy sorted(m_table.get(), &OVTable::hasSorted);
    // Sorting the integer column descending puts rows 2, 1, 0 in that order, so "A2" comes first.
    // The header's indicator follows the call even without a click.
    m_table->sort(1, Qt::DescendingOrder);
    QCOMPARE(sorted.size(), 1);
    QCOMPARE(m_table->text(0, 0), QString("A2"));
    QCOMPARE(m_table->horizontalHeader()->sortIndicatorSection(), 1);
    QCOMPARE(m_table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

    m_table->setRowCount(0);
    m_table->sort(1, Qt::AscendingOrder);
    // Sorting an empty table emits no hasSorted.
    QCOMPARE(sorted.size(), 1); // nothing to sort, nothing reported
}

void TestOVTable::contextMenu()
{
    build(2);
    m_table->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_table.get()));
    QSignalSpy requested(m_table.get(), &OVTable::contextMenuRequested);

    const QPoint onCell = m_table->visualRect(m_table->itemModel()->index(1, 3)).center();
    // The event is sent straight to the viewport at the centre of cell (1,3), which gives row 1
    // and column 3.
    QContextMenuEvent onCellEvent(QContextMenuEvent::Mouse, onCell,
                                  m_table->viewport()->mapToGlobal(onCell));
    QApplication::sendEvent(m_table->viewport(), &onCellEvent);
    // A point near the bottom of the viewport, below the two rows, hits no cell and gives -1, -1.
    const QPoint below(5, m_table->viewport()->height() - 5);
    QContextMenuEvent belowEvent(QContextMenuEvent::Mouse, below,
                                 m_table->viewport()->mapToGlobal(below));
    QApplication::sendEvent(m_table->viewport(), &belowEvent);

    QCOMPARE(requested.size(), 2);
    QCOMPARE(requested.at(0), (QVariantList{1, 3}));
    QCOMPARE(requested.at(1), (QVariantList{-1, -1}));
}

void TestOVTable::setColumnType()
{
    build(2);
    // A text cell holding "12,5" is turned into a price column. The text is parsed to 12.5 and
    // shown as "12,50". The editable flag and the yellow cell colour survive the change.
    m_table->setString(0, 5, "12,5");
    m_table->setCellColor(0, 5, Qt::yellow);
    m_table->setColumnType(5, OVItem::PreisType);
    QCOMPARE(m_table->columnType(5), int(OVItem::PreisType));
    QCOMPARE(m_table->text(0, 5), QString("12,50"));
    QCOMPARE(m_table->preisValue(0, 5).value(), 12.5);
    QVERIFY(m_table->item(0, 5)->isEditable());
    QCOMPARE(m_table->itemModel()->background(0, 5), QColor(Qt::yellow));

    const OVItem *before = m_table->item(1, 5);
    // Setting the type the column already has keeps the same item objects, so the pointer stays
    // equal.
    m_table->setColumnType(5, OVItem::PreisType); // same type: nothing happens
    QCOMPARE(m_table->item(1, 5), before);
}

// Cells outside the table are ignored; getters give the kind's default.
void TestOVTable::cellsOutsideTheTable()
{
    build(2);
    // build(2) gives rows 0..1 and columns 0..5. Every setter call here names a row or column
    // outside those ranges, and none of them may change anything or crash.
    m_table->setString(5, 0, "x");
    m_table->setPreis(0, 9, Preis(1.0));
    m_table->setMenge(-1, 2, Menge(1.0, 0));
    m_table->setText(2, 0, "x");
    m_table->setCellColor(2, 0, Qt::red);
    m_table->removeCellColor(0, -3);
    m_table->setRowShade(7, 120);
    m_table->setEditable(3, 3, true);
    m_table->setChoiceIndex(9, 9, 1);
    m_table->setCurrentCell(9, 0);
    m_table->setRowHeaderText(9, "x");
    m_table->setRowChoices(9, {1}, {"x"});
    // Getters outside the table give each kind's default: empty text, 0, 0.0, an invalid date,
    // choice -1, unchecked, and null for items and records.
    QCOMPARE(m_table->text(5, 0), QString());
    QCOMPARE(m_table->integerValue(5, 1), 0);
    QCOMPARE(m_table->preisValue(0, 9).value(), 0.0);
    QCOMPARE(m_table->dateValue(3, 0), QDate());
    QCOMPARE(m_table->choiceIndex(9, 9), -1);
    QVERIFY(!m_table->isChecked(-1, -1));
    QCOMPARE(m_table->item(2, 0), nullptr);
    QCOMPARE(m_table->record(2), nullptr);
    // setCurrentCell(9,0) was ignored, and the table never had a current cell, so the current row
    // is -1.
    QCOMPARE(m_table->currentRow(), -1);

    // Typed access to a cell of another kind reads or writes it through its text.
    m_table->setPreis(0, 0, Preis(3.5));
    QCOMPARE(m_table->text(0, 0), QString("3,50"));
    QCOMPARE(m_table->preisValue(0, 0).value(), 3.5);
    // The price column's "10,00" read as an integer gives 0.
    QCOMPARE(m_table->integerValue(0, 3), 0);
}

void TestOVTable::paint_data()
{
    // expected names the colour that must fill the cell: its background, the palette's highlight,
    // or their average channel by channel.
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("current");
    QTest::addColumn<QString>("expected"); // "bg", "highlight" or "mixed"

    QTest::addRow("plain") << QColor(Qt::white) << false << false << "bg";
    QTest::addRow("coloured") << QColor(254, 226, 22) << false << false << "bg";
    QTest::addRow("selected white cell") << QColor(Qt::white) << true << false << "highlight";
    QTest::addRow("selected coloured cell: half and half")
        << QColor(254, 226, 22) << true << false << "mixed";
    QTest::addRow("the current cell keeps its colour")
        << QColor(254, 226, 22) << true << true << "bg";
}

// The fill of a cell without text or check box: background, highlight or both mixed.
void TestOVTable::paint()
{
    QFETCH(QColor, background);
    QFETCH(bool, selected);
    QFETCH(bool, current);
    QFETCH(QString, expected);

    build(2);
    // The cell's text is emptied so no glyph covers the sampled pixels.
    m_table->setText(1, 5, QString());
    // White is the cell's colour when none is set, so only other colours are set explicitly.
    if (background != QColor(Qt::white))
        m_table->setCellColor(1, 5, background);
    const QModelIndex index = m_table->itemModel()->index(1, 5);
    if (current)
        m_table->setCurrentIndex(index);

    // The option is built by hand as a view would pass it, with Selected added only for selected
    // rows.
    QStyleOptionViewItem option;
    option.initFrom(m_table->viewport());
    option.rect = QRect(0, 0, 80, 20);
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    if (selected)
        option.state |= QStyle::State_Selected;
    // Starting from black makes any pixel the delegate leaves unpainted show up as a mismatch.
    QImage image(80, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        m_table->tableDelegate()->paint(&painter, option, index);
    }

    const QColor highlight = option.palette.color(QPalette::Active, QPalette::Highlight);
    // Worked example of "mixed": with a highlight of (0,120,215) and a background of (254,226,22),
    // integer division gives (127,173,118).
    QColor want = background;
    if (expected == "highlight")
        want = highlight;
    else if (expected == "mixed")
        want = QColor((highlight.red() + background.red()) / 2,
                      (highlight.green() + background.green()) / 2,
                      (highlight.blue() + background.blue()) / 2);
    // The centre of the 80×20 cell.
    QCOMPARE(image.pixelColor(40, 10), want);
    QCOMPARE(image.pixelColor(5, 10), want); // no check box: the model's unchecked state
                                             // of a plain cell draws nothing

    // The same cell with a check box draws one at the left.
    m_table->setCheckable(1, 5, true);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        m_table->tableDelegate()->paint(&painter, option, index);
    }
    bool boxDrawn = false;
    for (int x = 0; x < 25 && !boxDrawn; ++x)
        boxDrawn = image.pixelColor(x, 10) != want;
    QVERIFY(boxDrawn);
    QCOMPARE(image.pixelColor(70, 10), want);
}

void TestOVTable::paintAlignment_data()
{
    // The rows show the expected alignment for each kind: text and date-time left; integer, price
    // and time right; quantity, percentage and date centred. An alignment set on the column
    // overrides the kind.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("columnAlignment"); // 0: none
    QTest::addColumn<QString>("expected");

    QTest::addRow("text left") << int(OVItem::StringType) << 0 << "left";
    QTest::addRow("integer right") << int(OVItem::IntegerType) << 0 << "right";
    QTest::addRow("price right") << int(OVItem::PreisType) << 0 << "right";
    QTest::addRow("time right") << int(OVItem::ZeitType) << 0 << "right";
    QTest::addRow("quantity centred") << int(OVItem::MengeType) << 0 << "centre";
    QTest::addRow("percentage centred") << int(OVItem::ProzentType) << 0 << "centre";
    QTest::addRow("date centred") << int(OVItem::DatumType) << 0 << "centre";
    QTest::addRow("date-time left") << int(OVItem::DatumZeitType) << 0 << "left";
    QTest::addRow("the column's alignment wins")
        << int(OVItem::StringType) << int(Qt::AlignCenter) << "centre";
}

// Where the text of a cell lands, by kind or by the column's alignment.
void TestOVTable::paintAlignment()
{
    QFETCH(int, type);
    QFETCH(int, columnAlignment);
    QFETCH(QString, expected);

    // A single column of the kind under test, with "88" set as text whatever the kind.
    m_table->insertColumn(type, "Spalte");
    m_table->setRowCount(1);
    m_table->setText(0, 0, "88");
    if (columnAlignment)
        m_table->setColumnAlignment(0, Qt::Alignment(columnAlignment));

    QStyleOptionViewItem option;
    option.initFrom(m_table->viewport());
    option.rect = QRect(0, 0, 200, 20);
    option.state = QStyle::State_Enabled;
    // On white, any pixel darker than middle grey belongs to the drawn text.
    QImage image(200, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        m_table->tableDelegate()->paint(&painter, option, m_table->itemModel()->index(0, 0));
    }
    // left and right become the outermost columns of dark pixels. right stays -1 if nothing was
    // drawn.
    int left = 200;
    int right = -1;
    for (int x = 0; x < 200; ++x) {
        for (int y = 0; y < 20; ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    QVERIFY(right >= 0);
    // Left means the text starts within 10 pixels of the left edge, and right means it ends beyond
    // pixel 190. Centred means the midpoint is within 3 pixels of 100, for example text from 92 to
    // 108.
    if (expected == "left")
        QVERIFY(left < 10);
    else if (expected == "right")
        QVERIFY(right > 190);
    else
        QVERIFY(qAbs((left + right) / 2 - 100) <= 3);
}

void TestOVTable::focusFrame()
{
    build(1);
    m_table->setText(0, 5, QString());
    QStyleOptionViewItem option;
    option.initFrom(m_table->viewport());
    // The cell covers x 10..89 and y 10..29 in a 120×40 green image.
    option.rect = QRect(10, 10, 80, 20);
    option.state = QStyle::State_Enabled | QStyle::State_HasFocus;
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(Qt::green);
    {
        QPainter painter(&image);
        m_table->tableDelegate()->paint(&painter, option, m_table->itemModel()->index(0, 5));
    }
    // With focus, a black one-pixel frame runs along the cell's edges: the top-left corner, the
    // right edge at x 89, and the bottom edge at y 29. Inside it the cell is white, and x 90, just
    // outside, stays green.
    QCOMPARE(image.pixelColor(10, 10), QColor(Qt::black));
    QCOMPARE(image.pixelColor(89, 20), QColor(Qt::black));
    QCOMPARE(image.pixelColor(50, 29), QColor(Qt::black));
    QCOMPARE(image.pixelColor(50, 20), QColor(Qt::white));
    QCOMPARE(image.pixelColor(90, 20), QColor(Qt::green)); // nothing outside the cell
}

void TestOVTable::sizeHints()
{
    build(2);
    OVTableItemDelegate *delegate = m_table->tableDelegate();
    QStyleOptionViewItem option;
    option.initFrom(m_table->viewport());
    const QModelIndex text = m_table->itemModel()->index(0, 5);

    const QSize plain = delegate->sizeHint(option, text);
    // The height is fixed at 20, and the width is more than the text, leaving room for margins.
    QCOMPARE(plain.height(), 20);
    QVERIFY(plain.width() > option.fontMetrics.horizontalAdvance("h0"));
    m_table->setCheckable(0, 5, true);
    // A check box adds to the width.
    QVERIFY(delegate->sizeHint(option, text).width() > plain.width());

    // A cell spanning three columns reports width 0, so it does not widen its first column, while
    // keeping height 20.
    m_table->setSpan(1, 0, 1, 3);
    QCOMPARE(delegate->sizeHint(option, m_table->itemModel()->index(1, 0)), QSize(0, 20));

    const QString longest = "Ersatzartikelnummer des Herstellers";
    // In a choice row the width must fit the longest choice text plus at least 30 pixels.
    m_table->setRowChoices(0, {1, 2}, {"kurz", longest});
    QVERIFY(delegate->sizeHint(option, m_table->itemModel()->index(0, 1)).width() >=
            option.fontMetrics.horizontalAdvance(longest) + 30);
}

void TestOVTable::fitMeasuresEveryText_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("prices") << QStringList{"0,00 €", "1.111,11 €", "7.417,47 €", "-99,99 €"};
    QTest::newRow("numbers") << QStringList{"1", "10", "4711", "7", "1000", "8.888"};
    QTest::newRow("article numbers")
        << QStringList{"BENCH-0001", "BENCH-1111", "W1W1", "T7.1", "A-17/4", "ÖL 1"};
    QTest::newRow("texts") << QStringList{"Prüfartikel 7 für große Bestellungen",
                                          "Prüfartikel 111 für große Bestellungen", "Norvik"};
}

void TestOVTable::fitMeasuresEveryText()
{
    // Each column is at least as wide as each of its texts, measured on its own, however
    // the widths are remembered between texts.
    QFETCH(QStringList, texts);
    // One row per text, all written into text column 5.
    build(int(texts.size()));
    for (int row = 0; row < texts.size(); ++row)
        m_table->setString(row, 5, texts.at(row));
    m_table->resizeColumnToContents(5);
    QStyleOptionViewItem option;
    option.initFrom(m_table->viewport());
    OVTableItemDelegate *delegate = m_table->tableDelegate();
    for (int row = 0; row < texts.size(); ++row) {
        const QModelIndex index = m_table->itemModel()->index(row, 5);
        const int needed = option.fontMetrics.horizontalAdvance(texts.at(row));
        QVERIFY2(delegate->sizeHint(option, index).width() > needed, qPrintable(texts.at(row)));
        QVERIFY2(m_table->columnWidth(5) > needed, qPrintable(texts.at(row)));
    }
    // The widest text sets the width, measured exactly (one more for the grid line).
    int widest = 0;
    for (const QString &text : texts)
        widest = qMax(widest, option.fontMetrics.horizontalAdvance(text));
    // The delegate's margin is taken from row 0 as its hint minus its text width, and the same
    // margin is assumed for every row.
    const int margin = delegate->sizeHint(option, m_table->itemModel()->index(0, 5)).width() -
                       option.fontMetrics.horizontalAdvance(texts.at(0));
    // One extra pixel when the grid is drawn.
    const int grid = m_table->showGrid() ? 1 : 0;
    // Example: a widest text of 240, a margin of 12 and a grid line give 253, unless the header's
    // own hint is wider.
    QCOMPARE(m_table->columnWidth(5),
             qMax(widest + margin + grid, m_table->horizontalHeader()->sectionSizeHint(5)));
}

void TestOVTable::headersMeasureAsQt_data()
{
    QTest::addColumn<QStringList>("rowTexts");
    QTest::newRow("numbers") << QStringList{"1", "10", "4711", "7", "1000", "8.888", "99"};
    QTest::newRow("mixed") << QStringList{"1", "W1W1", "T7.1", "ÖL 1", "", "1 a", "11111"};
}

void TestOVTable::headersMeasureAsQt()
{
    // The headers remember sizes per text shape; each section still measures what a plain
    // header measures, also after the font changed.
    QFETCH(QStringList, rowTexts);
    build(int(rowTexts.size()));
    for (int row = 0; row < rowTexts.size(); ++row)
        m_table->setRowHeaderText(row, rowTexts.at(row));
    // 0 keeps the current font for the first pass. The second pass at 17 points checks that sizes
    // remembered for the old font are not reused.
    for (const int pointSize : {0, 17}) {
        if (pointSize > 0) {
            QFont larger = m_table->font();
            larger.setPointSize(pointSize);
            m_table->setFont(larger);
        }
        for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
            QHeaderView *ours = orientation == Qt::Vertical ? m_table->verticalHeader()
                                                            : m_table->horizontalHeader();
            // A plain header with the same font, sort indicator and section limits, on the same
            // model, gives the hints the table's headers must match.
            QHeaderView plain(orientation);
            plain.setFont(ours->font());
            plain.setSortIndicatorShown(ours->isSortIndicatorShown());
            plain.setMinimumSectionSize(ours->minimumSectionSize());
            plain.setMaximumSectionSize(ours->maximumSectionSize());
            plain.setModel(m_table->itemModel());
            // The vertical header has a section per row, the horizontal one a section per column.
            const int count = orientation == Qt::Vertical ? m_table->rowCount()
                                                          : m_table->itemModel()->columnCount();
            for (int section = 0; section < count; ++section)
                QCOMPARE(ours->sectionSizeHint(section), plain.sectionSizeHint(section));
            QCOMPARE(ours->sizeHint(), plain.sizeHint());
        }
    }
}

namespace {

// Counts calls to sort, then does the normal sort, so the test can see that sorting reached this
// model.
class CountingModel final : public OVItemTableModel
{
public:
    using OVItemTableModel::OVItemTableModel;
    int sorts = 0;
    void sort(int column, Qt::SortOrder order) override
    {
        ++sorts;
        OVItemTableModel::sort(column, order);
    }
};

class OwnModelTable final : public OVTable
{
public:
    // DeferredSetUp keeps the base constructor from setting up. setUp runs here, after
    // OwnModelTable's part exists, because a virtual call made during the base constructor would
    // reach OVTable's createModel, not this override.
    OwnModelTable()
        : OVTable(DeferredSetUp{}, nullptr)
    {
        setUp();
    }

protected:
    // The model is parented to the table.
    OVItemTableModel *createModel() override { return new CountingModel(this); }
};

} // namespace

// A subclass brings its own model through createModel.
void TestOVTable::subclassModel()
{
    OwnModelTable table;
    // The cast succeeds only if the table's model came from createModel.
    auto *model = dynamic_cast<CountingModel *>(table.itemModel());
    QVERIFY(model);
    QCOMPARE(table.model(), model);
    table.insertColumn(OVItem::IntegerType, "n");
    table.setRowCount(2);
    QSignalSpy sorted(&table, &OVTable::hasSorted);
    // One sortByColumn call must reach the model's sort once and emit hasSorted once.
    table.sortByColumn(0, Qt::AscendingOrder);
    QCOMPARE(model->sorts, 1);
    QCOMPARE(sorted.size(), 1);
}

// QTEST_MAIN builds the application object the widgets need and runs every private slot. The moc
// include is needed because TestOVTable declares Q_OBJECT in this source file.
QTEST_MAIN(TestOVTable)
#include "tst_ovtable.moc"
