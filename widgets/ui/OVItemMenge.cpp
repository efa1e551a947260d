#include "OVItemMenge.h"

#include "Hundredths.h"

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
    const qint64 mine = Hundredths::round(m_value.value());
    const qint64 theirs =
        Hundredths::round(static_cast<const OVItemMenge &>(other).m_value.value());
    return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}

bool OVItemMenge::lessThan(const OVItem &other) const
{
    return compare(other) < 0;
}

bool OVItemMenge::isEqual(const OVItem &other) const
{
    return compare(other) == 0;
}
