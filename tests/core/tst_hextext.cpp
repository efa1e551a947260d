#include "HexText.h"

#include <QTest>

// The hex text form in which logos, PDF documents and page pictures travel.
class TestHexText : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void encode();
    void roundTrip();
};

namespace {

// Bytes 0x00, 0x7F and 0xFF, each shifted by the protocol offset 0x2A.
const QByteArray ThreeBytes("\x00\x7f\xff", 3);

} // namespace

void TestHexText::decode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::addRow("three pairs") << "2AA929" << ThreeBytes;
    QTest::addRow("lone trailing digit is ignored") << "2AA9291" << ThreeBytes;
    QTest::addRow("lower case") << "2aa929" << ThreeBytes;
    QTest::addRow("mixed case") << "2aA929" << ThreeBytes;
    QTest::addRow("non-hex second pair") << "2AG929" << QByteArray();
    QTest::addRow("sign in a pair") << "2A+929" << QByteArray();
    QTest::addRow("blank in a pair") << "2A 929" << QByteArray();
    QTest::addRow("non-Latin digit") << QString::fromUtf8("2A\u0663929") << QByteArray();
    QTest::addRow("empty") << "" << QByteArray();
    QTest::addRow("one digit") << "2" << QByteArray();
}

void TestHexText::decode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(hexTextToBytes(text), bytes);
}

void TestHexText::encode()
{
    // The offset is shared with every shop server; changing it breaks the wire form.
    QCOMPARE(HexText::ByteOffset, 0x2a);
    QCOMPARE(bytesToHexText(ThreeBytes), QStringLiteral("2AA929"));
    QCOMPARE(bytesToHexText(QByteArray()), QString());
}

void TestHexText::roundTrip()
{
    QByteArray every;
    for (int i = 0; i < 256; ++i)
        every.append(static_cast<char>(i));
    const QString text = bytesToHexText(every);
    QCOMPARE(text.size(), 512);
    QCOMPARE(hexTextToBytes(text), every);
    QCOMPARE(hexTextToBytes(text.toLower()), every);
}

QTEST_GUILESS_MAIN(TestHexText)
#include "tst_hextext.moc"
