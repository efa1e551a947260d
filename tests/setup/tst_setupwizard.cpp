/*
 * Drives the setup wizard from start to finish in a temporary folder. Each test builds a Setup
 * from an environment whose machine store, service control and program runner are fakes shared
 * with the test, so the test can check installed files, stored folders and started programs
 * afterwards. init gives every test a fresh folder and fresh fakes, and cleanup removes the
 * per-user update flag and the folder. A wizard test creates a medium, may store folders from an
 * earlier install, and keeps a DialogAnswerer alive to answer expected dialogs. It then steps with
 * next() and compares the page ids recorded through currentIdChanged. The remaining tests exercise
 * the directory, install and uninstall pages on their own.
 */
#include "DialogAnswerer.h"
#include "FakeServiceControl.h"
#include "FileMachineStore.h"
#include "RecordingProgramRunner.h"
#include "Setup.h"
#include "SetupFileSystem.h"
#include "SetupMediumFixture.h"
#include "WidWizDirectory.h"
#include "WidWizInstall.h"
#include "WidWizIntro.h"
#include "WidWizLizenz.h"
#include "WidWizUninstall.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using SetupMediumFixture::exe;
using SetupMediumFixture::writeFile;

class TestSetupWizard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clientOnlyMediumShowsItsPages();
    void uncheckedClientInstallsNothing();
    void erpAgreementDecidesNextButton();
    void silentSetupInstallsErpAndClient();
    void databaseQuestionAndMissingAgreement();
    void folderNames_data();
    void folderNames();
    void searchButtonChoosesFolder();
    void roleByFileName_data();
    void roleByFileName();
    void uninstallerRelaunchesFromPrivateTemporaryFolder();
    void failedRelaunchReportsError();
    void taskTextsGetThreeDots_data();
    void taskTextsGetThreeDots();
    void longPathIsShortenedInTheMiddle();

private:
    // Builds the environment each Setup in these tests runs with, wired to this test's fakes and
    // temporary folder.
    SetupEnvironment environment(const QString &programFile);
    // Joins a relative path onto the test's temporary folder, so it is only usable between init
    // and cleanup.
    QString path(const QString &relative) const
    {
        return m_dir->path() + QLatin1Char('/') + relative;
    }
    // Writes a folder into the file-backed machine store the way an earlier install would have
    // left it, before the Setup that reads it is constructed.
    void storeFolder(const QString &application, const QString &key, const QString &folder);
    // Records the ids of the pages shown, from now on.
    void recordPages(Setup &setup) const;
    // Gives the finish label's text, or an empty string while the label is missing or hidden, so a
    // test can tell "no result yet" from a result message.
    static QString resultText(const Setup &setup);

    // Recreated for every test; destroying it deletes the medium, the programs folder, the temp
    // folder and the machine store files.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The store and the two fakes below are shared with every environment() result, so the test
    // sees exactly what the wizard did through them.
    std::shared_ptr<FileMachineStore> m_store;
    std::shared_ptr<FakeServiceControl> m_services;
    std::shared_ptr<RecordingProgramRunner> m_programs;
    // Filled by the connection made in recordPages, and cleared in init.
    QList<int> m_pagesShown;
};

void TestSetupWizard::init()
{
    // A new folder per test keeps one test's medium and stored folders from reaching the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // environment() hands this folder to the wizard as its temporary folder; the relaunch tests
    // expect the uninstaller copy to land under it.
    QVERIFY(QDir().mkpath(path(QStringLiteral("temp"))));
    // The machine store lives as files under "machine", so stored folders disappear together with
    // the temporary folder.
    m_store = std::make_shared<FileMachineStore>(path(QStringLiteral("machine")));
    m_services = std::make_shared<FakeServiceControl>();
    m_programs = std::make_shared<RecordingProgramRunner>();
    m_pagesShown.clear();
}

void TestSetupWizard::cleanup()
{
    // The update flag lives in the real per-user native settings, not in the machine store, so it
    // must be removed here explicitly or it would outlive the test that sets it.
    QSettings handOver(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orvanta"),
                       QStringLiteral("TavrinPelko"));
    handOver.remove(QStringLiteral("TavrinPelkoUpdate"));
    // Reset after the settings cleanup; QTemporaryDir removes its folder recursively on
    // destruction.
    m_dir.reset();
}

