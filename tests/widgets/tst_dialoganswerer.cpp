/*
 * Checks DialogAnswerer against real Qt dialogs. Each test queues answers with the expect… calls,
 * then runs a box or dialog modally, and compares the result the caller gets with what the
 * answerer recorded in seen(), last() and the last… getters. Answers are used in the order they
 * were queued, and that holds for a box opened from inside another answer too. Problems are not
 * reported at once: takeFailures() hands them over, and any left unread fail the running test when
 * the answerer goes. NameDialog refuses an empty name with a nested warning box, and
 * StubbornDialog will not close; between them they give the answerer cases a plain box lacks.
 */
#include "DialogAnswerer.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A question with three buttons, default 0 and escape 2; returns the number of the button
// that closed it, -1 for none.
int askThree()
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Rückfrage"),
                    QStringLiteral("Wirklich löschen?<br>Alle Positionen gehen verloren."),
                    QMessageBox::NoButton);
    // All three buttons use ActionRole, so their roles say nothing about which one Enter or Escape
    // picks; setDefaultButton and setEscapeButton below decide that.
    QPushButton *yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::ActionRole);
    box.addButton(QStringLiteral("&Nein"), QMessageBox::ActionRole);
    QPushButton *cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::ActionRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    // buttons() lists them in the order they were added, so the result is 0 for Ja, 1 for Nein and
    // 2 for Abbrechen; clickedButton() is null when nothing was clicked, and indexOf then gives
    // -1.
    return int(box.buttons().indexOf(box.clickedButton()));
}

// Two buttons and no escape button: Escape does nothing.
int askWithoutEscape()
{
    // No setEscapeButton call here; the escape case of the failures test relies on this box to
    // come back with -1.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Frage"), QStringLiteral("Weiter?"),
                    QMessageBox::NoButton);
    box.addButton(QStringLiteral("&Ja"), QMessageBox::ActionRole);
    box.addButton(QStringLiteral("&Nein"), QMessageBox::ActionRole);
    box.exec();
    return int(box.buttons().indexOf(box.clickedButton()));
}

} // namespace

