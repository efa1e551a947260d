#pragma once

#include <QString>

#include <memory>

class QSettings;

// The machine-wide settings stores of the installed products and the list of installed
// programs that the system shows to the user (its uninstall entries). On Windows both live in
// the registry below HKEY_LOCAL_MACHINE; elsewhere they are files in one folder.
class MachineStore
{
public:
    virtual ~MachineStore();

    // The store of one application of an organisation ("Orvanta", "Kalvus").
    virtual std::unique_ptr<QSettings> settings(const QString &organisation,
                                                const QString &application) = 0;
    // The root below which each installed program has its uninstall entry, one group per
    // entry key; nullptr when the root cannot be written (no administrator rights).
    virtual std::unique_ptr<QSettings> uninstallRoot() = 0;

    // The store of this platform: the registry on Windows; elsewhere the folder named by the
    // environment variable PELKO_MACHINE_STORE, else "machine" in the user's data folder.
    static std::unique_ptr<MachineStore> createDefault();

protected:
    MachineStore() = default;
    MachineStore(const MachineStore &) = default;
    MachineStore &operator=(const MachineStore &) = default;
};
