/*
 * Keeps the path, start line, target mapping and join state of a reader. next() asks the
 * subclass's readRecord() for a record and looks up its join partner, and value() and valueFor()
 * then read from that combined record.
 */
#include "DateiBase.h"

#include <QFileInfo>

DateiBase::DateiBase() = default;

DateiBase::~DateiBase() = default;

void DateiBase::setFile(const QString &path, bool probe)
{
    // An open handle is closed first so the name can change. Without probe, m_opened keeps
    // whatever value it had.
    m_folder = path;
    if (m_file.isOpen())
        m_file.close();
    m_file.setFileName(path);
    if (!probe)
        return;
    m_opened = !QFileInfo(path).isDir() && m_file.open(QIODevice::ReadOnly);
    m_file.close();
}

void DateiBase::setJoin(const JoinTable &table, int column, int joinedColumnCount)
{
    m_joinTable = table;
    m_joinColumn = column;
    m_joinedColumnCount = qMax(0, joinedColumnCount);
}

DateiBase::Ergebnis DateiBase::next()
{
    const Ergebnis result = readRecord(m_record);
    m_joined.clear();
    // A record without a partner, or too short to hold the key column, keeps an empty joined list.
    if (result == Ergebnis::Datensatz && hasJoin() && m_joinColumn < m_record.size())
        m_joined = m_joinTable.value(m_record.at(m_joinColumn));
    return result;
}

QString DateiBase::value(int column) const
{
    if (column < 0)
        return QString();
    // Example: three own fields and joined [p, q] give p at column 3, q at 4, and empty text from
    // 5 on.
    if (hasJoin() && column >= m_record.size()) {
        const qsizetype joined = column - m_record.size();
        return joined < m_joined.size() ? m_joined.at(joined) : QString();
    }
    return column < m_record.size() ? m_record.at(column) : QString();
}

QString DateiBase::valueFor(int id) const
{
    const auto found = m_mapping.constFind(id);
    return found == m_mapping.cend() ? QString() : value(found.value());
}

void DateiBase::reset()
{
    if (m_file.isOpen())
        m_file.close();
    m_folder.clear();
    m_file.setFileName(QString());
    m_opened = false;
    m_startLine = 0;
}
