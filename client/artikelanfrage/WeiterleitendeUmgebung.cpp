/*
 * Implements each call of the query environment by passing it, with its arguments and result
 * unchanged, to the workspace given at construction. Derived imports override only the calls they
 * watch; the workspace is held by reference, so it must outlive this object.
 */
#include "WeiterleitendeUmgebung.h"

WeiterleitendeUmgebung::WeiterleitendeUmgebung(ArtikelAnfrageUmgebung &workspace)
    : m_workspace(workspace)
{
}

std::optional<QList<TavrinArtikel>> WeiterleitendeUmgebung::senden(const ArtikelAnfragen &anfragen)
{
    // Overrides reach the server through m_workspace as well, as WarenkorbImport does, so the send
    // itself stays in one place.
    return m_workspace.senden(anfragen);
}

void WeiterleitendeUmgebung::verbindungsproblem()
{
    m_workspace.verbindungsproblem();
}

std::optional<ManuelleAngaben> WeiterleitendeUmgebung::manuellerArtikel(const QString &suchmuster)
{
    return m_workspace.manuellerArtikel(suchmuster);
}

QList<ArtikelPosition> WeiterleitendeUmgebung::auswaehlen(const QList<ArtikelPosition> &positionen,
                                                          const QString &text, AuswahlModus modus,
                                                          int markierterArtikel)
{
    // The preselected row is passed as given; the workspace preselects only for values of 0 and
    // above.
    return m_workspace.auswaehlen(positionen, text, modus, markierterArtikel);
}

void WeiterleitendeUmgebung::keineErsatzartikel(const TavrinArtikel &artikel)
{
    m_workspace.keineErsatzartikel(artikel);
}

int WeiterleitendeUmgebung::zeileMitArtikel(int artikelId) const
{
    // Stays const, like the lookup of the workspace.
    return m_workspace.zeileMitArtikel(artikelId);
}

bool WeiterleitendeUmgebung::erneutAufnehmen(int zeile)
{
    return m_workspace.erneutAufnehmen(zeile);
}

std::optional<Menge> WeiterleitendeUmgebung::staffelWaehlen(const TavrinArtikel &artikel)
{
    return m_workspace.staffelWaehlen(artikel);
}

int WeiterleitendeUmgebung::aufnehmen(const ArtikelPosition &position)
{
    return m_workspace.aufnehmen(position);
}

int WeiterleitendeUmgebung::alleAufnehmen(const QList<ArtikelPosition> &positionen)
{
    return m_workspace.alleAufnehmen(positionen);
}

void WeiterleitendeUmgebung::manuellenArtikelAnlegen(const ManuelleAngaben &angaben)
{
    m_workspace.manuellenArtikelAnlegen(angaben);
}

void WeiterleitendeUmgebung::nachAufnahme(int zeile)
{
    m_workspace.nachAufnahme(zeile);
}
