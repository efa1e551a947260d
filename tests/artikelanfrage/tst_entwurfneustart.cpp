/*
 * Tests drafts across a client restart against the shop server. nachKillWiederhergestellt starts
 * this test binary again as a child client, marked by an environment variable that main checks.
 * The child logs on, enters 30 article rows and reports once the draft file holds them; the parent
 * then kills it, logs on in its own window and expects the rows back. The other two tests write
 * the draft file by hand, one with a changed price and a missing article and one truncated, and
 * check the messages and tabs after log-on. Parent and child use the same settings folder, and
 * init empties the application data folder before each test.
 */
#include "ArtikelPosition.h"
#include "DemoKatalog.h"
#include "DialogAnswerer.h"
#include "EntwurfDatei.h"
#include "PelkoSettings.h"
#include "ShopServerProcess.h"
#include "TavrinConfig.h"
#include "TavrinPelko.h"
#include "TestHelpers.h"
#include "WidPelkoArtikelAnfrage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

const QString Profil = QStringLiteral("Werkstatt");
// The child adds the first 30 catalog articles, each with its id as quantity in pieces.
constexpr int ZeilenAnzahl = 30;
// Each wait gets up to a minute; waiting for the child to report gets twice as long.
constexpr int TimeoutMs = 60000;
// Set for the child process that plays the client to be killed: the settings folder.
const char *const KindVariable = "PELKO_ENTWURF_KIND";

// Points native and INI user settings at the folder so the parent and the child read the same
// configuration; sync writes the demo customer setup to disk so the other process sees it.
void einstellungenIn(const QString &ordner)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ordner);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, ordner);
    DemoKatalog::alsDemoKunde(Profil, TavrinConfig());
    PelkoSettings::instance()->sync();
}

bool angemeldet(const TavrinPelko &window)
{
    // Logged on means the tab widget is enabled and the profile label begins with "Aktuelles".
    return child<QTabWidget>(&window, "TabWid")->isEnabled() &&
           child<QLabel>(&window, "profileLabel")->text().startsWith(QStringLiteral("Aktuelles"));
}

// Shows the window and waits for its log-on; the message of the day is answered.
bool anmelden(TavrinPelko &window, DialogAnswerer &answers)
{
    answers.expectMessageBox(0);
    window.show();
    // Log-on and the answered box each get their own timeout; both must succeed.
    return QTest::qWaitFor([&window] { return angemeldet(window); }, TimeoutMs) &&
           answers.waitAllAnswered(TimeoutMs);
}

// The article rows of the tab: key and quantity in hundredths.
QList<std::pair<int, QString>> artikelZeilen(const Entwurf::Tab &tab)
{
    // Text rows and manual rows are left out; quantities go through toHundredths, so rows compare
    // as exact strings instead of doubles.
    QList<std::pair<int, QString>> zeilen;
    for (const Entwurf::Zeile &z : tab.zeilen) {
        if (z.typ == Zeilentyp::Artikel)
            zeilen.append({z.artikelId, z.menge.toHundredths()});
    }
    return zeilen;
}

QList<std::pair<int, QString>> erwartet()
{
    QList<std::pair<int, QString>> zeilen;
    // Matches what kind() enters only if the first 30 catalog articles have the ids 1 to 30, which
    // kind() confirms against the draft file before it reports.
    for (int id = 1; id <= ZeilenAnzahl; ++id)
        zeilen.append({id, Menge(id, Menge::Stueck).toHundredths()});
    return zeilen;
}

// The client to be killed: logs on, enters 30 rows, says "bereit" once the draft holds
// them, and waits to be ended.
int kind()
{
    // The parent passes its settings folder in the variable.
    einstellungenIn(qEnvironmentVariable(KindVariable));
    TavrinPelko window;
    DialogAnswerer answers;
    // Exit codes 2 and 3 tell a failed log-on from a draft that never held the rows; in either
    // case the parent sees the child stop before "bereit".
    if (!anmelden(window, answers))
        return 2;
    WidPelkoArtikelAnfrage *anfrage = window.currentArticleTab();
    const QList<TavrinArtikel> katalog = DemoKatalog::nachSchluessel(ZeilenAnzahl);
    for (const TavrinArtikel &a : katalog)
        anfrage->positionHinzufuegen(ArtikelPosition(a, Menge(a.id(), Menge::Stueck)), 0);
    // Polls the draft file until it holds exactly one tab with all 30 rows in order, so the kill
    // comes only after they were saved.
    const bool gespeichert = QTest::qWaitFor(
        [] {
            const QList<Entwurf::Tab> tabs = EntwurfDatei(Profil).laden().tabs;
            return tabs.size() == 1 && artikelZeilen(tabs.first()) == erwartet();
        },
        TimeoutMs);
    if (!gespeichert || katalog.size() != ZeilenAnzahl)
        return 3;
    std::fputs("bereit\n", stdout);
    // Output to a pipe is buffered, so the flush is what lets the parent see "bereit" while the
    // child keeps running.
    std::fflush(stdout);
    // Keeps the client running until the parent kills it.
    return QApplication::exec();
}

} // namespace

