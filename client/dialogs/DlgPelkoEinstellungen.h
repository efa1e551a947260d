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
    explicit DlgPelkoEinstellungen(QWidget *parent = nullptr);
    ~DlgPelkoEinstellungen() override;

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
    // Reports a failed check and puts the focus into the field.
    void refuse(const QString &message, QLineEdit *field);

    // One entry per row of the list, in row order.
    QStringList names;
    QList<int> kundennummern;
    QStringList passwords;
    QStringList servers;
    QStringList tecdocFiles;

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
