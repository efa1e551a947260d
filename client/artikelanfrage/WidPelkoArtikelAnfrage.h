#pragma once

#include "ArtikelAnfrageUmgebung.h"
#include "ArtikelPosition.h"
#include "Entwurf.h"
#include "TabellenVerlauf.h"
#include "TavrinAngebot.h"
#include "TavrinBestellung.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <array>

class OVTable;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;

// One article request tab of the main window: the entry for article numbers, the order table
// with its positions, text lines and totals, and the query flow that turns search answers
// into rows.
class WidPelkoArtikelAnfrage final : public QWidget, private ArtikelAnfrageUmgebung
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidPelkoArtikelAnfrage)

public:
    // The columns of the order table.
    enum Spalte {
        SpPosition = 0,
        SpReferenz,
        SpArtikelId,
        SpArtikelnummer,
        SpHersteller,
        SpBeschreibung,
        SpMenge,
        SpBestellt,
        SpExtern,
        SpBestand,
        SpErsatzbestand,
        SpListenpreis,
        SpEinzelpreis,
        SpPfand,
        SpInkl,
        SpZusatzwaehrung,
        SpaltenAnzahl,
    };

    // The entries of the context menu (text blocks follow from TextbausteinAktion on).
    enum KontextAktion {
        AktionErsatzartikel = 1,
        AktionTextzeile = 2,
        AktionEntfernen = 3,
        AktionStaffel = 4,
        AktionLieferinformation = 5,
        AktionRueckgaengig = 6,
        AktionWiederholen = 7,
        TextbausteinAktion = 100,
    };

    WidPelkoArtikelAnfrage(const QString &name, QWidget *parent);
    ~WidPelkoArtikelAnfrage() override;

    QString name() const { return m_name; }

    // Empties the order table; the positions and the numbering stay.
    void leeren();
    // Applies the dealer's configuration and the workstation settings to the table.
    void einstellungenAnwenden();
    // Hides or shows the tab's own close button.
    void setSchliessenVerborgen(bool verborgen);
    bool hatPositionen() const;
    // Runs an article number search, exact or as a prefix; ignored while a request runs.
    void sucheArtikelnummer(const QString &text, bool exact);
    // The exact search for an article number as written (a front-text link's whole target).
    void sucheArtikelnummer(const QString &text);
    // Takes an offer over into the table for editing.
    void angebotBearbeiten(const TavrinAngebot &angebot);
    // Orders the articles of a record again: its article lines with their quantities, at
    // today's prices asked from the server in one request. Articles the server no longer
    // has are left out and counted in a message.
    void artikelUebernehmen(const TavrinDatensatz &datensatz);
    // The rows as entered, for the draft file.
    Entwurf::Tab entwurf() const;
    // Brings the rows of a draft back at the server's current prices and stock (one request);
    // rows whose price changed and articles the server no longer has are listed in one box.
    void entwurfWiederherstellen(const Entwurf::Tab &tab);

    // Undo and redo of the changes of the order table (rows added or removed, quantities and
    // texts edited); a sort is kept.
    void rueckgaengig();
    void wiederholen();
    bool kannRueckgaengig();
    bool kannWiederholen();

    // The rows.
    void positionHinzufuegen(const ArtikelPosition &position, int referenz);
    // Appends the positions with their text lines in one insertion; the row of the last.
    int positionenHinzufuegen(const QList<ArtikelPosition> &positionen, int referenz);
    void zeileFuellen(int row, const ArtikelPosition &position, int nummer, int referenz);
    void summenAktualisieren();
    void pfandSpalteAktualisieren();
    void textzeilenSpannen();
    void bestandZeigen(int row);
    void artikelInfo(const ArtikelPosition &position);
    // The position of a number; a default position for a number without one.
    ArtikelPosition position(int nummer) const;
    // The position of a table row.
    ArtikelPosition positionInZeile(int row) const;

    // The query flow.
    void anfrageAusfuehren(const ArtikelAnfragen &anfragen);
    QList<ArtikelPosition> ersatzartikelSuchen(const ArtikelPosition &position, bool report);
    QList<ArtikelPosition> zusatzartikelSuchen(const ArtikelPosition &position);
    void positionenAuffrischen(QList<ArtikelPosition> &positionen);
    ArtikelPosition artikelHolen(int artikelId);
    void manuellenArtikelAnlegen(const QString &artikelnummer, const QString &beschreibung,
                                 const QString &hersteller, const QString &hinweis);
    // True while a request of this workspace runs.
    bool anfrageLaeuft() const { return m_laufend > 0; }

    // The context menu of a row (the caller owns it); each action carries its number.
    QMenu *kontextMenu(int row);
    void kontextAktion(int row, int aktion);

    OVTable *tabelle() const { return m_tabelle; }

    // Text pasted into the entry line (inEingabe) or the table. Several lines, as copied
    // from a spreadsheet, run as one query like a CSV import; a single line is a search as
    // if typed: into the entry line at the cursor, or from the table searched at once.
    void textEinfuegen(const QString &text, bool inEingabe);
    // The article lines (not the text lines) as a CSV file that the CSV import reads back.
    QByteArray csvInhalt() const;

    // For tests of the main window: put a text line into the table (or empty it), and see
    // the searches, offers, settings refreshes and CSV imports that were asked for.
    void setPositionenFuerTest(bool vorhanden);
    QStringList suchenFuerTest() const { return m_suchen; }
    QList<int> angeboteFuerTest() const { return m_angebote; }
    int einstellungenAngewendetFuerTest() const { return m_einstellungenAngewendet; }
    int csvImporteFuerTest() const { return m_csvImporte; }

