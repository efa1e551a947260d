#pragma once

#include <QString>

#include <type_traits>

// A quantity with a unit, as ordered, delivered or weighed. Comparisons, the remainder and
// every text and wire form work on integer hundredths (Hundredths::round).
class Menge
{
public:
    enum Unit {
        Stueck = 0,
        Zentimeter = 1,
        Meter = 2,
        Liter = 3,
        Milliliter = 4,
        Gramm = 5,
        Kilogramm = 6,
        Arbeitswert = 7,
        Leistung = 8,
    };

    // Text styles of toText() and unitText().
    enum Style {
        ShortSymbol = 1,
        LongName = 2,
    };

    // A valid quantity of 0 in the given unit.
    explicit Menge(int unit = Stueck);
    // A valid quantity of the given value.
    Menge(double value, int unit);
    // Menge(2.5) would otherwise be a quantity 0 of unit code 2: a value needs its unit.
    template<typename T>
    requires std::is_floating_point_v<T>
    explicit Menge(T) = delete;

    static Menge one(int unit = Stueck);
    // Reads user input such as "10 Stück" or "2,5m"; text without a number is invalid, 0.
    static Menge fromText(const QString &text, int unit = Stueck);
    // Reads the wire form: an integer of hundredths.
    static Menge fromHundredths(QStringView text, int unit = Stueck);
    // The weight of an order position in gram: |quantity| × weight when the weight per
    // unit is given in gram, otherwise 0 g.
    static Menge positionWeight(const Menge &quantity, const Menge &weightPerUnit);

    QString toHundredths() const;
    QString toText(int style = ShortSymbol) const;
    QString unitText(int style = ShortSymbol) const;

    double value() const { return m_value; }
    int unit() const { return m_unit; }
    void setUnit(int unit) { m_unit = unit; }
    bool isValid() const { return m_valid; }
    bool isZero() const;
    void roundToHundredths();

    Menge operator+(const Menge &other) const;
    Menge operator-(const Menge &other) const;
    Menge &operator+=(const Menge &other);
    // Remainder in hundredths, signed like the left operand; a right operand that is zero in
    // hundredths gives 0 (no sales unit restricts nothing).
    Menge operator%(const Menge &other) const;
    Menge operator*(double factor) const;
    Menge operator-() const;

    bool operator<(const Menge &other) const;
    bool operator>(const Menge &other) const;
    bool operator<=(const Menge &other) const;
    bool operator>=(const Menge &other) const;
    bool operator==(const Menge &other) const;

private:
    bool m_valid = true;
    double m_value = 0.0;
    int m_unit = Stueck;
};
