/*
 * Drives SetupSteps, the install and removal logic, against a generated setup medium and test
 * doubles. The doubles are a file-backed machine store, a fake service control, a recording
 * program runner, a file system that fails on chosen paths, and a feedback recorder that keeps
 * errors, questions, waits, tasks, shown files and results. init builds a fresh temporary folder,
 * medium and doubles for every test. steps() creates SetupSteps lazily from them, so a test can
 * change a double before its first call. Resetting m_steps starts a second phase, such as removal
 * after an install, against the same store and services. Each test then checks files on disk,
 * stored folders, uninstall entries, and the recorded command lines and service calls.
 */
#include "FailingSetupFileSystem.h"
#include "FakeServiceControl.h"
#include "FileMachineStore.h"
#include "PelkoVersion.h"
#include "RecordingProgramRunner.h"
#include "RecordingSetupFeedback.h"
#include "RemovalCheck.h"
#include "SetupMediumFixture.h"
#include "SetupSteps.h"
#include "SystemFolders.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using SetupMediumFixture::exe;
using SetupMediumFixture::writeFile;

class TestSetupSteps : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void copiesAndRemovesFolders();
    void removalDeletesLinksButNotWhatTheyPointTo();
    void installingClientReplacesOldFiles();
    void uninstallEntryOfClient();
    void uninstallStringWithBlanksIsOneArgument();
    void installingErpStopsAndRestartsItsServices();
    void installingDatabaseConfiguresAndRegistersServer();
    void decliningDatabaseReplacementStillStartsService();
    void unwritableTargetIsNotTouched();
    void failedCopyNamesFileAndLeavesNoHalfProduct();
    void lockedOldFileStopsReplacement();
    void removingClientLeavesDatabaseAlone();
    void removingErpTakesServicesAndDatabase();
    void lockedFileStopsRemoval();
    void refusedRemovalFolders_data();
    void refusedRemovalFolders();
    void missingStoredFolderRemovesNothing();

private:
    SetupSteps &steps();
    // Joins with '/', and every medium, store and target path in these tests is built through it.
    QString path(const QString &relative) const
    {
        return m_dir->path() + QLatin1Char('/') + relative;
    }
    void storeFolder(const QString &application, const QString &key, const QString &folder);
    QSettings *uninstallRoot();
    InstallChoice choice(const QString &folder) const;
    QStringList filesBelow(const QString &folder) const;

    // Held by pointer so cleanup can delete the folder only after the objects that use files
    // inside it are gone.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_medium;
    std::shared_ptr<FileMachineStore> m_store;
    std::shared_ptr<FakeServiceControl> m_services;
    std::shared_ptr<RecordingProgramRunner> m_programs;
    std::shared_ptr<FailingSetupFileSystem> m_files;
    RecordingSetupFeedback m_feedback;
    std::unique_ptr<SetupSteps> m_steps;
    // Keeps the latest uninstall root alive, so the raw pointer returned by uninstallRoot() stays
    // valid until the next call or cleanup.
    std::unique_ptr<QSettings> m_root;
};

void TestSetupSteps::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_medium = path(QStringLiteral("medium"));
    // Builds the medium that every install in this file copies from.
    SetupMediumFixture::create(m_medium, true, true, true);
    m_store = std::make_shared<FileMachineStore>(path(QStringLiteral("machine")));
    m_services = std::make_shared<FakeServiceControl>();
    m_programs = std::make_shared<RecordingProgramRunner>();
    m_files = std::make_shared<FailingSetupFileSystem>();
    // Reset in place because the feedback recorder is a plain member, not a pointer like the other
    // doubles.
    m_feedback = RecordingSetupFeedback();
}

void TestSetupSteps::cleanup()
{
    // Releases the root and the steps before the temporary folder, since both refer to files
    // inside it.
    m_root.reset();
    m_steps.reset();
    m_dir.reset();
}

