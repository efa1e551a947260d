/*
 * Serves a flat table of rows, each an OVModelRecord holding one OVItem per column. Column kinds,
 * header texts, shades, colours and alignments live alongside in per-column lists and maps, and
 * every column change must keep them parallel. Cell colours sit in a hash keyed by item address
 * and are flagged on the item, so background looks up only flagged items. Sorting keeps up to
 * three keys, newest first, and reorders the records through a stable permutation that also moves
 * row header texts and persistent indexes. Between beginChangeBatch and endChangeBatch, cell and
 * row-header refreshes only widen a pending range; that range is emitted once at the end, or
 * earlier before any row, column or layout change that would shift it.
 */
#include "OVItemModel.h"

#include "OVItem.h"
#include "PreisAusdruck.h"

#include <QDebug>

#include <algorithm>
#include <numeric>
#include <type_traits>
#include <utility>

namespace {

// Keys beyond three are dropped in sortRecords, so at most two earlier sorts break ties.
constexpr int MaxSortKeys = 3;
// QColor::darker with factor 100 leaves a colour unchanged; new columns start at this shade.
constexpr int NeutralShade = 100;

} // namespace

OVItemModel::OVItemModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    // Cells collected before rows or columns move keep their place in the report; rows and
    // columns added or taken away after all collected ones move none of them.
    const auto rowsChange = [this](const QModelIndex &, int first, int) {
        // Only rows from first downward shift, so a batch lying wholly above first stays valid. An
        // empty batch has both ends at -1 after a flush, so it never flushes here. Example: batch
        // rows 2..5, an insert at row 10 keeps the batch, an insert at row 3 emits it first.
        if (first <= qMax(m_batchBottom, m_batchHeaderLast))
            flushChangeBatch();
    };
    const auto columnsChange = [this](const QModelIndex &, int first, int) {
        // Same rule for columns: only a change at or left of the batch's right edge emits the
        // batch first.
        if (first <= m_batchRight)
            flushChangeBatch();
    };
    connect(this, &OVItemModel::rowsAboutToBeInserted, this, rowsChange);
    connect(this, &OVItemModel::rowsAboutToBeRemoved, this, rowsChange);
    connect(this, &OVItemModel::columnsAboutToBeInserted, this, columnsChange);
    connect(this, &OVItemModel::columnsAboutToBeRemoved, this, columnsChange);
    // Moves, layout changes and resets can renumber any row or column, so a pending batch is
    // always emitted before them.
    connect(this, &OVItemModel::rowsAboutToBeMoved, this, &OVItemModel::flushChangeBatch);
    connect(this, &OVItemModel::columnsAboutToBeMoved, this, &OVItemModel::flushChangeBatch);
    connect(this, &OVItemModel::layoutAboutToBeChanged, this, &OVItemModel::flushChangeBatch);
    connect(this, &OVItemModel::modelAboutToBeReset, this, &OVItemModel::flushChangeBatch);
}

OVItemModel::~OVItemModel()
{
    // Records forget their items' colours while they go; the hash must still be alive.
    m_records.clear();
}

std::unique_ptr<OVModelRecord> OVItemModel::newRecord()
{
    auto record = std::make_unique<OVModelRecord>(this);
    record->appendDefaults(m_columnTypes);
    return record;
}

int OVItemModel::rowCount(const QModelIndex &parent) const
{
    // Only the invisible root has children; every valid parent gets zero rows.
    return parent.isValid() ? 0 : int(m_records.size());
}

int OVItemModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columnTypes.size());
}

Qt::ItemFlags OVItemModel::flags(const QModelIndex &index) const
{
    // An index for which item finds no cell gets no flags at all.
    const OVItem *cell = item(index);
    if (!cell)
        return Qt::NoItemFlags;
    Qt::ItemFlags result;
    if (cell->isSelectable())
        result |= Qt::ItemIsSelectable;
    if (cell->isEnabled())
        result |= Qt::ItemIsEnabled;
    if (cell->isEditable())
        result |= Qt::ItemIsEditable;
    if (cell->isCheckable())
        result |= Qt::ItemIsUserCheckable;
    return result;
}

