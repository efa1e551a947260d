#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>

namespace TestEnvironment {

QString loopbackHost()
{
    const QString host = qEnvironmentVariable("PELKO_TEST_HOST");
    return host.isEmpty() ? QStringLiteral("127.0.0.2") : host;
}

QString buildDir()
{
    const QString dir = qEnvironmentVariable("PELKO_BUILD_DIR");
    if (!dir.isEmpty())
        return dir;
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();
}

QString sourceDir()
{
    return qEnvironmentVariable("PELKO_SOURCE_DIR");
}

QString binDir()
{
    return buildDir() + QStringLiteral("/bin");
}

} // namespace TestEnvironment
