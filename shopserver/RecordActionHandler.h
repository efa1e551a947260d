#pragma once

#include "ShopRequest.h"

#include <functional>

class RecordStore;
class TavrinConfig;

// Answers the requests that change a customer's records: "auftragskonvertierung" (an offer
// becomes a new order, answered as an "auftragsliste" with that order),
// "auftragsdeaktivierung" (an offer disappears from every further answer) and
// "auftragskundenwechsel" (a record moves to another customer number). An offer that becomes
// an order gets the delivery fee the customer chose, priced for the offer's weight. Each runs in
// one write transaction and touches only records of the requesting customer; anything else is
// answered with an error message and changes nothing.
//
// The target customer's password of a move is checked by the server before the handler
// runs, like a log-on (ShopServer::registerTargetLogon with zielAnmeldung()).
class RecordActionHandler final
{
public:
    // The dealer's configuration, for the delivery fees; read when an order is made.
    using Haendler = std::function<TavrinConfig()>;

    // The store must outlive the handler.
    RecordActionHandler(RecordStore &store, Haendler haendler);

    ShopAnswer konvertieren(const ShopRequest &request) const;
    ShopAnswer deaktivieren(const ShopRequest &request) const;
    ShopAnswer kundeWechseln(const ShopRequest &request) const;

    // The log-on that a move names as its target: customer number and password. False when
    // the document is no move.
    static bool zielAnmeldung(const QDomDocument &content, int *kundennummer, QString *passwort);

private:
    RecordStore &m_store;
    Haendler m_haendler;
};
