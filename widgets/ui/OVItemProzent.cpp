#include "OVItemProzent.h"

void OVItemProzent::setValue(const QVariant &value)
{
    setProzent(Prozent::fromText(value.toString()));
}

void OVItemProzent::setProzent(const Prozent &value)
{
    m_value = value;
    m_text = value.toText(true);
}

// Unreadable percentages hold 0, so two of them are equal.
int OVItemProzent::compare(const OVItem &other) const
{
    if (!sameKind(other))
        return compareKinds(other);
    // The value types compare in hundredths.
    return compareValues(m_value, static_cast<const OVItemProzent &>(other).m_value);
}
