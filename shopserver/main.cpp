#include "ArticleQueryHandler.h"
#include "Catalogue.h"
#include "DemoData.h"
#include "DownloadServer.h"
#include "PelkoVersion.h"
#include "RecordQueryHandler.h"
#include "RecordStore.h"
#include "ShopDatabase.h"
#include "ShopServer.h"
#include "ShopServerOptions.h"
#include "ShopVerwaltung.h"

#include <QCommandLineParser>
#include <QCoreApplication>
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
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the event loop, so that the database is closed properly.
void quitOnTerminationSignals(QCoreApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        notifier->setEnabled(false);
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(signalPipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
#else
void quitOnTerminationSignals(QCoreApplication &) {}
#endif

QString tr(const char *text)
{
    return QCoreApplication::translate("tavrin-shopserver", text);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QCoreApplication::setApplicationName(QStringLiteral("tavrin-shopserver"));
    QCoreApplication::setApplicationVersion(QLatin1String(PelkoVersion::Text));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Referenz-Shopserver für Tavrin pelko mit SQLite-Datenbank und Demodaten."));
    parser.addHelpOption();
    parser.addVersionOption();
    ShopServerOptions::addOptions(parser);
    ArticleQueryHandler::addOptions(parser);
    ShopVerwaltung::addOptions(parser);
    parser.process(app);

    ShopServerOptions options;
    QString error;
    ArticleQueryHandler::Limits articleLimits;
    if (!options.read(parser, &error) ||
        !ArticleQueryHandler::readOptions(parser, &articleLimits, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    if (ShopVerwaltung::istBefehl(parser.positionalArguments()))
        return ShopVerwaltung::ausfuehren(parser, options.databasePath);

    ShopDatabase database(options.databasePath);
    if (!database.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (database.isNew() && options.demoData) {
        if (!DemoData::fill(database)) {
            std::fprintf(stderr, "%s\n",
                         qPrintable(tr("Die Demodaten konnten nicht geschrieben werden.")));
            return 1;
        }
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
            auto catalogue = std::make_shared<Catalogue>(connection);
            const ArticleQueryHandler handler(*catalogue, articleLimits);
            return ShopServer::Handler(
                [catalogue, handler](const ShopRequest &request) { return handler(request); });
        });
    server.registerHandler(QStringLiteral("auftragsanfrage"), [](const QSqlDatabase &connection) {
        auto records = std::make_shared<RecordStore>(connection);
        const RecordQueryHandler handler(*records);
        return ShopServer::Handler(
            [records, handler](const ShopRequest &request) { return handler(request); });
    });
    if (!server.listen(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    DownloadServer downloads(options.downloadFolder);
    if (!options.downloadFolder.isEmpty() &&
        !downloads.listen(options.address, options.downloadPort, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    quitOnTerminationSignals(app);

    // Test helpers wait for this line.
    std::printf("%s\n", qPrintable(tr("Tavrin-Shopserver bereit auf %1:%2 (Datenbank %3)")
                                       .arg(server.serverAddress().toString())
                                       .arg(server.serverPort())
                                       .arg(database.path())));
    std::fflush(stdout);
    return app.exec();
}
