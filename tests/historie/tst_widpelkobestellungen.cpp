// The order history view with a scripted server: the tree it builds from an answer, the
// detail area, the registry of ordered quantities, and the requests its actions send.

#include "BestellteMengen.h"
#include "CsvExport.h"
#include "DateiCSV.h"
#include "DialogAnswerer.h"
#include "DlgPelkoAuftragsKundenWechsel.h"
#include "DlgPelkoBestellen.h"
#include "MemorySecretStore.h"
#include "OVTable.h"
#include "PelkoSettings.h"
#include "RawHttpPeer.h"
#include "TavrinConfig.h"
#include "TavrinMessage.h"
#include "TestHelpers.h"
#include "WidPelkoBestellungen.h"

#include <QComboBox>
#include <QDomElement>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using W = WidPelkoBestellungen;

namespace {

// Tests the history widget against a local HTTP peer that answers requests with a scripted reply
// and records what was sent. laden sets that reply to an order list built with the beleg and
// position string helpers and refreshes the view, so each refresh shows exactly the given records;
// gesendet reads back the root element of a recorded request. init leaves one current profile
// pointing at the peer, with selling prices shown, delivery notes not counted as ordered and an
// extra currency at rate 0.5 kept hidden, so each test changes only what it checks. Dialogs and
// message boxes the view opens are answered by DialogAnswerer, and ordered quantities are read
// from the registry singleton.
const QString Profil = QStringLiteral("Werkstatt");

// Wraps the record elements in an order-list root inside a response message and returns its bytes;
// empty content gives a list with no records.
QByteArray antwort(const QString &inhalt)
{
    TavrinMessage m(TavrinMessage::Response);
    m.setContent(parse(QStringLiteral("<auftragsliste>%1</auftragsliste>").arg(inhalt)));
    return m.toBytes();
}

// Builds one record element with art as tag name. Net and gross totals both get brutto, in
// hundredths: 11900 shows as 119,00 €. The last arg call fills %5 with the positions and %6 with
// the document number, the two lowest placeholders left.
QString beleg(const QString &art, int id, const QString &datum, int brutto,
              const QString &positionen = QString(), const QString &belegnummer = QString())
{
    return QStringLiteral("<%1 id=\"%2\" belegnummer=\"%6\" datumzeit=\"%3 10:00:00\" "
                          "endpreis_netto=\"%4\" endpreis_brutto=\"%4\">%5</%1>")
        .arg(art)
        .arg(id)
        .arg(datum)
        .arg(brutto)
        .arg(positionen, belegnummer);
}

// Builds one line element; menge is in hundredths, so 250 is 2.50, and every line costs 8.00 net
// and 9.52 gross each. The article number is the id after "AN-", so article 5 becomes AN-5.
QString position(int typ, int artikelid, int menge, const QString &beschreibung = QString())
{
    return QStringLiteral("<position typ=\"%1\" artikelid=\"%2\" artikelnummer=\"AN-%2\" "
                          "hersteller=\"Bosch\" beschreibung=\"%4\" menge=\"%3\" "
                          "preiseinheit=\"100\" listenpreis=\"1000\" einzelpreis_netto=\"800\" "
                          "einzelpreis_brutto=\"952\" mwst=\"1900\"/>")
        .arg(typ)
        .arg(artikelid)
        .arg(menge)
        .arg(beschreibung);
}

// The first top-level item with exactly that name, or null when there is none.
QTreeWidgetItem *gruppe(const W &view, const QString &name)
{
    const QList<QTreeWidgetItem *> items =
        child<QTreeWidget>(&view, "TreeWidget")->findItems(name, Qt::MatchExactly);
    return items.isEmpty() ? nullptr : items.first();
}

// The texts of column 0 of the children of an item.
QStringList kinder(const QTreeWidgetItem *item)
{
    QStringList texte;
    for (int i = 0; i < item->childCount(); ++i)
        texte.append(item->child(i)->text(0));
    return texte;
}

// Selects the record item of that id under the group, as a click does.
void waehlen(W &view, const QString &gruppenName, const QString &id)
{
    QTreeWidget *tree = child<QTreeWidget>(&view, "TreeWidget");
    const QTreeWidgetItem *g = gruppe(view, gruppenName);
    QVERIFY(g);
    // Searches the day items of the group, then their records. QVERIFY and QFAIL here return only
    // from this helper, so the calling test goes on after a failure is recorded.
    for (int t = 0; t < g->childCount(); ++t) {
        for (int i = 0; i < g->child(t)->childCount(); ++i) {
            if (g->child(t)->child(i)->text(0) == id) {
                tree->setCurrentItem(g->child(t)->child(i));
                return;
            }
        }
    }
    QFAIL(qPrintable(QStringLiteral("no item %1 under %2").arg(id, gruppenName)));
}

// Index 0 is the first request since the peer was last cleared.
QDomElement gesendet(const RawHttpPeer &peer, int index)
{
    return TavrinMessage::fromBytes(peer.requests().at(index).body).content().documentElement();
}

} // namespace

