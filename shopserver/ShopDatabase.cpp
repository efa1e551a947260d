#include "ShopDatabase.h"

#include "Catalogue.h"
#include "DateTexts.h"
#include "HexText.h"
#include "Hundredths.h"
#include "PasswordHash.h"
#include "RecordStore.h"
#include "StatementCache.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Translates under the "ShopDatabase" context, so these free functions share that class's
// translation context.
QString tr(const char *text)
{
    return QCoreApplication::translate("ShopDatabase", text);
}

// Stored in the file's user_version once an upgrade succeeds; upgradeSchema() refuses a file that
// carries a higher value.
constexpr int SchemaVersion = 3;
// How long a connection waits for a lock another connection holds.
constexpr int BusyTimeoutMs = 5000;

// Run only for a file still at version 0. The zustellstaffel rows reference their fee with ON
// DELETE CASCADE, which works only because configure() turns foreign_keys on for each connection.
const char *const SchemaV1[] = {
    "CREATE TABLE kunde (kundennummer INTEGER PRIMARY KEY, name TEXT NOT NULL, "
    "passwort_hash TEXT NOT NULL)",
    "CREATE TABLE einstellung (schluessel TEXT PRIMARY KEY, wert TEXT NOT NULL)",
    "CREATE TABLE listeneintrag (liste TEXT NOT NULL, position INTEGER NOT NULL, "
    "wert TEXT NOT NULL, PRIMARY KEY (liste, position))",
    "CREATE TABLE bild (name TEXT PRIMARY KEY, daten BLOB NOT NULL)",
    "CREATE TABLE zustellgebuehr (id INTEGER PRIMARY KEY, position INTEGER NOT NULL, "
    "name TEXT NOT NULL, mwst INTEGER NOT NULL)",
    "CREATE TABLE zustellstaffel (zustellgebuehr INTEGER NOT NULL REFERENCES "
    "zustellgebuehr(id) ON DELETE CASCADE, gewicht INTEGER NOT NULL, preis INTEGER NOT NULL, "
    "PRIMARY KEY (zustellgebuehr, gewicht))",
    "CREATE TABLE kurs (waehrung TEXT PRIMARY KEY, rate REAL NOT NULL)",
};

// Scalar fields of the dealer configuration and their keys in the table "einstellung".
struct TextField
{
    const char *key;
    QString (TavrinConfig::*get)() const;
    void (TavrinConfig::*set)(const QString &);
};

// dealerConfig() reads and storeDealerConfig() writes through these get/set member pointers, so
// one entry here covers both directions. Keys share the primary key of "einstellung" with
// IntFields, BoolFields and the two keys further down; a repeated key makes the second insert
// fail, and the whole store is then rolled back.
const TextField TextFields[] = {
    {"motd", &TavrinConfig::motd, &TavrinConfig::setMotd},
    {"bestellhinweis", &TavrinConfig::bestellhinweis, &TavrinConfig::setBestellhinweis},
    {"downloadlink", &TavrinConfig::downloadlink, &TavrinConfig::setDownloadlink},
    {"fronttext", &TavrinConfig::fronttext, &TavrinConfig::setFronttext},
    {"firma", &TavrinConfig::firma, &TavrinConfig::setFirma},
    {"strasse", &TavrinConfig::strasse, &TavrinConfig::setStrasse},
    {"plz", &TavrinConfig::plz, &TavrinConfig::setPlz},
    {"ort", &TavrinConfig::ort, &TavrinConfig::setOrt},
    {"telefon", &TavrinConfig::telefon, &TavrinConfig::setTelefon},
    {"telefax", &TavrinConfig::telefax, &TavrinConfig::setTelefax},
    {"handy", &TavrinConfig::handy, &TavrinConfig::setHandy},
    {"website", &TavrinConfig::website, &TavrinConfig::setWebsite},
    {"email", &TavrinConfig::email, &TavrinConfig::setEmail},
    {"shop_name", &TavrinConfig::shopName, &TavrinConfig::setShopName},
    {"shop_email", &TavrinConfig::shopEmail, &TavrinConfig::setShopEmail},
    {"emailsignatur", &TavrinConfig::emailsignatur, &TavrinConfig::setEmailsignatur},
    {"agb", &TavrinConfig::agb, &TavrinConfig::setAgb},
    {"kundenhinweis", &TavrinConfig::kundenhinweis, &TavrinConfig::setKundenhinweis},
    {"steuerberechnung", &TavrinConfig::steuerberechnung, &TavrinConfig::setSteuerberechnung},
    {"kontoinhaber", &TavrinConfig::kontoinhaber, &TavrinConfig::setKontoinhaber},
    {"kontonummer", &TavrinConfig::kontonummer, &TavrinConfig::setKontonummer},
    {"blz", &TavrinConfig::blz, &TavrinConfig::setBlz},
    {"bank", &TavrinConfig::bank, &TavrinConfig::setBank},
    {"paypal_email", &TavrinConfig::paypalEmail, &TavrinConfig::setPaypalEmail},
    {"emailtext", &TavrinConfig::emailtext, &TavrinConfig::setEmailtext},
    {"willkommenstext", &TavrinConfig::willkommenstext, &TavrinConfig::setWillkommenstext},
};

