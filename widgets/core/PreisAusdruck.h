#pragma once

#include "Preis.h"

#include <QString>

// A price typed into a price cell, read as a small arithmetic expression: "12,50",
// "12,50*3", "2(3+4)", "+15%" (on top of the cell's price), "*1,19".
class PreisAusdruck
{
public:
    explicit PreisAusdruck(const QString &text);

    // The normalised expression: blanks removed, implicit multiplications made explicit,
    // percent terms turned into factors.
    QString expression() const { return m_expression; }
    // Evaluated on first use; never fails (bad parts, division by zero and overflow count
    // as 0). "*" and "/" bind tighter than "+" and "-". The evaluation is iterative, so
    // deeply nested or very long input cannot exhaust the stack.
    Preis value();
    // False when the expression overflowed or its value lies beyond what a price can hold
    // (Hundredths::MaxAmount); value() then gives 0 or the clamped amount, so input meant as
    // a price is refused with this instead of being taken.
    bool isInRange();

    // An input that adjusts the cell's current price: it starts with "*", "/" or "+", or
    // with "-" followed by a number and "%".
    static bool isRelativeInput(const QString &input);
    // The text to evaluate for an input into a cell that shows currentText.
    static QString expressionFor(const QString &currentText, const QString &input);
    // The pattern for the price editor's regular-expression validator: digits, parentheses,
    // ".", ",", "+", "-", "*", "/" and "%". A finished input is empty or ends with a digit,
    // ")" or "%"; a trailing operator is only a partial match (still being typed).
    static QString inputPattern();

private:
    QString m_expression;
    void evaluateOnce();

    bool m_evaluated = false;
    bool m_inRange = true;
    double m_result = 0.0;
};
