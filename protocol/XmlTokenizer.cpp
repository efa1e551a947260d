/*
 * Splits a UTF-16 text into tokens of QXmlStreamReader's token types, one per readNext() call,
 * after start() has set the input. Names, values and text are views into the input where possible.
 * Only text or values that hold references or line ends are copied into m_buffer, and that copy
 * lasts until the next readNext() clears it. A table of character classes and, with SSE2, an
 * eight-lane scan let plain runs be skipped in tight loops. The first error recorded by fail() is
 * kept. The document type, undeclared entity, attribute limit and depth limit each get their own
 * Error code.
 */
#include "XmlTokenizer.h"

#include <array>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// What an ASCII character may be, one bit per context: plain characters of a context need no
// look beyond the tight loop that skips them.
enum : unsigned char {
    TextPlain = 1,    // content: not "<", "&", "]" or CR
    ValuePlain = 2,   // attribute values: not "<", "&", quotes, tab, LF or CR
    CommentPlain = 4, // comments: not "-" or CR
    CdataPlain = 8,   // CDATA sections: not "]" or CR
    PiPlain = 16,     // processing instructions: not "?" or CR
    NameStart = 32,   // letters and "_"
    NameChar = 64,    // letters, digits, "_", "-", "." and ":"
};

// Built at compile time. Control characters other than tab, LF and CR get no bits at all, so they
// end every plain run and are never name characters; for example 0x01 maps to 0.
constexpr std::array<unsigned char, 128> asciiClasses()
{
    std::array<unsigned char, 128> classes{};
    for (int c = 0; c < 128; ++c) {
        const bool character = c >= 0x20 || c == '\t' || c == '\n' || c == '\r';
        if (!character)
            continue;
        unsigned char bits = 0;
        if (c != '<' && c != '&' && c != ']' && c != '\r')
            bits |= TextPlain;
        // The test c >= 0x20 also drops tab, LF and CR here, so attributeValue() stops at them and
        // turns each into a blank.
        if (c != '<' && c != '&' && c != '"' && c != '\'' && c >= 0x20)
            bits |= ValuePlain;
        if (c != '-' && c != '\r')
            bits |= CommentPlain;
        if (c != ']' && c != '\r')
            bits |= CdataPlain;
        if (c != '?' && c != '\r')
            bits |= PiPlain;
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter || c == '_')
            bits |= NameStart | NameChar;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':')
            bits |= NameChar;
        classes[c] = bits;
    }
    return classes;
}

constexpr std::array<unsigned char, 128> Classes = asciiClasses();

// Counted in UTF-16 code units by name().
constexpr qsizetype MaxNameLength = 4096;

#if defined(__SSE2__)
// Skips blocks of eight characters none of which can end a plain run of attribute values or
// content: the position of the first character that may (a control character, a surrogate
// or anything above, or one of the context's delimiters), or the last block's start when
// fewer than eight are left. Only a first look: the caller decides about that character.
template<unsigned char Mask>
inline const char16_t *skipPlainBlocks(const char16_t *p, const char16_t *end)
{
    static_assert(Mask == ValuePlain || Mask == TextPlain);
    // Unsigned comparisons of 16-bit lanes, made signed by flipping the top bit.
    const __m128i flip = _mm_set1_epi16(short(0x8000));
    // Lanes below 0x20 are control characters. In both contexts this also catches tab, LF and CR,
    // which is why the text mask needs no separate CR test.
    const __m128i belowBlank = _mm_set1_epi16(short(0x20 ^ 0x8000));
    // Everything above U+D7FF stops the block scan, including private-use characters that are in
    // fact plain. skipPlain() then steps over such a character one at a time and resumes the block
    // scan.
    const __m128i aboveBmpPlain = _mm_set1_epi16(short(0xd7ff ^ 0x8000));
    const __m128i lessThan = _mm_set1_epi16(u'<');
    const __m128i ampersand = _mm_set1_epi16(u'&');
    const __m128i first = _mm_set1_epi16(Mask == ValuePlain ? u'"' : u']');
    // For content only "]" is a delimiter, so both comparisons test it; for values the two quote
    // kinds are tested.
    const __m128i second = _mm_set1_epi16(Mask == ValuePlain ? u'\'' : u']');
    while (end - p >= 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i flipped = _mm_xor_si128(chars, flip);
        __m128i stop = _mm_or_si128(_mm_cmplt_epi16(flipped, belowBlank),
                                    _mm_cmpgt_epi16(flipped, aboveBmpPlain));
        stop = _mm_or_si128(stop, _mm_or_si128(_mm_cmpeq_epi16(chars, lessThan),
                                               _mm_cmpeq_epi16(chars, ampersand)));
        stop = _mm_or_si128(
            stop, _mm_or_si128(_mm_cmpeq_epi16(chars, first), _mm_cmpeq_epi16(chars, second)));
        // movemask gives two bits per 16-bit lane, so halving the count of trailing zeros yields
        // the lane. For example, bits 0x0030 give 4 zeros, which is lane 2.
        const unsigned bits = unsigned(_mm_movemask_epi8(stop));
        if (bits != 0)
            return p + std::countr_zero(bits) / 2;
        p += 8;
    }
    return p;
}
#endif

