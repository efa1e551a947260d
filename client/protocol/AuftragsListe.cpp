#include "AuftragsListe.h"

#include <QDomElement>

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
        QDomNode next = node.isElement() ? node.firstChild() : QDomNode();
        while (next.isNull() && !node.isNull() && node != root) {
            next = node.nextSibling();
            if (next.isNull())
                node = node.parentNode();
        }
        node = next;
    }
}

} // namespace

AuftragsListe::AuftragsListe(const QDomDocument &document)
{
    const QDomElement root = document.documentElement();
    if (root.isNull() || root.tagName().toLower() != QLatin1String("auftragsliste"))
        return;

    // One walk through the tree instead of one per kind; every list stays in document order.
    elementeDurchlaufen(root, [this](const QDomElement &element) {
        const QString name = element.tagName();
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
