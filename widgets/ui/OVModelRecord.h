#pragma once

#include "Menge.h"
#include "Preis.h"
#include "Prozent.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <vector>

class OVItem;
class OVItemDatum;
class OVItemDatumZeit;
class OVItemDouble;
class OVItemInteger;
class OVItemMenge;
class OVItemModel;
class OVItemPreis;
class OVItemProzent;
class OVItemString;
class OVItemZeit;

// One row of an OVItemModel: it owns one item per column, in column order, and a
// darkening factor for its background. Records are not copyable; the model keeps them
// at stable addresses, so a record pointer stays good until its row is removed.
class OVModelRecord final
{
public:
    explicit OVModelRecord(OVItemModel *model = nullptr);
    ~OVModelRecord();
    Q_DISABLE_COPY_MOVE(OVModelRecord)

    OVItemModel *model() const { return m_model; }
    int count() const { return int(m_items.size()); }
    // The item of that column; nullptr outside the record.
    OVItem *item(int column) const
    {
        return column >= 0 && column < int(m_items.size()) ? m_items[size_t(column)] : nullptr;
    }

    // Each appends a new item of its kind. With leaveEmpty false the value is set through the
    // typed setter, so the text shows it; with leaveEmpty true the item keeps its initial
    // value and an empty text.
    OVItemString *appendString(const QString &value = {}, bool leaveEmpty = false);
    OVItemInteger *appendInteger(int value = 0, bool leaveEmpty = false);
    OVItemDouble *appendDouble(double value = 0.0, bool leaveEmpty = false);
    OVItemMenge *appendMenge(const Menge &value = Menge(), bool leaveEmpty = false);
    OVItemProzent *appendProzent(const Prozent &value = Prozent(), bool leaveEmpty = false);
    OVItemPreis *appendPreis(const Preis &value = Preis(), bool leaveEmpty = false);
    OVItemDatum *appendDatum(const QDate &value = QDate(), bool leaveEmpty = false);
    OVItemDatumZeit *appendDatumZeit(const QDateTime &value = QDateTime(), bool leaveEmpty = false);
    OVItemZeit *appendZeit(const QTime &value = QTime(0, 0), bool leaveEmpty = false);
    // Appends an item of that type code with its initial value shown; false for an unknown
    // code.
    bool appendFormatted(int type);
    // One item per type code, each with an empty text. Unknown codes give text items, so
    // that the record still has one item per column.
    void appendDefaults(const QList<int> &types);

    // Replaces the item of that column by a new item of the given kind that reads the old
    // item's text; flags and cell colour stay with the cell. An unknown code is reported on
    // the debug output and changes nothing.
    void setItemType(int column, int type);
    // Destroys count items from that column on (clipped to the record).
    void removeItems(int column, int count);
    void clear();

    int shade() const { return m_shade; }
    void setShade(int shade) { m_shade = shade; }

private:
    friend class OVItemModel;

    template<class Item>
    Item *append(Item *item);
    void destroy(OVItem *item);

    std::vector<OVItem *> m_items;
    OVItemModel *m_model;
    int m_shade = 100;
};
