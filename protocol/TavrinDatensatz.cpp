#include "TavrinDatensatz.h"

#include "DateTexts.h"
#include "XmlAttributes.h"

#include <QDomNodeList>

namespace {

// The wire form "yyyy-MM-dd hh:mm:ss" or "dd.MM.yy hh:mm". A text without a valid date, such
// as the "0000-00-00 " written for an empty date-time, reads back as empty.
QDateTime dateTime(const QString &text)
{
    const QDateTime result = dateTimeFromText(text);
    // Only the date decides: a text whose date part is invalid gives an empty QDateTime even when
    // its time part parsed.
    return result.date().isValid() ? result : QDateTime();
}

// One position from the attributes of its element; get(name) gives an attribute's text,
// empty when it is missing.
template<typename Get>
TavrinDatensatz::Position positionAus(const Get &get)
{
    TavrinDatensatz::Position pos;
    // toInt gives 0 for a missing or unreadable text, the same as the Position default.
    pos.artikelid = get(QStringLiteral("artikelid")).toInt();
    pos.artikelnummer = get(QStringLiteral("artikelnummer"));
    pos.herstellernummer = get(QStringLiteral("herstellernummer"));
    pos.beschreibung = get(QStringLiteral("beschreibung"));
    pos.hersteller = get(QStringLiteral("hersteller"));
    // The unit is not taken from the attribute but fixed here: pieces for both quantities, gram
    // for the weight below.
    pos.menge = Menge::fromHundredths(get(QStringLiteral("menge")), Menge::Stueck);
    pos.preiseinheit = Menge::fromHundredths(get(QStringLiteral("preiseinheit")), Menge::Stueck);
    pos.listenpreis = Preis::fromHundredths(get(QStringLiteral("listenpreis")));
    pos.einzelpreisNetto = Preis::fromHundredths(get(QStringLiteral("einzelpreis_netto")));
    pos.einzelpreisBrutto = Preis::fromHundredths(get(QStringLiteral("einzelpreis_brutto")));
    pos.mwst = Prozent::fromHundredths(get(QStringLiteral("mwst")));
    // A missing type reads as 0, which is Artikelzeile.
    pos.typ = get(QStringLiteral("typ")).toInt();
    pos.einzelgewicht = Menge::fromHundredths(get(QStringLiteral("einzelgewicht")), Menge::Gramm);
    return pos;
}

// The getter holds e by reference, so it may only be used while e lives; both callers pass it
// straight into kopfAus or positionAus.
auto domAttribute(const QDomElement &e)
{
    return [&e](const QString &name) { return e.attribute(name); };
}

auto streamAttribute(const XmlAttributes &attributes)
{
    return [&attributes](const QString &name) { return attributes.value(name).toString(); };
}

} // namespace

// The names are lower case because lesen compares them with the lower-cased tag.
QString TavrinDatensatz::elementName(int typ)
{
    switch (typ) {
    case Angebot:
        return QStringLiteral("angebot");
    case Bestellung:
        return QStringLiteral("bestellung");
    case Lieferschein:
        return QStringLiteral("lieferschein");
    case Rechnung:
        return QStringLiteral("rechnung");
    default:
        return QString();
    }
}

// Sets the same values as the member initialisers, so a cleared record equals a
// default-constructed one of its kind.
void TavrinDatensatz::clear()
{
    m_id = -1;
    m_belegnummer.clear();
    m_bestellnummer.clear();
    m_bestellername.clear();
    m_bemerkung.clear();
    m_kundennummer = -1;
    m_datumzeit = QDateTime();
    m_inBearbeitungSeit = QDateTime();
    m_mitarbeiter.clear();
    m_endpreisNetto = Preis();
    m_endpreisBrutto = Preis();
    m_druckausgabe.clear();
    m_positionen.clear();
}

