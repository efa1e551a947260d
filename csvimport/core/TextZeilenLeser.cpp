/*
 * Splits a device's bytes into lines, reading 64 KiB chunks and scanning each from m_position for
 * CR or LF. readLine() calls fill() whenever the chunk is used up. m_skipLineFeed carries a CR
 * over to the next step, so a CR LF split across two chunks or two calls still ends only one line.
 */
#include "TextZeilenLeser.h"

#include <QIODevice>

#include <algorithm>

namespace {
constexpr qint64 ChunkBytes = 64 * 1024;
}

TextZeilenLeser::TextZeilenLeser(QIODevice *device, qsizetype maxLineBytes)
    : m_device(device)
    , m_maxLineBytes(maxLineBytes)
{
}

bool TextZeilenLeser::fill()
{
    if (m_atEnd || !m_device)
        return false;
    m_buffer = m_device->read(ChunkBytes);
    m_position = 0;
    if (m_buffer.isEmpty()) {
        m_atEnd = true;
        return false;
    }
    return true;
}

bool TextZeilenLeser::readLine(QByteArray &line, bool *cut)
{
    line.clear();
    bool wasCut = false;
    bool any = false;
    for (;;) {
        if (m_position >= m_buffer.size() && !fill())
            break;
        // A CR ended the previous line, so an LF right after it belongs to that line end, even at
        // the start of a new chunk.
        if (m_skipLineFeed) {
            m_skipLineFeed = false;
            if (m_buffer.at(m_position) == '\n') {
                ++m_position;
                continue;
            }
        }
        any = true;
        const char *begin = m_buffer.constData() + m_position;
        const char *end = m_buffer.constData() + m_buffer.size();
        const char *stop = std::find_if(begin, end, [](char c) { return c == '\n' || c == '\r'; });
        const qsizetype length = stop - begin;
        const qsizetype room = m_maxLineBytes - line.size();
        // Bytes past the limit are consumed up to the line end but dropped: with limit 5,
        // "abcdefg\n" gives "abcde" with cut true.
        if (length > room)
            wasCut = true;
        if (room > 0)
            line.append(begin, std::min(length, room));
        m_position += length;
        if (stop != end) {
            m_skipLineFeed = *stop == '\r';
            ++m_position;
            ++m_lineNumber;
            if (cut)
                *cut = wasCut;
            return true;
        }
    }
    // Reached only at the end of the device. "a\n" yields "a" and then false, while "a\nb" also
    // yields "b" as a last line.
    if (!any)
        return false;
    ++m_lineNumber;
    if (cut)
        *cut = wasCut;
    return true;
}
