/*
 * Builds, parses and serialises the envelope of the shop protocol: a "tavrin" root with version,
 * client, login and error attributes, and one "content" child whose "value" attribute holds the
 * inner document as text. The constructor creates a fresh request or response envelope. fromBytes
 * parses received bytes through SafeXmlReader, keeps only a root named tavrin in any case, and
 * rewrites a declared encoding to UTF-8 because toBytes always writes UTF-8. Every accessor goes
 * through m_root, which is null for an empty or rejected message, so setters then do nothing and
 * getters return empty texts. toBytes keeps the DOM writer's slow escaping away from the large
 * content value.
 */
#include "TavrinMessage.h"

#include "SafeXmlReader.h"

#include <QDomAttr>
#include <QDomNamedNodeMap>
#include <QDomProcessingInstruction>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cmath>
#include <utility>

namespace {

// The root and content names are compared case-insensitively wherever a received envelope is
// checked.
const QString RootName = QStringLiteral("tavrin");
const QString ContentName = QStringLiteral("content");
const QString ValueAttribute = QStringLiteral("value");

// One blank per level, as the shop server writes and expects.
constexpr int Indentation = 1;

// Gives a null element for a document without a root or with a root of another name; "TAVRIN" is
// accepted.
QDomElement acceptedRoot(const QDomDocument &document)
{
    const QDomElement root = document.documentElement();
    if (root.isNull() || root.tagName().compare(RootName, Qt::CaseInsensitive) != 0)
        return QDomElement();
    return root;
}

QString escapedAttributeValue(const QString &value)
{
    QString result;
    // Leaves room for growth by a quarter, for example 125 characters for a 100-character value,
    // before the buffer must grow for escapes.
    result.reserve(value.size() + value.size() / 4);
    appendEscapedAttributeValue(result, value);
    return result;
}

// Appends " name="value"" for every attribute, in the order the DOM writer uses.
void appendAttributes(QString &text, const QDomElement &element)
{
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.length(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        text += QLatin1Char(' ');
        text += attribute.name();
        text += QLatin1String("=\"");
        appendEscapedAttributeValue(text, attribute.value());
        text += QLatin1Char('"');
    }
}

// The envelope as the DOM writer writes it with one blank of indentation, for the shape every
// envelope has: an optional declaration, the root, and below it at most one element without
// children. Empty for any other shape.
QByteArray writtenEnvelope(const QDomDocument &document)
{
    QString text;
    QDomElement root;
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
        // A processing instruction is taken only as the first node, before the root; a second one,
        // or one after the root, sends the document to the DOM writer.
        if (node.isProcessingInstruction() && root.isNull() && text.isEmpty()) {
            const QDomProcessingInstruction instruction = node.toProcessingInstruction();
            text += QLatin1String("<?") + instruction.target() + QLatin1Char(' ') +
                    instruction.data() + QLatin1String("?>\n");
        } else if (node.isElement() && root.isNull()) {
            root = node.toElement();
        } else {
            return QByteArray();
        }
    }
    if (root.isNull())
        return QByteArray();
    const QDomNode child = root.firstChild();
    // Rejects a first child that is text, that has children of its own, or that has a sibling; a
    // root with a single empty content element passes.
    if (!child.isNull() &&
        (!child.isElement() || child.hasChildNodes() || !child.nextSibling().isNull()))
        return QByteArray();

    const QDomElement inner = child.toElement();
    // The estimate is 256 characters for the fixed parts plus 5/4 of the value: a value of 1000
    // characters reserves 1506.
    qsizetype size = 256;
    if (!inner.isNull() && inner.hasAttribute(ValueAttribute))
        size += inner.attribute(ValueAttribute).size() * 5 / 4;
    text.reserve(size);
    text += QLatin1Char('<') + root.tagName();
    appendAttributes(text, root);
    // A root without a child is written self-closing, as "<tavrin .../>".
    if (inner.isNull()) {
        text += QLatin1String("/>\n");
    } else {
        text += QLatin1String(">\n <") + inner.tagName();
        appendAttributes(text, inner);
        text += QLatin1String("/>\n</") + root.tagName() + QLatin1String(">\n");
    }
    // UTF-8, to match the declaration that declareUtf8 or createXmlDocument leaves in place.
    return text.toUtf8();
}

