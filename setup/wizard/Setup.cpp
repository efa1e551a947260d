/*
 * Runs the setup as a QWizard whose role follows from its own file name. The setup file builds the
 * install pages. An uninstaller outside the temporary folder copies its folder into a new
 * temporary folder, starts that copy and does nothing more; inside the temporary folder it builds
 * the removal page. The wizard also serves as the SetupFeedback of its SetupSteps, forwarding
 * progress to the work page and errors and questions to InfoBox. nextId routes through the
 * agreement and folder pages of the products on the medium. Reaching the work page starts the work
 * through currentIdChanged, and m_working blocks cancelling and closing until it ends.
 */
#include "Setup.h"

#include "InfoBox.h"
#include "ProgramRunner.h"
#include "SetupSteps.h"
#include "WidWizDirectory.h"
#include "WidWizInstall.h"
#include "WidWizLizenz.h"
#include "WidWizUninstall.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

namespace {

// The Product declaration order gives Erp 0, Database 1 and Client 2, used as the index into
// m_present and as a page offset.
int index(Product product)
{
    return static_cast<int>(product);
}

// True when folder lies inside outer.
bool isInside(const QString &folder, const QString &outer)
{
    // Example: outer "C:/Temp" gives prefix "C:/Temp/". "c:/temp/Orvanta-ab12/Kalvus" is inside
    // (case is ignored), but "C:/Temp" itself and "C:/Temporary" are not. A root such as "C:/"
    // already ends in a slash.
    const QString clean = QDir::cleanPath(outer);
    if (clean.isEmpty())
        return false;
    const QString prefix = clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/');
    return QDir::cleanPath(folder).startsWith(prefix, Qt::CaseInsensitive);
}

} // namespace

Setup::Setup(QWidget *parent)
    : Setup(SetupEnvironment::forThisProgram(), parent)
{
}

// m_steps is created before the role setup because setUpInstall reads the stored folders through
// it.
Setup::Setup(const SetupEnvironment &environment, QWidget *parent)
    : QWizard(parent)
    , m_environment(environment)
    , m_programFolder(QFileInfo(environment.programFile).absolutePath())
{
    setWizardStyle(QWizard::ModernStyle);
    // Room for the agreement texts and long folder names.
    setMinimumSize(640, 480);
    // The shortcut scripts and the agreement files are found beside the program.
    QDir::setCurrent(m_programFolder);
    setOption(QWizard::NoBackButtonOnLastPage);
    setOption(QWizard::NoCancelButtonOnLastPage);
    setButtonText(QWizard::BackButton, QStringLiteral("< ") + tr("&Zurück"));
    setButtonText(QWizard::NextButton, tr("&Weiter") + QStringLiteral(" >"));
    setButtonText(QWizard::CancelButton, tr("&Abbrechen"));
    setButtonText(QWizard::FinishButton, tr("&Beenden"));
    m_steps = std::make_unique<SetupSteps>(m_environment, m_programFolder, *this);
    connect(this, &QWizard::currentIdChanged, this, &Setup::slotCurrentChanged);

    const QString fileName = QFileInfo(environment.programFile).fileName();
    if (fileName == SetupProduct::setupFileName()) {
        m_role = Role::Install;
        setUpInstall();
    } else if (fileName == SetupProduct::uninstallFileName()) {
        // Running from inside the temporary folder means this is the copy that relaunch started.
        if (isInside(m_programFolder, m_environment.tempFolder)) {
            m_role = Role::Removal;
            setUpRemoval();
        } else {
            m_role = Role::Relaunch;
            relaunch();
        }
    }
}

Setup::~Setup() = default;

bool Setup::isPresent(Product product) const
{
    return m_present[index(product)];
}

// Each product's pages lie two ids apart. Example: Database (1) gives ErpLizenzPage + 2, and its
// folder page is ErpDirectoryPage + 2.
int Setup::lizenzId(Product product)
{
    return ErpLizenzPage + 2 * index(product);
}

int Setup::directoryId(Product product)
{
    return ErpDirectoryPage + 2 * index(product);
}

// qobject_cast gives null when no page of that type has the id.
WidWizLizenz *Setup::lizenzPage(Product product) const
{
    return qobject_cast<WidWizLizenz *>(page(lizenzId(product)));
}

WidWizDirectory *Setup::directoryPage(Product product) const
{
    return qobject_cast<WidWizDirectory *>(page(directoryId(product)));
}

