/*
 * Tests the Linux side of the setup's platform layer against the real system. It covers the
 * default ProgramRunner (run and wait, or start detached), FileMachineStore's per-application
 * settings and uninstall entries kept in a folder, the default ServiceControl, and RemovalCheck's
 * verdicts on real folders. Each slot makes its own QTemporaryDir. The removal rows write '@' for
 * that folder, and removalCheck swaps in its path before checking.
 */
#include "FileMachineStore.h"
#include "ProgramRunner.h"
#include "RemovalCheck.h"
#include "ServiceControl.h"
#include "SetupMediumFixture.h"
#include "SystemFolders.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The Linux side of the setup's platform layer, and the removal check on real folders.
class TestSetupPlatform : public QObject
{
    Q_OBJECT

private slots:
    void runsProgramsInTheirFolder();
    void startsProgramsDetached();
    void machineStoreKeepsStoresAndEntriesApart();
    void servicesAreUnsupported();
    void removalCheck_data();
    void removalCheck();

private:
    // Returns the trimmed contents, or an empty array if the file cannot be opened, so a missing
    // file fails the comparison instead of the test erroring out.
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    }
};

void TestSetupPlatform::runsProgramsInTheirFolder()
{
    QTemporaryDir dir;
    const std::unique_ptr<ProgramRunner> runner = ProgramRunner::createDefault();

    // The shell writes its working folder to "where" and exits with 3, so run must hand back the
    // program's exit code, not a success flag.
    QCOMPARE(runner->run(QStringLiteral("sh"),
                         {QStringLiteral("-c"), QStringLiteral("pwd > where; exit 3")}, dir.path()),
             3);
    // Compared with the canonical path, so a temporary folder reached through a link still matches
    // the resolved folder the shell reports.
    QCOMPARE(read(dir.filePath(QStringLiteral("where"))),
             QDir(dir.path()).canonicalPath().toLocal8Bit());
    // An argument is one argument, whatever it holds: no shell sees it.
    QCOMPARE(runner->run(QStringLiteral("touch"), {QStringLiteral("a b; rm -rf x")}, dir.path()),
             0);
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("a b; rm -rf x"))));
    // A program that cannot be found gives -1, which no exit code of a started program can be.
    QCOMPARE(runner->run(QStringLiteral("no-such-program-pelko"), {}, dir.path()), -1);
}

void TestSetupPlatform::startsProgramsDetached()
{
    QTemporaryDir dir;
    const std::unique_ptr<ProgramRunner> runner = ProgramRunner::createDefault();

    // startDetached returns without waiting, so the file may not exist yet when the next check
    // runs.
    QVERIFY(runner->startDetached(QStringLiteral("sh"),
                                  {QStringLiteral("-c"), QStringLiteral("echo los > started")},
                                  dir.path()));
    // QTRY_COMPARE keeps polling until the detached shell has written "los" or the timeout ends.
    QTRY_COMPARE(read(dir.filePath(QStringLiteral("started"))), QByteArray("los"));
    QVERIFY(!runner->startDetached(QStringLiteral("no-such-program-pelko"), {}, dir.path()));
}

void TestSetupPlatform::machineStoreKeepsStoresAndEntriesApart()
{
    QTemporaryDir dir;
    // Everything this store writes goes below the "machine" path inside the temporary folder.
    FileMachineStore store(dir.filePath(QStringLiteral("machine")));
    // The QSettings returned by settings() is a temporary that is destroyed at the end of the
    // statement, which writes the value out.
    store.settings(QStringLiteral("Orvanta"), QStringLiteral("Kalvus"))
        ->setValue(QStringLiteral("KalvusDirectory"), QStringLiteral("/opt/Kalvus"));
    store.uninstallRoot()->setValue(QStringLiteral("TavrinPelko/NoModify"), 1);

    // A second store on the same path shows the values reached disk and were not only held by the
    // first object.
    FileMachineStore again(dir.filePath(QStringLiteral("machine")));
    QCOMPARE(again.settings(QStringLiteral("Orvanta"), QStringLiteral("Kalvus"))
                 ->value(QStringLiteral("KalvusDirectory"))
                 .toString(),
             QStringLiteral("/opt/Kalvus"));
    // A different application of the same company must see none of Kalvus's keys.
    QVERIFY(again.settings(QStringLiteral("Orvanta"), QStringLiteral("TavrinPelko"))
                ->allKeys()
                .isEmpty());
    // The entry written as "TavrinPelko/NoModify" appears as exactly one child group under the
    // uninstall root.
    QCOMPARE(again.uninstallRoot()->childGroups(), QStringList{QStringLiteral("TavrinPelko")});
}