struct IntField
{
    const char *key;
    int (TavrinConfig::*get)() const;
    void (TavrinConfig::*set)(int);
};

// Written as decimal text by QString::number and read back through Hundredths::readInteger,
// narrowed to int.
const IntField IntFields[] = {
    {"angebote_maxtage", &TavrinConfig::angeboteMaxTage, &TavrinConfig::setAngeboteMaxTage},
    {"bestand_anzeige", &TavrinConfig::bestandAnzeige, &TavrinConfig::setBestandAnzeige},
    {"artikel_pro_seite", &TavrinConfig::artikelProSeite, &TavrinConfig::setArtikelProSeite},
};

struct BoolField
{
    const char *key;
    bool (TavrinConfig::*get)() const;
    void (TavrinConfig::*set)(bool);
};

// Stored as "T" or "F"; on reading, any value other than exactly "T" gives false.
const BoolField BoolFields[] = {
    {"einspeisercheck", &TavrinConfig::einspeiserCheck, &TavrinConfig::setEinspeiserCheck},
    {"bestellung_erlaubt", &TavrinConfig::bestellungErlaubt, &TavrinConfig::setBestellungErlaubt},
    {"verkaufspreis_anzeige", &TavrinConfig::verkaufspreisAnzeige,
     &TavrinConfig::setVerkaufspreisAnzeige},
    {"tecdoc", &TavrinConfig::tecdoc, &TavrinConfig::setTecdoc},
    {"wartemeldung", &TavrinConfig::wartemeldung, &TavrinConfig::setWartemeldung},
};

// These keys lie outside the field tables: two more "einstellung" keys, the name of the logo row
// in "bild", and the "liste" values in "listeneintrag".
const QString KursDatumKey = QStringLiteral("kursdatum");
const QString NachnahmeKey = QStringLiteral("nachnahme_preis");
const QString LogoName = QStringLiteral("logo");
const QString EinspeiserList = QStringLiteral("einspeiser");
const QString ZahlungsartList = QStringLiteral("zahlungsart");
const QString BaugruppenList = QStringLiteral("baugruppenausnahme");

// Copies the driver's error text only when the caller passed somewhere to put it.
bool exec(QSqlQuery &query, QString *error)
{
    if (query.exec())
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

// Turns stored list entries back into numbers, one per entry, in order; toTexts() below produces
// the text form that storeDealerConfig() writes.
QList<int> toInts(const QStringList &texts)
{
    QList<int> values;
    for (const QString &text : texts)
        values.append(int(Hundredths::readInteger(text)));
    return values;
}

QStringList toTexts(const QList<int> &values)
{
    QStringList texts;
    for (int value : values)
        texts.append(QString::number(value));
    return texts;
}

} // namespace

// The connection name holds this object's address in hex, e.g. "shopdatabase-7ffd1c20", so two
// instances in one process never share a Qt connection.
ShopDatabase::ShopDatabase(const QString &path)
    : m_path(path)
    , m_connectionName(QStringLiteral("shopdatabase-%1").arg(quintptr(this), 0, 16))
    , m_tagKey(32, Qt::Uninitialized)
{
    // Fills the 32-byte tag key with 8 random quint32 words. The key lives only in memory, so no
    // tag from an earlier run can match in this one.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(m_tagKey.data()),
                                          int(m_tagKey.size() / sizeof(quint32)));
}

