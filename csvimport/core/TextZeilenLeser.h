#pragma once

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

// Reads the lines of a text file as bytes, without their line ends. A line ends at LF, CR LF
// or a lone CR, so files with mixed line ends read as they look. A line longer than the
// limit is cut there and the rest up to its end is skipped, so a file without any line end
// costs no more memory than the limit.
class TextZeilenLeser final
{
public:
    explicit TextZeilenLeser(QIODevice *device, qsizetype maxLineBytes);
    Q_DISABLE_COPY_MOVE(TextZeilenLeser)

    // The next line; false at the end of the device. *cut tells whether the line was longer
    // than the limit.
    bool readLine(QByteArray &line, bool *cut = nullptr);
    // The number of lines read so far (the last line read is line number lineNumber()).
    qint64 lineNumber() const { return m_lineNumber; }

private:
    bool fill();

    QIODevice *m_device;
    qsizetype m_maxLineBytes;
    QByteArray m_buffer;
    qsizetype m_position = 0;
    qint64 m_lineNumber = 0;
    bool m_skipLineFeed = false;
    bool m_atEnd = false;
};