WidWizWorkPage *Setup::workPage() const
{
    return qobject_cast<WidWizWorkPage *>(
        page(m_role == Role::Removal ? UninstallPage : InstallPage));
}

// The first product present, in the order ERP, database, client, sets title, image and greeting.
// With none present, the title is empty and neither greeting nor image is set.
void Setup::setUpIntro(WidWizIntro::Mode mode)
{
    auto *intro = new WidWizIntro(mode, this);
    const bool install = mode == WidWizIntro::Mode::Install;
    QString title;
    QString image;
    QString name;
    if (isPresent(Product::Erp)) {
        title = install ? tr("Installation von Kalvus") : tr("Deinstallation von Kalvus");
        image = SetupProduct::info(Product::Erp).sideImage;
        name = SetupProduct::info(Product::Erp).displayName;
    } else if (isPresent(Product::Database)) {
        title = install ? tr("Installation von MySQL für Kalvus")
                        : tr("Deinstallation von MySQL für Kalvus");
        image = SetupProduct::info(Product::Database).sideImage;
        name = SetupProduct::info(Product::Database).displayName;
    } else if (isPresent(Product::Client)) {
        title =
            install ? tr("Installation von Tavrin pelko") : tr("Deinstallation von Tavrin pelko");
        image = SetupProduct::info(Product::Client).sideImage;
        name = SetupProduct::info(Product::Client).displayName;
    }
    if (!name.isEmpty()) {
        intro->setGreeting(install ? tr("Herzlich willkommen zum Setup von %1. Dieses Programm "
                                        "installiert %1 auf diesem Computer.")
                                         .arg(name)
                                   : tr("Dieses Programm entfernt %1 von diesem Computer. Es "
                                        "werden alle Daten und auch eventuell mit dem Programm "
                                        "installierte Datenbanken von der Festplatte "
                                        "unwiderruflich gelöscht.")
                                         .arg(name));
        intro->setImageFile(m_programFolder + image);
    }
    intro->setTitle(title);
    setWindowTitle(title);
    setPage(IntroPage, intro);
}

// Text mode turns CRLF into LF, and each line, the last one included, ends with one "\n". On a
// read error a message is shown and the page gets an empty text.
QString Setup::agreementText(Product product) const
{
    QFile file(m_programFolder + SetupProduct::info(product).agreementFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        InfoBox::critical(tr("Die Lizenzvereinbarungen konnten nicht gelesen werden."));
        return QString();
    }
    QString text;
    QTextStream stream(&file);
    while (!stream.atEnd())
        text += stream.readLine() + QLatin1Char('\n');
    return text;
}

// A product counts as present when its folder exists on the medium. Pages are created for all
// three products anyway, because nextId and installSelected call lizenzPage and directoryPage for
// every product.
void Setup::setUpInstall()
{
    for (Product product : SetupProduct::all())
        m_present[index(product)] =
            QFileInfo(m_programFolder + SetupProduct::info(product).mediumFolder).isDir();
    setUpIntro(WidWizIntro::Mode::Install);

    const QString lizenzTitles[] = {tr("Lizenzvereinbarungen für Kalvus"),
                                    tr("Lizenzvereinbarungen für MySQL"),
                                    tr("Lizenzvereinbarungen für Tavrin pelko")};
    const QString directoryTitles[] = {tr("Verzeichnis für Kalvus"), tr("Verzeichnis für MySQL"),
                                       tr("Verzeichnis für Tavrin pelko")};
    for (Product product : SetupProduct::all()) {
        const ProductInfo &info = SetupProduct::info(product);
        auto *lizenz = new WidWizLizenz(info.displayName, this);
        lizenz->setTitle(lizenzTitles[index(product)]);
        // Only the agreements of products on the medium are read: the others never show.
        if (isPresent(product))
            lizenz->setAgreementText(agreementText(product));
        setPage(lizenzId(product), lizenz);

        auto *directory = new WidWizDirectory(info.displayName, this);
        directory->setTitle(directoryTitles[index(product)]);
        directory->setImageFile(m_programFolder + info.sideImage);
        const QString stored = m_steps->storedFolder(product);
        directory->setDirectory(stored.isEmpty() ? info.defaultFolder : stored);
        // The database is never started after install, so its page hides that option.
        if (product == Product::Database)
            directory->setRunAfterInstallVisible(false);
        setPage(directoryId(product), directory);
    }

    auto *install = new WidWizInstall(this);
    const bool client = isPresent(Product::Client);
    install->setTitle(client ? tr("Installation von Tavrin pelko") : tr("Installation von Kalvus"));
    install->setImageFile(m_programFolder +
                          SetupProduct::info(client ? Product::Client : Product::Erp).sideImage);
    setPage(InstallPage, install);

    // The client hands an update over with this flag in its own store and quits.
    const QSettings handOver(QSettings::NativeFormat, QSettings::UserScope,
                             SetupProduct::organisation(), QStringLiteral("TavrinPelko"));
    // After the delay, the install starts unattended with no clicks.
    if (handOver.value(QStringLiteral("TavrinPelkoUpdate"), false).toBool())
        QTimer::singleShot(m_environment.silentStartDelayMs, this, &Setup::slotStartSilentSetup);
}

