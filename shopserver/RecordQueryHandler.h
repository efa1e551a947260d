#pragma once

#include "ShopRequest.h"

class RecordStore;
class TavrinDatensatz;

// Answers "auftragsanfrage": the customer's records of the kinds asked for, as an
// "auftragsliste" in the order of the request's entries, each kind oldest first.
class RecordQueryHandler final
{
public:
    // Entries in one request.
    static constexpr int MaxEintraege = 100;

    // The store must outlive the handler.
    explicit RecordQueryHandler(RecordStore &store);

    ShopAnswer operator()(const ShopRequest &request) const;
    ShopAnswer beantworten(int kundennummer, const QDomDocument &content) const;

    // The element of a record as the server sends it: the record's own form plus the unit
    // weight of each position, which the client needs for the delivery fee.
    static QDomElement element(const TavrinDatensatz &datensatz, QDomDocument &document);

private:
    RecordStore &m_store;
};
