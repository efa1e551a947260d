#pragma once

#include <QString>

// Hands the client over to a downloaded installer: only an installer whose code signature
// the platform confirms (UpdateConfiguration::signerPin()) is started, detached and without
// arguments; then the hand-over is recorded in the settings store ("TavrinPelkoUpdate"), so
// that the installer runs without questions. Every refusal is written to the log with its
// reason.
class UpdateHandOver final
{
public:
    UpdateHandOver() = delete;

    // True when the installer was verified and started.
    static bool start(const QString &installer);
};