ShopDatabase::~ShopDatabase()
{
    // Only open() registers the connection; when open() failed early at mkpath there is nothing to
    // close. close() runs before removeDatabase().
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

QSqlDatabase ShopDatabase::connection() const
{
    // open is false, so this never opens the file; before open() the handle is invalid.
    return QSqlDatabase::database(m_connectionName, false);
}

bool ShopDatabase::open(QString *error)
{
    const QFileInfo file(m_path);
    // Creates every missing parent folder of the file; the file itself is created by SQLite when
    // it is opened.
    if (!QDir().mkpath(file.absolutePath())) {
        if (error)
            *error = tr("Der Ordner %1 kann nicht angelegt werden.").arg(file.absolutePath());
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(file.absoluteFilePath());
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    // configure() comes before the journal mode and the schema work, so both already run with
    // foreign keys on and the busy timeout set.
    configure(db);
    {
        QSqlQuery wal(db);
        // WAL mode persists in the file, so it is set only here and not in openConnection(). A
        // failure is only logged and the database stays usable.
        if (!wal.exec(QStringLiteral("PRAGMA journal_mode = WAL")))
            qWarning().noquote() << "SQL:" << wal.lastError().text();
    }
    return upgradeSchema(error);
}

void ShopDatabase::configure(QSqlDatabase &db)
{
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    pragma.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(BusyTimeoutMs));
}

QSqlDatabase ShopDatabase::openConnection(const QString &name) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QFileInfo(m_path).absoluteFilePath());
    // On failure the unopened handle is still returned and its name stays registered; the caller
    // still has to call closeConnection() with that name.
    if (!db.open()) {
        qWarning().noquote() << "SQL:" << db.lastError().text();
        return db;
    }
    configure(db);
    return db;
}

void ShopDatabase::closeConnection(const QString &name)
{
    if (!QSqlDatabase::contains(name))
        return;
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
}

// Builds the list of steps from the stored version upward. A file at version 1 gets the catalogue
// and record tables, the gesperrt column and the new version; a new file (version 0) gets the
// SchemaV1 tables first; a file at version 3 returns at once and leaves m_created false.
bool ShopDatabase::upgradeSchema(QString *error)
{
    QSqlDatabase db = connection();
    QSqlQuery query(db);
    // A file that is not an SQLite database fails on this first read.
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        if (error)
            *error = tr("%1 ist keine lesbare SQLite-Datenbank: %2")
                         .arg(m_path, query.lastError().text());
        return false;
    }
    const int version = query.value(0).toInt();
    if (version > SchemaVersion) {
        if (error)
            *error = tr("Die Datenbank %1 stammt von einer neueren Serverversion.").arg(m_path);
        return false;
    }
    if (version == SchemaVersion)
        return true;

    QStringList statements;
    if (version < 1) {
        for (const char *statement : SchemaV1)
            statements.append(QString::fromLatin1(statement));
    }
    // Version 2 added the article catalogue and the customers' business records.
    if (version < 2)
        statements += Catalogue::schema() + RecordStore::schema();
    // Version 3 lets the dealer lock a customer without removing it.
    if (version < 3)
        statements.append(
            QStringLiteral("ALTER TABLE kunde ADD COLUMN gesperrt INTEGER NOT NULL DEFAULT 0"));
    // Written inside the same transaction as the steps, so a failed step leaves the old version
    // behind and the next open() tries every step again.
    statements.append(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion));

    db.transaction();
    for (const QString &statement : std::as_const(statements)) {
        query.prepare(statement);
        if (!exec(query, error)) {
            // The first failing statement undoes the whole upgrade; its message is already in
            // error.
            db.rollback();
            return false;
        }
    }
    // True only for a file that had no tables; a commit that fails makes open() fail anyway.
    m_created = version < 1;
    if (db.commit())
        return true;
    if (error)
        *error = db.lastError().text();
    return false;
}

