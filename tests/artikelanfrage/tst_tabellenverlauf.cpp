/*
 * Runs the undo and redo history of the article request widget's order table through key presses,
 * the context menu and the widget's own history calls. Each test gets a new widget from init,
 * built after prices and stocks are switched on in the shared settings, and cleanup deletes it.
 * ausfuehren turns short step strings into user actions on that widget. zeilen reads the table
 * back as strings such as "AB-2 x5", so every check compares the whole table after Ctrl+Z, Ctrl+Y
 * or a menu action.
 */
#include "OVTable.h"
#include "PelkoSettings.h"
#include "TavrinConfig.h"
#include "TestHelpers.h"
#include "WidPelkoArtikelAnfrage.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

using W = WidPelkoArtikelAnfrage;

namespace {

// Builds an article with the number "AB-<id>", one price tier and a stock of 100 pieces. For
// example, artikel(3) becomes the row that zeilen shows as "AB-3 x1".
TavrinArtikel artikel(int id)
{
    TavrinArtikel a;
    a.setId(id);
    a.setArtikelnummer(QStringLiteral("AB-%1").arg(id));
    a.setBeschreibung(QStringLiteral("Artikel %1").arg(id));
    a.setVerkaufseinheit(Menge::one());
    a.setBestand(Menge(100, Menge::Stueck));
    a.addStaffel(Menge::one(), Preis(10.0), Preis(11.9));
    return a;
}

// Types into the cell as a user does: the first key opens the editor, Return commits.
void tippen(OVTable *t, int row, int column, const QString &text)
{
    t->setFocus();
    t->setCurrentCell(row, column);
    // F2 opens the cell editor, which then takes the focus, so the editor is found through the
    // application's focus widget.
    QTest::keyClick(t, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    // Selecting first makes the typed text replace the old value: typing "5" over a quantity of 1
    // gives 5, not 15.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    // A QPointer is used because committing may delete the editor; the wait below then passes
    // whether the editor is destroyed or only hidden.
    const QPointer<QWidget> offen(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!offen || !offen->isVisible());
}

} // namespace

// Undo and redo in the order table, driven by the keys and the context menu.
class TestTabellenVerlauf : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rueckgaengigUndWiederholen_data();
    void rueckgaengigUndWiederholen();
    void neueAenderungVerwirftWiederholen();
    void kontextmenue();
    void geleerterTabOhneVerlauf();

private:
    // The rows as "AB-1 x2" or "Text: ..." in table order.
    QStringList zeilen() const;
    void ausfuehren(const QString &schritt);
    void taste(int key);

    // Created in init and deleted in cleanup, so no history carries over from one test to the
    // next.
    W *m_w = nullptr;
    // Belongs to m_w and is not deleted on its own.
    OVTable *m_t = nullptr;
};

void TestTabellenVerlauf::init()
{
    PelkoSettings *settings = PelkoSettings::instance();
    settings->setVerkaufspreise(true);
    settings->setBestaende(true);
    TavrinConfig config;
    config.setVerkaufspreisAnzeige(true);
    settings->applyConfig(config);
    m_w = new W(QStringLiteral("Bestellung"), nullptr);
    m_w->resize(1100, 500);
    m_w->einstellungenAnwenden();
    m_t = m_w->tabelle();
    m_w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_w));
    // The widget has to be the active window, or the Ctrl shortcuts sent by taste do not reach it.
    QApplication::setActiveWindow(m_w);
}

void TestTabellenVerlauf::cleanup()
{
    delete m_w;
    m_w = nullptr;
}

QStringList TestTabellenVerlauf::zeilen() const
{
    QStringList liste;
    for (int row = 0; row < m_t->rowCount(); ++row) {
        // Article rows carry an id above zero. Text lines carry none and keep their text in the
        // article number column.
        if (m_t->integerValue(row, W::SpArtikelId) > 0)
            liste.append(QStringLiteral("%1 x%2").arg(m_t->text(row, W::SpArtikelnummer),
                                                      m_t->text(row, W::SpMenge)));
        else
            liste.append(QStringLiteral("Text: %1").arg(m_t->text(row, W::SpArtikelnummer)));
    }
    return liste;
}

