/*
 * Reads a CSV file as UTF-8 text and splits it in one pass into records of fields, each tagged
 * with the line it starts on. lesen() deals with the file itself (opening, the size limit,
 * decoding) and hands the whole text to zerlegen(). zerlegen() is a small state machine over the
 * characters: it keeps the current record, the current field and a line counter, and it closes a
 * record at each line break outside quotes.
 */
#include "CsvLeser.h"

#include <QFile>
#include <QStringDecoder>

bool CsvLeser::lesen(const QString &pfad, QList<Datensatz> *datensaetze, QString *error)
{
    QFile file(pfad);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("%1 kann nicht gelesen werden: %2").arg(pfad, file.errorString());
        return false;
    }
    // The size is checked before readAll(), so a file over MaxBytes is never loaded into memory.
    if (file.size() > MaxBytes) {
        *error = tr("%1 ist zu groß (höchstens %2 MiB).").arg(pfad).arg(MaxBytes / 1024 / 1024);
        return false;
    }
    // Stateless decoding of the whole file in one call: any invalid byte sequence sets hasError()
    // instead of passing unnoticed.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(file.readAll());
    if (decoder.hasError()) {
        *error = tr("%1 ist keine UTF-8-Datei.").arg(pfad);
        return false;
    }
    *datensaetze = zerlegen(text);
    return true;
}

QList<CsvLeser::Datensatz> CsvLeser::zerlegen(QStringView text)
{
    // Without this, a leading byte-order mark would become part of the first field of the first
    // record.
    if (text.startsWith(QChar(0xfeff)))
        text = text.mid(1);

    QList<Datensatz> result;
    Datensatz satz;
    QString feld;
    int zeile = 1;
    qsizetype i = 0;
    const qsizetype n = text.size();

    // Ends the record at the current position (a line break or the end of the text).
    const auto abschliessen = [&] {
        satz.felder.append(feld);
        feld.clear();
        // A line with nothing on it yields a single empty field. Such a record is dropped unless
        // it carries an error.
        const bool leer = satz.felder.size() == 1 && satz.felder.first().isEmpty();
        if (!leer || !satz.fehler.isEmpty())
            result.append(satz);
        satz = Datensatz();
    };

    while (i < n) {
        // Set once, at the first character of a record. A record that spans several lines
        // therefore keeps the number of its first line.
        if (satz.felder.isEmpty() && feld.isEmpty() && satz.zeile == 0)
            satz.zeile = zeile;
        const QChar c = text.at(i);
        if (c == QLatin1Char('"') && feld.isEmpty()) {
            // A quoted field: up to the closing quote; "" stands for one quote.
            const int anfang = zeile;
            ++i;
            bool geschlossen = false;
            while (i < n) {
                const QChar q = text.at(i);
                if (q == QLatin1Char('"')) {
                    // Example: the quoted text "a""b" yields the field a"b.
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        feld.append(q);
                        i += 2;
                        continue;
                    }
                    ++i;
                    geschlossen = true;
                    break;
                }
                // Line breaks inside quotes belong to the field but still advance the counter, so
                // the next record reports its real line.
                if (q == QLatin1Char('\n'))
                    ++zeile;
                feld.append(q);
                ++i;
            }
            if (!geschlossen) {
                if (satz.fehler.isEmpty())
                    satz.fehler = tr("Das Anführungszeichen aus Zeile %1 wird nicht geschlossen.")
                                      .arg(anfang);
                // The rest of the text has already gone into this field, so the loop ends and the
                // record is closed below.
                break;
            }
            // After the closing quote comes a separator or the end of the line.
            if (i < n && text.at(i) != Trenner && text.at(i) != QLatin1Char('\r') &&
                text.at(i) != QLatin1Char('\n') && satz.fehler.isEmpty())
                satz.fehler = tr("Nach dem schließenden Anführungszeichen folgt kein „;“.");
            // An empty quoted field must stay a field even though its text is empty.
            if (feld.isEmpty())
                feld = QString(QLatin1String(""));
            // Any text after the closing quote is skipped up to the next separator or line break;
            // the error set above already reports it.
            while (i < n && text.at(i) != Trenner && text.at(i) != QLatin1Char('\r') &&
                   text.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == Trenner) {
            satz.felder.append(feld);
            feld = QString();
            ++i;
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CRLF counts as one break; a lone CR or a lone LF also ends a record.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            ++i;
            abschliessen();
            ++zeile;
            continue;
        }
        if (c == QLatin1Char('"') && satz.fehler.isEmpty())
            satz.fehler = tr("Anführungszeichen mitten in einem Feld; setzen Sie das ganze Feld in "
                             "Anführungszeichen und verdoppeln Sie das Zeichen.");
        // The stray quote is kept in the field while the record is marked as failed.
        feld.append(c);
        ++i;
    }
    // Closes a last record that has no line break after it. A text that ends in a line break has
    // nothing left over here.
    if (satz.zeile != 0 || !feld.isEmpty() || !satz.felder.isEmpty())
        abschliessen();
    return result;
}
