#pragma once

#include "OVItem.h"

#include <QDate>

// A date cell, shown as "dd.MM.yyyy" ("00.00.0000" for no date). A null date sorts first.
class OVItemDatum final : public OVItem
{
public:
    static constexpr int ItemType = DatumType;

    OVItemDatum()
        : OVItem(ItemType)
    {
    }

    // Takes a date, or a text in one of the forms dateFromText reads.
    void setValue(const QVariant &value) override;
    int compare(const OVItem &other) const override;

    QDate dateValue() const { return m_value; }
    void setDate(const QDate &value);

private:
    QDate m_value;
};