SetupEnvironment TestSetupWizard::environment(const QString &programFile)
{
    SetupEnvironment environment;
    environment.programFile = programFile;
    environment.tempFolder = path(QStringLiteral("temp"));
    environment.machineStore = m_store;
    environment.services = m_services;
    environment.programs = m_programs;
    // A real file system implementation, so copies and deletions really happen inside the
    // temporary folder.
    environment.files = std::make_shared<SetupFileSystem>();
    // No settling time after service commands, and delays of only a few milliseconds, so the QTRY
    // waits for closing and silent starts end quickly.
    environment.serviceSettleSeconds = 0;
    environment.finishDelayMs = 50;
    environment.silentStartDelayMs = 10;
    return environment;
}

void TestSetupWizard::storeFolder(const QString &application, const QString &key,
                                  const QString &folder)
{
    // sync writes the value to disk at once, because the Setup constructed afterwards reads it
    // through its own settings object.
    const std::unique_ptr<QSettings> store =
        m_store->settings(QStringLiteral("Orvanta"), application);
    store->setValue(key, folder);
    store->sync();
}

void TestSetupWizard::recordPages(Setup &setup) const
{
    // recordPages is const but must append to the member list, so the const is cast away for the
    // lambda.
    auto *shown = const_cast<QList<int> *>(&m_pagesShown);
    // The lambda uses setup as its context, so the connection ends with the wizard. Only pages
    // shown after this call are recorded, which is why the tests call it before show() to capture
    // intro page 0.
    connect(&setup, &QWizard::currentIdChanged, &setup, [shown](int id) { shown->append(id); });
}

QString TestSetupWizard::resultText(const Setup &setup)
{
    // The finish label sits on the work page that shows the outcome of an install or removal.
    const auto *label = setup.workPage()->findChild<QLabel *>(QStringLiteral("Lblv_finish"));
    return label && !label->isHidden() ? label->text() : QString();
}

void TestSetupWizard::clientOnlyMediumShowsItsPages()
{
    const QString medium = path(QStringLiteral("medium"));
    // The three flags choose which products the medium carries; here only the client, so the ERP
    // and database pages are skipped.
    Setup setup(environment(SetupMediumFixture::create(medium, false, false, true)));
    DialogAnswerer noBoxes;
    QSignalSpy quit(&setup, &Setup::quitRequested);
    recordPages(setup);
    setup.show();

    QCOMPARE(setup.role(), Setup::Role::Install);
    QCOMPARE(setup.windowTitle(), QStringLiteral("Installation von Tavrin pelko"));
    const auto *intro = qobject_cast<WidWizIntro *>(setup.page(Setup::IntroPage));
    QCOMPARE(intro->greeting(),
             QStringLiteral("Herzlich willkommen zum Setup von Tavrin pelko. Dieses Programm "
                            "installiert Tavrin pelko auf diesem Computer."));
    setup.next();
    QCOMPARE(setup.currentId(), int(Setup::ClientLizenzPage));
    WidWizLizenz *lizenz = setup.lizenzPage(Product::Client);
    QCOMPARE(lizenz->findChild<QTextEdit *>(QStringLiteral("TextEdit"))->toPlainText(),
             QStringLiteral("Lizenz für Tavrin pelko\nZeile 2\n"));
    // Next stays disabled until the licence is accepted with the yes radio button.
    QVERIFY(!setup.button(QWizard::NextButton)->isEnabled());
    lizenz->findChild<QRadioButton *>(QStringLiteral("Radio_ja"))->click();
    QVERIFY(setup.button(QWizard::NextButton)->isEnabled());
    setup.next();
    QCOMPARE(setup.currentId(), int(Setup::ClientDirectoryPage));
    setup.directoryPage(Product::Client)->setDirectory(path(QStringLiteral("programs")));
    setup.next();

    // Intro 0, client licence 5, client directory 6, then install page 7: the install runs when
    // the directory page is left.
    QCOMPARE(m_pagesShown, (QList<int>{0, 5, 6, 7}));
    const QString target = path(QStringLiteral("programs/Tavrinpelko"));
    QVERIFY(
        QFileInfo::exists(target + QStringLiteral("/bin/") + exe(QStringLiteral("tavrinpelko"))));
    QVERIFY(
        resultText(setup).startsWith(QStringLiteral("Tavrin pelko wurde erfolgreich installiert")));
    QVERIFY(setup.button(QWizard::FinishButton)->isEnabled());
    // Once the work is done only Finish is left; Back and Cancel are hidden.
    QVERIFY(!setup.button(QWizard::BackButton)->isVisible());
    QVERIFY(!setup.button(QWizard::CancelButton)->isVisible());
    // The installed client was started, so the setup ends.
    QCOMPARE(m_programs->detachedStarts().size(), 1);
    // Starting the installed client requests the end of the setup exactly once.
    QCOMPARE(quit.count(), 1);
    QVERIFY(noBoxes.allAnswered());
}

