#pragma once

#include <QString>
#include <QtGlobal>

// The HTTP proxy of a connection: when enabled, every request goes to this host and port in
// the absolute form, with these credentials (Basic). Nothing else (no system or environment
// proxy) is ever used.
struct ProxySettings
{
    bool enabled = false;
    QString host;
    quint16 port = 0;
    QString user;
    QString password;
};
