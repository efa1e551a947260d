/*
 * Reads character-separated text line by line through a TextZeilenLeser over the inherited file.
 * open() sniffs the bytes to pick an encoding or refuse the file, then reads one record to fix the
 * field count and reopens so the caller starts at that record again. readRecord() decodes each
 * line by that encoding and splits it with splitLine(), padded or cut to the count.
 * readJoinTable() runs the same open and read loop over a second file to build the key table that
 * DateiBase::next() consults.
 */
#include "DateiCSV.h"

#include "TextZeilenLeser.h"

#include <QFileInfo>

#include <array>

namespace {

// The characters of the bytes 0x80 to 0x9F in Windows-1252; the five bytes the code page
// leaves open keep their C1 control code, as Windows does.
constexpr std::array<char16_t, 32> Windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr qint64 ChunkBytes = 256 * 1024;

// Checks UTF-8 chunk by chunk; pending carries the continuation bytes still expected.
bool validUtf8(const QByteArray &bytes, int &pending)
{
    // A lead byte sets pending to its continuation count, and a sequence split at a chunk end
    // carries over: a chunk ending in 0xC3 leaves pending 1, and the next chunk must start with a
    // continuation byte. Bytes 0x80–0xC1 and above 0xF4 fail at once.
    for (const char signedByte : bytes) {
        const auto byte = static_cast<unsigned char>(signedByte);
        if (pending > 0) {
            if ((byte & 0xC0) != 0x80)
                return false;
            --pending;
        } else if (byte < 0x80) {
            continue;
        } else if (byte >= 0xC2 && byte <= 0xDF) {
            pending = 1;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            pending = 2;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            pending = 3;
        } else {
            return false;
        }
    }
    return true;
}

// Text has no NUL bytes and hardly any control characters besides tab, line ends and
// form feed.
bool looksLikeText(const QByteArray &sample)
{
    // Counts control bytes other than tab, LF, CR and form feed, plus DEL. Up to 8, or up to 1 %
    // of the sample, pass. A 500-byte sample with 9 fails (900 > 500), while a 64 KiB sample
    // passes with up to 655. A single NUL refuses at once.
    qsizetype controls = 0;
    for (const char c : sample) {
        if (c == '\0')
            return false;
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || byte == 0x7F)
            ++controls;
    }
    return controls <= 8 || controls * 100 <= sample.size();
}

} // namespace

DateiCSV::DateiCSV() = default;

DateiCSV::~DateiCSV() = default;

QString DateiCSV::decodeWindows1252(const QByteArray &bytes)
{
    // Each byte gives exactly one character, so the string is sized to the byte count up front.
    // Bytes outside 0x80–0x9F keep the code point of the same value, and only that range goes
    // through the table.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = byte >= 0x80 && byte < 0xA0 ? QChar(Windows1252High[byte - 0x80]) : QChar(byte);
    }
    return text;
}

DateiCSV::Kodierung DateiCSV::detectEncoding(QIODevice &device, Problem *problem)
{
    *problem = Problem::Keins;
    device.seek(0);
    QByteArray chunk = device.read(ChunkBytes);
    Kodierung result = Kodierung::Utf8;
    // Marks are only looked for at the very start. UTF-16 and UTF-32 marks refuse the file before
    // any other check.
    if (chunk.startsWith("\xEF\xBB\xBF")) {
        result = Kodierung::Utf8Bom;
    } else if (chunk.startsWith("\xFF\xFE") || chunk.startsWith("\xFE\xFF") ||
               chunk.startsWith(QByteArray("\x00\x00\xFE\xFF", 4))) {
        *problem = Problem::Utf16;
        device.seek(0);
        return Kodierung::Unbekannt;
    }
    if (!looksLikeText(chunk.left(SniffBytes))) {
        *problem = Problem::KeinText;
        device.seek(0);
        return Kodierung::Unbekannt;
    }
    if (result == Kodierung::Utf8) {
        // The whole file must be valid: one umlaut of a code page far down decides.
        int pending = 0;
        while (!chunk.isEmpty()) {
            if (!validUtf8(chunk, pending)) {
                result = Kodierung::Windows1252;
                break;
            }
            chunk = device.read(ChunkBytes);
        }
        // A file that ends inside a multi-byte sequence counts as not UTF-8 either.
        if (pending > 0)
            result = Kodierung::Windows1252;
    }
    device.seek(0);
    return result;
}

