#pragma once

#include <QString>

// The translations of the setup: Qt's own texts ("qt_") and the setup's ("setup_"), from the
// folder "translations" beside the program.
namespace SetupTranslators {

// Loads and installs both for the language ("en_US"), each also when its file is missing
// (the untranslated texts are German).
void install(const QString &language);

} // namespace SetupTranslators
