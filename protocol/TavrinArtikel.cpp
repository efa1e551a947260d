#include "TavrinArtikel.h"

#include "DateTexts.h"
#include "SafeXmlReader.h"
#include "TavrinMessage.h"

#include <QDomElement>

#include <array>

namespace {

// The attributes of an "artikel" element, in the declaration order of the fields.
enum Feld {
    // Each value is the index of its name in feldNamen; FeldAnzahl is the count and must stay
    // last.
    Anfrageid,
    Id,
    Einspeiserid,
    Artikelnummer,
    Herstellernummer,
    Hersteller,
    Beschreibung,
    Text,
    Verkaufstext,
    Lagermeldung,
    Lieferantlagermeldung,
    Hasonlinelieferant,
    Listenpreis,
    Pfand,
    Altteiltausch,
    Mwst,
    Preiseinheit,
    Verkaufseinheit,
    Bestand,
    Mindestbestand,
    Ersatzbestand,
    Einzelgewicht,
    Kalkuliert,
    Datumvon,
    Datumbis,
    Bildid,
    FeldAnzahl
};

// Must list the names in the order of Feld. A missing entry would still compile, shifting the
// later names and leaving the last one empty.
const std::array<QLatin1StringView, FeldAnzahl> feldNamen = {
    QLatin1StringView("anfrageid"),
    QLatin1StringView("id"),
    QLatin1StringView("einspeiserid"),
    QLatin1StringView("artikelnummer"),
    QLatin1StringView("herstellernummer"),
    QLatin1StringView("hersteller"),
    QLatin1StringView("beschreibung"),
    QLatin1StringView("text"),
    QLatin1StringView("verkaufstext"),
    QLatin1StringView("lagermeldung"),
    QLatin1StringView("lieferantlagermeldung"),
    QLatin1StringView("hasonlinelieferant"),
    QLatin1StringView("listenpreis"),
    QLatin1StringView("pfand"),
    QLatin1StringView("altteiltausch"),
    QLatin1StringView("mwst"),
    QLatin1StringView("preiseinheit"),
    QLatin1StringView("verkaufseinheit"),
    QLatin1StringView("bestand"),
    QLatin1StringView("mindestbestand"),
    QLatin1StringView("ersatzbestand"),
    QLatin1StringView("einzelgewicht"),
    QLatin1StringView("kalkuliert"),
    QLatin1StringView("datumvon"),
    QLatin1StringView("datumbis"),
    QLatin1StringView("bildid"),
};

// The field of an attribute name, or -1. Servers write the attributes in the order of the
// fields, so the search begins at the field after the previous attribute's (*next).
int feldIndex(QStringView name, int *next)
{
    // At most one full round, so an unknown name costs FeldAnzahl comparisons and leaves *next
    // unchanged.
    for (int n = 0; n < FeldAnzahl; ++n) {
        // Starts at the hint and wraps around. After "einspeiserid" (2) the hint is 3, so
        // "artikelnummer" matches at once; after "bildid" (25) the hint is 26, which wraps to 0.
        const int i = (*next + n) % FeldAnzahl;
        // Names are compared exactly, case included.
        if (name == feldNamen[i]) {
            *next = i + 1;
            return i;
        }
    }
    return -1;
}

// Sets one field from its wire text; present attributes only, so that missing ones keep the
// defaults of a new article. Only the text fields copy the text.
void setFeld(TavrinArtikel &a, int feld, QStringView v)
{
    // Numbers that do not parse become 0 through toInt; prices, percentages and quantities are
    // read as hundredths.
    switch (feld) {
    case Anfrageid:
        a.setAnfrageid(v.toInt());
        break;
    case Id:
        a.setId(v.toInt());
        break;
    case Einspeiserid:
        a.setEinspeiserid(v.toInt());
        break;
    case Artikelnummer:
        a.setArtikelnummer(v.toString());
        break;
    case Herstellernummer:
        a.setHerstellernummer(v.toString());
        break;
    case Hersteller:
        a.setHersteller(v.toString());
        break;
    case Beschreibung:
        a.setBeschreibung(v.toString());
        break;
    case Text:
        a.setText(v.toString());
        break;
    case Verkaufstext:
        a.setVerkaufstext(v.toString());
        break;
    case Lagermeldung:
        a.setLagermeldung(v.toString());
        break;
    case Lieferantlagermeldung:
        a.setLieferantlagermeldung(v.toString());
        break;
    case Hasonlinelieferant:
        a.setHasonlinelieferant(flagValue(v));
        break;
    case Listenpreis:
        a.setListenpreis(Preis::fromHundredths(v));
        break;
    case Pfand:
        a.setPfand(Preis::fromHundredths(v));
        break;
    case Altteiltausch:
        a.setAltteiltausch(flagValue(v));
        break;
    case Mwst:
        a.setMwst(Prozent::fromHundredths(v));
        break;
    case Preiseinheit:
        // Units and stock quantities count pieces; only the single weight below is in grams.
        a.setPreiseinheit(Menge::fromHundredths(v, Menge::Stueck));
        break;
    case Verkaufseinheit:
        a.setVerkaufseinheit(Menge::fromHundredths(v, Menge::Stueck));
        break;
    case Bestand:
        a.setBestand(Menge::fromHundredths(v, Menge::Stueck));
        break;
    case Mindestbestand:
        a.setMindestbestand(Menge::fromHundredths(v, Menge::Stueck));
        break;
    case Ersatzbestand:
        a.setErsatzbestand(Menge::fromHundredths(v, Menge::Stueck));
        break;
    case Einzelgewicht:
        a.setEinzelgewicht(Menge::fromHundredths(v, Menge::Gramm));
        break;
    case Kalkuliert:
        a.setKalkuliert(flagValue(v));
        break;
    case Datumvon:
        a.setDatumvon(dateFromText(v));
        break;
    case Datumbis:
        a.setDatumbis(dateFromText(v));
        break;
    case Bildid:
        a.setBildid(v.toInt());
        break;
    default:
        break;
    }
}

// Applies one child element of "artikel"; name is the tag in lower case, attribute(n, d) the
// value of attribute n or d when it is missing.
template<typename Attribute>
void kindLesen(TavrinArtikel &a, const QString &name, const Attribute &attribute)
{
    // A tier with a missing or zero quantity is dropped; missing prices read as 0.
    if (name == QLatin1String("staffel")) {
        const Menge menge = Menge::fromHundredths(attribute(u"menge", u"0"), Menge::Stueck);
        if (menge.isZero())
            return;
        a.addStaffel(menge, Preis::fromHundredths(attribute(u"nettopreis", u"0")),
                     Preis::fromHundredths(attribute(u"bruttopreis", u"0")));
    } else if (name == QLatin1String("zusatzartikel")) {
        // A missing id reads as 0 and the entry is skipped; a missing quantity is "100" in
        // hundredths, one piece.
        const int id = attribute(u"id", u"").toInt();
        if (id > 0)
            a.addZusatzartikel(id,
                               Menge::fromHundredths(attribute(u"menge", u"100"), Menge::Stueck));
    } else if (name == QLatin1String("zusatzbild")) {
        // Unlike an additional article, an image is added with whatever id the text gives, 0 when
        // it is missing.
        a.addZusatzbild(attribute(u"id", u"").toInt());
    }
}

} // namespace

