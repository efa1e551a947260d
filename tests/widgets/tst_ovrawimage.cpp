/*
 * Checks OVRawImage's own byte format: a 22-byte header whose numbers give width, height, bytes
 * per line and image format, followed by the raw lines. Images written by toBytes must read back
 * pixel for pixel and in the same format, both from a byte array through fromBytes and from a
 * device through read. Hand-made variants of the header and line data check that lines wider than
 * needed are read, while wrong lengths or header numbers give a null image.
 */
#include "OVRawImage.h"

#include <QBuffer>
#include <QPainter>
#include <QTest>

namespace {

// Draws a translucent antialiased ellipse on a transparent background, so the lines hold varied,
// partly transparent pixels; for RGB888 the 37 pixels take 111 bytes and QImage pads each line to
// 112.
QImage picture(QImage::Format format)
{
    // An odd width, so that lines carry padding in formats of fewer than four bytes a pixel.
    QImage image(37, 11, format);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x2c, 0x5b, 0x78, 200));
    painter.drawEllipse(QRect(2, 1, 30, 9));
    painter.end();
    return image;
}

// What OVRawImage::read() makes of the bytes, read from a file-like device.
QImage readFromDevice(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return OVRawImage::read(&buffer);
}

// The image's bytes as another writer may have stored them: each line followed by padding.
QByteArray withWiderLines(const QImage &image, int padding)
{
    // Keeps only the 22-byte header from toBytes and overwrites its bytes-per-line number at
    // offset 14, copied in the machine's byte order; for the RGB888 picture with padding 8 that is
    // 112 + 8 = 120.
    QByteArray bytes = OVRawImage::toBytes(image).left(22);
    const quint32 bytesPerLine = quint32(image.bytesPerLine() + padding);
    bytes.replace(14, 4, reinterpret_cast<const char *>(&bytesPerLine), 4);
    // Appends each line's real bytes and then the filler, so 11 lines give 22 + 11 × 120 = 1342
    // bytes, and the reader must skip the filler to rebuild the image.
    for (int y = 0; y < image.height(); ++y) {
        bytes.append(reinterpret_cast<const char *>(image.constScanLine(y)), image.bytesPerLine());
        bytes.append(padding, '\xee');
    }
    return bytes;
}

} // namespace

class TestOVRawImage : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void widerLinesAreRead();
    void otherBytesGiveNoImage_data();
    void otherBytesGiveNoImage();
};

void TestOVRawImage::roundTrip_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addRow("RGB32") << picture(QImage::Format_RGB32);
    QTest::addRow("premultiplied ARGB32") << picture(QImage::Format_ARGB32_Premultiplied);
    // The 3-byte pixels leave one padding byte at the end of every 37-pixel line.
    QTest::addRow("RGB888, padded lines") << picture(QImage::Format_RGB888);
}

void TestOVRawImage::roundTrip()
{
    QFETCH(QImage, image);
    const QByteArray bytes = OVRawImage::toBytes(image);
    const QImage read = OVRawImage::fromBytes(bytes);
    // Format and pixels are both checked, once for fromBytes and once for read on the same bytes.
    QCOMPARE(read.format(), image.format());
    QCOMPARE(read, image);
    const QImage fromDevice = readFromDevice(bytes);
    QCOMPARE(fromDevice.format(), image.format());
    QCOMPARE(fromDevice, image);
}

void TestOVRawImage::widerLinesAreRead()
{
    const QImage image = picture(QImage::Format_RGB888);
    const QByteArray bytes = withWiderLines(image, 8);
    QCOMPARE(OVRawImage::fromBytes(bytes), image);
    QCOMPARE(readFromDevice(bytes), image);
}

void TestOVRawImage::otherBytesGiveNoImage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = OVRawImage::toBytes(picture(QImage::Format_RGB32));
    // The header's numbers: width at 6, height at 10, bytes per line at 14, format at 18.
    const auto withNumber = [&good](int at, quint32 number) {
        QByteArray bytes = good;
        bytes.replace(at, 4, reinterpret_cast<const char *>(&number), 4);
        return bytes;
    };
    QTest::addRow("empty") << QByteArray();
    // Eight PNG signature bytes replace the start of otherwise valid toBytes output, and the
    // result must not be taken as an image.
    QTest::addRow("a PNG") << QByteArray("\x89PNG\r\n\x1a\n", 8) + good.mid(8);
    QTest::addRow("header only") << good.left(22);
    // The pixel data must be exactly height times bytes per line long, so one byte missing and one
    // byte extra are both refused.
    QTest::addRow("one byte short") << good.chopped(1);
    QTest::addRow("one byte more") << good + 'x';
    // With 4 bytes of padding each RGB32 line is 148 + 4 = 152 bytes, so dropping the last byte
    // only cuts the final line's padding, and even that is refused.
    QTest::addRow("wider lines, one byte short")
        << withWiderLines(picture(QImage::Format_RGB32), 4).chopped(1);
    QTest::addRow("zero width") << withNumber(6, 0);
    // A height far larger than the data holds gives no image.
    QTest::addRow("huge height") << withNumber(10, 0x7fffffff);
    // Four bytes per line cannot hold 37 RGB32 pixels, which need 148.
    QTest::addRow("lines shorter than the pixels") << withNumber(14, 4);
    QTest::addRow("invalid format") << withNumber(18, 0);
    QTest::addRow("unknown format") << withNumber(18, 1000);
}

void TestOVRawImage::otherBytesGiveNoImage()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(OVRawImage::fromBytes(bytes).isNull());
    QVERIFY(readFromDevice(bytes).isNull());
}

QTEST_GUILESS_MAIN(TestOVRawImage)
#include "tst_ovrawimage.moc"
