// tavrinpelko-demoprofil: gives a user without any connection profile the profile "Demo" for
// the reference shop server and its first demo customer, written through the client's own
// settings store (the password into the keyring). Existing profiles are never touched.

#include "DemoData.h"
#include "KeychainSecretStore.h"
#include "PelkoSettings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

// Gives the free functions of this tool a translation context that lupdate sees.
struct DemoProfil
{
    Q_DECLARE_TR_FUNCTIONS(DemoProfil)
};

void print(const QString &text)
{
    std::printf("%s\n", qPrintable(text));
}

// Whether the keyring takes a password; without one the settings store would hold the
// password for this process only and ask the user about it in a message box.
bool keyringReachable(const QString &service)
{
    KeychainSecretStore store(service);
    const QString probe = QStringLiteral("Demo/Probe");
    if (!store.write(probe, QStringLiteral("probe")))
        return false;
    store.remove(probe);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // The tool shows no window; the settings store only needs the application object.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(DemoProfil::tr(
        "Legt das Verbindungsprofil „Demo“ für den Referenz-Shopserver an, wenn es noch "
        "kein Profil gibt."));
    parser.addHelpOption();
    const QCommandLineOption serverOption(
        QStringLiteral("server"), DemoProfil::tr("Adresse des Shopservers (Vorgabe 127.0.0.1)."),
        DemoProfil::tr("adresse"), QStringLiteral("127.0.0.1"));
    parser.addOption(serverOption);
    parser.process(app);

    PelkoSettings *settings = PelkoSettings::instance();
    if (settings->profileCount() > 0) {
        print(DemoProfil::tr("Es gibt schon Verbindungsprofile; sie bleiben unverändert."));
        return 0;
    }

    const QString profile = QStringLiteral("Demo");
    const DemoData::Kunde kunde = DemoData::kunden().first();
    settings->setServer(profile, parser.value(serverOption));
    settings->setKundennummer(profile, kunde.kundennummer);
    if (keyringReachable(settings->keychainService())) {
        settings->setPasswort(profile, kunde.passwort);
        print(DemoProfil::tr("Profil „Demo“ angelegt: Server %1, Kundennummer %2.")
                  .arg(parser.value(serverOption))
                  .arg(kunde.kundennummer));
    } else {
        print(
            DemoProfil::tr("Profil „Demo“ angelegt: Server %1, Kundennummer %2. Kein Schlüsselbund "
                           "erreichbar: Das Passwort „%3“ bitte beim Anmelden eingeben.")
                .arg(parser.value(serverOption))
                .arg(kunde.kundennummer)
                .arg(kunde.passwort));
    }
    settings->sync();
    return 0;
}
