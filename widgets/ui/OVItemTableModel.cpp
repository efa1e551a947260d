/*
 * Sort requests go to the owning table when set, otherwise straight to sortRecords.
 */
#include "OVItemTableModel.h"

#include "OVTable.h"

OVItemTableModel::OVItemTableModel(OVTable *table)
    : OVItemModel(table)
    , m_table(table)
{
}

void OVItemTableModel::sort(int column, Qt::SortOrder order)
{
    if (m_table)
        m_table->sort(column, order);
    else
        sortRecords(column, order);
}
