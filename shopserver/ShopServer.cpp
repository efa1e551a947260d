#include "ShopServer.h"

#include "ShopDatabase.h"

#include <QDateTime>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {

const QByteArray ContentType = "text/xml; charset=UTF-8";
constexpr int MaxNameLength = 64;

// Request names are plain words; anything else is no request of this protocol.
bool isRequestName(const QString &name)
{
    if (name.size() > MaxNameLength)
        return false;
    for (QChar c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_') &&
            c != QLatin1Char('-'))
            return false;
    }
    return true;
}

// The request name from the request target: "/config", "config" (as older clients send
// it) or an absolute URL; query and fragment are ignored.
QString requestName(const QByteArray &target)
{
    QByteArray path = target;
    if (path.startsWith("http://") || path.startsWith("https://")) {
        path = QUrl::fromEncoded(target).path(QUrl::FullyEncoded).toLatin1();
    }
    const qsizetype end = path.indexOf('?') >= 0 ? path.indexOf('?') : path.indexOf('#');
    if (end >= 0)
        path.truncate(end);
    if (path.startsWith('/'))
        path.remove(0, 1);
    return QString::fromUtf8(QByteArray::fromPercentEncoding(path));
}

// Log fields must stay on one line and readable whatever the peer sent.
QString printable(const QString &text)
{
    QString result = text.left(MaxNameLength);
    for (QChar &c : result) {
        if (!c.isPrint())
            c = QLatin1Char('?');
    }
    return result;
}

} // namespace

ShopServer::ShopServer(ShopDatabase &database, const ShopServerOptions &options, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_options(options)
{
    m_limits.maxBodyBytes = options.maxBodyBytes;
    connect(&m_tcpServer, &QTcpServer::newConnection, this, &ShopServer::acceptConnections);

    registerHandler(QStringLiteral("config"), [this](const ShopRequest &) {
        return ShopAnswer{m_database.dealerConfig().toDocument(), QString()};
    });
    // The version check: the answer envelope names the current client version.
    registerHandler(QString(), [](const ShopRequest &) { return ShopAnswer(); });
}

ShopServer::~ShopServer() = default;

bool ShopServer::listen(QString *error)
{
    if (m_tcpServer.listen(m_options.address, m_options.port))
        return true;
    if (error)
        *error = tr("Der Server kann nicht auf %1:%2 hören: %3")
                     .arg(m_options.address.toString())
                     .arg(m_options.port)
                     .arg(m_tcpServer.errorString());
    return false;
}

void ShopServer::registerHandler(const QString &name, const Handler &handler)
{
    m_handlers.insert(name, handler);
}

void ShopServer::acceptConnections()
{
    while (QTcpSocket *socket = m_tcpServer.nextPendingConnection()) {
        auto *connection = new HttpConnection(socket, m_limits, this);
        connect(connection, &HttpConnection::requestReceived, this,
                [this, connection](const HttpRequest &request) { handle(connection, request); });
    }
}

void ShopServer::handle(HttpConnection *connection, const HttpRequest &request)
{
    QElapsedTimer timer;
    timer.start();
    const Outcome outcome = process(request);
    if (m_options.delayMs > 0) {
        // The connection is the timer's context: a peer that gives up cancels the answer.
        QTimer::singleShot(m_options.delayMs, connection, [this, connection, outcome, timer] {
            finish(connection, outcome, timer);
        });
        return;
    }
    finish(connection, outcome, timer);
}

ShopServer::Outcome ShopServer::process(const HttpRequest &request)
{
    Outcome outcome;
    outcome.name = QStringLiteral("-");
    outcome.kunde = QStringLiteral("-");
    outcome.answer.setPelkoVersion(m_options.clientVersion);
    auto fail = [&outcome](int status, const QString &message) {
        outcome.status = status;
        outcome.answer.setErrorMessage(message);
        return outcome;
    };

    const QString name = requestName(request.target);
    if (!request.target.isEmpty())
        outcome.name = printable(name);
    if (!request.isValid())
        return fail(request.problemStatus, request.problem);
    if (request.method != "POST")
        return fail(405, tr("Nur POST-Anfragen werden angenommen."));

    const TavrinMessage envelope = TavrinMessage::fromBytes(request.body);
    if (!envelope.hasRoot())
        return fail(400, tr("Die Anfrage ist kein gültiges Tavrin-Dokument."));
    bool numeric = false;
    const int kundennummer = envelope.username().toInt(&numeric);
    if (numeric)
        outcome.kunde = QString::number(kundennummer);

    const int handledStatus = m_options.forcedStatus ? m_options.forcedStatus : 200;
    if (!m_options.forcedError.isEmpty())
        return fail(handledStatus, m_options.forcedError);
    if (!numeric || !m_database.checkLogon(kundennummer, envelope.password()))
        return fail(403, tr("Anmeldung fehlgeschlagen: Kundennummer oder Passwort ist falsch."));

    if (!isRequestName(name))
        return fail(404, tr("Unbekannte Anfrage."));
    const auto handler = m_handlers.constFind(name);
    if (handler == m_handlers.cend())
        return fail(404, tr("Unbekannte Anfrage „%1“.").arg(name));

    const ShopAnswer answer = (*handler)(ShopRequest{kundennummer, envelope.content()});
    if (!answer.error.isEmpty())
        return fail(handledStatus, answer.error);
    if (!answer.content.isNull())
        outcome.answer.setContent(answer.content);
    outcome.status = handledStatus;
    return outcome;
}

void ShopServer::finish(HttpConnection *connection, const Outcome &outcome,
                        const QElapsedTimer &timer)
{
    connection->respond(outcome.status, outcome.answer.toBytes(), ContentType);

    const QString error = outcome.answer.errorMessage();
    const QString result =
        error.isEmpty() ? QStringLiteral("ok") : QStringLiteral("fehler \"%1\"").arg(error);
    const QString line = QStringLiteral("%1 kunde=%2 anfrage=\"%3\" ergebnis=%4 status=%5 "
                                        "dauer=%6ms")
                             .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs),
                                  outcome.kunde, outcome.name, result)
                             .arg(outcome.status)
                             .arg(timer.elapsed());
    qInfo().noquote() << line;
    emit requestLogged(line);
}
