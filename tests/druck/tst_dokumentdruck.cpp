/*
 * Tests for DokumentDruck, which asks the server for a record's print output and then either
 * writes it as a PDF into a private temporary folder and opens it, or paints its page pictures
 * onto a printer. A RawHttpPeer on the loopback host answers each request with a message built by
 * antwort() and keeps the requests, which anfragen() and attribute() read back. PdfDrucker
 * replaces the current Druckerzugang for its lifetime, so printing ends up in a PDF whose pages
 * pdfSeiten() counts. RecordingDesktopOpener keeps the URLs that would be opened, and
 * DialogAnswerer handles the message boxes a test expects. initTestCase() sets TMPDIR and the
 * connection once, and init() gives each test a new peer.
 */
#include "AuftragsAnfragen.h"
#include "AuftragsListe.h"
#include "DialogAnswerer.h"
#include "DokumentDruck.h"
#include "Druckerzugang.h"
#include "HexText.h"
#include "MemorySecretStore.h"
#include "PelkoConnector.h"
#include "PelkoSettings.h"
#include "RawHttpPeer.h"
#include "RecordingDesktopOpener.h"
#include "ShopServerProcess.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Prints into a PDF file instead of onto paper, and answers the print dialog as told.
class PdfDrucker final : public Druckerzugang
{
public:
    // Registers itself as the current printer access and keeps the one it replaced. Several
    // instances must therefore end in reverse order of creation, as scopes do.
    explicit PdfDrucker(const QString &datei)
        : m_datei(datei)
        , m_previous(Druckerzugang::setCurrent(this))
    {
    }
    // Puts the previous access back; copying is deleted so that no second object restores it
    // again.
    ~PdfDrucker() override { Druckerzugang::setCurrent(m_previous); }
    PdfDrucker(const PdfDrucker &) = delete;
    PdfDrucker &operator=(const PdfDrucker &) = delete;

    std::unique_ptr<QPrinter> drucker() override
    {
        // Output goes to the given PDF file instead of a device.
        auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_datei);
        return printer;
    }
    // Counts each printer dialog and answers it. false is a cancel, after which no file is
    // written, as the "abgebrochen" row shows.
    bool auswaehlen(QPrinter &, QWidget *) override
    {
        ++m_dialoge;
        return m_annehmen;
    }

    int dialoge() const { return m_dialoge; }
    void setAnnehmen(bool annehmen) { m_annehmen = annehmen; }

private:
    QString m_datei;
    Druckerzugang *m_previous;
    int m_dialoge = 0;
    bool m_annehmen = true;
};

// Returns -1 when the file cannot be opened, meaning nothing was printed. Otherwise it counts page
// objects; the lookahead keeps "/Pages" out of the count, and Latin-1 keeps each byte as one
// character, so binary streams do not break the match.
int pdfSeiten(const QString &datei)
{
    QFile file(datei);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression seite(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(QString::fromLatin1(file.readAll()).count(seite));
}

// Page blocks as the server sends them: a picture per page, each with a frame and a text.
QString seitenbloecke(int anzahl)
{
    // Each block is a seven-digit, zero-padded decimal length of the hex text, followed by that
    // text. A hex text of 1234 characters gives "0001234" and then the text.
    QString text;
    for (int i = 0; i < anzahl; ++i) {
        QPicture bild;
        {
            QPainter painter(&bild);
            painter.drawRect(40, 40, 700, 1000);
            painter.drawText(60, 80, QStringLiteral("Seite %1").arg(i + 1));
        }
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << bild;
        const QString hex = bytesToHexText(bytes);
        text += QStringLiteral("%1").arg(hex.size(), 7, 10, QLatin1Char('0')) + hex;
    }
    return text;
}

// The server's answer: one record of the kind with that print output.
QByteArray antwort(int art, int id, const QString &druckausgabe)
{
    QDomDocument document = createXmlDocument(QStringLiteral("auftragsliste"));
    std::unique_ptr<TavrinDatensatz> datensatz;
    switch (art) {
    case TavrinDatensatz::Angebot:
        datensatz = std::make_unique<TavrinAngebot>();
        break;
    case TavrinDatensatz::Bestellung:
        datensatz = std::make_unique<TavrinBestellung>();
        break;
    case TavrinDatensatz::Lieferschein:
        datensatz = std::make_unique<TavrinLieferschein>();
        break;
    // Any kind other than the three above becomes a Rechnung.
    default:
        datensatz = std::make_unique<TavrinRechnung>();
    }
    datensatz->setId(id);
    datensatz->setDruckausgabe(druckausgabe);
    document.documentElement().appendChild(datensatz->toDomElement(document));
    TavrinMessage message(TavrinMessage::Response);
    message.setContent(document);
    return message.toBytes();
}

// The "auftragsanfrage" elements of a request the peer received.
QList<QDomElement> anfragen(const RawHttpPeer::Request &request)
{
    const QDomDocument content = TavrinMessage::fromBytes(request.body).content();
    QList<QDomElement> result;
    // Every child element of the request's root is collected, whatever its tag, so tests can check
    // the tag themselves.
    for (QDomElement e = content.documentElement().firstChildElement(); !e.isNull();
         e = e.nextSiblingElement())
        result.append(e);
    return result;
}

QString attribute(const QDomElement &e, const char *name)
{
    // A missing attribute shows as "(fehlt)", so it cannot be mistaken for an empty value in a
    // comparison.
    return e.attribute(QString::fromLatin1(name), QStringLiteral("(fehlt)"));
}

} // namespace

