#pragma once

#include "TransportError.h"

#include <QByteArray>
#include <QString>

// The outcome of one HTTP exchange.
struct TransportResult
{
    TransportError error = TransportError::None;
    // The status of the answer; 0 when none arrived.
    int httpStatus = 0;
    // The answer body (empty when it was streamed into an answer device).
    QByteArray body;
    // True once any byte of the request went onto the connection: the server may then have
    // received and carried out the request, so it must not be sent again blindly.
    bool requestSent = false;
    // libcurl's description of a failure, for the debug output only (never shown, and never
    // holding the proxy password).
    QString detail;
};
