#pragma once

#include "ArtikelAnfrageUmgebung.h"

// An environment of the query flow that hands every call to the workspace; the imports
// derive from it and watch the calls they care about.
class WeiterleitendeUmgebung : public ArtikelAnfrageUmgebung
{
public:
    explicit WeiterleitendeUmgebung(ArtikelAnfrageUmgebung &workspace);

    std::optional<QList<TavrinArtikel>> senden(const ArtikelAnfragen &anfragen) override;
    void verbindungsproblem() override;
    std::optional<ManuelleAngaben> manuellerArtikel(const QString &suchmuster) override;
    QList<ArtikelPosition> auswaehlen(const QList<ArtikelPosition> &positionen, const QString &text,
                                      AuswahlModus modus, int markierterArtikel) override;
    void keineErsatzartikel(const TavrinArtikel &artikel) override;
    int zeileMitArtikel(int artikelId) const override;
    bool erneutAufnehmen(int zeile) override;
    std::optional<Menge> staffelWaehlen(const TavrinArtikel &artikel) override;
    int aufnehmen(const ArtikelPosition &position) override;
    int alleAufnehmen(const QList<ArtikelPosition> &positionen) override;
    void manuellenArtikelAnlegen(const ManuelleAngaben &angaben) override;
    void nachAufnahme(int zeile) override;

protected:
    ArtikelAnfrageUmgebung &m_workspace;
};
