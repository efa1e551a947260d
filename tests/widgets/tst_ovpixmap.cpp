/*
 * Checks that OVPixmap turns PNG bytes, hex text of PNG bytes or an existing QPixmap into a
 * picture of the right size, and that other input gives a null pixmap. The PNG inputs are made at
 * run time by pngOfSize, so each expected size is known exactly.
 */
#include "HexText.h"
#include "OVPixmap.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

namespace {

// Encodes a filled image of the given size as PNG into a byte array through an in-memory QBuffer.
QByteArray pngOfSize(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

class TestOVPixmap : public QObject
{
    Q_OBJECT

private slots:
    void fromBytes_data();
    void fromBytes();
    void fromHexText_data();
    void fromHexText();
    void fromPixmap();
};

void TestOVPixmap::fromBytes_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");

    const QByteArray png = pngOfSize(QSize(7, 5));
    QTest::addRow("empty") << QByteArray() << QSize();
    QTest::addRow("no picture") << QByteArray("kein Bild") << QSize();
    QTest::addRow("JPEG is not PNG") << QByteArray("\xff\xd8\xff\xe0", 4) << QSize();
    QTest::addRow("PNG") << png << QSize(7, 5);
}

void TestOVPixmap::fromBytes()
{
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);

    const OVPixmap pixmap(data);
    // An expected QSize() is empty, so those rows require a null pixmap, and the other rows must
    // also match the size.
    QCOMPARE(pixmap.isNull(), size.isEmpty());
    if (!size.isEmpty())
        QCOMPARE(pixmap.size(), size);
}

void TestOVPixmap::fromHexText_data()
{
    QTest::addColumn<QString>("hexText");
    QTest::addColumn<QSize>("size");

    const QString hex = bytesToHexText(pngOfSize(QSize(12, 3)));
    QString badPair = hex;
    // Index 2 is the first character of the second hex pair, so the bytes can no longer be read
    // back.
    badPair[2] = u'x';

    QTest::addRow("empty text") << QString() << QSize();
    QTest::addRow("round trip") << hex << QSize(12, 3);
    // Lower-case digits must read the same as the original text.
    QTest::addRow("lower-case digits") << hex.toLower() << QSize(12, 3);
    QTest::addRow("non-hex second pair") << badPair << QSize();
    QTest::addRow("hex, but no picture") << bytesToHexText("kein Bild") << QSize();
}

void TestOVPixmap::fromHexText()
{
    QFETCH(QString, hexText);
    QFETCH(QSize, size);

    const OVPixmap pixmap(hexText);
    QCOMPARE(pixmap.isNull(), size.isEmpty());
    if (!size.isEmpty())
        QCOMPARE(pixmap.size(), size);
}

void TestOVPixmap::fromPixmap()
{
    QPixmap source(4, 9);
    source.fill(Qt::red);
    const OVPixmap copy(source);
    QCOMPARE(copy.size(), QSize(4, 9));
    QCOMPARE(copy.toImage(), source.toImage());
}

// QPixmap cannot be made without a GUI application, so this test uses QTEST_MAIN and not the
// GUI-less form.
QTEST_MAIN(TestOVPixmap)
#include "tst_ovpixmap.moc"