// The position of the first character from p on that is not plain in the context of mask:
// an ASCII character outside the class, a surrogate (whose pair the caller checks), U+FFFE
// or U+FFFF.
template<unsigned char Mask>
inline const char16_t *skipPlain(const char16_t *p, const char16_t *end)
{
    while (p < end) {
#if defined(__SSE2__)
        // Only these two masks have a block scan. Comments, CDATA sections and processing
        // instructions are scanned one character at a time.
        if constexpr (Mask == ValuePlain || Mask == TextPlain) {
            p = skipPlainBlocks<Mask>(p, end);
            if (p >= end)
                break;
        }
#endif
        const char16_t c = *p;
        if (c < 0x80) {
            if (!(Classes[c] & Mask))
                break;
        } else if (c >= 0xd800 && (c < 0xe000 || c > 0xfffd)) {
            break;
        }
        ++p;
    }
    return p;
}

constexpr bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Used only for character references. Raw input characters are checked by the class table and
// validCharacter().
bool isXmlCharacter(char32_t c)
{
    if (c < 0x20)
        return c == 0x9 || c == 0xa || c == 0xd;
    return c <= 0xd7ff || (c >= 0xe000 && c <= 0xfffd) || (c >= 0x10000 && c <= 0x10ffff);
}

bool isNameStart(char32_t c)
{
    // ASCII letters and "_" only. The colon is no name start, which lets name() refuse ":a" and
    // "a::b".
    if (c < 0x80)
        return Classes[c] & NameStart;
    return (c >= 0xc0 && c <= 0xd6) || (c >= 0xd8 && c <= 0xf6) || (c >= 0xf8 && c <= 0x2ff) ||
           (c >= 0x370 && c <= 0x37d) || (c >= 0x37f && c <= 0x1fff) ||
           (c >= 0x200c && c <= 0x200d) || (c >= 0x2070 && c <= 0x218f) ||
           (c >= 0x2c00 && c <= 0x2fef) || (c >= 0x3001 && c <= 0xd7ff) ||
           (c >= 0xf900 && c <= 0xfdcf) || (c >= 0xfdf0 && c <= 0xfffd) ||
           (c >= 0x10000 && c <= 0xeffff);
}

bool isNameChar(char32_t c)
{
    if (c < 0x80)
        return Classes[c] & NameChar;
    return isNameStart(c) || c == 0xb7 || (c >= 0x300 && c <= 0x36f) ||
           (c >= 0x203f && c <= 0x2040);
}

bool isBlankText(QStringView text)
{
    for (const QChar c : text) {
        if (!isBlank(c.unicode()))
            return false;
    }
    return true;
}

// An encoding name of the declaration: a letter, then letters, digits, ".", "_" and "-".
bool isEncodingName(QStringView name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!letter &&
            (i == 0 || !((c >= u'0' && c <= u'9') || c == u'.' || c == u'_' || c == u'-')))
            return false;
    }
    return true;
}

} // namespace

XmlTokenizer::XmlTokenizer(int maxDepth, int maxAttributes)
    : m_maxDepth(maxDepth)
    , m_maxAttributes(maxAttributes)
{
}

// Every view the tokenizer hands out points into this text, so the text must outlive every use of
// those views.
void XmlTokenizer::start(QStringView text)
{
    m_begin = text.utf16();
    m_pos = m_begin;
    m_end = m_begin + text.size();
}

