#pragma once

class QUrl;

// Opens URLs with the desktop's default handlers: web and mail links, "file:///" links to
// documents. Everything in the program that hands a URL to the desktop goes through
// DesktopOpener::current(), so tests can install a recording fake instead of starting a
// browser or a PDF viewer.
class DesktopOpener
{
public:
    virtual ~DesktopOpener();

    // Hands url to the desktop; false when no handler took it.
    virtual bool openUrl(const QUrl &url) = 0;

    // The opener in force: the one installed last, else the desktop services.
    static DesktopOpener &current();
    // Installs opener (not owned; nullptr brings back the desktop services) and returns the
    // one installed before (nullptr for the desktop services).
    static DesktopOpener *setCurrent(DesktopOpener *opener);

protected:
    DesktopOpener() = default;
    DesktopOpener(const DesktopOpener &) = default;
    DesktopOpener &operator=(const DesktopOpener &) = default;
};
