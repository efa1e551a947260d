#pragma once

#include "DesktopOpener.h"

#include <QList>
#include <QUrl>

// Stands in for the desktop while it lives: records every URL the program would open and
// opens nothing. Installs itself on construction and puts the previous opener back when it
// goes.
//
//     RecordingDesktopOpener desktop;
//     ... click the link ...
//     QCOMPARE(desktop.openedUrls(), QList<QUrl>{QUrl("mailto:info@example.com")});
class RecordingDesktopOpener final : public DesktopOpener
{
public:
    RecordingDesktopOpener();
    ~RecordingDesktopOpener() override;
    RecordingDesktopOpener(const RecordingDesktopOpener &) = delete;
    RecordingDesktopOpener &operator=(const RecordingDesktopOpener &) = delete;

    bool openUrl(const QUrl &url) override;

    QList<QUrl> openedUrls() const { return m_opened; }
    QUrl lastUrl() const { return m_opened.isEmpty() ? QUrl() : m_opened.constLast(); }
    void clear() { m_opened.clear(); }
    // What openUrl() answers, as if the desktop had (not) found a handler; true by default.
    void setResult(bool result) { m_result = result; }

private:
    DesktopOpener *m_previous = nullptr;
    QList<QUrl> m_opened;
    bool m_result = true;
};
