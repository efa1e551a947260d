#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QString>

// Slows down password guessing: failed log-ons are counted per customer number and per
// peer address, and once either has failed a few times, every further check of a password
// for that customer or from that address waits first, twice as long after each failure up
// to a ceiling. Failures are forgotten some time after the last one. Log-ons already
// verified in this run are not checked again and so never wait. Used on one thread.
class LogonThrottle final
{
public:
    struct Settings
    {
        // Failures that cost no wait (a customer mistyping).
        int freeFailures = 3;
        int firstDelayMs = 250;
        int maxDelayMs = 8000;
        // Failures are forgotten this long after the last one.
        qint64 forgetAfterMs = 15 * 60 * 1000;
        // Entries kept at most; beyond them the forgotten ones are dropped, then the oldest.
        int maxEntries = 10000;
    };

    LogonThrottle();
    explicit LogonThrottle(const Settings &settings);

    // How long a password check for the customer from the address waits first.
    int delayMs(int kundennummer, const QString &address) const;
    void recordFailure(int kundennummer, const QString &address);

private:
    struct Failures
    {
        int count = 0;
        qint64 lastMs = 0;
    };

    template<typename Key>
    int failures(const QHash<Key, Failures> &table, const Key &key) const;
    template<typename Key>
    void record(QHash<Key, Failures> &table, const Key &key);

    Settings m_settings;
    QElapsedTimer m_clock;
    QHash<int, Failures> m_byKunde;
    QHash<QString, Failures> m_byAddress;
};
