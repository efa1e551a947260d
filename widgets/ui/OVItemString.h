#pragma once

#include "OVItem.h"

// A text cell. Its value is the shown text itself, so setText and setString are the same;
// choiceIndex is the identifier of the entry picked from a row's choice list (−1: none).
class OVItemString final : public OVItem
{
public:
    static constexpr int ItemType = StringType;

    OVItemString()
        : OVItem(ItemType)
    {
    }

    void setValue(const QVariant &value) override;
    int compare(const OVItem &other) const override;

    const QString &stringValue() const { return m_text; }
    void setString(const QString &value) { m_text = value; }

    int choiceIndex() const { return m_choiceIndex; }
    void setChoiceIndex(int id) { m_choiceIndex = id; }

private:
    int m_choiceIndex = -1;
};
