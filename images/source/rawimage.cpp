// Writes a picture as raw pixels (OVRawImage), for the client to show at start-up without an
// image decoder. Run by the build: pelko_raw_image <picture> <raw file>.

#include "OVRawImage.h"

#include <QFile>
#include <QImage>
#include <QSaveFile>

#include <cstdio>

namespace {

bool isOpaque(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return true;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pelko_raw_image <picture> <raw file>\n");
        return 2;
    }
    QImage image(QFile::decodeName(argv[1]));
    if (image.isNull()) {
        std::fprintf(stderr, "pelko_raw_image: cannot read %s\n", argv[1]);
        return 1;
    }
    // The form the screen takes without conversion: RGB32 where every pixel is opaque, else
    // premultiplied ARGB32. A picture with an alpha channel that it does not use would make
    // the splash screen a translucent window, which costs more to show.
    image = image.convertToFormat(isOpaque(image) ? QImage::Format_RGB32
                                                  : QImage::Format_ARGB32_Premultiplied);
    QSaveFile file(QFile::decodeName(argv[2]));
    if (!file.open(QIODevice::WriteOnly) || file.write(OVRawImage::toBytes(image)) < 0 ||
        !file.commit()) {
        std::fprintf(stderr, "pelko_raw_image: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
