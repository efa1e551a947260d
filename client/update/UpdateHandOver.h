#pragma once

#include <QString>

// Hands the client over to a downloaded installer: only an installer whose code signature
// the platform confirms (UpdateConfiguration::signerPin()) is started, detached and without
// arguments. The hand-over is recorded in the settings store ("TavrinPelkoUpdate") before the
// start, so that the installer finds it as it starts and runs without questions; when the
// start fails, the record is taken back. Every refusal is written to the log with its reason.
class UpdateHandOver final
{
public:
    UpdateHandOver() = delete;

    // True when the installer was verified and started.
    static bool start(const QString &installer);
};
