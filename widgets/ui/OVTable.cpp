/*
 * Implements a table view over its own item model. setUp installs custom header views, the model
 * and the delegate, and forwards model and view signals as row and column signals. The typed
 * setters and getters work on the cell at a row and column: a cell of the matching kind takes or
 * gives the value directly, any other kind takes or gives it as text, and each change ends with a
 * cell refresh. While a cell is current, its value is kept so that restoreCurrentValue can put it
 * back. Enter moves to a remembered next cell, Copy puts rows on the clipboard as tab-separated
 * text, and per-row choice lists open persistent editors through the delegate.
 */
#include "OVTable.h"

#include "OVHeaderView.h"
#include "OVItem.h"
#include "OVItemDatum.h"
#include "OVItemDatumZeit.h"
#include "OVItemDouble.h"
#include "OVItemInteger.h"
#include "OVItemMenge.h"
#include "OVItemPreis.h"
#include "OVItemProzent.h"
#include "OVItemString.h"
#include "OVItemTableModel.h"
#include "OVItemZeit.h"
#include "OVTableItemDelegate.h"

#include "DateTexts.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// Row heights never go below this, even with small fonts.
constexpr int MinimumRowHeight = 20;
// Room added to a header text's width when a click makes the sort indicator show.
constexpr int SortIndicatorRoom = 30;

} // namespace

OVTable::OVTable(QWidget *parent)
    : QTableView(parent)
{
    setUp();
}

// Creates nothing: the headers, the model and the delegate appear only when setUp is called later.
OVTable::OVTable(DeferredSetUp, QWidget *parent)
    : QTableView(parent)
{
}

OVTable::~OVTable() = default;

void OVTable::setUp()
{
    // A second call does nothing once a model exists.
    if (m_model)
        return;
    // Custom header views replace the view's defaults and are parented to this table.
    setHorizontalHeader(new OVHeaderView(Qt::Horizontal, this));
    setVerticalHeader(new OVHeaderView(Qt::Vertical, this));
    m_model = createModel();
    setModel(m_model);
    // Must follow createModel, because the default createDelegate passes m_model to the delegate.
    m_delegate = createDelegate();
    setItemDelegate(m_delegate);

    // The row height follows the font: a 14-pixel line height gives max(16, 20) = 20, and a
    // 24-pixel one gives 26.
    verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height() + 2, MinimumRowHeight));
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    connect(m_model, &OVItemModel::contentChanged, this, &OVTable::contentChanged);
    connect(m_model, &OVItemModel::itemChecked, this, &OVTable::itemChecked);
    // Columns added later get persistent choice editors in every row that already has a choice
    // list.
    connect(m_model, &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex &, int first, int last) { openChoiceEditors(first, last); });
    // A header click only widens the column to fit the sort indicator (see
    // slotHorizontalHeaderClicked).
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            &OVTable::slotHorizontalHeaderClicked);
    connect(this, &QAbstractItemView::clicked, this, &OVTable::slotClicked);
    connect(this, &QAbstractItemView::doubleClicked, this, &OVTable::slotDoubleClicked);
}

OVItemTableModel *OVTable::createModel()
{
    // The default model, whose sort requests come back to this table's sort.
    return new OVItemTableModel(this);
}

OVTableItemDelegate *OVTable::createDelegate()
{
    return new OVTableItemDelegate(m_model, this);
}

// Returns the cell as the given item class, or nullptr when the cell is missing or of another
// kind; the check against Item::ItemType guards the static_cast.
template<class Item>
Item *OVTable::cellOfKind(int row, int column) const
{
    OVItem *cell = item(row, column);
    if (!cell || cell->type() != Item::ItemType)
        return nullptr;
    return static_cast<Item *>(cell);
}

void OVTable::setColumnCount(int count)
{
    m_model->setColumnCount(count);
}

void OVTable::setRowCount(int count)
{
    m_model->setRowCount(count);
}

void OVTable::insertRows(int position, int count)
{
    m_model->insertRows(position, count);
}

void OVTable::insertColumn(int type, const QString &headerText)
{
    m_model->insertColumn(type, headerText);
}

int OVTable::rowCount() const
{
    return m_model->rowCount();
}

int OVTable::columnCount() const
{
    return m_model->columnCount();
}