class TestWidPelkoBestellungen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void baumNachArtUndTag();
    void bestellteMengen_data();
    void bestellteMengen();
    void positionenNachZeilentyp();
    void preiseNachErlaubnis_data();
    void preiseNachErlaubnis();
    void knoepfeNachBelegart();
    void bearbeitenKnopfNachArbeitsbereichen();
    void druckenMeldetBelegUndCode();
    void neueBestellungObenUndSelektiert();
    void filterFindetUndEscapeLeert();
    void angebotLoeschen();
    void angebotBestellenOhneZustellgebuehr();
    void lieferscheinVerschieben();
    void csvExportDerArtikelzeilen();

private:
    void laden(W &view, const QString &inhalt);

    // One local peer for all tests; its answer, behaviour and recorded requests are reset in init.
    RawHttpPeer m_peer;
    // The configuration applied to the settings; tests change it and apply it again.
    TavrinConfig m_config;
};

void TestWidPelkoBestellungen::initTestCase()
{
    // If the peer cannot listen the whole run stops; the secret store is set once here, not per
    // test.
    QVERIFY2(m_peer.listen(), qPrintable(m_peer.errorString()));
    PelkoSettings::instance()->setSecretStore(std::make_unique<MemorySecretStore>());
}

void TestWidPelkoBestellungen::init()
{
    PelkoSettings *settings = PelkoSettings::instance();
    // Only the one profile exists after this, so the move button stays hidden until a test adds
    // another profile.
    settings->removeAllProfiles();
    settings->setKundennummer(Profil, 10001);
    settings->setPasswort(Profil, QStringLiteral("berger"));
    settings->setServer(Profil, m_peer.address());
    settings->setCurrentProfile(Profil);
    settings->setIsProxy(false);
    settings->setVerkaufspreise(true);
    settings->setLieferscheineInBestelltstatus(false);
    // Rate 0.5 turns 119,00 € into 59,50 CHF when a test shows the extra currency.
    settings->setZusatzWaehrung(QStringLiteral("CHF"), 0.5);
    settings->setZusatzWaehrungAnzeigen(false);
    m_config = TavrinConfig();
    m_config.setVerkaufspreisAnzeige(true);
    settings->applyConfig(m_config);
    // Forgets requests of the previous test, so indexes in gesendet start at 0.
    m_peer.clear();
    m_peer.setBehaviour(RawHttpPeer::Behaviour::Answer);
}

void TestWidPelkoBestellungen::laden(W &view, const QString &inhalt)
{
    // The peer gives this answer to every later request until it is set again; neuLaden sends the
    // query and rebuilds the tree from the answer.
    m_peer.setAnswer(200, antwort(inhalt));
    view.neuLaden();
}

