#pragma once

#include "SetupEnvironment.h"
#include "SetupProduct.h"

#include <QCoreApplication>
#include <QString>

#include <memory>

class QSettings;
class SetupFeedback;

// What the user chose for one product on the wizard's pages.
struct InstallChoice
{
    bool selected = false;        // on the medium and its agreement accepted
    QString folder;               // the target folder
    bool writable = false;        // the folder (or the nearest existing parent) is writable
    bool runAfterInstall = false; // start the product when the installation is done
};

// The work of the setup, without any widget: replacing and deleting product folders, the
// services, the database server's configuration, the shortcut scripts, the stored folders and
// the uninstall entries. Progress, errors and the one question go through SetupFeedback.
// Every failure ends the work on its product only.
class SetupSteps final
{
    Q_DECLARE_TR_FUNCTIONS(SetupSteps)

public:
    // mediumFolder: the folder of the setup program (the installation medium, or the
    // temporary copy of an uninstaller).
    SetupSteps(const SetupEnvironment &environment, const QString &mediumFolder,
               SetupFeedback &feedback);
    ~SetupSteps();
    SetupSteps(const SetupSteps &) = delete;
    SetupSteps &operator=(const SetupSteps &) = delete;

    // The stored folder of a product; empty when none is stored.
    QString storedFolder(Product product) const;

    struct InstallResult
    {
        bool erp = false;
        bool database = false;
        bool client = false;
        bool programStarted = false; // an installed product was started afterwards
    };
    // Installs the chosen products in the order ERP, database, client, shows the result and
    // starts the products asked for.
    InstallResult installSelected(const InstallChoice &erp, const InstallChoice &database,
                                  const InstallChoice &client);

    struct RemovalResult
    {
        bool erp = false;
        bool database = false;
        bool client = false;
    };
    // Removes the detected products from their stored folders (the database together with
    // the ERP product) and shows the result.
    RemovalResult removeDetected(bool erp, bool client);

    // Creates the folder with all missing parents; a root folder counts as existing.
    bool makePath(const QString &folder);
    // Copies the content of source into target (created when missing); stops at the first
    // file that fails (failedFile()).
    bool copyDirectory(const QString &source, const QString &target);
    // Deletes the content of folder and, unless keep, the folder itself; true when it did not
    // exist. Stops at the first file that cannot be deleted (failedFile()). Links are deleted,
    // never followed.
    bool removeDirectory(const QString &folder, bool keep);
    // Writes the uninstall entry of a product installed in folder.
    void registerUninstallEntry(const QString &key, const QString &folder,
                                const QString &executable, const QString &displayName,
                                const QString &version);

    // Show every deleted file (removal mode).
    void setShowRemovedFiles(bool show) { m_showRemovedFiles = show; }
    // The file at which the last copy or removal stopped.
    QString failedFile() const { return m_failedFile; }

private:
    enum class Replace { Done, RemoveFailed, CopyFailed };

    Replace replaceFolder(const QString &source, const QString &target);
    QString replaceFailure(Replace outcome, const QString &message, const QString &target);
    bool installErp(const InstallChoice &choice);
    bool installDatabase(const InstallChoice &choice);
    bool installClient(const InstallChoice &choice);
    bool appendDatabaseConfiguration(const QString &folder);
    bool startInstalled(Product product, const QString &folder);
    // The stored folder if it may be deleted; an empty text when it is missing (nothing to
    // do) or refused (the reason was shown).
    QString removableFolder(Product product);
    bool removeErp();
    bool removeDatabase();
    bool removeClient();
    QString removalFailure(const QString &message) const;
    void removeUninstallEntry(const QString &key);
    int run(const QString &program, const QStringList &arguments);
    QSettings &store(Product product) const;

    SetupEnvironment m_environment;
    QString m_medium;
    SetupFeedback &m_feedback;
    std::unique_ptr<QSettings> m_erpStore;
    std::unique_ptr<QSettings> m_clientStore;
    QString m_failedFile;
    bool m_showRemovedFiles = false;
};
