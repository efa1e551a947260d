#pragma once

#include <QHash>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <source_location>
#include <type_traits>
#include <utility>

class QTimer;
class QWidget;

// Answers the modal message boxes and dialogs that the code under test runs with exec(), in
// the order the test announced them, and records what each one showed.
//
//     DialogAnswerer answers;
//     answers.expectMessageBox(1);                    // button number 1 of the next box
//     answers.expectInputText("Bestellung 2");        // next QInputDialog: enter, accept
//     answers.expectDialog<DlgX>([](DlgX *d) { ... d->accept(); });
//     ... code that opens the boxes ...
//     QVERIFY(answers.allAnswered());
//
// The answerer watches from construction to destruction. A modal box that comes while nothing
// is expected (a DialogAnswerer without expectations is a "no box" guard), or that is not of
// the expected kind, is closed at once and recorded as a failure, so a test never hangs on a
// box. Expectations that no box consumed are failures as well. allAnswered() reports the
// failures; the destructor fails the running test with whatever was not reported yet.
//
// Only a modal widget whose own event loop runs (exec()) is answered: it was shown at a lower
// event-loop level than the one the answerer polls in. A modal dialog the test itself shows
// with show() or open() is left alone while the test waits with QTest::qWait, QTRY_* or
// processEvents (but not inside QSignalSpy::wait or another QEventLoop::exec()).
// Use one answerer at a time; two would compete for the same boxes.
class DialogAnswerer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogAnswerer)

public:
    using Where = std::source_location;

    // What one box or dialog showed when the answerer met it.
    struct Seen
    {
        QString className;       // "QMessageBox", "QInputDialog", "DlgPelkoBestellen", ...
        QString title;           // window title
        QString text;            // message box text or input dialog label, as set (rich text too)
        QString informativeText; // message boxes only
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;  // message boxes: button texts in button-number order
        bool expected = true; // false: nothing (or something else) was expected; closed
    };

    explicit DialogAnswerer(QObject *parent = nullptr, Where where = Where::current());
    ~DialogAnswerer() override;

    // The next box is a QMessageBox; clicks button number buttonNumber. The number is the
    // position in QMessageBox::buttons(), which for the InfoBox boxes is their button number
    // (unless a button text in the middle was left out: then press the later one by text).
    void expectMessageBox(int buttonNumber, Where where = Where::current());
    // The next box is a QMessageBox; clicks the button with this text ("&Ja" and "Ja" alike).
    void expectMessageBox(const QString &buttonText, Where where = Where::current());
    // Presses Escape in the next box or dialog, as the user does. A message box answers with
    // its escape button; one without stays open, which is then reported.
    void expectEscape(Where where = Where::current());
    // Presses Enter in the next box or dialog: its default button.
    void expectEnter(Where where = Where::current());
    // Rejects the next dialog; a message box gets Escape (its escape button) instead, because
    // QDialog::reject() would close it without any button.
    void expectReject(Where where = Where::current());
    // The next box is a QInputDialog; sets the text (or the number, or the item of a combo box)
    // and accepts.
    void expectInputText(const QString &text, Where where = Where::current());
    // The next box is a (non-native) QFileDialog; selects path and accepts. Its own checks
    // (missing file, overwrite question) still apply and may open a box of their own.
    void expectFileName(const QString &path, Where where = Where::current());
    // The next box is a T (or derives from it); runs answer(T *) on it. The answer should close
    // the dialog; one that stays open is taken as the next box.
    template<typename T = QDialog, typename Callback>
    void expectDialog(Callback &&answer, Where where = Where::current());

    // True when every expectation was consumed and nothing went wrong; otherwise writes each
    // problem as a warning (so QVERIFY(answers.allAnswered()) shows why) and returns false.
    bool allAnswered();
    // For boxes that come later (a timer, a network answer): waits up to timeoutMs for the
    // remaining expectations to be consumed, then as allAnswered().
    bool waitAllAnswered(int timeoutMs = 5000);
    // The problems so far, expectations not consumed included, without reporting them.
    QStringList failures() const;
    // As failures(), and forgets them and the open expectations: for tests of the failure path.
    QStringList takeFailures();
    // Expectations not consumed yet.
    int pendingCount() const { return int(m_pending.size()); }

    // Every box met so far, in order, unexpected ones included.
    const QList<Seen> &seen() const { return m_seen; }
    // The last box met; an empty record when there was none.
    Seen last() const { return m_seen.isEmpty() ? Seen() : m_seen.constLast(); }
    QString lastText() const { return last().text; }
    QString lastTitle() const { return last().title; }
    QMessageBox::Icon lastIcon() const { return last().icon; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Answers the box; returns a problem, or an empty string when the answer went through.
    using Answer = std::function<QString(QWidget *)>;

    struct Expectation
    {
        QString description;
        const QMetaObject *type = nullptr;
        Answer answer;
        Where where;
    };

    void addExpectation(QString description, const QMetaObject *type, Answer answer, Where where);
    void poll();
    void answer(const QPointer<QWidget> &box);
    QWidget *blockingModal() const;
    void addFailure(const QString &message);
    QString unconsumedText(const Expectation &expectation) const;

    QTimer *m_timer = nullptr;
    QList<Expectation> m_pending;
    QList<Seen> m_seen;
    QStringList m_failures;
    // Event-loop level at which each window was last shown.
    QHash<const QWidget *, int> m_shownAtLevel;
    // Boxes whose answer is running right now (an answer may open a nested box).
    QList<const QWidget *> m_answering;
    QPointer<QWidget> m_lastAnswered;
    Where m_where;
    int m_baseLevel = 0;
    qsizetype m_reportedFailures = 0;
    bool m_pendingReported = false;
    bool m_answerQueued = false;
};

template<typename T, typename Callback>
void DialogAnswerer::expectDialog(Callback &&answer, Where where)
{
    static_assert(std::is_base_of_v<QWidget, T>, "expectDialog answers widgets");
    addExpectation(
        QString::fromLatin1(T::staticMetaObject.className()), &T::staticMetaObject,
        [answer = std::forward<Callback>(answer)](QWidget *widget) mutable {
            answer(static_cast<T *>(widget));
            return QString();
        },
        where);
}
