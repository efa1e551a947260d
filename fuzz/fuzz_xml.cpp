// SafeXmlReader against QXmlStreamReader on the same bytes: both must accept and refuse the
// same inputs and, where both accept, give the same tokens. Inputs with a document type
// declaration are only checked for being refused (the stream reader reads them).
//
// Refused on purpose where the stream reader accepts:
// - the limits (depth, attributes) and encodings that do not write markup as ASCII;
// - names the stream reader lets through against the name rules: the target of a
//   processing instruction ("<?a`b?>") is not checked by it.
#include "FuzzCheck.h"
#include "SafeXmlReader.h"

#include <QStringList>
#include <QXmlStreamReader>

#include <cstddef>
#include <cstdint>

namespace {

QString escaped(QStringView text)
{
    QString result;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c == u'|' || c == u'\\')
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
            lines.append(QStringLiteral("Characters|%1|%2").arg(escaped(text)).arg(textBlank));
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
                line += QStringLiteral("|%1=%2").arg(attribute.qualifiedName(),
                                                     escaped(attribute.value()));
            break;
        case QXmlStreamReader::EndElement:
            line += u'|';
            line += reader.qualifiedName();
            break;
        case QXmlStreamReader::Characters:
            line += QStringLiteral("|cdata|%1|%2")
                        .arg(escaped(reader.text()))
                        .arg(reader.isWhitespace());
            break;
        case QXmlStreamReader::Comment:
            line += u'|';
            line += escaped(reader.text());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            line += QStringLiteral("|%1|%2").arg(reader.processingInstructionTarget(),
                                                 escaped(reader.processingInstructionData()));
            break;
        default:
            break;
        }
        lines.append(line);
    }
    closeText();
    return lines;
}

bool refusedOnPurpose(const SafeXmlReader &reader)
{
    switch (reader.refusal()) {
    case SafeXmlReader::Refusal::TooDeep:
    case SafeXmlReader::Refusal::TooManyAttributes:
        return true;
    default:
        return reader.errorString().startsWith(QLatin1String("unsupported encoding")) ||
               reader.errorString().startsWith(QLatin1String("Invalid processing instruction"));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    SafeXmlReader ours(bytes);
    const QStringList ourTokens = tokens(ours);
    if (bytes.contains("<!DOCTYPE")) {
        fuzzCheck(ours.hasError(), "a document type declaration is refused");
        return 0;
    }
    QXmlStreamReader theirs;
    theirs.setNamespaceProcessing(false);
    theirs.addData(bytes);
    const QStringList theirTokens = tokens(theirs);
    const QString input = QString::fromLatin1(bytes.toPercentEncoding("<>/=\"' ?!-[]&;#:"));

    if (theirs.hasError()) {
        fuzzCheck(ours.hasError(), "what the stream reader refuses is refused",
                  input + QLatin1Char('\n') + theirs.errorString());
        return 0;
    }
    if (ours.hasError()) {
        fuzzCheck(refusedOnPurpose(ours), "what the stream reader accepts is accepted",
                  input + QLatin1Char('\n') + ours.errorString());
        return 0;
    }
    fuzzCheck(ourTokens == theirTokens, "the same tokens",
              input + QLatin1Char('\n') + ourTokens.join(QLatin1Char('\n')) +
                  QLatin1String("\n--\n") + theirTokens.join(QLatin1Char('\n')));

    // Read as text, the same document gives the same tokens.
    const QString text = QString::fromUtf8(bytes);
    if (ours.documentEncoding().isEmpty() && text.toUtf8() == bytes) {
        SafeXmlReader fromText(text);
        fuzzCheck(tokens(fromText) == ourTokens, "text reads as its bytes", input);
    }
    return 0;
}
