/*
 * Administers the shop database from the command line instead of running the server. addOptions
 * declares the command and its extra options. istBefehl treats any positional argument as a
 * command. ausfuehren checks the command name and argument count against a table, parses the
 * customer number and price group, then opens the database and dispatches to KundenVerwaltung,
 * KatalogImport or DatenbankSicherung. Results go to stdout and errors to stderr, and the return
 * value is the exit code: 0 for success, 2 for bad usage, 1 for a failed operation.
 */
#include "ShopVerwaltung.h"

#include "DatenbankSicherung.h"
#include "KatalogImport.h"
#include "KundenVerwaltung.h"
#include "PasswortEingabe.h"
#include "ShopDatabase.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

namespace {

const QString PreisgruppeOption = QStringLiteral("price-group");
const QString GesperrtOption = QStringLiteral("locked");
const QString MitBelegenOption = QStringLiteral("with-records");
const QString ErgaenzenOption = QStringLiteral("merge");

const QString KundeAnlegen = QStringLiteral("customer-add");
const QString KundenListe = QStringLiteral("customer-list");
const QString KundeSperren = QStringLiteral("customer-lock");
const QString KundeEntsperren = QStringLiteral("customer-unlock");
const QString KundeEntfernen = QStringLiteral("customer-remove");
const QString KundePasswort = QStringLiteral("customer-password");
const QString KatalogImportieren = QStringLiteral("catalogue-import");
const QString Sichern = QStringLiteral("backup");

// Writes one line to stdout in the local 8-bit encoding.
void ausgeben(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
}

// Returns the code it was given so that a caller can end with "return fehler(...)". Usage errors
// pass 2, and every other failure keeps the default of 1.
int fehler(const QString &text, int code = 1)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
    return code;
}

} // namespace

void ShopVerwaltung::addOptions(QCommandLineParser &parser)
{
    parser.addPositionalArgument(
        QStringLiteral("befehl"),
        tr("Ohne Befehl läuft der Server. Befehle zur Verwaltung der Datenbank:\n"
           "  customer-add <nummer> <name>  Kunden anlegen (Passwort wird abgefragt)\n"
           "  customer-list                 Kunden auflisten\n"
           "  customer-lock <nummer>        Kunden sperren\n"
           "  customer-unlock <nummer>      Sperre aufheben\n"
           "  customer-remove <nummer>      Kunden entfernen\n"
           "  customer-password <nummer>    Passwort setzen (wird abgefragt)\n"
           "  catalogue-import <ordner>     Katalog aus CSV-Dateien einlesen\n"
           "  backup <datei>                Datenbank im laufenden Betrieb sichern"),
        tr("[befehl argumente...]"));
    parser.addOptions({
        {PreisgruppeOption, tr("customer-add: Preisgruppe des Kunden (Vorgabe 0, Listenpreise)."),
         tr("gruppe")},
        {GesperrtOption, tr("customer-add: Den Kunden gesperrt anlegen.")},
        {MitBelegenOption, tr("customer-remove: Auch die Belege des Kunden entfernen.")},
        {ErgaenzenOption, tr("catalogue-import: Artikel ergänzen oder ersetzen, die übrigen "
                             "behalten (sonst ersetzen die Dateien den ganzen Katalog).")},
    });
}

bool ShopVerwaltung::istBefehl(const QStringList &argumente)
{
    return !argumente.isEmpty();
}

