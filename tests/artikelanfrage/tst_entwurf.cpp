/*
 * Checks the draft format Entwurf, which turns a list of tabs into JSON and back and gives a fixed
 * message for each unreadable shape, and EntwurfDatei, which keeps one draft file per connection
 * profile in the application data folder. initTestCase turns on QStandardPaths test mode, and init
 * empties that folder, so every test starts without files. beispiel() supplies two tabs with
 * article, text and manual rows whose texts hold quotes, angle brackets, umlauts, a slash and a
 * line break.
 */
#include "Entwurf.h"
#include "EntwurfDatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

namespace {

// Builds an article row whose number is derived from the id, with quotes and angle brackets in the
// description and a quantity in litres, so the round trip has to keep characters that JSON and
// file formats treat specially.
Entwurf::Zeile artikel(int id, double menge, double preis)
{
    Entwurf::Zeile z;
    z.artikelId = id;
    z.artikelnummer = QStringLiteral("NR-%1").arg(id);
    z.beschreibung = QStringLiteral("Bremsscheibe \"vorn\" <%1>").arg(id);
    z.hersteller = QStringLiteral("Hersteller");
    z.menge = Menge(menge, Menge::Liter);
    z.einzelpreis = Preis(preis);
    return z;
}

QList<Entwurf::Tab> beispiel()
{
    Entwurf::Zeile manuell;
    manuell.typ = Zeilentyp::ManuellerArtikel;
    manuell.artikelnummer = QStringLiteral("XY 12");
    manuell.beschreibung = QStringLiteral("Dichtung");
    manuell.hinweis = QStringLiteral("für Modell 4, ä/ö");
    manuell.menge = Menge(3, Menge::Stueck);
    Entwurf::Zeile text;
    text.typ = Zeilentyp::Text;
    text.text = QStringLiteral("Bitte bis Freitag\nliefern");
    text.zumArtikel = true;
    Entwurf::Zeile frei;
    frei.typ = Zeilentyp::Text;
    frei.text = QStringLiteral("Abholung");
    return {Entwurf::Tab{QStringLiteral("Bestellung"), {artikel(7, 2.5, 12.34), text, manuell}},
            Entwurf::Tab{QStringLiteral("Lager / 2"), {frei, artikel(8, -1, 0)}}};
}

} // namespace

// The draft document and its file per connection profile.
class TestEntwurf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void dokumentHinUndZurueck();
    void unlesbaresDokument_data();
    void unlesbaresDokument();

    void profilnameBleibtImDatenordner_data();
    void profilnameBleibtImDatenordner();
    void dateiHinUndZurueck();
    void leereTabsEntfernenDieDatei();
    void defekteDateiWirdBeiseiteGelegt_data();
    void defekteDateiWirdBeiseiteGelegt();

private:
    QString m_ordner;
};

