/*
 * Builds the "auftragsliste" answer to a records query in two phases. beantworten() first checks
 * the root element and the limits on entries and print output. It then collects each entry's
 * records, plus the customer name when something is printed, inside one m_store.lesen() call.
 * Afterwards it lays out the print output with BelegDruck and turns each record into an element
 * via element(), which adds the unit weights.
 */
#include "RecordQueryHandler.h"

#include "AuftragsAnfragen.h"
#include "BelegDruck.h"
#include "HexText.h"
#include "RecordStore.h"
#include "TavrinMessage.h"

#include <QCoreApplication>
#include <QDomElement>

#include <algorithm>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("RecordQueryHandler", text);
}

} // namespace

RecordQueryHandler::RecordQueryHandler(RecordStore &store, Haendler haendler)
    : m_store(store)
    , m_haendler(std::move(haendler))
{
}

ShopAnswer RecordQueryHandler::operator()(const ShopRequest &request) const
{
    return beantworten(request.kundennummer, request.content);
}

QDomElement RecordQueryHandler::element(const TavrinDatensatz &datensatz, QDomDocument &document)
{
    QDomElement element = datensatz.toDomElement(document);
    // nr pairs each "position" element with the record's position of the same index; surplus
    // elements get no weight.
    int nr = 0;
    for (QDomElement p = element.firstChildElement(QStringLiteral("position")); !p.isNull();
         p = p.nextSiblingElement(QStringLiteral("position"))) {
        if (nr < datensatz.anzahlPositionen())
            p.setAttribute(QStringLiteral("einzelgewicht"),
                           datensatz.position(nr).einzelgewicht.toHundredths());
        ++nr;
    }
    return element;
}

ShopAnswer RecordQueryHandler::beantworten(int kundennummer, const QDomDocument &content) const
{
    ShopAnswer answer;
    const QDomElement root = content.documentElement();
    // The root name is compared case-insensitively.
    if (root.isNull() || root.tagName().toLower() != QLatin1String("auftragsanfragen")) {
        answer.error = tr("Die Auftragsanfrage enthält kein Element „auftragsanfragen“.");
        return answer;
    }
    int anzahl = 0;
    // Counts the direct children before parsing, so a request with 101 entries is refused without
    // being parsed.
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (++anzahl > MaxEintraege) {
            answer.error = tr("Die Auftragsanfrage enthält zu viele Einträge (höchstens %1).")
                               .arg(MaxEintraege);
            return answer;
        }
    }

    const AuftragsAnfragen anfragen = AuftragsAnfragen::fromDocument(content);
    const auto gedruckt = [](const AuftragsAnfragen::Eintrag &eintrag) {
        // Only a single-record entry (id above 0) with a print format counts, so five such entries
        // exceed MaxDrucke and are refused.
        return eintrag.id > 0 && eintrag.druckausgabe != AuftragsAnfragen::KeineDruckausgabe;
    };
    if (std::count_if(anfragen.eintraege().cbegin(), anfragen.eintraege().cend(), gedruckt) >
        MaxDrucke) {
        answer.error = tr("Die Auftragsanfrage verlangt zu viele Druckausgaben (höchstens %1).")
                           .arg(MaxDrucke);
        return answer;
    }
    answer.content = createXmlDocument(QStringLiteral("auftragsliste"));
    QDomElement liste = answer.content.documentElement();
    struct Antwort
    {
        AuftragsAnfragen::Eintrag eintrag;
        std::vector<std::unique_ptr<TavrinDatensatz>> datensaetze;
        bool drucken = false;
    };
    std::vector<Antwort> antworten;
    QString kundenname;
    m_store.lesen([&] {
        for (const AuftragsAnfragen::Eintrag &eintrag : anfragen.eintraege()) {
            const bool drucken = gedruckt(eintrag);
            // A printed record needs its positions even when the answer leaves them out.
            antworten.push_back({eintrag,
                                 m_store.datensaetze(kundennummer, eintrag.typ, eintrag.id,
                                                     eintrag.positionen || drucken),
                                 drucken});
            // The customer name is looked up once, for the first printed entry. Because
            // kundenname() returns "" rather than a null string for an unknown customer, isNull()
            // afterwards also tells whether anything is printed.
            if (drucken && kundenname.isNull())
                kundenname = m_store.kundenname(kundennummer);
        }
        return true;
    });

    // Laid out after the read transaction, which need not wait for the painting.
    TavrinConfig haendler;
    // The dealer configuration is fetched only when a dealer function exists and at least one
    // record is printed; otherwise the default TavrinConfig is used.
    if (m_haendler && !kundenname.isNull())
        haendler = m_haendler();
    for (Antwort &antwort : antworten) {
        for (const auto &datensatz : antwort.datensaetze) {
            if (antwort.drucken) {
                const BelegDruck druck(haendler, kundenname, *datensatz);
                // PDF output is sent as hex text of the PDF bytes; any other format is sent as the
                // page pictures text.
                datensatz->setDruckausgabe(antwort.eintrag.druckausgabe == AuftragsAnfragen::Pdf
                                               ? bytesToHexText(druck.pdf())
                                               : druck.seitenbilderText());
            }
            QDomElement e = element(*datensatz, answer.content);
            // Positions that were loaded only for printing are stripped from the element again,
            // after the print has been made from them.
            if (!antwort.eintrag.positionen) {
                while (!e.firstChildElement(QStringLiteral("position")).isNull())
                    e.removeChild(e.firstChildElement(QStringLiteral("position")));
            }
            liste.appendChild(e);
        }
    }
    return answer;
}