QVariant OVItemModel::data(const QModelIndex &index, int role) const
{
    const OVItem *cell = item(index);
    if (!cell)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Display and edit both give the shown text, so an editor starts from the formatted text
        // rather than the raw value.
        return cell->shownText();
    case Qt::BackgroundRole:
        return background(index.row(), index.column());
    case Qt::CheckStateRole:
        return int(cell->isChecked() ? Qt::Checked : Qt::Unchecked);
    default:
        return {};
    }
}

QVariant OVItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return {};
    const QStringList &texts = orientation == Qt::Horizontal ? m_headerTexts : m_rowHeaderTexts;
    if (section >= texts.size())
        return {};
    return texts.at(section);
}

bool OVItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    OVItem *cell = item(index);
    if (!cell)
        return false;
    const int row = index.row();
    const int column = index.column();

    if (role == Qt::CheckStateRole) {
        // Only Qt::Checked counts as checked; partially checked becomes unchecked. The value stays
        // untouched, and listeners hear of the change through itemChecked rather than
        // contentChanged.
        const bool checked = value.toInt() == Qt::Checked;
        cell->setChecked(checked);
        emit dataChanged(index, index);
        emit itemChecked(row, column, checked);
        return true;
    }

    const QString input = value.toString();
    // Price input other than a lone "-" is combined with the cell's current text by PreisAusdruck;
    // a lone "-" goes straight to setValue below.
    if (columnType(column) == OVItem::PreisType && input != QLatin1String("-")) {
        PreisAusdruck ausdruck(PreisAusdruck::expressionFor(cell->shownText(), input));
        // An amount no price can hold is refused; the cell keeps its price.
        if (!ausdruck.isInRange())
            return false;
        const QString formatted = ausdruck.value().toText();
        // The formatted price, not the typed text, is stored and passed to contentChanged.
        cell->setValue(QVariant(formatted));
        emit dataChanged(index, index);
        emit contentChanged(row, column, QVariant(formatted));
        return true;
    }

    // Other kinds take the variant as given, and each kind's setValue decides what unreadable
    // input becomes.
    cell->setValue(value);
    emit dataChanged(index, index);
    emit contentChanged(row, column, value);
    return true;
}

bool OVItemModel::insertRows(int row, int count, const QModelIndex &parent)
{
    // An empty or negative count, a negative row or a child parent is refused.
    if (parent.isValid() || row < 0 || count <= 0)
        return false;
    const int rows = rowCount();
    // A row past the end becomes an append: inserting 2 rows at row 99 into 5 rows adds rows 5 and
    // 6.
    row = std::min(row, rows);
    beginInsertRows(QModelIndex(), row, row + count - 1);
    std::vector<std::unique_ptr<OVModelRecord>> added;
    added.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        added.push_back(newRecord());
    m_records.insert(m_records.begin() + row, std::make_move_iterator(added.begin()),
                     std::make_move_iterator(added.end()));
    // Row header texts may lag behind the rows when a caller never set any; keep them
    // parallel from here on.
    while (m_rowHeaderTexts.size() < row)
        m_rowHeaderTexts.append(QString());
    m_rowHeaderTexts.insert(row, count, QString());
    endInsertRows();
    return true;
}

void OVItemModel::removeRecords(int first, int count)
{
    // Destroying a record destroys its items and drops their cell colours.
    m_records.erase(m_records.begin() + first, m_records.begin() + first + count);
    // The header list can be shorter than the rows, so only existing texts in the range are
    // removed. Example: with 4 texts, removing 3 rows from row 2 removes 2 texts.
    const int headers = std::min<int>(count, std::max<int>(0, m_rowHeaderTexts.size() - first));
    if (headers > 0)
        m_rowHeaderTexts.remove(first, headers);
}

bool OVItemModel::removeRows(int row, int count, const QModelIndex &parent)
{
    const int rows = rowCount();
    // A range that reaches past the last row is refused whole, not clipped.
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rows)
        return false;
    // Taking away every row is announced as a reset, which also empties the row header texts.
    if (row == 0 && count == rows) {
        beginResetModel();
        m_records.clear();
        m_rowHeaderTexts.clear();
        endResetModel();
        return true;
    }
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    removeRecords(row, count);
    endRemoveRows();
    return true;
}

