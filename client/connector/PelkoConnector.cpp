/*
 * Runs one request and answer exchange with the server for the user interface: it blocks its
 * caller in nested event loops until a ServerExchange reports the end, then turns the outcome into
 * true or false plus message boxes. State at file scope, the time-out and an optional session
 * connection, is shared by every connector in the process. send() resets the outcome, starts the
 * exchange and waits; slotFinished stores the outcome and quits every wait loop through endWait.
 * send() then sorts the outcome and, for an update-only connector or a server error that announces
 * another client version, runs downloadUpdate. That method reuses the same wait with an
 * UpdateDownload and a progress dialog.
 */
#include "PelkoConnector.h"

#include "InfoBox.h"
#include "PelkoSettings.h"
#include "ServerExchange.h"
#include "UpdateConfiguration.h"
#include "UpdateDownload.h"
#include "UpdateHandOver.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProgressDialog>

#include <optional>

namespace {

// Applied to the exchange at the start of each send, so a change affects later sends, not one
// already waiting.
int timeoutSetting = PelkoConnector::DefaultTimeoutMs;
// While this is empty, each new connector reads the connection from the settings.
std::optional<ServerConnection> sessionConnection;

} // namespace

int PelkoConnector::timeoutMs()
{
    return timeoutSetting;
}

void PelkoConnector::setTimeoutMs(int milliseconds)
{
    timeoutSetting = milliseconds;
}

ServerConnection PelkoConnector::currentConnection()
{
    if (sessionConnection)
        return *sessionConnection;
    return PelkoSettings::instance()->connection();
}

void PelkoConnector::setCurrentConnection(const ServerConnection &connection)
{
    sessionConnection = connection;
}

void PelkoConnector::clearCurrentConnection()
{
    sessionConnection.reset();
}

// m_connection must be set before m_request and m_exchange use it. The header declares the members
// in that order, and this initialiser list depends on it.
PelkoConnector::PelkoConnector(const TavrinMessage &request, QObject *parent)
    : QObject(parent)
    , m_connection(currentConnection())
    , m_request(ServerExchange::completed(request, m_connection))
    , m_exchange(new ServerExchange(m_connection, this))
{
    connect(m_exchange, &ServerExchange::stateChanged, this, &PelkoConnector::slotStateChanged);
    connect(m_exchange, &ServerExchange::readProgress, this, &PelkoConnector::slotDataReadProgress);
    connect(m_exchange, &ServerExchange::finished, this, &PelkoConnector::slotFinished);
}

PelkoConnector::~PelkoConnector()
{
    // Aborting first and then quitting the wait loops lets a send still waiting on this connector
    // return.
    m_exchange->abort();
    endWait();
}

bool PelkoConnector::send(TavrinRequestType requestType)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Cleared so that an earlier outcome cannot be mistaken for this send's result.
    m_outcome = ExchangeOutcome();
    m_finished = false;
    m_exchange->setTimeoutMs(timeoutSetting);
    m_exchange->start(m_request, requestType);
    waitForFinished();
    QGuiApplication::restoreOverrideCursor();

    switch (m_outcome.kind) {
    case ExchangeOutcome::Kind::TimedOut:
        return false;
    case ExchangeOutcome::Kind::TransportFailure:
        // The box is skipped only when the caller has said it will tell the user itself and the
        // request may have reached the server.
        if (!(m_unansweredOrderToldByCaller && requestMayHaveArrived()))
            InfoBox::critical(failureText(requestType));
        return false;
    case ExchangeOutcome::Kind::Answer:
    case ExchangeOutcome::Kind::ServerError:
        break;
    }

    // An update-only connector goes straight to the download without asking (answer 0). A server
    // error without another announced version skips the question and only shows the server's
    // message.
    if (m_updateOnly || m_outcome.kind == ExchangeOutcome::Kind::ServerError) {
        const double version = m_outcome.announcedClientVersion;
        if (m_updateOnly || m_outcome.otherClientVersionAnnounced()) {
            const int answer =
                m_updateOnly
                    ? 0
                    : InfoBox::information(tr("Eine neuere Version von Tavrin pelko ist "
                                              "verfügbar. Soll das Update jetzt ausgeführt "
                                              "werden?"),
                                           tr("&Ja"), tr("&Nein"), QString(), 0, 1);
            // A server that names an update does not necessarily have it ready: when the
            // update does not take over, the user still learns why the request failed.
            if (answer == 0) {
                const bool handedOver = downloadUpdate(version);
                // A quitting application ended the download's wait: nothing more to show.
                const bool quitting = m_outcome.kind == ExchangeOutcome::Kind::TimedOut;
                if (handedOver || m_updateOnly || quitting)
                    return false;
            }
        }
        // Reached for a server error when no other version was announced, the user declined, or
        // the download did not hand over.
        InfoBox::critical(
            tr("Folgender Fehler wurde vom Server gemeldet:<br>%1").arg(m_outcome.serverError));
        return false;
    }
    return true;
}

