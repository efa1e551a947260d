/*
 * Manages the customer table and its price-group table, each method preparing its own statement on
 * the stored connection. Every change first checks that the customer exists through vorhanden()
 * and reports problems as translated messages through fail(). anlegen() and entfernen() run their
 * several statements in one transaction and roll back at the first failing one, so a customer
 * never keeps only part of its rows. The record count from datensaetze() decides whether
 * entfernen() may go ahead without mitDatensaetzen.
 */
#include "KundenVerwaltung.h"

#include "PasswordHash.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Writes the message only when the caller gave a place for it, and returns false so that callers
// can return its result directly.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Runs a query that is already prepared and bound; on failure the driver's error text goes to
// error.
bool exec(QSqlQuery &query, QString *error)
{
    if (query.exec())
        return true;
    return fail(error, query.lastError().text());
}

} // namespace

KundenVerwaltung::KundenVerwaltung(const QSqlDatabase &database)
    : m_db(database)
{
}

// toInt() fails for empty text, non-digits or values beyond int's range; zero and negatives are
// refused as well, so "0042" gives 42 while "0" or "-3" give false and leave kundennummer
// untouched.
bool KundenVerwaltung::leseKundennummer(const QString &text, int *kundennummer)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value <= 0)
        return false;
    *kundennummer = value;
    return true;
}

QList<KundenVerwaltung::Kunde> KundenVerwaltung::kunden() const
{
    QSqlQuery query(m_db);
    // The left join with coalesce reports price group 0 for a customer without a kundenpreisgruppe
    // row, and the subquery counts that customer's records.
    query.prepare(QStringLiteral(
        "SELECT k.kundennummer, k.name, k.gesperrt, coalesce(p.preisgruppe, 0), "
        "(SELECT count(*) FROM datensatz d WHERE d.kundennummer = k.kundennummer) "
        "FROM kunde k LEFT JOIN kundenpreisgruppe p ON p.kundennummer = k.kundennummer "
        "ORDER BY k.kundennummer"));
    QList<Kunde> result;
    // A query that fails returns the empty list with no error.
    if (!query.exec())
        return result;
    while (query.next()) {
        result.append({query.value(0).toInt(), query.value(1).toString(),
                       query.value(2).toInt() != 0, query.value(3).toInt(),
                       query.value(4).toInt()});
    }
    return result;
}

bool KundenVerwaltung::vorhanden(int kundennummer) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT 1 FROM kunde WHERE kundennummer = ?"));
    query.addBindValue(kundennummer);
    // True only when the query runs and yields a row; a database error reads as an absent
    // customer.
    return query.exec() && query.next();
}

int KundenVerwaltung::datensaetze(int kundennummer) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT count(*) FROM datensatz WHERE kundennummer = ?"));
    query.addBindValue(kundennummer);
    // A failing query counts as zero records.
    return query.exec() && query.next() ? query.value(0).toInt() : 0;
}

