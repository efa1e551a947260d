// Reading article query answers and record lists from the bytes received (the envelope with
// the answer document in it), measured against one plain DOM parse of the same bytes in the
// same run. Prints the times and the ratios.

#include "AuftragsListe.h"
#include "BenchMessen.h"
#include "TavrinArtikel.h"
#include "TavrinBestellung.h"
#include "TavrinLieferschein.h"
#include "TavrinMessage.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Builds an "artikelanfragen" document with one "artikelanfrage" element per article, whose fields
// vary with i: for i = 10 the article number is BB-1011, anfrageid 3, einspeiserid 12, and it
// carries both a Verkaufstext and a Lagermeldung.
QByteArray artikelAntwort(int anzahl)
{
    QDomDocument answer = createXmlDocument(QStringLiteral("artikelanfragen"));
    QDomElement root = answer.documentElement();
    for (int i = 0; i < anzahl; ++i) {
        TavrinArtikel a;
        a.setAnfrageid(i % 7);
        a.setId(100000 + i);
        a.setEinspeiserid(11 + i % 9);
        a.setArtikelnummer(QStringLiteral("BB-%1").arg(1001 + i));
        // The first arg fills %1 with i % 100 padded to two digits, the second fills %2 with i, so
        // i = 7 gives "N 407 7".
        a.setHerstellernummer(
            QStringLiteral("N 4%1 %2").arg(i % 100, 2, 10, QLatin1Char('0')).arg(i));
        a.setHersteller(QStringLiteral("Norvik"));
        a.setBeschreibung(QStringLiteral("Bremsbelagsatz, Scheibenbremse Vorderachse"));
        a.setText(QStringLiteral(
            "Breite 151,4 mm, Höhe 60,9 mm, Dicke 19,5 mm, mit Verschleißwarnkontakt"));
        a.setVerkaufstext(i % 10 == 0 ? QStringLiteral("Inklusive Montagezubehör") : QString());
        a.setLagermeldung(i % 5 == 0 ? QStringLiteral("Lieferbar in 1–2 Werktagen") : QString());
        a.setHasonlinelieferant(i % 4 == 0);
        a.setListenpreis(Preis(48.9 + i % 50));
        a.setPfand(Preis());
        a.setMwst(Prozent(19));
        a.setBestand(Menge(i % 40, Menge::Stueck));
        a.setMindestbestand(Menge(4, Menge::Stueck));
        a.setEinzelgewicht(Menge(1850, Menge::Gramm));
        // Three price tiers per article, the "3 tiers each" the summary line prints.
        a.addStaffel(Menge(1, Menge::Stueck), Preis(36.5), Preis(43.44));
        a.addStaffel(Menge(5, Menge::Stueck), Preis(34.7), Preis(41.29));
        a.addStaffel(Menge(20, Menge::Stueck), Preis(32.9), Preis(39.15));
        a.addZusatzartikel(200000 + i, Menge(1, Menge::Stueck));
        a.addZusatzartikel(300000 + i, Menge(2, Menge::Stueck));
        QDomElement entry = answer.createElement(QStringLiteral("artikelanfrage"));
        // The whole article document goes in as the text of a "content" attribute, not as child
        // elements, so a reader must parse a second document out of an attribute value for every
        // article.
        entry.setAttribute(QStringLiteral("content"), a.toDocument().toString(1));
        root.appendChild(entry);
    }
    return answer.toByteArray(1);
}

