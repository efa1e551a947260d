/*
 * Keeps a bounded list of table states with a cursor at the current one, for undo and redo; ordnen
 * rewrites all kept states so that a sort carries over to them.
 */
#include "TabellenVerlauf.h"

#include <QHash>

#include <algorithm>

void TabellenVerlauf::beginnen(const TabellenStand &stand)
{
    m_staende = {stand};
    m_index = 0;
}

void TabellenVerlauf::aufnehmen(const TabellenStand &stand)
{
    // Drops the states after the cursor, the ones redo could still reach.
    m_staende.resize(m_index + 1);
    m_staende.append(stand);
    // At 200 states plus one, the oldest goes and the cursor lands on the newest, index 199.
    if (m_staende.size() > MaxStaende)
        m_staende.removeFirst();
    m_index = m_staende.size() - 1;
}

const TabellenStand &TabellenVerlauf::rueckgaengig()
{
    return m_staende.at(--m_index);
}

const TabellenStand &TabellenVerlauf::wiederholen()
{
    return m_staende.at(++m_index);
}

void TabellenVerlauf::ordnen(const QList<int> &reihenfolge)
{
    // Numbers of 0 or below, rows with no position, get no rank and keep their places.
    QHash<int, qsizetype> rang;
    for (qsizetype i = 0; i < reihenfolge.size(); ++i) {
        if (reihenfolge.at(i) > 0)
            rang.insert(reihenfolge.at(i), i);
    }
    for (TabellenStand &stand : m_staende) {
        // The places of the shared rows get those rows in the new order; the others stay.
        QList<qsizetype> plaetze;
        QList<TabellenStand::Zeile> geteilt;
        for (qsizetype i = 0; i < stand.zeilen.size(); ++i) {
            if (rang.contains(stand.zeilen.at(i).nummer)) {
                plaetze.append(i);
                geteilt.append(stand.zeilen.at(i));
            }
        }
        std::stable_sort(geteilt.begin(), geteilt.end(),
                         [&rang](const TabellenStand::Zeile &a, const TabellenStand::Zeile &b) {
                             return rang.value(a.nummer) < rang.value(b.nummer);
                         });
        for (qsizetype k = 0; k < plaetze.size(); ++k)
            stand.zeilen[plaetze.at(k)] = geteilt.at(k);
    }
}
