/*
 * Tests the shop server's administration commands: customer management, catalogue import and
 * backup, each against a fresh database file. The command-line program is run as a child process
 * through verwalten. Where the client's view matters, a ShopServerProcess serves the same file and
 * anfrage sends real client requests to it over the loopback host. Katalog writes generated CSV
 * catalogues for the import tests. Each test function gets its own temporary folder and database
 * path from init.
 */
#include "ArtikelAnfragen.h"
#include "Catalogue.h"
#include "DatenbankSicherung.h"
#include "KatalogImport.h"
#include "KundenVerwaltung.h"
#include "ServerExchange.h"
#include "ShopDatabase.h"
#include "ShopServerProcess.h"
#include "Suchtyp.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Result of one command run. A default-constructed Lauf, with exitCode -1 and empty texts, stands
// for a program that did not start, ran too long or did not exit normally.
struct Lauf
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs an administration command of the server program on the database.
Lauf verwalten(const QString &datenbank, const QStringList &argumente,
               const QByteArray &eingabe = QByteArray())
{
    // Starts the program as "--database <datenbank>" followed by the command arguments, then feeds
    // eingabe to its standard input, which is how passwords reach it.
    QProcess process;
    process.start(ShopServerProcess::programPath(),
                  QStringList{QStringLiteral("--database"), datenbank} + argumente);
    if (!process.waitForStarted(10000))
        return {};
    // Closing the write channel ends the input, so a command that reads a password sees end of
    // input instead of waiting; the "no password" row relies on this with empty eingabe.
    process.write(eingabe);
    process.closeWriteChannel();
    // After two minutes the process is killed and reaped, and an empty Lauf is returned so the
    // caller's exit-code comparison fails.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // A crash gives -1 rather than the exit code. Output is decoded with the local 8-bit encoding.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// One request as the client sends it, with the customer's log-on.
ExchangeOutcome anfrage(int kundennummer, const QString &passwort, TavrinRequestType typ,
                        const QDomDocument &inhalt = QDomDocument())
{
    // The connection carries the customer's number and password, so each request also tests the
    // log-on.
    ServerConnection connection;
    connection.server = TestEnvironment::loopbackHost();
    connection.kundennummer = kundennummer;
    connection.passwort = passwort;
    TavrinMessage request;
    if (!inhalt.isNull())
        request.setContent(inhalt);
    ServerExchange exchange(connection);
    // The spy is attached before start so a quick finished signal is not missed; on timeout a
    // default ExchangeOutcome is returned.
    QSignalSpy finished(&exchange, &ServerExchange::finished);
    exchange.start(ServerExchange::completed(request, connection), typ);
    if (!finished.wait(60000))
        return {};
    // The outcome is the first argument of the first finished emission.
    return finished.first().first().value<ExchangeOutcome>();
}

// A Config request counts as a successful log-on only when the outcome kind is Answer. The
// server's error text is copied to fehler when one is given, even on success.
bool meldetSichAn(int kundennummer, const QString &passwort, QString *fehler = nullptr)
{
    const ExchangeOutcome outcome = anfrage(kundennummer, passwort, TavrinRequestType::Config);
    if (fehler)
        *fehler = outcome.serverError;
    return outcome.kind == ExchangeOutcome::Kind::Answer;
}

// Overwrites the file with the text as UTF-8. Because of QVERIFY, a failed open records a failure
// and leaves only this helper, and the caller keeps running.
void schreiben(const QString &pfad, const QString &text)
{
    QFile file(pfad);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// Opens its own connection to the file, so it also works on a backup copy; returns -1 when the
// database does not open.
int artikelAnzahl(const QString &datenbank)
{
    ShopDatabase db(datenbank);
    QString error;
    if (!db.open(&error))
        return -1;
    return Catalogue(db.connection()).anzahlArtikel();
}

// A catalogue of n articles (ids 1..n) with tiers, replacement and additional articles and
// supplier numbers.
struct Katalog
{
    // Each list starts with its header line, so list index k holds file line k + 1.
    QStringList artikel{
        QStringLiteral("id;artikelnummer;beschreibung;hersteller;listenpreis;mwst;bestand")};
    QStringList staffel{QStringLiteral("artikel;preisgruppe;menge;netto")};
    QStringList ersatz{QStringLiteral("artikel;ersatz")};
    QStringList zusatz{QStringLiteral("artikel;zusatz;menge")};
    QStringList nummern{QStringLiteral("artikel;einspeiserid;nummer")};

    // Article 20, for example, becomes 20;IM-00020;"Bremsbelag; Satz 20";Norvik;30,20;19;6,
    // because 10 + 20 % 90 = 30, 20 % 100 = 20 and 20 % 7 = 6. The description is quoted because
    // it contains the separator.
    explicit Katalog(int n)
    {
        for (int id = 1; id <= n; ++id) {
            artikel.append(QStringLiteral("%1;IM-%2;\"Bremsbelag; Satz %1\";Norvik;%3,%4;19;%5")
                               .arg(id)
                               .arg(id, 5, 10, QLatin1Char('0'))
                               .arg(10 + id % 90)
                               .arg(id % 100, 2, 10, QLatin1Char('0'))
                               .arg(id % 7));
            staffel.append(QStringLiteral("%1;1;1;%2,00").arg(id).arg(9 + id % 90));
            staffel.append(QStringLiteral("%1;1;10;%2,50").arg(id).arg(8 + id % 90));
            // Each article after the first is replaced by its predecessor, so ersatzartikel.csv
            // line L is about article L.
            if (id > 1)
                ersatz.append(QStringLiteral("%1;%2").arg(id).arg(id - 1));
            // Every tenth article gets article id - 5 as an additional article, quantity 2; for
            // article 20 that is 15.
            if (id % 10 == 0)
                zusatz.append(QStringLiteral("%1;%2;2").arg(id).arg(id - 5));
            // Each article has supplier number N4-<id> under einspeiserid 11.
            nummern.append(QStringLiteral("%1;11;N4-%2").arg(id).arg(id));
        }
    }

    // Writes all five files with a final newline, overwriting earlier versions in the same folder.
    void ablegen(const QString &ordner) const
    {
        const auto datei = [&ordner](const QString &name, const QStringList &zeilen) {
            schreiben(QDir(ordner).filePath(name), zeilen.join(QLatin1Char('\n')) + "\n");
        };
        datei(QStringLiteral("artikel.csv"), artikel);
        datei(QStringLiteral("staffelpreise.csv"), staffel);
        datei(QStringLiteral("ersatzartikel.csv"), ersatz);
        datei(QStringLiteral("zusatzartikel.csv"), zusatz);
        datei(QStringLiteral("lieferantnummern.csv"), nummern);
    }
};

} // namespace

// The administration commands of the reference shop server against a real database file,
// with the server program running on it where the client's view counts.
class TestShopServerAdmin : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function; replacing m_dir removes the previous temporary folder, so
    // every test starts without a database file.
    void init();
    void kundenVerwaltungImLaufendenBetrieb();
    void befehlsfehler_data();
    void befehlsfehler();
    void kundeMitBelegenEntfernen();
    void katalogImportAllesOderNichts();
    void importAblehnungen_data();
    void importAblehnungen();
    void sicherungUnterLast();

private:
    // Owns the temporary folder that holds the database, catalogue folders and backups of the
    // current test.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Path of the database file inside m_dir; it does not exist until a command or the server
    // creates it.
    QString m_db;
};

