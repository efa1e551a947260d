#pragma once

#include "TavrinDatensatz.h"

// An invoice of the customer on the shop server.
class TavrinRechnung final : public TavrinDatensatz
{
public:
    TavrinRechnung() = default;
    // Reads the record when the element's tag is "rechnung" in any case; otherwise empty.
    explicit TavrinRechnung(const QDomElement &element) { lesen(element, Rechnung); }
    // A copy of any record, of this kind.
    explicit TavrinRechnung(const TavrinDatensatz &other)
        : TavrinDatensatz(other)
    {
    }

    int datensatztyp() const override { return Rechnung; }
};
