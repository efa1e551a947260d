/*
 * Checks how OVTextBrowser handles links, using two pages that initTestCase writes once into a
 * temporary directory: a.html links to a mail address and to b.html. Each test builds its own
 * RecordingDesktopOpener and browser and loads a.html first. It then asserts which URLs the
 * recorder lists, whether the text still contains page A's marker "Seite A", and, for clicks, what
 * anchorClicked reported.
 */
#include "OVTextBrowser.h"
#include "RecordingDesktopOpener.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

class TestOVTextBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void followsInternalLinksAfterConstruction();
    void externalLinksGoToTheDesktop_data();
    void externalLinksGoToTheDesktop();
    void relativeLink();
    void clickedLinks_data();
    void clickedLinks();
    void emptyUrlChangesNothing();

private:
    // Absolute file URL inside the temporary directory, so expected sources and resolved links can
    // be compared exactly.
    QUrl pageUrl(const QString &name) const { return QUrl::fromLocalFile(m_dir.filePath(name)); }

    // Lives as long as the test object, so both pages stay on disk for every test function.
    QTemporaryDir m_dir;
};

void TestOVTextBrowser::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Returns false when opening fails or fewer bytes are written than given, so a short write
    // also fails initTestCase.
    const auto write = [this](const QString &name, const QByteArray &html) {
        QFile file(m_dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(html) == html.size();
    };
    // The link texts "Mail" and "Weiter" are what clickedLinks searches for in the document.
    QVERIFY(write(QStringLiteral("a.html"), "<html><body><p>Seite A</p>"
                                            "<p><a href=\"mailto:info@example.com\">Mail</a></p>"
                                            "<p><a href=\"b.html\">Weiter</a></p></body></html>"));
    QVERIFY(write(QStringLiteral("b.html"), "<html><body><p>Seite B</p></body></html>"));
}

void TestOVTextBrowser::followsInternalLinksAfterConstruction()
{
    OVTextBrowser browser;
    // Following internal links is the default of a new browser.
    QVERIFY(browser.followInternalLinks());
    browser.setFollowInternalLinks(false);
    QVERIFY(!browser.followInternalLinks());
}

void TestOVTextBrowser::externalLinksGoToTheDesktop_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("follow");

    const QStringList urls = {"mailto:info@example.com", "http://example.com/a",
                              "https://example.com/b?c=d", "ftp://example.com/datei.txt"};
    // Each URL gets one row per follow setting, so the desktop hand-off is checked to be
    // independent of that flag.
    for (const QString &url : urls) {
        QTest::addRow("%s, following", qPrintable(url)) << url << true;
        QTest::addRow("%s, not following", qPrintable(url)) << url << false;
    }
}

void TestOVTextBrowser::externalLinksGoToTheDesktop()
{
    QFETCH(QString, url);
    QFETCH(bool, follow);

    RecordingDesktopOpener desktop;
    OVTextBrowser browser;
    browser.setSource(pageUrl(QStringLiteral("a.html")));
    browser.setFollowInternalLinks(follow);

    // The external URL must reach the recorder exactly once, while the shown page and source()
    // stay at a.html.
    browser.setSource(QUrl(url));
    QCOMPARE(desktop.openedUrls(), QList<QUrl>{QUrl(url)});
    QVERIFY(browser.toPlainText().contains(QStringLiteral("Seite A")));
    QCOMPARE(browser.source(), pageUrl(QStringLiteral("a.html")));
}

void TestOVTextBrowser::relativeLink()
{
    RecordingDesktopOpener desktop;
    OVTextBrowser browser;
    browser.setSource(pageUrl(QStringLiteral("a.html")));

    browser.setFollowInternalLinks(false);
    // With following off, a relative link leaves page A in place.
    browser.setSource(QUrl(QStringLiteral("b.html")));
    QVERIFY(browser.toPlainText().contains(QStringLiteral("Seite A")));

    browser.setFollowInternalLinks(true);
    // With following on, the same relative link resolves against a.html and shows page B; neither
    // step reaches the desktop.
    browser.setSource(QUrl(QStringLiteral("b.html")));
    QVERIFY(browser.toPlainText().contains(QStringLiteral("Seite B")));
    QVERIFY(desktop.openedUrls().isEmpty());
}

void TestOVTextBrowser::clickedLinks_data()
{
    QTest::addColumn<QString>("linkText");
    QTest::addColumn<QString>("link");
    // Whether the clicked link is expected to be handed to the desktop.
    QTest::addColumn<bool>("opened");

    QTest::addRow("mail link") << "Mail"
                               << "mailto:info@example.com" << true;
    QTest::addRow("relative link") << "Weiter"
                                   << "b.html" << false;
}

// A click as the owner of a browser that does not follow links sees it: the browser reports
// the link, a mail link goes to the desktop, the page stays.
void TestOVTextBrowser::clickedLinks()
{
    QFETCH(QString, linkText);
    QFETCH(QString, link);
    QFETCH(bool, opened);

    RecordingDesktopOpener desktop;
    OVTextBrowser browser;
    browser.setSource(pageUrl(QStringLiteral("a.html")));
    browser.setFollowInternalLinks(false);
    browser.resize(400, 300);
    browser.show();
    // The click needs a shown, laid-out viewport, otherwise cursorRect gives no usable position.
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    QSignalSpy clicked(&browser, &QTextBrowser::anchorClicked);

    QTextCursor cursor = browser.document()->find(linkText);
    QVERIFY(!cursor.isNull());
    // One character inside the found text, so the centre of the cursor rectangle lies on the link
    // and not on its edge.
    cursor.setPosition(cursor.selectionStart() + 1);
    const QPoint onLink = browser.cursorRect(cursor).center();
    QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, onLink);

    // anchorClicked reports the link resolved against the page: "b.html" becomes the file URL next
    // to a.html, while the absolute mailto URL stays as it is.
    const QUrl expected = pageUrl(QStringLiteral("a.html")).resolved(QUrl(link));
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.first().first().toUrl(), expected);
    QCOMPARE(desktop.openedUrls(), opened ? QList<QUrl>{expected} : QList<QUrl>());
    QVERIFY(browser.toPlainText().contains(QStringLiteral("Seite A")));
}

void TestOVTextBrowser::emptyUrlChangesNothing()
{
    RecordingDesktopOpener desktop;
    OVTextBrowser browser;
    browser.setSource(pageUrl(QStringLiteral("a.html")));
    // An empty URL neither changes the page nor is handed to the desktop.
    browser.setSource(QUrl());
    QVERIFY(browser.toPlainText().contains(QStringLiteral("Seite A")));
    QVERIFY(desktop.openedUrls().isEmpty());
}

QTEST_MAIN(TestOVTextBrowser)
#include "tst_ovtextbrowser.moc"
