#include "SetupFileSystem.h"

#include <QDir>
#include <QFile>

SetupFileSystem::~SetupFileSystem() = default;

bool SetupFileSystem::copyFile(const QString &source, const QString &target)
{
    return QFile::copy(source, target);
}

bool SetupFileSystem::removeFile(const QString &path)
{
    // A link to a folder on Windows (a junction or a folder link) goes with rmdir.
    return QFile::remove(path) || QDir().rmdir(path);
}

bool SetupFileSystem::removeEmptyFolder(const QString &path)
{
    return QDir().rmdir(path);
}
