/*
 * Carries out the three record-changing requests and extracts the target log-on of a move. Each
 * handler first parses its request element and rejects unsupported input, then runs its checks and
 * changes inside one m_store.schreiben() call. A record that is missing, inactive or owned by
 * someone else is reported through the same unbekannt() text. konvertieren() copies an offer into
 * a new order, optionally appends a delivery fee, stores the order and reads it back for the
 * answer.
 */
#include "RecordActionHandler.h"

#include "AuftragsDeaktivierung.h"
#include "AuftragsKonvertierung.h"
#include "AuftragsKundenWechsel.h"
#include "OrderRequestHandler.h"
#include "RecordQueryHandler.h"
#include "RecordStore.h"
#include "TavrinBestellung.h"
#include "TavrinConfig.h"
#include "TavrinMessage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDomElement>

#include <utility>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("RecordActionHandler", text);
}

ShopAnswer fehler(const QString &text)
{
    ShopAnswer answer;
    answer.error = text;
    return answer;
}

// Sounds the same for a record that does not exist and one of another customer, so that
// nobody learns which ids others hold.
QString unbekannt()
{
    return tr("Der Beleg wurde nicht gefunden.");
}

} // namespace

RecordActionHandler::RecordActionHandler(RecordStore &store, Haendler haendler)
    : m_store(store)
    , m_haendler(std::move(haendler))
{
}

ShopAnswer RecordActionHandler::konvertieren(const ShopRequest &request) const
{
    const AuftragsKonvertierung k = AuftragsKonvertierung::fromDocument(request.content);
    if (k.isNull())
        return fehler(tr("Die Anfrage enthält kein Element „auftragskonvertierung“."));
    if (k.quelltyp() != TavrinDatensatz::Angebot || k.zieltyp() != TavrinDatensatz::Bestellung)
        return fehler(tr("Nur ein Angebot kann bestellt werden."));

    // The dealer configuration is fetched only when a fee was chosen; a negative zustellgebuehrId
    // means no fee.
    const TavrinConfig config = k.zustellgebuehrId() >= 0 ? m_haendler() : TavrinConfig();

    ShopAnswer answer;
    int neueId = -1;
    const bool ok = m_store.schreiben([&] {
        const auto angebote = m_store.datensaetze(request.kundennummer, TavrinDatensatz::Angebot,
                                                  k.datensatzId(), true);
        // An id of 0 or less would match every active offer of the customer, so the code requires
        // both a positive id and exactly one match.
        if (k.datensatzId() <= 0 || angebote.size() != 1) {
            answer.error = unbekannt();
            return false;
        }
        // The order starts as a copy of the offer, then gets its own id, owner, time and document
        // number.
        TavrinBestellung bestellung(*angebote.front());
        const int id = m_store.naechsteId(TavrinDatensatz::Bestellung);
        bestellung.setId(id);
        bestellung.setKundennummer(request.kundennummer);
        const QDateTime jetzt = QDateTime::currentDateTime();
        // Drops the milliseconds, keeping the time to whole seconds.
        bestellung.setDatumzeit(
            QDateTime(jetzt.date(),
                      QTime(jetzt.time().hour(), jetzt.time().minute(), jetzt.time().second())));
        // Id 42 gives "B-<year>-00042": the id is padded with zeros to five digits.
        bestellung.setBelegnummer(
            QStringLiteral("B-%1-%2").arg(jetzt.date().year()).arg(id, 5, 10, QLatin1Char('0')));
        // The processing time, staff member and print output of the offer are cleared, so the
        // order starts unprocessed.
        bestellung.setInBearbeitungSeit(QDateTime());
        bestellung.setMitarbeiter(QString());
        bestellung.setDruckausgabe(QString());
        // The remark and orderer name from the request replace the offer's values only when they
        // are given.
        if (!k.bemerkung().isEmpty())
            bestellung.setBemerkung(k.bemerkung());
        if (!k.bestellername().isEmpty())
            bestellung.setBestellername(k.bestellername());
        if (k.zustellgebuehrId() >= 0) {
            if (!OrderRequestHandler::zustellgebuehrAnfuegen(
                    bestellung, config, k.zustellgebuehrId(), bestellung.gesamtgewicht())) {
                answer.error = tr("Die gewählte Zustellgebühr gibt es nicht.");
                return false;
            }
            // The offer's totals stand; the fee adds its own line's amounts.
            const int gebuehr = bestellung.anzahlPositionen() - 1;
            bestellung.setEndpreisNetto(
                bestellung.endpreisNetto() +
                OrderRequestHandler::aufCent(bestellung.nettoGesamt(gebuehr)));
            bestellung.setEndpreisBrutto(
                bestellung.endpreisBrutto() +
                OrderRequestHandler::aufCent(bestellung.bruttoGesamt(gebuehr)));
        }
        neueId = m_store.speichern(bestellung, request.kundennummer);
        // A non-positive id from speichern() counts as a failed write.
        return neueId > 0;
    });
    // A specific message set inside the transaction takes precedence over the generic failure
    // text.
    if (!answer.error.isEmpty())
        return answer;
    if (!ok)
        return fehler(tr("Das Angebot konnte nicht bestellt werden."));

    answer.content = createXmlDocument(QStringLiteral("auftragsliste"));
    // Reads the new order back with its positions, in the same element form that a query answer
    // uses.
    m_store.lesen([&] {
        for (const auto &d :
             m_store.datensaetze(request.kundennummer, TavrinDatensatz::Bestellung, neueId, true))
            answer.content.documentElement().appendChild(
                RecordQueryHandler::element(*d, answer.content));
        return true;
    });
    return answer;
}

