#pragma once

#include "SignatureVerifier.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class ProgramRunner;

// Where the client's installers come from and whom they must be signed by: fixed when the
// client is built (PELKO_UPDATE_HOST, PELKO_UPDATE_PORT, PELKO_UPDATE_SIGNER_SHA256,
// PELKO_UPDATE_AUTHORITY_FILE), and how an installer is started. Tests put their own server,
// their own signer and a recording program runner in place with the setters.
class UpdateConfiguration final
{
public:
    UpdateConfiguration() = delete;

    // The maker's web server that serves "/download/<installer>" over plain HTTP.
    static QString host();
    static quint16 port();
    // The signer every installer must carry. A relative authority file is taken from the
    // program's folder.
    static SignerPin signerPin();
    // Starts the verified installer: the platform's runner unless a test set one.
    static ProgramRunner &programRunner();
    // Ends the client once the installer runs: every event loop returns at once, without the
    // questions of closing the window (the installer is about to replace the program).
    static void quitApplication();

    static void setServer(const QString &host, quint16 port);
    static void setSignerPin(const SignerPin &pin);
    // nullptr: the platform's runner again. The runner must outlive its use.
    static void setProgramRunner(ProgramRunner *runner);
    // Replaces quitApplication(); an empty function: the application's exit again.
    static void setQuitHandler(std::function<void()> handler);
    // Back to the values of the build.
    static void reset();
};
