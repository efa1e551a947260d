/*
 * Installs and removes the three products for the setup wizard. Each install goes through the same
 * chain: stop what holds the files, replace the target folder (delete it, then copy from the
 * medium), store the chosen folder, run the shortcut script, restart services and write the
 * uninstall entry. Removal checks the stored folder with RemovalCheck before it stops or
 * unregisters services, deletes the folder and then drops the entry and the shortcuts.
 * copyDirectory and removeDirectory record the path where they stopped in m_failedFile, and the
 * failure texts read it, so a message must be built right after the call that failed.
 */
#include "SetupSteps.h"

#include "MachineStore.h"
#include "ProgramRunner.h"
#include "RemovalCheck.h"
#include "ServiceControl.h"
#include "SetupFeedback.h"
#include "SetupFileSystem.h"
#include "SystemFolders.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

// Backslashes on the target platform, used for everything shown to the user, stored or passed on a
// command line.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Example: folder "D:/Kalvus" and file "x.exe" give "D:/Kalvus/bin/x.exe".
QString inBin(const QString &folder, const QString &file)
{
    return folder + QStringLiteral("/bin/") + file;
}

} // namespace

// The ERP and client stores are opened once for the object's lifetime. The database has no store
// of its own: store() sends it to the ERP store.
SetupSteps::SetupSteps(const SetupEnvironment &environment, const QString &mediumFolder,
                       SetupFeedback &feedback)
    : m_environment(environment)
    , m_medium(mediumFolder)
    , m_feedback(feedback)
    , m_erpStore(environment.machineStore->settings(SetupProduct::organisation(),
                                                    SetupProduct::info(Product::Erp).storeName))
    , m_clientStore(environment.machineStore->settings(
          SetupProduct::organisation(), SetupProduct::info(Product::Client).storeName))
{
}

SetupSteps::~SetupSteps() = default;

// Every product except the client, the database included, reads and writes the ERP store.
QSettings &SetupSteps::store(Product product) const
{
    return product == Product::Client ? *m_clientStore : *m_erpStore;
}

// A missing key gives an invalid QVariant, whose toString() is empty. Callers treat that as "no
// folder stored".
QString SetupSteps::storedFolder(Product product) const
{
    return store(product).value(SetupProduct::info(product).folderKey).toString();
}

// The medium folder is the working directory, so scripts named relative to it, such as the
// shortcut scripts, are found there.
int SetupSteps::run(const QString &program, const QStringList &arguments)
{
    // The results of the system's commands are not checked: a service that is already
    // stopped or a shortcut that exists is no failure of the installation.
    return m_environment.programs->run(program, arguments, m_medium);
}

// A root folder is reported as present without asking mkpath to create it.
bool SetupSteps::makePath(const QString &folder)
{
    if (QDir(folder).isRoot())
        return true;
    return QDir().mkpath(folder);
}

// Recurses into subfolders in name order. A failure deep inside returns false right up the chain,
// with m_failedFile already set by the innermost call.
bool SetupSteps::copyDirectory(const QString &source, const QString &target)
{
    if (!QFileInfo(target).isDir()) {
        // The result of makePath is not used; the isDir check that follows decides.
        makePath(target);
        if (!QFileInfo(target).isDir()) {
            m_failedFile = target;
            return false;
        }
    }
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString to = target + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (!copyDirectory(entry.absoluteFilePath(), to))
                return false;
            continue;
        }
        // Each file is announced before it is copied, so the name shown is the one in work when a
        // copy stalls or fails.
        m_feedback.showFile(native(to));
        if (!m_environment.files->copyFile(entry.absoluteFilePath(), to)) {
            m_failedFile = to;
            return false;
        }
    }
    return true;
}

