#include "ArtikelAnfragen.h"

#include "Suchtyp.h"
#include "TavrinMessage.h"

#include <QDomElement>

// The position stored is the list size before appending; for example, the third search gets
// position 2.
bool ArtikelAnfragen::hinzufuegen(int id, int suchtyp)
{
    if (m_index.contains(id))
        return false;
    Suche neu;
    neu.id = id;
    neu.suchtyp = suchtyp;
    m_index.insert(id, m_suchen.size());
    m_suchen.append(neu);
    return true;
}

// The pointer points into m_suchen, so a later hinzufuegen() may invalidate it. Callers use it at
// once and do not keep it.
ArtikelAnfragen::Suche *ArtikelAnfragen::suche(int id)
{
    const auto it = m_index.constFind(id);
    return it == m_index.constEnd() ? nullptr : &m_suchen[*it];
}

const ArtikelAnfragen::Suche *ArtikelAnfragen::suche(int id) const
{
    const auto it = m_index.constFind(id);
    return it == m_index.constEnd() ? nullptr : &m_suchen.at(*it);
}

// Only the search pattern is trimmed here; the readers trim the other texts themselves.
void ArtikelAnfragen::setSuchmuster(int id, const QString &suchmuster)
{
    if (Suche *s = suche(id))
        s->suchmuster = suchmuster.trimmed();
}

void ArtikelAnfragen::setBarcode(int id, const QString &barcode)
{
    if (Suche *s = suche(id))
        s->barcode = barcode;
}

void ArtikelAnfragen::setLieferantnummer(int id, const QString &lieferantnummer)
{
    if (Suche *s = suche(id))
        s->lieferantnummer = lieferantnummer;
}

void ArtikelAnfragen::setHersteller(int id, const QString &hersteller)
{
    if (Suche *s = suche(id))
        s->hersteller = hersteller;
}

void ArtikelAnfragen::setEinspeiserId(int id, int einspeiserid)
{
    if (Suche *s = suche(id))
        s->einspeiserid = einspeiserid;
}

void ArtikelAnfragen::setArtikelId(int id, int artikelid)
{
    if (Suche *s = suche(id))
        s->artikelid = artikelid;
}

void ArtikelAnfragen::setMenge(int id, const Menge &menge)
{
    if (Suche *s = suche(id))
        s->menge = menge;
}

QList<int> ArtikelAnfragen::ids() const
{
    QList<int> result;
    result.reserve(m_suchen.size());
    for (const Suche &s : m_suchen)
        result.append(s.id);
    return result;
}

QString ArtikelAnfragen::suchmuster(int id) const
{
    const Suche *s = suche(id);
    return s ? s->suchmuster : QString();
}

// An unknown id gives Suchtyp::Exaktsuche.
int ArtikelAnfragen::suchtyp(int id) const
{
    const Suche *s = suche(id);
    return s ? s->suchtyp : int(Suchtyp::Exaktsuche);
}

QString ArtikelAnfragen::barcode(int id) const
{
    const Suche *s = suche(id);
    return s ? s->barcode : QString();
}

QString ArtikelAnfragen::lieferantnummer(int id) const
{
    const Suche *s = suche(id);
    return s ? s->lieferantnummer : QString();
}

QString ArtikelAnfragen::hersteller(int id) const
{
    const Suche *s = suche(id);
    return s ? s->hersteller : QString();
}

int ArtikelAnfragen::einspeiserId(int id) const
{
    const Suche *s = suche(id);
    return s ? s->einspeiserid : 0;
}

int ArtikelAnfragen::artikelId(int id) const
{
    const Suche *s = suche(id);
    return s ? s->artikelid : 0;
}

Menge ArtikelAnfragen::menge(int id) const
{
    const Suche *s = suche(id);
    // An unknown id gives one piece, the same as the quantity a new search starts with.
    return s ? s->menge : Menge::one(Menge::Stueck);
}

