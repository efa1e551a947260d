#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>

struct sqlite3_stmt;

// The prepared statements of one database connection, each prepared once and found by its
// text, and the read transaction that spans the answer to one request.
class StatementCache final
{
public:
    explicit StatementCache(const QSqlDatabase &database);
    ~StatementCache();
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // The statement of that text, finished and ready for its bound values. A statement that
    // does not prepare is reported on the debug output and fails when executed.
    QSqlQuery &query(const QString &sql) const;

    // The statement of that text prepared on the connection's own SQLite handle, reset and
    // without bound values; for reading many rows without the driver's copy of every value.
    // Null (reported on the debug output) when it does not prepare. Finalized with the
    // cache, which must therefore go before its connection is closed.
    sqlite3_stmt *rohQuery(const QString &sql) const;

    // Executes a statement; a failure is reported on the debug output.
    static bool ausfuehren(QSqlQuery &query);
    // A text for a NOT NULL column: a null QString would be bound as NULL.
    static QString text(const QString &text);

    // Runs lesen() in one transaction, so that the file is locked once instead of once per
    // statement; returns what lesen() returns.
    template<typename Lesen>
    auto lesen(const Lesen &lesen) const
    {
        QSqlDatabase db = m_db;
        const bool transaktion = db.transaction();
        auto result = lesen();
        if (transaktion)
            db.commit();
        return result;
    }

    // Runs schreiben() in one write transaction that takes the write lock at its start (so a
    // busy database is waited for, up to the busy timeout, instead of failing when a read
    // turns into a write after another connection wrote). Inside a transaction of the caller
    // it becomes part of that one. Rolled back when schreiben() returns false; true when
    // committed.
    bool schreiben(const std::function<bool()> &schreiben) const;

private:
    QSqlDatabase m_db;
    mutable QHash<QString, QSqlQuery> m_queries;
    mutable QHash<QString, sqlite3_stmt *> m_rohQueries;
};
