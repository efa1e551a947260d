// tavrinpelko-demoprofil: gives a user without any connection profile the profile "Demo" for
// the reference shop server and one of its demo customers, written through the client's own
// settings store (the password, read from standard input, into the keyring). Existing
// profiles are never touched.

#include "KeychainSecretStore.h"
#include "PelkoSettings.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <QTextStream>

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
    QCoreApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(DemoProfil::tr(
        "Legt das Verbindungsprofil „Demo“ für den Referenz-Shopserver an, wenn es noch "
        "kein Profil gibt."));
    parser.addHelpOption();
    const QCommandLineOption serverOption(
        QStringLiteral("server"), DemoProfil::tr("Adresse des Shopservers (Vorgabe 127.0.0.1)."),
        DemoProfil::tr("adresse"), QStringLiteral("127.0.0.1"));
    parser.addOption(serverOption);
    const QCommandLineOption kundeOption(QStringLiteral("kundennummer"),
                                         DemoProfil::tr("Kundennummer (Vorgabe 10001)."),
                                         DemoProfil::tr("nummer"), QStringLiteral("10001"));
    parser.addOption(kundeOption);
    parser.process(app);

    bool ok = false;
    const int kundennummer = parser.value(kundeOption).toInt(&ok);
    if (!ok || kundennummer <= 0) {
        print(DemoProfil::tr("Ungültige Kundennummer: %1").arg(parser.value(kundeOption)));
        return 2;
    }
    // The password comes on standard input, so that it appears in no process list.
    QTextStream input(stdin);
    const QString passwort = input.readLine().trimmed();

    PelkoSettings *settings = PelkoSettings::instance();
    if (settings->profileCount() > 0) {
        print(DemoProfil::tr("Es gibt schon Verbindungsprofile; sie bleiben unverändert."));
        return 0;
    }

    const QString profile = QStringLiteral("Demo");
    settings->setServer(profile, parser.value(serverOption));
    settings->setKundennummer(profile, kundennummer);
    if (passwort.isEmpty()) {
        print(DemoProfil::tr("Profil „Demo“ angelegt: Server %1, Kundennummer %2, ohne Passwort.")
                  .arg(parser.value(serverOption))
                  .arg(kundennummer));
    } else if (keyringReachable(settings->keychainService())) {
        settings->setPasswort(profile, passwort);
        print(DemoProfil::tr("Profil „Demo“ angelegt: Server %1, Kundennummer %2.")
                  .arg(parser.value(serverOption))
                  .arg(kundennummer));
    } else {
        print(
            DemoProfil::tr("Profil „Demo“ angelegt: Server %1, Kundennummer %2. Kein Schlüsselbund "
                           "erreichbar: Das Passwort „%3“ bitte beim Anmelden eingeben.")
                .arg(parser.value(serverOption))
                .arg(kundennummer)
                .arg(passwort));
    }
    settings->sync();
    return 0;
}
