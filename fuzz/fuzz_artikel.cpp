// The article answer: the stream reader of one article must give what the DOM reader gives
// for the same text (both through the safe reading path), and the answer list must read.
#include "FuzzCheck.h"
#include "SafeXmlReader.h"
#include "TavrinArtikel.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    artikelAusAntwort(SafeXmlReader::document(text));

    const QDomDocument document = SafeXmlReader::document(text);
    TavrinArtikel streamed;
    const bool streamOk = TavrinArtikel::fromXmlText(text, &streamed);
    fuzzCheck(streamOk == !document.isNull(), "stream and DOM reader accept the same texts", text);
    if (streamOk) {
        const QString fromDom = TavrinArtikel::fromDocument(document).toDocument().toString(1);
        const QString fromStream = streamed.toDocument().toString(1);
        fuzzCheck(fromDom == fromStream, "stream and DOM reader read the same article",
                  text + QLatin1String("\n--- DOM:\n") + fromDom +
                      QLatin1String("\n--- stream:\n") + fromStream);
    }
    return 0;
}
