#pragma once

#include "ProgramRunner.h"

// Runs programs as processes of their own; the platform may decide where a program named
// without a folder is taken from.
class ProcessProgramRunner : public ProgramRunner
{
public:
    ProcessProgramRunner() = default;

    int run(const QString &program, const QStringList &arguments,
            const QString &workingFolder) override;
    bool startDetached(const QString &program, const QStringList &arguments,
                       const QString &workingFolder) override;

protected:
    // The file to start for program; unchanged by default (the search path applies).
    virtual QString resolveProgram(const QString &program) const { return program; }
};