void TestWidPelkoBestellungen::baumNachArtUndTag()
{
    W view(nullptr);
    // The server lists oldest first.
    laden(view,
          beleg("bestellung", 1, "2026-05-01", 11900) + beleg("bestellung", 2, "2026-05-02", 1000) +
              beleg("bestellung", 3, "2026-05-02", 50) + beleg("angebot", 3, "2026-04-30", 700) +
              beleg("lieferschein", 8, "2026-05-03", 2500));

    // The refresh sent one request asking for three kinds of record.
    const QDomElement anfrage = gesendet(m_peer, 0);
    QCOMPARE(anfrage.tagName(), QStringLiteral("auftragsanfragen"));
    QCOMPARE(anfrage.elementsByTagName(QStringLiteral("auftragsanfrage")).size(), 3);

    QTreeWidget *tree = child<QTreeWidget>(&view, "TreeWidget");
    // The groups come in a fixed order whatever the answer's order; orders are bold and expanded,
    // their day items collapsed.
    QCOMPARE(tree->topLevelItemCount(), 3);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Bestellungen"));
    QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("Lieferscheine"));
    QCOMPARE(tree->topLevelItem(2)->text(0), QStringLiteral("Anfragen/Angebote"));
    QVERIFY(tree->topLevelItem(0)->font(0).bold());
    QVERIFY(!tree->topLevelItem(2)->font(0).bold());

    const QTreeWidgetItem *bestellungen = tree->topLevelItem(0);
    // Days and records show newest first: the newer day holds ids 3 and 2, the older id 1.
    QCOMPARE(kinder(bestellungen), (QStringList{"02.05.2026", "01.05.2026"}));
    QCOMPARE(kinder(bestellungen->child(0)), (QStringList{"3", "2"}));
    QCOMPARE(kinder(bestellungen->child(1)), QStringList{"1"});
    QCOMPARE(bestellungen->child(1)->child(0)->text(1), QStringLiteral("119,00 €"));
    // The kind's total has no currency sign.
    QCOMPARE(bestellungen->text(1), QStringLiteral("129,50"));
    QCOMPARE(tree->topLevelItem(1)->text(1), QStringLiteral("25,00"));
    QVERIFY(tree->topLevelItem(2)->text(1).isEmpty());
    QVERIFY(bestellungen->isExpanded());
    QVERIFY(!bestellungen->child(0)->isExpanded());

    // An offer that shares its id with an order shows as the offer it is.
    waehlen(view, "Anfragen/Angebote", "3");
    QCOMPARE(child<QLabel>(&view, "Lblv_brutto")->text(), QStringLiteral("7,00 €"));
    QVERIFY(child<QPushButton>(&view, "But_loeschen")->isVisibleTo(&view));
    waehlen(view, "Bestellungen", "3");
    QCOMPARE(child<QLabel>(&view, "Lblv_brutto")->text(), QStringLiteral("0,50 €"));
    QVERIFY(!child<QPushButton>(&view, "But_loeschen")->isVisibleTo(&view));

    // A failed refresh leaves the three empty groups.
    m_peer.setBehaviour(RawHttpPeer::Behaviour::DropAfterRequest);
    DialogAnswerer answers;
    answers.expectMessageBox(0);
    view.neuLaden();
    QVERIFY(answers.allAnswered());
    QCOMPARE(tree->topLevelItemCount(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(tree->topLevelItem(i)->childCount(), 0);
}

void TestWidPelkoBestellungen::bestellteMengen_data()
{
    QTest::addColumn<bool>("lieferscheineZaehlen");
    QTest::addColumn<double>("erwartet");

    // Orders give 2.00 + 3.00 = 5 pieces; counting delivery notes adds 7.00 for 12.
    QTest::addRow("Lieferscheine zählen nicht") << false << 5.0;
    QTest::addRow("Lieferscheine zählen") << true << 12.0;
}

void TestWidPelkoBestellungen::bestellteMengen()
{
    QFETCH(bool, lieferscheineZaehlen);
    QFETCH(double, erwartet);

    PelkoSettings::instance()->setLieferscheineInBestelltstatus(lieferscheineZaehlen);
    W view(nullptr);
    // Two article lines of article 5 count; a text line with the same key does not, nor
    // does an offer.
    laden(view, beleg("bestellung", 1, "2026-05-01", 100,
                      position(0, 5, 200) + position(0, 5, 300) + position(3, 5, 900)) +
                    beleg("lieferschein", 2, "2026-05-01", 100, position(0, 5, 700)) +
                    beleg("angebot", 3, "2026-05-01", 100, position(0, 5, 1100)));
    QCOMPARE(BestellteMengen::instance().menge(5).value(), erwartet);
    QCOMPARE(BestellteMengen::instance().menge(6).value(), 0.0);

    // A refresh starts the registry anew.
    laden(view, QString());
    QCOMPARE(BestellteMengen::instance().menge(5).value(), 0.0);
}

void TestWidPelkoBestellungen::positionenNachZeilentyp()
{
    W view(nullptr);
    laden(view, beleg("bestellung", 1, "2026-05-01", 100,
                      position(0, 5, 250) + position(2, 0, 0, "Lieferung bis Freitag") +
                          position(4, 0, 100, "Fracht")));
    QVERIFY(!child<QPushButton>(&view, "But_drucken")->isEnabled());
    waehlen(view, "Bestellungen", "1");

    OVTable *tabelle = child<OVTable>(&view, "Tab_bestellung");
    QCOMPARE(tabelle->rowCount(), 3);
    QVERIFY(tabelle->isColumnHidden(W::SpArtikelId));
    QCOMPARE(tabelle->text(0, W::SpArtikelnummer), QStringLiteral("AN-5"));
    // An article line spans one column; the text line in row 1 spans nine columns from the article
    // number.
    QCOMPARE(tabelle->columnSpan(0, W::SpArtikelnummer), 1);
    // 2.50 items at 8.00 net, 9.52 gross each.
    QCOMPARE(tabelle->preisValue(0, W::SpEinzelpreis).value(), 8.0);
    QCOMPARE(tabelle->preisValue(0, W::SpNetto).value(), 20.0);
    QCOMPARE(tabelle->preisValue(0, W::SpBrutto).value(), 23.8);

    QCOMPARE(tabelle->columnSpan(1, W::SpArtikelnummer), 9);
    QCOMPARE(tabelle->text(1, W::SpArtikelnummer), QStringLiteral("Lieferung bis Freitag"));

    // A priced line without article shows no article data and no list price.
    QCOMPARE(tabelle->columnSpan(2, W::SpArtikelnummer), 1);
    QVERIFY(tabelle->text(2, W::SpArtikelnummer).isEmpty());
    QVERIFY(tabelle->text(2, W::SpHersteller).isEmpty());
    QVERIFY(tabelle->text(2, W::SpListenpreis).isEmpty());
    QCOMPARE(tabelle->text(2, W::SpBeschreibung), QStringLiteral("Fracht"));
    // Quantity 100 is 1.00, so the net amount equals the unit price 8.00.
    QCOMPARE(tabelle->preisValue(2, W::SpNetto).value(), 8.0);

    QCOMPARE(child<QLabel>(&view, "Lblv_datum")->text(), QStringLiteral("01.05.2026 10:00"));
    // Fields the record does not carry show a dash.
    QCOMPARE(child<QLabel>(&view, "Lblv_in_bearbeitung_seit")->text(), QStringLiteral("-"));
    QCOMPARE(child<QLabel>(&view, "Lblv_mitarbeiter")->text(), QStringLiteral("-"));
    QVERIFY(child<QPushButton>(&view, "But_drucken")->isEnabled());

    // After a refresh no record is current: nothing to print.
    laden(view, beleg("bestellung", 1, "2026-05-01", 100));
    QVERIFY(!child<QPushButton>(&view, "But_drucken")->isEnabled());
    QCOMPARE(tabelle->rowCount(), 0);
    QCOMPARE(child<QLabel>(&view, "Lblv_belegnummer")->text(), QStringLiteral("-"));
}

void TestWidPelkoBestellungen::preiseNachErlaubnis_data()
{
    QTest::addColumn<bool>("serverErlaubt");
    QTest::addColumn<bool>("einstellung");

    // Prices show only when both the server's configuration and the user setting allow them; each
    // row turns one of them off.
    QTest::addRow("beide an") << true << true;
    QTest::addRow("Server verbietet") << false << true;
    QTest::addRow("Einstellung aus") << true << false;
}

void TestWidPelkoBestellungen::preiseNachErlaubnis()
{
    QFETCH(bool, serverErlaubt);
    QFETCH(bool, einstellung);

    m_config.setVerkaufspreisAnzeige(serverErlaubt);
    PelkoSettings::instance()->applyConfig(m_config);
    PelkoSettings::instance()->setVerkaufspreise(einstellung);
    W view(nullptr);
    laden(view, beleg("bestellung", 1, "2026-05-01", 100, position(0, 5, 100)));
    const bool sichtbar = serverErlaubt && einstellung;
    OVTable *tabelle = child<OVTable>(&view, "Tab_bestellung");
    // Every column from unit price to extra currency follows that rule; the list price column
    // stays visible in all cases, and so do the price area and tree column when allowed.
    for (int spalte = W::SpEinzelpreis; spalte <= W::SpZusatzwaehrung; ++spalte)
        QCOMPARE(tabelle->isColumnHidden(spalte), !sichtbar);
    QVERIFY(!tabelle->isColumnHidden(W::SpListenpreis));
    QCOMPARE(child(&view, "wid_preise")->isVisibleTo(&view), sichtbar);
    QCOMPARE(child<QTreeWidget>(&view, "TreeWidget")->isColumnHidden(1), !sichtbar);
    // The extra-currency column takes the currency code set in init as its heading.
    if (sichtbar)
        QCOMPARE(tabelle->headerText(W::SpZusatzwaehrung), QStringLiteral("CHF"));
}

void TestWidPelkoBestellungen::knoepfeNachBelegart()
{
    PelkoSettings *settings = PelkoSettings::instance();
    // With the extra currency shown the gross label adds its amount and rate.
    settings->setZusatzWaehrungAnzeigen(true);
    W view(nullptr);
    laden(view, beleg("angebot", 1, "2026-05-01", 200) +
                    beleg("lieferschein", 2, "2026-05-01", 11900) +
                    beleg("bestellung", 3, "2026-05-01", 100));
    QPushButton *kundeWechseln = child<QPushButton>(&view, "But_kunde_wechseln");
    const auto sichtbar = [&](const char *name) {
        return child<QPushButton>(&view, name)->isVisibleTo(&view);
    };

    waehlen(view, "Anfragen/Angebote", "1");
    QVERIFY(sichtbar("But_bearbeiten") && sichtbar("But_bestellen") && sichtbar("But_loeschen"));
    QVERIFY(!sichtbar("But_kunde_wechseln") && !sichtbar("But_erneut_bestellen"));

    // One profile only: there is nobody to move a delivery note to.
    waehlen(view, "Lieferscheine", "2");
    QVERIFY(!kundeWechseln->isVisibleTo(&view));
    QVERIFY(!sichtbar("But_bearbeiten") && !sichtbar("But_loeschen"));
    QVERIFY(sichtbar("But_erneut_bestellen"));
    // 11900 hundredths is 119,00 €; times 0.5 gives 59,50 CHF.
    QCOMPARE(child<QLabel>(&view, "Lblv_brutto")->text(),
             QStringLiteral("119,00 € (59,50 CHF, Kurs: 0.5)"));

    // A second profile makes the move button appear for delivery notes once one is selected again;
    // orders never get it.
    settings->setKundennummer(QStringLiteral("Filiale"), 815);
    waehlen(view, "Bestellungen", "3");
    QVERIFY(!kundeWechseln->isVisibleTo(&view));
    waehlen(view, "Lieferscheine", "2");
    QVERIFY(kundeWechseln->isVisibleTo(&view));
}

void TestWidPelkoBestellungen::bearbeitenKnopfNachArbeitsbereichen()
{
    W view(nullptr);
    laden(view, beleg("angebot", 42, "2026-05-01", 200, position(0, 5, 100)));
    waehlen(view, "Anfragen/Angebote", "42");
    QSignalSpy spy(&view, &W::wantAngebotsBearbeitung);
    QPushButton *bearbeiten = child<QPushButton>(&view, "But_bearbeiten");

    // With one workspace the button has no menu and a click emits the signal at once with the
    // offer and index 0.
    view.setArbeitsbereiche({QStringLiteral("Bestellung")});
    QVERIFY(!bearbeiten->menu());
    bearbeiten->click();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).value<TavrinAngebot>().id(), 42);
    QCOMPARE(spy.at(0).at(0).value<TavrinAngebot>().anzahlPositionen(), 1);
    QCOMPARE(spy.at(0).at(1).toInt(), 0);

    // With several, the button gets a menu with one action per name in order, and the chosen
    // action's index is sent.
    view.setArbeitsbereiche({"Eins", "Zwei", "Drei"});
    QVERIFY(bearbeiten->menu());
    const QList<QAction *> aktionen = bearbeiten->menu()->actions();
    QCOMPARE(aktionen.size(), 3);
    QCOMPARE(aktionen.at(1)->text(), QStringLiteral("Zwei"));
    aktionen.at(1)->trigger();
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(1).at(1).toInt(), 1);

    // Back to one tab: a click again, once.
    view.setArbeitsbereiche({QStringLiteral("Bestellung")});
    bearbeiten->click();
    QCOMPARE(spy.size(), 3);
    QCOMPARE(spy.at(2).at(1).toInt(), 0);
}

