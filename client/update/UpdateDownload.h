#pragma once

#include "HttpTransport.h"
#include "ProxySettings.h"
#include "TransportError.h"
#include "TransportState.h"

#include <QFile>
#include <QObject>
#include <QString>

#include <memory>

class QTemporaryDir;

// Fetches the installer of a client version from the update server, without any user
// interface: GET "/download/tavrin_pelko_<version>.exe" into a folder of its own, created for
// this download and readable by the user only. A download that failed, was cancelled or is
// too small to be an installer is deleted at once, and the folder goes with this object
// unless keepInstaller() was called: no partial file is left where it could be started.
class UpdateDownload final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateDownload)

public:
    // Anything smaller is an error page of the server, not an installer.
    static constexpr qint64 MinimumInstallerBytes = 5000;

    enum class Result {
        NotStarted,
        Running,
        // The installer is in filePath().
        Complete,
        // transportError() says why.
        TransportFailure,
        TooSmall,
        Cancelled,
    };

    explicit UpdateDownload(QObject *parent = nullptr);
    ~UpdateDownload() override;

    // "tavrin_pelko_1.6.exe": the version in its shortest form, at most 6 significant digits.
    static QString installerFileName(double version);
    static QByteArray downloadPath(double version);

    // Creates the folder and the file and starts the transfer from the configured update
    // server (through the proxy when it is enabled). False when the folder or the file cannot
    // be written; nothing is transferred then.
    bool start(double version, const ProxySettings &proxy);
    // Ends a running transfer and deletes what arrived; finished is not emitted.
    void cancel();

    Result result() const { return m_result; }
    TransportError transportError() const { return m_transportError; }
    // The installer file (also while the transfer runs).
    QString filePath() const { return m_file.fileName(); }
    qint64 receivedBytes() const { return m_received; }
    // Leaves the folder with the installer in place when this object ends: the installer
    // runs from there.
    void keepInstaller();

signals:
    void stateChanged(TransportState state);
    void readProgress(qint64 done, qint64 total);
    // The transfer has ended (not after cancel()); see result().
    void finished();

private:
    void slotTransportFinished(const TransportResult &result);
    void discard();

    HttpTransport m_transport;
    std::unique_ptr<QTemporaryDir> m_folder;
    QFile m_file;
    Result m_result = Result::NotStarted;
    TransportError m_transportError = TransportError::None;
    qint64 m_received = 0;
};
