/*
 * Stores a double and shows it with QString::number in 'g' form with 12 significant digits, so 0.1
 * + 0.2 is shown as 0.3.
 */
#include "OVItemDouble.h"

#include <cmath>

void OVItemDouble::setValue(const QVariant &value)
{
    setDouble(value.toDouble());
}

void OVItemDouble::setDouble(double value)
{
    m_value = value;
    m_text = QString::number(value, 'g', 12);
}

int OVItemDouble::compare(const OVItem &other) const
{
    if (!sameKind(other))
        return compareKinds(other);
    const double theirs = static_cast<const OVItemDouble &>(other).m_value;
    // Not-a-number sorts first, so that the order stays strict for the sort.
    const bool mineNan = std::isnan(m_value);
    const bool theirsNan = std::isnan(theirs);
    if (mineNan || theirsNan)
        return mineNan == theirsNan ? 0 : (mineNan ? -1 : 1);
    return compareValues(m_value, theirs);
}
