/*
 * Implements the hundredth rounding, number reading and short quantity text that Menge and the
 * date texts build on; the only state is two locales built once on first use.
 */
#include "Hundredths.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace Hundredths {

qint64 round(double value)
{
    // Beyond this no amount is meaningful; clamping keeps the conversion defined.
    if (std::isnan(value))
        return 0;
    // After clamping, 100·value is at most 9·10^18 and fits a qint64.
    value = std::clamp(value, -MaxAmount, MaxAmount);
    // Example: 1.005 is stored slightly below itself, so 100·x is about 100.49999; adding 0.5001
    // gives 101.0000 and truncation gives 101. For −0.125, −12.5 − 0.5001 truncates toward zero to
    // −13.
    if (value > 0.0)
        return static_cast<qint64>(100.0 * value + 0.5001);
    if (value < 0.0)
        return static_cast<qint64>(100.0 * value - 0.5001);
    return 0;
}

bool readNumber(const QString &text, double *value)
{
    // The notation of the cells (decimal comma) whatever the system's number format, so that
    // a text the program shows reads back to the same value on every workstation.
    static const QLocale shown = [] {
        QLocale locale(QLocale::German, QLocale::Germany);
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        return locale;
    }();
    static const QLocale neutral = [] {
        QLocale locale = QLocale::c();
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        return locale;
    }();
    bool ok = false;
    // "2,5" reads as 2.5 in German. "2.5" fails there because "." is a rejected group separator,
    // and then reads as 2.5 in the C locale.
    double result = shown.toDouble(text, &ok);
    if (!ok)
        result = neutral.toDouble(text, &ok);
    // Texts such as "inf" or "nan" count as unreadable.
    if (ok && !std::isfinite(result))
        ok = false;
    // The output pointer may be null; on failure it receives 0.
    if (value)
        *value = ok ? result : 0.0;
    return ok;
}

qint64 readInteger(QStringView text)
{
    bool ok = false;
    const qint64 result = text.toLongLong(&ok, 10);
    return ok ? result : 0;
}

QString withoutSign(const QString &text, bool *negative)
{
    QStringView rest(text);
    *negative = rest.startsWith(u'-');
    if (*negative)
        rest = rest.sliced(1);
    // Example: "-007" gives "7" with *negative true; "-" or "000" give "0".
    while (rest.startsWith(u'0'))
        rest = rest.sliced(1);
    return rest.isEmpty() ? QStringLiteral("0") : rest.toString();
}

bool readSigned(const QString &text, bool negative, double *value)
{
    QString number = text;
    if (negative)
        number.prepend(u'-');
    // Example: "5." becomes "5.0" before reading.
    if (number.contains(u'.'))
        number += u'0';
    return readNumber(number, value);
}

QString shortText(qint64 hundredths)
{
    QString text = QString::number(hundredths < 0 ? -hundredths : hundredths);
    // Padding to three digits leaves at least one digit before the comma: 5 becomes "005", then
    // "0,05".
    while (text.size() < 3)
        text.prepend(u'0');
    // Example: 300 gives "3"; 250 gives "25" after the chop and then "2,5"; 123 gives "1,23".
    if (text.endsWith(QLatin1String("00"))) {
        text.chop(2);
    } else if (text.endsWith(u'0')) {
        text.chop(1);
        text.insert(text.size() - 1, u',');
    } else {
        text.insert(text.size() - 2, u',');
    }
    return text;
}

} // namespace Hundredths
