/*
 * Exercises how the client fetches an announced update and hands it over. RawHttpPeer instances
 * script the shop server, the update server or a proxy. DialogAnswerer answers and records message
 * boxes. A RecordingProgramRunner, installed through UpdateConfiguration, records starts instead
 * of running programs. initTestCase redirects the temporary folder to one of the test's own and
 * sets the current connection. init gives every function a fresh runner, quit counter and cleared
 * update flag. Each function then checks the request line the update server saw, the boxes in
 * order, the starts and quits recorded, and that no download is left in the temporary folder.
 */
#include "DialogAnswerer.h"
#include "MemorySecretStore.h"
#include "PelkoConnector.h"
#include "PelkoSettings.h"
#include "RawHttpPeer.h"
#include "RecordingProgramRunner.h"
#include "ShopServerProcess.h"
#include "TavrinPelko.h"
#include "TestCodeSigning.h"
#include "TestEnvironment.h"
#include "UpdateConfiguration.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

// Lets the peer behaviour enum serve as a QTest data column.
Q_DECLARE_METATYPE(RawHttpPeer::Behaviour)

namespace {

// Compared verbatim against the box texts. NotFound and CannotRun are error boxes of a failed
// download; Question is the offer of an update.
const QString NotFound = QStringLiteral("Das Update konnte auf dem Server nicht gefunden werden.");
const QString CannotRun = QStringLiteral("Das Update kann nicht ausgeführt werden.");
const QString Question = QStringLiteral("Eine neuere Version von Tavrin pelko ist verfügbar. "
                                        "Soll das Update jetzt ausgeführt werden?");

// An answer envelope of the shop server; version null leaves "pelkoversion" out.
QByteArray envelope(const QByteArray &version, const QString &error = QString())
{
    TavrinMessage answer(TavrinMessage::Response);
    if (!error.isEmpty())
        answer.setErrorMessage(error);
    // The attribute is removed only where it appears exactly as pelkoversion="…" with
    // PelkoVersion::Text, so the answer announces no version at all.
    if (version.isNull()) {
        QByteArray bytes = answer.toBytes();
        bytes.replace(QByteArray("pelkoversion=\"") + PelkoVersion::Text + '"', QByteArray());
        return bytes;
    }
    answer.setPelkoVersion(QString::fromLatin1(version));
    return answer.toBytes();
}

// Keeps the order the boxes appeared in, so comparisons check sequence as well as content.
QStringList boxTexts(const DialogAnswerer &answers)
{
    QStringList texts;
    for (const DialogAnswerer::Seen &box : answers.seen())
        texts.append(box.text);
    return texts;
}

} // namespace

class TestUpdateDownload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void downloadPathFollowsTheAnnouncedVersion_data();
    void downloadPathFollowsTheAnnouncedVersion();
    void failedDownloadsAreShownAndDeleted_data();
    void failedDownloadsAreShownAndDeleted();
    void cancellingShowsNothingAndLeavesTheClientUsable();
    void downloadGoesThroughTheProxy();
    void menuUpdateHandsOverToTheSignedInstaller();

private:
    // The downloads left in the temporary folder.
    QStringList leftovers() const;

    // tmp below the home folder, made QDir::tempPath through TMPDIR. leftovers lists it.
    QString m_tempFolder;
    // Owned here: replaced in every init and deleted in cleanupTestCase after
    // UpdateConfiguration::reset.
    RecordingProgramRunner *m_runner = nullptr;
    // Incremented by the quit handler set in init. Only a successful hand-over should reach 1.
    int m_quits = 0;
};

