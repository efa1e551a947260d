/*
 * Builds a year of demo business for every demo customer in memory and then stores it. fill calls
 * Generator::kunde once per customer; each call walks the working days up to bis, creating orders,
 * the delivery notes copied from them, and offers, and afterwards monthly invoices built from that
 * customer's delivery notes. All records collect in the generator, one list per record type,
 * owning their objects. Only when every customer is done does fill sort each list by time, number
 * the records and write them inside a single transaction. Each customer's random stream is seeded
 * from its customer number, so equal input yields equal records.
 */
#include "DemoRecords.h"

#include "Catalogue.h"
#include "DemoData.h"
#include "DemoZufall.h"
#include "Hundredths.h"
#include "RecordStore.h"
#include "TavrinAngebot.h"
#include "TavrinBestellung.h"
#include "TavrinLieferschein.h"
#include "TavrinRechnung.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace DemoRecords {

namespace {

// The unique_ptr keeps each record at a fixed heap address while the vectors grow, so the raw
// pointers that kunde collects for the invoices stay valid.
struct Beleg
{
    std::unique_ptr<TavrinDatensatz> datensatz;
    int kundennummer;
};

// Staff names drawn for orders, delivery notes and offers of every customer.
const QList<QString> mitarbeiter = {QStringLiteral("Frau Kaya"), QStringLiteral("Herr Brandt"),
                                    QStringLiteral("Herr Vogel"), QStringLiteral("Frau Neumann")};

class Generator
{
public:
    Generator(Catalogue &catalogue, const QDate &bis)
        : m_catalogue(catalogue)
        , m_bis(bis)
        , m_anzahlArtikel(catalogue.anzahlArtikel())
    {
    }

    void kunde(const DemoData::Kunde &kunde);
    std::vector<Beleg> &belege(int typ) { return m_belege[typ]; }

private:
    void artikelPosition(TavrinDatensatz &d, int preisgruppe, DemoZufall &zufall);
    static void summen(TavrinDatensatz &d);
    QDateTime zeitpunkt(const QDate &tag, DemoZufall &zufall) const;