void OVItemModel::removeRowList(const QList<int> &rows)
{
    // Out-of-range rows are dropped and duplicates merged: {4, 1, 4, 9} in a model of 6 rows
    // becomes {1, 4}.
    const int total = rowCount();
    QList<int> sorted;
    sorted.reserve(rows.size());
    for (const int row : rows) {
        if (row >= 0 && row < total)
            sorted.append(row);
    }
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (sorted.isEmpty())
        return;

    // Runs of adjacent rows, as first row and count.
    QList<std::pair<int, int>> runs;
    for (const int row : std::as_const(sorted)) {
        // Example: {1, 2, 3, 7} gives the runs (1, 3) and (7, 1).
        if (!runs.isEmpty() && runs.last().first + runs.last().second == row)
            ++runs.last().second;
        else
            runs.append({row, 1});
    }
    // Each run moves the rows behind it once; beyond a few runs one pass is cheaper.
    constexpr qsizetype MaxRuns = 8;
    if (runs.size() <= MaxRuns) {
        // Runs are removed from last to first, so removing a later run never shifts the row
        // numbers of the earlier ones.
        for (auto run = runs.crbegin(); run != runs.crend(); ++run)
            removeRows(run->first, run->second);
        return;
    }

    // With more than 8 runs, the kept rows are gathered in a single pass under a reset. Because
    // sorted is ascending, next walks it alongside row.
    beginResetModel();
    std::vector<std::unique_ptr<OVModelRecord>> kept;
    kept.reserve(m_records.size() - size_t(sorted.size()));
    QStringList keptHeaders;
    keptHeaders.reserve(total - sorted.size());
    qsizetype next = 0;
    for (int row = 0; row < total; ++row) {
        if (next < sorted.size() && sorted.at(next) == row) {
            ++next;
            continue;
        }
        kept.push_back(std::move(m_records[size_t(row)]));
        // The header list may be shorter than the rows, so the text is copied only where one
        // exists.
        if (row < m_rowHeaderTexts.size())
            keptHeaders.append(m_rowHeaderTexts.at(row));
    }
    // Destroying the removed records drops their cell colours.
    m_records.clear();
    m_records = std::move(kept);
    m_rowHeaderTexts = keptHeaders;
    endResetModel();
}

bool OVItemModel::removeColumns(int column, int count, const QModelIndex &parent)
{
    const int columns = columnCount();
    // As in removeRows, a range reaching past the last column is refused whole.
    if (parent.isValid() || column < 0 || count <= 0 || column + count > columns)
        return false;
    // A model without rows and with its last column going is reset instead.
    const bool announce = !(m_records.empty() && columns <= 1);
    if (announce)
        beginRemoveColumns(QModelIndex(), column, column + count - 1);
    else
        beginResetModel();
    m_columnTypes.remove(column, count);
    m_columnShades.remove(column, count);
    m_headerTexts.remove(column, std::min<int>(count, m_headerTexts.size() - column));
    // The colours and alignments of the removed columns go; those of later columns move
    // with their columns.
    const auto renumber = [column, count](auto &byColumn) {
        // Entries left of the range keep their key, and entries right of it move down by count.
        // Example: removing 2 columns at column 1 drops keys 1 and 2 and maps key 5 to 3.
        std::remove_reference_t<decltype(byColumn)> renumbered;
        for (auto entry = byColumn.cbegin(); entry != byColumn.cend(); ++entry) {
            if (entry.key() < column)
                renumbered.insert(entry.key(), entry.value());
            else if (entry.key() >= column + count)
                renumbered.insert(entry.key() - count, entry.value());
        }
        byColumn = std::move(renumbered);
    };
    renumber(m_columnColors);
    renumber(m_columnAlignments);
    for (const auto &record : m_records)
        record->removeItems(column, count);
    // The remembered sort keys name column numbers that have just shifted, so they are forgotten
    // and the next sort starts afresh.
    m_sortColumns.clear();
    m_sortAscending.clear();
    if (announce)
        endRemoveColumns();
    else
        endResetModel();
    return true;
}

void OVItemModel::sort(int column, Qt::SortOrder order)
{
    sortRecords(column, order);
}

int OVItemModel::compareRecords(const OVModelRecord &a, const OVModelRecord &b) const
{
    // Keys are tried in order, newest first. The first key that differs decides the result,
    // negated for a descending key.
    for (qsizetype key = 0; key < m_sortColumns.size(); ++key) {
        const int column = m_sortColumns.at(key);
        const OVItem *left = a.item(column);
        const OVItem *right = b.item(column);
        int result;
        // A row without an item in the column sorts before a row with one, and two rows without
        // items tie.
        if (left && right)
            result = left->compare(*right);
        else
            result = (left ? 1 : 0) - (right ? 1 : 0);
        if (result != 0)
            return m_sortAscending.at(key) ? result : -result;
    }
    return 0;
}