// The envelope is always written in UTF-8; a declaration of the encoding the received bytes
// were in (ISO-8859-1, say) would make the written bytes read back wrong.
void declareUtf8(QDomDocument &document)
{
    const QDomNode first = document.firstChild();
    // Only a leading declaration counts; a document without one keeps no encoding clause, and XML
    // then reads the bytes as UTF-8.
    if (!first.isProcessingInstruction())
        return;
    QDomProcessingInstruction declaration = first.toProcessingInstruction();
    if (declaration.target().compare(QLatin1String("xml"), Qt::CaseInsensitive) != 0)
        return;
    // Compiled once; it matches both quote styles and blanks around the equals sign, so encoding =
    // 'ISO-8859-1' becomes encoding="UTF-8".
    static const QRegularExpression encoding(QStringLiteral(R"(encoding\s*=\s*("[^"]*"|'[^']*'))"));
    QString data = declaration.data();
    data.replace(encoding, QStringLiteral("encoding=\"UTF-8\""));
    declaration.setData(data);
}

} // namespace

// Runs without any character to escape are copied whole.
void appendEscapedAttributeValue(QString &result, QStringView value)
{
    const char16_t *const begin = value.utf16();
    const char16_t *const end = begin + value.size();
    const char16_t *run = begin;
    for (const char16_t *p = begin; p != end; ++p) {
        const char16_t c = *p;
        // Every character that may need escaping is at most '>', so anything above it, letters
        // included, skips the switch and stays in the current run.
        if (c > u'>')
            continue;
        QLatin1StringView escape;
        switch (c) {
        case u'<':
            escape = QLatin1StringView("&lt;");
            break;
        case u'"':
            escape = QLatin1StringView("&quot;");
            break;
        case u'&':
            escape = QLatin1StringView("&amp;");
            break;
        case u'>':
            // A '>' is escaped only after "]]", so "a>b" stays as it is while "]]>" becomes
            // "]]&gt;".
            if (p - begin >= 2 && p[-1] == u']' && p[-2] == u']')
                escape = QLatin1StringView("&gt;");
            break;
        // Tab, line feed and carriage return become character references because an XML reader
        // turns these raw characters in an attribute value into blanks.
        case 0x9:
            escape = QLatin1StringView("&#x9;");
            break;
        case 0xA:
            escape = QLatin1StringView("&#xa;");
            break;
        case 0xD:
            escape = QLatin1StringView("&#xd;");
            break;
        default:
            break;
        }
        if (escape.isEmpty())
            continue;
        // The unescaped run before the character goes in whole, then the escape, and the next run
        // starts after it: "a<b" gives "a", "&lt;" and, at the end, "b".
        result.append(QStringView(run, p));
        result.append(escape);
        run = p + 1;
    }
    // Appends what follows the last escape, or the whole value when nothing needed escaping.
    result.append(QStringView(run, end));
}

QDomDocument createXmlDocument(const QString &rootName)
{
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("xml"),
        QStringLiteral("version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"")));
    // An empty root name gives a document holding only the declaration.
    if (!rootName.isEmpty())
        document.appendChild(document.createElement(rootName));
    return document;
}

QString requestTypeName(TavrinRequestType type)
{
    switch (type) {
    case TavrinRequestType::Config:
        return QStringLiteral("config");
    case TavrinRequestType::Artikelanfrage:
        return QStringLiteral("artikelanfrage");
    case TavrinRequestType::Angebotsauftrag:
        return QStringLiteral("angebotsauftrag");
    case TavrinRequestType::Bestellungsauftrag:
        return QStringLiteral("bestellungsauftrag");
    case TavrinRequestType::Auftragsanfrage:
        return QStringLiteral("auftragsanfrage");
    case TavrinRequestType::Auftragsdeaktivierung:
        return QStringLiteral("auftragsdeaktivierung");
    case TavrinRequestType::Auftragskonvertierung:
        return QStringLiteral("auftragskonvertierung");
    case TavrinRequestType::Auftragskundenwechsel:
        return QStringLiteral("auftragskundenwechsel");
    case TavrinRequestType::CreateWebkunde:
        return QStringLiteral("createwebkunde");
    case TavrinRequestType::UpdateWebkunde:
        return QStringLiteral("updatewebkunde");
    case TavrinRequestType::Zugangsdaten:
        return QStringLiteral("zugangsdaten");
    default:
        // Any other type gives an empty name.
        return QString();
    }
}

QString flagText(bool on)
{
    return on ? QStringLiteral("T") : QStringLiteral("F");
}

bool flagValue(QStringView text)
{
    // Only an exact "T" is true; "t", "true" and an empty text are false.
    return text == u"T";
}

QString TavrinMessage::clientVersionText()
{
    return QLatin1String(PelkoVersion::Text);
}

TavrinMessage::TavrinMessage(Kind kind)
    : m_document(createXmlDocument(RootName))
    , m_root(m_document.documentElement())
{
    // The protocol and shop versions are fixed here; only pelkoversion has a setter below.
    m_root.setAttribute(QStringLiteral("version"), QStringLiteral("5.1"));
    m_root.setAttribute(QStringLiteral("pelkoversion"), clientVersionText());
    m_root.setAttribute(QStringLiteral("shopversion"), QStringLiteral("1.1"));
    m_root.setAttribute(QStringLiteral("type"),
                        kind == Response ? QStringLiteral("response") : QStringLiteral("request"));
    QDomElement content = m_document.createElement(ContentName);
    // The content child starts with an empty value, so setContentText has an element to fill and
    // toBytes finds the attribute.
    content.setAttribute(ValueAttribute, QString());
    m_root.appendChild(content);
}

// QDomDocument copies share their tree; an envelope copy gets a tree of its own.
TavrinMessage::TavrinMessage(const TavrinMessage &other)
    : m_document(other.m_document.cloneNode(true).toDocument())
    , m_root(acceptedRoot(m_document))
{
}

TavrinMessage &TavrinMessage::operator=(const TavrinMessage &other)
{
    if (this != &other) {
        // The self-check avoids a needless clone; m_root is looked up again so that it points into
        // the new tree and not into the source's.
        m_document = other.m_document.cloneNode(true).toDocument();
        m_root = acceptedRoot(m_document);
    }
    return *this;
}

// The source is left with a null document and root, so its getters return empty texts and its
// setters do nothing.
TavrinMessage::TavrinMessage(TavrinMessage &&other) noexcept
    : m_document(std::exchange(other.m_document, QDomDocument()))
    , m_root(std::exchange(other.m_root, QDomElement()))
{
}

TavrinMessage &TavrinMessage::operator=(TavrinMessage &&other) noexcept
{
    if (this != &other) {
        m_document = std::exchange(other.m_document, QDomDocument());
        m_root = std::exchange(other.m_root, QDomElement());
    }
    return *this;
}

TavrinMessage TavrinMessage::fromBytes(const QByteArray &bytes)
{
    TavrinMessage message;
    message.m_document = QDomDocument();
    // A message that fails to parse is a null envelope, not a fresh one: no root, no attributes,
    // no content.
    message.m_root = QDomElement();
    if (bytes.isEmpty())
        return message;

    QDomDocument parsed = SafeXmlReader::document(bytes);
    const QDomElement root = acceptedRoot(parsed);
    if (root.isNull())
        return message;
    // The declaration is rewritten before storing, so the bytes from toBytes read back in the
    // encoding they are written in.
    declareUtf8(parsed);
    message.m_document = parsed;
    message.m_root = root;
    return message;
}

QByteArray TavrinMessage::toBytes() const
{
    // The DOM writer escapes an attribute value in time quadratic in its length (each escape
    // moves the rest of the text), and the content value of a large answer or query runs to
    // megabytes. So the envelope is written with a marker in place of that value, and the
    // value, escaped in one pass exactly as the DOM writer escapes it, goes in afterwards.
    // Every envelope of the protocol has the shape written directly; the DOM writer takes
    // the others.
    const QByteArray written = writtenEnvelope(m_document);
    if (!written.isEmpty())
        return written;
    // The first child element is taken whatever its name.
    const QDomElement content = m_root.isNull() ? QDomElement() : m_root.firstChildElement();
    if (content.isNull() || !content.hasAttribute(ValueAttribute))
        return m_document.toByteArray(Indentation);
    QDomDocument copy = m_document.cloneNode(true).toDocument();
    // A random 64-bit number in 16 hex digits, searched for with its quotes, so it should not turn
    // up by chance in the text the DOM writer produces.
    const QString marker =
        QStringLiteral("tavrin-content-%1")
            .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    // Only the clone gets the marker; the message's own tree keeps the real value.
    copy.documentElement().firstChildElement().setAttribute(ValueAttribute, marker);
    QString text = copy.toString(Indentation);
    const qsizetype at = text.indexOf(QLatin1Char('"') + marker + QLatin1Char('"'));
    // If the marker is not found, the DOM writer writes the whole envelope, value included.
    if (at < 0)
        return m_document.toByteArray(Indentation);
    // at + 1 skips the opening quote, so exactly the marker's characters are replaced by the
    // escaped value.
    text.replace(at + 1, marker.size(), escapedAttributeValue(content.attribute(ValueAttribute)));
    return text.toUtf8();
}

bool TavrinMessage::isRequest() const
{
    if (m_root.isNull())
        return false;
    // A missing type counts as a response, and the comparison ignores case; a null root is never a
    // request.
    return m_root.attribute(QStringLiteral("type"), QStringLiteral("response"))
               .compare(QStringLiteral("request"), Qt::CaseInsensitive) == 0;
}

void TavrinMessage::setClient(TavrinClientType clientType)
{
    // A response, or a client type not listed below, leaves the client attribute untouched.
    if (!isRequest())
        return;
    switch (clientType) {
    case TavrinClientType::Pelko:
        setRootAttribute(QStringLiteral("client"), QStringLiteral("pelko"));
        break;
    case TavrinClientType::Shop:
        setRootAttribute(QStringLiteral("client"), QStringLiteral("shop"));
        break;
    case TavrinClientType::Kalvus:
        setRootAttribute(QStringLiteral("client"), QStringLiteral("kalvus"));
        break;
    default:
        break;
    }
}

void TavrinMessage::setUsername(const QString &username)
{
    // Username and password are trimmed when set, but their getters return the attribute as
    // stored, so a received value with blanks keeps them.
    setRootAttribute(QStringLiteral("username"), username.trimmed());
}

void TavrinMessage::setPassword(const QString &password)
{
    setRootAttribute(QStringLiteral("password"), password.trimmed());
}

QString TavrinMessage::client() const
{
    return rootAttribute(QStringLiteral("client"));
}

QString TavrinMessage::username() const
{
    return rootAttribute(QStringLiteral("username"));
}

QString TavrinMessage::password() const
{
    return rootAttribute(QStringLiteral("password"));
}

QString TavrinMessage::errorMessage() const
{
    // The error message is trimmed on reading, while its setter stores the text as given.
    return rootAttribute(QStringLiteral("errormessage")).trimmed();
}

void TavrinMessage::setErrorMessage(const QString &message)
{
    setRootAttribute(QStringLiteral("errormessage"), message);
}

double TavrinMessage::clientVersion(int which) const
{
    QString name;
    switch (which) {
    case PelkoVersion:
        name = QStringLiteral("pelkoversion");
        break;
    case ShopVersion:
        name = QStringLiteral("shopversion");
        break;
    case ProtocolVersion:
        name = QStringLiteral("version");
        break;
    default:
        return 0.0;
    }
    bool ok = false;
    const double version = rootAttribute(name).toDouble(&ok);
    return ok && std::isfinite(version) ? version : 0.0;
}

void TavrinMessage::setPelkoVersion(const QString &version)
{
    setRootAttribute(QStringLiteral("pelkoversion"), version);
}

void TavrinMessage::setContent(const QDomDocument &document)
{
    // The inner document is stored as text with one blank of indentation per level.
    if (!m_root.isNull())
        setContentText(document.toString(Indentation));
}

void TavrinMessage::setContentText(const QString &text)
{
    if (m_root.isNull())
        return;
    // Writes to the first child element whatever its name, while contentText reads only a child
    // named content.
    QDomElement first = m_root.firstChildElement();
    if (first.isNull())
        return;
    first.setAttribute(ValueAttribute, text);
}

QDomDocument TavrinMessage::content() const
{
    return SafeXmlReader::document(contentText());
}

QString TavrinMessage::contentText() const
{
    if (m_root.isNull())
        return QString();
    // The first node of any kind must be the content element; a leading text node makes the
    // content empty.
    const QDomNode first = m_root.firstChild();
    if (!first.isElement() ||
        first.toElement().tagName().compare(ContentName, Qt::CaseInsensitive) != 0)
        return QString();
    return first.toElement().attribute(ValueAttribute);
}

QDomDocument TavrinMessage::document() const
{
    // A deep copy, so changes by the caller do not reach the envelope's own tree.
    return m_document.cloneNode(true).toDocument();
}

QString TavrinMessage::rootAttribute(const QString &name) const
{
    return m_root.isNull() ? QString() : m_root.attribute(name);
}

void TavrinMessage::setRootAttribute(const QString &name, const QString &value)
{
    if (!m_root.isNull())
        m_root.setAttribute(name, value);
}
