#include "ShopServer.h"

#include "AntwortUmschlag.h"
#include "ShopDatabase.h"
#include "StatementCache.h"
#include "TavrinMessage.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

const QByteArray ContentType = "text/xml; charset=UTF-8";
constexpr int MaxNameLength = 64;
// How long accepting pauses when the process has no descriptors left.
constexpr int AcceptPauseMs = 250;
// A refused connection whose peer does not take the busy answer is dropped after this.
constexpr int RefusedLingerMs = 1000;
// Refused connections still sending their busy answer; beyond them, new ones are closed at
// once, so that a flood cannot use up the descriptors.
constexpr int MaxRefusedConnections = 128;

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

// The time of a log line, to the millisecond. Working out the local time reads the time
// zone each time; the text of the current second is kept and the milliseconds added.
QString logTime()
{
    thread_local qint64 second = -1;
    thread_local QString text;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now / 1000 != second) {
        second = now / 1000;
        text = QDateTime::fromSecsSinceEpoch(second).toString(Qt::ISODate);
    }
    return text + QLatin1Char('.') + QStringLiteral("%1").arg(now % 1000, 3, 10, QLatin1Char('0'));
}

QString targetRefusedMessage()
{
    return ShopServer::tr("Die Zielkundennummer oder ihr Passwort ist falsch.");
}

QString lockedMessage()
{
    return ShopServer::tr("Ihr Kundenzugang ist gesperrt. Bitte wenden Sie sich an Ihren "
                          "Händler.");
}

} // namespace

// One request on its way through the threads. Only one thread works on it at a time.
struct ShopServer::Job
{
    // Touched on the network thread only.
    QPointer<HttpConnection> connection;
    QString peer;
    HttpRequest request;
    QElapsedTimer timer;

    int status = 200;
    QString name = QStringLiteral("-");
    QString kunde = QStringLiteral("-");
    // The error message of the answer; none unless hasErrorMessage.
    QString errorMessage;
    bool hasErrorMessage = false;
    // The answer envelope as sent, and its error message for the log.
    QByteArray answerBytes;
    QString error;
    bool done = false;

    // A log-on that needs its password checked.
    int kundennummer = -1;
    QString password;
    QString storedHash;
    bool logonPending = false;
    bool gesperrt = false;
    // The second log-on a request names (a move's target customer) when it needs a check.
    int targetKunde = -1;
    QString targetPassword;
    QString targetHash;
    bool targetPending = false;
    bool targetGesperrt = false;
    QDomDocument content;

    void fail(int failStatus, const QString &message)
    {
        status = failStatus;
        errorMessage = message.isNull() ? QStringLiteral("") : message;
        hasErrorMessage = true;
        done = true;
    }

    // The envelope of the answer with the content value, escaped for its attribute.
    void writeAnswer(const QString &pelkoVersion, QStringView escapedContent = {})
    {
        answerBytes = AntwortUmschlag::schreiben(
            pelkoVersion, hasErrorMessage ? errorMessage : QString(), escapedContent);
        error = errorMessage.trimmed();
    }
};

// What one worker thread keeps: its database connection and the handlers made around it.
// Deleted when the thread ends, on that thread.
struct ShopServer::WorkerState
{
    QString connectionName;
    QSqlDatabase connection;
    // The statements of the log-on check.
    std::unique_ptr<StatementCache> statements;
    QHash<QString, Handler> handlers;

    ~WorkerState()
    {
        // The handlers' statements go before their connection.
        handlers.clear();
        statements.reset();
        connection = QSqlDatabase();
        ShopDatabase::closeConnection(connectionName);
    }
};

