#include "SafeXmlReader.h"

#include <QStringConverter>
#include <QStringView>

#include <optional>

namespace {

// The largest number of attributes in one start tag, found lexically in one pass before the
// stream reader sees the input: comments, CDATA sections, processing instructions and
// declarations are skipped, and "=" counts only outside quoted values. Exact for well-formed
// input; for other input it may count more, which refuses input the reader refuses anyway.
// Works on bytes too: the characters looked at are ASCII, in UTF-8 and UTF-16 alike.
template<typename Char>
int mostAttributes(const Char *text, qsizetype size)
{
    const auto at = [text](qsizetype i) { return char16_t(text[i]); };
    // The position after the next occurrence of the ASCII string end, or size.
    const auto skipPast = [&](qsizetype from, const char *end) {
        const qsizetype length = qsizetype(qstrlen(end));
        for (qsizetype i = from; i + length <= size; ++i) {
            qsizetype k = 0;
            while (k < length && at(i + k) == char16_t(end[k]))
                ++k;
            if (k == length)
                return i + length;
        }
        return size;
    };
    const auto startsWith = [&](qsizetype from, const char *prefix) {
        const qsizetype length = qsizetype(qstrlen(prefix));
        if (from + length > size)
            return false;
        for (qsizetype k = 0; k < length; ++k) {
            if (at(from + k) != char16_t(prefix[k]))
                return false;
        }
        return true;
    };

    int most = 0;
    qsizetype i = 0;
    while (i < size) {
        if (at(i) != u'<') {
            ++i;
            continue;
        }
        if (startsWith(i, "<!--")) {
            i = skipPast(i + 4, "-->");
        } else if (startsWith(i, "<![CDATA[")) {
            i = skipPast(i + 9, "]]>");
        } else if (startsWith(i, "<?")) {
            i = skipPast(i + 2, "?>");
        } else if (startsWith(i, "<!") || startsWith(i, "</")) {
            i = skipPast(i + 2, ">");
        } else {
            int count = 0;
            char16_t quote = 0;
            for (++i; i < size; ++i) {
                const char16_t c = at(i);
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == u'"' || c == u'\'') {
                    quote = c;
                } else if (c == u'=') {
                    ++count;
                } else if (c == u'>' || c == u'<') {
                    break;
                }
            }
            most = qMax(most, count);
        }
    }
    return most;
}

bool isXmlName(QStringView name)
{
    if (name.isEmpty())
        return false;
    const QChar first = name.front();
    if (!first.isLetter() && first != u'_' && first != u':')
        return false;
    for (const QChar c : name) {
        if (!c.isLetterOrNumber() && !c.isMark() && c != u'_' && c != u':' && c != u'.' &&
            c != u'-' && c != QChar(0xb7))
            return false;
    }
    return true;
}

