#pragma once

#include "TavrinAngebot.h"
#include "TavrinBestellung.h"

#include <QList>
#include <QStringList>
#include <QWidget>

// The order history tab. Still a stand-in: it keeps the operations and signals that the
// main window uses.
class WidPelkoBestellungen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidPelkoBestellungen)

public:
    explicit WidPelkoBestellungen(QWidget *parent);

    // Fetches the customer's records from the server again.
    void neuLaden();
    // Adds a record that was just sent and selects it.
    void bestellungHinzufuegen(const TavrinBestellung &bestellung);
    void angebotHinzufuegen(const TavrinAngebot &angebot);
    // The titles of the open article request tabs, the targets for editing an offer.
    void setArbeitsbereiche(const QStringList &titel);
    QStringList arbeitsbereiche() const { return m_arbeitsbereiche; }

    // For tests of the main window: the kinds and ids of the records added, and how often
    // the records were fetched again.
    QStringList hinzugefuegtFuerTest() const { return m_hinzugefuegt; }
    int neuGeladenFuerTest() const { return m_neuGeladen; }

signals:
    void wantAngebotsBearbeitung(const TavrinAngebot &ds, int index);
    void stateChanged(const QString &text);

private:
    QStringList m_arbeitsbereiche;
    QStringList m_hinzugefuegt;
    int m_neuGeladen = 0;
};
