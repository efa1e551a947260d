/*
 * Runs an article query through the environment: it sends the searches, groups the answer by
 * search id, lets the user settle missing or multiple hits, and adds the result to the order
 * table. Positions that need no question are queued in m_wartend and flushed together by
 * wartendeAufnehmen before any dialog and at the end. Other positions go one by one through
 * aufnehmen, which may pull in replacement articles, price tiers and additional articles. Articles
 * that came without the customer's prices get a second query by key, and nachfrage stops that
 * recursion after one round. After each call into the environment, lebt() is checked, since the
 * event loop may have ended the flow.
 */
#include "ArtikelAnfrageAblauf.h"

#include "Suchtyp.h"

#include <QHash>

#include <utility>

ArtikelAnfrageAblauf::ArtikelAnfrageAblauf(ArtikelAnfrageUmgebung &umgebung, const QObject *owner)
    : m_umgebung(umgebung)
    , m_owner(owner)
    , m_hatOwner(owner != nullptr)
{
}

void ArtikelAnfrageAblauf::verbindungsproblem()
{
    // The main window logs on again; nothing of this query goes on after that.
    m_abgebrochen = true;
    m_umgebung.verbindungsproblem();
}

void ArtikelAnfrageAblauf::ausfuehren(const ArtikelAnfragen &anfragen)
{
    ausfuehren(anfragen, false);
}

void ArtikelAnfrageAblauf::ausfuehren(const ArtikelAnfragen &anfragen, bool nachfrage)
{
    // An empty query sends nothing and asks the user nothing.
    if (anfragen.anzahl() == 0)
        return;
    // senden may re-enter the event loop, so lebt() is checked before the answer is used; no value
    // means the request failed.
    const std::optional<QList<TavrinArtikel>> antwort = m_umgebung.senden(anfragen);
    if (!lebt())
        return;
    if (!antwort) {
        verbindungsproblem();
        return;
    }

    QHash<int, QList<ArtikelPosition>> gruppen;
    // Each answered article goes under the id of the search it answers, starting at its sales
    // unit.
    for (const TavrinArtikel &artikel : *antwort)
        gruppen[artikel.anfrageid()].append(ArtikelPosition(artikel, artikel.verkaufseinheit()));

    // Articles without the customer's prices are asked for again by key once every search
    // has been processed, with the quantity they would have had.
    QList<ArtikelPosition> ohnePreise;
    for (const int id : anfragen.ids()) {
        QList<ArtikelPosition> gruppe = gruppen.value(id);
        const Menge gewuenscht = anfragen.menge(id);
        // The start quantity is the larger of the sales unit and the quantity asked for: with
        // sales unit 10, asking for 5 keeps 10, and asking for 12 gives 12.
        for (ArtikelPosition &position : gruppe) {
            if (position.menge() < gewuenscht)
                position.setMenge(gewuenscht);
        }

        // No hit: queued positions go into the table first, so rows keep their order before the
        // manual-article dialog opens; a cancelled dialog adds nothing.
        if (gruppe.isEmpty()) {
            wartendeAufnehmen();
            if (!lebt())
                return;
            const std::optional<ManuelleAngaben> angaben =
                m_umgebung.manuellerArtikel(anfragen.suchmuster(id));
            if (!lebt())
                return;
            if (angaben)
                m_umgebung.manuellenArtikelAnlegen(*angaben);
            continue;
        }

        QList<ArtikelPosition> gewaehlt = gruppe;
        // Several hits: the user chooses, and a cancelled choice (empty list) adds nothing for
        // this search. A single hit is taken as it is.
        if (gruppe.size() > 1) {
            wartendeAufnehmen();
            if (!lebt())
                return;
            gewaehlt = m_umgebung.auswaehlen(gruppe, anfragen.suchmuster(id),
                                             AuswahlModus::MehrereTreffer, -1);
            if (!lebt())
                return;
        }
        for (const ArtikelPosition &position : std::as_const(gewaehlt)) {
            // In the second round an article still without prices is added as it is; without the
            // nachfrage check it would be asked for again and again.
            if (!position.artikel().kalkuliert() && !nachfrage) {
                ohnePreise.append(position);
                continue;
            }
            aufnehmen(position);
            if (!lebt())
                return;
        }
    }
    // The queue is flushed before the second query, so rows from the first round come before the
    // re-asked articles.
    wartendeAufnehmen();
    if (!lebt())
        return;

    if (ohnePreise.isEmpty())
        return;
    // The second query numbers its searches 0..n-1 by index in ohnePreise and carries the quantity
    // already raised, so the recursive call regroups by these ids and keeps that quantity.
    ArtikelAnfragen zweite;
    for (int i = 0; i < ohnePreise.size(); ++i) {
        zweite.hinzufuegen(i, Suchtyp::ArtikelId);
        zweite.setArtikelId(i, ohnePreise.at(i).artikel().id());
        zweite.setMenge(i, ohnePreise.at(i).menge());
    }
    ausfuehren(zweite, true);
}