void TestShopServerAdmin::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_db = m_dir->filePath(QStringLiteral("shop.sqlite"));
}

// A customer the command adds logs on from the client; a lock, a new password and the
// removal count at the next request, while the server runs.
void TestShopServerAdmin::kundenVerwaltungImLaufendenBetrieb()
{
    // The password is given on standard input and must not be echoed to the output.
    Lauf lauf = verwalten(m_db,
                          {QStringLiteral("customer-add"), QStringLiteral("20001"),
                           QStringLiteral("Autohaus Kessler"), QStringLiteral("--price-group"),
                           QStringLiteral("2")},
                          "erster Versuch\n");
    QCOMPARE(lauf.exitCode, 0);
    QVERIFY(!lauf.out.contains(QLatin1String("erster Versuch")));

    // The server starts only after the command has created the database with the customer in it.
    ShopServerProcess server;
    server.setDatabasePath(m_db);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QVERIFY(meldetSichAn(20001, QStringLiteral("erster Versuch")));
    // Passwords are compared case-sensitively.
    QVERIFY(!meldetSichAn(20001, QStringLiteral("erster versuch")));
    // A database begun by a command holds no demo customers.
    QVERIFY(!meldetSichAn(10001, QStringLiteral("berger")));

    // The lock is set by a separate process while the server keeps running, and it holds at the
    // next request.
    QCOMPARE(verwalten(m_db, {QStringLiteral("customer-lock"), QStringLiteral("20001")}).exitCode,
             0);
    QString fehler;
    QVERIFY(!meldetSichAn(20001, QStringLiteral("erster Versuch"), &fehler));
    QVERIFY2(fehler.contains(QLatin1String("gesperrt")), qPrintable(fehler));
    // Only who knows the password learns of the lock.
    QVERIFY(!meldetSichAn(20001, QStringLiteral("falsch"), &fehler));
    QVERIFY2(!fehler.contains(QLatin1String("gesperrt")), qPrintable(fehler));

    lauf = verwalten(m_db, {QStringLiteral("customer-list")});
    QCOMPARE(lauf.exitCode, 0);
    // The listing line for 20001 must show both the lock and the name, and no part of the output
    // may contain the text pbkdf2.
    const QString zeile =
        lauf.out.split(QLatin1Char('\n')).filter(QStringLiteral("20001")).value(0);
    QVERIFY2(zeile.contains(QLatin1String("gesperrt")) &&
                 zeile.contains(QLatin1String("Autohaus Kessler")),
             qPrintable(lauf.out));
    QVERIFY(!lauf.out.contains(QLatin1String("pbkdf2")));

    QCOMPARE(verwalten(m_db, {QStringLiteral("customer-unlock"), QStringLiteral("20001")}).exitCode,
             0);
    QVERIFY(meldetSichAn(20001, QStringLiteral("erster Versuch")));

    // The password verified before no longer counts once it is changed.
    QCOMPARE(verwalten(m_db, {QStringLiteral("customer-password"), QStringLiteral("20001")},
                       "zweiter Versuch\n")
                 .exitCode,
             0);
    QVERIFY(!meldetSichAn(20001, QStringLiteral("erster Versuch")));
    QVERIFY(meldetSichAn(20001, QStringLiteral("zweiter Versuch")));

    QCOMPARE(verwalten(m_db, {QStringLiteral("customer-remove"), QStringLiteral("20001")}).exitCode,
             0);
    QVERIFY(!meldetSichAn(20001, QStringLiteral("zweiter Versuch")));
    // Neither password appears anywhere in the server's log.
    QVERIFY(!server.logLines().filter(QStringLiteral("Versuch")).size());
}

