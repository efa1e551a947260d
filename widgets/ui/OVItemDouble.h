#pragma once

#include "OVItem.h"

// A decimal number cell, shown in the neutral notation with a decimal point (12
// significant digits), unlike the commercial kinds with their decimal comma.
class OVItemDouble final : public OVItem
{
public:
    static constexpr int ItemType = DoubleType;

    OVItemDouble()
        : OVItem(ItemType)
    {
    }

    void setValue(const QVariant &value) override;
    int compare(const OVItem &other) const override;

    double doubleValue() const { return m_value; }
    void setDouble(double value);

private:
    double m_value = 0.0;
};