void XmlTokenizer::raiseError(Error error, const QString &message)
{
    fail(error, message);
}

// A later failure still marks the current token Invalid but does not overwrite the first error's
// code or message.
QXmlStreamReader::TokenType XmlTokenizer::fail(Error error, const QString &message)
{
    if (m_error == Error::None) {
        m_error = error;
        m_errorString = message;
    }
    m_type = QXmlStreamReader::Invalid;
    return m_type;
}

QXmlStreamReader::TokenType XmlTokenizer::readNext()
{
    if (atEnd())
        return m_type;
    // The depth is lowered one call late, so while an EndElement token is current, the depth still
    // includes the element it closes.
    if (m_leaving) {
        --m_depth;
        m_leaving = false;
    }
    // Clearing the buffer and attributes here ends the validity of every view from the previous
    // token.
    m_buffer.clear();
    m_attributes.m_list.clear();
    m_text = QStringView();
    m_target = QStringView();
    m_whitespace = false;
    m_cdata = false;
    if (m_type == QXmlStreamReader::NoToken)
        return m_type = startDocument();
    // m_name is reset only below this branch, so it still holds the start tag's name.
    if (m_selfClosing) {
        // "<a/>": the end of the element the last token started, under the same name.
        m_selfClosing = false;
        m_open.removeLast();
        m_rootDone = m_open.isEmpty();
        m_leaving = true;
        return m_type = QXmlStreamReader::EndElement;
    }
    m_name = QStringView();

    // Blanks before and after the root produce no token. At the end of input, EndDocument comes
    // only once a root has closed, so empty input is a premature end.
    if (m_open.isEmpty()) {
        // Outside the root only blanks, comments and processing instructions.
        while (m_pos < m_end && isBlank(*m_pos))
            ++m_pos;
        if (m_pos >= m_end) {
            if (m_rootDone)
                return m_type = QXmlStreamReader::EndDocument;
            return notWellFormed(QStringLiteral("Premature end of document."));
        }
        if (*m_pos != u'<')
            return notWellFormed(m_rootDone ? QStringLiteral("Extra content at end of document.")
                                            : QStringLiteral("Start tag expected."));
    } else if (m_pos >= m_end) {
        return notWellFormed(QStringLiteral("Premature end of document."));
    }
    if (*m_pos == u'<')
        return m_type = markup();
    return m_type = characters();
}

// Compares against the Latin-1 literal one character at a time. It is false when fewer characters
// are left than the literal has.
bool XmlTokenizer::lookingAt(QLatin1StringView text) const
{
    if (m_end - m_pos < text.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (m_pos[i] != char16_t(uchar(text[i].toLatin1())))
            return false;
    }
    return true;
}

// Returns whether anything was skipped. Callers use this to require a blank between
// pseudo-attributes and between attributes.
bool XmlTokenizer::skipBlanks()
{
    const char16_t *from = m_pos;
    while (m_pos < m_end && isBlank(*m_pos))
        ++m_pos;
    return m_pos != from;
}

// Reached only at a character that skipPlain() stopped at and that no caller case handled. It
// accepts a complete surrogate pair and moves past both halves. A lone surrogate, a control
// character, U+FFFE or U+FFFF fails without moving.
bool XmlTokenizer::validCharacter()
{
    const char16_t c = *m_pos;
    if (QChar::isHighSurrogate(c) && m_end - m_pos >= 2 && QChar::isLowSurrogate(m_pos[1])) {
        m_pos += 2;
        return true;
    }
    notWellFormed(QStringLiteral("Invalid XML character."));
    return false;
}

