#pragma once

#include "OVModelRecord.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class OVItem;

// The table model behind every OVTable: rows of typed items (OVModelRecord), the column
// types and header texts, row header texts, cell and column colours, column alignments and
// a sort over up to three keys. Every accepted edit is announced with contentChanged.
class OVItemModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit OVItemModel(QObject *parent = nullptr);
    ~OVItemModel() override;
    Q_DISABLE_COPY_MOVE(OVItemModel)

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Display and edit role: the cell's shown text; background role: background(); check
    // state role: Qt::Checked or Qt::Unchecked for every cell (the painter decides whether
    // a check box is drawn).
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // The check state role ticks the item; every other role is an edit. Input into a price
    // column is read as a price expression (the text "-" alone is not). False only for an
    // index outside the table.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // New rows have empty cells; a position beyond the end appends.
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeColumns(int column, int count, const QModelIndex &parent = QModelIndex()) override;
    // Removes the rows with these numbers (as they were before the call; repeated and
    // unknown numbers are ignored) in time linear in the rows of the table: a few runs of
    // rows are removed run by run, many scattered rows in one pass that resets the model.
    void removeRowList(const QList<int> &rows);
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Sorts the rows (a stable sort: rows with equal keys keep their order). The column
    // becomes the primary key; when it already is, its direction is inverted and order is
    // not used. At most three keys are kept. Does nothing without rows or for a column
    // outside the table; returns whether it sorted.
    bool sortRecords(int column, Qt::SortOrder order);
    QList<int> sortColumns() const { return m_sortColumns; }
    QList<bool> sortAscending() const { return m_sortAscending; }

    // Appends a column; existing rows get an item of the kind showing its initial value.
    void insertColumn(int type, const QString &headerText);
    void setColumnCount(int count);
    void setRowCount(int count);
    void clear();

    int columnType(int column) const;
    // Converts every cell of the column to the new kind (OVModelRecord::setItemType).
    void setColumnType(int column, int type);
    QList<int> columnTypes() const { return m_columnTypes; }

    QString headerText(int column) const;
    void setHeaderText(int column, const QString &text);
    QString rowHeaderText(int row) const;
    void setRowHeaderText(int row, const QString &text);

    void setColumnColor(int column, const QColor &color);
    // Cell colours belong to the cell's item; cells outside the table are ignored.
    void setCellColor(int row, int column, const QColor &color);
    void removeCellColor(int row, int column);
    std::optional<QColor> cellColor(int row, int column) const;
    // The cell's background: its own colour, else the column's, else white; darkened by the
    // larger of the row's and the column's shade when that is not 100.
    QColor background(int row, int column) const;

    void setColumnAlignment(int column, Qt::Alignment alignment);
    std::optional<Qt::Alignment> columnAlignment(int column) const;

    // nullptr outside the table.
    OVModelRecord *record(int row) const
    {
        return row >= 0 && row < int(m_records.size()) ? m_records[size_t(row)].get() : nullptr;
    }
    OVItem *item(int row, int column) const
    {
        const OVModelRecord *r = record(row);
        return r ? r->item(column) : nullptr;
    }
    OVItem *item(const QModelIndex &index) const { return item(index.row(), index.column()); }

    void refreshCell(int row, int column);
    // Between begin and end, the refreshed cells are reported as one change of the rectangle
    // they span instead of one change each, and changed row header texts as one change of
    // their rows; batches nest, and a change of the rows, columns or layout reports what was
    // collected first.
    void beginChangeBatch();
    void endChangeBatch();
    // Reports what the open batch collected so far, before anything else gets to paint.
    void flushChangeBatch();
    void refreshRow(int row);
    void refreshColumn(int column);
    void refreshAll();
    void refreshHeaders();

signals:
    void contentChanged(int row, int col, const QVariant &value);
    void itemChecked(int row, int col, bool);
    void sorted(int column, bool ascending);

private:
    friend class OVModelRecord;

    std::unique_ptr<OVModelRecord> newRecord();
    int compareRecords(const OVModelRecord &a, const OVModelRecord &b) const;
    void removeRecords(int first, int count);
    void forgetCellColor(const OVItem *item);
    void moveCellColor(OVItem *from, OVItem *to);

    std::vector<std::unique_ptr<OVModelRecord>> m_records;
    QList<int> m_sortColumns;
    QList<bool> m_sortAscending;
    QList<int> m_columnTypes;
    QStringList m_headerTexts;
    QStringList m_rowHeaderTexts;
    QList<int> m_columnShades;
    // Column colours and alignments are kept under the column number they were set for;
    // removing a column drops the entries of the removed numbers only.
    QMap<int, QColor> m_columnColors;
    QHash<const OVItem *, QColor> m_cellColors;
    QMap<int, Qt::Alignment> m_columnAlignments;

    // Widens the range first..last (empty while first > last) to hold the value.
    static void widen(int &first, int &last, int value);
    int m_batchDepth = 0;
    // The collected cells' rectangle; empty while top > bottom (and then left > right).
    int m_batchTop = 0;
    int m_batchBottom = -1;
    int m_batchLeft = 0;
    int m_batchRight = -1;
    // The collected row header texts; none while first > last.
    int m_batchHeaderFirst = 0;
    int m_batchHeaderLast = -1;
};
