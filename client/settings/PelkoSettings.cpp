/*
 * Keeps the client's persistent settings in the user's native settings store and its passwords in
 * a secret store, behind one process-wide instance. Profiles live under "Profiles/<name>/", and a
 * null profile name stands for the current profile. Passwords pass through readPassword and
 * writePassword, which share three pieces of state. The first is the "Schutz" marker in the
 * settings, which says the secret store holds the password. The second is m_runOnlySecrets,
 * holding in memory any password the secret store refused. The third is m_unreadableSecrets,
 * holding why a marked password could not be read. Older passwords found in the settings are moved
 * into the secret store on their first read.
 */
#include "PelkoSettings.h"

#include "KeychainSecretStore.h"
#include "Preis.h"
#include "TavrinConfig.h"

#include <QLocale>
#include <QSettings>

#include <algorithm>

namespace {

// The organisation and application names select where the native store keeps the settings, so
// changing them leaves every stored setting behind.
const QString organisationName = QStringLiteral("Orvanta");
const QString applicationName = QStringLiteral("TavrinPelko");
const QString defaultKeychainService = QStringLiteral("TavrinPelko");

const QString profilesGroup = QStringLiteral("Profiles");
const QString keyKundennummer = QStringLiteral("Kundennummer");
const QString keyPasswort = QStringLiteral("Passwort");
const QString keyServer = QStringLiteral("Server");
const QString keyTecDocWarenkorbFile = QStringLiteral("TecDocWarenkorbFile");
const QString keyIsProxy = QStringLiteral("IsProxy");
const QString keyProxyServer = QStringLiteral("ProxyServer");
const QString keyProxyPort = QStringLiteral("ProxyPort");
const QString keyProxyUser = QStringLiteral("ProxyUser");
const QString keyProxyPassword = QStringLiteral("ProxyPassword");
const QString keyVerkaufspreise = QStringLiteral("Verkaufspreise");
const QString keyBestaende = QStringLiteral("Bestaende");
const QString keyLieferscheineInBestelltstatus = QStringLiteral("LieferscheineInBestelltstatus");
const QString keyBestellreiterTextVorschlag = QStringLiteral("BestellreiterTextVorschlag");
const QString keySprache = QStringLiteral("Sprache");
const QString keyZusatzWaehrungAnzeigen = QStringLiteral("ZusatzWaehrungAnzeigen");
const QString keyZusatzWaehrung = QStringLiteral("ZusatzWaehrung");
const QString keyZusatzWaehrungsKurs = QStringLiteral("ZusatzWaehrungsKurs");
const QString keyTavrinPelkoUpdate = QStringLiteral("TavrinPelkoUpdate");
const QString keyWindowSize = QStringLiteral("WindowSize");
const QString keyWindowPosition = QStringLiteral("WindowPosition");
const QString keyLetzeZustellgebuehr = QStringLiteral("LetzeZustellgebuehr");
const QString keyLetzterDruckertyp = QStringLiteral("LetzterDruckertyp");
const QString keyCsvImport = QStringLiteral("CSVImport");
const QString keyBestellerNamen = QStringLiteral("BestellerNamen");
const QString groupBemerkungen = QStringLiteral("Bemerkungen");
const QString groupTextbausteine = QStringLiteral("Textbausteine");

// A password in the secret store is marked by a second key beside the password's own key;
// the password's key itself then no longer exists. Older settings hold the password's key
// with the clear (proxy) or scrambled (profile) text.
const QString protectionSuffix = QStringLiteral("Schutz");
const QString protectionKeyring = QStringLiteral("keyring");

// The maximum number of entries in each recall list; addToRecallList drops the oldest entries
// beyond it.
constexpr int bestellerLimit = 5;
constexpr int bemerkungenLimit = 20;
constexpr int textbausteineLimit = 20;

// Builds "Profiles/<profile>/<key>". A password's settings key and its secret-store key are the
// same string, which removeAllProfiles relies on when it writes the marker back.
QString profileKey(const QString &profile, const QString &key)
{
    return profilesGroup + QLatin1Char('/') + profile + QLatin1Char('/') + key;
}

QString profileSecretKey(const QString &profile)
{
    return profileKey(profile, keyPasswort);
}

// "width;height" or "x;y": exactly two parts, each a number or 0.
bool splitPair(const QString &text, int *first, int *second)
{
    // Parts that are not numbers become 0: "800;abc" gives 800 and 0, while "800" or "1;2;3" is
    // rejected.
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() != 2)
        return false;
    *first = parts.at(0).trimmed().toInt();
    *second = parts.at(1).trimmed().toInt();
    return true;
}

} // namespace

