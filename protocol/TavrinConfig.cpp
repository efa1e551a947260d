#include "TavrinConfig.h"

#include "DateTexts.h"
#include "Hundredths.h"
#include "Menge.h"
#include "Prozent.h"
#include "TavrinMessage.h"

#include <QDomNodeList>
#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// Flags are true only for the text "T"; some flags accept it in any case.
bool exactFlag(const QDomElement &element, const QString &attribute)
{
    // The attribute text is passed on unchanged, so only the exact upper-case "T" counts; the
    // settings of "erscheinungsbild" are read this way.
    return flagValue(element.attribute(attribute));
}

bool anyCaseFlag(const QDomElement &element, const QString &attribute)
{
    // Upper-casing first lets a lower-case "t" count as true as well.
    return flagValue(element.attribute(attribute).toUpper());
}

// An integer attribute; a text that is no integer (or none at all) reads as 0.
int integer(const QDomElement &element, const QString &attribute)
{
    // Values beyond the int range are clamped to the nearest limit instead of wrapping; for
    // example "3000000000" gives 2147483647.
    const qint64 value = Hundredths::readInteger(element.attribute(attribute));
    return int(qBound(qint64(std::numeric_limits<int>::min()), value,
                      qint64(std::numeric_limits<int>::max())));
}

// A decimal number with "."; "nan", "inf" and numbers beyond the double range read as 0
// like any other text that is no number, so no rate can poison the amounts converted with it.
double finiteNumber(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// The three texts of the stock display modes; the reader and the writer compare against and write
// these same strings.
const QString BestandNieText = QStringLiteral("nicht_anzeigen");
const QString BestandNurBeiMangelText = QStringLiteral("nur_bei_mangel");
const QString BestandImmerText = QStringLiteral("immer_anzeigen");

// The element is created in the document and appended at the end of the parent; the returned
// QDomElement is a handle to the node in the tree, so attributes set on it land in the document.
QDomElement appendElement(QDomDocument &document, QDomElement &parent, const QString &name)
{
    QDomElement element = document.createElement(name);
    parent.appendChild(element);
    return element;
}

// The element gets a single text node; an empty text reads back through text() as an empty string.
void appendText(QDomDocument &document, QDomElement &parent, const QString &name,
                const QString &text)
{
    QDomElement element = appendElement(document, parent, name);
    element.appendChild(document.createTextNode(text));
}

} // namespace

// The defaults that stay in force when a document lacks the matching element: the terms
// placeholder, the confirmation mail template, tax method "netto" and a cash-on-delivery price of
// 0.
TavrinConfig::TavrinConfig()
    : m_agb(defaultAgb())
    , m_steuerberechnung(QStringLiteral("netto"))
    , m_nachnahmePreis(0.0)
    , m_emailtext(defaultEmailtext())
{
}

QString TavrinConfig::defaultAgb()
{
    return QStringLiteral("Bitte hinterlegen sie hier ihre allgemeinen Geschäftsbedingungen!");
}

QString TavrinConfig::defaultEmailtext()
{
    // The bracketed words are plain text here; nothing in this file fills them in.
    return QStringLiteral(
        "Guten Tag [Kundenname],\n\nhier erhalten Sie ihre Bestätigung für ihre Bestellung bei "
        "uns. Die Bestellnummer lautet [Belegnummer].\n\nWir senden Ihre Ware an folgende "
        "Adresse:\n[Kundenadresse]\n\nDie Bestellung beinhaltet:\n[Positionen]\n\nEndbetrag "
        "inkl. Mehrwertsteuer: [Endpreis]\n\n[Zahlungsart]\n\nVielen Dank für Ihren Einkauf.");
}

