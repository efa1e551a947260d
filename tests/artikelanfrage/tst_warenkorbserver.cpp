// The TecDoc cart transfer of the article request workspace against the reference shop
// server: cart files of both layouts, written here, found by the manufacturer's number and
// the data supplier, and the cart file emptied only after the server answered.

#include "ArtikelAnfragen.h"
#include "DemoKatalog.h"
#include "DialogAnswerer.h"
#include "DlgPelkoWarenkorb.h"
#include "MemorySecretStore.h"
#include "OVTable.h"
#include "PelkoConnector.h"
#include "PelkoSettings.h"
#include "ShopServerProcess.h"
#include "Suchtyp.h"
#include "TavrinArtikel.h"
#include "TavrinConfig.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "WidPelkoArtikelAnfrage.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using W = WidPelkoArtikelAnfrage;

namespace {

// The same profile name serves as the demo customer and as the key for the cart file setting.
const QString Profile = QStringLiteral("Werkstatt");

// The cart records need a manufacturer's number and a data supplier id. The other conditions keep
// out articles with several price tiers, additional articles, stock messages, sales texts or units
// other than one piece.
bool schlicht(const TavrinArtikel &a)
{
    return a.bestand() > Menge(10, Menge::Stueck) && a.staffel().size() == 1 &&
           a.zusatzartikel().isEmpty() && a.lagermeldung().isEmpty() && a.kalkuliert() &&
           !a.artikelnummer().endsWith(QLatin1String("07")) &&
           a.verkaufseinheit() == Menge(1, Menge::Stueck) && a.verkaufstext().isEmpty() &&
           !a.herstellernummer().isEmpty() && a.einspeiserid() > 0;
}

// A field at its offset in a fixed-width line, left-aligned.
void setzen(QByteArray &zeile, int offset, const QByteArray &text)
{
    // Pads with spaces up to the field's end. For example, "   1200" has 7 bytes; a 12-byte field
    // at offset 10 appends 22 − 7 = 15 spaces and then overwrites bytes 10 to 21.
    if (zeile.size() < offset + text.size())
        zeile.append(QByteArray(offset + text.size() - zeile.size(), ' '));
    // replace writes exactly text.size() bytes over the same number, so the fields after it keep
    // their offsets.
    zeile.replace(offset, text.size(), text);
}

// An article record of the cart; the long layout carries the number as the dealer number.
QByteArray artikelZeile(const TavrinArtikel &a, int menge, bool lang)
{
    QByteArray z = "   1200";
    const QByteArray nummer = a.herstellernummer().toLatin1();
    // In the long layout this field gets a number that finds nothing, so only the number written
    // at offset 212 can find the article.
    setzen(z, 10, lang ? QByteArray("TD-UNBEKANNT") : nummer);
    setzen(z, 32, a.hersteller().left(10).toLatin1());
    setzen(z, 42, "Testartikel");
    // The short layout puts the supplier at 124 and a 4-wide quantity at 135. The long layout puts
    // them at 184 and 204, with the quantity 6 wide, so 3 becomes "     3".
    setzen(z, lang ? 184 : 124, QByteArray::number(a.einspeiserid()).rightJustified(4, ' '));
    setzen(z, lang ? 204 : 135, QByteArray::number(menge).rightJustified(lang ? 6 : 4, ' '));
    if (lang)
        setzen(z, 212, nummer);
    return z + "\r\n";
}

} // namespace

class TestWarenkorbServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cartBecomesRowsThroughTheQueryFlow_data();
    void cartBecomesRowsThroughTheQueryFlow();
    void failedRequestKeepsTheCart();
    void cartThatCannotBeEmptiedIsReported();
    void missingOrUnreadableCartIsReported_data();
    void missingOrUnreadableCartIsReported();
    void skippedRecordsAreShownOnce();

private:
    QString warenkorb(const QString &name, const QByteArray &inhalt);
    // Presses "TecDoc-Warenkorb..." as the user does.
    void warenkorbOeffnen();

    ShopServerProcess m_server;
    // Filled once in initTestCase with exactly three articles, which every test then uses.
    QList<TavrinArtikel> m_artikel;
    // Holds every cart file the tests write; it is removed with the test object.
    QTemporaryDir m_dir;
    W *m_w = nullptr;
    OVTable *m_t = nullptr;
};

