/*
 * Answers modal boxes by polling every few milliseconds for a modal widget that runs its own event
 * loop, queueing an answer for it and matching it against the first pending expectation. The event
 * filter records the event-loop level at which each window was shown, and blockingModal() compares
 * that level with the current one to tell boxes run with exec() from boxes that are merely shown.
 * answer() records what the box showed, runs the expectation's callback, and on a wrong kind of
 * box, no expectation or a failed answer force-closes the box and stores a failure text.
 * allAnswered(), waitAllAnswered() and takeFailures() report those texts; the destructor reports
 * only what was not reported yet.
 */
#include "DialogAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <limits>

namespace {

// Timer interval; each tick queues at most one answer.
constexpr int PollIntervalMs = 10;

// File name without directory plus line, e.g. "tst_bestellen.cpp:42", so failure texts point at
// the test line that set the expectation.
QString location(const std::source_location &where)
{
    return QStringLiteral("%1:%2")
        .arg(QFileInfo(QString::fromUtf8(where.file_name())).fileName())
        .arg(where.line());
}

// "&Ja" and "Ja" name the same button; "&&" is a literal ampersand.
QString withoutMnemonic(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    // An ampersand followed by another character is dropped and that character kept, so "&&Ja"
    // becomes "&Ja"; a lone trailing ampersand is kept because nothing follows it.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && i + 1 < text.size())
            ++i;
        plain.append(text.at(i));
    }
    return plain;
}

// Class name, then the title and text in quotes when they are not empty, e.g. QMessageBox "Frage":
// "Löschen?".
QString describe(const DialogAnswerer::Seen &seen)
{
    QString text = seen.className;
    if (!seen.title.isEmpty())
        text += QStringLiteral(" \"%1\"").arg(seen.title);
    if (!seen.text.isEmpty())
        text += QStringLiteral(": \"%1\"").arg(seen.text);
    return text;
}

// Taken before the answer runs, while the box still shows its content; buttons are listed in
// buttons() order so their positions match expectMessageBox(int). Widgets other than message and
// input boxes keep only class name and title.
DialogAnswerer::Seen record(QWidget *box)
{
    DialogAnswerer::Seen seen;
    seen.className = QString::fromLatin1(box->metaObject()->className());
    seen.title = box->windowTitle();
    if (auto *messageBox = qobject_cast<QMessageBox *>(box)) {
        seen.text = messageBox->text();
        seen.informativeText = messageBox->informativeText();
        seen.icon = messageBox->icon();
        const QList<QAbstractButton *> buttons = messageBox->buttons();
        for (const QAbstractButton *button : buttons)
            seen.buttons.append(button->text());
    } else if (auto *input = qobject_cast<QInputDialog *>(box)) {
        seen.text = input->labelText();
    }
    return seen;
}

// The key goes where the user's key would go: to the box's focus widget, from which an
// unhandled key travels up to the box.
void pressKey(QWidget *box, Qt::Key key)
{
    // The focus widget is used only when it lies inside the box; otherwise the key goes to the box
    // itself.
    QWidget *target = box->focusWidget();
    if (!target || !box->isAncestorOf(target))
        target = box;
    QTest::keyClick(target, key);
}

// Closes a box however it can: Escape for a message box, reject(), then QDialog::done()
// past any override, then close() and hide(). A box must never stay open and hang the test.
void forceClose(QWidget *box)
{
    // A step may destroy the box, so every later step goes through the guard, and open() checks it
    // again before each attempt.
    const QPointer<QWidget> guard(box);
    const auto open = [&guard] { return guard && guard->isVisible(); };
    if (qobject_cast<QMessageBox *>(box))
        pressKey(box, Qt::Key_Escape);
    if (auto *dialog = qobject_cast<QDialog *>(guard.data()); dialog && open())
        dialog->reject();
    // The qualified call skips a subclass's override of done(), which could refuse to close.
    if (auto *dialog = qobject_cast<QDialog *>(guard.data()); dialog && open())
        dialog->QDialog::done(QDialog::Rejected);
    if (open())
        guard->close();
    if (open())
        guard->hide();
}

} // namespace