void TestShopServerAdmin::befehlsfehler_data()
{
    // The rows use exit code 1 for a refused operation and 2 for a malformed command line; meldung
    // must appear in standard error.
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QByteArray>("eingabe");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("meldung");

    QTest::addRow("customer exists") << QStringList{"customer-add", "30001", "Zweiter"}
                                     << QByteArray("pw\n") << 1 << "gibt es schon";
    QTest::addRow("empty password")
        << QStringList{"customer-add", "30002", "Leer"} << QByteArray("\n") << 1 << "nicht leer";
    // An empty eingabe closes standard input at once, so no password line can be read.
    QTest::addRow("no password") << QStringList{"customer-add", "30002", "Ohne"} << QByteArray()
                                 << 1 << "kein Passwort";
    QTest::addRow("password of unknown")
        << QStringList{"customer-password", "39999"} << QByteArray("pw\n") << 1 << "gibt es nicht";
    QTest::addRow("lock unknown") << QStringList{"customer-lock", "39999"} << QByteArray() << 1
                                  << "gibt es nicht";
    QTest::addRow("not a number") << QStringList{"customer-lock", "30001x"} << QByteArray() << 2
                                  << "keine Kundennummer";
    QTest::addRow("zero") << QStringList{"customer-remove", "0"} << QByteArray() << 2
                          << "keine Kundennummer";
    QTest::addRow("missing name") << QStringList{"customer-add", "30003"} << QByteArray() << 2
                                  << "erwartet 2";
    QTest::addRow("unknown command")
        << QStringList{"customer-delete", "30001"} << QByteArray() << 2 << "Unbekannter Befehl";
    // "." is replaced by the temporary folder in the test, so the backup target is an existing
    // folder.
    QTest::addRow("backup into a folder")
        << QStringList{"backup", "."} << QByteArray() << 1 << "Ordner";
    // "leer" is replaced by an empty folder created in the test, which has no artikel.csv.
    QTest::addRow("import without articles")
        << QStringList{"catalogue-import", "leer"} << QByteArray() << 1 << "artikel.csv fehlt";
}

