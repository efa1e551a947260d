/*
 * Keeps a delivery fee's weight tiers in a std::map keyed by the weight in hundredths, so the map
 * keeps them in ascending order and equal weights share one entry. The tier lists and the fee
 * lookup all read that one map.
 */
#include "TavrinZustellgebuehr.h"

#include "Hundredths.h"

TavrinZustellgebuehr::TavrinZustellgebuehr(int id, const QString &name, const Prozent &mwst)
    : m_id(id)
    , m_name(name)
    , m_mwst(mwst)
{
}

void TavrinZustellgebuehr::setStaffel(const Menge &gewicht, const Preis &preis)
{
    // insert_or_assign replaces the stored tier, including its Menge, so the weight given last is
    // the one that staffel() later reports.
    m_staffel.insert_or_assign(Hundredths::round(gewicht.value()), Staffel{gewicht, preis});
}

QList<TavrinZustellgebuehr::Staffel> TavrinZustellgebuehr::staffel() const
{
    QList<Staffel> tiers;
    tiers.reserve(qsizetype(m_staffel.size()));
    for (const auto &[key, tier] : m_staffel)
        tiers.append(tier);
    return tiers;
}

QList<Menge> TavrinZustellgebuehr::staffelWeights() const
{
    QList<Menge> weights;
    weights.reserve(qsizetype(m_staffel.size()));
    for (const auto &[key, tier] : m_staffel)
        weights.append(tier.gewicht);
    return weights;
}

Preis TavrinZustellgebuehr::feeForWeight(const Menge &weight) const
{
    // The first tier heavier than the weight; the one before it applies.
    auto above = m_staffel.upper_bound(Hundredths::round(weight.value()));
    // This branch covers an empty map and a weight lighter than the lightest tier. With tiers at 0
    // and 1000 g, a weight of 1000 gives upper_bound past 1000, so the 1000 g tier applies.
    if (above == m_staffel.begin())
        return Preis(0.0);
    return std::prev(above)->second.preis;
}
