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
// document: its text already escaped as the value of the envelope's content attribute
// (contentValue, not null), which is sent as it is.
struct ShopAnswer
{
    QDomDocument content;
    QString error;
    QString contentValue = QString();

    // The answer document, read from the text when it came as text.
    QDomDocument document() const
    {
        if (contentValue.isNull())
            return content;
        QDomDocument holder;
        holder.setContent(QLatin1String("<wert text=\"") + contentValue + QLatin1String("\"/>"));
        QDomDocument parsed;
        parsed.setContent(holder.documentElement().attribute(QStringLiteral("text")));
        return parsed;
    }
};
