#pragma once

#include "TavrinAngebot.h"
#include "TavrinBestellung.h"
#include "TavrinLieferschein.h"
#include "TavrinRechnung.h"

#include <QDomDocument>
#include <QList>

// The records of an "auftragsliste" answer, one list per kind in document order. An answer
// of any other root gives four empty lists.
class AuftragsListe final
{
public:
    AuftragsListe() = default;
    explicit AuftragsListe(const QDomDocument &document);

    const QList<TavrinAngebot> &angebote() const { return m_angebote; }
    const QList<TavrinBestellung> &bestellungen() const { return m_bestellungen; }
    const QList<TavrinLieferschein> &lieferscheine() const { return m_lieferscheine; }
    const QList<TavrinRechnung> &rechnungen() const { return m_rechnungen; }

private:
    QList<TavrinAngebot> m_angebote;
    QList<TavrinBestellung> m_bestellungen;
    QList<TavrinLieferschein> m_lieferscheine;
    QList<TavrinRechnung> m_rechnungen;
};
