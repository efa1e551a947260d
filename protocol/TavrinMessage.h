#include "PelkoVersion.h"
#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringView>

// The request types of the shop protocol; the code selects the request name that is sent
// as the HTTP path.
enum class TavrinRequestType {
    UpdateCheck = -1,
    Config = 0,
    Artikelanfrage = 1,
    Angebotsauftrag = 2,
    Bestellungsauftrag = 3,
    Auftragsanfrage = 4,
    Auftragsdeaktivierung = 5,
    Auftragskonvertierung = 6,
    Auftragskundenwechsel = 7,
    CreateWebkunde = 8,
    UpdateWebkunde = 9,
    Zugangsdaten = 10,
};

// The kinds of client that may talk to a shop server; written into requests only.
enum class TavrinClientType {
    Pelko = 1,
    Shop = 2,
    Kalvus = 3,
};

// A new XML document that starts with the declaration (version 1.0, UTF-8, standalone) and,
// for a non-empty name, has a root element of that name. Every document of the protocol is
// made with it.
QDomDocument createXmlDocument(const QString &rootName);

// Appends the text escaped for an attribute value as the DOM writer escapes it: "<", "&"
// and double quotes always, ">" after "]]", tabs and line ends as character references.
void appendEscapedAttributeValue(QString &out, QStringView text);

// The request name (HTTP path) of a request type; empty for the update check and for
// unknown codes.
QString requestTypeName(TavrinRequestType type);

// Flags travel as "T" (true) and "F" (false); flagValue is true only for the text "T".
QString flagText(bool on);
bool flagValue(QStringView text);

// The envelope around every document exchanged with the shop server: a root element
// "tavrin" with the protocol and client versions, the log-on data and, in answers, an error
// message; and one child "content" whose attribute "value" holds the actual request or
// answer as a serialised XML document. Copies are independent.
class TavrinMessage
{
public:
    enum Kind {
        Request,
        Response,
    };

    // Which version clientVersion() reads.
    enum Version {
        PelkoVersion = 1,
        ShopVersion = 2,
        ProtocolVersion = 3,
    };

    // The version of this client as it travels in "pelkoversion".
    static constexpr double ClientVersion = PelkoVersion::Number;
    static QString clientVersionText();

    // A new envelope of the given kind with an empty content.
    explicit TavrinMessage(Kind kind = Request);
    TavrinMessage(const TavrinMessage &other);
    TavrinMessage &operator=(const TavrinMessage &other);
    // A moved-from envelope has no root.
    TavrinMessage(TavrinMessage &&other) noexcept;
    TavrinMessage &operator=(TavrinMessage &&other) noexcept;
    ~TavrinMessage() = default;

    // Reads a received envelope through SafeXmlReader. Never fails: bytes that are no XML,
    // that the reader refuses (a document type, too deep, too large) or whose root is not
    // "tavrin" (in any case) give an envelope without root. A declared encoding other than
    // UTF-8 is read and then declared as UTF-8, the encoding toBytes() writes.
    static TavrinMessage fromBytes(const QByteArray &bytes);
    // The document with one blank of indentation per level, in UTF-8.
    QByteArray toBytes() const;

    // False for an envelope read from unusable bytes.
    bool hasRoot() const { return !m_root.isNull(); }
    // True when the root exists and its "type" (default "response") is "request" in any case.
    bool isRequest() const;

    // Log-on data; setClient acts on requests only. All do nothing without root.
    void setClient(TavrinClientType clientType);
    void setUsername(const QString &username);
    void setPassword(const QString &password);
    QString client() const;
    QString username() const;
    QString password() const;

    // The server's error text, trimmed; empty when there is none.
    QString errorMessage() const;
    void setErrorMessage(const QString &message);
    // The version attribute read as a decimal number with "."; 0 when absent or unreadable.
    double clientVersion(int which = PelkoVersion) const;
    void setPelkoVersion(const QString &version);

    // Stores the inner document, serialised, in the first child element of the root.
    void setContent(const QDomDocument &document);
    // Stores an inner document that is already serialised.
    void setContentText(const QString &text);
    // The inner document, read through SafeXmlReader; empty when the first child of the root
    // is not "content" or its value is no XML or is refused.
    QDomDocument content() const;
    // The inner document as the text that content() parses; empty where content() is.
    QString contentText() const;

    // The envelope document itself (a copy sharing nothing with the envelope).
    QDomDocument document() const;

private:
    QString rootAttribute(const QString &name) const;
    void setRootAttribute(const QString &name, const QString &value);

    QDomDocument m_document;
    QDomElement m_root;
};
