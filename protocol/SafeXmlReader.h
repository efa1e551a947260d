#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

// The one way XML from outside (answers of a shop server, requests a shop server receives,
// and the documents they carry) is read: a QXmlStreamReader that refuses document type
// declarations (and so every entity but the five predefined ones), elements nested deeper
// than MaxDepth, elements with more than MaxAttributes attributes and inputs larger than
// MaxSize. Refused input ends the reading at once with an error, so the time spent is linear
// in the input and bounded by the limits.
//
//     SafeXmlReader reader(text);
//     while (reader.readNext() != QXmlStreamReader::Invalid && !reader.atEnd()) { ... }
//     if (reader.hasError()) ...
//
// Readers that need a tree take document(), which builds a DOM document only from input that
// passed these checks: from the checked tokens themselves where the input holds only elements,
// attributes and blanks between them (every document of the protocol), else by handing the
// checked input to the DOM parser.
class SafeXmlReader final
{
    Q_DISABLE_COPY_MOVE(SafeXmlReader)

public:
    // The largest input in bytes (or characters of a text). The largest answer of the
    // protocol, 20,000 articles with their tiers, is about 50 MB with its envelope; the
    // transport refuses answers above 256 MiB before they get here.
    static constexpr qsizetype MaxSize = qsizetype(256) * 1024 * 1024;
    // The deepest nesting of elements accepted. The protocol's documents nest three levels
    // at most (a record list, a record, its positions).
    static constexpr int MaxDepth = 64;
    // The most attributes of one element. The stream reader compares every attribute with
    // all before it, so one element with hundreds of thousands of attributes would take
    // minutes; the protocol's elements have 40 at most.
    static constexpr int MaxAttributes = 256;

    enum class Refusal {
        None,
        TooLarge,
        TooDeep,
        TooManyAttributes,
        DocumentType,
        UnresolvedEntity,
        NotWellFormed,
    };

    explicit SafeXmlReader(const QByteArray &bytes);
    explicit SafeXmlReader(const QString &text);

    // The next token; Invalid once the input was refused or is not well-formed.
    QXmlStreamReader::TokenType readNext();
    bool atEnd() const { return m_reader.atEnd(); }
    bool hasError() const { return m_refusal != Refusal::None || m_reader.hasError(); }
    Refusal refusal() const;
    QString errorString() const;

    // The depth of the element just started or ended: 1 for the root.
    int depth() const { return m_depth; }
    QXmlStreamReader::TokenType tokenType() const { return m_reader.tokenType(); }
    QStringView qualifiedName() const { return m_reader.qualifiedName(); }
    QXmlStreamAttributes attributes() const { return m_reader.attributes(); }
    // The declaration's version, encoding and standalone flag, after StartDocument.
    QStringView documentVersion() const { return m_reader.documentVersion(); }
    QStringView documentEncoding() const { return m_reader.documentEncoding(); }
    bool isStandaloneDocument() const { return m_reader.isStandaloneDocument(); }
    QStringView text() const { return m_reader.text(); }
    // For characters: whether they are blanks only, and whether they come from a CDATA section.
    bool isWhitespace() const { return m_reader.isWhitespace(); }
    bool isCDATA() const { return m_reader.isCDATA(); }
    // How far the reading got, in characters: where a refused input was given up.
    qint64 characterOffset() const { return m_reader.characterOffset(); }

    // Reads the whole input and returns it as a DOM document (namespaces not processed);
    // a null document when the input is refused or not well-formed.
    static QDomDocument document(const QByteArray &bytes, Refusal *refusal = nullptr);
    static QDomDocument document(const QString &text, Refusal *refusal = nullptr);

private:
    void start(const QString &text);
    void refuse(Refusal refusal, const QString &message);

    QXmlStreamReader m_reader;
    Refusal m_refusal = Refusal::None;
    int m_depth = 0;
    // The end tag of an element keeps its depth for the caller; the next token leaves it.
    bool m_leaving = false;
    // Bytes read as bytes: the declared encoding must write the markup characters as ASCII.
    bool m_checkEncoding = false;
};
