#pragma once

#include "ArtikelPosition.h"

#include <QList>
#include <QMap>
#include <QString>

// The contents of an order table at one moment: the rows in their order and the positions
// they show. Enough to rebuild the table without asking the server.
struct TabellenStand
{
    struct Zeile
    {
        // The position number (0 for a text line that has no position).
        int nummer = 0;
        int referenz = 0;
        // The text of a line without position.
        QString text;
    };
    QList<Zeile> zeilen;
    QMap<int, ArtikelPosition> positionen;
};

// The undo history of one order table: the states after each change, and where the user
// stands among them. A new change after an undo drops the states that could be redone.
class TabellenVerlauf final
{
public:
    // States kept at most (the oldest go first).
    static constexpr int MaxStaende = 200;

    // Starts the history anew at this state.
    void beginnen(const TabellenStand &stand);
    void aufnehmen(const TabellenStand &stand);
    // The rows were sorted: every state takes the new order for the rows it shares with it
    // (a sort is no step of its own, and undo or redo does not take it back). The list holds
    // the position numbers in their new order.
    void ordnen(const QList<int> &reihenfolge);
    bool kannRueckgaengig() const { return m_index > 0; }
    bool kannWiederholen() const { return m_index + 1 < m_staende.size(); }
    // The state to go back to; only when kannRueckgaengig().
    const TabellenStand &rueckgaengig();
    // The state to go forward to; only when kannWiederholen().
    const TabellenStand &wiederholen();

private:
    QList<TabellenStand> m_staende;
    qsizetype m_index = 0;
};
