#pragma once

#include <QValidator>

// Keeps a percentage editor to a readable percentage of at most 7 characters with at most
// two decimals; a typed trailing "%" is removed from the input. Negative values and values
// above 100 only when allowed. Input is accepted or rejected, never intermediate.
class ProzentValidator final : public QValidator
{
    Q_OBJECT

public:
    explicit ProzentValidator(QObject *parent = nullptr, bool allowMinus = true,
                              bool allowAboveHundred = true);
    Q_DISABLE_COPY_MOVE(ProzentValidator)

    State validate(QString &input, int &pos) const override;

private:
    bool m_allowMinus;
    bool m_allowAboveHundred;
};
