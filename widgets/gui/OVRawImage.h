#pragma once

#include <QByteArray>
#include <QImage>

class QIODevice;

// Pictures as raw pixels, written at build time and shown at start-up without an image
// decoder: the first picture a program decodes costs tens of milliseconds (the decoder plugins
// are looked up), a raw one a copy of its bytes. The bytes are a header ("OVRAW1", the width,
// the height, the bytes per line and the QImage format, each a 32-bit number in the byte order
// of the machine that wrote them) and the pixel lines; they are read back only on a machine
// of the same byte order, which the build's own are.
namespace OVRawImage {

// The image's pixels in the format it has (RGB32 for a picture without transparency); empty
// for a null image.
QByteArray toBytes(const QImage &image);
// The image written by toBytes(); a null image for bytes of another form, a wrong size or an
// unknown format.
QImage fromBytes(const QByteArray &bytes);
// The same read from an open device (a file): the pixels go straight into the image, without
// a buffer of all the bytes between. A null image where fromBytes() would give one, also when
// the device holds more or fewer bytes.
QImage read(QIODevice *device);

} // namespace OVRawImage
