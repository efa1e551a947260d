#include "OVItemInteger.h"

void OVItemInteger::setValue(const QVariant &value)
{
    setInteger(value.toInt());
}

void OVItemInteger::setInteger(int value)
{
    m_value = value;
    m_text = QString::number(value);
}

int OVItemInteger::compare(const OVItem &other) const
{
    if (!sameKind(other))
        return compareKinds(other);
    const int theirs = static_cast<const OVItemInteger &>(other).m_value;
    return m_value < theirs ? -1 : (m_value > theirs ? 1 : 0);
}

bool OVItemInteger::lessThan(const OVItem &other) const
{
    return compare(other) < 0;
}

bool OVItemInteger::isEqual(const OVItem &other) const
{
    return compare(other) == 0;
}