void TestUpdateDownload::initTestCase()
{
    // Downloads go below the temporary folder: one of this test alone, to see what is left.
    m_tempFolder = QDir::home().filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(m_tempFolder));
    // TMPDIR has to be set before any temporary path is taken. The QCOMPARE confirms Qt uses it,
    // so downloads land where leftovers looks.
    qputenv("TMPDIR", QFile::encodeName(m_tempFolder));
    QCOMPARE(QDir::tempPath(), m_tempFolder);

    PelkoSettings::instance()->setSecretStore(std::make_unique<MemorySecretStore>());
    ServerConnection connection;
    connection.server = TestEnvironment::loopbackHost();
    connection.kundennummer = 10001;
    connection.passwort = QStringLiteral("berger");
    PelkoConnector::setCurrentConnection(connection);
}

void TestUpdateDownload::init()
{
    // On the first call m_runner is null and delete does nothing.
    delete m_runner;
    m_runner = new RecordingProgramRunner;
    UpdateConfiguration::reset();
    UpdateConfiguration::setProgramRunner(m_runner);
    m_quits = 0;
    UpdateConfiguration::setQuitHandler([this] { ++m_quits; });
    // Starts false so each function can tell whether a hand-over set it.
    PelkoSettings::instance()->setTavrinPelkoUpdate(false);
}

void TestUpdateDownload::cleanupTestCase()
{
    // The configuration is reset before the runner it was given is deleted.
    UpdateConfiguration::reset();
    delete m_runner;
}

