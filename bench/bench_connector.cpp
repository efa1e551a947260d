// Measures PelkoConnector::send("config") against bare POSTs of the same bytes to the same
// reference shop server, in one run: a libcurl handle that keeps its connection from request
// to request (the goal's baseline), Qt's QNetworkAccessManager keeping its connection, and
// the connector's own transport (libcurl) opening a new connection each time as the
// connector does. The server runs on a thread of its own in this process, on a loopback
// address. The password comes from the real keyring and is read once, at the log-on, as the
// client does (run inside dbus-run-session -- scripts/with-keyring.sh). The order of the
// four alternates from round to round.

#include "DemoData.h"
#include "HttpTransport.h"
#include "PelkoConnector.h"
#include "PelkoSettings.h"
#include "ShopDatabase.h"
#include "ShopServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QThread>

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

size_t appendBody(char *data, size_t size, size_t count, void *body)
{
    static_cast<QByteArray *>(body)->append(data, qsizetype(size * count));
    return size * count;
}

} // namespace

int main(int argc, char *argv[])
{
    // Never the user's settings: a fresh settings folder for this run.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QString host = qEnvironmentVariableIsEmpty("PELKO_BENCH_HOST")
                             ? QStringLiteral("127.0.0.250")
                             : qEnvironmentVariable("PELKO_BENCH_HOST");
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 200;

    ShopDatabase database(home.filePath(QStringLiteral("shop.sqlite")));
    QString error;
    if (!database.open(&error) || !DemoData::fill(database)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(error));
        return 1;
    }
    // The server's log lines would drown the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    // The server runs on a thread of its own, as it would in its own process; a client that
    // waits blocking (the bare libcurl one) must not stop it.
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
            listening = server->listen(&error);
        },
        Qt::BlockingQueuedConnection);
    if (!listening) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const auto stopServer = [&] {
        QMetaObject::invokeMethod(
            &context, [&] { server.reset(); }, Qt::BlockingQueuedConnection);
        serverThread.quit();
        serverThread.wait();
    };

    // The settings keep the password in the real keyring, as the client's do.
    PelkoSettings *settings = PelkoSettings::instance();
    const QString profile = QStringLiteral("Bench");
    settings->setKundennummer(profile, DemoData::kunden().first().kundennummer);
    settings->setPasswort(profile, DemoData::kunden().first().passwort);
    settings->setServer(profile, host);
    settings->setCurrentProfile(profile);
    // The log-on: the connection, with the password read from the keyring, once.
    QElapsedTimer logon;
    logon.start();
    const ServerConnection connection = settings->connection();
    const double keyringMs = logon.nsecsElapsed() / 1e6;
    if (connection.passwort != DemoData::kunden().first().passwort) {
        std::fprintf(stderr, "the keyring gave another password (run inside dbus-run-session "
                             "-- scripts/with-keyring.sh)\n");
        stopServer();
        return 1;
    }
    PelkoConnector::setCurrentConnection(connection);

    // The bytes the connector sends, for the bare clients.
    const QByteArray body = PelkoConnector(TavrinMessage()).request().toBytes();
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    url.setPort(PelkoConnector::ServerPort);
    url.setPath(QStringLiteral("/config"));
    const QByteArray curlUrl = url.toEncoded();

    auto viaConnector = [] {
        PelkoConnector connector{TavrinMessage()};
        return connector.send(TavrinRequestType::Config) && connector.response().hasRoot();
    };
    auto transport = [&body, &host](bool keep) {
        HttpTransport http;
        TransportRequest request;
        request.host = host;
        request.port = PelkoConnector::ServerPort;
        request.target = "config";
        request.body = body;
        request.keepConnection = keep;
        TransportResult result;
        QEventLoop loop;
        QObject::connect(&http, &HttpTransport::finished, &loop, [&](const TransportResult &r) {
            result = r;
            loop.quit();
        });
        http.start(request);
        loop.exec();
        return result.error == TransportError::None &&
               TavrinMessage::fromBytes(result.body).hasRoot();
    };

    // One libcurl handle for every request: its connection stays open between them.
    CURL *kept = curl_easy_init();
    curl_slist *headers = nullptr;
    for (const char *header : {"Accept:", "Content-Type:", "Expect:"})
        headers = curl_slist_append(headers, header);
    QByteArray curlAnswer;
    curl_easy_setopt(kept, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(kept, CURLOPT_URL, curlUrl.constData());
    curl_easy_setopt(kept, CURLOPT_REQUEST_TARGET, "config");
    curl_easy_setopt(kept, CURLOPT_PROXY, "");
    curl_easy_setopt(kept, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(kept, CURLOPT_POST, 1L);
    curl_easy_setopt(kept, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(kept, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(kept, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(kept, CURLOPT_WRITEDATA, &curlAnswer);
    auto curlKept = [&] {
        curlAnswer.clear();
        long status = 0;
        const bool ok = curl_easy_perform(kept) == CURLE_OK &&
                        curl_easy_getinfo(kept, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK &&
                        status == 200;
        return ok && TavrinMessage::fromBytes(curlAnswer).hasRoot();
    };

    QNetworkAccessManager qtManager;
    qtManager.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    auto qtKept = [&body, &url, &qtManager] {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("text/xml; charset=UTF-8"));
        QNetworkReply *reply = qtManager.post(request, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const bool ok = reply->error() == QNetworkReply::NoError &&
                        TavrinMessage::fromBytes(reply->readAll()).hasRoot();
        delete reply;
        return ok;
    };

    struct Side
    {
        const char *name;
        std::function<bool()> exchange;
        QList<double> ms;
    };
    Side sides[] = {
        {"PelkoConnector::send", viaConnector, {}},
        {"bare libcurl POST, kept connection", curlKept, {}},
        {"bare Qt POST, kept connection", qtKept, {}},
        {"bare HttpTransport POST, new connection", [&transport] { return transport(false); }, {}},
        {"bare HttpTransport POST, kept connection", [&transport] { return transport(true); }, {}},
    };
    constexpr int Sides = 5;

    // Warm-up: the first log-on computes the password hash; the kept connections open.
    for (Side &side : sides) {
        if (!side.exchange()) {
            std::fprintf(stderr, "the warm-up request of %s failed\n", side.name);
            stopServer();
            return 1;
        }
    }

    const bool swap = qEnvironmentVariableIntValue("PELKO_BENCH_SWAP") == 1;
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        for (int step = 0; step < Sides; ++step) {
            // Each round starts with another side; PELKO_BENCH_SWAP reverses the order.
            const int k = (i + (swap ? Sides - 1 - step : step)) % Sides;
            timer.start();
            const bool ok = sides[k].exchange();
            sides[k].ms.append(timer.nsecsElapsed() / 1e6);
            if (!ok) {
                std::fprintf(stderr, "%s failed in round %d\n", sides[k].name, i);
                stopServer();
                return 1;
            }
        }
    }
    curl_easy_cleanup(kept);
    curl_slist_free_all(headers);
    stopServer();

    std::printf("config requests: %d each, server on its own thread on %s:%d; password read "
                "from the keyring once at the log-on (%.3f ms)\n",
                rounds, qPrintable(host), PelkoConnector::ServerPort, keyringMs);
    for (const Side &side : sides)
        std::printf("%-42s median %8.3f ms\n", side.name, median(side.ms));
    const double connector = median(sides[0].ms);
    const double curlRatio = connector / median(sides[1].ms);
    std::printf("ratio send / bare libcurl, kept connection   %6.2f   (goal <= 1.10)\n", curlRatio);
    std::printf("ratio send / bare Qt, kept connection        %6.2f\n",
                connector / median(sides[2].ms));
    std::printf("ratio send / bare transport, new connection  %6.2f\n",
                connector / median(sides[3].ms));
    std::printf("ratio send / bare transport, kept connection %6.2f\n",
                connector / median(sides[4].ms));
    std::printf("GOAL connector_round_trip %.3f <= 1.10\n", curlRatio);
    return 0;
}
