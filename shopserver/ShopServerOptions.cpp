/*
 * Declares the server's command-line options and reads them back into a ShopServerOptions.
 * addOptions builds the help texts, which quote the default database path, client version and body
 * limit. read is called after the parser has processed the command line. It checks each value that
 * is set and stops at the first unusable one, so fields read before that point may already have
 * changed when it returns false.
 */
#include "ShopServerOptions.h"
#include "PelkoVersion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

// Looks strings up under the translation context "ShopServerOptions", so their translations belong
// with the class's other texts.
QString tr(const char *text)
{
    return QCoreApplication::translate("ShopServerOptions", text);
}

// addOptions and read both use these names, so a declared option and the one that is read are
// always spelled the same.
const QString AddressOption = QStringLiteral("address");
const QString PortOption = QStringLiteral("port");
const QString DatabaseOption = QStringLiteral("database");
const QString NoDemoOption = QStringLiteral("no-demo-data");
const QString ClientVersionOption = QStringLiteral("client-version");
const QString DelayOption = QStringLiteral("delay");
const QString ErrorOption = QStringLiteral("error");
const QString StatusOption = QStringLiteral("status");
const QString MaxBodyOption = QStringLiteral("max-body");

} // namespace

QString ShopServerOptions::defaultDatabasePath()
{
    // AppDataLocation depends on the application and organisation names set on QCoreApplication,
    // so those must be set before this runs, including for the help text.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(folder).filePath(QStringLiteral("shop.sqlite"));
}

void ShopServerOptions::addOptions(QCommandLineParser &parser)
{
    parser.addOptions({
        {AddressOption, tr("Adresse, auf der der Server hört (Vorgabe 127.0.0.1)."), tr("adresse")},
        {PortOption, tr("TCP-Port (Vorgabe 8228)."), tr("port")},
        {DatabaseOption,
         tr("SQLite-Datei des Servers; wird beim ersten Start angelegt (Vorgabe: %1).")
             .arg(defaultDatabasePath()),
         tr("datei")},
        {NoDemoOption, tr("Eine neue Datenbank ohne Demodaten anlegen.")},
        {ClientVersionOption,
         tr("Aktuelle Client-Version, die jede Antwort nennt (Vorgabe %1).")
             .arg(QLatin1String(PelkoVersion::Text)),
         tr("version")},
        {DelayOption, tr("Jede Antwort um so viele Millisekunden verzögern."), tr("ms")},
        {ErrorOption, tr("Jede Anfrage mit dieser Fehlermeldung beantworten."), tr("text")},
        {StatusOption, tr("HTTP-Status aller Antworten, die eine Anfrage bearbeiten."), tr("code")},
        {MaxBodyOption,
         tr("Größte angenommene Anfrage in Bytes (Vorgabe %1).").arg(DefaultMaxBodyBytes),
         tr("bytes")},
    });
}

bool ShopServerOptions::read(const QCommandLineParser &parser, QString *error)
{
    // Keeps the message only when the caller passed a place for it, and returns false so each
    // check can end with a single return.
    auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };

    if (parser.isSet(AddressOption)) {
        if (!address.setAddress(parser.value(AddressOption)))
            return fail(tr("Ungültige Adresse: %1").arg(parser.value(AddressOption)));
    }
    if (parser.isSet(PortOption)) {
        bool ok = false;
        const uint value = parser.value(PortOption).toUInt(&ok);
        // toUInt fails on a sign or non-digits, and 0 is refused as well. For example "8228" is
        // accepted, while "0", "-1" and "70000" are rejected.
        if (!ok || value == 0 || value > 65535)
            return fail(tr("Ungültiger Port: %1").arg(parser.value(PortOption)));
        port = quint16(value);
    }
    databasePath =
        parser.isSet(DatabaseOption) ? parser.value(DatabaseOption) : defaultDatabasePath();
    demoData = !parser.isSet(NoDemoOption);
    if (parser.isSet(ClientVersionOption)) {
        bool ok = false;
        // Only checks that the value parses as a number (surrounding blanks are ignored); the text
        // itself, trimmed, is what gets stored.
        parser.value(ClientVersionOption).toDouble(&ok);
        if (!ok)
            return fail(tr("Ungültige Client-Version: %1").arg(parser.value(ClientVersionOption)));
        clientVersion = parser.value(ClientVersionOption).trimmed();
    }
    if (parser.isSet(DelayOption)) {
        bool ok = false;
        delayMs = parser.value(DelayOption).toInt(&ok);
        if (!ok || delayMs < 0)
            return fail(tr("Ungültige Verzögerung: %1").arg(parser.value(DelayOption)));
    }
    // Unlike the other fields, this one is assigned whether or not the option was given.
    forcedError = parser.value(ErrorOption);
    if (parser.isSet(StatusOption)) {
        bool ok = false;
        forcedStatus = parser.value(StatusOption).toInt(&ok);
        // An explicit status must lie between 200 and 599. Giving 0 is therefore refused, and 0
        // only arises when the option is left out.
        if (!ok || forcedStatus < 200 || forcedStatus > 599)
            return fail(tr("Ungültiger HTTP-Status: %1").arg(parser.value(StatusOption)));
    }
    if (parser.isSet(MaxBodyOption)) {
        bool ok = false;
        maxBodyBytes = parser.value(MaxBodyOption).toLongLong(&ok);
        if (!ok || maxBodyBytes < 0)
            return fail(tr("Ungültige Größe: %1").arg(parser.value(MaxBodyOption)));
    }
    return true;
}