bool KundenVerwaltung::anlegen(const Kunde &kunde, const QString &passwort, QString *error)
{
    if (kunde.kundennummer <= 0)
        return fail(error, tr("Die Kundennummer muss eine positive ganze Zahl sein."));
    if (kunde.name.trimmed().isEmpty())
        return fail(error, tr("Der Kunde braucht einen Namen."));
    if (passwort.isEmpty())
        return fail(error, tr("Das Passwort darf nicht leer sein."));
    if (vorhanden(kunde.kundennummer))
        return fail(error, tr("Den Kunden %1 gibt es schon.").arg(kunde.kundennummer));

    // Only the result of PasswordHash::create goes into passwort_hash; the password itself is not
    // written.
    const QString hash = PasswordHash::create(passwort);
    QSqlDatabase db = m_db;
    if (!db.transaction())
        return fail(error, db.lastError().text());
    // Both inserts share one transaction, so a customer is not stored without its price-group row.
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO kunde (kundennummer, name, passwort_hash, "
                                 "gesperrt) VALUES (?, ?, ?, ?)"));
    query.addBindValue(kunde.kundennummer);
    query.addBindValue(kunde.name.trimmed());
    query.addBindValue(hash);
    query.addBindValue(kunde.gesperrt ? 1 : 0);
    bool ok = exec(query, error);
    if (ok) {
        // INSERT OR REPLACE overwrites any price-group row already stored under this number
        // instead of failing on it.
        query.prepare(QStringLiteral("INSERT OR REPLACE INTO kundenpreisgruppe (kundennummer, "
                                     "preisgruppe) VALUES (?, ?)"));
        query.addBindValue(kunde.kundennummer);
        query.addBindValue(kunde.preisgruppe);
        ok = exec(query, error);
    }
    // Rolling back after either failed insert leaves neither row; error already holds the driver's
    // text from exec().
    if (!ok) {
        db.rollback();
        return false;
    }
    // A failed commit still returns false, with the driver's message, through fail().
    return db.commit() || fail(error, db.lastError().text());
}

bool KundenVerwaltung::setPasswort(int kundennummer, const QString &passwort, QString *error)
{
    if (passwort.isEmpty())
        return fail(error, tr("Das Passwort darf nicht leer sein."));
    if (!vorhanden(kundennummer))
        return fail(error, tr("Den Kunden %1 gibt es nicht.").arg(kundennummer));
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE kunde SET passwort_hash = ? WHERE kundennummer = ?"));
    query.addBindValue(PasswordHash::create(passwort));
    query.addBindValue(kundennummer);
    return exec(query, error);
}

bool KundenVerwaltung::setGesperrt(int kundennummer, bool gesperrt, QString *error)
{
    if (!vorhanden(kundennummer))
        return fail(error, tr("Den Kunden %1 gibt es nicht.").arg(kundennummer));
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE kunde SET gesperrt = ? WHERE kundennummer = ?"));
    query.addBindValue(gesperrt ? 1 : 0);
    query.addBindValue(kundennummer);
    return exec(query, error);
}

bool KundenVerwaltung::entfernen(int kundennummer, bool mitDatensaetzen, QString *error)
{
    if (!vorhanden(kundennummer))
        return fail(error, tr("Den Kunden %1 gibt es nicht.").arg(kundennummer));
    // Counted before the transaction opens; any record refuses the removal unless mitDatensaetzen
    // is set, and the message names the count.
    const int anzahl = datensaetze(kundennummer);
    if (anzahl > 0 && !mitDatensaetzen)
        return fail(error, tr("Der Kunde %1 hat %2 Belege (Angebote, Bestellungen, Lieferscheine, "
                              "Rechnungen). Sperren Sie ihn, oder entfernen Sie ihn mit "
                              "--with-records samt seinen Belegen.")
                               .arg(kundennummer)
                               .arg(anzahl));

    QSqlDatabase db = m_db;
    if (!db.transaction())
        return fail(error, db.lastError().text());
    QSqlQuery query(db);
    // Order matters: the first statement finds the positions through a subquery on datensatz, so
    // it must run before the records themselves are deleted, and the customer row goes last.
    const QString statements[] = {
        QStringLiteral("DELETE FROM datensatzposition WHERE (typ, datensatz) IN "
                       "(SELECT typ, id FROM datensatz WHERE kundennummer = ?)"),
        QStringLiteral("DELETE FROM datensatz WHERE kundennummer = ?"),
        QStringLiteral("DELETE FROM kundenpreisgruppe WHERE kundennummer = ?"),
        QStringLiteral("DELETE FROM kunde WHERE kundennummer = ?"),
    };
    for (const QString &statement : statements) {
        query.prepare(statement);
        query.addBindValue(kundennummer);
        // The first failing statement rolls back every delete before it.
        if (!exec(query, error)) {
            db.rollback();
            return false;
        }
    }
    return db.commit() || fail(error, db.lastError().text());
}