bool OVItemModel::sortRecords(int column, Qt::SortOrder order)
{
    // An empty model or an unknown column changes nothing, not even the remembered keys.
    if (m_records.empty() || column < 0 || column >= columnCount())
        return false;

    // Sorting again by the current first key flips its direction and ignores order. Any other
    // column becomes the first key, its older place is removed, and keys beyond three fall away.
    // Example: keys (2, 0), sorting by 5 gives (5, 2, 0), then sorting by 0 gives (0, 5, 2).
    if (!m_sortColumns.isEmpty() && m_sortColumns.first() == column) {
        m_sortAscending.first() = !m_sortAscending.first();
    } else {
        const qsizetype known = m_sortColumns.indexOf(column);
        if (known >= 0) {
            m_sortColumns.removeAt(known);
            m_sortAscending.removeAt(known);
        }
        m_sortColumns.prepend(column);
        m_sortAscending.prepend(order == Qt::AscendingOrder);
        while (m_sortColumns.size() > MaxSortKeys) {
            m_sortColumns.removeLast();
            m_sortAscending.removeLast();
        }
    }

    // Through the constructor's connection this also emits any pending batch while the old row
    // numbers still hold.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);

    // Sort a permutation (stable: equal rows keep their order), then move the records.
    const int rows = int(m_records.size());
    std::vector<int> newToOld(static_cast<size_t>(rows));
    std::iota(newToOld.begin(), newToOld.end(), 0);
    // stable_sort keeps rows that compare equal on all keys in their present order.
    std::stable_sort(newToOld.begin(), newToOld.end(), [this](int a, int b) {
        return compareRecords(*m_records[size_t(a)], *m_records[size_t(b)]) < 0;
    });

    std::vector<std::unique_ptr<OVModelRecord>> sortedRecords(static_cast<size_t>(rows));
    // oldToNew is the inverse permutation, used to move persistent indexes: if new row 0 came from
    // old row 3, then oldToNew[3] is 0.
    std::vector<int> oldToNew(static_cast<size_t>(rows));
    QStringList sortedHeaders;
    // Header texts move only if any exist; value gives an empty text where the list is shorter
    // than the rows.
    const bool withHeaders = !m_rowHeaderTexts.isEmpty();
    if (withHeaders)
        sortedHeaders.reserve(rows);
    for (int to = 0; to < rows; ++to) {
        const int from = newToOld[size_t(to)];
        oldToNew[size_t(from)] = to;
        sortedRecords[size_t(to)] = std::move(m_records[size_t(from)]);
        if (withHeaders)
            sortedHeaders.append(m_rowHeaderTexts.value(from));
    }
    m_records = std::move(sortedRecords);
    if (withHeaders)
        m_rowHeaderTexts = std::move(sortedHeaders);

    // Persistent indexes, such as views' selections and current items, follow their rows to the
    // new positions and keep their columns.
    const QModelIndexList before = persistentIndexList();
    if (!before.isEmpty()) {
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex &index : before)
            after.append(index.isValid()
                             ? createIndex(oldToNew[size_t(index.row())], index.column())
                             : QModelIndex());
        changePersistentIndexList(before, after);
    }

    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    // The direction reported is the one applied, which after a flip can differ from order.
    emit sorted(column, m_sortAscending.first());
    return true;
}

void OVItemModel::insertColumn(int type, const QString &headerText)
{
    const int position = columnCount();
    beginInsertColumns(QModelIndex(), position, position);
    m_columnTypes.append(type);
    m_headerTexts.append(headerText);
    // A new column starts unshaded, so only a row shade can darken its cells.
    m_columnShades.append(NeutralShade);
    for (const auto &record : m_records) {
        // Existing rows show the kind's initial value; an unknown code makes a text cell.
        if (!record->appendFormatted(type))
            record->appendString();
    }
    endInsertColumns();
}

void OVItemModel::setColumnCount(int count)
{
    // A count of zero or less clears everything, including column types, colours and sort keys.
    if (count <= 0) {
        clear();
        return;
    }
    // Columns are removed from the end one at a time, and added columns are text columns with
    // empty headers.
    while (columnCount() > count)
        removeColumns(columnCount() - 1, 1);
    while (columnCount() < count)
        insertColumn(OVItem::StringType, QString());
}

