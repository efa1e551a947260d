/*
 * Builds the greeting page: the side image on the left and, on the right, the greeting at the top
 * and a lower label at the bottom, pushed apart by a stretch. The greeting stays empty until
 * setGreeting fills it.
 */
#include "WidWizIntro.h"

#include "WidWizSideImage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

WidWizIntro::WidWizIntro(Mode mode, QWidget *parent)
    : QWizardPage(parent)
    , m_image(new WidWizSideImage(this))
    , m_greeting(new QLabel(this))
    , m_disclaimer(new QLabel(this))
{
    m_greeting->setObjectName(QStringLiteral("Lblv_greeting"));
    m_greeting->setWordWrap(true);
    m_greeting->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_disclaimer->setObjectName(QStringLiteral("Lblf_disclaimer"));
    m_disclaimer->setWordWrap(true);
    // The lower label is shown only in install mode, so the removal greeting stands alone.
    m_disclaimer->setVisible(mode == Mode::Install);

    auto *texts = new QVBoxLayout;
    texts->addWidget(m_greeting);
    texts->addStretch(1);
    texts->addWidget(m_disclaimer);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_image, 0, Qt::AlignTop);
    layout->addSpacing(12);
    layout->addLayout(texts, 1);
}

void WidWizIntro::setGreeting(const QString &text)
{
    m_greeting->setText(text);
}

QString WidWizIntro::greeting() const
{
    return m_greeting->text();
}

void WidWizIntro::setImageFile(const QString &file)
{
    m_image->setImageFile(file);
}
