/*
 * Checks the installer against the configured signer pin, then sets and flushes the
 * TavrinPelkoUpdate flag, then starts the installer detached. When the start fails, the flag is
 * cleared and flushed again, which leaves the settings as they were before.
 */
#include "UpdateHandOver.h"

#include "PelkoSettings.h"
#include "ProgramRunner.h"
#include "SignatureVerifier.h"
#include "UpdateConfiguration.h"

#include <QFileInfo>

bool UpdateHandOver::start(const QString &installer)
{
    QString reason;
    const auto verifier = SignatureVerifier::createDefault(UpdateConfiguration::signerPin());
    if (!verifier->verify(installer, &reason)) {
        qWarning("Update: %s is not started: %s", qPrintable(installer), qPrintable(reason));
        return false;
    }
    // The installer reads the flag as it starts, so the flag must be on disk before.
    PelkoSettings *settings = PelkoSettings::instance();
    settings->setTavrinPelkoUpdate(true);
    settings->sync();
    // The installer's own folder becomes its working directory.
    if (!UpdateConfiguration::programRunner().startDetached(installer, QStringList(),
                                                            QFileInfo(installer).path())) {
        qWarning("Update: %s cannot be started", qPrintable(installer));
        settings->setTavrinPelkoUpdate(false);
        settings->sync();
        return false;
    }
    return true;
}
