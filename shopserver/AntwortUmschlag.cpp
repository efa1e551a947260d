/*
 * Writes the answer envelope as one UTF-8 string by appending fixed markup and escaped values,
 * with no document built or serialized. schreiben takes a content value that the caller has
 * already escaped for its attribute. dokumentWert produces such a value from a document by writing
 * it with one-space indentation and escaping it once.
 */
#include "AntwortUmschlag.h"

#include "TavrinMessage.h"

namespace AntwortUmschlag {

QByteArray schreiben(const QString &pelkoVersion, const QString &errorMessage,
                     QStringView escapedContent)
{
    QString text;
    text.reserve(256 + escapedContent.size() + errorMessage.size());
    text += QLatin1StringView("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                              "<tavrin type=\"response\" version=\"5.1\"");
    // Only a null message leaves the attribute out; an empty but non-null message still writes
    // errormessage="".
    if (!errorMessage.isNull()) {
        text += QLatin1StringView(" errormessage=\"");
        appendEscapedAttributeValue(text, errorMessage);
        text += QLatin1Char('"');
    }
    text += QLatin1StringView(" shopversion=\"1.1\" pelkoversion=\"");
    appendEscapedAttributeValue(text, pelkoVersion);
    text += QLatin1StringView("\">\n <content value=\"");
    text += escapedContent;
    text += QLatin1StringView("\"/>\n</tavrin>\n");
    return text.toUtf8();
}

QString dokumentWert(const QDomDocument &content)
{
    QString value;
    if (!content.isNull())
        appendEscapedAttributeValue(value, content.toString(1));
    return value;
}

} // namespace AntwortUmschlag
