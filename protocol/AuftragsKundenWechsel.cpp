/*
 * Writes and reads the request that moves a record to another customer, identified by the customer
 * number and password. Only the kinds from Angebot to Lieferschein are written or recognised. An
 * out-of-range kind is simply left out when writing, and reading then gives -1. Missing or
 * malformed numbers also read as -1.
 */
#include "AuftragsKundenWechsel.h"

#include "TavrinMessage.h"

#include <QDomElement>

namespace {

const QString RootName = QStringLiteral("auftragskundenwechsel");

// Gives -1 for a missing, empty or non-numeric attribute, so a caller can tell the absence from a
// real 0.
int zahl(const QDomElement &e, const QString &name)
{
    bool ok = false;
    const int value = e.attribute(name).trimmed().toInt(&ok);
    return ok ? value : -1;
}

} // namespace

QDomDocument AuftragsKundenWechsel::toDocument() const
{
    QDomDocument document = createXmlDocument(RootName);
    QDomElement root = document.documentElement();
    // Only offers, orders and delivery notes change hands; an invoice never does.
    if (m_datensatztyp >= TavrinDatensatz::Angebot &&
        m_datensatztyp <= TavrinDatensatz::Lieferschein)
        root.setAttribute(QStringLiteral("datensatztyp"),
                          TavrinDatensatz::elementName(m_datensatztyp));
    // The id, customer number and password are always written, even when the kind was left out.
    root.setAttribute(QStringLiteral("datensatzid"), QString::number(m_datensatzId));
    root.setAttribute(QStringLiteral("zielkundennummer"), QString::number(m_zielKundennummer));
    root.setAttribute(QStringLiteral("zielkundenpasswort"), m_zielKundenpasswort);
    return document;
}

AuftragsKundenWechsel AuftragsKundenWechsel::fromDocument(const QDomDocument &document)
{
    AuftragsKundenWechsel result;
    const QDomElement root = document.documentElement();
    if (root.isNull() || root.tagName().toLower() != RootName) {
        result.m_null = true;
        return result;
    }
    const QString typ = root.attribute(QStringLiteral("datensatztyp")).trimmed().toLower();
    // Stays at -1 unless one of the allowed kind names matches the trimmed, lower-cased text, so
    // an invoice name also reads as -1.
    result.m_datensatztyp = -1;
    for (int t = TavrinDatensatz::Angebot; t <= TavrinDatensatz::Lieferschein; ++t) {
        if (typ == TavrinDatensatz::elementName(t))
            result.m_datensatztyp = t;
    }
    result.m_datensatzId = zahl(root, QStringLiteral("datensatzid"));
    result.m_zielKundennummer = zahl(root, QStringLiteral("zielkundennummer"));
    result.m_zielKundenpasswort = root.attribute(QStringLiteral("zielkundenpasswort"));
    return result;
}