// The recursion calls itself with keep set and removes each emptied subfolder itself through
// removeEmptyFolder. A top-level call with keep clears the content but leaves the folder.
bool SetupSteps::removeDirectory(const QString &folder, bool keep)
{
    const QFileInfo folderInfo(folder);
    // exists() is false for a link whose target is gone, so isSymLink is also checked; such a
    // dangling link is still removed below.
    if (!folderInfo.exists() && !folderInfo.isSymLink())
        return true;
    SetupFileSystem &files = *m_environment.files;
    // With keep set, a link given as the folder is left untouched and counts as done.
    if (folderInfo.isSymLink() || folderInfo.isJunction()) {
        // A link in place of the folder: the link goes, what it points to stays.
        if (!keep && !files.removeFile(folder)) {
            m_failedFile = folder;
            return false;
        }
        return true;
    }
    // Thumbs.db is deleted before the listing, so a failure there stops before any other file is
    // touched.
    const QString thumbs = folder + QStringLiteral("/Thumbs.db");
    if (QFileInfo::exists(thumbs) && !files.removeFile(thumbs)) {
        m_failedFile = thumbs;
        return false;
    }
    // Hidden and system files too: a folder that keeps one cannot be deleted.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString path = entry.absoluteFilePath();
        // Links and junctions inside the folder fall through to removeFile, which deletes the link
        // itself; the folder they point to is never entered.
        if (entry.isDir() && !entry.isSymLink() && !entry.isJunction()) {
            if (!removeDirectory(path, true))
                return false;
            if (!files.removeEmptyFolder(path)) {
                m_failedFile = path;
                return false;
            }
            continue;
        }
        // Only in removal mode: while an old installation is replaced, the deleted files are not
        // listed.
        if (m_showRemovedFiles)
            m_feedback.showFile(native(path));
        if (!files.removeFile(path)) {
            m_failedFile = path;
            return false;
        }
    }
    if (!keep && !files.removeEmptyFolder(folder)) {
        m_failedFile = folder;
        return false;
    }
    return true;
}

