/*
 * Tests the static information, warning and critical calls of InfoBox. Each test answers the box
 * with DialogAnswerer, then compares the returned number with the buttons, title, icon and text
 * the answerer recorded. Beyond plain answers, the tests check several things: titles are
 * translated in the context "InfoBox", text with markup is shown as rich text, and the override
 * cursor stack is left as the caller had it. They also check that the box takes the active window
 * as parent, and that deleting that window while the box is open makes the call return -1.
 */
#include "DialogAnswerer.h"
#include "InfoBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTranslator>

namespace {

// Answers every text of the context "InfoBox" in English, to show which context the titles use.
class InfoBoxTranslator final : public QTranslator
{
public:
    using QTranslator::QTranslator;

    // Only the source text "Fehler" in context "InfoBox" gets an answer. The empty string returned
    // for everything else means no translation, so other texts stay as they are; a title that
    // comes back as "Error" therefore proves the title went through that context.
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (qstrcmp(context, "InfoBox") == 0 && qstrcmp(sourceText, "Fehler") == 0)
            return QStringLiteral("Error");
        return QString();
    }

    // Reports that it holds translations, though no file was loaded, so it counts as a real
    // translator.
    bool isEmpty() const override { return false; }
};

// Maps a severity name to the InfoBox call. value() yields an empty string for a missing index, so
// fewer than three texts leave the later buttons empty. Any severity other than information or
// warning goes to critical.
int showInfoBox(const QString &severity, const QString &text, const QStringList &buttonTexts,
                int defaultNumber, int escapeNumber)
{
    const auto buttonText = [&buttonTexts](int i) { return buttonTexts.value(i); };
    if (severity == u"information")
        return InfoBox::information(text, buttonText(0), buttonText(1), buttonText(2),
                                    defaultNumber, escapeNumber);
    if (severity == u"warning")
        return InfoBox::warning(text, buttonText(0), buttonText(1), buttonText(2), defaultNumber,
                                escapeNumber);
    return InfoBox::critical(text, buttonText(0), buttonText(1), buttonText(2), defaultNumber,
                             escapeNumber);
}

} // namespace

class TestInfoBox : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void titleIsTranslatedInContextInfoBox();
    void richText_data();
    void richText();
    void overrideCursorStackUnchanged_data();
    void overrideCursorStackUnchanged();
    void parentIsTheActiveWindow();
    void parentDestroyedWhileOpen();
};

void TestInfoBox::answers_data()
{
    // answer is a button number, escape or enter. expected is what the InfoBox call returns, and
    // shownButtons are the texts the box actually shows.
    QTest::addColumn<QString>("severity");
    QTest::addColumn<QStringList>("buttonTexts");
    QTest::addColumn<int>("defaultNumber");
    QTest::addColumn<int>("escapeNumber");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QStringList>("shownButtons");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");

    const QStringList none;
    const QStringList jaNein = {"&Ja", "&Nein"};
    const QStringList three = {"&Speichern", "&Verwerfen", "&Abbrechen"};
    const int info = QMessageBox::Information;
    const int warn = QMessageBox::Warning;
    const int crit = QMessageBox::Critical;

    // With no button texts the box shows a single OK. Button 0, Escape and Enter all give 0, even
    // though the escape number passed is -1.
    QTest::addRow("notice: OK only, OK pressed") << "information" << none << 0 << -1 << "0" << 0
                                                 << QStringList{"OK"} << "Information" << info;
    QTest::addRow("notice: Escape on the OK-only box")
        << "warning" << none << 0 << -1 << "escape" << 0 << QStringList{"OK"} << "Warnung" << warn;
    QTest::addRow("error: Enter on the OK-only box")
        << "critical" << none << 0 << -1 << "enter" << 0 << QStringList{"OK"} << "Fehler" << crit;
    // Default and escape number are both 1 here, so Escape and Enter both give the number of Nein.
    QTest::addRow("question: first button")
        << "warning" << jaNein << 1 << 1 << "0" << 0 << jaNein << "Warnung" << warn;
    QTest::addRow("question: Escape gives the escape number")
        << "warning" << jaNein << 1 << 1 << "escape" << 1 << jaNein << "Warnung" << warn;
    QTest::addRow("question: Enter gives the default")
        << "information" << jaNein << 1 << 1 << "enter" << 1 << jaNein << "Information" << info;
    QTest::addRow("three buttons: third one")
        << "critical" << three << 0 << 2 << "2" << 2 << three << "Fehler" << crit;
    QTest::addRow("three buttons: Escape gives 2")
        << "critical" << three << 0 << 2 << "escape" << 2 << three << "Fehler" << crit;
    QTest::addRow("three buttons: Enter gives 0")
        << "critical" << three << 0 << 2 << "enter" << 0 << three << "Fehler" << crit;
    // Default 2 and escape 0: Escape returns 0, the number of the first button, so the numbers are
    // used as given and not tied to a fixed button.
    QTest::addRow("default and escape other than 1")
        << "warning" << three << 2 << 0 << "escape" << 0 << three << "Warnung" << warn;
    // The empty second text hides that button, yet the third keeps its number 2. Enter on default
    // 2 presses "&Später", shown second, and returns 2, not its shown position 1.
    QTest::addRow("missing button 1 keeps number 2")
        << "warning" << QStringList{"&Ja", QString(), "&Später"} << 2 << 2 << "enter" << 2
        << QStringList{"&Ja", "&Später"} << "Warnung" << warn;
}

