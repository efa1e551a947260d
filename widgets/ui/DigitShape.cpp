/*
 * Tests whether a font gives all digits one advance, and maps digits to "0", so one measurement of
 * the zeroed text can stand for many texts.
 */
#include "DigitShape.h"

#include <QFontMetricsF>

namespace DigitShape {

bool digitsAlike(const QFont &font)
{
    const QFontMetricsF metrics(font);
    // The reference is the pair "00". Each digit is measured doubled and on either side of a zero,
    // and every width must equal it exactly.
    const qreal zero = metrics.horizontalAdvance(QStringLiteral("00"));
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        const QString single(QChar{digit});
        for (const QString &pair : {single + single, single + u'0', u'0' + single}) {
            if (metrics.horizontalAdvance(pair) != zero)
                return false;
        }
    }
    return true;
}

QString withZeros(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= u'1' && c <= u'9')
            text[i] = u'0';
    }
    return text;
}

} // namespace DigitShape
