/*
 * Moves the entries of the configured cart file into a workspace. dialogAusfuehren checks the file
 * and shows the cart dialog, anfragenAus turns its ticked rows into exact searches, and the query
 * flow then calls back through this class, which passes everything on and watches senden. The cart
 * file is emptied through the dialog's cart at most once and only when the user chose it: after
 * the first answer to a send or, with no ticked entry, in abschliessen.
 */
#include "WarenkorbImport.h"

#include "DlgPelkoWarenkorb.h"
#include "InfoBox.h"
#include "OVTable.h"
#include "PelkoSettings.h"
#include "Suchtyp.h"
#include "TecDocWarenkorb.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStringList>

WarenkorbImport::WarenkorbImport(ArtikelAnfrageUmgebung &workspace, QWidget *parent)
    : WeiterleitendeUmgebung(workspace)
    , m_parent(parent)
{
}

WarenkorbImport::~WarenkorbImport()
{
    // The dialog is guarded: if its parent already deleted it, data() is null and the delete does
    // nothing.
    delete m_dialog.data();
}

bool WarenkorbImport::dialogAusfuehren()
{
    const QString pfad = PelkoSettings::instance()->tecDocWarenkorbFile();
    if (pfad.isEmpty() || !QFileInfo::exists(pfad)) {
        InfoBox::critical(tr("Der Warenkorb konnte nicht gefunden werden."));
        return false;
    }
    // The file opened here only proves it can be read; it closes again at the end of this if.
    if (QFile datei(pfad); QFileInfo(pfad).isDir() || !datei.open(QIODevice::ReadOnly)) {
        InfoBox::critical(tr("Der Warenkorb konnte nicht geöffnet werden."));
        return false;
    }

    m_dialog = new DlgPelkoWarenkorb(pfad, m_parent);
    const QPointer<DlgPelkoWarenkorb> dialog = m_dialog;
    const QList<TecDocWarenkorb::Problem> &problems = dialog->warenkorb().problems();
    if (!problems.isEmpty()) {
        QStringList zeilen;
        for (const TecDocWarenkorb::Problem &problem : problems)
            zeilen.append(problem.zeile > 0
                              ? tr("Zeile %1: %2").arg(problem.zeile).arg(problem.text)
                              : problem.text);
        InfoBox::warning(tr("Einige Zeilen des Warenkorbs konnten nicht übernommen werden:\n%1")
                             .arg(zeilen.join(QLatin1Char('\n'))));
        // The warning box runs an event loop in which the dialog may be destroyed together with
        // its parent.
        if (!dialog)
            return false;
    }
    const int antwort = dialog->exec();
    if (!dialog)
        return false;
    if (antwort != QDialog::Accepted)
        return false;
    // The dialog stays alive after exec, as leeren later needs its cart.
    m_leeren = dialog->leerenGewaehlt();
    m_anfragen = anfragenAus(*dialog);
    return true;
}

ArtikelAnfragen WarenkorbImport::anfragenAus(const DlgPelkoWarenkorb &dialog)
{
    ArtikelAnfragen anfragen;
    const OVTable *t = dialog.tabelle();
    for (int i = 0; i < dialog.markierteAnzahl(); ++i) {
        const int r = dialog.markierteZeile(i);
        anfragen.hinzufuegen(i, Suchtyp::Exaktsuche);
        anfragen.setSuchmuster(i, t->text(r, DlgPelkoWarenkorb::SpArtikelnummer));
        anfragen.setLieferantnummer(i, t->text(r, DlgPelkoWarenkorb::SpHaendlernummer));
        anfragen.setBarcode(i, t->text(r, DlgPelkoWarenkorb::SpBarcode));
        anfragen.setHersteller(i, t->text(r, DlgPelkoWarenkorb::SpHersteller));
        anfragen.setEinspeiserId(i, t->integerValue(r, DlgPelkoWarenkorb::SpEinspeiserId));
        anfragen.setMenge(i, t->mengeValue(r, DlgPelkoWarenkorb::SpMenge));
    }
    return anfragen;
}

std::optional<QList<TavrinArtikel>> WarenkorbImport::senden(const ArtikelAnfragen &anfragen)
{
    std::optional<QList<TavrinArtikel>> antwort = m_workspace.senden(anfragen);
    // The first answer is the one to the cart's searches.
    if (antwort)
        leeren();
    return antwort;
}

void WarenkorbImport::abschliessen()
{
    if (m_anfragen.anzahl() == 0)
        leeren();
}

void WarenkorbImport::leeren()
{
    if (!m_leeren || m_geleert || !m_dialog)
        return;
    // Set before the attempt, so a failed emptying is reported once and not tried again.
    m_geleert = true;
    if (!m_dialog->warenkorb().warenkorbLeeren())
        InfoBox::warning(tr("Der Warenkorb konnte nicht entleert werden."));
}
