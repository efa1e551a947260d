#pragma once

#include <QWizardPage>

class QCheckBox;
class QFrame;
class QRadioButton;
class QTextEdit;

// An agreement page: whether to install the product at all and, if so, the agreement that
// the user must accept before going on.
class WidWizLizenz final : public QWizardPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidWizLizenz)

public:
    explicit WidWizLizenz(const QString &displayName, QWidget *parent = nullptr);

    // Accepted or not to be installed.
    bool isComplete() const override;
    // To be installed and the agreement accepted.
    bool isAccepted() const;
    void setInstallChecked(bool checked);
    void setAccepted(bool accepted);
    void setAgreementText(const QString &text);

public slots:
    void slotCheckWidgets();

private:
    QCheckBox *m_install = nullptr;
    QFrame *m_frame = nullptr;
    QTextEdit *m_text = nullptr;
    QRadioButton *m_yes = nullptr;
    QRadioButton *m_no = nullptr;
};
