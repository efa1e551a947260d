#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

// A strict reader of the catalogue's CSV files: UTF-8 (a byte-order mark is skipped), fields
// separated by ';', a field in double quotes may hold separators, line breaks and doubled
// quotes. Every record keeps the number of the line it starts on, so that a refusal can name
// it. Nothing is guessed: a quote inside an unquoted field or an unclosed quote is an error
// of that record.
class CsvLeser final
{
    Q_DECLARE_TR_FUNCTIONS(CsvLeser)

public:
    static constexpr QChar Trenner = QLatin1Char(';');
    // Larger files are refused rather than read into memory.
    static constexpr qint64 MaxBytes = 512 * 1024 * 1024;

    struct Datensatz
    {
        int zeile = 0;
        QStringList felder;
        // Empty when the record was read cleanly.
        QString fehler;
    };

    // Reads the whole file; false with a message in error when it cannot be read at all.
    static bool lesen(const QString &pfad, QList<Datensatz> *datensaetze, QString *error);
    // The records of a text; blank lines are skipped.
    static QList<Datensatz> zerlegen(QStringView text);
};
