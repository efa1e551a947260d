#pragma once

#include "ArtikelAnfragen.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class DateiCSV;
class QWidget;

// The article searches of a CSV file: one exact search per line that names an article
// number or an EAN code, with its manufacturer and quantity. Each search keeps the line it
// came from, so that the lines that found nothing can be named to the user; lines that
// cannot be searched at all are kept as notes instead of being dropped.
class CsvImportAnfragen final
{
    Q_DECLARE_TR_FUNCTIONS(CsvImportAnfragen)

public:
    // The targets the import dialog offers.
    enum Ziel { ZielArtikelnummer = 0, ZielHersteller = 1, ZielEan = 2, ZielMenge = 3 };

    // A line of the file that the user should hear about.
    struct Hinweis
    {
        int zeile = 0; // line number in the file, counting from 1
        QString text;
    };

    // Offers the import dialog with the stored settings for article requests, reads the
    // chosen file and stores the settings. No value when the dialog was cancelled or the
    // file cannot be used; the user has been told why.
    static std::optional<CsvImportAnfragen> dialogAusfuehren(QWidget *parent);

    // Reads the records of the opened reader. A line with an unclosed quote refuses the
    // whole file: its fields cannot be told apart. fehler receives the message.
    static std::optional<CsvImportAnfragen> lesen(DateiCSV &reader, QString *fehler);

    // The searches of text copied from a spreadsheet: one line per article, the article
    // number first and the quantity second, separated by tabs (or by semicolons in a line
    // without a tab). A first line that names the columns "Artikelnummer" and "Menge" (as
    // the order table copies its rows) places them instead.
    static CsvImportAnfragen ausText(const QString &text);
    // The lines of the text that say something (blank lines do not count).
    static int zeilenAnzahl(const QString &text);

    const ArtikelAnfragen &anfragen() const { return m_anfragen; }
    // The file line of a search.
    int zeile(int id) const { return m_zeilen.value(id); }
    // What a search looked for, as the user knows it from the file.
    QString suchtext(int id) const;
    // Lines that were not searched, or whose quantity could not be read.
    const QList<Hinweis> &hinweise() const { return m_hinweise; }

private:
    // The first line (counting from 1) with an unclosed quote character; 0 when there is none.
    static int offenesAnfuehrungszeichen(const DateiCSV &reader);
    // Adds the exact search of one line (number or EAN code); a quantity that cannot be read
    // is noted and the sales unit counts.
    void suche(int zeile, const QString &nummer, const QString &ean, const QString &hersteller,
               const QString &mengeText);

    ArtikelAnfragen m_anfragen;
    QHash<int, int> m_zeilen;
    QList<Hinweis> m_hinweise;
};
