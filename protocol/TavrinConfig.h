#pragma once

#include "Preis.h"
#include "TavrinZustellgebuehr.h"

#include <QDate>
#include <QDomDocument>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The dealer's configuration as the shop server sends it at every log-on: delivery fees,
// currency rates, what the customer may see and do, texts for the user, contact data and
// logo, and the settings of the dealer's web shop. A value type; copies are independent.
class TavrinConfig
{
public:
    // How stock figures are shown.
    enum BestandAnzeige {
        BestandNie = 0,
        BestandNurBeiMangel = 1,
        BestandImmer = 2,
    };

    // A record with the defaults.
    TavrinConfig();
    // Reads the inner answer document of the request "config". Never fails: whatever is
    // missing or unreadable keeps its default.
    explicit TavrinConfig(const QDomDocument &document);

    // Writes the inner answer document (root "config") that the constructor above reads
    // back into an equal record. Used by the reference shop server.
    QDomDocument toDocument() const;

    // Delivery fees, in the order of their first appearance.
    int zustellgebuehrCount() const { return int(m_zustellgebuehren.size()); }
    // A copy of the entry; a default fee (id -1) for an index out of range.
    TavrinZustellgebuehr zustellgebuehr(int index) const;
    QList<TavrinZustellgebuehr> zustellgebuehren() const { return m_zustellgebuehren; }
    // Appends the fee, or, when a fee with the same id exists, gives that entry the name,
    // VAT and tiers of the new one at its old position.
    void addZustellgebuehr(const TavrinZustellgebuehr &fee);
    void clearZustellgebuehren() { m_zustellgebuehren.clear(); }

    // Currency rates: units of the currency per unit of the price currency.
    QDate kursDatum() const { return m_kursDatum; }
    void setKursDatum(const QDate &date) { m_kursDatum = date; }
    QMap<QString, double> kurse() const { return m_kurse; }
    void setKurs(const QString &currency, double rate) { m_kurse.insert(currency, rate); }
    void setKurse(const QMap<QString, double> &rates) { m_kurse = rates; }

    // What the customer may see and do.
    bool einspeiserCheck() const { return m_einspeiserCheck; }
    void setEinspeiserCheck(bool on) { m_einspeiserCheck = on; }
    int angeboteMaxTage() const { return m_angeboteMaxTage; }
    void setAngeboteMaxTage(int days) { m_angeboteMaxTage = days; }
    bool bestellungErlaubt() const { return m_bestellungErlaubt; }
    void setBestellungErlaubt(bool allowed) { m_bestellungErlaubt = allowed; }
    // A value of BestandAnzeige.
    int bestandAnzeige() const { return m_bestandAnzeige; }
    void setBestandAnzeige(int mode) { m_bestandAnzeige = mode; }
    bool verkaufspreisAnzeige() const { return m_verkaufspreisAnzeige; }
    void setVerkaufspreisAnzeige(bool show) { m_verkaufspreisAnzeige = show; }

    // Texts for the user.
    QString motd() const { return m_motd; }
    void setMotd(const QString &text) { m_motd = text; }
    QString bestellhinweis() const { return m_bestellhinweis; }
    void setBestellhinweis(const QString &text) { m_bestellhinweis = text; }
    QString downloadlink() const { return m_downloadlink; }
    void setDownloadlink(const QString &link) { m_downloadlink = link; }
    QString fronttext() const { return m_fronttext; }
    void setFronttext(const QString &text) { m_fronttext = text; }

    // The dealer's contact data.
    QString firma() const { return m_firma; }
    void setFirma(const QString &text) { m_firma = text; }
    QString strasse() const { return m_strasse; }
    void setStrasse(const QString &text) { m_strasse = text; }
    QString plz() const { return m_plz; }
    void setPlz(const QString &text) { m_plz = text; }
    QString ort() const { return m_ort; }
    void setOrt(const QString &text) { m_ort = text; }
    QString telefon() const { return m_telefon; }
    void setTelefon(const QString &text) { m_telefon = text; }
    QString telefax() const { return m_telefax; }
    void setTelefax(const QString &text) { m_telefax = text; }
    QString handy() const { return m_handy; }
    void setHandy(const QString &text) { m_handy = text; }
    QString website() const { return m_website; }
    void setWebsite(const QString &text) { m_website = text; }
    QString email() const { return m_email; }
    void setEmail(const QString &text) { m_email = text; }