QStringList TestUpdateDownload::leftovers() const
{
    // Without QDir::Hidden in the filter, hidden entries are not listed.
    return QDir(m_tempFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

void TestUpdateDownload::downloadPathFollowsTheAnnouncedVersion_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<bool>("updateCheck");
    QTest::addColumn<QByteArray>("requestLine");

    // The version appears unchanged in the path, e.g. "2" gives /download/tavrin_pelko_2.exe.
    QTest::addRow("1.6") << QByteArray("1.6") << false
                         << QByteArray("GET /download/tavrin_pelko_1.6.exe HTTP/1.1");
    QTest::addRow("2") << QByteArray("2") << false
                       << QByteArray("GET /download/tavrin_pelko_2.exe HTTP/1.1");
    // An error answer without a version offers no update (there is nothing to update to);
    // the update check of the menu downloads all the same.
    QTest::addRow("none announced, update check")
        << QByteArray() << true << QByteArray("GET /download/tavrin_pelko_0.exe HTTP/1.1");
}

void TestUpdateDownload::downloadPathFollowsTheAnnouncedVersion()
{
    QFETCH(QByteArray, version);
    QFETCH(bool, updateCheck);
    QFETCH(QByteArray, requestLine);

    const QString refused = QStringLiteral("Bitte aktualisieren Sie Tavrin pelko.");
    RawHttpPeer shop;
    QVERIFY2(shop.listen(), qPrintable(shop.errorString()));
    // The shop answers 200 with the server error refused and, unless the version is null, that
    // version.
    shop.setAnswer(200, envelope(version, refused));
    RawHttpPeer updates;
    QVERIFY2(updates.listen(QString(), 0), qPrintable(updates.errorString()));
    // Every download in this function gets a short 404 page, so it ends in the NotFound box.
    updates.setAnswer(404, QByteArrayLiteral("<html>Nicht gefunden</html>"));
    UpdateConfiguration::setServer(updates.address(), updates.port());

    DialogAnswerer answers;
    PelkoConnector connector{TavrinMessage()};
    if (updateCheck) {
        answers.expectMessageBox(0);
        connector.setUpdateOnly(true);
        // The update check fails because the download failed; NotFound is the only box.
        QVERIFY(!connector.send(TavrinRequestType::UpdateCheck));
        QVERIFY(answers.allAnswered());
        QCOMPARE(boxTexts(answers), QStringList{NotFound});
    } else {
        // The update offered with the server's error fails; the error itself still comes.
        answers.expectMessageBox(0);
        answers.expectMessageBox(0);
        answers.expectMessageBox(0);
        QVERIFY(!connector.send(TavrinRequestType::Config));
        QVERIFY(answers.allAnswered());
        QCOMPARE(boxTexts(answers),
                 (QStringList{Question, NotFound,
                              QStringLiteral("Folgender Fehler wurde vom Server gemeldet:<br>") +
                                  refused}));
    }

    // In both branches exactly one download request is made, nothing is started and nothing is
    // left behind.
    QCOMPARE(updates.requestCount(), 1);
    QCOMPARE(updates.requests().first().requestLine, requestLine);
    QVERIFY(m_runner->calls().isEmpty());
    QCOMPARE(leftovers(), QStringList());
}

void TestUpdateDownload::failedDownloadsAreShownAndDeleted_data()
{
    QTest::addColumn<RawHttpPeer::Behaviour>("behaviour");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("box");

    using B = RawHttpPeer::Behaviour;
    // The boundary of the installer size check. 4999 bytes of 'M' count as an error page and give
    // NotFound. 5000 pass it and then fail the signature check, which gives CannotRun.
    QTest::addRow("4999 bytes are an error page") << B::Answer << 4999 << NotFound;
    // Counts as an installer, but its signature is not valid.
    QTest::addRow("5000 bytes are an installer") << B::Answer << 5000 << CannotRun;
    // TruncatedBody delivers fewer than the 20000 bytes announced. DropAfterRequest closes without
    // an answer. Each shows its transport error in the one box.
    QTest::addRow("shorter than announced")
        << B::TruncatedBody << 20000 << QStringLiteral("Falsche Sendelänge");
    QTest::addRow("closed without an answer")
        << B::DropAfterRequest << 0 << QStringLiteral("Unerwarteter Kommunikationsabbruch");
}

void TestUpdateDownload::failedDownloadsAreShownAndDeleted()
{
    QFETCH(RawHttpPeer::Behaviour, behaviour);
    QFETCH(int, bytes);
    QFETCH(QString, box);

    RawHttpPeer shop;
    QVERIFY2(shop.listen(), qPrintable(shop.errorString()));
    // The shop announces the running version; setUpdateOnly makes the check download anyway.
    shop.setAnswer(200, envelope(PelkoVersion::Text));
    RawHttpPeer updates;
    QVERIFY2(updates.listen(QString(), 0), qPrintable(updates.errorString()));
    updates.setBehaviour(behaviour);
    // A body of `bytes` 'M' characters. The behaviour decides how much of it is sent.
    updates.setAnswer(200, QByteArray(bytes, 'M'));
    UpdateConfiguration::setServer(updates.address(), updates.port());

    // Only the CannotRun row reaches the hand-over, whose warning must be declared so it does not
    // fail the test.
    if (box == CannotRun)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is not started")));
    DialogAnswerer answers;
    answers.expectMessageBox(0);
    PelkoConnector connector{TavrinMessage()};
    connector.setUpdateOnly(true);
    QVERIFY(!connector.send(TavrinRequestType::UpdateCheck));
    QVERIFY(answers.allAnswered());
    QCOMPARE(boxTexts(answers), QStringList{box});
    // Each failure shows its box titled Fehler, starts nothing, keeps the update flag false, does
    // not quit, and leaves the folder empty.
    QCOMPARE(answers.lastTitle(), QStringLiteral("Fehler"));
    QVERIFY(m_runner->calls().isEmpty());
    QVERIFY(!PelkoSettings::instance()->tavrinPelkoUpdate());
    QCOMPARE(m_quits, 0);
    QCOMPARE(leftovers(), QStringList());
}

void TestUpdateDownload::cancellingShowsNothingAndLeavesTheClientUsable()
{
    RawHttpPeer shop;
    QVERIFY2(shop.listen(), qPrintable(shop.errorString()));
    shop.setAnswer(200, envelope("1.6"));
    RawHttpPeer updates;
    QVERIFY2(updates.listen(QString(), 0), qPrintable(updates.errorString()));
    // The update server takes the request and never answers, so the download waits until it is
    // cancelled.
    updates.setBehaviour(RawHttpPeer::Behaviour::Silence);
    UpdateConfiguration::setServer(updates.address(), updates.port());

    QString title;
    QString label;
    bool sawDownloadFile = false;
    QTimer canceller;
    // Polls every 20 ms until a visible progress dialog exists and the update server has the
    // request. It then records the title, the label and whether a download file exists yet, stops
    // itself, and clicks the dialog's cancel button.
    connect(&canceller, &QTimer::timeout, this, [&] {
        QProgressDialog *dialog = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<QProgressDialog *>(window))
                dialog = found;
        }
        if (!dialog || !dialog->isVisible() || updates.requestCount() == 0)
            return;
        title = dialog->windowTitle();
        label = dialog->labelText();
        sawDownloadFile = !leftovers().isEmpty();
        canceller.stop();
        auto *button = dialog->findChild<QPushButton *>();
        // A failing QVERIFY here returns only from the lambda, but the failure is still recorded
        // for the function.
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("&Abbrechen"));
        button->click();
    });
    canceller.start(20);

    // No box is expected: cancelling must show nothing.
    DialogAnswerer noBox;
    PelkoConnector connector{TavrinMessage()};
    connector.setUpdateOnly(true);
    QVERIFY(!connector.send(TavrinRequestType::UpdateCheck));
    QVERIFY(noBox.allAnswered());
    QCOMPARE(title, QStringLiteral("Download"));
    QCOMPARE(label, QStringLiteral("Das Update wird heruntergeladen und installiert..."));
    // The download file existed while loading and is gone after the cancel, together with the
    // dialog.
    QVERIFY(sawDownloadFile);
    QVERIFY(m_runner->calls().isEmpty());
    QCOMPARE(leftovers(), QStringList());
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QProgressDialog *>(window));

    // The next request goes through as usual.
    shop.setAnswer(200, envelope(PelkoVersion::Text));
    PelkoConnector next{TavrinMessage()};
    QVERIFY(next.send(TavrinRequestType::Config));
    QVERIFY(noBox.allAnswered());
}