void TestSetupWizard::uncheckedClientInstallsNothing()
{
    const QString medium = path(QStringLiteral("medium"));
    Setup setup(environment(SetupMediumFixture::create(medium, false, false, true)));
    DialogAnswerer noBoxes;
    recordPages(setup);
    setup.show();
    setup.next();

    // Unchecking the install box for the client skips its licence: Next is enabled without
    // accepting, and the licence frame is disabled.
    setup.lizenzPage(Product::Client)
        ->findChild<QCheckBox *>(QStringLiteral("Check_install"))
        ->click();
    QVERIFY(setup.button(QWizard::NextButton)->isEnabled());
    QVERIFY(!setup.lizenzPage(Product::Client)
                 ->findChild<QFrame *>(QStringLiteral("Frame"))
                 ->isEnabled());
    setup.next();

    // The directory page 6 is skipped because the client is no longer chosen.
    QCOMPARE(m_pagesShown, (QList<int>{0, 5, 7}));
    QCOMPARE(resultText(setup),
             QStringLiteral("Es wurden keine Komponenten zum Installieren ausgewählt."));
    // No program was run or started at all, neither detached nor waited for.
    QVERIFY(m_programs->calls().isEmpty());
    // Nothing was started: the wizard closes by itself a little later.
    QTRY_VERIFY(!setup.isVisible());
    QVERIFY(noBoxes.allAnswered());
}

void TestSetupWizard::erpAgreementDecidesNextButton()
{
    const QString medium = path(QStringLiteral("medium"));
    // Medium with the ERP product and the client, so the first page after the intro is the ERP
    // licence.
    Setup setup(environment(SetupMediumFixture::create(medium, true, false, true)));
    DialogAnswerer noBoxes;
    recordPages(setup);
    setup.show();
    QCOMPARE(setup.windowTitle(), QStringLiteral("Installation von Kalvus"));
    setup.next();
    QCOMPARE(setup.currentId(), int(Setup::ErpLizenzPage));
    WidWizLizenz *lizenz = setup.lizenzPage(Product::Erp);
    QAbstractButton *next = setup.button(QWizard::NextButton);

    QVERIFY(!next->isEnabled());
    lizenz->findChild<QRadioButton *>(QStringLiteral("Radio_ja"))->click();
    QVERIFY(next->isEnabled());
    // With the licence accepted, the following page is the ERP directory.
    QCOMPARE(setup.nextId(), int(Setup::ErpDirectoryPage));
    // Rejecting disables Next again; unchecking the ERP install enables it regardless of the
    // answer and moves on to the client licence 5.
    lizenz->findChild<QRadioButton *>(QStringLiteral("Radio_nein"))->click();
    QVERIFY(!next->isEnabled());
    lizenz->findChild<QCheckBox *>(QStringLiteral("Check_install"))->click();
    QVERIFY(next->isEnabled());
    setup.next();

    QCOMPARE(m_pagesShown, (QList<int>{0, 1, 5}));
    QVERIFY(noBoxes.allAnswered());
}

