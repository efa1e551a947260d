#pragma once

#include "Catalogue.h"

#include <QList>
#include <QSqlDatabase>

// The demo dealer's catalogue: some 5,400 car parts in the usual families (brake pads and
// discs, filters, spark plugs, wiper blades, bulbs, batteries, engine oil by the litre, cable
// by the metre, work units, accessories) from invented makers, with barcodes, catalogue
// supplier numbers, stock, tiers for two price groups, replacement and additional articles.
// Generated from a fixed seed: every run gives the same catalogue.
namespace DemoCatalogue {

// The price groups of the demo customers.
enum Preisgruppe {
    Werkstaetten = 1,
    Autohaeuser = 2,
};

QList<Catalogue::Eintrag> eintraege();

// Writes the catalogue and the price groups of the demo customers in one transaction.
bool fill(const QSqlDatabase &database);

} // namespace DemoCatalogue