// A name dialog that refuses an empty name with a warning box and stays open.
class NameDialog final : public QDialog
{
    Q_OBJECT

public:
    // The line edit takes focus, so the Escape and Enter of dialogKeys are sent from it. Making OK
    // the default lets Enter in the edit click it, which goes through tryAccept rather than
    // straight to accept().
    explicit NameDialog(QWidget *parent = nullptr)
        : QDialog(parent)
        , edit(new QLineEdit(this))
        , okButton(new QPushButton(QStringLiteral("OK"), this))
    {
        setWindowTitle(QStringLiteral("Name"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(edit);
        layout->addWidget(okButton);
        okButton->setDefault(true);
        edit->setFocus();
        connect(okButton, &QPushButton::clicked, this, &NameDialog::tryAccept);
    }

    // The warning box is modal and runs inside this call, so an answerer sees it nested inside
    // whatever pressed OK. Only a non-empty text reaches accept() and ends exec() with Accepted.
    void tryAccept()
    {
        if (edit->text().isEmpty()) {
            QMessageBox::warning(this, QStringLiteral("Warnung"),
                                 QStringLiteral("Bitte einen Namen eingeben."));
            return;
        }
        accept();
    }

    // Both fields are public so tests and answer callbacks can fill the name and press OK
    // directly.
    QLineEdit *edit;
    QPushButton *okButton;
};

// A dialog that ignores Escape, reject() and the close button.
class StubbornDialog final : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;
    // An empty reject() swallows Escape as well, since QDialog handles Escape by calling reject().
    void reject() override {}

protected:
    // Ignoring the close event keeps the dialog open against close() and the window's close
    // button.
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

class TestDialogAnswerer : public QObject
{
    Q_OBJECT

private slots:
    void messageBox_data();
    void messageBox();
    void inputDialog_data();
    void inputDialog();
    void dialogKeys_data();
    void dialogKeys();
    void callbackWithNestedBox();
    void fileDialog();
    void boxFromATimer();
    void leavesTheTestsOwnModalDialogAlone();
    void failures_data();
    void failures();
    void unreportedProblemsFailTheTest_data();
    void unreportedProblemsFailTheTest();
};

// how picks the expect call, and argument is used only by number and text. A text matches the
// button as shown, with its & mnemonic ("&Nein") or without one ("Abbrechen"). Escape and reject
// give 2 because Abbrechen is the escape button; Enter gives 0 because Ja is the default.
void TestDialogAnswerer::messageBox_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("expected");

    QTest::addRow("button number") << "number"
                                   << "1" << 1;
    QTest::addRow("button text with mnemonic") << "text"
                                               << "&Nein" << 1;
    QTest::addRow("button text without mnemonic") << "text"
                                                  << "Abbrechen" << 2;
    QTest::addRow("Escape gives the escape button") << "escape"
                                                    << "" << 2;
    QTest::addRow("Enter gives the default button") << "enter"
                                                    << "" << 0;
    QTest::addRow("reject on a box means Escape") << "reject"
                                                  << "" << 2;
}

void TestDialogAnswerer::messageBox()
{
    QFETCH(QString, how);
    QFETCH(QString, argument);
    QFETCH(int, expected);

    // One expectation per row, so exactly one dialog is answered and seen() holds one entry.
    DialogAnswerer answers;
    if (how == u"number")
        answers.expectMessageBox(argument.toInt());
    else if (how == u"text")
        answers.expectMessageBox(argument);
    else if (how == u"escape")
        answers.expectEscape();
    else if (how == u"enter")
        answers.expectEnter();
    else
        answers.expectReject();

    QCOMPARE(askThree(), expected);
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.seen().size(), 1);
    QCOMPARE(answers.lastTitle(), QStringLiteral("Rückfrage"));
    QCOMPARE(answers.lastText(),
             QStringLiteral("Wirklich löschen?<br>Alle Positionen gehen verloren."));
    QCOMPARE(answers.lastIcon(), QMessageBox::Warning);
    // buttons keeps the texts as they were given, mnemonic marks included, in the order they were
    // added.
    QCOMPARE(answers.last().className, QStringLiteral("QMessageBox"));
    QCOMPARE(answers.last().buttons, QStringList({"&Ja", "&Nein", "Abbrechen"}));
    QVERIFY(answers.last().expected);
}

void TestDialogAnswerer::inputDialog_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("input");

    QTest::addRow("text") << "text"
                          << "Bestellung 2";
    QTest::addRow("number") << "int"
                            << "42";
    QTest::addRow("item of a list") << "item"
                                    << "Filiale";
}

void TestDialogAnswerer::inputDialog()
{
    QFETCH(QString, mode);
    QFETCH(QString, input);

    DialogAnswerer answers;
    // The same text answer serves all three kinds. getInt turns "42" back into 42, and getItem
    // gets "Filiale", the second entry, although the initial index is 0.
    answers.expectInputText(input);
    bool ok = false;
    QString result;
    if (mode == u"text") {
        result = QInputDialog::getText(nullptr, QStringLiteral("Neue Bestellung"),
                                       QStringLiteral("Name:"), QLineEdit::Normal,
                                       QStringLiteral("Bestellung 1"), &ok);
    } else if (mode == u"int") {
        result = QString::number(QInputDialog::getInt(nullptr, QStringLiteral("Menge"),
                                                      QStringLiteral("Name:"), 1, 0, 100, 1, &ok));
    } else {
        result = QInputDialog::getItem(nullptr, QStringLiteral("Profil"), QStringLiteral("Name:"),
                                       {QStringLiteral("Haupthaus"), QStringLiteral("Filiale")}, 0,
                                       false, &ok);
    }
    QVERIFY(answers.allAnswered());
    QVERIFY(ok);
    QCOMPARE(result, input);
    // For an input dialog the recorded text is the label, here "Name:".
    QCOMPARE(answers.lastText(), QStringLiteral("Name:"));
    QCOMPARE(answers.last().className, QStringLiteral("QInputDialog"));
}

void TestDialogAnswerer::dialogKeys_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("expected");

    QTest::addRow("reject") << "reject" << int(QDialog::Rejected);
    QTest::addRow("Escape from the line edit") << "escape" << int(QDialog::Rejected);
    QTest::addRow("Enter presses the default button") << "enter" << int(QDialog::Accepted);
}

