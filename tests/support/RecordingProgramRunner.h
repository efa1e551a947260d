/*
 * Replaces real process launching for tests. Every run and detached start is appended to one list
 * in call order, with a flag telling them apart. run() always reports exit code 0. startDetached()
 * returns a configurable result. The query methods filter that list into waited runs, given as
 * command lines, and detached starts.
 */
#pragma once

#include "ProgramRunner.h"

#include <QList>
#include <QStringList>

// Starts nothing: records every program the code would run or start.
class RecordingProgramRunner final : public ProgramRunner
{
public:
    struct Call
    {
        QString program;
        QStringList arguments;
        QString workingFolder;
        bool detached = false;
        // "net stop MySQL": the program's file name and the arguments.
        QString commandLine() const
        {
            // Keeps only the file name, splitting on both separators. For example,
            // "C:\Tools/bin\net.exe" becomes "bin\net.exe" and then "net.exe".
            const QString name =
                program.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
            // With arguments {"stop", "db"} that example gives "net.exe stop db".
            return QStringList(QStringList{name} + arguments).join(QLatin1Char(' '));
        }
    };

    int run(const QString &program, const QStringList &arguments,
            const QString &workingFolder) override
    {
        m_calls.append({program, arguments, workingFolder, false});
        return 0;
    }
    bool startDetached(const QString &program, const QStringList &arguments,
                       const QString &workingFolder) override
    {
        m_calls.append({program, arguments, workingFolder, true});
        return m_detachedResult;
    }

    QList<Call> calls() const { return m_calls; }
    // The runs that waited, as command lines.
    QStringList commandLines() const
    {
        QStringList lines;
        for (const Call &call : m_calls) {
            if (!call.detached)
                lines.append(call.commandLine());
        }
        return lines;
    }
    QList<Call> detachedStarts() const
    {
        QList<Call> starts;
        for (const Call &call : m_calls) {
            if (call.detached)
                starts.append(call);
        }
        return starts;
    }
    void setDetachedResult(bool result) { m_detachedResult = result; }

private:
    QList<Call> m_calls;
    bool m_detachedResult = true;
};
