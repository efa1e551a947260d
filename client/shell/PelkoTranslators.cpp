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
    // German is the language of the texts themselves: the program's own catalogues have no
    // German file, and its absence is not worth a line on every start.
    const bool quellsprache = language.startsWith(QLatin1String("de"));
    for (const char *prefix : {"qt_", "pelko_", "widgets_"}) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        const QString name = QLatin1String(prefix) + language;
        const bool erwartet = !quellsprache || qstrcmp(prefix, "qt_") == 0;
        if (!translator->load(name, directory) && erwartet)
            qDebug() << "No translation" << name << "in" << directory;
        QCoreApplication::installTranslator(translator);
        installed.append(translator);
    }
    return installed;
}
