/*
 * Converts between bytes and the server's hex text. Encoding adds HexText::ByteOffset to each byte
 * and decoding subtracts it, both modulo 256.
 */
#include "HexText.h"

namespace {

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

QByteArray hexTextToBytes(const QString &text)
{
    // Integer division drops a lone last digit, e.g. five digits give two bytes.
    const qsizetype count = text.size() / 2;
    QByteArray bytes(count, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i) {
        const int high = hexDigitValue(text.at(2 * i));
        const int low = hexDigitValue(text.at(2 * i + 1));
        // A single bad pair discards everything decoded so far.
        if (high < 0 || low < 0)
            return QByteArray();
        // Example: the pair "2A" is 42, and 42 − 0x2a gives byte 0; the pair "00" wraps to (0 −
        // 42) & 0xff = 214.
        bytes[i] = static_cast<char>((high * 16 + low - HexText::ByteOffset) & 0xff);
    }
    return bytes;
}

QString bytesToHexText(const QByteArray &bytes)
{
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    QString text(bytes.size() * 2, Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes) {
        // The cast to unsigned char keeps bytes above 127 from turning negative before the offset
        // and the shifts.
        const int shifted = (static_cast<unsigned char>(byte) + HexText::ByteOffset) & 0xff;
        *out++ = QChar(digits[shifted >> 4]);
        *out++ = QChar(digits[shifted & 0x0f]);
    }
    return text;
}
