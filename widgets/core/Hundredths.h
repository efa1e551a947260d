#pragma once

#include <QString>
#include <QtGlobal>

// Shared number rules of the commercial values: the rounding to integer hundredths used
// by every comparison, text and wire form, and the reading of decimal numbers.
namespace Hundredths {

// The largest amount (in units, either sign) any value can hold: round() clamps beyond it,
// so that its hundredths (at most 9·10^18) always fit a qint64.
constexpr double MaxAmount = 9.0e16;

// R(x): the integer part of 100·x + 0.5001 (x > 0), of 100·x − 0.5001 (x < 0), 0 for 0.
// The constant is deliberately 0.5001: a fraction of 0.4999 hundredths already rounds
// away from zero.
qint64 round(double value);

// Reads a cleaned-up decimal number: first in the German notation of the cells (decimal
// comma) without group separators, then in the neutral notation with a decimal point. The
// system's number format plays no part. Returns false when the text fits neither.
bool readNumber(const QString &text, double *value);

// Reads a plain decimal integer; a text that is no integer gives 0.
qint64 readInteger(QStringView text);

// The two ends of reading a signed amount typed by the user (prices, percentages).
// withoutSign takes off a leading "-" (reported in *negative) and every leading "0"; a text
// with nothing left becomes "0". readSigned puts the minus back, completes a text with a
// decimal point by a trailing "0" and reads it with readNumber.
QString withoutSign(const QString &text, bool *negative);
bool readSigned(const QString &text, bool negative, double *value);

// The short unsigned decimal form of quantities and percentages: "3" for 300, "2,5" for 250,
// "0,05" for 5. The sign of the argument is ignored.
QString shortText(qint64 hundredths);

} // namespace Hundredths
