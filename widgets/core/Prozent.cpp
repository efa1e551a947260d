/*
 * Parses, prints and compares percentages held as a double. Every comparison and every text or
 * wire form first rounds the value to integer hundredths with Hundredths::round, so parsing,
 * storing and showing all agree on one grid of 0.01 %.
 */
#include "Prozent.h"

#include "Hundredths.h"

Prozent::Prozent(double value)
    : m_value(value)
{
}

Prozent Prozent::hundred()
{
    return Prozent(100.0);
}

Prozent Prozent::fromText(const QString &text)
{
    QString cleaned = text.trimmed();
    if (cleaned.endsWith(u'%'))
        cleaned.chop(1);
    bool negative = false;
    cleaned = Hundredths::withoutSign(cleaned, &negative);
    // Every separator becomes a decimal point, so "1.000,5" has two and is no number.
    cleaned.replace(u',', u'.');

    Prozent result;
    // A failed read marks the result invalid; isValid() reports that, and operator== treats two
    // such values as equal.
    result.m_valid = Hundredths::readSigned(cleaned, negative, &result.m_value);
    return result;
}

Prozent Prozent::fromHundredths(QStringView text)
{
    // The wire integer counts hundredths of a percent: "1550" gives 15.5.
    return Prozent(Hundredths::readInteger(text) / 100.0);
}

QString Prozent::toHundredths() const
{
    return QString::number(Hundredths::round(m_value));
}

QString Prozent::toText(bool withSign) const
{
    const qint64 hundredths = Hundredths::round(m_value);
    QString text = Hundredths::shortText(hundredths);
    if (withSign)
        text += u'%';
    // The sign follows the value itself, so a small negative rest still reads "-0".
    if (m_value < 0.0)
        text.prepend(u'-');
    return text;
}

bool Prozent::operator<(const Prozent &other) const
{
    // Values that round to the same hundredth, such as 15.001 and 15.0, are neither less nor
    // greater.
    return Hundredths::round(m_value) < Hundredths::round(other.m_value);
}

bool Prozent::operator>(const Prozent &other) const
{
    return Hundredths::round(m_value) > Hundredths::round(other.m_value);
}

bool Prozent::operator<=(const Prozent &other) const
{
    return Hundredths::round(m_value) <= Hundredths::round(other.m_value);
}

bool Prozent::operator>=(const Prozent &other) const
{
    return Hundredths::round(m_value) >= Hundredths::round(other.m_value);
}

bool Prozent::operator==(const Prozent &other) const
{
    // One invalid and one valid value fall through to the rounded comparison below.
    if (!m_valid && !other.m_valid)
        return true;
    return Hundredths::round(m_value) == Hundredths::round(other.m_value);
}
