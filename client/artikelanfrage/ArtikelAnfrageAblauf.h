#pragma once

#include "ArtikelAnfrageUmgebung.h"

#include <QPointer>
#include <QSet>

// The decisions of an article query: grouping the answer by search, the starting quantity,
// the manual article when nothing was found, the choice among several hits, the second query
// by key for articles that came without the customer's prices, replacement articles when out
// of stock, the duplicate question, price tiers and additional articles. Widgets, server and
// table are reached only through the ArtikelAnfrageUmgebung.
//
// The flow lives on the stack of one call. Server requests and dialogs re-enter the event
// loop; when the owner (the workspace) is destroyed meanwhile, the flow ends at once without
// touching it again. A failed request ends it too, since the user is then logged on anew.
class ArtikelAnfrageAblauf final
{
public:
    // owner: the object whose destruction ends the flow; null for an owner that stays.
    ArtikelAnfrageAblauf(ArtikelAnfrageUmgebung &umgebung, const QObject *owner);

    // Runs the query and adds the chosen articles.
    void ausfuehren(const ArtikelAnfragen &anfragen);
    // The replacement articles of the position (the position itself when the server lists
    // it); report: tell the user when there are none.
    QList<ArtikelPosition> ersatzartikelSuchen(const ArtikelPosition &position, bool report);
    // The additional articles of the position, chosen by the user, with their quantities.
    QList<ArtikelPosition> zusatzartikelSuchen(const ArtikelPosition &position);
    // Asks the server again for the positions with an online supplier; their quantities stay.
    void positionenAuffrischen(QList<ArtikelPosition> &positionen);
    // The article with that key as a position in its sales unit; a default position when the
    // server does not answer with it.
    ArtikelPosition artikelHolen(int artikelId);

    // False once the owner is gone or a request failed.
    bool lebt() const { return !m_abgebrochen && (!m_hatOwner || !m_owner.isNull()); }

private:
    // nachfrage: the query asks by key for articles that came without prices; an article
    // still without prices is then added as it is, not asked for once more.
    void ausfuehren(const ArtikelAnfragen &anfragen, bool nachfrage);
    void aufnehmen(const ArtikelPosition &position);
    // A position that asks nothing before it is added (in stock, one price, no additional
    // articles, not in the table yet) waits here; consecutive ones go into the table in one
    // go, before anything else of the flow happens.
    bool ohneFragen(const ArtikelPosition &position) const;
    void wartendeAufnehmen();
    void verbindungsproblem();

    ArtikelAnfrageUmgebung &m_umgebung;
    QPointer<const QObject> m_owner;
    bool m_hatOwner;
    bool m_abgebrochen = false;
    QList<ArtikelPosition> m_wartend;
    QSet<int> m_wartendeArtikel;
};
