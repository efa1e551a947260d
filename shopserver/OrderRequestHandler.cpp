/*
 * Turns an order or offer request into a priced record and stores it. beantworten() parses the
 * document, checks its kind against m_typ and reads the dealer configuration. It then builds the
 * record through datensatz() inside m_catalogue.lesen() and writes it inside m_store.schreiben(),
 * where the id and document number are assigned. Finally it reads the stored record back to build
 * the answer. Every refusal before the write returns only a message.
 */
#include "OrderRequestHandler.h"

#include "Auftrag.h"
#include "Catalogue.h"
#include "RecordQueryHandler.h"
#include "RecordStore.h"
#include "ShopDatabase.h"
#include "TavrinConfig.h"
#include "TavrinMessage.h"

#include <QCoreApplication>
#include <QDomElement>

#include <algorithm>
#include <cmath>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("OrderRequestHandler", text);
}

// The quantity whose price tier applies: a return is priced like a purchase of that many.
Menge staffelMenge(const Menge &menge)
{
    // A negative quantity, a return, is priced at the tier of its positive amount: -12 pieces use
    // the tier for 12, and positive quantities pass through unchanged.
    return menge < Menge(menge.unit()) ? -menge : menge;
}

QString belegnummer(int typ, const QDateTime &zeit, int id)
{
    // An order with id 42 gets "B-<year>-00042", and any other type gets the prefix A; ids above
    // 99999 simply grow beyond five digits.
    return QStringLiteral("%1-%2-%3")
        .arg(QLatin1Char(typ == TavrinDatensatz::Bestellung ? 'B' : 'A'))
        .arg(zeit.date().year())
        .arg(id, 5, 10, QLatin1Char('0'));
}

} // namespace

OrderRequestHandler::OrderRequestHandler(int typ, Catalogue &catalogue, RecordStore &store,
                                         const ShopDatabase &database,
                                         const QSqlDatabase &connection)
    : m_typ(typ)
    , m_catalogue(catalogue)
    , m_store(store)
    , m_database(database)
    , m_connection(connection)
{
}

ShopAnswer OrderRequestHandler::operator()(const ShopRequest &request) const
{
    return beantworten(request.kundennummer, request.content);
}