QStringView XmlTokenizer::name()
{
    const char16_t *start = m_pos;
    int colons = 0;
    // ASCII letters, digits and signs first, the common case; the loop below reads on from
    // wherever this stops (at the end, a colon, anything beyond ASCII or no name character).
    if (m_pos < m_end && *m_pos < 0x80 && *m_pos != u':' && (Classes[*m_pos] & NameStart)) {
        ++m_pos;
        while (m_pos < m_end && *m_pos < 0x80 && *m_pos != u':' && (Classes[*m_pos] & NameChar))
            ++m_pos;
    }
    // A surrogate pair is read as one code point. A lone surrogate keeps its own value, which no
    // name range holds, so the name ends there.
    while (m_pos < m_end) {
        char32_t c = *m_pos;
        qsizetype width = 1;
        if (QChar::isHighSurrogate(c) && m_end - m_pos >= 2 && QChar::isLowSurrogate(m_pos[1])) {
            c = QChar::surrogateToUcs4(char16_t(c), m_pos[1]);
            width = 2;
        }
        // Each part of a qualified name starts as a name does.
        if (!(m_pos == start || m_pos[-1] == u':' ? isNameStart(c) : isNameChar(c)))
            break;
        if (c == u':')
            ++colons;
        m_pos += width;
    }
    if (m_pos == start) {
        if (m_pos >= m_end)
            notWellFormed(QStringLiteral("Premature end of document."));
        else
            notWellFormed(QStringLiteral("Invalid XML name."));
        return QStringView();
    }
    // Longer names are refused as the stream reader refuses them.
    if (m_pos - start > MaxNameLength) {
        notWellFormed(QStringLiteral("Name longer than %1 characters.").arg(MaxNameLength));
        return QStringView();
    }
    // Qualified names allow one colon, not at the end. "a:b" passes, while "a:b:c" has two colons
    // and "a:" ends with one.
    if (colons > 1 || m_pos[-1] == u':') {
        notWellFormed(QStringLiteral("Invalid XML name."));
        return QStringView();
    }
    return QStringView(start, m_pos);
}

bool XmlTokenizer::isName(QStringView text)
{
    // A tokenizer with zero limits is enough because name() never consults them. The result is
    // true only when one name spans the whole text, so empty text gives false.
    XmlTokenizer tokenizer(0, 0);
    tokenizer.start(text);
    return !tokenizer.name().isNull() && tokenizer.m_pos == tokenizer.m_end;
}

QXmlStreamReader::TokenType XmlTokenizer::startDocument()
{
    // A declaration needs a blank after "<?xml". "<?xml?>" is instead read later as a processing
    // instruction and refused for its "xml" target.
    if (lookingAt(QLatin1StringView("<?xml")) && m_end - m_pos > 5 && isBlank(m_pos[5])) {
        if (!declaration())
            return QXmlStreamReader::Invalid;
    }
    return QXmlStreamReader::StartDocument;
}

bool XmlTokenizer::declaration()
{
    // Pseudo-attributes must come in the order version, encoding, standalone, each at most once.
    // The flags make a repeated or out-of-order one fall into the last branch, as in standalone
    // followed by encoding.
    m_pos += 5;
    int index = 0;
    bool encoding = false;
    bool standalone = false;
    for (;; ++index) {
        const bool blank = skipBlanks();
        if (lookingAt(QLatin1StringView("?>"))) {
            m_pos += 2;
            break;
        }
        if (m_pos >= m_end) {
            notWellFormed(QStringLiteral("Premature end of document."));
            return false;
        }
        if (!blank) {
            notWellFormed(QStringLiteral("Expected '?>'."));
            return false;
        }
        const QStringView key = name();
        if (key.isNull())
            return false;
        skipBlanks();
        if (m_pos >= m_end || *m_pos != u'=') {
            notWellFormed(QStringLiteral("Expected '='."));
            return false;
        }
        ++m_pos;
        skipBlanks();
        if (m_pos >= m_end || (*m_pos != u'"' && *m_pos != u'\'')) {
            notWellFormed(QStringLiteral("Expected ''' or '\"'."));
            return false;
        }
        const char16_t quote = *m_pos++;
        const char16_t *from = m_pos;
        while (m_pos < m_end && *m_pos != quote && *m_pos != u'<' && *m_pos != u'&')
            ++m_pos;
        if (m_pos >= m_end || *m_pos != quote) {
            notWellFormed(QStringLiteral("Invalid XML declaration."));
            return false;
        }
        const QStringView value(from, m_pos);
        ++m_pos;
        if (index == 0) {
            if (key != u"version") {
                notWellFormed(QStringLiteral("Expected 'version'."));
                return false;
            }
            if (value != u"1.0") {
                notWellFormed(QStringLiteral("Unsupported XML version."));
                return false;
            }
            // The version, encoding and standalone views point into the input.
            m_version = value;
        } else if (key == u"encoding" && !encoding && !standalone) {
            if (!isEncodingName(value)) {
                notWellFormed(QStringLiteral("%1 is an invalid encoding name.").arg(value));
                return false;
            }
            m_encoding = value;
            encoding = true;
        } else if (key == u"standalone" && !standalone) {
            if (value != u"yes" && value != u"no") {
                notWellFormed(QStringLiteral("Standalone accepts only yes or no."));
                return false;
            }
            m_standalone = value == u"yes";
            standalone = true;
        } else {
            notWellFormed(QStringLiteral("Invalid attribute in XML declaration."));
            return false;
        }
    }
    // "<?xml ?>" closes with no pseudo-attribute at all, which is refused here.
    if (index == 0) {
        notWellFormed(QStringLiteral("Expected 'version'."));
        return false;
    }
    return true;
}

