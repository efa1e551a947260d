// A whole order placed with the keyboard alone against the reference shop server: log on,
// search, set the quantity, add a text line through the row's context menu, send through
// the order dialog and find the order in the history. Every step is a key event to the
// widget that has the focus; the modal boxes are answered with keys as well.

#include "ArtikelAnfragen.h"
#include "DemoKatalog.h"
#include "DialogAnswerer.h"
#include "DlgPelkoBestellen.h"
#include "OVTable.h"
#include "PelkoSettings.h"
#include "ShopServerProcess.h"
#include "Suchtyp.h"
#include "TavrinArtikel.h"
#include "TavrinConfig.h"
#include "TavrinPelko.h"
#include "TestHelpers.h"
#include "WidPelkoArtikelAnfrage.h"
#include "WidPelkoBestellungen.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using W = WidPelkoArtikelAnfrage;

namespace {

constexpr int WarteMs = 20000;

QWidget *fokus()
{
    return QApplication::focusWidget();
}

// A key to the widget with the focus, as the keyboard sends it.
void taste(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *ziel = fokus() ? fokus() : QApplication::activeWindow();
    QTest::keyClick(ziel, Qt::Key(key), modifiers);
}

// Each character to the widget that has the focus at that moment: the first key of a cell
// opens its editor, which takes the rest.
void tippen(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClicks(fokus(), QString(c));
}

} // namespace

class TestTastaturBestellung : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void wholeOrderWithKeysOnly();

private:
    ShopServerProcess m_server;
    TavrinArtikel m_artikel;
};

void TestTastaturBestellung::initTestCase()
{
    DemoKatalog::alsDemoKunde(QStringLiteral("Werkstatt"), TavrinConfig());
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    // An article that a search adds without a question, found alone by its number.
    for (const TavrinArtikel &a : DemoKatalog::nachSchluessel(120)) {
        if (a.bestand() <= Menge(5, Menge::Stueck) || a.staffel().size() != 1 ||
            !a.zusatzartikel().isEmpty() || !a.lagermeldung().isEmpty() ||
            !a.verkaufstext().isEmpty() || a.verkaufseinheit() != Menge(1, Menge::Stueck))
            continue;
        ArtikelAnfragen q;
        q.hinzufuegen(0, Suchtyp::Exaktsuche);
        q.setSuchmuster(0, a.artikelnummer());
        if (DemoKatalog::anfragen(q).size() == 1) {
            m_artikel = a;
            break;
        }
    }
    QVERIFY(m_artikel.id() > 0);
}

void TestTastaturBestellung::cleanupTestCase()
{
    m_server.stop();
}

void TestTastaturBestellung::wholeOrderWithKeysOnly()
{
    // Log on: the one profile logs on by itself; the message of the day goes with Enter.
    TavrinPelko window;
    {
        DialogAnswerer answers;
        answers.expectEnter();
        window.show();
        QVERIFY(answers.waitAllAnswered(WarteMs));
    }
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    W *w = window.articleTabList().value(0);
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(w->isEnabled() && window.menuBar()->isEnabled(), WarteMs);
    OVTable *t = w->tabelle();
    auto *eingabe = child<QLineEdit>(w, "Lineed_artikelnummer");

    {
        DialogAnswerer keineBox;
        // Search: Alt+N reaches the entry line; the number and Enter search.
        taste(Qt::Key_N, Qt::AltModifier);
        QCOMPARE(fokus(), eingabe);
        tippen(m_artikel.artikelnummer());
        taste(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(t->rowCount(), 1, WarteMs);
        // The found row's quantity cell has the focus: typing replaces the quantity.
        QTRY_COMPARE(fokus(), static_cast<QWidget *>(t));
        QCOMPARE(t->currentColumn(), int(W::SpMenge));
        tippen(QStringLiteral("3"));
        taste(Qt::Key_Return);
        QTRY_COMPARE(t->mengeValue(0, W::SpMenge), Menge(3, Menge::Stueck));

        // A text line under the row from its context menu: the menu key, Down to its entry,
        // Enter; then the text typed into the new line.
        t->setFocus();
        t->setCurrentCell(0, W::SpArtikelnummer);
        QString gewaehlt;
        QTimer::singleShot(0, [&gewaehlt] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Down through the entries until the text line's is active, as a user reads them.
            for (int i = 0; i < menu->actions().size(); ++i) {
                QTest::keyClick(menu, Qt::Key_Down);
                if (menu->activeAction() &&
                    menu->activeAction()->text() == QStringLiteral("Textzeile einfügen"))
                    break;
            }
            gewaehlt = menu->activeAction() ? menu->activeAction()->text() : QString();
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // The menu key: the windowing system turns it into a keyboard context menu event for the
        // focus widget (the offscreen platform has no such key, so the event is sent as it would).
        QContextMenuEvent menuTaste(QContextMenuEvent::Keyboard, QPoint(5, 5));
        QApplication::sendEvent(t, &menuTaste);
        QCOMPARE(gewaehlt, QStringLiteral("Textzeile einfügen"));
        QCOMPARE(t->rowCount(), 2);
        // The closed menu hands the activation back to the window, as the window manager
        // does.
        QApplication::setActiveWindow(&window);
        QTRY_COMPARE(fokus(), static_cast<QWidget *>(t));
        QCOMPARE(t->currentRow(), 1);
        tippen(QStringLiteral("Bitte bis Freitag"));
        taste(Qt::Key_Return);
        QTRY_COMPARE(t->text(1, W::SpArtikelnummer), QStringLiteral("Bitte bis Freitag"));
    }

    // Send: Alt+F; in the order dialog Alt+N reaches the order number, Enter orders. The
    // confirmation goes with Enter.
    QSignalSpy bestellt(w, &W::neueBestellung);
    QString bestellnummer;
    {
        DialogAnswerer answers;
        answers.expectDialog<DlgPelkoBestellen>([&bestellnummer](DlgPelkoBestellen *d) {
            QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_N, Qt::AltModifier);
            tippen(QStringLiteral("KB-4711"));
            bestellnummer = d->bestellnummerText();
            taste(Qt::Key_Return);
        });
        answers.expectEnter();
        taste(Qt::Key_F, Qt::AltModifier);
        QVERIFY(answers.waitAllAnswered(WarteMs));
    }
    QCOMPARE(bestellnummer, QStringLiteral("KB-4711"));
    QCOMPARE(bestellt.size(), 1);
    QCOMPARE(t->rowCount(), 0);

    // The history: Ctrl+Tab until its page shows; the new order is selected with its lines.
    auto *tabs = window.findChild<QTabWidget *>();
    auto *historie = child<WidPelkoBestellungen>(&window, "widbestellungen");
    QVERIFY(tabs && historie);
    for (int i = 0; i < tabs->count() && !historie->isVisible(); ++i)
        taste(Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY(historie->isVisible());
    auto *positionen = child<OVTable>(historie, "Tab_bestellung");
    // Our two lines, then the delivery fee line the order dialog chose.
    QTRY_COMPARE(positionen->rowCount(), 3);
    QCOMPARE(positionen->text(0, WidPelkoBestellungen::SpArtikelnummer), m_artikel.artikelnummer());
    QCOMPARE(positionen->mengeValue(0, WidPelkoBestellungen::SpMenge), Menge(3, Menge::Stueck));
    QCOMPARE(positionen->text(1, WidPelkoBestellungen::SpArtikelnummer),
             QStringLiteral("Bitte bis Freitag"));
}

QTEST_MAIN(TestTastaturBestellung)
#include "tst_tastaturbestellung.moc"
