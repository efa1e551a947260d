// The article request workspace with large orders, in one run:
//  1. One query of 1,000 searches, each finding one article, turned into 1,000 rows. The
//     client's time (sending, reading, rows, totals) is set against the reference server's
//     own time for the same request (the duration it logs; the server program runs on its
//     own on a loopback address). Goal: the client's share of the whole at most half.
//  2. Removing every other row of 1,000 rows against removing every other row of 500: the
//     time of a linear removal doubles (ratio about 2); a quadratic one quadruples.

#include "ArtikelAnfragen.h"
#include "Catalogue.h"
#include "DemoData.h"
#include "MemorySecretStore.h"
#include "OVTable.h"
#include "PelkoConnector.h"
#include "PelkoSettings.h"
#include "ShopDatabase.h"
#include "ShopServerProcess.h"
#include "Suchtyp.h"
#include "TavrinArtikel.h"
#include "TavrinMessage.h"
#include "WidPelkoArtikelAnfrage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Artikel = 1000;
constexpr int ErsteId = 900001;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

QString nummer(int i)
{
    return QStringLiteral("BENCH-%1").arg(i, 4, 10, QLatin1Char('0'));
}

// Articles that a number search adds without any question: in stock, one price, no
// additional articles, no delivery note.
bool katalogFuellen(const QSqlDatabase &db)
{
    Catalogue catalogue(db);
    QSqlQuery(db).exec(QStringLiteral("BEGIN"));
    for (int i = 0; i < Artikel; ++i) {
        Catalogue::Eintrag e;
        e.artikel.setId(ErsteId + i);
        e.artikel.setArtikelnummer(nummer(i));
        e.artikel.setHersteller(QStringLiteral("Norvik"));
        e.artikel.setBeschreibung(QStringLiteral("Prüfartikel %1 für große Bestellungen").arg(i));
        e.artikel.setBestand(Menge(100, Menge::Stueck));
        e.artikel.setListenpreis(Preis(10.0 + i % 50));
        if (!catalogue.speichern(e))
            return false;
    }
    return QSqlQuery(db).exec(QStringLiteral("COMMIT"));
}

void artikelZeilen(WidPelkoArtikelAnfrage &w, int anzahl)
{
    for (int i = 0; i < anzahl; ++i) {
        TavrinArtikel a;
        a.setId(i + 1);
        a.setArtikelnummer(nummer(i));
        a.setBestand(Menge(100, Menge::Stueck));
        a.addStaffel(Menge(1, Menge::Stueck), Preis(2.0), Preis(2.38));
        if (i % 4 == 0)
            a.setVerkaufstext(QStringLiteral("Verkaufstext %1").arg(i));
        w.positionHinzufuegen(ArtikelPosition(a, Menge(1, Menge::Stueck)), 0);
    }
}