// Delegating to the default constructor makes every field start from its default before the
// document is read.
TavrinConfig::TavrinConfig(const QDomDocument &document)
    : TavrinConfig()
{
    const QDomElement root = document.documentElement();
    // compare() returns 0 on a match, so any other root name, or the null root of an empty
    // document, leaves the defaults untouched.
    if (root.isNull() || root.tagName().compare(QStringLiteral("config"), Qt::CaseInsensitive))
        return;

    // elementsByTagName searches all descendants in document order, so a "zustellgebuehr" element
    // counts wherever it sits below the root.
    const QDomNodeList fees = root.elementsByTagName(QStringLiteral("zustellgebuehr"));
    for (int i = 0; i < fees.size(); ++i) {
        const QDomElement element = fees.item(i).toElement();
        TavrinZustellgebuehr fee(
            integer(element, QStringLiteral("id")), element.attribute(QStringLiteral("name")),
            Prozent::fromHundredths(element.attribute(QStringLiteral("mwst"))));
        fee.setStaffel(Menge(0.0, Menge::Gramm),
                       Preis::fromHundredths(element.attribute(QStringLiteral("preis"))));
        // Again all descendants named "staffel" of this fee are taken, nested ones included.
        const QDomNodeList tiers = element.elementsByTagName(QStringLiteral("staffel"));
        for (int j = 0; j < tiers.size(); ++j) {
            const QDomElement tier = tiers.item(j).toElement();
            fee.setStaffel(
                Menge::fromHundredths(tier.attribute(QStringLiteral("gewicht")), Menge::Gramm),
                Preis::fromHundredths(tier.attribute(QStringLiteral("preis"))));
        }
        // A later fee with an id already read replaces the earlier one at its position.
        addZustellgebuehr(fee);
    }

    const QDomNodeList rateBlocks = root.elementsByTagName(QStringLiteral("kurse"));
    // Rates are read only when there is exactly one "kurse" element; none or several leave the
    // date and the rates at their defaults.
    if (rateBlocks.size() == 1) {
        const QDomElement block = rateBlocks.item(0).toElement();
        m_kursDatum = dateFromText(block.attribute(QStringLiteral("datum")));
        const QDomNodeList rates = block.elementsByTagName(QStringLiteral("kurs"));
        for (int i = 0; i < rates.size(); ++i) {
            const QDomElement rate = rates.item(i).toElement();
            m_kurse.insert(rate.attribute(QStringLiteral("name")),
                           finiteNumber(rate.attribute(QStringLiteral("rate"))));
        }
    }

    const QDomNodeList pelko = root.elementsByTagName(QStringLiteral("pelko"));
    // Only the first "pelko" and the first "shop" element are read, each found anywhere below the
    // root.
    if (!pelko.isEmpty())
        readPelko(pelko.item(0).toElement());
    const QDomNodeList shop = root.elementsByTagName(QStringLiteral("shop"));
    if (!shop.isEmpty())
        readShop(shop.item(0).toElement());
}

void TavrinConfig::readPelko(const QDomElement &pelko)
{
    // Child tags are matched case-sensitively, unlike the root; unknown tags are ignored, and a
    // repeated tag overwrites the earlier value, so the last one wins.
    for (QDomElement child = pelko.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        if (name == QLatin1String("verkaufspreis")) {
            m_verkaufspreisAnzeige = anyCaseFlag(child, QStringLiteral("show"));
        } else if (name == QLatin1String("einspeisercheck")) {
            m_einspeiserCheck = anyCaseFlag(child, QStringLiteral("enable"));
        } else if (name == QLatin1String("angebote")) {
            m_angeboteMaxTage = integer(child, QStringLiteral("maxtage"));
        } else if (name == QLatin1String("bestand")) {
            const QString show = child.attribute(QStringLiteral("show"));
            // Any other value, a missing attribute included, selects display only on shortage.
            if (show == BestandNieText)
                m_bestandAnzeige = BestandNie;
            else if (show == BestandImmerText)
                m_bestandAnzeige = BestandImmer;
            else
                m_bestandAnzeige = BestandNurBeiMangel;
        } else if (name == QLatin1String("bestellung")) {
            m_bestellungErlaubt = anyCaseFlag(child, QStringLiteral("enable"));
        } else if (name == QLatin1String("motd")) {
            m_motd = child.text();
        } else if (name == QLatin1String("bestellhinweis")) {
            m_bestellhinweis = child.text();
        } else if (name == QLatin1String("downloadlink")) {
            m_downloadlink = child.text();
        } else if (name == QLatin1String("werbetext") || name == QLatin1String("fronthinweis")) {
            m_fronttext = child.text();
        } else if (name == QLatin1String("kontakt")) {
            m_firma = child.attribute(QStringLiteral("firma"));
            m_strasse = child.attribute(QStringLiteral("strasse"));
            m_plz = child.attribute(QStringLiteral("plz"));
            m_ort = child.attribute(QStringLiteral("ort"));
            m_telefon = child.attribute(QStringLiteral("telefon"));
            m_telefax = child.attribute(QStringLiteral("telefax"));
            m_handy = child.attribute(QStringLiteral("handy"));
            m_email = child.attribute(QStringLiteral("email"));
            m_website = child.attribute(QStringLiteral("website"));
        } else if (name == QLatin1String("logo")) {
            // The logo is kept as the raw attribute text; nothing here decodes it.
            m_logo = child.attribute(QStringLiteral("data"));
        }
    }
}

