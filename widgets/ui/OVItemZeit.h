#pragma once

#include "OVItem.h"

#include <QTime>

// A time-of-day cell, shown as "hh:mm"; a new item holds midnight.
class OVItemZeit final : public OVItem
{
public:
    static constexpr int ItemType = ZeitType;

    OVItemZeit()
        : OVItem(ItemType)
    {
    }

    // Takes a time, or a text "h", "h:m" or "h:m:s".
    void setValue(const QVariant &value) override;
    int compare(const OVItem &other) const override;

    QTime timeValue() const { return m_value; }
    void setTime(const QTime &value);

private:
    QTime m_value{0, 0};
};