TavrinArtikel TavrinArtikel::fromDocument(const QDomDocument &document)
{
    TavrinArtikel a;
    const QDomElement root = document.documentElement();
    // The root tag is accepted in any case; any other root gives a default article.
    if (root.isNull() || root.tagName().toLower() != QLatin1String("artikel"))
        return a;

    // Only attributes that are present are set, so missing ones keep the defaults; attributes with
    // other names are ignored.
    for (int feld = 0; feld < FeldAnzahl; ++feld) {
        const QString name = feldNamen[feld];
        if (root.hasAttribute(name))
            setFeld(a, feld, root.attribute(name));
    }

    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        const QDomElement child = node.toElement();
        // Child tags are lower-cased here, so "Staffel" counts too; the attribute names inside a
        // child must match exactly.
        kindLesen(a, child.tagName().toLower(), [&child](QStringView name, QStringView fallback) {
            return child.attribute(name.toString(), fallback.toString());
        });
    }
    return a;
}

bool TavrinArtikel::fromXmlText(const QString &text, TavrinArtikel *artikel)
{
    // Reads through the view overload without a copy; the text outlives the reader, which lives
    // only inside that call.
    return fromXmlText(QStringView(text), artikel);
}

bool TavrinArtikel::fromXmlText(QStringView text, TavrinArtikel *artikel)
{
    // The same reading as fromDocument(), straight from the parser's tokens. The whole text
    // is read, so that a text the DOM parser refuses is refused here as well.
    SafeXmlReader reader(text);
    TavrinArtikel a;
    bool istArtikel = false;
    // Only start tags matter: the root's attributes give the fields, its direct children give the
    // tiers and additions, and anything deeper is ignored.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.depth() == 1) {
            istArtikel = reader.qualifiedName().toString().toLower() == QLatin1String("artikel");
            if (!istArtikel)
                continue;
            // Reset for each root element, so the hint follows the order of that element's own
            // attributes.
            int naechstes = 0;
            for (const XmlAttribute &attribute : reader.attributes()) {
                const int feld = feldIndex(attribute.qualifiedName(), &naechstes);
                if (feld >= 0)
                    setFeld(a, feld, attribute.value());
            }
        } else if (reader.depth() == 2 && istArtikel) {
            const XmlAttributes &attributes = reader.attributes();
            kindLesen(a, reader.qualifiedName().toString().toLower(),
                      [&attributes](QStringView name, QStringView fallback) {
                          // A linear search for each name looked up, compared exactly as in the
                          // DOM path.
                          for (const XmlAttribute &attribute : attributes) {
                              if (attribute.qualifiedName() == name)
                                  return attribute.value().toString();
                          }
                          return fallback.toString();
                      });
        }
    }
    // On error the result is false and *artikel keeps its old value.
    if (reader.hasError())
        return false;
    *artikel = istArtikel ? std::move(a) : TavrinArtikel();
    return true;
}

