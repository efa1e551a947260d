/*
 * Builds a wizard page that shows a product's target folder, with a search button and a
 * run-after-install checkbox. setDirectory turns any chosen folder into the shown one. It drops
 * trailing slashes, appends the product's folder name unless the last part already matches it
 * (ignoring case), then makes the path absolute and clean. slotSearchDir passes the dialog's
 * choice through setDirectory and then checks writability. isWritableFolder climbs to the nearest
 * existing folder above a path that does not exist yet and tests that folder.
 */
#include "WidWizDirectory.h"

#include "InfoBox.h"
#include "WidWizSideImage.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#ifdef Q_OS_WIN
// Without it Qt answers "writable" for every folder that is not read-only, whatever the
// folder's access rights say.
extern Q_CORE_EXPORT int qt_ntfs_permission_lookup;
#endif

// m_folderName is derived here from the display name, before setDirectory can use it.
WidWizDirectory::WidWizDirectory(const QString &displayName, QWidget *parent)
    : QWizardPage(parent)
    , m_image(new WidWizSideImage(this))
    , m_directoryLabel(new QLabel(this))
    , m_runAfter(new QCheckBox(tr("%1 nach der Installation ausführen").arg(displayName), this))
    , m_folderName(folderNameOf(displayName))
{
    auto *application = new QLabel(
        tr("%1 wird in das unten angegebene Verzeichnis installiert.").arg(displayName), this);
    application->setObjectName(QStringLiteral("Lblv_application"));
    application->setWordWrap(true);
    auto *hint = new QLabel(tr("Klicken sie auf \"Weiter\", um mit der Installation fortzufahren "
                               "oder klicken sie auf \"Suchen\" um ein anderes "
                               "Installationsverzeichnis zu wählen."),
                            this);
    hint->setObjectName(QStringLiteral("Lblf_hint"));
    hint->setWordWrap(true);

    auto *group = new QGroupBox(tr("Zielverzeichnis"), this);
    group->setObjectName(QStringLiteral("Group_zielverzeichnis"));
    m_directoryLabel->setObjectName(QStringLiteral("Lblv_directory"));
    m_directoryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // With an ignored horizontal size policy, a long path cannot widen the page; the full path
    // stays reachable through the tooltip that setDirectory sets.
    m_directoryLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *search = new QPushButton(tr("&Suchen..."), group);
    search->setObjectName(QStringLiteral("But_suchen"));
    // The folder gets the whole width of the group: long folder names stay readable.
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(search);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_directoryLabel);
    groupLayout->addLayout(buttonRow);

    m_runAfter->setObjectName(QStringLiteral("Check_exec_application"));
    // Checked by default; only setRunAfterInstallVisible(false) clears it.
    m_runAfter->setChecked(true);

    auto *texts = new QVBoxLayout;
    texts->addWidget(application);
    texts->addWidget(hint);
    texts->addStretch(1);
    texts->addWidget(group);
    texts->addWidget(m_runAfter);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_image, 0, Qt::AlignTop);
    layout->addSpacing(12);
    layout->addLayout(texts, 1);

    connect(search, &QPushButton::clicked, this, &WidWizDirectory::slotSearchDir);
}

// Example: "Kalvus 2.0" gives "Kalvus20", and "Tavrin pelko" gives "Tavrinpelko".
QString WidWizDirectory::folderNameOf(const QString &displayName)
{
    QString name = displayName;
    // "A-z" and not "A-Z": the characters between "Z" and "a" ("[", "_", ...) stay as well.
    name.remove(QRegularExpression(QStringLiteral("[^a-zA-z0-9]")));
    return name.trimmed();
}

void WidWizDirectory::setDirectory(const QString &folder)
{
    QString path = QDir::fromNativeSeparators(folder);
    // The loop stops at a root, so "C:/" keeps its slash while "D:/Apps//" becomes "D:/Apps".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')) && !QDir(path).isRoot())
        path.chop(1);
    const QString last = path.section(QLatin1Char('/'), -1);
    // Examples with folder name "Kalvus": "D:/Apps" becomes "D:/Apps/Kalvus"; "d:/apps/KALVUS" is
    // kept; a root "C:/" becomes "C:/Kalvus" without a doubled slash.
    if (last.toLower() != m_folderName.toLower())
        path = path.endsWith(QLatin1Char('/')) ? path + m_folderName
                                               : path + QLatin1Char('/') + m_folderName;
    // A relative choice is resolved against the current working directory, and cleanPath removes
    // "." and ".." parts.
    m_directory = QDir::cleanPath(QDir(path).absolutePath());
    m_directoryLabel->setText(QDir::toNativeSeparators(m_directory));
    m_directoryLabel->setToolTip(m_directoryLabel->text());
}

bool WidWizDirectory::isWritableFolder(const QString &folder)
{
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    // A folder that does not exist yet is judged by its nearest existing ancestor; the loop ends
    // at a root, whose parent is itself.
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
#ifdef Q_OS_WIN
    // The counter is raised only around this one query and lowered again right after, so other
    // file queries in the program keep the default behaviour.
    ++qt_ntfs_permission_lookup;
#endif
    const QFileInfo info(path);
    // If even the root does not exist (for example a missing drive), isDir is false and the folder
    // counts as not writable.
    const bool writable = info.isDir() && info.isWritable();
#ifdef Q_OS_WIN
    --qt_ntfs_permission_lookup;
#endif
    return writable;
}

bool WidWizDirectory::isWritable() const
{
    return isWritableFolder(m_directory);
}

bool WidWizDirectory::runAfterInstall() const
{
    return m_runAfter->isChecked();
}

void WidWizDirectory::setRunAfterInstallVisible(bool visible)
{
    m_runAfter->setVisible(visible);
    // Unchecking as well means runAfterInstall never reports a box the user could not see.
    if (!visible)
        m_runAfter->setChecked(false);
}

void WidWizDirectory::setImageFile(const QString &file)
{
    m_image->setImageFile(file);
}

void WidWizDirectory::slotSearchDir()
{
    const QString chosen = QFileDialog::getExistingDirectory(
        this, tr("Verzeichnis wählen"), m_directory, QFileDialog::ShowDirsOnly);
    // A cancelled dialog returns an empty string and leaves the current folder unchanged.
    if (chosen.isEmpty())
        return;
    setDirectory(chosen);
    // The unwritable folder stays selected; the user is only warned.
    if (!isWritable())
        InfoBox::critical(tr("Für das angegebene Verzeichnis bestehen keine Schreibrechte."));
}
