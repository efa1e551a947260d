/*
 * Checks the four record kinds (offer, order, delivery note and invoice) as read from and written
 * to DOM elements, together with the request document, the list that sorts records by kind, and
 * the shared ordered-quantities instance. In the XML, quantities, prices and weights are integers
 * in hundredths, so "250" reads as 2.5 and 123.45 is written as "12345". Records are built
 * straight from an element through element(), or from a filled-in example from beispiel(). The
 * list can be read from a DOM, from text by fromXmlText, or from a message. The tests require
 * every path to give the same text through alles(). BestellteMengen::instance() keeps its totals
 * between calls, so its test empties it before and after use.
 */
#include "AuftragsAnfragen.h"
#include "AuftragsListe.h"
#include "BestellteMengen.h"
#include "SafeXmlReader.h"
#include "TavrinAngebot.h"
#include "TavrinBestellung.h"
#include "TavrinLieferschein.h"
#include "TavrinRechnung.h"
#include "TestHelpers.h"

#include "TavrinMessage.h"
#include <QDomElement>
#include <QTest>

namespace {

QDomElement element(const QString &text)
{
    // The document must outlive the element; QDomElement shares it.
    return parse(text).documentElement();
}

// The attribute names of an element, sorted: the DOM keeps no attribute order, and XML
// gives the order no meaning.
QStringList attributeNames(const QDomElement &e)
{
    QStringList names;
    const QDomNamedNodeMap attributes = e.attributes();
    for (int i = 0; i < attributes.size(); ++i)
        names.append(attributes.item(i).nodeName());
    // Sorting makes the comparison independent of the order in which the DOM reports attributes.
    names.sort();
    return names;
}

// Takes a copy so that expected lists can be written in any order and compared with
// attributeNames().
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// An order with one article line and one type 3 line whose values are all empty. The order number
// holds quotes and &, and the remark holds < and a newline, so writing and reading must escape
// them.
TavrinBestellung beispiel()
{
    TavrinBestellung b;
    b.setId(42);
    b.setBelegnummer(QStringLiteral("B-2024-0042"));
    b.setBestellnummer(QStringLiteral("Werkstatt \"Nord\" & Co"));
    b.setBestellername(QStringLiteral("Jörg Müller"));
    b.setBemerkung(QStringLiteral("Bitte <vormittags>\nliefern"));
    b.setKundennummer(10001);
    b.setDatumzeit(QDateTime(QDate(2024, 3, 1), QTime(14, 5, 9)));
    b.setMitarbeiter(QStringLiteral("Frau Kaya"));
    b.setEndpreisNetto(Preis(123.45));
    b.setEndpreisBrutto(Preis(146.91));
    b.addPosition(0, 4711, "BP 1234", "0 986 424", "Bremsbelagsatz", "Norvik",
                  Menge(2, Menge::Stueck), Menge(1, Menge::Stueck), Preis(89.9), Preis(60),
                  Prozent(19), Preis(71.4), Menge(1250, Menge::Gramm));
    // Menge and Preis built with a unit only, or with nothing, stand for empty values on this text
    // line.
    b.addPosition(3, 0, QString(), QString(), QStringLiteral("Nur Textzeile"), QString(),
                  Menge(Menge::Stueck), Menge(Menge::Stueck), Preis(), Preis(), Prozent(), Preis(),
                  Menge(Menge::Gramm));
    return b;
}

// Every record of a list in one text, the unit weights included.
QString alles(const AuftragsListe &liste)
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("alles"));
    document.appendChild(root);
    QStringList gewichte;
    // Each record's element is appended to one root, and its unit weights are collected as
    // hundredths. The written element carries no einzelgewicht attribute, so without this step
    // weights could differ unseen.
    const auto add = [&](const TavrinDatensatz &d) {
        root.appendChild(d.toDomElement(document));
        for (const TavrinDatensatz::Position &p : d.positionen())
            gewichte.append(p.einzelgewicht.toHundredths());
    };
    // The kinds are always taken in the same order, so two lists give equal text only if they hold
    // the same records of each kind in the same order.
    for (const TavrinAngebot &d : liste.angebote())
        add(d);
    for (const TavrinBestellung &d : liste.bestellungen())
        add(d);
    for (const TavrinLieferschein &d : liste.lieferscheine())
        add(d);
    for (const TavrinRechnung &d : liste.rechnungen())
        add(d);
    // Indented text followed by the space-separated weights, for instance "...12345 0" for
    // beispiel(), whose second line has a zero weight.
    return document.toString(1) + gewichte.join(QLatin1Char(' '));
}

} // namespace

