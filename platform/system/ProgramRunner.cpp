/*
 * Chooses the runner at compile time: WindowsProgramRunner on Windows, elsewhere a runner that
 * keeps program names unchanged.
 */
#include "ProgramRunner.h"

#ifdef Q_OS_WIN
#include "WindowsProgramRunner.h"
#else
#include "ProcessProgramRunner.h"
#endif

ProgramRunner::~ProgramRunner() = default;

std::unique_ptr<ProgramRunner> ProgramRunner::createDefault()
{
#ifdef Q_OS_WIN
    return std::make_unique<WindowsProgramRunner>();
#else
    return std::make_unique<ProcessProgramRunner>();
#endif
}
