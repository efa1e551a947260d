/*
 * Builds, copies, parses and reads the XML envelope exchanged with the shop server. The envelope
 * is a "tavrin" root whose attributes carry the versions, the type, the client and the log-on
 * data. Its first child, "content", holds the inner document as text in its value attribute. Every
 * accessor goes through m_root, so an envelope whose parse failed (null root) reads as empty
 * strings and 0.0 and ignores every setter. Copies clone the whole tree, because plain
 * QDomDocument copies would share one tree and change it together.
 */
#include "TavrinMessage.h"

namespace {

const QString RootName = QStringLiteral("tavrin");
const QString ContentName = QStringLiteral("content");
const QString ValueAttribute = QStringLiteral("value");

// One blank per level, as the shop server writes and expects.
constexpr int Indentation = 1;

// The root name is compared without regard to case, so "TAVRIN" is accepted too. Any other root,
// or no document at all, gives a null element, which callers treat as "not an envelope".
QDomElement acceptedRoot(const QDomDocument &document)
{
    const QDomElement root = document.documentElement();
    if (root.isNull() || root.tagName().compare(RootName, Qt::CaseInsensitive) != 0)
        return QDomElement();
    return root;
}

} // namespace

// Every document starts with the XML declaration; an empty root name yields a document holding
// only the declaration.
QDomDocument createXmlDocument(const QString &rootName)
{
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("xml"),
        QStringLiteral("version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"")));
    if (!rootName.isEmpty())
        document.appendChild(document.createElement(rootName));
    return document;
}

// Maps request types to the target names posted to the server. An unknown type gives an empty
// name, which the transport sends as "/".
QString requestTypeName(int type)
{
    switch (type) {
    case TavrinConfigRequest:
        return QStringLiteral("config");
    case TavrinArtikelanfrage:
        return QStringLiteral("artikelanfrage");
    case TavrinAngebotsauftrag:
        return QStringLiteral("angebotsauftrag");
    case TavrinBestellungsauftrag:
        return QStringLiteral("bestellungsauftrag");
    case TavrinAuftragsanfrage:
        return QStringLiteral("auftragsanfrage");
    case TavrinAuftragsdeaktivierung:
        return QStringLiteral("auftragsdeaktivierung");
    case TavrinAuftragskonvertierung:
        return QStringLiteral("auftragskonvertierung");
    case TavrinAuftragskundenwechsel:
        return QStringLiteral("auftragskundenwechsel");
    case TavrinCreateWebkunde:
        return QStringLiteral("createwebkunde");
    case TavrinUpdateWebkunde:
        return QStringLiteral("updatewebkunde");
    case TavrinZugangsdaten:
        return QStringLiteral("zugangsdaten");
    default:
        return QString();
    }
}

QString TavrinMessage::clientVersionText()
{
    return QStringLiteral("1.5");
}

// A new envelope already has its content element, with an empty value, so setContent() always
// finds a first child to write into.
TavrinMessage::TavrinMessage(Kind kind)
    : m_document(createXmlDocument(RootName))
    , m_root(m_document.documentElement())
{
    m_root.setAttribute(QStringLiteral("version"), QStringLiteral("5.1"));
    m_root.setAttribute(QStringLiteral("pelkoversion"), clientVersionText());
    m_root.setAttribute(QStringLiteral("shopversion"), QStringLiteral("1.1"));
    m_root.setAttribute(QStringLiteral("type"),
                        kind == Response ? QStringLiteral("response") : QStringLiteral("request"));
    QDomElement content = m_document.createElement(ContentName);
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
        m_document = other.m_document.cloneNode(true).toDocument();
        m_root = acceptedRoot(m_document);
    }
    return *this;
}

TavrinMessage TavrinMessage::fromBytes(const QByteArray &bytes)
{
    // The default-built request envelope is emptied at once. Every early return below therefore
    // yields an envelope with a null root: for empty input, for malformed XML, or for a root other
    // than tavrin.
    TavrinMessage message;
    message.m_document = QDomDocument();
    message.m_root = QDomElement();
    if (bytes.isEmpty())
        return message;

    QDomDocument parsed;
    if (!parsed.setContent(bytes))
        return message;
    const QDomElement root = acceptedRoot(parsed);
    if (root.isNull())
        return message;
    message.m_document = parsed;
    message.m_root = root;
    return message;
}

QByteArray TavrinMessage::toBytes() const
{
    return m_document.toByteArray(Indentation);
}

bool TavrinMessage::isRequest() const
{
    if (m_root.isNull())
        return false;
    // A missing type attribute counts as a response, so only an explicit "request", in any case,
    // makes this true.
    return m_root.attribute(QStringLiteral("type"), QStringLiteral("response"))
               .compare(QStringLiteral("request"), Qt::CaseInsensitive) == 0;
}

void TavrinMessage::setClient(int clientType)
{
    // Only requests get a client attribute. For a response, an unparsed envelope or an unknown
    // client type, nothing changes.
    if (!isRequest())
        return;
    switch (clientType) {
    case TavrinClientPelko:
        setRootAttribute(QStringLiteral("client"), QStringLiteral("pelko"));
        break;
    case TavrinClientShop:
        setRootAttribute(QStringLiteral("client"), QStringLiteral("shop"));
        break;
    case TavrinClientKalvus:
        setRootAttribute(QStringLiteral("client"), QStringLiteral("kalvus"));
        break;
    default:
        break;
    }
}

void TavrinMessage::setUsername(const QString &username)
{
    // Leading and trailing blanks are dropped, so " 4711 " is sent as "4711".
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
    // The text is trimmed so that an attribute made only of blanks counts as no error.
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
    return ok ? version : 0.0;
}

void TavrinMessage::setPelkoVersion(const QString &version)
{
    setRootAttribute(QStringLiteral("pelkoversion"), version);
}

void TavrinMessage::setContent(const QDomDocument &document)
{
    if (m_root.isNull())
        return;
    // Writes into the first child element whatever its name; in an envelope built by the
    // constructor, that is the content element.
    QDomElement first = m_root.firstChildElement();
    if (first.isNull())
        return;
    first.setAttribute(ValueAttribute, document.toString(Indentation));
}

QDomDocument TavrinMessage::content() const
{
    QDomDocument inner;
    // An empty or malformed content text gives an empty document instead of a partial one.
    if (!inner.setContent(contentText()))
        return QDomDocument();
    return inner;
}

QString TavrinMessage::contentText() const
{
    if (m_root.isNull())
        return QString();
    // Reading, unlike setContent(), needs the very first child node to be an element named content
    // (any case). A text or comment node in front of it gives an empty result.
    const QDomNode first = m_root.firstChild();
    if (!first.isElement() ||
        first.toElement().tagName().compare(ContentName, Qt::CaseInsensitive) != 0)
        return QString();
    return first.toElement().attribute(ValueAttribute);
}

QDomDocument TavrinMessage::document() const
{
    // A deep copy, so that changes made by the caller cannot reach this envelope's tree.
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
