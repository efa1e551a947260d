#include "OVItemPreis.h"

#include "Hundredths.h"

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
    const qint64 mine = Hundredths::round(m_value.value());
    const qint64 theirs =
        Hundredths::round(static_cast<const OVItemPreis &>(other).m_value.value());
    return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}

bool OVItemPreis::lessThan(const OVItem &other) const
{
    return compare(other) < 0;
}

bool OVItemPreis::isEqual(const OVItem &other) const
{
    return compare(other) == 0;
}
