/*
 * Splits an "auftragsliste" answer into its offers, orders, delivery notes and invoices, either
 * from a DOM tree or straight from the XML tokens. The DOM path visits every element once and
 * hands each record element to the constructor of its kind. The token path keeps a small stack of
 * open records: it creates each through neuerDatensatz and reaches it again through datensatz, by
 * kind and index, to add positions. Both paths accept the root tag in any case but record tags
 * only in lower case, and both give four empty lists for another root.
 */
#include "AuftragsListe.h"

#include "SafeXmlReader.h"
#include "TavrinMessage.h"

#include <QDomElement>
#include <QVarLengthArray>

namespace {

// Visits every element below root in document order. Iterative, so that a deeply nested
// answer cannot exhaust the stack.
template<typename Visit>
void elementeDurchlaufen(const QDomNode &root, const Visit &visit)
{
    QDomNode node = root.firstChild();
    while (!node.isNull()) {
        if (node.isElement())
            visit(node.toElement());
        // Descend first, so an element's children are visited before its next sibling; nodes that
        // are not elements are not descended into.
        QDomNode next = node.isElement() ? node.firstChild() : QDomNode();
        // With no child to go to, step to the next sibling, climbing through parents until one has
        // a sibling; reaching root leaves next null and ends the walk, so the siblings of root are
        // never visited.
        while (next.isNull() && !node.isNull() && node != root) {
            next = node.nextSibling();
            if (next.isNull())
                node = node.parentNode();
        }
        node = next;
    }
}

bool istListe(QStringView name)
{
    // Any case is accepted: "AuftragsListe" and "AUFTRAGSLISTE" both count.
    return name.toString().toLower() == QLatin1String("auftragsliste");
}

} // namespace

AuftragsListe::AuftragsListe(const QDomDocument &document)
{
    const QDomElement root = document.documentElement();
    if (root.isNull() || !istListe(root.tagName()))
        return;

    // One walk through the tree instead of one per kind; every list stays in document order.
    elementeDurchlaufen(root, [this](const QDomElement &element) {
        const QString name = element.tagName();
        // Record tags are compared exactly but met at any depth, so a record nested inside another
        // record is appended to its list as well.
        if (name == QLatin1String("angebot"))
            m_angebote.append(TavrinAngebot(element));
        else if (name == QLatin1String("bestellung"))
            m_bestellungen.append(TavrinBestellung(element));
        else if (name == QLatin1String("lieferschein"))
            m_lieferscheine.append(TavrinLieferschein(element));
        else if (name == QLatin1String("rechnung"))
            m_rechnungen.append(TavrinRechnung(element));
    });
}

AuftragsListe::AuftragsListe(const TavrinMessage &antwort)
    : AuftragsListe(fromXmlText(antwort.contentText()))
{
}

TavrinDatensatz *AuftragsListe::neuerDatensatz(QStringView name)
{
    if (name == u"angebot")
        return &m_angebote.emplace_back();
    if (name == u"bestellung")
        return &m_bestellungen.emplace_back();
    if (name == u"lieferschein")
        return &m_lieferscheine.emplace_back();
    if (name == u"rechnung")
        return &m_rechnungen.emplace_back();
    return nullptr;
}

TavrinDatensatz &AuftragsListe::datensatz(int typ, qsizetype index)
{
    switch (typ) {
    case TavrinDatensatz::Angebot:
        return m_angebote[index];
    case TavrinDatensatz::Bestellung:
        return m_bestellungen[index];
    case TavrinDatensatz::Lieferschein:
        return m_lieferscheine[index];
    default:
        return m_rechnungen[index];
    }
}

AuftragsListe AuftragsListe::fromXmlText(const QString &text)
{
    // The reading of the DOM constructor, straight from the parser's tokens: a record starts
    // at its element, and every "position" element met while records are open belongs to
    // each of them. The whole text is read, so that text the DOM parser refuses gives nothing.
    AuftragsListe liste;
    SafeXmlReader reader(text);

    struct Offen
    {
        int typ;
        qsizetype index;
        int tiefe;
    };
    QVarLengthArray<Offen, 4> offen;
    bool gueltig = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        const int tiefe = reader.depth();
        if (token == QXmlStreamReader::EndElement) {
            // Only the end of the innermost open record pops it, because the depths must match: a
            // record at depth 2 closes at depth 2, while the ends of its positions at depth 3
            // leave the stack as it is.
            if (!offen.isEmpty() && offen.last().tiefe == tiefe)
                offen.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = reader.qualifiedName();
        // The root decides whether anything below it is read at all.
        if (tiefe == 1) {
            gueltig = istListe(name);
            continue;
        }
        if (!gueltig)
            continue;
        if (name == u"position") {
            // A position outside every record is dropped.
            if (offen.isEmpty())
                continue;
            // The attributes are read once, and the same position is added to each open record,
            // outermost first.
            const TavrinDatensatz::Position position =
                TavrinDatensatz::positionLesen(reader.attributes());
            for (const Offen &o : offen)
                liste.datensatz(o.typ, o.index).addPosition(position);
            continue;
        }
        if (TavrinDatensatz *d = liste.neuerDatensatz(name)) {
            d->kopfLesen(reader.attributes());
            const int typ = d->datensatztyp();
            // An index is kept rather than a pointer, since a later append to the same list may
            // move its elements. The new record is the last of its kind: the second order gives
            // size 2 and index 1.
            const qsizetype index =
                typ == TavrinDatensatz::Angebot        ? liste.m_angebote.size()
                : typ == TavrinDatensatz::Bestellung   ? liste.m_bestellungen.size()
                : typ == TavrinDatensatz::Lieferschein ? liste.m_lieferscheine.size()
                                                       : liste.m_rechnungen.size();
            offen.append({typ, index - 1, tiefe});
        }
    }
    // Records read before an error are discarded, so a text cut off halfway gives four empty lists
    // rather than some of its records.
    if (reader.hasError() || !gueltig)
        return AuftragsListe();
    return liste;
}