PelkoSettings *PelkoSettings::instance()
{
    // Destroyed at exit, after the event loop has ended, so pending writes reach the disk.
    static const std::unique_ptr<PelkoSettings> store(new PelkoSettings);
    return store.get();
}

PelkoSettings::PelkoSettings()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             organisationName, applicationName))
    , m_config(std::make_unique<TavrinConfig>())
{
    // The secret store is created through setKeychainService, so the stored service name and the
    // store always belong together.
    setKeychainService(defaultKeychainService);
}

PelkoSettings::~PelkoSettings()
{
    m_settings->sync();
}

QString PelkoSettings::currentProfile() const
{
    return m_currentProfile;
}

void PelkoSettings::setCurrentProfile(const QString &name)
{
    m_currentProfile = name;
}

const TavrinConfig &PelkoSettings::config() const
{
    return *m_config;
}

void PelkoSettings::applyConfig(const TavrinConfig &config)
{
    *m_config = config;
    // Only the rate is taken from the configuration; the chosen currency stays. With
    // ZusatzWaehrung "CHF" and a configured CHF rate of 0.95, the stored rate becomes 0.95. If the
    // configuration has no CHF rate, the old rate is kept.
    const QString code = zusatzWaehrung();
    const QMap<QString, double> rates = m_config->kurse();
    const auto rate = rates.constFind(code);
    if (rate != rates.constEnd())
        setZusatzWaehrung(code, rate.value());
}

QStringList PelkoSettings::profileNames()
{
    m_settings->beginGroup(profilesGroup);
    const QStringList names = m_settings->childGroups();
    m_settings->endGroup();
    // This has a side effect: with exactly one profile, that profile becomes the current one, so
    // every caller that lists the profiles also selects a lone profile.
    if (names.size() == 1)
        m_currentProfile = names.first();
    return names;
}

int PelkoSettings::profileCount()
{
    return int(profileNames().size());
}

QStringList PelkoSettings::profilesWithServer(const QString &serverName)
{
    QStringList names = profileNames();
    // Drops each profile whose stored server differs from serverName; a profile with no server
    // reads as an empty text.
    names.removeIf([this, &serverName](const QString &name) { return server(name) != serverName; });
    return names;
}

QStringList PelkoSettings::profilesWithCurrentServer()
{
    return profilesWithServer(server());
}

void PelkoSettings::removeAllProfiles(const QStringList &keepPasswords)
{
    m_settings->beginGroup(profilesGroup);
    const QStringList names = m_settings->childGroups();
    m_settings->endGroup();
    QStringList kept;
    // A profile keeps its keyring password only if three things hold: it is in keepPasswords, its
    // password is not held in memory for this run, and its marker says the secret store has it.
    // Every other profile's secret is removed from the store.
    for (const QString &name : names) {
        const QString key = profileSecretKey(name);
        if (keepPasswords.contains(name) && !m_runOnlySecrets.contains(key) &&
            stringValue(key + protectionSuffix) == protectionKeyring)
            kept.append(name);
        else
            m_secrets->remove(key);
    }
    // The in-memory passwords of all profiles are dropped, as are the unreadable reasons of every
    // profile not kept. The proxy's entries stay, because their keys lie outside the Profiles
    // group.
    m_runOnlySecrets.removeIf([](const QHash<QString, QString>::iterator it) {
        return it.key().startsWith(profilesGroup + QLatin1Char('/'));
    });
    m_unreadableSecrets.removeIf([&kept](const QHash<QString, QString>::iterator it) {
        return it.key().startsWith(profilesGroup + QLatin1Char('/')) &&
               std::none_of(kept.cbegin(), kept.cend(), [&it](const QString &name) {
                   return it.key() == profileSecretKey(name);
               });
    });
    // Removing the whole group also removes the markers. The kept profiles therefore get their
    // marker written back, and their keyring entry stays readable under the same key.
    m_settings->remove(profilesGroup);
    for (const QString &name : std::as_const(kept))
        m_settings->setValue(profileSecretKey(name) + protectionSuffix, protectionKeyring);
}