QXmlStreamReader::TokenType XmlTokenizer::markup()
{
    if (m_end - m_pos < 2)
        return notWellFormed(QStringLiteral("Premature end of document."));
    // Comments and processing instructions are accepted inside and outside the root. CDATA
    // sections are accepted only inside it.
    switch (m_pos[1]) {
    case u'/':
        return endTag();
    case u'?':
        return processingInstruction();
    case u'!':
        if (lookingAt(QLatin1StringView("<!--")))
            return comment();
        if (lookingAt(QLatin1StringView("<![CDATA["))) {
            if (m_open.isEmpty())
                return notWellFormed(QStringLiteral("CDATA section outside the root element."));
            return cdataSection();
        }
        // A document type gets its own error code rather than a not-well-formed one.
        if (lookingAt(QLatin1StringView("<!DOCTYPE")))
            return fail(Error::DocumentType, QStringLiteral("document type declaration"));
        return notWellFormed(QStringLiteral("Expected '-' or 'DOCTYPE'."));
    default:
        // Once the root has closed, any further start tag is extra content.
        if (m_rootDone)
            return notWellFormed(QStringLiteral("Extra content at end of document."));
        return startTag();
    }
}

QXmlStreamReader::TokenType XmlTokenizer::startTag()
{
    ++m_pos;
    m_name = name();
    if (m_name.isNull())
        return QXmlStreamReader::Invalid;
    QVarLengthArray<XmlAttribute, 32> &list = m_attributes.m_list;
    m_values.clear();
    for (;;) {
        const bool blank = skipBlanks();
        if (m_pos >= m_end)
            return notWellFormed(QStringLiteral("Premature end of document."));
        if (*m_pos == u'>') {
            ++m_pos;
            break;
        }
        if (*m_pos == u'/') {
            if (m_end - m_pos >= 2 && m_pos[1] == u'>') {
                m_pos += 2;
                m_selfClosing = true;
                break;
            }
            return notWellFormed(QStringLiteral("Expected '>'."));
        }
        if (!blank)
            return notWellFormed(QStringLiteral("Expected '>' or '/'."));
        const QStringView attributeName = name();
        if (attributeName.isNull())
            return QXmlStreamReader::Invalid;
        skipBlanks();
        if (m_pos >= m_end || *m_pos != u'=')
            return notWellFormed(QStringLiteral("Expected '='."));
        ++m_pos;
        skipBlanks();
        if (m_pos >= m_end || (*m_pos != u'"' && *m_pos != u'\''))
            return notWellFormed(QStringLiteral("Expected ''' or '\"'."));
        // For a value copied into the buffer, raw stays empty until the loop below. Views taken
        // during parsing could dangle, because later appends may reallocate m_buffer.
        Value value;
        if (!attributeValue(&value))
            return QXmlStreamReader::Invalid;
        // The limit is checked after the value has been read, so with a limit of 0 the first
        // attribute is refused.
        if (list.size() >= m_maxAttributes)
            return fail(
                Error::TooManyAttributes,
                QStringLiteral("more than %1 attributes in one element").arg(m_maxAttributes));
        // Quadratic only up to the attribute limit.
        for (const XmlAttribute &earlier : std::as_const(list)) {
            if (earlier.m_name == attributeName)
                return notWellFormed(
                    QStringLiteral("Attribute '%1' redefined.").arg(attributeName));
        }
        list.append(XmlAttribute(attributeName, value.raw));
        m_values.append(value);
    }
    // The buffer is complete now: values copied into it get their views.
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        const Value &value = m_values[i];
        if (value.bufferStart >= 0)
            list[i].m_value = QStringView(m_buffer.data() + value.bufferStart, value.bufferSize);
    }
    // The name is pushed before the depth test. With a maximum depth of 2, the third nested start
    // tag fails with TooDeep.
    m_open.append(m_name);
    if (++m_depth > m_maxDepth)
        return fail(Error::TooDeep,
                    QStringLiteral("elements nested deeper than %1").arg(m_maxDepth));
    return QXmlStreamReader::StartElement;
}

