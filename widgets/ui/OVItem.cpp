/*
 * Maps a type code to a newly allocated, empty item of the matching kind, which the caller then
 * owns. Codes outside StringType to ZeitType give nullptr, so callers must check the result before
 * using it.
 */
#include "OVItem.h"

#include "OVItemDatum.h"
#include "OVItemDatumZeit.h"
#include "OVItemDouble.h"
#include "OVItemInteger.h"
#include "OVItemMenge.h"
#include "OVItemPreis.h"
#include "OVItemProzent.h"
#include "OVItemString.h"
#include "OVItemZeit.h"

OVItem::~OVItem() = default;

OVItem *OVItem::create(int type)
{
    switch (type) {
    case StringType:
        return new OVItemString;
    case IntegerType:
        return new OVItemInteger;
    case DoubleType:
        return new OVItemDouble;
    case MengeType:
        return new OVItemMenge;
    case ProzentType:
        return new OVItemProzent;
    case PreisType:
        return new OVItemPreis;
    case DatumType:
        return new OVItemDatum;
    case DatumZeitType:
        return new OVItemDatumZeit;
    case ZeitType:
        return new OVItemZeit;
    default:
        return nullptr;
    }
}
