#pragma once

#include "Menge.h"

#include <QHash>

class TavrinDatensatz;

// The quantities the customer has on order, by article key. One registry per program; the
// history view fills it, the article request workspaces show it.
class BestellteMengen final
{
public:
    static BestellteMengen &instance();

    void leeren();
    // Adds the quantity of every article line (typ 0) with an article key above 0.
    void hinzufuegen(const TavrinDatensatz &datensatz);
    // The quantity on order of an article; 0 when it has none.
    Menge menge(int artikelid) const;

private:
    BestellteMengen() = default;
    Q_DISABLE_COPY_MOVE(BestellteMengen)

    QHash<int, Menge> m_mengen;
};
