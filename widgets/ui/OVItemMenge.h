#pragma once

#include "Menge.h"
#include "OVItem.h"

// A quantity cell, shown with the short unit symbol ("2,5 l"). Typed input keeps the
// cell's unit; setMenge takes the unit of its argument.
class OVItemMenge final : public OVItem
{
public:
    static constexpr int ItemType = MengeType;

    OVItemMenge()
        : OVItem(ItemType)
    {
    }

    void setValue(const QVariant &value) override;
    int compare(const OVItem &other) const override;

    const Menge &mengeValue() const { return m_value; }
    void setMenge(const Menge &value);

private:
    Menge m_value;
};
