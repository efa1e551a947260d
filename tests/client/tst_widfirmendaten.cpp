/*
 * Checks the company data panel and the About dialog with Qt Test. Each slot builds a fresh
 * widget, passes it a configuration through setConfig, and inspects child widgets by object name
 * with the child helper. Data-driven slots pair a _data function that adds rows with a body that
 * fetches them by column name. A RecordingDesktopOpener that lives for the whole slot records the
 * URLs opened by link clicks, so they can be compared afterwards. Logo images are built on the fly
 * as PNG data turned into hex text, which is what setLogo is given.
 */
#include "DialogAnswerer.h"
#include "DlgPelkoAbout.h"
#include "HexText.h"
#include "RecordingDesktopOpener.h"
#include "TavrinConfig.h"
#include "TestHelpers.h"
#include "WidFirmenDaten.h"

#include <QBuffer>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// A PNG picture of the size in hex text: red on the left, blue from x = 400 on.
QString logoHex(int width, int height)
{
    // RGB32 has no alpha channel, so the saved PNG is opaque. With width 1000 the red part covers
    // x 0 to 399 and the blue part x 400 to 999, while any width up to 400 comes out all red.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int x = 400; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            image.setPixel(x, y, qRgb(0, 0, 255));
    }
    // The PNG is encoded into memory through a QBuffer over the byte array, not to a file. The
    // buffer must be open for writing before save can write into it.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytesToHexText(png);
}

// Several slots use this contact data. The company name holds angle brackets and an ampersand, so
// a label that treated it as rich text would not show the string that was set.
TavrinConfig contactConfig()
{
    TavrinConfig config;
    config.setFirma(QStringLiteral("Autoteile <Hallberg> & Söhne"));
    config.setStrasse(QStringLiteral("Werkstraße 12"));
    config.setPlz(QStringLiteral("34117"));
    config.setOrt(QStringLiteral("Kassel"));
    config.setTelefon(QStringLiteral("0561 739 40-0"));
    config.setTelefax(QStringLiteral("0561 739 40-99"));
    config.setHandy(QStringLiteral("0171 739 40 00"));
    config.setWebsite(QStringLiteral("www.hallberg.example"));
    config.setEmail(QStringLiteral("info@hallberg.example"));
    return config;
}

} // namespace

// The company data panel of the main window and the About dialog.
class TestWidFirmenDaten : public QObject
{
    Q_OBJECT

private slots:
    void layout();
    void fillsAndOverwritesLabels();
    void links_data();
    void links();
    void clickedLinksOpenOnTheDesktop();
    void logo_data();
    void logo();

    void about();
};

void TestWidFirmenDaten::layout()
{
    WidFirmenDaten panel;
    // The size is checked before any configuration is set, so it is the size the panel has when
    // built.
    QCOMPARE(panel.size(), QSize(282, 100));
    auto *grid = child<QGridLayout>(&panel, "gridLayout");
    QVERIFY(grid);
    // Expected object names of the 4 by 4 label grid: columns 0 and 2 hold captions, columns 1 and
    // 3 hold the value next to each caption, with one row per pair of fields.
    const char *const cells[4][4] = {
        {"Lblf_firma", "Lblv_firma", "Lblf_telefon", "Lblv_telefon"},
        {"Lblf_strasse", "Lblv_strasse", "Lblf_telefax", "Lblv_telefax"},
        {"Lblf_ort", "Lblv_ort", "Lblf_handy", "Lblv_handy"},
        {"Lblf_website", "Lblv_website", "Lblf_email", "Lblv_email"},
    };
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            QLayoutItem *item = grid->itemAtPosition(row, column);
            QVERIFY(item && item->widget());
            QCOMPARE(item->widget()->objectName(), QString::fromLatin1(cells[row][column]));
        }
    }
    // Captions are read left column top to bottom, then right column, so the expected list runs
    // Firma to Website and then Telefon to Email.
    QStringList captions;
    for (const char *name : {"Lblf_firma", "Lblf_strasse", "Lblf_ort", "Lblf_website",
                             "Lblf_telefon", "Lblf_telefax", "Lblf_handy", "Lblf_email"})
        captions.append(child<QLabel>(&panel, name)->text());
    QCOMPARE(captions, (QStringList{"Firma:", "Straße:", "Ort:", "Website:", "Telefon:", "Telefax:",
                                    "Handy:", "Email:"}));

    auto *frame = child<QFrame>(&panel, "Frame_image");
    QVERIFY(frame);
    QCOMPARE(frame->frameShape(), QFrame::Box);
    QCOMPARE(frame->frameShadow(), QFrame::Sunken);
    // getItemPosition writes through these pointers. The start values cannot match the expected
    // ones, so the comparison passes only if the frame's position was actually filled in.
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(frame), &row, &column, &rowSpan, &columnSpan);
    // The image frame sits in column 4, to the right of the label grid, and spans all four rows.
    QCOMPARE(QList<int>({row, column, rowSpan, columnSpan}), QList<int>({0, 4, 4, 1}));
    // The image label must be a child of the frame, so hiding the frame also hides the picture.
    QCOMPARE(child<QLabel>(&panel, "Lblv_image")->parentWidget(), frame);
}