// m_baseLevel is the loop level at construction; blockingModal() treats windows with no recorded
// Show event as shown at that level.
DialogAnswerer::DialogAnswerer(QObject *parent, Where where)
    : QObject(parent)
    , m_timer(new QTimer(this))
    , m_where(where)
    , m_baseLevel(QThread::currentThread()->loopLevel())
{
    // topLevelWidgets() and activeModalWidget() need a QApplication.
    Q_ASSERT_X(qobject_cast<QApplication *>(QCoreApplication::instance()), "DialogAnswerer",
               "needs a QApplication");
    // Windows open before the answerer belong to the test, which shows them itself; they are
    // answered only once they are shown again. Judged by the loop level alone, a modal
    // dialog the test merely shows would block in the moment between a nested box's answer
    // and the end of that box's event loop.
    const QList<QWidget *> before = QApplication::topLevelWidgets();
    // The maximum int keeps these windows from ever counting as shown below the current level,
    // until a new Show event overwrites the entry.
    for (const QWidget *window : before) {
        if (window->isVisible())
            m_shownAtLevel.insert(window, std::numeric_limits<int>::max());
    }
    // Installed on the application, so the filter sees the Show events of every widget.
    QCoreApplication::instance()->installEventFilter(this);
    m_timer->setInterval(PollIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &DialogAnswerer::poll);
    m_timer->start();
}

DialogAnswerer::~DialogAnswerer()
{
    m_timer->stop();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);

    // Only failures added since the last allAnswered() call; earlier ones were already reported.
    QStringList problems = m_failures.mid(m_reportedFailures);
    // Pending expectations are left out only when allAnswered() reported them and no expectation
    // was added since, because addExpectation() clears the flag.
    if (!m_pendingReported) {
        for (const Expectation &expectation : std::as_const(m_pending))
            problems.append(unconsumedText(expectation));
    }
    if (problems.isEmpty())
        return;
    const QString message = QStringLiteral("DialogAnswerer (%1): %2")
                                .arg(location(m_where), problems.join(QStringLiteral("; ")));
    // Fails the test only inside a running test function that has not failed yet; otherwise the
    // problems go out as a warning.
    if (QTest::runningTest() && QTest::currentTestFunction() && !QTest::currentTestFailed())
        QTest::qFail(qPrintable(message), m_where.file_name(), int(m_where.line()));
    else
        qWarning().noquote() << message;
}

void DialogAnswerer::expectMessageBox(int buttonNumber, Where where)
{
    addExpectation(
        QStringLiteral("QMessageBox (button %1)").arg(buttonNumber), &QMessageBox::staticMetaObject,
        [buttonNumber](QWidget *widget) {
            auto *box = static_cast<QMessageBox *>(widget);
            const QList<QAbstractButton *> buttons = box->buttons();
            // A number outside the buttons returns a problem, and answer() then force-closes the
            // box.
            if (buttonNumber < 0 || buttonNumber >= buttons.size())
                return QStringLiteral("it has no button %1").arg(buttonNumber);
            buttons.at(buttonNumber)->click();
            return QString();
        },
        where);
}

void DialogAnswerer::expectMessageBox(const QString &buttonText, Where where)
{
    addExpectation(
        QStringLiteral("QMessageBox (button \"%1\")").arg(buttonText),
        &QMessageBox::staticMetaObject,
        [wanted = withoutMnemonic(buttonText)](QWidget *widget) {
            auto *box = static_cast<QMessageBox *>(widget);
            const QList<QAbstractButton *> buttons = box->buttons();
            for (QAbstractButton *button : buttons) {
                if (withoutMnemonic(button->text()) == wanted) {
                    button->click();
                    return QString();
                }
            }
            return QStringLiteral("it has no button \"%1\"").arg(wanted);
        },
        where);
}

void DialogAnswerer::expectEscape(Where where)
{
    // The QWidget type matches any box or dialog.
    addExpectation(
        QStringLiteral("box or dialog (Escape)"), &QWidget::staticMetaObject,
        [](QWidget *box) {
            pressKey(box, Qt::Key_Escape);
            return QString();
        },
        where);
}

