#pragma once

#include "ArtikelAnfragen.h"
#include "ArtikelPosition.h"

#include <QList>
#include <QString>

#include <optional>

// Why the article choice is offered.
enum class AuswahlModus {
    // A search found several articles.
    MehrereTreffer = 0,
    // Replacement articles of an article out of stock.
    Ersatzartikel = 1,
    // Additional articles that belong with an article.
    Zusatzartikel = 2,
};

// What the user tells about an article the server did not find.
struct ManuelleAngaben
{
    QString artikelnummer;
    QString hersteller;
    QString beschreibung;
    QString hinweis;
};

// Everything the article query flow needs from outside: the server, the user's decisions and
// the order table. The workspace implements it with a connector, dialogs and its table; tests
// implement it with canned answers.
class ArtikelAnfrageUmgebung
{
public:
    virtual ~ArtikelAnfrageUmgebung() = default;

    // Sends the query; no value when the request failed (the user has been told).
    virtual std::optional<QList<TavrinArtikel>> senden(const ArtikelAnfragen &anfragen) = 0;
    // A request of the flow failed; the main window logs on again.
    virtual void verbindungsproblem() = 0;
    // Nothing was found for the search text: the user may describe the article.
    virtual std::optional<ManuelleAngaben> manuellerArtikel(const QString &suchmuster) = 0;
    // The user chooses among the positions; an empty list when the choice was cancelled.
    // markierterArtikel is the article key whose row is selected first (-1: the first row).
    virtual QList<ArtikelPosition> auswaehlen(const QList<ArtikelPosition> &positionen,
                                              const QString &text, AuswahlModus modus,
                                              int markierterArtikel) = 0;
    // Tells the user that the article has no replacement articles.
    virtual void keineErsatzartikel(const TavrinArtikel &artikel) = 0;
    // The first table row holding the article, -1 when there is none.
    virtual int zeileMitArtikel(int artikelId) const = 0;
    // The article is in the row already: true when it shall be added once more.
    virtual bool erneutAufnehmen(int zeile) = 0;
    // The quantity of the price tier the user took; no value when cancelled.
    virtual std::optional<Menge> staffelWaehlen(const TavrinArtikel &artikel) = 0;
    // Appends the position as a row (with its text lines) and gives the row.
    virtual int aufnehmen(const ArtikelPosition &position) = 0;
    // Appends the positions in their order, as aufnehmen() does one by one, and gives the row
    // of the last; none of them asks the user anything before it is added (a notice about
    // an article may follow once all are in the table).
    virtual int alleAufnehmen(const QList<ArtikelPosition> &positionen) = 0;
    // Appends a manual article line.
    virtual void manuellenArtikelAnlegen(const ManuelleAngaben &angaben) = 0;
    // The articles of one search, or of positions added together, are in the table; the row
    // to continue with.
    virtual void nachAufnahme(int zeile) = 0;
};