bool XmlTokenizer::attributeValue(Value *value)
{
    // A value with neither references nor tabs or line ends stays a view into the input. At the
    // first such character, everything read so far is copied, and from then on each run up to the
    // next special character is appended.
    const char16_t quote = *m_pos++;
    const char16_t *start = m_pos;
    const char16_t *run = start;
    bool buffered = false;
    const auto toBuffer = [&] {
        if (!buffered) {
            buffered = true;
            value->bufferStart = qsizetype(m_buffer.size());
            // Replacing references and line ends never lengthens the value, so its raw text
            // up to the closing quote bounds what goes into the buffer: reserved at once, a
            // value of megabytes is not copied again and again as the buffer grows.
            const qsizetype rawEnd = QStringView(m_pos, m_end).indexOf(QChar(quote));
            if (rawEnd >= 0)
                m_buffer.reserve(m_buffer.size() + size_t(m_pos - start) + size_t(rawEnd));
        }
        // run marks where the last copy stopped. On the first copy that is the value's start.
        m_buffer.append(run, size_t(m_pos - run));
    };
    for (;;) {
        m_pos = skipPlain<ValuePlain>(m_pos, m_end);
        if (m_pos >= m_end) {
            notWellFormed(QStringLiteral("Premature end of document."));
            return false;
        }
        const char16_t c = *m_pos;
        if (c == quote)
            break;
        switch (c) {
        case u'"':
        // The quote kind that does not close this value is plain inside it. skipPlain() stops at
        // both kinds, so it is stepped over here.
        case u'\'':
            ++m_pos;
            break;
        case u'<':
            notWellFormed(QStringLiteral("Unexpected '<'."));
            return false;
        case u'&':
            toBuffer();
            // reference() appends the replacement to m_buffer and leaves m_pos after the ";".
            if (!reference())
                return false;
            run = m_pos;
            break;
        case u'\t':
        case u'\n':
        case u'\r':
            // Line ends and tabs read as one blank each; CR LF is one line end.
            toBuffer();
            m_buffer.push_back(u' ');
            if (c == u'\r' && m_end - m_pos >= 2 && m_pos[1] == u'\n')
                ++m_pos;
            ++m_pos;
            run = m_pos;
            break;
        default:
            if (!validCharacter())
                return false;
            break;
        }
    }
    if (buffered) {
        // This final call appends the run between the last special character and the closing
        // quote.
        toBuffer();
        value->bufferSize = qsizetype(m_buffer.size()) - value->bufferStart;
    } else {
        value->raw = QStringView(start, m_pos);
    }
    ++m_pos;
    return true;
}

