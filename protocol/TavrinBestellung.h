#pragma once

#include "TavrinDatensatz.h"

// An order of the customer on the shop server.
class TavrinBestellung final : public TavrinDatensatz
{
public:
    TavrinBestellung() = default;
    // Reads the record when the element's tag is "bestellung" in any case; otherwise empty.
    explicit TavrinBestellung(const QDomElement &element) { lesen(element, Bestellung); }
    // A copy of any record, of this kind.
    explicit TavrinBestellung(const TavrinDatensatz &other)
        : TavrinDatensatz(other)
    {
    }

    int datensatztyp() const override { return Bestellung; }
};
