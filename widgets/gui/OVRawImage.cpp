/*
 * Turns an image into one byte block and back. toBytes() writes the magic, four native-order
 * 32-bit numbers and the pixel bytes. fromBytes() wraps the bytes in a read-only QBuffer and hands
 * it to read(). read() checks the header, compares the remaining size on a random-access device
 * before allocating, fills the image directly or line by line, and refuses trailing bytes.
 */
#include "OVRawImage.h"

#include <QBuffer>

#include <cstring>

namespace OVRawImage {

namespace {

constexpr char Magic[] = "OVRAW1";
// Without the terminating null: 6 bytes. That makes HeaderSize 6 + 4 × 4 = 22.
constexpr qsizetype MagicSize = sizeof(Magic) - 1;
constexpr qsizetype HeaderSize = MagicSize + 4 * qsizetype(sizeof(quint32));

// A picture this program shows; anything larger is no such file.
constexpr quint32 MaxSide = 16384;

void appendNumber(QByteArray &bytes, quint32 number)
{
    // The number is copied as it lies in memory, so the byte order is the writing machine's.
    bytes.append(reinterpret_cast<const char *>(&number), sizeof(number));
}

quint32 numberAt(const char *header, qsizetype index)
{
    quint32 number = 0;
    // The fields start at offset 6 and may be unaligned, so they are copied rather than
    // dereferenced; index 0 to 3 is width, height, bytes per line, format.
    std::memcpy(&number, header + MagicSize + index * qsizetype(sizeof(number)), sizeof(number));
    return number;
}

struct Header
{
    int width = 0;
    int height = 0;
    qsizetype bytesPerLine = 0;
    QImage::Format format = QImage::Format_Invalid;

    bool isValid() const { return format != QImage::Format_Invalid; }
    // 64-bit product: up to 16384 lines of up to 2^32 bytes overflow 32 bits.
    qint64 pixelBytes() const { return qint64(bytesPerLine) * height; }
};

// The header in the given HeaderSize bytes; invalid for another form or impossible numbers.
Header readHeader(const char *bytes)
{
    if (std::memcmp(bytes, Magic, MagicSize) != 0)
        return {};
    const quint32 width = numberAt(bytes, 0);
    const quint32 height = numberAt(bytes, 1);
    const quint32 bytesPerLine = numberAt(bytes, 2);
    const quint32 format = numberAt(bytes, 3);
    // Format 0 is Format_Invalid, and NImageFormats bounds the enum.
    if (width == 0 || height == 0 || width > MaxSide || height > MaxSide || format == 0 ||
        format >= quint32(QImage::NImageFormats))
        return {};
    const QImage::Format imageFormat = QImage::Format(format);
    const qint64 depth = QImage::toPixelFormat(imageFormat).bitsPerPixel();
    // A line must hold every pixel and be 4-byte aligned: width 3 in RGB32 needs at least 96 bits,
    // i.e. 12 bytes.
    if (qint64(bytesPerLine) * 8 < qint64(width) * depth || bytesPerLine % 4 != 0)
        return {};
    return {int(width), int(height), qsizetype(bytesPerLine), imageFormat};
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
    // The buffer shares the bytes; the image gets a copy of the pixels either way.
    QByteArray shared = bytes;
    QBuffer buffer(&shared);
    buffer.open(QIODevice::ReadOnly);
    return read(&buffer);
}

QImage read(QIODevice *device)
{
    char headerBytes[HeaderSize];
    if (!device || device->read(headerBytes, HeaderSize) != HeaderSize)
        return QImage();
    const Header header = readHeader(headerBytes);
    // A file tells its size before anything is allocated for it.
    if (!header.isValid() ||
        (!device->isSequential() && device->size() - device->pos() != header.pixelBytes()))
        return QImage();
    QImage image(header.width, header.height, header.format);
    if (image.isNull())
        return QImage();
    // Same stride as this machine's image: one read straight into the pixels.
    if (image.bytesPerLine() == header.bytesPerLine) {
        if (device->read(reinterpret_cast<char *>(image.bits()), header.pixelBytes()) !=
            header.pixelBytes())
            return QImage();
    } else {
        // Lines padded otherwise than this machine's images: line by line, the padding skipped.
        const qsizetype used = qMin(image.bytesPerLine(), header.bytesPerLine);
        QByteArray line(header.bytesPerLine, Qt::Uninitialized);
        for (int y = 0; y < header.height; ++y) {
            if (device->read(line.data(), line.size()) != line.size())
                return QImage();
            std::memcpy(image.scanLine(y), line.constData(), used);
        }
    }
    char more = 0;
    // Any further byte makes the whole read fail; for a sequential device this is the only check
    // against extra data.
    if (device->read(&more, 1) != 0)
        return QImage();
    return image;
}

} // namespace OVRawImage
