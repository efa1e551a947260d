#pragma once

#include "Menge.h"
#include "Preis.h"
#include "Prozent.h"

#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

class XmlAttributes;

// A business document of a customer on the shop server (offer, order, delivery note or
// invoice) with its positions. The kinds derive from it, add no data and differ only in their
// kind code; records are values, copied freely between kinds.
class TavrinDatensatz
{
public:
    // The record kinds; the numbers travel on the wire in several requests.
    enum Typ {
        Angebot = 0,
        Bestellung = 1,
        Lieferschein = 2,
        Rechnung = 3,
    };

    // Line types of a position as the history view knows them.
    enum PositionsTyp {
        Artikelzeile = 0,
        ManuelleZeile = 1,
        Textzeile = 3,
        PreiszeileOhneArtikel = 4,
    };

    // One line of a document.
    struct Position
    {
        int typ = Artikelzeile;
        int artikelid = 0;
        QString artikelnummer;
        QString beschreibung;
        QString hersteller;
        QString herstellernummer;
        Menge menge = Menge(Menge::Stueck);
        // How many items listenpreis and einzelpreis_netto refer to.
        Menge preiseinheit = Menge(Menge::Stueck);
        Preis listenpreis;
        Preis einzelpreisNetto;
        Prozent mwst;
        // Gross price of one item, not per price unit.
        Preis einzelpreisBrutto;
        Menge einzelgewicht = Menge(Menge::Gramm);
    };

    virtual ~TavrinDatensatz() = default;

    // The element name of a kind: "angebot", "bestellung", "lieferschein", "rechnung"; an
    // empty text for any other code.
    static QString elementName(int typ);

    virtual int datensatztyp() const = 0;
    // The record as the shop server sends it: an element named after the kind with the
    // header attributes and one "position" child per position. Prices are written per price
    // unit as stored; the unit weight is not part of this form.
    virtual QDomElement toDomElement(QDomDocument &document) const;

    // Resets every field and removes the positions.
    void clear();

    // Reading from a stream parser, for readers that build no DOM tree: the header fields
    // from the attributes of a record element (every header field is set), and one position
    // from the attributes of a "position" element. The values are read as from an element.
    void kopfLesen(const XmlAttributes &attributes);
    static Position positionLesen(const XmlAttributes &attributes);

    int id() const { return m_id; }
    QString belegnummer() const { return m_belegnummer; }
    QString bestellnummer() const { return m_bestellnummer; }
    QString bestellername() const { return m_bestellername; }
    QString bemerkung() const { return m_bemerkung; }
    int kundennummer() const { return m_kundennummer; }
    QDateTime datumzeit() const { return m_datumzeit; }
    QDateTime inBearbeitungSeit() const { return m_inBearbeitungSeit; }
    QString mitarbeiter() const { return m_mitarbeiter; }
    Preis endpreisNetto() const { return m_endpreisNetto; }
    Preis endpreisBrutto() const { return m_endpreisBrutto; }
    QString druckausgabe() const { return m_druckausgabe; }

    void setId(int id) { m_id = id; }
    void setBelegnummer(const QString &text) { m_belegnummer = text; }
    void setBestellnummer(const QString &text) { m_bestellnummer = text; }
    void setBestellername(const QString &text) { m_bestellername = text; }
    void setBemerkung(const QString &text) { m_bemerkung = text; }
    void setKundennummer(int kundennummer) { m_kundennummer = kundennummer; }
    void setDatumzeit(const QDateTime &dateTime) { m_datumzeit = dateTime; }
    void setInBearbeitungSeit(const QDateTime &dateTime) { m_inBearbeitungSeit = dateTime; }
    void setMitarbeiter(const QString &text) { m_mitarbeiter = text; }
    void setEndpreisNetto(const Preis &preis) { m_endpreisNetto = preis; }
    void setEndpreisBrutto(const Preis &preis) { m_endpreisBrutto = preis; }
    void setDruckausgabe(const QString &text) { m_druckausgabe = text; }

    void addPosition(int typ, int artikelid, const QString &artikelnummer,
                     const QString &herstellernummer, const QString &beschreibung,
                     const QString &hersteller, const Menge &menge, const Menge &preiseinheit,
                     const Preis &listenpreis, const Preis &einzelpreisNetto, const Prozent &mwst,
                     const Preis &einzelpreisBrutto, const Menge &einzelgewicht);
    void addPosition(const Position &position) { m_positionen.append(position); }

    int anzahlPositionen() const { return int(m_positionen.size()); }
    // Position i, 0 <= i < anzahlPositionen().
    const Position &position(int i) const { return m_positionen.at(i); }
    const QList<Position> &positionen() const { return m_positionen; }

    // List and net price of one item of position i. A price unit of zero leaves the price
    // per price unit unchanged, so that a faulty record still shows its figures.
    Preis listenpreisProStueck(int i) const;
    Preis nettopreisProStueck(int i) const;
    // Quantity times the net price of one item.
    Preis nettoGesamt(int i) const;
    // Quantity times the gross price of one item.
    Preis bruttoGesamt(int i) const;
    // Weight of all positions in gram, rounded to hundredths after each position.
    Menge gesamtgewicht() const;

protected:
    TavrinDatensatz() = default;
    TavrinDatensatz(const TavrinDatensatz &) = default;
    TavrinDatensatz &operator=(const TavrinDatensatz &) = default;

    // Reads the record from element when its tag, in lower case, is the element name of
    // typ; otherwise the record stays empty.
    void lesen(const QDomElement &element, int typ);

private:
    template<typename Get>
    void kopfAus(const Get &get);

    int m_id = -1;
    QString m_belegnummer;
    QString m_bestellnummer;
    QString m_bestellername;
    QString m_bemerkung;
    int m_kundennummer = -1;
    QDateTime m_datumzeit;
    QDateTime m_inBearbeitungSeit;
    QString m_mitarbeiter;
    Preis m_endpreisNetto;
    Preis m_endpreisBrutto;
    QString m_druckausgabe;
    QList<Position> m_positionen;
};
