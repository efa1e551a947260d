#include "PreisAusdruck.h"

#include "Hundredths.h"

#include <QList>
#include <QStringView>

#include <cmath>

// The evaluation works without recursion: parenthesised groups are reduced with an explicit
// stack in one pass, and a sum of terms is collected in a list. Hostile input (thousands of
// parentheses or signs, very long texts) therefore costs linear time and constant stack.

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isNumberChar(QChar c)
{
    return isDigit(c) || c == u',' || c == u'.';
}

bool isSign(QChar c)
{
    return c == u'+' || c == u'-';
}

// Intermediate values written back into the text: six significant digits, decimal point.
QString decimalText(double value)
{
    return QString::number(value, 'g', 6);
}

// A number taken from an expression. With both separators after the first character the
// "." are thousands separators ("1.234,56"); otherwise the number reading rule decides,
// so a lone "." is a decimal point. Unreadable text counts as 0.
double readTaken(QStringView taken)
{
    QString text = taken.toString();
    const QStringView tail = taken.size() > 1 ? taken.sliced(1) : QStringView();
    if (tail.contains(u',') && tail.contains(u'.'))
        text.remove(u'.');
    double value = 0.0;
    Hundredths::readNumber(text, &value);
    return value;
}

struct LeadingNumber
{
    double value = 0.0;
    qsizetype length = 0; // characters consumed
};

// The number at the start of text: leading "--" pairs cancel out, then digits and
// separators with an optional "-" in front. An exponent ("1.23457e+06") is taken too:
// intermediate values of six significant digits are written that way.
LeadingNumber leadingNumber(QStringView text)
{
    const qsizetype size = text.size();
    qsizetype pos = 0;
    while (pos + 1 < size && text[pos] == u'-' && text[pos + 1] == u'-')
        pos += 2;
    const qsizetype start = pos;
    if (pos < size && text[pos] == u'-')
        ++pos;
    bool hasDigit = false;
    while (pos < size && isNumberChar(text[pos])) {
        hasDigit = hasDigit || isDigit(text[pos]);
        ++pos;
    }
    if (hasDigit && pos < size && (text[pos] == u'e' || text[pos] == u'E')) {
        qsizetype exponent = pos + 1;
        if (exponent < size && isSign(text[exponent]))
            ++exponent;
        if (exponent < size && isDigit(text[exponent])) {
            while (exponent < size && isDigit(text[exponent]))
                ++exponent;
            pos = exponent;
        }
    }
    return {readTaken(text.sliced(start, pos - start)), pos};
}

// Evaluates a text without parentheses. "*" and "/" bind tighter than "+" and "-"; each
// "+" or "-" starts a new term (a "-" becomes the sign of its term), and the terms are
// added from the last one backwards, as "a + (b + (c + ...))".
double evaluateFlat(QStringView text)
{
    const qsizetype size = text.size();

    // A rest of the text can only read as one number when no operator follows its first
    // character (the sign of an exponent aside). Finding the last such operator once
    // keeps the whole-number test from rescanning long texts for every term.
    qsizetype lastOperator = -1;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c == u'*' || c == u'/')
            lastOperator = i;
        else if (isSign(c) && !(i > 0 && (text[i - 1] == u'e' || text[i - 1] == u'E')))
            lastOperator = i;
    }

    QList<double> terms;
    qsizetype pos = 0;
    for (;;) {
        if (lastOperator < pos || (lastOperator == pos && isSign(text[pos]))) {
            double whole = 0.0;
            if (Hundredths::readNumber(text.sliced(pos).toString(), &whole)) {
                terms.append(whole);
                break;
            }
        }

        const LeadingNumber first = leadingNumber(text.sliced(pos));
        double term = first.value;
        qsizetype i = pos + first.length;
        qsizetype nextTerm = -1;
        while (i < size) {
            const QChar c = text[i];
            if (c == u'*' || c == u'/') {
                const LeadingNumber operand = leadingNumber(text.sliced(i + 1));
                if (c == u'*')
                    term *= operand.value;
                else
                    term = operand.value != 0.0 ? term / operand.value : 0.0;
                i += 1 + operand.length;
            } else if (c == u'+') {
                nextTerm = i + 1;
                break;
            } else if (c == u'-') {
                nextTerm = i;
                break;
            } else {
                ++i; // belongs to no number or operator
            }
        }
        terms.append(term);
        if (nextTerm < 0)
            break;
        pos = nextTerm;
    }

    double sum = terms.takeLast();
    while (!terms.isEmpty())
        sum = terms.takeLast() + sum;
    return sum;
}

bool parenthesesBalance(QStringView text)
{
    qsizetype depth = 0;
    for (const QChar c : text) {
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (--depth < 0)
                return false;
        }
    }
    return depth == 0;
}