ShopAnswer RecordActionHandler::deaktivieren(const ShopRequest &request) const
{
    const AuftragsDeaktivierung d = AuftragsDeaktivierung::fromDocument(request.content);
    if (d.isNull())
        return fehler(tr("Die Anfrage enthält kein Element „auftragsdeaktivierung“."));
    QString error;
    m_store.schreiben([&] {
        // Only offers can be deactivated. The owner check comes before the change, and an unknown,
        // foreign or already inactive offer all give unbekannt(), since kundennummer() returns -1
        // for inactive records.
        if (d.auftragsId() <= 0 ||
            m_store.kundennummer(TavrinDatensatz::Angebot, d.auftragsId()) !=
                request.kundennummer ||
            !m_store.deaktivieren(TavrinDatensatz::Angebot, d.auftragsId())) {
            error = unbekannt();
            return false;
        }
        return true;
    });
    // On success the answer carries neither an error nor content.
    ShopAnswer answer;
    answer.error = error;
    return answer;
}

ShopAnswer RecordActionHandler::kundeWechseln(const ShopRequest &request) const
{
    const AuftragsKundenWechsel w = AuftragsKundenWechsel::fromDocument(request.content);
    if (w.isNull())
        return fehler(tr("Die Anfrage enthält kein Element „auftragskundenwechsel“."));
    if (w.datensatztyp() < 0)
        return fehler(tr("Diese Belegart kann nicht verschoben werden."));
    // A move to the requester's own number is refused before any transaction starts.
    if (w.zielKundennummer() == request.kundennummer)
        return fehler(tr("Der Beleg gehört bereits zu dieser Kundennummer."));
    QString error;
    m_store.schreiben([&] {
        if (w.datensatzId() <= 0 ||
            m_store.kundennummer(w.datensatztyp(), w.datensatzId()) != request.kundennummer ||
            !m_store.kundeWechseln(w.datensatztyp(), w.datensatzId(), w.zielKundennummer())) {
            error = unbekannt();
            return false;
        }
        return true;
    });
    ShopAnswer answer;
    answer.error = error;
    return answer;
}

bool RecordActionHandler::zielAnmeldung(const QDomDocument &content, int *kundennummer,
                                        QString *passwort)
{
    // Parses the same element as kundeWechseln() but reads only the target customer number and
    // password.
    const AuftragsKundenWechsel w = AuftragsKundenWechsel::fromDocument(content);
    if (w.isNull())
        return false;
    *kundennummer = w.zielKundennummer();
    *passwort = w.zielKundenpasswort();
    return true;
}
