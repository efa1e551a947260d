#include "PelkoStyle.h"
#include "TavrinPelko.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QTimer>

namespace {

// The image format plugins this process has loaded, from its memory map.
QStringList loadedImagePlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no memory map)")};
    QStringList plugins;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf("/imageformats/");
        if (at >= 0) {
            const QString plugin = QString::fromLocal8Bit(line.mid(at));
            if (!plugins.contains(plugin))
                plugins.append(plugin);
        }
    }
    return plugins;
}

// The rectangle of the pixels the icon paints, and the colour of its most opaque one.
QRect inkOf(const QImage &image, QColor *strongest)
{
    QRect ink;
    int alpha = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 0)
                continue;
            ink |= QRect(x, y, 1, 1);
            if (pixel.alpha() > alpha) {
                alpha = pixel.alpha();
                *strongest = pixel;
            }
        }
    }
    return ink;
}

// Notes which image plugins were loaded when the watched window was first painted.
class FirstPaintProbe final : public QObject
{
public:
    bool painted = false;
    QStringList pluginsAtFirstPaint;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            pluginsAtFirstPaint = loadedImagePlugins();
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TestPelkoStyle : public QObject
{
    Q_OBJECT

private slots:
    // First: nothing before it may have loaded an image plugin.
    void mainWindowShownWithoutImagePlugins();
    void extensionIconsDrawn_data();
    void extensionIconsDrawn();
    void wrapsTheApplicationsStyle();
};

void TestPelkoStyle::mainWindowShownWithoutImagePlugins()
{
    QVERIFY(loadedImagePlugins().isEmpty());
    QApplication::setStyle(new PelkoStyle);
    {
        TavrinPelko window;
        auto *logOn = window.findChild<QTimer *>(QStringLiteral("anmeldeTimer"));
        QVERIFY(logOn);
        logOn->stop();
        FirstPaintProbe probe;
        window.installEventFilter(&probe);
        window.show();
        QTRY_VERIFY(probe.painted);
        QCOMPARE(probe.pluginsAtFirstPaint, QStringList());
    }

    // The wrapped style's own icon does load them, where this Qt has any: the probe sees them.
    const auto *style = qobject_cast<const QProxyStyle *>(QApplication::style());
    QVERIFY(style);
    const QIcon original =
        style->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    QVERIFY(!original.pixmap(16).isNull());
    if (loadedImagePlugins().isEmpty())
        QSKIP("this Qt has no image format plugins to load");
}

void TestPelkoStyle::extensionIconsDrawn_data()
{
    QTest::addColumn<QStyle::StandardPixmap>("icon");
    QTest::addColumn<bool>("horizontal");
    QTest::addRow("menu bar, tool bar") << QStyle::SP_ToolBarHorizontalExtensionButton << true;
    QTest::addRow("vertical tool bar") << QStyle::SP_ToolBarVerticalExtensionButton << false;
}

void TestPelkoStyle::extensionIconsDrawn()
{
    QFETCH(QStyle::StandardPixmap, icon);
    QFETCH(bool, horizontal);
    PelkoStyle style;
    QStyleOption option;
    option.palette.setColor(QPalette::ButtonText, QColor(200, 0, 0));
    const QImage image = style.standardIcon(icon, &option).pixmap(16).toImage();
    QVERIFY(!image.isNull());
    QColor strongest;
    const QRect ink = inkOf(image, &strongest);
    QVERIFY2(ink.width() >= 6 && ink.height() >= 6, "the chevrons are drawn");
    // Two chevrons side by side, or one above the other.
    QCOMPARE(ink.width() > ink.height(), horizontal);
    QCOMPARE(strongest.red(), 200);
    QCOMPARE(strongest.green(), 0);
}

void TestPelkoStyle::wrapsTheApplicationsStyle()
{
    // A style chosen with -style or QT_STYLE_OVERRIDE stays the one drawn.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setStyle(new PelkoStyle);
    const auto *style = qobject_cast<const QProxyStyle *>(QApplication::style());
    QVERIFY(style);
    QCOMPARE(style->baseStyle()->name().toLower(), QStringLiteral("windows"));
}

QTEST_MAIN(TestPelkoStyle)
#include "tst_pelkostyle.moc"