void TestTabellenVerlauf::taste(int key)
{
    m_t->setFocus();
    // With Control held, Key_Z is undo and Key_Y is redo.
    QTest::keyClick(m_t, Qt::Key(key), Qt::ControlModifier);
}

// "+3" adds article 3, "menge 0 5" types 5 into the quantity of row 0, "text 0 abc" inserts
// a text line below row 0 with the text, "textedit 1 xyz" edits the text of row 1,
// "weg 0" removes row 0 with the button, "sortieren" sorts by article number descending.
void TestTabellenVerlauf::ausfuehren(const QString &schritt)
{
    const QStringList teile = schritt.split(QLatin1Char(' '));
    if (schritt.startsWith(QLatin1Char('+'))) {
        // Every added article has a quantity of one.
        m_w->positionHinzufuegen(ArtikelPosition(artikel(schritt.mid(1).toInt()), Menge::one()), 0);
    } else if (teile.first() == QLatin1String("menge")) {
        tippen(m_t, teile.at(1).toInt(), W::SpMenge, teile.at(2));
    } else if (teile.first() == QLatin1String("text")) {
        const int row = teile.at(1).toInt();
        // The slot is called by name through the meta-object system because the test has no direct
        // call for it. It inserts the empty text line that tippen then fills in at row + 1.
        QMetaObject::invokeMethod(m_w, "slotVerticalHeaderClicked", Q_ARG(int, row));
        tippen(m_t, row + 1, W::SpArtikelnummer, teile.at(2));
    } else if (teile.first() == QLatin1String("textedit")) {
        tippen(m_t, teile.at(1).toInt(), W::SpArtikelnummer, teile.at(2));
    } else if (teile.first() == QLatin1String("weg")) {
        m_t->clearSelection();
        // Clearing the selection first means the button removes only the current row.
        m_t->setCurrentCell(teile.at(1).toInt(), W::SpArtikelnummer);
        child<QPushButton>(m_w, "But_loeschen")->click();
    } else if (teile.first() == QLatin1String("sortieren")) {
        m_t->sort(W::SpArtikelnummer, Qt::DescendingOrder);
    } else {
        // An unknown step fails the test and names the step.
        QFAIL(qPrintable(schritt));
    }
    // The changes of one event settle into one step.
    QTest::qWait(1);
}

void TestTabellenVerlauf::rueckgaengigUndWiederholen_data()
{
    QTest::addColumn<QStringList>("schritte");
    QTest::addColumn<QStringList>("danach");
    QTest::addColumn<QStringList>("rueckgaengig");

    QTest::addRow("zeile hinzugefügt")
        << QStringList{"+1", "+2"} << QStringList{"AB-1 x1", "AB-2 x1"} << QStringList{"AB-1 x1"};
    QTest::addRow("menge") << QStringList{"+1", "+2", "menge 1 5"}
                           << QStringList{"AB-1 x1", "AB-2 x5"}
                           << QStringList{"AB-1 x1", "AB-2 x1"};
    // Removing AB-1 also removes the text line under it, and a single undo brings both back.
    QTest::addRow("entfernt mit textzeile")
        << QStringList{"+1", "+2", "text 0 Hallo", "weg 0"} << QStringList{"AB-2 x1"}
        << QStringList{"AB-1 x1", "Text: Hallo", "AB-2 x1"};
    QTest::addRow("textzeile bearbeitet")
        << QStringList{"+1", "text 0 abc", "textedit 1 xyz"} << QStringList{"AB-1 x1", "Text: xyz"}
        << QStringList{"AB-1 x1", "Text: abc"};
    // The sort is not an undo step. The one undo reverts the quantity typed into row 0 and finds
    // AB-1 at its sorted place, row 2: AB-1 x4 becomes AB-1 x1.
    QTest::addRow("nach sortierung: menge")
        << QStringList{"+1", "+2", "+3", "menge 0 4", "sortieren"}
        << QStringList{"AB-3 x1", "AB-2 x1", "AB-1 x4"}
        << QStringList{"AB-3 x1", "AB-2 x1", "AB-1 x1"};
    // After the sort, row 1 is AB-2. Undo restores it in its sorted place.
    QTest::addRow("nach sortierung: entfernt")
        << QStringList{"+1", "+2", "+3", "sortieren", "weg 1"} << QStringList{"AB-3 x1", "AB-1 x1"}
        << QStringList{"AB-3 x1", "AB-2 x1", "AB-1 x1"};
}