// Example: temp "C:/Temp" and program folder "C:/Temp/Orvanta-ab12/Kalvus" give
// "/Orvanta-ab12/Kalvus", which marks the ERP product present. The database is never marked here;
// SetupSteps removes it with the ERP product.
void Setup::setUpRemoval()
{
    // The uninstaller runs from a copy in a folder named after the installation folder.
    const QString own = m_programFolder.mid(QDir::cleanPath(m_environment.tempFolder).size());
    m_present[index(Product::Erp)] = own.contains(QStringLiteral("kalvus"), Qt::CaseInsensitive);
    m_present[index(Product::Client)] =
        own.contains(QStringLiteral("tavrinpelko"), Qt::CaseInsensitive);
    setUpIntro(WidWizIntro::Mode::Removal);

    auto *uninstall = new WidWizUninstall(this);
    const bool client = isPresent(Product::Client);
    uninstall->setTitle(client ? tr("Deinstallation von Tavrin pelko")
                               : tr("Deinstallation von Kalvus"));
    uninstall->setImageFile(m_programFolder +
                            SetupProduct::info(client ? Product::Client : Product::Erp).sideImage);
    setPage(UninstallPage, uninstall);
    m_steps->setShowRemovedFiles(true);
}

// m_exitCode starts at 1 so every early return reports failure. The folder outlives this object
// (auto-remove off), because the started copy runs from it after this process ends.
void Setup::relaunch()
{
    m_exitCode = 1;
    // A fresh folder that only this user can read and write, so that nobody can put a
    // program of their own in place of the copy that then runs with our rights.
    QTemporaryDir base(QDir(m_environment.tempFolder).filePath(QStringLiteral("Orvanta-XXXXXX")));
    base.setAutoRemove(false);
    // The uninstaller lies in the installation's bin, so the parent's name is the installation
    // folder's name. For example, ".../Kalvus/bin" gives "Kalvus", which setUpRemoval later finds
    // in the copy's path.
    const QString installation = QFileInfo(m_programFolder).dir().dirName();
    const QString folder = base.path() + QLatin1Char('/') + installation;
    bool copied = base.isValid() && !installation.isEmpty() && QDir().mkdir(folder);
    if (copied) {
        // Only the files directly in the program folder are copied, without subfolders.
        const QFileInfoList files = QDir(m_programFolder).entryInfoList(QDir::Files);
        for (const QFileInfo &file : files) {
            if (!QFile::copy(file.absoluteFilePath(),
                             folder + QLatin1Char('/') + file.fileName())) {
                copied = false;
                break;
            }
        }
    }
    const QString copy = folder + QLatin1Char('/') + SetupProduct::uninstallFileName();
    if (!copied || !m_environment.programs->startDetached(copy, {}, folder)) {
        // On failure the new temporary folder and whatever was copied into it are deleted.
        if (base.isValid())
            base.remove();
        InfoBox::critical(tr("Der Uninstaller konnte nicht gestartet werden."));
        return;
    }
    m_relaunchFolder = folder;
    m_exitCode = 0;
}