QDomDocument TavrinArtikel::toDocument() const
{
    QDomDocument document = createXmlDocument(QStringLiteral("artikel"));
    QDomElement root = document.documentElement();
    // Every field is written, defaults included, except the dates below.
    const auto set = [&root](int feld, const QString &value) {
        root.setAttribute(QString(feldNamen[feld]), value);
    };
    set(Anfrageid, QString::number(m_anfrageid));
    set(Id, QString::number(m_id));
    set(Einspeiserid, QString::number(m_einspeiserid));
    set(Artikelnummer, m_artikelnummer);
    set(Herstellernummer, m_herstellernummer);
    set(Hersteller, m_hersteller);
    set(Beschreibung, m_beschreibung);
    set(Text, m_text);
    set(Verkaufstext, m_verkaufstext);
    set(Lagermeldung, m_lagermeldung);
    set(Lieferantlagermeldung, m_lieferantlagermeldung);
    set(Hasonlinelieferant, flagText(m_hasonlinelieferant));
    set(Listenpreis, m_listenpreis.toHundredths());
    set(Pfand, m_pfand.toHundredths());
    set(Altteiltausch, flagText(m_altteiltausch));
    set(Mwst, m_mwst.toHundredths());
    set(Preiseinheit, m_preiseinheit.toHundredths());
    set(Verkaufseinheit, m_verkaufseinheit.toHundredths());
    set(Bestand, m_bestand.toHundredths());
    set(Mindestbestand, m_mindestbestand.toHundredths());
    set(Ersatzbestand, m_ersatzbestand.toHundredths());
    set(Einzelgewicht, m_einzelgewicht.toHundredths());
    set(Kalkuliert, flagText(m_kalkuliert));
    // An invalid date is left out, so reading the document back leaves that date at its default.
    if (m_datumvon.isValid())
        set(Datumvon, dateToIsoText(m_datumvon));
    if (m_datumbis.isValid())
        set(Datumbis, dateToIsoText(m_datumbis));
    set(Bildid, QString::number(m_bildid));

    // Children are written grouped: all tiers in their sorted order, then the additional articles,
    // then the images.
    for (const Staffel &s : m_staffel) {
        QDomElement e = document.createElement(QStringLiteral("staffel"));
        e.setAttribute(QStringLiteral("menge"), s.menge.toHundredths());
        e.setAttribute(QStringLiteral("nettopreis"), s.netto.toHundredths());
        e.setAttribute(QStringLiteral("bruttopreis"), s.brutto.toHundredths());
        root.appendChild(e);
    }
    for (const Zusatzartikel &z : m_zusatzartikel) {
        QDomElement e = document.createElement(QStringLiteral("zusatzartikel"));
        e.setAttribute(QStringLiteral("id"), QString::number(z.id));
        e.setAttribute(QStringLiteral("menge"), z.menge.toHundredths());
        root.appendChild(e);
    }
    for (const int bild : m_zusatzbilder) {
        QDomElement e = document.createElement(QStringLiteral("zusatzbild"));
        e.setAttribute(QStringLiteral("id"), QString::number(bild));
        root.appendChild(e);
    }
    return document;
}

