/*
 * Maps the machine store onto INI files below one cleaned folder: one file per organisation and
 * application, plus a single Uninstall.ini shared by all uninstall entries.
 */
#include "FileMachineStore.h"

#include <QDir>
#include <QSettings>

FileMachineStore::FileMachineStore(const QString &folder)
    : m_folder(QDir::cleanPath(folder))
{
}

std::unique_ptr<QSettings> FileMachineStore::settings(const QString &organisation,
                                                      const QString &application)
{
    return std::make_unique<QSettings>(m_folder + QLatin1Char('/') + organisation +
                                           QLatin1Char('/') + application + QStringLiteral(".ini"),
                                       QSettings::IniFormat);
}

std::unique_ptr<QSettings> FileMachineStore::uninstallRoot()
{
    // The folder is created first. A folder that cannot be made is treated like a root that cannot
    // be written.
    if (!QDir().mkpath(m_folder))
        return nullptr;
    auto root = std::make_unique<QSettings>(m_folder + QStringLiteral("/Uninstall.ini"),
                                            QSettings::IniFormat);
    if (!root->isWritable())
        return nullptr;
    return root;
}