void OVItemModel::setRowCount(int count)
{
    const int rows = rowCount();
    // A negative count, or the current count, changes nothing.
    if (count < 0 || count == rows)
        return;
    if (count > rows) {
        insertRows(rows, count - rows);
    } else if (count > 0) {
        beginRemoveRows(QModelIndex(), count, rows - 1);
        removeRecords(count, rows - count);
        endRemoveRows();
    } else {
        // Shrinking to zero rows is a reset, as in removeRows.
        beginResetModel();
        m_records.clear();
        m_rowHeaderTexts.clear();
        endResetModel();
    }
}

void OVItemModel::clear()
{
    // setRowCount(0) removes the rows under its own reset; the second reset then empties all
    // column data and remaining colours.
    setRowCount(0);
    beginResetModel();
    m_columnTypes.clear();
    m_columnShades.clear();
    m_sortColumns.clear();
    m_sortAscending.clear();
    m_headerTexts.clear();
    m_rowHeaderTexts.clear();
    m_columnColors.clear();
    m_columnAlignments.clear();
    m_cellColors.clear();
    endResetModel();
}

int OVItemModel::columnType(int column) const
{
    // Gives -1 for a column outside the model.
    return m_columnTypes.value(column, -1);
}

void OVItemModel::setColumnType(int column, int type)
{
    // Setting a column to the type it already has does nothing, and an unknown code leaves the
    // column as it was.
    if (column < 0 || column >= columnCount() || m_columnTypes.at(column) == type)
        return;
    if (!OVItem::isKnownType(type)) {
        qDebug().noquote() << "OVModelRecord::setItemType: unbekannter Item-Typ";
        return;
    }
    // Every record replaces its item in the column before the type list changes; the column is
    // then redrawn as a whole.
    for (const auto &record : m_records)
        record->setItemType(column, type);
    m_columnTypes[column] = type;
    refreshColumn(column);
}

QString OVItemModel::headerText(int column) const
{
    return m_headerTexts.value(column);
}

void OVItemModel::setHeaderText(int column, const QString &text)
{
    if (column < 0 || column >= columnCount())
        return;
    // The header list may be shorter than the columns, so it is padded with empty texts up to this
    // column.
    while (m_headerTexts.size() <= column)
        m_headerTexts.append(QString());
    m_headerTexts[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QString OVItemModel::rowHeaderText(int row) const
{
    return m_rowHeaderTexts.value(row);
}

void OVItemModel::setRowHeaderText(int row, const QString &text)
{
    if (row < 0 || row >= rowCount())
        return;
    while (m_rowHeaderTexts.size() <= row)
        m_rowHeaderTexts.append(QString());
    m_rowHeaderTexts[row] = text;
    // Inside a batch the row only joins the pending header range, which flushChangeBatch emits
    // later.
    if (m_batchDepth > 0) {
        widen(m_batchHeaderFirst, m_batchHeaderLast, row);
        return;
    }
    emit headerDataChanged(Qt::Vertical, row, row);
}

void OVItemModel::setColumnColor(int column, const QColor &color)
{
    // A column colour shows only in cells without a colour of their own; see background.
    m_columnColors.insert(column, color);
    refreshColumn(column);
}

void OVItemModel::setCellColor(int row, int column, const QColor &color)
{
    OVItem *cell = item(row, column);
    if (!cell)
        return;
    // The colour is keyed by the item's address, so it stays with the cell when sorting moves its
    // record.
    m_cellColors.insert(cell, color);
    cell->setHasCellColor(true);
    refreshCell(row, column);
}

void OVItemModel::removeCellColor(int row, int column)
{
    OVItem *cell = item(row, column);
    if (!cell)
        return;
    forgetCellColor(cell);
    cell->setHasCellColor(false);
    refreshCell(row, column);
}

std::optional<QColor> OVItemModel::cellColor(int row, int column) const
{
    const OVItem *cell = item(row, column);
    if (!cell || !cell->hasCellColor())
        return std::nullopt;
    return m_cellColors.value(cell);
}

void OVItemModel::forgetCellColor(const OVItem *item)
{
    m_cellColors.remove(item);
}

void OVItemModel::moveCellColor(OVItem *from, OVItem *to)
{
    const auto found = m_cellColors.constFind(from);
    if (found != m_cellColors.constEnd()) {
        // The colour is copied out before remove, which would invalidate found.
        const QColor color = *found;
        m_cellColors.remove(from);
        m_cellColors.insert(to, color);
        to->setHasCellColor(true);
    }
    // from always loses its flag, while to gains one only if from had a colour.
    from->setHasCellColor(false);
}

QColor OVItemModel::background(int row, int column) const
{
    const OVModelRecord *r = record(row);
    const OVItem *cell = r ? r->item(column) : nullptr;
    if (!cell)
        return {};
    // Cells without any colour are white, and a cell colour takes precedence over the column
    // colour.
    QColor color(Qt::white);
    if (cell->hasCellColor()) {
        color = m_cellColors.value(cell, color);
    } else if (!m_columnColors.isEmpty()) {
        const auto found = m_columnColors.constFind(column);
        if (found != m_columnColors.constEnd())
            color = *found;
    }
    // The larger of row shade and column shade applies. Example: row shade 100 and column shade
    // 120 darken the colour by factor 120, so its value is divided by 1.2.
    const int shade = std::max(r->shade(), m_columnShades.value(column, NeutralShade));
    return shade == NeutralShade ? color : color.darker(shade);
}

void OVItemModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    m_columnAlignments.insert(column, alignment);
}

std::optional<Qt::Alignment> OVItemModel::columnAlignment(int column) const
{
    const auto found = m_columnAlignments.constFind(column);
    if (found == m_columnAlignments.constEnd())
        return std::nullopt;
    return *found;
}

void OVItemModel::refreshCell(int row, int column)
{
    if (!item(row, column))
        return;
    // Inside a batch only the pending rectangle grows. Touching (1, 4) and then (6, 2) later emits
    // rows 1..6 by columns 2..4, including cells that were never touched.
    if (m_batchDepth > 0) {
        widen(m_batchTop, m_batchBottom, row);
        widen(m_batchLeft, m_batchRight, column);
        return;
    }
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell);
}

