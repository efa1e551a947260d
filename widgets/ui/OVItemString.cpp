/*
 * Fills a text cell from any input's string form; text cells order by value ignoring case, other
 * kinds through compareKinds.
 */
#include "OVItemString.h"

void OVItemString::setValue(const QVariant &value)
{
    setString(value.toString());
}

int OVItemString::compare(const OVItem &other) const
{
    if (!sameKind(other))
        return compareKinds(other);
    return QString::compare(m_value, static_cast<const OVItemString &>(other).m_value,
                            Qt::CaseInsensitive);
}
