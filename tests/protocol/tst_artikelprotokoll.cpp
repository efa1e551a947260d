/*
 * Checks the article protocol with Qt Test: reading TavrinArtikel from a DOM or straight from
 * text, its defaults, price tiers and child lists, walking an answer of many article entries,
 * carrying such an answer through a TavrinMessage envelope, mapping search types to texts, and
 * building and reading ArtikelAnfragen requests. Articles are compared through form(), their
 * indented serialisation. answer() builds answer texts whose entries hold escaped article
 * documents in a content attribute. Several tests read the same input two ways, through
 * SafeXmlReader into a DOM and through a text reader, and require identical results.
 */
#include "ArtikelAnfragen.h"
#include "SafeXmlReader.h"
#include "Suchtyp.h"
#include "TavrinArtikel.h"
#include "TavrinMessage.h"
#include "TestHelpers.h"

#include <QDomElement>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// The serialised form of an article: two articles are equal when their forms are.
QString form(const TavrinArtikel &artikel)
{
    return artikel.toDocument().toString(1);
}

// An answer whose entries carry the given article documents; separators[i] stands between
// entry i and entry i + 1.
QString answer(const QStringList &articles, const QStringList &separators = {})
{
    QDomDocument document;
    QStringList entries;
    for (const QString &article : articles) {
        // Each article text becomes an attribute value of an element in its own document, so the
        // DOM writer escapes its markup, much as the hand-written entries in answerWalk_data show
        // with &lt; and &quot;.
        QDomDocument holder;
        QDomElement entry = holder.createElement(QStringLiteral("artikelanfrage"));
        entry.setAttribute(QStringLiteral("content"), article);
        holder.appendChild(entry);
        // An indent of -1 writes the entry without added line ends or indentation, and trimmed
        // removes any whitespace left around it, so entries touch each other unless a separator is
        // passed.
        entries.append(holder.toString(-1).trimmed());
    }
    QString text = QStringLiteral("<artikelanfragen>");
    for (qsizetype i = 0; i < entries.size(); ++i) {
        text += entries.at(i);
        // Missing separators count as empty: with three articles and the single separator "<!-- x
        // -->", the comment stands only between the first and second entry. A separator at an
        // index of the last entry or beyond would follow the last entry, right before the closing
        // tag.
        if (i < separators.size())
            text += separators.at(i);
    }
    return text + QStringLiteral("</artikelanfragen>");
}

} // namespace

// Each private slot is a test run by QTest; a slot ending in _data fills the rows for the slot of
// the same name, which reads them with QFETCH.
class TestArtikelProtokoll : public QObject
{
    Q_OBJECT

private slots:
    void defaultsOfMissingAttributes();
    void presentButUnreadableAttributes();
    void tiersStayOrderedAndReplace();
    void tierPrices_data();
    void tierPrices();
    void kalkuliert_data();
    void kalkuliert();
    void children();
    void answerWalk_data();
    void answerWalk();
    void streamReaderAgreesWithDom_data();
    void streamReaderAgreesWithDom();
    void articleRoundTrip();
    void answerThroughTheEnvelope_data();
    void answerThroughTheEnvelope();

    void twentyThousandArticlesStillRead();
    void suchtypTexts_data();
    void suchtypTexts();
    void searchesKeyedById();
    void requestDocument();
    void requestReadBack();
    void requestTextAsTheDomWriterWritesIt_data();
    void requestTextAsTheDomWriterWritesIt();
};

void TestArtikelProtokoll::defaultsOfMissingAttributes()
{
    // A default-constructed article and one read from an element with neither attributes nor
    // children must agree on every default listed here.
    for (const TavrinArtikel &a :
         {TavrinArtikel(), TavrinArtikel::fromDocument(parse("<Artikel/>"))}) {
        QCOMPARE(a.anfrageid(), -1);
        QCOMPARE(a.id(), -1);
        QCOMPARE(a.bildid(), -1);
        QCOMPARE(a.einspeiserid(), 0);
        // Amounts are checked as hundredths: 1900 is 19.00 percent tax and 100 is one unit,
        // matching the attribute form read in presentButUnreadableAttributes, where "250" reads as
        // 2.5.
        QCOMPARE(a.mwst().toHundredths(), QStringLiteral("1900"));
        QCOMPARE(a.preiseinheit().toHundredths(), QStringLiteral("100"));
        QCOMPARE(a.preiseinheit().unit(), int(Menge::Stueck));
        QCOMPARE(a.verkaufseinheit().toHundredths(), QStringLiteral("100"));
        QCOMPARE(a.einzelgewicht().unit(), int(Menge::Gramm));
        QVERIFY(a.einzelgewicht().isZero());
        QVERIFY(a.listenpreis().isZero());
        QVERIFY(!a.kalkuliert());
        QVERIFY(!a.hasonlinelieferant());
        QVERIFY(a.datumvon().isNull());
        QVERIFY(a.staffel().isEmpty());
        QVERIFY(a.zusatzartikel().isEmpty());
        QVERIFY(a.zusatzbilder().isEmpty());
    }

    // Any other root gives the default article, whose anfrageid matches no search.
    const TavrinArtikel other =
        TavrinArtikel::fromDocument(parse("<ware anfrageid=\"3\" id=\"9\"/>"));
    QCOMPARE(other.anfrageid(), -1);
    QCOMPARE(other.id(), -1);
    // A null document also gives the default article.
    QCOMPARE(TavrinArtikel::fromDocument(QDomDocument()).anfrageid(), -1);
}