SetupSteps &TestSetupSteps::steps()
{
    // Created on first use, so changes made before that to m_programs, m_files or m_feedback reach
    // the new instance.
    if (!m_steps) {
        SetupEnvironment environment;
        environment.programFile = m_medium + QLatin1Char('/') + exe(QStringLiteral("setup"));
        environment.tempFolder = path(QStringLiteral("temp"));
        environment.machineStore = m_store;
        environment.services = m_services;
        environment.programs = m_programs;
        environment.files = m_files;
        // Tests that stop services expect exactly one wait with this value, recorded as {8}.
        environment.serviceSettleSeconds = 8;
        m_steps = std::make_unique<SetupSteps>(environment, m_medium, m_feedback);
    }
    return *m_steps;
}

void TestSetupSteps::storeFolder(const QString &application, const QString &key,
                                 const QString &folder)
{
    // Synced right away so SetupSteps, reading through its own QSettings, sees the folder.
    const std::unique_ptr<QSettings> store =
        m_store->settings(QStringLiteral("Orvanta"), application);
    store->setValue(key, folder);
    store->sync();
}

QSettings *TestSetupSteps::uninstallRoot()
{
    // Replaces the previous root object, so each call reads the store's current state from disk.
    m_root = m_store->uninstallRoot();
    return m_root.get();
}

// A choice that is selected, writable and asks to run after install; tests change single fields
// from here.
InstallChoice TestSetupSteps::choice(const QString &folder) const
{
    InstallChoice choice;
    choice.selected = true;
    choice.folder = folder;
    choice.writable = true;
    choice.runAfterInstall = true;
    return choice;
}

// Lists files relative to folder, recursing by name order and including hidden entries. A link to
// a folder is listed as an entry and not followed, so removal tests see the link but not its
// target. Empty folders add nothing. For example, a.txt plus sub/deeper/b.txt gives {"a.txt",
// "sub/deeper/b.txt"}.
QStringList TestSetupSteps::filesBelow(const QString &folder) const
{
    QStringList files;
    const QDir base(folder);
    // A lambda cannot name itself, so it takes itself as the first argument in order to recurse.
    const auto collect = [&](const auto &self, const QString &current) -> void {
        const QFileInfoList entries = QDir(current).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &entry : entries) {
            if (entry.isDir() && !entry.isSymLink())
                self(self, entry.absoluteFilePath());
            else
                files.append(base.relativeFilePath(entry.absoluteFilePath()));
        }
    };
    collect(collect, folder);
    return files;
}

void TestSetupSteps::copiesAndRemovesFolders()
{
    const QString source = path(QStringLiteral("source"));
    writeFile(source + QStringLiteral("/a.txt"), "a");
    writeFile(source + QStringLiteral("/sub/deeper/b.txt"), "b");
    writeFile(source + QStringLiteral("/.hidden"), "h");
    const QString target = path(QStringLiteral("new/parents/target"));

    // The target's parents "new/parents" do not exist yet, so copyDirectory must create them.
    QVERIFY(steps().copyDirectory(source, target));
    // Hidden files are not part of a product on the medium.
    QCOMPARE(filesBelow(target),
             (QStringList{QStringLiteral("a.txt"), QStringLiteral("sub/deeper/b.txt")}));
    // One feedback entry per copied file: two, since .hidden is skipped.
    QCOMPARE(m_feedback.files.size(), 2);
    QVERIFY(m_feedback.files.constFirst().endsWith(
        QDir::toNativeSeparators(QStringLiteral("target/a.txt"))));

    writeFile(target + QStringLiteral("/.hidden"), "h");
    writeFile(target + QStringLiteral("/Thumbs.db"), "t");
    // With true the target folder itself stays and only its contents, hidden ones included, are
    // deleted.
    QVERIFY(steps().removeDirectory(target, true));
    QVERIFY(QFileInfo(target).isDir());
    QVERIFY(filesBelow(target).isEmpty());
    // Deleted files are shown only in removal mode.
    QCOMPARE(m_feedback.files.size(), 2);

    QVERIFY(steps().removeDirectory(target, false));
    QVERIFY(!QFileInfo::exists(target));
    // Removing a folder that no longer exists still counts as success.
    QVERIFY(steps().removeDirectory(target, false));
    // makePath on a folder that already exists, here the root, also succeeds.
    QVERIFY(steps().makePath(QDir::rootPath()));
}

