/*
 * Keeps one process-wide opener. current() returns the opener last given to setCurrent(), or a
 * function-local DesktopServicesOpener that forwards to QDesktopServices::openUrl.
 */
#include "DesktopOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

class DesktopServicesOpener final : public DesktopOpener
{
public:
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

DesktopOpener *installed = nullptr;

} // namespace

DesktopOpener::~DesktopOpener() = default;

DesktopOpener &DesktopOpener::current()
{
    // Built on the first call and kept for the rest of the program.
    static DesktopServicesOpener desktopServices;
    return installed ? *installed : desktopServices;
}

DesktopOpener *DesktopOpener::setCurrent(DesktopOpener *opener)
{
    DesktopOpener *previous = installed;
    installed = opener;
    return previous;
}
