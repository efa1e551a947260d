/*
 * Declares the removal page, a work page that supplies only its own file and result texts.
 */
#pragma once

#include "WidWizWorkPage.h"

// The removal page.
class WidWizUninstall final : public WidWizWorkPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidWizUninstall)

public:
    explicit WidWizUninstall(QWidget *parent = nullptr);

protected:
    QString fileText(const QString &path) const override;
    QString resultText(bool erp, bool database, bool client) const override;
};
