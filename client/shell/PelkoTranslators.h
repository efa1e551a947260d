#pragma once

#include <QList>
#include <QString>

class QTranslator;

// The translations of the client: Qt's own texts ("qt_"), the client's ("pelko_") and those
// of the widget library ("widgets_"), from the folder "translations" beside the program.
namespace PelkoTranslators {

QString folder();

// Loads and installs the three translators for the language (such as "en_US"), in this
// order, each also when its file is missing (the untranslated texts are German). The
// translators belong to the application.
QList<QTranslator *> install(const QString &language);

} // namespace PelkoTranslators
