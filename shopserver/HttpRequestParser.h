#pragma once

#include "HttpRequest.h"

#include <QByteArray>
#include <QByteArrayView>

// Reads HTTP/1.1 requests from the bytes of one connection, without a socket: request line
// and headers up to a size limit, bodies by Content-Length up to a size limit. Bytes are fed
// as they arrive; next() hands out one complete request at a time, so that pipelined
// requests wait in the buffer. The end of the head is searched only in bytes not searched
// before, and consumed requests are dropped from the buffer in bulk, so a buffer of many
// requests costs time in proportion to its size. After a problem nothing more is read.
class HttpRequestParser final
{
public:
    struct Limits
    {
        qint64 maxBodyBytes = 4 * 1024 * 1024;
        int maxHeadBytes = 16 * 1024;
        int maxHeaders = 100;
    };

    enum class State {
        // No byte of a next request has arrived.
        Idle,
        ReadingHead,
        ReadingBody,
        // A request could not be read; the connection should answer it and close.
        Failed,
    };

    enum class Result {
        NeedMore,
        // A complete request; its keepAlive says whether another may follow.
        Request,
        // A request with a problem status; the parser reads nothing more.
        Problem,
    };

    HttpRequestParser();
    explicit HttpRequestParser(const Limits &limits);

    void feed(QByteArrayView bytes);
    // The next complete request (or problem) from the bytes fed so far.
    Result next(HttpRequest *request);

    State state() const;
    // True once after the head of a request asked for "100 Continue" and its body has not
    // fully arrived yet.
    bool takeContinueRequest();
    // Bytes fed and not yet handed out as part of a request.
    qsizetype bufferedBytes() const { return m_buffer.size() - m_start; }

private:
    qsizetype findHeadEnd();
    bool parseHead(QByteArrayView head, HttpRequest *request);
    Result fail(HttpRequest *request, int status, const QString &problem);

    Limits m_limits;
    QByteArray m_buffer;
    // Where the unconsumed bytes begin.
    qsizetype m_start = 0;
    // Where the search for the end of the head goes on.
    qsizetype m_scanned = 0;
    bool m_inBody = false;
    bool m_failed = false;
    bool m_continueWanted = false;
    HttpRequest m_request;
    qint64 m_contentLength = 0;
};
