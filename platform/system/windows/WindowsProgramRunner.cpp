/*
 * Turns a bare command name into the full path of the matching .exe in the system folder and
 * returns any other name unchanged.
 */
#include "WindowsProgramRunner.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

QString WindowsProgramRunner::resolveProgram(const QString &program) const
{
    // A name with a separator or a drive colon already names its own place, so it is started as
    // given.
    if (program.contains(QLatin1Char('/')) || program.contains(QLatin1Char('\\')) ||
        program.contains(QLatin1Char(':')))
        return program;
    wchar_t buffer[MAX_PATH + 1] = {};
    const UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    if (length == 0 || length > MAX_PATH)
        return program;
    QString file = QString::fromWCharArray(buffer, int(length)) + QLatin1Char('\\') + program;
    // "net" becomes "<system>\net.exe", while "net.EXE" gets no second suffix.
    if (!file.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        file += QStringLiteral(".exe");
    // When no such file exists the bare name is kept, so the ordinary search applies.
    return QFileInfo::exists(file) ? QDir::toNativeSeparators(file) : program;
}
