#pragma once

#include "TavrinConfig.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QString>

class StatementCache;

// The reference shop server's data in one SQLite file: the customers (with salted password
// hashes only) and the dealer configuration; open() also creates the tables of the catalogue
// and the record store, which keep their data in the same file. The file runs in WAL mode,
// so that readers on several connections do not wait for a writer; every connection waits
// for a busy lock rather than failing at once.
//
// connection() belongs to the thread that called open(); other threads open their own with
// openConnection(). The log-on functions may be called from any thread.
class ShopDatabase final
{
    Q_DISABLE_COPY_MOVE(ShopDatabase)

public:
    explicit ShopDatabase(const QString &path);
    ~ShopDatabase();

    // Opens the file, creating it (and its folder) and the tables when needed. Returns false
    // with a message in error when the file cannot be used.
    bool open(QString *error);
    // True when open() created the tables, i.e. the database is new and still empty.
    bool isNew() const { return m_created; }
    QString path() const { return m_path; }
    // The connection of the thread that opened the database.
    QSqlDatabase connection() const;
    // Opens a further connection to the same file under that name, for another thread; it
    // belongs to the calling thread. An invalid connection when it cannot be opened.
    QSqlDatabase openConnection(const QString &name) const;
    // Closes and forgets a connection made by openConnection(); call it on the thread that
    // opened it, once no query of it is left.
    static void closeConnection(const QString &name);

    // Adds a customer or changes its name and password; the password is stored hashed.
    bool setKunde(int kundennummer, const QString &name, const QString &password);
    bool hasKunde(int kundennummer) const;
    QString kundenName(int kundennummer) const;
    // What decides a customer's log-on; read again for every request, so that a password
    // changed or a lock set by another process counts at once.
    struct Zugang
    {
        // Null for an unknown customer.
        QString passwortHash;
        bool gesperrt = false;
    };

    // True when the customer exists, is not locked and the password matches its stored hash.
    bool checkLogon(int kundennummer, const QString &password);
    // The steps of checkLogon() for callers that run them apart: the stored hash and lock;
    // a cheap look at the log-ons already verified in this run against that hash; and the
    // expensive comparison with it, which also takes as long for an unknown customer.
    Zugang zugang(const QSqlDatabase &connection, int kundennummer) const;
    // The same through the prepared statements of a connection, for a caller that checks
    // many log-ons on it.
    Zugang zugang(const StatementCache &statements, int kundennummer) const;
    bool isVerified(int kundennummer, const QString &password, const QString &storedHash) const;
    bool verifyPassword(int kundennummer, const QString &password, const QString &storedHash);

    // The dealer configuration sent in answer to "config".
    TavrinConfig dealerConfig() const;
    TavrinConfig dealerConfig(const QSqlDatabase &connection) const;
    // Replaces the stored dealer configuration.
    bool storeDealerConfig(const TavrinConfig &config);

private:
    bool upgradeSchema(QString *error);
    static void configure(QSqlDatabase &db);
    QByteArray logonTag(int kundennummer, const QString &password, const QString &storedHash) const;

    QString m_path;
    QString m_connectionName;
    bool m_created = false;
    // Guards the two members below, which threads share.
    mutable QMutex m_mutex;
    // Customers whose password was verified in this run, with a keyed tag of the password
    // that was accepted; spares the expensive hash for every further request.
    QHash<int, QByteArray> m_verified;
    QByteArray m_tagKey;
    // Compared against for unknown customers, so that they take as long as known ones.
    QString m_dummyHash;
};
