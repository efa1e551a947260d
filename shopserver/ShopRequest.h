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
// user (then the content is not sent). A large answer may come as text instead of a
// document (contentText, not null): it is sent as it is.
struct ShopAnswer
{
    QDomDocument content;
    QString error;
    QString contentText = QString();

    // The answer document, read from the text when it came as text.
    QDomDocument document() const
    {
        if (contentText.isNull())
            return content;
        QDomDocument parsed;
        parsed.setContent(contentText);
        return parsed;
    }
};