// Assigns every header field; a missing id or kundennummer reads as 0 here, not as the -1 of a
// cleared record.
template<typename Get>
void TavrinDatensatz::kopfAus(const Get &get)
{
    m_id = get(QStringLiteral("id")).toInt();
    m_belegnummer = get(QStringLiteral("belegnummer"));
    m_bestellnummer = get(QStringLiteral("bestellnummer"));
    m_bestellername = get(QStringLiteral("bestellername"));
    m_bemerkung = get(QStringLiteral("bemerkung"));
    m_kundennummer = get(QStringLiteral("kundennummer")).toInt();
    m_datumzeit = dateTime(get(QStringLiteral("datumzeit")));
    m_inBearbeitungSeit = dateTime(get(QStringLiteral("in_bearbeitung_seit")));
    m_mitarbeiter = get(QStringLiteral("mitarbeiter"));
    m_endpreisNetto = Preis::fromHundredths(get(QStringLiteral("endpreis_netto")));
    m_endpreisBrutto = Preis::fromHundredths(get(QStringLiteral("endpreis_brutto")));
    m_druckausgabe = get(QStringLiteral("druckausgabe"));
}

void TavrinDatensatz::lesen(const QDomElement &element, int typ)
{
    // Clearing first means a rejected element leaves an empty record, not the previous contents.
    clear();
    // The tag is lowered before comparing, so "Lieferschein" or "LIEFERSCHEIN" is accepted for the
    // kind Lieferschein.
    if (element.isNull() || element.tagName().toLower() != elementName(typ))
        return;

    kopfAus(domAttribute(element));
    // elementsByTagName finds "position" elements at any depth below the record, in document
    // order, and matches the tag name exactly.
    const QDomNodeList positionen = element.elementsByTagName(QStringLiteral("position"));
    m_positionen.reserve(positionen.size());
    for (int i = 0; i < positionen.size(); ++i) {
        const QDomElement p = positionen.item(i).toElement();
        m_positionen.append(positionAus(domAttribute(p)));
    }
}

// Only header fields are overwritten; positions the record already holds stay.
void TavrinDatensatz::kopfLesen(const XmlAttributes &attributes)
{
    kopfAus(streamAttribute(attributes));
}

// Static: the caller appends the returned position itself, for example with addPosition.
TavrinDatensatz::Position TavrinDatensatz::positionLesen(const XmlAttributes &attributes)
{
    return positionAus(streamAttribute(attributes));
}

QDomElement TavrinDatensatz::toDomElement(QDomDocument &document) const
{
    // The tag comes from the kind of the object, so a record copied into another kind is written
    // under that kind's name.
    QDomElement e = document.createElement(elementName(datensatztyp()));
    e.setAttribute(QStringLiteral("id"), QString::number(m_id));
    e.setAttribute(QStringLiteral("belegnummer"), m_belegnummer);
    e.setAttribute(QStringLiteral("bestellnummer"), m_bestellnummer);
    e.setAttribute(QStringLiteral("bestellername"), m_bestellername);
    e.setAttribute(QStringLiteral("bemerkung"), m_bemerkung);
    e.setAttribute(QStringLiteral("kundennummer"), QString::number(m_kundennummer));
    // An empty date-time is written in a form that dateTime() above reads back as empty.
    e.setAttribute(QStringLiteral("datumzeit"), dateTimeToIsoText(m_datumzeit));
    e.setAttribute(QStringLiteral("in_bearbeitung_seit"), dateTimeToIsoText(m_inBearbeitungSeit));
    e.setAttribute(QStringLiteral("mitarbeiter"), m_mitarbeiter);
    e.setAttribute(QStringLiteral("endpreis_netto"), m_endpreisNetto.toHundredths());
    e.setAttribute(QStringLiteral("endpreis_brutto"), m_endpreisBrutto.toHundredths());
    e.setAttribute(QStringLiteral("druckausgabe"), m_druckausgabe);

    for (const Position &pos : m_positionen) {
        QDomElement p = document.createElement(QStringLiteral("position"));
        p.setAttribute(QStringLiteral("artikelid"), QString::number(pos.artikelid));
        p.setAttribute(QStringLiteral("artikelnummer"), pos.artikelnummer);
        p.setAttribute(QStringLiteral("herstellernummer"), pos.herstellernummer);
        p.setAttribute(QStringLiteral("beschreibung"), pos.beschreibung);
        p.setAttribute(QStringLiteral("hersteller"), pos.hersteller);
        p.setAttribute(QStringLiteral("menge"), pos.menge.toHundredths());
        p.setAttribute(QStringLiteral("preiseinheit"), pos.preiseinheit.toHundredths());
        p.setAttribute(QStringLiteral("listenpreis"), pos.listenpreis.toHundredths());
        p.setAttribute(QStringLiteral("einzelpreis_netto"), pos.einzelpreisNetto.toHundredths());
        p.setAttribute(QStringLiteral("mwst"), pos.mwst.toHundredths());
        p.setAttribute(QStringLiteral("einzelpreis_brutto"), pos.einzelpreisBrutto.toHundredths());
        p.setAttribute(QStringLiteral("typ"), QString::number(pos.typ));
        e.appendChild(p);
    }
    return e;
}

