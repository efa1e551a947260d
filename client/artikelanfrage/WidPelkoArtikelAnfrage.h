#pragma once

#include "TavrinAngebot.h"
#include "TavrinBestellung.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QPushButton;

// One article request tab of the main window. Still a stand-in: it keeps the name, the close
// button and the operations and signals that the main window uses.
class WidPelkoArtikelAnfrage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidPelkoArtikelAnfrage)

public:
    WidPelkoArtikelAnfrage(const QString &name, QWidget *parent);

    QString name() const { return m_name; }

    // Empties the order table.
    void leeren();
    // Re-reads the workstation settings and the configuration of the log-on.
    void einstellungenAnwenden();
    // Hides or shows the tab's own close button.
    void setSchliessenVerborgen(bool verborgen);
    bool hatPositionen() const;
    // Runs an article number search, exact or as a prefix.
    void sucheArtikelnummer(const QString &text, bool exact);
    // The exact search for an article number as written (a front-text link's whole target).
    void sucheArtikelnummer(const QString &text);
    // Takes an offer over into the table for editing.
    void angebotBearbeiten(const TavrinAngebot &angebot);

    // For tests of the main window: pretend that the table holds positions, and see the
    // searches, offers, settings refreshes and CSV imports that were asked for.
    void setPositionenFuerTest(bool vorhanden) { m_testPositionen = vorhanden; }
    QStringList suchenFuerTest() const { return m_suchen; }
    QList<int> angeboteFuerTest() const { return m_angebote; }
    int einstellungenAngewendetFuerTest() const { return m_einstellungenAngewendet; }
    int csvImporteFuerTest() const { return m_csvImporte; }

public slots:
    void slotStartCSVImport();

signals:
    void stateChanged(const QString &text);
    void neueBestellung(const TavrinBestellung &bestellung);
    void neuesAngebot(const TavrinAngebot &angebot);
    void connectProblem();
    void schliessen(WidPelkoArtikelAnfrage *anfrage);

private:
    QString m_name;
    QPushButton *m_schliessen = nullptr;
    bool m_testPositionen = false;
    QStringList m_suchen;
    QList<int> m_angebote;
    int m_einstellungenAngewendet = 0;
    int m_csvImporte = 0;
};