    Catalogue &m_catalogue;
    QDate m_bis;
    int m_anzahlArtikel;
    // Indexed by record type; fill and belegnummer index with the same values, so the types from
    // Angebot to Rechnung must lie in 0 to 3.
    std::vector<Beleg> m_belege[4];
};

// The result lies between 07:00:00 and 17:59:59. All three numbers are drawn before the check, so
// every call takes exactly three values from the stream and later draws do not shift on the last
// day.
QDateTime Generator::zeitpunkt(const QDate &tag, DemoZufall &zufall) const
{
    // The records of the last day lie in its first minute, so that the demo's own orders of
    // today, made later, are the newest in the history.
    const int stunde = zufall.zahl(7, 17);
    const int minute = zufall.zahl(0, 59);
    const int sekunde = zufall.zahl(0, 59);
    if (tag == m_bis)
        return QDateTime(tag, QTime(0, 0, sekunde));
    return QDateTime(tag, QTime(stunde, minute, sekunde));
}

// May add nothing, when the catalogue is empty or the drawn article cannot be read, so a record
// can end up with fewer positions than were drawn.
void Generator::artikelPosition(TavrinDatensatz &d, int preisgruppe, DemoZufall &zufall)
{
    if (m_anzahlArtikel <= 0)
        return;
    TavrinArtikel a;
    if (!m_catalogue.artikel(zufall.zahl(1, m_anzahlArtikel), preisgruppe, Catalogue::Preise::Mit,
                             &a))
        return;
    const int einheit = m_catalogue.einheit(a.id());
    // Metre goods take 2 to 25 sales units and litre goods take 1 to 12; anything else takes 1 in
    // three of seven draws. For example, a sales unit of 0.5 m with faktor 8 gives 4 m.
    const int faktor = einheit == Menge::Meter   ? zufall.zahl(2, 25)
                       : einheit == Menge::Liter ? zufall.zahl(1, 12)
                                                 : zufall.wahl(QList<int>{1, 1, 1, 2, 2, 3, 4});
    const Menge menge = a.verkaufseinheit() * double(faktor);
    const Menge preiseinheit = a.preiseinheit();
    d.addPosition(TavrinDatensatz::Artikelzeile, a.id(), a.artikelnummer(), a.herstellernummer(),
                  a.beschreibung(), a.hersteller(), menge, preiseinheit,
                  a.listenpreis().times(preiseinheit), a.nettoPreis(menge).times(preiseinheit),
                  a.mwst(), a.bruttoPreis(menge), a.einzelgewicht());
}

// Each line total becomes whole hundredths before it is added, so the end price matches the
// printed line totals. Two lines of 1.004 give 2.00, not 2.008. Text lines carry no price and are
// skipped.
void Generator::summen(TavrinDatensatz &d)
{
    double netto = 0.0;
    double brutto = 0.0;
    for (int i = 0; i < d.anzahlPositionen(); ++i) {
        if (d.position(i).typ == TavrinDatensatz::Textzeile)
            continue;
        netto += Hundredths::round(d.nettoGesamt(i).value()) / 100.0;
        brutto += Hundredths::round(d.bruttoGesamt(i).value()) / 100.0;
    }
    d.setEndpreisNetto(Preis(netto));
    d.setEndpreisBrutto(Preis(brutto));
}

void Generator::kunde(const DemoData::Kunde &kunde)
{
    // The order of every zufall call below is part of the output: adding, removing or reordering a
    // draw changes all of this customer's later records.
    DemoZufall zufall(quint32(4711 + kunde.kundennummer));
    // Customers whose name starts with "Autohaus" get other orderers, another reference format and
    // fewer orders per day.
    const bool autohaus = kunde.name.startsWith(QLatin1String("Autohaus"));
    const int preisgruppe = m_catalogue.preisgruppe(kunde.kundennummer);
    const QList<QString> besteller =
        autohaus ? QList<QString>{QStringLiteral("Petra Lindner"), QStringLiteral("Mehmet Aydın"),
                                  QStringLiteral("Laura Fischer"), QStringLiteral("Teiledienst")}
                 : QList<QString>{QStringLiteral("Jörg Berger"), QStringLiteral("Tim Wagner"),
                                  QStringLiteral("Sven Krüger")};
    const QList<QString> bemerkungen = {QStringLiteral("Bitte vormittags liefern."),
                                        QStringLiteral("Wird abgeholt."),
                                        QStringLiteral("Eilt – Fahrzeug steht auf der Bühne."),
                                        QStringLiteral("Mit der Nachmittagstour liefern.")};
    // Produces, for example, "Auftrag 23456" for an Autohaus and "KS-QX 57" otherwise; each call
    // consumes random numbers.
    const auto referenz = [&] {
        return autohaus ? QStringLiteral("Auftrag %1").arg(zufall.zahl(20000, 29999))
                        : QStringLiteral("KS-%1%2 %3")
                              .arg(QChar(u'A' + zufall.zahl(0, 25)))
                              .arg(QChar(u'A' + zufall.zahl(0, 25)))
                              .arg(zufall.zahl(1, 999));
    };

    QList<std::pair<QDateTime, const TavrinBestellung *>> monatsLieferungen;
    // Covers the 365 or 366 days ending on bis, both ends included.
    for (QDate tag = m_bis.addYears(-1).addDays(1); tag <= m_bis; tag = tag.addDays(1)) {
        if (tag.dayOfWeek() == Qt::Sunday)
            continue;

        if (zufall.chance(autohaus ? 35 : 45)) {
            auto bestellung = std::make_unique<TavrinBestellung>();
            bestellung->setKundennummer(kunde.kundennummer);
            bestellung->setDatumzeit(zeitpunkt(tag, zufall));
            bestellung->setBestellnummer(referenz());
            bestellung->setBestellername(zufall.wahl(besteller));
            if (zufall.chance(20))
                bestellung->setBemerkung(zufall.wahl(bemerkungen));
            bestellung->setMitarbeiter(zufall.wahl(mitarbeiter));
            const int positionen = zufall.zahl(1, 7);
            for (int p = 0; p < positionen; ++p)
                artikelPosition(*bestellung, preisgruppe, zufall);
            if (zufall.chance(10))
                bestellung->addPosition(TavrinDatensatz::Textzeile, 0, QString(), QString(),
                                        QStringLiteral("Teile bitte getrennt nach Fahrzeug "
                                                       "verpacken."),
                                        QString(), Menge(Menge::Stueck), Menge(Menge::Stueck),
                                        Preis(), Preis(), Prozent(), Preis(), Menge(Menge::Gramm));
            if (zufall.chance(15))
                bestellung->addPosition(TavrinDatensatz::PreiszeileOhneArtikel, 0, QString(),
                                        QString(), QStringLiteral("Expresszuschlag"), QString(),
                                        Menge(1, Menge::Stueck), Menge(1, Menge::Stueck),
                                        Preis(12.90), Preis(12.90), Prozent(19), Preis(15.35),
                                        Menge(Menge::Gramm));
            summen(*bestellung);
            // Orders of the last two days are still being processed.
            if (tag.daysTo(m_bis) < 2)
                bestellung->setInBearbeitungSeit(
                    bestellung->datumzeit().addSecs(60 * zufall.zahl(5, 90)));

            // Older orders have been delivered, a few of them only in part.
            if (tag.daysTo(m_bis) >= 1 && zufall.chance(92)) {
                // The delivery note starts as a copy of the order. The id and the processing
                // status are cleared so that it does not carry the order's values. It is dated 2
                // to 26 hours after the order.
                auto lieferschein = std::make_unique<TavrinLieferschein>(*bestellung);
                lieferschein->setId(-1);
                lieferschein->setInBearbeitungSeit(QDateTime());
                lieferschein->setDatumzeit(
                    bestellung->datumzeit().addSecs(3600 * zufall.zahl(2, 26)));
                lieferschein->setMitarbeiter(zufall.wahl(mitarbeiter));
                // A partial delivery needs at least two positions. It drops the last position,
                // adds a note about the rest and recomputes the totals, since the copied ones no
                // longer fit.
                if (zufall.chance(10) && lieferschein->anzahlPositionen() > 1) {
                    TavrinLieferschein teil;
                    teil.setKundennummer(lieferschein->kundennummer());
                    teil.setDatumzeit(lieferschein->datumzeit());
                    teil.setBestellnummer(lieferschein->bestellnummer());
                    teil.setBestellername(lieferschein->bestellername());
                    teil.setMitarbeiter(lieferschein->mitarbeiter());
                    for (int p = 0; p < lieferschein->anzahlPositionen() - 1; ++p)
                        teil.addPosition(lieferschein->position(p));
                    teil.addPosition(TavrinDatensatz::Textzeile, 0, QString(), QString(),
                                     QStringLiteral("Restmenge folgt mit separatem Lieferschein."),
                                     QString(), Menge(Menge::Stueck), Menge(Menge::Stueck), Preis(),
                                     Preis(), Prozent(), Preis(), Menge(Menge::Gramm));
                    *lieferschein = teil;
                    summen(*lieferschein);
                }
                m_belege[TavrinDatensatz::Lieferschein].push_back(
                    {std::move(lieferschein), kunde.kundennummer});
            }
            m_belege[TavrinDatensatz::Bestellung].push_back(
                {std::move(bestellung), kunde.kundennummer});
        }

        // Requests for offers, about twice a month.
        if (zufall.chance(8)) {
            auto angebot = std::make_unique<TavrinAngebot>();
            angebot->setKundennummer(kunde.kundennummer);
            angebot->setDatumzeit(zeitpunkt(tag, zufall));
            angebot->setBestellnummer(referenz());
            angebot->setBestellername(zufall.wahl(besteller));
            angebot->setMitarbeiter(zufall.wahl(mitarbeiter));
            angebot->setBemerkung(zufall.chance(50) ? QStringLiteral("Angebot gültig 14 Tage.")
                                                    : QString());
            // One offer in ten holds only a text request, with no articles and zero totals.
            if (zufall.chance(10)) {
                angebot->addPosition(TavrinDatensatz::Textzeile, 0, QString(), QString(),
                                     QStringLiteral("Bitte Angebot für Bremsenüberholung "
                                                    "Vorder- und Hinterachse erstellen."),
                                     QString(), Menge(Menge::Stueck), Menge(Menge::Stueck), Preis(),
                                     Preis(), Prozent(), Preis(), Menge(Menge::Gramm));
            } else {
                const int positionen = zufall.zahl(2, 10);
                for (int p = 0; p < positionen; ++p)
                    artikelPosition(*angebot, preisgruppe, zufall);
            }
            summen(*angebot);
            m_belege[TavrinDatensatz::Angebot].push_back({std::move(angebot), kunde.kundennummer});
        }
    }

    // Monthly invoices over the delivery notes of the month.
    std::vector<const TavrinDatensatz *> lieferscheine;
    // The Lieferschein list also holds the delivery notes of customers generated earlier, hence
    // the filter on the customer number.
    for (const Beleg &b : m_belege[TavrinDatensatz::Lieferschein]) {
        if (b.kundennummer == kunde.kundennummer)
            lieferscheine.push_back(b.datensatz.get());
    }
    // Starts at the first of the month a year before bis and stops before the month of bis itself,
    // which is not yet closed. That always gives twelve months.
    QDate monat(m_bis.addYears(-1).year(), m_bis.addYears(-1).month(), 1);
    while (monat.addMonths(1) <= m_bis) {
        auto rechnung = std::make_unique<TavrinRechnung>();
        rechnung->setKundennummer(kunde.kundennummer);
        // Each invoice is dated the first of the following month at 06:00.
        rechnung->setDatumzeit(QDateTime(monat.addMonths(1), QTime(6, 0)));
        rechnung->setMitarbeiter(QStringLiteral("Buchhaltung"));
        rechnung->setBemerkung(QStringLiteral("Zahlbar innerhalb von 14 Tagen ohne Abzug."));
        for (const TavrinDatensatz *l : lieferscheine) {
            // Half-open month range: a delivery on the first of the next month belongs to the next
            // invoice.
            if (l->datumzeit().date() < monat || l->datumzeit().date() >= monat.addMonths(1))
                continue;
            rechnung->addPosition(
                TavrinDatensatz::Textzeile, 0, QString(), QString(),
                QStringLiteral("Lieferung vom %1, Ihre Referenz %2")
                    .arg(l->datumzeit().date().toString(QStringLiteral("dd.MM.yyyy")),
                         l->bestellnummer()),
                QString(), Menge(Menge::Stueck), Menge(Menge::Stueck), Preis(), Preis(), Prozent(),
                Preis(), Menge(Menge::Gramm));
            // Only priced lines are taken over, so text such as the partial-delivery note never
            // reaches the invoice.
            for (const TavrinDatensatz::Position &p : l->positionen()) {
                if (p.typ != TavrinDatensatz::Textzeile)
                    rechnung->addPosition(p);
            }
        }
        summen(*rechnung);
        // Months without deliveries produce no invoice.
        if (rechnung->anzahlPositionen() > 0)
            m_belege[TavrinDatensatz::Rechnung].push_back(
                {std::move(rechnung), kunde.kundennummer});
        monat = monat.addMonths(1);
    }
}

// Builds, for example, "L-<year>-00042" for the 42nd delivery note, using the year of the record's
// own date. The id is zero-padded to at least five digits, and the count does not restart each
// year.
QString belegnummer(int typ, const TavrinDatensatz &d, int id)
{
    static const char kuerzel[] = {'A', 'B', 'L', 'R'};
    return QStringLiteral("%1-%2-%3")
        .arg(QLatin1Char(kuerzel[typ]))
        .arg(d.datumzeit().date().year())
        .arg(id, 5, 10, QLatin1Char('0'));
}

} // namespace