ServerConnection PelkoSettings::connection(const QString &profile)
{
    ServerConnection connection;
    connection.server = server(profile);
    connection.kundennummer = kundennummer(profile);
    connection.passwort = passwort(profile);
    if (isProxy()) {
        connection.proxy.enabled = true;
        connection.proxy.host = proxyServer();
        // The stored port is clamped into 0..65535, so 70000 becomes 65535 and -1 becomes 0.
        connection.proxy.port = quint16(qBound(0, proxyPort(), 65535));
        connection.proxy.user = proxyUser();
        connection.proxy.password = proxyPassword();
    }
    return connection;
}

int PelkoSettings::kundennummer(const QString &profile) const
{
    // A missing or non-numeric value gives -1, the "none" value of ServerConnection.
    return intValue(profileKey(profileOrCurrent(profile), keyKundennummer), -1);
}

void PelkoSettings::setKundennummer(const QString &profile, int kundennummer)
{
    m_settings->setValue(profileKey(profile, keyKundennummer), kundennummer);
}

QString PelkoSettings::passwort(const QString &profile)
{
    const QString name = profileOrCurrent(profile);
    // Profile passwords may still be stored in the older scrambled form, hence true; the proxy
    // password's older form is clear text.
    return readPassword(profileKey(name, keyPasswort), profileSecretKey(name), true);
}

void PelkoSettings::setPasswort(const QString &profile, const QString &passwort)
{
    writePassword(profileKey(profile, keyPasswort), profileSecretKey(profile), passwort);
}

QString PelkoSettings::server(const QString &profile) const
{
    return stringValue(profileKey(profileOrCurrent(profile), keyServer));
}

void PelkoSettings::setServer(const QString &profile, const QString &server)
{
    m_settings->setValue(profileKey(profile, keyServer), server);
}

QString PelkoSettings::tecDocWarenkorbFile(const QString &profile) const
{
    return stringValue(profileKey(profileOrCurrent(profile), keyTecDocWarenkorbFile));
}

void PelkoSettings::setTecDocWarenkorbFile(const QString &profile, const QString &path)
{
    m_settings->setValue(profileKey(profile, keyTecDocWarenkorbFile), path);
}

bool PelkoSettings::isProxy() const
{
    return boolValue(keyIsProxy, false);
}

void PelkoSettings::setIsProxy(bool isProxy)
{
    m_settings->setValue(keyIsProxy, isProxy);
}

QString PelkoSettings::proxyServer() const
{
    return stringValue(keyProxyServer);
}

void PelkoSettings::setProxyServer(const QString &server)
{
    m_settings->setValue(keyProxyServer, server);
}

int PelkoSettings::proxyPort() const
{
    // The port used when none is stored.
    return intValue(keyProxyPort, 1080);
}

void PelkoSettings::setProxyPort(int port)
{
    m_settings->setValue(keyProxyPort, port);
}

QString PelkoSettings::proxyUser() const
{
    return stringValue(keyProxyUser);
}

void PelkoSettings::setProxyUser(const QString &user)
{
    m_settings->setValue(keyProxyUser, user);
}

QString PelkoSettings::proxyPassword()
{
    // The proxy password uses one key, outside any profile, for both the settings and the secret
    // store, so all profiles share it.
    return readPassword(keyProxyPassword, keyProxyPassword, false);
}

