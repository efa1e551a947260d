/*
 * Declares the service control manager backend, whose five overrides check, start, stop and remove
 * a service by its name.
 */
#pragma once

#include "ServiceControl.h"

// The Windows service control manager.
class WindowsServiceControl final : public ServiceControl
{
public:
    WindowsServiceControl() = default;

    bool isInstalled(const QString &name) override;
    bool isRunning(const QString &name) override;
    bool stop(const QString &name) override;
    bool start(const QString &name) override;
    bool uninstall(const QString &name) override;
};
