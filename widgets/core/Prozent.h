#pragma once

#include <QString>

// A percentage; 15.5 means 15.5 %. Comparisons and every text and wire form work on
// integer hundredths (Hundredths::round).
class Prozent
{
public:
    Prozent() = default;
    explicit Prozent(double value);

    static Prozent hundred();
    // Reads user input such as "15,5%"; group separators are not accepted.
    static Prozent fromText(const QString &text);
    // Reads the wire form: an integer of hundredths of a percent.
    static Prozent fromHundredths(QStringView text);

    QString toHundredths() const;
    // "15,5" or, with the sign, "15,5%".
    QString toText(bool withSign = true) const;

    double value() const { return m_value; }
    bool isValid() const { return m_valid; }
    bool isNegative() const { return m_value < 0.0; }

    bool operator<(const Prozent &other) const;
    bool operator>(const Prozent &other) const;
    bool operator<=(const Prozent &other) const;
    bool operator>=(const Prozent &other) const;
    // True also when both are invalid.
    bool operator==(const Prozent &other) const;

private:
    bool m_valid = true;
    double m_value = 0.0;
};
