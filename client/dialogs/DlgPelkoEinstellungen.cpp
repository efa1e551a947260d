/*
 * Edits the connection profiles and the shared proxy in parallel lists that hold one entry per row
 * of the list widget, loaded from the settings store when the dialog is built. Edits in the
 * profile fields go through slotProfilChanged into the entry of the selected row, and
 * slotRefreshProfil copies an entry back into the fields with m_tracking off so that filling them
 * writes nothing back. slotNeu and slotLoeschen add or remove an entry in every list at once,
 * which keeps the lists aligned with the rows. slotOK checks every row in turn and only then
 * rewrites the proxy and all profiles in the store.
 */
#include "DlgPelkoEinstellungen.h"

#include "InfoBox.h"
#include "PelkoSettings.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <limits>

namespace {

// Puts the caption in column 0 and the edit in column 1 of the row; making the edit the label's
// buddy lets the caption's mnemonic move the focus to the edit.
QLineEdit *addField(QGridLayout *grid, QWidget *parent, int row, const char *objectName,
                    const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

// Shown in an empty password field whose stored password could not be read, so the empty field
// does not look like a missing password.
QString unreadablePlaceholder()
{
    return DlgPelkoEinstellungen::tr("gespeichert, aber nicht lesbar");
}

} // namespace

DlgPelkoEinstellungen::DlgPelkoEinstellungen(QWidget *parent)
    : QDialog(parent)
{
    // Must come first: the loading below fills m_list and the fields that buildLayout creates.
    buildLayout();

    PelkoSettings *settings = PelkoSettings::instance();
    const QStringList profiles = settings->profileNames();
    for (const QString &name : profiles) {
        m_list->addItem(name);
        // No slot is connected yet, so selecting the row here only marks it; slotRefreshProfil at
        // the end loads it into the fields.
        if (name == settings->currentProfile())
            m_list->setCurrentRow(m_list->count() - 1);
        names.append(name);
        kundennummern.append(settings->kundennummer(name));
        passwords.append(settings->passwort(name));
        servers.append(settings->server(name));
        tecdocFiles.append(QDir::toNativeSeparators(settings->tecDocWarenkorbFile(name)));
        // The profile's own name marks an unreadable password and a null string marks a readable
        // one; keepsUnreadablePassword later compares the name to tell whether the row was
        // renamed.
        unreadablePasswords.append(settings->unreadablePasswortReason(name).isEmpty() ? QString()
                                                                                      : name);
    }
    // If no current profile is stored, the first row is chosen; a stored name that matches no
    // profile leaves no row selected.
    if (settings->currentProfile().isEmpty() && m_list->count() > 0)
        m_list->setCurrentRow(0);
    // With no profiles at all, one named "Standardprofil" is created and selected by slotNeu, and
    // the focus goes to its server field.
    if (m_list->count() == 0) {
        slotNeu(tr("Standardprofil"));
        m_server->setFocus();
    }

    m_proxy->setChecked(settings->isProxy());
    m_proxyServer->setText(settings->proxyServer());
    m_proxyPort->setText(QString::number(settings->proxyPort()));
    m_proxyBenutzer->setText(settings->proxyUser());
    m_proxyPasswort->setText(settings->proxyPassword());
    // Kept so that slotOK does not overwrite the unreadable stored proxy password when the field
    // is left empty.
    m_proxyPasswordUnreadable = !settings->unreadableProxyPasswordReason().isEmpty();
    if (m_proxyPasswordUnreadable)
        m_proxyPasswort->setPlaceholderText(unreadablePlaceholder());

    connect(m_suchen, &QPushButton::clicked, this, &DlgPelkoEinstellungen::slotSuchen);
    connect(m_ok, &QPushButton::clicked, this, &DlgPelkoEinstellungen::slotOK);
    connect(m_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_neu, &QPushButton::clicked, this, qOverload<>(&DlgPelkoEinstellungen::slotNeu));
    connect(m_loeschen, &QPushButton::clicked, this, &DlgPelkoEinstellungen::slotLoeschen);
    connect(m_list, &QListWidget::currentRowChanged, this,
            &DlgPelkoEinstellungen::slotRefreshProfil);
    // Activating an item, for example by double-click, acts like pressing "OK".
    connect(m_list, &QListWidget::itemActivated, m_ok, &QPushButton::click);
    // Connected only after loading, so the rows are filled before any edit can write into them.
    for (QLineEdit *field : {m_profilname, m_server, m_kundennummer, m_passwort, m_tecdoc})
        connect(field, &QLineEdit::textChanged, this, &DlgPelkoEinstellungen::slotProfilChanged);
    // Tracking is switched on before the first refresh; slotRefreshProfil switches it off while
    // filling the fields and back on afterwards.
    m_tracking = true;
    slotRefreshProfil();
}

DlgPelkoEinstellungen::~DlgPelkoEinstellungen() = default;

void DlgPelkoEinstellungen::buildLayout()
{
    setWindowTitle(tr("Einstellungen"));
    resize(705, 497);
    auto *main = new QVBoxLayout(this);

    auto *hinweis = new QLabel(
        tr("Hier können mehrere unterschiedliche Verbindungen zu Tavrin-Servern eingestellt "
           "werden. Das in der linken Liste selektierte Profil wird nach dem Verlassen des "
           "Dialogs verwendet."),
        this);
    hinweis->setObjectName(QStringLiteral("label_6"));
    hinweis->setWordWrap(true);
    main->addWidget(hinweis);

    auto *columns = new QHBoxLayout;
    main->addLayout(columns, 1);

    auto *profile = new QGroupBox(tr("Profile"), this);
    profile->setObjectName(QStringLiteral("groupBox"));
    auto *profileLayout = new QVBoxLayout(profile);
    m_list = new QListWidget(profile);
    m_list->setObjectName(QStringLiteral("ListWidget"));
    profileLayout->addWidget(m_list, 1);
    auto *listButtons = new QHBoxLayout;
    m_neu = new QPushButton(tr("&Neu"), profile);
    m_neu->setObjectName(QStringLiteral("But_neu"));
    m_neu->setAutoDefault(false);
    m_loeschen = new QPushButton(tr("&Löschen"), profile);
    m_loeschen->setObjectName(QStringLiteral("But_loeschen"));
    m_loeschen->setAutoDefault(false);
    listButtons->addWidget(m_neu);
    listButtons->addWidget(m_loeschen);
    listButtons->addStretch(1);
    profileLayout->addLayout(listButtons);
    columns->addWidget(profile, 2);

    auto *right = new QVBoxLayout;
    columns->addLayout(right, 3);

    m_profil = new QGroupBox(tr("Profileinstellungen"), this);
    m_profil->setObjectName(QStringLiteral("Group_profil"));
    auto *profilGrid = new QGridLayout(m_profil);
    m_profilname = addField(profilGrid, m_profil, 0, "Lineed_profilname", tr("&Profilname:"));
    m_server = addField(profilGrid, m_profil, 1, "Lineed_server", tr("Ser&ver:"));
    m_kundennummer = addField(profilGrid, m_profil, 2, "Lineed_kundennummer", tr("&Kundennummer:"));
    // The validator matches the whole text, so only digits are accepted; an empty text is also
    // accepted and is refused later by slotOK.
    m_kundennummer->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[0-9]*")), m_kundennummer));
    m_passwort = addField(profilGrid, m_profil, 3, "Lineed_passwort", tr("Pass&wort:"));
    m_passwort->setEchoMode(QLineEdit::Password);
    m_tecdoc =
        addField(profilGrid, m_profil, 4, "Lineed_tecdoc_warenkorb", tr("&TecDoc-Warenkorb:"));
    m_suchen = new QPushButton(tr("&Suchen..."), m_profil);
    m_suchen->setObjectName(QStringLiteral("But_suchen"));
    m_suchen->setAutoDefault(false);
    profilGrid->addWidget(m_suchen, 4, 2);
    profilGrid->setColumnStretch(1, 1);
    right->addWidget(m_profil);

    m_proxy = new QGroupBox(tr("Internetverbindung über Proxyserver"), this);
    m_proxy->setObjectName(QStringLiteral("GroupBox_proxy"));
    m_proxy->setCheckable(true);
    m_proxy->setChecked(false);
    auto *proxyGrid = new QGridLayout(m_proxy);
    m_proxyServer = addField(proxyGrid, m_proxy, 0, "Lineed_proxy_server", tr("Server:"));
    m_proxyPort = addField(proxyGrid, m_proxy, 1, "Lineed_proxy_port", tr("Proxy-Port:"));
    m_proxyBenutzer = addField(proxyGrid, m_proxy, 2, "Lineed_proxy_benutzer", tr("Benutzer:"));
    m_proxyPasswort = addField(proxyGrid, m_proxy, 3, "Lineed_proxy_passwort", tr("Passwort:"));
    m_proxyPasswort->setEchoMode(QLineEdit::Password);
    right->addWidget(m_proxy);
    right->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(tr("&OK"), this);
    m_ok->setObjectName(QStringLiteral("But_ok"));
    m_ok->setDefault(true);
    m_abbrechen = new QPushButton(tr("&Abbrechen"), this);
    m_abbrechen->setObjectName(QStringLiteral("But_abbrechen"));
    m_abbrechen->setAutoDefault(false);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_abbrechen);
    main->addLayout(buttons);
}