// Builds an "auftragsliste" document of orders with five positions each, half of them written as
// delivery notes.
QByteArray auftragsliste(int anzahl)
{
    QDomDocument answer = createXmlDocument(QStringLiteral("auftragsliste"));
    QDomElement root = answer.documentElement();
    const QDateTime start(QDate(2024, 1, 2), QTime(8, 0));
    for (int i = 0; i < anzahl; ++i) {
        TavrinBestellung b;
        b.setId(i + 1);
        b.setBelegnummer(QStringLiteral("B-2024-%1").arg(i + 1, 5, 10, QLatin1Char('0')));
        b.setBestellnummer(QStringLiteral("KS-AB %1").arg(100 + i % 800));
        b.setBestellername(QStringLiteral("Jörg Berger"));
        b.setBemerkung(i % 3 == 0 ? QStringLiteral("Bitte vormittags liefern") : QString());
        b.setKundennummer(10001);
        // Records lie 27000 s (7.5 h) apart, so record 2 falls on 2024-01-02 at 23:00.
        b.setDatumzeit(start.addSecs(qint64(i) * 27000));
        b.setMitarbeiter(QStringLiteral("Frau Kaya"));
        b.setEndpreisNetto(Preis(250.0 + i));
        b.setEndpreisBrutto(Preis((250.0 + i) * 1.19));
        for (int p = 0; p < 5; ++p)
            b.addPosition(0, 1000 + p, QStringLiteral("OF-%1").arg(1001 + p),
                          QStringLiteral("V12-3456"), QStringLiteral("Ölfilter, Anschraubfilter"),
                          QStringLiteral("Valdor"), Menge(2, Menge::Stueck),
                          Menge(1, Menge::Stueck), Preis(12.9), Preis(8.4), Prozent(19),
                          Preis(10.0), Menge(420, Menge::Gramm));
        // Odd i writes the order itself and even i a delivery note made from it, so 1000 records
        // give 500 of each.
        QDomElement e = i % 2 ? b.toDomElement(answer) : TavrinLieferschein(b).toDomElement(answer);
        root.appendChild(e);
    }
    return answer.toByteArray(1);
}

// The answer envelope as the shop server sends it, around the given answer document text.
QByteArray draht(const QByteArray &inhalt)
{
    // The answer text is parsed back into a DOM so it can be set as the envelope's content, giving
    // the bytes the server would send.
    QDomDocument document;
    document.setContent(inhalt);
    TavrinMessage envelope(TavrinMessage::Response);
    envelope.setContent(document);
    return envelope.toBytes();
}

// Prints the times and the ratio, and the ratio once more in the form scripts/bench.sh
// collects: "GOAL <name> <value> <= <goal>".
void bericht(const char *name, const char *was, const std::pair<double, double> &zeiten,
             const char *basis, double ziel)
{
    // A ratio above 1 means the candidate is slower than the plain parse; the goal is an upper
    // bound on it.
    const double ratio = zeiten.first / zeiten.second;
    std::printf("%s: %.1f ms; %s: %.1f ms; ratio %.2f\n", was, zeiten.first, basis, zeiten.second,
                ratio);
    std::printf("GOAL %s %.3f <= %.2f\n", name, ratio, ziel);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // messen keeps the fastest of these rounds for each side, alternating the two in every round.
    const int runs = 9;

    // The answers as they come over the wire: the answer document in the envelope.
    const QByteArray artikel = draht(artikelAntwort(2000));
    const QByteArray liste = draht(auftragsliste(1000));
    std::printf("Article answer: 2000 articles with 3 tiers each, %lld bytes; record list: "
                "1000 records with 5 positions each, %lld bytes (both in the envelope)\n",
                qint64(artikel.size()), qint64(liste.size()));

    // The least any reader must do: one plain DOM parse of the bytes received.
    const auto domParse = [](const QByteArray &bytes) {
        // Captures the caller's byte array by reference; artikel and liste live in main for the
        // whole measurement.
        return [&bytes] {
            QDomDocument document;
            // Returns 1 or 0 so that messen's sink keeps the parse from being dropped.
            return document.setContent(bytes) ? 1 : 0;
        };
    };
    // The candidate runs the whole chain from wire bytes: envelope, answer document, articles; its
    // article count feeds the sink.
    bericht("article_answer", "articles from the wire bytes (envelope, answer, articles)",
            messen([&] { return int(artikelAusAntwort(TavrinMessage::fromBytes(artikel)).size()); },
                   domParse(artikel), runs),
            "one DOM parse of the same bytes", 1.3);

    // Orders plus delivery notes, 1000 when every record of the list is read.
    const auto anzahl = [](const AuftragsListe &l) {
        return int(l.bestellungen().size() + l.lieferscheine().size());
    };
    bericht("record_list", "record list from the wire bytes (envelope, list)",
            messen([&] { return anzahl(AuftragsListe(TavrinMessage::fromBytes(liste))); },
                   domParse(liste), runs),
            "one DOM parse of the same bytes", 1.3);
    // The exit status is 0 whether or not a goal is met; the GOAL lines carry the verdict for
    // scripts/bench.sh.
    return 0;
}
