#pragma once

#include <QList>
#include <QtGlobal>

#include <random>

// The deterministic source of choices of the demo data generators. The standard
// distributions differ between libraries; the engine does not, so the ranges are taken from
// its raw output and every seed gives the same data everywhere.
class DemoZufall final
{
public:
    explicit DemoZufall(quint32 seed)
        : m_engine(seed)
    {
    }

    // A whole number from lo to hi, both included; lo when hi is not above it.
    int zahl(int lo, int hi) { return hi <= lo ? lo : lo + int(m_engine() % quint32(hi - lo + 1)); }
    bool chance(int prozent) { return zahl(0, 99) < prozent; }
    template<typename T>
    const T &wahl(const QList<T> &liste)
    {
        return liste.at(zahl(0, int(liste.size()) - 1));
    }

private:
    std::mt19937 m_engine;
};
