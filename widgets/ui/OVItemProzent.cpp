#include "OVItemProzent.h"

#include "Hundredths.h"

void OVItemProzent::setValue(const QVariant &value)
{
    setProzent(Prozent::fromText(value.toString()));
}

void OVItemProzent::setProzent(const Prozent &value)
{
    m_value = value;
    m_text = value.toText(true);
}

// Unreadable percentages hold 0, so they compare equal to each other here as well.
int OVItemProzent::compare(const OVItem &other) const
{
    if (!sameKind(other))
        return compareKinds(other);
    const qint64 mine = Hundredths::round(m_value.value());
    const qint64 theirs =
        Hundredths::round(static_cast<const OVItemProzent &>(other).m_value.value());
    return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}

bool OVItemProzent::lessThan(const OVItem &other) const
{
    return compare(other) < 0;
}

bool OVItemProzent::isEqual(const OVItem &other) const
{
    if (!sameKind(other))
        return false;
    return m_value == static_cast<const OVItemProzent &>(other).m_value;
}