void TestEntwurf::initTestCase()
{
    // In test mode writableLocation returns a separate test folder, so deleting it in init leaves
    // the user's real data alone.
    QStandardPaths::setTestModeEnabled(true);
    m_ordner = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void TestEntwurf::init()
{
    // Works when the folder does not exist yet; EntwurfDatei::speichern has to create it.
    QDir(m_ordner).removeRecursively();
}

void TestEntwurf::dokumentHinUndZurueck()
{
    QString fehler;
    // Whole lists are compared, so every field of Tab and Zeile must come back equal.
    const std::optional<QList<Entwurf::Tab>> tabs =
        Entwurf::fromJson(Entwurf::toJson(beispiel()), &fehler);
    QVERIFY2(tabs, qPrintable(fehler));
    QCOMPARE(*tabs, beispiel());
}

void TestEntwurf::unlesbaresDokument_data()
{
    QTest::addColumn<QByteArray>("daten");
    QTest::addColumn<QString>("grund");
    const QString beschaedigt = QStringLiteral("Die Datei ist beschädigt.");
    // The first 60 bytes of a valid document give truncated JSON.
    QTest::addRow("abgeschnitten") << Entwurf::toJson(beispiel()).left(60) << beschaedigt;
    QTest::addRow("leer") << QByteArray() << beschaedigt;
    QTest::addRow("liste") << QByteArray("[1,2]") << beschaedigt;
    // These rows are valid JSON of the wrong shape, and each gets the same message as broken JSON.
    QTest::addRow("ohne version") << QByteArray(R"({"tabs":[]})") << beschaedigt;
    QTest::addRow("tabs kein feld") << QByteArray(R"({"version":1,"tabs":{}})") << beschaedigt;
    QTest::addRow("tab ohne zeilen")
        << QByteArray(R"({"version":1,"tabs":[{"name":"a"}]})") << beschaedigt;
    QTest::addRow("unbekannter typ")
        << QByteArray(R"({"version":1,"tabs":[{"name":"a","zeilen":[{"typ":"x"}]}]})")
        << beschaedigt;
    QTest::addRow("artikel ohne schluessel")
        << QByteArray(R"({"version":1,"tabs":[{"name":"a","zeilen":[{"typ":"artikel"}]}]})")
        << beschaedigt;
    // A higher version is the one case with its own message.
    QTest::addRow("neuere version")
        << QByteArray(R"({"version":2,"tabs":[]})")
        << QStringLiteral("Die Datei stammt von einer neueren Programmversion.");
    // MaxGroesse + 1 spaces give "zu groß" rather than "beschädigt", so the size is checked before
    // the content is parsed.
    QTest::addRow("zu gross") << QByteArray(Entwurf::MaxGroesse + 1, ' ')
                              << QStringLiteral("Die Datei ist zu groß.");
}

void TestEntwurf::unlesbaresDokument()
{
    QFETCH(QByteArray, daten);
    QFETCH(QString, grund);
    QString fehler;
    QVERIFY(!Entwurf::fromJson(daten, &fehler));
    QCOMPARE(fehler, grund);
}

void TestEntwurf::profilnameBleibtImDatenordner_data()
{
    QTest::addColumn<QString>("profil");
    // Names that would lead out of the folder, are absolute, contain a drive or a reserved device
    // name, are empty or hold umlauts; each must still give a file directly inside the data
    // folder.
    QTest::addRow("pfad") << QStringLiteral("../../etc/passwd");
    QTest::addRow("absolut") << QStringLiteral("/tmp/x");
    QTest::addRow("windows") << QStringLiteral("C:\\x\\NUL");
    QTest::addRow("leer") << QString();
    QTest::addRow("umlaut") << QStringLiteral("Größe Ä");
}

void TestEntwurf::profilnameBleibtImDatenordner()
{
    QFETCH(QString, profil);
    const EntwurfDatei datei(profil);
    QCOMPARE(QFileInfo(datei.pfad()).absolutePath(), QFileInfo(m_ordner).absoluteFilePath());
    // Saving must succeed too, so the file name derived from the profile is valid on the file
    // system.
    QVERIFY(datei.speichern(beispiel()));
    QVERIFY(QFile::exists(datei.pfad()));
    // Another profile has its own file.
    QVERIFY(EntwurfDatei(profil + QLatin1Char('x')).pfad() != datei.pfad());
}

void TestEntwurf::dateiHinUndZurueck()
{
    const EntwurfDatei datei(QStringLiteral("Werkstatt"));
    // Without a file, laden returns no tabs.
    QVERIFY(datei.laden().tabs.isEmpty());
    QList<Entwurf::Tab> tabs = beispiel();
    tabs.insert(1, Entwurf::Tab{QStringLiteral("leer"), {}});
    QVERIFY(datei.speichern(tabs));
    const EntwurfDatei::Ergebnis ergebnis = datei.laden();
    QCOMPARE(ergebnis.meldung, QString());
    // Tabs without rows are not kept.
    QCOMPARE(ergebnis.tabs, beispiel());
    // After saving and loading, the folder holds only the draft file, with no temporary or backup
    // files next to it.
    QCOMPARE(QDir(m_ordner).entryList(QDir::Files),
             QStringList{QFileInfo(datei.pfad()).fileName()});
}

void TestEntwurf::leereTabsEntfernenDieDatei()
{
    const EntwurfDatei datei(QStringLiteral("Werkstatt"));
    QVERIFY(datei.speichern(beispiel()));
    // Saving only tabs without rows deletes the file, and saving an empty list then succeeds with
    // no file present.
    QVERIFY(datei.speichern({Entwurf::Tab{QStringLiteral("Bestellung"), {}}}));
    QVERIFY(!QFile::exists(datei.pfad()));
    QVERIFY(datei.speichern({}));
    QVERIFY(datei.laden().tabs.isEmpty());
}

void TestEntwurf::defekteDateiWirdBeiseiteGelegt_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("grund");
    // A truncated document and one with version 99; each message must contain its reason.
    QTest::addRow("beschädigt") << QByteArray("{\"version\":1,\"ta")
                                << QStringLiteral("beschädigt");
    QTest::addRow("neuer") << QByteArray(R"({"version":99,"tabs":[]})")
                           << QStringLiteral("neueren Programmversion");
}

void TestEntwurf::defekteDateiWirdBeiseiteGelegt()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, grund);
    const EntwurfDatei datei(QStringLiteral("Werkstatt"));
    // init removed the folder, so it is created before the file is written by hand.
    QVERIFY(QDir().mkpath(m_ordner));
    QFile f(datei.pfad());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
    f.close();

    const EntwurfDatei::Ergebnis ergebnis = datei.laden();
    QVERIFY(ergebnis.tabs.isEmpty());
    QVERIFY2(ergebnis.meldung.contains(grund), qPrintable(ergebnis.meldung));
    // The unreadable file no longer sits under the draft name.
    QVERIFY(!QFile::exists(datei.pfad()));
    // Kept under another name, untouched, and named in the message.
    const QStringList beiseite = QDir(m_ordner).entryList({QStringLiteral("*.defekt")});
    QCOMPARE(beiseite.size(), 1);
    QVERIFY(ergebnis.meldung.contains(beiseite.first()));
    QFile kopie(QDir(m_ordner).filePath(beiseite.first()));
    QVERIFY(kopie.open(QIODevice::ReadOnly));
    QCOMPARE(kopie.readAll(), inhalt);
    // The next save starts a new draft and leaves the old file alone.
    QVERIFY(datei.speichern(beispiel()));
    QCOMPARE(datei.laden().tabs, beispiel());
    // The list of set-aside files is unchanged: saving neither removes the old copy nor adds
    // another.
    QCOMPARE(QDir(m_ordner).entryList({QStringLiteral("*.defekt")}), beiseite);
}

QTEST_GUILESS_MAIN(TestEntwurf)
#include "tst_entwurf.moc"
