#pragma once

#include "TavrinDatensatz.h"

// A delivery note of the customer on the shop server.
class TavrinLieferschein final : public TavrinDatensatz
{
public:
    TavrinLieferschein() = default;
    // Reads the record when the element's tag is "lieferschein" in any case; otherwise empty.
    explicit TavrinLieferschein(const QDomElement &element) { lesen(element, Lieferschein); }
    // A copy of any record, of this kind.
    explicit TavrinLieferschein(const TavrinDatensatz &other)
        : TavrinDatensatz(other)
    {
    }

    int datensatztyp() const override { return Lieferschein; }
};