void TavrinDatensatz::addPosition(int typ, int artikelid, const QString &artikelnummer,
                                  const QString &herstellernummer, const QString &beschreibung,
                                  const QString &hersteller, const Menge &menge,
                                  const Menge &preiseinheit, const Preis &listenpreis,
                                  const Preis &einzelpreisNetto, const Prozent &mwst,
                                  const Preis &einzelpreisBrutto, const Menge &einzelgewicht)
{
    Position pos;
    pos.typ = typ;
    pos.artikelid = artikelid;
    pos.artikelnummer = artikelnummer;
    pos.herstellernummer = herstellernummer;
    pos.beschreibung = beschreibung;
    pos.hersteller = hersteller;
    pos.menge = menge;
    pos.preiseinheit = preiseinheit;
    pos.listenpreis = listenpreis;
    pos.einzelpreisNetto = einzelpreisNetto;
    pos.mwst = mwst;
    pos.einzelpreisBrutto = einzelpreisBrutto;
    pos.einzelgewicht = einzelgewicht;
    // The position is built locally and moved into the list.
    m_positionen.append(std::move(pos));
}

namespace {

// The price of one item; a price unit of zero leaves the price per price unit as it stands
// (dividedBy reports the zero on the debug output).
Preis proStueck(const Preis &preis, const Menge &preiseinheit)
{
    // The division runs before the zero check, so a zero unit still goes through dividedBy and its
    // debug report before that result is discarded. Example: 12.50 per price unit 10 gives 1.25;
    // with a price unit of 0 the result stays 12.50.
    const Preis geteilt = preis.dividedBy(preiseinheit);
    return preiseinheit.isZero() ? preis : geteilt;
}

} // namespace

Preis TavrinDatensatz::listenpreisProStueck(int i) const
{
    // at() requires 0 <= i < anzahlPositionen().
    const Position &pos = m_positionen.at(i);
    return proStueck(pos.listenpreis, pos.preiseinheit);
}

Preis TavrinDatensatz::nettopreisProStueck(int i) const
{
    const Position &pos = m_positionen.at(i);
    return proStueck(pos.einzelpreisNetto, pos.preiseinheit);
}

Preis TavrinDatensatz::nettoGesamt(int i) const
{
    // Example: a net price of 12.50 per 10 pieces and a quantity of 4 give 1.25 times 4, that is
    // 5.00.
    return nettopreisProStueck(i).times(m_positionen.at(i).menge);
}

Preis TavrinDatensatz::bruttoGesamt(int i) const
{
    // No division by the price unit, because einzelpreisBrutto already holds the price of one
    // item; 3 pieces at 2.00 give 6.00.
    return m_positionen.at(i).einzelpreisBrutto.times(m_positionen.at(i).menge);
}

Menge TavrinDatensatz::gesamtgewicht() const
{
    Menge gewicht(Menge::Gramm);
    for (const Position &pos : m_positionen) {
        gewicht += Menge::positionWeight(pos.menge, pos.einzelgewicht);
        // Rounding the running total after each position can differ from rounding once at the end:
        // two positions of 0.004 g each give 0.00 here, but 0.01 when summed first.
        gewicht.roundToHundredths();
    }
    return gewicht;
}
