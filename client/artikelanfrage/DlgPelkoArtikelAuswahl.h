#pragma once

#include "ArtikelAnfrageUmgebung.h"
#include "ArtikelPosition.h"

#include <QDialog>
#include <QHash>
#include <QList>

class OVTable;
class QCheckBox;
class QLabel;
class QPushButton;

// Lets the user choose one or more articles from a list: several hits of a search,
// replacement articles or additional articles.
class DlgPelkoArtikelAuswahl final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DlgPelkoArtikelAuswahl)

public:
    enum Spalte {
        SpArtikelId = 0,
        SpArtikelnummer,
        SpBeschreibung,
        SpHersteller,
        SpExtern,
        SpBestand,
        SpErsatzbestand,
        SpPreis,
        SpLieferhinweis,
    };

    // text: the search text (several hits) or the article number the list belongs to.
    DlgPelkoArtikelAuswahl(const QList<ArtikelPosition> &positionen, const QString &text,
                           AuswahlModus modus, QWidget *parent);

    // Selects the first row of the article.
    void zeileWaehlen(int artikelId);
    // The positions of the selected rows.
    QList<ArtikelPosition> gewaehltePositionen() const;
    OVTable *tabelle() const { return m_tabelle; }

public slots:
    void slotOK();
    void slotAbbrechen();
    void slotMehrfachauswahl();

private:
    QHash<int, ArtikelPosition> m_positionen;
    QLabel *m_info = nullptr;
    OVTable *m_tabelle = nullptr;
    QCheckBox *m_mehrfachauswahl = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_abbrechen = nullptr;
};
