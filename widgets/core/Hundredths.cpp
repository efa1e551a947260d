#include "Hundredths.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace Hundredths {

qint64 round(double value)
{
    // Beyond this no amount is meaningful; clamping keeps the conversion defined.
    constexpr double limit = 9.0e16;
    if (std::isnan(value))
        return 0;
    value = std::clamp(value, -limit, limit);
    if (value > 0.0)
        return static_cast<qint64>(100.0 * value + 0.5001);
    if (value < 0.0)
        return static_cast<qint64>(100.0 * value - 0.5001);
    return 0;
}

bool readNumber(const QString &text, double *value)
{
    QLocale local;
    local.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double result = local.toDouble(text, &ok);
    if (!ok) {
        QLocale neutral = QLocale::c();
        neutral.setNumberOptions(QLocale::RejectGroupSeparator);
        result = neutral.toDouble(text, &ok);
    }
    if (ok && !std::isfinite(result))
        ok = false;
    if (value)
        *value = ok ? result : 0.0;
    return ok;
}

qint64 readInteger(const QString &text)
{
    bool ok = false;
    const qint64 result = text.toLongLong(&ok, 10);
    return ok ? result : 0;
}

} // namespace Hundredths