void OVTable::setColumnType(int column, int type)
{
    m_model->setColumnType(column, type);
}

int OVTable::columnType(int column) const
{
    return m_model->columnType(column);
}

void OVTable::setHeaderText(int column, const QString &text)
{
    m_model->setHeaderText(column, text);
}

QString OVTable::headerText(int column) const
{
    return m_model->headerText(column);
}

void OVTable::setRowHeaderText(int row, const QString &text)
{
    m_model->setRowHeaderText(row, text);
}

QString OVTable::rowHeaderText(int row) const
{
    return m_model->rowHeaderText(row);
}

void OVTable::setColumnAlignment(int column, Qt::Alignment alignment)
{
    m_model->setColumnAlignment(column, alignment);
    // Repaints the visible cells so that the new alignment shows.
    viewport()->update();
}

void OVTable::setColumnColor(int column, const QColor &color)
{
    m_model->setColumnColor(column, color);
}

void OVTable::setCellColor(int row, int column, const QColor &color)
{
    m_model->setCellColor(row, column, color);
}

void OVTable::removeCellColor(int row, int column)
{
    m_model->removeCellColor(row, column);
}

void OVTable::setRowShade(int row, int factor)
{
    OVModelRecord *r = record(row);
    // A missing row or an unchanged factor skips the refresh.
    if (!r || r->shade() == factor)
        return;
    r->setShade(factor);
    m_model->refreshRow(row);
}

// A text cell takes the string directly, a cell of another kind parses it with its own setValue,
// and without a cell nothing is refreshed.
void OVTable::setString(int row, int column, const QString &value)
{
    if (auto *cell = cellOfKind<OVItemString>(row, column))
        cell->setString(value);
    else if (OVItem *other = item(row, column))
        other->setValue(value);
    else
        return;
    refreshCell(row, column);
}

// Cells of other kinds read the number as decimal text.
void OVTable::setInteger(int row, int column, int value)
{
    if (auto *cell = cellOfKind<OVItemInteger>(row, column))
        cell->setInteger(value);
    else if (OVItem *other = item(row, column))
        other->setValue(QString::number(value));
    else
        return;
    refreshCell(row, column);
}

// Other kinds get the value as text with up to 12 significant digits; 1.0/3, for example, becomes
// "0.333333333333".
void OVTable::setDouble(int row, int column, double value)
{
    if (auto *cell = cellOfKind<OVItemDouble>(row, column))
        cell->setDouble(value);
    else if (OVItem *other = item(row, column))
        other->setValue(QString::number(value, 'g', 12));
    else
        return;
    refreshCell(row, column);
}

// Other kinds parse the Preis from its toText form.
void OVTable::setPreis(int row, int column, const Preis &value)
{
    if (auto *cell = cellOfKind<OVItemPreis>(row, column))
        cell->setPreis(value);
    else if (OVItem *other = item(row, column))
        other->setValue(value.toText());
    else
        return;
    refreshCell(row, column);
}

// Other kinds get the same toText(true) form that an OVItemProzent shows.
void OVTable::setProzent(int row, int column, const Prozent &value)
{
    if (auto *cell = cellOfKind<OVItemProzent>(row, column))
        cell->setProzent(value);
    else if (OVItem *other = item(row, column))
        other->setValue(value.toText(true));
    else
        return;
    refreshCell(row, column);
}

// Other kinds get the Menge text written with Menge::ShortSymbol.
void OVTable::setMenge(int row, int column, const Menge &value)
{
    if (auto *cell = cellOfKind<OVItemMenge>(row, column))
        cell->setMenge(value);
    else if (OVItem *other = item(row, column))
        other->setValue(value.toText(Menge::ShortSymbol));
    else
        return;
    refreshCell(row, column);
}

// Other kinds get the text that dateToText produces.
void OVTable::setDate(int row, int column, const QDate &value)
{
    if (auto *cell = cellOfKind<OVItemDatum>(row, column))
        cell->setDate(value);
    else if (OVItem *other = item(row, column))
        other->setValue(dateToText(value));
    else
        return;
    refreshCell(row, column);
}

