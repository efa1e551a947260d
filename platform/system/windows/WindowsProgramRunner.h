#pragma once

#include "ProcessProgramRunner.h"

// Takes the system's commands ("net", "wscript") from the Windows system folder, so that a
// program of the same name in the working folder (the installation medium, a download
// folder) is never started in their place.
class WindowsProgramRunner final : public ProcessProgramRunner
{
public:
    WindowsProgramRunner() = default;

protected:
    QString resolveProgram(const QString &program) const override;
};