void TestSetupSteps::removalDeletesLinksButNotWhatTheyPointTo()
{
    const QString outside = path(QStringLiteral("outside"));
    writeFile(outside + QStringLiteral("/keep.txt"), "keep");
    const QString folder = path(QStringLiteral("product"));
    writeFile(folder + QStringLiteral("/file.txt"), "x");
    // A link inside the product that points to a folder outside it, which removal must not follow.
    QVERIFY(QFile::link(outside, folder + QStringLiteral("/linked-folder")));

    QVERIFY(steps().removeDirectory(folder, false));
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(QFileInfo::exists(outside + QStringLiteral("/keep.txt")));

    // A link in place of the folder itself.
    QVERIFY(QFile::link(outside, folder));
    QVERIFY(steps().removeDirectory(folder, false));
    QVERIFY(!QFileInfo(folder).isSymLink());
    QVERIFY(QFileInfo::exists(outside + QStringLiteral("/keep.txt")));
}

void TestSetupSteps::installingClientReplacesOldFiles()
{
    const QString target = path(QStringLiteral("programs/TavrinPelko"));
    // Old files that are not on the medium must be gone afterwards, since the target is then
    // compared file by file with the medium's copy.
    writeFile(target + QStringLiteral("/bin/old-library.dll"), "old");
    writeFile(target + QStringLiteral("/bin/") + exe(QStringLiteral("tavrinpelko")), "old");

    // The three choices are erp, database and client, in that order, as the other tests show.
    const SetupSteps::InstallResult result =
        steps().installSelected(InstallChoice(), InstallChoice(), choice(target));

    QVERIFY(result.client);
    QVERIFY(!result.erp);
    QVERIFY(!result.database);
    QVERIFY(m_feedback.errors.isEmpty());
    QCOMPARE(filesBelow(target), filesBelow(m_medium + QStringLiteral("/TavrinPelko")));
    QFile program(target + QStringLiteral("/bin/") + exe(QStringLiteral("tavrinpelko")));
    QVERIFY(program.open(QIODevice::ReadOnly));
    // The medium's program, holding "client", replaced the old file.
    QCOMPARE(program.readAll(), QByteArray("client"));
    QCOMPARE(steps().storedFolder(Product::Client), QDir::toNativeSeparators(target));
    // The only program run is the link script with the native target folder as its argument,
    // started from the medium folder.
    QCOMPARE(m_programs->commandLines(),
             QStringList{QStringLiteral("wscript tplink.vbs ") + QDir::toNativeSeparators(target)});
    QCOMPARE(m_programs->calls().constFirst().workingFolder, m_medium);
    QCOMPARE(m_feedback.results.size(), 1);
    QVERIFY(m_feedback.results.constFirst().client);

    // The client asked to be started from its bin folder.
    QVERIFY(result.programStarted);
    // runAfterInstall made the client start detached, once, with its bin folder as working folder.
    const QList<RecordingProgramRunner::Call> started = m_programs->detachedStarts();
    QCOMPARE(started.size(), 1);
    QCOMPARE(started.constFirst().program,
             QDir::toNativeSeparators(target + QStringLiteral("/bin/") +
                                      exe(QStringLiteral("tavrinpelko"))));
    QCOMPARE(started.constFirst().workingFolder,
             QDir::toNativeSeparators(target + QStringLiteral("/bin")));
}

