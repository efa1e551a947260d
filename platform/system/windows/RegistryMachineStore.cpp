/*
 * Opens the machine-wide stores and the uninstall root in the registry through QSettings.
 */
#include "RegistryMachineStore.h"

#include <QSettings>

std::unique_ptr<QSettings> RegistryMachineStore::settings(const QString &organisation,
                                                          const QString &application)
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::SystemScope,
                                       organisation, application);
}

std::unique_ptr<QSettings> RegistryMachineStore::uninstallRoot()
{
    auto root = std::make_unique<QSettings>(
        QStringLiteral(
            "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"),
        QSettings::NativeFormat);
    // The root is refused both on an open error and when it is read-only, which is how missing
    // administrator rights show. settings makes no such check.
    if (root->status() != QSettings::NoError || !root->isWritable())
        return nullptr;
    return root;
}
