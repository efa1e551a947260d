/*
 * Runs one request to the shop server without any user interface. start() turns the connection and
 * an already completed envelope into a POST for HttpTransport and arms a single-shot timer. The
 * outcome comes from slotTransportFinished, which parses the answer, or from slotTimeOut if the
 * timer fires while the transport still runs. Both paths read m_requestSent, which the transport's
 * state reports set, so a caller can tell whether the server may already hold the request.
 */
#include "ServerExchange.h"

ServerExchange::ServerExchange(const ServerConnection &connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(DefaultTimeoutMs);
    connect(&m_timer, &QTimer::timeout, this, &ServerExchange::slotTimeOut);
    // Reaching Sending or Reading means request bytes may already be on the wire; the flag stays
    // set even if the exchange fails later.
    connect(&m_transport, &HttpTransport::stateChanged, this, [this](TransportState state) {
        if (state == TransportState::Sending || state == TransportState::Reading)
            m_requestSent = true;
        emit stateChanged(state);
    });
    connect(&m_transport, &HttpTransport::readProgress, this, &ServerExchange::readProgress);
    connect(&m_transport, &HttpTransport::finished, this, &ServerExchange::slotTransportFinished);
}

TavrinMessage ServerExchange::completed(const TavrinMessage &request,
                                        const ServerConnection &connection)
{
    TavrinMessage message = request;
    message.setClient(TavrinClientType::Pelko);
    message.setUsername(QString::number(connection.kundennummer));
    message.setPassword(connection.passwort);
    return message;
}

void ServerExchange::start(const TavrinMessage &request, TavrinRequestType type)
{
    TransportRequest http;
    http.host = m_connection.server;
    http.port = ServerPort;
    http.target = requestTypeName(type).toUtf8();
    http.method = TransportMethod::Post;
    http.body = request.toBytes();
    http.proxy = m_connection.proxy;
    // Queries may share a kept connection; orders and record actions get one of their own,
    // so that no connection kept idle meanwhile can fail under them.
    http.keepConnection =
        type == TavrinRequestType::Config || type == TavrinRequestType::Artikelanfrage ||
        type == TavrinRequestType::Auftragsanfrage || type == TavrinRequestType::UpdateCheck;
    // The flag is reset so that states from an earlier exchange do not count. The timer starts
    // before the transport, so host lookup and connecting fall within the time-out too.
    m_requestSent = false;
    m_timer.start();
    m_transport.start(http);
}

void ServerExchange::abort()
{
    // The timer is stopped first so that it cannot produce a TimedOut outcome for an exchange that
    // was ended on purpose.
    m_timer.stop();
    m_transport.abort();
}

bool ServerExchange::isRunning() const
{
    return m_transport.isRunning();
}

void ServerExchange::slotTimeOut()
{
    // If the transport is no longer running, the timer has nothing to end, and no outcome is
    // emitted from here.
    if (!m_transport.isRunning())
        return;
    m_transport.abort();
    ExchangeOutcome outcome;
    outcome.kind = ExchangeOutcome::Kind::TimedOut;
    outcome.requestSent = m_requestSent;
    emit stateChanged(TransportState::Unconnected);
    emit finished(outcome);
}

void ServerExchange::slotTransportFinished(const TransportResult &result)
{
    m_timer.stop();
    ExchangeOutcome outcome;
    outcome.transportError = result.error;
    // Either source is enough: the transport's own flag, or a Sending/Reading state seen earlier.
    outcome.requestSent = result.requestSent || m_requestSent;
    outcome.httpStatus = result.httpStatus;
    if (result.error != TransportError::None) {
        if (!result.detail.isEmpty())
            qDebug("Request to the shop server failed: %s", qPrintable(result.detail));
        outcome.kind = ExchangeOutcome::Kind::TransportFailure;
        emit finished(outcome);
        return;
    }
    // The HTTP status is passed on but not judged here. The kind depends only on whether the
    // parsed envelope carries a non-empty error message. A missing or non-numeric pelkoversion
    // gives 0.0.
    outcome.response = TavrinMessage::fromBytes(result.body);
    outcome.serverError = outcome.response.errorMessage();
    outcome.announcedClientVersion = outcome.response.clientVersion(TavrinMessage::PelkoVersion);
    outcome.kind = outcome.serverError.isEmpty() ? ExchangeOutcome::Kind::Answer
                                                 : ExchangeOutcome::Kind::ServerError;
    emit finished(outcome);
}