void TestSetupSteps::uninstallEntryOfClient()
{
    const QString target = path(QStringLiteral("programs/TavrinPelko"));
    QVERIFY(steps().installSelected({}, {}, choice(target)).client);

    QSettings *root = uninstallRoot();
    QVERIFY(root);
    root->beginGroup(QStringLiteral("TavrinPelko"));
    const QString native = QDir::toNativeSeparators(target);
    QCOMPARE(root->value(QStringLiteral("InstallLocation")).toString(), native);
    QCOMPARE(root->value(QStringLiteral("DisplayIcon")).toString(),
             QDir::toNativeSeparators(target + QStringLiteral("/bin/") +
                                      exe(QStringLiteral("tavrinpelko"))));
    QCOMPARE(root->value(QStringLiteral("DisplayName")).toString(), QStringLiteral("Tavrin pelko"));
    const QString date = root->value(QStringLiteral("InstallDate")).toString();
    // InstallDate is eight digits and equals today's date in yyyyMMdd form.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{8}$")).match(date).hasMatch());
    QCOMPARE(date, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    QCOMPARE(root->value(QStringLiteral("DisplayVersion")).toString(),
             QString::fromLatin1(PelkoVersion::Text));
    QCOMPARE(root->value(QStringLiteral("Publisher")).toString(), QStringLiteral("Orvanta"));
    QVERIFY(
        root->value(QStringLiteral("URLInfoAbout")).toString().startsWith(QStringLiteral("http")));
    QCOMPARE(root->value(QStringLiteral("NoModify")).toInt(), 1);
    QCOMPARE(root->value(QStringLiteral("NoRepair")).toInt(), 1);
    // Only the end is checked, because the string may be quoted as the next test shows.
    QVERIFY(root->value(QStringLiteral("UninstallString"))
                .toString()
                .endsWith(QDir::toNativeSeparators(QStringLiteral("/bin/") +
                                                   exe(QStringLiteral("uninstall")))));
}

void TestSetupSteps::uninstallStringWithBlanksIsOneArgument()
{
    const QString target = path(QStringLiteral("Program Files/TavrinPelko"));
    QVERIFY(steps().installSelected({}, {}, choice(target)).client);
    QSettings *root = uninstallRoot();
    // A target containing a blank gives an UninstallString wrapped in double quotes, so it stays
    // one argument.
    QCOMPARE(root->value(QStringLiteral("TavrinPelko/UninstallString")).toString(),
             QLatin1Char('"') +
                 QDir::toNativeSeparators(target + QStringLiteral("/bin/") +
                                          exe(QStringLiteral("uninstall"))) +
                 QLatin1Char('"'));
}

void TestSetupSteps::installingErpStopsAndRestartsItsServices()
{
    // Only the running service is stopped and restarted; the stopped one must not appear in the
    // recorded calls.
    m_services->addService(QStringLiteral("TavrinDaemon"), true);
    m_services->addService(QStringLiteral("KalvusSpoolService"), false);
    const QString target = path(QStringLiteral("programs/Kalvus"));

    const SetupSteps::InstallResult result = steps().installSelected(choice(target), {}, {});

    QVERIFY(result.erp);
    QCOMPARE(m_services->calls(), (QStringList{QStringLiteral("stop TavrinDaemon"),
                                               QStringLiteral("start TavrinDaemon")}));
    // One settle wait, using serviceSettleSeconds from steps().
    QCOMPARE(m_feedback.waits, QList<int>{8});
    QVERIFY(QFileInfo::exists(target + QStringLiteral("/daten/mandant.dat")));
    QCOMPARE(steps().storedFolder(Product::Erp), QDir::toNativeSeparators(target));
    QCOMPARE(m_programs->commandLines(),
             QStringList{QStringLiteral("wscript link.vbs ") + QDir::toNativeSeparators(target)});
    QSettings *root = uninstallRoot();
    QCOMPARE(root->value(QStringLiteral("Kalvus/DisplayVersion")).toString(),
             QStringLiteral("5.1"));
    QCOMPARE(root->value(QStringLiteral("Kalvus/DisplayName")).toString(),
             QStringLiteral("Kalvus"));
    // The first task shown is the message about stopping the services.
    QCOMPARE(m_feedback.tasks.constFirst(),
             QStringLiteral("Kalvus-Dienste werden gestoppt.\nDies kann einige Sekunden dauern."));
}

void TestSetupSteps::installingDatabaseConfiguresAndRegistersServer()
{
    const QString target = path(QStringLiteral("programs/MySQL"));
    const QString native = QDir::toNativeSeparators(target);

    const SetupSteps::InstallResult result = steps().installSelected({}, choice(target), {});

    QVERIFY(result.database);
    // The target did not exist, so no replacement question is asked.
    QVERIFY(m_feedback.questions.isEmpty());
    QFile ini(target + QStringLiteral("/my.ini"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // my.ini holds port, the base folder and the data folder below it, all in native form.
    QCOMPARE(QString::fromLocal8Bit(ini.readAll()),
             QStringLiteral("[mysqld]\nport=3306\nbasedir=") + native +
                 QStringLiteral("\ndatadir=") +
                 QDir::toNativeSeparators(target + QStringLiteral("/data")) + QLatin1Char('\n'));
    const QString server = exe(QStringLiteral("mysqld-nt"));
    // The service is stopped and the old registration removed before the server is installed with
    // the new my.ini and started again.
    QCOMPARE(
        m_programs->commandLines(),
        (QStringList{QStringLiteral("net stop MySQL"), server + QStringLiteral(" --remove MySQL"),
                     server + QStringLiteral(" --install MySQL --defaults-file=") +
                         QDir::toNativeSeparators(target + QStringLiteral("/my.ini")),
                     QStringLiteral("net start MySQL")}));
    // The server calls run the program from the target's bin folder, not from the medium.
    QCOMPARE(m_programs->calls().at(1).program,
             QDir::toNativeSeparators(target + QStringLiteral("/bin/") + server));
    QCOMPARE(steps().storedFolder(Product::Database), native);
    // The database server has no uninstall entry of its own and is never started as a program.
    QVERIFY(uninstallRoot()->childGroups().isEmpty());
    QVERIFY(m_programs->detachedStarts().isEmpty());
}

void TestSetupSteps::decliningDatabaseReplacementStillStartsService()
{
    const QString target = path(QStringLiteral("programs/MySQL"));
    // An existing data file makes the target look like a database that is already there.
    writeFile(target + QStringLiteral("/data/kunden.frm"), "existing");
    m_feedback.answerYes = false;

    // Answering no to the replacement question gives a false database result.
    QVERIFY(!steps().installSelected({}, choice(target), {}).database);

    QCOMPARE(m_feedback.questions.size(), 1);
    QVERIFY(m_feedback.questions.constFirst().startsWith(
        QStringLiteral("Das angegebene Verzeichnis für MySQL existiert bereits.")));
    // The existing data is kept untouched and nothing from the medium is copied.
    QCOMPARE(filesBelow(target), QStringList{QStringLiteral("data/kunden.frm")});
    // The service is still stopped and started again, but it is neither removed nor installed
    // anew.
    QCOMPARE(m_programs->commandLines(),
             (QStringList{QStringLiteral("net stop MySQL"), QStringLiteral("net start MySQL")}));
    QVERIFY(steps().storedFolder(Product::Database).isEmpty());
}

void TestSetupSteps::unwritableTargetIsNotTouched()
{
    const QString target = path(QStringLiteral("programs/TavrinPelko"));
    writeFile(target + QStringLiteral("/keep.txt"), "keep");
    InstallChoice client = choice(target);
    // A target marked unwritable must be refused before any file is touched.
    client.writable = false;

    QVERIFY(!steps().installSelected({}, {}, client).client);

    QCOMPARE(m_feedback.errors,
             QStringList{QStringLiteral("Tavrin pelko kann wegen fehlender Berechtigungen nicht in "
                                        "das angegebene Verzeichnis kopiert werden.")});
    QCOMPARE(filesBelow(target), QStringList{QStringLiteral("keep.txt")});
    // No programs run either, so neither the link script nor the client start happens.
    QVERIFY(m_programs->calls().isEmpty());
}

void TestSetupSteps::failedCopyNamesFileAndLeavesNoHalfProduct()
{
    const QString target = path(QStringLiteral("programs/TavrinPelko"));
    const QString failing = QStringLiteral("/bin/") + exe(QStringLiteral("uninstall"));
    // Copying to a path ending in this suffix fails, partway through the client's files.
    m_files->failCopyTo(failing);

    const SetupSteps::InstallResult result = steps().installSelected({}, {}, choice(target));

    QVERIFY(!result.client);
    QVERIFY(!result.programStarted);
    QCOMPARE(m_feedback.errors.size(), 1);
    const QString error = m_feedback.errors.constFirst();
    QVERIFY(error.startsWith(
        QStringLiteral("Die Dateien von Tavrin pelko konnten nicht kopiert werden.")));
    // The error names the full native path of the file that failed.
    QVERIFY2(error.contains(QDir::toNativeSeparators(target + failing)), qPrintable(error));
    QVERIFY(error.contains(QStringLiteral("wieder entfernt")));
    // The files copied before the failure are removed again along with the target folder, and
    // nothing is stored or registered.
    QVERIFY(!QFileInfo::exists(target));
    QVERIFY(steps().storedFolder(Product::Client).isEmpty());
    QVERIFY(uninstallRoot()->childGroups().isEmpty());
    QVERIFY(m_programs->calls().isEmpty());
    // A result is still reported once, with client false.
    QCOMPARE(m_feedback.results.size(), 1);
    QVERIFY(!m_feedback.results.constFirst().client);
}

void TestSetupSteps::lockedOldFileStopsReplacement()
{
    const QString target = path(QStringLiteral("programs/TavrinPelko"));
    writeFile(target + QStringLiteral("/bin/a-old.dll"), "old");
    writeFile(target + QStringLiteral("/bin/b-running.exe"), "old");
    // Removing the running program fails; a-old.dll sorts first and is removed before it.
    m_files->failRemoveOf(QStringLiteral("/bin/b-running.exe"));

    QVERIFY(!steps().installSelected({}, {}, choice(target)).client);

    QCOMPARE(m_feedback.errors.size(), 1);
    const QString error = m_feedback.errors.constFirst();
    QVERIFY2(
        error.contains(QDir::toNativeSeparators(target + QStringLiteral("/bin/b-running.exe"))),
        qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("unvollständig")), qPrintable(error));
    // Only the locked file remains and nothing from the medium was copied, so the replacement
    // stopped at the failure.
    QCOMPARE(filesBelow(target), QStringList{QStringLiteral("bin/b-running.exe")});
    QVERIFY(m_programs->calls().isEmpty());
}

void TestSetupSteps::removingClientLeavesDatabaseAlone()
{
    const QString client = path(QStringLiteral("programs/TavrinPelko"));
    const QString database = path(QStringLiteral("programs/MySQL"));
    QVERIFY(steps().installSelected({}, choice(database), choice(client)).client);
    const QStringList databaseFiles = filesBelow(database);
    // A new SetupSteps, runner and feedback, so only the removal's calls and messages are checked.
    m_steps.reset();
    m_programs = std::make_shared<RecordingProgramRunner>();
    m_feedback = RecordingSetupFeedback();

    // Turned on so each deleted file is reported to the feedback.
    steps().setShowRemovedFiles(true);
    // The arguments are erp and client; only the client is removed here.
    const SetupSteps::RemovalResult result = steps().removeDetected(false, true);

    QVERIFY(result.client);
    QVERIFY(!result.database);
    QVERIFY(!QFileInfo::exists(client));
    // The database installed alongside stays file for file.
    QCOMPARE(filesBelow(database), databaseFiles);
    // Only the unlink script runs, with no argument.
    QCOMPARE(m_programs->commandLines(), QStringList{QStringLiteral("wscript tpunlink.vbs")});
    QVERIFY(!uninstallRoot()->childGroups().contains(QStringLiteral("TavrinPelko")));
    QVERIFY(m_feedback.files.contains(QDir::toNativeSeparators(
        client + QStringLiteral("/bin/") + exe(QStringLiteral("tavrinpelko")))));
    // The stored folder stays, as the client's own settings do.
    QCOMPARE(steps().storedFolder(Product::Client), QDir::toNativeSeparators(client));
}

void TestSetupSteps::removingErpTakesServicesAndDatabase()
{
    const QString erp = path(QStringLiteral("programs/Kalvus"));
    const QString database = path(QStringLiteral("programs/MySQL"));
    QVERIFY(steps().installSelected(choice(erp), choice(database), {}).erp);
    m_steps.reset();
    m_programs = std::make_shared<RecordingProgramRunner>();
    m_feedback = RecordingSetupFeedback();
    // These services are registered only after the install, so only the removal sees them: the
    // stopped daemon is just uninstalled, while the running spool service is stopped first.
    m_services->addService(QStringLiteral("TavrinDaemon"), false);
    m_services->addService(QStringLiteral("KalvusSpoolService"), true);

    // Removing the erp also removes the database, as the result and the missing folder show.
    const SetupSteps::RemovalResult result = steps().removeDetected(true, false);

    QVERIFY(result.erp);
    QVERIFY(result.database);
    QVERIFY(!result.client);
    QVERIFY(!QFileInfo::exists(erp));
    QVERIFY(!QFileInfo::exists(database));
    QCOMPARE(m_services->calls(), (QStringList{QStringLiteral("uninstall TavrinDaemon"),
                                               QStringLiteral("stop KalvusSpoolService"),
                                               QStringLiteral("uninstall KalvusSpoolService")}));
    QCOMPARE(m_feedback.waits, QList<int>{8});
    // The database service is stopped and its registration removed, but it is not started again.
    QCOMPARE(m_programs->commandLines(),
             (QStringList{QStringLiteral("wscript unlink.vbs"), QStringLiteral("net stop MySQL"),
                          exe(QStringLiteral("mysqld-nt")) + QStringLiteral(" --remove MySQL")}));
    QVERIFY(uninstallRoot()->childGroups().isEmpty());
}

void TestSetupSteps::lockedFileStopsRemoval()
{
    const QString client = path(QStringLiteral("programs/TavrinPelko"));
    QVERIFY(steps().installSelected({}, {}, choice(client)).client);
    // Files are removed in name order, so a-first goes before the locked b-locked and c-later is
    // never reached.
    writeFile(client + QStringLiteral("/a-first.txt"), "a");
    writeFile(client + QStringLiteral("/b-locked.txt"), "b");
    writeFile(client + QStringLiteral("/c-later.txt"), "c");
    m_files->failRemoveOf(QStringLiteral("/b-locked.txt"));
    // A fresh runner before the new steps, so the install's recorded calls do not count.
    m_programs = std::make_shared<RecordingProgramRunner>();
    m_steps.reset();

    QVERIFY(!steps().removeDetected(false, true).client);

    QVERIFY(!QFileInfo::exists(client + QStringLiteral("/a-first.txt")));
    QVERIFY(QFileInfo::exists(client + QStringLiteral("/b-locked.txt")));
    QVERIFY(QFileInfo::exists(client + QStringLiteral("/c-later.txt")));
    QCOMPARE(m_feedback.errors.size(), 1);
    QVERIFY(m_feedback.errors.constFirst().startsWith(
        QStringLiteral("Die Tavrin-pelko-Dateien konnten nicht gelöscht werden.")));
    QVERIFY(m_feedback.errors.constFirst().contains(
        QDir::toNativeSeparators(client + QStringLiteral("/b-locked.txt"))));
    // The uninstall entry stays, and the unlink script does not run, when file removal fails.
    QVERIFY(uninstallRoot()->childGroups().contains(QStringLiteral("TavrinPelko")));
    QVERIFY(m_programs->calls().isEmpty());
}

void TestSetupSteps::refusedRemovalFolders_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<RemovalCheck::Verdict>("verdict");

    QTest::addRow("nothing stored") << QString() << RemovalCheck::Verdict::NoFolder;
    // The root of the file system must be refused as a removal folder.
    QTest::addRow("drive root") << QDir::rootPath() << RemovalCheck::Verdict::DriveRoot;
    QTest::addRow("home") << QDir::homePath() << RemovalCheck::Verdict::HomeFolder;
    // Uses the last protected folder as the system case.
    const QString system = SystemFolders::protectedFolders().constLast();
    QTest::addRow("system folder") << system << RemovalCheck::Verdict::SystemFolder;
    QTest::addRow("folder of something else")
        << QStringLiteral("@/programs/Fremd") << RemovalCheck::Verdict::NotProductFolder;
}

void TestSetupSteps::refusedRemovalFolders()
{
    QFETCH(QString, folder);
    QFETCH(RemovalCheck::Verdict, verdict);
    folder.replace(QLatin1Char('@'), m_dir->path());
    // The foreign folder gets a file, so the test can show that removal leaves it in place.
    if (verdict == RemovalCheck::Verdict::NotProductFolder)
        writeFile(folder + QStringLiteral("/dokument.txt"), "fremd");
    // The home holds the client's program: still not the client's folder.
    const QString marker =
        QDir::homePath() + QStringLiteral("/bin/") + exe(QStringLiteral("tavrinpelko"));
    if (verdict == RemovalCheck::Verdict::HomeFolder)
        writeFile(marker, "client");
    // Snapshot taken before the removal attempt, to compare against afterwards.
    const QStringList before =
        verdict == RemovalCheck::Verdict::NotProductFolder ? filesBelow(folder) : QStringList();
    // Stored under the key SetupSteps reads for the client's folder, so removal picks it up.
    storeFolder(QStringLiteral("TavrinPelko"), QStringLiteral("TavrinPelkoDirectory"), folder);

    QVERIFY(!steps().removeDetected(false, true).client);

    // Exactly one error, equal to the reason RemovalCheck gives for this verdict and folder.
    QCOMPARE(m_feedback.errors,
             QStringList{RemovalCheck::reason(verdict, folder, QStringLiteral("Tavrin pelko"),
                                              exe(QStringLiteral("tavrinpelko")))});
    QVERIFY(!m_feedback.errors.constFirst().isEmpty());
    // No task is shown and no program runs, so the refusal comes before any work starts.
    QVERIFY(m_feedback.tasks.isEmpty());
    QVERIFY(m_programs->calls().isEmpty());
    // The marker written to the real home must survive.
    if (verdict == RemovalCheck::Verdict::HomeFolder)
        QVERIFY(QFileInfo::exists(marker));
    if (verdict == RemovalCheck::Verdict::NotProductFolder)
        QCOMPARE(filesBelow(folder), before);
}

void TestSetupSteps::missingStoredFolderRemovesNothing()
{
    // The stored folder does not exist on disk.
    storeFolder(QStringLiteral("TavrinPelko"), QStringLiteral("TavrinPelkoDirectory"),
                path(QStringLiteral("programs/gone/TavrinPelko")));
    // The missing folder gives no error and no program call, and a result is still reported once.
    QVERIFY(!steps().removeDetected(false, true).client);
    QVERIFY(m_feedback.errors.isEmpty());
    QVERIFY(m_programs->calls().isEmpty());
    QCOMPARE(m_feedback.results.size(), 1);
}

QTEST_GUILESS_MAIN(TestSetupSteps)
#include "tst_setupsteps.moc"
