#pragma once

#include <QDomDocument>
#include <QList>

// The request for business records ("auftragsanfrage"): any number of entries, each asking
// for one record or all records of a kind, optionally with positions and print output.
class AuftragsAnfragen final
{
public:
    // Print output that a request can ask for.
    enum Druckausgabe {
        KeineDruckausgabe = 0,
        Pdf = 1,
        Seitenbilder = 2,
    };

    struct Eintrag
    {
        int typ = 0;
        // One record's id; 0 or less asks for all records of the kind.
        int id = 0;
        int druckausgabe = KeineDruckausgabe;
        bool positionen = false;
    };

    void add(int typ, int id, int druckausgabe, bool positionen);
    const QList<Eintrag> &eintraege() const { return m_eintraege; }

    // The content document: root "auftragsanfragen", one "auftragsanfrage" per entry.
    QDomDocument toDocument() const;
    // Reads such a document (the shop server's side); elements of another name are skipped,
    // as are entries whose kind is not one of the four record kinds.
    static AuftragsAnfragen fromDocument(const QDomDocument &document);

private:
    QList<Eintrag> m_eintraege;
};
