#pragma once

#include "TavrinConfig.h"

#include <QList>
#include <QString>

class ShopDatabase;

// The demo dealer "Autoteile Hallberg" and its customers, written into a new database so
// that the client can be tried out at once. The demo passwords are public (README).
namespace DemoData {

struct Kunde
{
    int kundennummer;
    QString name;
    QString passwort;
};

QList<Kunde> kunden();
TavrinConfig haendlerKonfiguration();
// The dealer's logo as PNG.
QByteArray logoPng();

// Writes the demo customers, configuration, catalogue and records; false when the database
// refused a write.
bool fill(ShopDatabase &database);

} // namespace DemoData
