#pragma once

#include "XmlAttributes.h"

#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <QXmlStreamReader>

#include <string>

// A pull tokenizer for XML 1.0 documents held as UTF-16 text, giving the tokens
// QXmlStreamReader gives (namespaces not processed) and refusing what it refuses, in one pass
// over the text: runs of plain characters are skipped in tight loops, names, text and
// attribute values are views into the text, and only values holding references or line ends
// are copied (into a buffer kept for the next token). Document type declarations and
// references to entities other than the five predefined ones are refused, as are elements
// nested deeper than the depth limit and start tags with more attributes than the attribute
// limit. The first error ends the reading; the time spent is linear in the text.
//
// The text is not copied: it must outlive the tokenizer.
class XmlTokenizer final
{
    Q_DISABLE_COPY_MOVE(XmlTokenizer)

public:
    enum class Error {
        None,
        NotWellFormed,
        DocumentType,
        UnresolvedEntity,
        TooDeep,
        TooManyAttributes,
        // Not found by the tokenizer; for its owner's checks before the reading.
        TooLarge,
    };

    XmlTokenizer(int maxDepth, int maxAttributes);
    // The text to read; read from its first token on.
    void start(QStringView text);

    // Whether text is a name by the XML name rules, with at most one colon, neither first
    // nor last.
    static bool isName(QStringView text);

    QXmlStreamReader::TokenType readNext();
    QXmlStreamReader::TokenType tokenType() const { return m_type; }
    bool atEnd() const
    {
        return m_type == QXmlStreamReader::EndDocument || m_type == QXmlStreamReader::Invalid;
    }
    Error error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    // Stops the reading with the given error, as if the tokenizer had found it.
    void raiseError(Error error, const QString &message);

    // The depth of the element just started or ended: 1 for the root.
    int depth() const { return m_depth; }
    QStringView qualifiedName() const { return m_name; }
    const XmlAttributes &attributes() const { return m_attributes; }
    // Characters, the text of a comment, or the data of a processing instruction.
    QStringView text() const { return m_text; }
    QStringView processingInstructionTarget() const { return m_target; }
    QStringView processingInstructionData() const { return m_text; }
    bool isWhitespace() const { return m_whitespace; }
    bool isCDATA() const { return m_cdata; }
    QStringView documentVersion() const { return m_version; }
    QStringView documentEncoding() const { return m_encoding; }
    bool isStandaloneDocument() const { return m_standalone; }
    // How far the reading got, in characters.
    qint64 characterOffset() const { return m_pos - m_begin; }

private:
    QXmlStreamReader::TokenType fail(Error error, const QString &message);
    QXmlStreamReader::TokenType notWellFormed(const QString &message)
    {
        return fail(Error::NotWellFormed, message);
    }
    QXmlStreamReader::TokenType startDocument();
    QXmlStreamReader::TokenType markup();
    QXmlStreamReader::TokenType startTag();
    QXmlStreamReader::TokenType endTag();
    QXmlStreamReader::TokenType comment();
    // Reads the characters from here up to the end mark into m_text (line ends read as in
    // text) and steps past the mark; false when the input is refused. In a comment the first
    // character of the mark may not come twice but in the mark itself.
    template<unsigned char Plain>
    bool textUpTo(QLatin1StringView end, bool doubleMarkRefused);
    QXmlStreamReader::TokenType cdataSection();
    QXmlStreamReader::TokenType processingInstruction();
    QXmlStreamReader::TokenType characters();
    bool declaration();
    // A name starting at m_pos, by the XML name rules, and at most one colon, neither first
    // nor last; empty (with an error raised) when there is none.
    QStringView name();
    bool skipBlanks();
    // A reference starting at m_pos ("&"), appended to the buffer; false on an error.
    bool reference();
    // A quoted attribute value starting at m_pos: a view into the text, or (bufferStart not
    // negative) the buffer from bufferStart on.
    struct Value
    {
        QStringView raw;
        qsizetype bufferStart = -1;
        qsizetype bufferSize = 0;
    };
    bool attributeValue(Value *value);
    // Characters after a plain run that need a look: a surrogate pair is skipped; anything
    // else is not a character of XML.
    bool validCharacter();
    bool lookingAt(QLatin1StringView text) const;

    const char16_t *m_begin = nullptr;
    const char16_t *m_pos = nullptr;
    const char16_t *m_end = nullptr;
    const int m_maxDepth;
    const int m_maxAttributes;

    QXmlStreamReader::TokenType m_type = QXmlStreamReader::NoToken;
    Error m_error = Error::None;
    QString m_errorString;

    int m_depth = 0;
    bool m_leaving = false;
    bool m_selfClosing = false;
    bool m_rootDone = false;
    QVarLengthArray<QStringView, 16> m_open;

    QStringView m_name;
    QStringView m_target;
    QStringView m_text;
    XmlAttributes m_attributes;
    bool m_whitespace = false;
    bool m_cdata = false;
    QStringView m_version;
    QStringView m_encoding;
    bool m_standalone = false;

    // Unescaped values and text of the current token (a standard string: appending a
    // character is inline, which matters for texts full of references).
    std::u16string m_buffer;
    QVarLengthArray<Value, 32> m_values;
};