// Unattended mode goes straight to the install page and ends there. Example in install mode, with
// ERP and client on the medium but no database: Intro, then the ERP agreement; if it is declined,
// afterErp skips to the client agreement.
int Setup::nextId() const
{
    if (m_silent)
        return currentId() == InstallPage ? -1 : InstallPage;
    if (m_role == Role::Removal)
        return currentId() == UninstallPage ? -1 : UninstallPage;
    // The relaunch role, and a program with neither file name, show no further page.
    if (m_role != Role::Install)
        return -1;

    const auto accepted = [this](Product product) { return lizenzPage(product)->isAccepted(); };
    const auto afterErp = [this] {
        if (isPresent(Product::Database))
            return int(DatabaseLizenzPage);
        return isPresent(Product::Client) ? int(ClientLizenzPage) : int(InstallPage);
    };
    const int afterDatabase = isPresent(Product::Client) ? ClientLizenzPage : InstallPage;
    switch (currentId()) {
    case IntroPage:
        return isPresent(Product::Erp) ? int(ErpLizenzPage) : afterErp();
    case ErpLizenzPage:
        return accepted(Product::Erp) ? int(ErpDirectoryPage) : afterErp();
    case ErpDirectoryPage:
        return afterErp();
    case DatabaseLizenzPage:
        return accepted(Product::Database) ? int(DatabaseDirectoryPage) : afterDatabase;
    case DatabaseDirectoryPage:
        return afterDatabase;
    case ClientLizenzPage:
        return accepted(Product::Client) ? int(ClientDirectoryPage) : int(InstallPage);
    case ClientDirectoryPage:
        return InstallPage;
    default:
        return -1;
    }
}

// The work runs inside this slot on the GUI thread. The page is current before the work starts, so
// it can show progress.
void Setup::slotCurrentChanged(int id)
{
    if (m_role == Role::Install && id == InstallPage)
        installSelected();
    else if (m_role == Role::Removal && id == UninstallPage)
        removeDetected();
}

// Only the ERP and client agreements are accepted, so an unattended run never installs the
// database. next() then lands on the install page.
void Setup::slotStartSilentSetup()
{
    m_silent = true;
    for (Product product : {Product::Erp, Product::Client})
        lizenzPage(product)->setAccepted(true);
    next();
}

// Back and Cancel are hidden for good, since the work cannot be undone. Each product's choice is
// read from its pages; a product counts as selected only when it is present and its agreement is
// accepted.
void Setup::installSelected()
{
    m_working = true;
    workPage()->setWorking(true);
    button(QWizard::BackButton)->hide();
    button(QWizard::CancelButton)->hide();
    const auto choice = [this](Product product) {
        InstallChoice choice;
        const WidWizDirectory *directory = directoryPage(product);
        choice.selected = isPresent(product) && lizenzPage(product)->isAccepted();
        choice.folder = directory->directory();
        choice.writable = directory->isWritable();
        choice.runAfterInstall = directory->runAfterInstall();
        return choice;
    };
    const SetupSteps::InstallResult result = m_steps->installSelected(
        choice(Product::Erp), choice(Product::Database), choice(Product::Client));
    finishWork(result.programStarted);
}

void Setup::removeDetected()
{
    m_working = true;
    workPage()->setWorking(true);
    button(QWizard::BackButton)->hide();
    button(QWizard::CancelButton)->hide();
    m_steps->removeDetected(isPresent(Product::Erp), isPresent(Product::Client));
    finishWork(false);
}

// When a product was started, the wizard asks to quit at once. Otherwise Finish is clicked after
// finishDelayMs, unless the window was already closed.
void Setup::finishWork(bool programStarted)
{
    m_working = false;
    workPage()->setWorking(false);
    if (programStarted) {
        emit quitRequested();
        return;
    }
    QTimer::singleShot(m_environment.finishDelayMs, this, [this] {
        if (isVisible())
            button(QWizard::FinishButton)->click();
    });
}

void Setup::reject()
{
    // Half-copied products must not stay behind: no cancelling while the work runs.
    if (!m_working)
        QWizard::reject();
}

// Like reject, the window cannot be closed while the work runs.
void Setup::closeEvent(QCloseEvent *event)
{
    if (m_working) {
        event->ignore();
        return;
    }
    QWizard::closeEvent(event);
}

// Progress texts, file names and the result go to whichever work page the role uses.
void Setup::showTask(const QString &text)
{
    workPage()->showTask(text);
}

void Setup::showFile(const QString &path)
{
    workPage()->showFile(path);
}

void Setup::showResult(bool erp, bool database, bool client)
{
    workPage()->showResult(erp, database, client);
}

void Setup::showError(const QString &text)
{
    InfoBox::critical(text);
}

// True only when InfoBox returns 0, the index of the first button text, "Ja".
bool Setup::askYesNo(const QString &question)
{
    return InfoBox::critical(question, tr("&Ja"), tr("&Nein"), QString(), 1, 1) == 0;
}

// Waits in one-second steps while processing events every 20 ms, so the window keeps repainting.
// Example: 3 seconds means three deadlines of 1000 ms each.
void Setup::waitSeconds(int seconds)
{
    for (int second = 0; second < seconds; ++second) {
        const QDeadlineTimer deadline(1000);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
    }
}
