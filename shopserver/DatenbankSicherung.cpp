/*
 * Copies a live SQLite database to a file through SQLite's online backup API, reached via the raw
 * handle beneath the Qt connection. sichern() writes a temporary copy next to the target and
 * checks it with pruefen(). It renames the copy over the target only when that check returns "ok".
 * On every failure path the temporary file is removed and the message goes out through fail().
 */
#include "DatenbankSicherung.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUuid>

#include <sqlite3.h>

#include <cstdio>

namespace {

// Lets callers pass a null error pointer and still return false in a single expression.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

sqlite3 *handle(const QSqlDatabase &db)
{
    // The Qt SQLite driver exposes its connection as a QVariant of type "sqlite3*". Any other
    // driver, or no driver at all, gives null here.
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.data());
}

} // namespace

bool DatenbankSicherung::sichern(const QSqlDatabase &quelle, const QString &ziel, QString *error)
{
    sqlite3 *source = handle(quelle);
    if (!source)
        return fail(error, tr("Die Datenbank ist keine geöffnete SQLite-Datenbank."));

    const QFileInfo zielInfo(ziel);
    if (zielInfo.isDir())
        return fail(error, tr("%1 ist ein Ordner.").arg(ziel));
    // A new name beside the target: the move into place stays on one file system.
    const QString temp = zielInfo.absolutePath() + QStringLiteral("/.") + zielInfo.fileName() +
                         QStringLiteral(".") + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                         QStringLiteral(".tmp");
    sqlite3 *target = nullptr;
    // The target is opened through SQLite directly rather than through Qt, so that it can serve as
    // the destination of the backup API.
    int rc = sqlite3_open_v2(QFile::encodeName(temp).constData(), &target,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE,
                             nullptr);
    if (rc != SQLITE_OK) {
        // A failed open may still return a handle that carries the message. sqlite3_close()
        // accepts both that handle and null.
        const QString message = target ? QString::fromUtf8(sqlite3_errmsg(target))
                                       : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(target);
        QFile::remove(temp);
        return fail(error, tr("%1 kann nicht angelegt werden: %2").arg(temp, message));
    }
    // When the target is locked, calls wait up to 5000 ms instead of failing at once.
    sqlite3_busy_timeout(target, 5000);
    // All pages in one step: one read transaction on the source, so the copy is one
    // consistent state even while other connections write.
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    int finished = SQLITE_ERROR;
    if (backup) {
        do {
            // A page count of -1 copies all remaining pages. BUSY and LOCKED are retried after 50
            // ms; the loop ends on DONE or on any other code.
            rc = sqlite3_backup_step(backup, -1);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                sqlite3_sleep(50);
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        // finish() releases the backup and returns its own result code. Both that code and the
        // last step's result must be good for the copy to count.
        finished = sqlite3_backup_finish(backup);
    }
    // The copy is one file on its own, without a write-ahead log beside it.
    if (backup && rc == SQLITE_DONE)
        sqlite3_exec(target, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    // Read before sqlite3_close(), which frees the handle the message belongs to.
    const QString message = QString::fromUtf8(sqlite3_errmsg(target));
    sqlite3_close(target);
    if (!backup || rc != SQLITE_DONE || finished != SQLITE_OK) {
        QFile::remove(temp);
        return fail(error, tr("Die Sicherung ist fehlgeschlagen: %1").arg(message));
    }

    // The copy is reopened read-only and must report exactly "ok" before it may replace the
    // target.
    const QString check = pruefen(temp);
    if (check != QLatin1String("ok")) {
        QFile::remove(temp);
        return fail(error, tr("Die Sicherung besteht die Prüfung nicht: %1").arg(check));
    }
    // On POSIX systems rename() replaces an existing target in one step, so the previous file
    // under that name stays intact until the checked copy takes its place.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(ziel).constData()) !=
        0) {
        QFile::remove(temp);
        return fail(error, tr("Die Sicherung kann nicht nach %1 geschrieben werden.").arg(ziel));
    }
    return true;
}

QString DatenbankSicherung::pruefen(const QString &pfad)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(pfad).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : tr("nicht zu öffnen");
        sqlite3_close(db);
        return message;
    }
    QStringList findings;
    sqlite3_stmt *statement = nullptr;
    // integrity_check returns a single row "ok" for a sound file, otherwise one row per problem it
    // finds.
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW)
            findings.append(QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
    } else {
        findings.append(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    // Finalizing a null statement, as after a failed prepare, does nothing.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    // Several findings are joined line by line; a check that returns no rows at all gets a message
    // of its own.
    return findings.isEmpty() ? tr("keine Antwort") : findings.join(QLatin1Char('\n'));
}
