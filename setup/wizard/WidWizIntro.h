#pragma once

#include <QWizardPage>

class QLabel;
class WidWizSideImage;

// The greeting page of both roles; the notice below the greeting belongs to installing only.
class WidWizIntro final : public QWizardPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidWizIntro)

public:
    enum class Mode { Install, Removal };

    explicit WidWizIntro(Mode mode, QWidget *parent = nullptr);

    void setGreeting(const QString &text);
    QString greeting() const;
    void setImageFile(const QString &file);

private:
    WidWizSideImage *m_image = nullptr;
    QLabel *m_greeting = nullptr;
    QLabel *m_disclaimer = nullptr;
};
