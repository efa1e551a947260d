/*
 * Builds the shared progress page: the side image, then task, file and result labels stacked and
 * hidden at first. showTask and showFile update their labels and call processEvents, so the labels
 * repaint while the caller's long work runs on the same thread. showResult hides both and shows
 * the outcome that the subclass's resultText chooses. setWorking drives isComplete and so the
 * wizard's buttons.
 */
#include "WidWizWorkPage.h"

#include "WidWizSideImage.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

WidWizWorkPage::WidWizWorkPage(const QString &fileLabelName, QWidget *parent)
    : QWizardPage(parent)
    , m_image(new WidWizSideImage(this))
    , m_task(new QLabel(this))
    , m_file(new QLabel(this))
    , m_result(new QLabel(this))
{
    m_task->setObjectName(QStringLiteral("Lblv_task"));
    m_file->setObjectName(QStringLiteral("Lblv_") + fileLabelName);
    m_result->setObjectName(QStringLiteral("Lblv_finish"));
    for (QLabel *label : {m_task, m_file, m_result}) {
        label->setWordWrap(true);
        label->hide();
    }
    // The file text is shortened to its width; it must not wrap.
    m_file->setWordWrap(false);

    auto *texts = new QVBoxLayout;
    texts->addWidget(m_task);
    texts->addWidget(m_file);
    texts->addWidget(m_result);
    texts->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_image, 0, Qt::AlignTop);
    layout->addSpacing(12);
    layout->addLayout(texts, 1);
}

QString WidWizWorkPage::withDots(const QString &text)
{
    QString dotted = text;
    // Adds dots until the text ends in three: "Copying" and "Copying." both give "Copying...", and
    // a text already ending in "..." is unchanged.
    while (!dotted.endsWith(QStringLiteral("...")))
        dotted += QLatin1Char('.');
    return dotted;
}

QString WidWizWorkPage::shortened(const QString &text, const QFontMetrics &metrics, int width)
{
    QString result = text;
    qsizetype removedAt = -1;
    // Each round removes the middle character and remembers its position, where the dots go at the
    // end. Example: if "abcdefgh" is two characters too wide, it becomes "abcdfgh", then "abcfgh",
    // then "abc...fgh". The width is measured before the dots are added.
    while (!result.isEmpty() && metrics.horizontalAdvance(result) > width) {
        removedAt = result.size() / 2;
        result.remove(removedAt, 1);
    }
    // A text that already fits is returned unchanged, without dots.
    if (removedAt >= 0)
        result.insert(removedAt, QStringLiteral("..."));
    return result;
}

void WidWizWorkPage::showTask(const QString &text)
{
    m_task->setText(withDots(text));
    m_task->show();
    m_file->hide();
    QCoreApplication::processEvents();
}

void WidWizWorkPage::showFile(const QString &path)
{
    m_file->setText(shortened(fileText(path), m_file->fontMetrics(), MaxFileTextWidth));
    m_file->show();
    QCoreApplication::processEvents();
}

void WidWizWorkPage::showResult(bool erp, bool database, bool client)
{
    m_task->hide();
    m_file->hide();
    m_result->setText(resultText(erp, database, client));
    m_result->show();
}

void WidWizWorkPage::setWorking(bool working)
{
    m_working = working;
    // The signal makes the wizard re-read isComplete and enable or disable its buttons.
    emit completeChanged();
}

bool WidWizWorkPage::isComplete() const
{
    return !m_working;
}

void WidWizWorkPage::setImageFile(const QString &file)
{
    m_image->setImageFile(file);
}
