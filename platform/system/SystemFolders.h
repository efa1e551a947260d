#pragma once

#include <QString>
#include <QStringList>

// Folders of the system and the user that an installer must never delete as a whole.
namespace SystemFolders {

// The system's own folders (on Windows the Windows folder, the program and program data
// folders, the users' folder; elsewhere /usr, /etc, /home and their kin), absolute, with "/"
// separators.
QStringList protectedFolders();

// The name of a program file on this platform: "setup" gives "setup.exe" on Windows.
QString executableName(const QString &baseName);

} // namespace SystemFolders
