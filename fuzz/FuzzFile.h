#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

// The readers of files take a path: each input is written to a file of this process in a
// folder in memory when there is one.
inline QString fuzzFile(const QString &name, const QByteArray &bytes)
{
    static const QString folder =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    const QString path = QStringLiteral("%1/pelko-fuzz-%2-%3").arg(folder).arg(getpid()).arg(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}
