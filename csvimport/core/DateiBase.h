#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

// A reader of a record-oriented text file. Besides the records it carries what an import
// needs to turn them into positions: a mapping from target identifiers (article number,
// quantity, ...) to columns, and an optional join that appends to each record the record of
// a second file with the same key. The combined record has the file's own fields first and
// the joined fields after them.
class DateiBase
{
    Q_DECLARE_TR_FUNCTIONS(DateiBase)

public:
    // What next() found.
    enum class Ergebnis {
        Datensatz = 0,  // a record was read
        Ende = 1,       // the end of the file
        NichtOffen = 2, // the file is not open
    };

    // The records of a second file by their key text.
    using JoinTable = QHash<QString, QStringList>;

    DateiBase();
    virtual ~DateiBase();
    Q_DISABLE_COPY_MOVE(DateiBase)

    // Remembers the path; with probe, opens the file once to learn whether it can be read.
    void setFile(const QString &path, bool probe);
    QString fileName() const { return m_folder; }
    // Whether the file could be opened for reading (and is no folder).
    bool isOpened() const { return m_opened; }

    // The number of lines skipped at the start of the file.
    int startLine() const { return m_startLine; }
    void setStartLine(int lines) { m_startLine = qMax(0, lines); }

    void setMapping(const QMap<int, int> &mapping) { m_mapping = mapping; }
    const QMap<int, int> &mapping() const { return m_mapping; }
    bool hasMapping(int id) const { return m_mapping.contains(id); }

    // Appends to every record the record of table whose key is the record's text at
    // column; joinedColumnCount is the number of fields the joined records bring.
    void setJoin(const JoinTable &table, int column, int joinedColumnCount);
    bool hasJoin() const { return m_joinColumn >= 0; }
    int joinColumn() const { return m_joinColumn; }
    int joinedColumnCount() const { return m_joinedColumnCount; }

    // Reads the next record.
    Ergebnis next();
    // The current record's own fields.
    const QStringList &record() const { return m_record; }
    // The text of a column of the combined record; empty for a column it does not have.
    QString value(int column) const;
    // The text of the column mapped to the target; empty when the target is not mapped.
    QString valueFor(int id) const;

    virtual Ergebnis readRecord(QStringList &fields) = 0;
    virtual void reset();
    virtual bool open() = 0;
    // The number of columns of the combined record.
    virtual int columnCount() const = 0;

protected:
    int m_joinColumn = -1;
    int m_joinedColumnCount = 0;
    JoinTable m_joinTable;
    QStringList m_record;
    // The joined record of the current record; empty without a partner.
    QStringList m_joined;
    QFile m_file;
    int m_startLine = 0;
    bool m_opened = false;
    QMap<int, int> m_mapping;
    QString m_folder;
};
