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
    if (!UpdateConfiguration::programRunner().startDetached(installer, QStringList(),
                                                            QFileInfo(installer).path())) {
        qWarning("Update: %s cannot be started", qPrintable(installer));
        return false;
    }
    PelkoSettings::instance()->setTavrinPelkoUpdate(true);
    return true;
}
