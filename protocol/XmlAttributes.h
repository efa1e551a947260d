#pragma once

#include <QStringView>
#include <QVarLengthArray>

// One attribute of a start tag as XmlTokenizer read it: name and value are views into the
// input, or, where the value held references or line ends, into the tokenizer's buffer. Both
// stay valid until the tokenizer reads the next token.
class XmlAttribute
{
public:
    XmlAttribute() = default;
    XmlAttribute(QStringView name, QStringView value)
        : m_name(name)
        , m_value(value)
    {
    }

    QStringView qualifiedName() const { return m_name; }
    QStringView value() const { return m_value; }

private:
    friend class XmlTokenizer;
    QStringView m_name;
    QStringView m_value;
};

// The attributes of one start tag in the order written.
class XmlAttributes
{
public:
    using const_iterator = const XmlAttribute *;

    const_iterator begin() const { return m_list.cbegin(); }
    const_iterator end() const { return m_list.cend(); }
    qsizetype size() const { return m_list.size(); }
    bool isEmpty() const { return m_list.isEmpty(); }
    const XmlAttribute &at(qsizetype i) const { return m_list.at(i); }

    // The value of the attribute with that name; empty (and null) when there is none.
    QStringView value(QStringView name) const
    {
        for (const XmlAttribute &attribute : m_list) {
            if (attribute.qualifiedName() == name)
                return attribute.value();
        }
        return {};
    }
    bool hasAttribute(QStringView name) const
    {
        for (const XmlAttribute &attribute : m_list) {
            if (attribute.qualifiedName() == name)
                return true;
        }
        return false;
    }

private:
    friend class XmlTokenizer;
    QVarLengthArray<XmlAttribute, 32> m_list;
};