class TestDatensaetze : public QObject
{
    Q_OBJECT

private slots:
    void positionValues();
    void perItemPrices_data();
    void perItemPrices();
    void dateTimeForms_data();
    void dateTimeForms();
    void tagDecidesKind();
    void readsPositionsAnywhereBelow();
    void missingAttributes();
    void copyBetweenKinds();
    void writtenForm();
    void roundTrip();
    void weight();

    void requestDocument_data();
    void requestDocument();
    void requestReadBack();
    void listSortsByKind();
    void listNeedsItsRoot_data();
    void listNeedsItsRoot();
    void streamReaderAgreesWithDom_data();
    void streamReaderAgreesWithDom();
    void listFromAnswerEnvelope();

    void orderedQuantities();
};

void TestDatensaetze::positionValues()
{
    // Hundredths as read: menge 250 is 2.5 pieces, preiseinheit 100 is 1.0, mwst -700 is -7.0, and
    // einzelgewicht 12345 is 123.45 g.
    const TavrinBestellung b(element("<bestellung id=\"1\"><position menge=\"250\""
                                     " preiseinheit=\"100\" einzelpreis_netto=\"1999\""
                                     " einzelpreis_brutto=\"24\" mwst=\"-700\" typ=\"0\""
                                     " artikelid=\"5\" einzelgewicht=\"12345\"/></bestellung>"));
    QCOMPARE(b.anzahlPositionen(), 1);
    const TavrinDatensatz::Position &p = b.position(0);
    QCOMPARE(p.menge.value(), 2.5);
    QCOMPARE(p.menge.unit(), int(Menge::Stueck));
    QCOMPARE(p.preiseinheit.value(), 1.0);
    QCOMPARE(p.mwst.value(), -7.0);
    QCOMPARE(p.einzelgewicht.value(), 123.45);
    QCOMPARE(p.einzelgewicht.unit(), int(Menge::Gramm));
    QCOMPARE(b.nettopreisProStueck(0).toText(), QStringLiteral("19,99"));
    // The net total is 19.99 × 2.5 = 49.975, kept unrounded in value() and rounded to "49,98" in
    // toText(). The gross total is 0.24 × 2.5 = 0.60.
    QCOMPARE(b.nettoGesamt(0).value(), 49.975);
    QCOMPARE(b.nettoGesamt(0).toText(), QStringLiteral("49,98"));
    QCOMPARE(b.bruttoGesamt(0).toText(), QStringLiteral("0,60"));
}

void TestDatensaetze::perItemPrices_data()
{
    QTest::addColumn<QString>("preiseinheit");
    QTest::addColumn<QString>("listenpreisProStueck");
    QTest::addColumn<QString>("nettoGesamt");

    // listenpreis 5000, einzelpreis_netto 4000, menge 300
    QTest::addRow("price unit 10") << "1000"
                                   << "5,00"
                                   << "12,00";
    QTest::addRow("price unit 100") << "10000"
                                    << "0,50"
                                    << "1,20";
    QTest::addRow("price unit 1") << "100"
                                  << "50,00"
                                  << "120,00";
    // A price unit of zero does not divide, so the price stays per price unit: 40.00 × 3 = 120.00.
    QTest::addRow("price unit 0 keeps the price per price unit") << "0"
                                                                 << "50,00"
                                                                 << "120,00";
    QTest::addRow("missing price unit is 0 as well") << ""
                                                     << "50,00"
                                                     << "120,00";
    // "0.1" in hundredths is 0.001, which counts as zero and gives the same result as a price unit
    // of 0.
    QTest::addRow("0.001 is zero in hundredths") << "0.1"
                                                 << "50,00"
                                                 << "120,00";
}

