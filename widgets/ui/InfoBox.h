#pragma once

#include <QCoreApplication>
#include <QString>

// The modal message boxes through which every error, warning, question and notice reaches
// the user. Each returns the number (0, 1 or 2) of the button that closed the box, -1 when
// the box went away without one (its parent window was destroyed meanwhile).
//
// Three null button texts give the single standard OK button. A question passes its button
// texts in order ("&Ja", "&Nein") and the numbers of the default button (Enter) and of the
// escape button (Escape, the window's close button); -1 as escape number leaves Escape
// without effect unless the box has a single button. The text may be simple rich text
// ("<br>", "<b>"); it is shown formatted.
class InfoBox final
{
    Q_DECLARE_TR_FUNCTIONS(InfoBox)

public:
    InfoBox() = delete;

    static int information(const QString &text, const QString &button0Text = QString(),
                           const QString &button1Text = QString(),
                           const QString &button2Text = QString(), int defaultButtonNumber = 0,
                           int escapeButtonNumber = -1);
    static int warning(const QString &text, const QString &button0Text = QString(),
                       const QString &button1Text = QString(),
                       const QString &button2Text = QString(), int defaultButtonNumber = 0,
                       int escapeButtonNumber = -1);
    static int critical(const QString &text, const QString &button0Text = QString(),
                        const QString &button1Text = QString(),
                        const QString &button2Text = QString(), int defaultButtonNumber = 0,
                        int escapeButtonNumber = -1);
};
