#include "DateTexts.h"

#include "Hundredths.h"

#include <QStringList>

namespace {

// A field of a date or time text as an int; anything QDate or QTime would reject anyway
// (including values that do not fit an int) becomes -1.
int field(QStringView text)
{
    const qint64 value = Hundredths::readInteger(text);
    return value < 0 || value > 9999 ? -1 : static_cast<int>(value);
}

// Years before 1 are valid for QDate but have no four-digit text ("-123" reads as -1 and
// would be written as "-0001"), so only the years 1 to 9999 are dates here.
QDate checkedDate(int year, int month, int day)
{
    return year >= 1 && QDate::isValid(year, month, day) ? QDate(year, month, day) : QDate();
}

} // namespace

QString dateToText(const QDate &date)
{
    return date.isValid() ? date.toString(u"dd.MM.yyyy") : QStringLiteral("00.00.0000");
}

QString dateToIsoText(const QDate &date)
{
    return date.isValid() ? date.toString(u"yyyy-MM-dd") : QStringLiteral("0000-00-00");
}

QDate dateFromText(QStringView text)
{
    // The fields sit at fixed positions, so a day or month of one digit is not read.
    if (text.contains(u'-'))
        return checkedDate(field(text.mid(0, 4)), field(text.mid(5, 2)), field(text.mid(8, 2)));
    if (text.contains(u'.')) {
        const int day = field(text.mid(0, 2));
        const int month = field(text.mid(3, 2));
        if (text.size() == 10)
            return checkedDate(field(text.mid(6, 4)), month, day);
        const int shortYear = field(text.mid(6, 2));
        if (shortYear < 0)
            return QDate();
        return checkedDate(shortYear >= 90 ? 1900 + shortYear : 2000 + shortYear, month, day);
    }
    return QDate();
}

QString timeToText(const QTime &time, bool withSeconds)
{
    return time.toString(withSeconds ? u"hh:mm:ss" : u"hh:mm");
}

QTime timeFromText(const QString &text)
{
    QStringList parts = text.split(u':');
    while (parts.size() < 3)
        parts.append(QStringLiteral("0"));
    const int hour = field(parts.at(0));
    const int minute = field(parts.at(1));
    const int second = field(parts.at(2));
    if (!QTime::isValid(hour, minute, second))
        return QTime();
    return QTime(hour, minute, second);
}

QString dateTimeToText(const QDateTime &dateTime, bool withSeconds)
{
    return dateToText(dateTime.date()) + u' ' + timeToText(dateTime.time(), withSeconds);
}

QString dateTimeToIsoText(const QDateTime &dateTime)
{
    return dateToIsoText(dateTime.date()) + u' ' + dateTime.time().toString(u"hh:mm:ss");
}

QDateTime dateTimeFromText(const QString &text)
{
    if (text.isEmpty())
        return QDateTime();
    // Server texts "yyyy-MM-dd hh:mm:ss", display texts "dd.MM.yy hh:mm"; the character
    // between date and time is not looked at.
    if (text.contains(u'-'))
        return QDateTime(dateFromText(text.left(10)), timeFromText(text.right(8)));
    return QDateTime(dateFromText(text.left(8)),
                     timeFromText(text.right(5) + QLatin1String(":00")));
}
