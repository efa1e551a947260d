#include "SafeXmlReader.h"

#include <QDomCDATASection>
#include <QDomComment>
#include <QDomProcessingInstruction>
#include <QDomText>
#include <QStringConverter>
#include <QStringView>

#include <optional>
#include <string_view>

namespace {

constexpr bool isBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The encoding the declaration at the start of bytes names, read lexically (the tokenizer
// checks the declaration itself later); empty without a declaration or an encoding in it.
QString declaredEncoding(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xef\xbb\xbf")
        bytes.remove_prefix(3);
    if (bytes.size() < 6 || bytes.substr(0, 5) != "<?xml" || !isBlankByte(bytes[5]))
        return QString();
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    for (std::size_t at = declaration.find("encoding"); at != std::string_view::npos;
         at = declaration.find("encoding", at + 1)) {
        if (!isBlankByte(declaration[at - 1]))
            continue;
        std::size_t i = at + 8;
        while (i < declaration.size() && isBlankByte(declaration[i]))
            ++i;
        if (i >= declaration.size() || declaration[i] != '=')
            continue;
        ++i;
        while (i < declaration.size() && isBlankByte(declaration[i]))
            ++i;
        if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
            continue;
        const std::size_t end = declaration.find(declaration[i], i + 1);
        if (end == std::string_view::npos)
            return QString();
        const std::string_view name = declaration.substr(i + 1, end - i - 1);
        return QString::fromLatin1(name.data(), qsizetype(name.size()));
    }
    return QString();
}

bool isUtf8(QStringView encoding)
{
    return encoding.isEmpty() || encoding.compare(u"UTF-8", Qt::CaseInsensitive) == 0;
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
    : m_tokenizer(MaxDepth, MaxAttributes)
{
    if (bytes.size() > MaxSize) {
        refuse(Refusal::TooLarge, QStringLiteral("input larger than %1 bytes").arg(MaxSize));
        return;
    }
    // UTF-16 and UTF-32 are recognised as the stream reader recognises them; their
    // declaration is not looked at.
    const std::optional<QStringConverter::Encoding> wide =
        QStringConverter::encodingForData(bytes, u'<');
    QStringDecoder decoder;
    if (wide && *wide != QStringConverter::Utf8) {
        decoder = QStringDecoder(*wide);
    } else {
        m_checkEncoding = true;
        m_decodedAs = declaredEncoding(std::string_view(bytes.constData(), bytes.size()));
        if (!isAsciiCompatible(m_decodedAs)) {
            refuse(Refusal::NotWellFormed,
                   QStringLiteral("unsupported encoding %1").arg(m_decodedAs));
            return;
        }
        if (isUtf8(m_decodedAs))
            decoder = QStringDecoder(QStringConverter::Utf8);
        else
            decoder = QStringDecoder(m_decodedAs.toLatin1().constData());
        if (!decoder.isValid()) {
            refuse(Refusal::NotWellFormed,
                   QStringLiteral("unsupported encoding %1").arg(m_decodedAs));
            return;
        }
    }
    m_text = decoder.decode(bytes);
    if (decoder.hasError()) {
        refuse(Refusal::NotWellFormed, QStringLiteral("invalid characters"));
        return;
    }
    m_tokenizer.start(m_text);
}

SafeXmlReader::SafeXmlReader(const QString &text)
    : m_tokenizer(MaxDepth, MaxAttributes)
    , m_text(text)
{
    start(m_text);
}

SafeXmlReader::SafeXmlReader(QStringView text)
    : m_tokenizer(MaxDepth, MaxAttributes)
{
    start(text);
}

void SafeXmlReader::start(QStringView text)
{
    // A byte order mark left at the start of a text is no character of the document (a
    // second one after it is, as in bytes).
    if (text.startsWith(QChar(0xfeff)))
        text = text.sliced(1);
    if (text.size() > MaxSize)
        refuse(Refusal::TooLarge, QStringLiteral("input longer than %1 characters").arg(MaxSize));
    else
        m_tokenizer.start(text);
}

QXmlStreamReader::TokenType SafeXmlReader::readNext()
{
    const QXmlStreamReader::TokenType token = m_tokenizer.readNext();
    // Bytes were decoded from the encoding found in the declaration before it was read.
    if (token == QXmlStreamReader::StartDocument && m_checkEncoding) {
        const QStringView declared = m_tokenizer.documentEncoding();
        if (isUtf8(declared) ? !isUtf8(m_decodedAs)
                             : declared.compare(m_decodedAs, Qt::CaseInsensitive) != 0) {
            refuse(Refusal::NotWellFormed, QStringLiteral("unsupported encoding %1").arg(declared));
            return QXmlStreamReader::Invalid;
        }
    }
    return token;
}

SafeXmlReader::Refusal SafeXmlReader::refusal() const
{
    switch (m_tokenizer.error()) {
    case XmlTokenizer::Error::None:
        return Refusal::None;
    case XmlTokenizer::Error::TooLarge:
        return Refusal::TooLarge;
    case XmlTokenizer::Error::TooDeep:
        return Refusal::TooDeep;
    case XmlTokenizer::Error::TooManyAttributes:
        return Refusal::TooManyAttributes;
    case XmlTokenizer::Error::DocumentType:
        return Refusal::DocumentType;
    case XmlTokenizer::Error::UnresolvedEntity:
        return Refusal::UnresolvedEntity;
    case XmlTokenizer::Error::NotWellFormed:
        break;
    }
    return Refusal::NotWellFormed;
}

void SafeXmlReader::refuse(Refusal refusal, const QString &message)
{
    XmlTokenizer::Error error = XmlTokenizer::Error::NotWellFormed;
    switch (refusal) {
    case Refusal::TooLarge:
        error = XmlTokenizer::Error::TooLarge;
        break;
    case Refusal::TooDeep:
        error = XmlTokenizer::Error::TooDeep;
        break;
    case Refusal::TooManyAttributes:
        error = XmlTokenizer::Error::TooManyAttributes;
        break;
    case Refusal::DocumentType:
        error = XmlTokenizer::Error::DocumentType;
        break;
    case Refusal::UnresolvedEntity:
        error = XmlTokenizer::Error::UnresolvedEntity;
        break;
    default:
        break;
    }
    m_tokenizer.raiseError(error, message);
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
    // The DOM parser offers no hook for the checks, so the tree is built here from the checked
    // tokens as the DOM parser builds it: text of spaces only (by QChar::isSpace, so a lone
    // no-break space as well) is no node, unless it is a CDATA section.
    SafeXmlReader reader(input);
    QDomDocument built;
    // Null until the first node is made: a new document has no tree to point into yet.
    QDomNode current;
    const auto append = [&](const QDomNode &node) {
        return (current.isNull() ? QDomNode(built) : current).appendChild(node);
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            if (!reader.documentVersion().isEmpty())
                append(built.createProcessingInstruction(
                    QStringLiteral("xml"),
                    declarationData(reader.documentVersion(), reader.documentEncoding(),
                                    reader.isStandaloneDocument())));
            break;
        case QXmlStreamReader::StartElement: {
            QDomElement element = built.createElement(reader.qualifiedName().toString());
            for (const XmlAttribute &attribute : reader.attributes())
                element.setAttribute(attribute.qualifiedName().toString(),
                                     attribute.value().toString());
            current = append(element);
            break;
        }
        case QXmlStreamReader::EndElement:
            current = current.parentNode();
            break;
        case QXmlStreamReader::Characters:
            if (reader.isCDATA())
                append(built.createCDATASection(reader.text().toString()));
            else if (!reader.text().trimmed().isEmpty())
                append(built.createTextNode(reader.text().toString()));
            break;
        case QXmlStreamReader::Comment:
            append(built.createComment(reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            append(
                built.createProcessingInstruction(reader.processingInstructionTarget().toString(),
                                                  reader.processingInstructionData().toString()));
            break;
        default:
            break;
        }
    }
    if (refusal)
        *refusal = reader.refusal();
    if (reader.hasError())
        return QDomDocument();
    return built;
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
