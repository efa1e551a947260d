#pragma once

#include <QCoreApplication>
#include <QString>

// Reads a new password for the administration commands, never from the command line: on a
// terminal it is asked twice without echo (prompts on standard error); otherwise the first
// line of standard input is taken, so that scripts can pipe it in.
class PasswortEingabe final
{
    Q_DECLARE_TR_FUNCTIONS(PasswortEingabe)

public:
    // False with a message in error when no usable password was given.
    static bool lesen(QString *passwort, QString *error);

private:
    static bool istTerminal();
    // One line from standard input; echo off when it is a terminal.
    static bool zeile(bool ohneEcho, QString *text);
};