bool ShopDatabase::setKunde(int kundennummer, const QString &name, const QString &password)
{
    QSqlQuery query(connection());
    // The upsert leaves the gesperrt column alone, so a lock survives a change of name or
    // password.
    query.prepare(
        QStringLiteral("INSERT INTO kunde (kundennummer, name, passwort_hash) VALUES (?, ?, ?) "
                       "ON CONFLICT (kundennummer) DO UPDATE SET name = excluded.name, "
                       "passwort_hash = excluded.passwort_hash"));
    query.addBindValue(kundennummer);
    query.addBindValue(name);
    // The expensive hash is made before the mutex is taken, so other log-on checks are not held up
    // by it.
    query.addBindValue(PasswordHash::create(password));
    const QMutexLocker lock(&m_mutex);
    // Drops the cached tag of the old password; the tag also covers the stored hash, so a stale
    // entry would fail to match in any case.
    m_verified.remove(kundennummer);
    return query.exec();
}

bool ShopDatabase::hasKunde(int kundennummer) const
{
    QSqlQuery query(connection());
    query.prepare(QStringLiteral("SELECT 1 FROM kunde WHERE kundennummer = ?"));
    query.addBindValue(kundennummer);
    // False both for an unknown customer and for a query that fails.
    return query.exec() && query.next();
}

QString ShopDatabase::kundenName(int kundennummer) const
{
    QSqlQuery query(connection());
    query.prepare(QStringLiteral("SELECT name FROM kunde WHERE kundennummer = ?"));
    query.addBindValue(kundennummer);
    if (query.exec() && query.next())
        return query.value(0).toString();
    return QString();
}

// The tag covers the stored hash too: once the password is changed (also by another
// process, such as the administration commands), the old one is checked against the new
// hash again and fails.
QByteArray ShopDatabase::logonTag(int kundennummer, const QString &password,
                                  const QString &storedHash) const
{
    // HMAC-SHA256 with the per-run key over number, password and stored hash; the NUL bytes
    // separate the fields, so neighbouring values cannot run into one another.
    return QMessageAuthenticationCode::hash(QByteArray::number(kundennummer) + '\0' +
                                                password.toUtf8() + '\0' + storedHash.toUtf8(),
                                            m_tagKey, QCryptographicHash::Sha256);
}

bool ShopDatabase::checkLogon(int kundennummer, const QString &password)
{
    const Zugang zugang = this->zugang(connection(), kundennummer);
    // A locked customer is refused before any hash is computed.
    if (zugang.gesperrt)
        return false;
    return isVerified(kundennummer, password, zugang.passwortHash) ||
           verifyPassword(kundennummer, password, zugang.passwortHash);
}

bool ShopDatabase::isVerified(int kundennummer, const QString &password,
                              const QString &storedHash) const
{
    // A null hash means zugang() found no customer, and such a customer never has a cached tag.
    if (storedHash.isNull())
        return false;
    // The tag is computed outside the lock and compared in constant time under it.
    const QByteArray tag = logonTag(kundennummer, password, storedHash);
    const QMutexLocker lock(&m_mutex);
    const auto verified = m_verified.constFind(kundennummer);
    return verified != m_verified.cend() && PasswordHash::constantTimeEquals(*verified, tag);
}

// When the customer is missing or the query fails, the defaults stay: a null hash and not locked.
ShopDatabase::Zugang ShopDatabase::zugang(const QSqlDatabase &connection, int kundennummer) const
{
    QSqlQuery query(connection);
    query.prepare(
        QStringLiteral("SELECT passwort_hash, gesperrt FROM kunde WHERE kundennummer = ?"));
    query.addBindValue(kundennummer);
    Zugang zugang;
    if (query.exec() && query.next()) {
        zugang.passwortHash = query.value(0).toString();
        zugang.gesperrt = query.value(1).toInt() != 0;
    }
    return zugang;
}

ShopDatabase::Zugang ShopDatabase::zugang(const StatementCache &statements, int kundennummer) const
{
    // Uses the cached prepared statement of that connection, so many log-on checks do not prepare
    // the SQL again.
    QSqlQuery &query = statements.query(
        QStringLiteral("SELECT passwort_hash, gesperrt FROM kunde WHERE kundennummer = ?"));
    query.bindValue(0, kundennummer);
    Zugang zugang;
    if (StatementCache::ausfuehren(query) && query.next()) {
        zugang.passwortHash = query.value(0).toString();
        zugang.gesperrt = query.value(1).toInt() != 0;
    }
    // Resets the shared statement, so its next run starts clean and no open result remains.
    query.finish();
    return zugang;
}