QDomDocument ArtikelAnfragen::toDocument() const
{
    // One element per search, in the order of adding, each with all nine attributes, including
    // empty ones.
    QDomDocument document = createXmlDocument(QStringLiteral("artikelanfragen"));
    QDomElement root = document.documentElement();
    for (const Suche &s : m_suchen) {
        QDomElement element = document.createElement(QStringLiteral("artikelanfrage"));
        for (const auto &[name, wert] : attribute(s))
            element.setAttribute(name.toString(), wert);
        root.appendChild(element);
    }
    return document;
}

// The quantity is written in hundredths, the form that fromDocument() reads back with
// Menge::fromHundredths.
std::array<std::pair<QStringView, QString>, 9> ArtikelAnfragen::attribute(const Suche &s)
{
    return {{{u"id", QString::number(s.id)},
             {u"suchmuster", s.suchmuster},
             {u"suchtyp", Suchtyp::text(s.suchtyp)},
             {u"barcode", s.barcode},
             {u"lieferantnummer", s.lieferantnummer},
             {u"hersteller", s.hersteller},
             {u"einspeiserid", QString::number(s.einspeiserid)},
             {u"menge", s.menge.toHundredths()},
             {u"artikelid", QString::number(s.artikelid)}}};
}

QString ArtikelAnfragen::toText() const
{
    static constexpr QStringView Deklaration =
        u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    QString text;
    // A rough reserve only: the declaration, about 40 characters for the root tags and 240 per
    // search. For three searches, that is the declaration plus 760.
    text.reserve(Deklaration.size() + 40 + m_suchen.size() * 240);
    text += Deklaration;
    // With no searches, the root is written self-closing, as the DOM writer would write an empty
    // element.
    if (m_suchen.isEmpty()) {
        text += u"<artikelanfragen/>\n";
        return text;
    }
    text += u"<artikelanfragen>\n";
    for (const Suche &s : m_suchen) {
        text += u" <artikelanfrage";
        for (const auto &[name, wert] : attribute(s)) {
            text += u' ';
            text += name;
            text += u"=\"";
            // Every value goes through the escaping helper, so quotes and markup in user texts
            // cannot break the attribute.
            appendEscapedAttributeValue(text, wert);
            text += u'"';
        }
        text += u"/>\n";
    }
    text += u"</artikelanfragen>\n";
    return text;
}

ArtikelAnfragen ArtikelAnfragen::fromDocument(const QDomDocument &document)
{
    ArtikelAnfragen result;
    const QDomElement root = document.documentElement();
    // The root's name is not checked; only its child elements are read.
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        // The tag is compared in lower case, so "ArtikelAnfrage" is accepted too.
        if (e.tagName().toLower() != QLatin1String("artikelanfrage"))
            continue;
        // A missing or non-numeric id reads as 0. A second search without an id therefore collides
        // with the first and is skipped.
        const int id = e.attribute(QStringLiteral("id")).toInt();
        if (!result.hinzufuegen(id, Suchtyp::fromText(e.attribute(QStringLiteral("suchtyp")))))
            continue;
        result.setSuchmuster(id, e.attribute(QStringLiteral("suchmuster")));
        result.setBarcode(id, e.attribute(QStringLiteral("barcode")).trimmed());
        result.setLieferantnummer(id, e.attribute(QStringLiteral("lieferantnummer")).trimmed());
        result.setHersteller(id, e.attribute(QStringLiteral("hersteller")).trimmed());
        result.setEinspeiserId(id, e.attribute(QStringLiteral("einspeiserid")).toInt());
        result.setArtikelId(id, e.attribute(QStringLiteral("artikelid")).toInt());
        // Without the attribute, the search keeps its starting quantity of one piece.
        if (e.hasAttribute(QStringLiteral("menge")))
            result.setMenge(id, Menge::fromHundredths(e.attribute(QStringLiteral("menge"))));
    }
    return result;
}
