/*
 * Gives the fixed list of top-level Linux system folders that an installer must not delete.
 * Program names are left as they are, because no file extension is added on this platform.
 */
#include "SystemFolders.h"

namespace SystemFolders {

QStringList protectedFolders()
{
    // The list does not look at the actual machine, so folders missing here are still listed.
    return {QStringLiteral("/"),     QStringLiteral("/bin"),       QStringLiteral("/boot"),
            QStringLiteral("/dev"),  QStringLiteral("/etc"),       QStringLiteral("/home"),
            QStringLiteral("/lib"),  QStringLiteral("/lib64"),     QStringLiteral("/media"),
            QStringLiteral("/mnt"),  QStringLiteral("/opt"),       QStringLiteral("/proc"),
            QStringLiteral("/root"), QStringLiteral("/run"),       QStringLiteral("/sbin"),
            QStringLiteral("/srv"),  QStringLiteral("/sys"),       QStringLiteral("/tmp"),
            QStringLiteral("/usr"),  QStringLiteral("/usr/local"), QStringLiteral("/var")};
}

QString executableName(const QString &baseName)
{
    return baseName;
}

} // namespace SystemFolders
