/*
 * A fixed 120 by 260 label that shows an image file scaled to fit with its aspect ratio kept.
 */
#include "WidWizSideImage.h"

#include <QPixmap>

WidWizSideImage::WidWizSideImage(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("Lbl_pixmap"));
    setFixedSize(120, 260);
    setAlignment(Qt::AlignTop | Qt::AlignHCenter);
}

void WidWizSideImage::setImageFile(const QString &file)
{
    const QPixmap pixmap(file);
    if (pixmap.isNull()) {
        // Clearing removes any previously shown image.
        clear();
        return;
    }
    setPixmap(pixmap.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