void TestSetupWizard::silentSetupInstallsErpAndClient()
{
    const QString medium = path(QStringLiteral("medium"));
    // Medium with all three products.
    const QString program = SetupMediumFixture::create(medium, true, true, true);
    const QString erp = path(QStringLiteral("programs/Kalvus"));
    const QString database = path(QStringLiteral("programs/MySQL"));
    const QString client = path(QStringLiteral("programs/TavrinPelko"));
    // Folders from a previous install, together with the update flag below, let the wizard run
    // without any questions.
    storeFolder(QStringLiteral("Kalvus"), QStringLiteral("KalvusDirectory"), erp);
    storeFolder(QStringLiteral("Kalvus"), QStringLiteral("MySQLDirectory"), database);
    storeFolder(QStringLiteral("TavrinPelko"), QStringLiteral("TavrinPelkoDirectory"), client);
    {
        // Scoped so the settings object is destroyed, and its value written, before the Setup
        // reads it.
        QSettings handOver(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orvanta"),
                           QStringLiteral("TavrinPelko"));
        handOver.setValue(QStringLiteral("TavrinPelkoUpdate"), true);
    }
    Setup setup(environment(program));
    DialogAnswerer noBoxes;
    QSignalSpy quit(&setup, &Setup::quitRequested);
    recordPages(setup);
    setup.show();

    // The silent run advances by itself after silentStartDelayMs, so the test waits for the
    // install page instead of calling next().
    QTRY_COMPARE(setup.currentId(), int(Setup::InstallPage));
    QVERIFY(setup.isSilent());
    // Only the intro and the install page are shown in a silent run.
    QCOMPARE(m_pagesShown, (QList<int>{0, 7}));
    QVERIFY(QFileInfo::exists(erp + QStringLiteral("/bin/") + exe(QStringLiteral("kalvus"))));
    QVERIFY(
        QFileInfo::exists(client + QStringLiteral("/bin/") + exe(QStringLiteral("tavrinpelko"))));
    // The database is on the medium but is neither installed nor touched by any command in the
    // silent run.
    QVERIFY(!QFileInfo::exists(database));
    QVERIFY(!m_programs->commandLines().join(QLatin1Char('\n')).contains(QStringLiteral("MySQL")));
    QStringList started;
    for (const RecordingProgramRunner::Call &call : m_programs->detachedStarts())
        started.append(QFileInfo(call.program).fileName());
    // The ERP program is started before the client.
    QCOMPARE(started,
             (QStringList{exe(QStringLiteral("kalvus")), exe(QStringLiteral("tavrinpelko"))}));
    QCOMPARE(quit.count(), 1);
    QVERIFY(noBoxes.allAnswered());
}

void TestSetupWizard::databaseQuestionAndMissingAgreement()
{
    const QString medium = path(QStringLiteral("medium"));
    // Medium with the database only; its licence file is removed next, so reading the agreements
    // fails while the wizard is constructed.
    const QString program = SetupMediumFixture::create(medium, false, true, false);
    QVERIFY(QFile::remove(medium + QStringLiteral("/myeula.txt")));
    const QString database = path(QStringLiteral("programs/MySQL"));
    // An existing data file in the stored database folder makes the wizard ask a question before
    // it goes on.
    writeFile(database + QStringLiteral("/data/alt.frm"), "alt");
    storeFolder(QStringLiteral("Kalvus"), QStringLiteral("MySQLDirectory"), database);

    DialogAnswerer answers;
    // The error box is shown from the constructor, so its answer is set up before the Setup
    // exists.
    answers.expectMessageBox(0);
    Setup setup(environment(program));
    QCOMPARE(answers.lastText(),
             QStringLiteral("Die Lizenzvereinbarungen konnten nicht gelesen werden."));
    QCOMPARE(answers.lastTitle(), QStringLiteral("Fehler"));
    QCOMPARE(setup.windowTitle(), QStringLiteral("Installation von MySQL für Kalvus"));
    // For the database, the checkbox that starts the application afterwards is unchecked.
    QVERIFY(!setup.directoryPage(Product::Database)
                 ->findChild<QCheckBox *>(QStringLiteral("Check_exec_application"))
                 ->isChecked());
    setup.show();
    setup.next();
    QCOMPARE(setup.currentId(), int(Setup::DatabaseLizenzPage));
    // Accepted directly, since the licence text could not be read.
    setup.lizenzPage(Product::Database)->setAccepted(true);
    setup.next();
    QCOMPARE(setup.currentId(), int(Setup::DatabaseDirectoryPage));

    // The question is answered with "&Nein".
    answers.expectMessageBox(QStringLiteral("&Nein"));
    setup.next();

    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.lastIcon(), QMessageBox::Critical);
    QCOMPARE(answers.last().buttons, (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")}));
    // With that answer the old data stays in place, and the only commands run are stopping and
    // then starting the database service.
    QVERIFY(QFileInfo::exists(database + QStringLiteral("/data/alt.frm")));
    QCOMPARE(m_programs->commandLines(),
             (QStringList{QStringLiteral("net stop MySQL"), QStringLiteral("net start MySQL")}));
}

void TestSetupWizard::folderNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected");

    // "@" is replaced with the temporary folder path in folderNames. A folder already ending in
    // the product folder name is kept as it is.
    QTest::addRow("product folder kept") << QStringLiteral("@/Programme/Orvanta/TavrinPelko")
                                         << QStringLiteral("@/Programme/Orvanta/TavrinPelko");
    QTest::addRow("folder name appended")
        << QStringLiteral("@/Programme") << QStringLiteral("@/Programme/Tavrinpelko");
    // The folder name matches regardless of case, and the trailing separator is dropped.
    QTest::addRow("case and trailing separator")
        << QStringLiteral("@/Shop/TAVRINPELKO/") << QStringLiteral("@/Shop/TAVRINPELKO");
    // The root path already ends in a separator, so the folder name follows it directly.
    QTest::addRow("root") << QDir::rootPath() << QDir::rootPath() + QStringLiteral("Tavrinpelko");
}

