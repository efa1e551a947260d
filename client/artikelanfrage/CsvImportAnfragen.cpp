/*
 * Turns a CSV file chosen through the import dialog, or text copied from a spreadsheet, into exact
 * searches, each of which remembers its source line, plus notes for lines that are not searched.
 * dialogAusfuehren checks the file and its column mapping, then calls lesen. lesen first scans the
 * raw file for an unclosed quote, then reads records through the reader. ausText splits lines
 * itself with felder. Both paths feed suche, which reads the quantity and numbers the searches in
 * line order.
 */
#include "CsvImportAnfragen.h"

#include "DateiCSV.h"
#include "DlgCSVImport.h"
#include "InfoBox.h"
#include "PelkoSettings.h"
#include "Suchtyp.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {

// Key under which the import settings for article requests are stored and loaded.
const QString Zweck = QStringLiteral("Artikelanfrage");

// The fields of one copied line. A spreadsheet quotes a cell that holds the separator or a
// quote, doubling the quotes inside.
QStringList felder(const QString &zeile)
{
    // The separator is chosen per line: a tab anywhere makes tabs the separators, otherwise
    // semicolons. "A;B\tC" gives ["A;B", "C"].
    const QChar trenner = zeile.contains(u'\t') ? QChar(u'\t') : QChar(u';');
    QStringList ergebnis;
    QString feld;
    bool innen = false;
    for (qsizetype i = 0; i < zeile.size(); ++i) {
        const QChar c = zeile.at(i);
        if (innen) {
            // Inside quotes a doubled quote yields one quote and a lone quote closes. Text after
            // the closing quote, up to the separator, is still appended.
            if (c == u'"' && i + 1 < zeile.size() && zeile.at(i + 1) == u'"') {
                feld += c;
                ++i;
            } else if (c == u'"') {
                innen = false;
            } else {
                feld += c;
            }
        } else if (c == u'"' && feld.trimmed().isEmpty()) {
            feld.clear();
            innen = true;
        } else if (c == trenner) {
            ergebnis.append(feld.trimmed());
            feld.clear();
        } else {
            feld += c;
        }
    }
    // The last field is always appended, so an empty line gives one empty field.
    ergebnis.append(feld.trimmed());
    return ergebnis;
}

QStringList textZeilen(const QString &text)
{
    QString einheitlich = text;
    // \r\n is replaced before lone \r, so "a\r\nb" gives "a", "b" and not "a", "", "b".
    einheitlich.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    einheitlich.replace(u'\r', u'\n');
    return einheitlich.split(u'\n');
}

} // namespace

std::optional<CsvImportAnfragen> CsvImportAnfragen::dialogAusfuehren(QWidget *parent)
{
    // Held by QPointer because exec() runs the event loop and the parent may delete the dialog
    // meanwhile; then nothing of it is touched.
    const QPointer<DlgCSVImport> dialog =
        new DlgCSVImport({{ZielArtikelnummer, tr("Artikelnummer")},
                          {ZielHersteller, tr("Hersteller")},
                          {ZielEan, tr("EAN-Code")},
                          {ZielMenge, tr("Menge")}},
                         parent);
    dialog->setSettings(PelkoSettings::instance()->csvImport(Zweck));
    const int antwort = dialog->exec();
    if (!dialog)
        return std::nullopt;
    // The dialog goes with this function whatever happens below.
    const std::unique_ptr<DlgCSVImport> besitz(dialog.data());
    if (antwort != QDialog::Accepted)
        return std::nullopt;

    DateiCSV *reader = dialog->reader();
    // A file that cannot be read is named first: its columns could not be assigned.
    if (!reader->open()) {
        QString text = reader->problemText();
        if (text.isEmpty())
            text = tr("Die Datei \"%1\" kann nicht gelesen werden.").arg(reader->fileName());
        InfoBox::critical(text);
        return std::nullopt;
    }
    const QString leer = tr("Die Datei \"%1\" enthält keine Datensätze.").arg(reader->fileName());
    // An empty file gets its own message, and the reader is closed before it is shown.
    if (QFileInfo(reader->fileName()).size() == 0) {
        reader->close();
        InfoBox::critical(leer);
        return std::nullopt;
    }
    // Without a mapped article number or EAN column, no line could be searched.
    if (!reader->hasMapping(ZielArtikelnummer) && !reader->hasMapping(ZielEan)) {
        InfoBox::information(tr("Um einen Import aus einer CSV-Datei zu starten, muss entweder "
                                "die Artikelnummer oder der Barcode zugewiesen werden."));
        reader->close();
        return std::nullopt;
    }
    QString fehler;
    std::optional<CsvImportAnfragen> ergebnis = lesen(*reader, &fehler);
    reader->close();
    if (!ergebnis) {
        InfoBox::critical(fehler);
        return std::nullopt;
    }
    // A result with notes but no search still goes on, so the notes can be shown; one with neither
    // is reported as empty.
    if (ergebnis->anfragen().anzahl() == 0 && ergebnis->hinweise().isEmpty()) {
        InfoBox::critical(leer);
        return std::nullopt;
    }
    // Stored once the file was read: the query that follows may outlive the workspace.
    PelkoSettings::instance()->setCsvImport(Zweck, dialog->settings());
    return ergebnis;
}