void TestShopServerAdmin::befehlsfehler()
{
    QFETCH(QStringList, argumente);
    QFETCH(QByteArray, eingabe);
    QFETCH(int, exitCode);
    QFETCH(QString, meldung);

    // Every row starts with customer 30001 in place, which the "customer exists" row collides
    // with.
    QCOMPARE(verwalten(m_db, {"customer-add", "30001", "Erster"}, "pw\n").exitCode, 0);
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("leer")));
    // Only arguments that are exactly "." or "leer" are rewritten; the other arguments pass
    // through unchanged.
    for (QString &argument : argumente) {
        if (argument == QLatin1String(".") || argument == QLatin1String("leer"))
            argument = m_dir->filePath(argument);
    }
    const Lauf lauf = verwalten(m_db, argumente, eingabe);
    QCOMPARE(lauf.exitCode, exitCode);
    QVERIFY2(lauf.err.contains(meldung), qPrintable(lauf.err));
    // Nothing changed: the first customer is alone and still logs on with its password.
    ShopDatabase db(m_db);
    QString error;
    QVERIFY(db.open(&error));
    QCOMPARE(KundenVerwaltung(db.connection()).kunden().size(), 1);
    QVERIFY(db.checkLogon(30001, QStringLiteral("pw")));
}

// Records are not lost by a slip: a customer who has some is removed only with them.
void TestShopServerAdmin::kundeMitBelegenEntfernen()
{
    ShopDatabase db(m_db);
    QString error;
    QVERIFY(db.open(&error));
    KundenVerwaltung kunden(db.connection());
    // The customers are created in the same process through KundenVerwaltung rather than by
    // command.
    QVERIFY(kunden.anlegen({40001, QStringLiteral("Mit Belegen")}, QStringLiteral("pw"), &error));
    QVERIFY(kunden.anlegen({40002, QStringLiteral("Nachbar")}, QStringLiteral("pw"), &error));
    QSqlQuery query(db.connection());
    // Each customer gets one record of type 1 whose id is its own customer number, plus one
    // position that refers to it.
    for (const int kunde : {40001, 40002}) {
        query.prepare(
            QStringLiteral("INSERT INTO datensatz (typ, id, kundennummer) VALUES (1, ?, ?)"));
        query.addBindValue(kunde);
        query.addBindValue(kunde);
        QVERIFY(query.exec());
        query.prepare(QStringLiteral(
            "INSERT INTO datensatzposition VALUES (1, ?, 1, 0, 1, 'A', 'H', 'B', 'X', 100, 100, "
            "0, 0, 0, 0, 0)"));
        query.addBindValue(kunde);
        QVERIFY(query.exec());
    }

    // Without the second flag, removal is refused and the error gives the number of records in the
    // way.
    QVERIFY(!kunden.entfernen(40001, false, &error));
    QVERIFY2(error.contains(QLatin1String("1 Belege")), qPrintable(error));
    QCOMPARE(kunden.kunden().size(), 2);
    // With the flag, the customer goes together with its records. The neighbour's record and
    // position must remain, shown by the one remaining datensatz and the position pointing at
    // 40002.
    QVERIFY2(kunden.entfernen(40001, true, &error), qPrintable(error));
    QCOMPARE(kunden.kunden().size(), 1);
    QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM datensatz")) && query.next());
    QCOMPARE(query.value(0).toInt(), 1);
    QVERIFY(query.exec(QStringLiteral("SELECT datensatz FROM datensatzposition")) && query.next());
    QCOMPARE(query.value(0).toInt(), 40002);
}

