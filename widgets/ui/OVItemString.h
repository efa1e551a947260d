#pragma once

#include "OVItem.h"

// A text cell. Its value is a text of its own: setValue and setString set the value and show
// it; setText changes only what the cell shows (a display text composed by the workspace),
// and text() still gives the value. choiceIndex is the identifier of the entry picked from a
// row's choice list (−1: none).
class OVItemString final : public OVItem
{
public:
    static constexpr int ItemType = StringType;

    OVItemString()
        : OVItem(ItemType)
    {
    }

    QString text() const override { return m_value; }
    void setValue(const QVariant &value) override;
    int compare(const OVItem &other) const override;

    const QString &stringValue() const { return m_value; }
    void setString(const QString &value)
    {
        m_value = value;
        m_text = value;
    }

    int choiceIndex() const { return m_choiceIndex; }
    void setChoiceIndex(int id) { m_choiceIndex = id; }

private:
    QString m_value;
    int m_choiceIndex = -1;
};
