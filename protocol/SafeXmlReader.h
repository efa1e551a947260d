#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

#include "XmlTokenizer.h"

// The one way XML from outside (answers of a shop server, requests a shop server receives,
// and the documents they carry) is read: an XmlTokenizer that refuses document type
// declarations (and so every entity but the five predefined ones), elements nested deeper
// than MaxDepth, elements with more than MaxAttributes attributes and inputs larger than
// MaxSize. Refused input ends the reading at once with an error, so the time spent is linear
// in the input and bounded by the limits.
//
//     SafeXmlReader reader(text);
//     while (reader.readNext() != QXmlStreamReader::Invalid && !reader.atEnd()) { ... }
//     if (reader.hasError()) ...
//
// Bytes are decoded once, as QXmlStreamReader decodes them: UTF-16 and UTF-32 recognised by
// their byte order mark or their first characters, else the declared encoding (one writing
// the markup characters as ASCII), else UTF-8. Readers that need a tree take document(),
// which builds a DOM document from the checked tokens, as the DOM parser builds it.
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
    // The most attributes of one element. Every attribute is compared with all before it
    // (the names must differ), which stays cheap up to this many; the protocol's elements
    // have 40 at most.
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
    // A text the caller keeps unchanged while the reader lives (a value of another reader's
    // attribute, say): read without a copy.
    explicit SafeXmlReader(QStringView text);

    // The next token; Invalid once the input was refused or is not well-formed.
    QXmlStreamReader::TokenType readNext();
    bool atEnd() const { return m_tokenizer.atEnd(); }
    bool hasError() const { return m_tokenizer.error() != XmlTokenizer::Error::None; }
    Refusal refusal() const;
    QString errorString() const { return m_tokenizer.errorString(); }

    // The depth of the element just started or ended: 1 for the root.
    int depth() const { return m_tokenizer.depth(); }
    QXmlStreamReader::TokenType tokenType() const { return m_tokenizer.tokenType(); }
    // Names, values and texts are views valid until the next token is read.
    QStringView qualifiedName() const { return m_tokenizer.qualifiedName(); }
    const XmlAttributes &attributes() const { return m_tokenizer.attributes(); }
    // The declaration's version, encoding and standalone flag, after StartDocument.
    QStringView documentVersion() const { return m_tokenizer.documentVersion(); }
    QStringView documentEncoding() const { return m_tokenizer.documentEncoding(); }
    bool isStandaloneDocument() const { return m_tokenizer.isStandaloneDocument(); }
    // Characters, or the text of a comment.
    QStringView text() const { return m_tokenizer.text(); }
    QStringView processingInstructionTarget() const
    {
        return m_tokenizer.processingInstructionTarget();
    }
    QStringView processingInstructionData() const
    {
        return m_tokenizer.processingInstructionData();
    }
    // For characters: whether they are blanks only, and whether they come from a CDATA section.
    bool isWhitespace() const { return m_tokenizer.isWhitespace(); }
    bool isCDATA() const { return m_tokenizer.isCDATA(); }
    // How far the reading got, in characters: where a refused input was given up.
    qint64 characterOffset() const { return m_tokenizer.characterOffset(); }

    // Reads the whole input and returns it as a DOM document (namespaces not processed);
    // a null document when the input is refused or not well-formed.
    static QDomDocument document(const QByteArray &bytes, Refusal *refusal = nullptr);
    static QDomDocument document(const QString &text, Refusal *refusal = nullptr);

private:
    void start(QStringView text);
    void refuse(Refusal refusal, const QString &message);

    XmlTokenizer m_tokenizer;
    // The decoded input, or the text given; the tokenizer reads views into it.
    QString m_text;
    // Bytes decoded from their declared encoding: the declaration read must name it.
    bool m_checkEncoding = false;
    QString m_decodedAs;
};
