// The text readings of quantities, prices and percentages, and the date and time texts of the
// protocol. A date that was read must be written and read back unchanged.
#include "DateTexts.h"
#include "FuzzCheck.h"
#include "Menge.h"
#include "Preis.h"
#include "Prozent.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const Menge menge = Menge::fromText(text);
    menge.toText(Menge::ShortSymbol);
    menge.toHundredths();
    (menge * 3.0).toText(Menge::LongName);
    (menge % Menge::fromText(text.right(3))).toText(Menge::ShortSymbol);
    Menge::fromHundredths(text).toText(Menge::ShortSymbol);

    const Preis preis = Preis::fromText(text);
    preis.toText();
    preis.toHundredths();
    Preis::fromHundredths(text).toText();

    const Prozent prozent = Prozent::fromText(text);
    prozent.toText();
    Prozent::fromHundredths(text).toHundredths();

    const QDate date = dateFromText(text);
    if (date.isValid()) {
        fuzzCheck(dateFromText(dateToIsoText(date)) == date, "an ISO date text reads back",
                  text + QLatin1String(" -> ") + dateToIsoText(date));
        fuzzCheck(dateFromText(dateToText(date)) == date, "a date text reads back",
                  text + QLatin1String(" -> ") + dateToText(date));
    }
    timeFromText(text);
    dateTimeFromText(text);
    return 0;
}