// 10,000 articles with five bad lines across the files: every bad line is named, nothing is
// imported; without them everything is.
void TestShopServerAdmin::katalogImportAllesOderNichts()
{
    const QString ordner = m_dir->filePath(QStringLiteral("katalog"));
    QVERIFY(QDir().mkpath(ordner));
    // Three articles are imported first, so the failed import further down can be checked to leave
    // them untouched.
    Katalog(3).ablegen(ordner);
    QCOMPARE(verwalten(m_db, {"catalogue-import", ordner}).exitCode, 0);
    QCOMPARE(artikelAnzahl(m_db), 3);

    Katalog katalog(10000);
    katalog.ablegen(ordner);
    Katalog fehlerhaft = katalog;
    // Line numbers count the header as line 1, so line n of artikel.csv is the article n - 1.
    // The lines of the other files about a refused article are not reported again.
    fehlerhaft.artikel[17 - 1] = QStringLiteral("16;IM-00016;Satz;Norvik;12,345;19;1");
    // The stock is not a number.
    fehlerhaft.artikel[4000 - 1] = QStringLiteral("3999;IM-03999;Satz;Norvik;1;19;viele");
    // The article number is empty.
    fehlerhaft.artikel[9001 - 1] = QStringLiteral("9000;;Ohne Nummer;Norvik;1;19;1");
    fehlerhaft.staffel[250 - 1] = QStringLiteral("124;1;zehn;8,00");
    fehlerhaft.ersatz[6000 - 1] = QStringLiteral("6000;12345");
    fehlerhaft.ablegen(ordner);

    Lauf lauf = verwalten(m_db, {"catalogue-import", ordner});
    QCOMPARE(lauf.exitCode, 1);
    // Only lines of the form name.csv:N: count as reports. The expected locations are ordered by
    // file name and then by line number.
    const QStringList gemeldet =
        lauf.err.split(QLatin1Char('\n'))
            .filter(QRegularExpression(QStringLiteral("^[a-z]+\\.csv:\\d+: ")));
    QStringList orte;
    for (const QString &zeile : gemeldet)
        orte.append(zeile.section(QLatin1Char(':'), 0, 1));
    QCOMPARE(orte, (QStringList{"artikel.csv:17", "artikel.csv:4000", "artikel.csv:9001",
                                "ersatzartikel.csv:6000", "staffelpreise.csv:250"}));
    // The refused import left the earlier three articles as they were.
    QCOMPARE(artikelAnzahl(m_db), 3);

    // The clean files replace the faulty ones and the same import now succeeds.
    katalog.ablegen(ordner);
    lauf = verwalten(m_db, {"catalogue-import", ordner});
    QVERIFY2(lauf.exitCode == 0, qPrintable(lauf.err));
    QVERIFY2(lauf.out.contains(QLatin1String("10000 Artikel")), qPrintable(lauf.out));

    ShopDatabase db(m_db);
    QString error;
    QVERIFY(db.open(&error));
    Catalogue catalogue(db.connection());
    QCOMPARE(catalogue.anzahlArtikel(), 10000);
    // The result lists the article itself and only its direct replacement, not the whole chain
    // down to 1.
    QCOMPARE(catalogue.ersatzartikel(5000), (QList<int>{5000, 4999}));
    TavrinArtikel artikel;
    QVERIFY(catalogue.artikel(20, 1, Catalogue::Preise::Mit, &artikel));
    QCOMPARE(artikel.artikelnummer(), QStringLiteral("IM-00020"));
    QCOMPARE(artikel.beschreibung(), QStringLiteral("Bremsbelag; Satz 20"));
    // The expected values follow from the generated line for article 20.
    QCOMPARE(artikel.listenpreis().value(), 30.20);
    QCOMPARE(artikel.bestand().value(), 6.0);
    QCOMPARE(artikel.zusatzartikel().size(), 1);
    QCOMPARE(artikel.zusatzartikel().first().id, 15);
    Catalogue::Suche suche;
    suche.lieferantnummer = QStringLiteral("N4-20");
    suche.einspeiserid = 11;
    // The exact search by supplier number and einspeiserid finds only article 20.
    QCOMPARE(catalogue.exaktsuche(suche), QList<int>{20});
}