void TestSetupWizard::folderNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    chosen.replace(QLatin1Char('@'), m_dir->path());
    expected.replace(QLatin1Char('@'), m_dir->path());
    // The folder name is the product name without its space: "Tavrin pelko" gives "Tavrinpelko".
    QCOMPARE(WidWizDirectory::folderNameOf(QStringLiteral("Tavrin pelko")),
             QStringLiteral("Tavrinpelko"));

    WidWizDirectory page(QStringLiteral("Tavrin pelko"));
    page.setDirectory(chosen);

    QCOMPARE(page.directory(), expected);
    // The label shows the same folder with native separators.
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("Lblv_directory"))->text(),
             QDir::toNativeSeparators(expected));
}

void TestSetupWizard::searchButtonChoosesFolder()
{
    const QString chosen = path(QStringLiteral("Programme"));
    QVERIFY(QDir().mkpath(chosen));
    WidWizDirectory page(QStringLiteral("Tavrin pelko"));
    // Starts from another folder, so the check below shows that the dialog's choice replaces it.
    page.setDirectory(path(QStringLiteral("alt")));
    DialogAnswerer answers;
    // The folder dialog will return "Programme", and the page appends the folder name to that
    // choice.
    answers.expectFileName(chosen);

    page.findChild<QAbstractButton *>(QStringLiteral("But_suchen"))->click();

    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.lastTitle(), QStringLiteral("Verzeichnis wählen"));
    QCOMPARE(page.directory(), chosen + QStringLiteral("/Tavrinpelko"));
    QVERIFY(page.isWritable());
}

void TestSetupWizard::roleByFileName_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<Setup::Role>("role");

    // The role comes from the program's file name and folder: setup gives Install, and uninstall
    // inside a temporary folder gives Removal.
    QTest::addRow("setup") << QStringLiteral("medium/") + exe(QStringLiteral("setup"))
                           << Setup::Role::Install;
    QTest::addRow("uninstall in the temporary folder")
        << QStringLiteral("temp/Orvanta-abc/TavrinPelko/") + exe(QStringLiteral("uninstall"))
        << Setup::Role::Removal;
    // Any other name gives None; such a Setup ends in its constructor with exit code 0 and starts
    // nothing.
    QTest::addRow("another name") << QStringLiteral("medium/") + exe(QStringLiteral("setup-alt"))
                                  << Setup::Role::None;
}

