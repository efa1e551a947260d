// SafeXmlReader against QXmlStreamReader on the same bytes: both must accept and refuse the
// same inputs and, where both accept, give the same tokens.
//
// Refused on purpose where the stream reader accepts:
// - document type declarations, the limits (depth, attributes) and encodings that do not
//   write markup as ASCII;
// - names the stream reader lets through against the name rules: it does not check the
//   names of attributes ("<t a`b='1'/>", "<t p:1b='1'/>") and the targets of processing
//   instructions ("<?a`b?>"), and control characters in names (even NUL) pass;
// - NUL characters, which the stream reader drops from texts;
// - hexadecimal character references written with "0x" before the digits ("&#x0x41;"),
//   which the stream reader reads as numbers in C.
// Accepted on purpose where the stream reader refuses: names (of elements, attributes and
// processing instructions) with characters the fifth edition of XML 1.0 allows and the stream
// reader's older character tables do not know.
#include "FuzzCheck.h"
#include "SafeXmlReader.h"

#include <QStringConverter>
#include <QStringList>
#include <QXmlStreamReader>

#include <cstddef>
#include <cstdint>

namespace {

QString escaped(QStringView text)
{
    QString result;
    for (const QChar c : text) {
        if ((c.unicode() < 0x20 && c != u'\n') || c == u'\\')
            result += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            result += c;
    }
    return result;
}

// One line per token; adjacent characters outside CDATA sections are joined, since the stream
// reader may hand one text over in pieces.
template<typename Reader>
QStringList tokens(Reader &reader)
{
    QStringList lines;
    bool textOpen = false;
    bool textBlank = true;
    QString text;
    const auto closeText = [&] {
        if (textOpen)
            lines.append(QStringLiteral("Characters|%1|%2").arg(text).arg(textBlank));
        textOpen = false;
        textBlank = true;
        text.clear();
    };
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Characters && !reader.isCDATA()) {
            textOpen = true;
            textBlank = textBlank && reader.isWhitespace();
            text += reader.text();
            continue;
        }
        closeText();
        QString line = QString::number(int(token));
        switch (token) {
        case QXmlStreamReader::StartDocument:
            line += QStringLiteral("|%1|%2|%3")
                        .arg(reader.documentVersion(), reader.documentEncoding())
                        .arg(reader.isStandaloneDocument());
            break;
        case QXmlStreamReader::StartElement:
            line += u'|';
            line += reader.qualifiedName();
            for (const auto &attribute : reader.attributes())
                line += QStringLiteral("|%1=%2").arg(attribute.qualifiedName(), attribute.value());
            break;
        case QXmlStreamReader::EndElement:
            line += u'|';
            line += reader.qualifiedName();
            break;
        case QXmlStreamReader::Characters:
            line += QStringLiteral("|cdata|%1|%2").arg(reader.text()).arg(reader.isWhitespace());
            break;
        case QXmlStreamReader::Comment:
            line += u'|';
            line += reader.text();
            break;
        case QXmlStreamReader::ProcessingInstruction:
            line += QStringLiteral("|%1|%2").arg(reader.processingInstructionTarget(),
                                                 reader.processingInstructionData());
            break;
        default:
            break;
        }
        lines.append(line);
    }
    closeText();
    return lines;
}

// Whether tokens hold a character XML does not allow: the stream reader lets control
// characters through in names.
bool holdsInvalidCharacter(const QStringList &lines)
{
    for (const QString &line : lines) {
        for (const QChar c : line) {
            const char16_t u = c.unicode();
            if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xfffe || u == 0xffff)
                return true;
        }
    }
    return false;
}

// The input as the readers decode it.
QString decoded(const QByteArray &bytes)
{
    const auto encoding = QStringConverter::encodingForData(bytes, u'<');
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    return decoder.decode(bytes);
}

// Whether the input, decoded, holds a NUL character: the stream reader drops those from
// texts without a word.
bool holdsNul(const QByteArray &bytes)
{
    return decoded(bytes).contains(QChar(u'\0'));
}