void PelkoSettings::setProxyPassword(const QString &password)
{
    writePassword(keyProxyPassword, keyProxyPassword, password);
}

QString PelkoSettings::unreadablePasswortReason(const QString &profile) const
{
    // Filled by readPassword; empty when the last read succeeded or none was tried.
    return m_unreadableSecrets.value(profileSecretKey(profileOrCurrent(profile)));
}

QString PelkoSettings::unreadableProxyPasswordReason() const
{
    return m_unreadableSecrets.value(keyProxyPassword);
}

bool PelkoSettings::verkaufspreise() const
{
    // Shown by default when nothing, or no recognised value, is stored.
    return boolValue(keyVerkaufspreise, true);
}

void PelkoSettings::setVerkaufspreise(bool show)
{
    m_settings->setValue(keyVerkaufspreise, show);
}

bool PelkoSettings::bestaende() const
{
    return boolValue(keyBestaende, true);
}

void PelkoSettings::setBestaende(bool show)
{
    m_settings->setValue(keyBestaende, show);
}

bool PelkoSettings::lieferscheineInBestelltstatus() const
{
    return boolValue(keyLieferscheineInBestelltstatus, false);
}

void PelkoSettings::setLieferscheineInBestelltstatus(bool count)
{
    m_settings->setValue(keyLieferscheineInBestelltstatus, count);
}

bool PelkoSettings::bestellreiterTextVorschlag() const
{
    return boolValue(keyBestellreiterTextVorschlag, false);
}

void PelkoSettings::setBestellreiterTextVorschlag(bool offer)
{
    m_settings->setValue(keyBestellreiterTextVorschlag, offer);
}

QString PelkoSettings::sprache() const
{
    // Without a stored language, the system locale's name is used, such as "de_DE".
    const QVariant value = m_settings->value(keySprache);
    if (!value.isValid() || !value.canConvert<QString>())
        return QLocale::system().name();
    return value.toString();
}

void PelkoSettings::setSprache(const QString &language)
{
    m_settings->setValue(keySprache, language);
}

bool PelkoSettings::zusatzWaehrungAnzeigen() const
{
    return boolValue(keyZusatzWaehrungAnzeigen, false);
}

void PelkoSettings::setZusatzWaehrungAnzeigen(bool show)
{
    m_settings->setValue(keyZusatzWaehrungAnzeigen, show);
}

QString PelkoSettings::zusatzWaehrung() const
{
    const QVariant value = m_settings->value(keyZusatzWaehrung);
    // The currency code used when none is stored.
    if (!value.isValid() || !value.canConvert<QString>())
        return QStringLiteral("EUR");
    return value.toString();
}

double PelkoSettings::zusatzWaehrungsKurs() const
{
    bool ok = false;
    // A missing or non-numeric rate gives 0.0, and toExtraCurrency then yields 0.
    const double kurs = m_settings->value(keyZusatzWaehrungsKurs).toDouble(&ok);
    return ok ? kurs : 0.0;
}

void PelkoSettings::setZusatzWaehrung(const QString &code, double kurs)
{
    m_settings->setValue(keyZusatzWaehrung, code);
    m_settings->setValue(keyZusatzWaehrungsKurs, kurs);
}

Preis PelkoSettings::toExtraCurrency(const Preis &price) const
{
    // For example, a price of 10.00 at a rate of 1.5 becomes 15.00.
    return Preis(price.value() * zusatzWaehrungsKurs());
}

bool PelkoSettings::tavrinPelkoUpdate() const
{
    return boolValue(keyTavrinPelkoUpdate, false);
}

void PelkoSettings::setTavrinPelkoUpdate(bool handedOver)
{
    // Stored as text, and only when it changes, so repeated calls leave the store untouched.
    writeIfChanged(keyTavrinPelkoUpdate,
                   handedOver ? QStringLiteral("true") : QStringLiteral("false"));
}