void TestWidPelkoBestellungen::druckenMeldetBelegUndCode()
{
    W view(nullptr);
    laden(view, beleg("lieferschein", 9, "2026-05-01", 200));
    QSignalSpy spy(&view, &W::druckGewuenscht);
    QMenu *menu = child<QPushButton>(&view, "But_drucken")->menu();
    QVERIFY(menu);
    // Three print actions; the first opens the record as a PDF.
    QCOMPARE(menu->actions().size(), 3);
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Als PDF öffnen"));

    // Nothing current: nothing to print.
    view.slotDrucken(menu->actions().at(2));
    QCOMPARE(spy.size(), 0);

    waehlen(view, "Lieferscheine", "9");
    menu->actions().at(2)->trigger();
    QCOMPARE(spy.size(), 1);
    // The signal carries exactly 2, 9 and 3; the second value is the record id.
    QCOMPARE(spy.at(0), (QList<QVariant>{2, 9, 3}));
}

void TestWidPelkoBestellungen::neueBestellungObenUndSelektiert()
{
    W view(nullptr);
    laden(view, beleg("bestellung", 1, "2026-05-01", 11900));
    // Net 8.40, gross 10.00.
    TavrinBestellung neu(parse(beleg("bestellung", 2, "2026-05-01", 1000, position(0, 7, 400))
                                   .replace(QStringLiteral("endpreis_netto=\"1000\""),
                                            QStringLiteral("endpreis_netto=\"840\"")))
                             .documentElement());
    QCOMPARE(neu.endpreisNetto().toText(), QStringLiteral("8,40"));
    // Adding puts the order at the top of its day and selects it, shows its one line and adds 4.00
    // pieces to article 7.
    view.bestellungHinzufuegen(neu);

    const QTreeWidgetItem *bestellungen = gruppe(view, "Bestellungen");
    QCOMPARE(kinder(bestellungen->child(0)), (QStringList{"2", "1"}));
    // Like a refresh: the item shows, and the total adds, the gross amount.
    QCOMPARE(bestellungen->child(0)->child(0)->text(1), QStringLiteral("10,00 €"));
    // 119,00 + 10,00 = 129,00: the gross amount, not the net 8,40.
    QCOMPARE(bestellungen->text(1), QStringLiteral("129,00"));
    QCOMPARE(child<QTreeWidget>(&view, "TreeWidget")->currentItem()->text(0), QStringLiteral("2"));
    QCOMPARE(child<OVTable>(&view, "Tab_bestellung")->rowCount(), 1);
    QCOMPARE(BestellteMengen::instance().menge(7).value(), 4.0);

    // A new day gets its group, on top: the new record is the newest.
    view.bestellungHinzufuegen(
        TavrinBestellung(parse(beleg("bestellung", 3, "2026-06-01", 100)).documentElement()));
    QCOMPARE(kinder(bestellungen), (QStringList{"01.06.2026", "01.05.2026"}));
    // An added offer is selected too: the edit button shows and its document number appears.
    view.angebotHinzufuegen(TavrinAngebot(
        parse(beleg("angebot", 5, "2026-06-01", 100, QString(), "A-5")).documentElement()));
    QCOMPARE(kinder(gruppe(view, "Anfragen/Angebote")), QStringList{"01.06.2026"});
    QVERIFY(child<QPushButton>(&view, "But_bearbeiten")->isVisibleTo(&view));
    QCOMPARE(child<QLabel>(&view, "Lblv_belegnummer")->text(), QStringLiteral("A-5"));
}

