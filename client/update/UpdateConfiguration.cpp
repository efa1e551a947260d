/*
 * Keeps process-wide overrides in anonymous-namespace globals. Each getter returns its override
 * when one is set, and otherwise the value built in through the PELKO_UPDATE_* macros or the
 * platform default. The setters fill the overrides and reset() clears all four, so a test sets its
 * values before the update code reads them and calls reset() afterwards.
 */
#include "UpdateConfiguration.h"

#include "ProgramRunner.h"

#include <QCoreApplication>
#include <QDir>

#include <memory>
#include <optional>

namespace {

struct Server
{
    QString host;
    quint16 port = 0;
};

std::optional<Server> serverOverride;
std::optional<SignerPin> pinOverride;
// Not owned; nullptr selects the platform runner.
ProgramRunner *runnerOverride = nullptr;
std::function<void()> quitOverride;

} // namespace

QString UpdateConfiguration::host()
{
    // Host and port are overridden together by setServer(), so the two never mix a test server
    // with the built-in one.
    return serverOverride ? serverOverride->host : QStringLiteral(PELKO_UPDATE_HOST);
}

quint16 UpdateConfiguration::port()
{
    return serverOverride ? serverOverride->port : quint16(PELKO_UPDATE_PORT);
}

SignerPin UpdateConfiguration::signerPin()
{
    if (pinOverride)
        return *pinOverride;
    SignerPin pin;
    pin.certificateSha256 = QByteArrayLiteral(PELKO_UPDATE_SIGNER_SHA256);
    const QString authority = QStringLiteral(PELKO_UPDATE_AUTHORITY_FILE);
    // An empty macro value leaves authorityFile at its default. A relative name resolves against
    // the executable's folder, while an absolute path is kept as it is by
    // QDir::absoluteFilePath().
    if (!authority.isEmpty())
        pin.authorityFile =
            QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(authority);
    return pin;
}

ProgramRunner &UpdateConfiguration::programRunner()
{
    if (runnerOverride)
        return *runnerOverride;
    // Created once on first use and kept until the program exits; a runner set later takes
    // precedence without destroying this one.
    static const std::unique_ptr<ProgramRunner> platformRunner = ProgramRunner::createDefault();
    return *platformRunner;
}

void UpdateConfiguration::quitApplication()
{
    if (quitOverride)
        quitOverride();
    else
        QCoreApplication::exit(0);
}

void UpdateConfiguration::setQuitHandler(std::function<void()> handler)
{
    quitOverride = std::move(handler);
}

void UpdateConfiguration::setServer(const QString &host, quint16 port)
{
    serverOverride = Server{host, port};
}

void UpdateConfiguration::setSignerPin(const SignerPin &pin)
{
    pinOverride = pin;
}

void UpdateConfiguration::setProgramRunner(ProgramRunner *runner)
{
    runnerOverride = runner;
}

void UpdateConfiguration::reset()
{
    serverOverride.reset();
    pinOverride.reset();
    runnerOverride = nullptr;
    quitOverride = nullptr;
}
