#include "Auftrag.h"

#include "TavrinMessage.h"

#include <QCoreApplication>
#include <QDomElement>

#include <cstdlib>
#include <limits>

namespace {

// Translates in the context "Auftrag", so the reasons given in fehler can be localised.
QString tr(const char *text)
{
    return QCoreApplication::translate("Auftrag", text);
}

// A decimal integer attribute; nothing for a missing, empty or malformed one.
std::optional<qint64> ganzzahl(const QDomElement &e, const QString &name)
{
    if (!e.hasAttribute(name))
        return std::nullopt;
    bool ok = false;
    // Blanks around the number are allowed: " 12 " reads as 12, while "12a" or an empty value
    // gives nothing.
    const qint64 wert = e.attribute(name).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(wert) : std::nullopt;
}

// The largest quantity read, in hundredths: beyond it a quantity would no longer be exact as
// a double, far beyond any that is ordered.
constexpr qint64 MaxHundertstel = 1'000'000'000'000'000;

} // namespace

Auftrag::Auftrag(int typ)
    : m_typ(typ)
{
}

void Auftrag::setZustellgebuehr(int id)
{
    // The flag, not the id, decides whether a fee is written. fromDocument() uses it to refuse a
    // second fee element.
    m_zustellgebuehrId = id;
    m_mitZustellgebuehr = true;
}

void Auftrag::addArtikel(int artikelid, const Menge &menge)
{
    // A linear scan that merges into the first line with the same key: adding 2 and then 3 of
    // article 7 gives one line of 5.
    for (Zeile &zeile : m_zeilen) {
        if (zeile.artikelid == artikelid) {
            zeile.menge += menge;
            return;
        }
    }
    Zeile zeile;
    zeile.artikelid = artikelid;
    zeile.menge = menge;
    m_zeilen.append(zeile);
}

void Auftrag::addManuellerArtikel(const QString &artikelnummer, const Menge &menge,
                                  const QString &beschreibung, const QString &hersteller)
{
    Zeile zeile;
    zeile.menge = menge;
    zeile.zeilentyp = Zeilentyp::ManuellerArtikel;
    zeile.artikelnummer = artikelnummer;
    zeile.beschreibung = beschreibung;
    zeile.hersteller = hersteller;
    m_zeilen.append(zeile);
}

void Auftrag::addText(const QString &text)
{
    Zeile zeile;
    zeile.menge = Menge(Menge::Stueck);
    zeile.text = text;
    zeile.zeilentyp = Zeilentyp::Text;
    m_zeilen.append(zeile);
}

QString Auftrag::zeilentypName(Zeilentyp typ)
{
    switch (typ) {
    case Zeilentyp::Artikel:
        return QStringLiteral("artikel");
    case Zeilentyp::ManuellerArtikel:
        return QStringLiteral("manuellerartikel");
    case Zeilentyp::Artikeltext:
        return QStringLiteral("artikeltext");
    case Zeilentyp::Text:
        return QStringLiteral("text");
    }
    // Reached only for a value outside the four enumerators, and gives an empty name.
    return QString();
}

std::optional<Zeilentyp> Auftrag::zeilentypAusName(const QString &name)
{
    // The comparison is exact and case-sensitive; an empty or unknown name gives nothing.
    for (const Zeilentyp typ : {Zeilentyp::Artikel, Zeilentyp::ManuellerArtikel,
                                Zeilentyp::Artikeltext, Zeilentyp::Text}) {
        if (name == zeilentypName(typ))
            return typ;
    }
    return std::nullopt;
}