bool ArtikelAnfrageAblauf::ohneFragen(const ArtikelPosition &position) const
{
    const TavrinArtikel &artikel = position.artikel();
    // Stock above one piece, at most one price tier, no additional articles, not already queued
    // and not yet in the table. The queued-set check sends a second copy of an article the long
    // way, so the duplicate question comes after the first copy has been flushed.
    return artikel.bestand() > Menge(Menge::Stueck) && artikel.staffel().size() <= 1 &&
           artikel.zusatzartikel().isEmpty() && !m_wartendeArtikel.contains(artikel.id()) &&
           m_umgebung.zeileMitArtikel(artikel.id()) < 0;
}

void ArtikelAnfrageAblauf::wartendeAufnehmen()
{
    if (m_wartend.isEmpty())
        return;
    // The queue is emptied before the environment is called, so a re-entrant call during
    // alleAufnehmen finds nothing to add twice.
    const QList<ArtikelPosition> wartend = std::exchange(m_wartend, {});
    m_wartendeArtikel.clear();
    const int zeile = m_umgebung.alleAufnehmen(wartend);
    if (!lebt())
        return;
    m_umgebung.nachAufnahme(zeile);
}

void ArtikelAnfrageAblauf::aufnehmen(const ArtikelPosition &position)
{
    // Only question-free positions are queued; any other position first flushes the queue, so the
    // table keeps the order of the answer.
    if (ohneFragen(position)) {
        m_wartend.append(position);
        m_wartendeArtikel.insert(position.artikel().id());
        return;
    }
    wartendeAufnehmen();
    if (!lebt())
        return;
    QList<ArtikelPosition> liste;
    // Not above one piece in stock: replacement articles are offered without the report; an empty
    // result adds nothing.
    if (position.artikel().bestand() > Menge(Menge::Stueck))
        liste.append(position);
    else
        liste = ersatzartikelSuchen(position, false);
    if (!lebt())
        return;

    // zeile ends as the row of the last added or kept article, and stays 0 when the list is empty.
    int zeile = 0;
    // The list grows by the additional articles of what is added.
    for (qsizetype i = 0; i < liste.size(); ++i) {
        ArtikelPosition x = liste.at(i);
        const int vorhanden = m_umgebung.zeileMitArtikel(x.artikel().id());
        if (vorhanden >= 0) {
            // The article is already in a row: if the user declines to add it again, that row
            // becomes current and no tier or additional-article step runs for it.
            const bool nochmal = m_umgebung.erneutAufnehmen(vorhanden);
            if (!lebt())
                return;
            if (!nochmal) {
                zeile = vorhanden;
                continue;
            }
        }
        if (x.artikel().staffel().size() > 1) {
            const std::optional<Menge> menge = m_umgebung.staffelWaehlen(x.artikel());
            if (!lebt())
                return;
            // A tier below the quantity asked for (a CSV line, a cart) keeps that quantity:
            // confirming the first tier must not shrink 5 to 1.
            if (menge && !(*menge < x.menge()))
                x.setMenge(*menge);
        }
        zeile = m_umgebung.aufnehmen(x);
        if (!lebt())
            return;
        if (!x.artikel().zusatzartikel().isEmpty()) {
            liste.append(zusatzartikelSuchen(x));
            if (!lebt())
                return;
        }
    }
    // Called even when nothing was added, with row 0.
    m_umgebung.nachAufnahme(zeile);
}

