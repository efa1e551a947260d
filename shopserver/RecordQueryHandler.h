#pragma once

#include "ShopRequest.h"
#include "TavrinConfig.h"

#include <functional>

class RecordStore;
class TavrinDatensatz;

// Answers "auftragsanfrage": the customer's records of the kinds asked for, as an
// "auftragsliste" in the order of the request's entries, each kind oldest first.
//
// An entry for one record (id above 0) that asks for print output gets the record laid out
// by BelegDruck, as a PDF document or as page pictures, in its "druckausgabe". Entries for
// all records of a kind get none: a customer's year of records would be hundreds of
// documents in one answer.
class RecordQueryHandler final
{
public:
    // Entries in one request.
    static constexpr int MaxEintraege = 100;
    // Entries with print output in one request; each may cost up to BelegDruck::MaxSeiten
    // pages of painting.
    static constexpr int MaxDrucke = 4;
    // The dealer's letterhead for printed records.
    using Haendler = std::function<TavrinConfig()>;

    // The store must outlive the handler. Without a dealer the printed records have no
    // letterhead.
    explicit RecordQueryHandler(RecordStore &store, Haendler haendler = Haendler());

    ShopAnswer operator()(const ShopRequest &request) const;
    ShopAnswer beantworten(int kundennummer, const QDomDocument &content) const;

    // The element of a record as the server sends it: the record's own form plus the unit
    // weight of each position, which the client needs for the delivery fee.
    static QDomElement element(const TavrinDatensatz &datensatz, QDomDocument &document);

private:
    RecordStore &m_store;
    Haendler m_haendler;
};
