/*
 * Decides where each link the browser is asked to show goes: to the desktop opener for the listed
 * schemes, to QTextBrowser's own loading otherwise, and nowhere for an empty link.
 */
#include "OVTextBrowser.h"

#include "DesktopOpener.h"

#include <QStringList>

OVTextBrowser::OVTextBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
}

bool OVTextBrowser::isExternalLink(const QString &url)
{
    static const QStringList schemes = {QStringLiteral("http://"), QStringLiteral("https://"),
                                        QStringLiteral("ftp://"), QStringLiteral("mailto:")};
    for (const QString &scheme : schemes) {
        if (url.startsWith(scheme))
            return true;
    }
    return false;
}

void OVTextBrowser::setFollowInternalLinks(bool follow)
{
    m_followInternalLinks = follow;
}

void OVTextBrowser::doSetSource(const QUrl &url, QTextDocument::ResourceType type)
{
    const QString text = url.toString();
    if (text.isEmpty())
        return;
    if (isExternalLink(text)) {
        DesktopOpener::current().openUrl(url);
        return;
    }
    // With following switched off, an internal link leaves the displayed document unchanged.
    if (m_followInternalLinks)
        QTextBrowser::doSetSource(url, type);
}
