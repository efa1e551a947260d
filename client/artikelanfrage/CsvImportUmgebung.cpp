/*
 * Passes the workspace's query flow through for a CSV import and, from the first successful
 * answer, records which query ids got no article back. manuellerArtikel then works through those
 * ids in order as the flow asks for manual articles. With more than one such line, it asks the
 * user once whether to enter them one by one or skip them all, and it remembers which ids became
 * manual articles. zusammenfassung joins those ids with the reading's notes into one text.
 * zusammenfassungZeigen shows that text unless a connection problem was reported.
 */
#include "CsvImportUmgebung.h"

#include "CsvImportAnfragen.h"
#include "InfoBox.h"

#include <QSet>
#include <QStringList>

CsvImportUmgebung::CsvImportUmgebung(ArtikelAnfrageUmgebung &workspace,
                                     const CsvImportAnfragen &import)
    : WeiterleitendeUmgebung(workspace)
    , m_import(import)
{
}

std::optional<QList<TavrinArtikel>> CsvImportUmgebung::senden(const ArtikelAnfragen &anfragen)
{
    // The workspace answers first, and its result is returned unchanged whether or not anything is
    // recorded.
    std::optional<QList<TavrinArtikel>> antwort = m_workspace.senden(anfragen);
    // The first query is the file's; later ones ask for replacements, additions or prices.
    if (antwort && !m_beantwortet) {
        // Only the first successful answer is scanned. A nullopt answer leaves the flag false, so
        // the next query still counts as the file's.
        m_beantwortet = true;
        QSet<int> gefunden;
        // Each article carries the id of the query it answers, so an id with several articles
        // counts once.
        for (const TavrinArtikel &artikel : *antwort)
            gefunden.insert(artikel.anfrageid());
        // Keeps the order of anfragen.ids(): ids 1, 2, 3 with articles only for 2 give [1, 3].
        for (const int id : anfragen.ids()) {
            if (!gefunden.contains(id))
                m_ohneTreffer.append(id);
        }
    }
    return antwort;
}

void CsvImportUmgebung::verbindungsproblem()
{
    // Suppresses the summary, while the workspace still handles the problem itself.
    m_fehlgeschlagen = true;
    m_workspace.verbindungsproblem();
}

std::optional<ManuelleAngaben> CsvImportUmgebung::manuellerArtikel(const QString &suchmuster)
{
    // Once every line without a hit has been reached, calls are plain forwarding and skipping no
    // longer applies.
    if (m_erreicht >= m_ohneTreffer.size())
        return m_workspace.manuellerArtikel(suchmuster);
    // Each call uses up one id whether or not the user enters anything, so the nth call belongs to
    // the nth line without a hit.
    const int id = m_ohneTreffer.at(m_erreicht++);
    // A single line without a hit gets no question, and its dialog follows directly.
    if (!m_gefragt && m_ohneTreffer.size() > 1) {
        m_gefragt = true;
        const int antwort = InfoBox::information(
            tr("Für %1 Zeilen der CSV-Datei wurde kein Artikel gefunden. Sollen sie einzeln als "
               "manuelle Artikel erfasst werden? Alle Zeilen werden danach aufgelistet.")
                .arg(m_ohneTreffer.size()),
            tr("&Einzeln erfassen"), tr("&Überspringen"), QString(), EinzelnErfassen,
            Ueberspringen);
        // Any result other than EinzelnErfassen counts as skipping.
        m_ueberspringen = antwort != EinzelnErfassen;
    }
    // Skipping holds for every remaining line without a hit.
    if (m_ueberspringen)
        return std::nullopt;
    std::optional<ManuelleAngaben> angaben = m_workspace.manuellerArtikel(suchmuster);
    // Only a filled-in dialog marks the id; a cancelled one is listed without the note.
    if (angaben)
        m_erfasst.append(id);
    return angaben;
}

QString CsvImportUmgebung::zusammenfassung() const
{
    QStringList zeilen;
    // Both loops share these counters, so MaxZeilen caps missing lines and notes together. With 45
    // missing lines and 3 notes, 40 are named, weitere is 8, and no note is named.
    int namentlich = 0;
    int weitere = 0;
    const auto nennen = [&](const QString &text) {
        if (namentlich < MaxZeilen) {
            zeilen.append(text);
            ++namentlich;
        } else {
            ++weitere;
        }
    };
    for (const int id : m_ohneTreffer) {
        const QString suchtext = m_import.suchtext(id);
        if (m_erfasst.contains(id))
            nennen(tr("Zeile %1: %2 (als manueller Artikel erfasst)")
                       .arg(m_import.zeile(id))
                       .arg(suchtext));
        else
            nennen(tr("Zeile %1: %2").arg(m_import.zeile(id)).arg(suchtext));
    }
    QStringList hinweise;
    for (const CsvImportAnfragen::Hinweis &hinweis : m_import.hinweise()) {
        if (namentlich < MaxZeilen) {
            hinweise.append(tr("Zeile %1: %2").arg(hinweis.zeile).arg(hinweis.text));
            ++namentlich;
        } else {
            ++weitere;
        }
    }
    if (zeilen.isEmpty() && hinweise.isEmpty() && weitere == 0)
        return QString();

    QStringList teile;
    // The headings give the full counts even when entries were left out.
    if (!m_ohneTreffer.isEmpty())
        teile.append((m_ohneTreffer.size() == 1
                          ? tr("Für eine Zeile der CSV-Datei wurde kein Artikel gefunden:")
                          : tr("Für %1 Zeilen der CSV-Datei wurde kein Artikel gefunden:")
                                .arg(m_ohneTreffer.size())) +
                     QLatin1Char('\n') + zeilen.join(QLatin1Char('\n')));
    if (!m_import.hinweise().isEmpty())
        teile.append((m_import.hinweise().size() == 1
                          ? tr("Hinweis zu einer Zeile:")
                          : tr("Hinweise zu %1 Zeilen:").arg(m_import.hinweise().size())) +
                     QLatin1Char('\n') + hinweise.join(QLatin1Char('\n')));
    if (weitere == 1)
        teile.append(tr("... und eine weitere Zeile."));
    else if (weitere > 1)
        teile.append(tr("... und %1 weitere Zeilen.").arg(weitere));
    // Sections are separated by a blank line.
    return teile.join(QStringLiteral("\n\n"));
}

void CsvImportUmgebung::zusammenfassungZeigen() const
{
    if (m_fehlgeschlagen)
        return;
    const QString text = zusammenfassung();
    if (!text.isEmpty())
        InfoBox::information(text);
}
