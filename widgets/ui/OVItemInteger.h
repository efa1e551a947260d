#pragma once

#include "OVItem.h"

// An integer cell, shown as a plain decimal number.
class OVItemInteger final : public OVItem
{
public:
    static constexpr int ItemType = IntegerType;

    OVItemInteger()
        : OVItem(ItemType)
    {
    }

    void setValue(const QVariant &value) override;
    int compare(const OVItem &other) const override;

    int integerValue() const { return m_value; }
    void setInteger(int value);

private:
    int m_value = 0;
};
