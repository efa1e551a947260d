/*
 * Checks percentage input in order: removes a trailing percent sign, then rejects it for its
 * characters, its length, unparsable text, a disallowed sign or a disallowed value over 100.
 */
#include "ProzentValidator.h"

#include "MengenValidator.h"
#include "Prozent.h"

ProzentValidator::ProzentValidator(QObject *parent, bool allowMinus, bool allowAboveHundred)
    : QValidator(parent)
    , m_allowMinus(allowMinus)
    , m_allowAboveHundred(allowAboveHundred)
{
}

QValidator::State ProzentValidator::validate(QString &input, int &pos) const
{
    if (input.endsWith(u'%')) {
        input.chop(1);
        // Removing the sign can leave the cursor past the end, for example "12%" with pos 3
        // becomes "12" with pos 2.
        pos = std::min(pos, int(input.size()));
    }
    if (!MengenValidator::charactersAcceptable(input, true, m_allowMinus))
        return Invalid;
    if (input.size() > 7)
        return Invalid;
    const Prozent value = Prozent::fromText(input);
    if (!value.isValid())
        return Invalid;
    if (value.isNegative() && !m_allowMinus)
        return Invalid;
    if (!m_allowAboveHundred && value > Prozent::hundred())
        return Invalid;
    return Acceptable;
}
