// Draws the client's pictures: the splash screen "tavrinsplash.png" and the logo
// "tavrin.png". Run it with the target folder as argument (the build target
// "pelko_make_images" writes into images/ of the source tree); the results are checked in.

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace {

const QColor ink(0x2c, 0x5b, 0x78);
const QColor inkDark(0x1d, 0x3f, 0x55);
const QColor accent(0xe0, 0x7b, 0x2a);
const QColor paper(0xf6, 0xf9, 0xfb);

// A gear with a ring and an accent hub: the mark of the program.
void drawMark(QPainter &p, const QPointF &centre, qreal radius)
{
    const int teeth = 10;
    const qreal outer = radius;
    const qreal inner = radius * 0.80;
    QPainterPath gear;
    for (int i = 0; i < teeth; ++i) {
        const qreal step = 2 * M_PI / teeth;
        const qreal a = i * step - M_PI / 2;
        // A tooth: flat top, sloped flanks.
        const QList<QPair<qreal, qreal>> outline = {
            {a - step * 0.30, inner}, {a - step * 0.18, outer}, {a + step * 0.18, outer},
            {a + step * 0.30, inner}, {a + step * 0.70, inner},
        };
        for (const auto &[angle, r] : outline) {
            const QPointF point(centre.x() + r * qCos(angle), centre.y() + r * qSin(angle));
            if (gear.elementCount() == 0)
                gear.moveTo(point);
            else
                gear.lineTo(point);
        }
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(centre, radius * 0.52, radius * 0.52);
    gear = gear.subtracted(hole);

    QLinearGradient body(centre.x(), centre.y() - radius, centre.x(), centre.y() + radius);
    body.setColorAt(0, ink.lighter(118));
    body.setColorAt(1, inkDark);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(gear);

    QRadialGradient hub(centre - QPointF(radius * 0.12, radius * 0.12), radius * 0.42);
    hub.setColorAt(0, accent.lighter(125));
    hub.setColorAt(1, accent.darker(110));
    p.setBrush(hub);
    p.drawEllipse(centre, radius * 0.36, radius * 0.36);

    // A white "T" in the hub.
    p.setBrush(Qt::white);
    const qreal bar = radius * 0.09;
    p.drawRect(
        QRectF(centre.x() - radius * 0.20, centre.y() - radius * 0.20, radius * 0.40, bar * 1.2));
    p.drawRect(QRectF(centre.x() - bar / 2, centre.y() - radius * 0.20, bar, radius * 0.42));
}

QImage splashImage()
{
    const QSize size(520, 320);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient background(0, 0, 0, size.height());
    background.setColorAt(0, Qt::white);
    background.setColorAt(1, paper);
    p.fillRect(image.rect(), background);

    // A band across the top with a thin accent line beneath it.
    const int band = 132;
    QLinearGradient bandGradient(0, 0, size.width(), band);
    bandGradient.setColorAt(0, inkDark);
    bandGradient.setColorAt(1, ink);
    p.fillRect(QRect(0, 0, size.width(), band), bandGradient);
    p.fillRect(QRect(0, band, size.width(), 4), accent);

    // Faint rings in the band, echoing the gear.
    p.setPen(QPen(QColor(255, 255, 255, 22), 14));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(size.width() - 70, 30), 120, 120);
    p.drawEllipse(QPointF(size.width() - 70, 30), 70, 70);

    // The mark on a white disc that overlaps the band.
    const QPointF centre(96, band + 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 28));
    p.drawEllipse(centre + QPointF(0, 3), 62, 62);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, 60, 60);
    drawMark(p, centre, 48);

    // The name.
    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(46);
    name.setBold(true);
    p.setFont(name);
    p.setPen(Qt::white);
    const QRect nameRect(176, 44, 330, 60);
    p.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tavrin"));
    const int nameWidth = QFontMetrics(name).horizontalAdvance(QStringLiteral("Tavrin "));
    QFont second(name);
    second.setBold(false);
    second.setWeight(QFont::Light);
    p.setFont(second);
    p.setPen(QColor(0xfc, 0xd9, 0xb8));
    p.drawText(nameRect.adjusted(nameWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("pelko"));

    // A quiet rule above the area where the program writes its version lines.
    p.setPen(QPen(QColor(0x2c, 0x5b, 0x78, 40), 1));
    p.drawLine(QPointF(40, size.height() - 78), QPointF(size.width() - 40, size.height() - 78));

    p.end();
    return image;
}

QImage logoImage()
{
    const QSize size(128, 128);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawMark(p, QPointF(64, 64), 60);
    p.end();
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        qWarning() << "usage: pelko_make_images <folder>";
        return 2;
    }
    const QDir folder(arguments.at(1));
    const bool ok = splashImage().save(folder.filePath(QStringLiteral("tavrinsplash.png"))) &&
                    logoImage().save(folder.filePath(QStringLiteral("tavrin.png")));
    if (!ok)
        qWarning() << "could not write the pictures into" << folder.absolutePath();
    return ok ? 0 : 1;
}
