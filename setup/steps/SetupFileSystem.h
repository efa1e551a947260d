#pragma once

#include <QString>

// The file operations of the install and removal steps, one file at a time, so that a test
// can make a single file fail as a locked file or a full disk would.
class SetupFileSystem
{
public:
    SetupFileSystem() = default;
    virtual ~SetupFileSystem();

    // Copies a file to a path that does not exist yet.
    virtual bool copyFile(const QString &source, const QString &target);
    // Deletes a file or a link (a link to a folder as well, never what it points to).
    virtual bool removeFile(const QString &path);
    // Deletes an empty folder.
    virtual bool removeEmptyFolder(const QString &path);

protected:
    SetupFileSystem(const SetupFileSystem &) = default;
    SetupFileSystem &operator=(const SetupFileSystem &) = default;
};
