#pragma once

#include <QTextBrowser>

// A text browser that hands web, FTP and mail links to the desktop (through DesktopOpener)
// instead of showing them itself. Other links it follows only while followInternalLinks is
// set; an owner that clears it acts on anchorClicked() instead.
class OVTextBrowser : public QTextBrowser
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OVTextBrowser)

public:
    explicit OVTextBrowser(QWidget *parent = nullptr);

    bool followInternalLinks() const { return m_followInternalLinks; }
    void setFollowInternalLinks(bool follow);

    // Whether the link text starts with "http://", "https://", "ftp://" or "mailto:"
    // (case-sensitively, as the links are written): the links handed to the desktop.
    static bool isExternalLink(const QString &url);

protected:
    // QTextBrowser::setSource() and every followed link end here.
    void doSetSource(const QUrl &url,
                     QTextDocument::ResourceType type = QTextDocument::UnknownResource) override;

private:
    bool m_followInternalLinks = true;
};