std::optional<CsvImportAnfragen> CsvImportAnfragen::lesen(DateiCSV &reader, QString *fehler)
{
    // Checked on the raw file before any record is read, since a stray quote would merge fields
    // and lines.
    const int offen = offenesAnfuehrungszeichen(reader);
    if (offen > 0) {
        if (fehler)
            *fehler = tr("In Zeile %1 der Datei \"%2\" fehlt das schließende Anführungszeichen. "
                         "Die Datei wurde nicht importiert.")
                          .arg(offen)
                          .arg(reader.fileName());
        return std::nullopt;
    }

    CsvImportAnfragen ergebnis;
    // Starts after the header lines and counts one file line per record.
    int zeile = reader.startLine();
    while (reader.next() == DateiBase::Ergebnis::Datensatz) {
        ++zeile;
        const QString nummer = reader.valueFor(ZielArtikelnummer).trimmed();
        const QString ean = reader.valueFor(ZielEan).trimmed();
        const QString hersteller = reader.valueFor(ZielHersteller).trimmed();
        const QString mengeText = reader.valueFor(ZielMenge).trimmed();
        if (nummer.isEmpty() && ean.isEmpty()) {
            // A blank line says nothing; a line with other data is worth a note.
            if (!reader.record().join(QString()).trimmed().isEmpty())
                ergebnis.m_hinweise.append(
                    {zeile, tr("weder Artikelnummer noch EAN-Code, nicht gesucht")});
            continue;
        }
        ergebnis.suche(zeile, nummer, ean, hersteller, mengeText);
    }
    return ergebnis;
}

CsvImportAnfragen CsvImportAnfragen::ausText(const QString &text)
{
    const QStringList zeilen = textZeilen(text);
    // Default columns are 0 and 1. A header naming both columns moves them and is skipped:
    // "Menge\tArtikelnummer" puts the number in column 1 and the quantity in column 0.
    int spalteNummer = 0;
    int spalteMenge = 1;
    int erste = 0;
    // Leading blank lines are skipped before the header is looked for.
    while (erste < zeilen.size() && zeilen.at(erste).trimmed().isEmpty())
        ++erste;
    if (erste < zeilen.size()) {
        const QStringList kopf = felder(zeilen.at(erste));
        const qsizetype nummer = kopf.indexOf(tr("Artikelnummer"));
        const qsizetype menge = kopf.indexOf(tr("Menge"));
        if (nummer >= 0 && menge >= 0) {
            spalteNummer = int(nummer);
            spalteMenge = int(menge);
            ++erste;
        }
    }

    CsvImportAnfragen ergebnis;
    for (int i = erste; i < zeilen.size(); ++i) {
        const QStringList feld = felder(zeilen.at(i));
        // Fields are trimmed, so whitespace-only lines are skipped too, without a note.
        if (feld.join(QString()).isEmpty())
            continue;
        // Counts from 1 over all text lines, blank ones included.
        const int zeile = i + 1;
        // value() gives an empty string for a missing column, so a line with one field gets no
        // quantity and silently falls back.
        const QString nummer = feld.value(spalteNummer);
        const QString mengeText = feld.value(spalteMenge);
        if (nummer.isEmpty()) {
            ergebnis.m_hinweise.append({zeile, tr("keine Artikelnummer, nicht gesucht")});
            continue;
        }
        ergebnis.suche(zeile, nummer, QString(), QString(), mengeText);
    }
    return ergebnis;
}

