#include "Preis.h"

#include "Hundredths.h"
#include "Menge.h"
#include "Prozent.h"

#include <QCoreApplication>
#include <QDebug>

#include <algorithm>

Preis::Preis(double value)
    : m_value(value)
{
}

Preis Preis::fromText(const QString &text)
{
    QString cleaned = text.trimmed();
    const QString currency = QCoreApplication::translate("Preis", "€");
    if (!currency.isEmpty())
        cleaned.remove(currency);
    // The sign usually follows the amount after a blank ("12,50 €").
    cleaned = cleaned.trimmed();

    bool negative = false;
    cleaned = Hundredths::withoutSign(cleaned, &negative);

    // The last separator decides: a "," is always the decimal sign, a "." only when it is
    // not followed by exactly three digits (a thousands separator then).
    const qsizetype separator = std::max(cleaned.lastIndexOf(u'.'), cleaned.lastIndexOf(u','));
    const qsizetype decimals = separator < 0 ? 0 : cleaned.size() - separator - 1;
    const bool decimalComma = separator >= 0 && cleaned.at(separator) == u',';
    cleaned.remove(u'.');
    cleaned.remove(u',');
    if (separator >= 0 && (decimalComma || decimals % 4 != 3))
        cleaned.insert(cleaned.size() - decimals, u'.');

    Preis result;
    result.m_valid = Hundredths::readSigned(cleaned, negative, &result.m_value);
    return result;
}

Preis Preis::fromHundredths(QStringView text)
{
    return Preis(Hundredths::readInteger(text) / 100.0);
}

QString Preis::toHundredths() const
{
    return QString::number(Hundredths::round(m_value));
}

QString Preis::toText() const
{
    const qint64 hundredths = Hundredths::round(m_value);
    QString text = QString::number(hundredths < 0 ? -hundredths : hundredths);
    while (text.size() < 3)
        text.prepend(u'0');
    text.insert(text.size() - 2, u',');
    // Groups of three integer digits: the first "." sits 6 characters from the end
    // ("xxx,yy"), every further one 4 characters more to the left.
    for (qsizetype fromEnd = 6; text.size() - fromEnd > 0; fromEnd += 4)
        text.insert(text.size() - fromEnd, u'.');
    if (hundredths < 0)
        text.prepend(u'-');
    return text;
}

bool Preis::isZero() const
{
    return Hundredths::round(m_value) == 0;
}

Preis Preis::operator+(const Preis &other) const
{
    return Preis(m_value + other.m_value);
}

Preis Preis::times(const Preis &other) const
{
    return Preis(m_value * other.value());
}

Preis Preis::times(const Menge &other) const
{
    return Preis(m_value * other.value());
}

Preis Preis::times(const Prozent &other) const
{
    return Preis(m_value * other.value());
}

Preis Preis::dividedBy(const Menge &quantity) const
{
    if (quantity.isZero()) {
        qDebug().noquote()
            << QStringLiteral("Preis: Division durch %1").arg(quantity.toText(Menge::ShortSymbol));
        // A price unit of zero gives no meaningful price per item.
        return Preis();
    }
    return Preis(m_value / quantity.value());
}

bool Preis::operator<(const Preis &other) const
{
    return Hundredths::round(m_value) < Hundredths::round(other.m_value);
}

bool Preis::operator>(const Preis &other) const
{
    return Hundredths::round(m_value) > Hundredths::round(other.m_value);
}

bool Preis::operator<=(const Preis &other) const
{
    return Hundredths::round(m_value) <= Hundredths::round(other.m_value);
}

bool Preis::operator>=(const Preis &other) const
{
    return Hundredths::round(m_value) >= Hundredths::round(other.m_value);
}

bool Preis::operator==(const Preis &other) const
{
    return Hundredths::round(m_value) == Hundredths::round(other.m_value);
}
