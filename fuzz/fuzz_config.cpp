// The configuration record from the content document of a "config" answer.
#include "SafeXmlReader.h"
#include "TavrinConfig.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const TavrinConfig config(SafeXmlReader::document(text));
    // Writing and reading again exercises every value that was read.
    TavrinConfig again(config.toDocument());
    return 0;
}
