#pragma once

#include "TavrinAngebot.h"
#include "TavrinBestellung.h"
#include "TavrinLieferschein.h"
#include "TavrinRechnung.h"

#include <QDomDocument>
#include <QList>

class TavrinMessage;

// The records of an "auftragsliste" answer, one list per kind in document order. An answer
// of any other root gives four empty lists.
class AuftragsListe final
{
public:
    AuftragsListe() = default;
    explicit AuftragsListe(const QDomDocument &document);
    // The records of an answer envelope, read straight from its content text without
    // building a DOM tree: the same lists as AuftragsListe(antwort.content()), faster.
    explicit AuftragsListe(const TavrinMessage &antwort);
    // The same from the serialised answer document; text that is not well-formed XML gives
    // four empty lists, as its DOM document would.
    static AuftragsListe fromXmlText(const QString &text);

    const QList<TavrinAngebot> &angebote() const { return m_angebote; }
    const QList<TavrinBestellung> &bestellungen() const { return m_bestellungen; }
    const QList<TavrinLieferschein> &lieferscheine() const { return m_lieferscheine; }
    const QList<TavrinRechnung> &rechnungen() const { return m_rechnungen; }

private:
    // Appends an empty record of the kind named exactly by name; null for any other name.
    TavrinDatensatz *neuerDatensatz(QStringView name);
    TavrinDatensatz &datensatz(int typ, qsizetype index);

    QList<TavrinAngebot> m_angebote;
    QList<TavrinBestellung> m_bestellungen;
    QList<TavrinLieferschein> m_lieferscheine;
    QList<TavrinRechnung> m_rechnungen;
};
