// Measures PelkoConnector::send("config") against two bare POSTs of the same bytes to the
// same reference shop server, in one run: the connector's own transport (libcurl) without
// the connector around it, and Qt's QNetworkAccessManager. The server runs in this process on
// a loopback address; every request opens a new connection, as the connector does. The
// order of the three alternates from round to round.

#include "DemoData.h"
#include "HttpTransport.h"
#include "MemorySecretStore.h"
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

#include <algorithm>
#include <cstdio>

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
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
    ShopServerOptions options;
    options.address = QHostAddress(host);
    // The server's log lines would drown the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    ShopServer server(database, options);
    if (!server.listen(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    PelkoSettings *settings = PelkoSettings::instance();
    settings->setSecretStore(std::make_unique<MemorySecretStore>());
    const QString profile = QStringLiteral("Bench");
    settings->setKundennummer(profile, DemoData::kunden().first().kundennummer);
    settings->setPasswort(profile, DemoData::kunden().first().passwort);
    settings->setServer(profile, host);
    settings->setCurrentProfile(profile);

    // The bytes the connector sends, for the bare client.
    const QByteArray body = PelkoConnector(TavrinMessage()).request().toBytes();
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    url.setPort(PelkoConnector::ServerPort);
    url.setPath(QStringLiteral("/config"));

    auto viaConnector = [] {
        PelkoConnector connector{TavrinMessage()};
        return connector.send(TavrinRequestType::Config) && connector.response().hasRoot();
    };
    auto transport = [&body, &host] {
        HttpTransport http;
        TransportRequest request;
        request.host = host;
        request.port = PelkoConnector::ServerPort;
        request.target = "config";
        request.body = body;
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
    auto bare = [&body, &url] {
        QNetworkAccessManager http;
        http.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("text/xml; charset=UTF-8"));
        QNetworkReply *reply = http.post(request, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const bool ok = reply->error() == QNetworkReply::NoError &&
                        TavrinMessage::fromBytes(reply->readAll()).hasRoot();
        delete reply;
        return ok;
    };

    // Warm-up: the first log-on computes the password hash.
    if (!viaConnector() || !transport() || !bare()) {
        std::fprintf(stderr, "the warm-up request failed\n");
        return 1;
    }

    QList<double> connectorMs;
    QList<double> transportMs;
    QList<double> bareMs;
    QElapsedTimer timer;
    auto measure = [&timer](const auto &exchange, QList<double> &times) {
        timer.start();
        const bool ok = exchange();
        times.append(timer.nsecsElapsed() / 1e6);
        return ok;
    };
    for (int i = 0; i < rounds; ++i) {
        bool ok = true;
        switch (i % 3) {
        case 0:
            ok = measure(viaConnector, connectorMs) && measure(transport, transportMs) &&
                 measure(bare, bareMs);
            break;
        case 1:
            ok = measure(transport, transportMs) && measure(bare, bareMs) &&
                 measure(viaConnector, connectorMs);
            break;
        default:
            ok = measure(bare, bareMs) && measure(viaConnector, connectorMs) &&
                 measure(transport, transportMs);
            break;
        }
        if (!ok) {
            std::fprintf(stderr, "a request failed in round %d\n", i);
            return 1;
        }
    }

    const double connectorMedian = median(connectorMs);
    const double transportMedian = median(transportMs);
    const double bareMedian = median(bareMs);
    std::printf("config requests: %d each, server in process on %s:%d\n", rounds, qPrintable(host),
                PelkoConnector::ServerPort);
    std::printf("PelkoConnector::send             median %8.3f ms\n", connectorMedian);
    std::printf("bare HttpTransport POST          median %8.3f ms\n", transportMedian);
    std::printf("bare QNetworkAccessManager POST  median %8.3f ms\n", bareMedian);
    std::printf("ratio send / bare transport      %8.2f\n",
                transportMedian > 0 ? connectorMedian / transportMedian : 0.0);
    const double ratioQt = bareMedian > 0 ? connectorMedian / bareMedian : 0.0;
    std::printf("ratio send / bare Qt POST        %8.2f   (goal <= 1.10: %s)\n", ratioQt,
                ratioQt <= 1.10 ? "met" : "MISSED");
    return 0;
}
