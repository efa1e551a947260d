#pragma once

#include "Menge.h"
#include "Preis.h"
#include "Prozent.h"

#include <QList>
#include <QString>

#include <map>

// One delivery fee of the dealer: a name, its VAT rate and a price per weight tier. The fee
// for a parcel is the price of the heaviest tier at or below the parcel's weight.
class TavrinZustellgebuehr
{
public:
    // One weight tier: from this weight (in gram) on, the fee costs this price.
    struct Staffel
    {
        Menge gewicht;
        Preis preis;
    };

    TavrinZustellgebuehr() = default;
    TavrinZustellgebuehr(int id, const QString &name, const Prozent &mwst);

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    Prozent mwst() const { return m_mwst; }
    void setMwst(const Prozent &mwst) { m_mwst = mwst; }

    // Adds a tier; a tier of the same weight (compared in hundredths) is replaced.
    void setStaffel(const Menge &gewicht, const Preis &preis);
    void clearStaffel() { m_staffel.clear(); }
    // The tiers in ascending weight order.
    QList<Staffel> staffel() const;
    // The tier weights in ascending order.
    QList<Menge> staffelWeights() const;
    // The price of the last tier whose weight is at or below the given weight; 0 when the
    // weight lies below every tier.
    Preis feeForWeight(const Menge &weight) const;

private:
    int m_id = -1;
    QString m_name;
    Prozent m_mwst;
    // Keyed by the weight in hundredths of a gram.
    std::map<qint64, Staffel> m_staffel;
};