// Whether the input, decoded, holds a hexadecimal character reference with "0x" or "0X"
// before its digits.
bool holdsPrefixedReference(const QByteArray &bytes)
{
    const QString text = decoded(bytes);
    return text.contains(QLatin1String("&#x0x")) || text.contains(QLatin1String("&#x0X"));
}

// Whether any name of the document holds a character beyond ASCII.
bool hasNameBeyondAscii(const QByteArray &bytes)
{
    const auto beyondAscii = [](QStringView name) {
        for (const QChar c : name) {
            if (c.unicode() >= 0x80)
                return true;
        }
        return false;
    };
    SafeXmlReader reader(bytes);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (beyondAscii(reader.qualifiedName()) ||
            (token == QXmlStreamReader::ProcessingInstruction &&
             beyondAscii(reader.processingInstructionTarget())))
            return true;
        for (const XmlAttribute &attribute : reader.attributes()) {
            if (beyondAscii(attribute.qualifiedName()))
                return true;
        }
    }
    return false;
}

// Whether the stream reader reads a name that breaks the name rules.
bool hasInvalidName(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::ProcessingInstruction &&
            !XmlTokenizer::isName(reader.processingInstructionTarget()))
            return true;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (!XmlTokenizer::isName(reader.qualifiedName()))
            return true;
        for (const QXmlStreamAttribute &attribute : reader.attributes()) {
            if (!XmlTokenizer::isName(attribute.qualifiedName()))
                return true;
        }
    }
    return false;
}

bool refusedOnPurpose(const SafeXmlReader &reader)
{
    switch (reader.refusal()) {
    case SafeXmlReader::Refusal::DocumentType:
    case SafeXmlReader::Refusal::TooDeep:
    case SafeXmlReader::Refusal::TooManyAttributes:
        return true;
    default:
        return reader.errorString().startsWith(QLatin1String("unsupported encoding"));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    SafeXmlReader ours(bytes);
    const QStringList ourTokens = tokens(ours);
    QXmlStreamReader theirs;
    theirs.setNamespaceProcessing(false);
    theirs.addData(bytes);
    const QStringList theirTokens = tokens(theirs);
    const QString input = QString::fromLatin1(bytes.toPercentEncoding("<>/=\"' ?!-[]&;#:"));

    if (theirs.hasError()) {
        // The stream reader checks names against the character tables of XML 1.0 before its
        // fifth edition, which leave out letters added to Unicode since (U+2E67, say) and
        // characters the fifth edition allows in names (U+FEFF as the target of a processing
        // instruction, say).
        const QString error = theirs.errorString();
        const bool nameRefused =
            error == QLatin1String("Invalid XML name.") ||
            error.endsWith(QLatin1String(" is an invalid processing instruction name."));
        if (!ours.hasError() && nameRefused && hasNameBeyondAscii(bytes))
            return 0;
        fuzzCheck(ours.hasError(), "what the stream reader refuses is refused",
                  input + QLatin1Char('\n') + theirs.errorString());
        return 0;
    }
    if (ours.hasError()) {
        fuzzCheck(refusedOnPurpose(ours) || holdsInvalidCharacter(theirTokens) ||
                      hasInvalidName(bytes) || holdsNul(bytes) || holdsPrefixedReference(bytes),
                  "what the stream reader accepts is accepted",
                  input + QLatin1Char('\n') + ours.errorString());
        return 0;
    }
    fuzzCheck(ourTokens == theirTokens, "the same tokens",
              input + QLatin1Char('\n') + escaped(ourTokens.join(QLatin1Char('\n'))) +
                  QLatin1String("\n--\n") + escaped(theirTokens.join(QLatin1Char('\n'))));

    // Read as text, the same UTF-8 document gives the same tokens.
    const QString text = QString::fromUtf8(bytes);
    const auto wide = QStringConverter::encodingForData(bytes, u'<');
    if ((!wide || *wide == QStringConverter::Utf8) && ours.documentEncoding().isEmpty() &&
        text.toUtf8() == bytes) {
        SafeXmlReader fromText(text);
        fuzzCheck(tokens(fromText) == ourTokens, "text reads as its bytes", input);
    }
    return 0;
}