class TestDokumentDruck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void pdfIsWrittenIntoThePrivateFolderAndOpened();
    void pagesArePrinted_data();
    void pagesArePrinted();
    void nothingIsAskedWithoutIdOrPrintCode_data();
    void nothingIsAskedWithoutIdOrPrintCode();
    void failuresAreShown();
    void privateFolderBelongsToTheUserAlone();
    void printsWhatTheShopServerRenders();

private:
    QString m_tempFolder;
    QTemporaryDir m_ausgabe;
    std::unique_ptr<RawHttpPeer> m_peer;
};

void TestDokumentDruck::initTestCase()
{
    // The PDF files go below a temporary folder of this test alone.
    m_tempFolder = QDir::home().filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(m_tempFolder));
    qputenv("TMPDIR", QFile::encodeName(m_tempFolder));
    QCOMPARE(QDir::tempPath(), m_tempFolder);
    QVERIFY(m_ausgabe.isValid());

    // The in-memory store holds the password set below for the whole run.
    PelkoSettings::instance()->setSecretStore(std::make_unique<MemorySecretStore>());
    ServerConnection connection;
    connection.server = TestEnvironment::loopbackHost();
    connection.kundennummer = 10001;
    connection.passwort = QStringLiteral("berger");
    // Every DokumentDruck and PelkoConnector in these tests uses this connection to the loopback
    // host.
    PelkoConnector::setCurrentConnection(connection);
}

void TestDokumentDruck::init()
{
    // A fresh peer per test, so request counts and answers do not carry over.
    m_peer = std::make_unique<RawHttpPeer>();
    QVERIFY2(m_peer->listen(), qPrintable(m_peer->errorString()));
}

void TestDokumentDruck::pdfIsWrittenIntoThePrivateFolderAndOpened()
{
    RecordingDesktopOpener desktop;
    DialogAnswerer noBoxes;
    DokumentDruck druck;
    // The file is named after the record id, datensatz_12.pdf, inside tavrinpelko-<uid> below the
    // temporary folder.
    const QString datei = DokumentDruck::pdfDatei(DokumentDruck::pdfOrdner(), 12);
    QCOMPARE(QFileInfo(datei).fileName(), QStringLiteral("datensatz_12.pdf"));
    // Both sides are canonical paths, so links in the temporary path do not break the comparison.
    QCOMPARE(QFileInfo(datei).dir().canonicalPath(), QDir(m_tempFolder).canonicalPath() +
                                                         QStringLiteral("/tavrinpelko-") +
                                                         QString::number(::getuid()));

    const QByteArray erstes = QByteArrayLiteral("%PDF-1.4 das erste, längere Dokument");
    // The answer carries the PDF bytes as hex, and the file must hold them unchanged.
    m_peer->setAnswer(200, antwort(TavrinDatensatz::Bestellung, 12, bytesToHexText(erstes)));
    druck.drucken(TavrinDatensatz::Bestellung, 12, DokumentDruck::AlsPdf);
    QCOMPARE(desktop.openedUrls(), QList<QUrl>{QUrl::fromLocalFile(datei)});
    QFile file(datei);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), erstes);
    file.close();

    QCOMPARE(m_peer->requestCount(), 1);
    QCOMPARE(m_peer->requests().first().requestLine, QByteArray("POST auftragsanfrage HTTP/1.1"));
    const QList<QDomElement> eintraege = anfragen(m_peer->requests().first());
    QCOMPARE(eintraege.size(), 1);
    QCOMPARE(eintraege.first().tagName(), QStringLiteral("auftragsanfrage"));
    QCOMPARE(attribute(eintraege.first(), "id"), QStringLiteral("12"));
    QCOMPARE(attribute(eintraege.first(), "auftragstyp"), QStringLiteral("bestellung"));
    // PDF output asks for druckausgabe "pdf", and both kinds of output ask for positionen "F".
    QCOMPARE(attribute(eintraege.first(), "druckausgabe"), QStringLiteral("pdf"));
    QCOMPARE(attribute(eintraege.first(), "positionen"), QStringLiteral("F"));

    // A second print of the same record replaces the file, also when it is shorter.
    const QByteArray zweites = QByteArrayLiteral("%PDF-1.4 kurz");
    m_peer->setAnswer(200, antwort(TavrinDatensatz::Bestellung, 12, bytesToHexText(zweites)));
    druck.drucken(TavrinDatensatz::Bestellung, 12, DokumentDruck::AlsPdf);
    QCOMPARE(desktop.openedUrls().size(), 2);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), zweites);
    QVERIFY(noBoxes.allAnswered());
}

