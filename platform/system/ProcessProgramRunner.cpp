/*
 * Runs programs with QProcess, either waiting for their end or detached. Each program name first
 * passes through the virtual resolveProgram, so a subclass decides which file is started in both
 * cases.
 */
#include "ProcessProgramRunner.h"

#include <QDebug>
#include <QProcess>

int ProcessProgramRunner::run(const QString &program, const QStringList &arguments,
                              const QString &workingFolder)
{
    QProcess process;
    process.setProgram(resolveProgram(program));
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    // The program writes straight to this process's own output and error channels, and nothing is
    // buffered here.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(-1)) {
        qDebug() << "Could not start" << process.program() << arguments << process.errorString();
        return -1;
    }
    // There is no time limit, so a program that never ends blocks the caller.
    process.waitForFinished(-1);
    // A crash gives -1 rather than an exit code with no meaning.
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

bool ProcessProgramRunner::startDetached(const QString &program, const QStringList &arguments,
                                         const QString &workingFolder)
{
    return QProcess::startDetached(resolveProgram(program), arguments, workingFolder);
}
