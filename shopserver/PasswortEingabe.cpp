/*
 * Reads a password from standard input, with echo switched off when the input is an interactive
 * console. istTerminal() decides whether to prompt on standard error and ask twice. zeile() reads
 * one line, switching echo off and restoring it around the read. lesen() combines the two and
 * turns missing, empty or mismatched input into a message.
 */
#include "PasswortEingabe.h"

#include <cstdio>
#include <string>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <io.h>
#include <windows.h>
#endif

bool PasswortEingabe::istTerminal()
{
#ifdef Q_OS_UNIX
    return ::isatty(STDIN_FILENO) == 1;
#elif defined(Q_OS_WIN)
    return ::_isatty(::_fileno(stdin)) != 0;
#else
    return false;
#endif
}

bool PasswortEingabe::zeile(bool ohneEcho, QString *text)
{
#ifdef Q_OS_UNIX
    termios alt = {};
    // Echo is changed only when the terminal settings could be read, so the restore below always
    // has the original settings to put back.
    const bool echoAus = ohneEcho && ::tcgetattr(STDIN_FILENO, &alt) == 0;
    if (echoAus) {
        termios neu = alt;
        neu.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &neu);
    }
#elif defined(Q_OS_WIN)
    HANDLE console = ::GetStdHandle(STD_INPUT_HANDLE);
    DWORD alt = 0;
    const bool echoAus = ohneEcho && ::GetConsoleMode(console, &alt);
    if (echoAus)
        ::SetConsoleMode(console, alt & ~DWORD(ENABLE_ECHO_INPUT));
#endif
    std::string line;
    bool ok = false;
    for (int c = std::fgetc(stdin); c != EOF; c = std::fgetc(stdin)) {
        // A line counts as read once any character arrives, even a lone newline; end of input with
        // nothing read returns false.
        ok = true;
        if (c == '\n')
            break;
        line.push_back(char(c));
    }
#ifdef Q_OS_UNIX
    if (echoAus) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &alt);
        // The user's Enter was not echoed, so a newline is written to keep the next prompt or
        // message on its own line.
        std::fputc('\n', stderr);
    }
#elif defined(Q_OS_WIN)
    if (echoAus) {
        ::SetConsoleMode(console, alt);
        std::fputc('\n', stderr);
    }
#endif
    // Drops the carriage return of CRLF input: piped "abc\r\n" gives "abc".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    *text = QString::fromStdString(line);
    return ok;
}

bool PasswortEingabe::lesen(QString *passwort, QString *error)
{
    const bool terminal = istTerminal();
    if (terminal) {
        std::fputs(qPrintable(tr("Neues Passwort: ")), stderr);
        std::fflush(stderr);
    }
    QString erstes;
    if (!zeile(terminal, &erstes)) {
        *error = tr("Es wurde kein Passwort eingegeben.");
        return false;
    }
    // An empty line is read successfully by zeile() but refused here, with a message separate from
    // the one for end of input.
    if (erstes.isEmpty()) {
        *error = tr("Das Passwort darf nicht leer sein.");
        return false;
    }
    if (terminal) {
        std::fputs(qPrintable(tr("Passwort wiederholen: ")), stderr);
        std::fflush(stderr);
        QString zweites;
        if (!zeile(true, &zweites) || zweites != erstes) {
            *error = tr("Die Passwörter stimmen nicht überein.");
            return false;
        }
    }
    *passwort = erstes;
    return true;
}
