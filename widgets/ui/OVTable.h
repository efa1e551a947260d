#pragma once

#include "Menge.h"
#include "Preis.h"
#include "Prozent.h"

#include <QDate>
#include <QDateTime>
#include <QPersistentModelIndex>
#include <QTableView>
#include <QTime>

class OVItem;
class OVItemTableModel;
class OVModelRecord;
class OVTableItemDelegate;

// The table widget of every list and order table of the client. It creates its own
// OVItemTableModel and OVTableItemDelegate and offers a cell-oriented interface in row and
// column numbers. Operations on cells outside the table do nothing (getters return the
// kind's default). Enter moves to the "next cell", which is the current cell unless a
// client chose another one with setNextCell.
class OVTable : public QTableView
{
    Q_OBJECT

public:
    explicit OVTable(QWidget *parent = nullptr);
    ~OVTable() override;
    Q_DISABLE_COPY_MOVE(OVTable)

    OVItemTableModel *itemModel() const { return m_model; }
    OVTableItemDelegate *tableDelegate() const { return m_delegate; }

    void setColumnCount(int count);
    virtual void setRowCount(int count);
    void insertRows(int position, int count);
    // Appends a column of that type code.
    void insertColumn(int type, const QString &headerText);
    int rowCount() const;
    int columnCount() const;
    // Converts every cell of the column to the new kind; the same type does nothing.
    void setColumnType(int column, int type);
    int columnType(int column) const;

    void setHeaderText(int column, const QString &text);
    QString headerText(int column) const;
    void setRowHeaderText(int row, const QString &text);
    QString rowHeaderText(int row) const;
    void setColumnAlignment(int column, Qt::Alignment alignment);
    void setColumnColor(int column, const QColor &color);
    void setCellColor(int row, int column, const QColor &color);
    void removeCellColor(int row, int column);
    // Darkens the row's background by the factor in percent (100: unchanged).
    void setRowShade(int row, int factor);

    // Typed setters: the value is stored and shown formatted. On a cell of another kind
    // the formatted value is handed to the cell as input.
    void setString(int row, int column, const QString &value);
    void setInteger(int row, int column, int value);
    void setDouble(int row, int column, double value);
    void setPreis(int row, int column, const Preis &value);
    void setProzent(int row, int column, const Prozent &value);
    void setMenge(int row, int column, const Menge &value);
    void setDate(int row, int column, const QDate &value);
    void setDateTime(int row, int column, const QDateTime &value);
    void setTime(int row, int column, const QTime &value);
    // Sets only the shown text (for a text cell that is its value).
    void setText(int row, int column, const QString &text);

    QString text(int row, int column) const;
    // Typed getters: the cell's value; a cell of another kind is read from its text.
    int integerValue(int row, int column) const;
    double doubleValue(int row, int column) const;
    Preis preisValue(int row, int column) const;
    Prozent prozentValue(int row, int column) const;
    Menge mengeValue(int row, int column) const;
    QDate dateValue(int row, int column) const;
    QDateTime dateTimeValue(int row, int column) const;
    QTime timeValue(int row, int column) const;

    void setChoiceIndex(int row, int column, int id);
    int choiceIndex(int row, int column) const;

    void setEditable(int row, int column, bool on);
    void setCheckable(int row, int column, bool on);
    void setChecked(int row, int column, bool on);
    // True only for a checkable, ticked cell.
    bool isChecked(int row, int column) const;

    OVItem *item(int row, int column) const;
    OVModelRecord *record(int row) const;

    void refreshAll();
    void refreshCell(int row, int column);
    // Cells changed between begin and end are repainted as one rectangle (see
    // OVItemModel::beginChangeBatch); for filling many cells at once.
    void beginChangeBatch();
    void endChangeBatch();
    void flushChangeBatch();
    void refreshHeaders();

    // Makes the cell current (without taking the focus) if it exists.
    void setCurrentCell(int row, int column);
    int currentRow() const;
    int currentColumn() const;
    // The cell that Enter moves to; reset to the current cell whenever that changes.
    void setNextCell(int row, int column);
    int nextCellRow() const { return m_nextRow; }
    int nextCellColumn() const { return m_nextColumn; }
    // Moves to the next cell as Enter does.
    void moveToNextCell();
    // Writes back the value the last current cell had when it became current.
    void restoreCurrentValue();

    using QTableView::resizeColumnsToContents;
    // Fits every column but the one given (−1: none) to its contents.
    void resizeColumnsToContents(int skipColumn);

    // The number of fully selected rows.
    int selectedRowCount() const;
    // The distinct rows of the selection, ascending.
    QList<int> selectedRows() const;
    // Removes the rows with these numbers (as they were before the call), in one go.
    void removeRowList(const QList<int> &rows);
    // The header line and the listed rows (visible columns, each cell followed by a tab,
    // each line by a line feed) as the clipboard's text.
    void copyRowsToClipboard(const QList<int> &rows);
    // Every cell of the row is edited by choosing one of the texts; the choice boxes stay
    // open. An empty list removes the row's choices.
    void setRowChoices(int row, const QList<int> &ids, const QStringList &texts);

    // Sorts the model by the column (see OVItemModel::sortRecords) and emits hasSorted.
    virtual void sort(int column, Qt::SortOrder order);
    // The index of the next cell, moved right past hidden columns; invalid when it lies
    // outside the table.
    virtual QModelIndex nextCellIndex() const;

signals:
    void contentChanged(int row, int col, const QVariant &content);
    void currentChanged(int row, int col);
    void contextMenuRequested(int row, int col);
    void selectionChanged();
    void returnPressed();
    void itemChecked(int row, int col, bool checked);
    void doubleClicked(int row, int col);
    void clicked(int row, int col);
    void hasSorted(int col);

public slots:
    void slotHorizontalHeaderClicked(int section);
    void slotDoubleClicked(const QModelIndex &index);
    void slotClicked(const QModelIndex &index);

protected:
    // For subclasses that override createModel or createDelegate: virtual calls do not
    // reach a subclass from this class's constructor, so such a subclass constructs with
    // this and calls setUp() from its own constructor.
    struct DeferredSetUp
    {
    };
    OVTable(DeferredSetUp, QWidget *parent);
    void setUp();

    virtual OVItemTableModel *createModel();
    virtual OVTableItemDelegate *createDelegate();

    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    // The value of the current cell when it became current, one slot per kind.
    struct PreviousValue
    {
        int type = -1;
        QString text;
        int choiceIndex = -1;
        int integer = 0;
        double number = 0.0;
        Preis preis;
        Prozent prozent;
        Menge menge;
        QDate date;
        QDateTime dateTime;
    };

    template<class Item>
    Item *cellOfKind(int row, int column) const;
    void rememberValue(int row, int column);
    void openChoiceEditors(int firstColumn, int lastColumn);

    OVItemTableModel *m_model = nullptr;
    OVTableItemDelegate *m_delegate = nullptr;
    PreviousValue m_previous;
    // The cell that was current last; it follows its row when rows move and becomes
    // invalid when its row goes.
    QPersistentModelIndex m_currentCell;
    int m_nextRow = -1;
    int m_nextColumn = -1;
    bool m_movingToNextCell = false;
};
