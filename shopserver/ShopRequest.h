#pragma once

#include <QDomDocument>
#include <QString>

// A request that passed the log-on check, as a request handler sees it.
struct ShopRequest
{
    int kundennummer = -1;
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