void TestWidFirmenDaten::fillsAndOverwritesLabels()
{
    WidFirmenDaten panel;
    panel.setConfig(contactConfig());
    // Server texts are shown as they are, never as markup.
    QCOMPARE(child<QLabel>(&panel, "Lblv_firma")->text(),
             QStringLiteral("Autoteile <Hallberg> & Söhne"));
    QCOMPARE(child<QLabel>(&panel, "Lblv_firma")->textFormat(), Qt::PlainText);
    QCOMPARE(child<QLabel>(&panel, "Lblv_strasse")->text(), QStringLiteral("Werkstraße 12"));
    // Postcode and town share one label, joined by a blank.
    QCOMPARE(child<QLabel>(&panel, "Lblv_ort")->text(), QStringLiteral("34117 Kassel"));
    QCOMPARE(child<QLabel>(&panel, "Lblv_telefon")->text(), QStringLiteral("0561 739 40-0"));
    QCOMPARE(child<QLabel>(&panel, "Lblv_telefax")->text(), QStringLiteral("0561 739 40-99"));
    QCOMPARE(child<QLabel>(&panel, "Lblv_handy")->text(), QStringLiteral("0171 739 40 00"));

    // A default configuration must clear every label set above and not leave the old texts behind.
    panel.setConfig(TavrinConfig());
    for (const char *name : {"Lblv_firma", "Lblv_strasse", "Lblv_telefon", "Lblv_telefax",
                             "Lblv_handy", "Lblv_website", "Lblv_email"})
        QCOMPARE(child<QLabel>(&panel, name)->text(), QString());
    // With empty postcode and town the joining blank remains, so the town label holds a single
    // space.
    QCOMPARE(child<QLabel>(&panel, "Lblv_ort")->text(), QStringLiteral(" "));
}

// Each row gives the raw website and email from the configuration and the exact rich text each
// label must show afterwards.
void TestWidFirmenDaten::links_data()
{
    QTest::addColumn<QString>("website");
    QTest::addColumn<QString>("websiteHtml");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("emailHtml");

    QTest::addRow("without scheme")
        << "www.hallberg.example"
        << "<a href=\"http://www.hallberg.example\">www.hallberg.example</a>"
        << "info@hallberg.example"
        << "<a href=\"mailto:info@hallberg.example\">info@hallberg.example</a>";
    // A scheme already written in lower case is kept as it stands and not added a second time.
    QTest::addRow("with scheme")
        << "https://www.hallberg.example/shop"
        << "<a href=\"https://www.hallberg.example/shop\">https://www.hallberg.example/shop</a>"
        << "mailto:info@hallberg.example"
        << "<a href=\"mailto:info@hallberg.example\">mailto:info@hallberg.example</a>";
    // The link target is the URL form of "http://HTTP://x.example": host "http", empty port.
    QTest::addRow("scheme in capitals gets a second prefix")
        << "HTTP://x.example"
        << "<a href=\"http://http//x.example\">HTTP://x.example</a>"
        << "MAILTO:a@x.example"
        << "<a href=\"mailto:MAILTO:a@x.example\">MAILTO:a@x.example</a>";
    // Empty fields give empty labels with no link markup at all.
    QTest::addRow("empty") << ""
                           << ""
                           << ""
                           << "";
    // Escaping differs between the two parts. In the href, & becomes &amp;, quotes become %22 and
    // the blank in the email becomes %20. In the visible text, & and quotes become HTML entities.
    QTest::addRow("markup in the address")
        << "x.example/?a=1&b=\"2\""
        << "<a href=\"http://x.example/?a=1&amp;b=%222%22\">x.example/?a=1&amp;b=&quot;2&quot;</a>"
        << "a b@x.example"
        << "<a href=\"mailto:a%20b@x.example\">a b@x.example</a>";
}

void TestWidFirmenDaten::links()
{
    QFETCH(QString, website);
    QFETCH(QString, websiteHtml);
    QFETCH(QString, email);
    QFETCH(QString, emailHtml);

    TavrinConfig config;
    config.setWebsite(website);
    config.setEmail(email);
    WidFirmenDaten panel;
    // Only website and email are set, so only those two labels are checked.
    panel.setConfig(config);
    QCOMPARE(child<QLabel>(&panel, "Lblv_website")->text(), websiteHtml);
    QCOMPARE(child<QLabel>(&panel, "Lblv_email")->text(), emailHtml);
}

void TestWidFirmenDaten::clickedLinksOpenOnTheDesktop()
{
    RecordingDesktopOpener desktop;
    WidFirmenDaten panel;
    panel.setConfig(contactConfig());
    // Mouse clicks need a shown and exposed window, so the test waits for exposure before sending
    // events.
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    // The website is clicked before the email, and the recorded list must follow that order. It
    // must hold the prefixed target URLs, not the shown texts.
    for (const char *name : {"Lblv_website", "Lblv_email"}) {
        QLabel *label = child<QLabel>(&panel, name);
        // The link starts at the left edge of the label.
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(4, label->height() / 2));
    }
    QCOMPARE(desktop.openedUrls(),
             (QList<QUrl>{QUrl(QStringLiteral("http://www.hallberg.example")),
                          QUrl(QStringLiteral("mailto:info@hallberg.example"))}));
}

