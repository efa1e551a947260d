/*
 * Declares a cell kind that keeps a Prozent beside its shown text; input of any type is read as
 * text, and cells of this kind order by value.
 */
#pragma once

#include "OVItem.h"
#include "Prozent.h"

// A percentage cell, shown with "%" ("15,5%").
class OVItemProzent final : public OVItem
{
public:
    static constexpr int ItemType = ProzentType;

    OVItemProzent()
        : OVItem(ItemType)
    {
    }

    void setValue(const QVariant &value) override;
    int compare(const OVItem &other) const override;

    const Prozent &prozentValue() const { return m_value; }
    void setProzent(const Prozent &value);

private:
    Prozent m_value;
};