void TestDokumentDruck::pagesArePrinted_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("druckausgabe");
    QTest::addColumn<bool>("annehmen");
    QTest::addColumn<int>("dialoge");
    // Pages of the printed file; -1: nothing was printed.
    QTest::addColumn<int>("seiten");

    const int bestellung = TavrinDatensatz::Bestellung;
    // Code 2 prints without a dialog and code 3 shows the printer dialog, as the dialoge column
    // shows.
    QTest::newRow("Standarddrucker, zwei Seiten")
        << bestellung << 2 << seitenbloecke(2) << true << 0 << 2;
    // One block gives exactly one page, with no blank page at the end.
    QTest::newRow("Standarddrucker, eine Seite ohne leere zweite")
        << int(TavrinDatensatz::Rechnung) << 2 << seitenbloecke(1) << true << 0 << 1;
    QTest::newRow("Druckerauswahl angenommen")
        << int(TavrinDatensatz::Lieferschein) << 3 << seitenbloecke(3) << true << 1 << 3;
    QTest::newRow("Druckerauswahl abgebrochen")
        << int(TavrinDatensatz::Angebot) << 3 << seitenbloecke(2) << false << 1 << -1;
    // A block header that is no number takes only its own seven characters: an empty
    // page, then the next block.
    QTest::newRow("Kopf ohne Zahl")
        << bestellung << 2 << QStringLiteral("abcdefg") + seitenbloecke(1) << true << 0 << 2;
    // mid(7) drops the real header, and 9999999 claims more text than follows; the expected result
    // is a single page.
    QTest::newRow("Kopf länger als der Rest")
        << bestellung << 2 << QStringLiteral("9999999") + seitenbloecke(1).mid(7) << true << 0 << 1;
}

void TestDokumentDruck::pagesArePrinted()
{
    QFETCH(int, art);
    QFETCH(int, code);
    QFETCH(QString, druckausgabe);
    QFETCH(bool, annehmen);
    QFETCH(int, dialoge);
    QFETCH(int, seiten);

    // A file per data tag, so the rows do not see each other's output.
    const QString datei = m_ausgabe.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
    PdfDrucker drucker(datei);
    drucker.setAnnehmen(annehmen);
    RecordingDesktopOpener desktop;
    DialogAnswerer noBoxes;
    m_peer->setAnswer(200, antwort(art, 7, druckausgabe));

    DokumentDruck druck;
    druck.drucken(art, 7, code);

    QCOMPARE(m_peer->requestCount(), 1);
    const QList<QDomElement> eintraege = anfragen(m_peer->requests().first());
    QCOMPARE(eintraege.size(), 1);
    // Printing on paper asks for druckausgabe "qt", which is the page blocks.
    QCOMPARE(attribute(eintraege.first(), "druckausgabe"), QStringLiteral("qt"));
    QCOMPARE(attribute(eintraege.first(), "positionen"), QStringLiteral("F"));
    QCOMPARE(drucker.dialoge(), dialoge);
    QCOMPARE(pdfSeiten(datei), seiten);
    QVERIFY(desktop.openedUrls().isEmpty());
    QVERIFY(noBoxes.allAnswered());
}

