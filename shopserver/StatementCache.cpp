#include "StatementCache.h"

#include <QDebug>
#include <QSqlError>

StatementCache::StatementCache(const QSqlDatabase &database)
    : m_db(database)
{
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
    if (schreiben() && steuerung.exec(QStringLiteral("COMMIT")))
        return true;
    steuerung.exec(QStringLiteral("ROLLBACK"));
    return false;
}