void TestDatensaetze::perItemPrices()
{
    QFETCH(QString, preiseinheit);
    QFETCH(QString, listenpreisProStueck);
    QFETCH(QString, nettoGesamt);

    const TavrinAngebot a(element(QStringLiteral("<angebot><position listenpreis=\"5000\""
                                                 " einzelpreis_netto=\"4000\" menge=\"300\""
                                                 " preiseinheit=\"%1\"/></angebot>")
                                      .arg(preiseinheit)));
    QCOMPARE(a.listenpreisProStueck(0).toText(), listenpreisProStueck);
    QCOMPARE(a.nettoGesamt(0).toText(), nettoGesamt);
}

void TestDatensaetze::dateTimeForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");

    // Two text forms are read: ISO with seconds, and day.month.two-digit-year with hours and
    // minutes only.
    QTest::addRow("ISO form") << "2008-03-01 14:05:09"
                              << QDateTime(QDate(2008, 3, 1), QTime(14, 5, 9));
    QTest::addRow("short form has no seconds")
        << "01.03.08 14:05" << QDateTime(QDate(2008, 3, 1), QTime(14, 5, 0));
    // A two-digit year of 95 gives 1995, while 08 in the row above gives 2008.
    QTest::addRow("95 is 1995") << "01.03.95 08:00" << QDateTime(QDate(1995, 3, 1), QTime(8, 0));
    QTest::addRow("empty is null") << "" << QDateTime();
    // "0000-00-00 " is the form in which an empty date-time is written, so it must read back as
    // null rather than as an invalid value.
    QTest::addRow("the written empty date-time reads as null") << "0000-00-00 " << QDateTime();
}

void TestDatensaetze::dateTimeForms()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);

    QDomDocument document;
    // A capitalised tag is still accepted as a delivery note.
    QDomElement e = document.createElement(QStringLiteral("Lieferschein"));
    e.setAttribute(QStringLiteral("datumzeit"), text);
    e.setAttribute(QStringLiteral("in_bearbeitung_seit"), text);
    const TavrinLieferschein l(e);
    QCOMPARE(l.datumzeit(), expected);
    QCOMPARE(l.inBearbeitungSeit(), expected);
    QCOMPARE(l.datumzeit().isNull(), expected.isNull());
}

void TestDatensaetze::tagDecidesKind()
{
    // The tag is compared regardless of case. A tag of another kind, like a null element, leaves
    // id at -1 and kundennummer at -1.
    QCOMPARE(TavrinBestellung(element("<Bestellung id=\"7\"/>")).id(), 7);
    QCOMPARE(TavrinBestellung(element("<BESTELLUNG id=\"7\"/>")).id(), 7);
    QCOMPARE(TavrinBestellung(element("<angebot id=\"7\"/>")).id(), -1);
    QCOMPARE(TavrinBestellung(element("<angebot id=\"7\"/>")).kundennummer(), -1);
    QCOMPARE(TavrinBestellung(QDomElement()).id(), -1);
    QCOMPARE(TavrinRechnung(element("<rechnung id=\"3\"/>")).id(), 3);
    // The kind numbers shown here are Angebot 0, Lieferschein 2 and Rechnung 3; elsewhere in this
    // file Bestellung is 1.
    QCOMPARE(TavrinRechnung(element("<rechnung id=\"3\"/>")).datensatztyp(), 3);
    QCOMPARE(TavrinAngebot().datensatztyp(), 0);
    QCOMPARE(TavrinLieferschein().datensatztyp(), 2);
}