void TestDokumentDruck::nothingIsAskedWithoutIdOrPrintCode_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("gefragt");

    // No request is sent for id -1 or 0, code 0 or 4, or kind 4.
    QTest::newRow("id -1") << int(TavrinDatensatz::Bestellung) << -1 << 1 << false;
    QTest::newRow("id 0") << int(TavrinDatensatz::Bestellung) << 0 << 2 << false;
    QTest::newRow("Nicht Drucken") << int(TavrinDatensatz::Bestellung) << 5 << 0 << false;
    QTest::newRow("unbekannter Code") << int(TavrinDatensatz::Bestellung) << 5 << 4 << false;
    QTest::newRow("unbekannte Art") << 4 << 5 << 1 << false;
    // The server answers with a record of another kind: nothing is printed.
    QTest::newRow("Antwort ohne den Datensatz") << int(TavrinDatensatz::Rechnung) << 5 << 2 << true;
}

void TestDokumentDruck::nothingIsAskedWithoutIdOrPrintCode()
{
    QFETCH(int, art);
    QFETCH(int, id);
    QFETCH(int, code);
    QFETCH(bool, gefragt);

    const QString datei = m_ausgabe.filePath(QStringLiteral("nichts.pdf"));
    // The same file name is used by every row, so a leftover from an earlier row is removed first.
    QFile::remove(datei);
    PdfDrucker drucker(datei);
    RecordingDesktopOpener desktop;
    DialogAnswerer noBoxes;
    m_peer->setAnswer(200, antwort(TavrinDatensatz::Angebot, 5, seitenbloecke(1)));

    DokumentDruck druck;
    druck.drucken(art, id, code);
    QCOMPARE(m_peer->requestCount(), gefragt ? 1 : 0);
    QVERIFY(!QFile::exists(datei));
    QVERIFY(desktop.openedUrls().isEmpty());
    QVERIFY(noBoxes.allAnswered());
}

void TestDokumentDruck::failuresAreShown()
{
    RecordingDesktopOpener desktop;
    DokumentDruck druck;
    const QString ordner = DokumentDruck::pdfOrdner();
    QVERIFY(!ordner.isEmpty());
    m_peer->setAnswer(200, antwort(TavrinDatensatz::Bestellung, 13, bytesToHexText("%PDF")));

    // A folder where the file should be: it cannot be written, and nothing is opened.
    const QString datei = DokumentDruck::pdfDatei(ordner, 13);
    // A folder is made at the file's path, so writing the PDF must fail.
    QVERIFY(QDir().mkpath(datei));
    {
        DialogAnswerer answers;
        answers.expectMessageBox(0);
        druck.drucken(TavrinDatensatz::Bestellung, 13, DokumentDruck::AlsPdf);
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.lastTitle(), QStringLiteral("Fehler"));
        QVERIFY2(answers.lastText().startsWith(
                     QStringLiteral("Die PDF-Datei %1 konnte nicht geschrieben werden")
                         .arg(QDir::toNativeSeparators(datei))),
                 qPrintable(answers.lastText()));
        QVERIFY(desktop.openedUrls().isEmpty());
    }
    // The folder is removed so the next case can write the file.
    QVERIFY(QDir(datei).removeRecursively());

    // A desktop without a PDF viewer.
    desktop.setResult(false);
    {
        DialogAnswerer answers;
        answers.expectMessageBox(0);
        druck.drucken(TavrinDatensatz::Bestellung, 13, DokumentDruck::AlsPdf);
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.lastTitle(), QStringLiteral("Warnung"));
        QCOMPARE(answers.lastText(),
                 QStringLiteral("Für die PDF-Datei %1 wurde kein Programm zum Anzeigen gefunden.")
                     .arg(QDir::toNativeSeparators(datei)));
    }

    // A printer that cannot be opened.
    PdfDrucker drucker(m_ausgabe.filePath(QStringLiteral("fehlt/seiten.pdf")));
    m_peer->setAnswer(200, antwort(TavrinDatensatz::Bestellung, 13, seitenbloecke(1)));
    {
        DialogAnswerer answers;
        answers.expectMessageBox(0);
        druck.drucken(TavrinDatensatz::Bestellung, 13, DokumentDruck::Standarddrucker);
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.lastTitle(), QStringLiteral("Fehler"));
        QVERIFY2(answers.lastText().contains(QStringLiteral("konnte nicht geöffnet werden")),
                 qPrintable(answers.lastText()));
    }
}