void TestUpdateDownload::downloadGoesThroughTheProxy()
{
    // The proxy answers every request with the same envelope: the update check learns the
    // version, the download gets an error page.
    RawHttpPeer proxy;
    // Every request through the proxy gets this envelope. The download therefore receives an
    // envelope instead of an installer and ends in NotFound.
    QVERIFY2(proxy.listen(QString(), 0), qPrintable(proxy.errorString()));
    proxy.setAnswer(200, envelope("1.6"));
    ServerConnection connection = PelkoConnector::currentConnection();
    // Kept so the direct connection can be restored right after send. If a QVERIFY returned first,
    // later functions would still go through the proxy.
    const ServerConnection direct = connection;
    connection.proxy.enabled = true;
    connection.proxy.host = proxy.address();
    connection.proxy.port = proxy.port();
    PelkoConnector::setCurrentConnection(connection);
    // Only the proxy can know this host.
    UpdateConfiguration::setServer(QStringLiteral("update.pelko.invalid"), 8081);

    DialogAnswerer answers;
    answers.expectMessageBox(0);
    PelkoConnector connector{TavrinMessage()};
    connector.setUpdateOnly(true);
    const bool sent = connector.send(TavrinRequestType::UpdateCheck);
    PelkoConnector::setCurrentConnection(direct);
    QVERIFY(!sent);
    QVERIFY(answers.allAnswered());
    QCOMPARE(boxTexts(answers), QStringList{NotFound});
    // Two requests reach the proxy: the update check, then the download in absolute form with host
    // and port, as a request through a proxy carries it.
    QCOMPARE(proxy.requestCount(), 2);
    QCOMPARE(proxy.requests().at(1).requestLine,
             QByteArray("GET http://update.pelko.invalid:8081/download/tavrin_pelko_1.6.exe "
                        "HTTP/1.1"));
    QCOMPARE(leftovers(), QStringList());
}

