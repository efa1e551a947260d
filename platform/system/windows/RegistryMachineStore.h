#pragma once

#include "MachineStore.h"

// The machine-wide stores below HKEY_LOCAL_MACHINE\SOFTWARE and the system's uninstall
// entries, through the registry form of the Qt settings class (numbers become DWORD values).
class RegistryMachineStore final : public MachineStore
{
public:
    RegistryMachineStore() = default;

    std::unique_ptr<QSettings> settings(const QString &organisation,
                                        const QString &application) override;
    std::unique_ptr<QSettings> uninstallRoot() override;
};
