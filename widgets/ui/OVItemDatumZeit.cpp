/*
 * Holds a date-time cell whose value and shown text are always set together by setDateTime. The
 * value comes either from a QDateTime or from text parsed by readDateTime.
 */
#include "OVItemDatumZeit.h"

#include "DateTexts.h"

namespace {

// The shown form has a four-digit year, which dateTimeFromText (two-digit years) would
// misread; try the shown forms first.
QDateTime readDateTime(const QString &text)
{
    // Trimming first lets texts with surrounding blanks match the strict formats below.
    const QString trimmed = text.trimmed();
    // Each format must match the whole text, so a text with seconds matches only the first format
    // and a text without seconds only the second.
    for (const auto *format : {"dd.MM.yyyy hh:mm:ss", "dd.MM.yyyy hh:mm"}) {
        const QDateTime shown = QDateTime::fromString(trimmed, QLatin1String(format));
        if (shown.isValid())
            return shown;
    }
    return dateTimeFromText(trimmed);
}

} // namespace

void OVItemDatumZeit::setValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        setDateTime(readDateTime(value.toString()));
    else
        setDateTime(value.toDateTime());
}

void OVItemDatumZeit::setDateTime(const QDateTime &value)
{
    m_value = value;
    m_text = dateTimeToText(value, false);
}

int OVItemDatumZeit::compare(const OVItem &other) const
{
    if (!sameKind(other))
        return compareKinds(other);
    const QDateTime &theirs = static_cast<const OVItemDatumZeit &>(other).m_value;
    const bool mineNull = !m_value.isValid();
    const bool theirsNull = !theirs.isValid();
    // An invalid date-time sorts before every valid one, and two invalid ones compare equal.
    if (mineNull || theirsNull)
        return mineNull == theirsNull ? 0 : (mineNull ? -1 : 1);
    return compareValues(m_value, theirs);
}