// Unsent orders outlive the client: a killed client finds them again after its restart, at
// the server's current prices; a draft it cannot read is set aside.
class TestEntwurfNeustart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void nachKillWiederhergestellt();
    void geaenderteUndFehlendeArtikelGemeldet();
    void defekterEntwurfBehindertDenStartNicht();

private:
    QTemporaryDir m_einstellungen;
    ShopServerProcess m_server;
};

void TestEntwurfNeustart::initTestCase()
{
    QVERIFY(m_einstellungen.isValid());
    einstellungenIn(m_einstellungen.path());
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

void TestEntwurfNeustart::init()
{
    // Removes any draft file left by an earlier test and sets the demo customer up again.
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    DemoKatalog::alsDemoKunde(Profil, TavrinConfig());
}

void TestEntwurfNeustart::cleanupTestCase()
{
    // Writes the settings to disk before the process ends.
    PelkoSettings::instance()->sync();
}

void TestEntwurfNeustart::nachKillWiederhergestellt()
{
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(KindVariable), m_einstellungen.path());
    client.setProcessEnvironment(env);
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Starts this same executable, which sees the variable in main and runs kind() instead of the
    // tests.
    client.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(client.waitForStarted());
    QVERIFY2(QTest::qWaitFor(
                 [&client] {
                     // The wait also ends when the child stops early, so the state check below
                     // fails at once instead of after the timeout.
                     return client.readAll().contains("bereit") ||
                            client.state() == QProcess::NotRunning;
                 },
                 TimeoutMs * 2),
             "the client did not enter its rows");
    QCOMPARE(client.state(), QProcess::Running);
    // A kill gives the client no chance to save on exit, so only what it had already saved can be
    // restored; CrashExit confirms it was killed.
    client.kill();
    QVERIFY(client.waitForFinished());
    QCOMPARE(client.exitStatus(), QProcess::CrashExit);

    TavrinPelko window;
    DialogAnswerer answers;
    QVERIFY(anmelden(window, answers));
    QCOMPARE(window.articleTabList().size(), 1);
    WidPelkoArtikelAnfrage *anfrage = window.articleTabList().first();
    QTRY_COMPARE(artikelZeilen(anfrage->entwurf()), erwartet());
    // Same prices as before: nothing to tell.
    QCOMPARE(answers.seen().size(), 1);
}

