// Throughput of the reference shop server under load: 16 clients on keep-alive connections
// send requests one after the other, each as soon as its previous answer is in, against the
// server running on its own thread in this process (loopback only). Measures a 50-article
// prefix search and an exact search, each against the baseline of the same server answering
// the version check (an envelope without content), in the same run, and prints requests per
// second, the processor time per answer and the ratios. Every run is bounded in requests
// and in time.

#include "ArticleQueryHandler.h"
#include "ArtikelAnfragen.h"
#include "Catalogue.h"
#include "DemoData.h"
#include "ShopDatabase.h"
#include "ShopServer.h"
#include "Suchtyp.h"
#include "TavrinMessage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int Clients = 16;

QByteArray post(const QByteArray &target, const QByteArray &body)
{
    return "POST " + target + " HTTP/1.1\r\nHost: bench\r\nContent-Type: text/xml\r\n" +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray envelope(const DemoData::Kunde &kunde, const QDomDocument &content = QDomDocument())
{
    TavrinMessage request;
    request.setClient(TavrinClientType::Pelko);
    request.setUsername(QString::number(kunde.kundennummer));
    request.setPassword(kunde.passwort);
    if (!content.isNull())
        request.setContent(content);
    return request.toBytes();
}

// One client: sends the request, waits for the whole answer, sends it again.
struct Client
{
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    QByteArray buffer;
    qsizetype expected = -1;
};

struct Result
{
    int answers = 0;
    int failures = 0;
    qint64 bytes = 0;
    double seconds = 0;
    // Processor time of the whole process (server and clients), which on a shared machine
    // varies less than the rate.
    double cpuSeconds = 0;
    double perSecond() const { return seconds > 0 ? answers / seconds : 0; }
    double cpuMicrosecondsPerAnswer() const { return answers ? cpuSeconds * 1e6 / answers : 0; }
};

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// Sends the request from every client until maxRequests answers are in or maxMs have
// passed; every answer must have the status 200.
Result load(const QString &host, const QByteArray &request, int maxRequests, int maxMs)
{
    Result result;
    int sent = 0;
    std::vector<Client> clients(Clients);
    QEventLoop loop;
    QElapsedTimer timer;
    const auto sendNext = [&](Client &client) {
        if (sent >= maxRequests || timer.elapsed() >= maxMs) {
            if (result.answers + result.failures >= sent)
                loop.quit();
            return;
        }
        ++sent;
        client.socket->write(request);
    };
    for (Client &client : clients) {
        QObject::connect(client.socket.get(), &QTcpSocket::readyRead, &loop, [&] {
            client.buffer += client.socket->readAll();
            for (;;) {
                const qsizetype headEnd = client.buffer.indexOf("\r\n\r\n");
                if (headEnd < 0)
                    return;
                if (client.expected < 0) {
                    const QByteArray head = client.buffer.left(headEnd).toLower();
                    const qsizetype at = head.indexOf("content-length:");
                    client.expected = at < 0 ? 0
                                             : head.mid(at + 15, head.indexOf('\r', at) - at - 15)
                                                   .trimmed()
                                                   .toLongLong();
                }
                if (client.buffer.size() < headEnd + 4 + client.expected)
                    return;
                const bool ok = client.buffer.startsWith("HTTP/1.1 200");
                ok ? ++result.answers : ++result.failures;
                result.bytes += client.expected;
                client.buffer.remove(0, headEnd + 4 + client.expected);
                client.expected = -1;
                sendNext(client);
            }
        });
        QObject::connect(client.socket.get(), &QTcpSocket::disconnected, &loop, [&] {
            ++result.failures;
            loop.quit();
        });
        client.socket->connectToHost(host, 8228);
    }
    for (Client &client : clients) {
        if (!client.socket->waitForConnected(5000))
            return result;
    }
    const double cpuStart = processCpuSeconds();
    timer.start();
    for (Client &client : clients)
        sendNext(client);
    QTimer::singleShot(maxMs + 10000, &loop, &QEventLoop::quit);
    loop.exec();
    result.seconds = timer.nsecsElapsed() / 1e9;
    result.cpuSeconds = processCpuSeconds() - cpuStart;
    return result;
}

void report(const char *name, const Result &result, const Result &baseline, double goal)
{
    std::printf("%-34s %8.0f requests/s  ratio to baseline %5.2f  (%d answers, %.1f KB each, "
                "%.0f us processor time each, %d failed)%s\n",
                name, result.perSecond(),
                baseline.perSecond() > 0 ? result.perSecond() / baseline.perSecond() : 0.0,
                result.answers, result.answers ? result.bytes / 1024.0 / result.answers : 0.0,
                result.cpuMicrosecondsPerAnswer(), result.failures,
                goal > 0 ? (result.perSecond() >= goal ? "  goal met" : "  below goal") : "");
}

void goal(const char *name, const Result &result, double goal)
{
    std::printf("GOAL %s %.0f >= %.0f\n", name, result.perSecond(), goal);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString host = qEnvironmentVariableIsEmpty("PELKO_BENCH_HOST")
                             ? QStringLiteral("127.0.0.251")
                             : qEnvironmentVariable("PELKO_BENCH_HOST");
    const int maxRequests = argc > 1 ? qMax(Clients, atoi(argv[1])) : 20000;
    constexpr int MaxMs = 5000;

    // The server's log lines would drown the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });

    QTemporaryDir folder;
    ShopDatabase database(folder.filePath(QStringLiteral("shop.sqlite")));
    QString error;
    if (!database.open(&error) || !DemoData::fill(database)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(error));
        return 1;
    }
    const DemoData::Kunde kunde = DemoData::kunden().first();

    // A prefix that finds at least 50 articles, and one article number for the exact search.
    QSqlQuery query(database.connection());
    query.exec(QStringLiteral("SELECT substr(suchnummer, 1, 2) AS p FROM artikel GROUP BY p "
                              "HAVING count(*) >= 50 LIMIT 1"));
    const QString prefix = query.next() ? query.value(0).toString() : QString();
    query.exec(QStringLiteral("SELECT artikelnummer FROM artikel ORDER BY id LIMIT 1 OFFSET 100"));
    const QString number = query.next() ? query.value(0).toString() : QString();
    query.finish();
    if (prefix.isEmpty() || number.isEmpty()) {
        std::fprintf(stderr, "the demo catalogue has no articles to search\n");
        return 1;
    }
    ArtikelAnfragen prefixSearch;
    prefixSearch.hinzufuegen(1, Suchtyp::Anfangssuche);
    prefixSearch.setSuchmuster(1, prefix);
    ArtikelAnfragen exactSearch;
    exactSearch.hinzufuegen(1, Suchtyp::Exaktsuche);
    exactSearch.setSuchmuster(1, number);

    // The server runs on a thread of its own, as it would in its own process.
    QThread serverThread;
    serverThread.start();
    QObject context;
    context.moveToThread(&serverThread);
    std::unique_ptr<ShopServer> server;
    bool listening = false;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            ShopServerOptions options;
            options.address = QHostAddress(host);
            server = std::make_unique<ShopServer>(database, options);
            server->registerHandler(QStringLiteral("artikelanfrage"), [](const QSqlDatabase &db) {
                auto catalogue = std::make_shared<Catalogue>(db);
                const ArticleQueryHandler handler(*catalogue, ArticleQueryHandler::Limits());
                return ShopServer::Handler(
                    [catalogue, handler](const ShopRequest &request) { return handler(request); });
            });
            listening = server->listen(&error);
        },
        Qt::BlockingQueuedConnection);
    if (!listening) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    const QByteArray trivial = post("/", envelope(kunde));
    const QByteArray prefixRequest =
        post("/artikelanfrage", envelope(kunde, prefixSearch.toDocument()));
    const QByteArray exactRequest =
        post("/artikelanfrage", envelope(kunde, exactSearch.toDocument()));
    // Warm-up: the first log-on computes the password hash.
    load(host, trivial, Clients, MaxMs);

    std::printf("%d clients, at most %d requests or %d ms per run, server on %s:8228 with %d "
                "worker threads, %d cores\n",
                Clients, maxRequests, MaxMs, qPrintable(host), ShopServerOptions().workerThreads,
                QThread::idealThreadCount());
    const Result baseline = load(host, trivial, maxRequests, MaxMs);
    const Result prefixResult = load(host, prefixRequest, maxRequests, MaxMs);
    const Result exactResult = load(host, exactRequest, maxRequests, MaxMs);
    report("version check (baseline)", baseline, baseline, 0);
    report("prefix search, 50 articles", prefixResult, baseline, 1000);
    report("exact search, 1 article", exactResult, baseline, 4000);
    goal("server_prefix_search_rps", prefixResult, 1000);
    goal("server_exact_search_rps", exactResult, 4000);

    QMetaObject::invokeMethod(
        &context, [&] { server.reset(); }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    return prefixResult.failures + exactResult.failures + baseline.failures == 0 ? 0 : 1;
}
