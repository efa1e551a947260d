#pragma once

#include "Menge.h"
#include "Zeilentyp.h"

#include <QDomDocument>
#include <QList>
#include <QString>

#include <optional>

// An order or offer request ("auftrag") as the client sends it to "bestellungsauftrag" or
// "angebotsauftrag": the lines in the order added, the chosen delivery fee, the remark, the
// orderer and the customer's order number. A plain value.
class Auftrag final
{
public:
    struct Zeile
    {
        // The article key; -1 for manual articles and text lines.
        int artikelid = -1;
        Menge menge = Menge(Menge::Stueck);
        QString text;
        Zeilentyp zeilentyp = Zeilentyp::Artikel;
        QString artikelnummer;
        QString beschreibung;
        QString hersteller;
    };

    // typ: the record kind asked for, 1 (order) or 0 (offer request).
    explicit Auftrag(int typ);

    int typ() const { return m_typ; }
    bool istBestellung() const { return m_typ == 1; }

    void setZustellgebuehr(int id);
    bool hatZustellgebuehr() const { return m_mitZustellgebuehr; }
    int zustellgebuehrId() const { return m_zustellgebuehrId; }
    void setBemerkung(const QString &text) { m_bemerkung = text; }
    void setBestellername(const QString &text) { m_bestellername = text; }
    void setBestellnummer(const QString &text) { m_bestellnummer = text; }
    QString bemerkung() const { return m_bemerkung; }
    QString bestellername() const { return m_bestellername; }
    QString bestellnummer() const { return m_bestellnummer; }

    // An article found on the server; a second line of the same key adds its quantity to
    // the first instead.
    void addArtikel(int artikelid, const Menge &menge);
    // An article the user described.
    void addManuellerArtikel(const QString &artikelnummer, const Menge &menge,
                             const QString &beschreibung, const QString &hersteller);
    // A free text line.
    void addText(const QString &text);

    const QList<Zeile> &zeilen() const { return m_zeilen; }

    // The request document: root "auftrag" with the header attributes, one "position" per
    // line and, when a fee was chosen, "zustellgebuehr".
    QDomDocument toDocument() const;
    // Reads such a document (the shop server's side) strictly: any missing or malformed
    // part refuses the whole request, with a German reason in fehler. Lines are kept as
    // sent, same keys included.
    static std::optional<Auftrag> fromDocument(const QDomDocument &document, QString *fehler);

    // The wire names of the line types: "artikel", "manuellerartikel", "artikeltext", "text".
    static QString zeilentypName(Zeilentyp typ);
    static std::optional<Zeilentyp> zeilentypAusName(const QString &name);

private:
    QList<Zeile> m_zeilen;
    int m_typ;
    bool m_mitZustellgebuehr = false;
    int m_zustellgebuehrId = -1;
    QString m_bemerkung;
    QString m_bestellername;
    QString m_bestellnummer;
};
