#pragma once

#include "DateiBase.h"

#include <QChar>
#include <QStringView>

#include <memory>

class TextZeilenLeser;

// A reader of character-separated files: one record per physical line, fields split at the
// separator outside quotes, every field trimmed, every unescaped quote character dropped.
// The first record read after the start line fixes the field count; every later record is
// padded with empty fields or cut to it.
//
// The encoding is recognised from the bytes: a byte-order mark decides; otherwise a file
// that is valid UTF-8 is read as UTF-8, any other as Windows-1252 (what spreadsheet programs
// on German Windows write). Files that are no text, lines and records of unbounded size are
// refused or cut at the limits below, never read without bound.
class DateiCSV final : public DateiBase
{
    Q_DECLARE_TR_FUNCTIONS(DateiCSV)

public:
    // A line longer than this many bytes is cut there; the rest of the line is skipped.
    static constexpr qsizetype MaxLineBytes = 1024 * 1024;
    // Fields after this many in a line are dropped.
    static constexpr int MaxFieldCount = 256;
    // The bytes at the start of the file examined for signs of a file that is no text.
    static constexpr qint64 SniffBytes = 64 * 1024;
    // A second file contributes at most this many records to a join.
    static constexpr qsizetype MaxJoinRecords = 250'000;

    enum class Kodierung {
        Unbekannt,   // not examined yet, or the file is unreadable
        Utf8,        // valid UTF-8 without byte-order mark (plain ASCII too)
        Utf8Bom,     // UTF-8 with byte-order mark
        Windows1252, // anything else that is text
    };

    enum class Problem {
        Keins,
        NichtLesbar, // missing, a folder, or not readable
        KeinText,    // binary content, such as a picture
        Utf16,       // a UTF-16 or UTF-32 file (byte-order mark); not read
        Leer,        // no record after the start line
    };

    DateiCSV();
    ~DateiCSV() override;
    Q_DISABLE_COPY_MOVE(DateiCSV)

    void setSeparator(QChar separator) { m_separator = separator; }
    // The quote and the escape character are the first character of the text, or none.
    void setQuote(const QString &quote) { m_quote = quote.left(1); }
    void setEscape(const QString &escape) { m_escape = escape.left(1); }
    QChar separator() const { return m_separator; }
    QString quote() const { return m_quote; }
    QString escape() const { return m_escape; }

    // The number of fields of every record, fixed by open().
    int fieldCount() const { return m_fieldCount; }

    Ergebnis readRecord(QStringList &fields) override;
    void reset() override;
    // Opens the file, recognises its encoding, fixes the field count from the first record
    // after the start line and stands before that record again. False when the file cannot
    // be read as text; problem() tells why.
    bool open() override;
    int columnCount() const override;
    void close();

    // Reads the whole file (from its start line) into a join table keyed by the field at
    // keyColumn; a later record replaces an earlier one with the same key. Leaves the file
    // closed. *fieldCount receives the field count of the records.
    JoinTable readJoinTable(int keyColumn, int *fieldCount);

    Kodierung encoding() const { return m_encoding; }
    Problem problem() const { return m_problem; }
    // A message for the user about problem() and cut lines; empty when all is well.
    QString problemText() const;
    // The lines cut at MaxLineBytes since the file was opened.
    qint64 cutLines() const { return m_cutLines; }
    // Whether the join table was cut at MaxJoinRecords.
    bool joinCut() const { return m_joinCut; }

    // Splits one line into fields with the reader's rules; fieldCount above 0 pads or cuts.
    static QStringList splitLine(QStringView line, QChar separator, QStringView quote,
                                 QStringView escape, int fieldCount);
    // Recognises the encoding of the device's content from its start; leaves the device
    // at its start.
    static Kodierung detectEncoding(QIODevice &device, Problem *problem);
    static QString decodeWindows1252(const QByteArray &bytes);

private:
    bool openStream();
    bool skipStartLines();

    QString m_escape;
    QString m_quote;
    QChar m_separator = QLatin1Char(',');
    int m_fieldCount = 0;
    std::unique_ptr<TextZeilenLeser> m_stream;
    Kodierung m_encoding = Kodierung::Unbekannt;
    Problem m_problem = Problem::Keins;
    qint64 m_cutLines = 0;
    bool m_joinCut = false;
};
