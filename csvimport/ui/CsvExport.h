#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Writes tables as CSV files that the CSV import and spreadsheet programs read back: UTF-8
// with a byte-order mark (so that umlauts show), fields separated by semicolons, a field
// quoted when it holds a separator, a quote or a line break, numbers without grouping.
class CsvExport final
{
    Q_DECLARE_TR_FUNCTIONS(CsvExport)

public:
    // Asks for the file to write; an empty text when the user cancelled.
    using DateiWahl = std::function<QString(QWidget *parent, const QString &vorschlag)>;

    // The file's bytes: the header line, then one line per row.
    static QByteArray inhalt(const QStringList &kopf, const QList<QStringList> &zeilen);
    // A number as the import reads it: the system's decimal separator, no grouping.
    static QString zahl(double wert);

    // Asks for the file (suggesting the name) and writes it in one go: an existing file is
    // either replaced whole or left as it was. False when the user cancelled or the file
    // could not be written; then the user has been told.
    static bool speichern(QWidget *parent, const QString &vorschlag, const QByteArray &inhalt);

    // Replaces the save dialog (tests); an empty function restores it.
    static void setDateiWahl(DateiWahl wahl);

private:
    static QString feld(const QString &text);
};
