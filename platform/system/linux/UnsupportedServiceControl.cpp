/*
 * Answers every service query and operation with false. The queries do so silently, while stop,
 * start and uninstall log the refused action with the service name.
 */
#include "UnsupportedServiceControl.h"

#include <QDebug>

bool UnsupportedServiceControl::isInstalled(const QString &)
{
    return false;
}

bool UnsupportedServiceControl::isRunning(const QString &)
{
    return false;
}

bool UnsupportedServiceControl::stop(const QString &name)
{
    qDebug() << "Services are not supported on this platform; not stopping" << name;
    return false;
}

bool UnsupportedServiceControl::start(const QString &name)
{
    qDebug() << "Services are not supported on this platform; not starting" << name;
    return false;
}

bool UnsupportedServiceControl::uninstall(const QString &name)
{
    qDebug() << "Services are not supported on this platform; not deleting" << name;
    return false;
}