void TestWidPelkoBestellungen::filterFindetUndEscapeLeert()
{
    W view(nullptr);
    laden(view, beleg("bestellung", 1, "2026-05-01", 100, position(0, 5, 100)) +
                    beleg("bestellung", 2, "2026-05-02", 100, position(0, 6, 100, "Bremsscheibe")) +
                    beleg("angebot", 3, "2026-05-02", 100, QString(), "A-2026-77"));
    QLineEdit *filter = child<QLineEdit>(&view, "Lineed_filter");
    const QTreeWidgetItem *bestellungen = gruppe(view, "Bestellungen");
    const QTreeWidgetItem *angebote = gruppe(view, "Anfragen/Angebote");

    // The filter is case-insensitive and matches the description; only the newer day with that
    // order stays, the day without hits is hidden.
    QTest::keyClicks(filter, "bremss");
    QVERIFY(!bestellungen->child(0)->isHidden());
    QVERIFY(bestellungen->child(1)->isHidden()); // the day without hits
    QVERIFY(angebote->child(0)->isHidden());

    filter->clear();
    // The article number AN-5 is on the older day, at child 1.
    QTest::keyClicks(filter, "an-5");
    QVERIFY(bestellungen->child(0)->isHidden());
    QVERIFY(!bestellungen->child(1)->isHidden());

    filter->clear();
    // The offer's document number matches; both order days are hidden.
    QTest::keyClicks(filter, "77");
    QVERIFY(!angebote->child(0)->isHidden());
    QVERIFY(bestellungen->child(0)->isHidden() && bestellungen->child(1)->isHidden());

    // Escape empties the filter and shows every item again.
    QTest::keyClick(filter, Qt::Key_Escape);
    QVERIFY(filter->text().isEmpty());
    QVERIFY(!bestellungen->child(0)->isHidden() && !bestellungen->child(1)->isHidden());
    QVERIFY(!angebote->child(0)->isHidden());
}

