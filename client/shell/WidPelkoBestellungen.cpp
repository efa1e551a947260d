/*
 * Stores the workspace titles it is handed, for the header's accessor to return; neuLaden() has an
 * empty body.
 */
#include "WidPelkoBestellungen.h"

WidPelkoBestellungen::WidPelkoBestellungen(QWidget *parent)
    : QWidget(parent)
{
}

void WidPelkoBestellungen::neuLaden() {}

void WidPelkoBestellungen::setArbeitsbereiche(const QStringList &titel)
{
    m_arbeitsbereiche = titel;
}