void TestDatensaetze::readsPositionsAnywhereBelow()
{
    // Positions are found at any depth, in document order, so the nested B comes between A and C.
    // The position tag is matched by case, so "POSITION" is skipped.
    const TavrinLieferschein l(element("<lieferschein id=\"3\">"
                                       "<position artikelnummer=\"A\"/>"
                                       "<gruppe><position artikelnummer=\"B\"/>"
                                       "<POSITION artikelnummer=\"nicht\"/></gruppe>"
                                       "<position artikelnummer=\"C\"/>"
                                       "</lieferschein>"));
    QStringList nummern;
    for (const TavrinDatensatz::Position &p : l.positionen())
        nummern.append(p.artikelnummer);
    QCOMPARE(nummern, QStringList({"A", "B", "C"}));
}

void TestDatensaetze::missingAttributes()
{
    // Attributes that are missing read as 0 or as empty, and a bare position still counts as one
    // line.
    const TavrinAngebot a(element("<angebot><position/></angebot>"));
    QCOMPARE(a.id(), 0);
    QCOMPARE(a.kundennummer(), 0);
    QVERIFY(a.belegnummer().isEmpty());
    QVERIFY(a.datumzeit().isNull());
    QVERIFY(a.endpreisBrutto().isZero());
    QCOMPARE(a.anzahlPositionen(), 1);
    QCOMPARE(a.position(0).typ, 0);
    QVERIFY(a.position(0).menge.isZero());
    QVERIFY(a.nettoGesamt(0).isZero());

    TavrinAngebot leer(a);
    // clear() does not reset to the values read above: it sets id and kundennummer to -1 and
    // removes every position.
    leer.clear();
    QCOMPARE(leer.id(), -1);
    QCOMPARE(leer.kundennummer(), -1);
    QCOMPARE(leer.anzahlPositionen(), 0);
}

void TestDatensaetze::copyBetweenKinds()
{
    const TavrinBestellung original = beispiel();
    // Building another kind from a record keeps id and positions but changes the kind.
    const TavrinAngebot angebot(original);
    QCOMPARE(angebot.datensatztyp(), int(TavrinDatensatz::Angebot));
    QCOMPARE(angebot.id(), 42);
    QCOMPARE(angebot.anzahlPositionen(), 2);
    QCOMPARE(angebot.position(0).artikelnummer, QStringLiteral("BP 1234"));

    // Changing the copy must leave the offer untouched, so the copy shares no positions with it.
    TavrinBestellung copy = TavrinBestellung(angebot);
    copy.setId(43);
    copy.addPosition(TavrinDatensatz::Position());
    QCOMPARE(angebot.id(), 42);
    QCOMPARE(angebot.anzahlPositionen(), 2);
    QCOMPARE(copy.datensatztyp(), int(TavrinDatensatz::Bestellung));
}

void TestDatensaetze::writtenForm()
{
    QDomDocument document;
    const QDomElement e = beispiel().toDomElement(document);
    QCOMPARE(e.tagName(), QStringLiteral("bestellung"));
    QCOMPARE(attributeNames(e),
             sorted({"id", "belegnummer", "bestellnummer", "bestellername", "bemerkung",
                     "kundennummer", "datumzeit", "in_bearbeitung_seit", "mitarbeiter",
                     "endpreis_netto", "endpreis_brutto", "druckausgabe"}));
    // Dates are written as "yyyy-MM-dd HH:mm:ss". A date that was never set is written as
    // "0000-00-00 ". Prices are written in hundredths: 123.45 gives "12345".
    QCOMPARE(e.attribute("datumzeit"), QStringLiteral("2024-03-01 14:05:09"));
    QCOMPARE(e.attribute("in_bearbeitung_seit"), QStringLiteral("0000-00-00 "));
    QCOMPARE(e.attribute("endpreis_netto"), QStringLiteral("12345"));

    const QDomElement p = e.firstChildElement();
    QCOMPARE(p.tagName(), QStringLiteral("position"));
    // The written position has no einzelgewicht attribute, so the unit weight is not part of this
    // form.
    QCOMPARE(attributeNames(p),
             sorted({"artikelid", "artikelnummer", "herstellernummer", "beschreibung", "hersteller",
                     "menge", "preiseinheit", "listenpreis", "einzelpreis_netto", "mwst",
                     "einzelpreis_brutto", "typ"}));
    QCOMPARE(p.attribute("listenpreis"), QStringLiteral("8990"));
    // The second position is the text line of beispiel(), written with typ "3".
    QCOMPARE(p.nextSiblingElement().attribute("typ"), QStringLiteral("3"));
}