void DialogAnswerer::expectEnter(Where where)
{
    addExpectation(
        QStringLiteral("box or dialog (Enter)"), &QWidget::staticMetaObject,
        [](QWidget *box) {
            pressKey(box, Qt::Key_Return);
            return QString();
        },
        where);
}

void DialogAnswerer::expectReject(Where where)
{
    // QMessageBox derives from QDialog, so it passes the type check and needs its own branch.
    addExpectation(
        QStringLiteral("QDialog (reject)"), &QDialog::staticMetaObject,
        [](QWidget *box) {
            if (qobject_cast<QMessageBox *>(box))
                pressKey(box, Qt::Key_Escape);
            else
                static_cast<QDialog *>(box)->reject();
            return QString();
        },
        where);
}

void DialogAnswerer::expectInputText(const QString &text, Where where)
{
    addExpectation(
        QStringLiteral("QInputDialog (\"%1\")").arg(text), &QInputDialog::staticMetaObject,
        [text](QWidget *widget) {
            auto *input = static_cast<QInputDialog *>(widget);
            bool ok = true;
            switch (input->inputMode()) {
            case QInputDialog::TextInput:
                input->setTextValue(text);
                break;
            case QInputDialog::IntInput:
                // A text that is not an integer sets ok to false, so the dialog is not accepted.
                input->setIntValue(text.toInt(&ok));
                break;
            case QInputDialog::DoubleInput: {
                // The current locale is tried first, then the C locale: "1.5" fails under a locale
                // with a decimal comma, and the C locale then reads 1.5.
                double value = QLocale().toDouble(text, &ok);
                if (!ok)
                    value = QLocale::c().toDouble(text, &ok);
                input->setDoubleValue(value);
                break;
            }
            }
            // The dialog is left unaccepted; answer() reports the problem and force-closes it.
            if (!ok)
                return QStringLiteral("\"%1\" is no number").arg(text);
            input->accept();
            return QString();
        },
        where);
}

void DialogAnswerer::expectFileName(const QString &path, Where where)
{
    addExpectation(
        QStringLiteral("QFileDialog (\"%1\")").arg(path), &QFileDialog::staticMetaObject,
        [path](QWidget *widget) {
            auto *dialog = static_cast<QFileDialog *>(widget);
            dialog->selectFile(path);
            // selectFile() leaves the name field alone while it has the focus; the
            // user types the name there.
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                edit->setText(path);
            // QFileDialog::accept() is protected; it checks the chosen file.
            static_cast<QDialog *>(dialog)->accept();
            return QString();
        },
        where);
}

bool DialogAnswerer::allAnswered()
{
    // Marks everything as reported, so the destructor does not report it a second time.
    const QStringList problems = failures();
    m_reportedFailures = m_failures.size();
    m_pendingReported = true;
    for (const QString &problem : problems)
        qWarning().noquote() << "DialogAnswerer:" << problem;
    return problems.isEmpty();
}

bool DialogAnswerer::waitAllAnswered(int timeoutMs)
{
    (void)QTest::qWaitFor([this] { return m_pending.isEmpty(); }, timeoutMs);
    return allAnswered();
}

QStringList DialogAnswerer::failures() const
{
    QStringList problems = m_failures;
    for (const Expectation &expectation : m_pending)
        problems.append(unconsumedText(expectation));
    return problems;
}

QStringList DialogAnswerer::takeFailures()
{
    const QStringList problems = failures();
    // Clearing and resetting the counters leaves nothing for allAnswered() or the destructor to
    // report.
    m_failures.clear();
    m_pending.clear();
    m_reportedFailures = 0;
    m_pendingReported = false;
    return problems;
}

bool DialogAnswerer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        const auto *widget = static_cast<const QWidget *>(watched);
        // A window shown again overwrites its level, which also replaces the marker set in the
        // constructor.
        if (widget->isWindow())
            m_shownAtLevel.insert(widget, QThread::currentThread()->loopLevel());
    }
    return QObject::eventFilter(watched, event);
}