QList<ArtikelPosition> ArtikelAnfrageAblauf::ersatzartikelSuchen(const ArtikelPosition &position,
                                                                 bool report)
{
    ArtikelAnfragen anfragen;
    anfragen.hinzufuegen(0, Suchtyp::Ersatzartikel);
    anfragen.setArtikelId(0, position.artikel().id());
    const std::optional<QList<TavrinArtikel>> antwort = m_umgebung.senden(anfragen);
    if (!lebt())
        return {};
    if (!antwort) {
        verbindungsproblem();
        return {};
    }

    QList<ArtikelPosition> liste;
    for (const TavrinArtikel &artikel : *antwort) {
        // The server may list the article itself among its replacements; it then keeps the
        // original position and quantity, while the others start at their sales unit.
        if (artikel.id() == position.artikel().id())
            liste.append(position);
        else
            liste.append(ArtikelPosition(artikel, artikel.verkaufseinheit()));
    }
    // With several entries the user chooses, with the original article's row selected first. With
    // at most one entry and report set, the user hears there are none and the result is empty;
    // without report the list is returned as it is.
    if (liste.size() > 1)
        return m_umgebung.auswaehlen(liste, position.artikel().artikelnummer(),
                                     AuswahlModus::Ersatzartikel, position.artikel().id());
    if (report) {
        m_umgebung.keineErsatzartikel(position.artikel());
        return {};
    }
    return liste;
}

QList<ArtikelPosition> ArtikelAnfrageAblauf::zusatzartikelSuchen(const ArtikelPosition &position)
{
    const QList<TavrinArtikel::Zusatzartikel> &zusatz = position.artikel().zusatzartikel();
    ArtikelAnfragen anfragen;
    // One search by key per additional article, numbered by its index in the list.
    for (int k = 0; k < zusatz.size(); ++k) {
        anfragen.hinzufuegen(k, Suchtyp::ArtikelId);
        anfragen.setArtikelId(k, zusatz.at(k).id);
    }
    if (anfragen.anzahl() == 0)
        return {};
    const std::optional<QList<TavrinArtikel>> antwort = m_umgebung.senden(anfragen);
    if (!lebt())
        return {};
    if (!antwort) {
        verbindungsproblem();
        return {};
    }

    QList<ArtikelPosition> liste;
    for (const TavrinArtikel &artikel : *antwort)
        liste.append(ArtikelPosition(artikel, artikel.verkaufseinheit()));
    // The choice is offered only when the server returned something; a cancelled choice leaves the
    // list empty.
    if (!liste.isEmpty()) {
        liste = m_umgebung.auswaehlen(liste, position.artikel().artikelnummer(),
                                      AuswahlModus::Zusatzartikel, -1);
        if (!lebt())
            return {};
    }
    // Each chosen article takes the quantity of its first matching entry; one that matches no
    // entry keeps its sales unit.
    for (ArtikelPosition &p : liste) {
        for (const TavrinArtikel::Zusatzartikel &eintrag : zusatz) {
            if (eintrag.id == p.artikel().id()) {
                p.setMenge(eintrag.menge);
                break;
            }
        }
    }
    return liste;
}

void ArtikelAnfrageAblauf::positionenAuffrischen(QList<ArtikelPosition> &positionen)
{
    ArtikelAnfragen anfragen;
    // Search ids are the indexes in positionen, so answers map straight back; positions without an
    // online supplier are left out.
    for (int i = 0; i < positionen.size(); ++i) {
        const ArtikelPosition &p = positionen.at(i);
        if (!p.artikel().hasonlinelieferant())
            continue;
        anfragen.hinzufuegen(i, Suchtyp::ArtikelId);
        anfragen.setArtikelId(i, p.artikel().id());
        anfragen.setMenge(i, p.menge());
    }
    if (anfragen.anzahl() == 0)
        return;
    const std::optional<QList<TavrinArtikel>> antwort = m_umgebung.senden(anfragen);
    // A failed request leaves the positions unchanged and does not end the flow.
    if (!lebt() || !antwort)
        return;
    for (const TavrinArtikel &artikel : *antwort) {
        const int i = artikel.anfrageid();
        // Ids outside the list are ignored; setArtikel replaces only the article, so the quantity
        // stays.
        if (i >= 0 && i < positionen.size())
            positionen[i].setArtikel(artikel);
    }
}

ArtikelPosition ArtikelAnfrageAblauf::artikelHolen(int artikelId)
{
    ArtikelAnfragen anfragen;
    anfragen.hinzufuegen(0, Suchtyp::ArtikelId);
    anfragen.setArtikelId(0, artikelId);
    const std::optional<QList<TavrinArtikel>> antwort = m_umgebung.senden(anfragen);
    // Takes the first article of the answer; a failed request, an ended flow or an empty answer
    // gives a default position.
    if (!lebt() || !antwort || antwort->isEmpty())
        return ArtikelPosition();
    const TavrinArtikel &artikel = antwort->first();
    return ArtikelPosition(artikel, artikel.verkaufseinheit());
}
