#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The connection profiles (server, customer number, password, TecDoc cart file) and the HTTP
// proxy shared by all of them. Every edit stays in the dialog until "OK" has checked all
// profiles; only then is the settings store rewritten, and the profile selected in the list
// becomes the current one. Cancelling leaves the store untouched.
class DlgPelkoEinstellungen final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DlgPelkoEinstellungen)

public:
    enum class PasswordField { Profile, Proxy };

    explicit DlgPelkoEinstellungen(QWidget *parent = nullptr);
    ~DlgPelkoEinstellungen() override;

    // Puts the focus into the password field of the selected profile or of the proxy, for a
    // password the user has to type again.
    void focusPasswordField(PasswordField field);

public slots:
    // Checks every profile (the first failure is reported and its field gets the focus),
    // then writes the proxy and all profiles and accepts.
    void slotOK();
    // Chooses the TecDoc cart file.
    void slotSuchen();
    // Appends a profile with the name, or with "Neues Profil N" for a null name.
    void slotNeu(const QString &name);
    void slotNeu();
    void slotLoeschen();
    // Loads the selected profile into the fields.
    void slotRefreshProfil();
    // Copies the fields back into the selected profile.
    void slotProfilChanged(const QString &text);

private:
    void buildLayout();
    int selectedRow() const;
    // Whether the row keeps the stored password that could not be read.
    bool keepsUnreadablePassword(int row) const;
    // Reports a failed check and puts the focus into the field.
    void refuse(const QString &message, QLineEdit *field);

    // One entry per row of the list, in row order. A customer number is kept wider than the
    // store's integer so that a number too large for it can be refused rather than cut.
    QStringList names;
    QList<qint64> kundennummern;
    QStringList passwords;
    QStringList servers;
    QStringList tecdocFiles;
    // The stored name of a profile whose password is in the keyring but could not be read;
    // empty for the others. Such a row keeps its stored password while its name stays and
    // its password field is left empty.
    QStringList unreadablePasswords;
    bool m_proxyPasswordUnreadable = false;

    bool m_tracking = false;

    QListWidget *m_list = nullptr;
    QPushButton *m_neu = nullptr;
    QPushButton *m_loeschen = nullptr;
    QGroupBox *m_profil = nullptr;
    QLineEdit *m_profilname = nullptr;
    QLineEdit *m_server = nullptr;
    QLineEdit *m_kundennummer = nullptr;
    QLineEdit *m_passwort = nullptr;
    QLineEdit *m_tecdoc = nullptr;
    QPushButton *m_suchen = nullptr;
    QGroupBox *m_proxy = nullptr;
    QLineEdit *m_proxyServer = nullptr;
    QLineEdit *m_proxyPort = nullptr;
    QLineEdit *m_proxyBenutzer = nullptr;
    QLineEdit *m_proxyPasswort = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_abbrechen = nullptr;
};
