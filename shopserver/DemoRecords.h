#pragma once

#include <QDate>
#include <QSqlDatabase>

// A year of business with the demo dealer for each demo customer, ending on a given day:
// orders, the delivery notes that followed them, offers and monthly invoices, priced from the
// catalogue with the customer's price group. The same day always gives the same records.
namespace DemoRecords {

// Writes the records in one transaction; the catalogue must be filled already.
bool fill(const QSqlDatabase &database, const QDate &bis);

} // namespace DemoRecords