QDomDocument Auftrag::toDocument() const
{
    QDomDocument document = createXmlDocument(QStringLiteral("auftrag"));
    QDomElement root = document.documentElement();
    root.setAttribute(QStringLiteral("typ"),
                      m_typ == 1 ? QStringLiteral("bestellung") : QStringLiteral("angebot"));
    root.setAttribute(QStringLiteral("bemerkung"), m_bemerkung);
    root.setAttribute(QStringLiteral("bestellername"), m_bestellername);
    root.setAttribute(QStringLiteral("bestellnummer"), m_bestellnummer);
    // Every attribute is written for every line, even an empty one. That way the strict reader
    // finds artikelid, menge and zeilentyp on each position; manual and text lines send artikelid
    // -1.
    for (const Zeile &zeile : m_zeilen) {
        QDomElement e = document.createElement(QStringLiteral("position"));
        e.setAttribute(QStringLiteral("artikelid"), QString::number(zeile.artikelid));
        e.setAttribute(QStringLiteral("menge"), zeile.menge.toHundredths());
        e.setAttribute(QStringLiteral("text"), zeile.text);
        e.setAttribute(QStringLiteral("artikelnummer"), zeile.artikelnummer);
        e.setAttribute(QStringLiteral("beschreibung"), zeile.beschreibung);
        e.setAttribute(QStringLiteral("hersteller"), zeile.hersteller);
        e.setAttribute(QStringLiteral("zeilentyp"), zeilentypName(zeile.zeilentyp));
        root.appendChild(e);
    }
    if (m_mitZustellgebuehr) {
        QDomElement e = document.createElement(QStringLiteral("zustellgebuehr"));
        e.setAttribute(QStringLiteral("id"), QString::number(m_zustellgebuehrId));
        root.appendChild(e);
    }
    return document;
}

std::optional<Auftrag> Auftrag::fromDocument(const QDomDocument &document, QString *fehler)
{
    const auto ablehnen = [fehler](const QString &text) {
        if (fehler)
            *fehler = text;
        return std::nullopt;
    };
    const QDomElement root = document.documentElement();
    // Unlike the other readers, the root name and the type are compared case-sensitively.
    if (root.isNull() || root.tagName() != QLatin1String("auftrag"))
        return ablehnen(tr("Der Auftrag enthält kein Element „auftrag“."));
    const QString typName = root.attribute(QStringLiteral("typ"));
    if (typName != QLatin1String("bestellung") && typName != QLatin1String("angebot"))
        return ablehnen(tr("Der Auftrag hat keinen gültigen Typ."));

    Auftrag auftrag(typName == QLatin1String("bestellung") ? 1 : 0);
    auftrag.setBemerkung(root.attribute(QStringLiteral("bemerkung")));
    auftrag.setBestellername(root.attribute(QStringLiteral("bestellername")));
    auftrag.setBestellnummer(root.attribute(QStringLiteral("bestellnummer")));

    // Counts position elements only, starting at 1, so a message names the same position that the
    // sender added, not the place among all child elements.
    int nr = 0;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("zustellgebuehr")) {
            const std::optional<qint64> id = ganzzahl(e, QStringLiteral("id"));
            // The fee id must lie between 0 and the int maximum and may appear only once.
            if (!id || *id < 0 || *id > std::numeric_limits<int>::max() ||
                auftrag.hatZustellgebuehr())
                return ablehnen(tr("Die Zustellgebühr des Auftrags ist ungültig."));
            auftrag.setZustellgebuehr(int(*id));
            continue;
        }
        if (e.tagName() != QLatin1String("position"))
            return ablehnen(
                tr("Der Auftrag enthält das unbekannte Element „%1“.").arg(e.tagName().left(40)));
        ++nr;
        const std::optional<qint64> id = ganzzahl(e, QStringLiteral("artikelid"));
        const std::optional<qint64> menge = ganzzahl(e, QStringLiteral("menge"));
        const std::optional<Zeilentyp> typ =
            zeilentypAusName(e.attribute(QStringLiteral("zeilentyp")));
        // The key must fit an int and the quantity must stay within the bound. The type must be
        // known and must not be "artikeltext", which a request cannot carry.
        if (!id || *id < std::numeric_limits<int>::min() || *id > std::numeric_limits<int>::max() ||
            !menge || std::abs(*menge) > MaxHundertstel || !typ || *typ == Zeilentyp::Artikeltext)
            return ablehnen(tr("Die Position %1 des Auftrags ist ungültig.").arg(nr));
        Zeile zeile;
        zeile.artikelid = int(*id);
        // The quantity is rebuilt from the parsed number, so " 250 " arrives as "250", which is
        // 2.5 in hundredths.
        zeile.menge = Menge::fromHundredths(QString::number(*menge));
        zeile.text = e.attribute(QStringLiteral("text"));
        zeile.zeilentyp = *typ;
        zeile.artikelnummer = e.attribute(QStringLiteral("artikelnummer"));
        zeile.beschreibung = e.attribute(QStringLiteral("beschreibung"));
        zeile.hersteller = e.attribute(QStringLiteral("hersteller"));
        // Appended directly, so two lines with the same key stay two lines, as the header
        // promises.
        auftrag.m_zeilen.append(zeile);
    }
    return auftrag;
}