void TestArtikelProtokoll::presentButUnreadableAttributes()
{
    // Every numeric attribute here holds hundredths, so "1250" reads as 12.5, "-300" as -3.0 and
    // "12345" as 123.45 grams; the unreadable ones show what a present attribute that fails to
    // parse becomes.
    const TavrinArtikel a = TavrinArtikel::fromDocument(
        parse("<artikel anfrageid=\"x\" mwst=\"\" preiseinheit=\"abc\" verkaufseinheit=\"250\""
              " listenpreis=\"1250\" bestand=\"-300\" einzelgewicht=\"12345\""
              " hasonlinelieferant=\"t\" altteiltausch=\"T\" datumvon=\"2009-02-28\""
              " datumbis=\"1.2.2005\" artikelnummer=\" 4711 \"/>"));
    // Unlike a missing attribute, which leaves the default -1, a present but unreadable "x" reads
    // as 0; the same holds for the empty mwst and for preiseinheit "abc".
    QCOMPARE(a.anfrageid(), 0);
    QVERIFY(a.mwst().toHundredths() == QStringLiteral("0"));
    QVERIFY(a.preiseinheit().isZero());
    QCOMPARE(a.verkaufseinheit().value(), 2.5);
    QCOMPARE(a.listenpreis().value(), 12.5);
    QCOMPARE(a.bestand().value(), -3.0);
    QCOMPARE(a.einzelgewicht().value(), 123.45);
    QCOMPARE(a.einzelgewicht().unit(), int(Menge::Gramm));
    QVERIFY2(!a.hasonlinelieferant(), "a flag is set only by exactly \"T\"");
    QVERIFY(a.altteiltausch());
    // Only the year-month-day form is read as a date; "1.2.2005" leaves datumbis null.
    QCOMPARE(a.datumvon(), QDate(2009, 2, 28));
    QVERIFY(a.datumbis().isNull());
    // Text attributes are kept as written, blanks around the number included.
    QCOMPARE(a.artikelnummer(), QStringLiteral(" 4711 "));

    // A negative tax of "-700" is kept as -7.0, not rejected or replaced by the default.
    const TavrinArtikel negative = TavrinArtikel::fromDocument(parse("<artikel mwst=\"-700\"/>"));
    QCOMPARE(negative.mwst().value(), -7.0);
}

void TestArtikelProtokoll::tiersStayOrderedAndReplace()
{
    // Tiers are kept sorted by quantity; only a tier appended at the end sets kalkuliert, while
    // inserting before another or replacing one leaves the flag as it is.
    TavrinArtikel a;
    a.addStaffel(Menge(10, Menge::Stueck), Preis(4.0), Preis(4.76));
    QVERIFY2(a.kalkuliert(), "the first tier is appended and marks the article");
    // Clearing the flag lets the next step show whether an insertion sets it again.
    a.setKalkuliert(false);
    a.addStaffel(Menge(1, Menge::Stueck), Preis(5.0), Preis(5.95));
    QVERIFY2(!a.kalkuliert(), "a tier inserted before another does not mark the article");
    QCOMPARE(a.staffel().size(), 2);
    QCOMPARE(a.staffel().at(0).menge.value(), 1.0);
    QCOMPARE(a.staffel().at(1).menge.value(), 10.0);

    // 10.001 pieces are 1000.1 hundredths, rounded to 1000, the same as the existing 10-piece
    // tier, so that tier's prices are replaced and the count stays at two.
    a.addStaffel(Menge(10.001, Menge::Stueck), Preis(3.5), Preis(4.17));
    QCOMPARE(a.staffel().size(), 2);
    QCOMPARE(a.staffel().at(1).netto.value(), 3.5);
    QCOMPARE(a.staffel().at(1).brutto.value(), 4.17);
    QVERIFY(!a.kalkuliert());

    // 5 pieces fall between 1 and 10 and go to index 1; 50 is larger than every tier, is appended
    // last and sets kalkuliert again.
    a.addStaffel(Menge(5, Menge::Stueck), Preis(4.5), Preis(5.36));
    QCOMPARE(a.staffel().at(1).menge.value(), 5.0);
    a.addStaffel(Menge(50, Menge::Stueck), Preis(3.0), Preis(3.57));
    QCOMPARE(a.staffel().size(), 4);
    QCOMPARE(a.staffel().last().menge.value(), 50.0);
    QVERIFY(a.kalkuliert());
}

void TestArtikelProtokoll::tierPrices_data()
{
    // Each row gives a quantity in pieces and the net and gross price expected for it, as
    // hundredths.
    QTest::addColumn<double>("menge");
    QTest::addColumn<QString>("netto");
    QTest::addColumn<QString>("brutto");

    // With tiers starting at 1 and 10 pieces, a quantity takes the highest tier it reaches, 25
    // still the last one, and below the first tier the price is zero.
    QTest::addRow("9.99 is below the second tier") << 9.99 << "500"
                                                   << "595";
    QTest::addRow("exactly the second tier") << 10.0 << "400"
                                             << "476";
    QTest::addRow("above the last tier") << 25.0 << "400"
                                         << "476";
    QTest::addRow("below the first tier") << 0.5 << "0"
                                          << "0";
    // 9.999 pieces are 999.9 hundredths, rounded to 1000, so the 10-piece tier already applies.
    QTest::addRow("9.999 counts as 10 in hundredths") << 9.999 << "400"
                                                      << "476";
}

