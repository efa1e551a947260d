#pragma once

#include "Menge.h"
#include "Preis.h"
#include "Prozent.h"

#include <QDate>
#include <QDomDocument>
#include <QList>
#include <QString>

class TavrinMessage;

// One article as the shop server answers it to an article query: master data, the customer's
// price tiers, stock figures and the additional articles that belong with it. A plain value.
class TavrinArtikel final
{
public:
    // One price tier: from this quantity on, these unit prices apply.
    struct Staffel
    {
        Menge menge;
        Preis netto;
        Preis brutto;
    };

    // An article that belongs with this one, in the given quantity.
    struct Zusatzartikel
    {
        int id = 0;
        Menge menge;
    };

    TavrinArtikel() = default;

    // Reads an article from a document whose root is "artikel" (in any case); any other
    // document gives a default article, whose anfrageid -1 matches no search.
    static TavrinArtikel fromDocument(const QDomDocument &document);
    // Reads an article from the serialised text of such a document; false when the text is
    // not well-formed XML (the article is then untouched). Gives the same article as parsing
    // the text into a DOM document and calling fromDocument(), without building the tree.
    static bool fromXmlText(const QString &text, TavrinArtikel *artikel);
    static bool fromXmlText(QStringView text, TavrinArtikel *artikel);
    // The article as the document the shop server sends in each entry of its answer.
    QDomDocument toDocument() const;

    // Adds or replaces a price tier. Tiers stay ascending by quantity (compared in
    // hundredths); a tier of an existing quantity replaces its prices; a tier appended
    // behind all others marks the article as carrying the customer's prices.
    void addStaffel(const Menge &menge, const Preis &netto, const Preis &brutto);
    // The unit prices of the largest tier at or below the quantity; 0.00 below every tier.
    Preis nettoPreis(const Menge &menge) const;
    Preis bruttoPreis(const Menge &menge) const;

    int anfrageid() const { return m_anfrageid; }
    int id() const { return m_id; }
    int einspeiserid() const { return m_einspeiserid; }
    QString artikelnummer() const { return m_artikelnummer; }
    QString herstellernummer() const { return m_herstellernummer; }
    QString hersteller() const { return m_hersteller; }
    QString beschreibung() const { return m_beschreibung; }
    QString text() const { return m_text; }
    QString verkaufstext() const { return m_verkaufstext; }
    QString lagermeldung() const { return m_lagermeldung; }
    QString lieferantlagermeldung() const { return m_lieferantlagermeldung; }
    bool hasonlinelieferant() const { return m_hasonlinelieferant; }
    Preis listenpreis() const { return m_listenpreis; }
    Preis pfand() const { return m_pfand; }
    bool altteiltausch() const { return m_altteiltausch; }
    Prozent mwst() const { return m_mwst; }
    Menge preiseinheit() const { return m_preiseinheit; }
    Menge verkaufseinheit() const { return m_verkaufseinheit; }
    Menge bestand() const { return m_bestand; }
    Menge mindestbestand() const { return m_mindestbestand; }
    Menge ersatzbestand() const { return m_ersatzbestand; }
    Menge einzelgewicht() const { return m_einzelgewicht; }
    bool kalkuliert() const { return m_kalkuliert; }
    QDate datumvon() const { return m_datumvon; }
    QDate datumbis() const { return m_datumbis; }
    int bildid() const { return m_bildid; }
    const QList<int> &zusatzbilder() const { return m_zusatzbilder; }
    const QList<Staffel> &staffel() const { return m_staffel; }
    const QList<Zusatzartikel> &zusatzartikel() const { return m_zusatzartikel; }

    void setAnfrageid(int anfrageid) { m_anfrageid = anfrageid; }
    void setId(int id) { m_id = id; }
    void setEinspeiserid(int einspeiserid) { m_einspeiserid = einspeiserid; }
    void setArtikelnummer(const QString &text) { m_artikelnummer = text; }
    void setHerstellernummer(const QString &text) { m_herstellernummer = text; }
    void setHersteller(const QString &text) { m_hersteller = text; }
    void setBeschreibung(const QString &text) { m_beschreibung = text; }
    void setText(const QString &text) { m_text = text; }
    void setVerkaufstext(const QString &text) { m_verkaufstext = text; }
    void setLagermeldung(const QString &text) { m_lagermeldung = text; }
    void setLieferantlagermeldung(const QString &text) { m_lieferantlagermeldung = text; }
    void setHasonlinelieferant(bool on) { m_hasonlinelieferant = on; }
    void setListenpreis(const Preis &preis) { m_listenpreis = preis; }
    void setPfand(const Preis &preis) { m_pfand = preis; }
    void setAltteiltausch(bool on) { m_altteiltausch = on; }
    void setMwst(const Prozent &mwst) { m_mwst = mwst; }
    void setPreiseinheit(const Menge &menge) { m_preiseinheit = menge; }
    void setVerkaufseinheit(const Menge &menge) { m_verkaufseinheit = menge; }
    void setBestand(const Menge &menge) { m_bestand = menge; }
    void setMindestbestand(const Menge &menge) { m_mindestbestand = menge; }
    void setErsatzbestand(const Menge &menge) { m_ersatzbestand = menge; }
    void setEinzelgewicht(const Menge &menge) { m_einzelgewicht = menge; }
    void setKalkuliert(bool on) { m_kalkuliert = on; }
    void setDatumvon(const QDate &date) { m_datumvon = date; }
    void setDatumbis(const QDate &date) { m_datumbis = date; }
    void setBildid(int bildid) { m_bildid = bildid; }
    void addZusatzbild(int bildid) { m_zusatzbilder.append(bildid); }
    void addZusatzartikel(int id, const Menge &menge) { m_zusatzartikel.append({id, menge}); }

private:
    int m_anfrageid = -1;
    int m_id = -1;
    int m_einspeiserid = 0;
    QString m_artikelnummer;
    QString m_herstellernummer;
    QString m_hersteller;
    QString m_beschreibung;
    QString m_text;
    QString m_verkaufstext;
    QString m_lagermeldung;
    QString m_lieferantlagermeldung;
    bool m_hasonlinelieferant = false;
    Preis m_listenpreis;
    Preis m_pfand;
    bool m_altteiltausch = false;
    Prozent m_mwst = Prozent(19.0);
    Menge m_preiseinheit = Menge(1.0, Menge::Stueck);
    Menge m_verkaufseinheit = Menge(1.0, Menge::Stueck);
    Menge m_bestand = Menge(Menge::Stueck);
    Menge m_mindestbestand = Menge(Menge::Stueck);
    Menge m_ersatzbestand = Menge(Menge::Stueck);
    Menge m_einzelgewicht = Menge(Menge::Gramm);
    bool m_kalkuliert = false;
    QDate m_datumvon;
    QDate m_datumbis;
    int m_bildid = -1;
    QList<int> m_zusatzbilder;
    QList<Staffel> m_staffel;
    QList<Zusatzartikel> m_zusatzartikel;
};

// Reads the articles of an article query answer, in answer order: every child element of the
// root carries an article document in its attribute "content". An entry whose content is not
// XML is skipped; a sibling that is not an element ends the reading.
QList<TavrinArtikel> artikelAusAntwort(const QDomDocument &antwort);
// The same from an answer envelope, read straight from its content text without building a
// tree: the same articles as artikelAusAntwort(antwort.content()); none when the content is
// not well-formed XML or is refused.
QList<TavrinArtikel> artikelAusAntwort(const TavrinMessage &antwort);
// The same from the serialised answer document.
QList<TavrinArtikel> artikelAusAntwortText(const QString &text);
