/*
 * Runs the server program as a child process on a fixed address and port, with its database in a
 * temporary folder that lives as long as this object. start() launches it and blocks until the
 * first stdout line or a timeout. collectLog() splits stderr into lines, both as it arrives and
 * when stop() or logLines() ask. stop() is also called by start() and by the destructor, so only
 * one server runs at a time.
 */
#include "ShopServerProcess.h"

#include "TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

ShopServerProcess::ShopServerProcess(QObject *parent)
    : QObject(parent)
    , m_address(TestEnvironment::loopbackHost())
{
    // Drains stderr as it arrives, so log lines are kept even when the caller never asks for them.
    connect(&m_process, &QProcess::readyReadStandardError, this, &ShopServerProcess::collectLog);
#ifdef Q_OS_LINUX
    // A server whose test dies (a crash, a time-out) ends with it instead of keeping the
    // test's address, where it would make the next run of the test fail.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
}

ShopServerProcess::~ShopServerProcess()
{
    stop();
}

QString ShopServerProcess::programPath()
{
    return QDir(TestEnvironment::binDir()).filePath(QStringLiteral("tavrin-shopserver"));
}

QString ShopServerProcess::databasePath() const
{
    if (!m_databasePath.isEmpty())
        return m_databasePath;
    return m_folder.filePath(QStringLiteral("shop.sqlite"));
}

bool ShopServerProcess::start(const QStringList &options, int timeoutMs)
{
    // Stopping first lets a restart reuse the same temporary folder and database.
    stop();
    m_errorString.clear();
    if (!m_folder.isValid()) {
        m_errorString = QStringLiteral("no temporary folder: %1").arg(m_folder.errorString());
        return false;
    }

    QStringList arguments{QStringLiteral("--address"),  m_address,
                          QStringLiteral("--port"),     QString::number(m_port),
                          QStringLiteral("--database"), databasePath()};
    arguments += options;
    m_process.setProgram(programPath());
    m_process.setArguments(arguments);
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        m_errorString =
            QStringLiteral("%1 did not start: %2").arg(programPath(), m_process.errorString());
        return false;
    }

    // The server writes one line to standard output once it listens.
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray output;
    while (!output.contains('\n')) {
        if (m_process.state() != QProcess::Running || deadline.hasExpired() ||
            !m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            if (m_process.state() == QProcess::Running) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
            // Picks up stderr written just before the failure, so it appears in the error text.
            collectLog();
            m_errorString = QStringLiteral("the shop server did not come up on %1:%2 "
                                           "(exit code %3). Its output:\n%4%5")
                                .arg(m_address)
                                .arg(m_port)
                                .arg(m_process.exitCode())
                                .arg(QString::fromLocal8Bit(output + m_process.readAll()),
                                     m_logLines.join(QLatin1Char('\n')));
            return false;
        }
        output += m_process.readAllStandardOutput();
    }
    return true;
}

void ShopServerProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // terminate() sends SIGTERM on Unix. kill() follows only if the server has not ended within 20
    // s.
    m_process.terminate();
    if (!m_process.waitForFinished(20000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    collectLog();
}

bool ShopServerProcess::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

QStringList ShopServerProcess::logLines()
{
    collectLog();
    return m_logLines;
}

// Keeps an unfinished last line in the buffer. For example, "a\nb" adds "a" and leaves "b" until
// its newline comes.
void ShopServerProcess::collectLog()
{
    m_logBuffer += m_process.readAllStandardError();
    qsizetype end;
    while ((end = m_logBuffer.indexOf('\n')) >= 0) {
        m_logLines.append(QString::fromUtf8(m_logBuffer.left(end)));
        m_logBuffer.remove(0, end + 1);
    }
}
