/*
 * Chooses the service control at compile time: the service manager on Windows, elsewhere a control
 * whose every operation answers false.
 */
#include "ServiceControl.h"

#ifdef Q_OS_WIN
#include "WindowsServiceControl.h"
#else
#include "UnsupportedServiceControl.h"
#endif

ServiceControl::~ServiceControl() = default;

std::unique_ptr<ServiceControl> ServiceControl::createDefault()
{
#ifdef Q_OS_WIN
    return std::make_unique<WindowsServiceControl>();
#else
    return std::make_unique<UnsupportedServiceControl>();
#endif
}