bool PelkoConnector::requestMayHaveArrived() const
{
    // An answer or a server error gives false, and so does a failure before the request went out.
    return m_outcome.requestSent && (m_outcome.kind == ExchangeOutcome::Kind::TransportFailure ||
                                     m_outcome.kind == ExchangeOutcome::Kind::TimedOut);
}

QString PelkoConnector::httpErrorText() const
{
    if (m_outcome.kind != ExchangeOutcome::Kind::TransportFailure)
        return QString();
    return transportErrorText(m_outcome.transportError, m_connection.server);
}

QString PelkoConnector::transportErrorText(TransportError error, const QString &server) const
{
    switch (error) {
    case TransportError::None:
        return QString();
    case TransportError::HostNotFound:
        return tr("Der Server %1 konnte nicht gefunden werden.").arg(server);
    case TransportError::ConnectionRefused:
        return tr("Verbindung zu %1 wurde abgelehnt").arg(server);
    case TransportError::ConnectionClosed:
        return tr("Unerwarteter Kommunikationsabbruch");
    case TransportError::InvalidResponse:
        return tr("Fehlerhafte Antwort vom Server");
    case TransportError::WrongContentLength:
        return tr("Falsche Sendelänge");
    case TransportError::Aborted:
        return tr("Unerwarteter Abbruch");
    case TransportError::AnswerTooLarge:
        return tr("Die Antwort des Servers ist zu groß und wurde nicht angenommen.");
    case TransportError::ProxyAuthenticationRequired:
    case TransportError::AuthenticationRequired:
    // These and any unnamed error get the generic text after the switch.
    case TransportError::Unknown:
        break;
    }
    return tr("Unbekannter HTTP-Fehler");
}

QString PelkoConnector::failureText(TavrinRequestType requestType) const
{
    const QString text = httpErrorText();
    // Example: an order request that went out and then failed with ConnectionClosed shows
    // "Unerwarteter Kommunikationsabbruch" followed by the advice to check for the order before
    // sending again. A query, or a failure before sending, gets the plain text.
    const bool placesAnOrder = requestType == TavrinRequestType::Bestellungsauftrag ||
                               requestType == TavrinRequestType::Angebotsauftrag;
    if (!placesAnOrder || !m_outcome.requestSent)
        return text;
    return tr("%1<br><br>Der Auftrag kann den Server trotzdem erreicht haben. Bitte sehen Sie "
              "im Wartezustand nach, ob er angekommen ist, bevor Sie ihn noch einmal senden.")
        .arg(text);
}

