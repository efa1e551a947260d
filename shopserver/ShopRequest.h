#pragma once

#include "TavrinMessage.h"

#include <QDomDocument>
#include <QString>

// A request that passed the log-on check, as a request handler sees it.
struct ShopRequest
{
    // The request name (HTTP path without leading slash); empty for the version check.
    QString name;
    int kundennummer = -1;
    TavrinMessage envelope;
    // The inner request document; empty for requests without body.
    QDomDocument content;
};

// What a request handler answers: an inner answer document, or an error message for the
// user (then the content is not sent).
struct ShopAnswer
{
    QDomDocument content;
    QString error;
};
