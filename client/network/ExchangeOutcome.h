#pragma once

#include "TavrinMessage.h"
#include "TransportError.h"

#include <QString>

// How one request to the shop server ended.
struct ExchangeOutcome
{
    enum class Kind {
        // An answer arrived and reports no error: the answer envelope is in response (a body
        // that is no envelope gives an empty one).
        Answer,
        // An answer arrived and its "errormessage" is not empty.
        ServerError,
        // No usable answer: transportError says why.
        TransportFailure,
        // No answer within the time-out.
        TimedOut,
    };

    Kind kind = Kind::TransportFailure;
    TransportError transportError = TransportError::None;
    // The request went (at least partly) onto the connection: the server may have received
    // and carried it out even though no answer arrived.
    bool requestSent = false;
    int httpStatus = 0;
    TavrinMessage response{TavrinMessage::Response};
    QString serverError;
    // The client version the answer names in "pelkoversion" (0 when none).
    double announcedClientVersion = 0;

    // The answer names a client version other than this one. An answer that names none (or
    // no readable one, version 0) announces nothing: there is nothing to update to.
    bool otherClientVersionAnnounced() const
    {
        return announcedClientVersion > 0 && announcedClientVersion != TavrinMessage::ClientVersion;
    }
};