QStringList DateiCSV::splitLine(QStringView line, QChar separator, QStringView quote,
                                QStringView escape, int fieldCount)
{
    const bool hasQuote = !quote.isEmpty();
    const QChar quoteChar = hasQuote ? quote.front() : QChar();
    const bool hasEscape = !escape.isEmpty();
    const QChar escapeChar = hasEscape ? escape.front() : QChar();

    QStringList fields;
    qsizetype position = 0;
    // Leading whitespace is skipped, but never past the separator. With a tab separator, "\ta"
    // still gives "" and "a".
    while (position < line.size() && line.at(position) != separator && line.at(position).isSpace())
        ++position;

    // With fieldCount 3, ["a"] becomes ["a", "", ""] and five fields lose the last two. A
    // fieldCount of 0 keeps the split as it is, which open() needs to learn the count.
    auto padOrCut = [fieldCount](QStringList &list) {
        if (fieldCount > 0) {
            while (list.size() < fieldCount)
                list.append(QString());
            if (list.size() > fieldCount)
                list.resize(fieldCount);
        }
    };

    // Most lines have neither quote nor escape characters: then every field is the trimmed
    // stretch between two separators, without building it character by character.
    const QStringView rest = line.mid(position);
    // Example with ';': " a; b ;" gives "a", "b" and "", since a trailing separator always adds
    // one empty field.
    if ((!hasQuote || !rest.contains(quoteChar)) && (!hasEscape || !rest.contains(escapeChar))) {
        fields.reserve(fieldCount > 0 ? fieldCount : 8);
        qsizetype start = 0;
        for (;;) {
            const qsizetype end = rest.indexOf(separator, start);
            fields.append(rest.mid(start, end < 0 ? -1 : end - start).trimmed().toString());
            if (end < 0 || fields.size() >= MaxFieldCount)
                break;
            start = end + 1;
        }
        padOrCut(fields);
        return fields;
    }

    // The fields are collected one after the other in one buffer as long as the rest of the
    // line, since quote and escape characters only ever drop out.
    QString buffer(rest.size(), Qt::Uninitialized);
    QChar *const fieldStart = buffer.data();
    QChar *out = fieldStart;
    bool inQuotes = false;
    bool escapeNext = false;
    bool full = false;
    // Trace with quote '"' and ';': "x;y";z. The opening quote sets inQuotes and is dropped, the
    // inner ';' is copied, and the closing quote clears inQuotes and is dropped, giving "x;y" and
    // "z".
    for (const QChar c : rest) {
        // The escape character itself is never copied. It only makes the next character literal,
        // so an escaped separator ends no field and an escaped quote toggles nothing.
        if (hasEscape && c == escapeChar) {
            escapeNext = true;
            continue;
        }
        const bool escaped = escapeNext;
        escapeNext = false;
        if (hasQuote && c == quoteChar && !escaped)
            inQuotes = !inQuotes;
        if (c == separator && !inQuotes && !escaped) {
            QStringView done = QStringView(fieldStart, out).trimmed();
            if (hasQuote && done.startsWith(quoteChar))
                done = done.mid(1);
            if (hasQuote && done.endsWith(quoteChar))
                done.chop(1);
            fields.append(done.toString());
            // The buffer is reused from its start for the next field; toString() has already
            // copied the finished one out.
            out = fieldStart;
            if (fields.size() >= MaxFieldCount) {
                full = true;
                break;
            }
            continue;
        }
        // Every unescaped quote character vanishes, wherever it stands in the field, and so
        // does an escaped one that would begin it.
        if (hasQuote && c == quoteChar && (!escaped || out == fieldStart))
            continue;
        *out++ = c;
    }
    // After the cap nothing is pending. Otherwise the text after the last separator is the final
    // field, empty when the line ends with a separator.
    if (!full)
        fields.append(QStringView(fieldStart, out).trimmed().toString());

    padOrCut(fields);
    return fields;
}

bool DateiCSV::openStream()
{
    m_stream.reset();
    m_file.close();
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    // The three mark bytes are skipped so they do not stick to the first field.
    if (m_encoding == Kodierung::Utf8Bom)
        m_file.read(3);
    m_stream = std::make_unique<TextZeilenLeser>(&m_file, MaxLineBytes);
    return skipStartLines();
}

bool DateiCSV::skipStartLines()
{
    QByteArray skipped;
    for (int line = 0; line < m_startLine; ++line) {
        if (!m_stream->readLine(skipped))
            return false;
    }
    return true;
}