void TavrinConfig::readShop(const QDomElement &shop)
{
    // Single-valued tags work as in readPelko; "zahlungsart", "einspeiser" and
    // "baugruppenausnahme" append, keeping document order and duplicates.
    for (QDomElement child = shop.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        if (name == QLatin1String("agb")) {
            m_agb = child.text();
        } else if (name == QLatin1String("emailtext")) {
            m_emailtext = child.text();
        } else if (name == QLatin1String("willkommenstext")) {
            m_willkommenstext = child.text();
        } else if (name == QLatin1String("name")) {
            m_shopName = child.text();
        } else if (name == QLatin1String("email")) {
            m_shopEmail = child.text();
        } else if (name == QLatin1String("emailsignatur")) {
            m_emailsignatur = child.text();
        } else if (name == QLatin1String("kundenhinweis")) {
            m_kundenhinweis = child.text();
        } else if (name == QLatin1String("erscheinungsbild")) {
            // A missing or non-numeric "artikel_pro_seite" reads as 0 through integer().
            m_artikelProSeite = integer(child, QStringLiteral("artikel_pro_seite"));
            m_wartemeldung = exactFlag(child, QStringLiteral("wartemeldung"));
            m_tecdoc = exactFlag(child, QStringLiteral("tecdoc"));
        } else if (name == QLatin1String("zahlungsart")) {
            m_zahlungsarten.append(integer(child, QStringLiteral("id")));
        } else if (name == QLatin1String("steuerberechnung")) {
            // A "steuerberechnung" element without "methode" yields an empty text and so replaces
            // the default "netto".
            m_steuerberechnung = child.attribute(QStringLiteral("methode"));
        } else if (name == QLatin1String("bankverbindung")) {
            m_kontoinhaber = child.attribute(QStringLiteral("kontoinhaber"));
            m_kontonummer = child.attribute(QStringLiteral("kontonummer"));
            m_blz = child.attribute(QStringLiteral("blz"));
            m_bank = child.attribute(QStringLiteral("bank"));
        } else if (name == QLatin1String("nachnahme")) {
            // The cash-on-delivery price is read from its hundredths text.
            m_nachnahmePreis = Preis::fromHundredths(child.attribute(QStringLiteral("preis")));
        } else if (name == QLatin1String("paypal")) {
            m_paypalEmail = child.attribute(QStringLiteral("email"));
        } else if (name == QLatin1String("einspeiser")) {
            m_einspeiser.append(integer(child, QStringLiteral("id")));
        } else if (name == QLatin1String("baugruppenausnahme")) {
            m_baugruppenausnahmen.append(child.attribute(QStringLiteral("text")));
        }
    }
}

