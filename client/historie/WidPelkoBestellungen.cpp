#include "WidPelkoBestellungen.h"

WidPelkoBestellungen::WidPelkoBestellungen(QWidget *parent)
    : QWidget(parent)
{
}

void WidPelkoBestellungen::neuLaden()
{
    ++m_neuGeladen;
}

void WidPelkoBestellungen::setArbeitsbereiche(const QStringList &titel)
{
    m_arbeitsbereiche = titel;
}

void WidPelkoBestellungen::bestellungHinzufuegen(const TavrinBestellung &bestellung)
{
    m_hinzugefuegt.append(QStringLiteral("bestellung %1").arg(bestellung.id()));
}

void WidPelkoBestellungen::angebotHinzufuegen(const TavrinAngebot &angebot)
{
    m_hinzugefuegt.append(QStringLiteral("angebot %1").arg(angebot.id()));
}