std::unique_ptr<TavrinDatensatz> OrderRequestHandler::datensatz(int kundennummer,
                                                                const Auftrag &auftrag,
                                                                const TavrinConfig &config,
                                                                QString *fehler) const
{
    // Returns nullptr, which converts to the function's unique_ptr, so each refusal is a plain
    // return; fehler is dereferenced without a check, so it must not be null.
    const auto ablehnen = [fehler](const QString &text) {
        *fehler = text;
        return nullptr;
    };
    for (const QString &text :
         {auftrag.bemerkung(), auftrag.bestellername(), auftrag.bestellnummer()}) {
        if (text.size() > MaxTextLaenge)
            return ablehnen(
                tr("Ein Text des Auftrags ist länger als %1 Zeichen.").arg(MaxTextLaenge));
    }
    if (auftrag.zeilen().isEmpty())
        return ablehnen(tr("Der Auftrag enthält keine Positionen."));
    if (auftrag.zeilen().size() > MaxZeilen)
        return ablehnen(
            tr("Der Auftrag enthält zu viele Positionen (höchstens %1).").arg(MaxZeilen));

    // Only catalogue lines need articles; they are loaded in one call for the customer's price
    // group, and an unknown id later shows up as a missing entry.
    QList<int> ids;
    for (const Auftrag::Zeile &zeile : auftrag.zeilen()) {
        if (zeile.zeilentyp == Zeilentyp::Artikel)
            ids.append(zeile.artikelid);
    }
    const int preisgruppe = m_catalogue.preisgruppe(kundennummer);
    const QHash<int, Catalogue::Geladen> artikel = m_catalogue.laden(ids, preisgruppe);

    std::unique_ptr<TavrinDatensatz> d = RecordStore::neuerDatensatz(m_typ);
    // Running total weight in grams, used only to price the delivery fee.
    Menge gewicht(Menge::Gramm);
    int nr = 0;
    for (const Auftrag::Zeile &zeile : auftrag.zeilen()) {
        ++nr;
        for (const QString &text :
             {zeile.text, zeile.artikelnummer, zeile.beschreibung, zeile.hersteller}) {
            if (text.size() > MaxTextLaenge)
                return ablehnen(tr("Ein Text der Position %1 ist länger als %2 Zeichen.")
                                    .arg(nr)
                                    .arg(MaxTextLaenge));
        }
        if (zeile.zeilentyp == Zeilentyp::Text) {
            d->addPosition(TavrinDatensatz::Textzeile, -1, QString(), QString(), zeile.text,
                           QString(), Menge(Menge::Stueck), Menge::one(Menge::Stueck), Preis(),
                           Preis(), Prozent(), Preis(), Menge(Menge::Gramm));
            continue;
        }
        // The bound is checked on the absolute value, so returns have the same limit as purchases;
        // zero is refused for manual and catalogue lines alike, while text lines skip this check.
        const double betrag = std::abs(zeile.menge.value());
        if (zeile.menge.isZero() || betrag > MaxMenge)
            return ablehnen(tr("Die Menge der Position %1 ist ungültig.").arg(nr));
        if (zeile.zeilentyp == Zeilentyp::ManuellerArtikel) {
            // After trimming, a manual line needs at least one of the two; it carries no price.
            if (zeile.artikelnummer.trimmed().isEmpty() && zeile.beschreibung.trimmed().isEmpty())
                return ablehnen(
                    tr("Der Position %1 fehlen Artikelnummer und Beschreibung.").arg(nr));
            d->addPosition(TavrinDatensatz::ManuelleZeile, -1, zeile.artikelnummer, QString(),
                           zeile.beschreibung, zeile.hersteller, zeile.menge,
                           Menge::one(Menge::Stueck), Preis(), Preis(), Prozent(), Preis(),
                           Menge(Menge::Gramm));
            continue;
        }
        const auto it = artikel.constFind(zeile.artikelid);
        if (it == artikel.constEnd())
            return ablehnen(tr("Der Artikel der Position %1 ist nicht bekannt.").arg(nr));
        const TavrinArtikel &a = it->mitPreisen;
        // The quantity keeps its value but takes the article's unit from the catalogue, whatever
        // unit the request gave.
        Menge menge = zeile.menge;
        menge.setUnit(m_catalogue.einheit(a.id()));
        const Menge preiseinheit = a.preiseinheit();
        // List and net prices are scaled to the article's price unit, and the tiered prices use
        // staffelMenge of the line's quantity.
        d->addPosition(TavrinDatensatz::Artikelzeile, a.id(), a.artikelnummer(),
                       a.herstellernummer(), a.beschreibung(), a.hersteller(), menge, preiseinheit,
                       a.listenpreis().times(preiseinheit),
                       a.nettoPreis(staffelMenge(menge)).times(preiseinheit), a.mwst(),
                       a.bruttoPreis(staffelMenge(menge)), a.einzelgewicht());
        // The weight is rounded after each line, not once at the end.
        gewicht += Menge::positionWeight(menge, a.einzelgewicht());
        gewicht.roundToHundredths();
    }

    // Appended after all lines so the fee is priced for the whole order's weight; an unknown fee
    // id refuses the request.
    if (auftrag.hatZustellgebuehr() &&
        !zustellgebuehrAnfuegen(*d, config, auftrag.zustellgebuehrId(), gewicht))
        return ablehnen(tr("Die gewählte Zustellgebühr gibt es nicht."));
    // Run after the fee line so that the totals include it.
    summenSetzen(*d);
    d->setKundennummer(kundennummer);
    d->setBemerkung(auftrag.bemerkung());
    d->setBestellername(auftrag.bestellername());
    d->setBestellnummer(auftrag.bestellnummer());
    // This timestamp also gives the year in the document number assigned at write time.
    d->setDatumzeit(QDateTime::currentDateTime());
    return d;
}