void TestTabellenVerlauf::rueckgaengigUndWiederholen()
{
    QFETCH(QStringList, schritte);
    QFETCH(QStringList, danach);
    QFETCH(QStringList, rueckgaengig);

    for (const QString &schritt : std::as_const(schritte))
        ausfuehren(schritt);
    QCOMPARE(zeilen(), danach);
    taste(Qt::Key_Z);
    QCOMPARE(zeilen(), rueckgaengig);
    taste(Qt::Key_Y);
    QCOMPARE(zeilen(), danach);
    // Back to the empty table, step by step, and forward again.
    for (int i = 0; i < 20 && m_w->kannRueckgaengig(); ++i)
        m_w->rueckgaengig();
    // The row additions themselves are steps too, so undoing all of them empties the table.
    QCOMPARE(zeilen(), QStringList());
    for (int i = 0; i < 20 && m_w->kannWiederholen(); ++i)
        m_w->wiederholen();
    QCOMPARE(zeilen(), danach);
    // The totals follow the rows.
    QCOMPARE(child<QPushButton>(m_w, "But_bestellen")->isEnabled(), !danach.isEmpty());
}

void TestTabellenVerlauf::neueAenderungVerwirftWiederholen()
{
    // After +1 and +2 and one undo, adding +3 has to drop the redo of AB-2, so Ctrl+Y then leaves
    // AB-1 and AB-3 alone.
    ausfuehren("+1");
    ausfuehren("+2");
    taste(Qt::Key_Z);
    QVERIFY(m_w->kannWiederholen());
    ausfuehren("+3");
    QVERIFY(!m_w->kannWiederholen());
    taste(Qt::Key_Y);
    QCOMPARE(zeilen(), (QStringList{"AB-1 x1", "AB-3 x1"}));
    // The undone row is gone for good: an edit of the other row is not mixed up with it.
    ausfuehren("menge 1 7");
    taste(Qt::Key_Z);
    QCOMPARE(zeilen(), (QStringList{"AB-1 x1", "AB-3 x1"}));
}

void TestTabellenVerlauf::geleerterTabOhneVerlauf()
{
    ausfuehren("+1");
    m_w->leeren();
    // The wait lets the emptying settle, as in ausfuehren.
    QTest::qWait(1);
    taste(Qt::Key_Z);
    QCOMPARE(zeilen(), QStringList());
    QVERIFY(!m_w->kannRueckgaengig());
}

void TestTabellenVerlauf::kontextmenue()
{
    ausfuehren("+1");
    ausfuehren("menge 0 3");
    // Builds a fresh context menu for row 0 on each call and reports whether the action whose data
    // equals the given id is enabled. The result is false when no such action exists, and the
    // unique_ptr deletes the menu.
    const auto eintrag = [this](int aktion) -> bool {
        std::unique_ptr<QMenu> menu(m_w->kontextMenu(0));
        for (QAction *action : menu->actions()) {
            if (action->data().toInt() == aktion)
                return action->isEnabled();
        }
        return false;
    };
    QVERIFY(eintrag(W::AktionRueckgaengig));
    QVERIFY(!eintrag(W::AktionWiederholen));
    // kontextAktion runs the action directly, without opening the menu.
    m_w->kontextAktion(0, W::AktionRueckgaengig);
    QCOMPARE(zeilen(), QStringList{"AB-1 x1"});
    QVERIFY(eintrag(W::AktionWiederholen));
    m_w->kontextAktion(0, W::AktionWiederholen);
    QCOMPARE(zeilen(), QStringList{"AB-1 x3"});
}

QTEST_MAIN(TestTabellenVerlauf)
#include "tst_tabellenverlauf.moc"