int ShopVerwaltung::ausfuehren(const QCommandLineParser &parser, const QString &datenbank)
{
    const QStringList args = parser.positionalArguments();
    const QString befehl = args.value(0);
    // Each command with the exact number of arguments it takes after its name.
    const struct
    {
        QString name;
        int argumente;
    } befehle[] = {
        {KundeAnlegen, 2},   {KundenListe, 0},   {KundeSperren, 1},       {KundeEntsperren, 1},
        {KundeEntfernen, 1}, {KundePasswort, 1}, {KatalogImportieren, 1}, {Sichern, 1},
    };
    // Stays -1 when no entry matches, which marks the command as unknown.
    int erwartet = -1;
    for (const auto &b : befehle) {
        if (b.name == befehl)
            erwartet = b.argumente;
    }
    if (erwartet < 0)
        return fehler(tr("Unbekannter Befehl „%1“ (siehe --help).").arg(befehl), 2);
    // The count must match exactly, so extra arguments are refused too. For example "customer-add
    // 17 Meier" gives three positional arguments, and 3 - 1 equals the 2 expected.
    if (args.size() - 1 != erwartet)
        return fehler(tr("„%1“ erwartet %2 Argument(e) (siehe --help).").arg(befehl).arg(erwartet),
                      2);

    int kundennummer = 0;
    // Every customer command except customer-list takes the customer number as its first argument.
    // The count check above guarantees that args.at(1) exists.
    const bool mitKunde = befehl.startsWith(QLatin1String("customer-")) && befehl != KundenListe;
    if (mitKunde && !KundenVerwaltung::leseKundennummer(args.at(1), &kundennummer))
        return fehler(tr("„%1“ ist keine Kundennummer.").arg(args.at(1)), 2);
    // The price group is validated for every command, although only customer-add uses it. A
    // negative or non-numeric value therefore stops any command.
    int preisgruppe = 0;
    if (parser.isSet(PreisgruppeOption)) {
        bool ok = false;
        preisgruppe = parser.value(PreisgruppeOption).toInt(&ok);
        if (!ok || preisgruppe < 0)
            return fehler(tr("Ungültige Preisgruppe: %1").arg(parser.value(PreisgruppeOption)), 2);
    }
    // Only backing up needs an existing file; the other commands may start a new one.
    if (befehl == Sichern && !QFileInfo::exists(datenbank))
        return fehler(tr("Die Datenbank %1 gibt es nicht.").arg(datenbank));

    ShopDatabase database(datenbank);
    QString error;
    if (!database.open(&error))
        return fehler(error);
    KundenVerwaltung kunden(database.connection());

    if (befehl == KundenListe) {
        ausgeben(tr("Kundennr.  Preisgruppe  Status    Belege  Name"));
        for (const KundenVerwaltung::Kunde &k : kunden.kunden()) {
            // A negative field width pads on the right and a positive one on the left. The widths
            // 9, 11, 8 and 6 match the header words, so each column lines up under its heading.
            ausgeben(QStringLiteral("%1  %2  %3  %4  %5")
                         .arg(k.kundennummer, -9)
                         .arg(k.preisgruppe, 11)
                         .arg(k.gesperrt ? tr("gesperrt") : tr("aktiv"), -8)
                         .arg(k.datensaetze, 6)
                         .arg(k.name));
        }
        return 0;
    }
    if (befehl == KundeAnlegen || befehl == KundePasswort) {
        // Whether the customer exists is checked before the password is asked for, so an
        // impossible command fails without prompting.
        if (befehl == KundePasswort && !database.hasKunde(kundennummer))
            return fehler(tr("Den Kunden %1 gibt es nicht.").arg(kundennummer));
        if (befehl == KundeAnlegen && database.hasKunde(kundennummer))
            return fehler(tr("Den Kunden %1 gibt es schon.").arg(kundennummer));
        QString passwort;
        if (!PasswortEingabe::lesen(&passwort, &error))
            return fehler(error);
        if (befehl == KundeAnlegen) {
            KundenVerwaltung::Kunde kunde;
            kunde.kundennummer = kundennummer;
            kunde.name = args.at(2);
            kunde.preisgruppe = preisgruppe;
            kunde.gesperrt = parser.isSet(GesperrtOption);
            if (!kunden.anlegen(kunde, passwort, &error))
                return fehler(error);
            // The name is echoed trimmed, while the untrimmed argument is what anlegen receives.
            ausgeben(tr("Kunde %1 „%2“ angelegt.").arg(kundennummer).arg(kunde.name.trimmed()));
            return 0;
        }
        if (!kunden.setPasswort(kundennummer, passwort, &error))
            return fehler(error);
        ausgeben(tr("Das Passwort des Kunden %1 ist gesetzt.").arg(kundennummer));
        return 0;
    }
    if (befehl == KundeSperren || befehl == KundeEntsperren) {
        // Locking and unlocking share one call and differ only in this flag.
        const bool sperren = befehl == KundeSperren;
        if (!kunden.setGesperrt(kundennummer, sperren, &error))
            return fehler(error);
        ausgeben(sperren ? tr("Kunde %1 ist gesperrt.").arg(kundennummer)
                         : tr("Kunde %1 ist nicht mehr gesperrt.").arg(kundennummer));
        return 0;
    }
    if (befehl == KundeEntfernen) {
        // Records are removed along with the customer only when --with-records is given.
        if (!kunden.entfernen(kundennummer, parser.isSet(MitBelegenOption), &error))
            return fehler(error);
        ausgeben(tr("Kunde %1 ist entfernt.").arg(kundennummer));
        return 0;
    }
    // Importing runs in two stages. lesen checks the files and collects every rejected line, each
    // printed as file:line: reason followed by a count. schreiben runs only when nothing was
    // rejected. Without --merge the files replace the whole catalogue.
    if (befehl == KatalogImportieren) {
        KatalogImport import(database.connection());
        const auto art = parser.isSet(ErgaenzenOption) ? KatalogImport::Art::Ergaenzen
                                                       : KatalogImport::Art::Ersetzen;
        if (!import.lesen(args.at(1), art)) {
            for (const KatalogImport::Ablehnung &a : import.ablehnungen())
                fehler(tr("%1:%2: %3").arg(a.datei).arg(a.zeile).arg(a.grund));
            return fehler(import.ablehnungen().size() == 1
                              ? tr("Import abgelehnt (eine Zeile); der Katalog ist unverändert.")
                              : tr("Import abgelehnt (%1 Zeilen); der Katalog ist unverändert.")
                                    .arg(import.ablehnungen().size()));
        }
        if (!import.schreiben(&error))
            return fehler(tr("Import fehlgeschlagen; der Katalog ist unverändert: %1").arg(error));
        ausgeben(tr("%1 Artikel eingelesen.").arg(import.anzahlArtikel()));
        return 0;
    }
    // backup
    if (!DatenbankSicherung::sichern(database.connection(), args.at(1), &error))
        return fehler(error);
    // Only "backup" reaches this point, because every other known command has returned above;
    // args.at(1) is the target file.
    ausgeben(tr("Datenbank gesichert nach %1.").arg(args.at(1)));
    return 0;
}
