/*
 * Answers a test's questions about where it runs: settings come from environment variables, with
 * the build folder falling back to the parent of the test executable's folder, and further
 * addresses and host names are derived from them.
 */
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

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

QString unusedLoopbackAddress(int secondOctet)
{
    QString host = loopbackHost();
    return host.replace(QStringLiteral("127.0."), QStringLiteral("127.%1.").arg(secondOctet));
}

QString unresolvableHostName()
{
    // Five labels of 60 characters, "invalid" and five dots give 5·60 + 7 + 5 = 312 characters.
    const QString label(60, QLatin1Char('x'));
    return QStringList{label, label, label, label, label, QStringLiteral("invalid")}.join(
        QLatin1Char('.'));
}

} // namespace TestEnvironment
