#include "AntwortUmschlag.h"

namespace AntwortUmschlag {

void escapeAttribute(QString &out, QStringView text)
{
    out.reserve(out.size() + text.size() + text.size() / 8);
    // Runs of characters that need no escaping are appended whole.
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QLatin1StringView reference;
        switch (text[i].unicode()) {
        case '&':
            reference = QLatin1StringView("&amp;");
            break;
        case '<':
            reference = QLatin1StringView("&lt;");
            break;
        case '"':
            reference = QLatin1StringView("&quot;");
            break;
        case '>':
            if (i < 2 || text[i - 1] != u']' || text[i - 2] != u']')
                continue;
            reference = QLatin1StringView("&gt;");
            break;
        case '\n':
            reference = QLatin1StringView("&#xa;");
            break;
        case '\r':
            reference = QLatin1StringView("&#xd;");
            break;
        case '\t':
            reference = QLatin1StringView("&#x9;");
            break;
        default:
            continue;
        }
        out.append(text.sliced(run, i - run));
        out.append(reference);
        run = i + 1;
    }
    out.append(text.sliced(run));
}

QByteArray schreiben(const QString &pelkoVersion, const QString &errorMessage,
                     QStringView escapedContent)
{
    QString text;
    text.reserve(256 + escapedContent.size() + errorMessage.size());
    text += QLatin1StringView("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                              "<tavrin type=\"response\" version=\"5.1\"");
    if (!errorMessage.isNull()) {
        text += QLatin1StringView(" errormessage=\"");
        escapeAttribute(text, errorMessage);
        text += QLatin1Char('"');
    }
    text += QLatin1StringView(" shopversion=\"1.1\" pelkoversion=\"");
    escapeAttribute(text, pelkoVersion);
    text += QLatin1StringView("\">\n <content value=\"");
    text += escapedContent;
    text += QLatin1StringView("\"/>\n</tavrin>\n");
    return text.toUtf8();
}

QString dokumentWert(const QDomDocument &content)
{
    QString value;
    if (!content.isNull())
        escapeAttribute(value, content.toString(1));
    return value;
}

} // namespace AntwortUmschlag