void OVItemModel::widen(int &first, int &last, int value)
{
    // first > last marks an empty range, so the first value sets both ends.
    if (first > last) {
        first = last = value;
    } else {
        first = qMin(first, value);
        last = qMax(last, value);
    }
}

void OVItemModel::beginChangeBatch()
{
    ++m_batchDepth;
}

void OVItemModel::endChangeBatch()
{
    // Batches nest and only the outermost end flushes; an end without a matching begin is ignored.
    if (m_batchDepth > 0 && --m_batchDepth == 0)
        flushChangeBatch();
}

void OVItemModel::flushChangeBatch()
{
    if (m_batchHeaderFirst <= m_batchHeaderLast) {
        const int first = m_batchHeaderFirst;
        // Rows may have been removed since the range was collected, so it is clipped to the
        // current row count and dropped if nothing remains.
        const int last = qMin(m_batchHeaderLast, rowCount() - 1);
        // The range is reset before emitting, so a slot that starts a new change during the signal
        // begins with an empty range.
        m_batchHeaderFirst = 0;
        m_batchHeaderLast = -1;
        if (first <= last)
            emit headerDataChanged(Qt::Vertical, first, last);
    }
    if (m_batchTop > m_batchBottom)
        return;
    const int bottom = qMin(m_batchBottom, rowCount() - 1);
    const int right = qMin(m_batchRight, columnCount() - 1);
    const int top = m_batchTop;
    const int left = m_batchLeft;
    m_batchTop = m_batchLeft = 0;
    m_batchBottom = m_batchRight = -1;
    // One dataChanged covers the whole rectangle, however many cells were refreshed.
    if (top <= bottom && left <= right)
        emit dataChanged(index(top, left), index(bottom, right));
}

// Unlike refreshCell, this and the refreshes below emit at once, even inside a batch.
void OVItemModel::refreshRow(int row)
{
    if (!record(row) || m_columnTypes.isEmpty())
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void OVItemModel::refreshColumn(int column)
{
    if (m_records.empty() || column < 0 || column >= columnCount())
        return;
    emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void OVItemModel::refreshAll()
{
    if (m_records.empty() || m_columnTypes.isEmpty())
        return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void OVItemModel::refreshHeaders()
{
    // Each orientation with sections gets one signal over all of them; an empty orientation is
    // skipped, since a range such as 0..-1 is not a valid range.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}