// The encodings a shop server may declare for bytes: those that write the markup characters
// as ASCII (no declaration means UTF-8).
bool isAsciiCompatible(QStringView encoding)
{
    if (encoding.isEmpty())
        return true;
    for (const char *name : {"UTF-8", "US-ASCII", "ASCII", "ISO-8859-1", "ISO-8859-15", "latin1",
                             "Latin-1", "windows-1252", "cp1252"}) {
        if (encoding.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

SafeXmlReader::SafeXmlReader(const QByteArray &bytes)
{
    m_reader.setNamespaceProcessing(false);
    if (bytes.size() > MaxSize) {
        refuse(Refusal::TooLarge, QStringLiteral("input larger than %1 bytes").arg(MaxSize));
        return;
    }
    // UTF-16 and UTF-32 are recognised as the stream reader recognises them and read as
    // text, so that the attributes are counted on characters rather than on bytes.
    const std::optional<QStringConverter::Encoding> wide =
        QStringConverter::encodingForData(bytes, u'<');
    if (wide && *wide != QStringConverter::Utf8) {
        QStringDecoder decoder(*wide);
        const QString text = decoder.decode(bytes);
        if (decoder.hasError())
            refuse(Refusal::NotWellFormed, QStringLiteral("invalid characters"));
        else
            start(text);
        return;
    }
    m_checkEncoding = true;
    if (mostAttributes(bytes.constData(), bytes.size()) > MaxAttributes)
        refuse(Refusal::TooManyAttributes,
               QStringLiteral("more than %1 attributes in one element").arg(MaxAttributes));
    else
        m_reader.addData(bytes);
}

SafeXmlReader::SafeXmlReader(const QString &text)
{
    m_reader.setNamespaceProcessing(false);
    start(text);
}

void SafeXmlReader::start(const QString &text)
{
    if (text.size() > MaxSize)
        refuse(Refusal::TooLarge, QStringLiteral("input longer than %1 characters").arg(MaxSize));
    else if (mostAttributes(text.utf16(), text.size()) > MaxAttributes)
        refuse(Refusal::TooManyAttributes,
               QStringLiteral("more than %1 attributes in one element").arg(MaxAttributes));
    else
        m_reader.addData(text);
}

QXmlStreamReader::TokenType SafeXmlReader::readNext()
{
    if (m_refusal != Refusal::None)
        return QXmlStreamReader::Invalid;
    if (m_leaving) {
        --m_depth;
        m_leaving = false;
    }
    const QXmlStreamReader::TokenType token = m_reader.readNext();
    switch (token) {
    case QXmlStreamReader::StartDocument:
        // Bytes were scanned as an encoding in which the markup characters are ASCII.
        if (m_checkEncoding && !isAsciiCompatible(m_reader.documentEncoding()))
            refuse(Refusal::NotWellFormed, QStringLiteral("unsupported encoding %1")
                                               .arg(m_reader.documentEncoding().toString()));
        break;
    case QXmlStreamReader::StartElement:
        if (++m_depth > MaxDepth)
            refuse(Refusal::TooDeep,
                   QStringLiteral("elements nested deeper than %1").arg(MaxDepth));
        break;
    case QXmlStreamReader::EndElement:
        m_leaving = true;
        break;
    case QXmlStreamReader::ProcessingInstruction:
        // The stream reader lets "<?a`b?>" through but refuses the same instruction written
        // back as "<?a`b ?>"; what is read must read again after writing.
        if (!isXmlName(m_reader.processingInstructionTarget()))
            refuse(Refusal::NotWellFormed,
                   QStringLiteral("invalid processing instruction name %1")
                       .arg(m_reader.processingInstructionTarget().toString()));
        break;
    case QXmlStreamReader::DTD:
        // An internal subset may declare entities that expand without bound or change what
        // an attribute says; the protocol has no use for any declaration.
        refuse(Refusal::DocumentType, QStringLiteral("document type declaration"));
        break;
    case QXmlStreamReader::EntityReference:
        refuse(Refusal::UnresolvedEntity,
               QStringLiteral("unresolved entity %1").arg(m_reader.name().toString()));
        break;
    default:
        break;
    }
    return m_refusal == Refusal::None ? token : QXmlStreamReader::Invalid;
}

SafeXmlReader::Refusal SafeXmlReader::refusal() const
{
    if (m_refusal != Refusal::None)
        return m_refusal;
    return m_reader.hasError() ? Refusal::NotWellFormed : Refusal::None;
}

QString SafeXmlReader::errorString() const
{
    return m_reader.errorString();
}

void SafeXmlReader::refuse(Refusal refusal, const QString &message)
{
    m_refusal = refusal;
    m_reader.raiseError(message);
}

namespace {

// The declaration as the DOM parser keeps it: a processing instruction "xml" with the
// version, the encoding when one was declared and standalone='yes' when so declared.
QString declarationData(QStringView version, QStringView encoding, bool standalone)
{
    QString data = QStringLiteral("version='");
    data += version;
    data += QLatin1Char('\'');
    if (!encoding.isEmpty()) {
        data += QStringLiteral(" encoding='");
        data += encoding;
        data += QLatin1Char('\'');
    }
    if (standalone)
        data += QStringLiteral(" standalone='yes'");
    return data;
}

template<typename Input>
QDomDocument checkedDocument(const Input &input, SafeXmlReader::Refusal *refusal)
{
    // The DOM parser offers no hook for the checks. So the tree is built here from the
    // checked tokens, as the DOM parser builds it, as long as they are elements, attributes,
    // the declaration and blanks between elements (which the DOM parser drops). At the first
    // other token the building stops, the checks go on to the end, and the checked input is
    // then handed to the DOM parser; both passes are linear in the input.
    SafeXmlReader reader(input);
    QDomDocument built;
    // Null until the root element starts: a new document has no tree to point into yet.
    QDomNode current;
    bool building = true;
    while (!reader.atEnd() && !reader.hasError()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (!building)
            continue;
        switch (token) {
        case QXmlStreamReader::StartDocument:
            if (!reader.documentVersion().isEmpty())
                built.appendChild(built.createProcessingInstruction(
                    QStringLiteral("xml"),
                    declarationData(reader.documentVersion(), reader.documentEncoding(),
                                    reader.isStandaloneDocument())));
            break;
        case QXmlStreamReader::StartElement: {
            QDomElement element = built.createElement(reader.qualifiedName().toString());
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute &attribute : attributes)
                element.setAttribute(attribute.qualifiedName().toString(),
                                     attribute.value().toString());
            current = (current.isNull() ? QDomNode(built) : current).appendChild(element);
            break;
        }
        case QXmlStreamReader::EndElement:
            current = current.parentNode();
            break;
        case QXmlStreamReader::Characters:
            building = reader.isWhitespace() && !reader.isCDATA();
            break;
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::Invalid:
            break;
        default:
            building = false;
            break;
        }
    }
    if (refusal)
        *refusal = reader.refusal();
    if (reader.hasError())
        return QDomDocument();
    if (building)
        return built;
    QDomDocument document;
    if (!document.setContent(input)) {
        if (refusal)
            *refusal = SafeXmlReader::Refusal::NotWellFormed;
        return QDomDocument();
    }
    return document;
}

} // namespace

QDomDocument SafeXmlReader::document(const QByteArray &bytes, Refusal *refusal)
{
    return checkedDocument(bytes, refusal);
}

QDomDocument SafeXmlReader::document(const QString &text, Refusal *refusal)
{
    return checkedDocument(text, refusal);
}
