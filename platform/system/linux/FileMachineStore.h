#pragma once

#include "MachineStore.h"

// The machine-wide stores as INI files in one folder: <folder>/<organisation>/<application>.ini
// and the uninstall entries in <folder>/Uninstall.ini.
class FileMachineStore final : public MachineStore
{
public:
    explicit FileMachineStore(const QString &folder);

    std::unique_ptr<QSettings> settings(const QString &organisation,
                                        const QString &application) override;
    std::unique_ptr<QSettings> uninstallRoot() override;

    QString folder() const { return m_folder; }

private:
    QString m_folder;
};