void TestWidPelkoBestellungen::angebotLoeschen()
{
    W view(nullptr);
    laden(view, beleg("angebot", 42, "2026-05-01", 200, QString(), "A-17"));
    waehlen(view, "Anfragen/Angebote", "42");
    // Clears the refresh request, so the delete request is index 0.
    m_peer.clear();
    {
        DialogAnswerer answers;
        // Escape on the confirmation sends no request.
        answers.expectEscape();
        view.slotLoeschen();
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.seen().first().text,
                 QStringLiteral("Soll das Angebot A-17 wirklich gelöscht werden?"));
        QCOMPARE(answers.seen().first().buttons, (QStringList{"Ja", "Nein"}));
    }
    QCOMPARE(m_peer.requestCount(), 0);

    DialogAnswerer answers;
    // Confirming with Ja sends the deactivation with the record id, then a refresh; the success
    // box names the document number.
    answers.expectMessageBox(QStringLiteral("Ja"));
    answers.expectMessageBox(0);
    view.slotLoeschen();
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.seen().at(1).text, QStringLiteral("Das Angebot A-17 wurde gelöscht."));
    QCOMPARE(m_peer.requestCount(), 2);
    QVERIFY(m_peer.requests().at(0).requestLine.contains("auftragsdeaktivierung"));
    const QDomElement loeschen = gesendet(m_peer, 0);
    QCOMPARE(loeschen.tagName(), QStringLiteral("auftragsdeaktivierung"));
    QCOMPARE(loeschen.attribute(QStringLiteral("auftragsid")), QStringLiteral("42"));
    // Then the history is fetched again, which forgets the record shown.
    QCOMPARE(gesendet(m_peer, 1).tagName(), QStringLiteral("auftragsanfragen"));
    // After the refresh no record is selected, so the delete button is hidden.
    QVERIFY(!child<QPushButton>(&view, "But_loeschen")->isVisibleTo(&view));
}

