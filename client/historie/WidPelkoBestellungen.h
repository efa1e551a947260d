#pragma once

#include "TavrinAngebot.h"
#include "TavrinBestellung.h"
#include "TavrinLieferschein.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

class OVTable;
class QAction;
class TavrinMessage;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The order history tab: the customer's orders, delivery notes and offers on the server as a
// tree by kind and day (newest first), the header data and positions of the selected record,
// and the actions on it (print; edit, order and delete an offer; move a delivery note to
// another customer profile; order the articles of an order or delivery note again). Every
// refresh also fills the registry of ordered quantities that the workspaces show.
class WidPelkoBestellungen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidPelkoBestellungen)

public:
    // Columns of the position table.
    enum Spalte {
        SpArtikelId = 0,
        SpArtikelnummer,
        SpHersteller,
        SpBeschreibung,
        SpMenge,
        SpListenpreis,
        SpEinzelpreis,
        SpNetto,
        SpBrutto,
        SpZusatzwaehrung,
        SpaltenAnzahl,
    };

    // Print codes carried by the actions of the print menu.
    enum Druckcode {
        AlsPdf = 1,
        Standarddrucker = 2,
        Druckerauswahl = 3,
    };

    explicit WidPelkoBestellungen(QWidget *parent);

    // Fetches the customer's records from the server again; forgets the shown record.
    void neuLaden();
    // Fills the tree from the answer to the refresh request, as neuLaden() does once the
    // answer is there.
    void ausAntwortFuellen(const TavrinMessage &antwort);
    // Adds a record that was just sent and selects it.
    void bestellungHinzufuegen(const TavrinBestellung &bestellung);
    void angebotHinzufuegen(const TavrinAngebot &angebot);
    // The titles of the open article request tabs, the targets for editing an offer or
    // ordering a record again.
    void setArbeitsbereiche(const QStringList &titel);
    QStringList arbeitsbereiche() const { return m_arbeitsbereiche; }

    // Orders the shown offer as the order dialog would: the delivery fee (-1 for none), the
    // remark and the name of the person ordering. The new order is added and selected.
    void angebotKonvertieren(int zustellgebuehrId, const QString &bemerkung,
                             const QString &bestellername);

    // The article lines of the shown record as a CSV file that the CSV import reads back;
    // only the header line when no record is shown.
    QByteArray csvInhalt() const;

    // For tests of the main window: the kinds and ids of the records added, and how often
    // the records were fetched again.
    QStringList hinzugefuegtFuerTest() const { return m_hinzugefuegt; }
    int neuGeladenFuerTest() const { return m_neuGeladen; }

signals:
    // The user wants the offer loaded into the workspace of that index for editing.
    void wantAngebotsBearbeitung(const TavrinAngebot &ds, int index);
    // The user wants the articles of a record ordered again in the workspace of that index;
    // -1 asks for a new workspace.
    void wantErneuteBestellung(const TavrinBestellung &ds, int index);
    // Status texts of the running request.
    void stateChanged(const QString &text);
    // The record of that kind (0 offer, 1 order, 2 delivery note) shall be printed.
    void druckGewuenscht(int art, int id, int code);

public slots:
    void slotItemClicked();
    void slotAktualisieren();
    void slotAngebotBearbeiten();
    void slotAngebotBestellen();
    void slotKundeWechseln();
    void slotLoeschen();
    void slotDrucken(QAction *action);
    void slotErneutBestellen(QAction *action);
    // Writes the article lines of the shown record to a CSV file the user chooses.
    void slotCsvExport();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Art
    {
        QTreeWidgetItem *gruppe = nullptr;
        QHash<QString, QTreeWidgetItem *> tage;
    };

    void detailsLeeren();
    void anzeigen(int typ, int id);
    void zeileFuellen(int row, const TavrinDatensatz &ds, int i);
    const TavrinDatensatz *datensatz(int typ, int id) const;
    QTreeWidgetItem *eintragAnlegen(int typ, const TavrinDatensatz &ds, const Preis &preis,
                                    bool oben);
    void preiseAnwenden();
    void filtern();
    bool passt(const TavrinDatensatz &ds, const QString &muster) const;
    void gruppenErzeugen();

    QTreeWidget *m_tree = nullptr;
    QLineEdit *m_filter = nullptr;
    OVTable *m_tabelle = nullptr;
    QWidget *m_preise = nullptr;
    QLabel *m_datum = nullptr;
    QLabel *m_belegnummer = nullptr;
    QLabel *m_inBearbeitungSeit = nullptr;
    QLabel *m_mitarbeiter = nullptr;
    QLabel *m_bestellnummer = nullptr;
    QLabel *m_besteller = nullptr;
    QLabel *m_bemerkung = nullptr;
    QLabel *m_netto = nullptr;
    QLabel *m_brutto = nullptr;
    QPushButton *m_aktualisieren = nullptr;
    QPushButton *m_drucken = nullptr;
    QPushButton *m_loeschen = nullptr;
    QPushButton *m_kundeWechseln = nullptr;
    QPushButton *m_bearbeiten = nullptr;
    QPushButton *m_bestellen = nullptr;
    QPushButton *m_erneutBestellen = nullptr;

    // By kind: offers, orders, delivery notes.
    Art m_arten[3];
    QHash<int, TavrinAngebot> m_angebote;
    QHash<int, TavrinBestellung> m_bestellungen;
    QHash<int, TavrinLieferschein> m_lieferscheine;
    // The record shown: kind and id; kind -1 when none.
    int m_aktuellTyp = -1;
    int m_aktuellId = -1;
    bool m_auswahlAktiv = true;

    QStringList m_arbeitsbereiche;
    QStringList m_hinzugefuegt;
    int m_neuGeladen = 0;
};
