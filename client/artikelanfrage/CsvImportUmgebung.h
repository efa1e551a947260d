#pragma once

#include "WeiterleitendeUmgebung.h"

#include <QCoreApplication>
#include <QList>

class CsvImportAnfragen;

// The query flow of a CSV import: everything goes to the workspace, except that the searches
// without a hit are counted. When several lines found nothing, the user decides once whether
// to describe each of them as a manual article or to skip that; at the end one summary names
// every line that found nothing, with its line number and search text, and the notes of the
// reading.
class CsvImportUmgebung final : public WeiterleitendeUmgebung
{
    Q_DECLARE_TR_FUNCTIONS(CsvImportUmgebung)

public:
    // The choice offered when several lines found nothing.
    enum Antwort { EinzelnErfassen = 0, Ueberspringen = 1 };

    CsvImportUmgebung(ArtikelAnfrageUmgebung &workspace, const CsvImportAnfragen &import);

    // The text of the summary; empty when every line found something and nothing was noted.
    QString zusammenfassung() const;
    // Shows the summary unless the query failed.
    void zusammenfassungZeigen() const;

    std::optional<QList<TavrinArtikel>> senden(const ArtikelAnfragen &anfragen) override;
    void verbindungsproblem() override;
    std::optional<ManuelleAngaben> manuellerArtikel(const QString &suchmuster) override;

    // The most lines the summary names one by one.
    static constexpr int MaxZeilen = 40;

private:
    const CsvImportAnfragen &m_import;
    bool m_beantwortet = false;
    bool m_fehlgeschlagen = false;
    // The searches of the file without a hit, in the order the flow reaches them.
    QList<int> m_ohneTreffer;
    // How many of them the flow has reached; which of them became manual articles.
    qsizetype m_erreicht = 0;
    QList<int> m_erfasst;
    bool m_gefragt = false;
    bool m_ueberspringen = false;
};
