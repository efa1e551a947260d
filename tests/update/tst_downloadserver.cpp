/*
 * Starts the reference shop server for the whole test case, in initTestCase and stopped in
 * cleanupTestCase, with a temporary download folder. The folder holds an installer, a link to it,
 * a link leading to a file outside the folder, and a subfolder. Each data row sends one raw GET
 * target and checks the status line and, for files that may be served, the exact body and
 * Content-Length. Targets that climb out of the folder, whether by dots, encoding, backslash,
 * absolute path or link, and targets that name a folder or a missing file must come back as 404
 * without the outside file's content. Methods other than GET must get 405.
 */
#include "ShopServerProcess.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The port handed to the server with --download-port. exchange connects to it on the test's
// loopback address.
constexpr quint16 DownloadPort = 18228;

// Sends one raw request and returns the whole answer (the server closes after it).
QByteArray exchange(const QByteArray &request)
{
    QTcpSocket socket;
    socket.connectToHost(TestEnvironment::loopbackHost(), DownloadPort);
    if (!socket.waitForConnected(10000))
        return QByteArray();
    socket.write(request);
    QByteArray answer;
    // Reads until the server closes or 10 seconds pass without data. The final readAll picks up
    // bytes that came with the close. A failed connect gives an empty answer, which matches no
    // expected status line.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(10000))
        answer += socket.readAll();
    return answer + socket.readAll();
}

} // namespace

// The reference server's installer downloads: files of one folder, and nothing beyond it.
class TestDownloadServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void servesOnlyFilesOfItsFolder_data();
    void servesOnlyFilesOfItsFolder();
    void refusesOtherMethods();

private:
    QTemporaryDir m_root;
    ShopServerProcess m_server;
};

void TestDownloadServer::initTestCase()
{
    QVERIFY(m_root.isValid());
    QDir root(m_root.path());
    QVERIFY(root.mkdir(QStringLiteral("downloads")));
    // Returns false on a failed open or a short write, so QVERIFY stops the setup before the
    // server starts.
    const auto write = [](const QString &path, const QByteArray &content) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    };
    QVERIFY(write(root.filePath(QStringLiteral("downloads/tavrin_pelko_1.6.exe")),
                  QByteArrayLiteral("MZ-Installer")));
    // geheim.txt lies beside the download folder, not in it. Its content is what no answer may
    // carry as a body.
    QVERIFY(write(root.filePath(QStringLiteral("geheim.txt")), QByteArrayLiteral("geheim")));
    // verweis.exe is a link inside the folder that points out of it. aktuell.exe points to the
    // installer inside it. ordner.exe is a folder with an installer's name.
    QVERIFY(QFile::link(root.filePath(QStringLiteral("geheim.txt")),
                        root.filePath(QStringLiteral("downloads/verweis.exe"))));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("downloads/tavrin_pelko_1.6.exe")),
                        root.filePath(QStringLiteral("downloads/aktuell.exe"))));
    QVERIFY(root.mkdir(QStringLiteral("downloads/ordner.exe")));

    QVERIFY2(m_server.start({QStringLiteral("--download-folder"),
                             root.filePath(QStringLiteral("downloads")),
                             QStringLiteral("--download-port"), QString::number(DownloadPort)}),
             qPrintable(m_server.errorString()));
}

void TestDownloadServer::cleanupTestCase()
{
    m_server.stop();
}

void TestDownloadServer::servesOnlyFilesOfItsFolder_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("statusLine");
    QTest::addColumn<QByteArray>("body");

    const QByteArray ok = "HTTP/1.1 200 OK";
    const QByteArray notFound = "HTTP/1.1 404 Not Found";
    // The outside file's absolute path in the local file-name encoding, used raw, after the
    // prefix, and after the prefix without its leading slash.
    const QByteArray secretPath = QFile::encodeName(m_root.filePath(QStringLiteral("geheim.txt")));

    QTest::addRow("installer") << QByteArray("/download/tavrin_pelko_1.6.exe") << ok
                               << QByteArray("MZ-Installer");
    QTest::addRow("link within the folder")
        << QByteArray("/download/aktuell.exe") << ok << QByteArray("MZ-Installer");
    QTest::addRow("missing file") << QByteArray("/download/tavrin_pelko_9.exe") << notFound
                                  << QByteArray();
    QTest::addRow("parent folder")
        << QByteArray("/download/../geheim.txt") << notFound << QByteArray();
    QTest::addRow("encoded parent folder")
        << QByteArray("/download/..%2fgeheim.txt") << notFound << QByteArray();
    QTest::addRow("encoded dots") << QByteArray("/download/%2e%2e/geheim.txt") << notFound
                                  << QByteArray();
    QTest::addRow("absolute path")
        << QByteArray("/download/") + secretPath << notFound << QByteArray();
    // Without mid(1) the target holds a double slash after /download. With it, the absolute path
    // follows the prefix directly.
    QTest::addRow("absolute path after the prefix")
        << QByteArray("/download/") + secretPath.mid(1) << notFound << QByteArray();
    QTest::addRow("backslash") << QByteArray("/download/..\\geheim.txt") << notFound
                               << QByteArray();
    QTest::addRow("link leading out")
        << QByteArray("/download/verweis.exe") << notFound << QByteArray();
    QTest::addRow("folder") << QByteArray("/download/ordner.exe") << notFound << QByteArray();
    QTest::addRow("outside the download path") << secretPath << notFound << QByteArray();
    // Absolute form with scheme and host: refused even though its path names a real installer.
    QTest::addRow("absolute form")
        << QByteArray("http://localhost/download/tavrin_pelko_1.6.exe") << notFound << QByteArray();
}

void TestDownloadServer::servesOnlyFilesOfItsFolder()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, statusLine);
    QFETCH(QByteArray, body);

    const QByteArray answer = exchange("GET " + target + " HTTP/1.1\r\nHost: test\r\n\r\n");
    // The status line is everything before the first CRLF.
    QCOMPARE(answer.left(answer.indexOf("\r\n")), statusLine);
    // Checked on every row, whatever the status: the outside file's content never directly follows
    // the header block.
    QVERIFY2(!answer.contains("\r\n\r\ngeheim"), answer.constData());
    if (!body.isEmpty()) {
        // The body starts four bytes after the first blank line. It must equal the file exactly,
        // and Content-Length must match its size, e.g. 12 for "MZ-Installer".
        QCOMPARE(answer.mid(answer.indexOf("\r\n\r\n") + 4), body);
        QVERIFY(answer.contains("Content-Length: " + QByteArray::number(body.size()) + "\r\n"));
    }
}

void TestDownloadServer::refusesOtherMethods()
{
    const QByteArray answer =
        exchange("POST /download/tavrin_pelko_1.6.exe HTTP/1.1\r\nContent-Length: 0\r\n\r\n");
    QVERIFY2(answer.startsWith("HTTP/1.1 405 "), answer.constData());
    QVERIFY(!answer.contains("MZ-Installer"));
}

QTEST_GUILESS_MAIN(TestDownloadServer)
#include "tst_downloadserver.moc"