bool ShopDatabase::verifyPassword(int kundennummer, const QString &password,
                                  const QString &storedHash)
{
    // For an unknown customer the dummy hash of an empty password is made once, under the mutex,
    // and then verified outside it; the result is discarded and the answer is always false.
    if (storedHash.isNull()) {
        QString dummy;
        {
            const QMutexLocker lock(&m_mutex);
            if (m_dummyHash.isEmpty())
                m_dummyHash = PasswordHash::create(QString());
            dummy = m_dummyHash;
        }
        PasswordHash::verify(password, dummy);
        return false;
    }
    if (!PasswordHash::verify(password, storedHash))
        return false;
    const QByteArray tag = logonTag(kundennummer, password, storedHash);
    const QMutexLocker lock(&m_mutex);
    // Replaces any tag stored earlier for this customer, so only the last accepted password is
    // cached.
    m_verified.insert(kundennummer, tag);
    return true;
}

TavrinConfig ShopDatabase::dealerConfig() const
{
    return dealerConfig(connection());
}

// Keys that have no row leave the defaults of the TavrinConfig; rows with unknown keys are read
// and ignored.
TavrinConfig ShopDatabase::dealerConfig(const QSqlDatabase &connection) const
{
    TavrinConfig config;
    const QSqlDatabase &db = connection;

    QHash<QString, QString> values;
    QSqlQuery query(db);
    query.exec(QStringLiteral("SELECT schluessel, wert FROM einstellung"));
    while (query.next())
        values.insert(query.value(0).toString(), query.value(1).toString());
    for (const TextField &field : TextFields) {
        const auto value = values.constFind(QLatin1String(field.key));
        if (value != values.cend())
            (config.*field.set)(*value);
    }
    for (const IntField &field : IntFields) {
        const auto value = values.constFind(QLatin1String(field.key));
        if (value != values.cend())
            (config.*field.set)(int(Hundredths::readInteger(*value)));
    }
    for (const BoolField &field : BoolFields) {
        const auto value = values.constFind(QLatin1String(field.key));
        if (value != values.cend())
            (config.*field.set)(*value == QLatin1String("T"));
    }
    // Only a stored date is set; storeDealerConfig() leaves the key out for an invalid date.
    if (values.contains(KursDatumKey))
        config.setKursDatum(dateFromText(values.value(KursDatumKey)));
    if (values.contains(NachnahmeKey))
        config.setNachnahmePreis(Preis::fromHundredths(values.value(NachnahmeKey)));

    QHash<QString, QStringList> lists;
    // Groups entries by list in position order; a list without rows gives an empty list.
    query.exec(QStringLiteral("SELECT liste, wert FROM listeneintrag ORDER BY liste, position"));
    while (query.next())
        lists[query.value(0).toString()].append(query.value(1).toString());
    config.setEinspeiser(toInts(lists.value(EinspeiserList)));
    config.setZahlungsarten(toInts(lists.value(ZahlungsartList)));
    config.setBaugruppenausnahmen(lists.value(BaugruppenList));

    query.prepare(QStringLiteral("SELECT daten FROM bild WHERE name = ?"));
    query.addBindValue(LogoName);
    if (query.exec() && query.next())
        config.setLogo(bytesToHexText(query.value(0).toByteArray()));

    query.exec(QStringLiteral("SELECT waehrung, rate FROM kurs ORDER BY waehrung"));
    while (query.next())
        config.setKurs(query.value(0).toString(), query.value(1).toDouble());

    // Prepared once and run again for each fee id.
    QSqlQuery tiers(db);
    tiers.prepare(QStringLiteral(
        "SELECT gewicht, preis FROM zustellstaffel WHERE zustellgebuehr = ? ORDER BY gewicht"));
    // Fees come in their stored position order and each fee's tiers by ascending weight; mwst,
    // weight and price are read as hundredths text.
    query.exec(QStringLiteral("SELECT id, name, mwst FROM zustellgebuehr ORDER BY position"));
    while (query.next()) {
        const int id = query.value(0).toInt();
        TavrinZustellgebuehr fee(id, query.value(1).toString(),
                                 Prozent::fromHundredths(query.value(2).toString()));
        tiers.addBindValue(id);
        if (tiers.exec()) {
            while (tiers.next())
                fee.setStaffel(Menge::fromHundredths(tiers.value(0).toString(), Menge::Gramm),
                               Preis::fromHundredths(tiers.value(1).toString()));
        }
        config.addZustellgebuehr(fee);
    }
    return config;
}

