/*
 * Entry point of the shop server: it parses the command line, hands a recognized administration
 * command to ShopVerwaltung, and otherwise opens the database, optionally seeds demo data,
 * registers handler factories by request name and starts listening. Each factory receives a worker
 * thread's connection and builds that handler's stores on it; the shared_ptr captures keep those
 * stores alive as long as the returned handler. The download server listens only when a folder is
 * configured, and SIGTERM and SIGINT are turned into a normal exit of the event loop.
 */
#include "ArticleQueryHandler.h"
#include "Catalogue.h"
#include "DemoData.h"
#include "DownloadServer.h"
#include "OrderRequestHandler.h"
#include "PelkoVersion.h"
#include "RecordActionHandler.h"
#include "RecordQueryHandler.h"
#include "RecordStore.h"
#include "ShopDatabase.h"
#include "ShopServer.h"
#include "ShopServerOptions.h"
#include "ShopVerwaltung.h"
#include "TavrinDatensatz.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// A signal handler may only do async-signal-safe work, so it writes a byte into this socket pair
// and the event loop reads it at the other end.
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // The result is ignored; a signal handler has no way to act on a failed write.
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the event loop, so that the database is closed properly.
void quitOnTerminationSignals(QCoreApplication &app)
{
    // Without the socket pair no handlers are installed, and the default signal actions end the
    // process directly.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        // Disabled after the first signal, so further signals do not trigger further quit calls.
        notifier->setEnabled(false);
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(signalPipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal continue instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
#else
void quitOnTerminationSignals(QCoreApplication &) {}
#endif

// A fixed translation context, since these strings belong to no class.
QString tr(const char *text)
{
    return QCoreApplication::translate("tavrin-shopserver", text);
}

} // namespace

int main(int argc, char *argv[])
{
    // Printed records are painted with QtGui's fonts, which need a QGuiApplication; the
    // server never shows a window, so it needs no display either (also under a service
    // manager).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QCoreApplication::setApplicationName(QStringLiteral("tavrin-shopserver"));
    QCoreApplication::setApplicationVersion(QLatin1String(PelkoVersion::Text));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Referenz-Shopserver für Tavrin pelko mit SQLite-Datenbank und Demodaten."));
    parser.addHelpOption();
    parser.addVersionOption();
    // Every component declares its options before process(), which rejects options it does not
    // know.
    ShopServerOptions::addOptions(parser);
    ArticleQueryHandler::addOptions(parser);
    ShopVerwaltung::addOptions(parser);
    parser.process(app);

    ShopServerOptions options;
    QString error;
    ArticleQueryHandler::Limits articleLimits;
    // Exit code 2 marks wrong use, the same code the administration commands use for it.
    if (!options.read(parser, &error) ||
        !ArticleQueryHandler::readOptions(parser, &articleLimits, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    // Administration commands work on the database file and return without starting the server.
    if (ShopVerwaltung::istBefehl(parser.positionalArguments()))
        return ShopVerwaltung::ausfuehren(parser, options.databasePath);

    ShopDatabase database(options.databasePath);
    if (!database.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Demo data goes only into a freshly created database, so existing customers and catalogue are
    // left alone.
    if (database.isNew() && options.demoData) {
        if (!DemoData::fill(database)) {
            std::fprintf(stderr, "%s\n",
                         qPrintable(tr("Die Demodaten konnten nicht geschrieben werden.")));
            return 1;
        }
        // Only a warning: the server still starts on a non-loopback address.
        if (!options.address.isLoopback())
            std::fprintf(stderr, "%s\n",
                         qPrintable(tr("Warnung: Die Demokunden haben öffentlich bekannte "
                                       "Passwörter, und der Server ist nicht nur lokal "
                                       "erreichbar.")));
    }

    ShopServer server(database, options);
    // Each worker thread gets its own catalogue and record store on its own connection.
    server.registerHandler(
        QStringLiteral("artikelanfrage"), [articleLimits](const QSqlDatabase &connection) {
            // The catalogue is captured in the returned handler, so it lives as long as that
            // handler.
            auto catalogue = std::make_shared<Catalogue>(connection);
            const ArticleQueryHandler handler(*catalogue, articleLimits);
            return ShopServer::Handler(
                [catalogue, handler](const ShopRequest &request) { return handler(request); });
        });
    server.registerHandler(
        QStringLiteral("auftragsanfrage"), [&database](const QSqlDatabase &connection) {
            auto records = std::make_shared<RecordStore>(connection);
            const RecordQueryHandler handler(
                *records, [&database, connection] { return database.dealerConfig(connection); });
            return ShopServer::Handler(
                [records, handler](const ShopRequest &request) { return handler(request); });
        });
    // Orders and offer requests: the catalogue prices the lines, the store keeps the record.
    for (const auto &[name, typ] :
         {std::pair{QStringLiteral("bestellungsauftrag"), int(TavrinDatensatz::Bestellung)},
          std::pair{QStringLiteral("angebotsauftrag"), int(TavrinDatensatz::Angebot)}}) {
        // typ is copied into each factory, so both request names share this code with their own
        // record type.
        server.registerHandler(name, [&database, typ](const QSqlDatabase &connection) {
            auto catalogue = std::make_shared<Catalogue>(connection);
            auto records = std::make_shared<RecordStore>(connection);
            const OrderRequestHandler handler(typ, *catalogue, *records, database, connection);
            return ShopServer::Handler([catalogue, records, handler](const ShopRequest &request) {
                return handler(request);
            });
        });
    }
    // The record actions share one handler per worker thread and its record store.
    const auto aktion = [&database](ShopAnswer (RecordActionHandler::*was)(const ShopRequest &)
                                        const) {
        // Turns a member function of RecordActionHandler into a factory; the pointer-to-member is
        // captured and called on the per-thread handler.
        return [&database, was](const QSqlDatabase &connection) {
            auto records = std::make_shared<RecordStore>(connection);
            const RecordActionHandler handler(
                *records, [&database, connection] { return database.dealerConfig(connection); });
            return ShopServer::Handler([records, handler, was](const ShopRequest &request) {
                return (handler.*was)(request);
            });
        };
    };
    server.registerHandler(QStringLiteral("auftragskonvertierung"),
                           aktion(&RecordActionHandler::konvertieren));
    server.registerHandler(QStringLiteral("auftragsdeaktivierung"),
                           aktion(&RecordActionHandler::deaktivieren));
    server.registerHandler(QStringLiteral("auftragskundenwechsel"),
                           aktion(&RecordActionHandler::kundeWechseln));
    // Of the registered requests, only the customer change also gets a target logon.
    server.registerTargetLogon(QStringLiteral("auftragskundenwechsel"),
                               &RecordActionHandler::zielAnmeldung);
    // A failure to listen ends the program with exit code 1 before the event loop starts.
    if (!server.listen(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The object exists even without a folder; it only listens when one is configured.
    DownloadServer downloads(options.downloadFolder);
    if (!options.downloadFolder.isEmpty() &&
        !downloads.listen(options.address, options.downloadPort, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Installed once everything listens; a signal before this point still ends the process by its
    // default action.
    quitOnTerminationSignals(app);

    // Test helpers wait for this line.
    std::printf("%s\n", qPrintable(tr("Tavrin-Shopserver bereit auf %1:%2 (Datenbank %3)")
                                       .arg(server.serverAddress().toString())
                                       .arg(server.serverPort())
                                       .arg(database.path())));
    // Flushed so that a reader on a pipe sees the ready line at once, not when the buffer fills.
    std::fflush(stdout);
    // Returns when a signal quits the event loop; the locals, the database among them, are then
    // destroyed in reverse order.
    return app.exec();
}
