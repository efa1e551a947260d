#pragma once

#include "StatementCache.h"
#include "TavrinDatensatz.h"

#include <QSqlDatabase>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The customers' business records in the shop database: offers, orders, delivery notes and
// invoices with their positions. Ids are numbered per kind. Every value reaches SQL as a
// bound parameter.
class RecordStore final
{
public:
    explicit RecordStore(const QSqlDatabase &database);

    // The statements that create the record tables.
    static QStringList schema();
    // An empty record of the kind; null for an unknown kind.
    static std::unique_ptr<TavrinDatensatz> neuerDatensatz(int typ);

    // Stores the record for the customer. A record id above 0 is kept (replacing a record of
    // that kind and id); otherwise the next free id of the kind is taken. Returns the id, or
    // -1 when the database refused. Runs in a write transaction of its own, or in the
    // caller's.
    int speichern(const TavrinDatensatz &datensatz, int kundennummer);
    // The next free id of a kind.
    int naechsteId(int typ) const;

    // The customer's active records of a kind, oldest first; only the record of that id when
    // id is above 0; positions only when asked.
    std::vector<std::unique_ptr<TavrinDatensatz>> datensaetze(int kundennummer, int typ, int id,
                                                              bool mitPositionen) const;
    // The customer's name; empty for an unknown customer.
    QString kundenname(int kundennummer) const;
    // The customer who owns a record; -1 when there is no such record.
    int kundennummer(int typ, int id) const;
    // Gives a record to another customer; false when there is no such record.
    bool kundeWechseln(int typ, int id, int neueKundennummer);
    // Hides a record from every further answer; false when there is no such record.
    bool deaktivieren(int typ, int id);

    // Runs the reading of one request in one read transaction.
    template<typename Lesen>
    auto lesen(const Lesen &lesen) const
    {
        return m_sql.lesen(lesen);
    }
    // Runs the writing of one request in one write transaction; speichern() inside becomes
    // part of it. Rolled back when schreiben() returns false; true when committed.
    bool schreiben(const std::function<bool()> &schreiben) const
    {
        return m_sql.schreiben(schreiben);
    }

private:
    int speichernInTransaktion(const TavrinDatensatz &datensatz, int kundennummer);

    StatementCache m_sql;
};
