#pragma once

#include "OVItemModel.h"

class OVTable;

// The model an OVTable creates for itself: sorting requests of the view go through the
// table, which sorts the model and reports it with hasSorted.
class OVItemTableModel : public OVItemModel
{
    Q_OBJECT

public:
    explicit OVItemTableModel(OVTable *table);
    Q_DISABLE_COPY_MOVE(OVItemTableModel)

    OVTable *table() const { return m_table; }
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    OVTable *m_table;
};
