/*
 * Reads any input as text through Preis::fromText and stores the Preis with its toText form; cells
 * of another kind are ordered by compareKinds.
 */
#include "OVItemPreis.h"

void OVItemPreis::setValue(const QVariant &value)
{
    setPreis(Preis::fromText(value.toString()));
}

void OVItemPreis::setPreis(const Preis &value)
{
    m_value = value;
    m_text = value.toText();
}

int OVItemPreis::compare(const OVItem &other) const
{
    if (!sameKind(other))
        return compareKinds(other);
    // The value types compare in hundredths.
    return compareValues(m_value, static_cast<const OVItemPreis &>(other).m_value);
}
