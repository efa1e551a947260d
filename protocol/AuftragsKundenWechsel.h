#pragma once

#include "TavrinDatensatz.h"

#include <QDomDocument>
#include <QString>

// Moves a record to another customer number on the shop server ("auftragskundenwechsel").
// The target customer's password travels with it; the server moves the record only when that
// log-on is valid. The object lives for one request: the password is not kept beyond it.
class AuftragsKundenWechsel final
{
public:
    void setDatensatztyp(int typ) { m_datensatztyp = typ; }
    void setDatensatzId(int id) { m_datensatzId = id; }
    void setZielKundennummer(int kundennummer) { m_zielKundennummer = kundennummer; }
    void setZielKundenpasswort(const QString &passwort) { m_zielKundenpasswort = passwort; }

    // -1 when the document named no kind the request knows (offer, order, delivery note).
    int datensatztyp() const { return m_datensatztyp; }
    int datensatzId() const { return m_datensatzId; }
    int zielKundennummer() const { return m_zielKundennummer; }
    QString zielKundenpasswort() const { return m_zielKundenpasswort; }

    QDomDocument toDocument() const;
    // The shop server's side; null when the root is another element. Missing numbers read as
    // -1.
    static AuftragsKundenWechsel fromDocument(const QDomDocument &document);
    bool isNull() const { return m_null; }

private:
    int m_datensatztyp = TavrinDatensatz::Lieferschein;
    int m_datensatzId = -1;
    int m_zielKundennummer = -1;
    QString m_zielKundenpasswort;
    bool m_null = false;
};
