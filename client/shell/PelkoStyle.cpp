/*
 * Supplies the application's style: a proxy around a fresh instance of the current style. It draws
 * its own double-chevron icon for the horizontal and vertical tool bar extension buttons and
 * passes every other standard icon through unchanged.
 */
#include "PelkoStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>
#include <QWidget>

namespace {

// Two chevrons pointing right (or down), in the colour of button texts.
QIcon extensionIcon(Qt::Orientation orientation, const QColor &colour)
{
    constexpr int side = 16;
    // The icon is drawn in 16 logical units on a pixmap scaled by the screen ratio, so at ratio 2
    // the pixmap has 32 × 32 pixels and stays sharp.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const qreal along : {4.0, 9.0}) {
        QPolygonF chevron{QPointF(along, 4.5), QPointF(along + 3.5, 8.0), QPointF(along, 11.5)};
        // Transposing swaps x and y, so the right-pointing chevrons at x 4 and 9 become
        // down-pointing ones at y 4 and 9.
        if (orientation == Qt::Vertical) {
            for (QPointF &point : chevron)
                point = point.transposed();
        }
        painter.drawPolyline(chevron);
    }
    painter.end();
    return QIcon(pixmap);
}

} // namespace

PelkoStyle::PelkoStyle()
    : QProxyStyle(QApplication::style()->name())
{
}

QIcon PelkoStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                               const QWidget *widget) const
{
    if (standardIcon == SP_ToolBarHorizontalExtensionButton ||
        standardIcon == SP_ToolBarVerticalExtensionButton) {
        // The palette of the option, else of the widget, else of the application.
        const QPalette palette =
            option ? option->palette : (widget ? widget->palette() : QApplication::palette());
        return extensionIcon(standardIcon == SP_ToolBarHorizontalExtensionButton ? Qt::Horizontal
                                                                                 : Qt::Vertical,
                             palette.color(QPalette::ButtonText));
    }
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}