// When the machine store gives no uninstall root, nothing is written and no error is shown.
// Example: folder "C:/Program Files/Kalvus" becomes the UninstallString "C:\Program
// Files\Kalvus\bin\" plus the uninstaller's name, wrapped in double quotes because of the blank.
void SetupSteps::registerUninstallEntry(const QString &key, const QString &folder,
                                        const QString &executable, const QString &displayName,
                                        const QString &version)
{
    const std::unique_ptr<QSettings> root = m_environment.machineStore->uninstallRoot();
    if (!root)
        return;
    // Made absolute because the entry is read later by the system, independent of this program's
    // working directory.
    const QString absolute = QDir(folder).absolutePath();
    QString uninstall = native(inBin(absolute, SetupProduct::uninstallFileName()));
    // The system runs this as a command line: a path with blanks must be one argument.
    if (uninstall.contains(QLatin1Char(' ')))
        uninstall = QLatin1Char('"') + uninstall + QLatin1Char('"');
    root->beginGroup(key);
    root->setValue(QStringLiteral("InstallLocation"), native(absolute));
    root->setValue(QStringLiteral("DisplayIcon"), native(inBin(absolute, executable)));
    root->setValue(QStringLiteral("DisplayName"), displayName);
    // InstallDate holds the year in four digits, then the month and day in two digits each, with
    // no separators.
    root->setValue(QStringLiteral("InstallDate"),
                   QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    root->setValue(QStringLiteral("DisplayVersion"), version);
    root->setValue(QStringLiteral("Publisher"), SetupProduct::organisation());
    root->setValue(QStringLiteral("UninstallString"), uninstall);
    root->setValue(QStringLiteral("URLInfoAbout"), QStringLiteral(PELKO_MAKER_URL));
    // NoModify and NoRepair make the system's list of programs offer only removal for this entry.
    root->setValue(QStringLiteral("NoModify"), 1);
    root->setValue(QStringLiteral("NoRepair"), 1);
    root->endGroup();
    root->sync();
}

// Removes the product's whole group from the uninstall root, like registerUninstallEntry a silent
// no-op without a root.
void SetupSteps::removeUninstallEntry(const QString &key)
{
    const std::unique_ptr<QSettings> root = m_environment.machineStore->uninstallRoot();
    if (!root)
        return;
    root->remove(key);
    root->sync();
}

// The old folder is deleted completely before the copy, so files that the new version no longer
// ships do not linger.
SetupSteps::Replace SetupSteps::replaceFolder(const QString &source, const QString &target)
{
    if (!removeDirectory(target, false))
        return Replace::RemoveFailed;
    if (!copyDirectory(source, target))
        return Replace::CopyFailed;
    return Replace::Done;
}

// The message of a failed replacement: the product's message, the file at which it stopped,
// and what became of the folder: an old installation that could not be deleted completely is
// incomplete now; a half-copied folder is deleted again so that no incomplete product stays
// behind.
QString SetupSteps::replaceFailure(Replace outcome, const QString &message, const QString &target)
{
    // Taken before the cleanup below, because that cleanup can overwrite m_failedFile.
    const QString file = native(m_failedFile);
    if (outcome == Replace::RemoveFailed)
        return message + QStringLiteral("\n\n") +
               tr("Die Datei %1 konnte nicht gelöscht werden.").arg(file) + QLatin1Char(' ') +
               tr("Die bisherige Installation im Verzeichnis %1 ist dadurch unvollständig.")
                   .arg(native(target));
    // A half copy is deleted again, the folder included.
    const bool cleaned = removeDirectory(target, false);
    // Restores the copy's failed file, so failedFile() reports the copy and not a cleanup step.
    m_failedFile = file;
    const QString rest =
        cleaned ? tr("Die unvollständig kopierten Dateien wurden wieder entfernt.")
                : tr("Im Verzeichnis %1 sind unvollständig kopierte Dateien zurückgeblieben.")
                      .arg(native(target));
    return message + QStringLiteral("\n\n") +
           tr("Die Datei %1 konnte nicht kopiert werden.").arg(file) + QLatin1Char(' ') + rest;
}

// Running services keep their files open, so they are stopped before the copy. Only the ones that
// were running are remembered and started again at the end.
bool SetupSteps::installErp(const InstallChoice &choice)
{
    const ProductInfo &erp = SetupProduct::info(Product::Erp);
    ServiceControl &services = *m_environment.services;
    m_feedback.showTask(tr("Kalvus-Dienste werden gestoppt.\nDies kann einige Sekunden dauern."));
    QStringList stopped;
    for (const QString &service : SetupProduct::erpServices()) {
        // A service that is installed but not running is neither stopped nor restarted.
        if (services.isInstalled(service) && services.isRunning(service)) {
            services.stop(service);
            stopped.append(service);
        }
    }
    if (!stopped.isEmpty())
        m_feedback.waitSeconds(m_environment.serviceSettleSeconds);

    m_feedback.showTask(tr("Dateien für Kalvus werden kopiert"));
    const QString target = choice.folder;
    if (!choice.writable) {
        m_feedback.showError(tr("Kalvus kann wegen fehlender Berechtigungen nicht in das "
                                "angegebene Verzeichnis kopiert werden."));
        return false;
    }
    const Replace replaced = replaceFolder(m_medium + erp.mediumFolder, target);
    if (replaced != Replace::Done) {
        // The services stay stopped: their files are gone or incomplete.
        m_feedback.showError(replaceFailure(
            replaced,
            tr("Die Kalvus-Dateien konnten nicht kopiert werden. Eventuell werden die Dateien im "
               "angegebenen Verzeichnis noch verwendet oder es fehlen Schreibberechtigungen. "
               "Stellen sie sicher, dass weder Kalvus und der Backup-Manager, noch der "
               "Kalvus-Spooldienst oder der Tavrin-Daemon gestartet sind!"),
            target));
        return false;
    }
    // The folder is stored only after a complete copy, so the next setup proposes a folder that
    // holds a full installation.
    m_erpStore->setValue(erp.folderKey, native(target));
    m_erpStore->sync();
    m_feedback.showTask(tr("Verknüpfungen werden erzeugt"));
    // The script gets the installation folder as its argument and runs from the medium.
    run(QStringLiteral("wscript"), {erp.linkScript, native(target)});
    // Restarted only after a successful copy and the shortcuts, from the new files.
    for (const QString &service : std::as_const(stopped))
        services.start(service);
    registerUninstallEntry(erp.uninstallKey, target, erp.executable, erp.displayName, erp.version);
    return true;
}

// QFile creates my.ini when it is missing when opened for ReadWrite, and an empty file needs no
// leading line break. Example: a file ending in "port=3306" with no newline gets "\n" and then
// "basedir=D:\DB" and "datadir=D:\DB\data", each ending in "\n". The result is true only when
// every byte was written and flushed.
bool SetupSteps::appendDatabaseConfiguration(const QString &folder)
{
    QFile file(folder + QStringLiteral("/my.ini"));
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // A last line without its line break would otherwise run into "basedir=".
    QByteArray lines;
    if (file.size() > 0) {
        file.seek(file.size() - 1);
        if (file.read(1) != "\n")
            lines += '\n';
    }
    const QString base = native(QDir(folder).absolutePath());
    // Paths are encoded in the local 8-bit code page, not UTF-8.
    lines += "basedir=" + base.toLocal8Bit() + '\n';
    lines += "datadir=" + native(base + QStringLiteral("/data")).toLocal8Bit() + '\n';
    file.seek(file.size());
    return file.write(lines) == lines.size() && file.flush();
}

// The branches form one else-if chain, so every path, including refusal and failure, reaches the
// "net start" at the end. The question is asked only when the target exists. Answering No leaves
// installed false and shows no error.
bool SetupSteps::installDatabase(const InstallChoice &choice)
{
    const ProductInfo &database = SetupProduct::info(Product::Database);
    const QString service = SetupProduct::databaseService();
    m_feedback.showTask(tr("MySQL wird gestoppt"));
    // Stopped before anything is checked; the result of "net stop" is not checked.
    run(QStringLiteral("net"), {QStringLiteral("stop"), service});

    m_feedback.showTask(tr("Dateien für MySQL werden kopiert"));
    const QString target = choice.folder;
    bool installed = false;
    if (!choice.writable) {
        m_feedback.showError(tr("MySQL kann wegen fehlender Berechtigungen nicht in das "
                                "angegebene Verzeichnis kopiert werden."));
    } else if (QFileInfo::exists(target) &&
               !m_feedback.askYesNo(
                   tr("Das angegebene Verzeichnis für MySQL existiert bereits. Alle darin "
                      "befindlichen Daten werden beim Installieren unwideruflich gelöscht und "
                      "anschließend überschrieben. Soll die darin befindliche Datenbank "
                      "tatsächlich durch die neue ersetzt werden?"))) {
        // The existing database stays as it is.
    } else if (const Replace replaced = replaceFolder(m_medium + database.mediumFolder, target);
               replaced != Replace::Done) {
        m_feedback.showError(replaceFailure(
            replaced,
            tr("Die MySQL-Dateien konnten nicht kopiert werden. Eventuell werden die Dateien im "
               "angegebenen Verzeichnis noch verwendet oder es fehlen Schreibberechtigungen. "
               "Stellen sie sicher, dass die MySQL-Datenbank beendet wurde!"),
            target));
    } else if (!appendDatabaseConfiguration(target)) {
        m_feedback.showError(tr("Die Konfigurationsdatei %1 konnte nicht geschrieben werden.")
                                 .arg(native(target + QStringLiteral("/my.ini"))));
    } else {
        // Stored under the database's key in the ERP store.
        m_erpStore->setValue(database.folderKey, native(target));
        m_erpStore->sync();
        m_feedback.showTask(tr("MySQL-Dienst wird registriert und gestartet"));
        const QString server = native(inBin(target, database.executable));
        // The old registration is removed before the service is installed with the new server
        // program and its my.ini. On a first install there is nothing to remove, and the result is
        // ignored either way.
        run(server, {QStringLiteral("--remove"), service});
        run(server,
            {QStringLiteral("--install"), service,
             QStringLiteral("--defaults-file=") + native(target + QStringLiteral("/my.ini"))});
        installed = true;
    }
    // Also after a failure: the database that was there before runs again.
    run(QStringLiteral("net"), {QStringLiteral("start"), service});
    return installed;
}

// Follows the same path as installErp, but without services, and it registers a client entry in
// the client's own store.
bool SetupSteps::installClient(const InstallChoice &choice)
{
    const ProductInfo &client = SetupProduct::info(Product::Client);
    m_feedback.showTask(tr("Dateien für Tavrin pelko werden kopiert"));
    const QString target = choice.folder;
    if (!choice.writable) {
        m_feedback.showError(tr("Tavrin pelko kann wegen fehlender Berechtigungen nicht in das "
                                "angegebene Verzeichnis kopiert werden."));
        return false;
    }
    const Replace replaced = replaceFolder(m_medium + client.mediumFolder, target);
    if (replaced != Replace::Done) {
        m_feedback.showError(replaceFailure(
            replaced,
            tr("Die Dateien von Tavrin pelko konnten nicht kopiert werden. Eventuell werden die "
               "Dateien im angegebenen Verzeichnis noch verwendet oder es fehlen "
               "Schreibberechtigungen."),
            target));
        return false;
    }
    m_clientStore->setValue(client.folderKey, native(target));
    m_clientStore->sync();
    m_feedback.showTask(tr("Verknüpfungen werden erzeugt"));
    run(QStringLiteral("wscript"), {client.linkScript, native(target)});
    registerUninstallEntry(client.uninstallKey, target, client.executable, client.displayName,
                           client.version);
    return true;
}

// Started detached with bin as its working directory, so the setup can quit while the product
// keeps running.
bool SetupSteps::startInstalled(Product product, const QString &folder)
{
    const QString bin = folder + QStringLiteral("/bin");
    return m_environment.programs->startDetached(
        native(bin + QLatin1Char('/') + SetupProduct::info(product).executable), {}, native(bin));
}

// The && operator skips every unselected product. A product's failure does not stop the next one.
// Example: ERP selected but failed, database not selected, client installed gives
// showResult(false, false, true). programStarted is true if either start succeeds.
SetupSteps::InstallResult SetupSteps::installSelected(const InstallChoice &erp,
                                                      const InstallChoice &database,
                                                      const InstallChoice &client)
{
    InstallResult result;
    result.erp = erp.selected && installErp(erp);
    result.database = database.selected && installDatabase(database);
    result.client = client.selected && installClient(client);
    m_feedback.showResult(result.erp, result.database, result.client);
    if (result.erp && erp.runAfterInstall && startInstalled(Product::Erp, erp.folder))
        result.programStarted = true;
    if (result.client && client.runAfterInstall && startInstalled(Product::Client, client.folder))
        result.programStarted = true;
    return result;
}

// A verdict other than NoFolder for a folder that is not a directory returns empty without a
// message, Allowed included. NoFolder and every other refusal on an existing folder show
// RemovalCheck's reason and return empty.
QString SetupSteps::removableFolder(Product product)
{
    const ProductInfo &info = SetupProduct::info(product);
    const QString folder = storedFolder(product);
    const RemovalCheck::Verdict verdict =
        RemovalCheck::check(folder, info.executable, SystemFolders::protectedFolders());
    if (verdict != RemovalCheck::Verdict::NoFolder && !QFileInfo(folder).isDir())
        return QString(); // already gone: nothing to delete
    if (verdict != RemovalCheck::Verdict::Allowed) {
        m_feedback.showError(
            RemovalCheck::reason(verdict, folder, info.displayName, info.executable));
        return QString();
    }
    return folder;
}

// Reads m_failedFile, so it must follow the failing removeDirectory before any other copy or
// removal.
QString SetupSteps::removalFailure(const QString &message) const
{
    return message + QStringLiteral("\n\n") +
           tr("Die Datei %1 konnte nicht gelöscht werden.").arg(native(m_failedFile));
}

// Every installed ERP service is uninstalled, running or not; the wait only happens when one had
// to be stopped. The uninstall entry and the shortcuts go only after the folder was fully deleted,
// so a failed removal keeps the entry for another try.
bool SetupSteps::removeErp()
{
    const ProductInfo &erp = SetupProduct::info(Product::Erp);
    const QString folder = removableFolder(Product::Erp);
    if (folder.isEmpty())
        return false;
    ServiceControl &services = *m_environment.services;
    m_feedback.showTask(tr("Kalvus-Dienste werden gestoppt.\nDies kann einige Sekunden dauern."));
    bool stopped = false;
    for (const QString &service : SetupProduct::erpServices()) {
        if (!services.isInstalled(service))
            continue;
        if (services.isRunning(service)) {
            services.stop(service);
            stopped = true;
        }
        services.uninstall(service);
    }
    if (stopped)
        m_feedback.waitSeconds(m_environment.serviceSettleSeconds);
    m_feedback.showTask(tr("Dateien von Kalvus werden gelöscht"));
    if (!removeDirectory(folder, false)) {
        m_feedback.showError(removalFailure(
            tr("Die Kalvus-Dateien konnten nicht gelöscht werden. Eventuell werden die Dateien "
               "noch verwendet oder es fehlen entsprechende Berechtigungen. Stellen sie sicher, "
               "dass weder Kalvus und der Backup-Manager, noch der Kalvus-Spooldienst oder der "
               "Tavrin-Daemon gestartet sind!")));
        return false;
    }
    removeUninstallEntry(erp.uninstallKey);
    m_feedback.showTask(tr("Verknüpfungen werden entfernt"));
    run(QStringLiteral("wscript"), {erp.unlinkScript});
    return true;
}

// The server program that unregisters the service lives in the folder's bin, so it runs before the
// folder is deleted. This removal writes no uninstall entry and runs no shortcut script.
bool SetupSteps::removeDatabase()
{
    const ProductInfo &database = SetupProduct::info(Product::Database);
    const QString folder = removableFolder(Product::Database);
    if (folder.isEmpty())
        return false;
    const QString service = SetupProduct::databaseService();
    m_feedback.showTask(tr("MySQL wird gestoppt"));
    run(QStringLiteral("net"), {QStringLiteral("stop"), service});
    m_feedback.showTask(tr("MySQL-Dienst wird entfernt"));
    run(native(inBin(folder, database.executable)), {QStringLiteral("--remove"), service});
    m_feedback.showTask(tr("Dateien von MySQL werden gelöscht"));
    if (!removeDirectory(folder, false)) {
        m_feedback.showError(removalFailure(
            tr("Die MySQL-Dateien konnten nicht gelöscht werden. Eventuell werden die Dateien "
               "noch verwendet oder es fehlen entsprechende Berechtigungen. Stellen sie sicher, "
               "dass der MySQL-Dienst gestoppt ist!")));
        return false;
    }
    return true;
}

// Like removeErp, without services.
bool SetupSteps::removeClient()
{
    const ProductInfo &client = SetupProduct::info(Product::Client);
    const QString folder = removableFolder(Product::Client);
    if (folder.isEmpty())
        return false;
    m_feedback.showTask(tr("Dateien von Tavrin pelko werden gelöscht"));
    if (!removeDirectory(folder, false)) {
        m_feedback.showError(removalFailure(
            tr("Die Tavrin-pelko-Dateien konnten nicht gelöscht werden. Eventuell werden die "
               "Dateien noch verwendet oder es fehlen entsprechende Berechtigungen. Stellen sie "
               "sicher, dass Tavrin pelko beendet ist!")));
        return false;
    }
    removeUninstallEntry(client.uninstallKey);
    m_feedback.showTask(tr("Verknüpfungen werden entfernt"));
    run(QStringLiteral("wscript"), {client.unlinkScript});
    return true;
}

// removeDatabase runs whenever erp is set, even when removeErp returned false. Its own stored
// folder and check decide what happens.
SetupSteps::RemovalResult SetupSteps::removeDetected(bool erp, bool client)
{
    RemovalResult result;
    if (erp) {
        result.erp = removeErp();
        // The database belongs to the ERP product and goes with it.
        result.database = removeDatabase();
    }
    if (client)
        result.client = removeClient();
    m_feedback.showResult(result.erp, result.database, result.client);
    return result;
}