TavrinZustellgebuehr TavrinConfig::zustellgebuehr(int index) const
{
    // An index outside the list gives a default-constructed fee instead of failing.
    if (index < 0 || index >= m_zustellgebuehren.size())
        return TavrinZustellgebuehr();
    return m_zustellgebuehren.at(index);
}

void TavrinConfig::addZustellgebuehr(const TavrinZustellgebuehr &fee)
{
    // Linear search by id; a replaced fee keeps its place in the list, so the order of fees is
    // that of their first appearance.
    for (TavrinZustellgebuehr &existing : m_zustellgebuehren) {
        if (existing.id() == fee.id()) {
            existing = fee;
            return;
        }
    }
    m_zustellgebuehren.append(fee);
}

QDomDocument TavrinConfig::toDocument() const
{
    QDomDocument document = createXmlDocument(QStringLiteral("config"));
    QDomElement root = document.documentElement();

    for (const TavrinZustellgebuehr &fee : m_zustellgebuehren) {
        QDomElement element = appendElement(document, root, QStringLiteral("zustellgebuehr"));
        element.setAttribute(QStringLiteral("id"), fee.id());
        element.setAttribute(QStringLiteral("name"), fee.name());
        // Numbers are written as hundredths text, the form the reader parses with fromHundredths.
        element.setAttribute(QStringLiteral("mwst"), fee.mwst().toHundredths());
        // The base price is the tier at weight 0; the reader puts it there again.
        element.setAttribute(QStringLiteral("preis"),
                             fee.feeForWeight(Menge(0.0, Menge::Gramm)).toHundredths());
        for (const TavrinZustellgebuehr::Staffel &tier : fee.staffel()) {
            // The 0 g tier was already written as "preis" above; writing it again as a tier would
            // only repeat it.
            if (tier.gewicht.isZero())
                continue;
            QDomElement staffel = appendElement(document, element, QStringLiteral("staffel"));
            staffel.setAttribute(QStringLiteral("gewicht"), tier.gewicht.toHundredths());
            staffel.setAttribute(QStringLiteral("preis"), tier.preis.toHundredths());
        }
    }

    // A configuration without a valid rate date and without rates gains no empty "kurse" block.
    if (m_kursDatum.isValid() || !m_kurse.isEmpty()) {
        QDomElement block = appendElement(document, root, QStringLiteral("kurse"));
        block.setAttribute(QStringLiteral("datum"), dateToIsoText(m_kursDatum));
        for (auto rate = m_kurse.cbegin(); rate != m_kurse.cend(); ++rate) {
            QDomElement element = appendElement(document, block, QStringLiteral("kurs"));
            element.setAttribute(QStringLiteral("name"), rate.key());
            element.setAttribute(
                QStringLiteral("rate"),
                QString::number(rate.value(), 'g', QLocale::FloatingPointShortest));
        }
    }

    // The "pelko" block and every one of its children are always written, empty texts included, so
    // reading the result back sets every field.
    QDomElement pelko = appendElement(document, root, QStringLiteral("pelko"));
    appendElement(document, pelko, QStringLiteral("verkaufspreis"))
        .setAttribute(QStringLiteral("show"), flagText(m_verkaufspreisAnzeige));
    appendElement(document, pelko, QStringLiteral("einspeisercheck"))
        .setAttribute(QStringLiteral("enable"), flagText(m_einspeiserCheck));
    appendElement(document, pelko, QStringLiteral("angebote"))
        .setAttribute(QStringLiteral("maxtage"), m_angeboteMaxTage);
    // Maps the display mode back to the same three texts the reader compares against.
    const QString bestand = m_bestandAnzeige == BestandNie     ? BestandNieText
                            : m_bestandAnzeige == BestandImmer ? BestandImmerText
                                                               : BestandNurBeiMangelText;
    appendElement(document, pelko, QStringLiteral("bestand"))
        .setAttribute(QStringLiteral("show"), bestand);
    appendElement(document, pelko, QStringLiteral("bestellung"))
        .setAttribute(QStringLiteral("enable"), flagText(m_bestellungErlaubt));
    appendText(document, pelko, QStringLiteral("motd"), m_motd);
    appendText(document, pelko, QStringLiteral("bestellhinweis"), m_bestellhinweis);
    appendText(document, pelko, QStringLiteral("downloadlink"), m_downloadlink);
    appendText(document, pelko, QStringLiteral("fronthinweis"), m_fronttext);
    QDomElement kontakt = appendElement(document, pelko, QStringLiteral("kontakt"));
    kontakt.setAttribute(QStringLiteral("firma"), m_firma);
    kontakt.setAttribute(QStringLiteral("strasse"), m_strasse);
    kontakt.setAttribute(QStringLiteral("plz"), m_plz);
    kontakt.setAttribute(QStringLiteral("ort"), m_ort);
    kontakt.setAttribute(QStringLiteral("telefon"), m_telefon);
    kontakt.setAttribute(QStringLiteral("telefax"), m_telefax);
    kontakt.setAttribute(QStringLiteral("handy"), m_handy);
    kontakt.setAttribute(QStringLiteral("email"), m_email);
    kontakt.setAttribute(QStringLiteral("website"), m_website);
    appendElement(document, pelko, QStringLiteral("logo"))
        .setAttribute(QStringLiteral("data"), m_logo);

    QDomElement shop = appendElement(document, root, QStringLiteral("shop"));
    appendText(document, shop, QStringLiteral("name"), m_shopName);
    appendText(document, shop, QStringLiteral("email"), m_shopEmail);
    appendText(document, shop, QStringLiteral("emailsignatur"), m_emailsignatur);
    appendText(document, shop, QStringLiteral("agb"), m_agb);
    appendText(document, shop, QStringLiteral("emailtext"), m_emailtext);
    appendText(document, shop, QStringLiteral("willkommenstext"), m_willkommenstext);
    appendText(document, shop, QStringLiteral("kundenhinweis"), m_kundenhinweis);
    QDomElement look = appendElement(document, shop, QStringLiteral("erscheinungsbild"));
    look.setAttribute(QStringLiteral("artikel_pro_seite"), m_artikelProSeite);
    look.setAttribute(QStringLiteral("wartemeldung"), flagText(m_wartemeldung));
    look.setAttribute(QStringLiteral("tecdoc"), flagText(m_tecdoc));
    // One element per entry in list order, so reading back rebuilds the lists in the same order,
    // duplicates included.
    for (int id : m_zahlungsarten)
        appendElement(document, shop, QStringLiteral("zahlungsart"))
            .setAttribute(QStringLiteral("id"), id);
    appendElement(document, shop, QStringLiteral("steuerberechnung"))
        .setAttribute(QStringLiteral("methode"), m_steuerberechnung);
    QDomElement bank = appendElement(document, shop, QStringLiteral("bankverbindung"));
    bank.setAttribute(QStringLiteral("kontoinhaber"), m_kontoinhaber);
    bank.setAttribute(QStringLiteral("kontonummer"), m_kontonummer);
    bank.setAttribute(QStringLiteral("blz"), m_blz);
    bank.setAttribute(QStringLiteral("bank"), m_bank);
    // Written as hundredths text, the form readShop passes to Preis::fromHundredths.
    appendElement(document, shop, QStringLiteral("nachnahme"))
        .setAttribute(QStringLiteral("preis"), m_nachnahmePreis.toHundredths());
    appendElement(document, shop, QStringLiteral("paypal"))
        .setAttribute(QStringLiteral("email"), m_paypalEmail);
    for (int id : m_einspeiser)
        appendElement(document, shop, QStringLiteral("einspeiser"))
            .setAttribute(QStringLiteral("id"), id);
    // Every assembly exception becomes its own element with the text in the attribute "text", as
    // the reader expects.
    for (const QString &text : m_baugruppenausnahmen)
        appendElement(document, shop, QStringLiteral("baugruppenausnahme"))
            .setAttribute(QStringLiteral("text"), text);

    return document;
}
