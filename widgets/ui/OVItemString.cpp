#include "OVItemString.h"

void OVItemString::setValue(const QVariant &value)
{
    m_text = value.toString();
}

int OVItemString::compare(const OVItem &other) const
{
    if (!sameKind(other))
        return compareKinds(other);
    return QString::compare(m_text, other.shownText(), Qt::CaseInsensitive);
}