void DialogAnswerer::addExpectation(QString description, const QMetaObject *type, Answer answer,
                                    Where where)
{
    // Expectations form a queue; the first one added is consumed by the next box.
    m_pending.append(Expectation{std::move(description), type, std::move(answer), where});
    m_pendingReported = false;
}

void DialogAnswerer::poll()
{
    // The answer runs as a queued call, not inside this timer slot: Qt does not fire a timer
    // again while its slot runs, and an answer may open a nested box that needs answering.
    if (m_answerQueued)
        return;
    QWidget *box = blockingModal();
    if (!box)
        return;
    // Stops further polls from queueing a second answer for the same box before this one runs.
    m_answerQueued = true;
    QMetaObject::invokeMethod(
        this, [this, guard = QPointer<QWidget>(box)] { answer(guard); }, Qt::QueuedConnection);
}

void DialogAnswerer::answer(const QPointer<QWidget> &box)
{
    // Cleared first, so that a nested box opened by the callback can be queued by the next poll.
    m_answerQueued = false;
    // The box may have closed or been destroyed between poll() and this queued call.
    if (!box || !box->isVisible())
        return;

    Seen seen = record(box);
    // A box that is still open after its own answer counts as the previous box again, not as a new
    // one.
    if (m_pending.isEmpty()) {
        seen.expected = false;
        m_seen.append(seen);
        addFailure(
            box == m_lastAnswered
                ? QStringLiteral("%1 stayed open after its answer; closed").arg(describe(seen))
                : QStringLiteral("unexpected %1; closed").arg(describe(seen)));
        forceClose(box);
        return;
    }

    // The expectation is consumed even when the box turns out to be of the wrong kind.
    Expectation expectation = m_pending.takeFirst();
    if (!box->metaObject()->inherits(expectation.type)) {
        seen.expected = false;
        m_seen.append(seen);
        addFailure(QStringLiteral("expected %1 (%2), but %3 came; closed")
                       .arg(expectation.description, location(expectation.where), describe(seen)));
        forceClose(box);
        return;
    }

    m_seen.append(seen);
    m_lastAnswered = box;
    QWidget *const answered = box.data();
    // While the callback runs, the box is excluded from blockingModal(), so a nested box opened by
    // the callback is the one found, not this still-visible parent.
    m_answering.append(answered);
    const QString problem = expectation.answer(answered);
    m_answering.removeOne(answered);
    if (!problem.isEmpty()) {
        addFailure(QStringLiteral("%1 (%2) met %3, but %4; closed")
                       .arg(expectation.description, location(expectation.where), describe(seen),
                            problem));
        // The callback may have destroyed the box.
        if (box)
            forceClose(box);
    }
}

// The most recently shown modal widget that runs an event loop of its own and is not being
// answered already.
QWidget *DialogAnswerer::blockingModal() const
{
    // A box run with exec() is shown at one level and polled from inside its own loop one level
    // higher, e.g. shown at 0, polled at 1. A dialog shown with show() while the test waits with
    // processEvents is shown and polled at the same level and is skipped.
    const int level = QThread::currentThread()->loopLevel();
    const auto shownAt = [this](const QWidget *widget) {
        return m_shownAtLevel.value(widget, m_baseLevel);
    };
    const auto blocking = [&](const QWidget *widget) {
        return widget && widget->isVisible() && widget->isModal() && shownAt(widget) < level &&
               !m_answering.contains(widget);
    };

    // The active modal widget comes first; failing that, the blocking window shown at the highest
    // level wins, which is the innermost nested box.
    QWidget *top = QApplication::activeModalWidget();
    if (blocking(top))
        return top;
    QWidget *found = nullptr;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (blocking(window) && (!found || shownAt(window) > shownAt(found)))
            found = window;
    }
    return found;
}

void DialogAnswerer::addFailure(const QString &message)
{
    m_failures.append(message);
}

QString DialogAnswerer::unconsumedText(const Expectation &expectation) const
{
    // E.g. "expected QMessageBox (button 1) (tst_bestellen.cpp:42) never came".
    return QStringLiteral("expected %1 (%2) never came")
        .arg(expectation.description, location(expectation.where));
}