bool PelkoSettings::hasWindowGeometry(const QString &className) const
{
    // Either a stored size or a stored position counts; appending className keeps the entries of
    // each window kind apart.
    return !stringValue(keyWindowSize + className).isEmpty() ||
           !stringValue(keyWindowPosition + className).isEmpty();
}

QSize PelkoSettings::windowSize(const QString &className) const
{
    int width = 0;
    int height = 0;
    // An invalid QSize(-1, -1) tells the caller that no usable size is stored.
    if (!splitPair(stringValue(keyWindowSize + className), &width, &height))
        return QSize(-1, -1);
    return QSize(width, height);
}

void PelkoSettings::setWindowSize(const QString &className, const QSize &size)
{
    writeIfChanged(keyWindowSize + className,
                   QStringLiteral("%1;%2").arg(size.width()).arg(size.height()));
}

QPoint PelkoSettings::windowPosition(const QString &className) const
{
    int x = 0;
    int y = 0;
    // Without a stored position the origin is returned; hasWindowGeometry() lets the caller tell
    // this apart from a stored "0;0".
    if (!splitPair(stringValue(keyWindowPosition + className), &x, &y))
        return QPoint(0, 0);
    return QPoint(x, y);
}

void PelkoSettings::setWindowPosition(const QString &className, const QPoint &position)
{
    writeIfChanged(keyWindowPosition + className,
                   QStringLiteral("%1;%2").arg(position.x()).arg(position.y()));
}

int PelkoSettings::letzteZustellgebuehr() const
{
    // -1 when nothing is stored or the value is not a number.
    return intValue(keyLetzeZustellgebuehr, -1);
}

void PelkoSettings::setLetzteZustellgebuehr(int id)
{
    m_settings->setValue(keyLetzeZustellgebuehr, id);
}

int PelkoSettings::letzterDruckertyp() const
{
    return intValue(keyLetzterDruckertyp, 0);
}

void PelkoSettings::setLetzterDruckertyp(int choice)
{
    m_settings->setValue(keyLetzterDruckertyp, choice);
}

QString PelkoSettings::printerChoiceText(int choice)
{
    // Any value other than 1 to 3, including the default 0 of letzterDruckertyp(), means not
    // printing.
    switch (choice) {
    case 1:
        return tr("Als PDF öffnen");
    case 2:
        return tr("Standarddrucker");
    case 3:
        return tr("Druckerauswahl");
    default:
        return tr("Nicht Drucken");
    }
}

QString PelkoSettings::csvImport(const QString &purpose) const
{
    return stringValue(keyCsvImport + QLatin1Char('/') + purpose);
}

void PelkoSettings::setCsvImport(const QString &purpose, const QString &configuration)
{
    m_settings->setValue(keyCsvImport + QLatin1Char('/') + purpose, configuration);
}

QStringList PelkoSettings::besteller() const
{
    // Stored as one list value, not as a numbered group like the remarks and text blocks.
    return m_settings->value(keyBestellerNamen).toStringList();
}

void PelkoSettings::addBesteller(const QString &name)
{
    QStringList list = besteller();
    if (!addToRecallList(list, name, bestellerLimit))
        return;
    m_settings->setValue(keyBestellerNamen, list);
}

QStringList PelkoSettings::bemerkungen() const
{
    return groupList(groupBemerkungen);
}

void PelkoSettings::addBemerkung(const QString &text)
{
    QStringList list = bemerkungen();
    // Nothing is written when the text is blank after simplifying.
    if (addToRecallList(list, text, bemerkungenLimit))
        writeGroupList(groupBemerkungen, list);
}

QStringList PelkoSettings::textbausteine() const
{
    return groupList(groupTextbausteine);
}

void PelkoSettings::addTextbaustein(const QString &text)
{
    QStringList list = textbausteine();
    if (addToRecallList(list, text, textbausteineLimit))
        writeGroupList(groupTextbausteine, list);
}

QString PelkoSettings::keychainService() const
{
    return m_keychainService;
}

