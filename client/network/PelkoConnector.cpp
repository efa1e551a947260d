/*
 * Sends a TavrinMessage to the configured server as an XML POST and blocks the caller until the
 * answer arrives, a time-out strikes or a download is cancelled. The constructor fills in the
 * credentials and proxy. send() posts the request and waits in a nested event loop.
 * slotRequestFinished, slotTimeOut and giveUp set the shared flags m_finished, m_failed,
 * m_timedOut and m_httpError, and endWait wakes every waiting loop. send() then turns those flags
 * and the parsed answer into an error box, an update offer or a result, and progress is reported
 * as localized text through stateChanged.
 */
#include "PelkoConnector.h"

#include "InfoBox.h"
#include "PelkoSettings.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QProgressDialog>
#include <QUrl>

namespace {

// Shared by every connector; send() reads it only when it starts the timer, so a change applies to
// later sends.
int timeoutSetting = PelkoConnector::DefaultTimeoutMs;

} // namespace

int PelkoConnector::timeoutMs()
{
    return timeoutSetting;
}

void PelkoConnector::setTimeoutMs(int milliseconds)
{
    timeoutSetting = milliseconds;
}

PelkoConnector::PelkoConnector(const TavrinMessage &request, QObject *parent)
    : QObject(parent)
    , m_request(request)
    , m_http(new QNetworkAccessManager(this))
{
    // The credentials from the settings replace whatever the message carried; the user name is the
    // customer number as decimal text.
    PelkoSettings *settings = PelkoSettings::instance();
    m_request.setClient(TavrinClientPelko);
    m_request.setUsername(QString::number(settings->kundennummer()));
    m_request.setPassword(settings->passwort());

    if (settings->isProxy()) {
        m_http->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, settings->proxyServer(),
                                       quint16(settings->proxyPort()), settings->proxyUser(),
                                       settings->proxyPassword()));
    } else {
        // Neither the system's nor the environment's proxy: only the configured one counts.
        m_http->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }

    // Single-shot, so it fires at most once per send(); each send() restarts it.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PelkoConnector::slotTimeOut);
}

PelkoConnector::~PelkoConnector()
{
    // Disconnecting first keeps the finished signal that abort() emits from reaching this object's
    // slots while it is being destroyed.
    for (QNetworkReply *reply : {m_postReply.data(), m_getReply.data()}) {
        if (reply) {
            reply->disconnect(this);
            reply->abort();
        }
    }
    endWait();
}

bool PelkoConnector::send(int requestType)
{
    // The override cursor is restored right after the wait, before any of the returns below.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Started before posting, so host lookup and connecting count against the time-out too.
    m_timer.start(timeoutSetting);

    m_server = PelkoSettings::instance()->server();
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_server);
    url.setPort(ServerPort);
    url.setPath(QLatin1Char('/') + requestTypeName(requestType));

    QNetworkRequest request(url);
    // Without a type the HTTP client would declare the body a web form.
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("text/xml; charset=UTF-8"));
    // A redirect is not followed, so the reply ends with the redirect answer itself.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);

    // Per-send state is reset so that one connector can send more than once.
    m_buffer.clear();
    m_finished = false;
    m_failed = false;
    m_timedOut = false;
    m_httpError = QNetworkReply::NoError;
    // Reported by hand, because the network manager emits no signal for host lookup.
    slotStateChanged(HostLookup);

    QNetworkReply *reply = m_http->post(request, m_request.toBytes());
    m_postReply = reply;
    connect(reply, &QNetworkReply::socketStartedConnecting, this,
            [this] { slotStateChanged(Connecting); });
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
        // Progress may first arrive with nothing sent yet; Sending is reported only once bytes
        // have gone out.
        if (sent > 0)
            slotStateChanged(Sending);
    });
    connect(reply, &QNetworkReply::requestSent, this, [this] { slotStateChanged(Reading); });
    connect(reply, &QNetworkReply::downloadProgress, this, &PelkoConnector::slotDataReadProgress);
    connect(reply, &QNetworkReply::finished, this, &PelkoConnector::slotRequestFinished);

    // Returns once m_finished is set or the progress dialog was cancelled.
    waitForFinished();
    m_timer.stop();
    QGuiApplication::restoreOverrideCursor();

    const QString errorText = httpErrorText();
    // A non-empty text means m_httpError was set, which happens only together with m_failed, so
    // this returns false.
    if (!errorText.isEmpty()) {
        InfoBox::critical(errorText);
        return !m_failed;
    }

    const QString serverError = m_response.errorMessage();
    // The version check runs only when the server reported an error or only an update is wanted.
    // For example, an error answer carrying version 2.1 while ClientVersion is 2.0 asks the
    // question. Button 0 (Ja) downloads and returns false; Nein falls through to show the server's
    // error.
    if (m_updateOnly || !serverError.isEmpty()) {
        const double version = m_response.clientVersion(TavrinMessage::PelkoVersion);
        if (m_updateOnly || version != TavrinMessage::ClientVersion) {
            const int answer =
                m_updateOnly
                    ? 0
                    : InfoBox::information(tr("Eine neuere Version von Tavrin pelko ist "
                                              "verfügbar. Soll das Update jetzt ausgeführt "
                                              "werden?"),
                                           tr("&Ja"), tr("&Nein"), QString(), 0, 1);
            if (answer == 0) {
                downloadUpdate(version);
                return false;
            }
        }
        // Reached also when the versions match or the user declined the update.
        InfoBox::critical(tr("Folgender Fehler wurde vom Server gemeldet") +
                          QStringLiteral(":<br>") + serverError);
        return false;
    }
    return !m_failed;
}