// Other kinds get the text that dateTimeToText produces.
void OVTable::setDateTime(int row, int column, const QDateTime &value)
{
    if (auto *cell = cellOfKind<OVItemDatumZeit>(row, column))
        cell->setDateTime(value);
    else if (OVItem *other = item(row, column))
        other->setValue(dateTimeToText(value, false));
    else
        return;
    refreshCell(row, column);
}

// Other kinds get the text that timeToText produces.
void OVTable::setTime(int row, int column, const QTime &value)
{
    if (auto *cell = cellOfKind<OVItemZeit>(row, column))
        cell->setTime(value);
    else if (OVItem *other = item(row, column))
        other->setValue(timeToText(value, false));
    else
        return;
    refreshCell(row, column);
}

// Changes only what the cell shows; an OVItemString keeps its value, which text() still returns.
void OVTable::setText(int row, int column, const QString &text)
{
    if (OVItem *cell = item(row, column)) {
        cell->setText(text);
        refreshCell(row, column);
    }
}

QString OVTable::text(int row, int column) const
{
    const OVItem *cell = item(row, column);
    return cell ? cell->text() : QString();
}

// Other kinds are read from their trimmed text, and toInt gives 0 for text it cannot read, such as
// "12 kg".
int OVTable::integerValue(int row, int column) const
{
    if (const auto *cell = cellOfKind<OVItemInteger>(row, column))
        return cell->integerValue();
    return text(row, column).trimmed().toInt();
}

double OVTable::doubleValue(int row, int column) const
{
    if (const auto *cell = cellOfKind<OVItemDouble>(row, column))
        return cell->doubleValue();
    return text(row, column).trimmed().toDouble();
}

Preis OVTable::preisValue(int row, int column) const
{
    if (const auto *cell = cellOfKind<OVItemPreis>(row, column))
        return cell->preisValue();
    // A missing cell gives a default Preis; the text of another kind is parsed.
    return item(row, column) ? Preis::fromText(text(row, column)) : Preis();
}

Prozent OVTable::prozentValue(int row, int column) const
{
    if (const auto *cell = cellOfKind<OVItemProzent>(row, column))
        return cell->prozentValue();
    return item(row, column) ? Prozent::fromText(text(row, column)) : Prozent();
}

Menge OVTable::mengeValue(int row, int column) const
{
    if (const auto *cell = cellOfKind<OVItemMenge>(row, column))
        return cell->mengeValue();
    return item(row, column) ? Menge::fromText(text(row, column)) : Menge();
}

QDate OVTable::dateValue(int row, int column) const
{
    if (const auto *cell = cellOfKind<OVItemDatum>(row, column))
        return cell->dateValue();
    return item(row, column) ? dateFromText(text(row, column)) : QDate();
}

// The text of another kind is parsed by a temporary OVItemDatumZeit, which reuses that item's own
// setValue.
QDateTime OVTable::dateTimeValue(int row, int column) const
{
    if (const auto *cell = cellOfKind<OVItemDatumZeit>(row, column))
        return cell->dateTimeValue();
    if (!item(row, column))
        return {};
    OVItemDatumZeit reader;
    reader.setValue(text(row, column));
    return reader.dateTimeValue();
}

QTime OVTable::timeValue(int row, int column) const
{
    if (const auto *cell = cellOfKind<OVItemZeit>(row, column))
        return cell->timeValue();
    // A missing cell gives an invalid QTime; the text of another kind goes through timeFromText.
    return item(row, column) ? timeFromText(text(row, column)) : QTime();
}

// Only text cells carry a choice index; cells of other kinds ignore the call.
void OVTable::setChoiceIndex(int row, int column, int id)
{
    if (auto *cell = cellOfKind<OVItemString>(row, column)) {
        cell->setChoiceIndex(id);
        // An open choice box shows the new choice.
        refreshCell(row, column);
    }
}

int OVTable::choiceIndex(int row, int column) const
{
    const auto *cell = cellOfKind<OVItemString>(row, column);
    // Gives -1 both for "no choice" and for a cell that is not a text cell.
    return cell ? cell->choiceIndex() : -1;
}

void OVTable::setEditable(int row, int column, bool on)
{
    if (OVItem *cell = item(row, column)) {
        cell->setEditable(on);
        refreshCell(row, column);
    }
}

void OVTable::setCheckable(int row, int column, bool on)
{
    if (OVItem *cell = item(row, column)) {
        cell->setCheckable(on);
        refreshCell(row, column);
    }
}

