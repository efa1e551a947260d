/*
 * Converts the CSV import settings to and from XML: a csvimport root element with attributes, and
 * one list element whose item children each pair a column number with an id. fromXml() reads with
 * QXmlStreamReader. It rejects DTDs, entity references, oversized text, deep nesting and too many
 * items, and it clamps or drops values that are out of range. toXml() writes the same layout that
 * fromXml() reads.
 */
#include "CSVImportEinstellungen.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Returns the fallback when the attribute is missing or is not an integer after trimming: " 12 "
// gives 12, while "x" gives the fallback.
int intAttribute(const QXmlStreamAttributes &attributes, QLatin1StringView name, int fallback)
{
    if (!attributes.hasAttribute(name))
        return fallback;
    bool ok = false;
    const int value = attributes.value(name).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

// Tab, and any value outside the listed cases, gives "tab".
QString CSVImportEinstellungen::trennzeichenName(Trennzeichen trennzeichen)
{
    switch (trennzeichen) {
    case Trennzeichen::Komma:
        return QStringLiteral("komma");
    case Trennzeichen::Semikolon:
        return QStringLiteral("semikolon");
    case Trennzeichen::Tab:
        break;
    }
    return QStringLiteral("tab");
}

std::optional<CSVImportEinstellungen> CSVImportEinstellungen::fromXml(const QString &text)
{
    // Empty text yields nullopt rather than default settings.
    if (text.isEmpty() || text.size() > MaxTextLength)
        return std::nullopt;

    CSVImportEinstellungen result;
    QXmlStreamReader xml(text);
    int depth = 0;
    // Depth of the first child element of the root, whose "item" children are the columns.
    bool inList = false;
    bool listSeen = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        // A DTD or an entity reference rejects the whole text, so no entity is ever expanded.
        case QXmlStreamReader::DTD:
            return std::nullopt;
        case QXmlStreamReader::EntityReference:
            return std::nullopt;
        case QXmlStreamReader::StartElement: {
            // depth counts the open elements, and the root element is 1.
            if (++depth > MaxDepth)
                return std::nullopt;
            const QXmlStreamAttributes attributes = xml.attributes();
            if (depth == 1) {
                if (xml.name() != QLatin1String("csvimport"))
                    return std::nullopt;
                // A missing attribute gives an empty string.
                result.ersteDatei = attributes.value(QLatin1String("erste_datei")).toString();
                const QString separator =
                    attributes.hasAttribute(QLatin1String("trennzeichen"))
                        ? attributes.value(QLatin1String("trennzeichen")).toString().toLower()
                        : QStringLiteral("semikolon");
                // Matching ignores case and a missing attribute counts as semikolon; any other
                // value, e.g. "pipe", selects Tab.
                result.trennzeichen = separator == QLatin1String("komma") ? Trennzeichen::Komma
                                      : separator == QLatin1String("semikolon")
                                          ? Trennzeichen::Semikolon
                                          : Trennzeichen::Tab;
                result.begrenzungszeichen =
                    attributes.value(QLatin1String("begrenzungszeichen")).toString();
                // A missing or non-numeric value gives 1, and the result is then clamped: 0
                // becomes 1 and 5000 becomes 999.
                result.startzeile =
                    qBound(1, intAttribute(attributes, QLatin1String("startzeile"), 1), 999);
            } else if (depth == 2) {
                // Only the first child of the root is the column list, whatever its name; items
                // under any later sibling are ignored.
                inList = !listSeen;
                listSeen = true;
            } else if (depth == 3 && inList && xml.name() == QLatin1String("item")) {
                // Once MaxItems columns are kept, any further item rejects the whole text, even
                // one that would have been dropped.
                if (result.spalten.size() >= MaxItems)
                    return std::nullopt;
                const Spalte spalte{intAttribute(attributes, QLatin1String("spalte"), -1),
                                    intAttribute(attributes, QLatin1String("id"), -1)};
                // Items whose spalte is missing, negative or above MaxColumn are dropped silently;
                // id is not checked and may stay -1.
                if (spalte.spalte >= 0 && spalte.spalte <= MaxColumn)
                    result.spalten.append(spalte);
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            // Closing the list element ends the list, so later item elements at depth 3 are not
            // read as columns.
            if (depth == 2)
                inList = false;
            --depth;
            break;
        default:
            break;
        }
    }
    // Malformed or truncated XML rejects the whole text, even after the root element was read.
    if (xml.hasError())
        return std::nullopt;
    return result;
}

QString CSVImportEinstellungen::toXml() const
{
    QString text;
    QXmlStreamWriter xml(&text);
    // Indents by one space per level.
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartElement(QStringLiteral("csvimport"));
    xml.writeAttribute(QStringLiteral("erste_datei"), ersteDatei);
    xml.writeAttribute(QStringLiteral("trennzeichen"), trennzeichenName(trennzeichen));
    xml.writeAttribute(QStringLiteral("begrenzungszeichen"), begrenzungszeichen);
    xml.writeAttribute(QStringLiteral("startzeile"), QString::number(startzeile));
    xml.writeStartElement(QStringLiteral("spaltenliste"));
    for (const Spalte &spalte : spalten) {
        xml.writeEmptyElement(QStringLiteral("item"));
        xml.writeAttribute(QStringLiteral("spalte"), QString::number(spalte.spalte));
        xml.writeAttribute(QStringLiteral("id"), QString::number(spalte.id));
    }
    xml.writeEndElement();
    xml.writeEndElement();
    // Auto-formatting puts a line break before the root element when there is no XML
    // declaration.
    if (text.startsWith(QLatin1Char('\n')))
        text.remove(0, 1);
    return text;
}