void TestSetupWizard::roleByFileName()
{
    QFETCH(QString, program);
    QFETCH(Setup::Role, role);
    DialogAnswerer noBoxes;

    // const, because the role and the early end are decided in the constructor.
    const Setup setup(environment(path(program)));

    QCOMPARE(setup.role(), role);
    QCOMPARE(setup.endedAtStart(), role == Setup::Role::None);
    QCOMPARE(setup.exitCode(), 0);
    QVERIFY(m_programs->calls().isEmpty());
}

void TestSetupWizard::uninstallerRelaunchesFromPrivateTemporaryFolder()
{
    const QString medium = path(QStringLiteral("medium"));
    // Builds a client-only medium and moves its client folder under "programs", so it looks
    // installed.
    SetupMediumFixture::create(medium, false, false, true);
    const QString installed = path(QStringLiteral("programs/TavrinPelko"));
    QVERIFY(QDir().mkpath(path(QStringLiteral("programs"))));
    QVERIFY(QDir().rename(medium + QStringLiteral("/TavrinPelko"), installed));
    storeFolder(QStringLiteral("TavrinPelko"), QStringLiteral("TavrinPelkoDirectory"), installed);
    const QString bin = installed + QStringLiteral("/bin");
    DialogAnswerer noBoxes;

    // Run from the installed bin folder, the uninstaller copies that folder into a private
    // temporary folder, starts the copy detached and ends at once.
    const Setup relauncher(environment(bin + QLatin1Char('/') + exe(QStringLiteral("uninstall"))));

    QCOMPARE(relauncher.role(), Setup::Role::Relaunch);
    QVERIFY(relauncher.endedAtStart());
    QCOMPARE(relauncher.exitCode(), 0);
    const QList<RecordingProgramRunner::Call> started = m_programs->detachedStarts();
    QCOMPARE(started.size(), 1);
    const QString copy = started.constFirst().program;
    const QFileInfo copyFolder(QFileInfo(copy).absolutePath());
    // The copy sits at temp/<private folder>/TavrinPelko/<uninstall program>.
    QCOMPARE(copy,
             relauncher.relaunchFolder() + QLatin1Char('/') + exe(QStringLiteral("uninstall")));
    QCOMPARE(copyFolder.fileName(), QStringLiteral("TavrinPelko"));
    QCOMPARE(QFileInfo(copyFolder.absolutePath()).absolutePath(), path(QStringLiteral("temp")));
    // Every file of the bin folder is copied, not just the uninstaller.
    QCOMPARE(QDir(copyFolder.absoluteFilePath()).entryList(QDir::Files),
             QDir(bin).entryList(QDir::Files));
    // Only its owner may touch the folder the uninstaller runs from.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFileInfo(copyFolder.absolutePath()).permissions() & others, QFile::Permissions());

    // Started from the copy's path, the same program takes the removal role, as in roleByFileName.
    Setup remover(environment(copy));
    recordPages(remover);
    QCOMPARE(remover.role(), Setup::Role::Removal);
    QVERIFY(remover.isPresent(Product::Client));
    QVERIFY(!remover.isPresent(Product::Erp));
    // Only the client is installed, so removal has just the intro and uninstall pages.
    QCOMPARE(remover.pageIds(), (QList<int>{Setup::IntroPage, Setup::UninstallPage}));
    QCOMPARE(remover.windowTitle(), QStringLiteral("Deinstallation von Tavrin pelko"));
    remover.show();
    remover.next();

    QCOMPARE(m_pagesShown, (QList<int>{0, 8}));
    // The whole installed folder is deleted.
    QVERIFY(!QFileInfo::exists(installed));
    QCOMPARE(resultText(remover), QStringLiteral("Tavrin pelko wurde erfolgreich deinstalliert."));
    // The script comes from the uninstaller's own folder.
    QCOMPARE(m_programs->commandLines(), QStringList{QStringLiteral("wscript tpunlink.vbs")});
    // The script runs with the copy's folder as working folder.
    QCOMPARE(m_programs->calls().constLast().workingFolder, copyFolder.absoluteFilePath());
    // The uninstaller closes by itself after finishDelayMs.
    QTRY_VERIFY(!remover.isVisible());
    QVERIFY(noBoxes.allAnswered());
}

