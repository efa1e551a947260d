// The parts-catalogue cart in both layouts (the long one is chosen by the file name).
#include "FuzzFile.h"
#include "TecDocWarenkorb.h"

#include <QFile>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &name : {QStringLiteral("warenkorb.txt"), QStringLiteral("KORB3.TXT")}) {
        const QString path = fuzzFile(name, bytes);
        TecDocWarenkorb cart(path);
        for (const TecDocWarenkorb::Eintrag &entry : cart.eintraege())
            (void)entry;
        QFile::remove(path);
    }
    return 0;
}
