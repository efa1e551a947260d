#pragma once

#include "Menge.h"
#include "Preis.h"
#include "StatementCache.h"
#include "TavrinArtikel.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// The dealer's article catalogue in the shop database: master data, stock, supplier numbers
// of the catalogue suppliers, price tiers per customer price group, replacement and
// additional articles. Finds articles the way a dealer's system does and builds the answer
// records with a customer's prices. Every value reaches SQL as a bound parameter.
class Catalogue final
{
public:
    // One price tier of one price group.
    struct Staffelpreis
    {
        int preisgruppe = 0;
        Menge menge;
        Preis netto;
        Preis brutto;
    };

    // A catalogue entry as it is written: the article's master data (its id is the key;
    // anfrageid, kalkuliert and the tiers of the article are not stored) and what only the
    // catalogue knows.
    struct Eintrag
    {
        TavrinArtikel artikel;
        QString ean;
        // Unit code of the quantities (Menge::Unit): pieces, metres, litres, work units.
        int einheit = Menge::Stueck;
        // The article is answered to number searches without prices, so that the client asks
        // for it again by its key.
        bool nachfrageNachId = false;
        // Article numbers of catalogue suppliers: (einspeiserid, number).
        QList<QPair<int, QString>> lieferantnummern;
        QList<Staffelpreis> staffelpreise;
        QList<int> ersatzartikel;
        QList<TavrinArtikel::Zusatzartikel> zusatzartikel;
    };

    // A number search as the article query carries it.
    struct Suche
    {
        QString suchmuster;
        QString barcode;
        QString lieferantnummer;
        QString hersteller;
        int einspeiserid = 0;
    };

    explicit Catalogue(const QSqlDatabase &database);

    // The statements that create the catalogue tables.
    static QStringList schema();
    // The search form of an article number: upper case, without blanks.
    static QString suchschluessel(const QString &nummer);

    // Writes one entry (replacing an article of the same id). Use inside a transaction when
    // writing many.
    bool speichern(const Eintrag &eintrag);
    bool setPreisgruppe(int kundennummer, int preisgruppe, const QString &name = QString());
    // The price group of a customer; 0 (list prices) when none is set.
    int preisgruppe(int kundennummer) const;
    int anzahlArtikel() const;

    // Keys of the articles whose number begins with the search text, at most limit, ordered
    // by number. Without a search text the search works as exaktsuche().
    QList<int> anfangssuche(const Suche &suche, int limit) const;
    // Keys of the articles a search identifies, the strongest key first: the barcode, the
    // supplier number (of the catalogue supplier, when given), the article number, a
    // catalogue supplier's number, the manufacturer's number. A manufacturer narrows the
    // hits when some of them are his.
    QList<int> exaktsuche(const Suche &suche) const;
    // The article itself followed by its replacement articles; empty for an unknown key.
    QList<int> ersatzartikel(int id) const;
    bool enthaelt(int id) const;

    enum class Preise {
        // The tiers of the price group (or, when the group has none, one tier of the list
        // price), kalkuliert set.
        Mit,
        // No tiers, not kalkuliert.
        Ohne,
        // Without prices when the article is marked for a second query by key, else with.
        NachKatalog,
    };

    // The article of the key, with or without the prices of the price group. False for an
    // unknown key.
    bool artikel(int id, int preisgruppe, Preise preise, TavrinArtikel *artikel) const;
    // An article read for an answer: with the tiers of a price group and without prices.
    struct Geladen
    {
        TavrinArtikel mitPreisen;
        TavrinArtikel ohnePreise;
        bool nachfrageNachId = false;

        const TavrinArtikel &fuer(Preise preise) const;
    };
    // The articles of the keys (unknown keys are missing) with the tiers of the price
    // group; one statement for a whole batch of keys.
    QHash<int, Geladen> laden(const QList<int> &ids, int preisgruppe) const;

    // The catalogue's unit code of an article.
    int einheit(int id) const;

    // Runs the reading of one request in one read transaction.
    template<typename Lesen>
    auto lesen(const Lesen &lesen) const
    {
        return m_sql.lesen(lesen);
    }

private:
    QList<int> ids(const QString &sql, const QVariantList &werte) const;
    QList<int> herstellerFiltern(const QList<int> &ids, const QString &hersteller) const;

    StatementCache m_sql;
};
