// The record list of an "auftragsliste" answer: the stream reader must give the records the
// DOM reader gives (both through the safe reading path).
#include "AuftragsListe.h"
#include "FuzzCheck.h"
#include "SafeXmlReader.h"

#include <cstddef>
#include <cstdint>

namespace {

// Writes every record of the four lists into one document under a root "alles" and prints it with
// indent 1, so the results of two readers compare as one string; the fixed order (angebote,
// bestellungen, lieferscheine, rechnungen) makes a record filed under the wrong kind show as a
// difference.
QString form(const AuftragsListe &liste)
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("alles"));
    document.appendChild(root);
    // One lambda serves all four record kinds, each passed as a TavrinDatensatz.
    const auto add = [&](const TavrinDatensatz &d) { root.appendChild(d.toDomElement(document)); };
    for (const TavrinAngebot &d : liste.angebote())
        add(d);
    for (const TavrinBestellung &d : liste.bestellungen())
        add(d);
    for (const TavrinLieferschein &d : liste.lieferscheine())
        add(d);
    for (const TavrinRechnung &d : liste.rechnungen())
        add(d);
    return document.toString(1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString fromStream = form(AuftragsListe::fromXmlText(text));
    const QString fromDom = form(AuftragsListe(SafeXmlReader::document(text)));
    // A difference is reported with the input and both forms, so the saved case shows where they
    // part.
    fuzzCheck(fromStream == fromDom, "stream and DOM reader read the same records",
              text + QLatin1String("\n--- DOM:\n") + fromDom + QLatin1String("\n--- stream:\n") +
                  fromStream);
    return 0;
}