void TestWarenkorbServer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    DemoKatalog::alsDemoKunde(Profile, TavrinConfig());
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));

    DialogAnswerer noBox;
    QList<TavrinArtikel> kandidaten;
    for (const TavrinArtikel &a : DemoKatalog::nachSchluessel(1500)) {
        if (schlicht(a))
            kandidaten.append(a);
    }
    // Articles that the manufacturer's number and data supplier find alone.
    ArtikelAnfragen lieferant;
    // The query entry id is the candidate's index, so each answer can be matched back through
    // anfrageid.
    for (int i = 0; i < kandidaten.size(); ++i) {
        lieferant.hinzufuegen(i, Suchtyp::Exaktsuche);
        lieferant.setLieferantnummer(i, kandidaten.at(i).herstellernummer());
        lieferant.setEinspeiserId(i, kandidaten.at(i).einspeiserid());
    }
    QHash<int, QList<int>> treffer;
    for (const TavrinArtikel &a : DemoKatalog::anfragen(lieferant))
        treffer[a.anfrageid()].append(a.id());
    for (int i = 0; i < kandidaten.size() && m_artikel.size() < 3; ++i) {
        // A candidate is kept only when its query found exactly its own article. No hit, or two
        // hits, skip it.
        if (treffer.value(i) == QList<int>{kandidaten.at(i).id()})
            m_artikel.append(kandidaten.at(i));
    }
    QCOMPARE(m_artikel.size(), 3);
}

void TestWarenkorbServer::init()
{
    m_w = new W(QStringLiteral("Bestellung"), nullptr);
    m_w->einstellungenAnwenden();
    m_t = m_w->tabelle();
    m_w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_w));
}

void TestWarenkorbServer::cleanup()
{
    delete m_w;
    m_w = nullptr;
}

QString TestWarenkorbServer::warenkorb(const QString &name, const QByteArray &inhalt)
{
    const QString pfad = m_dir.filePath(name);
    QFile file(pfad);
    // An empty path tells the caller the file could not be written; the setting is then left
    // unchanged.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(inhalt);
    file.close();
    // The path only takes effect on the next einstellungenAnwenden, which warenkorbOeffnen calls.
    PelkoSettings::instance()->setTecDocWarenkorbFile(Profile, pfad);
    return pfad;
}

void TestWarenkorbServer::warenkorbOeffnen()
{
    // Settings are applied again so that a cart path set after init reaches the widget before the
    // button is checked.
    m_w->einstellungenAnwenden();
    auto *button = child<QPushButton>(m_w, "But_warenkorb");
    QVERIFY(button->isEnabled());
    button->click();
}

void TestWarenkorbServer::cartBecomesRowsThroughTheQueryFlow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("leeren");
    QTest::newRow("short layout, emptied") << "warenkorb.txt" << true;
    QTest::newRow("long layout, kept") << "WARENKORB3.TXT" << false;
}

void TestWarenkorbServer::cartBecomesRowsThroughTheQueryFlow()
{
    QFETCH(QString, name);
    QFETCH(bool, leeren);
    // The name chooses the layout written here: a name ending in "3.TXT" gets the long one.
    const bool lang = name.endsWith("3.TXT");
    const TavrinArtikel &a = m_artikel.at(0);
    const TavrinArtikel &b = m_artikel.at(1);
    const TavrinArtikel &c = m_artikel.at(2);
    // a, b and c go in with quantities 2, 3 and 4. The dialog lists c first with 4.
    const QByteArray inhalt =
        artikelZeile(a, 2, lang) + artikelZeile(b, 3, lang) + artikelZeile(c, 4, lang);
    const QString pfad = warenkorb(name, inhalt);

    DialogAnswerer answers;
    answers.expectDialog<DlgPelkoWarenkorb>([&](DlgPelkoWarenkorb *d) {
        OVTable *t = d->tabelle();
        // The entry read last comes first.
        QCOMPARE(t->rowCount(), 3);
        QCOMPARE(t->mengeValue(0, DlgPelkoWarenkorb::SpMenge), Menge(4, Menge::Stueck));
        // Unchecking b drops it, and c is raised to 5. The table must then hold c x5 followed by a
        // x2.
        t->setChecked(1, DlgPelkoWarenkorb::SpArtikelnummer, false);
        t->setMenge(0, DlgPelkoWarenkorb::SpMenge, Menge(5, Menge::Stueck));
        child<QCheckBox>(d, "Check_clearwarenkorb")->setChecked(leeren);
        QTest::mouseClick(child<QPushButton>(d, "But_senden"), Qt::LeftButton);
    });
    warenkorbOeffnen();
    QVERIFY(answers.allAnswered());

    QCOMPARE(m_t->rowCount(), 2);
    QCOMPARE(m_t->text(0, W::SpArtikelnummer), c.artikelnummer());
    QCOMPARE(m_t->mengeValue(0, W::SpMenge), Menge(5, Menge::Stueck));
    QCOMPARE(m_t->text(1, W::SpArtikelnummer), a.artikelnummer());
    QCOMPARE(m_t->mengeValue(1, W::SpMenge), Menge(2, Menge::Stueck));
    QFile file(pfad);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is emptied only when the checkbox was set; otherwise it keeps every byte.
    QCOMPARE(file.readAll(), leeren ? QByteArray() : inhalt);
}

