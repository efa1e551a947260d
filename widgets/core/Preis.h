#pragma once

#include <QString>

class Menge;
class Prozent;

// A money amount in currency units. Comparisons and every text and wire form work on
// integer hundredths (Hundredths::round).
class Preis
{
public:
    Preis() = default;
    explicit Preis(double value);

    // Reads user input such as "1.234,56 €" or "1,234.56"; unreadable text is invalid, 0.
    static Preis fromText(const QString &text);
    // Reads the wire form: an integer of cents.
    static Preis fromHundredths(QStringView text);

    QString toHundredths() const;
    // Two decimals, decimal comma, "." grouping, no currency sign: "1.234,56".
    QString toText() const;

    double value() const { return m_value; }
    bool isValid() const { return m_valid; }
    bool isZero() const;

    Preis operator+(const Preis &other) const;
    Preis times(const Preis &other) const;
    Preis times(const Menge &other) const;
    Preis times(const Prozent &other) const;
    // The price per unit of the quantity. A quantity that is zero in hundredths is reported
    // on the debug output and gives 0.
    Preis dividedBy(const Menge &quantity) const;

    bool operator<(const Preis &other) const;
    bool operator>(const Preis &other) const;
    bool operator<=(const Preis &other) const;
    bool operator>=(const Preis &other) const;
    bool operator==(const Preis &other) const;

private:
    bool m_valid = true;
    double m_value = 0.0;
};