// The generation reads the catalogue before the transaction begins. QSqlDatabase::transaction,
// commit and rollback are non-const, hence the local copy of the handle.
bool fill(const QSqlDatabase &database, const QDate &bis)
{
    QSqlDatabase db = database;
    Catalogue catalogue(db);
    RecordStore store(db);
    Generator generator(catalogue, bis);
    for (const DemoData::Kunde &kunde : DemoData::kunden())
        generator.kunde(kunde);

    if (!db.transaction())
        return false;
    bool ok = true;
    for (int typ = TavrinDatensatz::Angebot; typ <= TavrinDatensatz::Rechnung; ++typ) {
        std::vector<Beleg> &belege = generator.belege(typ);
        // Numbered in the order of time, across both customers, as a dealer's system does.
        std::stable_sort(belege.begin(), belege.end(), [](const Beleg &a, const Beleg &b) {
            return a.datensatz->datumzeit() < b.datensatz->datumzeit();
        });
        int id = 0;
        for (Beleg &beleg : belege) {
            ++id;
            beleg.datensatz->setId(id);
            beleg.datensatz->setBelegnummer(belegnummer(typ, *beleg.datensatz, id));
            // The store call comes before "&& ok", so after a failure the remaining records are
            // still attempted; the rollback below then discards all of them.
            ok = store.speichern(*beleg.datensatz, beleg.kundennummer) > 0 && ok;
        }
    }
    if (!ok) {
        db.rollback();
        return false;
    }
    return db.commit();
}

} // namespace DemoRecords
