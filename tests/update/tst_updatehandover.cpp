/*
 * Checks that UpdateHandOver::start starts only installers signed by the pinned signer, using
 * material that TestCodeSigning builds once in initTestCase. InstallerRunner replaces the program
 * runner. It records each detached start and reads the settings file at that moment. init installs
 * a fresh runner and the pin and clears the update flag before each function. The data rows cover
 * unsigned, foreign, sibling, altered and truncated installers and a missing pin, each expecting
 * its own warning. When the pinned installer is started, the update flag must already be saved.
 * When the platform refuses a start, the flag must stay unset in memory and on disk.
 */
#include "MemorySecretStore.h"
#include "PelkoSettings.h"
#include "RecordingProgramRunner.h"
#include "TestCodeSigning.h"
#include "UpdateConfiguration.h"
#include "UpdateHandOver.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records the start and what the installer finds in the settings file at that moment.
class InstallerRunner final : public ProgramRunner
{
public:
    // Runs nothing and returns -1; only detached starts are recorded.
    int run(const QString &, const QStringList &, const QString &) override { return -1; }
    bool startDetached(const QString &program, const QStringList &arguments,
                       const QString &workingFolder) override
    {
        starts.append({program, arguments, workingFolder, true});
        // Reads the file directly instead of through PelkoSettings, so flagAtStart shows what was
        // already written to disk when the installer started.
        QSettings store(PelkoSettings::instance()->fileName(), QSettings::IniFormat);
        flagAtStart = store.value(QStringLiteral("TavrinPelkoUpdate")).toBool();
        return startResult;
    }

    QList<RecordingProgramRunner::Call> starts;
    bool flagAtStart = false;
    // Set to false to make the start fail.
    bool startResult = true;
};

} // namespace

// Only an installer that the platform confirms as signed by the pinned signer is started.
class TestUpdateHandOver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void onlyThePinnedSignerIsStarted_data();
    void onlyThePinnedSignerIsStarted();
    void refusedStartIsNoHandOver();

private:
    SignerPin pin() const;

    TestCodeSigning m_signing;
    InstallerRunner *m_runner = nullptr;
    // Shared by all rows. Each row removes its own file before writing it.
    QTemporaryDir m_folder;
};

SignerPin TestUpdateHandOver::pin() const
{
    return SignerPin{m_signing.pinnedSignerSha256(), m_signing.authorityFile()};
}

void TestUpdateHandOver::initTestCase()
{
    PelkoSettings::instance()->setSecretStore(std::make_unique<MemorySecretStore>());
    QVERIFY2(m_signing.prepare(), qPrintable(m_signing.errorString()));
    QVERIFY(m_folder.isValid());
}

void TestUpdateHandOver::init()
{
    delete m_runner;
    m_runner = new InstallerRunner;
    UpdateConfiguration::setProgramRunner(m_runner);
    // Each function starts with the valid pin; the "no signer pinned" row clears it only for
    // itself.
    UpdateConfiguration::setSignerPin(pin());
    PelkoSettings::instance()->setTavrinPelkoUpdate(false);
}

void TestUpdateHandOver::cleanupTestCase()
{
    UpdateConfiguration::reset();
    delete m_runner;
}

void TestUpdateHandOver::onlyThePinnedSignerIsStarted_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<bool>("pinned");
    QTest::addColumn<QString>("reason");

    // variant names the installer file, pinned false clears the pin, and reason is the expected
    // warning. Only the row with no reason may start.
    QTest::addRow("signed by the pinned signer") << "pinned" << true << QString();
    QTest::addRow("unsigned") << "unsigned" << true << "signature not valid";
    QTest::addRow("signed by another authority") << "foreign" << true << "signature not valid";
    QTest::addRow("signed by another signer of the authority")
        << "sibling" << true << "other than the pinned one";
    QTest::addRow("changed after signing") << "changed" << true << "signature not valid";
    QTest::addRow("truncated") << "truncated" << true << "signature not valid";
    QTest::addRow("no signer pinned") << "pinned" << false << "no valid SHA-256";
}

void TestUpdateHandOver::onlyThePinnedSignerIsStarted()
{
    QFETCH(QString, variant);
    QFETCH(bool, pinned);
    QFETCH(QString, reason);

    const QString installer = m_folder.filePath(variant + QStringLiteral(".exe"));
    // QFile::copy does not overwrite, so a file from an earlier run is removed first.
    QFile::remove(installer);
    if (variant == QLatin1String("unsigned")) {
        QVERIFY(QFile::copy(m_signing.program(), installer));
    } else {
        const auto signer =
            variant == QLatin1String("foreign")
                ? TestCodeSigning::Signer::Foreign
                : (variant == QLatin1String("sibling") ? TestCodeSigning::Signer::Sibling
                                                       : TestCodeSigning::Signer::Pinned);
        QVERIFY2(m_signing.sign(m_signing.program(), installer, signer),
                 qPrintable(m_signing.errorString()));
    }
    if (variant == QLatin1String("changed") || variant == QLatin1String("truncated")) {
        QFile file(installer);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        if (variant == QLatin1String("changed"))
            bytes[bytes.size() / 3] = char(bytes.at(bytes.size() / 3) ^ 0x5a);
        else
            bytes.truncate(bytes.size() * 2 / 3);
        QVERIFY(bytes.size() > 5000);
        QVERIFY(file.resize(0));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    if (!pinned)
        UpdateConfiguration::setSignerPin(SignerPin{});

    if (!reason.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(reason)));
    const bool started = UpdateHandOver::start(installer);

    // A start happens exactly when no warning is expected, and the runner count and the update
    // flag follow it.
    QCOMPARE(started, reason.isEmpty());
    QCOMPARE(m_runner->starts.size(), started ? 1 : 0);
    QCOMPARE(PelkoSettings::instance()->tavrinPelkoUpdate(), started);
    if (started) {
        const RecordingProgramRunner::Call call = m_runner->starts.first();
        QCOMPARE(call.program, installer);
        QVERIFY(call.arguments.isEmpty());
        QCOMPARE(call.workingFolder, m_folder.path());
        // The installer finds the hand-over as it starts.
        QVERIFY(m_runner->flagAtStart);
    }
}

void TestUpdateHandOver::refusedStartIsNoHandOver()
{
    const QString installer = m_folder.filePath(QStringLiteral("refused.exe"));
    QVERIFY(m_signing.sign(m_signing.program(), installer, TestCodeSigning::Signer::Pinned));
    // The runner reports a refused start. The hand-over tries once, and the flag is set neither in
    // memory nor in the file.
    m_runner->startResult = false;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be started")));
    QVERIFY(!UpdateHandOver::start(installer));
    QCOMPARE(m_runner->starts.size(), 1);
    QVERIFY(!PelkoSettings::instance()->tavrinPelkoUpdate());
    QSettings store(PelkoSettings::instance()->fileName(), QSettings::IniFormat);
    QVERIFY(!store.value(QStringLiteral("TavrinPelkoUpdate")).toBool());
}

QTEST_GUILESS_MAIN(TestUpdateHandOver)
#include "tst_updatehandover.moc"
