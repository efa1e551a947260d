#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// Starts other programs: the system's commands ("net", "wscript") and a product's own tools,
// which run to their end, and installed programs, which run on by themselves.
class ProgramRunner
{
public:
    virtual ~ProgramRunner();

    // Runs program with the arguments (no shell is involved) in workingFolder and waits for
    // it to end. The exit code, or -1 when the program could not be started or crashed.
    virtual int run(const QString &program, const QStringList &arguments,
                    const QString &workingFolder) = 0;
    // Starts program detached from this process; false when it could not be started.
    virtual bool startDetached(const QString &program, const QStringList &arguments,
                               const QString &workingFolder) = 0;

    // On Windows the system's own commands are taken from the system folder, never from the
    // working folder or the search path.
    static std::unique_ptr<ProgramRunner> createDefault();

protected:
    ProgramRunner() = default;
    ProgramRunner(const ProgramRunner &) = default;
    ProgramRunner &operator=(const ProgramRunner &) = default;
};
