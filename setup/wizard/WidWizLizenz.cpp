/*
 * Builds an agreement page with an install checkbox above a frame holding the read-only agreement
 * text and a yes/no radio pair. Each user click on the three buttons, and each setter, goes
 * through slotCheckWidgets. That slot enables the frame only while installing is checked, and it
 * tells the wizard to re-ask isComplete, so the Next button follows the choices.
 */
#include "WidWizLizenz.h"

#include <QCheckBox>
#include <QFrame>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

WidWizLizenz::WidWizLizenz(const QString &displayName, QWidget *parent)
    : QWizardPage(parent)
    , m_install(new QCheckBox(tr("%1 jetzt installieren").arg(displayName), this))
    , m_frame(new QFrame(this))
    , m_text(new QTextEdit(m_frame))
    , m_yes(new QRadioButton(tr("Ja, ich stimme den Lizenzvereinbarungen zu."), m_frame))
    , m_no(new QRadioButton(tr("Nein, ich stimme den Vereinbarungen nicht zu."), m_frame))
{
    m_install->setObjectName(QStringLiteral("Check_install"));
    m_install->setChecked(true);
    m_frame->setObjectName(QStringLiteral("Frame"));
    m_text->setObjectName(QStringLiteral("TextEdit"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QTextEdit::WidgetWidth);
    m_yes->setObjectName(QStringLiteral("Radio_ja"));
    m_no->setObjectName(QStringLiteral("Radio_nein"));
    // "No" is preselected, so with install checked the page stays incomplete until the user picks
    // "yes".
    m_no->setChecked(true);

    auto *frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(m_text, 1);
    frameLayout->addWidget(m_yes);
    frameLayout->addWidget(m_no);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_install);
    layout->addWidget(m_frame, 1);

    // clicked is emitted for user clicks, not for setChecked, so the setters below call
    // slotCheckWidgets themselves.
    for (QAbstractButton *button :
         {static_cast<QAbstractButton *>(m_install), static_cast<QAbstractButton *>(m_yes),
          static_cast<QAbstractButton *>(m_no)})
        connect(button, &QAbstractButton::clicked, this, &WidWizLizenz::slotCheckWidgets);
}

void WidWizLizenz::slotCheckWidgets()
{
    m_frame->setEnabled(m_install->isChecked());
    emit completeChanged();
}

bool WidWizLizenz::isComplete() const
{
    // Unchecking install makes the page complete whatever radio is chosen; the radio choice is
    // kept while the frame is disabled.
    return isAccepted() || !m_install->isChecked();
}

bool WidWizLizenz::isAccepted() const
{
    return m_install->isChecked() && m_yes->isChecked();
}

void WidWizLizenz::setInstallChecked(bool checked)
{
    m_install->setChecked(checked);
    slotCheckWidgets();
}

void WidWizLizenz::setAccepted(bool accepted)
{
    (accepted ? m_yes : m_no)->setChecked(true);
    slotCheckWidgets();
}

void WidWizLizenz::setAgreementText(const QString &text)
{
    m_text->setPlainText(text);
}
