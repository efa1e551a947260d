#pragma once

#include <QList>
#include <QString>

#include <optional>

// The settings of a CSV import as the caller stores them: the first file, separator, quote
// character, start line and which column feeds which target. Columns of a second file are
// numbered after the columns of the first file.
//
// The text comes back from a settings store, so it is read defensively: no document type
// declarations (and so no entities), a bounded size, depth and number of columns; any
// violation or syntax error refuses the whole text.
class CSVImportEinstellungen
{
public:
    static constexpr qsizetype MaxTextLength = 64 * 1024;
    static constexpr int MaxDepth = 8;
    static constexpr int MaxItems = 1024;
    // Columns beyond this number are no columns of any file the reader accepts.
    static constexpr int MaxColumn = 4096;

    enum class Trennzeichen { Komma, Semikolon, Tab };

    struct Spalte
    {
        int spalte = -1;
        int id = -1;
        bool operator==(const Spalte &) const = default;
    };

    QString ersteDatei;
    Trennzeichen trennzeichen = Trennzeichen::Semikolon;
    QString begrenzungszeichen;
    int startzeile = 1;
    QList<Spalte> spalten;

    // The settings of the text; nothing when it is refused or no settings text.
    static std::optional<CSVImportEinstellungen> fromXml(const QString &text);
    QString toXml() const;

    static QString trennzeichenName(Trennzeichen trennzeichen);

    bool operator==(const CSVImportEinstellungen &) const = default;
};
