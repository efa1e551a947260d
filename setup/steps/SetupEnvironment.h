#pragma once

#include <QString>

#include <memory>

class MachineStore;
class ProgramRunner;
class ServiceControl;
class SetupFileSystem;

// Everything the setup takes from its surroundings: its own file, the temporary folder, the
// operating system's facilities and the waiting times. forThisProgram() gives the real ones;
// tests put fakes and short times in.
struct SetupEnvironment
{
    QString programFile; // the running program, absolute
    QString tempFolder;  // the platform's temporary folder
    std::shared_ptr<MachineStore> machineStore;
    std::shared_ptr<ServiceControl> services;
    std::shared_ptr<ProgramRunner> programs;
    std::shared_ptr<SetupFileSystem> files;
    int serviceSettleSeconds = 8; // after stopping the ERP services
    int finishDelayMs = 5000;     // before the finished wizard closes by itself
    int silentStartDelayMs = 10;  // before a silent setup begins

    static SetupEnvironment forThisProgram();
};