void TestDatensaetze::roundTrip()
{
    TavrinBestellung original = beispiel();
    original.setInBearbeitungSeit(QDateTime(QDate(2024, 3, 2), QTime(8, 0)));
    original.setDruckausgabe(QStringLiteral("0A1B"));

    QDomDocument document;
    const QDomElement written = original.toDomElement(document);
    document.appendChild(written);
    // Written, turned into indented text, parsed and written again, the record must give exactly
    // the same text.
    const TavrinBestellung read(parse(document.toString(1)).documentElement());

    QDomDocument again;
    const QDomElement rewritten = read.toDomElement(again);
    again.appendChild(rewritten);
    QCOMPARE(again.toString(1), document.toString(1));
    QCOMPARE(read.bemerkung(), original.bemerkung());
    QCOMPARE(read.datumzeit(), original.datumzeit());

    // A record without a processing date stays without one.
    const TavrinBestellung plain = beispiel();
    QDomDocument third;
    third.appendChild(plain.toDomElement(third));
    QVERIFY(
        TavrinBestellung(parse(third.toString()).documentElement()).inBearbeitungSeit().isNull());
}

void TestDatensaetze::weight()
{
    // Type 3 lines add no weight, even with a quantity, and the total is still given in grams.
    const TavrinAngebot textOnly(element("<angebot><position typ=\"3\" beschreibung=\"a\"/>"
                                         "<position typ=\"3\" menge=\"100\"/></angebot>"));
    QCOMPARE(textOnly.gesamtgewicht().toHundredths(), QStringLiteral("0"));
    QCOMPARE(textOnly.gesamtgewicht().unit(), int(Menge::Gramm));

    // Quantity -300 is -3 pieces and weight 25000 is 250 g, yet the total is 750 g, not -750 g.
    // Each 0.33 × 0.01 g line is too small to reach a hundredth.
    const TavrinAngebot mixed(element("<angebot>"
                                      "<position menge=\"-300\" einzelgewicht=\"25000\"/>"
                                      "<position menge=\"33\" einzelgewicht=\"1\"/>"
                                      "<position menge=\"33\" einzelgewicht=\"1\"/>"
                                      "</angebot>"));
    // 750 g, then 0.0033 g rounded away twice.
    QCOMPARE(mixed.gesamtgewicht().toHundredths(), QStringLiteral("75000"));
}

void TestDatensaetze::requestDocument_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("druck");
    QTest::addColumn<bool>("positionen");
    QTest::addColumn<QStringList>("attributes");

    // An id of -1 or 0 writes no id attribute. Print output 0 writes no druckausgabe, 1 writes
    // "pdf" and 2 writes "qt". The positions flag is written as T or F.
    QTest::addRow("all orders with positions")
        << 1 << -1 << 0 << true << QStringList({"auftragstyp=bestellung", "positionen=T"});
    QTest::addRow("one offer as PDF")
        << 0 << 42 << 1 << false
        << QStringList({"id=42", "auftragstyp=angebot", "druckausgabe=pdf", "positionen=F"});
    QTest::addRow("delivery note as pages")
        << 2 << 9 << 2 << false
        << QStringList({"id=9", "auftragstyp=lieferschein", "druckausgabe=qt", "positionen=F"});
    // Print output 3 has no text, so the attribute is left out.
    QTest::addRow("unknown print output is left out")
        << 3 << 0 << 3 << true << QStringList({"auftragstyp=rechnung", "positionen=T"});
}

