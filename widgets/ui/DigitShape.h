#pragma once

#include <QFont>
#include <QString>

// Texts that differ only in their digits are equally wide in a font whose digits all have
// one advance: "1.234,56" measures like "0.000,00". Measuring a text shapes it, which is
// most of the time spent fitting a column or a header to a thousand rows.
namespace DigitShape {

// Whether every digit has the advance of "0", alone and beside another digit (so that a
// font that kerns digits is found out).
bool digitsAlike(const QFont &font);

// The text with every digit from 1 to 9 replaced by 0.
QString withZeros(QString text);

} // namespace DigitShape