// Returns -1 when no row is selected or when the row lies outside the parallel lists, so callers
// can index the lists once the row is 0 or more.
int DlgPelkoEinstellungen::selectedRow() const
{
    const int row = m_list->currentRow();
    return row >= 0 && row < names.size() ? row : -1;
}

// True only for a row loaded with an unreadable password that still has its stored name and an
// empty password. For example, a row "A" renamed to "B" no longer matches the stored "A" and needs
// a new password.
bool DlgPelkoEinstellungen::keepsUnreadablePassword(int row) const
{
    const QString &stored = unreadablePasswords.at(row);
    return !stored.isEmpty() && names.at(row) == stored && passwords.at(row).isEmpty();
}

void DlgPelkoEinstellungen::focusPasswordField(PasswordField field)
{
    // The proxy group is checked first because its fields are disabled while it is unchecked and
    // could not take the focus.
    if (field == PasswordField::Proxy) {
        m_proxy->setChecked(true);
        m_proxyPasswort->setFocus();
    } else if (selectedRow() >= 0) {
        m_passwort->setFocus();
    }
}

void DlgPelkoEinstellungen::slotRefreshProfil()
{
    // Without this, each setText below would fire slotProfilChanged and write fields that are not
    // yet loaded, which still hold the previous row's text, into this row.
    m_tracking = false;
    const int row = selectedRow();
    if (row < 0) {
        m_profil->setEnabled(false);
        for (QLineEdit *field : {m_profilname, m_server, m_kundennummer, m_passwort, m_tecdoc})
            field->clear();
    } else {
        m_profil->setEnabled(true);
        m_profilname->setText(names.at(row));
        m_server->setText(servers.at(row));
        const qint64 kundennummer = kundennummern.at(row);
        // The value -1 from slotNeu and the value 0 from an empty field both show as an empty
        // field.
        m_kundennummer->setText(kundennummer < 1 ? QString() : QString::number(kundennummer));
        m_passwort->setText(passwords.at(row));
        m_passwort->setPlaceholderText(
            unreadablePasswords.at(row).isEmpty() ? QString() : unreadablePlaceholder());
        m_tecdoc->setText(tecdocFiles.at(row));
    }
    m_tracking = true;
}

