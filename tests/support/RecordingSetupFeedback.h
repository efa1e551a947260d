/*
 * Records every message the setup steps show, in the order given. askYesNo() answers with
 * answerYes, which defaults to yes. The fields are public so a test can read the records directly
 * and set the answer.
 */
#pragma once

#include "SetupFeedback.h"

#include <QStringList>

// Records what the install and removal steps show and answers their question.
class RecordingSetupFeedback final : public SetupFeedback
{
public:
    struct Result
    {
        bool erp = false;
        bool database = false;
        bool client = false;
    };

    void showTask(const QString &text) override { tasks.append(text); }
    void showFile(const QString &path) override { files.append(path); }
    void showResult(bool erp, bool database, bool client) override
    {
        results.append({erp, database, client});
    }
    void showError(const QString &text) override { errors.append(text); }
    bool askYesNo(const QString &question) override
    {
        questions.append(question);
        return answerYes;
    }
    void waitSeconds(int seconds) override { waits.append(seconds); }

    QStringList tasks;
    QStringList files;
    QList<Result> results;
    QStringList errors;
    QStringList questions;
    QList<int> waits;
    bool answerYes = true;
};