void TestDatensaetze::requestDocument()
{
    QFETCH(int, typ);
    QFETCH(int, id);
    QFETCH(int, druck);
    QFETCH(bool, positionen);
    QFETCH(QStringList, attributes);

    AuftragsAnfragen anfragen;
    anfragen.add(typ, id, druck, positionen);
    const QDomDocument document = anfragen.toDocument();
    QVERIFY(document.toString().startsWith(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"));
    QCOMPARE(document.documentElement().tagName(), QStringLiteral("auftragsanfragen"));
    const QDomElement e = document.documentElement().firstChildElement();
    QCOMPARE(e.tagName(), QStringLiteral("auftragsanfrage"));
    QStringList written;
    // Each attribute is compared as name=value, both lists sorted, so attribute order cannot
    // matter.
    for (const QString &name : attributeNames(e))
        written.append(name + '=' + e.attribute(name));
    QCOMPARE(written, sorted(attributes));
}

void TestDatensaetze::requestReadBack()
{
    AuftragsAnfragen anfragen;
    anfragen.add(TavrinDatensatz::Bestellung, -1, 0, true);
    anfragen.add(TavrinDatensatz::Lieferschein, 12, AuftragsAnfragen::Seitenbilder, false);
    // An entry of kind "gutschrift" is added before the closing tag. Reading must drop it and keep
    // only the two entries that were written.
    const QString text = anfragen.toDocument().toString().replace(
        "</auftragsanfragen>", "<auftragsanfrage auftragstyp=\"gutschrift\"/></auftragsanfragen>");
    const AuftragsAnfragen read = AuftragsAnfragen::fromDocument(parse(text));
    QCOMPARE(read.eintraege().size(), 2);
    QCOMPARE(read.eintraege().at(0).typ, 1);
    // The id -1 was not written, so it reads back as 0.
    QCOMPARE(read.eintraege().at(0).id, 0);
    QVERIFY(read.eintraege().at(0).positionen);
    QCOMPARE(read.eintraege().at(1).typ, 2);
    QCOMPARE(read.eintraege().at(1).id, 12);
    QCOMPARE(read.eintraege().at(1).druckausgabe, 2);
    QVERIFY(!read.eintraege().at(1).positionen);
}

void TestDatensaetze::listSortsByKind()
{
    // Records are found inside the nested gruppe, and positions stay with their own record: the
    // offer with id 7 gets none of the order's lines.
    const AuftragsListe liste(
        parse("<auftragsliste>"
              "<bestellung id=\"7\"><position artikelnummer=\"x\"/></bestellung>"
              "<angebot id=\"7\"/>"
              "<gruppe><bestellung id=\"8\"/><Lieferschein id=\"1\"/></gruppe>"
              "<rechnung id=\"2\"/><lieferschein id=\"3\"/>"
              "</auftragsliste>"));
    QCOMPARE(liste.bestellungen().size(), 2);
    QCOMPARE(liste.bestellungen().at(0).id(), 7);
    QCOMPARE(liste.bestellungen().at(0).anzahlPositionen(), 1);
    QCOMPARE(liste.bestellungen().at(1).id(), 8);
    QCOMPARE(liste.angebote().size(), 1);
    QCOMPARE(liste.angebote().at(0).id(), 7);
    QCOMPARE(liste.angebote().at(0).anzahlPositionen(), 0);
    // Only the lower-case lieferschein counts. The capitalised Lieferschein inside gruppe is not
    // taken into the list.
    QCOMPARE(liste.lieferscheine().size(), 1);
    QCOMPARE(liste.lieferscheine().at(0).id(), 3);
    QCOMPARE(liste.rechnungen().size(), 1);
}

void TestDatensaetze::listNeedsItsRoot_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bestellungen");

    // The root name is compared regardless of case. Another root, an empty text, or a record used
    // as the root gives no records.
    QTest::addRow("root in capitals")
        << "<AuftragsListe><bestellung id=\"1\"/></AuftragsListe>" << 1;
    QTest::addRow("other root") << "<config><bestellung id=\"1\"/></config>" << 0;
    QTest::addRow("empty") << "" << 0;
    QTest::addRow("the root itself is no record") << "<bestellung id=\"1\"/>" << 0;
}

void TestDatensaetze::listNeedsItsRoot()
{
    QFETCH(QString, text);
    QFETCH(int, bestellungen);
    const AuftragsListe liste(parse(text));
    QCOMPARE(liste.bestellungen().size(), bestellungen);
    QVERIFY(liste.angebote().isEmpty());
}

void TestDatensaetze::streamReaderAgreesWithDom_data()
{
    QTest::addColumn<QString>("text");

    // The first row is built by writing beispiel() both as an order and, converted, as an offer.
    QDomDocument written;
    QDomElement root = written.createElement(QStringLiteral("auftragsliste"));
    written.appendChild(root);
    root.appendChild(beispiel().toDomElement(written));
    root.appendChild(TavrinAngebot(beispiel()).toDomElement(written));
    QTest::addRow("written records") << written.toString(1);
    // Covers records nested in a record, a position outside any record, a comment, and an
    // unparseable quantity.
    QTest::addRow("nested records share positions")
        << "<?xml version=\"1.0\"?><auftragsliste><angebot id=\"1\" datumzeit=\"01.03.95 08:00\">"
           "<position artikelnummer=\"A\" einzelgewicht=\"250\"/>"
           "<bestellung id=\"2\"><position artikelnummer=\"B\"/><gruppe><position "
           "artikelnummer=\"C\"/></gruppe></bestellung>"
           "<position artikelnummer=\"D\" menge=\"x\"/></angebot>"
           "<position artikelnummer=\"ohne Beleg\"/>"
           "<Rechnung id=\"3\"/><rechnung id=\"4\" in_bearbeitung_seit=\"0000-00-00 \"/>"
           "<!-- Kommentar --><lieferschein/></auftragsliste>";
    QTest::addRow("root in capitals") << "<AUFTRAGSLISTE><bestellung id=\"5\"/></AUFTRAGSLISTE>";
    QTest::addRow("other root") << "<liste><bestellung id=\"5\"/></liste>";
    QTest::addRow("record as root") << "<bestellung id=\"5\"/>";
    QTest::addRow("not well-formed after a record")
        << "<auftragsliste><bestellung id=\"5\"/><angebot></auftragsliste>";
    QTest::addRow("content after the root")
        << "<auftragsliste><bestellung id=\"5\"/></auftragsliste><x/>";
    QTest::addRow("prefixed names") << "<a:auftragsliste><a:bestellung id=\"5\"/>"
                                       "<bestellung a:id=\"6\"/></a:auftragsliste>";
    QTest::addRow("empty") << "";
    QTest::addRow("document type after the root started")
        << "<auftragsliste><bestellung id=\"5\"/><!DOCTYPE x></auftragsliste>";
    QTest::addRow("document type before the root")
        << "<!DOCTYPE auftragsliste><auftragsliste><bestellung id=\"5\"/></auftragsliste>";
    // The row exceeds the nesting depth that the readers accept, so both must refuse it in the
    // same way.
    QTest::addRow("nesting beyond the limit") << "<auftragsliste><bestellung id=\"5\">" +
                                                     QString(QStringLiteral("<x>")).repeated(70) +
                                                     "</bestellung></auftragsliste>";
}

void TestDatensaetze::streamReaderAgreesWithDom()
{
    QFETCH(QString, text);
    // As the envelope gives it: nothing for text that is not well-formed or is refused.
    const QDomDocument document = SafeXmlReader::document(text);
    // alles() also holds the unit weights, so equality covers einzelgewicht, which the written
    // element does not carry.
    QCOMPARE(alles(AuftragsListe::fromXmlText(text)), alles(AuftragsListe(document)));
}

void TestDatensaetze::listFromAnswerEnvelope()
{
    AuftragsAnfragen nichtDieListe;
    nichtDieListe.add(1, 1, 0, true);
    QDomDocument liste = parse("<auftragsliste><bestellung id=\"9\"><position menge=\"300\"/>"
                               "</bestellung><angebot id=\"4\"/></auftragsliste>");
    // For a list, a document of another root, and an empty document, the list read from the
    // message must equal the list read from its content.
    for (const QDomDocument &content : {liste, nichtDieListe.toDocument(), QDomDocument()}) {
        TavrinMessage antwort(TavrinMessage::Response);
        antwort.setContent(content);
        const TavrinMessage gelesen = TavrinMessage::fromBytes(antwort.toBytes());
        QCOMPARE(alles(AuftragsListe(gelesen)), alles(AuftragsListe(gelesen.content())));
    }
    TavrinMessage antwort(TavrinMessage::Response);
    antwort.setContent(liste);
    const AuftragsListe gelesen(TavrinMessage::fromBytes(antwort.toBytes()));
    QCOMPARE(gelesen.bestellungen().size(), 1);
    // The quantity 300 must come back as 3.0 after travelling as message bytes.
    QCOMPARE(gelesen.bestellungen().first().position(0).menge.value(), 3.0);
    QCOMPARE(gelesen.angebote().first().id(), 4);
    // These bytes carry the list only as an escaped attribute value, and reading them must yield
    // no orders.
    QVERIFY(AuftragsListe(TavrinMessage::fromBytes("<tavrin><inhalt value=\"&lt;auftragsliste/>\"/>"
                                                   "</tavrin>"))
                .bestellungen()
                .isEmpty());
}

void TestDatensaetze::orderedQuantities()
{
    // Both calls must return the same object. It keeps its totals between tests, so it is emptied
    // first.
    BestellteMengen &mengen = BestellteMengen::instance();
    QCOMPARE(&mengen, &BestellteMengen::instance());
    mengen.leeren();

    // Only the two typ 0 lines for article 5 count: 200 + 300 gives "500". The type 3 and type 1
    // lines and the line with id -4 add nothing.
    const TavrinBestellung b(element("<bestellung>"
                                     "<position typ=\"0\" artikelid=\"5\" menge=\"200\"/>"
                                     "<position typ=\"0\" artikelid=\"5\" menge=\"300\"/>"
                                     "<position typ=\"3\" artikelid=\"5\" menge=\"900\"/>"
                                     "<position typ=\"1\" artikelid=\"6\" menge=\"900\"/>"
                                     "<position typ=\"0\" artikelid=\"-4\" menge=\"900\"/>"
                                     "</bestellung>"));
    mengen.hinzufuegen(b);
    QCOMPARE(mengen.menge(5).toHundredths(), QStringLiteral("500"));
    QVERIFY(mengen.menge(6).isZero());
    QVERIFY(mengen.menge(-4).isZero());
    // Adding the same order again adds its lines again: 5 + 5 gives 10.0.
    mengen.hinzufuegen(b);
    QCOMPARE(mengen.menge(5).value(), 10.0);
    // Emptying it at the end leaves no totals behind for later use of the instance.
    mengen.leeren();
    QVERIFY(mengen.menge(5).isZero());
}

QTEST_GUILESS_MAIN(TestDatensaetze)
#include "tst_datensaetze.moc"