void PelkoSettings::setKeychainService(const QString &service)
{
    m_keychainService = service;
    // Replacing the service replaces the store, and passwords of the old service are not carried
    // over. In-memory passwords and unreadable reasons stay.
    m_secrets = std::make_unique<KeychainSecretStore>(service);
}

void PelkoSettings::setSecretStore(std::unique_ptr<SecretStore> store)
{
    m_secrets = std::move(store);
}

void PelkoSettings::sync()
{
    m_settings->sync();
}

QString PelkoSettings::fileName() const
{
    return m_settings->fileName();
}

// Produces and also reverses the older profile-password form. Each character up to 0xff is XORed
// with the string's length plus its index, modulo 256; characters above 0xff become 0 first. Since
// the length does not change, applying it twice gives back the text. For "ab" (length 2), 'a'^2
// gives 'c' and 'b'^3 gives 'a', so the result is "ca", and "ca" turns back into "ab".
QString PelkoSettings::legacyScramble(const QString &text)
{
    const qsizetype n = text.size();
    QString result(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unicode = text.at(i).unicode();
        const unsigned code = unicode <= 0xff ? unicode : 0;
        result[i] = QChar(char16_t((code ^ unsigned(n + i)) % 256));
    }
    return result;
}

QString PelkoSettings::profileOrCurrent(const QString &profile) const
{
    // Only a null name means the current profile; an empty but non-null name is taken as a profile
    // called "".
    return profile.isNull() ? m_currentProfile : profile;
}

QString PelkoSettings::stringValue(const QString &key) const
{
    return m_settings->value(key).toString();
}

int PelkoSettings::intValue(const QString &key, int defaultValue) const
{
    bool ok = false;
    const int value = m_settings->value(key).toInt(&ok);
    // QVariant::toInt fails on a missing value and on non-numeric text, so both give defaultValue.
    return ok ? value : defaultValue;
}

bool PelkoSettings::boolValue(const QString &key, bool defaultValue) const
{
    const QVariant value = m_settings->value(key);
    // A stored bool is used as it is. Text is matched after trimming and lowering, so "TRUE" and "
    // 1 " are true, while "yes" gives defaultValue.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed().toLower();
    if (text == u"true" || text == u"1")
        return true;
    if (text == u"false" || text == u"0")
        return false;
    return defaultValue;
}

void PelkoSettings::writeIfChanged(const QString &key, const QString &text)
{
    // contains() is checked so that writing an empty text still creates a missing key instead of
    // matching the empty default value.
    if (m_settings->contains(key) && m_settings->value(key).toString() == text)
        return;
    m_settings->setValue(key, text);
}

QStringList PelkoSettings::groupList(const QString &group) const
{
    m_settings->beginGroup(group);
    QStringList keys = m_settings->childKeys();
    // The entries are written as keys "0", "1", ...; the store may list "10" before "2".
    std::stable_sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) {
        bool aNumber = false;
        bool bNumber = false;
        const int aValue = a.toInt(&aNumber);
        const int bValue = b.toInt(&bNumber);
        if (aNumber && bNumber)
            return aValue < bValue;
        return aNumber && !bNumber;
    });
    QStringList values;
    values.reserve(keys.size());
    for (const QString &key : std::as_const(keys))
        values.append(m_settings->value(key).toString());
    m_settings->endGroup();
    return values;
}

void PelkoSettings::writeGroupList(const QString &group, const QStringList &list)
{
    // The group is cleared first so that a shorter list leaves no old keys beyond its end.
    m_settings->remove(group);
    m_settings->beginGroup(group);
    for (qsizetype i = 0; i < list.size(); ++i)
        m_settings->setValue(QString::number(i), list.at(i));
    m_settings->endGroup();
}

bool PelkoSettings::addToRecallList(QStringList &list, const QString &text, int limit)
{
    // Whitespace is collapsed, so " a  b " and "a b" are one entry. With a limit of 5 and the list
    // [a, b, c, d, e], adding c gives [c, a, b, d, e], and adding f then gives [f, c, a, b, d].
    const QString entry = text.simplified();
    if (entry.isEmpty())
        return false;
    list.removeAll(entry);
    list.prepend(entry);
    while (list.size() > limit)
        list.removeLast();
    return true;
}

