#include "OVRawImage.h"

#include <cstring>

namespace OVRawImage {

namespace {

constexpr char Magic[] = "OVRAW1";
constexpr qsizetype MagicSize = sizeof(Magic) - 1;
constexpr qsizetype HeaderSize = MagicSize + 4 * qsizetype(sizeof(quint32));

// A picture this program shows; anything larger is no such file.
constexpr quint32 MaxSide = 16384;

void appendNumber(QByteArray &bytes, quint32 number)
{
    bytes.append(reinterpret_cast<const char *>(&number), sizeof(number));
}

quint32 numberAt(const QByteArray &bytes, qsizetype index)
{
    quint32 number = 0;
    std::memcpy(&number, bytes.constData() + MagicSize + index * qsizetype(sizeof(number)),
                sizeof(number));
    return number;
}

} // namespace

QByteArray toBytes(const QImage &image)
{
    if (image.isNull())
        return QByteArray();
    QByteArray bytes(Magic, MagicSize);
    bytes.reserve(HeaderSize + image.sizeInBytes());
    appendNumber(bytes, quint32(image.width()));
    appendNumber(bytes, quint32(image.height()));
    appendNumber(bytes, quint32(image.bytesPerLine()));
    appendNumber(bytes, quint32(image.format()));
    bytes.append(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
    return bytes;
}

QImage fromBytes(const QByteArray &bytes)
{
    if (bytes.size() < HeaderSize || std::memcmp(bytes.constData(), Magic, MagicSize) != 0)
        return QImage();
    const quint32 width = numberAt(bytes, 0);
    const quint32 height = numberAt(bytes, 1);
    const quint32 bytesPerLine = numberAt(bytes, 2);
    const quint32 format = numberAt(bytes, 3);
    if (width == 0 || height == 0 || width > MaxSide || height > MaxSide || format == 0 ||
        format >= quint32(QImage::NImageFormats))
        return QImage();
    const QImage::Format imageFormat = QImage::Format(format);
    const qint64 depth = QImage::toPixelFormat(imageFormat).bitsPerPixel();
    if (qint64(bytesPerLine) * 8 < qint64(width) * depth || bytesPerLine % 4 != 0 ||
        bytes.size() - HeaderSize != qint64(bytesPerLine) * height)
        return QImage();
    // A copy that owns its pixels, so that the bytes may go.
    return QImage(reinterpret_cast<const uchar *>(bytes.constData() + HeaderSize), int(width),
                  int(height), qsizetype(bytesPerLine), imageFormat)
        .copy();
}

} // namespace OVRawImage
