/*
 * Collects entries, each naming a record kind, an id, a print output and whether positions are
 * wanted, and writes them as "auftragsanfrage" elements. fromDocument() reads them back for the
 * server. Writing and reading agree on the conventions: a missing id means all records, "pdf" and
 * "qt" are the two print outputs, and anything else means none.
 */
#include "AuftragsAnfragen.h"

#include "TavrinDatensatz.h"
#include "TavrinMessage.h"

#include <QDomElement>

void AuftragsAnfragen::add(int typ, int id, int druckausgabe, bool positionen)
{
    // The braces fill Eintrag in declaration order: typ, id, druckausgabe, positionen.
    m_eintraege.append({typ, id, druckausgabe, positionen});
}

QDomDocument AuftragsAnfragen::toDocument() const
{
    QDomDocument document = createXmlDocument(QStringLiteral("auftragsanfragen"));
    QDomElement root = document.documentElement();
    for (const Eintrag &eintrag : m_eintraege) {
        QDomElement e = document.createElement(QStringLiteral("auftragsanfrage"));
        // A missing id on the wire means all records of the kind; reading it back gives 0, which
        // asks for all again.
        if (eintrag.id > 0)
            e.setAttribute(QStringLiteral("id"), QString::number(eintrag.id));
        e.setAttribute(QStringLiteral("auftragstyp"), TavrinDatensatz::elementName(eintrag.typ));
        // KeineDruckausgabe and any unknown value leave the attribute out. Page images are written
        // as "qt".
        if (eintrag.druckausgabe == Pdf)
            e.setAttribute(QStringLiteral("druckausgabe"), QStringLiteral("pdf"));
        else if (eintrag.druckausgabe == Seitenbilder)
            e.setAttribute(QStringLiteral("druckausgabe"), QStringLiteral("qt"));
        e.setAttribute(QStringLiteral("positionen"), flagText(eintrag.positionen));
        root.appendChild(e);
    }
    return document;
}

AuftragsAnfragen AuftragsAnfragen::fromDocument(const QDomDocument &document)
{
    AuftragsAnfragen result;
    const QDomElement root = document.documentElement();
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName().toLower() != QLatin1String("auftragsanfrage"))
            continue;
        const QString typName = e.attribute(QStringLiteral("auftragstyp")).trimmed().toLower();
        int typ = -1;
        // Each kind from Angebot to Rechnung is compared with the trimmed, lower-cased name; no
        // match leaves typ at -1, and the entry is skipped.
        for (int t = TavrinDatensatz::Angebot; t <= TavrinDatensatz::Rechnung; ++t) {
            if (typName == TavrinDatensatz::elementName(t))
                typ = t;
        }
        if (typ < 0)
            continue;
        const QString druck = e.attribute(QStringLiteral("druckausgabe")).trimmed().toLower();
        // An unknown or missing print output reads as none, not as an error.
        const int druckausgabe = druck == QLatin1String("pdf")  ? Pdf
                                 : druck == QLatin1String("qt") ? Seitenbilder
                                                                : KeineDruckausgabe;
        result.add(typ, e.attribute(QStringLiteral("id")).toInt(), druckausgabe,
                   flagValue(e.attribute(QStringLiteral("positionen"))));
    }
    return result;
}