void TestArtikelProtokoll::tierPrices()
{
    QFETCH(double, menge);
    QFETCH(QString, netto);
    QFETCH(QString, brutto);

    // menge="100" and "1000" are hundredths, so the tiers begin at 1 and at 10 pieces.
    const TavrinArtikel a = TavrinArtikel::fromDocument(
        parse("<artikel><staffel menge=\"100\" nettopreis=\"500\" bruttopreis=\"595\"/>"
              "<staffel menge=\"1000\" nettopreis=\"400\" bruttopreis=\"476\"/></artikel>"));
    QCOMPARE(a.nettoPreis(Menge(menge, Menge::Stueck)).toHundredths(), netto);
    QCOMPARE(a.bruttoPreis(Menge(menge, Menge::Stueck)).toHundredths(), brutto);
    // The price stays valid even below the first tier, where it is zero.
    QVERIFY(a.nettoPreis(Menge(menge, Menge::Stueck)).isValid());
}

void TestArtikelProtokoll::kalkuliert_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<bool>("kalkuliert");

    // A tier with a quantity above zero marks the article whatever the kalkuliert attribute says,
    // as the "F" row shows, where a child named Staffel also counts despite its case; tiers of
    // quantity zero or unreadable do not.
    QTest::addRow("one tier of quantity 1")
        << "<artikel><staffel menge=\"100\"/></artikel>" << true;
    QTest::addRow("only a tier of quantity 0")
        << "<artikel><staffel menge=\"0\" nettopreis=\"500\"/></artikel>" << false;
    QTest::addRow("tiers of quantity zero or unreadable")
        << "<artikel><STAFFEL menge=\"0\"/><staffel menge=\"x\"/></artikel>" << false;
    // Without any tier, only kalkuliert="T" marks the article.
    QTest::addRow("the attribute alone") << "<artikel kalkuliert=\"T\"/>" << true;
    QTest::addRow("F and a tier") << "<artikel kalkuliert=\"F\"><Staffel menge=\"100\"/></artikel>"
                                  << true;
    QTest::addRow("nothing") << "<artikel/>" << false;
}

void TestArtikelProtokoll::kalkuliert()
{
    QFETCH(QString, document);
    QFETCH(bool, kalkuliert);
    QCOMPARE(TavrinArtikel::fromDocument(parse(document)).kalkuliert(), kalkuliert);
}

void TestArtikelProtokoll::children()
{
    const TavrinArtikel a =
        TavrinArtikel::fromDocument(parse("<artikel>"
                                          "<zusatzartikel id=\"17\"/>"
                                          "<zusatzartikel id=\"0\" menge=\"300\"/>"
                                          "<zusatzartikel menge=\"300\"/>"
                                          "<ZusatzArtikel id=\"18\" menge=\"250\"/>"
                                          "<zusatzartikel id=\"19\" menge=\"\"/>"
                                          "<!-- a comment between children is no end here -->"
                                          "<zusatzbild id=\"4\"/><zusatzbild/>"
                                          "<unbekannt id=\"5\"><staffel menge=\"100\"/></unbekannt>"
                                          "</artikel>"));
    // Of the five zusatzartikel children only ids 17, 18 and 19 stay: id 0 and a missing id are
    // dropped, ZusatzArtikel counts despite its case, and the comment between them does not stop
    // the reading.
    QCOMPARE(a.zusatzartikel().size(), 3);
    QCOMPARE(a.zusatzartikel().at(0).id, 17);
    // Without a menge attribute a zusatzartikel means one piece, 100 hundredths.
    QCOMPARE(a.zusatzartikel().at(0).menge.toHundredths(), QStringLiteral("100"));
    QCOMPARE(a.zusatzartikel().at(1).id, 18);
    QCOMPARE(a.zusatzartikel().at(1).menge.value(), 2.5);
    QVERIFY2(a.zusatzartikel().at(2).menge.isZero(), "a present but empty quantity reads as 0");
    // Unlike a zusatzartikel, a zusatzbild without id is kept, as 0.
    QCOMPARE(a.zusatzbilder(), QList<int>({4, 0}));
    QVERIFY2(a.staffel().isEmpty(), "only direct children of the article count");
}

