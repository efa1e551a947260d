/*
 * Parses typed text as a Menge in the cell's current unit and shows it with the short symbol;
 * ordering is left to Menge's own operator<.
 */
#include "OVItemMenge.h"

void OVItemMenge::setValue(const QVariant &value)
{
    setMenge(Menge::fromText(value.toString(), m_value.unit()));
}

void OVItemMenge::setMenge(const Menge &value)
{
    m_value = value;
    m_text = value.toText(Menge::ShortSymbol);
}

int OVItemMenge::compare(const OVItem &other) const
{
    if (!sameKind(other))
        return compareKinds(other);
    // The value types compare in hundredths.
    return compareValues(m_value, static_cast<const OVItemMenge &>(other).m_value);
}
