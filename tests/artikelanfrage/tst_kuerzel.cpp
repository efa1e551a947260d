// Every window's mnemonics (the underlined letters reached with Alt) are unique, so that a
// letter never leaves the user guessing which field or button it reaches. The walk takes the
// texts of buttons, labels, group boxes, tabs and menus of each window as built.

#include "DlgCSVImport.h"
#include "DlgPelkoAbout.h"
#include "DlgPelkoArtikelAuswahl.h"
#include "DlgPelkoAuftragsKundenWechsel.h"
#include "DlgPelkoBestellen.h"
#include "DlgPelkoEinstellungen.h"
#include "DlgPelkoManuellerArtikel.h"
#include "DlgPelkoStaffelInfo.h"
#include "DlgPelkoVerhalten.h"
#include "DlgPelkoWarenkorb.h"
#include "TavrinArtikel.h"
#include "TavrinPelko.h"
#include "WidPelkoArtikelAnfrage.h"
#include "WidPelkoBestellungen.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The mnemonic letter of a text, lower case; a null character when it has none ("&&" is a
// plain ampersand).
QChar mnemonic(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        if (text.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return text.at(i + 1).toLower();
    }
    return QChar();
}

// Texts by letter; a letter with more than one text is a clash.
using Belegung = QMap<QChar, QStringList>;

void eintragen(Belegung &belegung, const QString &text)
{
    const QChar c = mnemonic(text);
    if (!c.isNull())
        belegung[c].append(text);
}

QStringList doppelte(const Belegung &belegung, const QString &ort)
{
    QStringList fehler;
    for (auto it = belegung.cbegin(); it != belegung.cend(); ++it) {
        if (it->size() > 1)
            fehler.append(QStringLiteral("%1: '%2' in %3")
                              .arg(ort, QString(it.key()), it->join(QStringLiteral(", "))));
    }
    return fehler;
}

// The clashes of a menu and of its submenus, each menu on its own.
QStringList menuPruefen(const QMenu *menu)
{
    Belegung belegung;
    QStringList fehler;
    for (const QAction *action : menu->actions()) {
        eintragen(belegung, action->text());
        if (action->menu())
            fehler += menuPruefen(action->menu());
    }
    return fehler + doppelte(belegung, menu->title());
}

// The clashes of what the window shows at once: the widgets visible in it together with the
// menu bar's titles (Alt+letter reaches either), and each menu on its own.
QStringList sichtbarePruefen(QWidget *fenster)
{
    Belegung belegung;
    QStringList fehler;
    const auto sichtbar = [fenster](const QWidget *w) { return w->isVisibleTo(fenster); };
    for (const QAbstractButton *b : fenster->findChildren<QAbstractButton *>()) {
        if (sichtbar(b))
            eintragen(belegung, b->text());
    }
    for (const QLabel *l : fenster->findChildren<QLabel *>()) {
        if (sichtbar(l) && l->textFormat() != Qt::RichText && !Qt::mightBeRichText(l->text()))
            eintragen(belegung, l->text());
    }
    for (const QGroupBox *g : fenster->findChildren<QGroupBox *>()) {
        if (sichtbar(g))
            eintragen(belegung, g->title());
    }
    for (const QTabBar *t : fenster->findChildren<QTabBar *>()) {
        for (int i = 0; sichtbar(t) && i < t->count(); ++i)
            eintragen(belegung, t->tabText(i));
    }
    for (const QMenuBar *bar : fenster->findChildren<QMenuBar *>()) {
        for (const QAction *action : bar->actions()) {
            eintragen(belegung, action->text());
            if (action->menu())
                fehler += menuPruefen(action->menu());
        }
    }
    return fehler + doppelte(belegung, fenster->metaObject()->className());
}

// The clashes of a window on each page of each of its tab widgets.
QStringList fensterPruefen(QWidget *fenster)
{
    fenster->show();
    QStringList fehler = sichtbarePruefen(fenster);
    for (QTabWidget *tabs : fenster->findChildren<QTabWidget *>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            fehler += sichtbarePruefen(fenster);
        }
    }
    fehler.removeDuplicates();
    return fehler;
}

} // namespace

// Builds a window as the program shows it.
using Bauer = std::function<QWidget *()>;
Q_DECLARE_METATYPE(Bauer)