bool DateiCSV::open()
{
    // m_fieldCount must be 0 here so that the first record is split without padding or cutting.
    close();
    m_fieldCount = 0;
    m_cutLines = 0;
    m_encoding = Kodierung::Unbekannt;
    m_problem = Problem::Keins;
    m_opened =
        !m_folder.isEmpty() && !QFileInfo(m_folder).isDir() && m_file.open(QIODevice::ReadOnly);
    if (!m_opened) {
        m_problem = Problem::NichtLesbar;
        return false;
    }
    m_encoding = detectEncoding(m_file, &m_problem);
    if (m_problem != Problem::Keins) {
        m_file.close();
        return false;
    }

    // The first record is read only to fix the field count. Reopening then lets the caller's first
    // next() get it again; lines cut during this look-ahead are read twice, so the cut count
    // restarts. A file without a record after the start line still returns true, with problem
    // Leer.
    openStream();
    QStringList first;
    if (readRecord(first) == Ergebnis::Datensatz)
        m_fieldCount = int(first.size());
    else
        m_problem = Problem::Leer;
    openStream();
    m_cutLines = 0;
    return true;
}

void DateiCSV::close()
{
    m_stream.reset();
    if (m_file.isOpen())
        m_file.close();
}

DateiBase::Ergebnis DateiCSV::readRecord(QStringList &fields)
{
    fields.clear();
    if (!m_stream)
        return Ergebnis::NichtOffen;
    QByteArray bytes;
    bool cut = false;
    if (!m_stream->readLine(bytes, &cut))
        return Ergebnis::Ende;
    if (cut)
        ++m_cutLines;
    // Utf8 and Utf8Bom both go through fromUtf8. Decoding is done per line, so a cut line only
    // loses its own tail.
    const QString line =
        m_encoding == Kodierung::Windows1252 ? decodeWindows1252(bytes) : QString::fromUtf8(bytes);
    fields = splitLine(line, m_separator, m_quote, m_escape, m_fieldCount);
    return Ergebnis::Datensatz;
}

int DateiCSV::columnCount() const
{
    // Own fields come first, then joined ones: 5 fields and 3 joined columns give 8.
    return hasJoin() ? m_fieldCount + m_joinedColumnCount : m_fieldCount;
}

void DateiCSV::reset()
{
    close();
    DateiBase::reset();
    m_escape.clear();
    m_quote.clear();
    m_separator = QLatin1Char(',');
    m_fieldCount = 0;
    m_encoding = Kodierung::Unbekannt;
    m_problem = Problem::Keins;
    m_cutLines = 0;
}

DateiBase::JoinTable DateiCSV::readJoinTable(int keyColumn, int *fieldCount)
{
    JoinTable table;
    m_joinCut = false;
    *fieldCount = 0;
    if (!open())
        return table;
    *fieldCount = m_fieldCount;
    QStringList fields;
    while (readRecord(fields) == Ergebnis::Datensatz) {
        QString key =
            keyColumn >= 0 && keyColumn < fields.size() ? fields.at(keyColumn) : QString();
        // The cap counts distinct keys. At 250,000 keys a record with a known key still replaces
        // its entry, while the first new key stops reading and sets m_joinCut. Records too short
        // for keyColumn all share the empty key.
        if (table.size() >= MaxJoinRecords && !table.contains(key)) {
            m_joinCut = true;
            break;
        }
        table.insert(std::move(key), fields);
    }
    close();
    return table;
}

QString DateiCSV::problemText() const
{
    QString text;
    switch (m_problem) {
    case Problem::Keins:
        break;
    case Problem::NichtLesbar:
        text = tr("Die Datei \"%1\" kann nicht gelesen werden.").arg(m_folder);
        break;
    case Problem::KeinText:
        text = tr("Die Datei \"%1\" ist keine Textdatei.").arg(m_folder);
        break;
    case Problem::Utf16:
        text = tr("Die Datei \"%1\" ist in UTF-16 gespeichert. Bitte speichern Sie sie als CSV "
                  "in UTF-8 oder Windows-1252.")
                   .arg(m_folder);
        break;
    case Problem::Leer:
        text = tr("Die Datei \"%1\" enthält keine Datensätze.").arg(m_folder);
        break;
    }
    // The count is clamped because %n takes an int. Messages are joined with a space in the order
    // problem, cut lines, join cut.
    if (m_cutLines > 0) {
        const QString cut = tr("%n Zeile(n) waren länger als %1 MB und wurden gekürzt.", "",
                               int(qMin<qint64>(m_cutLines, INT_MAX)))
                                .arg(MaxLineBytes / (1024 * 1024));
        text = text.isEmpty() ? cut : tr("%1 %2").arg(text, cut);
    }
    if (m_joinCut) {
        const QString cut =
            tr("Von der Datei werden nur die ersten %1 Datensätze verknüpft.").arg(MaxJoinRecords);
        text = text.isEmpty() ? cut : tr("%1 %2").arg(text, cut);
    }
    return text;
}
