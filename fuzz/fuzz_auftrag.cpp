// The order request as the shop server reads it: any input is either refused with a reason
// or read into a request that, written and read again, stays the same.
#include "Auftrag.h"
#include "FuzzCheck.h"
#include "SafeXmlReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QString fehler;
    const std::optional<Auftrag> auftrag =
        Auftrag::fromDocument(SafeXmlReader::document(text), &fehler);
    if (!auftrag) {
        fuzzCheck(!fehler.isEmpty(), "a refused request names its reason", text);
        return 0;
    }
    const QString geschrieben = auftrag->toDocument().toString(1);
    const std::optional<Auftrag> wieder =
        Auftrag::fromDocument(SafeXmlReader::document(geschrieben), &fehler);
    fuzzCheck(wieder.has_value(), "a written request is read again", geschrieben);
    fuzzCheck(wieder->toDocument().toString(1) == geschrieben,
              "the request survives its round trip",
              text + QLatin1String("\n--- written:\n") + geschrieben);
    return 0;
}
