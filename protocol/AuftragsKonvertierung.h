#pragma once

#include <QDomDocument>
#include <QString>

// Turns an offer into an order on the shop server ("auftragskonvertierung"). The answer is an
// "auftragsliste" holding the new order.
class AuftragsKonvertierung final
{
public:
    void setZustellgebuehrId(int id) { m_zustellgebuehrId = id; }
    void setBemerkung(const QString &text) { m_bemerkung = text; }
    void setBestellername(const QString &text) { m_bestellername = text; }
    void setDatensatzId(int id) { m_datensatzId = id; }
    // Record kinds; on the wire only "angebot" (offer) and "bestellung" (any other kind).
    void setQuelltyp(int typ) { m_quelltyp = typ; }
    void setZieltyp(int typ) { m_zieltyp = typ; }

    // -1 when no delivery fee was chosen.
    int zustellgebuehrId() const { return m_zustellgebuehrId; }
    QString bemerkung() const { return m_bemerkung; }
    QString bestellername() const { return m_bestellername; }
    int datensatzId() const { return m_datensatzId; }
    int quelltyp() const { return m_quelltyp; }
    int zieltyp() const { return m_zieltyp; }

    QDomDocument toDocument() const;
    // The shop server's side: the values of such a document; null when its root is another
    // element (isNull()). Missing numbers read as -1.
    static AuftragsKonvertierung fromDocument(const QDomDocument &document);
    bool isNull() const { return m_null; }

private:
    int m_zustellgebuehrId = -1;
    QString m_bemerkung;
    QString m_bestellername;
    int m_datensatzId = -1;
    int m_quelltyp = 0;
    int m_zieltyp = 1;
    bool m_null = false;
};
