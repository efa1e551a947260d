#pragma once

#include "ProxySettings.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

enum class TransportMethod {
    Post,
    Get,
};

// One HTTP request: to host and port, with the request target sent exactly as given (the
// shop server expects "config", without a leading slash; an empty target is sent as "/").
struct TransportRequest
{
    QString host;
    quint16 port = 0;
    QByteArray target;
    TransportMethod method = TransportMethod::Post;
    QByteArray body;
    ProxySettings proxy;
    // Whether the exchange may go over a connection kept from an earlier one of this thread
    // and leave its own open for the next. Meant for requests that change nothing on the
    // server; the others get a connection of their own. Either way the request is sent at
    // most once.
    bool keepConnection = false;
};
