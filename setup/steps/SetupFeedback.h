#pragma once

#include <QString>

// How the install and removal steps show their progress and ask the user: the wizard's work
// pages and message boxes, or a recorder in tests.
class SetupFeedback
{
public:
    virtual ~SetupFeedback() = default;

    // The current task ("MySQL wird gestoppt"); keeps the display alive.
    virtual void showTask(const QString &text) = 0;
    // The file being copied or deleted; keeps the display alive.
    virtual void showFile(const QString &path) = 0;
    // The outcome: which products were installed or removed.
    virtual void showResult(bool erp, bool database, bool client) = 0;
    virtual void showError(const QString &text) = 0;
    // A question in the error box with the buttons "&Ja" and "&Nein"; true only for "&Ja".
    virtual bool askYesNo(const QString &question) = 0;
    // Waits while stopped services release their files, keeping the display alive.
    virtual void waitSeconds(int seconds) = 0;

protected:
    SetupFeedback() = default;
    SetupFeedback(const SetupFeedback &) = default;
    SetupFeedback &operator=(const SetupFeedback &) = default;
};
