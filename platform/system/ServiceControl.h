#pragma once

#include <QString>

#include <memory>

// Control of the system's services by name: the ERP product's daemons and the database
// server. Every operation answers false when it did not succeed or when the platform has no
// such services.
class ServiceControl
{
public:
    virtual ~ServiceControl();

    virtual bool isInstalled(const QString &name) = 0;
    // Installed and in any state but stopped.
    virtual bool isRunning(const QString &name) = 0;
    // Asks the service to stop and waits up to 10 x 200 ms for it to be stopped.
    virtual bool stop(const QString &name) = 0;
    // Starts the service without arguments.
    virtual bool start(const QString &name) = 0;
    // Deletes the service from the service manager.
    virtual bool uninstall(const QString &name) = 0;

    // The service manager on Windows; elsewhere a control that reports every service as
    // missing.
    static std::unique_ptr<ServiceControl> createDefault();

protected:
    ServiceControl() = default;
    ServiceControl(const ServiceControl &) = default;
    ServiceControl &operator=(const ServiceControl &) = default;
};