void TestShopServerAdmin::importAblehnungen_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("inhalt");
    QTest::addColumn<QStringList>("orte");

    // A minimal header; the rows check that the line numbers of refused lines are reported.
    const QString kopf = QStringLiteral("id;artikelnummer;listenpreis\n");
    QTest::addRow("three decimals") << "artikel.csv" << kopf + "1;A;1,5\n2;B;1,555\n"
                                    << QStringList{"artikel.csv:3"};
    QTest::addRow("negative price") << "artikel.csv" << kopf + "1;A;-1\n"
                                    << QStringList{"artikel.csv:2"};
    QTest::addRow("duplicate id") << "artikel.csv" << kopf + "1;A;1\n1;B;1\n"
                                  << QStringList{"artikel.csv:3"};
    QTest::addRow("field count") << "artikel.csv" << kopf + "1;A\n2;B;1;9\n3;C;1\n"
                                 << QStringList{"artikel.csv:2", "artikel.csv:3"};
    // A quoted line break moves the following lines on.
    QTest::addRow("line break in quotes")
        << "artikel.csv"
        << "id;artikelnummer;beschreibung\n1;A;\"zwei\nZeilen\"\n2;B;\"\"\"zitiert\"\"\"\n0;C;x\n"
        << QStringList{"artikel.csv:5"};
    QTest::addRow("unclosed quote") << "artikel.csv" << kopf + "1;A;1\n2;\"B;1\n3;C;1\n"
                                    << QStringList{"artikel.csv:3"};
    QTest::addRow("quote inside a field") << "artikel.csv" << kopf + "1;A 5\" Zoll;1\n"
                                          << QStringList{"artikel.csv:2"};
    QTest::addRow("unknown column") << "artikel.csv"
                                    << "id;artikelnummer;preis\n1;A;1\n"
                                    << QStringList{"artikel.csv:1"};
    QTest::addRow("missing column") << "artikel.csv"
                                    << "id;listenpreis\n1;1\n"
                                    << QStringList{"artikel.csv:1"};
    QTest::addRow("bad unit and date")
        << "artikel.csv"
        << "id;artikelnummer;einheit;datumvon\n1;A;9;\n2;B;0;31.02.2024\n"
        << QStringList{"artikel.csv:2", "artikel.csv:3"};
    QTest::addRow("tier of unknown article")
        << "staffelpreise.csv"
        << "artikel;preisgruppe;menge;netto\n1;1;1;5\n7;1;1;5\n1;1;1;4\n"
        << QStringList{"staffelpreise.csv:3", "staffelpreise.csv:4"};
    // Article 2 names itself as its replacement.
    QTest::addRow("replacing itself") << "ersatzartikel.csv"
                                      << "artikel;ersatz\n1;2\n2;2\n"
                                      << QStringList{"ersatzartikel.csv:3"};
    QTest::addRow("additional of nothing")
        << "zusatzartikel.csv"
        << "artikel;zusatz;menge\n1;2;1\n1;3;1\n2;1;0\n"
        << QStringList{"zusatzartikel.csv:3", "zusatzartikel.csv:4"};
    QTest::addRow("not UTF-8") << "artikel.csv" << QString() << QStringList{"artikel.csv:0"};
}

void TestShopServerAdmin::importAblehnungen()
{
    QFETCH(QString, datei);
    QFETCH(QString, inhalt);
    QFETCH(QStringList, orte);

    const QString ordner = m_dir->path();
    // artikel.csv with ids 1 and 2 is written first, so the other files have articles to refer to;
    // rows for artikel.csv overwrite it.
    schreiben(QDir(ordner).filePath(QStringLiteral("artikel.csv")),
              QStringLiteral("id;artikelnummer\n1;A\n2;B\n"));
    if (inhalt.isNull()) {
        QFile file(QDir(ordner).filePath(datei));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The byte \xfc on its own is not valid UTF-8.
        file.write("id;artikelnummer\n1;Kurbelwelle f\xfcr Zweitakter\n");
    } else {
        schreiben(QDir(ordner).filePath(datei), inhalt);
    }

    ShopDatabase db(m_db);
    QString error;
    QVERIFY(db.open(&error));
    KatalogImport import(db.connection());
    // The import is run in process here, and it must refuse the folder; each refusal carries file
    // name and line.
    QVERIFY(!import.lesen(ordner, KatalogImport::Art::Ersetzen));
    QStringList gemeldet;
    for (const KatalogImport::Ablehnung &a : import.ablehnungen())
        gemeldet.append(QStringLiteral("%1:%2").arg(a.datei).arg(a.zeile));
    QCOMPARE(gemeldet, orte);
}