void OVTable::setChecked(int row, int column, bool on)
{
    if (OVItem *cell = item(row, column)) {
        cell->setChecked(on);
        refreshCell(row, column);
    }
}

// A cell that is not checkable reads as unchecked, even if its check flag is set.
bool OVTable::isChecked(int row, int column) const
{
    const OVItem *cell = item(row, column);
    return cell && cell->isCheckable() && cell->isChecked();
}

OVItem *OVTable::item(int row, int column) const
{
    return m_model->item(row, column);
}

OVModelRecord *OVTable::record(int row) const
{
    return m_model->record(row);
}

void OVTable::refreshAll()
{
    m_model->refreshAll();
}

void OVTable::refreshCell(int row, int column)
{
    m_model->refreshCell(row, column);
}

void OVTable::beginChangeBatch()
{
    m_model->beginChangeBatch();
}

void OVTable::endChangeBatch()
{
    m_model->endChangeBatch();
}

void OVTable::flushChangeBatch()
{
    m_model->flushChangeBatch();
}

void OVTable::refreshHeaders()
{
    m_model->refreshHeaders();
}

void OVTable::setCurrentCell(int row, int column)
{
    // A cell outside the table leaves the current index as it is.
    if (item(row, column))
        setCurrentIndex(m_model->index(row, column));
}

int OVTable::currentRow() const
{
    // Gives -1 when there is no current cell.
    return currentIndex().row();
}

int OVTable::currentColumn() const
{
    return currentIndex().column();
}

// Sets the target of the next Enter; currentChanged overwrites it with each newly current cell.
void OVTable::setNextCell(int row, int column)
{
    m_nextRow = row;
    m_nextColumn = column;
}

// Skips hidden columns to the right. A row out of range, a negative column, or no visible column
// from there on gives an invalid index. With 5 columns and columns 2 and 3 hidden, a next column
// of 2 gives column 4.
QModelIndex OVTable::nextCellIndex() const
{
    if (m_nextRow < 0 || m_nextRow >= rowCount() || m_nextColumn < 0)
        return {};
    int column = m_nextColumn;
    while (column < columnCount() && isColumnHidden(column))
        ++column;
    if (column >= columnCount())
        return {};
    return m_model->index(m_nextRow, column);
}

QModelIndex OVTable::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // Only Enter goes to the next cell; Tab keeps the view's own movement.
    if (m_movingToNextCell && cursorAction == MoveNext) {
        const QModelIndex next = nextCellIndex();
        if (next.isValid())
            return next;
    }
    // When there is no next cell, the view's own movement applies.
    return QTableView::moveCursor(cursorAction, modifiers);
}

void OVTable::moveToNextCell()
{
    // The flag is raised only for this one call, so moveCursor knows the request came from Enter.
    m_movingToNextCell = true;
    const QModelIndex next = moveCursor(MoveNext, Qt::NoModifier);
    m_movingToNextCell = false;
    // Setting the index that is already current is skipped.
    if (next.isValid() && next != currentIndex())
        setCurrentIndex(next);
}

void OVTable::rememberValue(int row, int column)
{
    const OVItem *cell = item(row, column);
    if (!cell)
        return;
    // The type records which slot holds the value; -1 means nothing is remembered.
    m_previous.type = cell->type();
    switch (cell->type()) {
    case OVItem::StringType: {
        const auto *text = static_cast<const OVItemString *>(cell);
        m_previous.text = text->stringValue();
        m_previous.choiceIndex = text->choiceIndex();
        break;
    }
    case OVItem::IntegerType:
        m_previous.integer = static_cast<const OVItemInteger *>(cell)->integerValue();
        break;
    case OVItem::DoubleType:
        m_previous.number = static_cast<const OVItemDouble *>(cell)->doubleValue();
        break;
    case OVItem::MengeType:
        m_previous.menge = static_cast<const OVItemMenge *>(cell)->mengeValue();
        break;
    case OVItem::ProzentType:
        m_previous.prozent = static_cast<const OVItemProzent *>(cell)->prozentValue();
        break;
    case OVItem::PreisType:
        m_previous.preis = static_cast<const OVItemPreis *>(cell)->preisValue();
        break;
    case OVItem::DatumType:
        m_previous.date = static_cast<const OVItemDatum *>(cell)->dateValue();
        break;
    case OVItem::DatumZeitType:
        m_previous.dateTime = static_cast<const OVItemDatumZeit *>(cell)->dateTimeValue();
        break;
    default:
        // Times are not remembered.
        m_previous.type = -1;
        break;
    }
}