void TestArtikelProtokoll::answerWalk_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QList<int>>("anfrageids");

    // Each article carries only its anfrageid, so the walk is checked by the order and number of
    // ids it yields.
    const QString a1 = "<artikel anfrageid=\"1\"/>";
    const QString a2 = "<artikel anfrageid=\"2\"/>";
    const QString a3 = "<artikel anfrageid=\"3\"/>";
    QTest::addRow("three entries in answer order") << answer({a3, a1, a2}) << QList<int>{3, 1, 2};
    QTest::addRow("indentation between entries")
        << answer({a1, a2, a3}, {"\n  ", "\n  "}) << QList<int>{1, 2, 3};
    // Only whitespace may stand between entries: a comment, other text, a CDATA section even of
    // blanks, or a processing instruction ends the walk, and the entries after it are dropped
    // without error.
    QTest::addRow("a comment ends the reading")
        << answer({a1, a2, a3}, {"<!-- x -->"}) << QList<int>{1};
    QTest::addRow("text between entries ends the reading")
        << answer({a1, a2, a3}, {"", "text"}) << QList<int>{1, 2};
    // An entry whose content does not parse is left out, while one that parses with another root
    // stays in the list as a default article with anfrageid -1.
    QTest::addRow("content that is no XML is skipped")
        << answer({a1, "<artikel anfrageid=\"2\">", a3}) << QList<int>{1, 3};
    // Renaming the attribute leaves the single entry without content, so nothing is read.
    QTest::addRow("missing content is skipped")
        << answer({a1}).replace("content=", "inhalt=") << QList<int>{};
    QTest::addRow("another root belongs to no search")
        << answer({"<ware anfrageid=\"2\"/>", a3}) << QList<int>{-1, 3};
    // The replacement renames the opening tags only; the entries are still read, since their
    // element names are not checked.
    QTest::addRow("entry names are not examined")
        << answer({a1, a2}).replace("artikelanfrage ", "x ") << QList<int>{1, 2};
    QTest::addRow("blank CDATA section between entries ends the reading")
        << answer({a1, a2}, {"<![CDATA[ ]]>"}) << QList<int>{1};
    QTest::addRow("processing instruction between entries ends the reading")
        << answer({a1, a2}, {"<?x y?>"}) << QList<int>{1};
    QTest::addRow("elements inside an entry are not examined")
        << "<artikelanfragen><artikelanfrage content=\"&lt;artikel anfrageid=&quot;1&quot;/&gt;\">"
           "<artikelanfrage content=\"&lt;artikel anfrageid=&quot;9&quot;/&gt;\"/>"
           "</artikelanfrage></artikelanfragen>"
        << QList<int>{1};
    // Cutting off the last three characters leaves the closing tag unfinished, so the whole answer
    // fails to parse and not even its complete entries are returned.
    QTest::addRow("answer not well-formed after its entries")
        << answer({a1, a2}).chopped(3) << QList<int>{};
    QTest::addRow("empty answer") << QString() << QList<int>{};
    QTest::addRow("root without entries") << "<artikelanfragen/>" << QList<int>{};
}

void TestArtikelProtokoll::answerWalk()
{
    QFETCH(QString, answer);
    QFETCH(QList<int>, anfrageids);

    QList<int> read;
    // The DOM path: the answer is parsed through SafeXmlReader and its entries walked.
    for (const TavrinArtikel &a : artikelAusAntwort(SafeXmlReader::document(answer)))
        read.append(a.anfrageid());
    QCOMPARE(read, anfrageids);

    // Straight from the text, the same walk.
    QList<int> streamed;
    // artikelAusAntwortText must give the same ids row for row, the rows where reading stops early
    // or fails included.
    for (const TavrinArtikel &a : artikelAusAntwortText(answer))
        streamed.append(a.anfrageid());
    QCOMPARE(streamed, anfrageids);
}

void TestArtikelProtokoll::streamReaderAgreesWithDom_data()
{
    QTest::addColumn<QString>("text");

    QTest::addRow("full article")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<artikel anfrageid=\"4\" id=\"77\" mwst=\"700\" kalkuliert=\"F\""
           " beschreibung=\"Bremsbel&#228;ge &amp; Co &lt;VA&gt;\">"
           " <staffel menge=\"1000\" nettopreis=\"400\"/>"
           " <staffel menge=\"100\" nettopreis=\"500\" bruttopreis=\"595\"/>"
           " <zusatzartikel id=\"8\"/><zusatzbild id=\"3\"/>"
           "</artikel>";
    QTest::addRow("fields in another order, unknown ones between")
        << "<artikel bildid=\"9\" zzz=\"1\" datumbis=\"2026-01-02\" anfrageid=\"3\""
           " listenpreis=\"1250\" id=\"4\" bestand=\"-200\" text=\"\" einzelgewicht=\"1500\""
           " hasonlinelieferant=\"T\" artikelnummer=\" BP 7 \" pfand=\"x\"/>";
    QTest::addRow("upper-case root") << "<ARTIKEL id=\"5\"><STAFFEL menge=\"200\"/></ARTIKEL>";
    QTest::addRow("other root") << "<ware id=\"5\"><staffel menge=\"200\"/></ware>";
    QTest::addRow("nested children are ignored")
        << "<artikel><x><staffel menge=\"200\"/></x><zusatzbild id=\"1\"><zusatzbild id=\"2\"/>"
           "</zusatzbild></artikel>";
    QTest::addRow("prefixed names")
        << "<a:artikel id=\"5\" a:id=\"6\"><staffel menge=\"100\"/></a:artikel>";
    QTest::addRow("not well-formed") << "<artikel id=\"5\"><staffel></artikel>";
    QTest::addRow("content after the root") << "<artikel id=\"5\"/><artikel/>";
    QTest::addRow("text only") << "hallo";
    QTest::addRow("empty") << "";
    QTest::addRow("duplicate attribute") << "<artikel id=\"5\" id=\"6\"/>";
    QTest::addRow("document type after the root started")
        << "<artikel id=\"5\"><!DOCTYPE x></artikel>";
    QTest::addRow("document type with an entity")
        << "<!DOCTYPE artikel [<!ENTITY n \"BP 1\">]><artikel artikelnummer=\"&n;\"/>";
    // Seventy elements nested in the root; the test only asks both readers to accept or reject
    // this alike.
    QTest::addRow("nesting beyond the limit")
        << "<artikel id=\"5\">" + QString(QStringLiteral("<x>")).repeated(70) + "</artikel>";
}

