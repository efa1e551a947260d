// Reading article query answers and record lists, measured against a plain DOM parse of the
// same bytes in the same run. Prints the times and the ratios.

#include "AuftragsListe.h"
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
        a.addStaffel(Menge(1, Menge::Stueck), Preis(36.5), Preis(43.44));
        a.addStaffel(Menge(5, Menge::Stueck), Preis(34.7), Preis(41.29));
        a.addStaffel(Menge(20, Menge::Stueck), Preis(32.9), Preis(39.15));
        a.addZusatzartikel(200000 + i, Menge(1, Menge::Stueck));
        a.addZusatzartikel(300000 + i, Menge(2, Menge::Stueck));
        QDomElement entry = answer.createElement(QStringLiteral("artikelanfrage"));
        entry.setAttribute(QStringLiteral("content"), a.toDocument().toString(1));
        root.appendChild(entry);
    }
    return answer.toByteArray(1);
}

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
        QDomElement e = i % 2 ? b.toDomElement(answer) : TavrinLieferschein(b).toDomElement(answer);
        root.appendChild(e);
    }
    return answer.toByteArray(1);
}

QDomDocument parse(const QString &text)
{
    QDomDocument document;
    document.setContent(text);
    return document;
}

// Runs the candidate and the baseline alternately, so that both meet the same load of the
// machine, and returns the fastest time of each, in milliseconds.
std::pair<double, double> messen(const std::function<int()> &kandidat,
                                 const std::function<int()> &basis, int runs)
{
    double best[2] = {1e300, 1e300};
    int sink = 0;
    for (int i = 0; i < runs; ++i) {
        for (int which = 0; which < 2; ++which) {
            QElapsedTimer timer;
            timer.start();
            sink += which == 0 ? kandidat() : basis();
            best[which] = std::min(best[which], timer.nsecsElapsed() / 1e6);
        }
    }
    if (sink == -1)
        std::printf("%d\n", sink);
    return {best[0], best[1]};
}

void bericht(const char *was, const std::pair<double, double> &zeiten, const char *basis)
{
    std::printf("%s: %.1f ms; %s: %.1f ms; ratio %.2f\n", was, zeiten.first, basis, zeiten.second,
                zeiten.first / zeiten.second);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = 9;

    // The inner answer documents as the envelope's content text holds them.
    const QString artikel = QString::fromUtf8(artikelAntwort(2000));
    const QString liste = QString::fromUtf8(auftragsliste(1000));
    std::printf("Article answer: 2000 articles with 3 tiers each, %lld characters; record list: "
                "1000 records with 5 positions each, %lld characters\n",
                qint64(artikel.size()), qint64(liste.size()));

    // What any reader of an article answer must do at least: the answer and every article
    // document it carries through the DOM parser.
    const auto artikelDom = [&] {
        const QDomDocument outer = parse(artikel);
        int n = 0;
        for (QDomElement e = outer.documentElement().firstChildElement(); !e.isNull();
             e = e.nextSiblingElement()) {
            QDomDocument inner;
            n += inner.setContent(e.attribute(QStringLiteral("content"))) ? 1 : 0;
        }
        return n;
    };
    bericht("artikelAusAntwort (answer parsed by the envelope, then read)",
            messen([&] { return int(artikelAusAntwort(parse(artikel)).size()); }, artikelDom, runs),
            "DOM parse of the answer and of every article document");

    const auto listeDom = [&] { return parse(liste).documentElement().isNull() ? 0 : 1; };
    const auto anzahl = [](const AuftragsListe &l) {
        return int(l.bestellungen().size() + l.lieferscheine().size());
    };
    bericht("AuftragsListe from the answer envelope (content text)",
            messen([&] { return anzahl(AuftragsListe::fromXmlText(liste)); }, listeDom, runs),
            "DOM parse of the same text");
    bericht("AuftragsListe from a parsed document (parse included)",
            messen([&] { return anzahl(AuftragsListe(parse(liste))); }, listeDom, runs),
            "DOM parse of the same text");
    return 0;
}
