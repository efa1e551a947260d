/*
 * Keeps one prepared statement per SQL text for a single connection, in two forms: Qt queries for
 * ordinary use, and raw SQLite statements taken from the driver's native handle for fast row
 * reading. A lookup prepares on first use, stores the result in a mutable hash keyed by the text,
 * and resets the statement before handing it out, so each caller starts without old results or
 * bindings. Writes go through schreiben(), which joins a transaction the caller already opened.
 */
#include "StatementCache.h"

#include <QDebug>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

StatementCache::StatementCache(const QSqlDatabase &database)
    : m_db(database)
{
}

StatementCache::~StatementCache()
{
    // The raw statements belong to the cache and are finalized here; the Qt queries in the other
    // hash clean up with their own destructors.
    for (sqlite3_stmt *statement : std::as_const(m_rohQueries))
        sqlite3_finalize(statement);
}

sqlite3_stmt *StatementCache::rohQuery(const QString &sql) const
{
    auto it = m_rohQueries.find(sql);
    if (it == m_rohQueries.end()) {
        // The driver exposes its native connection as a QVariant; the type name check makes sure
        // it really is an SQLite handle before the cast below.
        const QVariant value = m_db.driver() ? m_db.driver()->handle() : QVariant();
        if (!value.isValid() || qstrcmp(value.typeName(), "sqlite3*") != 0) {
            qWarning().noquote() << "SQL: no SQLite connection for" << sql;
            return nullptr;
        }
        // The variant holds a sqlite3 pointer by value, so its data pointer points at that
        // pointer.
        sqlite3 *handle = *static_cast<sqlite3 *const *>(value.data());
        sqlite3_stmt *statement = nullptr;
        const QByteArray text = sql.toUtf8();
        // SQLITE_PREPARE_PERSISTENT marks the statement for long reuse. A failed prepare is not
        // stored, so the next call with the same text tries again.
        if (!handle ||
            sqlite3_prepare_v3(handle, text.constData(), int(text.size()),
                               SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
            qWarning().noquote() << "SQL:"
                                 << (handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString())
                                 << sql;
            // sqlite3_finalize accepts a null statement, so this also covers a prepare that left
            // none.
            sqlite3_finalize(statement);
            return nullptr;
        }
        it = m_rohQueries.insert(sql, statement);
    }
    // Resetting and clearing bindings lets a statement that a caller left mid-iteration, or with
    // old values, run again from the start.
    sqlite3_reset(*it);
    sqlite3_clear_bindings(*it);
    return *it;
}

QSqlQuery &StatementCache::query(const QString &sql) const
{
    auto it = m_queries.find(sql);
    if (it == m_queries.end()) {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            qWarning().noquote() << "SQL:" << query.lastError().text() << sql;
        it = m_queries.insert(sql, query);
    }
    // finish() drops the result set of the previous use, so a caller that stopped reading early
    // does not block the next execution.
    it->finish();
    return *it;
}

bool StatementCache::ausfuehren(QSqlQuery &query)
{
    if (query.exec())
        return true;
    qWarning().noquote() << "SQL:" << query.lastError().text();
    return false;
}

QString StatementCache::text(const QString &text)
{
    // Example: QString() becomes an empty but non-null string, which binds as '' instead of NULL.
    return text.isNull() ? QStringLiteral("") : text;
}

bool StatementCache::schreiben(const std::function<bool()> &schreiben) const
{
    QSqlQuery steuerung(m_db);
    if (!steuerung.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        // SQLITE_ERROR: a transaction of the caller is open already.
        if (steuerung.lastError().nativeErrorCode() == QLatin1String("1"))
            return schreiben();
        qWarning().noquote() << "SQL:" << steuerung.lastError().text();
        return false;
    }
    // COMMIT runs only when schreiben() succeeded; a failure of either step falls through to
    // ROLLBACK and false.
    if (schreiben() && steuerung.exec(QStringLiteral("COMMIT")))
        return true;
    steuerung.exec(QStringLiteral("ROLLBACK"));
    return false;
}
