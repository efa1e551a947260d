#include "PelkoTranslators.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTranslator>

QString PelkoTranslators::folder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
}

QList<QTranslator *> PelkoTranslators::install(const QString &language)
{
    QList<QTranslator *> installed;
    const QString directory = folder();
    for (const char *prefix : {"qt_", "pelko_", "widgets_"}) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        const QString name = QLatin1String(prefix) + language;
        if (!translator->load(name, directory))
            qDebug() << "No translation" << name << "in" << directory;
        QCoreApplication::installTranslator(translator);
        installed.append(translator);
    }
    return installed;
}
