#pragma once

#include "ArtikelAnfragen.h"
#include "WeiterleitendeUmgebung.h"

#include <QCoreApplication>

#include <QPointer>

class DlgPelkoWarenkorb;
class QWidget;

// The transfer of the profile's TecDoc cart into a workspace: the cart dialog, one exact
// search per ticked entry, and emptying the cart file when the user asked for it. The file
// is emptied only once the server has answered the searches; a failed request leaves the
// cart as it was, so its entries are offered again next time.
class WarenkorbImport final : public WeiterleitendeUmgebung
{
    Q_DECLARE_TR_FUNCTIONS(WarenkorbImport)

public:
    WarenkorbImport(ArtikelAnfrageUmgebung &workspace, QWidget *parent);
    ~WarenkorbImport() override;
    Q_DISABLE_COPY_MOVE(WarenkorbImport)

    // Checks the cart file, tells the user about records that were skipped, and offers the
    // dialog. False when there is nothing to send (the user has been told why, or cancelled).
    bool dialogAusfuehren();
    const ArtikelAnfragen &anfragen() const { return m_anfragen; }
    // After the query flow: a transfer without any ticked entry empties the cart too.
    void abschliessen();

    std::optional<QList<TavrinArtikel>> senden(const ArtikelAnfragen &anfragen) override;

    // The searches of the ticked rows of the dialog.
    static ArtikelAnfragen anfragenAus(const DlgPelkoWarenkorb &dialog);

private:
    void leeren();

    QWidget *m_parent;
    // Lives as long as this import, unless the workspace goes first.
    QPointer<DlgPelkoWarenkorb> m_dialog;
    ArtikelAnfragen m_anfragen;
    bool m_leeren = false;
    bool m_geleert = false;
};
