// The CSV import's settings text as it comes back from the settings store; settings that
// were read must write and read back unchanged.
#include "CSVImportEinstellungen.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<CSVImportEinstellungen> settings = CSVImportEinstellungen::fromXml(text);
    if (!settings)
        return 0;
    const std::optional<CSVImportEinstellungen> again =
        CSVImportEinstellungen::fromXml(settings->toXml());
    fuzzCheck(again && *again == *settings, "settings do not read back", settings->toXml());
    return 0;
}
