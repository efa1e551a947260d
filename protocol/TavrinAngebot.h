#pragma once

#include "TavrinDatensatz.h"

// An offer of the dealer, or a customer's request for one, on the shop server.
class TavrinAngebot final : public TavrinDatensatz
{
public:
    TavrinAngebot() = default;
    // Reads the record when the element's tag is "angebot" in any case; otherwise empty.
    explicit TavrinAngebot(const QDomElement &element) { lesen(element, Angebot); }
    // A copy of any record, of this kind.
    explicit TavrinAngebot(const TavrinDatensatz &other)
        : TavrinDatensatz(other)
    {
    }

    int datensatztyp() const override { return Angebot; }
};
