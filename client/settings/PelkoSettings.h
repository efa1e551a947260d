#pragma once

#include "ServerConnection.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class Preis;
class QSettings;
class SecretStore;
class TavrinConfig;

// The client's settings on this workstation: connection profiles, proxy, behaviour switches,
// extra currency, window geometry, the last choices of the order dialog and the recall lists.
// Every value is read from and written to the platform store at the moment of the call; only
// the current profile name and the configuration of the current log-on are run-time state.
// Passwords are kept in the platform's secret store (keyring), never in the settings file.
class PelkoSettings final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PelkoSettings)

public:
    // The one store of the process, created on first use (a QCoreApplication must exist).
    static PelkoSettings *instance();

    ~PelkoSettings() override;

    // Run-time state.
    QString currentProfile() const;
    void setCurrentProfile(const QString &name);
    const TavrinConfig &config() const;
    // Takes over the configuration of a log-on and the rate of the extra currency from it.
    void applyConfig(const TavrinConfig &config);

    // Connection profiles: subgroups of "Profiles". A null profile name means currentProfile().
    // profileNames() and profileCount() make the only profile the current one.
    QStringList profileNames();
    int profileCount();
    QStringList profilesWithServer(const QString &server);
    QStringList profilesWithCurrentServer();
    // Removes every profile together with its stored password; the profiles named in
    // keepPasswords keep theirs in the keyring (one that could not be read now, kept for a
    // later run), to be filled in again under the same names.
    void removeAllProfiles(const QStringList &keepPasswords = {});

    // Server, customer number, password and proxy of a profile, read in one go (the passwords
    // from the keyring).
    ServerConnection connection(const QString &profile = QString());

    int kundennummer(const QString &profile = QString()) const;
    void setKundennummer(const QString &profile, int kundennummer);
    QString passwort(const QString &profile = QString());
    void setPasswort(const QString &profile, const QString &passwort);
    QString server(const QString &profile = QString()) const;
    void setServer(const QString &profile, const QString &server);
    QString tecDocWarenkorbFile(const QString &profile = QString()) const;
    void setTecDocWarenkorbFile(const QString &profile, const QString &path);

    // Proxy.
    bool isProxy() const;
    void setIsProxy(bool isProxy);
    QString proxyServer() const;
    void setProxyServer(const QString &server);
    int proxyPort() const;
    void setProxyPort(int port);
    QString proxyUser() const;
    void setProxyUser(const QString &user);
    QString proxyPassword();
    void setProxyPassword(const QString &password);

    // Why a stored password could not be read from the keyring (locked, unreachable, or a
    // keyring without the entry) at its last reading; empty when it was read or none is
    // stored. The getters above give an empty password in that case.
    QString unreadablePasswortReason(const QString &profile = QString()) const;
    QString unreadableProxyPasswordReason() const;

    // Behaviour.
    bool verkaufspreise() const;
    void setVerkaufspreise(bool show);
    bool bestaende() const;
    void setBestaende(bool show);
    bool lieferscheineInBestelltstatus() const;
    void setLieferscheineInBestelltstatus(bool count);
    bool bestellreiterTextVorschlag() const;
    void setBestellreiterTextVorschlag(bool offer);
    QString sprache() const;
    void setSprache(const QString &language);

    // Extra currency: code and rate are always written together.
    bool zusatzWaehrungAnzeigen() const;
    void setZusatzWaehrungAnzeigen(bool show);
    QString zusatzWaehrung() const;
    double zusatzWaehrungsKurs() const;
    void setZusatzWaehrung(const QString &code, double kurs);
    // The price times the rate of the extra currency.
    Preis toExtraCurrency(const Preis &price) const;

    // Hand-over flag read by the installer.
    bool tavrinPelkoUpdate() const;
    void setTavrinPelkoUpdate(bool handedOver);

    // Window geometry per window class. An unreadable size is (-1, -1), a position (0, 0).
    bool hasWindowGeometry(const QString &className) const;
    QSize windowSize(const QString &className) const;
    void setWindowSize(const QString &className, const QSize &size);
    QPoint windowPosition(const QString &className) const;
    void setWindowPosition(const QString &className, const QPoint &position);

    // Last choices of the order dialog.
    int letzteZustellgebuehr() const;
    void setLetzteZustellgebuehr(int id);
    int letzterDruckertyp() const;
    void setLetzterDruckertyp(int choice);
    // "Nicht Drucken", "Als PDF öffnen", "Standarddrucker", "Druckerauswahl" (translated).
    static QString printerChoiceText(int choice);

    // Saved CSV import configuration (XML text) for a purpose such as "Artikelanfrage".
    QString csvImport(const QString &purpose) const;
    void setCsvImport(const QString &purpose, const QString &configuration);

    // Recall lists, newest first.
    QStringList besteller() const;
    void addBesteller(const QString &name);
    QStringList bemerkungen() const;
    void addBemerkung(const QString &text);
    QStringList textbausteine() const;
    void addTextbaustein(const QString &text);

    // The secret store that keeps passwords; the keyring under the service "TavrinPelko"
    // unless a test points it elsewhere.
    QString keychainService() const;
    void setKeychainService(const QString &service);
    void setSecretStore(std::unique_ptr<SecretStore> store);

    // Writes pending changes to the platform store; the path of its file, if it has one.
    void sync();
    QString fileName() const;

    // The reversible scramble of older settings: character i of a text of length n becomes
    // (Latin-1 code XOR (n + i)) modulo 256; a character outside Latin-1 counts as 0.
    static QString legacyScramble(const QString &text);

signals:
    // A password could not be put into the secret store and is kept for this run only
    // (emitted once per run; the user interface warns).
    void passwordUnprotected();

private:
    PelkoSettings();

    QString profileOrCurrent(const QString &profile) const;
    QString stringValue(const QString &key) const;
    int intValue(const QString &key, int defaultValue) const;
    bool boolValue(const QString &key, bool defaultValue) const;
    // Writes the text unless the store holds it already: every write rewrites the whole file,
    // and the values written at each start are mostly those of the last run.
    void writeIfChanged(const QString &key, const QString &text);
    QStringList groupList(const QString &group) const;
    void writeGroupList(const QString &group, const QStringList &list);
    static bool addToRecallList(QStringList &list, const QString &text, int limit);

    QString readPassword(const QString &settingsKey, const QString &secretKey, bool scrambled);
    void writePassword(const QString &settingsKey, const QString &secretKey,
                       const QString &password);
    void warnUnprotected();

    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<SecretStore> m_secrets;
    QString m_keychainService;
    QString m_currentProfile;
    std::unique_ptr<TavrinConfig> m_config;
    QHash<QString, QString> m_runOnlySecrets;
    // Secret key → why its stored password could not be read at the last attempt.
    QHash<QString, QString> m_unreadableSecrets;
    bool m_warnedUnprotected = false;
};
