#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Decides whether a stored product folder may be deleted as a whole. The folder comes from a
// machine-wide store that anyone with administrator rights (or a damaged installation) may
// have changed, so the removal deletes only a folder that is recognisably the product's own.
class RemovalCheck final
{
    Q_DECLARE_TR_FUNCTIONS(RemovalCheck)

public:
    enum class Verdict {
        Allowed,
        NoFolder,         // nothing stored
        DriveRoot,        // "C:\", "/"
        HomeFolder,       // the user's home or a folder holding it
        SystemFolder,     // a system folder or a folder holding one
        NotProductFolder, // the product's program is missing in its "bin" folder
    };

    // marker: the product's program in the folder's "bin" subfolder ("tavrinpelko.exe").
    // protectedFolders: the system's folders (SystemFolders::protectedFolders()).
    static Verdict check(const QString &folder, const QString &marker,
                         const QStringList &protectedFolders);
    // Why the folder of the product is not deleted, for the user.
    static QString reason(Verdict verdict, const QString &folder, const QString &displayName,
                          const QString &marker);
};
