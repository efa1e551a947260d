#pragma once

#include "SetupFileSystem.h"

#include <QString>

// The real file operations, except that copying to or deleting one file fails, as with a
// full disk or a file that another program keeps open.
class FailingSetupFileSystem final : public SetupFileSystem
{
public:
    // Fails when the path ends with this text ("bin/tavrinpelko").
    void failCopyTo(const QString &pathEnd) { m_copyFailure = pathEnd; }
    void failRemoveOf(const QString &pathEnd) { m_removeFailure = pathEnd; }

    bool copyFile(const QString &source, const QString &target) override
    {
        if (!m_copyFailure.isEmpty() && target.endsWith(m_copyFailure))
            return false;
        return SetupFileSystem::copyFile(source, target);
    }
    bool removeFile(const QString &path) override
    {
        if (!m_removeFailure.isEmpty() && path.endsWith(m_removeFailure))
            return false;
        return SetupFileSystem::removeFile(path);
    }

private:
    QString m_copyFailure;
    QString m_removeFailure;
};
