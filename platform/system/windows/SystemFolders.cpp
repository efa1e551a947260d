/*
 * Asks Windows at run time for its system folders and several known folders. They are returned
 * with forward slashes, and any that cannot be found are skipped.
 */
#include "SystemFolders.h"

#include <QDir>

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace {

QString knownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    // The path is freed whether or not the lookup succeeded; freeing a null pointer does nothing.
    CoTaskMemFree(path);
    return folder;
}

QString fromBuffer(UINT (*get)(LPWSTR, UINT))
{
    wchar_t buffer[MAX_PATH + 1] = {};
    const UINT length = get(buffer, MAX_PATH);
    // Zero means the call failed, and a length above MAX_PATH is the buffer size that would be
    // needed; both give an empty string.
    if (length == 0 || length > MAX_PATH)
        return QString();
    return QDir::fromNativeSeparators(QString::fromWCharArray(buffer, int(length)));
}

} // namespace

namespace SystemFolders {

QStringList protectedFolders()
{
    QStringList folders = {fromBuffer(&GetWindowsDirectoryW), fromBuffer(&GetSystemDirectoryW)};
    for (REFKNOWNFOLDERID id :
         {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86, FOLDERID_ProgramFilesCommon,
          FOLDERID_ProgramFilesCommonX86, FOLDERID_ProgramData, FOLDERID_UserProfiles,
          FOLDERID_Public, FOLDERID_Windows})
        folders.append(knownFolder(id));
    // Empty strings from failed lookups are dropped. Duplicates are removed too, such as the
    // Windows folder, which comes both from GetWindowsDirectoryW and from FOLDERID_Windows.
    folders.removeAll(QString());
    folders.removeDuplicates();
    return folders;
}

QString executableName(const QString &baseName)
{
    return baseName + QStringLiteral(".exe");
}

} // namespace SystemFolders
