/*
 * Implements Menge as a double value with a unit code and a validity flag that only fromText can
 * clear. Arithmetic works on the raw doubles and keeps the left operand's unit. Comparisons, the
 * remainder, isZero and the text forms round both sides with Hundredths::round first. A unit
 * mismatch in +, −, += or % only writes a qDebug note.
 */
#include "Menge.h"

#include "Hundredths.h"

#include <QCoreApplication>
#include <QDebug>

#include <cmath>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Debug-only note that two quantities of different units were combined.
void reportUnitMismatch(const char *operation, const Menge &left, const Menge &right)
{
    // Quantities of the same unit are combined silently.
    if (left.unit() == right.unit())
        return;
    qDebug().noquote() << QStringLiteral("Menge: %1 von %2 und %3")
                              .arg(QLatin1String(operation), left.unitText(Menge::ShortSymbol),
                                   right.unitText(Menge::ShortSymbol));
}

} // namespace

Menge::Menge(int unit)
    : m_unit(unit)
{
}

Menge::Menge(double value, int unit)
    : m_value(value)
    , m_unit(unit)
{
}

Menge Menge::one(int unit)
{
    return Menge(1.0, unit);
}

Menge Menge::fromText(const QString &text, int unit)
{
    QString cleaned = text.trimmed();
    cleaned.replace(u',', u'.');
    // Unit words and stray characters are stripped from the end inwards; each one found
    // there is removed everywhere in the text.
    while (!cleaned.isEmpty() && !isAsciiDigit(cleaned.back())) {
        const QChar last = cleaned.back();
        cleaned.remove(last);
    }

    Menge result(unit);
    // Text with no digit left is invalid with value 0; a failed read also leaves 0.
    result.m_valid = !cleaned.isEmpty() && Hundredths::readNumber(cleaned, &result.m_value);
    return result;
}

Menge Menge::fromHundredths(QStringView text, int unit)
{
    // Example: the wire text "250" gives 2.5; a text that is no integer gives 0.
    return Menge(Hundredths::readInteger(text) / 100.0, unit);
}

Menge Menge::positionWeight(const Menge &quantity, const Menge &weightPerUnit)
{
    // A weight per unit in any other unit, kilogram included, is not converted and gives 0 g.
    if (weightPerUnit.unit() != Gramm)
        return Menge(Gramm);
    // The absolute value keeps the weight's sign independent of a negative quantity.
    return Menge(weightPerUnit.value() * std::abs(quantity.value()), Gramm);
}

QString Menge::toHundredths() const
{
    return QString::number(Hundredths::round(m_value));
}

QString Menge::toText(int style) const
{
    const qint64 hundredths = Hundredths::round(m_value);
    QString text = Hundredths::shortText(hundredths);
    // shortText drops the sign, so it is put back here; −0.004 rounds to 0 and shows as "0"
    // without a minus.
    if (hundredths < 0)
        text.prepend(u'-');

    const QString unitName = unitText(style);
    // Units with no short symbol, such as Stueck and Leistung, give the bare number.
    if (!unitName.isEmpty())
        text += u' ' + unitName;
    return text;
}

QString Menge::unitText(int style) const
{
    if (style == ShortSymbol) {
        switch (m_unit) {
        case Zentimeter:
            return QCoreApplication::translate("Menge", "cm");
        case Meter:
            return QCoreApplication::translate("Menge", "m");
        case Liter:
            return QCoreApplication::translate("Menge", "l");
        case Milliliter:
            return QCoreApplication::translate("Menge", "ml");
        case Gramm:
            return QCoreApplication::translate("Menge", "g");
        case Kilogramm:
            return QCoreApplication::translate("Menge", "kg");
        case Arbeitswert:
            return QCoreApplication::translate("Menge", "AW");
        default:
            return QString();
        }
    }
    if (style == LongName) {
        // Only an exact 1.0 takes the singular; 1.001 takes the plural.
        const bool single = m_value == 1.0;
        switch (m_unit) {
        case Zentimeter:
            return QCoreApplication::translate("Menge", "Zentimeter");
        case Meter:
            return QCoreApplication::translate("Menge", "Meter");
        case Liter:
            return QCoreApplication::translate("Menge", "Liter");
        case Milliliter:
            return QCoreApplication::translate("Menge", "Milliliter");
        case Gramm:
            return QCoreApplication::translate("Menge", "Gramm");
        case Kilogramm:
            return QCoreApplication::translate("Menge", "Kilogramm");
        case Arbeitswert:
            return single ? QCoreApplication::translate("Menge", "Arbeitswert")
                          : QCoreApplication::translate("Menge", "Arbeitswerte");
        case Leistung:
            return single ? QCoreApplication::translate("Menge", "Leistung")
                          : QCoreApplication::translate("Menge", "Leistungen");
        default:
            // Covers Stueck and every unknown unit code, with the same word for one or many.
            return QCoreApplication::translate("Menge", "Stück");
        }
    }
    // Any style other than ShortSymbol or LongName gives an empty text.
    return QString();
}

bool Menge::isZero() const
{
    return Hundredths::round(m_value) == 0;
}

void Menge::roundToHundredths()
{
    m_value = Hundredths::round(m_value) / 100.0;
    // Also makes an invalid quantity valid again.
    m_valid = true;
}

Menge Menge::operator+(const Menge &other) const
{
    reportUnitMismatch("Addition", *this, other);
    // The result keeps the left operand's unit even when the units differ.
    return Menge(m_value + other.m_value, m_unit);
}

Menge Menge::operator-(const Menge &other) const
{
    reportUnitMismatch("Subtraktion", *this, other);
    return Menge(m_value - other.m_value, m_unit);
}

Menge &Menge::operator+=(const Menge &other)
{
    reportUnitMismatch("Addition", *this, other);
    m_value += other.m_value;
    return *this;
}

Menge Menge::operator%(const Menge &other) const
{
    reportUnitMismatch("Modulo", *this, other);
    // Example: 2.5 % 1.0 computes 250 % 100 = 50, giving 0.5; −2.5 % 1.0 gives −50, which is −0.5.
    const qint64 divisor = Hundredths::round(other.m_value);
    // No sales unit (zero) restricts nothing: every quantity is a multiple of it.
    if (divisor == 0)
        return Menge(m_unit);
    // Hundredths are clamped far inside the qint64 range, so neither operand can be the
    // one value whose remainder by -1 overflows.
    return Menge((Hundredths::round(m_value) % divisor) / 100.0, m_unit);
}

Menge Menge::operator*(double factor) const
{
    // The product is not rounded; only later comparisons and texts round it.
    return Menge(m_value * factor, m_unit);
}

Menge Menge::operator-() const
{
    return Menge(-m_value, m_unit);
}

bool Menge::operator<(const Menge &other) const
{
    return Hundredths::round(m_value) < Hundredths::round(other.m_value);
}

bool Menge::operator>(const Menge &other) const
{
    return Hundredths::round(m_value) > Hundredths::round(other.m_value);
}

bool Menge::operator<=(const Menge &other) const
{
    return Hundredths::round(m_value) <= Hundredths::round(other.m_value);
}

bool Menge::operator>=(const Menge &other) const
{
    return Hundredths::round(m_value) >= Hundredths::round(other.m_value);
}

// Neither unit nor validity is compared; 1.004 equals 1.0 because both round to 100 hundredths.
bool Menge::operator==(const Menge &other) const
{
    return Hundredths::round(m_value) == Hundredths::round(other.m_value);
}