class TestKuerzel : public QObject
{
    Q_OBJECT

private slots:
    void mnemonicsAreFound_data();
    void mnemonicsAreFound();
    void clashesAreFound();
    void everyWindowHasUniqueMnemonics_data();
    void everyWindowHasUniqueMnemonics();
};

void TestKuerzel::mnemonicsAreFound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("letter");
    QTest::newRow("first") << "&Suche"
                           << "s";
    QTest::newRow("inside") << "Ve&rhalten..."
                            << "r";
    QTest::newRow("escaped ampersand") << "A && B &Cd"
                                       << "c";
    QTest::newRow("none") << "Menge"
                          << "";
    QTest::newRow("umlaut") << "&Über"
                            << "ü";
}

void TestKuerzel::mnemonicsAreFound()
{
    QFETCH(QString, text);
    QFETCH(QString, letter);
    const QChar c = mnemonic(text);
    QCOMPARE(c.isNull() ? QString() : QString(c), letter);
}

void TestKuerzel::clashesAreFound()
{
    // A clash is found, in a widget and in a menu.
    QWidget fenster;
    auto *a = new QLabel(QStringLiteral("&Menge"), &fenster);
    auto *b = new QGroupBox(QStringLiteral("&Markierung"), &fenster);
    Q_UNUSED(a);
    Q_UNUSED(b);
    QCOMPARE(fensterPruefen(&fenster).size(), 1);
    QMenu menu;
    menu.addAction(QStringLiteral("&Neu"));
    menu.addAction(QStringLiteral("&Nochmal"));
    QCOMPARE(menuPruefen(&menu).size(), 1);
}

void TestKuerzel::everyWindowHasUniqueMnemonics_data()
{
    QTest::addColumn<Bauer>("bauen");
    QTest::newRow("TavrinPelko") << Bauer([] {
        auto *w = new TavrinPelko;
        if (auto *timer = w->findChild<QTimer *>(QStringLiteral("anmeldeTimer")))
            timer->stop();
        return w;
    });
    QTest::newRow("WidPelkoArtikelAnfrage")
        << Bauer([] { return new WidPelkoArtikelAnfrage(QStringLiteral("Bestellung"), nullptr); });
    QTest::newRow("WidPelkoBestellungen")
        << Bauer([] { return new WidPelkoBestellungen(nullptr); });
    QTest::newRow("DlgPelkoEinstellungen") << Bauer([] { return new DlgPelkoEinstellungen; });
    QTest::newRow("DlgPelkoVerhalten") << Bauer([] { return new DlgPelkoVerhalten; });
    QTest::newRow("DlgPelkoAbout") << Bauer([] { return new DlgPelkoAbout; });
    QTest::newRow("DlgPelkoBestellen")
        << Bauer([] { return new DlgPelkoBestellen(Menge(1200, Menge::Gramm), nullptr); });
    QTest::newRow("DlgPelkoManuellerArtikel")
        << Bauer([] { return new DlgPelkoManuellerArtikel(nullptr); });
    QTest::newRow("DlgPelkoStaffelInfo")
        << Bauer([] { return new DlgPelkoStaffelInfo(TavrinArtikel(), nullptr); });
    QTest::newRow("DlgPelkoWarenkorb") << Bauer([] { return new DlgPelkoWarenkorb(nullptr); });
    QTest::newRow("DlgPelkoArtikelAuswahl") << Bauer([] {
        return new DlgPelkoArtikelAuswahl({}, QStringLiteral("4711"), AuswahlModus::MehrereTreffer,
                                          nullptr);
    });
    QTest::newRow("DlgPelkoAuftragsKundenWechsel")
        << Bauer([] { return new DlgPelkoAuftragsKundenWechsel(nullptr); });
    QTest::newRow("DlgCSVImport") << Bauer([] {
        return new DlgCSVImport({{0, QStringLiteral("Artikelnummer")},
                                 {1, QStringLiteral("Hersteller")},
                                 {2, QStringLiteral("EAN-Code")},
                                 {3, QStringLiteral("Menge")}});
    });
}

void TestKuerzel::everyWindowHasUniqueMnemonics()
{
    QFETCH(Bauer, bauen);
    const std::unique_ptr<QWidget> fenster(bauen());
    const QStringList fehler = fensterPruefen(fenster.get());
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(u'\n')));
}

QTEST_MAIN(TestKuerzel)
#include "tst_kuerzel.moc"