// Puts back the value the current cell had when it became current; the refresh runs only when
// something was restored.
void OVTable::restoreCurrentValue()
{
    if (!m_currentCell.isValid())
        return;
    const int row = m_currentCell.row();
    const int column = m_currentCell.column();
    OVItem *cell = item(row, column);
    // Only a value of the cell's own kind goes back (the slot of another kind may hold a
    // value of some earlier cell).
    if (!cell || cell->type() != m_previous.type)
        return;
    switch (cell->type()) {
    case OVItem::StringType: {
        auto *text = static_cast<OVItemString *>(cell);
        text->setString(m_previous.text);
        text->setChoiceIndex(m_previous.choiceIndex);
        break;
    }
    case OVItem::IntegerType:
        static_cast<OVItemInteger *>(cell)->setInteger(m_previous.integer);
        break;
    case OVItem::DoubleType:
        static_cast<OVItemDouble *>(cell)->setDouble(m_previous.number);
        break;
    case OVItem::MengeType:
        static_cast<OVItemMenge *>(cell)->setMenge(m_previous.menge);
        break;
    case OVItem::ProzentType:
        static_cast<OVItemProzent *>(cell)->setProzent(m_previous.prozent);
        break;
    case OVItem::PreisType:
        static_cast<OVItemPreis *>(cell)->setPreis(m_previous.preis);
        break;
    case OVItem::DatumType:
        static_cast<OVItemDatum *>(cell)->setDate(m_previous.date);
        break;
    case OVItem::DatumZeitType:
        static_cast<OVItemDatumZeit *>(cell)->setDateTime(m_previous.dateTime);
        break;
    default:
        return;
    }
    refreshCell(row, column);
}

void OVTable::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // An index without a cell neither updates the remembered cell and next cell nor emits the row
    // and column signal.
    const bool valid = current.isValid() && item(current.row(), current.column());
    if (valid) {
        m_currentCell = current;
        m_nextRow = current.row();
        m_nextColumn = current.column();
        // The value is taken before any edit starts, so restoreCurrentValue can undo that edit.
        rememberValue(current.row(), current.column());
    }
    // The view's own update runs before listeners receive the table's signal.
    QTableView::currentChanged(current, previous);
    if (valid)
        emit currentChanged(current.row(), current.column());
}

void OVTable::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTableView::selectionChanged(selected, deselected);
    emit selectionChanged();
}

// A skipColumn of -1, or any column outside the table, resizes every column.
void OVTable::resizeColumnsToContents(int skipColumn)
{
    for (int column = 0; column < columnCount(); ++column) {
        if (column != skipColumn)
            resizeColumnToContents(column);
    }
}

int OVTable::selectedRowCount() const
{
    // Counts only the rows in which every column is selected, as isRowSelected checks; rows with
    // only some cells selected are left out.
    const QList<int> rows = selectedRows();
    return int(std::count_if(rows.cbegin(), rows.cend(), [this](int row) {
        return selectionModel()->isRowSelected(row, QModelIndex());
    }));
}

