#pragma once

#include <QWizardPage>

class QCheckBox;
class QLabel;
class WidWizSideImage;

// The target folder of a product. A chosen folder that does not end in the product's folder
// name gets it appended, so that the product always has a folder of its own.
class WidWizDirectory final : public QWizardPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidWizDirectory)

public:
    explicit WidWizDirectory(const QString &displayName, QWidget *parent = nullptr);

    void setDirectory(const QString &folder);
    // The chosen folder, absolute, with "/" separators.
    QString directory() const { return m_directory; }
    // "Tavrinpelko" for "Tavrin pelko".
    QString folderName() const { return m_folderName; }
    // Whether the user may write the chosen folder, or the nearest existing folder above it.
    bool isWritable() const;
    bool runAfterInstall() const;
    // Hiding also unchecks.
    void setRunAfterInstallVisible(bool visible);
    void setImageFile(const QString &file);

    static QString folderNameOf(const QString &displayName);
    static bool isWritableFolder(const QString &folder);

public slots:
    void slotSearchDir();

private:
    WidWizSideImage *m_image = nullptr;
    QLabel *m_directoryLabel = nullptr;
    QCheckBox *m_runAfter = nullptr;
    QString m_directory;
    QString m_folderName;
};
