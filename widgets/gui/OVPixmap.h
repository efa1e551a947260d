#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QString>

// A pixmap built from PNG data as the server sends it (logos, page pictures). Every failure
// gives a null pixmap; callers test isNull() rather than for an error.
class OVPixmap : public QPixmap
{
public:
    OVPixmap() = default;
    // A copy of pixmap.
    explicit OVPixmap(const QPixmap &pixmap);
    // PNG data; an empty array or data that is no readable PNG gives a null pixmap.
    explicit OVPixmap(const QByteArray &png);
    // PNG data in hex text (see hexTextToBytes); a text with a non-hex pair gives a null pixmap.
    explicit OVPixmap(const QString &hexText);
};
