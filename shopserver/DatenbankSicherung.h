#pragma once

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QString>

// A backup of the shop database while the server runs: SQLite's online backup copies the
// file as of one moment (one read transaction; in WAL mode the server's readers and writers
// go on meanwhile). The copy is written beside the target, checked with
// "PRAGMA integrity_check" and only then moved into place, so that a failed backup never
// leaves a half-written file under the target's name.
class DatenbankSicherung final
{
    Q_DECLARE_TR_FUNCTIONS(DatenbankSicherung)

public:
    // Copies the database of the connection (a SQLite connection) to ziel. False with a
    // message in error.
    static bool sichern(const QSqlDatabase &quelle, const QString &ziel, QString *error);
    // "ok" when the file passes SQLite's integrity check, else the check's findings or why
    // the file could not be opened.
    static QString pruefen(const QString &pfad);
};