void TestDialogAnswerer::dialogKeys()
{
    QFETCH(QString, how);
    QFETCH(int, expected);

    // The name is filled in first so that Enter's route through tryAccept reaches accept(); with
    // an empty name a warning would open that no expectation answers.
    NameDialog dialog;
    dialog.edit->setText(QStringLiteral("Haupthaus"));
    DialogAnswerer answers;
    if (how == u"reject")
        answers.expectReject();
    else if (how == u"escape")
        answers.expectEscape();
    else
        answers.expectEnter();
    // reject and Escape both end with Rejected; Enter presses the default OK button, which
    // accepts.
    QCOMPARE(dialog.exec(), expected);
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.lastTitle(), QStringLiteral("Name"));
}

// The first answer opens the dialog's own warning box, which the answerer answers in turn;
// the dialog stays open and is answered a second time.
void TestDialogAnswerer::callbackWithNestedBox()
{
    // The edit starts empty, so the first answer's click opens the warning while that callback is
    // still running, and the answerer takes the next expectation, button 0, for it. When the
    // warning closes, tryAccept returns without accepting and exec() is still running, so the
    // third expectation answers the same dialog again with a name.
    NameDialog dialog;
    DialogAnswerer answers;
    answers.expectDialog<NameDialog>([](NameDialog *d) { d->okButton->click(); });
    answers.expectMessageBox(0);
    answers.expectDialog<NameDialog>([](NameDialog *d) {
        d->edit->setText(QStringLiteral("Filiale"));
        d->okButton->click();
    });

    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(answers.allAnswered());
    QCOMPARE(dialog.edit->text(), QStringLiteral("Filiale"));
    // Three entries in the order the dialogs appeared: NameDialog, then the warning QMessageBox,
    // then NameDialog again.
    QCOMPARE(answers.seen().size(), 3);
    QCOMPARE(answers.seen().at(1).text, QStringLiteral("Bitte einen Namen eingeben."));
    QCOMPARE(answers.seen().at(1).icon, QMessageBox::Warning);
    QCOMPARE(answers.seen().at(2).className, QStringLiteral("NameDialog"));
}

void TestDialogAnswerer::fileDialog()
{
    // getOpenFileName returns only an existing file, so an empty file is created first in a
    // temporary directory that goes away with dir.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("liste.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    DialogAnswerer answers;
    answers.expectFileName(path);
    // DontUseNativeDialog makes Qt show its own QFileDialog widget, which lives in the widget tree
    // where the answerer can find and fill it.
    const QString chosen = QFileDialog::getOpenFileName(nullptr, QStringLiteral("CSV-Datei öffnen"),
                                                        dir.path(), QStringLiteral("CSV (*.csv)"),
                                                        nullptr, QFileDialog::DontUseNativeDialog);
    QVERIFY(answers.allAnswered());
    QCOMPARE(chosen, path);
    QCOMPARE(answers.lastTitle(), QStringLiteral("CSV-Datei öffnen"));
}

void TestDialogAnswerer::boxFromATimer()
{
    DialogAnswerer answers;
    answers.expectMessageBox(0);
    // The box opens from the event loop 50 ms later, after this function has moved on, so
    // allAnswered() would still be false at this point; waitAllAnswered() must keep events running
    // for the timer to fire at all.
    QTimer::singleShot(50, this, [] {
        QMessageBox::information(nullptr, QStringLiteral("Information"), QStringLiteral("Später"));
    });
    QVERIFY(answers.waitAllAnswered());
    QCOMPARE(answers.lastText(), QStringLiteral("Später"));
}

void TestDialogAnswerer::leavesTheTestsOwnModalDialogAlone()
{
    // The test's own modal dialog is shown rather than exec'd, and no expectation is queued. After
    // 100 ms of events it must still be open, so the answerer does not close it as unexpected;
    // seen() holding a single entry below confirms it was never recorded.
    NameDialog dialog;
    dialog.setModal(true);
    dialog.show();
    DialogAnswerer answers;
    QTest::qWait(100);
    QVERIFY(dialog.isVisible());

    answers.expectMessageBox(0);
    // The empty edit makes tryAccept open its warning box. The queued answer takes that box, and
    // since the warning path never calls accept(), the dialog stays visible.
    dialog.tryAccept();
    QTest::qWait(100);
    QVERIFY(answers.allAnswered());
    QVERIFY(dialog.isVisible());
    QCOMPARE(answers.seen().size(), 1);
}

