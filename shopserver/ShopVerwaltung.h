#pragma once

#include <QCoreApplication>
#include <QStringList>

class QCommandLineParser;

// The administration commands of tavrin-shopserver, so that a dealer can run the server with
// his own customers and catalogue:
//
//     tavrin-shopserver [--database <datei>] <befehl> <argumente>
//
// They work on the database file directly, also while the server runs on it.
class ShopVerwaltung final
{
    Q_DECLARE_TR_FUNCTIONS(ShopVerwaltung)

public:
    // Declares the options of the commands and their description on the parser.
    static void addOptions(QCommandLineParser &parser);
    // True when the positional arguments name a command.
    static bool istBefehl(const QStringList &argumente);
    // Runs the command; the exit code of the program (0 done, 1 failed, 2 wrong use).
    static int ausfuehren(const QCommandLineParser &parser, const QString &datenbank);
};