public slots:
    void slotStartCSVImport();
    void slotCsvExport();

signals:
    void stateChanged(const QString &text);
    void neueBestellung(const TavrinBestellung &bestellung);
    void neuesAngebot(const TavrinAngebot &angebot);
    void connectProblem();
    // The new order is to be printed: record kind, record id and print code.
    void druckGewuenscht(int art, int id, int code);
    // An order request went out without an answer: the user wants to look in the history
    // whether it arrived.
    void historieAnzeigen();
    void schliessen(WidPelkoArtikelAnfrage *anfrage);
    // The rows changed (added, removed, edited): the draft is to be saved.
    void entwurfGeaendert();
    // Rows went out to the server: the draft must lose them now, not after a pause.
    void entwurfSofortSichern();

protected:
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void slotArtikelnummer();
    void slotWarenkorb();
    void slotBestellen();
    void slotArtikelLoeschen();
    void slotValueChanged(int row, int col, const QVariant &value);
    void slotReturnPressed();
    void slotContextMenu(int row, int col);
    void slotSchliessen();
    void slotVerticalHeaderClicked(int row);

private:
    class Anfrage;
    friend class Anfrage;

    // ArtikelAnfrageUmgebung
    std::optional<QList<TavrinArtikel>> senden(const ArtikelAnfragen &anfragen) override;
    void verbindungsproblem() override;
    std::optional<ManuelleAngaben> manuellerArtikel(const QString &suchmuster) override;
    QList<ArtikelPosition> auswaehlen(const QList<ArtikelPosition> &positionen, const QString &text,
                                      AuswahlModus modus, int markierterArtikel) override;
    void keineErsatzartikel(const TavrinArtikel &artikel) override;
    int zeileMitArtikel(int artikelId) const override;
    bool erneutAufnehmen(int zeile) override;
    std::optional<Menge> staffelWaehlen(const TavrinArtikel &artikel) override;
    int aufnehmen(const ArtikelPosition &position) override;
    int alleAufnehmen(const QList<ArtikelPosition> &positionen) override;
    void manuellenArtikelAnlegen(const ManuelleAngaben &angaben) override;
    void nachAufnahme(int zeile) override;
    // The cells changed so far in the running request are repainted: before it waits for the
    // server or asks the user, the table must show what it holds.
    void zeigeZeilen();

    // Submission: the rows in the four groups (articles, returns, manual articles, returns
    // of manual articles) as lists of position numbers in table order.
    std::array<QList<int>, 4> positionenEinteilen() const;
    // The weight of the positions in gram.
    Menge gesamtgewicht(const QList<int> &nummern) const;
    // Sends one group through the order dialog.
    void gruppeAbsenden(const QList<int> &nummern, const QString &praefix, bool nurAngebot,
                        const QString &label);
    // The first row of each position number, in the order of the numbers; numbers without a
    // row are left out.
    QList<int> zeilenDerPositionen(const QList<int> &nummern) const;

    bool preiseZeigen() const;
    // Removes the rows with their groups (the text lines of an article go with it).
    void zeilenLoeschen(const QList<int> &rows);
    // Column widths fitted to the contents, long texts cut.
    void spaltenAnpassen();
    // Column widths, totals and the deposit column after rows were added.
    void tabelleAktualisieren();
    // The totals as they would be with this quantity text in the row (while it is typed).
    void summenVorschau(int row, const QString &mengeText);
    void steuerungFreigeben(bool frei);
    // Makes the quantity cell of the row the request ended on current and focuses the table.
    void zeileWaehlen();
    // Keeps the number of rows per article key.
    void artikelZaehlen(int artikelId, int anzahl);
    void summenAnzeigen(const Preis &netto, const Preis &brutto);
    // The undo history: the table as it is, a state put back, and the state taken once the
    // changes of an event have settled.
    TabellenStand stand() const;
    void standSetzen(const TabellenStand &stand);
    void verlaufAufnehmen();
    // Runs the lines of a pasted text as one query with a summary of what was not found.
    void zeilenAnfragen(const QString &text);

    QString m_name;
    QMap<int, ArtikelPosition> m_positionen;
    // Article key -> number of rows showing it, so that a large query need not scan the
    // table for duplicates of every article.
    QHash<int, int> m_artikelZeilen;
    int m_naechstePosition = 1;
    int m_naechsteManuelleId = -1;
    bool m_zurEingabe = false;
    // Requests of this workspace running (nested calls count).
    int m_laufend = 0;
    // Rows were added while a request ran; widths and totals follow at its end.
    bool m_aktualisierenOffen = false;
    // The running request has added rows; the quantity cell of this row becomes current at
    // its end.
    bool m_tabelleGewaehlt = false;
    int m_fokusZeile = 0;

    QLineEdit *m_artikelnummer = nullptr;
    QPushButton *m_suche = nullptr;
    QRadioButton *m_anfang = nullptr;
    QRadioButton *m_exakt = nullptr;
    QPushButton *m_schliessen = nullptr;
    OVTable *m_tabelle = nullptr;
    QPushButton *m_loeschen = nullptr;
    QPushButton *m_warenkorb = nullptr;
    QPushButton *m_bestellen = nullptr;
    QFrame *m_rahmenNetto = nullptr;
    QFrame *m_rahmenBrutto = nullptr;
    QLabel *m_netto = nullptr;
    QLabel *m_brutto = nullptr;

    TabellenVerlauf m_verlauf;
    QTimer *m_verlaufTimer = nullptr;
    bool m_standWirdGesetzt = false;

    QStringList m_suchen;
    QList<int> m_angebote;
    int m_einstellungenAngewendet = 0;
    int m_csvImporte = 0;
};