double evaluate(const QString &text)
{
    if (!parenthesesBalance(text))
        return 0.0;
    if (!text.contains(u'('))
        return evaluateFlat(text);

    // Each group is replaced by the decimal text of its value when its ")" is reached, so
    // inner groups are already numbers when their enclosing group is evaluated.
    QString reduced;
    reduced.reserve(text.size());
    QList<qsizetype> openings;
    for (const QChar c : text) {
        if (c == u'(') {
            openings.append(reduced.size());
            reduced += c;
        } else if (c == u')') {
            const qsizetype opening = openings.takeLast();
            const double value = evaluateFlat(QStringView(reduced).sliced(opening + 1));
            reduced.truncate(opening);
            reduced += decimalText(value);
        } else {
            reduced += c;
        }
    }
    return evaluateFlat(reduced);
}

// Makes "2(3)", ".(3)" and "(2)(3)" explicit products.
QString withExplicitProducts(const QString &text)
{
    QString result;
    result.reserve(text.size() + text.size() / 2);
    for (const QChar c : text) {
        if (c == u'(' && !result.isEmpty()) {
            const QChar previous = result.back();
            if (isDigit(previous) || previous == u'.' || previous == u')')
                result += u'*';
        }
        result += c;
    }
    return result;
}

// Turns percent terms into factors: a*15% → a*0.15, a+15% → a*1.15, a-15% → a*0.85,
// a/20% → a/0.2 (the amount divided by 20 %). Other percent signs are dropped.
// Every "%" only changes the text to its left, so one pass from left to right suffices.
QString withPercentFactors(const QString &text)
{
    if (!text.contains(u'%'))
        return text;
    QString result;
    result.reserve(text.size() + 16);
    qsizetype runStart = 0; // start of the digits and separators at the end of result
    for (const QChar c : text) {
        if (c != u'%') {
            result += c;
            if (!isNumberChar(c))
                runStart = result.size();
            continue;
        }
        const qsizetype operatorPos = runStart - 1;
        if (runStart == result.size() || operatorPos < 0)
            continue;
        // The amount is read by the plain number rule: the thousands rule belongs to the
        // leading numbers of terms only, and an unreadable amount counts as 0.
        double x = 0.0;
        Hundredths::readNumber(result.sliced(runStart), &x);
        const QChar op = result.at(operatorPos);
        if (op == u'*' || op == u'/') {
            result.truncate(runStart);
            result += decimalText(x / 100.0);
        } else if (op == u'+' || op == u'-') {
            const double factor = op == u'+' ? 1.0 + x / 100.0 : 1.0 - x / 100.0;
            result.truncate(operatorPos);
            result += u'*' + decimalText(factor);
        } else {
            continue;
        }
        runStart = result.size();
        while (runStart > 0 && isNumberChar(result.at(runStart - 1)))
            --runStart;
    }
    return result;
}

} // namespace

PreisAusdruck::PreisAusdruck(const QString &text)
{
    QString compact = text.simplified();
    compact.remove(u' ');
    m_expression = withPercentFactors(withExplicitProducts(compact));
}

void PreisAusdruck::evaluateOnce()
{
    if (m_evaluated)
        return;
    const double result = evaluate(m_expression);
    // Overflowing products count like any other unusable part.
    m_result = std::isfinite(result) ? result : 0.0;
    m_inRange = std::isfinite(result) && std::abs(result) <= Hundredths::MaxAmount;
    m_evaluated = true;
}

Preis PreisAusdruck::value()
{
    evaluateOnce();
    return Preis(m_result);
}

bool PreisAusdruck::isInRange()
{
    evaluateOnce();
    return m_inRange;
}

bool PreisAusdruck::isRelativeInput(const QString &input)
{
    if (input.startsWith(u'*') || input.startsWith(u'/') || input.startsWith(u'+'))
        return true;
    // "-" only as a percentage ("-10%"); "-10" is a negative price.
    if (!input.startsWith(u'-'))
        return false;
    qsizetype i = 1;
    while (i < input.size() && isNumberChar(input.at(i)))
        ++i;
    return i > 1 && i < input.size() && input.at(i) == u'%';
}

QString PreisAusdruck::expressionFor(const QString &currentText, const QString &input)
{
    return isRelativeInput(input) ? currentText + input : input;
}

QString PreisAusdruck::inputPattern()
{
    // Digits, parentheses, separators, operators and "%"; a finished input ends with a
    // digit, ")" or "%", or is empty. A trailing operator is only a partial match.
    return QStringLiteral("(?:[0-9(]*[0-9()\\.,\\+\\-\\*/%]*[0-9)%])?");
}