void DlgPelkoEinstellungen::slotProfilChanged(const QString &text)
{
    Q_UNUSED(text);
    const int row = selectedRow();
    if (!m_tracking || row < 0)
        return;
    // The trimmed name is also written to the list item, so the list shows the name as it will be
    // checked and stored.
    names[row] = m_profilname->text().trimmed();
    m_list->item(row)->setText(names.at(row));
    // Digits only; a number beyond even the wide integer is kept as its largest value, which
    // the check of "OK" refuses as well.
    bool ok = false;
    const QString kundennummer = m_kundennummer->text();
    const qint64 number = kundennummer.toLongLong(&ok, 10);
    if (ok)
        kundennummern[row] = number;
    else
        kundennummern[row] = kundennummer.isEmpty() ? 0 : std::numeric_limits<qint64>::max();
    passwords[row] = m_passwort->text();
    servers[row] = m_server->text().trimmed();
    tecdocFiles[row] = m_tecdoc->text().trimmed();
}

void DlgPelkoEinstellungen::slotNeu()
{
    slotNeu(QString());
}

void DlgPelkoEinstellungen::slotNeu(const QString &name)
{
    // Only a null name means the button was pressed; an empty but non-null name is used as it is.
    // For example, with two rows the new one is called "Neues Profil 2".
    QString profileName = name;
    if (profileName.isNull()) {
        profileName = tr("Neues Profil");
        if (m_list->count() > 0)
            profileName += QLatin1Char(' ') + QString::number(m_list->count());
    }
    m_list->addItem(profileName);
    names.append(profileName);
    // -1 marks a new profile that has no customer number yet; slotRefreshProfil shows it as an
    // empty field.
    kundennummern.append(-1);
    passwords.append(QString());
    servers.append(QString());
    tecdocFiles.append(QString());
    unreadablePasswords.append(QString());
    // Selecting the new row emits currentRowChanged, and slotRefreshProfil then loads the empty
    // entry into the fields.
    m_list->setCurrentRow(m_list->count() - 1);
}

