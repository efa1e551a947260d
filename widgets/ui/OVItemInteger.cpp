/*
 * Keeps an int and its decimal text together; setValue converts through QVariant::toInt, which
 * gives 0 for unconvertible input.
 */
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
    return compareValues(m_value, static_cast<const OVItemInteger &>(other).m_value);
}
