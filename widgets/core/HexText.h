#pragma once

#include <QByteArray>
#include <QString>

// Binary data (logos, PDF documents, page pictures) travels in the server's answers as
// hex text: two hex digits per byte, each byte shifted by a fixed offset first.
namespace HexText {

// The offset added (modulo 256) to every byte before it is written as two hex digits.
// Client and server share it.
inline constexpr int ByteOffset = 0x2a;

} // namespace HexText

// Decodes hex text; a lone trailing digit is ignored, a non-hex pair gives an empty array.
QByteArray hexTextToBytes(const QString &text);
// The inverse: upper-case digits, no separators.
QString bytesToHexText(const QByteArray &bytes);
