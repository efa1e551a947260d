/*
 * Builds and tears down the items of one table row. The typed append helpers create an item of
 * their kind, set its value unless asked to leave it empty, and push it onto the row's list, which
 * owns the items as raw pointers. Items are deleted only through destroy, which first tells the
 * model to drop the item's cell colour. setItemType swaps in an item of another kind that reparses
 * the old item's text and takes over its flags and colour. removeItems and clear destroy the items
 * first and then erase their slots.
 */
#include "OVModelRecord.h"

#include "OVItem.h"
#include "OVItemDatum.h"
#include "OVItemDatumZeit.h"
#include "OVItemDouble.h"
#include "OVItemInteger.h"
#include "OVItemMenge.h"
#include "OVItemModel.h"
#include "OVItemPreis.h"
#include "OVItemProzent.h"
#include "OVItemString.h"
#include "OVItemZeit.h"

#include <QDebug>

OVModelRecord::OVModelRecord(OVItemModel *model)
    : m_model(model)
{
}

OVModelRecord::~OVModelRecord()
{
    // Goes through clear, so each item's cell colour leaves the model before the item is freed.
    clear();
}

template<class Item>
Item *OVModelRecord::append(Item *item)
{
    // From here on the record owns the item, and it is freed only through destroy.
    m_items.push_back(item);
    return item;
}

// Every item leaves through here, so that the model never keeps the colour of a destroyed
// item (a later item at the same address would show it).
void OVModelRecord::destroy(OVItem *item)
{
    if (item && item->hasCellColor() && m_model)
        m_model->forgetCellColor(item);
    delete item;
}

OVItemString *OVModelRecord::appendString(const QString &value, bool leaveEmpty)
{
    auto *item = append(new OVItemString);
    if (!leaveEmpty)
        item->setString(value);
    return item;
}

OVItemInteger *OVModelRecord::appendInteger(int value, bool leaveEmpty)
{
    auto *item = append(new OVItemInteger);
    if (!leaveEmpty)
        item->setInteger(value);
    return item;
}

OVItemDouble *OVModelRecord::appendDouble(double value, bool leaveEmpty)
{
    auto *item = append(new OVItemDouble);
    if (!leaveEmpty)
        item->setDouble(value);
    return item;
}

OVItemMenge *OVModelRecord::appendMenge(const Menge &value, bool leaveEmpty)
{
    auto *item = append(new OVItemMenge);
    if (!leaveEmpty)
        item->setMenge(value);
    return item;
}

OVItemProzent *OVModelRecord::appendProzent(const Prozent &value, bool leaveEmpty)
{
    auto *item = append(new OVItemProzent);
    if (!leaveEmpty)
        item->setProzent(value);
    return item;
}

OVItemPreis *OVModelRecord::appendPreis(const Preis &value, bool leaveEmpty)
{
    auto *item = append(new OVItemPreis);
    if (!leaveEmpty)
        item->setPreis(value);
    return item;
}

OVItemDatum *OVModelRecord::appendDatum(const QDate &value, bool leaveEmpty)
{
    auto *item = append(new OVItemDatum);
    if (!leaveEmpty)
        item->setDate(value);
    return item;
}

OVItemDatumZeit *OVModelRecord::appendDatumZeit(const QDateTime &value, bool leaveEmpty)
{
    auto *item = append(new OVItemDatumZeit);
    if (!leaveEmpty)
        item->setDateTime(value);
    return item;
}

OVItemZeit *OVModelRecord::appendZeit(const QTime &value, bool leaveEmpty)
{
    auto *item = append(new OVItemZeit);
    if (!leaveEmpty)
        item->setTime(value);
    return item;
}

bool OVModelRecord::appendFormatted(int type)
{
    // Unlike appendDefaults, the initial value is shown, and for an unknown code no item is
    // appended at all.
    switch (type) {
    case OVItem::StringType:
        appendString();
        return true;
    case OVItem::IntegerType:
        appendInteger();
        return true;
    case OVItem::DoubleType:
        appendDouble();
        return true;
    case OVItem::MengeType:
        appendMenge();
        return true;
    case OVItem::ProzentType:
        appendProzent();
        return true;
    case OVItem::PreisType:
        appendPreis();
        return true;
    case OVItem::DatumType:
        appendDatum();
        return true;
    case OVItem::DatumZeitType:
        appendDatumZeit();
        return true;
    case OVItem::ZeitType:
        appendZeit();
        return true;
    default:
        return false;
    }
}

void OVModelRecord::appendDefaults(const QList<int> &types)
{
    // Reserves room for the whole batch of types at once.
    m_items.reserve(m_items.size() + size_t(types.size()));
    for (const int type : types) {
        OVItem *item = OVItem::create(type);
        // When OVItem::create gives null, a text item takes the slot, so the column indexes stay
        // aligned.
        m_items.push_back(item ? item : new OVItemString);
    }
}

void OVModelRecord::setItemType(int column, int type)
{
    if (!OVItem::isKnownType(type)) {
        qDebug().noquote() << "OVModelRecord::setItemType: unbekannter Item-Typ";
        return;
    }
    // A column outside the record leaves it unchanged.
    OVItem *old = item(column);
    if (!old)
        return;
    OVItem *replacement = OVItem::create(type);
    // The value travels as the old item's text, so whatever the new kind cannot read gets that
    // kind's fallback; a time cell, for example, falls back to midnight.
    replacement->setValue(QVariant(old->text()));
    // The cell keeps its flags (editable, check box) and its colour.
    replacement->m_flags = old->m_flags;
    // The colour entry is keyed by the item's address, so it is moved to the replacement while the
    // old item still exists.
    if (old->hasCellColor() && m_model)
        m_model->moveCellColor(old, replacement);
    // The slot points at the replacement before destroy runs, so the record never holds the freed
    // pointer.
    m_items[size_t(column)] = replacement;
    destroy(old);
}

void OVModelRecord::removeItems(int column, int count)
{
    // Count is clipped to the end: on a row of 5 items, column 3 with count 10 removes items 3 and
    // 4.
    if (column < 0 || count <= 0 || column >= int(m_items.size()))
        return;
    const size_t first = size_t(column);
    const size_t last = std::min(m_items.size(), first + size_t(count));
    for (size_t i = first; i < last; ++i)
        destroy(m_items[i]);
    // Every item in the range is destroyed first, and then all their slots are erased in one step.
    m_items.erase(m_items.begin() + std::ptrdiff_t(first), m_items.begin() + std::ptrdiff_t(last));
}

void OVModelRecord::clear()
{
    for (OVItem *item : m_items)
        destroy(item);
    // Only dangling pointers remain after the loop; dropping them means a later clear or the
    // destructor cannot delete twice.
    m_items.clear();
}