void TestSetupPlatform::servicesAreUnsupported()
{
    // On this platform every query and action is expected to report false, even for a well-known
    // service name.
    const std::unique_ptr<ServiceControl> services = ServiceControl::createDefault();
    const QString name = QStringLiteral("MySQL");
    QVERIFY(!services->isInstalled(name));
    QVERIFY(!services->isRunning(name));
    QVERIFY(!services->stop(name));
    QVERIFY(!services->start(name));
    QVERIFY(!services->uninstall(name));
}

void TestSetupPlatform::removalCheck_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<RemovalCheck::Verdict>("verdict");

    QTest::addRow("product folder")
        << QStringLiteral("@/TavrinPelko") << RemovalCheck::Verdict::Allowed;
    // On Linux this equals the row above, but it still passes through the second, native-separator
    // replace in removalCheck.
    QTest::addRow("native separators") << QDir::toNativeSeparators(QStringLiteral("@/TavrinPelko"))
                                       << RemovalCheck::Verdict::Allowed;
    QTest::addRow("blank") << QStringLiteral("  ") << RemovalCheck::Verdict::NoFolder;
    // The parent of the home folder contains the home, so removing it would take the home with it.
    QTest::addRow("folder holding the home")
        << QFileInfo(QDir::homePath()).absolutePath() << RemovalCheck::Verdict::HomeFolder;
    // The folder is a link that removalCheck creates to the home, so the check must follow the
    // link to see it is the home.
    QTest::addRow("link to the home")
        << QStringLiteral("@/link-to-home") << RemovalCheck::Verdict::HomeFolder;
    QTest::addRow("system folder") << QStringLiteral("/usr") << RemovalCheck::Verdict::SystemFolder;
    // The folder does not hold the program marker, so the expected verdict is NotProductFolder,
    // not SystemFolder.
    QTest::addRow("below a system folder, without the program")
        << QStringLiteral("/usr/share") << RemovalCheck::Verdict::NotProductFolder;
}

void TestSetupPlatform::removalCheck()
{
    QFETCH(QString, folder);
    QFETCH(RemovalCheck::Verdict, verdict);
    QTemporaryDir dir;
    // The client program's file name as the fixture builds it; its presence under bin marks a
    // product folder.
    const QString marker = SetupMediumFixture::exe(QStringLiteral("tavrinpelko"));
    // Makes <temp>/TavrinPelko a real product folder, which the first two rows expect to be
    // Allowed.
    QVERIFY(SetupMediumFixture::writeFile(dir.filePath(QStringLiteral("TavrinPelko/bin/")) + marker,
                                          "x"));
    // Also puts the marker under the real home, so the home rows show the home verdict wins even
    // when the marker is present.
    QVERIFY(
        SetupMediumFixture::writeFile(QDir::homePath() + QStringLiteral("/bin/") + marker, "x"));
    QVERIFY(QFile::link(QDir::homePath(), dir.filePath(QStringLiteral("link-to-home"))));
    // Swaps the '@' placeholder for the temporary folder; on Linux the native-form replace below
    // finds nothing left to change.
    folder.replace(QLatin1Char('@'), dir.path());
    folder.replace(QDir::toNativeSeparators(QStringLiteral("@")),
                   QDir::toNativeSeparators(dir.path()));

    QCOMPARE(RemovalCheck::check(folder, marker, SystemFolders::protectedFolders()), verdict);
}

QTEST_GUILESS_MAIN(TestSetupPlatform)
#include "tst_setupplatform.moc"
