#pragma once

#include <QValidator>

// Keeps a quantity editor to at most 7 characters (8 with a leading minus), digits, one
// decimal separator ("," or ".") with at most two decimals, and a leading minus when
// allowed. Input is accepted or rejected, never intermediate.
class MengenValidator final : public QValidator
{
    Q_OBJECT

public:
    explicit MengenValidator(bool allowDecimals = true, QObject *parent = nullptr,
                             bool allowMinus = true);
    Q_DISABLE_COPY_MOVE(MengenValidator)

    State validate(QString &input, int &pos) const override;

    // The character rules shared with ProzentValidator.
    static bool charactersAcceptable(const QString &input, bool allowDecimals, bool allowMinus);

private:
    bool m_allowDecimals;
    bool m_allowMinus;
};
