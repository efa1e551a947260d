#pragma once

#include "TavrinConfig.h"

#include <QByteArray>
#include <QHash>
#include <QSqlDatabase>
#include <QString>

// The reference shop server's data in one SQLite file: the customers (with salted password
// hashes only) and the dealer configuration; open() also creates the tables of the catalogue
// and the record store, which keep their data in the same file.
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
    // The connection for request handlers that keep data of their own.
    QSqlDatabase connection() const;

    // Adds a customer or changes its name and password; the password is stored hashed.
    bool setKunde(int kundennummer, const QString &name, const QString &password);
    bool hasKunde(int kundennummer) const;
    QString kundenName(int kundennummer) const;
    // True when the customer exists and the password matches its stored hash.
    bool checkLogon(int kundennummer, const QString &password);

    // The dealer configuration sent in answer to "config".
    TavrinConfig dealerConfig() const;
    // Replaces the stored dealer configuration.
    bool storeDealerConfig(const TavrinConfig &config);

private:
    bool upgradeSchema(QString *error);
    QByteArray logonTag(int kundennummer, const QString &password) const;

    QString m_path;
    QString m_connectionName;
    bool m_created = false;
    // Customers whose password was verified in this run, with a keyed tag of the password
    // that was accepted; spares the expensive hash for every further request.
    QHash<int, QByteArray> m_verified;
    QByteArray m_tagKey;
    // Compared against for unknown customers, so that they take as long as known ones.
    QString m_dummyHash;
};
