#pragma once

#include <QtGlobal>

#include <thread>

// Reads the system's font configuration on a thread of its own while the application starts.
// The first text measured would otherwise read it on the GUI thread, which takes longer than
// the rest of the start-up of the main window. Where the platform has no such configuration,
// nothing is started. The reading touches nothing of this program; wait() returns once it is
// done, at the latest the destructor waits.
class FontConfigWarmUp final
{
    Q_DISABLE_COPY_MOVE(FontConfigWarmUp)

public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();

    void wait();

private:
    std::thread m_thread;
};
