/*
 * Builds the platform's MachineStore at compile time. On builds other than Windows, an empty
 * PELKO_MACHINE_STORE counts as unset. The fallback folder is only named here; FileMachineStore
 * creates it in uninstallRoot.
 */
#include "MachineStore.h"

#ifdef Q_OS_WIN
#include "RegistryMachineStore.h"
#else
#include "FileMachineStore.h"

#include <QStandardPaths>
#endif

MachineStore::~MachineStore() = default;

std::unique_ptr<MachineStore> MachineStore::createDefault()
{
#ifdef Q_OS_WIN
    return std::make_unique<RegistryMachineStore>();
#else
    QString folder = qEnvironmentVariable("PELKO_MACHINE_STORE");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/Orvanta/machine");
    return std::make_unique<FileMachineStore>(folder);
#endif
}
