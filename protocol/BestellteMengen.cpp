/*
 * Sums the quantities on order per article key in one program-wide hash; hinzufuegen adds to it
 * and leeren empties it.
 */
#include "BestellteMengen.h"

#include "TavrinDatensatz.h"

BestellteMengen &BestellteMengen::instance()
{
    // Created on first use and shared by every caller.
    static BestellteMengen registry;
    return registry;
}

void BestellteMengen::leeren()
{
    m_mengen.clear();
}

void BestellteMengen::hinzufuegen(const TavrinDatensatz &datensatz)
{
    for (const TavrinDatensatz::Position &pos : datensatz.positionen()) {
        if (pos.typ != TavrinDatensatz::Artikelzeile || pos.artikelid <= 0)
            continue;
        auto it = m_mengen.find(pos.artikelid);
        if (it == m_mengen.end())
            m_mengen.insert(pos.artikelid, Menge(Menge::Stueck) + pos.menge);
        else
            *it = *it + pos.menge;
    }
}

Menge BestellteMengen::menge(int artikelid) const
{
    return m_mengen.value(artikelid, Menge(Menge::Stueck));
}