bool OrderRequestHandler::zustellgebuehrAnfuegen(TavrinDatensatz &datensatz,
                                                 const TavrinConfig &config, int id,
                                                 const Menge &gewicht)
{
    const QList<TavrinZustellgebuehr> gebuehren = config.zustellgebuehren();
    // The first fee with a matching id is used.
    const auto gebuehr = std::find_if(gebuehren.cbegin(), gebuehren.cend(),
                                      [id](const TavrinZustellgebuehr &g) { return g.id() == id; });
    if (gebuehr == gebuehren.cend())
        return false;
    const Preis netto = gebuehr->feeForWeight(gewicht);
    // Gross is net times (1 + rate/100), not rounded here: a net fee of 5.00 at 19 % gives 5.95.
    const Preis brutto(netto.value() * (1.0 + gebuehr->mwst().value() / 100.0));
    datensatz.addPosition(TavrinDatensatz::PreiszeileOhneArtikel, -1, QString(), QString(),
                          gebuehr->name(), QString(), Menge::one(Menge::Stueck),
                          Menge::one(Menge::Stueck), Preis(), netto, gebuehr->mwst(), brutto,
                          Menge(Menge::Gramm));
    return true;
}

Preis OrderRequestHandler::aufCent(const Preis &betrag)
{
    // 7.129 becomes 7.13 and 7.124 becomes 7.12.
    return Preis(std::round(betrag.value() * 100.0) / 100.0);
}

void OrderRequestHandler::summenSetzen(TavrinDatensatz &datensatz)
{
    Preis netto;
    Preis brutto;
    for (int i = 0; i < datensatz.anzahlPositionen(); ++i) {
        // Each line is rounded to cents before it is added: two lines of 1.004 total 2.00, where
        // the unrounded sum 2.008 would give 2.01.
        netto = netto + aufCent(datensatz.nettoGesamt(i));
        brutto = brutto + aufCent(datensatz.bruttoGesamt(i));
    }
    datensatz.setEndpreisNetto(netto);
    datensatz.setEndpreisBrutto(brutto);
}

ShopAnswer OrderRequestHandler::beantworten(int kundennummer, const QDomDocument &content) const
{
    ShopAnswer answer;
    QString fehler;
    const std::optional<Auftrag> auftrag = Auftrag::fromDocument(content, &fehler);
    if (!auftrag) {
        answer.error = fehler;
        return answer;
    }
    // A Bestellung document sent to the offer handler, or an offer request sent to the order
    // handler, is refused.
    if (auftrag->istBestellung() != (m_typ == TavrinDatensatz::Bestellung)) {
        answer.error = m_typ == TavrinDatensatz::Bestellung
                           ? tr("Der Auftrag ist keine Bestellung.")
                           : tr("Der Auftrag ist keine Angebotsanfrage.");
        return answer;
    }

    // Read on the calling thread's connection before the catalogue is entered.
    const TavrinConfig config = m_database.dealerConfig(m_connection);
    std::unique_ptr<TavrinDatensatz> d =
        m_catalogue.lesen([&] { return datensatz(kundennummer, *auftrag, config, &fehler); });
    if (!d) {
        answer.error = fehler;
        return answer;
    }

    // The id, and the document number made from it, are taken in the transaction that
    // writes the record, so that two requests at once cannot get the same.
    int id = -1;
    const bool gespeichert = m_store.schreiben([&] {
        id = m_store.naechsteId(m_typ);
        d->setId(id);
        d->setBelegnummer(belegnummer(m_typ, d->datumzeit(), id));
        // Counts as saved only when speichern() reports the same id that was assigned.
        return m_store.speichern(*d, kundennummer) == id;
    });
    if (!gespeichert) {
        answer.error = tr("Der Auftrag konnte nicht gespeichert werden.");
        return answer;
    }

    answer.content = createXmlDocument(QStringLiteral("auftragsliste"));
    QDomElement liste = answer.content.documentElement();
    // The answer is built from the record read back by customer, type and id rather than from d;
    // the lambda always returns true.
    m_store.lesen([&] {
        for (const auto &neu : m_store.datensaetze(kundennummer, m_typ, id, true))
            liste.appendChild(RecordQueryHandler::element(*neu, answer.content));
        return true;
    });
    return answer;
}
