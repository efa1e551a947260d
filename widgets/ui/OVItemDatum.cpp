/*
 * Keeps a date and its shown text in step: every path goes through setDate, and text input is
 * parsed by dateFromText first.
 */
#include "OVItemDatum.h"

#include "DateTexts.h"

void OVItemDatum::setValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        setDate(dateFromText(value.toString()));
    else
        setDate(value.toDate());
}

void OVItemDatum::setDate(const QDate &value)
{
    m_value = value;
    m_text = dateToText(value);
}

int OVItemDatum::compare(const OVItem &other) const
{
    if (!sameKind(other))
        return compareKinds(other);
    const QDate &theirs = static_cast<const OVItemDatum &>(other).m_value;
    const bool mineNull = !m_value.isValid();
    const bool theirsNull = !theirs.isValid();
    // Invalid dates compare equal to each other and before every valid date, which keeps the order
    // strict for sorting.
    if (mineNull || theirsNull)
        return mineNull == theirsNull ? 0 : (mineNull ? -1 : 1);
    return compareValues(m_value.toJulianDay(), theirs.toJulianDay());
}
