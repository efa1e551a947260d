#pragma once

#include "Catalogue.h"
#include "CsvLeser.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

#include <functional>

// Imports the dealer's catalogue from CSV files in one folder (the columns are described in
// the README): artikel.csv (articles with prices and stock), and optionally
// staffelpreise.csv, ersatzartikel.csv, zusatzartikel.csv and lieferantnummern.csv. Every
// line is checked before anything is written; a single refused line refuses the import, and
// the import is written in one transaction, so that a failed import changes nothing.
class KatalogImport final
{
    Q_DECLARE_TR_FUNCTIONS(KatalogImport)

public:
    enum class Art {
        // The files are the whole catalogue: articles missing from them are removed.
        Ersetzen,
        // The articles of the files are added or replaced; the others stay.
        Ergaenzen,
    };

    // One refused line: the file's name, the line number (1 is the header) and why.
    struct Ablehnung
    {
        QString datei;
        int zeile = 0;
        QString grund;
    };

    explicit KatalogImport(const QSqlDatabase &database);

    // Reads and checks the files of the folder. False when anything was refused
    // (ablehnungen() names every refused line) or a file could not be read at all.
    bool lesen(const QString &ordner, Art art);
    // Writes what lesen() accepted in one transaction. False with a message in error when the
    // database refused; then nothing has changed.
    bool schreiben(QString *error);

    const QList<Ablehnung> &ablehnungen() const { return m_ablehnungen; }
    int anzahlArtikel() const { return int(m_eintraege.size()); }

private:
    // Calls zeile() with the fields of every line by column name; a non-empty answer refuses
    // the line with that reason.
    using Zeile = std::function<QString(const QHash<QString, QString> &felder)>;
    bool artikelLesen(const QString &pfad);
    bool tabelleLesen(const QString &pfad, const QStringList &pflicht, const QStringList &erlaubt,
                      const Zeile &zeile);
    void ablehnen(const QString &pfad, int zeile, const QString &grund);
    bool artikelBekannt(int id) const;

    QSqlDatabase m_db;
    Art m_art = Art::Ersetzen;
    QList<Catalogue::Eintrag> m_eintraege;
    QHash<int, qsizetype> m_index;
    QSet<int> m_vorhandeneIds;
    // Articles whose line was refused.
    QSet<int> m_abgelehnteIds;
    QList<Ablehnung> m_ablehnungen;
};