void TestArtikelProtokoll::streamReaderAgreesWithDom()
{
    QFETCH(QString, text);

    // Both readers go through the safe reading path, as the answers of a shop server do.
    const QDomDocument document = SafeXmlReader::document(text);
    // Taking a null document as rejection, the text reader must fail on exactly the same inputs.
    const bool domOk = !document.isNull();
    TavrinArtikel streamed;
    // A marker that fromXmlText must leave in place whenever it reports failure, showing that a
    // failed read writes nothing into the target.
    streamed.setArtikelnummer(QStringLiteral("unangetastet"));
    const bool streamOk = TavrinArtikel::fromXmlText(text, &streamed);
    QCOMPARE(streamOk, domOk);
    // On success both results must serialise identically, so every field and child read by one
    // reader is read the same way by the other.
    if (domOk)
        QCOMPARE(form(streamed), form(TavrinArtikel::fromDocument(document)));
    else
        QCOMPARE(streamed.artikelnummer(), QStringLiteral("unangetastet"));
}

void TestArtikelProtokoll::articleRoundTrip()
{
    TavrinArtikel a;
    a.setAnfrageid(12);
    a.setId(4711);
    a.setEinspeiserid(161);
    a.setArtikelnummer(QStringLiteral("BP 1234"));
    a.setHerstellernummer(QStringLiteral("0 986 424 \"X\""));
    a.setHersteller(QStringLiteral("Norvik & Söhne"));
    a.setBeschreibung(QStringLiteral("Bremsbelagsatz <Vorderachse>"));
    a.setText(QStringLiteral("Zeile 1\nZeile 2"));
    a.setVerkaufstext(QStringLiteral("Mit Verschleißanzeiger"));
    a.setLagermeldung(QStringLiteral("Lieferung morgen"));
    a.setLieferantlagermeldung(QStringLiteral("ab Lager"));
    a.setHasonlinelieferant(true);
    a.setListenpreis(Preis(89.9));
    a.setPfand(Preis(7.5));
    a.setAltteiltausch(true);
    a.setMwst(Prozent(7));
    a.setPreiseinheit(Menge(100, Menge::Stueck));
    a.setVerkaufseinheit(Menge(2, Menge::Stueck));
    a.setBestand(Menge(-1, Menge::Stueck));
    a.setMindestbestand(Menge(4, Menge::Stueck));
    a.setErsatzbestand(Menge(12, Menge::Stueck));
    a.setEinzelgewicht(Menge(1250.5, Menge::Gramm));
    a.setDatumvon(QDate(2024, 1, 1));
    a.setDatumbis(QDate(2024, 12, 31));
    a.setBildid(9);
    a.addZusatzbild(10);
    a.addZusatzartikel(4712, Menge(2, Menge::Stueck));
    a.addStaffel(Menge(1, Menge::Stueck), Preis(60), Preis(71.4));
    a.addStaffel(Menge(10, Menge::Stueck), Preis(55), Preis(65.45));

    // The written text is the reference: reading it back by either path and writing again must
    // reproduce it character for character, quotes, ampersand, angle brackets and line end in the
    // texts included.
    const QString text = a.toDocument().toString(1);
    TavrinArtikel streamed;
    QVERIFY(TavrinArtikel::fromXmlText(text, &streamed));
    QCOMPARE(form(streamed), text);
    QCOMPARE(form(TavrinArtikel::fromDocument(parse(text))), text);
    QCOMPARE(streamed.text(), QStringLiteral("Zeile 1\nZeile 2"));
    QCOMPARE(streamed.hersteller(), QStringLiteral("Norvik & Söhne"));
    QCOMPARE(streamed.staffel().size(), 2);
}

void TestArtikelProtokoll::answerThroughTheEnvelope_data()
{
    QTest::addColumn<QString>("beschreibung");

    QTest::addRow("plain") << "Bremsbelagsatz";
    // The row holds a CDATA end marker and other markup characters that every writer on the way
    // must escape.
    QTest::addRow("markup characters") << "<a href=\"x\">B & B</a> ]]> ]> >";
    QTest::addRow("line ends and tabs") << "Zeile 1\nZeile 2\r\nSpalte\tSpalte";
    // Text that looks like entities must come back as these literal characters, not decoded.
    QTest::addRow("entities as text") << "&amp; &lt; &#xa; &quot;";
    // A character outside the basic plane is held in a QString as a surrogate pair and must
    // survive the round trip as one.
    QTest::addRow("beyond the basic plane") << "Öl ≥ 5 l \U0001F697";
}