void TestWarenkorbServer::failedRequestKeepsTheCart()
{
    const QByteArray inhalt = artikelZeile(m_artikel.at(0), 1, false);
    const QString pfad = warenkorb("warenkorb.txt", inhalt);
    // With the server stopped the request fails. It is started again at the end for the later
    // tests.
    m_server.stop();
    QSignalSpy problem(m_w, &W::connectProblem);
    DialogAnswerer answers;
    answers.expectDialog<DlgPelkoWarenkorb>([](DlgPelkoWarenkorb *d) { d->slotOK(); });
    answers.expectMessageBox(0);
    warenkorbOeffnen();
    QVERIFY(answers.allAnswered());
    QCOMPARE(problem.count(), 1);
    QFile file(pfad);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A failed request must leave the cart file untouched.
    QCOMPARE(file.readAll(), inhalt);
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

namespace {

// Marks a file unchangeable even for root (ext4's immutable attribute); false where the file
// system or the sandbox does not allow it.
bool setImmutable(const QString &path, bool immutable)
{
    // Only an exit code of 0 counts as success. QProcess::execute returns −2 when chattr cannot be
    // started and −1 when it crashes, and both give false.
    return QProcess::execute(QStringLiteral("chattr"),
                             {immutable ? QStringLiteral("+i") : QStringLiteral("-i"), path}) == 0;
}

} // namespace

void TestWarenkorbServer::cartThatCannotBeEmptiedIsReported()
{
    const QByteArray inhalt = artikelZeile(m_artikel.at(0), 1, false);
    const QString pfad = warenkorb("warenkorb.txt", inhalt);
    // The tests run as root, whom file permissions do not stop.
    if (!setImmutable(pfad, true))
        QSKIP("no immutable files here (chattr)");
    // The guard clears the attribute on every way out, so the temporary directory can still remove
    // the file.
    const auto restore = qScopeGuard([&pfad] { setImmutable(pfad, false); });

    DialogAnswerer answers;
    answers.expectDialog<DlgPelkoWarenkorb>([](DlgPelkoWarenkorb *d) {
        child<QCheckBox>(d, "Check_clearwarenkorb")->setChecked(true);
        d->slotOK();
    });
    answers.expectMessageBox(0);
    warenkorbOeffnen();
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.lastIcon(), QMessageBox::Warning);
    QCOMPARE(answers.lastText(), QStringLiteral("Der Warenkorb konnte nicht entleert werden."));
    // The searches ran all the same.
    QCOMPARE(m_t->rowCount(), 1);
    QCOMPARE(m_t->text(0, W::SpArtikelnummer), m_artikel.at(0).artikelnummer());
    QFile file(pfad);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), inhalt);
}

void TestWarenkorbServer::missingOrUnreadableCartIsReported_data()
{
    QTest::addColumn<QString>("pfad");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("missing") << "fehlt.txt"
                             << "Der Warenkorb konnte nicht gefunden werden.";
    // "." names the temporary directory itself: the path exists but cannot be opened as a file,
    // which gives the other message.
    QTest::newRow("folder") << "."
                            << "Der Warenkorb konnte nicht geöffnet werden.";
}

void TestWarenkorbServer::missingOrUnreadableCartIsReported()
{
    QFETCH(QString, pfad);
    QFETCH(QString, meldung);
    PelkoSettings::instance()->setTecDocWarenkorbFile(Profile, m_dir.filePath(pfad));
    DialogAnswerer answers;
    answers.expectMessageBox(0);
    warenkorbOeffnen();
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.seen().last().text, meldung);
    QCOMPARE(answers.seen().last().title, QString("Fehler"));
}

void TestWarenkorbServer::skippedRecordsAreShownOnce()
{
    // The first record cannot be read, so the message names "Zeile 1". The cart dialog that
    // follows is then rejected.
    warenkorb("warenkorb.txt", "   9999 unbekannt\r\n" + artikelZeile(m_artikel.at(0), 1, false));
    DialogAnswerer answers;
    answers.expectMessageBox(0);
    answers.expectReject();
    warenkorbOeffnen();
    QVERIFY(answers.allAnswered());
    QVERIFY2(answers.seen().first().text.contains("Zeile 1"),
             qPrintable(answers.seen().first().text));
    // Exactly two boxes appear: the one message about the skipped record and the rejected dialog.
    QCOMPARE(answers.seen().size(), 2);
    // Rejecting the dialog adds nothing, not even the readable record.
    QCOMPARE(m_t->rowCount(), 0);
}

QTEST_MAIN(TestWarenkorbServer)
#include "tst_warenkorbserver.moc"
