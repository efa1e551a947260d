/*
 * Downloads an installer into a private temporary folder. start() clears any earlier attempt,
 * creates the folder and the file, and hands the file to HttpTransport as its answer device. The
 * transport's finished signal reaches slotTransportFinished(), which measures the file and
 * classifies the result. discard() is the one cleanup path, used on every failure and on cancel.
 * State and progress signals are forwarded unchanged.
 */
#include "UpdateDownload.h"

#include "UpdateConfiguration.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

UpdateDownload::UpdateDownload(QObject *parent)
    : QObject(parent)
{
    connect(&m_transport, &HttpTransport::stateChanged, this, &UpdateDownload::stateChanged);
    connect(&m_transport, &HttpTransport::readProgress, this, &UpdateDownload::readProgress);
    connect(&m_transport, &HttpTransport::finished, this, &UpdateDownload::slotTransportFinished);
}

UpdateDownload::~UpdateDownload()
{
    // Abort before closing so the transport stops writing into m_file; m_folder then removes the
    // folder as it is destroyed, unless keepInstaller() switched that off.
    m_transport.abort();
    m_file.close();
}

QString UpdateDownload::installerFileName(double version)
{
    // The 'g' format with precision 6 drops trailing zeros: 1.6 gives tavrin_pelko_1.6.exe, and
    // 2.0 gives tavrin_pelko_2.exe.
    return QStringLiteral("tavrin_pelko_%1.exe").arg(QString::number(version, 'g', 6));
}

QByteArray UpdateDownload::downloadPath(double version)
{
    return QByteArrayLiteral("/download/") + installerFileName(version).toUtf8();
}

bool UpdateDownload::start(double version, const ProxySettings &proxy)
{
    // The abort comes before discard(), so no earlier transfer is still writing to the file that
    // is being removed.
    m_transport.abort();
    discard();
    m_result = Result::NotStarted;
    m_transportError = TransportError::None;
    m_received = 0;

    // QTemporaryDir creates the folder for the user alone (0700 on Unix; below the user's own
    // temporary folder on Windows), under a name nobody can guess beforehand.
    m_folder = std::make_unique<QTemporaryDir>(
        QDir(QDir::tempPath()).filePath(QStringLiteral("tavrinpelko-update-XXXXXX")));
    if (!m_folder->isValid()) {
        qWarning("Update: no download folder: %s", qPrintable(m_folder->errorString()));
        m_folder.reset();
        return false;
    }
    m_file.setFileName(m_folder->filePath(installerFileName(version)));
    // NewOnly refuses an existing file, so only a file created here is written.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        qWarning("Update: %s cannot be written: %s", qPrintable(m_file.fileName()),
                 qPrintable(m_file.errorString()));
        discard();
        return false;
    }
    // Limits the installer file to its owner, in line with the folder's own permissions.
    m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    TransportRequest request;
    request.host = UpdateConfiguration::host();
    request.port = UpdateConfiguration::port();
    request.target = downloadPath(version);
    request.method = TransportMethod::Get;
    request.proxy = proxy;
    m_transport.setAnswerDevice(&m_file);
    m_result = Result::Running;
    m_transport.start(request);
    return true;
}

void UpdateDownload::cancel()
{
    m_transport.abort();
    discard();
    m_result = Result::Cancelled;
}

void UpdateDownload::keepInstaller()
{
    if (m_folder)
        m_folder->setAutoRemove(false);
}

void UpdateDownload::slotTransportFinished(const TransportResult &result)
{
    m_file.close();
    // The size on disk decides TooSmall. For example, a 1200-byte answer is below
    // MinimumInstallerBytes (5000) and is deleted whatever its HTTP status.
    m_received = QFileInfo(m_file.fileName()).size();
    m_transportError = result.error;
    if (result.error != TransportError::None) {
        if (!result.detail.isEmpty())
            qWarning("Update: download failed: %s", qPrintable(result.detail));
        m_result = Result::TransportFailure;
        discard();
    } else if (m_received < MinimumInstallerBytes) {
        // The status is not looked at: an error page is smaller than any installer.
        qWarning("Update: %s has only %lld bytes (HTTP status %d)", qPrintable(m_file.fileName()),
                 qlonglong(m_received), result.httpStatus);
        m_result = Result::TooSmall;
        discard();
    } else {
        m_result = Result::Complete;
    }
    // Emitted for all three outcomes; m_result is already set, so connected slots read the final
    // result.
    emit finished();
}

void UpdateDownload::discard()
{
    m_file.close();
    if (m_folder) {
        // Auto-removal is turned back on in case keepInstaller() turned it off, then the folder is
        // removed at once instead of when the object ends.
        m_folder->setAutoRemove(true);
        m_folder->remove();
        m_folder.reset();
    }
}
