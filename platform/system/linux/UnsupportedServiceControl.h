#pragma once

#include "ServiceControl.h"

// This platform has none of the Windows services the products use: every service is missing
// and every operation fails.
class UnsupportedServiceControl final : public ServiceControl
{
public:
    UnsupportedServiceControl() = default;

    bool isInstalled(const QString &name) override;
    bool isRunning(const QString &name) override;
    bool stop(const QString &name) override;
    bool start(const QString &name) override;
    bool uninstall(const QString &name) override;
};