void TestInfoBox::answers()
{
    QFETCH(QString, severity);
    QFETCH(QStringList, buttonTexts);
    QFETCH(int, defaultNumber);
    QFETCH(int, escapeNumber);
    QFETCH(QString, answer);
    QFETCH(int, expected);
    QFETCH(QStringList, shownButtons);
    QFETCH(QString, title);
    QFETCH(int, icon);

    DialogAnswerer answers;
    if (answer == u"escape")
        answers.expectEscape();
    else if (answer == u"enter")
        answers.expectEnter();
    else
        answers.expectMessageBox(answer.toInt());

    QCOMPARE(showInfoBox(severity, QStringLiteral("Wirklich?"), buttonTexts, defaultNumber,
                         escapeNumber),
             expected);
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.last().buttons, shownButtons);
    QCOMPARE(answers.lastTitle(), title);
    // The table stores the icon as an int, so the recorded icon is cast before comparing.
    QCOMPARE(int(answers.lastIcon()), icon);
    QCOMPARE(answers.lastText(), QStringLiteral("Wirklich?"));
}

void TestInfoBox::titleIsTranslatedInContextInfoBox()
{
    InfoBoxTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    DialogAnswerer answers;
    answers.expectMessageBox(0);
    InfoBox::critical(QStringLiteral("Kaputt"));
    // The translator is removed right after the call, before any check can end the function early
    // and leave it installed for later tests.
    QCoreApplication::removeTranslator(&translator);
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.lastTitle(), QStringLiteral("Error"));
}

void TestInfoBox::richText_data()
{
    // format is the text format the box must be given; shown is its text after InfoBox prepared
    // it.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("shown");

    QTest::addRow("line break tag")
        << "Zeile 1<br>Zeile 2" << int(Qt::RichText) << "Zeile 1<br>Zeile 2";
    QTest::addRow("bold") << "<b>Achtung</b> Lieferung" << int(Qt::RichText)
                          << "<b>Achtung</b> Lieferung";
    // A plain first line followed by a tag still counts as rich text. Its newline becomes <br> so
    // that the line break survives rich-text rendering.
    QTest::addRow("tag after a plain first line keeps both lines")
        << "Zeile 1\nZeile 2<br>Zeile 3" << int(Qt::RichText) << "Zeile 1<br>Zeile 2<br>Zeile 3";
    // Without a tag, < and & are kept as they are and the box uses plain text, where a newline
    // breaks the line by itself.
    QTest::addRow("plain text with < and &")
        << "Menge < 1 & Preis > 0" << int(Qt::PlainText) << "Menge < 1 & Preis > 0";
    QTest::addRow("plain text with a line break")
        << "Zeile 1\nZeile 2" << int(Qt::PlainText) << "Zeile 1\nZeile 2";
}

