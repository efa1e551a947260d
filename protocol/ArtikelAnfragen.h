#pragma once

#include "Menge.h"

#include <QDomDocument>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <utility>

// One article query under construction: any number of searches, each under a number of its
// own that the articles of the answer name in their anfrageid.
class ArtikelAnfragen final
{
public:
    // Adds a search with empty texts, no keys and the quantity 1; false, and nothing
    // added, when a search with this id exists already.
    bool hinzufuegen(int id, int suchtyp);

    // Setters for a search by its id; an id that was not added is ignored.
    void setSuchmuster(int id, const QString &suchmuster);
    void setBarcode(int id, const QString &barcode);
    void setLieferantnummer(int id, const QString &lieferantnummer);
    void setHersteller(int id, const QString &hersteller);
    void setEinspeiserId(int id, int einspeiserid);
    void setArtikelId(int id, int artikelid);
    void setMenge(int id, const Menge &menge);

    int anzahl() const { return int(m_suchen.size()); }
    // The search ids in the order of adding.
    QList<int> ids() const;
    bool enthaelt(int id) const { return m_index.contains(id); }

    // Getters for a search by its id; an unknown id gives the values of a new search.
    QString suchmuster(int id) const;
    int suchtyp(int id) const;
    QString barcode(int id) const;
    QString lieferantnummer(int id) const;
    QString hersteller(int id) const;
    int einspeiserId(int id) const;
    int artikelId(int id) const;
    Menge menge(int id) const;

    // The request document: root "artikelanfragen", one "artikelanfrage" per search.
    QDomDocument toDocument() const;
    // The request document as text, as the DOM writer writes toDocument() with one blank of
    // indentation, the attributes in a fixed order; written without building the document.
    QString toText() const;
    // Reads a request document as toDocument() writes it (the shop server's side). Elements
    // other than "artikelanfrage" and searches whose id repeats an earlier one are skipped.
    static ArtikelAnfragen fromDocument(const QDomDocument &document);

private:
    struct Suche
    {
        int id = 0;
        int suchtyp = 1;
        QString suchmuster;
        QString barcode;
        QString lieferantnummer;
        QString hersteller;
        int einspeiserid = 0;
        int artikelid = 0;
        Menge menge = Menge::one(Menge::Stueck);
    };

    Suche *suche(int id);
    const Suche *suche(int id) const;
    // The attributes of a search's element, in the order they are written.
    static std::array<std::pair<QStringView, QString>, 9> attribute(const Suche &s);

    QList<Suche> m_suchen;
    QHash<int, qsizetype> m_index;
};