    // The dealer's logo: a PNG picture in hex text form.
    QString logo() const { return m_logo; }
    void setLogo(const QString &hexText) { m_logo = hexText; }

    // Settings of the dealer's web shop; the client keeps them but does not use them.
    bool tecdoc() const { return m_tecdoc; }
    void setTecdoc(bool on) { m_tecdoc = on; }
    QString shopName() const { return m_shopName; }
    void setShopName(const QString &text) { m_shopName = text; }
    QString shopEmail() const { return m_shopEmail; }
    void setShopEmail(const QString &text) { m_shopEmail = text; }
    QString emailsignatur() const { return m_emailsignatur; }
    void setEmailsignatur(const QString &text) { m_emailsignatur = text; }
    QString agb() const { return m_agb; }
    void setAgb(const QString &text) { m_agb = text; }
    QString kundenhinweis() const { return m_kundenhinweis; }
    void setKundenhinweis(const QString &text) { m_kundenhinweis = text; }
    QList<int> einspeiser() const { return m_einspeiser; }
    void setEinspeiser(const QList<int> &ids) { m_einspeiser = ids; }
    QString steuerberechnung() const { return m_steuerberechnung; }
    void setSteuerberechnung(const QString &method) { m_steuerberechnung = method; }
    QStringList baugruppenausnahmen() const { return m_baugruppenausnahmen; }
    void setBaugruppenausnahmen(const QStringList &texts) { m_baugruppenausnahmen = texts; }
    QList<int> zahlungsarten() const { return m_zahlungsarten; }
    void setZahlungsarten(const QList<int> &ids) { m_zahlungsarten = ids; }
    QString kontoinhaber() const { return m_kontoinhaber; }
    void setKontoinhaber(const QString &text) { m_kontoinhaber = text; }
    QString kontonummer() const { return m_kontonummer; }
    void setKontonummer(const QString &text) { m_kontonummer = text; }
    QString blz() const { return m_blz; }
    void setBlz(const QString &text) { m_blz = text; }
    QString bank() const { return m_bank; }
    void setBank(const QString &text) { m_bank = text; }
    Preis nachnahmePreis() const { return m_nachnahmePreis; }
    void setNachnahmePreis(const Preis &price) { m_nachnahmePreis = price; }
    QString paypalEmail() const { return m_paypalEmail; }
    void setPaypalEmail(const QString &text) { m_paypalEmail = text; }
    QString emailtext() const { return m_emailtext; }
    void setEmailtext(const QString &text) { m_emailtext = text; }
    int artikelProSeite() const { return m_artikelProSeite; }
    void setArtikelProSeite(int count) { m_artikelProSeite = count; }
    bool wartemeldung() const { return m_wartemeldung; }
    void setWartemeldung(bool on) { m_wartemeldung = on; }
    QString willkommenstext() const { return m_willkommenstext; }
    void setWillkommenstext(const QString &text) { m_willkommenstext = text; }

    // The defaults of the two shop texts.
    static QString defaultAgb();
    static QString defaultEmailtext();

private:
    void readPelko(const QDomElement &pelko);
    void readShop(const QDomElement &shop);

    QList<TavrinZustellgebuehr> m_zustellgebuehren;
    QDate m_kursDatum;
    QMap<QString, double> m_kurse;
    bool m_einspeiserCheck = false;
    int m_angeboteMaxTage = 14;
    bool m_bestellungErlaubt = false;
    int m_bestandAnzeige = BestandNurBeiMangel;
    bool m_verkaufspreisAnzeige = true;
    QString m_motd;
    QString m_bestellhinweis;
    QString m_downloadlink;
    QString m_fronttext;
    QString m_firma;
    QString m_strasse;
    QString m_plz;
    QString m_ort;
    QString m_telefon;
    QString m_telefax;
    QString m_handy;
    QString m_website;
    QString m_email;
    QString m_logo;
    bool m_tecdoc = false;
    QString m_shopName;
    QString m_shopEmail;
    QString m_emailsignatur;
    QString m_agb;
    QString m_kundenhinweis;
    QList<int> m_einspeiser;
    QString m_steuerberechnung;
    QStringList m_baugruppenausnahmen;
    QList<int> m_zahlungsarten;
    QString m_kontoinhaber;
    QString m_kontonummer;
    QString m_blz;
    QString m_bank;
    Preis m_nachnahmePreis;
    QString m_paypalEmail;
    QString m_emailtext;
    int m_artikelProSeite = 10;
    bool m_wartemeldung = true;
    QString m_willkommenstext;
};