void TestWidPelkoBestellungen::angebotBestellenOhneZustellgebuehr()
{
    W view(nullptr);
    laden(view, beleg("angebot", 42, "2026-05-01", 200, position(0, 5, 100)));
    waehlen(view, "Anfragen/Angebote", "42");
    m_peer.clear();
    // The conversion's answer holds the new order 77, which the view adds.
    m_peer.setAnswer(200, antwort(beleg("bestellung", 77, "2026-05-03", 200, position(0, 5, 100))));
    auto *bestellen = child<QPushButton>(&view, "But_bestellen");
    QVERIFY(bestellen->isEnabled());
    {
        // Cancelling the order dialog sends nothing.
        DialogAnswerer abbrechen;
        abbrechen.expectReject();
        bestellen->click();
        QVERIFY(abbrechen.allAnswered());
        QCOMPARE(m_peer.requestCount(), 0);
    }
    DialogAnswerer answers;
    bool auswahlVerborgen = false;
    answers.expectDialog<DlgPelkoBestellen>([&auswahlVerborgen](DlgPelkoBestellen *dialog) {
        // For an offer the dialog hides the choice of target type.
        auswahlVerborgen = !child<QWidget>(dialog, "wid_auftragstyp")->isVisibleTo(dialog);
        child<QComboBox>(dialog, "Combo_bemerkung")->setEditText(QStringLiteral("Abholung"));
        child<QComboBox>(dialog, "Combo_besteller")->setEditText(QStringLiteral("Maier"));
        dialog->accept();
    });
    bestellen->click();
    QVERIFY(answers.allAnswered());
    QVERIFY(auswahlVerborgen);

    // No refresh follows a conversion: only one request was sent.
    QCOMPARE(m_peer.requestCount(), 1);
    const QDomElement k = gesendet(m_peer, 0);
    QCOMPARE(k.tagName(), QStringLiteral("auftragskonvertierung"));
    // Without a fee choice the id is -1; source and target are named by record kind.
    QCOMPARE(k.attribute(QStringLiteral("zustellgebuehrid")), QStringLiteral("-1"));
    QCOMPARE(k.attribute(QStringLiteral("datensatzid")), QStringLiteral("42"));
    QCOMPARE(k.attribute(QStringLiteral("quelltyp")), QStringLiteral("angebot"));
    QCOMPARE(k.attribute(QStringLiteral("zieltyp")), QStringLiteral("bestellung"));
    QCOMPARE(k.attribute(QStringLiteral("bemerkung")), QStringLiteral("Abholung"));
    QCOMPARE(k.attribute(QStringLiteral("bestellername")), QStringLiteral("Maier"));

    // The new order is added and shown; the offer stays.
    QCOMPARE(child<QTreeWidget>(&view, "TreeWidget")->currentItem()->text(0), QStringLiteral("77"));
    // The offer is still under its day.
    QCOMPARE(gruppe(view, "Anfragen/Angebote")->child(0)->childCount(), 1);

    // An answer without an order adds nothing.
    waehlen(view, "Anfragen/Angebote", "42");
    m_peer.setAnswer(200, antwort(QString()));
    // Converting directly with no fee, remark or orderer; the empty answer leaves only order 77.
    view.angebotKonvertieren(-1, QString(), QString());
    QCOMPARE(kinder(gruppe(view, "Bestellungen")->child(0)), QStringList{"77"});
}

