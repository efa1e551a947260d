/*
 * Keeps two failure tables, one keyed by customer number and one by peer address, timed by a
 * monotonic clock started at construction. recordFailure() raises both counts, and delayMs() takes
 * the larger live count to compute a doubling wait. Entries older than forgetAfterMs count as zero
 * when read and restart at zero when written.
 */
#include "LogonThrottle.h"

#include <algorithm>

LogonThrottle::LogonThrottle()
    : LogonThrottle(Settings())
{
}

LogonThrottle::LogonThrottle(const Settings &settings)
    : m_settings(settings)
{
    m_clock.start();
}

template<typename Key>
int LogonThrottle::failures(const QHash<Key, Failures> &table, const Key &key) const
{
    const auto entry = table.constFind(key);
    // A stale entry reads as zero but stays in the table until record() prunes it.
    if (entry == table.cend() || m_clock.elapsed() - entry->lastMs > m_settings.forgetAfterMs)
        return 0;
    return entry->count;
}

template<typename Key>
void LogonThrottle::record(QHash<Key, Failures> &table, const Key &key)
{
    const qint64 now = m_clock.elapsed();
    // Pruning runs only when a new key would exceed the cap; an existing key is updated in place.
    if (table.size() >= m_settings.maxEntries && !table.contains(key)) {
        table.removeIf([this, now](const auto &entry) {
            return now - entry.value().lastMs > m_settings.forgetAfterMs;
        });
        if (table.size() >= m_settings.maxEntries) {
            // Still full: the entries with the oldest failure go.
            QList<qint64> times;
            times.reserve(table.size());
            for (const Failures &failures : std::as_const(table))
                times.append(failures.lastMs);
            // Removing every entry at or below the median failure time drops at least half of the
            // table in one pass.
            const auto middle = times.begin() + times.size() / 2;
            std::nth_element(times.begin(), middle, times.end());
            const qint64 cut = *middle;
            table.removeIf([cut](const auto &entry) { return entry.value().lastMs <= cut; });
        }
    }
    Failures &failures = table[key];
    // A stale entry restarts its count before this failure is added.
    if (now - failures.lastMs > m_settings.forgetAfterMs)
        failures.count = 0;
    ++failures.count;
    failures.lastMs = now;
}

int LogonThrottle::delayMs(int kundennummer, const QString &address) const
{
    const int count = std::max(failures(m_byKunde, kundennummer), failures(m_byAddress, address));
    const int beyond = count - m_settings.freeFailures;
    if (beyond < 0)
        return 0;
    // With the defaults, 3 failures give 250 ms, 4 give 500 ms, and 8 give 8000 ms, which stays
    // the ceiling after that; capping the shift at 20 keeps it within qint64.
    const qint64 delay = qint64(m_settings.firstDelayMs) << std::min(beyond, 20);
    return int(std::min<qint64>(delay, m_settings.maxDelayMs));
}

void LogonThrottle::recordFailure(int kundennummer, const QString &address)
{
    record(m_byKunde, kundennummer);
    record(m_byAddress, address);
}
