#include "OVPixmap.h"

#include "HexText.h"

OVPixmap::OVPixmap(const QPixmap &pixmap)
    : QPixmap(pixmap)
{
}

OVPixmap::OVPixmap(const QByteArray &png)
{
    // An empty array is no picture; no image reader needs to look at it.
    if (!png.isEmpty())
        loadFromData(png, "PNG");
}

OVPixmap::OVPixmap(const QString &hexText)
    : OVPixmap(hexTextToBytes(hexText))
{
}
