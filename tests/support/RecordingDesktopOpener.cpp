/*
 * Installs itself as the current opener for its lifetime and restores the previous one. openUrl()
 * records each URL and returns the configured result.
 */
#include "RecordingDesktopOpener.h"

RecordingDesktopOpener::RecordingDesktopOpener()
    : m_previous(DesktopOpener::setCurrent(this))
{
}

RecordingDesktopOpener::~RecordingDesktopOpener()
{
    DesktopOpener::setCurrent(m_previous);
}

bool RecordingDesktopOpener::openUrl(const QUrl &url)
{
    m_opened.append(url);
    return m_result;
}
