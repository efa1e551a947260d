#include "RecordQueryHandler.h"

#include "AuftragsAnfragen.h"
#include "RecordStore.h"
#include "TavrinMessage.h"

#include <QCoreApplication>
#include <QDomElement>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("RecordQueryHandler", text);
}

} // namespace

RecordQueryHandler::RecordQueryHandler(RecordStore &store)
    : m_store(store)
{
}

ShopAnswer RecordQueryHandler::operator()(const ShopRequest &request) const
{
    return beantworten(request.kundennummer, request.content);
}

QDomElement RecordQueryHandler::element(const TavrinDatensatz &datensatz, QDomDocument &document)
{
    QDomElement element = datensatz.toDomElement(document);
    int nr = 0;
    for (QDomElement p = element.firstChildElement(QStringLiteral("position")); !p.isNull();
         p = p.nextSiblingElement(QStringLiteral("position"))) {
        if (nr < datensatz.anzahlPositionen())
            p.setAttribute(QStringLiteral("einzelgewicht"),
                           datensatz.position(nr).einzelgewicht.toHundredths());
        ++nr;
    }
    return element;
}

ShopAnswer RecordQueryHandler::beantworten(int kundennummer, const QDomDocument &content) const
{
    ShopAnswer answer;
    const QDomElement root = content.documentElement();
    if (root.isNull() || root.tagName().toLower() != QLatin1String("auftragsanfragen")) {
        answer.error = tr("Die Auftragsanfrage enthält kein Element „auftragsanfragen“.");
        return answer;
    }
    int anzahl = 0;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (++anzahl > MaxEintraege) {
            answer.error = tr("Die Auftragsanfrage enthält zu viele Einträge (höchstens %1).")
                               .arg(MaxEintraege);
            return answer;
        }
    }

    answer.content = createXmlDocument(QStringLiteral("auftragsliste"));
    QDomElement liste = answer.content.documentElement();
    const AuftragsAnfragen anfragen = AuftragsAnfragen::fromDocument(content);
    m_store.lesen([&] {
        for (const AuftragsAnfragen::Eintrag &eintrag : anfragen.eintraege()) {
            // Print output is added by the printing; until then the records come without it.
            for (const auto &datensatz :
                 m_store.datensaetze(kundennummer, eintrag.typ, eintrag.id, eintrag.positionen))
                liste.appendChild(element(*datensatz, answer.content));
        }
        return true;
    });
    return answer;
}
