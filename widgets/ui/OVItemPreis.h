#pragma once

#include "OVItem.h"
#include "Preis.h"

// A price cell, shown with two decimals and grouping ("1.234,50"), no currency sign.
class OVItemPreis final : public OVItem
{
public:
    static constexpr int ItemType = PreisType;

    OVItemPreis()
        : OVItem(ItemType)
    {
    }

    void setValue(const QVariant &value) override;
    int compare(const OVItem &other) const override;

    const Preis &preisValue() const { return m_value; }
    void setPreis(const Preis &value);

private:
    Preis m_value;
};
