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
};