void TestUpdateDownload::menuUpdateHandsOverToTheSignedInstaller()
{
    TestCodeSigning signing;
    QVERIFY2(signing.prepare(), qPrintable(signing.errorString()));
    QTemporaryDir served;
    QVERIFY(served.isValid());
    // The server announces the running version: "&Update..." still downloads that installer.
    const QString installer = served.filePath(QStringLiteral("tavrin_pelko_1.5.exe"));
    QVERIFY2(signing.sign(signing.program(), installer, TestCodeSigning::Signer::Pinned),
             qPrintable(signing.errorString()));
    // Pins this signer's certificate hash and authority, so the hand-over accepts the signed
    // installer.
    UpdateConfiguration::setSignerPin(
        SignerPin{signing.pinnedSignerSha256(), signing.authorityFile()});

    // The real shop server serves the signed installer from `served` on this port, and
    // UpdateConfiguration points the download at it on the loopback host.
    const quint16 downloadPort = 18228;
    ShopServerProcess server;
    QVERIFY2(server.start({QStringLiteral("--download-folder"), served.path(),
                           QStringLiteral("--download-port"), QString::number(downloadPort)}),
             qPrintable(server.errorString()));
    UpdateConfiguration::setServer(TestEnvironment::loopbackHost(), downloadPort);

    TavrinPelko window;
    auto *logOn = window.findChild<QTimer *>(QStringLiteral("anmeldeTimer"));
    QVERIFY(logOn);
    // Stopped so no log-on runs while the update is in progress.
    logOn->stop();

    DialogAnswerer answers;
    answers.expectMessageBox(0);
    bool disabledMeanwhile = false;
    QTimer watcher;
    // Samples every 5 ms whether the window is disabled. The box and the download run event loops
    // inside slotUpdate, so the timer fires during it.
    connect(&watcher, &QTimer::timeout, this, [&] { disabledMeanwhile |= !window.isEnabled(); });
    watcher.start(5);
    window.slotUpdate();
    watcher.stop();
    QVERIFY(answers.allAnswered());
    QCOMPARE(boxTexts(answers),
             QStringList{QStringLiteral("Soll das Update jetzt durchgeführt werden?")});
    QVERIFY(disabledMeanwhile);
    QVERIFY(window.isEnabled());

    // Exactly one detached start, of a byte-identical copy in the temporary folder. It gets no
    // arguments and runs in its own folder.
    QCOMPARE(m_runner->detachedStarts().size(), 1);
    const RecordingProgramRunner::Call start = m_runner->detachedStarts().first();
    QCOMPARE(QFileInfo(start.program).fileName(), QStringLiteral("tavrin_pelko_1.5.exe"));
    QVERIFY(start.arguments.isEmpty());
    QVERIFY(start.program.startsWith(m_tempFolder + QLatin1Char('/')));
    QCOMPARE(QFileInfo(start.program).path(), start.workingFolder);
    QFile started(start.program);
    QVERIFY(started.open(QIODevice::ReadOnly));
    QFile original(installer);
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(started.readAll(), original.readAll());
    // The installer's folder is the user's alone.
    QCOMPARE(QFileInfo(start.workingFolder).permissions() &
                 (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                  QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
             QFileDevice::Permissions());
    // A successful hand-over sets the update flag and calls the quit handler once.
    QVERIFY(PelkoSettings::instance()->tavrinPelkoUpdate());
    QCOMPARE(m_quits, 1);
    // Removed here so leftovers stays empty for later functions.
    QVERIFY(QDir(start.workingFolder).removeRecursively());

    // Declining the question asks nothing of the server.
    answers.expectMessageBox(1);
    const int logged = server.logLines().size();
    window.slotUpdate();
    QVERIFY(answers.allAnswered());
    QTest::qWait(100);
    QCOMPARE(server.logLines().size(), logged);
    QCOMPARE(m_runner->detachedStarts().size(), 1);
}

QTEST_MAIN(TestUpdateDownload)
#include "tst_updatedownload.moc"
