/*
 * Builds a demonstration catalogue of 5390 entries from a generator seeded with a fixed value and
 * writes it into the shop database. Generator::erzeugen() runs the article families in a fixed
 * order. Each family creates entries through neu(), which assigns the key, the number, the maker
 * data and the stock, and through preise(), which sets the price tiers of both price groups. The
 * entries of a family can form replacement groups with one another, and they can name earlier
 * accessories and oils as additional articles. fill() saves every entry and assigns each demo
 * customer a price group, all inside one transaction.
 */
#include "DemoCatalogue.h"

#include "DemoData.h"
#include "DemoZufall.h"

#include <QHash>
#include <QSqlError>

namespace DemoCatalogue {

namespace {

// One maker of the demo catalogue: its name, the einspeiserid under which its numbers are stored,
// and a pattern from which its part numbers are drawn.
struct Hersteller
{
    QString name;
    int einspeiserid;
    // '#' stands for a digit.
    QString muster;
};

// The position of each maker in this list is its HerstellerIndex. neu() and ean() use that index
// to find the maker and to build the barcode.
const QList<Hersteller> &hersteller()
{
    static const QList<Hersteller> liste = {
        {QStringLiteral("Norvik"), 11, QStringLiteral("N4 ### ### ##")},
        {QStringLiteral("Valdor"), 12, QStringLiteral("V##-####-#")},
        {QStringLiteral("Brelon"), 13, QStringLiteral("BR ### ###")},
        {QStringLiteral("Ferolan"), 14, QStringLiteral("FL #####")},
        {QStringLiteral("Kalmor"), 15, QStringLiteral("K ####.##")},
        {QStringLiteral("Sendrix"), 16, QStringLiteral("SX-#####")},
        {QStringLiteral("Oltavo"), 17, QStringLiteral("OT ####")},
        {QStringLiteral("Lumarin"), 18, QStringLiteral("LM#####")},
        {QStringLiteral("Akkordis"), 19, QStringLiteral("AK ### ### ##")},
        {QStringLiteral("Selbacher Kabelwerk"), 20, QStringLiteral("SKW-####")},
        {QStringLiteral("Trivent"), 21, QStringLiteral("TRV ####")},
    };
    return liste;
}

// Each value is the position of a maker in hersteller(), so this enum and the list must stay in
// the same order.
enum HerstellerIndex {
    Norvik,
    Valdor,
    Brelon,
    Ferolan,
    Kalmor,
    Sendrix,
    Oltavo,
    Lumarin,
    Akkordis,
    Selbacher,
    Trivent,
};

// The wholesaler whose catalogue numbers many articles also carry.
constexpr int GrosshandelEinspeiser = 90;

// Formats a number with a fixed count of decimals and a decimal comma, e.g. dezimal(12.5, 1) gives
// "12,5".
QString dezimal(double value, int stellen)
{
    return QString::number(value, 'f', stellen).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Builds a 13-digit barcode from the prefix 40, a five-digit maker code and the last five digits
// of the serial. For maker 0 and serial 1 the first twelve digits are 401000000001.
QString ean(int hersteller, int serie)
{
    QString digits = QStringLiteral("40%1%2")
                         .arg(10000 + hersteller * 379, 5, 10, QLatin1Char('0'))
                         .arg(serie % 100000, 5, 10, QLatin1Char('0'));
    int summe = 0;
    // Digits at even positions count once and those at odd positions three times. For 401000000001
    // that gives 4 + 1 + 1·3 = 8.
    for (int i = 0; i < 12; ++i)
        summe += (digits.at(i).unicode() - '0') * (i % 2 ? 3 : 1);
    // The check digit brings the weighted sum up to a multiple of ten: (10 − 8) % 10 = 2, so the
    // barcode becomes 4010000000012. A sum that is already a multiple of ten gives 0 rather than
    // 10.
    return digits + QChar(u'0' + (10 - summe % 10) % 10);
}

// Delivery information for articles that are out of stock.
const QList<QString> &nichtAmLager()
{
    // lagermeldungenAbgleichen() recognises these exact texts to clear them from articles that do
    // have stock, so editing a text here changes what it matches.
    static const QList<QString> texte = {
        QStringLiteral("Lieferbar in 1–2 Werktagen über unser Zentrallager."),
        QStringLiteral("Nachlieferung erwartet, Eingang voraussichtlich morgen früh."),
        QStringLiteral("Derzeit nicht am Lager, Lieferzeit auf Anfrage."),
    };
    return texte;
}

// How a family prices and stocks its articles.
struct Familie
{
    // Begins every article number of the family and is the key of its number counter in
    // m_naechsteNummer.
    QString praefix;
    // Number of the first article of the family; later articles count up from it.
    int ersteNummer;
    // HerstellerIndex values to choose makers from. An empty list is only used together with
    // herstellerIndex −1 in neu().
    QList<int> hersteller;
    // Unit code stored in Catalogue::Eintrag::einheit; Menge::Arbeitswert also makes
    // lagermeldungenAbgleichen() skip the entry.
    int einheit = Menge::Stueck;
    // Discount of the workshops' price group on the list price, in percent.
    int rabatt = 25;
    // Stock range in sales units.
    int bestandMax = 40;
};

// Holds the state of one catalogue build. The lists of accessory, oil and pad keys are filled by
// the early families and read by the later ones, and every random draw advances the one shared
// m_zufall.
class Generator
{
public:
    QList<Catalogue::Eintrag> erzeugen();

private:
    // A new entry of the family with its number, maker data, barcode, supplier numbers and
    // stock; prices, texts and weight are the caller's.
    Catalogue::Eintrag neu(const Familie &familie, int herstellerIndex);
    // Sets list price (per item, in cents) and the tiers of both price groups.
    void preise(Catalogue::Eintrag &e, const Familie &familie, int listenCent);
    // Adds a group of articles of the family that replace each other, each from another
    // maker while the family has makers left; artikel(e) completes each new entry. Returns
    // the size of the group.
    template<typename Artikel>
    int gruppe(const Familie &familie, int groesse, const Artikel &artikel);
    // Makes the articles of one fitting group replacements of each other.
    void ersatzGruppe(const QList<int> &indizes);
    // Picks a maker for the next article of a replacement group and records it in genutzt, the
    // makers already used by that group.
    int herstellerFuerGruppe(const Familie &familie, QList<int> &genutzt);

    void zubehoer();
    void motoroele();
    void bremsbelaege();
    void bremsscheiben();
    void filter();
    void zuendkerzen();
    void wischblaetter();
    void gluehlampen();
    void batterien();
    void kabel();
    void arbeitswerte();
    void lagermeldungenAbgleichen();

    // Every draw, even one whose result goes unused, shifts all later draws. Reordering or adding
    // draws anywhere therefore changes every article generated after that point.
    DemoZufall m_zufall{20240601};
    // The entry at index i has id i + 1, because neu() derives the key from the list size and
    // every caller appends the entry before calling neu() again.
    QList<Catalogue::Eintrag> m_eintraege;
    // Next number per family prefix; 0 means the family has not yet created an article.
    QHash<QString, int> m_naechsteNummer;
    // Keys of the warning contacts, which brake pads with a prepared wear indicator name as
    // additional articles.
    QList<int> m_warnkontakte;
    // Keys of the sealing rings, which oil filters may name as additional articles.
    QList<int> m_dichtringe;
    // Keys of the brake cleaners, which brake discs may name as additional articles.
    QList<int> m_bremsenreiniger;
    // Keys of the battery terminal greases and sprays, which batteries may name as additional
    // articles.
    QList<int> m_polfett;
    // Keys of the pad accessory kits, which brake pads may name as additional articles.
    QList<int> m_zubehoersaetze;
    // Keys of the oils sold by the litre from the drum, which oil filters may name with a fill
    // quantity.
    QList<int> m_fassoele;
    // Keys of the front and rear pads, which discs of the same axle may name as additional
    // articles.
    QList<int> m_belaegeVorn;
    QList<int> m_belaegeHinten;
};

// Starts an entry with the common data. Families then overwrite fields such as sales unit, stock
// or sales text, and lagermeldungenAbgleichen() repairs the delivery information afterwards.
Catalogue::Eintrag Generator::neu(const Familie &familie, int herstellerIndex)
{
    Catalogue::Eintrag e;
    TavrinArtikel &a = e.artikel;
    // The key is one more than the number of entries already stored, so the first entry gets 1.
    const int id = int(m_eintraege.size()) + 1;
    a.setId(id);
    // A reference into the hash, so the increment below is stored for the family's next article.
    int &nummer = m_naechsteNummer[familie.praefix];
    if (nummer == 0)
        nummer = familie.ersteNummer;
    a.setArtikelnummer(QStringLiteral("%1-%2").arg(familie.praefix).arg(nummer));
    // Number searches answer these without prices, so that the client asks again by key.
    e.nachfrageNachId = nummer % 100 == 7;
    ++nummer;
    e.einheit = familie.einheit;

    // −1 marks an article without a maker, such as a work value: it gets no maker number, no
    // supplier numbers and no barcode.
    if (herstellerIndex >= 0) {
        const Hersteller &h = hersteller().at(herstellerIndex);
        a.setHersteller(h.name);
        a.setEinspeiserid(h.einspeiserid);
        QString teilenummer = h.muster;
        // Every '#' in the maker's pattern becomes one random digit, so a pattern "XX-###" gives
        // something like "XX-482".
        for (QChar &c : teilenummer) {
            if (c == QLatin1Char('#'))
                c = QChar(u'0' + m_zufall.zahl(0, 9));
        }
        a.setHerstellernummer(teilenummer);
        // The maker's own number is also stored as a supplier number under the maker's
        // einspeiserid, so searches by catalogue supplier find it.
        e.lieferantnummern.append({h.einspeiserid, teilenummer});
        // Some articles also carry a wholesaler number, stored under GrosshandelEinspeiser.
        if (m_zufall.chance(50))
            e.lieferantnummern.append({GrosshandelEinspeiser,
                                       QStringLiteral("TM %1").arg(m_zufall.zahl(100000, 999999))});
        // The key serves as the serial, so two articles of the same maker get different barcodes
        // unless their keys share their last five digits.
        e.ean = ean(herstellerIndex, id);
    }

    a.setMwst(Prozent(19));
    a.setVerkaufseinheit(Menge(1, Menge::Stueck));
    a.setPreiseinheit(Menge(1, Menge::Stueck));
    // Either out of stock or between 1 and the family's bestandMax. The message below is chosen
    // from this first stock, which families may still replace.
    const int bestand = m_zufall.chance(15) ? 0 : m_zufall.zahl(1, familie.bestandMax);
    a.setBestand(Menge(bestand, Menge::Stueck));
    a.setMindestbestand(Menge(m_zufall.zahl(0, 5), Menge::Stueck));
    // The replacement stock is always at least 5 above this first stock.
    if (m_zufall.chance(10))
        a.setErsatzbestand(Menge(bestand + m_zufall.zahl(5, 40), Menge::Stueck));
    // An empty stock gets one of the delivery texts; a few stocked articles get a clearance notice
    // instead.
    if (bestand == 0) {
        a.setLagermeldung(m_zufall.wahl(nichtAmLager()));
    } else if (m_zufall.chance(5)) {
        a.setLagermeldung(QStringLiteral("Restposten: Der Artikel läuft aus und wird nicht "
                                         "nachbestellt."));
    }
    // Some articles show a message about the online supplier's stock.
    if (m_zufall.chance(25)) {
        a.setHasonlinelieferant(true);
        a.setLieferantlagermeldung(m_zufall.wahl(QList<QString>{
            QStringLiteral("Lieferant: ausreichend verfügbar"),
            QStringLiteral("Lieferant: %1 Stück verfügbar").arg(m_zufall.zahl(2, 250)),
            QStringLiteral("Lieferant: Lieferung in 3 Werktagen"),
            QStringLiteral("Lieferant: derzeit nicht lieferbar"),
        }));
    }
    if (m_zufall.chance(6)) {
        a.setVerkaufstext(m_zufall.wahl(QList<QString>{
            QStringLiteral("Aktionspreis – nur solange der Vorrat reicht."),
            QStringLiteral("Bitte Einbauhinweise des Herstellers beachten."),
            QStringLiteral("Rücknahme nur in unbeschädigter Originalverpackung."),
        }));
    }
    return e;
}

// Prices are computed in whole cents and rounded once per step, so the list price and every tier
// are exact cent amounts.
void Generator::preise(Catalogue::Eintrag &e, const Familie &familie, int listenCent)
{
    TavrinArtikel &a = e.artikel;
    a.setListenpreis(Preis(listenCent / 100.0));
    // Tier quantities are multiples of the sales unit, so the first tier always starts at exactly
    // one sales unit.
    const double su = a.verkaufseinheit().value();
    // A second and third tier only ever come together with a discount; the third tier requires the
    // second.
    const bool zweiteStaffel = familie.rabatt > 0 && m_zufall.chance(55);
    const bool dritteStaffel = zweiteStaffel && m_zufall.chance(35);
    // The factors and the spread are drawn on every call, used or not, so the number of draws does
    // not depend on which tiers exist.
    const int faktor2 = m_zufall.wahl(QList<int>{5, 10, 20});
    const int faktor3 = faktor2 * 4;
    const int streuung = m_zufall.zahl(-3, 3);
    // Both price groups share the same tier quantities and spread; the car dealers' group gets 4
    // more points of discount.
    for (const int gruppe : {int(Werkstaetten), int(Autohaeuser)}) {
        // Example: family discount 25 and spread −2 give 23 for the workshops and 27 for the car
        // dealers. A family discount of 0 gives 0 for both groups.
        const int rabatt =
            familie.rabatt > 0 ? familie.rabatt + streuung + (gruppe == Autohaeuser ? 4 : 0) : 0;
        const auto staffel = [&](double menge, double abschlag) {
            // Example with a list price of 1000 cents, discount 25 and mwst 19: the first tier's
            // net is 1000 · 75 / 100 = 750 cents. Gross is 750 · 1.19 = 892.5, which qRound64
            // rounds to 893, so the tier is 7.50 net and 8.93 gross.
            const qint64 netto = qRound64(listenCent * (100.0 - rabatt) / 100.0 * abschlag);
            const qint64 brutto = qRound64(netto * (100.0 + a.mwst().value()) / 100.0);
            e.staffelpreise.append(
                {gruppe, Menge(menge, Menge::Stueck), Preis(netto / 100.0), Preis(brutto / 100.0)});
        };
        // The second and third tiers repeat the discount and then take off a further 5 % and 10 %
        // of the price.
        staffel(su, 1.0);
        if (zweiteStaffel)
            staffel(su * faktor2, 0.95);
        if (dritteStaffel)
            staffel(su * faktor3, 0.90);
    }
}

// Every article in the group lists the keys of all the others, so each of n articles gets n − 1
// replacements. A group of one adds nothing.
void Generator::ersatzGruppe(const QList<int> &indizes)
{
    if (indizes.size() < 2)
        return;
    for (const int i : indizes) {
        for (const int j : indizes) {
            if (i != j)
                m_eintraege[i].ersatzartikel.append(m_eintraege.at(j).artikel.id());
        }
    }
}

// groesse is returned unchanged, so a caller that clips groesse to the remaining count reaches its
// target exactly.
template<typename Artikel>
int Generator::gruppe(const Familie &familie, int groesse, const Artikel &artikel)
{
    QList<int> genutzt;
    QList<int> indizes;
    for (int k = 0; k < groesse; ++k) {
        // Makers are picked before artikel(e) runs, so the callback sees the maker data and can
        // overwrite everything neu() set.
        Catalogue::Eintrag e = neu(familie, herstellerFuerGruppe(familie, genutzt));
        artikel(e);
        // The index is taken before the append, so it is the position the entry is about to get.
        indizes.append(int(m_eintraege.size()));
        m_eintraege.append(e);
    }
    ersatzGruppe(indizes);
    return groesse;
}

// Makers not yet in the group come first. Once all of them are used, for example in a group of
// four from a family of three makers, any of the family's makers may repeat.
int Generator::herstellerFuerGruppe(const Familie &familie, QList<int> &genutzt)
{
    QList<int> frei;
    for (const int h : familie.hersteller) {
        if (!genutzt.contains(h))
            frei.append(h);
    }
    const int h = frei.isEmpty() ? m_zufall.wahl(familie.hersteller) : m_zufall.wahl(frei);
    genutzt.append(h);
    return h;
}

// Builds the accessories first: later families only pick additional articles from the key lists
// filled here.
void Generator::zubehoer()
{
    const Familie familie{QStringLiteral("ZB"), 1001, {Ferolan, Brelon, Kalmor, Trivent}};
    // Creates, prices and stores one accessory, optionally adds its key to a list, and returns the
    // entry's index so the caller can change it further.
    const auto add = [this, &familie](QList<int> *liste, const QString &beschreibung,
                                      const QString &text, int cent, double gramm) {
        Catalogue::Eintrag e = neu(familie, m_zufall.wahl(familie.hersteller));
        e.artikel.setBeschreibung(beschreibung);
        e.artikel.setText(text);
        e.artikel.setEinzelgewicht(Menge(gramm, Menge::Gramm));
        preise(e, familie, cent);
        if (liste)
            liste->append(e.artikel.id());
        m_eintraege.append(e);
        return int(m_eintraege.size()) - 1;
    };

    // Lengths are multiples of 5 mm.
    for (int i = 0; i < 40; ++i) {
        const int laenge = 5 * m_zufall.zahl(24, 220);
        add(&m_warnkontakte, QStringLiteral("Warnkontakt, Bremsbelagverschleiß"),
            QStringLiteral("Länge %1 mm, %2")
                .arg(laenge)
                .arg(m_zufall.wahl(QList<QString>{QStringLiteral("Vorderachse"),
                                                  QStringLiteral("Hinterachse"),
                                                  QStringLiteral("Vorder- und Hinterachse")})),
            m_zufall.zahl(390, 1290), m_zufall.zahl(15, 60));
    }
    // The first 20 rings are copper, the other 15 aluminium.
    for (int i = 0; i < 35; ++i) {
        const bool kupfer = i < 20;
        const int gewinde = m_zufall.wahl(QList<int>{12, 14, 16, 18, 20, 22});
        // Small parts: priced per 100, sold in tens.
        const int index =
            add(&m_dichtringe,
                QStringLiteral("Dichtring, Ölablassschraube, %1")
                    .arg(kupfer ? QStringLiteral("Kupfer") : QStringLiteral("Aluminium")),
                QStringLiteral("Innendurchmesser %1 mm, Außendurchmesser %2 mm, Stärke 1,5 mm")
                    .arg(gewinde)
                    .arg(gewinde + m_zufall.zahl(4, 8)),
                m_zufall.zahl(12, 60), m_zufall.zahl(1, 4));
        // A reference into m_eintraege, valid here because nothing is appended until the next
        // iteration.
        Catalogue::Eintrag &e = m_eintraege[index];
        e.artikel.setPreiseinheit(Menge(100, Menge::Stueck));
        e.artikel.setVerkaufseinheit(Menge(10, Menge::Stueck));
        // Stock in whole tens, matching the sales unit of 10.
        e.artikel.setBestand(Menge(10 * m_zufall.zahl(0, 80), Menge::Stueck));
        // The tiers priced by add() assumed a sales unit of 1. Clearing them and pricing again
        // from the stored list price makes the tier quantities start at 10; the cent value is
        // rounded back from the list price.
        e.staffelpreise.clear();
        preise(e, familie, int(e.artikel.listenpreis().value() * 100.0 + 0.5));
    }
    for (int i = 0; i < 30; ++i)
        add(&m_zubehoersaetze, QStringLiteral("Zubehörsatz, Scheibenbremsbelag"),
            QStringLiteral("Haltefedern, Führungsbolzen und Schutzkappen, %1")
                .arg(m_zufall.chance(50) ? QStringLiteral("Vorderachse")
                                         : QStringLiteral("Hinterachse")),
            m_zufall.zahl(490, 1990), m_zufall.zahl(40, 180));
    // Brake cleaners, later offered as additional articles to brake discs.
    for (int i = 0; i < 10; ++i)
        add(&m_bremsenreiniger, QStringLiteral("Bremsenreiniger"),
            QStringLiteral("Spraydose %1 ml, acetonfrei")
                .arg(m_zufall.wahl(QList<int>{400, 500, 600})),
            m_zufall.zahl(320, 690), m_zufall.zahl(450, 620));
    // Battery terminal greases and sprays, later offered with batteries.
    for (int i = 0; i < 10; ++i)
        add(&m_polfett,
            m_zufall.chance(50) ? QStringLiteral("Polfett, Batterie")
                                : QStringLiteral("Polschutzspray, Batterie"),
            m_zufall.chance(50) ? QStringLiteral("Dose 50 g, säurebeständig")
                                : QStringLiteral("Spraydose 150 ml"),
            m_zufall.zahl(290, 790), m_zufall.zahl(60, 200));
    // Pastes and drain plugs are not collected in any list, so no other article names them as
    // additional articles.
    for (int i = 0; i < 10; ++i)
        add(nullptr,
            m_zufall.wahl(QList<QString>{QStringLiteral("Montagepaste"),
                                         QStringLiteral("Kupferpaste"),
                                         QStringLiteral("Keramikpaste")}),
            QStringLiteral("Tube %1 g, temperaturbeständig bis %2 °C")
                .arg(m_zufall.wahl(QList<int>{50, 100, 250}))
                .arg(m_zufall.wahl(QList<int>{1100, 1200, 1400})),
            m_zufall.zahl(450, 1490), m_zufall.zahl(70, 300));
    for (int i = 0; i < 15; ++i)
        add(nullptr, QStringLiteral("Verschlussschraube, Ölwanne"),
            QStringLiteral("Gewinde M %1 x 1,5, mit Dichtring, Schlüsselweite %2")
                .arg(m_zufall.wahl(QList<int>{12, 14, 16, 18, 22}))
                .arg(m_zufall.wahl(QList<int>{13, 17, 19, 21})),
            m_zufall.zahl(190, 890), m_zufall.zahl(20, 70));
}

// Oils use the litre unit, a 22 % discount and a stock of up to 400.
void Generator::motoroele()
{
    const Familie familie{QStringLiteral("MO"), 1001, {Oltavo, Valdor, Kalmor},
                          Menge::Liter,         22,   400};
    const QList<QString> viskositaeten = {QStringLiteral("0W-16"),  QStringLiteral("0W-20"),
                                          QStringLiteral("0W-30"),  QStringLiteral("5W-30"),
                                          QStringLiteral("5W-40"),  QStringLiteral("10W-40"),
                                          QStringLiteral("15W-40"), QStringLiteral("10W-60")};
    const QList<QString> normen = {QStringLiteral("ACEA C2"),    QStringLiteral("ACEA C3"),
                                   QStringLiteral("ACEA C5"),    QStringLiteral("ACEA A3/B4"),
                                   QStringLiteral("ACEA A5/B5"), QStringLiteral("ACEA E7"),
                                   QStringLiteral("API SP")};
    for (int i = 0; i < 260; ++i) {
        Catalogue::Eintrag e = neu(familie, m_zufall.wahl(familie.hersteller));
        const QString viskositaet = m_zufall.wahl(viskositaeten);
        const QString art = viskositaet.startsWith(QLatin1Char('0'))
                                ? QStringLiteral("vollsynthetisch")
                                : m_zufall.wahl(QList<QString>{QStringLiteral("vollsynthetisch"),
                                                               QStringLiteral("teilsynthetisch"),
                                                               QStringLiteral("mineralisch")});
        // Oil is sold by the litre: from the drum, or in whole canisters.
        const int gebinde = m_zufall.wahl(QList<int>{1, 1, 1, 5, 20});
        e.artikel.setBeschreibung(QStringLiteral("Motoröl %1, %2").arg(viskositaet, art));
        e.artikel.setText(QStringLiteral("%1, %2").arg(
            m_zufall.wahl(normen), gebinde == 1
                                       ? QStringLiteral("Fassware, Abgabe literweise")
                                       : QStringLiteral("Kanister %1 l, Abgabe nur in ganzen "
                                                        "Kanistern")
                                             .arg(gebinde)));
        // The sales unit is the container size: 1 for drum oil, otherwise 5 or 20.
        e.artikel.setVerkaufseinheit(Menge(gebinde, Menge::Stueck));
        // Stock is a whole number of containers, e.g. 20 · zahl(0, 20) for 20-litre canisters, so
        // it never exceeds 400.
        e.artikel.setBestand(Menge(gebinde * m_zufall.zahl(0, 400 / gebinde), Menge::Stueck));
        // The per-litre weight is drawn in hundredths of a gram, e.g. 86543 becomes 865.43 g.
        e.artikel.setEinzelgewicht(Menge(m_zufall.zahl(84000, 89000) / 100.0, Menge::Gramm));
        preise(e, familie, m_zufall.zahl(420, 1490));
        // Only drum oils may be added to oil filters, with a fill quantity in litres.
        if (gebinde == 1)
            m_fassoele.append(e.artikel.id());
        m_eintraege.append(e);
    }
}

// Creates exactly 820 pads in replacement groups of up to four; every article of a group shares
// axle, dimensions and wear-contact variant.
void Generator::bremsbelaege()
{
    const Familie familie{QStringLiteral("BB"), 1001, {Norvik, Valdor, Brelon, Ferolan},
                          Menge::Stueck,        28,   30};
    int anzahl = 0;
    while (anzahl < 820) {
        const bool vorn = m_zufall.chance(60);
        const double breite = m_zufall.zahl(900, 1650) / 10.0;
        const double hoehe = m_zufall.zahl(450, 760) / 10.0;
        const double dicke = m_zufall.zahl(150, 205) / 10.0;
        const int kontakt = m_zufall.zahl(0, 2);
        // The last group is clipped so the total lands on 820, e.g. with 818 made and a draw of 4
        // the group gets 2.
        const int groesse = qMin(m_zufall.zahl(1, 4), 820 - anzahl);
        // Runs once per article of the group; weight, additional articles and price are drawn anew
        // for each.
        anzahl += gruppe(familie, groesse, [&](Catalogue::Eintrag &e) {
            e.artikel.setBeschreibung(QStringLiteral("Bremsbelagsatz, Scheibenbremse"));
            e.artikel.setText(
                QStringLiteral("%1, Breite %2 mm, Höhe %3 mm, Dicke %4 mm, %5")
                    .arg(vorn ? QStringLiteral("Vorderachse") : QStringLiteral("Hinterachse"),
                         dezimal(breite, 1), dezimal(hoehe, 1), dezimal(dicke, 1),
                         kontakt == 0   ? QStringLiteral("mit Verschleißwarnkontakt")
                         : kontakt == 1 ? QStringLiteral("für Verschleißwarnanzeiger vorbereitet")
                                        : QStringLiteral("ohne Verschleißwarnkontakt")));
            e.artikel.setEinzelgewicht(Menge(m_zufall.zahl(900, 2600), Menge::Gramm));
            // Pads prepared for a wear indicator are sold with a warning contact as an additional
            // article.
            if (kontakt == 1)
                e.zusatzartikel.append({m_zufall.wahl(m_warnkontakte), Menge(1, Menge::Stueck)});
            if (m_zufall.chance(25))
                e.zusatzartikel.append({m_zufall.wahl(m_zubehoersaetze), Menge(1, Menge::Stueck)});
            preise(e, familie, m_zufall.zahl(2490, 11900));
            (vorn ? m_belaegeVorn : m_belaegeHinten).append(e.artikel.id());
        });
    }
}

// Creates exactly 720 discs in groups that share axle, diameter, thickness, hole count and
// coating.
void Generator::bremsscheiben()
{
    const Familie familie{QStringLiteral("BS"), 2001, {Norvik, Brelon, Ferolan, Trivent},
                          Menge::Stueck,        26,   20};
    int anzahl = 0;
    while (anzahl < 720) {
        const bool vorn = m_zufall.chance(60);
        // Diameters are always even.
        const int durchmesser = 2 * m_zufall.zahl(120, 172);
        const bool belueftet = vorn ? m_zufall.chance(85) : m_zufall.chance(25);
        const int dicke = belueftet ? m_zufall.wahl(QList<int>{22, 24, 25, 26, 28, 30, 32})
                                    : m_zufall.wahl(QList<int>{9, 10, 11, 12, 13});
        const int loecher = m_zufall.chance(75) ? 5 : 4;
        const bool beschichtet = m_zufall.chance(40);
        const int groesse = qMin(m_zufall.zahl(1, 4), 720 - anzahl);
        anzahl += gruppe(familie, groesse, [&](Catalogue::Eintrag &e) {
            e.artikel.setBeschreibung(belueftet ? QStringLiteral("Bremsscheibe, innenbelüftet")
                                                : QStringLiteral("Bremsscheibe, voll"));
            e.artikel.setText(
                QStringLiteral("%1, Ø %2 mm, Dicke %3 mm, Lochanzahl %4%5")
                    .arg(vorn ? QStringLiteral("Vorderachse") : QStringLiteral("Hinterachse"))
                    .arg(durchmesser)
                    .arg(dicke)
                    .arg(loecher)
                    .arg(beschichtet ? QStringLiteral(", beschichtet") : QString()));
            // Discs are fitted in pairs.
            e.artikel.setVerkaufseinheit(Menge(2, Menge::Stueck));
            // Stock in whole pairs, matching the sales unit of 2.
            e.artikel.setBestand(Menge(2 * m_zufall.zahl(0, 10), Menge::Stueck));
            // A sales text already chosen by neu() is kept; otherwise the pair notice is shown.
            if (e.artikel.verkaufstext().isEmpty())
                e.artikel.setVerkaufstext(QStringLiteral("Abgabe nur paarweise."));
            // Weight grows with the diameter, e.g. a vented 300 mm disc weighs 9000 g plus up to
            // 900 g.
            e.artikel.setEinzelgewicht(
                Menge(durchmesser * (belueftet ? 30 : 18) + m_zufall.zahl(0, 900), Menge::Gramm));
            // Depends on bremsbelaege() having run first; with no pads for the axle, no pad is
            // added.
            const QList<int> &belaege = vorn ? m_belaegeVorn : m_belaegeHinten;
            if (!belaege.isEmpty() && m_zufall.chance(60))
                e.zusatzartikel.append({m_zufall.wahl(belaege), Menge(1, Menge::Stueck)});
            if (m_zufall.chance(30))
                e.zusatzartikel.append({m_zufall.wahl(m_bremsenreiniger), Menge(1, Menge::Stueck)});
            preise(e, familie, m_zufall.zahl(2250, 13900));
        });
    }
}

// Builds four filter families one after another, each with its own prefix, its count and its price
// and weight ranges.
void Generator::filter()
{
    const QList<int> filterHersteller = {Valdor, Sendrix, Kalmor, Norvik};
    // Two of the four entries are empty, and an empty line adds nothing to the description.
    const QList<QString> linien = {QStringLiteral("Classic"), QStringLiteral("Premium"), QString(),
                                   QString()};

    // One family after the other: oil, air, fuel and cabin filters.
    struct Art
    {
        QString praefix;
        int anzahl;
        int preisMin;
        int preisMax;
        int gewichtMin;
        int gewichtMax;
    };
    const QList<Art> arten = {
        {QStringLiteral("OF"), 560, 390, 2490, 150, 600},
        {QStringLiteral("LF"), 500, 790, 4500, 150, 900},
        {QStringLiteral("KF"), 340, 990, 6900, 120, 800},
        {QStringLiteral("IF"), 400, 890, 3900, 100, 450},
    };
    for (const Art &art : arten) {
        // Every filter family counts its numbers from 1001 under its own prefix.
        const Familie familie{art.praefix, 1001, filterHersteller, Menge::Stueck, 32, 40};
        int anzahl = 0;
        while (anzahl < art.anzahl) {
            QString beschreibung;
            QString text;
            if (art.praefix == QLatin1String("OF")) {
                const bool anschraub = m_zufall.chance(55);
                beschreibung =
                    anschraub ? QStringLiteral("Anschraubfilter") : QStringLiteral("Filtereinsatz");
                text =
                    anschraub
                        ? QStringLiteral("Gewinde %1, Ø %2 mm, Höhe %3 mm, mit Rücklaufsperrventil")
                              .arg(m_zufall.wahl(QList<QString>{QStringLiteral("M 20 x 1,5"),
                                                                QStringLiteral("M 18 x 1,5"),
                                                                QStringLiteral("3/4-16 UNF")}))
                              .arg(m_zufall.zahl(65, 95))
                              .arg(m_zufall.zahl(60, 140))
                        : QStringLiteral("Ø %1 mm, Höhe %2 mm, mit Dichtungen")
                              .arg(m_zufall.zahl(50, 80))
                              .arg(m_zufall.zahl(70, 160));
            } else if (art.praefix == QLatin1String("LF")) {
                beschreibung = QStringLiteral("Filtereinsatz");
                text = m_zufall.chance(75)
                           ? QStringLiteral("Eckig, Länge %1 mm, Breite %2 mm, Höhe %3 mm")
                                 .arg(m_zufall.zahl(150, 380))
                                 .arg(m_zufall.zahl(100, 260))
                                 .arg(m_zufall.zahl(30, 90))
                           : QStringLiteral("Rund, Ø %1 mm, Höhe %2 mm")
                                 .arg(m_zufall.zahl(120, 260))
                                 .arg(m_zufall.zahl(120, 300));
            } else if (art.praefix == QLatin1String("KF")) {
                const bool diesel = m_zufall.chance(55);
                beschreibung = m_zufall.chance(50) ? QStringLiteral("Leitungsfilter")
                                                   : QStringLiteral("Filtereinsatz");
                text = QStringLiteral("%1, Höhe %2 mm%3")
                           .arg(diesel ? QStringLiteral("Dieselkraftstoff")
                                       : QStringLiteral("Ottokraftstoff"))
                           .arg(m_zufall.zahl(60, 200))
                           .arg(diesel && m_zufall.chance(50)
                                    ? QStringLiteral(", mit Wasserablassschraube")
                                    : QString());
            } else {
                beschreibung = m_zufall.wahl(QList<QString>{
                    QStringLiteral("Partikelfilter"), QStringLiteral("Aktivkohlefilter"),
                    QStringLiteral("Aktivkohlefilter, antibakteriell")});
                text = QStringLiteral("%1 x %2 x %3 mm")
                           .arg(m_zufall.zahl(180, 360))
                           .arg(m_zufall.zahl(150, 280))
                           .arg(m_zufall.zahl(18, 45));
            }
            const QString name = art.praefix == QLatin1String("OF")   ? QStringLiteral("Ölfilter")
                                 : art.praefix == QLatin1String("LF") ? QStringLiteral("Luftfilter")
                                 : art.praefix == QLatin1String("KF")
                                     ? QStringLiteral("Kraftstofffilter")
                                     : QStringLiteral("Innenraumfilter");
            // Clipped like the other families, so each type reaches its anzahl exactly: 560, 500,
            // 340 and 400 filters.
            const int groesse = qMin(m_zufall.zahl(1, 4), art.anzahl - anzahl);
            anzahl += gruppe(familie, groesse, [&](Catalogue::Eintrag &e) {
                QString linie = m_zufall.wahl(linien);
                // The oil filters are created first, so the first one gets OF-1001, and that
                // article is always given the Classic line.
                if (e.artikel.artikelnummer() == QLatin1String("OF-1001"))
                    linie = QStringLiteral("Classic");
                e.artikel.setBeschreibung(
                    QStringLiteral("%1%2, %3")
                        .arg(name, linie.isEmpty() ? QString() : QLatin1Char(' ') + linie,
                             beschreibung));
                e.artikel.setText(text);
                e.artikel.setEinzelgewicht(
                    Menge(m_zufall.zahl(art.gewichtMin, art.gewichtMax), Menge::Gramm));
                // Oil filters alone may name a sealing ring and a drum oil, the oil with a
                // quantity between 3.5 and 6.5.
                if (art.praefix == QLatin1String("OF")) {
                    if (m_zufall.chance(60))
                        e.zusatzartikel.append(
                            {m_zufall.wahl(m_dichtringe), Menge(1, Menge::Stueck)});
                    if (m_zufall.chance(35))
                        e.zusatzartikel.append(
                            {m_zufall.wahl(m_fassoele),
                             Menge(m_zufall.wahl(QList<double>{3.5, 4.0, 4.5, 5.0, 5.5, 6.5}),
                                   Menge::Stueck)});
                }
                preise(e, familie, m_zufall.zahl(art.preisMin, art.preisMax));
            });
        }
    }
}

// Creates exactly 460 spark plugs in groups of up to three that share thread, electrode material,
// gap and wrench size.
void Generator::zuendkerzen()
{
    const Familie familie{QStringLiteral("ZK"), 3001, {Norvik, Sendrix, Trivent},
                          Menge::Stueck,        30,   60};
    int anzahl = 0;
    while (anzahl < 460) {
        const QString gewinde = m_zufall.wahl(QList<QString>{QStringLiteral("M 14 x 1,25"),
                                                             QStringLiteral("M 12 x 1,25"),
                                                             QStringLiteral("M 10 x 1,0")});
        // One index selects both the electrode name and, further down, the price range that goes
        // with it.
        const int material = m_zufall.zahl(0, 3);
        const QString elektrode =
            QList<QString>{QStringLiteral("Nickel"), QStringLiteral("Platin"),
                           QStringLiteral("Doppelplatin"), QStringLiteral("Iridium")}
                .at(material);
        const QString abstand = m_zufall.wahl(
            QList<QString>{QStringLiteral("0,7"), QStringLiteral("0,8"), QStringLiteral("0,9"),
                           QStringLiteral("1,0"), QStringLiteral("1,1")});
        const QString schluessel = m_zufall.wahl(
            QList<QString>{QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("20,8")});
        const int groesse = qMin(m_zufall.zahl(1, 3), 460 - anzahl);
        anzahl += gruppe(familie, groesse, [&](Catalogue::Eintrag &e) {
            e.artikel.setBeschreibung(QStringLiteral("Zündkerze, %1").arg(elektrode));
            e.artikel.setText(
                QStringLiteral("Gewinde %1, Schlüsselweite %2, Elektrodenabstand %3 mm")
                    .arg(gewinde, schluessel, abstand));
            // A plug sold in fours gets stock in multiples of four and its own sales text, which
            // replaces any text from neu().
            if (m_zufall.chance(30)) {
                e.artikel.setVerkaufseinheit(Menge(4, Menge::Stueck));
                e.artikel.setBestand(Menge(4 * m_zufall.zahl(0, 15), Menge::Stueck));
                e.artikel.setVerkaufstext(QStringLiteral("Abgabe nur im Viererpack."));
            }
            e.artikel.setEinzelgewicht(Menge(m_zufall.zahl(38, 62), Menge::Gramm));
            // All four prices are drawn on every call and the material picks one of them, so each
            // plug uses four draws.
            const int preis = QList<int>{m_zufall.zahl(290, 590), m_zufall.zahl(700, 1300),
                                         m_zufall.zahl(900, 1500), m_zufall.zahl(1100, 1900)}
                                  .at(material);
            preise(e, familie, preis);
        });
    }
}

// Creates exactly 400 wiper blades in groups of up to three that share type, text and base price.
void Generator::wischblaetter()
{
    const Familie familie{QStringLiteral("WB"), 1001, {Norvik, Valdor, Trivent},
                          Menge::Stueck,        25,   30};
    int anzahl = 0;
    while (anzahl < 400) {
        const int art = m_zufall.zahl(0, 3);
        // Lengths are multiples of 25 mm.
        const int laenge = 25 * m_zufall.zahl(14, 30);
        QString beschreibung;
        QString text;
        int preis = 0;
        switch (art) {
        case 0:
            beschreibung = QStringLiteral("Wischblatt, Flachbalkenwischer");
            text = QStringLiteral("Länge %1 mm, %2")
                       .arg(laenge)
                       .arg(m_zufall.chance(50) ? QStringLiteral("Fahrerseite")
                                                : QStringLiteral("Beifahrerseite"));
            preis = m_zufall.zahl(990, 2490);
            break;
        case 1:
            beschreibung = QStringLiteral("Wischblatt-Satz, Flachbalkenwischer");
            // The second length of a set is shorter by a multiple of 25 mm.
            text = QStringLiteral("Länge %1/%2 mm, Fahrer- und Beifahrerseite")
                       .arg(laenge)
                       .arg(laenge - 25 * m_zufall.zahl(2, 8));
            preis = m_zufall.zahl(1990, 3990);
            break;
        case 2:
            beschreibung = QStringLiteral("Wischblatt, Bügelwischer");
            text = QStringLiteral("Länge %1 mm, mit Spoiler").arg(laenge);
            preis = m_zufall.zahl(690, 1690);
            break;
        default:
            beschreibung = QStringLiteral("Heckwischblatt");
            text = QStringLiteral("Länge %1 mm, Kunststoffbügel").arg(25 * m_zufall.zahl(10, 16));
            preis = m_zufall.zahl(590, 1490);
            break;
        }
        const int groesse = qMin(m_zufall.zahl(1, 3), 400 - anzahl);
        anzahl += gruppe(familie, groesse, [&](Catalogue::Eintrag &e) {
            e.artikel.setBeschreibung(beschreibung);
            e.artikel.setText(text);
            e.artikel.setEinzelgewicht(Menge(m_zufall.zahl(60, 320), Menge::Gramm));
            // Each article of a group varies the shared base price by up to one euro either way.
            preise(e, familie, preis + m_zufall.zahl(-100, 100));
        });
    }
}

// Creates exactly 320 bulbs in groups of up to three of the same type, voltage and version.
void Generator::gluehlampen()
{
    const Familie familie{QStringLiteral("GL"), 1001, {Lumarin, Norvik, Valdor},
                          Menge::Stueck,        35,   200};
    struct Typ
    {
        QString name;
        QString sockel;
        QString watt;
        bool signal;
        int preisMin;
        int preisMax;
    };
    const QList<Typ> typen = {
        {QStringLiteral("H1"), QStringLiteral("P14,5s"), QStringLiteral("55"), false, 390, 1490},
        {QStringLiteral("H4"), QStringLiteral("P43t"), QStringLiteral("60/55"), false, 490, 1890},
        {QStringLiteral("H7"), QStringLiteral("PX26d"), QStringLiteral("55"), false, 490, 2490},
        {QStringLiteral("H11"), QStringLiteral("PGJ19-2"), QStringLiteral("55"), false, 690, 2290},
        {QStringLiteral("HB4"), QStringLiteral("P22d"), QStringLiteral("51"), false, 590, 1790},
        {QStringLiteral("D1S"), QStringLiteral("PK32d-2"), QStringLiteral("35"), false, 4900,
         12900},
        {QStringLiteral("W5W"), QStringLiteral("W2,1x9,5d"), QStringLiteral("5"), true, 35, 120},
        {QStringLiteral("P21W"), QStringLiteral("BA15s"), QStringLiteral("21"), true, 45, 160},
        {QStringLiteral("PY21W"), QStringLiteral("BAU15s"), QStringLiteral("21"), true, 55, 190},
        {QStringLiteral("R5W"), QStringLiteral("BA15s"), QStringLiteral("5"), true, 35, 110},
        {QStringLiteral("C5W"), QStringLiteral("SV8,5"), QStringLiteral("5"), true, 40, 130},
        {QStringLiteral("W21/5W"), QStringLiteral("W3x16q"), QStringLiteral("21/5"), true, 60, 190},
    };
    const QList<QString> ausfuehrungen = {QStringLiteral("Standard"), QStringLiteral("Longlife"),
                                          QStringLiteral("+100 % Licht"),
                                          QStringLiteral("Weißlicht")};
    int anzahl = 0;
    while (anzahl < 320) {
        const Typ &typ = m_zufall.wahl(typen);
        // D1S is never given the 24 V variant; its text shows 85 V instead.
        const bool vierundzwanzig = typ.name != QLatin1String("D1S") && m_zufall.chance(20);
        // Signal bulbs always get the Standard version.
        const QString ausfuehrung =
            typ.signal ? QStringLiteral("Standard") : m_zufall.wahl(ausfuehrungen);
        const int groesse = qMin(m_zufall.zahl(1, 3), 320 - anzahl);
        anzahl += gruppe(familie, groesse, [&](Catalogue::Eintrag &e) {
            e.artikel.setBeschreibung(
                typ.name == QLatin1String("D1S")
                    ? QStringLiteral("Xenon-Gasentladungslampe D1S")
                    : QStringLiteral("Glühlampe %1, %2").arg(typ.name, ausfuehrung));
            e.artikel.setText(
                QStringLiteral("%1 V, %2 W, Sockel %3")
                    .arg(typ.name == QLatin1String("D1S")
                             ? QStringLiteral("85")
                             : (vierundzwanzig ? QStringLiteral("24") : QStringLiteral("12")),
                         typ.watt, typ.sockel));
            e.artikel.setEinzelgewicht(
                Menge(typ.signal ? m_zufall.zahl(2, 6) : m_zufall.zahl(12, 45), Menge::Gramm));
            // The stock becomes whole tens, matching the sales unit of 10.
            if (typ.signal) {
                // Signal bulbs: priced per 100, sold in tens.
                e.artikel.setPreiseinheit(Menge(100, Menge::Stueck));
                e.artikel.setVerkaufseinheit(Menge(10, Menge::Stueck));
                e.artikel.setBestand(Menge(10 * m_zufall.zahl(0, 60), Menge::Stueck));
            }
            preise(e, familie, m_zufall.zahl(typ.preisMin, typ.preisMax));
        });
    }
}

// Creates exactly 220 batteries in groups of up to three that share capacity, technology,
// cold-start current and terminal side.
void Generator::batterien()
{
    const Familie familie{QStringLiteral("BA"), 1001, {Akkordis, Norvik, Valdor},
                          Menge::Stueck,        18,   12};
    int anzahl = 0;
    while (anzahl < 220) {
        const int kapazitaet = m_zufall.wahl(QList<int>{44, 52, 60, 63, 70, 74, 80, 95, 100, 110});
        const QString technik = m_zufall.wahl(QList<QString>{
            QStringLiteral("Standard"), QStringLiteral("EFB"), QStringLiteral("AGM")});
        // Integer steps, e.g. 60 Ah with a draw of 90 gives 60 · 90 / 100 = 54 and so 540 A.
        const int kaltstart = 10 * (kapazitaet * m_zufall.zahl(80, 100) / 100);
        const bool plusRechts = m_zufall.chance(80);
        // Kept between 1 and 6, e.g. 44 Ah gives 0 and so size 1, and 95 Ah gives 4.
        const int baugroesse = qBound(1, (kapazitaet - 30) / 15, 6);
        const int groesse = qMin(m_zufall.zahl(1, 3), 220 - anzahl);
        anzahl += gruppe(familie, groesse, [&](Catalogue::Eintrag &e) {
            e.artikel.setBeschreibung(
                QStringLiteral("Starterbatterie %1, 12 V %2 Ah").arg(technik).arg(kapazitaet));
            e.artikel.setText(
                QStringLiteral("Kälteprüfstrom %1 A (EN), Baugröße L%2, Pluspol %3")
                    .arg(kaltstart)
                    .arg(baugroesse)
                    .arg(plusRechts ? QStringLiteral("rechts") : QStringLiteral("links")));
            // The deposit is fixed at 7.50 and the sales text names the same amount, so changing
            // one requires changing the other.
            e.artikel.setPfand(Preis(7.50));
            e.artikel.setVerkaufstext(
                QStringLiteral("Zzgl. 7,50 € Batteriepfand; wird bei Rückgabe der Altbatterie "
                               "erstattet."));
            e.artikel.setEinzelgewicht(
                Menge(kapazitaet * 230 + m_zufall.zahl(0, 2500), Menge::Gramm));
            if (m_zufall.chance(30))
                e.zusatzartikel.append({m_zufall.wahl(m_polfett), Menge(1, Menge::Stueck)});
            // Base price per Ah in cents by technology, e.g. 70 Ah AGM gives 18200 cents before
            // the random surcharge.
            const int grundpreis = kapazitaet * (technik == QLatin1String("AGM")   ? 260
                                                 : technik == QLatin1String("EFB") ? 190
                                                                                   : 120);
            preise(e, familie, grundpreis + m_zufall.zahl(0, 2000));
        });
    }
}

// Creates 160 cables sold by the metre; this family has a 20 % discount and a stock of up to 500.
void Generator::kabel()
{
    const Familie familie{QStringLiteral("KA"), 1001, {Selbacher, Norvik}, Menge::Meter, 20, 500};
    const QList<QString> farben = {
        QStringLiteral("schwarz"),     QStringLiteral("rot"),       QStringLiteral("braun"),
        QStringLiteral("blau"),        QStringLiteral("gelb"),      QStringLiteral("grün"),
        QStringLiteral("weiß"),        QStringLiteral("grau"),      QStringLiteral("violett"),
        QStringLiteral("schwarz/rot"), QStringLiteral("grün/gelb"), QStringLiteral("braun/weiß")};
    const QList<QString> querschnitte = {QStringLiteral("0,35"), QStringLiteral("0,5"),
                                         QStringLiteral("0,75"), QStringLiteral("1,0"),
                                         QStringLiteral("1,5"),  QStringLiteral("2,5"),
                                         QStringLiteral("4,0"),  QStringLiteral("6,0")};
    for (int i = 0; i < 160; ++i) {
        Catalogue::Eintrag e = neu(familie, m_zufall.wahl(familie.hersteller));
        // Each eighth cable, at i = 7, 15, …, is a battery cable, 20 in all.
        const bool batterie = i % 8 == 7;
        if (batterie) {
            const int querschnitt = m_zufall.wahl(QList<int>{16, 25, 35, 50});
            e.artikel.setBeschreibung(QStringLiteral("Batteriekabel %1 mm²").arg(querschnitt));
            e.artikel.setText(
                QStringLiteral("Typ FLY, %1, Meterware")
                    .arg(m_zufall.chance(50) ? QStringLiteral("schwarz") : QStringLiteral("rot")));
            e.artikel.setEinzelgewicht(
                Menge(querschnitt * 10 + m_zufall.zahl(0, 40), Menge::Gramm));
            preise(e, familie, querschnitt * 14 + m_zufall.zahl(0, 60));
        } else {
            const int q = m_zufall.zahl(0, int(querschnitte.size()) - 1);
            e.artikel.setBeschreibung(QStringLiteral("Fahrzeugleitung FLRY-B %1 mm², %2")
                                          .arg(querschnitte.at(q), m_zufall.wahl(farben)));
            e.artikel.setText(QStringLiteral("Dünnwandige Fahrzeugleitung, -40 bis +105 °C, "
                                             "Meterware vom Ring"));
            // Thin cable: priced per 100 m, sold by the metre.
            e.artikel.setPreiseinheit(Menge(100, Menge::Stueck));
            // Weight and price grow with the position q in the cross-section list.
            e.artikel.setEinzelgewicht(Menge(6 + q * 7 + m_zufall.zahl(0, 4), Menge::Gramm));
            preise(e, familie, 12 + q * 9 + m_zufall.zahl(0, 10));
        }
        // A sales unit of 5 is set after pricing, so the tiers are cleared and priced again from
        // the stored list price to start at 5.
        if (m_zufall.chance(20)) {
            e.artikel.setVerkaufseinheit(Menge(5, Menge::Stueck));
            e.staffelpreise.clear();
            preise(e, familie, int(e.artikel.listenpreis().value() * 100.0 + 0.5));
        }
        // Set last, so the stock here replaces whatever neu() drew.
        e.artikel.setBestand(Menge(m_zufall.zahl(0, 1500), Menge::Stueck));
        m_eintraege.append(e);
    }
}

// Creates 80 work values without makers, stock, delivery or supplier messages.
void Generator::arbeitswerte()
{
    // A discount of 0 gives list prices in both groups and makes preise() create a single tier.
    const Familie familie{QStringLiteral("AW"), 7001, {}, Menge::Arbeitswert, 0, 0};
    const QList<QString> arbeiten = {
        QStringLiteral("Bremsbeläge Vorderachse erneuern"),
        QStringLiteral("Bremsbeläge Hinterachse erneuern"),
        QStringLiteral("Bremsscheiben und Beläge Vorderachse erneuern"),
        QStringLiteral("Bremsscheiben und Beläge Hinterachse erneuern"),
        QStringLiteral("Bremsflüssigkeit wechseln"),
        QStringLiteral("Handbremse einstellen"),
        QStringLiteral("Motoröl und Ölfilter wechseln"),
        QStringLiteral("Luftfilter erneuern"),
        QStringLiteral("Kraftstofffilter erneuern"),
        QStringLiteral("Innenraumfilter erneuern"),
        QStringLiteral("Zündkerzen erneuern"),
        QStringLiteral("Wischblätter erneuern"),
        QStringLiteral("Scheinwerferlampe erneuern"),
        QStringLiteral("Scheinwerfer einstellen"),
        QStringLiteral("Batterie prüfen und laden"),
        QStringLiteral("Batterie erneuern und Fehlerspeicher löschen"),
        QStringLiteral("Inspektion nach Herstellervorgabe"),
        QStringLiteral("Fehlerspeicher auslesen"),
        QStringLiteral("Klimaanlage warten"),
        QStringLiteral("Zahnriemen mit Wasserpumpe erneuern"),
        QStringLiteral("Keilrippenriemen erneuern"),
        QStringLiteral("Stoßdämpfer Vorderachse erneuern"),
        QStringLiteral("Stoßdämpfer Hinterachse erneuern"),
        QStringLiteral("Spur und Sturz vermessen"),
        QStringLiteral("Räder umstecken und auswuchten"),
        QStringLiteral("Reifen montieren und auswuchten"),
        QStringLiteral("Auspuffanlage prüfen"),
        QStringLiteral("Mittelschalldämpfer erneuern"),
        QStringLiteral("Kühlmittel wechseln"),
        QStringLiteral("Thermostat erneuern"),
        QStringLiteral("Kupplung erneuern"),
        QStringLiteral("Getriebeöl wechseln"),
        QStringLiteral("Anlasser erneuern"),
        QStringLiteral("Lichtmaschine erneuern"),
        QStringLiteral("Glühkerzen erneuern"),
        QStringLiteral("Partikelfilter regenerieren"),
        QStringLiteral("Hauptuntersuchung vorbereiten"),
        QStringLiteral("Unterbodenschutz erneuern"),
        QStringLiteral("Koppelstange erneuern"),
        QStringLiteral("Spurstangenkopf erneuern"),
    };
    // Each of the 40 jobs occurs twice: the first pass for cars, the second for vans.
    for (int i = 0; i < 80; ++i) {
        Catalogue::Eintrag e = neu(familie, -1);
        e.artikel.setBeschreibung(
            QStringLiteral("Arbeitswert: %1").arg(arbeiten.at(i % arbeiten.size())));
        e.artikel.setText(i < arbeiten.size() ? QStringLiteral("Pkw")
                                              : QStringLiteral("Transporter bis 3,5 t"));
        e.artikel.setBestand(Menge(Menge::Stueck));
        // Clears what neu() may have set; lagermeldungenAbgleichen() skips work values, so they
        // stay without messages.
        e.artikel.setLagermeldung(QString());
        e.artikel.setHasonlinelieferant(false);
        e.artikel.setLieferantlagermeldung(QString());
        e.artikel.setVerkaufstext(QString());
        preise(e, familie, m_zufall.zahl(850, 1450));
        m_eintraege.append(e);
    }
}

// Families set their own stock after the common part; the delivery information follows it.
void Generator::lagermeldungenAbgleichen()
{
    // Runs after every family has set its final stock.
    for (Catalogue::Eintrag &e : m_eintraege) {
        TavrinArtikel &a = e.artikel;
        // Work values are left as arbeitswerte() made them.
        if (e.einheit == Menge::Arbeitswert)
            continue;
        const bool leer = a.bestand().isZero();
        // A stocked article loses a delivery text that neu() chose from its first, empty stock. An
        // empty one without any message gets a delivery text chosen by its key.
        if (!leer && nichtAmLager().contains(a.lagermeldung()))
            a.setLagermeldung(QString());
        else if (leer && a.lagermeldung().isEmpty())
            a.setLagermeldung(nichtAmLager().at(a.id() % nichtAmLager().size()));
    }
}

// The order matters: zubehoer() and motoroele() fill the lists that the later families draw
// additional articles from, and bremsbelaege() fills the pad lists used by bremsscheiben().
QList<Catalogue::Eintrag> Generator::erzeugen()
{
    // Accessories and oils first: the other families name them as additional articles.
    zubehoer();
    motoroele();
    bremsbelaege();
    bremsscheiben();
    filter();
    zuendkerzen();
    wischblaetter();
    gluehlampen();
    batterien();
    kabel();
    arbeitswerte();
    // Must come last, after every family has set its stock.
    lagermeldungenAbgleichen();
    return m_eintraege;
}

} // namespace

// Each call runs a new generator with the same fixed seed.
QList<Catalogue::Eintrag> eintraege()
{
    return Generator().erzeugen();
}

bool fill(const QSqlDatabase &database)
{
    // A non-const handle is needed to start and end the transaction.
    QSqlDatabase db = database;
    Catalogue catalogue(db);
    // All entries and price groups are written in this one transaction, which also spares a commit
    // for each entry.
    if (!db.transaction())
        return false;
    bool ok = true;
    // The call comes before && ok, so every entry is still written after a failure; the failure is
    // remembered and leads to a rollback below.
    for (const Catalogue::Eintrag &eintrag : eintraege())
        ok = catalogue.speichern(eintrag) && ok;
    const QList<DemoData::Kunde> kunden = DemoData::kunden();
    for (const DemoData::Kunde &kunde : kunden) {
        // Customers whose name begins with "Autohaus" get the car dealers' group; everyone else
        // gets the workshops' group.
        const bool autohaus = kunde.name.startsWith(QLatin1String("Autohaus"));
        ok = catalogue.setPreisgruppe(kunde.kundennummer, autohaus ? Autohaeuser : Werkstaetten,
                                      autohaus ? QStringLiteral("Autohäuser")
                                               : QStringLiteral("Werkstätten")) &&
             ok;
    }
    // A single failed write discards the whole catalogue and all price groups.
    if (!ok) {
        db.rollback();
        return false;
    }
    return db.commit();
}

} // namespace DemoCatalogue
