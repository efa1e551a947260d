/*
 * Fills the environment from the running program: its own absolute path, the temporary folder, the
 * default machine store, service control and program runner, and a plain file system. The waiting
 * times keep their declared defaults.
 */
#include "SetupEnvironment.h"

#include "MachineStore.h"
#include "ProgramRunner.h"
#include "ServiceControl.h"
#include "SetupFileSystem.h"

#include <QCoreApplication>
#include <QDir>

SetupEnvironment SetupEnvironment::forThisProgram()
{
    SetupEnvironment environment;
    environment.programFile = QCoreApplication::applicationFilePath();
    environment.tempFolder = QDir::tempPath();
    environment.machineStore = MachineStore::createDefault();
    environment.services = ServiceControl::createDefault();
    environment.programs = ProgramRunner::createDefault();
    environment.files = std::make_shared<SetupFileSystem>();
    return environment;
}