void TestArtikelProtokoll::answerThroughTheEnvelope()
{
    QFETCH(QString, beschreibung);

    // A hundred entries, each article written into the content attribute of an artikelanfrage
    // element, as answerWalk reads them.
    QDomDocument answer = createXmlDocument(QStringLiteral("artikelanfragen"));
    for (int i = 0; i < 100; ++i) {
        TavrinArtikel a;
        a.setAnfrageid(i);
        a.setBeschreibung(beschreibung);
        a.addStaffel(Menge(1, Menge::Stueck), Preis(1.5), Preis(1.79));
        QDomElement entry = answer.createElement(QStringLiteral("artikelanfrage"));
        entry.setAttribute(QStringLiteral("content"), a.toDocument().toString(1));
        answer.documentElement().appendChild(entry);
    }
    TavrinMessage envelope(TavrinMessage::Response);
    envelope.setContent(answer);
    // The error message gets the same text, so it too has to pass through the envelope's escaping.
    envelope.setErrorMessage(beschreibung);

    // The envelope is written exactly as the DOM writer writes it, only faster.
    const QByteArray bytes = envelope.toBytes();
    QCOMPARE(bytes, envelope.document().toByteArray(1));

    const TavrinMessage read = TavrinMessage::fromBytes(bytes);
    // contentText must give back the answer exactly as toString(1) writes it, so the content
    // survives the envelope unchanged.
    QCOMPARE(read.contentText(), answer.toString(1));
    const QList<TavrinArtikel> artikel = artikelAusAntwort(read.content());
    QCOMPARE(artikel.size(), 100);
    QCOMPARE(artikel.last().anfrageid(), 99);
    QCOMPARE(artikel.last().beschreibung(), beschreibung);

    // Read straight from the envelope's content text, the same articles.
    const QList<TavrinArtikel> gestreamt = artikelAusAntwort(read);
    QCOMPARE(gestreamt.size(), artikel.size());
    for (qsizetype i = 0; i < artikel.size(); ++i)
        QCOMPARE(form(gestreamt.at(i)), form(artikel.at(i)));
}

void TestArtikelProtokoll::twentyThousandArticlesStillRead()
{
    // The largest answer the protocol allows for, with every text field well filled: it
    // must stay well inside the limits of the safe reading path.
    constexpr int Anzahl = 20000;
    TavrinArtikel muster;
    muster.setArtikelnummer(QStringLiteral("BP 1234-567/89"));
    muster.setHerstellernummer(QStringLiteral("0 986 424 797"));
    muster.setHersteller(QStringLiteral("Norvik & Söhne Bremsentechnik"));
    muster.setBeschreibung(
        QStringLiteral("Bremsbelagsatz, Scheibenbremse <Vorderachse> ").repeated(2));
    muster.setText(QStringLiteral("Prüfzeichen \"E1\", mit Verschleißwarnkontakt.\n").repeated(10));
    muster.setVerkaufstext(QStringLiteral("Mit Zubehör & Montageanleitung"));
    muster.setLagermeldung(QStringLiteral("Lieferung morgen bis 10 Uhr"));
    muster.setLieferantlagermeldung(QStringLiteral("ab Zentrallager"));
    muster.setDatumvon(QDate(2024, 1, 1));
    muster.setDatumbis(QDate(2024, 12, 31));
    for (int i = 1; i <= 5; ++i)
        muster.addStaffel(Menge(i * 10, Menge::Stueck), Preis(100.0 - i), Preis(119.0 - i));
    for (int i = 1; i <= 3; ++i)
        muster.addZusatzartikel(4700 + i, Menge(i, Menge::Stueck));
    muster.addZusatzbild(10);
    muster.addZusatzbild(11);

    // Each entry is the written article with its own number, put in by text.
    muster.setAnfrageid(-7);
    const QString text = muster.toDocument().toString(1);
    const QString marker = QStringLiteral("anfrageid=\"-7\"");
    QDomDocument answer = createXmlDocument(QStringLiteral("artikelanfragen"));
    for (int i = 0; i < Anzahl; ++i) {
        QDomElement entry = answer.createElement(QStringLiteral("artikelanfrage"));
        entry.setAttribute(
            QStringLiteral("content"),
            QString(text).replace(marker, QStringLiteral("anfrageid=\"%1\"").arg(i)));
        answer.documentElement().appendChild(entry);
    }
    TavrinMessage envelope(TavrinMessage::Response);
    envelope.setContent(answer);
    const QByteArray bytes = envelope.toBytes();
    qInfo("answer of %d articles: %lld bytes", Anzahl, qlonglong(bytes.size()));
    // The answer must take less than half of SafeXmlReader::MaxSize.
    QVERIFY(bytes.size() * 2 < SafeXmlReader::MaxSize);

    // Parsing the envelope and walking its content document must yield all 20000 entries; the last
    // id, its long text and its five tiers show that nothing was cut short.
    const QList<TavrinArtikel> artikel =
        artikelAusAntwort(TavrinMessage::fromBytes(bytes).content());
    QCOMPARE(artikel.size(), Anzahl);
    QCOMPARE(artikel.last().anfrageid(), Anzahl - 1);
    QCOMPARE(artikel.last().text(), muster.text());
    QCOMPARE(artikel.last().staffel().size(), 5);
}

void TestArtikelProtokoll::suchtypTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("readBack");

    // Codes 0 to 3 each have their own text, and that text reads back as the same code.
    QTest::addRow("0") << 0 << "anfangssuche" << 0;
    QTest::addRow("1") << 1 << "exaktsuche" << 1;
    QTest::addRow("2") << 2 << "ersatzartikel" << 2;
    QTest::addRow("3") << 3 << "artikelid" << 3;
    // Any other code, negative ones included, is written as exaktsuche and so reads back as 1.
    QTest::addRow("unknown code is an exact search") << 7 << "exaktsuche" << 1;
    QTest::addRow("negative code is an exact search") << -1 << "exaktsuche" << 1;
}

