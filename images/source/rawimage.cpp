// Writes a picture as raw pixels (OVRawImage), for the client to show at start-up without an
// image decoder. Run by the build: pelko_raw_image <picture> <raw file>.

#include "OVRawImage.h"

#include <QFile>
#include <QImage>
#include <QSaveFile>

#include <cstdio>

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
    // The form the screen takes without conversion: RGB32 without transparency, else
    // premultiplied ARGB32.
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                          : QImage::Format_RGB32);
    QSaveFile file(QFile::decodeName(argv[2]));
    if (!file.open(QIODevice::WriteOnly) || file.write(OVRawImage::toBytes(image)) < 0 ||
        !file.commit()) {
        std::fprintf(stderr, "pelko_raw_image: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
