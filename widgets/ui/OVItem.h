#pragma once

#include <QString>
#include <QVariant>

// One cell of an OVItemModel: a value of a fixed kind, the text under which the table
// shows it, and the cell's flags. A new item shows an empty text until a value is set.
class OVItem
{
public:
    // The type codes shared with the column definitions of OVItemModel and the editors of
    // OVTableItemDelegate.
    enum Type {
        StringType = 0,
        IntegerType = 1,
        DoubleType = 2,
        MengeType = 3,
        ProzentType = 4,
        PreisType = 5,
        DatumType = 6,
        DatumZeitType = 7,
        ZeitType = 8,
    };

    virtual ~OVItem();

    // A new empty item of the kind with that type code; nullptr for an unknown code.
    static OVItem *create(int type);
    static bool isKnownType(int type) { return type >= StringType && type <= ZeitType; }

    // The cell's text; text items give their value (which may differ from the shown text).
    virtual QString text() const { return m_text; }
    virtual int type() const { return m_type; }
    // Converts the variant to the item's kind (unreadable input gives the kind's value for
    // bad input), stores it and shows it formatted.
    virtual void setValue(const QVariant &value) = 0;
    // Sort order among items of the same kind. An item of another kind sorts by type code.
    virtual bool lessThan(const OVItem &other) const { return compare(other) < 0; }
    virtual bool isEqual(const OVItem &other) const { return compare(other) == 0; }
    // The order itself, three-way (negative, 0, positive); each kind defines it.
    virtual int compare(const OVItem &other) const = 0;

    // The text the table shows, without a virtual call.
    const QString &shownText() const { return m_text; }
    // Sets only the shown text; the value stays, for every kind.
    void setText(const QString &text) { m_text = text; }

    bool isSelectable() const { return m_flags & Selectable; }
    bool isEnabled() const { return m_flags & Enabled; }
    bool isEditable() const { return m_flags & Editable; }
    bool isCheckable() const { return m_flags & Checkable; }
    bool isChecked() const { return m_flags & Checked; }
    void setSelectable(bool on) { setFlag(Selectable, on); }
    void setEnabled(bool on) { setFlag(Enabled, on); }
    void setEditable(bool on) { setFlag(Editable, on); }
    void setCheckable(bool on) { setFlag(Checkable, on); }
    void setChecked(bool on) { setFlag(Checked, on); }

protected:
    explicit OVItem(int type)
        : m_type(static_cast<quint8>(type))
    {
    }
    Q_DISABLE_COPY_MOVE(OVItem)

    // Orders items of different kinds, so that a mixed column still sorts consistently.
    bool sameKind(const OVItem &other) const { return other.m_type == m_type; }
    int compareKinds(const OVItem &other) const { return int(m_type) - int(other.m_type); }
    // -1, 0 or 1 as a sorts before, with or after b by the value type's own operator<.
    template<typename T>
    static int compareValues(const T &a, const T &b)
    {
        return a < b ? -1 : (b < a ? 1 : 0);
    }

    QString m_text;

private:
    friend class OVItemModel;
    friend class OVModelRecord;

    enum Flag : quint8 {
        Selectable = 0x01,
        Enabled = 0x02,
        Editable = 0x04,
        Checkable = 0x08,
        Checked = 0x10,
        // The model keeps a cell colour for this item (saves a lookup for all others).
        HasCellColor = 0x80,
    };
    void setFlag(Flag flag, bool on)
    {
        if (on)
            m_flags |= flag;
        else
            m_flags &= quint8(~flag);
    }
    bool hasCellColor() const { return m_flags & HasCellColor; }
    void setHasCellColor(bool on) { setFlag(HasCellColor, on); }

    const quint8 m_type;
    quint8 m_flags = Selectable | Enabled;
};