void TestArtikelProtokoll::suchtypTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(int, readBack);
    QCOMPARE(Suchtyp::text(code), text);
    // The text is read back upper-cased, so fromText must ignore case.
    QCOMPARE(Suchtyp::fromText(text.toUpper()), readBack);
    // An unknown text also falls back to the exact search.
    QCOMPARE(Suchtyp::fromText(QStringLiteral("volltext")), int(Suchtyp::Exaktsuche));
}

void TestArtikelProtokoll::searchesKeyedById()
{
    ArtikelAnfragen q;
    // Searches are keyed by id and kept in the order they were added, 5 before 2, not sorted.
    QVERIFY(q.hinzufuegen(5, Suchtyp::Anfangssuche));
    q.setSuchmuster(5, QStringLiteral("  0 986 \t"));
    QVERIFY(q.hinzufuegen(2, Suchtyp::Exaktsuche));
    // The refused duplicate keeps the first entry's type, as suchtyp(5) shows below.
    QVERIFY2(!q.hinzufuegen(5, Suchtyp::ArtikelId), "the same id twice is refused");
    QCOMPARE(q.anzahl(), 2);
    QCOMPARE(q.ids(), QList<int>({5, 2}));
    QCOMPARE(q.suchtyp(5), int(Suchtyp::Anfangssuche));
    // The pattern is stored trimmed of the spaces and the tab.
    QCOMPARE(q.suchmuster(5), QStringLiteral("0 986"));

    // Setters for an id never added are ignored and do not create a search.
    q.setSuchmuster(9, QStringLiteral("ignored"));
    q.setArtikelId(9, 3);
    QCOMPARE(q.anzahl(), 2);
    QVERIFY(!q.enthaelt(9));

    // A search whose quantity was never set means one piece.
    QCOMPARE(q.menge(2).toHundredths(), QStringLiteral("100"));
    QCOMPARE(q.menge(2).unit(), int(Menge::Stueck));
    q.setMenge(2, Menge(2.5, Menge::Stueck));
    q.setBarcode(2, QStringLiteral(" 4006381333931"));
    QCOMPARE(q.menge(2).value(), 2.5);
    // Unlike the pattern, the barcode keeps its leading blank.
    QCOMPARE(q.barcode(2), QStringLiteral(" 4006381333931"));
}

void TestArtikelProtokoll::requestDocument()
{
    ArtikelAnfragen q;
    q.hinzufuegen(3, Suchtyp::Ersatzartikel);
    q.setArtikelId(3, 4711);
    // The unknown type code 9 is accepted and written as exaktsuche, as checked below.
    q.hinzufuegen(1, 9);
    q.setSuchmuster(1, QStringLiteral(" ölfilter "));
    q.setLieferantnummer(1, QStringLiteral("OX 123"));
    q.setHersteller(1, QStringLiteral("Norvik"));
    q.setEinspeiserId(1, 161);
    q.setMenge(1, Menge(12, Menge::Stueck));

    const QDomDocument document = q.toDocument();
    // The written document must start with a UTF-8 declaration marked standalone; on failure the
    // message shows the whole text.
    QVERIFY2(document.toString().startsWith(
                 "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"),
             qPrintable(document.toString()));
    const QDomElement root = document.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("artikelanfragen"));
    // The document holds just the two entries, in the order they were added, 3 before 1.
    QCOMPARE(root.childNodes().size(), 2);

    const QDomElement first = root.firstChildElement();
    QCOMPARE(first.tagName(), QStringLiteral("artikelanfrage"));
    // Each of the nine attributes is written even when never set: the first entry has menge 100
    // from the one-piece default, einspeiserid 0 and an empty suchmuster.
    QCOMPARE(first.attributes().size(), 9);
    QCOMPARE(first.attribute("id"), QStringLiteral("3"));
    QCOMPARE(first.attribute("suchtyp"), QStringLiteral("ersatzartikel"));
    QCOMPARE(first.attribute("artikelid"), QStringLiteral("4711"));
    QCOMPARE(first.attribute("menge"), QStringLiteral("100"));
    QCOMPARE(first.attribute("einspeiserid"), QStringLiteral("0"));
    QVERIFY(first.hasAttribute("suchmuster") && first.attribute("suchmuster").isEmpty());

    const QDomElement second = first.nextSiblingElement();
    QCOMPARE(second.attribute("id"), QStringLiteral("1"));
    QCOMPARE(second.attribute("suchtyp"), QStringLiteral("exaktsuche"));
    // The pattern " ölfilter " is written trimmed.
    QCOMPARE(second.attribute("suchmuster"), QStringLiteral("ölfilter"));
    QCOMPARE(second.attribute("lieferantnummer"), QStringLiteral("OX 123"));
    QCOMPARE(second.attribute("hersteller"), QStringLiteral("Norvik"));
    QCOMPARE(second.attribute("einspeiserid"), QStringLiteral("161"));
    // 12 pieces are written as 1200 hundredths.
    QCOMPARE(second.attribute("menge"), QStringLiteral("1200"));
    QCOMPARE(second.attribute("artikelid"), QStringLiteral("0"));
    // QString comparison treats null and empty alike, so this holds whether barcode is written
    // empty or left out.
    QCOMPARE(second.attribute("barcode"), QString());
}

