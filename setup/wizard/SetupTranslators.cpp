/*
 * Installs two translators for one language, one for Qt's own texts and one for the setup's. Each
 * is owned by the application object, so it stays alive until the program ends.
 */
#include "SetupTranslators.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTranslator>

void SetupTranslators::install(const QString &language)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
    for (const char *prefix : {"qt_", "setup_"}) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        const QString name = QLatin1String(prefix) + language;
        // A failed load still installs the empty translator, so the texts show untranslated.
        if (!translator->load(name, folder))
            qDebug() << "No translation" << name << "in" << folder;
        QCoreApplication::installTranslator(translator);
    }
}
