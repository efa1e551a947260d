/*
 * Writes and reads the conversion request as attributes on a single root. Only two kinds exist on
 * the wire. typText() writes any kind other than Angebot as "bestellung", and typWert() reads any
 * name other than "angebot" back as Bestellung. Offers and orders therefore survive the round trip
 * unchanged, while every other kind turns into an order. Numbers that are missing or malformed
 * read as -1.
 */
#include "AuftragsKonvertierung.h"

#include "TavrinDatensatz.h"
#include "TavrinMessage.h"

#include <QDomElement>

namespace {

const QString RootName = QStringLiteral("auftragskonvertierung");

// Only offers and orders take part in a conversion.
QString typText(int typ)
{
    // For example, a delivery note written as a source is read back as Bestellung.
    return TavrinDatensatz::elementName(
        typ == TavrinDatensatz::Angebot ? TavrinDatensatz::Angebot : TavrinDatensatz::Bestellung);
}

int typWert(const QString &text)
{
    // The text is trimmed and lower-cased before the comparison, so "Angebot" still reads as an
    // offer, and an empty value reads as an order.
    return text.trimmed().toLower() == TavrinDatensatz::elementName(TavrinDatensatz::Angebot)
               ? TavrinDatensatz::Angebot
               : TavrinDatensatz::Bestellung;
}

int zahl(const QDomElement &e, const QString &name)
{
    bool ok = false;
    const int value = e.attribute(name).trimmed().toInt(&ok);
    return ok ? value : -1;
}

} // namespace

QDomDocument AuftragsKonvertierung::toDocument() const
{
    QDomDocument document = createXmlDocument(RootName);
    QDomElement root = document.documentElement();
    root.setAttribute(QStringLiteral("zustellgebuehrid"), QString::number(m_zustellgebuehrId));
    root.setAttribute(QStringLiteral("bemerkung"), m_bemerkung);
    root.setAttribute(QStringLiteral("bestellername"), m_bestellername);
    root.setAttribute(QStringLiteral("datensatzid"), QString::number(m_datensatzId));
    root.setAttribute(QStringLiteral("quelltyp"), typText(m_quelltyp));
    root.setAttribute(QStringLiteral("zieltyp"), typText(m_zieltyp));
    return document;
}

AuftragsKonvertierung AuftragsKonvertierung::fromDocument(const QDomDocument &document)
{
    AuftragsKonvertierung result;
    const QDomElement root = document.documentElement();
    // A wrong root sets only the null flag; every value keeps its default.
    if (root.isNull() || root.tagName().toLower() != RootName) {
        result.m_null = true;
        return result;
    }
    result.m_zustellgebuehrId = zahl(root, QStringLiteral("zustellgebuehrid"));
    result.m_bemerkung = root.attribute(QStringLiteral("bemerkung"));
    result.m_bestellername = root.attribute(QStringLiteral("bestellername"));
    result.m_datensatzId = zahl(root, QStringLiteral("datensatzid"));
    result.m_quelltyp = typWert(root.attribute(QStringLiteral("quelltyp")));
    result.m_zieltyp = typWert(root.attribute(QStringLiteral("zieltyp")));
    return result;
}
