#pragma once

#include <QLabel>

// The product's picture at the left of a wizard page, 120 x 260 pixels, scaled to fit. A
// missing file leaves it empty.
class WidWizSideImage final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidWizSideImage)

public:
    explicit WidWizSideImage(QWidget *parent = nullptr);

    void setImageFile(const QString &file);
};