void TestInfoBox::richText()
{
    QFETCH(QString, text);
    QFETCH(int, format);
    QFETCH(QString, shown);

    DialogAnswerer answers;
    int seenFormat = -1;
    // The callback reads the format while the box is open, then clicks the first button, so
    // information() returns 0.
    answers.expectDialog<QMessageBox>([&seenFormat](QMessageBox *box) {
        seenFormat = box->textFormat();
        box->buttons().constFirst()->click();
    });
    QCOMPARE(InfoBox::information(text), 0);
    QVERIFY(answers.allAnswered());
    QCOMPARE(seenFormat, format);
    QCOMPARE(answers.lastText(), shown);
}

void TestInfoBox::overrideCursorStackUnchanged_data()
{
    QTest::addColumn<bool>("waitCursorBefore");

    QTest::addRow("no override cursor") << false;
    QTest::addRow("caller's wait cursor") << true;
}

void TestInfoBox::overrideCursorStackUnchanged()
{
    QFETCH(bool, waitCursorBefore);

    // The wait cursor pushed here stands for one the caller set before showing the box.
    if (waitCursorBefore)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    DialogAnswerer answers;
    int shapeWhileOpen = -1;
    // If no override cursor is set while the box is open, shapeWhileOpen stays -1 and the check
    // below fails. The test requires an arrow on top, so the user sees a normal pointer over the
    // box even under a wait cursor.
    answers.expectDialog<QMessageBox>([&shapeWhileOpen](QMessageBox *box) {
        if (const QCursor *cursor = QApplication::overrideCursor())
            shapeWhileOpen = cursor->shape();
        box->buttons().constFirst()->click();
    });
    InfoBox::warning(QStringLiteral("Achtung"));
    QVERIFY(answers.allAnswered());
    QCOMPARE(shapeWhileOpen, int(Qt::ArrowCursor));

    // After the box, the caller's wait cursor must be on top again, and after popping it the stack
    // must be empty: the box removed exactly what it added.
    if (waitCursorBefore) {
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QApplication::restoreOverrideCursor();
    }
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestInfoBox::parentIsTheActiveWindow()
{
    // 1 is a sentinel that no real widget pointer equals, so the nullptr check below also shows
    // that the callback ran.
    QWidget *parent = reinterpret_cast<QWidget *>(1);
    DialogAnswerer answers;
    const auto answerBox = [&parent](QMessageBox *box) {
        parent = box->parentWidget();
        box->buttons().constFirst()->click();
    };

    answers.expectDialog<QMessageBox>(answerBox);
    // No window of this test is active yet, so the box must get no parent.
    InfoBox::information(QStringLiteral("Ohne Fenster"));
    QCOMPARE(parent, nullptr);

    QWidget window;
    window.show();
    window.activateWindow();
    // Waiting until the window is active makes it the window InfoBox must pick as parent.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    answers.expectDialog<QMessageBox>(answerBox);
    InfoBox::information(QStringLiteral("Mit Fenster"));
    QCOMPARE(parent, &window);
    QVERIFY(answers.allAnswered());
}

// Events go on while a box is open; a window that goes away takes its box along, and the
// call comes back without a button instead of crashing.
void TestInfoBox::parentDestroyedWhileOpen()
{
    // Allocated with new because the answer callback deletes it while the box is open.
    auto *window = new QWidget;
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));

    DialogAnswerer answers;
    // The callback deletes the window instead of clicking. The box goes with it as its child, and
    // the call must come back with -1 rather than a button number.
    answers.expectDialog<QMessageBox>([window](QMessageBox *) { delete window; });
    QCOMPARE(InfoBox::warning(QStringLiteral("Weg?"), QStringLiteral("&Ja"),
                              QStringLiteral("&Nein"), QString(), 1, 1),
             -1);
    QVERIFY(answers.allAnswered());
    // Even on this path, the arrow cursor that is set while the box is open must be gone
    // afterwards.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

QTEST_MAIN(TestInfoBox)
#include "tst_infobox.moc"
