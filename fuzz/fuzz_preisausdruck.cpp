// Price expressions as typed into a price cell, plain and relative to a price shown.
#include "FuzzCheck.h"
#include "PreisAusdruck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    PreisAusdruck ausdruck(input);
    const Preis preis = ausdruck.value();
    fuzzCheck(preis.isValid(), "an expression always gives a valid price", input);
    ausdruck.isInRange();
    preis.toText();
    PreisAusdruck relativ(PreisAusdruck::expressionFor(QStringLiteral("10,00"), input));
    relativ.value().toText();
    return 0;
}
