#include "PelkoVersion.h"
#pragma once

#include <QHostAddress>
#include <QString>

class QCommandLineParser;

// How the reference shop server runs: where it listens, where its database lives, and the
// switches that let a test provoke particular answers.
class ShopServerOptions
{
public:
    static constexpr quint16 DefaultPort = 8228;
    static constexpr qint64 DefaultMaxBodyBytes = 4 * 1024 * 1024;
    static constexpr int DefaultMaxConnections = 256;
    static constexpr int DefaultIdleTimeoutMs = 30000;
    static constexpr int DefaultHeadTimeoutMs = 10000;
    static constexpr int DefaultBodyTimeoutMs = 60000;
    static constexpr int DefaultWriteTimeoutMs = 60000;
    static constexpr int DefaultWorkerThreads = 4;
    static constexpr quint16 DefaultDownloadPort = 8080;

    QHostAddress address = QHostAddress(QHostAddress::LocalHost);
    quint16 port = DefaultPort;
    // The SQLite file; created with demo data when it does not exist yet.
    QString databasePath;
    bool demoData = true;
    // The current client version announced in "pelkoversion" of every answer.
    QString clientVersion = QLatin1String(PelkoVersion::Text);
    // Every answer is held back this long (without blocking other connections).
    int delayMs = 0;
    // When set, every request is answered with this error message.
    QString forcedError;
    // When set (not 0), the HTTP status of every answer that reaches a request handler.
    int forcedStatus = 0;
    // Larger request bodies are refused without being read.
    qint64 maxBodyBytes = DefaultMaxBodyBytes;
    // Open connections; beyond them a new connection gets a short "busy" answer and is closed.
    int maxConnections = DefaultMaxConnections;
    // Deadlines of a connection: waiting for a request, its head (from its first byte), its
    // body (from the end of the head), and sending an answer without any progress.
    int idleTimeoutMs = DefaultIdleTimeoutMs;
    int headTimeoutMs = DefaultHeadTimeoutMs;
    int bodyTimeoutMs = DefaultBodyTimeoutMs;
    int writeTimeoutMs = DefaultWriteTimeoutMs;
    // Worker threads that handle requests, each with its own database connection.
    int workerThreads = DefaultWorkerThreads;
    // When set, the client's installers are served from this folder as "/download/<file>"
    // on downloadPort of the same address.
    QString downloadFolder;
    quint16 downloadPort = DefaultDownloadPort;

    // The database file used when none is given: shop.sqlite in the user's data folder.
    static QString defaultDatabasePath();

    // Declares the command-line options on the parser.
    static void addOptions(QCommandLineParser &parser);
    // Reads the options from a parser that has processed the command line. Returns false
    // and a German message in error for an unusable value.
    bool read(const QCommandLineParser &parser, QString *error);
};
