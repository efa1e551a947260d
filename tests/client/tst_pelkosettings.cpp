/*
 * Exercises the PelkoSettings singleton: defaults and unreadable stored text, round trips through
 * the platform settings store, profiles, recall lists, window geometry, printer choice text and
 * the extra currency. Password handling runs against a real Secret Service keyring. Passwords must
 * end up only in the keyring, and older scrambled or clear forms in the settings move there on
 * first read. If the store fails, passwords stay in memory for the run and nothing readable
 * reaches the file. initTestCase points both settings formats at one directory and gives each
 * process its own keyring service, and init empties profiles, proxy password and raw settings
 * before every test. One test starts this same executable again as a child with a dead session
 * bus, passing directory and service through environment variables and selecting the
 * childWithoutSecretService slot, which otherwise skips.
 */
#include "DialogAnswerer.h"
#include "KeychainSecretStore.h"
#include "PelkoSettings.h"
#include "Preis.h"
#include "TavrinConfig.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using Getter = std::function<QVariant(PelkoSettings *)>;
// Registering the std::function type lets a QTest data column hold one accessor per row, so a
// single test body can check many different getters.
Q_DECLARE_METATYPE(Getter)

namespace {

// Environment variables that carry state into the child run. The first marks the child by its
// presence alone. The other two hand over the parent's settings directory and keyring service, so
// both processes work on the same file and the same service.
const char childVariable[] = "PELKO_SETTINGS_TEST_CHILD";
const char settingsDirVariable[] = "PELKO_SETTINGS_TEST_DIR";
const char serviceVariable[] = "PELKO_SETTINGS_TEST_SERVICE";

// Spells each UTF-16 code unit of text as a lowercase hex literal padded to at least two digits,
// joined by spaces; for example "ab" gives "0x61 0x62". Comparing these strings makes unprintable
// or control characters visible when a QCOMPARE fails.
QString codes(const QString &text)
{
    QStringList hex;
    for (const QChar c : text)
        hex.append(QStringLiteral("0x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')));
    return hex.join(QLatin1Char(' '));
}

} // namespace

// The settings store on a settings file of its own and a keyring service of its own, so that
// parallel tests never meet each other's values or secrets.
class TestPelkoSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void defaultsAndUnreadableValues_data();
    void defaultsAndUnreadableValues();
    void valuesRoundTrip();
    void profilesAndCurrentProfile();
    void profilesWithServer();

    // Several of the password tests below read the keyring directly, so they rely on the Secret
    // Service probe done in initTestCase.
    void legacyScramble();
    void olderPasswordFormsMigrate_data();
    void olderPasswordFormsMigrate();
    void protectedPasswordKeepsAnyCharacter();
    void passwordNeverInSettingsFile();
    void renamingProfilesKeepsPasswordsAndLeavesNoSecrets();
    void emptyPasswordRemovesSecret();
    void failingSecretStoreKeepsPasswordForThisRun();
    void withoutSecretServiceNothingIsWrittenInClear();
    void childWithoutSecretService();

    void recallLists_data();
    void recallLists();
    void recallListsKeepOrderBeyondTenEntries();

    void windowGeometry_data();
    void windowGeometry();
    void printerChoiceText_data();
    void printerChoiceText();
    void applyConfigTakesRateOfExtraCurrency();
    void toExtraCurrency();

private:
    // True only in the process started by withoutSecretServiceNothingIsWrittenInClear; only the
    // variable's presence counts, not its value.
    bool isChild() const { return qEnvironmentVariableIsSet(childVariable); }
    // A fresh QSettings on the same organization and application names that PelkoSettings writes
    // to (valuesRoundTrip checks this). Tests use it to plant or inspect values under their stored
    // key names, bypassing the accessors and their parsing.
    QSettings raw() const
    {
        return QSettings(QStringLiteral("Orvanta"), QStringLiteral("TavrinPelko"));
    }
    // The settings file as it lies on the disk.
    QByteArray fileContents() const;
    // Every value of the settings file, read from a copy so that no cache is involved.
    QStringList storedValues() const;
    // Reads key straight from this run's keyring service through a new KeychainSecretStore,
    // whatever store PelkoSettings itself holds at the time. Pass secret to also receive the
    // stored text.
    SecretStore::Result keyringEntry(const QString &key, QString *secret = nullptr) const;

    // Holds the settings file when no directory is inherited, the dead bus path of the child and
    // the copies made by storedValues. QTemporaryDir deletes it with the test object.
    QTemporaryDir m_dir;
    QString m_service;
    // The process-wide instance, not owned here. Every test shares it, which is why init resets
    // its state before each one.
    PelkoSettings *s = nullptr;
};

void TestPelkoSettings::initTestCase()
{
    // A directory passed by the parent takes precedence, so the child writes into the file the
    // parent inspects after the child exits.
    QString settingsDir = qEnvironmentVariable(settingsDirVariable);
    if (settingsDir.isEmpty()) {
        QVERIFY(m_dir.isValid());
        settingsDir = m_dir.path();
    }
    // Both the native and the INI user-scope paths are redirected before instance() is first
    // called, so whichever format PelkoSettings uses, its file lands in settingsDir and never in
    // the user's real configuration. The startsWith check below confirms this.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir);
    m_service = qEnvironmentVariable(serviceVariable);
    // A name carrying the process id keeps parallel runs from reading or deleting each other's
    // keyring entries; pid 4242, for example, gives a name ending in "-4242".
    if (m_service.isEmpty()) {
        m_service = QStringLiteral("TavrinPelko-tst_pelkosettings-%1")
                        .arg(QCoreApplication::applicationPid());
    }
    s = PelkoSettings::instance();
    s->setKeychainService(m_service);
    QVERIFY2(s->fileName().startsWith(settingsDir), qPrintable(s->fileName()));
    QCOMPARE(s->keychainService(), m_service);
    // Only the parent probes. Writing and removing a throwaway entry proves that a Secret Service
    // answers; if none does, the whole run fails at once with instructions. The child deliberately
    // runs without one.
    if (!isChild()) {
        KeychainSecretStore probe(m_service);
        QVERIFY2(probe.write(QStringLiteral("probe"), QStringLiteral("x")) &&
                     probe.remove(QStringLiteral("probe")),
                 "These tests need a Secret Service: run them under "
                 "dbus-run-session -- scripts/with-keyring.sh");
    }
}

void TestPelkoSettings::init()
{
    // The child must keep what the parent planted before starting it (the older "Alt" password),
    // so it clears nothing.
    if (isChild())
        return;
    // Profiles and the proxy password are removed through PelkoSettings so that their keyring
    // entries go too. raw().clear() afterwards only empties the settings file. The current profile
    // is reset last.
    s->setKeychainService(m_service);
    s->removeAllProfiles();
    s->setProxyPassword(QString());
    raw().clear();
    s->setCurrentProfile(QString());
}

void TestPelkoSettings::cleanupTestCase()
{
    // Leaves no entries of this run in the shared keyring. It is skipped in the child and when
    // initTestCase failed before s was set.
    if (!isChild() && s) {
        s->setKeychainService(m_service);
        s->removeAllProfiles();
        s->setProxyPassword(QString());
    }
}

QByteArray TestPelkoSettings::fileContents() const
{
    // Flushes pending writes first; without it the file on disk may lag behind values that were
    // just set.
    s->sync();
    QFile file(s->fileName());
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QStringList TestPelkoSettings::storedValues() const
{
    // The millisecond timestamp gives each call its own copy in m_dir, and removing first makes
    // sure the copy starts empty.
    const QString copy =
        m_dir.filePath(QStringLiteral("copy-%1.conf").arg(QDateTime::currentMSecsSinceEpoch()));
    QFile::remove(copy);
    QFile file(copy);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(fileContents());
    file.close();
    // The copy is parsed as INI by a separate QSettings object. Each value goes through
    // toStringList and is joined with '|', so single values and lists alike become "key=value"
    // text that tests can search for passwords.
    QSettings settings(copy, QSettings::IniFormat);
    QStringList values;
    for (const QString &key : settings.allKeys())
        values.append(key + QLatin1Char('=') + settings.value(key).toStringList().join(u'|'));
    return values;
}

SecretStore::Result TestPelkoSettings::keyringEntry(const QString &key, QString *secret) const
{
    KeychainSecretStore store(m_service);
    return store.read(key, secret);
}

void TestPelkoSettings::defaultsAndUnreadableValues_data()
{
    // key is where the raw value is planted and stored is its text, where an invalid QVariant
    // means the key stays absent. getter is the accessor under test and expected is its result.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<Getter>("getter");
    QTest::addColumn<QVariant>("expected");

    // Profile values live under "Profiles/<name>/"; every profile row here uses the profile
    // "Werkstatt".
    const QString profile = QStringLiteral("Profiles/Werkstatt/");
    const auto row = [](const char *name, const QString &key, const QVariant &stored, Getter getter,
                        const QVariant &expected) {
        QTest::addRow("%s", name) << key << stored << getter << expected;
    };
    const Getter kundennummer = [](PelkoSettings *p) {
        return p->kundennummer(QStringLiteral("Werkstatt"));
    };
    const Getter proxyPort = [](PelkoSettings *p) { return p->proxyPort(); };
    const Getter verkaufspreise = [](PelkoSettings *p) { return p->verkaufspreise(); };
    const Getter kurs = [](PelkoSettings *p) { return p->zusatzWaehrungsKurs(); };
    const Getter druckertyp = [](PelkoSettings *p) { return p->letzterDruckertyp(); };

    // Absent and non-numeric text both give -1; "12a" is not read as 12.
    row("Kundennummer absent", profile + "Kundennummer", QVariant(), kundennummer, -1);
    row("Kundennummer no number", profile + "Kundennummer", "12a", kundennummer, -1);
    row(
        "Server absent", profile + "Server", QVariant(),
        [](PelkoSettings *p) { return p->server(QStringLiteral("Werkstatt")); }, QString());
    row(
        "TecDocWarenkorbFile absent", profile + "TecDocWarenkorbFile", QVariant(),
        [](PelkoSettings *p) { return p->tecDocWarenkorbFile(QStringLiteral("Werkstatt")); },
        QString());
    row(
        "Passwort absent", profile + "Passwort", QVariant(),
        [](PelkoSettings *p) { return p->passwort(QStringLiteral("Werkstatt")); }, QString());
    row(
        "IsProxy absent", "IsProxy", QVariant(), [](PelkoSettings *p) { return p->isProxy(); },
        false);
    row(
        "ProxyServer absent", "ProxyServer", QVariant(),
        [](PelkoSettings *p) { return p->proxyServer(); }, QString());
    // The port falls back to 1080 both when it is absent and for text such as "acht" that is not a
    // number.
    row("ProxyPort absent", "ProxyPort", QVariant(), proxyPort, 1080);
    row("ProxyPort no number", "ProxyPort", "acht", proxyPort, 1080);
    row(
        "ProxyUser absent", "ProxyUser", QVariant(),
        [](PelkoSettings *p) { return p->proxyUser(); }, QString());
    row(
        "ProxyPassword absent", "ProxyPassword", QVariant(),
        [](PelkoSettings *p) { return p->proxyPassword(); }, QString());
    // Verkaufspreise defaults to true, including for unreadable text; only a readable "false"
    // turns it off.
    row("Verkaufspreise absent", "Verkaufspreise", QVariant(), verkaufspreise, true);
    row("Verkaufspreise no flag", "Verkaufspreise", "vielleicht", verkaufspreise, true);
    row("Verkaufspreise false", "Verkaufspreise", "false", verkaufspreise, false);
    row(
        "Bestaende absent", "Bestaende", QVariant(),
        [](PelkoSettings *p) { return p->bestaende(); }, true);
    row(
        "LieferscheineInBestelltstatus absent", "LieferscheineInBestelltstatus", QVariant(),
        [](PelkoSettings *p) { return p->lieferscheineInBestelltstatus(); }, false);
    row(
        "BestellreiterTextVorschlag absent", "BestellreiterTextVorschlag", QVariant(),
        [](PelkoSettings *p) { return p->bestellreiterTextVorschlag(); }, false);
    // The default language follows the system locale, so the expected value is taken when the rows
    // are built.
    row(
        "Sprache absent", "Sprache", QVariant(), [](PelkoSettings *p) { return p->sprache(); },
        QLocale::system().name());
    row(
        "ZusatzWaehrungAnzeigen absent", "ZusatzWaehrungAnzeigen", QVariant(),
        [](PelkoSettings *p) { return p->zusatzWaehrungAnzeigen(); }, false);
    row(
        "ZusatzWaehrung absent", "ZusatzWaehrung", QVariant(),
        [](PelkoSettings *p) { return p->zusatzWaehrung(); }, QStringLiteral("EUR"));
    // An absent or unreadable rate gives 0.0; toExtraCurrency turns a zero rate into a zero price.
    row("ZusatzWaehrungsKurs absent", "ZusatzWaehrungsKurs", QVariant(), kurs, 0.0);
    row("ZusatzWaehrungsKurs no number", "ZusatzWaehrungsKurs", "hoch", kurs, 0.0);
    row(
        "LetzeZustellgebuehr absent", "LetzeZustellgebuehr", QVariant(),
        [](PelkoSettings *p) { return p->letzteZustellgebuehr(); }, -1);
    row("LetzterDruckertyp absent", "LetzterDruckertyp", QVariant(), druckertyp, 0);
    // Empty text counts as "no number" and yields 0, the same as an absent key.
    row("LetzterDruckertyp no number", "LetzterDruckertyp", "", druckertyp, 0);
    // CSV import texts are stored per name under the group "CSVImport/".
    row(
        "CSVImport absent", "CSVImport/Artikelanfrage", QVariant(),
        [](PelkoSettings *p) { return p->csvImport(QStringLiteral("Artikelanfrage")); }, QString());
    row(
        "BestellerNamen absent", "BestellerNamen", QVariant(),
        [](PelkoSettings *p) { return p->besteller(); }, QStringList());
}

void TestPelkoSettings::defaultsAndUnreadableValues()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(Getter, getter);
    QFETCH(QVariant, expected);

    // init has cleared the store, so an invalid stored value leaves the key truly absent. A valid
    // one plants raw text that the getter must parse.
    if (stored.isValid())
        raw().setValue(key, stored);
    QCOMPARE(getter(s), expected);
}

void TestPelkoSettings::valuesRoundTrip()
{
    // Each setter is checked twice: a few keys through raw() to pin the stored key names, and
    // every value through its getter.
    s->setKundennummer(QStringLiteral("Werkstatt"), 4711);
    s->setServer(QStringLiteral("Werkstatt"), QStringLiteral("shop.example"));
    s->setTecDocWarenkorbFile(QStringLiteral("Werkstatt"), QStringLiteral("/tmp/korb.txt"));
    s->setIsProxy(true);
    s->setProxyServer(QStringLiteral("proxy.example"));
    s->setProxyPort(3128);
    s->setProxyUser(QStringLiteral("benutzer"));
    s->setVerkaufspreise(false);
    s->setBestaende(false);
    s->setLieferscheineInBestelltstatus(true);
    s->setBestellreiterTextVorschlag(true);
    s->setSprache(QStringLiteral("en_US"));
    s->setZusatzWaehrungAnzeigen(true);
    s->setZusatzWaehrung(QStringLiteral("CHF"), 0.95);
    s->setTavrinPelkoUpdate(true);
    s->setLetzteZustellgebuehr(3);
    s->setLetzterDruckertyp(2);
    s->setCsvImport(QStringLiteral("Artikelanfrage"), QStringLiteral("<csv/>"));

    // The values are in the platform store, under the key names other programs read.
    QSettings settings = raw();
    QCOMPARE(settings.value(QStringLiteral("Profiles/Werkstatt/Kundennummer")).toInt(), 4711);
    QCOMPARE(settings.value(QStringLiteral("TavrinPelkoUpdate")).toBool(), true);
    QCOMPARE(settings.value(QStringLiteral("CSVImport/Artikelanfrage")).toString(),
             QStringLiteral("<csv/>"));

    QCOMPARE(s->kundennummer(QStringLiteral("Werkstatt")), 4711);
    QCOMPARE(s->server(QStringLiteral("Werkstatt")), QStringLiteral("shop.example"));
    QCOMPARE(s->tecDocWarenkorbFile(QStringLiteral("Werkstatt")), QStringLiteral("/tmp/korb.txt"));
    QVERIFY(s->isProxy());
    QCOMPARE(s->proxyServer(), QStringLiteral("proxy.example"));
    QCOMPARE(s->proxyPort(), 3128);
    QCOMPARE(s->proxyUser(), QStringLiteral("benutzer"));
    QVERIFY(!s->verkaufspreise());
    QVERIFY(!s->bestaende());
    QVERIFY(s->lieferscheineInBestelltstatus());
    QVERIFY(s->bestellreiterTextVorschlag());
    QCOMPARE(s->sprache(), QStringLiteral("en_US"));
    QVERIFY(s->zusatzWaehrungAnzeigen());
    QCOMPARE(s->zusatzWaehrung(), QStringLiteral("CHF"));
    QCOMPARE(s->zusatzWaehrungsKurs(), 0.95);
    QVERIFY(s->tavrinPelkoUpdate());
    QCOMPARE(s->letzteZustellgebuehr(), 3);
    QCOMPARE(s->letzterDruckertyp(), 2);
    QCOMPARE(s->csvImport(QStringLiteral("Artikelanfrage")), QStringLiteral("<csv/>"));

    // A null profile name is the current profile.
    QCOMPARE(s->kundennummer(), -1);
    // After this, getters called without a profile name resolve to "Werkstatt".
    s->setCurrentProfile(QStringLiteral("Werkstatt"));
    QCOMPARE(s->kundennummer(), 4711);
    QCOMPARE(s->server(), QStringLiteral("shop.example"));
}

void TestPelkoSettings::profilesAndCurrentProfile()
{
    // A freshly cleared store has no profiles and no current profile.
    QCOMPARE(s->profileCount(), 0);
    QVERIFY(s->profileNames().isEmpty());
    QVERIFY(s->currentProfile().isEmpty());

    // Writing any value under a profile name creates that profile.
    s->setKundennummer(QStringLiteral("Filiale Nord"), 1);
    // The order of these checks matters. currentProfile is still empty directly after the write,
    // and reports "Filiale Nord" only after profileNames has been called.
    QVERIFY(s->currentProfile().isEmpty());
    QCOMPARE(s->profileNames(), QStringList{QStringLiteral("Filiale Nord")});
    QCOMPARE(s->currentProfile(), QStringLiteral("Filiale Nord"));

    // A non-ASCII profile name has to survive as a settings group name.
    s->setKundennummer(QStringLiteral("Filiale Süd"), 2);
    s->setCurrentProfile(QStringLiteral("Filiale Süd"));
    QCOMPARE(s->profileCount(), 2);
    QCOMPARE(s->currentProfile(), QStringLiteral("Filiale Süd"));

    // Removing profiles also drops their values, so the number falls back to -1.
    s->removeAllProfiles();
    QCOMPARE(s->profileCount(), 0);
    QCOMPARE(s->kundennummer(QStringLiteral("Filiale Nord")), -1);
}

void TestPelkoSettings::profilesWithServer()
{
    // "B" differs from "A" and "C" only in case, and "D" has no server at all.
    s->setServer(QStringLiteral("A"), QStringLiteral("shop.example"));
    s->setServer(QStringLiteral("B"), QStringLiteral("Shop.example"));
    s->setServer(QStringLiteral("C"), QStringLiteral("shop.example"));
    s->setKundennummer(QStringLiteral("D"), 5);

    // Matching is exact and case-sensitive, so "Shop.example" is left out. An empty server matches
    // only the profile that has none.
    QCOMPARE(s->profilesWithServer(QStringLiteral("shop.example")),
             (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    QCOMPARE(s->profilesWithServer(QString()), QStringList{QStringLiteral("D")});
    s->setCurrentProfile(QStringLiteral("B"));
    // The current profile's own server is "Shop.example", so only "B" matches it.
    QCOMPARE(s->profilesWithCurrentServer(), QStringList{QStringLiteral("B")});
}

void TestPelkoSettings::legacyScramble()
{
    // The expected code units are compared through codes() because the scrambled text need not be
    // printable. Applying the scramble twice gives back the input, and the empty string stays
    // empty.
    const QString scrambled = PelkoSettings::legacyScramble(QStringLiteral("abc"));
    QCOMPARE(codes(scrambled), QStringLiteral("0x62 0x66 0x66"));
    QCOMPARE(PelkoSettings::legacyScramble(scrambled), QStringLiteral("abc"));
    QCOMPARE(PelkoSettings::legacyScramble(QString()), QString());

    // The older form loses characters outside Latin-1.
    const QString euro = QStringLiteral("a€");
    // Two rounds turn "a€" into "a" followed by a NUL character, so "€" is not recovered.
    QCOMPARE(PelkoSettings::legacyScramble(PelkoSettings::legacyScramble(euro)),
             QStringLiteral("a") + QChar(0));
}

void TestPelkoSettings::olderPasswordFormsMigrate_data()
{
    // settingsKey is where the older form is planted and secretKey is the keyring entry it should
    // move to. stored is the older form as found in the settings, and password is the text
    // expected back.
    QTest::addColumn<QString>("settingsKey");
    QTest::addColumn<QString>("secretKey");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("password");

    // The stored value is spelled out as code units, the same units legacyScramble checks for
    // "abc". This row therefore does not depend on the scrambler itself.
    QTest::addRow("scrambled profile password")
        << "Profiles/Werkstatt/Passwort"
        << "Profiles/Werkstatt/Passwort" << QString(QChar(0x62)) + QChar(0x66) + QChar(0x66)
        << "abc";
    QTest::addRow("scrambled umlauts")
        << "Profiles/Werkstatt/Passwort"
        << "Profiles/Werkstatt/Passwort" << PelkoSettings::legacyScramble(QStringLiteral("Grüße 1"))
        << "Grüße 1";
    // The proxy password's older form is plain text.
    QTest::addRow("clear proxy password") << "ProxyPassword"
                                          << "ProxyPassword"
                                          << "proxy-geheim"
                                          << "proxy-geheim";
}

void TestPelkoSettings::olderPasswordFormsMigrate()
{
    QFETCH(QString, settingsKey);
    QFETCH(QString, secretKey);
    QFETCH(QString, stored);
    QFETCH(QString, password);

    // Plants the older form directly, as an earlier installation would have left it.
    raw().setValue(settingsKey, stored);
    // Picks the accessor by the key: profile keys read the "Werkstatt" password, and anything else
    // reads the proxy password.
    const auto read = [this, &settingsKey] {
        return settingsKey.startsWith(QLatin1String("Profiles/"))
                   ? s->passwort(QStringLiteral("Werkstatt"))
                   : s->proxyPassword();
    };
    // The first read returns the password and moves it. The second read below must come from the
    // keyring, since the settings key is gone by then.
    QCOMPARE(read(), password);

    // Now only in the keyring; the older form is gone from the settings.
    QVERIFY(!raw().contains(settingsKey));
    QString secret;
    QCOMPARE(keyringEntry(secretKey, &secret), SecretStore::Result::Found);
    QCOMPARE(secret, password);
    QCOMPARE(read(), password);
    // Neither the clear password nor the older stored form may remain in any stored value.
    for (const QString &value : storedValues()) {
        QVERIFY2(!value.contains(password), qPrintable(value));
        QVERIFY2(!value.contains(stored), qPrintable(value));
    }
}

void TestPelkoSettings::protectedPasswordKeepsAnyCharacter()
{
    // The password mixes umlauts, "€" (which the older scramble loses), a Cyrillic letter and a
    // character outside the Basic Multilingual Plane that takes two UTF-16 units.
    const QString password = QStringLiteral("Größe€-\u0444\U0001F511");
    s->setPasswort(QStringLiteral("Werkstatt"), password);
    // A different proxy password, so a mix-up between the two entries would show.
    s->setProxyPassword(password + QStringLiteral("!"));
    QCOMPARE(s->passwort(QStringLiteral("Werkstatt")), password);
    QCOMPARE(s->proxyPassword(), password + QStringLiteral("!"));
    // The no-argument getter must resolve to the current profile's password as well.
    s->setCurrentProfile(QStringLiteral("Werkstatt"));
    QCOMPARE(s->passwort(), password);
}

void TestPelkoSettings::passwordNeverInSettingsFile()
{
    const QString password = QStringLiteral("Kennwort-4711");
    const QString proxyPassword = QStringLiteral("Proxy-0815");
    // A Kundennummer is written so that the file surely exists; the check that it contains
    // "Kundennummer" shows it was really read.
    s->setKundennummer(QStringLiteral("Werkstatt"), 12);
    s->setPasswort(QStringLiteral("Werkstatt"), password);
    s->setProxyPassword(proxyPassword);

    QString secret;
    QCOMPARE(keyringEntry(QStringLiteral("Profiles/Werkstatt/Passwort"), &secret),
             SecretStore::Result::Found);
    QCOMPARE(secret, password);
    QCOMPARE(keyringEntry(QStringLiteral("ProxyPassword"), &secret), SecretStore::Result::Found);
    QCOMPARE(secret, proxyPassword);

    const QByteArray file = fileContents();
    QVERIFY(file.contains("Kundennummer"));
    for (const QString &clear : {password, proxyPassword}) {
        const QByteArray utf8 = clear.toUtf8();
        // The raw bytes are searched for each password as UTF-8, Base64, hex, percent encoding and
        // the older scramble, so a password kept in any of these simple encodings also fails.
        for (const QByteArray &form :
             {utf8, utf8.toBase64(), utf8.toHex(), utf8.toPercentEncoding(),
              PelkoSettings::legacyScramble(clear).toUtf8()}) {
            QVERIFY2(!file.contains(form), form.constData());
        }
        // storedValues checks the decoded values as well, because QSettings may escape text in the
        // file itself.
        for (const QString &value : storedValues()) {
            QVERIFY2(!value.contains(clear), qPrintable(value));
            QVERIFY2(!value.contains(PelkoSettings::legacyScramble(clear)), qPrintable(value));
        }
    }
    QCOMPARE(s->passwort(QStringLiteral("Werkstatt")), password);
    QCOMPARE(s->proxyPassword(), proxyPassword);
}

void TestPelkoSettings::renamingProfilesKeepsPasswordsAndLeavesNoSecrets()
{
    // "Alt" keeps its password in the keyring, while "Bleibt" gets only the older scrambled form
    // below.
    s->setServer(QStringLiteral("Alt"), QStringLiteral("shop.example"));
    s->setPasswort(QStringLiteral("Alt"), QStringLiteral("pw-alt"));
    s->setServer(QStringLiteral("Bleibt"), QStringLiteral("shop.example"));
    // One profile still in the older scrambled form.
    raw().setValue(QStringLiteral("Profiles/Bleibt/Passwort"),
                   PelkoSettings::legacyScramble(QStringLiteral("pw-bleibt")));

    // What the profiles dialog does on acceptance: read everything, remove all, write anew
    // ("Alt" renamed to "Neu").
    struct Profile
    {
        QString name;
        QString server;
        QString passwort;
    };
    QList<Profile> profiles;
    // Reading "Bleibt" here goes through the migration path, since its password is still in the
    // older form.
    for (const QString &name : s->profileNames())
        profiles.append({name == QLatin1String("Alt") ? QStringLiteral("Neu") : name,
                         s->server(name), s->passwort(name)});
    // Removing all profiles deletes their keyring entries, so the passwords survive only in the
    // collected list.
    s->removeAllProfiles();
    for (const Profile &profile : std::as_const(profiles)) {
        s->setServer(profile.name, profile.server);
        s->setPasswort(profile.name, profile.passwort);
    }

    // The expected names in this order, then the renamed password and the migrated one.
    QCOMPARE(s->profileNames(), (QStringList{QStringLiteral("Bleibt"), QStringLiteral("Neu")}));
    QCOMPARE(s->passwort(QStringLiteral("Neu")), QStringLiteral("pw-alt"));
    QCOMPARE(s->passwort(QStringLiteral("Bleibt")), QStringLiteral("pw-bleibt"));
    // The old name's keyring entry is gone, so no orphaned secret remains after the rename.
    QCOMPARE(keyringEntry(QStringLiteral("Profiles/Alt/Passwort")), SecretStore::Result::NotFound);
    QCOMPARE(keyringEntry(QStringLiteral("Profiles/Neu/Passwort")), SecretStore::Result::Found);

    // Removing without writing anew leaves no secret behind.
    s->removeAllProfiles();
    QCOMPARE(keyringEntry(QStringLiteral("Profiles/Neu/Passwort")), SecretStore::Result::NotFound);
    QCOMPARE(keyringEntry(QStringLiteral("Profiles/Bleibt/Passwort")),
             SecretStore::Result::NotFound);
    QCOMPARE(s->passwort(QStringLiteral("Neu")), QString());
}

void TestPelkoSettings::emptyPasswordRemovesSecret()
{
    // Setting an empty password deletes the keyring entry instead of storing an empty one.
    s->setPasswort(QStringLiteral("Werkstatt"), QStringLiteral("geheim"));
    s->setPasswort(QStringLiteral("Werkstatt"), QString());
    QCOMPARE(s->passwort(QStringLiteral("Werkstatt")), QString());
    QCOMPARE(keyringEntry(QStringLiteral("Profiles/Werkstatt/Passwort")),
             SecretStore::Result::NotFound);
}

// A store that cannot be reached, as when no keyring daemon runs.
class UnreachableSecretStore final : public SecretStore
{
public:
    // read fails with an error text when asked for one, while write and remove always report
    // failure. Nothing is ever kept.
    Result read(const QString &, QString *, QString *errorText) override
    {
        if (errorText)
            *errorText = QStringLiteral("Der Dienst antwortet nicht.");
        return Result::Failed;
    }
    bool write(const QString &, const QString &) override { return false; }
    bool remove(const QString &) override { return false; }
};

void TestPelkoSettings::failingSecretStoreKeepsPasswordForThisRun()
{
    // An older scrambled password stays where it is while it cannot be moved.
    raw().setValue(QStringLiteral("Profiles/Alt/Passwort"),
                   PelkoSettings::legacyScramble(QStringLiteral("alt")));
    // The instance receives the store as a unique_ptr and uses it for password operations from
    // here on in this process.
    s->setSecretStore(std::make_unique<UnreachableSecretStore>());
    // The older form can still be read, but it stays in the settings because it could not be
    // moved.
    QCOMPARE(s->passwort(QStringLiteral("Alt")), QStringLiteral("alt"));
    QVERIFY(raw().contains(QStringLiteral("Profiles/Alt/Passwort")));

    {
        // The store reports it once per run (the user interface warns): this test's process
        // sees it here or not at all.
        QSignalSpy unprotected(s, &PelkoSettings::passwordUnprotected);
        s->setPasswort(QStringLiteral("Werkstatt"), QStringLiteral("nur-heute"));
        s->setProxyPassword(QStringLiteral("proxy-heute"));
        // Two failed writes, one signal.
        QCOMPARE(unprotected.count(), 1);
    }
    // The passwords are still known for this run although nothing could store them.
    QCOMPARE(s->passwort(QStringLiteral("Werkstatt")), QStringLiteral("nur-heute"));
    QCOMPARE(s->proxyPassword(), QStringLiteral("proxy-heute"));
    // Neither the clear text nor its older scramble may have fallen back into the settings file.
    for (const QString &value : storedValues()) {
        QVERIFY2(!value.contains(QLatin1String("heute")), qPrintable(value));
        QVERIFY2(!value.contains(PelkoSettings::legacyScramble(QStringLiteral("nur-heute"))),
                 qPrintable(value));
    }
    // Writing the password of a profile anew takes the older form away too.
    s->setPasswort(QStringLiteral("Alt"), QStringLiteral("alt"));
    // Once the password is written anew, the older key is removed even though the store failed.
    QVERIFY(!raw().contains(QStringLiteral("Profiles/Alt/Passwort")));
    QCOMPARE(s->passwort(QStringLiteral("Alt")), QStringLiteral("alt"));
}

void TestPelkoSettings::withoutSecretServiceNothingIsWrittenInClear()
{
    // A child run of this test program whose session bus leads nowhere: the keyring cannot
    // be reached at all.
    raw().setValue(QStringLiteral("Profiles/Alt/Passwort"),
                   PelkoSettings::legacyScramble(QStringLiteral("alt-pw")));
    // Writes the planted older password to disk so that the child finds it.
    s->sync();

    // The child inherits the system environment plus the child marker, this run's settings
    // directory and its keyring service.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
    environment.insert(QString::fromLatin1(settingsDirVariable), m_dir.path());
    environment.insert(QString::fromLatin1(serviceVariable), m_service);
    // Points the session bus at a socket path inside the temporary directory where nothing
    // listens, so the child cannot reach any keyring.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=%1/no-bus").arg(m_dir.path()));
    QProcess child;
    child.setProcessEnvironment(environment);
    // The child's test output goes straight into this process's log.
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // Naming the slot as an argument makes QTest run only childWithoutSecretService in the child.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("childWithoutSecretService")});
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // QTest exits with the number of failed tests, so 0 means every check in the child passed.
    QCOMPARE(child.exitCode(), 0);

    // The child wrote a Kundennummer, so the shared file must hold values.
    const QStringList values = storedValues();
    QVERIFY(!values.isEmpty());
    for (const QString &value : values) {
        for (const QString &clear : {QStringLiteral("ohne-bus-1"), QStringLiteral("ohne-bus-2")}) {
            QVERIFY2(!value.contains(clear), qPrintable(value));
            QVERIFY2(!value.contains(PelkoSettings::legacyScramble(clear)), qPrintable(value));
        }
    }
    // No stored key or value may contain the text "PasswortSchutz".
    QVERIFY(!values.join(u'\n').contains(QLatin1String("PasswortSchutz")));
    // The child's profile password did not reach this run's keyring either.
    QCOMPARE(keyringEntry(QStringLiteral("Profiles/Werkstatt/Passwort")),
             SecretStore::Result::NotFound);
    // The older form was read but left alone.
    QVERIFY(raw().contains(QStringLiteral("Profiles/Alt/Passwort")));
    // Read here, with a working keyring, the older password still gives its text.
    QCOMPARE(s->passwort(QStringLiteral("Alt")), QStringLiteral("alt-pw"));
}

void TestPelkoSettings::childWithoutSecretService()
{
    // Skipped in ordinary runs; only the child started by the parent test does any work here.
    if (!isChild())
        QSKIP("runs as a child of withoutSecretServiceNothingIsWrittenInClear");

    // Without any keyring, the older scrambled form is still readable.
    QCOMPARE(s->passwort(QStringLiteral("Alt")), QStringLiteral("alt-pw"));
    {
        QSignalSpy unprotected(s, &PelkoSettings::passwordUnprotected);
        s->setKundennummer(QStringLiteral("Werkstatt"), 7);
        s->setPasswort(QStringLiteral("Werkstatt"), QStringLiteral("ohne-bus-1"));
        s->setProxyPassword(QStringLiteral("ohne-bus-2"));
        // Both writes fail to store, yet the signal comes only once.
        QCOMPARE(unprotected.count(), 1);
    }
    // The settings dialog and the log-on still have the passwords in this run.
    QCOMPARE(s->passwort(QStringLiteral("Werkstatt")), QStringLiteral("ohne-bus-1"));
    QCOMPARE(s->proxyPassword(), QStringLiteral("ohne-bus-2"));
    // Flushes to disk before the child exits so that the parent sees what was written.
    s->sync();
}

void TestPelkoSettings::recallLists_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QStringList>("after");

    // BestellerNamen holds at most five names, newest first.
    const QStringList five = {"Anna", "Bernd", "Maier", "Dora", "Emil"};
    // The name is trimmed and moved to the front instead of being added twice.
    QTest::addRow("known name with blanks moves first")
        << "BestellerNamen" << five << "  Maier  "
        << QStringList{"Maier", "Anna", "Bernd", "Dora", "Emil"};
    QTest::addRow("new name drops the last of five")
        << "BestellerNamen" << five << "Fritz"
        << QStringList{"Fritz", "Anna", "Bernd", "Maier", "Dora"};
    // Inner runs of blanks and tabs collapse to one space.
    QTest::addRow("inner blanks collapse")
        << "BestellerNamen" << QStringList{} << " Karl \t  Huber " << QStringList{"Karl Huber"};
    // Text that is blank after trimming leaves the list as it was.
    QTest::addRow("blank text changes nothing") << "BestellerNamen" << five << " \t " << five;

    QStringList twenty;
    for (int i = 0; i < 20; ++i)
        twenty.append(QStringLiteral("Bemerkung %1").arg(i));
    // Bemerkungen holds twenty: the new entry goes first and the oldest falls off.
    QStringList bemerkungen = twenty;
    bemerkungen.removeLast();
    bemerkungen.prepend(QStringLiteral("Neu"));
    QTest::addRow("Bemerkungen keep twenty") << "Bemerkungen" << twenty << "Neu" << bemerkungen;
    QStringList textbausteine = twenty;
    // A known entry moves from index 5 to the front, and the length stays twenty.
    textbausteine.move(5, 0);
    QTest::addRow("Textbausteine known entry first")
        << "Textbausteine" << twenty << "Bemerkung 5" << textbausteine;
    QTest::addRow("Textbausteine blank")
        << "Textbausteine" << QStringList{"x"} << "" << QStringList{"x"};
}

// BestellerNamen is stored as one list value; Bemerkungen and Textbausteine use one key per index
// inside a group.
void TestPelkoSettings::recallLists()
{
    QFETCH(QString, list);
    QFETCH(QStringList, before);
    QFETCH(QString, added);
    QFETCH(QStringList, after);

    QSettings settings = raw();
    if (list == QLatin1String("BestellerNamen")) {
        // An empty "before" leaves the key absent instead of storing an empty list.
        if (!before.isEmpty())
            settings.setValue(list, before);
        s->addBesteller(added);
        QCOMPARE(s->besteller(), after);
        QCOMPARE(raw().value(list).toStringList(), after);
        return;
    }
    // Plants entries as "list/0", "list/1", ... in the order given.
    for (int i = 0; i < before.size(); ++i)
        settings.setValue(list + QLatin1Char('/') + QString::number(i), before.at(i));
    if (list == QLatin1String("Bemerkungen")) {
        s->addBemerkung(added);
        QCOMPARE(s->bemerkungen(), after);
    } else {
        s->addTextbaustein(added);
        QCOMPARE(s->textbausteine(), after);
    }
    // One entry per key "0", "1", ...
    QSettings check = raw();
    check.beginGroup(list);
    // No leftover index keys beyond the list, and each key holds the entry at its position.
    QCOMPARE(check.childKeys().size(), after.size());
    for (int i = 0; i < after.size(); ++i)
        QCOMPARE(check.value(QString::number(i)).toString(), after.at(i));
}

void TestPelkoSettings::recallListsKeepOrderBeyondTenEntries()
{
    // The store lists the keys "0", "1", "10", "11", ..., "2": the list still reads newest first.
    for (int i = 1; i <= 14; ++i)
        s->addBemerkung(QStringLiteral("B%1").arg(i));
    QStringList expected;
    for (int i = 14; i >= 1; --i)
        expected.append(QStringLiteral("B%1").arg(i));
    QCOMPARE(s->bemerkungen(), expected);
    // Re-adding B3 moves it to the front without growing the list, and B1 stays last.
    s->addBemerkung(QStringLiteral("B3"));
    QCOMPARE(s->bemerkungen().first(), QStringLiteral("B3"));
    QCOMPARE(s->bemerkungen().size(), 14);
    QCOMPARE(s->bemerkungen().last(), QStringLiteral("B1"));
}

void TestPelkoSettings::windowGeometry_data()
{
    // Size and position are stored as "a;b" text.
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<QString>("positionText");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("position");

    // Exactly two numeric parts give the values as written.
    QTest::addRow("two numbers") << "800;600"
                                 << "10;20" << QSize(800, 600) << QPoint(10, 20);
    // Text that does not split into exactly two parts gives an invalid size (-1, -1) and the
    // origin as the position.
    QTest::addRow("no separator") << "800"
                                  << "10" << QSize(-1, -1) << QPoint(0, 0);
    QTest::addRow("three parts") << "800;600;1"
                                 << "1;2;3" << QSize(-1, -1) << QPoint(0, 0);
    // A part that is not a number reads as 0 while the other part is kept, for example "abc;600"
    // gives 0 by 600.
    QTest::addRow("part no number") << "abc;600"
                                    << "x;20" << QSize(0, 600) << QPoint(0, 20);
    QTest::addRow("negative position") << "1;1"
                                       << "-8;-30" << QSize(1, 1) << QPoint(-8, -30);
    // An empty row stores nothing, so hasWindowGeometry must be false.
    QTest::addRow("absent") << ""
                            << "" << QSize(-1, -1) << QPoint(0, 0);
}

void TestPelkoSettings::windowGeometry()
{
    QFETCH(QString, sizeText);
    QFETCH(QString, positionText);
    QFETCH(QSize, size);
    QFETCH(QPoint, position);

    // An empty size text leaves both keys unset.
    if (!sizeText.isEmpty()) {
        raw().setValue(QStringLiteral("WindowSizeTavrinPelko"), sizeText);
        raw().setValue(QStringLiteral("WindowPositionTavrinPelko"), positionText);
    }
    // A stored key counts as geometry even when its text is malformed, as in "no separator".
    QCOMPARE(s->hasWindowGeometry(QStringLiteral("TavrinPelko")), !sizeText.isEmpty());
    QCOMPARE(s->windowSize(QStringLiteral("TavrinPelko")), size);
    QVERIFY(!s->windowSize(QStringLiteral("TavrinPelko")).isValid() || size.isValid());
    QCOMPARE(s->windowPosition(QStringLiteral("TavrinPelko")), position);

    // Writing back uses the same "a;b" form, and a negative x is kept.
    s->setWindowSize(QStringLiteral("TavrinPelko"), QSize(936, 645));
    s->setWindowPosition(QStringLiteral("TavrinPelko"), QPoint(-4, 12));
    QCOMPARE(raw().value(QStringLiteral("WindowSizeTavrinPelko")).toString(),
             QStringLiteral("936;645"));
    QCOMPARE(raw().value(QStringLiteral("WindowPositionTavrinPelko")).toString(),
             QStringLiteral("-4;12"));
}

void TestPelkoSettings::printerChoiceText_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("text");
    // Choices 0 to 3 have their own text; any other value, such as 4 or -1, falls back to the text
    // of 0.
    QTest::addRow("0") << 0 << "Nicht Drucken";
    QTest::addRow("1") << 1 << "Als PDF öffnen";
    QTest::addRow("2") << 2 << "Standarddrucker";
    QTest::addRow("3") << 3 << "Druckerauswahl";
    QTest::addRow("4") << 4 << "Nicht Drucken";
    QTest::addRow("-1") << -1 << "Nicht Drucken";
}

void TestPelkoSettings::printerChoiceText()
{
    QFETCH(int, choice);
    QFETCH(QString, text);
    QCOMPARE(PelkoSettings::printerChoiceText(choice), text);
}

void TestPelkoSettings::applyConfigTakesRateOfExtraCurrency()
{
    // The config carries rates for CHF and USD and a message of the day.
    TavrinConfig config;
    config.setKurs(QStringLiteral("CHF"), 0.9525);
    config.setKurs(QStringLiteral("USD"), 1.08);
    config.setMotd(QStringLiteral("Guten Morgen"));

    // The stored CHF rate of 0.5 is replaced by the config's 0.9525, and the config itself is kept
    // for config().
    s->setZusatzWaehrung(QStringLiteral("CHF"), 0.5);
    s->applyConfig(config);
    QCOMPARE(s->config().motd(), QStringLiteral("Guten Morgen"));
    QCOMPARE(s->zusatzWaehrung(), QStringLiteral("CHF"));
    QCOMPARE(s->zusatzWaehrungsKurs(), 0.9525);

    // No rate for the stored currency: the stored rate stays.
    s->setZusatzWaehrung(QStringLiteral("GBP"), 0.86);
    s->applyConfig(config);
    QCOMPARE(s->zusatzWaehrung(), QStringLiteral("GBP"));
    QCOMPARE(s->zusatzWaehrungsKurs(), 0.86);

    // Nothing stored: the currency is "EUR", which has no rate here; nothing is written.
    raw().clear();
    // An empty config also replaces the message of the day, which becomes empty.
    s->applyConfig(TavrinConfig());
    QVERIFY(!raw().contains(QStringLiteral("ZusatzWaehrung")));
    QVERIFY(!raw().contains(QStringLiteral("ZusatzWaehrungsKurs")));
    QCOMPARE(s->config().motd(), QString());
}

void TestPelkoSettings::toExtraCurrency()
{
    s->setZusatzWaehrung(QStringLiteral("CHF"), 0.95);
    // 10.0 at a rate of 0.95 gives 9.50, and toText writes it with a decimal comma.
    QCOMPARE(s->toExtraCurrency(Preis(10.0)).toText(), QStringLiteral("9,50"));
    s->setZusatzWaehrung(QStringLiteral("CHF"), 0.0);
    // A zero rate yields a zero price.
    QVERIFY(s->toExtraCurrency(Preis(10.0)).isZero());
}

// QTEST_MAIN builds the application and runs the slots, and command-line arguments pick which ones
// run, as the child run relies on. Q_OBJECT in a .cpp file needs the moc output included below.
QTEST_MAIN(TestPelkoSettings)
#include "tst_pelkosettings.moc"
