/*
 * Reads a time either from a QTime or from text, stores it with its display text, and orders time
 * cells by milliseconds since the start of the day.
 */
#include "OVItemZeit.h"

#include "DateTexts.h"

void OVItemZeit::setValue(const QVariant &value)
{
    QTime time;
    if (value.typeId() == QMetaType::QString)
        time = timeFromText(value.toString());
    else
        time = value.toTime();
    // Unreadable input means midnight.
    setTime(time.isValid() ? time : QTime(0, 0));
}

void OVItemZeit::setTime(const QTime &value)
{
    m_value = value;
    m_text = timeToText(value, false);
}

int OVItemZeit::compare(const OVItem &other) const
{
    if (!sameKind(other))
        return compareKinds(other);
    // An invalid time counts as -1, so it sorts before midnight, which counts as 0.
    const int a = m_value.isValid() ? m_value.msecsSinceStartOfDay() : -1;
    const QTime &theirsTime = static_cast<const OVItemZeit &>(other).m_value;
    const int b = theirsTime.isValid() ? theirsTime.msecsSinceStartOfDay() : -1;
    return compareValues(a, b);
}