ShopServer::ShopServer(ShopDatabase &database, const ShopServerOptions &options, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_options(options)
{
    m_limits.parser.maxBodyBytes = options.maxBodyBytes;
    m_limits.idleTimeoutMs = options.idleTimeoutMs;
    m_limits.headTimeoutMs = options.headTimeoutMs;
    m_limits.bodyTimeoutMs = options.bodyTimeoutMs;
    m_limits.writeTimeoutMs = options.writeTimeoutMs;
    m_workers.setMaxThreadCount(std::max(1, options.workerThreads));
    // One thread: however many log-ons are guessed at once, they take one core at most.
    m_passwordChecks.setMaxThreadCount(1);
    connect(&m_tcpServer, &QTcpServer::newConnection, this, &ShopServer::acceptConnections);
    connect(&m_tcpServer, &QTcpServer::acceptError, this, &ShopServer::acceptFailed);

    TavrinMessage busy(TavrinMessage::Response);
    busy.setPelkoVersion(m_options.clientVersion);
    busy.setErrorMessage(tr("Der Server ist ausgelastet. Bitte versuchen Sie es gleich noch "
                            "einmal."));
    const QByteArray busyBody = busy.toBytes();
    m_busyAnswer = "HTTP/1.1 503 " + HttpConnection::reasonPhrase(503) +
                   "\r\nContent-Type: " + ContentType +
                   "\r\nContent-Length: " + QByteArray::number(busyBody.size()) +
                   "\r\nConnection: close\r\n\r\n" + busyBody;

    ShopDatabase *db = &m_database;
    registerHandler(QStringLiteral("config"), [db](const QSqlDatabase &connection) {
        return Handler([db, connection](const ShopRequest &) {
            return ShopAnswer{db->dealerConfig(connection).toDocument(), QString()};
        });
    });
    // The version check: the answer envelope names the current client version.
    registerHandler(QString(), Handler([](const ShopRequest &) { return ShopAnswer(); }));
}

ShopServer::~ShopServer()
{
    m_tcpServer.close();
    m_workers.clear();
    m_passwordChecks.clear();
    m_workers.waitForDone();
    m_passwordChecks.waitForDone();
}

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

void ShopServer::registerHandler(const QString &name, const HandlerFactory &factory)
{
    m_factories.insert(name, factory);
}

void ShopServer::registerHandler(const QString &name, const Handler &handler)
{
    m_factories.insert(name, [handler](const QSqlDatabase &) { return handler; });
}

void ShopServer::registerTargetLogon(const QString &name, const TargetLogon &target)
{
    m_targetLogons.insert(name, target);
}

void ShopServer::setLogonThrottle(const LogonThrottle::Settings &settings)
{
    m_throttle = LogonThrottle(settings);
}

void ShopServer::acceptConnections()
{
    while (QTcpSocket *socket = m_tcpServer.nextPendingConnection()) {
        m_acceptFailing = false;
        if (m_openConnections >= m_options.maxConnections) {
            refuse(socket);
            continue;
        }
        auto *connection = new HttpConnection(socket, m_limits, this);
        ++m_openConnections;
        connect(connection, &QObject::destroyed, this, [this] { --m_openConnections; });
        connect(connection, &HttpConnection::requestReceived, this,
                [this, connection](const HttpRequest &request) { handle(connection, request); });
    }
}

// Beyond the cap a connection gets the short "busy" answer without being read.
void ShopServer::refuse(QTcpSocket *socket)
{
    socket->setParent(this);
    if (m_refusedConnections >= MaxRefusedConnections) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++m_refusedConnections;
    connect(socket, &QObject::destroyed, this, [this] { --m_refusedConnections; });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(RefusedLingerMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->write(m_busyAnswer);
    socket->disconnectFromHost();
}

// Accepting fails when the process runs out of descriptors. The listening socket stays
// readable meanwhile, so accepting pauses for a moment instead of trying again at once.
void ShopServer::acceptFailed(QAbstractSocket::SocketError error)
{
    m_tcpServer.pauseAccepting();
    // Reported once until a connection is accepted again.
    if (!m_acceptFailing) {
        qWarning().noquote()
            << tr("Verbindungen können gerade nicht angenommen werden (%1).").arg(int(error));
    }
    m_acceptFailing = true;
    QTimer::singleShot(AcceptPauseMs, this, [this] { m_tcpServer.resumeAccepting(); });
}

void ShopServer::handle(HttpConnection *connection, const HttpRequest &request)
{
    auto job = std::make_shared<Job>();
    job->timer.start();
    job->connection = connection;
    job->peer = connection->peerAddress();
    job->request = request;
    if (!request.target.isEmpty())
        job->name = printable(requestName(request.target));

    // What needs no work is answered here.
    if (!request.isValid())
        job->fail(request.problemStatus, request.problem);
    else if (request.method != "POST")
        job->fail(405, tr("Nur POST-Anfragen werden angenommen."));
    if (job->done) {
        job->writeAnswer(m_options.clientVersion);
        finish(job);
        return;
    }

    m_workers.start([this, job] {
        examine(*job);
        if (job->done)
            answer(*job);
        QMetaObject::invokeMethod(
            this,
            [this, job] {
                if (job->done)
                    finish(job);
                else
                    checkPassword(job);
            },
            Qt::QueuedConnection);
    });
}

void ShopServer::examine(Job &job)
{
    const TavrinMessage envelope = TavrinMessage::fromBytes(job.request.body);
    job.request.body.clear();
    if (!envelope.hasRoot())
        return job.fail(400, tr("Die Anfrage ist kein gültiges Tavrin-Dokument."));
    bool numeric = false;
    const int kundennummer = envelope.username().toInt(&numeric);
    if (numeric)
        job.kunde = QString::number(kundennummer);

    const int handledStatus = m_options.forcedStatus ? m_options.forcedStatus : 200;
    if (!m_options.forcedError.isEmpty())
        return job.fail(handledStatus, m_options.forcedError);
    if (!numeric)
        return job.fail(403, tr("Anmeldung fehlgeschlagen: Kundennummer oder Passwort ist "
                                "falsch."));
    job.kundennummer = kundennummer;
    job.content = envelope.content();
    const auto target = m_targetLogons.constFind(requestName(job.request.target));
    if (target != m_targetLogons.cend()) {
        int targetKunde = -1;
        QString targetPassword;
        if ((*target)(job.content, &targetKunde, &targetPassword)) {
            const ShopDatabase::Zugang ziel =
                m_database.zugang(*workerState().statements, targetKunde);
            job.targetKunde = targetKunde;
            job.targetGesperrt = ziel.gesperrt;
            if (!m_database.isVerified(targetKunde, targetPassword, ziel.passwortHash)) {
                job.targetPending = true;
                job.targetPassword = targetPassword;
                job.targetHash = ziel.passwortHash;
            }
        }
    }
    const ShopDatabase::Zugang zugang = m_database.zugang(*workerState().statements, kundennummer);
    job.gesperrt = zugang.gesperrt;
    if (!m_database.isVerified(kundennummer, envelope.password(), zugang.passwortHash)) {
        job.logonPending = true;
        job.password = envelope.password();
        job.storedHash = zugang.passwortHash;
        return;
    }
    if (job.gesperrt)
        return job.fail(403, lockedMessage());
    if (job.targetPending)
        return;
    if (job.targetGesperrt)
        return job.fail(m_options.forcedStatus ? m_options.forcedStatus : 200,
                        targetRefusedMessage());
    // Answered by answer() on this thread.
    job.done = true;
}

void ShopServer::checkPassword(const std::shared_ptr<Job> &job)
{
    const auto start = [this, job] {
        if (job->connection.isNull())
            return;
        m_passwordChecks.start([this, job] {
            // The requester's own log-on first, then the target's.
            const bool valid =
                job->logonPending
                    ? m_database.verifyPassword(job->kundennummer, job->password, job->storedHash)
                    : m_database.verifyPassword(job->targetKunde, job->targetPassword,
                                                job->targetHash);
            QMetaObject::invokeMethod(
                this, [this, job, valid] { passwordChecked(job, valid); }, Qt::QueuedConnection);
        });
    };
    const int delay =
        m_throttle.delayMs(job->logonPending ? job->kundennummer : job->targetKunde, job->peer);
    if (delay > 0)
        QTimer::singleShot(delay, this, start);
    else
        start();
}

void ShopServer::passwordChecked(const std::shared_ptr<Job> &job, bool valid)
{
    const bool ownLogon = job->logonPending;
    if (ownLogon) {
        job->logonPending = false;
        job->password.clear();
        job->storedHash.clear();
    } else {
        job->targetPending = false;
        job->targetPassword.clear();
        job->targetHash.clear();
    }
    if (!valid) {
        job->targetPassword.clear();
        job->content = QDomDocument();
        if (ownLogon) {
            m_throttle.recordFailure(job->kundennummer, job->peer);
            job->fail(403, tr("Anmeldung fehlgeschlagen: Kundennummer oder Passwort ist falsch."));
        } else {
            m_throttle.recordFailure(job->targetKunde, job->peer);
            job->fail(m_options.forcedStatus ? m_options.forcedStatus : 200,
                      targetRefusedMessage());
        }
        job->writeAnswer(m_options.clientVersion);
        finish(job);
        return;
    }
    if (job->connection.isNull())
        return;
    // Only a customer who knows the password learns that the account is locked.
    if (ownLogon && job->gesperrt) {
        job->fail(403, lockedMessage());
        job->writeAnswer(m_options.clientVersion);
        finish(job);
        return;
    }
    if (job->targetPending) {
        checkPassword(job);
        return;
    }
    // A locked target customer is refused like a wrong password.
    if (job->targetGesperrt) {
        job->fail(m_options.forcedStatus ? m_options.forcedStatus : 200, targetRefusedMessage());
        job->writeAnswer(m_options.clientVersion);
        finish(job);
        return;
    }
    job->done = true;
    m_workers.start([this, job] {
        answer(*job);
        QMetaObject::invokeMethod(
            this, [this, job] { finish(job); }, Qt::QueuedConnection);
    });
}

ShopServer::WorkerState &ShopServer::workerState()
{
    if (!m_workerStates.hasLocalData()) {
        static QAtomicInt counter;
        auto *state = new WorkerState;
        state->connectionName =
            QStringLiteral("shopserver-worker-%1").arg(counter.fetchAndAddRelaxed(1));
        state->connection = m_database.openConnection(state->connectionName);
        state->statements = std::make_unique<StatementCache>(state->connection);
        m_workerStates.setLocalData(state);
    }
    return *m_workerStates.localData();
}

void ShopServer::answer(Job &job)
{
    // Errors found while examining the request are already in the job.
    if (job.errorMessage.trimmed().isEmpty() && job.kundennummer >= 0) {
        const QString name = requestName(job.request.target);
        const int handledStatus = m_options.forcedStatus ? m_options.forcedStatus : 200;
        const auto factory = m_factories.constFind(name);
        if (!isRequestName(name)) {
            job.fail(404, tr("Unbekannte Anfrage."));
        } else if (factory == m_factories.cend()) {
            job.fail(404, tr("Unbekannte Anfrage „%1“.").arg(name));
        } else {
            WorkerState &state = workerState();
            auto handler = state.handlers.find(name);
            if (handler == state.handlers.end())
                handler = state.handlers.insert(name, (*factory)(state.connection));
            const ShopAnswer answer = (*handler)(ShopRequest{job.kundennummer, job.content});
            job.content = QDomDocument();
            job.status = handledStatus;
            if (!answer.error.isEmpty()) {
                job.errorMessage = answer.error;
                job.hasErrorMessage = true;
            } else if (!answer.contentValue.isNull()) {
                job.writeAnswer(m_options.clientVersion, answer.contentValue);
                return;
            } else if (!answer.content.isNull()) {
                job.writeAnswer(m_options.clientVersion,
                                AntwortUmschlag::dokumentWert(answer.content));
                return;
            }
        }
    }
    job.content = QDomDocument();
    job.writeAnswer(m_options.clientVersion);
}

void ShopServer::finish(const std::shared_ptr<Job> &job)
{
    if (job->connection.isNull())
        return;
    if (m_options.delayMs > 0) {
        // The connection is the timer's context: a peer that gives up cancels the answer.
        QTimer::singleShot(m_options.delayMs, job->connection.data(), [this, job] { send(job); });
        return;
    }
    send(job);
}

void ShopServer::send(const std::shared_ptr<Job> &job)
{
    job->connection->respond(job->status, job->answerBytes, ContentType);
    job->answerBytes.clear();

    const QString result = job->error.isEmpty() ? QStringLiteral("ok")
                                                : QStringLiteral("fehler \"%1\"").arg(job->error);
    const QString line = QStringLiteral("%1 kunde=%2 anfrage=\"%3\" ergebnis=%4 status=%5 "
                                        "dauer=%6ms")
                             .arg(logTime(), job->kunde, job->name, result)
                             .arg(job->status)
                             .arg(job->timer.elapsed());
    qInfo().noquote() << line;
    emit requestLogged(line);
}
