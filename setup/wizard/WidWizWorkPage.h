#pragma once

#include <QWizardPage>

class QLabel;
class WidWizSideImage;

// The common part of the installation and removal pages: the current task, the file being
// worked on, and at the end the outcome. The page is complete (the finish button enabled)
// only while no work runs.
class WidWizWorkPage : public QWizardPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidWizWorkPage)

public:
    // The widest a file text may be, in pixels of the file label's font.
    static constexpr int MaxFileTextWidth = 300;

    // The task text with three dots at its end.
    void showTask(const QString &text);
    // The file text for path, shortened in its middle to fit.
    void showFile(const QString &path);
    // Each flag true when that product was installed or removed.
    void showResult(bool erp, bool database, bool client);

    void setWorking(bool working);
    bool isComplete() const override;
    void setImageFile(const QString &file);

    static QString withDots(const QString &text);
    // Removes characters from the middle of text until it is at most width pixels wide in
    // metrics, and marks the gap with "...".
    static QString shortened(const QString &text, const QFontMetrics &metrics, int width);

protected:
    WidWizWorkPage(const QString &fileLabelName, QWidget *parent);

    virtual QString fileText(const QString &path) const = 0;
    virtual QString resultText(bool erp, bool database, bool client) const = 0;

private:
    WidWizSideImage *m_image = nullptr;
    QLabel *m_task = nullptr;
    QLabel *m_file = nullptr;
    QLabel *m_result = nullptr;
    bool m_working = false;
};