// Each row gives the hex logo, the fallback picture path to set (a null string means none is set),
// and the pixmap size expected in the image label. An invalid size means the frame must be hidden.
void TestWidFirmenDaten::logo_data()
{
    QTest::addColumn<QString>("logo");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QSize>("shown");

    const QString missing = QStringLiteral("/nonexistent/tavrin.png");
    // In each row the height of 100 is kept. 1000 by 100 is cut to width 400, 80 by 50 is scaled
    // up by 2 to 160 by 100, and 300 by 600 is scaled down by 6 to 50 by 100.
    QTest::addRow("wide logo cut to 400") << logoHex(1000, 100) << missing << QSize(400, 100);
    QTest::addRow("low logo enlarged") << logoHex(80, 50) << missing << QSize(160, 100);
    QTest::addRow("high logo reduced") << logoHex(300, 600) << missing << QSize(50, 100);
    // Without a usable logo and with no fallback set, a 100 by 100 picture is shown. A fallback
    // path that does not exist leaves nothing to show.
    QTest::addRow("no logo: the client's picture") << QString() << QString() << QSize(100, 100);
    QTest::addRow("unreadable logo: the client's picture")
        << QStringLiteral("00ZZ") << QString() << QSize(100, 100);
    QTest::addRow("no logo and no picture") << QString() << missing << QSize();
}

void TestWidFirmenDaten::logo()
{
    QFETCH(QString, logo);
    QFETCH(QString, fallback);
    QFETCH(QSize, shown);

    TavrinConfig config;
    config.setLogo(logo);
    WidFirmenDaten panel;
    // A null fallback leaves the panel's default picture in place.
    if (!fallback.isNull())
        panel.setFallbackPicture(fallback);
    // The panel is shown before setConfig, so the visibility checks below reflect what setConfig
    // did to the frame of a visible window.
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.setConfig(config);

    auto *frame = child<QFrame>(&panel, "Frame_image");
    const QPixmap pixmap = child<QLabel>(&panel, "Lblv_image")->pixmap();
    if (!shown.isValid()) {
        QVERIFY(frame->isHidden());
        QVERIFY(pixmap.isNull());
        return;
    }
    QVERIFY(frame->isVisible());
    QCOMPARE(pixmap.size(), shown);
    if (shown.width() == 400) {
        // The left part is kept: nothing of the blue right part remains.
        const QImage image = pixmap.toImage();
        // Pixel 399 is the last of the 400 kept columns, and the source turned blue exactly at
        // 400. Row 50 is mid-height.
        QCOMPARE(QColor(image.pixel(399, 50)), QColor(Qt::red));
    }

    // A later configuration without any picture hides the frame again.
    panel.setFallbackPicture(QStringLiteral("/nonexistent/tavrin.png"));
    // An empty logo plus a fallback that cannot be loaded leaves no picture, as in the last data
    // row.
    panel.setConfig(TavrinConfig());
    QVERIFY(frame->isHidden());
}

void TestWidFirmenDaten::about()
{
    // The opener is created before the dialog so the link activation below is recorded.
    RecordingDesktopOpener desktop;
    QWidget parent;
    // The dialog gets a parent but is never shown, so its properties are checked on the unshown
    // dialog.
    DlgPelkoAbout dialog(&parent);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Über Tavrin pelko"));
    QCOMPARE(dialog.size(), QSize(461, 378));
    QCOMPARE(child<QLabel>(&dialog, "Lblf_kalvus")->text(),
             QStringLiteral("Tavrin pelko\nVersion 1.5"));
    QVERIFY(child<QLabel>(&dialog, "Lblf_kalvus")->wordWrap());
    QLabel *picture = child<QLabel>(&dialog, "PixmapLabel");
    QVERIFY(!picture->pixmap().isNull());
    QCOMPARE(picture->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    QVERIFY(child<QLabel>(&dialog, "Lblf_hinweis")->text().contains(QStringLiteral("Orvanta")));

    QLabel *kontakt = child<QLabel>(&dialog, "Lblf_kontakt");
    const QString html = kontakt->text();
    QVERIFY(html.contains(QStringLiteral("<b>Orvanta Software GmbH</b>")));
    QVERIFY(html.contains(QStringLiteral("href=\"mailto:info@orvanta.example\"")));
    // The signal is emitted directly instead of clicking, so the test does not depend on where the
    // link sits in the label. The emitted URL must reach the opener unchanged.
    emit kontakt->linkActivated(QStringLiteral("https://www.orvanta.example"));
    QCOMPARE(desktop.openedUrls(),
             QList<QUrl>{QUrl(QStringLiteral("https://www.orvanta.example"))});

    // Closing through this button must accept the dialog, not reject it.
    child<QPushButton>(&dialog, "But_schliessen")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

QTEST_MAIN(TestWidFirmenDaten)
#include "tst_widfirmendaten.moc"
