#pragma once

#include "ShopRequest.h"

#include <QSqlDatabase>

#include <memory>

class Auftrag;
class Catalogue;
class Menge;
class Preis;
class RecordStore;
class ShopDatabase;
class TavrinConfig;
class TavrinDatensatz;

// Answers "bestellungsauftrag" and "angebotsauftrag": checks the request's lines against the
// catalogue and the dealer's delivery fees, prices them for the customer's price group, and
// stores the new order or offer in one transaction; the answer is an "auftragsliste" with
// that record. A request that fails any check is refused with a message and writes nothing.
class OrderRequestHandler final
{
public:
    // Lines of one request.
    static constexpr int MaxZeilen = 2000;
    // The largest quantity of a line, either sign.
    static constexpr double MaxMenge = 100000.0;
    // The longest remark, orderer, order number and line text.
    static constexpr int MaxTextLaenge = 2000;

    // typ: the record kind the request creates (TavrinDatensatz::Bestellung or ::Angebot).
    // Catalogue, store and database must outlive the handler; connection is the calling
    // thread's one, from which the dealer configuration is read.
    OrderRequestHandler(int typ, Catalogue &catalogue, RecordStore &store,
                        const ShopDatabase &database, const QSqlDatabase &connection);

    ShopAnswer operator()(const ShopRequest &request) const;
    ShopAnswer beantworten(int kundennummer, const QDomDocument &content) const;

    // Appends the dealer's delivery fee with the given id, priced for the weight, as a priced
    // line without article. False, and nothing appended, when the configuration has no such
    // fee. Also used when an offer becomes an order.
    static bool zustellgebuehrAnfuegen(TavrinDatensatz &datensatz, const TavrinConfig &config,
                                       int id, const Menge &gewicht);
    // An amount rounded to whole cents, as each line counts in a record's totals.
    static Preis aufCent(const Preis &betrag);

private:
    // Sets the record's net and gross totals to the sums of its lines, each rounded to cents.
    static void summenSetzen(TavrinDatensatz &datensatz);
    // The record made from the request, or a German reason in fehler.
    std::unique_ptr<TavrinDatensatz> datensatz(int kundennummer, const Auftrag &auftrag,
                                               const TavrinConfig &config, QString *fehler) const;

    int m_typ;
    Catalogue &m_catalogue;
    RecordStore &m_store;
    const ShopDatabase &m_database;
    QSqlDatabase m_connection;
};
