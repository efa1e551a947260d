#pragma once

#include <QFont>
#include <QHash>
#include <QItemDelegate>
#include <QList>
#include <QPersistentModelIndex>
#include <QStringList>

class OVItemModel;
class OVTable;

// Draws the cells of an OVTable and edits them with an editor for the cell's kind, or
// with a combo box for rows that have a choice list. Return in an editor commits it and
// moves the table to its next cell.
class OVTableItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    OVTableItemDelegate(OVItemModel *model, OVTable *table);
    Q_DISABLE_COPY_MOVE(OVTableItemDelegate)

    // Every cell of the row is edited by choosing one of the texts; the identifier of the
    // choice is stored as the cell's choiceIndex. An empty list removes the row's choices.
    // The choices move with their row when rows are inserted, removed or sorted.
    void setRowChoices(int row, const QList<int> &ids, const QStringList &texts);
    bool hasRowChoices(int row) const { return findChoices(row) != nullptr; }
    QList<int> rowChoiceIds(int row) const;
    QStringList rowChoiceTexts(int row) const;
    // The rows that have a choice list, in ascending order.
    QList<int> choiceRows() const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

public slots:
    void slotComboIndexChanged(int index);
    void slotSpinBoxValueChanged(int value);
    void commitDataAndCloseEditor(QWidget *editor);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void drawFocus(QPainter *painter, const QStyleOptionViewItem &option,
                   const QRect &rect) const override;

private:
    struct RowChoices
    {
        // Column 0 of the row; it follows the row through inserts, removals and sorting.
        QPersistentModelIndex anchor;
        QList<int> ids;
        QStringList texts;
    };

    const RowChoices *findChoices(int row) const;
    int widestChoice(const RowChoices &choices, const QFontMetrics &metrics) const;
    QRect checkBoxRect(const QStyleOptionViewItem &option) const;
    int textMargin(const QStyleOptionViewItem &option) const;
    // The advance of a cell's text in the option's font, remembered per text.
    int textWidth(const QStyleOptionViewItem &option, const QString &text) const;

    OVItemModel *m_model;
    OVTable *m_table;
    QList<RowChoices> m_choices;
    // Measuring a text shapes it, which is most of the time spent fitting columns to a
    // thousand rows; makers, units, quantities and prices recur from row to row.
    mutable QHash<QString, int> m_widths;
    mutable QFont m_widthsFont;
    mutable bool m_widthsDigitsAlike = false;
};