void TestArtikelProtokoll::requestReadBack()
{
    ArtikelAnfragen q;
    q.hinzufuegen(0, Suchtyp::Anfangssuche);
    q.setSuchmuster(0, QStringLiteral("BP12"));
    q.hinzufuegen(1, Suchtyp::ArtikelId);
    q.setArtikelId(1, 99);
    q.setMenge(1, Menge(3, Menge::Stueck));

    // A second entry for id 1 and an element of another name are put in before the closing tag;
    // reading must keep the first entry for id 1 and ignore both additions.
    const ArtikelAnfragen read =
        ArtikelAnfragen::fromDocument(parse(q.toDocument().toString().replace(
            "</artikelanfragen>", "<artikelanfrage id=\"1\" suchtyp=\"exaktsuche\"/>"
                                  "<fremd id=\"7\"/></artikelanfragen>")));
    QCOMPARE(read.ids(), QList<int>({0, 1}));
    QCOMPARE(read.suchtyp(0), int(Suchtyp::Anfangssuche));
    QCOMPARE(read.suchmuster(0), QStringLiteral("BP12"));
    QCOMPARE(read.suchtyp(1), int(Suchtyp::ArtikelId));
    QCOMPARE(read.artikelId(1), 99);
    // The quantity of 3 pieces, written as 300 hundredths, reads back as 3.0.
    QCOMPARE(read.menge(1).value(), 3.0);
}

// The tokens of a serialised document with every element's attributes in name order, the
// texts (blanks and line ends included) as they were written.
static QStringList tokensSorted(const QString &text)
{
    // Attribute values and texts are taken after unescaping, so two different escapes of the same
    // character give equal tokens; the caller therefore compares lengths as well.
    QStringList tokens;
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        reader.readNext();
        // The name of the token type, such as StartElement, begins each line.
        QString line = reader.tokenString();
        if (reader.isStartElement()) {
            QStringList attributes;
            for (const QXmlStreamAttribute &a : reader.attributes())
                attributes.append(QStringLiteral("%1=%2").arg(a.name(), a.value()));
            attributes.sort();
            line += QStringLiteral("|%1|%2").arg(reader.name(), attributes.join(u'|'));
        } else if (reader.isEndElement()) {
            line += QStringLiteral("|%1").arg(reader.name());
        } else if (reader.isCharacters()) {
            line += QStringLiteral("|%1").arg(reader.text());
        } else if (reader.isProcessingInstruction()) {
            line += QStringLiteral("|%1").arg(reader.processingInstructionData());
        }
        tokens.append(line);
    }
    // A reading error is added as a last token, so text that one writer makes unreadable fails the
    // comparison.
    if (reader.hasError())
        tokens.append(QStringLiteral("error: %1").arg(reader.errorString()));
    return tokens;
}

void TestArtikelProtokoll::requestTextAsTheDomWriterWritesIt_data()
{
    QTest::addColumn<ArtikelAnfragen>("anfragen");
    // An empty request must also be written as the DOM writer writes it.
    QTest::newRow("no search") << ArtikelAnfragen();

    ArtikelAnfragen zwei;
    zwei.hinzufuegen(3, Suchtyp::Ersatzartikel);
    zwei.setArtikelId(3, 4711);
    zwei.hinzufuegen(1, Suchtyp::Exaktsuche);
    zwei.setSuchmuster(1, QStringLiteral(" ölfilter "));
    zwei.setMenge(1, Menge(12.5, Menge::Stueck));
    QTest::newRow("two searches") << zwei;

    // Everything the attribute escaping has to take care of.
    ArtikelAnfragen zeichen;
    zeichen.hinzufuegen(0, Suchtyp::Anfangssuche);
    zeichen.setSuchmuster(0, QStringLiteral("a&b<c>\"d'e]]>f\tg\nh\r\ni \U0001F527"));
    // Text that already looks like entities must be escaped again, not passed through.
    zeichen.setHersteller(0, QStringLiteral("&amp; &#65; ]]"));
    // A value that is a single carriage return.
    zeichen.setLieferantnummer(0, QStringLiteral("\r"));
    QTest::newRow("characters to escape") << zeichen;
}

void TestArtikelProtokoll::requestTextAsTheDomWriterWritesIt()
{
    QFETCH(ArtikelAnfragen, anfragen);
    const QString text = anfragen.toText();
    const QString dom = anfragen.toDocument().toString(1);
    // The tokens see only unescaped values, so the equal length adds a check on the escaping
    // itself that the tokens alone cannot make.
    QCOMPARE(text.size(), dom.size());
    QCOMPARE(tokensSorted(text), tokensSorted(dom));
    // And it reads back as the same searches.
    const ArtikelAnfragen read = ArtikelAnfragen::fromDocument(parse(text));
    QCOMPARE(read.ids(), anfragen.ids());
    for (const int id : anfragen.ids()) {
        QCOMPARE(read.suchmuster(id), anfragen.suchmuster(id));
        QCOMPARE(read.suchtyp(id), anfragen.suchtyp(id));
        QCOMPARE(read.menge(id).value(), anfragen.menge(id).value());
    }
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestArtikelProtokoll)
#include "tst_artikelprotokoll.moc"