QString PelkoSettings::readPassword(const QString &settingsKey, const QString &secretKey,
                                    bool scrambled)
{
    // A password held in memory for this run wins over everything stored.
    const auto runOnly = m_runOnlySecrets.constFind(secretKey);
    if (runOnly != m_runOnlySecrets.constEnd())
        return runOnly.value();

    // Any reason left from an earlier read is dropped, so the entry reflects only this read.
    m_unreadableSecrets.remove(secretKey);
    // The marker says the password was moved into the secret store; the settings key itself is
    // then not consulted.
    if (stringValue(settingsKey + protectionSuffix) == protectionKeyring) {
        QString secret;
        QString errorText;
        switch (m_secrets->read(secretKey, &secret, &errorText)) {
        case SecretStore::Result::Found:
            return secret;
        case SecretStore::Result::NotFound:
            // The settings say it is there: a new or another keyring than the one it went to.
            m_unreadableSecrets.insert(secretKey, tr("Der Schlüsselbund des Systems enthält "
                                                     "keinen Eintrag dafür (etwa ein neuer "
                                                     "oder ein anderer Schlüsselbund)."));
            return QString();
        case SecretStore::Result::Failed:
            m_unreadableSecrets.insert(
                secretKey, errorText.isEmpty() ? tr("Der Schlüsselbund des Systems ist gesperrt "
                                                    "oder nicht erreichbar.")
                                               : errorText);
            return QString();
        }
        // Reached only for a result outside the three handled ones.
        return QString();
    }

    // With neither a marker nor an old value, no password is stored.
    if (!m_settings->contains(settingsKey))
        return QString();

    // An older form: move it into the secret store, and drop it from the settings once it
    // is there. If the secret store cannot be reached, it stays for a later run.
    const QString stored = stringValue(settingsKey);
    const QString clear = scrambled ? legacyScramble(stored) : stored;
    // An old empty value is simply removed, as there is nothing to move.
    if (clear.isEmpty()) {
        m_settings->remove(settingsKey);
        return clear;
    }
    // The marker is written before the old value is removed. If the run stops between the two, the
    // next read still finds the password in the store.
    if (m_secrets->write(secretKey, clear)) {
        m_settings->setValue(settingsKey + protectionSuffix, protectionKeyring);
        m_settings->remove(settingsKey);
    }
    return clear;
}

void PelkoSettings::writePassword(const QString &settingsKey, const QString &secretKey,
                                  const QString &password)
{
    // Any in-memory copy and any stale reason are dropped first, since this write decides anew
    // where the password lives.
    m_runOnlySecrets.remove(secretKey);
    m_unreadableSecrets.remove(secretKey);
    // An empty password is deleted everywhere: from the secret store, with its marker, and as an
    // old settings value.
    if (password.isEmpty()) {
        m_secrets->remove(secretKey);
        m_settings->remove(settingsKey + protectionSuffix);
        m_settings->remove(settingsKey);
        return;
    }
    if (m_secrets->write(secretKey, password)) {
        m_settings->setValue(settingsKey + protectionSuffix, protectionKeyring);
        m_settings->remove(settingsKey);
        return;
    }
    // No secret store: the password lives for this run only; an older protected value must
    // not come back at the next start either.
    m_secrets->remove(secretKey);
    m_settings->remove(settingsKey + protectionSuffix);
    m_settings->remove(settingsKey);
    m_runOnlySecrets.insert(secretKey, password);
    warnUnprotected();
}

void PelkoSettings::warnUnprotected()
{
    // passwordUnprotected is emitted at most once per settings instance, however many passwords
    // fail to reach the store.
    if (m_warnedUnprotected)
        return;
    m_warnedUnprotected = true;
    emit passwordUnprotected();
}
