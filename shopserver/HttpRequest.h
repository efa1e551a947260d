#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// One HTTP request as the server's connection read it. When the request could not be read
// as HTTP, problemStatus holds the status to answer with and the connection closes after
// the answer.
struct HttpRequest
{
    QByteArray method;
    // The request target as sent: "/config", "config" or an absolute URL.
    QByteArray target;
    QByteArray version;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    int problemStatus = 0;
    // A German description of the problem for the answer and the log.
    QString problem;
    // Whether the connection stays open after the answer.
    bool keepAlive = true;
    // The peer may still be sending a body that was refused: it is read and thrown away for
    // a moment before closing, so that the peer sees the answer instead of a reset.
    bool drainBeforeClose = false;

    bool isValid() const { return problemStatus == 0; }
    // The value of the first header of that name (compared without regard to case).
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &[key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return QByteArray();
    }
};