void TestDokumentDruck::privateFolderBelongsToTheUserAlone()
{
#ifdef Q_OS_UNIX
    const QString ordner = DokumentDruck::pdfOrdner();
    QVERIFY(!ordner.isEmpty());
    // lstat reads a link itself, not its target, and the mask keeps only the permission bits.
    const auto modus = [&ordner] {
        struct stat info = {};
        return ::lstat(QFile::encodeName(ordner).constData(), &info) == 0
                   ? int(info.st_mode & 07777)
                   : -1;
    };
    QCOMPARE(modus(), 0700);

    // Opened up by someone: closed again before use.
    QVERIFY(::chmod(QFile::encodeName(ordner).constData(), 0777) == 0);
    QCOMPARE(DokumentDruck::pdfOrdner(), ordner);
    QCOMPARE(modus(), 0700);

    // What stands at the folder's place is not a folder of the user's own: refused, and a
    // PDF is then neither written nor opened.
    QVERIFY(QDir(ordner).removeRecursively());
    const QString fremd = m_ausgabe.filePath(QStringLiteral("fremd"));
    QVERIFY(QDir().mkpath(fremd));
    // A link to a folder elsewhere stands in the folder's place, so pdfOrdner() returns an empty
    // string.
    QVERIFY(QFile::link(fremd, ordner));
    QCOMPARE(DokumentDruck::pdfOrdner(), QString());

    RecordingDesktopOpener desktop;
    m_peer->setAnswer(200, antwort(TavrinDatensatz::Bestellung, 14, bytesToHexText("%PDF")));
    {
        DialogAnswerer answers;
        answers.expectMessageBox(0);
        DokumentDruck druck;
        druck.drucken(TavrinDatensatz::Bestellung, 14, DokumentDruck::AlsPdf);
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.lastTitle(), QStringLiteral("Fehler"));
    }
    QVERIFY(desktop.openedUrls().isEmpty());
    // Nothing was written through the link into its target.
    QVERIFY(QDir(fremd).entryList(QDir::Files).isEmpty());

    // A regular file in the folder's place is refused as well; once it is removed, the folder is
    // made again at the same path.
    QVERIFY(QFile::remove(ordner));
    QFile datei(ordner);
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.close();
    QCOMPARE(DokumentDruck::pdfOrdner(), QString());
    QVERIFY(QFile::remove(ordner));
    QCOMPARE(DokumentDruck::pdfOrdner(), ordner);
#else
    QSKIP("The folder's owner and mode are checked on Unix only.");
#endif
}

void TestDokumentDruck::printsWhatTheShopServerRenders()
{
    // The real server: its page pictures come out as many printed pages as its PDF has.
    m_peer.reset();
    ShopServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    AuftragsAnfragen alle;
    // The order list is fetched without print output, to find an existing order id.
    alle.add(TavrinDatensatz::Bestellung, 0, AuftragsAnfragen::KeineDruckausgabe, false);
    TavrinMessage request;
    request.setContent(alle.toDocument());
    PelkoConnector connector(request);
    QVERIFY(connector.send(TavrinRequestType::Auftragsanfrage));
    const AuftragsListe liste(connector.response());
    QVERIFY(!liste.bestellungen().isEmpty());
    const int id = liste.bestellungen().constLast().id();

    RecordingDesktopOpener desktop;
    DialogAnswerer noBoxes;
    DokumentDruck druck;
    druck.drucken(TavrinDatensatz::Bestellung, id, DokumentDruck::AlsPdf);
    QCOMPARE(desktop.openedUrls().size(), 1);
    // The pages of the server's own PDF give the number that printing on paper must match.
    const int pdfSeitenServer = pdfSeiten(desktop.lastUrl().toLocalFile());
    QVERIFY(pdfSeitenServer >= 1);

    const QString datei = m_ausgabe.filePath(QStringLiteral("server.pdf"));
    PdfDrucker drucker(datei);
    druck.drucken(TavrinDatensatz::Bestellung, id, DokumentDruck::Standarddrucker);
    QCOMPARE(pdfSeiten(datei), pdfSeitenServer);
    QVERIFY(noBoxes.allAnswered());
}

// A GUI application object is needed, since QPainter, QPicture and QPrinter are used.
QTEST_MAIN(TestDokumentDruck)
#include "tst_dokumentdruck.moc"