// Every row touched by a selected range, sorted and without repeats; ranges 2–3 and 3–5, for
// example, give 2, 3, 4, 5.
QList<int> OVTable::selectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    const QItemSelection selection = selectionModel()->selection();
    for (const QItemSelectionRange &range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void OVTable::removeRowList(const QList<int> &rows)
{
    m_model->removeRowList(rows);
}

// A header line of the visible columns' texts, then one line per existing row with each cell's
// shown text. Every field ends with a tab, the last one too, and unknown row numbers are skipped.
void OVTable::copyRowsToClipboard(const QList<int> &rows)
{
    const int columns = columnCount();
    QString text;
    for (int column = 0; column < columns; ++column) {
        if (!isColumnHidden(column))
            text += headerText(column) + QLatin1Char('\t');
    }
    text += QLatin1Char('\n');
    for (const int row : rows) {
        const OVModelRecord *r = record(row);
        if (!r)
            continue;
        for (int column = 0; column < columns; ++column) {
            if (isColumnHidden(column))
                continue;
            const OVItem *cell = r->item(column);
            text += (cell ? cell->shownText() : QString()) + QLatin1Char('\t');
        }
        text += QLatin1Char('\n');
    }
    QGuiApplication::clipboard()->setText(text);
}

void OVTable::setRowChoices(int row, const QList<int> &ids, const QStringList &texts)
{
    if (row < 0 || row >= rowCount())
        return;
    // Every editor of the row is closed first, so none keeps the old list; they are reopened only
    // if the delegate still reports choices for the row.
    for (int column = 0; column < columnCount(); ++column)
        closePersistentEditor(m_model->index(row, column));
    m_delegate->setRowChoices(row, ids, texts);
    if (m_delegate->hasRowChoices(row)) {
        for (int column = 0; column < columnCount(); ++column)
            openPersistentEditor(m_model->index(row, column));
    }
}

void OVTable::openChoiceEditors(int firstColumn, int lastColumn)
{
    // Called for columns added later, so that rows with choices get editors in the new columns
    // too.
    for (const int row : m_delegate->choiceRows()) {
        for (int column = firstColumn; column <= lastColumn; ++column)
            openPersistentEditor(m_model->index(row, column));
    }
}

void OVTable::sort(int column, Qt::SortOrder order)
{
    // Nothing happens when sortRecords declines, for example when there are no rows or the column
    // is out of range.
    if (!m_model->sortRecords(column, order))
        return;
    // A sort asked for by a client (or the inverted primary key) shows in the header too.
    QHeaderView *header = horizontalHeader();
    if (header->isSortIndicatorShown()) {
        // Signals are blocked, so that moving the indicator does not feed back into another sort
        // request.
        const QSignalBlocker blocker(header);
        // The header shows the direction of the primary key, which is the inverse of order when
        // the column already was primary.
        header->setSortIndicator(column, m_model->sortAscending().first() ? Qt::AscendingOrder
                                                                          : Qt::DescendingOrder);
    }
    // hasSorted fires for every sort that was done, whether or not the header shows an indicator.
    emit hasSorted(column);
}

void OVTable::slotHorizontalHeaderClicked(int section)
{
    if (!isSortingEnabled())
        return;
    // The column only grows, never shrinks: a header text 70 pixels wide needs 100, so a column 90
    // pixels wide grows to 100.
    const int needed = horizontalHeader()->fontMetrics().horizontalAdvance(headerText(section)) +
                       SortIndicatorRoom;
    if (columnWidth(section) < needed)
        setColumnWidth(section, needed);
}

void OVTable::slotDoubleClicked(const QModelIndex &index)
{
    if (index.isValid())
        emit doubleClicked(index.row(), index.column());
}

void OVTable::slotClicked(const QModelIndex &index)
{
    if (index.isValid())
        emit clicked(index.row(), index.column());
}

void OVTable::keyPressEvent(QKeyEvent *event)
{
    // The base handler may run code that deletes this table, and the guarded pointer stops any use
    // after that.
    const QPointer<OVTable> self(this);
    QTableView::keyPressEvent(event);
    if (!self)
        return;
    if (event->matches(QKeySequence::Copy)) {
        QList<int> rows = selectedRows();
        // With fewer than two selected rows, the whole table is copied.
        if (rows.size() < 2) {
            rows.clear();
            for (int row = 0; row < rowCount(); ++row)
                rows.append(row);
        }
        copyRowsToClipboard(rows);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit returnPressed();
        // A returnPressed listener may delete the table, so the pointer is checked again before
        // moving.
        if (self)
            moveToNextCell();
    }
}

void OVTable::contextMenuEvent(QContextMenuEvent *event)
{
    QModelIndex index;
    // A menu opened from the keyboard uses the current cell, one opened by mouse uses the cell
    // under the pointer; -1, -1 means no cell.
    if (event->reason() == QContextMenuEvent::Keyboard)
        index = currentIndex();
    else
        index = indexAt(event->pos());
    event->accept();
    emit contextMenuRequested(index.isValid() ? index.row() : -1,
                              index.isValid() ? index.column() : -1);
}
