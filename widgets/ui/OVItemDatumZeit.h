#pragma once

#include "OVItem.h"

#include <QDateTime>

// A date-and-time cell, shown as "dd.MM.yyyy hh:mm".
class OVItemDatumZeit final : public OVItem
{
public:
    static constexpr int ItemType = DatumZeitType;

    OVItemDatumZeit()
        : OVItem(ItemType)
    {
    }

    // Takes a date-time, or a text in the shown form (with or without seconds) or one of
    // the forms dateTimeFromText reads.
    void setValue(const QVariant &value) override;
    int compare(const OVItem &other) const override;

    QDateTime dateTimeValue() const { return m_value; }
    void setDateTime(const QDateTime &value);

private:
    QDateTime m_value;
};