void TestDialogAnswerer::failures_data()
{
    // failure is a piece of the single message that takeFailures() must return for the scenario.
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("failure");

    QTest::addRow("unexpected box") << "unexpected"
                                    << "unexpected QMessageBox \"Fehler\"";
    QTest::addRow("box never came") << "missing"
                                    << "never came";
    QTest::addRow("other kind of box") << "kind"
                                       << "but QMessageBox \"Fehler\"";
    QTest::addRow("no such button number") << "number"
                                           << "has no button 5";
    QTest::addRow("no such button text") << "text"
                                         << "has no button \"Vielleicht\"";
    QTest::addRow("Escape without escape button") << "escape"
                                                  << "stayed open after its answer";
    QTest::addRow("dialog that refuses to close") << "stubborn"
                                                  << "unexpected StubbornDialog";
}

// Every failure is recorded, never hangs the test, and the box is closed.
void TestDialogAnswerer::failures()
{
    QFETCH(QString, scenario);
    QFETCH(QString, failure);

    DialogAnswerer answers;
    // Every scenario that opens an unasked-for box uses this critical box titled "Fehler", and
    // that title appears in the expected messages.
    const auto critical = [] {
        QMessageBox::critical(nullptr, QStringLiteral("Fehler"), QStringLiteral("Kaputt"));
    };
    if (scenario == u"unexpected") {
        critical();
        QVERIFY(!answers.last().expected);
    } else if (scenario == u"missing") {
        // Nothing opens a box, so the expectation is still pending when takeFailures() runs and is
        // reported as one that never came.
        answers.expectMessageBox(0);
    } else if (scenario == u"kind") {
        answers.expectInputText(QStringLiteral("x"));
        critical();
    } else if (scenario == u"number") {
        // The box has only buttons 0 to 2.
        answers.expectMessageBox(5);
        QCOMPARE(askThree(), 2); // closed with its escape button
    } else if (scenario == u"text") {
        answers.expectMessageBox(QStringLiteral("Vielleicht"));
        QCOMPARE(askThree(), 2);
    } else if (scenario == u"escape") {
        answers.expectEscape();
        // Without an escape button the Escape answer leaves the box open. The answerer reports
        // that, and the box ends with no clicked button, hence -1.
        QCOMPARE(askWithoutEscape(), -1);
    } else {
        // No expectation is queued and the dialog ignores both reject and close. Even so, exec()
        // must come back with Rejected, and the dialog must be reported as unexpected.
        StubbornDialog dialog;
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }

    // In the missing scenario the expectation was never met, yet pendingCount() is 0 after
    // takeFailures(). This test therefore requires takeFailures() to leave nothing pending, so
    // nothing is left for the destructor to report.
    const QStringList problems = answers.takeFailures();
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().contains(failure), qPrintable(problems.first()));
    QCOMPARE(answers.pendingCount(), 0);
    QVERIFY(answers.allAnswered());
}

void TestDialogAnswerer::unreportedProblemsFailTheTest_data()
{
    QTest::addColumn<bool>("boxComes");

    QTest::addRow("expected box never came") << false;
    QTest::addRow("unexpected box came") << true;
}

// The answerer's destructor fails the running test with problems nobody looked at.
void TestDialogAnswerer::unreportedProblemsFailTheTest()
{
    QFETCH(bool, boxComes);

    // An empty data tag applies the expected failure to every row. Continue lets the function run
    // on to its end, where the answerer is destroyed and fails the test with its unread problem,
    // and QEXPECT_FAIL turns that into an expected failure.
    QEXPECT_FAIL("", "the answerer reports its problem when it goes", Continue);
    DialogAnswerer answers;
    if (boxComes)
        QMessageBox::information(nullptr, QStringLiteral("Information"), QStringLiteral("Hallo"));
    else
        answers.expectMessageBox(0);
}

QTEST_MAIN(TestDialogAnswerer)
#include "tst_dialoganswerer.moc"