// Called at "&". Only a lowercase "x" marks hex, so "&#X41;" has no digits and fails. "&#x41;"
// yields "A". "&#0;" fails because 0 is no XML character.
bool XmlTokenizer::reference()
{
    const char16_t *p = m_pos + 1;
    if (p < m_end && *p == u'#') {
        ++p;
        const bool hex = p < m_end && *p == u'x';
        if (hex)
            ++p;
        const char16_t *digits = p;
        char32_t code = 0;
        for (; p < m_end; ++p) {
            const char16_t c = *p;
            char32_t digit;
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (hex && c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else if (hex && c >= u'A' && c <= u'F')
                digit = c - u'A' + 10;
            else
                break;
            // Beyond the last code point the value stays there, however many digits follow.
            code = qMin<char32_t>(code * (hex ? 16 : 10) + digit, 0x110000);
        }
        if (p == digits || p >= m_end || *p != u';' || !isXmlCharacter(code)) {
            m_pos = p;
            notWellFormed(QStringLiteral("Invalid character reference."));
            return false;
        }
        m_pos = p + 1;
        // Code points above U+FFFF are stored as a surrogate pair, for example "&#x1F600;".
        if (QChar::requiresSurrogates(code)) {
            m_buffer.push_back(QChar::highSurrogate(code));
            m_buffer.push_back(QChar::lowSurrogate(code));
        } else {
            m_buffer.push_back(char16_t(code));
        }
        return true;
    }
    // The five predefined entities are the only ones; any other name is undeclared.
    const qsizetype left = m_end - p;
    char16_t known = 0;
    qsizetype length = 0;
    if (left >= 3 && p[1] == u't' && p[2] == u';' && (p[0] == u'l' || p[0] == u'g')) {
        known = p[0] == u'l' ? u'<' : u'>';
        length = 3;
    } else if (left >= 4 && p[0] == u'a' && p[1] == u'm' && p[2] == u'p' && p[3] == u';') {
        known = u'&';
        length = 4;
    } else if (left >= 5 && p[4] == u';' &&
               ((p[0] == u'q' && p[1] == u'u' && p[2] == u'o' && p[3] == u't') ||
                (p[0] == u'a' && p[1] == u'p' && p[2] == u'o' && p[3] == u's'))) {
        known = p[0] == u'q' ? u'"' : u'\'';
        length = 5;
    }
    if (known) {
        m_pos = p + length;
        m_buffer.push_back(known);
        return true;
    }
    // The name is read only to report it. "&foo;" gives UnresolvedEntity, "&foo" without ";" gives
    // "Expected ';'", and "& " fails as an invalid name.
    m_pos = p;
    const QStringView entity = name();
    if (entity.isNull())
        return false;
    if (m_pos >= m_end || *m_pos != u';') {
        notWellFormed(QStringLiteral("Expected ';'."));
        return false;
    }
    ++m_pos;
    fail(Error::UnresolvedEntity, QStringLiteral("Entity '%1' not declared.").arg(entity));
    return false;
}

QXmlStreamReader::TokenType XmlTokenizer::endTag()
{
    m_pos += 2;
    const QStringView closed = name();
    if (closed.isNull())
        return QXmlStreamReader::Invalid;
    // Blanks are allowed before ">", so "</a >" closes "a". "<a></b>" fails because the name is
    // compared with the innermost open element only.
    skipBlanks();
    if (m_pos >= m_end || *m_pos != u'>')
        return notWellFormed(QStringLiteral("Expected '>'."));
    ++m_pos;
    if (m_open.isEmpty() || m_open.last() != closed)
        return notWellFormed(QStringLiteral("Opening and ending tag mismatch."));
    m_open.removeLast();
    m_rootDone = m_open.isEmpty();
    m_name = closed;
    m_leaving = true;
    return QXmlStreamReader::EndElement;
}

QXmlStreamReader::TokenType XmlTokenizer::characters()
{
    // Text runs up to "<" or the end of input. At the end inside an element, the text still comes
    // out as a token, and the next call reports the premature end.
    const char16_t *start = m_pos;
    const char16_t *run = start;
    bool buffered = false;
    bool references = false;
    for (;;) {
        m_pos = skipPlain<TextPlain>(m_pos, m_end);
        if (m_pos >= m_end)
            break;
        const char16_t c = *m_pos;
        if (c == u'<')
            break;
        switch (c) {
        case u']':
            if (m_end - m_pos >= 3 && m_pos[1] == u']' && m_pos[2] == u'>')
                return notWellFormed(QStringLiteral("Sequence ']]>' not allowed in content."));
            ++m_pos;
            break;
        // Unlike attribute values, content keeps line ends: CR and CR LF become one LF, while tab
        // and LF are plain and stay as written.
        case u'\r':
            m_buffer.append(run, size_t(m_pos - run));
            m_buffer.push_back(u'\n');
            buffered = true;
            if (m_end - m_pos >= 2 && m_pos[1] == u'\n')
                ++m_pos;
            run = ++m_pos;
            break;
        case u'&':
            m_buffer.append(run, size_t(m_pos - run));
            buffered = true;
            references = true;
            if (!reference())
                return QXmlStreamReader::Invalid;
            run = m_pos;
            break;
        default:
            if (!validCharacter())
                return QXmlStreamReader::Invalid;
            break;
        }
    }
    if (buffered) {
        m_buffer.append(run, size_t(m_pos - run));
        // This view into m_buffer lasts only until the next readNext().
        m_text = QStringView(m_buffer.data(), qsizetype(m_buffer.size()));
    } else {
        m_text = QStringView(start, m_pos);
    }
    // Text from references counts as text even where it is blank.
    m_whitespace = !references && isBlankText(m_text);
    return QXmlStreamReader::Characters;
}

// Comments, CDATA sections and processing instructions share this loop. mark is the terminator's
// first character, and each occurrence of it that does not begin the terminator is plain text.
template<unsigned char Plain>
bool XmlTokenizer::textUpTo(QLatin1StringView end, bool doubleMarkRefused)
{
    const char16_t mark = char16_t(end.front().unicode());
    const char16_t *start = m_pos;
    const char16_t *run = start;
    bool buffered = false;
    for (;;) {
        m_pos = skipPlain<Plain>(m_pos, m_end);
        if (m_pos >= m_end) {
            notWellFormed(QStringLiteral("Premature end of document."));
            return false;
        }
        const char16_t c = *m_pos;
        if (c == mark) {
            if (lookingAt(end))
                break;
            // In comments a doubled mark not followed by ">" is refused, so "<!-- a--b -->" fails.
            if (doubleMarkRefused && m_end - m_pos >= 2 && m_pos[1] == mark) {
                notWellFormed(QStringLiteral("'--' not allowed in a comment."));
                return false;
            }
            ++m_pos;
        } else if (c == u'\r') {
            m_buffer.append(run, size_t(m_pos - run));
            m_buffer.push_back(u'\n');
            buffered = true;
            if (m_end - m_pos >= 2 && m_pos[1] == u'\n')
                ++m_pos;
            run = ++m_pos;
        } else if (!validCharacter()) {
            return false;
        }
    }
    if (buffered) {
        m_buffer.append(run, size_t(m_pos - run));
        m_text = QStringView(m_buffer.data(), qsizetype(m_buffer.size()));
    } else {
        m_text = QStringView(start, m_pos);
    }
    // m_text excludes the terminator, which is skipped here.
    m_pos += end.size();
    return true;
}

QXmlStreamReader::TokenType XmlTokenizer::comment()
{
    m_pos += 4;
    if (!textUpTo<CommentPlain>(QLatin1StringView("-->"), true))
        return QXmlStreamReader::Invalid;
    return QXmlStreamReader::Comment;
}

QXmlStreamReader::TokenType XmlTokenizer::cdataSection()
{
    // Nothing inside the section is a reference or markup. Only CR is normalised, and characters
    // are still checked.
    m_pos += 9;
    if (!textUpTo<CdataPlain>(QLatin1StringView("]]>"), false))
        return QXmlStreamReader::Invalid;
    // A section counts as text even where it is blank.
    m_cdata = true;
    return QXmlStreamReader::Characters;
}

QXmlStreamReader::TokenType XmlTokenizer::processingInstruction()
{
    m_pos += 2;
    const QStringView target = name();
    if (target.isNull())
        return QXmlStreamReader::Invalid;
    // Targets are names without a colon, as the stream reader reads them.
    if (target.contains(u':'))
        return notWellFormed(QStringLiteral("Colon in a processing instruction target."));
    // Refuses "xml" in any case as a target, so "<?XML a?>" anywhere fails.
    if (target.compare(QLatin1StringView("xml"), Qt::CaseInsensitive) == 0)
        return notWellFormed(QStringLiteral("XML declaration not at start of document."));
    m_target = target;
    // "<?pi?>" gives empty data as a zero-length view just after the terminator. Otherwise at
    // least one blank must follow the target, and those blanks are not part of m_text.
    if (lookingAt(QLatin1StringView("?>"))) {
        m_pos += 2;
        m_text = QStringView(m_pos, qsizetype(0));
        return QXmlStreamReader::ProcessingInstruction;
    }
    if (!skipBlanks())
        return notWellFormed(m_pos >= m_end ? QStringLiteral("Premature end of document.")
                                            : QStringLiteral("Expected '?>'."));
    if (!textUpTo<PiPlain>(QLatin1StringView("?>"), false))
        return QXmlStreamReader::Invalid;
    return QXmlStreamReader::ProcessingInstruction;
}