bool ShopDatabase::storeDealerConfig(const TavrinConfig &config)
{
    QSqlDatabase db = connection();
    // All six tables are emptied and refilled inside this one transaction, so readers on other
    // connections see either the old or the new configuration.
    if (!db.transaction())
        return false;
    QSqlQuery query(db);
    bool ok = true;
    for (const char *table :
         {"einstellung", "listeneintrag", "bild", "zustellstaffel", "zustellgebuehr", "kurs"})
        ok = ok && query.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));

    auto setting = [&](const QString &key, const QString &value) {
        query.prepare(QStringLiteral("INSERT INTO einstellung (schluessel, wert) VALUES (?, ?)"));
        query.addBindValue(key);
        query.addBindValue(value);
        ok = ok && query.exec();
    };
    for (const TextField &field : TextFields)
        setting(QLatin1String(field.key), (config.*field.get)());
    for (const IntField &field : IntFields)
        setting(QLatin1String(field.key), QString::number((config.*field.get)()));
    for (const BoolField &field : BoolFields)
        setting(QLatin1String(field.key),
                (config.*field.get)() ? QStringLiteral("T") : QStringLiteral("F"));
    // An invalid date writes no key, so reading it back leaves the date unset.
    if (config.kursDatum().isValid())
        setting(KursDatumKey, dateToIsoText(config.kursDatum()));
    setting(NachnahmeKey, config.nachnahmePreis().toHundredths());

    auto list = [&](const QString &name, const QStringList &entries) {
        // The index becomes the position, so the order of the entries survives a round trip, e.g.
        // payment types 3, 1 are stored at positions 0 and 1.
        for (int i = 0; i < entries.size(); ++i) {
            query.prepare(QStringLiteral(
                "INSERT INTO listeneintrag (liste, position, wert) VALUES (?, ?, ?)"));
            query.addBindValue(name);
            query.addBindValue(i);
            query.addBindValue(entries.at(i));
            ok = ok && query.exec();
        }
    };
    list(EinspeiserList, toTexts(config.einspeiser()));
    list(ZahlungsartList, toTexts(config.zahlungsarten()));
    list(BaugruppenList, config.baugruppenausnahmen());

    // An empty logo writes no row, so reading it back leaves the logo unset.
    if (!config.logo().isEmpty()) {
        query.prepare(QStringLiteral("INSERT INTO bild (name, daten) VALUES (?, ?)"));
        query.addBindValue(LogoName);
        query.addBindValue(hexTextToBytes(config.logo()));
        ok = ok && query.exec();
    }

    const QMap<QString, double> rates = config.kurse();
    for (auto rate = rates.cbegin(); rate != rates.cend(); ++rate) {
        query.prepare(QStringLiteral("INSERT INTO kurs (waehrung, rate) VALUES (?, ?)"));
        query.addBindValue(rate.key());
        query.addBindValue(rate.value());
        ok = ok && query.exec();
    }

    // The loop index becomes the position that dealerConfig() sorts by. The fee id is the primary
    // key, so two fees with one id fail the whole store.
    for (int position = 0; position < config.zustellgebuehrCount(); ++position) {
        const TavrinZustellgebuehr fee = config.zustellgebuehr(position);
        query.prepare(QStringLiteral(
            "INSERT INTO zustellgebuehr (id, position, name, mwst) VALUES (?, ?, ?, ?)"));
        query.addBindValue(fee.id());
        query.addBindValue(position);
        query.addBindValue(fee.name());
        query.addBindValue(Hundredths::round(fee.mwst().value()));
        ok = ok && query.exec();
        for (const TavrinZustellgebuehr::Staffel &tier : fee.staffel()) {
            query.prepare(QStringLiteral(
                "INSERT INTO zustellstaffel (zustellgebuehr, gewicht, preis) VALUES (?, ?, ?)"));
            query.addBindValue(fee.id());
            query.addBindValue(Hundredths::round(tier.gewicht.value()));
            query.addBindValue(Hundredths::round(tier.preis.value()));
            ok = ok && query.exec();
        }
    }

    // Any failure undoes the deletes too, so the previous configuration stays as it was.
    if (!ok) {
        db.rollback();
        return false;
    }
    // A failed commit is reported as false, like any failed statement.
    return db.commit();
}