// A backup taken while clients query articles opens, passes the integrity check and holds
// the whole catalogue.
void TestShopServerAdmin::sicherungUnterLast()
{
    // The server begins the database itself. The test requires that the file then holds more than
    // 1000 articles and the customer 10001 used below.
    ShopServerProcess server;
    server.setDatabasePath(m_db);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const int anzahl = artikelAnzahl(m_db);
    QVERIFY(anzahl > 1000);

    ArtikelAnfragen q;
    // Article ids are spread over the whole catalogue and stay within 1..anzahl; with anzahl 1200,
    // query 300 asks for 2100 % 1200 + 1 = 901.
    for (int id = 1; id <= 300; ++id) {
        q.hinzufuegen(id, Suchtyp::ArtikelId);
        q.setArtikelId(id, id * 7 % anzahl + 1);
    }
    TavrinMessage request;
    request.setContent(q.toDocument());
    ServerConnection connection{
        TestEnvironment::loopbackHost(), 10001, QStringLiteral("berger"), {}};
    // One completed request is shared by all four clients and captured by reference, so it has to
    // outlive them.
    const TavrinMessage completed = ServerExchange::completed(request, connection);

    // Four clients ask again as soon as their answer is in, until the backup is done.
    bool fertig = false;
    int antworten = 0;
    int fehler = 0;
    // Declared after the captured locals, clients is destroyed before them, so the lambdas never
    // outlive what they capture.
    std::vector<std::unique_ptr<ServerExchange>> clients;
    for (int i = 0; i < 4; ++i) {
        auto exchange = std::make_unique<ServerExchange>(connection);
        ServerExchange *e = exchange.get();
        // An answer counts only if it holds all 300 articles; anything else counts as an error.
        connect(e, &ServerExchange::finished, this, [&, e](const ExchangeOutcome &outcome) {
            if (outcome.kind == ExchangeOutcome::Kind::Answer &&
                artikelAusAntwort(outcome.response.content()).size() == 300)
                ++antworten;
            else
                ++fehler;
            if (!fertig) {
                // The restart is queued to the event loop instead of being made inside the
                // finished emission, and fertig is checked again because the backup may have ended
                // in between.
                QTimer::singleShot(0, e, [e, &completed, &fertig] {
                    if (!fertig)
                        e->start(completed, TavrinRequestType::Artikelanfrage);
                });
            }
        });
        e->start(completed, TavrinRequestType::Artikelanfrage);
        clients.push_back(std::move(exchange));
    }
    // The backup starts only once every client has had at least one answer in total, so it runs
    // under load.
    QTRY_VERIFY_WITH_TIMEOUT(antworten >= 4, 60000);

    const QString sicherung = m_dir->filePath(QStringLiteral("sicherung.sqlite"));
    QProcess backup;
    backup.start(ShopServerProcess::programPath(),
                 {QStringLiteral("--database"), m_db, QStringLiteral("backup"), sicherung});
    // An answer count above this snapshot shows that requests completed while the backup was
    // running.
    const int vorher = antworten;
    // QTRY keeps the event loop turning, so the clients go on sending requests during the wait.
    QTRY_VERIFY_WITH_TIMEOUT(backup.state() == QProcess::NotRunning, 120000);
    // No further restarts once the backup has ended; the running exchanges are then waited for.
    fertig = true;
    QVERIFY2(backup.exitCode() == 0, backup.readAllStandardError().constData());
    QTRY_VERIFY_WITH_TIMEOUT(std::none_of(clients.cbegin(), clients.cend(),
                                          [](const auto &c) { return c->isRunning(); }),
                             60000);
    QCOMPARE(fehler, 0);
    QVERIFY(antworten > vorher);

    // The copy must pass the integrity check with the exact result "ok".
    QCOMPARE(DatenbankSicherung::pruefen(sicherung), QStringLiteral("ok"));
    // A file of its own: no write-ahead log is needed beside it.
    QVERIFY(!QFile::exists(sicherung + QStringLiteral("-wal")));
    server.stop();
    QCOMPARE(artikelAnzahl(sicherung), anzahl);
    ShopDatabase kopie(sicherung);
    QString error;
    QVERIFY(kopie.open(&error));
    QVERIFY(kopie.checkLogon(10001, QStringLiteral("berger")));
    // Nothing half-written was left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("*.tmp")}, QDir::Hidden | QDir::Files),
             QStringList());
}

// Provides main for the test. The moc include is needed because the Q_OBJECT class is declared in
// this file.
QTEST_MAIN(TestShopServerAdmin)
#include "tst_shopserveradmin.moc"