void TestWidPelkoBestellungen::lieferscheinVerschieben()
{
    PelkoSettings *settings = PelkoSettings::instance();
    // Two more profiles besides the current one, which must not be offered.
    settings->setKundennummer(QStringLiteral("Filiale"), 815);
    settings->setPasswort(QStringLiteral("Filiale"), QStringLiteral("filiale-815"));
    settings->setKundennummer(QStringLiteral("Lager"), 900);
    settings->setPasswort(QStringLiteral("Lager"), QStringLiteral("lager"));
    W view(nullptr);
    laden(view, beleg("lieferschein", 9, "2026-05-01", 200));
    waehlen(view, "Lieferscheine", "9");
    m_peer.clear();

    QStringList angeboten;
    {
        DialogAnswerer answers;
        answers.expectDialog<DlgPelkoAuftragsKundenWechsel>(
            [&](DlgPelkoAuftragsKundenWechsel *dialog) {
                const auto *tree = child<QTreeWidget>(dialog, "TreeWidget");
                for (int i = 0; i < tree->topLevelItemCount(); ++i)
                    angeboten.append(tree->topLevelItem(i)->text(0) + QLatin1Char(' ') +
                                     tree->topLevelItem(i)->text(1));
                // Cancelling sends nothing.
                child<QPushButton>(dialog, "But_abbrechen")->click();
            });
        view.slotKundeWechseln();
        QVERIFY(answers.allAnswered());
    }
    // The profile in use is never offered; the first entry is current.
    angeboten.sort();
    QCOMPARE(angeboten, (QStringList{"Filiale 815", "Lager 900"}));
    QCOMPARE(m_peer.requestCount(), 0);

    DialogAnswerer answers;
    answers.expectDialog<DlgPelkoAuftragsKundenWechsel>([](DlgPelkoAuftragsKundenWechsel *d) {
        auto *tree = child<QTreeWidget>(d, "TreeWidget");
        // The target is chosen by profile name; its number and stored password go into the
        // request.
        tree->setCurrentItem(tree->findItems(QStringLiteral("Filiale"), Qt::MatchExactly).first());
        child<QPushButton>(d, "But_ok")->click();
    });
    answers.expectMessageBox(0);
    view.slotKundeWechseln();
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.seen().at(1).text,
             QStringLiteral("Der Lieferschein wurde zur Kundennummer 815 verschoben."));
    QCOMPARE(m_peer.requestCount(), 2);
    const QDomElement w = gesendet(m_peer, 0);
    QCOMPARE(w.tagName(), QStringLiteral("auftragskundenwechsel"));
    QCOMPARE(w.attribute(QStringLiteral("datensatztyp")), QStringLiteral("lieferschein"));
    QCOMPARE(w.attribute(QStringLiteral("datensatzid")), QStringLiteral("9"));
    QCOMPARE(w.attribute(QStringLiteral("zielkundennummer")), QStringLiteral("815"));
    QCOMPARE(w.attribute(QStringLiteral("zielkundenpasswort")), QStringLiteral("filiale-815"));
    // The requester logs on with its own profile.
    QCOMPARE(TavrinMessage::fromBytes(m_peer.requests().at(0).body).username(),
             QStringLiteral("10001"));
    // The move is followed by a refresh of the history.
    QCOMPARE(gesendet(m_peer, 1).tagName(), QStringLiteral("auftragsanfragen"));
}

void TestWidPelkoBestellungen::csvExportDerArtikelzeilen()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pfad = dir.filePath(QStringLiteral("beleg.csv"));
    QString vorschlag;
    // The file dialog is replaced by a function that keeps the suggested name and returns the
    // temporary path; the scope guard restores the default even when a check returns early.
    CsvExport::setDateiWahl([&](QWidget *, const QString &v) {
        vorschlag = v;
        return pfad;
    });
    const auto zurueck = qScopeGuard([] { CsvExport::setDateiWahl({}); });

    W view(nullptr);
    laden(view, beleg("bestellung", 1, "2026-05-01", 100,
                      position(0, 5, 250, "Bürste; rund") + position(3, 0, 0, "bis Freitag") +
                          position(1, 9, 100) + position(4, 0, 100, "Fracht"),
                      "B/26 7"));
    {
        // Nothing shown: nothing to write.
        DialogAnswerer answers;
        // With no record shown the export shows a message and asks for no file.
        answers.expectMessageBox(0);
        view.slotCsvExport();
        QVERIFY(answers.allAnswered());
        QVERIFY(vorschlag.isEmpty());
    }
    waehlen(view, "Bestellungen", "1");
    view.slotCsvExport();
    // The suggestion is the document number with slash and space turned into dashes.
    QCOMPARE(vorschlag, QStringLiteral("B-26-7.csv"));

    // Read back as the CSV import reads it: the article lines only, the text and priced
    // lines left out, the quantity readable.
    DateiCSV reader;
    reader.setFile(pfad, false);
    // Read with the export's separator and quote, so the description with a semicolon stays one
    // field.
    reader.setSeparator(u';');
    reader.setQuote(QStringLiteral("\""));
    reader.setStartLine(1);
    QVERIFY(reader.open());
    // The file starts with a UTF-8 byte order mark.
    QCOMPARE(reader.encoding(), DateiCSV::Kodierung::Utf8Bom);
    QList<QStringList> zeilen;
    while (reader.next() == DateiBase::Ergebnis::Datensatz)
        zeilen.append(reader.record());
    // Two rows: the lines of types 0 and 1 with articles; the text line and the priced line are
    // left out.
    QCOMPARE(zeilen.size(), 2);
    QCOMPARE(zeilen.at(0).mid(0, 2), (QStringList{"AN-5", "Bosch"}));
    // 250 hundredths reads back as 2.5 pieces.
    QCOMPARE(Menge::fromText(zeilen.at(0).at(2)), Menge(2.5, Menge::Stueck));
    QCOMPARE(zeilen.at(0).at(3), QStringLiteral("Bürste; rund"));
    QCOMPARE(zeilen.at(1).at(0), QStringLiteral("AN-9"));
    QCOMPARE(Menge::fromText(zeilen.at(1).at(2)), Menge(1, Menge::Stueck));
}

QTEST_MAIN(TestWidPelkoBestellungen)
#include "tst_widpelkobestellungen.moc"
