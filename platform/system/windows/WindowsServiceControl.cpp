/*
 * Controls Windows services through the service control manager. Each operation connects to the
 * manager, opens the named service with only the access it needs, runs one action on it, and
 * closes both handles on return. A manager or service that cannot be opened, including a service
 * that does not exist, makes the operation false.
 */
#include "WindowsServiceControl.h"

#include <windows.h>

namespace {

// A handle of the service control manager or of a service, closed when it goes.
class ScHandle
{
public:
    explicit ScHandle(SC_HANDLE handle)
        : m_handle(handle)
    {
    }
    // Closing here releases the handles on every early return in withService.
    ~ScHandle()
    {
        if (m_handle)
            CloseServiceHandle(m_handle);
    }
    ScHandle(const ScHandle &) = delete;
    ScHandle &operator=(const ScHandle &) = delete;

    SC_HANDLE get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    SC_HANDLE m_handle;
};

const wchar_t *wide(const QString &text)
{
    // The pointer points into the string's own buffer, so it is valid only while that string
    // lives; withService uses it within the same call.
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

// Runs action on the service opened with access; false when the manager or the service
// cannot be opened.
template<typename Action>
bool withService(const QString &name, DWORD access, Action action)
{
    const ScHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager)
        return false;
    const ScHandle service(OpenServiceW(manager.get(), wide(name), access));
    if (!service)
        return false;
    return action(service.get());
}

bool queryState(SC_HANDLE service, DWORD *state)
{
    SERVICE_STATUS status = {};
    if (!QueryServiceStatus(service, &status))
        return false;
    *state = status.dwCurrentState;
    return true;
}

} // namespace

bool WindowsServiceControl::isInstalled(const QString &name)
{
    return withService(name, SERVICE_QUERY_STATUS, [](SC_HANDLE) { return true; });
}

bool WindowsServiceControl::isRunning(const QString &name)
{
    return withService(name, SERVICE_QUERY_STATUS, [](SC_HANDLE service) {
        // A failed query counts as not running.
        DWORD state = SERVICE_STOPPED;
        return queryState(service, &state) && state != SERVICE_STOPPED;
    });
}

bool WindowsServiceControl::stop(const QString &name)
{
    return withService(name, SERVICE_STOP | SERVICE_QUERY_STATUS, [](SC_HANDLE service) {
        SERVICE_STATUS status = {};
        // ControlService fills status with the state right after the request, so a service that is
        // already stopped skips the wait.
        if (!ControlService(service, SERVICE_CONTROL_STOP, &status))
            return false;
        DWORD state = status.dwCurrentState;
        for (int attempt = 0; attempt < 10 && state != SERVICE_STOPPED; ++attempt) {
            Sleep(200);
            if (!queryState(service, &state))
                return false;
        }
        return state == SERVICE_STOPPED;
    });
}

bool WindowsServiceControl::start(const QString &name)
{
    return withService(name, SERVICE_START, [](SC_HANDLE service) {
        return StartServiceW(service, 0, nullptr) != FALSE;
    });
}

bool WindowsServiceControl::uninstall(const QString &name)
{
    return withService(name, DELETE,
                       [](SC_HANDLE service) { return DeleteService(service) != FALSE; });
}
