/*
 * Checks quantity input through the static charactersAcceptable, which validate applies with the
 * editor's own settings before capping the length. Because validate returns either Invalid or
 * Acceptable, never Intermediate, any keystroke that breaks a rule is refused at once.
 */
#include "MengenValidator.h"

MengenValidator::MengenValidator(bool allowDecimals, QObject *parent, bool allowMinus)
    : QValidator(parent)
    , m_allowDecimals(allowDecimals)
    , m_allowMinus(allowMinus)
{
}

bool MengenValidator::charactersAcceptable(const QString &input, bool allowDecimals,
                                           bool allowMinus)
{
    bool separatorSeen = false;
    int afterSeparator = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        // Every character after the separator is counted, so "1,23" passes and "1,234" fails at
        // its fourth character.
        if (separatorSeen && ++afterSeparator > 2)
            return false;
        if (c == u',' || c == u'.') {
            if (!allowDecimals || separatorSeen)
                return false;
            separatorSeen = true;
        } else if (c == u'-') {
            if (i != 0 || !allowMinus)
                return false;
        } else if (!(c >= u'0' && c <= u'9') && c != u'\n') {
            return false;
        }
    }
    return true;
}

QValidator::State MengenValidator::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos)
    if (!charactersAcceptable(input, m_allowDecimals, m_allowMinus))
        return Invalid;
    const bool signedInput = m_allowMinus && input.startsWith(u'-');
    // Example: "-1234,5" (7 characters) and "-123,45" pass, while "12345,67" (8 characters,
    // unsigned) is refused.
    if (input.size() > (signedInput ? 8 : 7))
        return Invalid;
    return Acceptable;
}