void DlgPelkoEinstellungen::slotLoeschen()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // The lists are shortened first and the item is removed with signals blocked, so no slot runs
    // while the lists and rows are out of step; slotRefreshProfil then loads the row the list now
    // selects.
    names.removeAt(row);
    kundennummern.removeAt(row);
    passwords.removeAt(row);
    servers.removeAt(row);
    tecdocFiles.removeAt(row);
    unreadablePasswords.removeAt(row);
    {
        const QSignalBlocker blocker(m_list);
        delete m_list->takeItem(row);
    }
    slotRefreshProfil();
}

void DlgPelkoEinstellungen::slotSuchen()
{
    const QFileInfo current(m_tecdoc->text());
    QString folder = QDir::rootPath();
    // The dialog opens in the folder of the current file if that file exists, and in the root
    // folder otherwise.
    if (!m_tecdoc->text().isEmpty() && current.exists() && current.dir().exists())
        folder = current.absolutePath();
    const QString file = QFileDialog::getOpenFileName(this, tr("Warenkorbdatei wählen"), folder,
                                                      QStringLiteral("*.TXT"));
    if (!file.isEmpty())
        m_tecdoc->setText(QDir::toNativeSeparators(file));
}

void DlgPelkoEinstellungen::refuse(const QString &message, QLineEdit *field)
{
    InfoBox::critical(message);
    field->setFocus();
}