void CsvImportAnfragen::suche(int zeile, const QString &nummer, const QString &ean,
                              const QString &hersteller, const QString &mengeText)
{
    // A quantity that is unreadable or negative falls back to one piece; a note is added only when
    // some text was given.
    Menge menge = Menge::fromText(mengeText, Menge::Stueck);
    if (!menge.isValid() || menge.value() < 0) {
        if (!mengeText.isEmpty())
            m_hinweise.append(
                {zeile, tr("Menge \"%1\" nicht lesbar, die Verkaufseinheit gilt").arg(mengeText)});
        menge = Menge(Menge::Stueck);
    }
    // The searches are numbered from 0 in the order of the lines.
    const int id = int(m_zeilen.size());
    m_anfragen.hinzufuegen(id, Suchtyp::Exaktsuche);
    m_anfragen.setSuchmuster(id, nummer);
    m_anfragen.setBarcode(id, ean);
    m_anfragen.setHersteller(id, hersteller);
    m_anfragen.setMenge(id, menge);
    m_zeilen.insert(id, zeile);
}

int CsvImportAnfragen::zeilenAnzahl(const QString &text)
{
    int anzahl = 0;
    for (const QString &zeile : textZeilen(text)) {
        if (!zeile.trimmed().isEmpty())
            ++anzahl;
    }
    return anzahl;
}

QString CsvImportAnfragen::suchtext(int id) const
{
    const QString nummer = m_anfragen.suchmuster(id);
    const QString ean = m_anfragen.barcode(id);
    // The forms are "A1", "EAN B2" and "A1 (EAN B2)".
    if (ean.isEmpty())
        return nummer;
    if (nummer.isEmpty())
        return tr("EAN %1").arg(ean);
    return tr("%1 (EAN %2)").arg(nummer, ean);
}

int CsvImportAnfragen::offenesAnfuehrungszeichen(const DateiCSV &reader)
{
    const QString quote = reader.quote();
    // The file is scanned as bytes, so only ASCII quote and escape characters can be matched; any
    // other quote skips the check.
    if (quote.isEmpty() || quote.front().unicode() > 0x7f)
        return 0;
    const char anfuehrung = char(quote.front().unicode());
    const QString escape = reader.escape();
    const char maskierung =
        escape.isEmpty() || escape.front().unicode() > 0x7f ? '\0' : char(escape.front().unicode());

    QFile datei(reader.fileName());
    // A file that cannot be opened reports no quote problem here.
    if (!datei.open(QIODevice::ReadOnly))
        return 0;
    int zeile = 0;
    while (!datei.atEnd()) {
        // A line longer than MaxLineBytes comes in several pieces, and each piece is counted as a
        // line.
        const QByteArray bytes = datei.readLine(DateiCSV::MaxLineBytes);
        ++zeile;
        if (zeile <= reader.startLine())
            continue;
        bool innen = false;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const char c = bytes.at(i);
            // An escape distinct from the quote skips the byte after it. When escape and quote are
            // the same, a doubled quote toggles twice and cancels out: "a""b" toggles four times
            // and ends closed.
            if (maskierung != '\0' && c == maskierung && maskierung != anfuehrung) {
                ++i;
                continue;
            }
            if (c == anfuehrung)
                innen = !innen;
        }
        // Each line is checked on its own, so a quoted field spanning lines is reported at its
        // first line.
        if (innen)
            return zeile;
    }
    return 0;
}