QString PelkoConnector::httpErrorText() const
{
    // Only these codes get a text of their own; any other error gets the generic one.
    switch (m_httpError) {
    case QNetworkReply::NoError:
        return QString();
    case QNetworkReply::HostNotFoundError:
        return tr("Der Server %1 konnte nicht gefunden werden.").arg(m_server);
    case QNetworkReply::ConnectionRefusedError:
        return tr("Verbindung zu %1 wurde abgelehnt").arg(m_server);
    case QNetworkReply::RemoteHostClosedError:
        return tr("Unerwarteter Kommunikationsabbruch");
    case QNetworkReply::ProtocolFailure:
        return tr("Fehlerhafte Antwort vom Server");
    case QNetworkReply::OperationCanceledError:
        return tr("Unerwarteter Abbruch");
    default:
        return tr("Unbekannter HTTP-Fehler");
    }
}

void PelkoConnector::waitForFinished()
{
    // Each nested wait registers its own loop, so endWait() can quit every level at once.
    QEventLoop loop;
    m_waitLoops.append(&loop);
    // Cancelling the dialog quits the loop, and the while condition then ends the wait.
    if (m_progressDialog)
        connect(m_progressDialog, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    while (!m_finished && !(m_progressDialog && m_progressDialog->wasCanceled())) {
        loop.exec();
        // Only endWait() and a cancelled download end this loop, except when the application
        // is quitting: then every exec() returns at once. Give the exchange up silently, so
        // the caller returns and the program can end instead of spinning here.
        if (!m_finished && !(m_progressDialog && m_progressDialog->wasCanceled()))
            giveUp();
    }
    m_waitLoops.removeOne(&loop);
}

void PelkoConnector::giveUp()
{
    // Setting m_timedOut first makes slotRequestFinished, which abort() triggers at once, count
    // the post as failed instead of reading its body.
    m_timedOut = true;
    m_failed = true;
    for (QNetworkReply *reply : {m_postReply.data(), m_getReply.data()}) {
        if (reply)
            reply->abort();
    }
    // Set here as well, for the case that no reply was running.
    m_finished = true;
}

void PelkoConnector::endWait()
{
    for (QEventLoop *loop : std::as_const(m_waitLoops))
        loop->quit();
}

void PelkoConnector::downloadUpdate(double version)
{
    // The installer download and hand-over belong to the program update.
    Q_UNUSED(version);
}

// The HTTP status is not examined: an answer with an error status still carries an
// envelope. Only failures to get an answer at all count.
bool PelkoConnector::isTransportError(const QNetworkReply *reply)
{
    // For these content and server errors, a valid status code means the server did answer. A 500
    // with its status is therefore not a transport error, and its body is read as an envelope.
    switch (reply->error()) {
    case QNetworkReply::NoError:
        return false;
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    default:
        return true;
    }
}

void PelkoConnector::slotRequestFinished()
{
    // sender() is null when the slot is called directly, and then nothing is done.
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    // Deferred, because the reply is still emitting finished.
    reply->deleteLater();

    if (reply == m_postReply) {
        m_postReply = nullptr;
        if (m_timedOut) {
            m_failed = true;
        } else if (isTransportError(reply)) {
            m_httpError = reply->error();
            m_failed = true;
        } else {
            // Read even for an error status; the envelope may hold the server's message.
            m_buffer = reply->readAll();
            m_response = TavrinMessage::fromBytes(m_buffer);
            m_failed = false;
        }
        slotStateChanged(Unconnected);
        m_finished = true;
        endWait();
    } else if (reply == m_getReply) {
        m_getReply = nullptr;
        m_finished = true;
        endWait();
    }
}

void PelkoConnector::slotStateChanged(int state)
{
    // Any other value, Unconnected included, reports that the connection ended.
    switch (state) {
    case HostLookup:
        emit stateChanged(tr("Server wird gesucht") + QStringLiteral("..."));
        break;
    case Connecting:
        emit stateChanged(tr("Verbindung wird hergestellt") + QStringLiteral("..."));
        break;
    case Sending:
        emit stateChanged(tr("Daten werden zum Server gesendet") + QStringLiteral("..."));
        break;
    case Reading:
        emit stateChanged(tr("Daten werden von Server empfangen") + QStringLiteral("..."));
        break;
    default:
        emit stateChanged(tr("Verbindung mit Server wurde beendet"));
        break;
    }
}

void PelkoConnector::slotDataReadProgress(qint64 done, qint64 total)
{
    // An unknown total (0 or negative) is skipped, which also rules out division by zero below.
    if (total <= 0)
        return;
    if (m_progressDialog) {
        // Clamped because the dialog takes int: a total of 3 GiB becomes INT_MAX.
        m_progressDialog->setMaximum(int(qMin<qint64>(total, INT_MAX)));
        m_progressDialog->setValue(int(qMin<qint64>(done, INT_MAX)));
        return;
    }
    // For example, 512 of 2048 bytes gives 512 * 100 / 2048 = 25%.
    emit stateChanged(tr("Daten werden von Server empfangen") + QStringLiteral(": ") +
                      QString::number(done * 100 / total) + QStringLiteral("%"));
}

void PelkoConnector::slotTimeOut()
{
    // A download shown in a progress dialog is never timed out, and a late time-out after the end
    // is ignored.
    if (m_progressDialog || m_finished)
        return;
    giveUp();
    // giveUp() only sets the flags; the waiting loop still has to be woken.
    endWait();
}