void PelkoConnector::waitForFinished()
{
    QEventLoop loop;
    // Registered so that endWait can quit this loop. Waits can nest, the innermost last.
    m_waitLoops.append(&loop);
    if (m_progressDialog)
        connect(m_progressDialog, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    while (!m_finished && !(m_progressDialog && m_progressDialog->wasCanceled())) {
        loop.exec();
        // Only the end of the exchange and a cancelled download end this loop, except when
        // the application is quitting: then every exec() returns at once. Give the exchange
        // up silently, so the caller returns and the program can end instead of spinning.
        if (!m_finished && !(m_progressDialog && m_progressDialog->wasCanceled())) {
            // The outcome becomes a silent time-out, so send() shows nothing, and after a download
            // it counts as quitting.
            m_outcome = ExchangeOutcome();
            m_outcome.kind = ExchangeOutcome::Kind::TimedOut;
            m_outcome.requestSent = m_exchange->requestSent();
            m_exchange->abort();
            m_finished = true;
        }
    }
    m_waitLoops.removeOne(&loop);
}

void PelkoConnector::endWait()
{
    // Quits every registered loop, inner and outer. Each loop then checks its own end condition
    // again.
    for (QEventLoop *loop : std::as_const(m_waitLoops))
        loop->quit();
}

bool PelkoConnector::downloadUpdate(double version)
{
    // Stops the failed exchange, so it sends no more signals during the download.
    m_exchange->abort();

    UpdateDownload download;
    // The download reuses the exchange's slots, so its status texts and progress arrive the same
    // way. Its end sets m_finished and releases the wait.
    connect(&download, &UpdateDownload::stateChanged, this, &PelkoConnector::slotStateChanged);
    connect(&download, &UpdateDownload::readProgress, this, &PelkoConnector::slotDataReadProgress);
    connect(&download, &UpdateDownload::finished, this, [this] {
        m_finished = true;
        endWait();
    });

    // Not modal, like every wait of the connector: callers disable what must not be used
    // meanwhile ("&Update..." the whole window).
    m_progressDialog = new QProgressDialog(tr("Das Update wird heruntergeladen und installiert..."),
                                           tr("&Abbrechen"), 0, 0, QApplication::activeWindow());
    m_progressDialog->setObjectName(QStringLiteral("Progress_update"));
    m_progressDialog->setWindowTitle(tr("Download"));
    // Without auto-close and auto-reset, reaching the maximum neither hides nor resets the dialog;
    // it is closed only through closeDialog.
    m_progressDialog->setAutoClose(false);
    m_progressDialog->setAutoReset(false);
    // Deleting clears the QPointer. slotDataReadProgress then falls back to status texts, and
    // waitForFinished no longer checks for a cancel.
    const auto closeDialog = [this] { delete m_progressDialog.data(); };

    m_finished = false;
    if (!download.start(version, m_connection.proxy)) {
        m_finished = true;
        closeDialog();
        InfoBox::critical(tr("Im temporären Verzeichnis kann nicht geschrieben werden."));
        return false;
    }
    m_progressDialog->show();
    waitForFinished();

    // Only a cancel leaves m_finished false here, because an early end during quitting sets it to
    // true.
    if (!m_finished) {
        // Cancelled by the user: nothing is shown, and nothing of the download remains.
        download.cancel();
        m_finished = true;
        closeDialog();
        emit stateChanged(tr("Verbindung mit Server wurde beendet"));
        return false;
    }
    closeDialog();

    // Only a complete download goes on to the hand-over. The other results end here, with a
    // message only for a transport failure or a file that is too small.
    switch (download.result()) {
    case UpdateDownload::Result::Complete:
        break;
    case UpdateDownload::Result::TransportFailure:
        // The error names the update server, which is the one that failed.
        InfoBox::critical(
            transportErrorText(download.transportError(), UpdateConfiguration::host()));
        return false;
    case UpdateDownload::Result::TooSmall:
        InfoBox::critical(tr("Das Update konnte auf dem Server nicht gefunden werden."));
        return false;
    case UpdateDownload::Result::NotStarted:
    case UpdateDownload::Result::Running:
    case UpdateDownload::Result::Cancelled:
        return false;
    }

    if (!UpdateHandOver::start(download.filePath())) {
        InfoBox::critical(tr("Das Update kann nicht ausgeführt werden."));
        return false;
    }
    // The installer is kept only once the hand-over has started.
    download.keepInstaller();
    UpdateConfiguration::quitApplication();
    return true;
}

void PelkoConnector::slotFinished(const ExchangeOutcome &outcome)
{
    m_outcome = outcome;
    m_finished = true;
    endWait();
}

void PelkoConnector::slotStateChanged(TransportState state)
{
    switch (state) {
    case TransportState::HostLookup:
        emit stateChanged(tr("Server wird gesucht..."));
        break;
    case TransportState::Connecting:
        emit stateChanged(tr("Verbindung wird hergestellt..."));
        break;
    case TransportState::Sending:
        emit stateChanged(tr("Daten werden zum Server gesendet..."));
        break;
    case TransportState::Reading:
        emit stateChanged(tr("Daten werden von Server empfangen..."));
        break;
    case TransportState::Unconnected:
        emit stateChanged(tr("Verbindung mit Server wurde beendet"));
        break;
    }
}

void PelkoConnector::slotDataReadProgress(qint64 done, qint64 total)
{
    // A size of zero or less (unknown) leaves the display unchanged.
    if (total <= 0)
        return;
    if (m_progressDialog) {
        // QProgressDialog takes int, so sizes above INT_MAX are clamped.
        m_progressDialog->setMaximum(int(qMin<qint64>(total, INT_MAX)));
        m_progressDialog->setValue(int(qMin<qint64>(done, INT_MAX)));
        return;
    }
    // Example: 512 of 2048 bytes gives 25%. The integer division truncates, so 2047 of 2048 shows
    // 99%.
    emit stateChanged(tr("Daten werden von Server empfangen: %1%").arg(done * 100 / total));
}
