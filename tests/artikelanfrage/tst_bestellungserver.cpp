// An order table of articles, a return, a manual article and text lines sent to the
// reference shop server: the server keeps exactly one new order with the table's lines and
// the prices the customer saw, and two offer requests; the table is empty afterwards.

#include "AuftragsAnfragen.h"
#include "AuftragsListe.h"
#include "DemoKatalog.h"
#include "DialogAnswerer.h"
#include "DlgPelkoBestellen.h"
#include "OVTable.h"
#include "PelkoConnector.h"
#include "PelkoSettings.h"
#include "ShopServerProcess.h"
#include "TavrinConfig.h"
#include "TestHelpers.h"
#include "WidPelkoArtikelAnfrage.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>

using W = WidPelkoArtikelAnfrage;

namespace {

// The profile under which the demo customer is set up before the server starts.
const QString Profile = QStringLiteral("Demo");

// The customer's records of both kinds, with their lines, as the history asks for them.
AuftragsListe historie()
{
    // Both record kinds are asked for with the same arguments. If the send fails, an empty list
    // comes back, so the count checks that follow fail instead of reading a missing response.
    AuftragsAnfragen anfragen;
    anfragen.add(TavrinDatensatz::Angebot, 0, AuftragsAnfragen::KeineDruckausgabe, true);
    anfragen.add(TavrinDatensatz::Bestellung, 0, AuftragsAnfragen::KeineDruckausgabe, true);
    TavrinMessage request;
    request.setContent(anfragen.toDocument());
    PelkoConnector connector(request);
    if (!connector.send(TavrinRequestType::Auftragsanfrage))
        return AuftragsListe();
    return AuftragsListe(connector.response());
}

// Rounds to whole cents, for example 3.14159 gives 314.159, rounded to 314, then 3.14.
double cent(double wert)
{
    return std::round(wert * 100.0) / 100.0;
}

} // namespace

class TestBestellungServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void mixedTableBecomesOneOrderAndTwoOfferRequests();

private:
    // The server is started once in initTestCase and stopped in cleanupTestCase, so the test
    // method shares one running server.
    ShopServerProcess m_server;
};

void TestBestellungServer::initTestCase()
{
    // The demo customer is set up before the server is started.
    DemoKatalog::alsDemoKunde(Profile, TavrinConfig());
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    // The dealer's own configuration, with its delivery fees.
    TavrinMessage request;
    PelkoConnector connector(request);
    QVERIFY(connector.send(TavrinRequestType::Config));
    const TavrinConfig config(connector.response().content());
    QVERIFY(config.bestellungErlaubt());
    QVERIFY(config.zustellgebuehrCount() > 0);
    // The server's configuration goes into the settings, and entry 0 becomes the last used
    // delivery fee. The freight computed later also reads entry 0, so both refer to the same fee.
    PelkoSettings::instance()->applyConfig(config);
    PelkoSettings::instance()->setLetzteZustellgebuehr(config.zustellgebuehr(0).id());
}

void TestBestellungServer::cleanupTestCase()
{
    m_server.stop();
}

