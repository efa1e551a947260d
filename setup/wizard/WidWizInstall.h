/*
 * Declares the installation page, a work page that supplies only its own file and result texts.
 */
#pragma once

#include "WidWizWorkPage.h"

// The installation page.
class WidWizInstall final : public WidWizWorkPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidWizInstall)

public:
    explicit WidWizInstall(QWidget *parent = nullptr);

protected:
    QString fileText(const QString &path) const override;
    QString resultText(bool erp, bool database, bool client) const override;
};