void TestSetupWizard::failedRelaunchReportsError()
{
    const QString bin = path(QStringLiteral("programs/TavrinPelko/bin"));
    // The uninstaller file only has to exist for the relaunch; its content is never run.
    writeFile(bin + QLatin1Char('/') + exe(QStringLiteral("uninstall")), "setup");
    // The fake reports that the detached start of the copy failed.
    m_programs->setDetachedResult(false);
    DialogAnswerer answers;
    answers.expectMessageBox(0);

    const Setup relauncher(environment(bin + QLatin1Char('/') + exe(QStringLiteral("uninstall"))));

    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.lastText(), QStringLiteral("Der Uninstaller konnte nicht gestartet werden."));
    QVERIFY(relauncher.endedAtStart());
    // A failed relaunch ends in the constructor with exit code 1 after the error box.
    QCOMPARE(relauncher.exitCode(), 1);
    // The copy that could not run does not stay behind.
    QVERIFY(QDir(path(QStringLiteral("temp"))).isEmpty());
}

void TestSetupWizard::taskTextsGetThreeDots_data()
{
    QTest::addColumn<QString>("task");
    QTest::addColumn<QString>("shown");

    // Dots are filled up to three: none gives three, one gives two more, and three stay unchanged.
    QTest::addRow("none") << QStringLiteral("MySQL wird gestoppt")
                          << QStringLiteral("MySQL wird gestoppt...");
    QTest::addRow("one") << QStringLiteral("Kalvus-Dienste werden gestoppt.\nDies kann einige "
                                           "Sekunden dauern.")
                         << QStringLiteral("Kalvus-Dienste werden gestoppt.\nDies kann einige "
                                           "Sekunden dauern...");
    QTest::addRow("three") << QStringLiteral("Bitte warten...")
                           << QStringLiteral("Bitte warten...");
}

void TestSetupWizard::taskTextsGetThreeDots()
{
    QFETCH(QString, task);
    QFETCH(QString, shown);
    WidWizInstall page;
    // A file is shown first, so the test can check that showing a task hides the copy label again.
    page.showFile(QStringLiteral("/a"));

    page.showTask(task);

    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("Lblv_task"))->text(), shown);
    QVERIFY(!page.findChild<QLabel *>(QStringLiteral("Lblv_task"))->isHidden());
    QVERIFY(page.findChild<QLabel *>(QStringLiteral("Lblv_copy"))->isHidden());
}

void TestSetupWizard::longPathIsShortenedInTheMiddle()
{
    WidWizUninstall page;
    auto *label = page.findChild<QLabel *>(QStringLiteral("Lblv_remove"));
    page.showFile(QStringLiteral("/kurz"));
    QCOMPARE(label->text(), QStringLiteral("Datei /kurz wird gelöscht."));

    // The 60 "x" characters make the path far wider than MaxFileTextWidth, so it must be
    // shortened.
    const QString longPath = QStringLiteral("/Programme/Orvanta/TavrinPelko/") +
                             QString(60, QLatin1Char('x')) +
                             QStringLiteral("/translations/qt_en_US.qm");
    page.showFile(longPath);

    const QString text = label->text();
    QVERIFY2(text.startsWith(QStringLiteral("Datei /Programme")), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("wird gelöscht.")), qPrintable(text));
    const qsizetype dots = text.indexOf(QStringLiteral("..."));
    // The "..." lies in the middle half of the text, so both the start and the end of the path
    // stay visible.
    QVERIFY2(dots > text.size() / 4 && dots < text.size() * 3 / 4, qPrintable(text));
    QString withoutDots = text;
    withoutDots.remove(dots, 3);
    // Without its dots the text fits within the width limit.
    QVERIFY(label->fontMetrics().horizontalAdvance(withoutDots) <=
            WidWizWorkPage::MaxFileTextWidth);
    // Widening the text by about one character pushes it past the limit less the width of "xx".
    // Only a little was cut, so the text fills nearly the whole width.
    QVERIFY(label->fontMetrics().horizontalAdvance(withoutDots.left(withoutDots.size() - 1) +
                                                   QStringLiteral("xx")) >
            WidWizWorkPage::MaxFileTextWidth -
                label->fontMetrics().horizontalAdvance(QStringLiteral("xx")));
}

QTEST_MAIN(TestSetupWizard)
#include "tst_setupwizard.moc"