// Selects every other article row and presses Delete, as a user does; the time of the key.
double jedeZweiteLoeschen(int anzahl)
{
    WidPelkoArtikelAnfrage w(QStringLiteral("Bench"), nullptr);
    w.resize(1200, 700);
    w.show();
    OVTable *t = w.tabelle();
    artikelZeilen(w, anzahl);
    QItemSelection auswahl;
    int artikel = 0;
    for (int row = 0; row < t->rowCount(); ++row) {
        if (w.positionInZeile(row).zeilentyp() != Zeilentyp::Artikel || artikel++ % 2)
            continue;
        auswahl.select(t->model()->index(row, 0),
                       t->model()->index(row, t->model()->columnCount() - 1));
    }
    t->selectionModel()->select(auswahl, QItemSelectionModel::ClearAndSelect);
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(t, Qt::Key_Delete);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (t->rowCount() >= anzahl) {
        std::fprintf(stderr, "nothing was removed\n");
        return -1;
    }
    return ms;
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
                             ? QStringLiteral("127.0.0.247")
                             : qEnvironmentVariable("PELKO_BENCH_HOST");
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 5;

    // The demo database with the bench articles, served by the reference server program on
    // its own, as a dealer runs it; it logs its own time for every request.
    const QString databasePath = home.filePath(QStringLiteral("shop.sqlite"));
    {
        ShopDatabase database(databasePath);
        QString error;
        if (!database.open(&error) || !DemoData::fill(database) ||
            !katalogFuellen(database.connection())) {
            std::fprintf(stderr, "database: %s\n", qPrintable(error));
            return 1;
        }
    }
    ShopServerProcess server;
    server.setAddress(host);
    server.setDatabasePath(databasePath);
    if (!server.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.errorString()));
        return 1;
    }
    // The server's own time of its last request, from its log line ("dauer=12ms").
    const auto serverZeit = [&server] {
        const QString line = server.logLines().value(server.logLines().size() - 1);
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("dauer=(\\d+)ms")).match(line);
        return match.hasMatch() ? match.captured(1).toDouble() : -1.0;
    };

    PelkoSettings *settings = PelkoSettings::instance();
    settings->setSecretStore(std::make_unique<MemorySecretStore>());
    const QString profile = QStringLiteral("Bench");
    settings->setKundennummer(profile, DemoData::kunden().first().kundennummer);
    settings->setPasswort(profile, DemoData::kunden().first().passwort);
    settings->setServer(profile, host);
    settings->setCurrentProfile(profile);

    ArtikelAnfragen anfragen;
    for (int i = 0; i < Artikel; ++i) {
        anfragen.hinzufuegen(i, Suchtyp::Exaktsuche);
        anfragen.setSuchmuster(i, nummer(i));
    }

    QList<double> ganzMs;
    QList<double> serverMs;
    QList<double> clientMs;
    QList<double> sendenMs;
    for (int round = 0; round <= rounds; ++round) {
        WidPelkoArtikelAnfrage w(QStringLiteral("Bench"), nullptr);
        w.resize(1200, 700);
        w.show();
        // As a user sees it: the workspace is on screen before the query starts (its first
        // paint and the layout passes after it take more than one turn of the event loop).
        if (!QTest::qWaitForWindowExposed(&w))
            return 1;
        QTest::qWait(100);
        const qsizetype zeilenVorher = server.logLines().size();
        QElapsedTimer timer;
        timer.start();
        w.anfrageAusfuehren(anfragen);
        const double ganz = timer.nsecsElapsed() / 1e6;
        for (int i = 0; i < 400 && server.logLines().size() <= zeilenVorher; ++i)
            QTest::qWait(5);
        const double server = serverZeit();
        if (w.tabelle()->rowCount() != Artikel) {
            std::fprintf(stderr, "the query gave %d rows, not %d\n", w.tabelle()->rowCount(),
                         Artikel);
            return 1;
        }
        // The same request through a bare connector: server, transport and reading the answer.
        // The rows are painted first, or the bare request would wait for that.
        QTest::qWait(100);
        timer.start();
        {
            TavrinMessage request;
            request.setContent(anfragen.toDocument());
            PelkoConnector connector(request);
            if (!connector.send(TavrinRequestType::Artikelanfrage) ||
                artikelAusAntwort(connector.response()).size() != Artikel)
                return 1;
        }
        const double senden = timer.nsecsElapsed() / 1e6;
        // The first round warms up (log-on hash, statement caches).
        if (round == 0)
            continue;
        sendenMs.append(senden);
        ganzMs.append(ganz);
        serverMs.append(server);
        clientMs.append(ganz - server);
    }
    const double ganz = median(ganzMs);
    const double client = median(clientMs);
    std::printf("one query of %d searches into %d rows: %d rounds, server program on %s\n", Artikel,
                Artikel, rounds, qPrintable(host));
    std::printf("whole request                   median %9.3f ms\n", ganz);
    std::printf("server's own time               median %9.3f ms\n", median(serverMs));
    std::printf("of it sending and reading alone median %9.3f ms\n", median(sendenMs));
    std::printf("client (whole less server)      median %9.3f ms\n", client);
    std::printf("client's share of the whole            %9.2f (goal <= 0.50)\n",
                ganz > 0 ? client / ganz : 0.0);
    std::printf("GOAL workspace_client_share %.3f <= 0.50\n", ganz > 0 ? client / ganz : 0.0);

    QList<double> klein;
    QList<double> gross;
    for (int round = 0; round < rounds; ++round) {
        klein.append(jedeZweiteLoeschen(Artikel / 2));
        gross.append(jedeZweiteLoeschen(Artikel));
    }
    const double kleinMs = median(klein);
    const double grossMs = median(gross);
    std::printf("Delete on every other article row of %d rows  median %9.3f ms\n", Artikel / 2,
                kleinMs);
    std::printf("Delete on every other article row of %d rows median %9.3f ms\n", Artikel, grossMs);
    std::printf("ratio (linear about 2, quadratic about 4)            %9.2f\n",
                kleinMs > 0 ? grossMs / kleinMs : 0.0);
    std::printf("GOAL workspace_delete_scaling %.3f <= 2.50\n",
                kleinMs > 0 ? grossMs / kleinMs : 0.0);
    return 0;
}