void DlgPelkoEinstellungen::slotOK()
{
    // Taken before the loop, because the loop moves the selection through every row.
    const int remembered = selectedRow();
    for (int i = 0; i < names.size(); ++i) {
        // Selecting the row loads it into the fields, so the field checks below read this row; a
        // refusal leaves the failing row shown with the focus in the field concerned.
        m_list->setCurrentRow(i);
        if (names.at(i).isEmpty()) {
            refuse(tr("Es muss ein Name für das Profil eingetragen werden."), m_profilname);
            return;
        }
        // The settings store keeps a profile in a group of its name, which "/" and "\" would
        // split into groups.
        if (names.at(i).contains(u'/') || names.at(i).contains(u'\\')) {
            refuse(tr("Ein Profilname darf die Zeichen \"/\" und \"\\\" nicht enthalten."),
                   m_profilname);
            return;
        }
        for (int j = 0; j < i; ++j) {
            if (names.at(j) == names.at(i)) {
                refuse(tr("Es können keine identischen Namen für die Profile verwendet werden."),
                       m_profilname);
                return;
            }
            // A store that ignores case (the Windows registry) would take both for one.
            if (names.at(j).compare(names.at(i), Qt::CaseInsensitive) == 0) {
                refuse(tr("Es können keine Namen für die Profile verwendet werden, die sich "
                          "nur in der Groß- und Kleinschreibung unterscheiden."),
                       m_profilname);
                return;
            }
        }
        if (m_server->text().trimmed().isEmpty()) {
            refuse(tr("Es muss ein Hostname oder eine IP-Adresse für den Server eingetragen "
                      "werden."),
                   m_server);
            return;
        }
        if (m_kundennummer->text().isEmpty()) {
            refuse(tr("Leere Kundennummern sind für die Zugangsdaten nicht erlaubt."),
                   m_kundennummer);
            return;
        }
        // The store takes an int. For example, 3000000000 is larger than 2147483647 and is refused
        // here rather than cut.
        if (kundennummern.at(i) > std::numeric_limits<int>::max()) {
            refuse(tr("Die Kundennummer ist zu groß; sie darf höchstens %1 lauten.")
                       .arg(std::numeric_limits<int>::max()),
                   m_kundennummer);
            return;
        }
        for (int j = 0; j < i; ++j) {
            // The same customer number is allowed on different servers; only the pair of server
            // and number must be unique, compared on the trimmed server texts.
            if (servers.at(j) == servers.at(i) && kundennummern.at(j) == kundennummern.at(i)) {
                refuse(tr("Es können keine identischen Kundennummern für zwei unterschiedliche "
                          "Profile eingetragen werden, die auf den selben Server zugreifen."),
                       m_kundennummer);
                return;
            }
        }
        // An empty password passes only for a row that keeps its stored, unreadable password.
        if (m_passwort->text().isEmpty() && !keepsUnreadablePassword(i)) {
            refuse(tr("Leere Passwörter sind für die Zugangsdaten nicht erlaubt."), m_passwort);
            return;
        }
    }

    PelkoSettings *settings = PelkoSettings::instance();
    settings->setIsProxy(m_proxy->isChecked());
    settings->setProxyServer(m_proxyServer->text());
    // A port text that is not a number becomes 0.
    settings->setProxyPort(m_proxyPort->text().toInt(nullptr, 10));
    settings->setProxyUser(m_proxyBenutzer->text());
    // A stored proxy password that could not be read stays while its field is left empty.
    if (!m_proxyPasswordUnreadable || !m_proxyPasswort->text().isEmpty())
        settings->setProxyPassword(m_proxyPasswort->text());

    // Rows that keep an unreadable stored password are passed to removeAllProfiles by name, and
    // setPasswort is skipped for them below.
    QStringList keep;
    for (int i = 0; i < names.size(); ++i) {
        if (keepsUnreadablePassword(i))
            keep.append(names.at(i));
    }
    settings->removeAllProfiles(keep);
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        // The checks above limit the number to 0 through the int maximum, so the cast cannot cut
        // it.
        settings->setKundennummer(name, int(kundennummern.at(i)));
        if (!keepsUnreadablePassword(i))
            settings->setPasswort(name, passwords.at(i));
        settings->setServer(name, servers.at(i));
        // Turns the native separators shown in the field back into "/", the reverse of the loading
        // in the constructor.
        settings->setTecDocWarenkorbFile(name, QDir::fromNativeSeparators(tecdocFiles.at(i)));
    }
    // The selected row's name as edited becomes the current profile, or an empty name when no row
    // was selected.
    settings->setCurrentProfile(remembered >= 0 ? names.at(remembered) : QString());
    accept();
}
