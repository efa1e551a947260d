#pragma once

#include "ProxySettings.h"

#include <QString>

// Everything needed to reach the dealer's shop server as one customer: read from the settings
// (and the password from the keyring) once per log-on, then handed to every request.
struct ServerConnection
{
    QString server;
    // -1 when the profile has none.
    int kundennummer = -1;
    QString passwort;
    ProxySettings proxy;
};