void TestBestellungServer::mixedTableBecomesOneOrderAndTwoOfferRequests()
{
    // Articles sold by the piece without sales text, so that every row is one of ours.
    QList<TavrinArtikel> artikel;
    // The filter keeps articles with no sales text, a sales unit of one piece and a non-empty
    // price scale. Fourteen are needed: thirteen for the order and one for the return.
    for (const TavrinArtikel &a : DemoKatalog::nachSchluessel(80)) {
        if (a.verkaufstext().isEmpty() && a.verkaufseinheit() == Menge(1, Menge::Stueck) &&
            !a.staffel().isEmpty())
            artikel.append(a);
    }
    QVERIFY(artikel.size() >= 14);
    // Taken before the order, so that the later counts are compared as +1 and +2 whatever records
    // the demo customer already has.
    const AuftragsListe vorher = historie();

    W w(QStringLiteral("Bestellung"), nullptr);
    w.einstellungenAnwenden();
    w.show();
    OVTable *t = w.tabelle();
    const auto hinzufuegen = [&w](const TavrinArtikel &a, double menge) {
        w.positionHinzufuegen(ArtikelPosition(a, Menge(menge, Menge::Stueck)), 0);
    };
    // Adds a text line through the context action on the current last row, then writes the text
    // into the article number column of the new last row.
    const auto text = [&w, t](const QString &zeile) {
        w.kontextAktion(t->rowCount() - 1, W::AktionTextzeile);
        t->setString(t->rowCount() - 1, W::SpArtikelnummer, zeile);
    };
    // Thirteen articles, the first one twice; three free text lines among them.
    QStringList erwartet;
    // Quantities cycle through 1, 2, 3, and a text line follows i = 3, 7 and 11. That gives 13
    // article rows and 3 text rows.
    for (int i = 0; i < 13; ++i) {
        hinzufuegen(artikel[i], 1 + i % 3);
        if (i % 4 == 3)
            text(QStringLiteral("Hinweis %1").arg(i));
    }
    // Article 0 is added again with 4 pieces. The order shows one position of 5 pieces for it (1 +
    // 4, expected as 500 hundredths).
    hinzufuegen(artikel[0], 4);
    // A negative quantity is a return. It ends up in the first offer request, not in the order.
    hinzufuegen(artikel[13], -1);
    w.manuellenArtikelAnlegen(QStringLiteral("XK-77"), QStringLiteral("Zierleiste"),
                              QStringLiteral("Norvik"), QStringLiteral("Golf IV links"));
    // 13 + 3 + 1 + 1 rows come from the loop, the repeat and the return, so the manual article
    // accounts for the last two of the 20.
    QCOMPARE(t->rowCount(), 20);

    // The weight is rounded to hundredths after each addition, and each line's net amount is
    // rounded to cents before summing. Example quantities: i = 0 gives 5 pieces, i = 4 gives 2.
    Menge gewicht(Menge::Gramm);
    Preis netto;
    for (int i = 0; i < 13; ++i) {
        const Menge menge(1 + i % 3 + (i == 0 ? 4 : 0), Menge::Stueck);
        gewicht += Menge::positionWeight(menge, artikel[i].einzelgewicht());
        gewicht.roundToHundredths();
        netto = netto + Preis(cent(artikel[i].nettoPreis(menge).times(menge).value()));
    }
    const TavrinZustellgebuehr gebuehr = PelkoSettings::instance()->config().zustellgebuehr(0);
    // The freight is looked up from the summed weight in fee entry 0.
    const Preis fracht = gebuehr.feeForWeight(gewicht);

    QSignalSpy bestellungen(&w, &W::neueBestellung);
    QSignalSpy angebote(&w, &W::neuesAngebot);
    DialogAnswerer answers;
    QString zustellung;
    // Expectations are listed in the order the dialogs appear. First the order dialog, where the
    // shown delivery text is recorded and the orderer name set, then a box answered with button 0.
    // After that come a dialog and box for each of the two offer requests.
    answers.expectDialog<DlgPelkoBestellen>([&](DlgPelkoBestellen *d) {
        zustellung = child<QComboBox>(d, "Combo_zustellung")->currentText();
        child<QComboBox>(d, "Combo_besteller")->setEditText(QStringLiteral("Jörg Berger"));
        d->accept();
    });
    answers.expectMessageBox(0);
    for (int i = 0; i < 2; ++i) {
        answers.expectDialog<DlgPelkoBestellen>([](DlgPelkoBestellen *d) { d->accept(); });
        answers.expectMessageBox(0);
    }
    child<QPushButton>(&w, "But_bestellen")->click();
    // Every expected dialog and box must have appeared.
    QVERIFY(answers.allAnswered());
    QCOMPARE(t->rowCount(), 0);
    QCOMPARE(bestellungen.size(), 1);
    QCOMPARE(angebote.size(), 2);
    // The fee the user chose is the one the server charges.
    QVERIFY2(zustellung.contains(fracht.toText()), qPrintable(zustellung));

    const AuftragsListe nachher = historie();
    QCOMPARE(nachher.bestellungen().size(), vorher.bestellungen().size() + 1);
    QCOMPARE(nachher.angebote().size(), vorher.angebote().size() + 2);
    // Found by its id: the demo records of today may carry a later time of day.
    const int id = bestellungen.first().first().value<TavrinBestellung>().id();
    const auto neu = std::find_if(nachher.bestellungen().cbegin(), nachher.bestellungen().cend(),
                                  [id](const TavrinBestellung &b) { return b.id() == id; });
    QVERIFY(neu != nachher.bestellungen().cend());
    const TavrinBestellung b = *neu;
    QCOMPARE(b.bestellername(), QStringLiteral("Jörg Berger"));
    QStringList zeilen;
    // Each position is written as type, article id, and either the text (for text lines) or the
    // quantity in hundredths.
    for (const TavrinDatensatz::Position &p : b.positionen())
        zeilen.append(QStringLiteral("%1 %2 %3")
                          .arg(p.typ)
                          .arg(p.artikelid)
                          .arg(p.typ == TavrinDatensatz::Textzeile ? p.beschreibung
                                                                   : p.menge.toHundredths()));
    // The expected list holds type 0 articles in table order, type 3 text lines with id -1, and a
    // closing type 4 position with id -1 and 100. The return and the manual article are absent,
    // because they went into the offers.
    QStringList soll;
    for (int i = 0; i < 13; ++i) {
        soll.append(QStringLiteral("0 %1 %2")
                        .arg(artikel[i].id())
                        .arg((1 + i % 3 + (i == 0 ? 4 : 0)) * 100));
        if (i % 4 == 3)
            soll.append(QStringLiteral("3 -1 Hinweis %1").arg(i));
    }
    soll.append(QStringLiteral("4 -1 100"));
    QCOMPARE(zeilen, soll);
    // The order's net total must equal the summed line amounts plus the freight, compared in
    // hundredths.
    QCOMPARE(b.endpreisNetto().toHundredths(), (netto + fracht).toHundredths());

    // Looks up an offer by the id carried in the nr-th offer signal. A default offer is returned
    // if none matches, and then the position checks fail.
    const auto angebot = [&](int nr) {
        const int id = angebote.at(nr).first().value<TavrinAngebot>().id();
        for (const TavrinAngebot &a : nachher.angebote()) {
            if (a.id() == id)
                return a;
        }
        return TavrinAngebot();
    };
    // The first offer holds only the return, with -1 piece as -100.
    const TavrinAngebot rueckgabe = angebot(0);
    QCOMPARE(rueckgabe.anzahlPositionen(), 1);
    QCOMPARE(rueckgabe.position(0).artikelid, artikel[13].id());
    QCOMPARE(rueckgabe.position(0).menge.toHundredths(), QStringLiteral("-100"));
    // The manual article becomes an offer with its number and a text position built from its last
    // argument.
    const TavrinAngebot manuell = angebot(1);
    QCOMPARE(manuell.anzahlPositionen(), 2);
    QCOMPARE(manuell.position(0).artikelnummer, QStringLiteral("XK-77"));
    QCOMPARE(manuell.position(1).beschreibung,
             QStringLiteral("Anfrage für unbekannten Artikel: Golf IV links"));
}

QTEST_MAIN(TestBestellungServer)
#include "tst_bestellungserver.moc"