void TestEntwurfNeustart::geaenderteUndFehlendeArtikelGemeldet()
{
    const QList<TavrinArtikel> katalog = DemoKatalog::nachSchluessel(2);
    QCOMPARE(katalog.size(), 2);
    Entwurf::Zeile teurer;
    teurer.artikelId = katalog.at(0).id();
    teurer.artikelnummer = katalog.at(0).artikelnummer();
    teurer.menge = Menge::one();
    // The row showed another price than the server has now.
    teurer.einzelpreis = katalog.at(0).nettoPreis(Menge::one()) + Preis(1.5);
    Entwurf::Zeile gleich;
    gleich.artikelId = katalog.at(1).id();
    gleich.menge = Menge(2, Menge::Stueck);
    gleich.einzelpreis = katalog.at(1).nettoPreis(gleich.menge);
    Entwurf::Zeile weg;
    // An id that is not in the demo catalog.
    weg.artikelId = 987654;
    weg.artikelnummer = QStringLiteral("ALT-1");
    Entwurf::Zeile text;
    text.typ = Zeilentyp::Text;
    text.text = QStringLiteral("Bitte schnell");
    Entwurf::Zeile manuell;
    manuell.typ = Zeilentyp::ManuellerArtikel;
    manuell.artikelnummer = QStringLiteral("XY");
    manuell.hinweis = QStringLiteral("Golf 4");
    manuell.menge = Menge(4, Menge::Stueck);
    // The first tab has a changed price, a missing article, a text row, an unchanged article and a
    // manual row; the second tab has only the unchanged article.
    QVERIFY(EntwurfDatei(Profil).speichern(
        {Entwurf::Tab{QStringLiteral("Lager"), {teurer, weg, text, gleich, manuell}},
         Entwurf::Tab{QStringLiteral("Bestellung"), {gleich}}}));

    TavrinPelko window;
    DialogAnswerer answers;
    // Besides the message of the day, one more box is expected, for the changed tab.
    answers.expectMessageBox(0);
    QVERIFY(anmelden(window, answers));
    // One box for the tab whose rows changed, none for the other.
    QCOMPARE(answers.seen().size(), 2);
    const QString box = answers.last().text;
    QVERIFY2(box.contains(QStringLiteral("Lager")) && box.contains(teurer.artikelnummer) &&
                 box.contains(QStringLiteral("ALT-1")) &&
                 !box.contains(katalog.at(1).artikelnummer()),
             qPrintable(box));

    const QList<WidPelkoArtikelAnfrage *> tabs = window.articleTabList();
    QCOMPARE(tabs.size(), 2);
    auto *tabWidget = child<QTabWidget>(&window, "TabWid");
    QCOMPARE(tabWidget->tabText(0), QStringLiteral("Lager"));
    QCOMPARE(tabWidget->tabText(1), QStringLiteral("Bestellung"));
    QList<Entwurf::Zeile> zeilen = tabs.first()->entwurf().zeilen;
    // The missing article is dropped, leaving four rows, and the changed row now carries the
    // server's current price.
    QCOMPARE(zeilen.size(), 4);
    QCOMPARE(zeilen.at(0).artikelId, teurer.artikelId);
    QCOMPARE(zeilen.at(0).einzelpreis, katalog.at(0).nettoPreis(Menge::one()));
    QCOMPARE(zeilen.at(1).text, text.text);
    QCOMPARE(zeilen.at(2).menge, gleich.menge);
    QCOMPARE(zeilen.at(3).typ, Zeilentyp::ManuellerArtikel);
    QCOMPARE(zeilen.at(3).hinweis, manuell.hinweis);
    QCOMPARE(zeilen.at(3).menge, manuell.menge);
    QCOMPARE(artikelZeilen(tabs.at(1)->entwurf()),
             (QList<std::pair<int, QString>>{{gleich.artikelId, gleich.menge.toHundredths()}}));

    // Closing keeps them without asking; the file holds what the tabs show.
    QVERIFY(window.close());
    QCOMPARE(answers.seen().size(), 2);
    const QList<Entwurf::Tab> gespeichert = EntwurfDatei(Profil).laden().tabs;
    QCOMPARE(gespeichert.size(), 2);
    QCOMPARE(gespeichert.first().zeilen.size(), 4);
}

void TestEntwurfNeustart::defekterEntwurfBehindertDenStartNicht()
{
    const EntwurfDatei datei(Profil);
    QVERIFY(QDir().mkpath(QFileInfo(datei.pfad()).absolutePath()));
    QFile f(datei.pfad());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A truncated document that cannot be read.
    f.write("{\"version\":1,\"tabs\":[{\"na");
    f.close();

    TavrinPelko window;
    DialogAnswerer answers;
    answers.expectMessageBox(0);
    QVERIFY(anmelden(window, answers));
    QVERIFY2(answers.last().text.contains(QStringLiteral("nicht gelesen")),
             qPrintable(answers.last().text));
    QCOMPARE(window.articleTabList().size(), 1);
    // Log-on still leads to one tab with no positions, and the unreadable file is set aside under
    // a ".defekt" name.
    QVERIFY(!window.articleTabList().first()->hatPositionen());
    QCOMPARE(
        QDir(QFileInfo(datei.pfad()).absolutePath()).entryList({QStringLiteral("*.defekt")}).size(),
        1);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // In the child process the test runner is skipped and kind() plays the client.
    if (qEnvironmentVariableIsSet(KindVariable))
        return kind();
    TestEntwurfNeustart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_entwurfneustart.moc"
