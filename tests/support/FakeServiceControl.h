/*
 * Keeps services as a map from name to running state, where being in the map means installed.
 * stop() and start() log the call before looking the service up, so calls() also lists calls for
 * unknown services, which return false and change nothing. uninstall() logs too and removes the
 * entry, returning true only when one was there.
 */
#pragma once

#include "ServiceControl.h"

#include <QHash>
#include <QStringList>

// Services in memory: a test declares which are installed and running, and reads the calls
// ("stop TavrinDaemon", "start TavrinDaemon", "uninstall TavrinDaemon") afterwards.
class FakeServiceControl final : public ServiceControl
{
public:
    void addService(const QString &name, bool running) { m_running.insert(name, running); }

    bool isInstalled(const QString &name) override { return m_running.contains(name); }
    // An unknown service counts as not running.
    bool isRunning(const QString &name) override { return m_running.value(name, false); }
    bool stop(const QString &name) override { return change(QStringLiteral("stop"), name, false); }
    bool start(const QString &name) override { return change(QStringLiteral("start"), name, true); }
    bool uninstall(const QString &name) override
    {
        m_calls.append(QStringLiteral("uninstall ") + name);
        return m_running.remove(name) > 0;
    }

    QStringList calls() const { return m_calls; }

private:
    bool change(const QString &what, const QString &name, bool running)
    {
        m_calls.append(what + QLatin1Char(' ') + name);
        if (!m_running.contains(name))
            return false;
        m_running.insert(name, running);
        return true;
    }

    QHash<QString, bool> m_running;
    QStringList m_calls;
};
