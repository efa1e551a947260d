#pragma once

#include "SetupEnvironment.h"
#include "SetupFeedback.h"
#include "SetupProduct.h"
#include "WidWizIntro.h"

#include <QWizard>

#include <memory>

class SetupSteps;
class WidWizDirectory;
class WidWizLizenz;
class WidWizWorkPage;

// The installer and uninstaller. Its role comes from its own file name: "setup" on the
// installation medium installs the products found there; "uninstall" in a product's bin
// folder first copies itself into a fresh private temporary folder and starts the copy, which
// then removes the product (so that the bin folder with the uninstaller can be deleted).
class Setup final : public QWizard, public SetupFeedback
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Setup)

public:
    enum PageId {
        IntroPage = 0,
        ErpLizenzPage = 1,
        ErpDirectoryPage = 2,
        DatabaseLizenzPage = 3,
        DatabaseDirectoryPage = 4,
        ClientLizenzPage = 5,
        ClientDirectoryPage = 6,
        InstallPage = 7,
        UninstallPage = 8,
    };
    enum class Role { Install, Removal, Relaunch, None };

    // The setup of this program, as the operating system started it.
    explicit Setup(QWidget *parent = nullptr);
    explicit Setup(const SetupEnvironment &environment, QWidget *parent = nullptr);
    ~Setup() override;

    Role role() const { return m_role; }
    // True when the program has nothing to show: it relaunched itself or has an unknown
    // name. exitCode() is then the program's exit code.
    bool endedAtStart() const { return m_role == Role::Relaunch || m_role == Role::None; }
    int exitCode() const { return m_exitCode; }
    bool isPresent(Product product) const;
    bool isSilent() const { return m_silent; }
    // The folder the uninstaller copied itself to (relaunch only).
    QString relaunchFolder() const { return m_relaunchFolder; }

    int nextId() const override;

    WidWizLizenz *lizenzPage(Product product) const;
    WidWizDirectory *directoryPage(Product product) const;
    WidWizWorkPage *workPage() const;
    SetupSteps &steps() const { return *m_steps; }

    // Progress and questions of the install and removal steps.
    void showTask(const QString &text) override;
    void showFile(const QString &path) override;
    void showResult(bool erp, bool database, bool client) override;
    void showError(const QString &text) override;
    bool askYesNo(const QString &question) override;
    void waitSeconds(int seconds) override;

public slots:
    void reject() override;

signals:
    // The setup started an installed program and should end now.
    void quitRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void slotCurrentChanged(int id);
    void slotStartSilentSetup();

private:
    void setUpInstall();
    void setUpRemoval();
    void relaunch();
    void setUpIntro(WidWizIntro::Mode mode);
    void installSelected();
    void removeDetected();
    void finishWork(bool programStarted);
    QString agreementText(Product product) const;
    static int lizenzId(Product product);
    static int directoryId(Product product);

    SetupEnvironment m_environment;
    QString m_programFolder;
    std::unique_ptr<SetupSteps> m_steps;
    Role m_role = Role::None;
    bool m_present[3] = {false, false, false};
    bool m_silent = false;
    bool m_working = false;
    int m_exitCode = 0;
    QString m_relaunchFolder;
};