void TavrinArtikel::addStaffel(const Menge &menge, const Preis &netto, const Preis &brutto)
{
    // The stored tier quantity is rebuilt in pieces from the given value.
    const Staffel neu{Menge(menge.value(), Menge::Stueck), netto, brutto};
    // Keeps the tiers sorted by rising quantity: an equal quantity replaces the prices, and
    // otherwise the new tier goes before the first larger one. With tiers 10 and 50, adding 20
    // inserts at index 1, adding 50 replaces its prices and adding 100 appends.
    for (qsizetype i = 0; i < m_staffel.size(); ++i) {
        Staffel &s = m_staffel[i];
        if (s.menge == menge) {
            s.netto = netto;
            s.brutto = brutto;
            return;
        }
        if (s.menge > menge) {
            m_staffel.insert(i, neu);
            return;
        }
    }
    m_staffel.append(neu);
    m_kalkuliert = true;
}

Preis TavrinArtikel::nettoPreis(const Menge &menge) const
{
    // From the largest tier down, the first tier whose quantity does not exceed the one asked for
    // wins: with tiers 1, 10 and 50, a quantity of 25 gets the prices of the tier of 10.
    for (auto it = m_staffel.crbegin(); it != m_staffel.crend(); ++it) {
        if (it->menge <= menge)
            return it->netto;
    }
    // Below the smallest tier, or with no tiers at all, the result is a default price.
    return Preis();
}

Preis TavrinArtikel::bruttoPreis(const Menge &menge) const
{
    for (auto it = m_staffel.crbegin(); it != m_staffel.crend(); ++it) {
        if (it->menge <= menge)
            return it->brutto;
    }
    return Preis();
}

QList<TavrinArtikel> artikelAusAntwort(const QDomDocument &antwort)
{
    QList<TavrinArtikel> result;
    // The entries are the child elements of the root.
    const QDomElement root = antwort.firstChildElement();
    for (QDomElement entry = root.firstChildElement(); !entry.isNull();
         entry = entry.nextSibling().toElement()) {
        TavrinArtikel artikel;
        // The content attribute of each entry holds one article text; entries whose text fails to
        // parse are skipped, and the rest keep their order.
        if (TavrinArtikel::fromXmlText(entry.attribute(QStringLiteral("content")), &artikel))
            result.append(std::move(artikel));
    }
    return result;
}

QList<TavrinArtikel> artikelAusAntwortText(const QString &text)
{
    // The walk of artikelAusAntwort() over the parser's tokens: the entries are the elements
    // one level below the root; blanks between them are no nodes of the tree, but any other
    // node there ends the walk. The whole text is read, so that text the DOM parser refuses
    // gives nothing.
    QList<TavrinArtikel> result;
    SafeXmlReader reader(text);
    // Once this is set, no more entries are taken, but reading goes on, so a later error still
    // empties the result.
    bool beendet = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (beendet)
            continue;
        if (token == QXmlStreamReader::StartElement) {
            // Entries are at depth 2; their own children at depth 3 are left alone.
            if (reader.depth() != 2)
                continue;
            // A view into the reader's input or buffer, read before the next token.
            const QStringView content = reader.attributes().value(u"content");
            TavrinArtikel artikel;
            if (TavrinArtikel::fromXmlText(content, &artikel))
                result.append(std::move(artikel));
            continue;
        }
        // Only nodes directly inside the root can end the walk; an EndElement at depth 1 is the
        // root's own end.
        if (reader.depth() != 1 || token == QXmlStreamReader::EndElement)
            continue;
        // Blank characters are no node of the tree and let the walk go on; CDATA stays a node even
        // when blank, as in the DOM builder.
        if (token == QXmlStreamReader::Characters)
            beendet = !reader.isWhitespace() || reader.isCDATA();
        else if (token == QXmlStreamReader::Comment ||
                 token == QXmlStreamReader::ProcessingInstruction)
            beendet = true;
    }
    // An error anywhere discards every entry already read.
    if (reader.hasError())
        return {};
    return result;
}

QList<TavrinArtikel> artikelAusAntwort(const TavrinMessage &antwort)
{
    // Reads the envelope's content text without building a tree.
    return artikelAusAntwortText(antwort.contentText());
}
