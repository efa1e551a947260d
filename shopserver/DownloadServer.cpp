/*
 * Answers single HTTP GET requests for files in one folder. accept registers each new socket with
 * an empty buffer in m_buffers. read appends incoming bytes until the blank line that ends the
 * head, then drops the buffer and stops listening for more data. It checks only the request line,
 * maps the target to a file through fileFor and lets answer write one complete response before
 * closing. Header fields other than the request line are never looked at.
 */
#include "DownloadServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>

#include <cstdio>

namespace {

// A head still unfinished after more than 16 KiB is answered with 431.
constexpr qsizetype MaxHeadBytes = 16 * 1024;

bool isPlainFileName(const QByteArray &name)
{
    // "." and ".." consist only of allowed characters, so they are refused explicitly.
    if (name.isEmpty() || name == "." || name == "..")
        return false;
    for (const char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!allowed)
            return false;
    }
    return true;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Error";
    }
}

// The request target as one printable log word.
QByteArray logged(const QByteArray &target)
{
    // Percent-encodes everything except letters, digits and "/.-_~", so spaces or line breaks in a
    // target cannot split a log line.
    return target.left(200).toPercentEncoding("/.-_~");
}

} // namespace

DownloadServer::DownloadServer(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
{
    connect(&m_server, &QTcpServer::newConnection, this, &DownloadServer::accept);
}

bool DownloadServer::listen(const QHostAddress &address, quint16 port, QString *error)
{
    if (m_server.listen(address, port))
        return true;
    if (error)
        *error = QCoreApplication::translate("DownloadServer",
                                             "Der Download-Port %1:%2 kann nicht geöffnet "
                                             "werden: %3")
                     .arg(address.toString())
                     .arg(port)
                     .arg(m_server.errorString());
    return false;
}

QString DownloadServer::fileFor(const QString &folder, const QByteArray &target)
{
    static const QByteArray prefix = "/download/";
    if (!target.startsWith(prefix))
        return QString();
    const QByteArray name = target.mid(prefix.size());
    if (!isPlainFileName(name))
        return QString();

    const QString root = QFileInfo(folder).canonicalFilePath();
    // A folder that does not exist has no canonical path and serves nothing.
    if (root.isEmpty())
        return QString();
    const QFileInfo file(QDir(root).filePath(QString::fromLatin1(name)));
    // The real file, after every symbolic link, must lie in the folder.
    const QString real = file.canonicalFilePath();
    // The trailing "/" keeps a sibling such as "<root>2/x" from matching, and excludes the root
    // itself.
    if (real.isEmpty() || !real.startsWith(root + QLatin1Char('/')) || !QFileInfo(real).isFile())
        return QString();
    return real;
}

void DownloadServer::accept()
{
    // Drains all pending connections. Parenting each socket to the server deletes it with the
    // server if it never disconnects.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        m_buffers.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void DownloadServer::read(QTcpSocket *socket)
{
    const auto found = m_buffers.find(socket);
    if (found == m_buffers.end())
        return;
    QByteArray &buffer = found.value();
    buffer += socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (buffer.size() > MaxHeadBytes)
            answer(socket, 431, QByteArray());
        return;
    }
    const QByteArray requestLine = buffer.left(buffer.indexOf("\r\n"));
    // Dropping the buffer and the readyRead connection ignores any body or second request sent
    // after the head.
    m_buffers.erase(found);
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);

    const QList<QByteArray> parts = requestLine.split(' ');
    // Expects exactly "METHOD TARGET HTTP/1.x" separated by single spaces.
    if (parts.size() != 3 || !parts.at(2).startsWith("HTTP/1.")) {
        answer(socket, 400, QByteArray());
        return;
    }
    if (parts.at(0) != "GET") {
        answer(socket, 405, QByteArray());
        return;
    }
    const QString path = fileFor(m_folder, parts.at(1));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        answer(socket, 404, QByteArrayLiteral("Nicht gefunden"));
        std::fprintf(stderr, "download %s 404\n", logged(parts.at(1)).constData());
        return;
    }
    // The whole file is read into memory and sent as one body.
    answer(socket, 200, file.readAll());
    std::fprintf(stderr, "download %s 200\n", logged(parts.at(1)).constData());
}

void DownloadServer::answer(QTcpSocket *socket, int status, const QByteArray &body)
{
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    head += "Content-Type: " +
            QByteArray(status == 200 ? "application/octet-stream" : "text/plain; charset=utf-8") +
            "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    socket->write(head);
    socket->write(body);
    // disconnectFromHost closes only after the queued head and body have been written.
    socket->disconnectFromHost();
}
