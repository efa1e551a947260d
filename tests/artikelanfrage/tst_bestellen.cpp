// Sending the order table: the groups and their dialogs, the request each group makes, what
// stays in the table, the remembered choices, and a send whose answer never came. The
// server is a raw peer on the test's address that records the requests.

#include "DemoKatalog.h"
#include "DialogAnswerer.h"
#include "DlgPelkoBestellen.h"
#include "OVModelRecord.h"
#include "OVTable.h"
#include "PelkoConnector.h"
#include "PelkoSettings.h"
#include "RawHttpPeer.h"
#include "TavrinConfig.h"
#include "TavrinMessage.h"
#include "TestHelpers.h"
#include "WidPelkoArtikelAnfrage.h"

#include <QComboBox>
#include <QDir>
#include <QDomElement>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using W = WidPelkoArtikelAnfrage;

namespace {

// Profile name under which initTestCase registers the demo customer.
const QString Profile = QStringLiteral("Werkstatt");

// Builds an article with id-based number and description, 100 pieces in stock and a one-piece
// sales unit; gramm sets the unit weight that weightOfTheGroupPricesTheFee sums.
TavrinArtikel artikel(int id, double gramm = 0.0, const QString &verkaufstext = QString())
{
    TavrinArtikel a;
    a.setId(id);
    a.setArtikelnummer(QStringLiteral("AB-%1").arg(id));
    a.setBeschreibung(QStringLiteral("Artikel %1").arg(id));
    a.setHersteller(QStringLiteral("Norvik"));
    a.setVerkaufseinheit(Menge(1, Menge::Stueck));
    a.setBestand(Menge(100, Menge::Stueck));
    a.setEinzelgewicht(Menge(gramm, Menge::Gramm));
    a.setVerkaufstext(verkaufstext);
    // A single tier from 1 piece, with a net price of 10.0 and a gross price of 11.9.
    a.addStaffel(Menge(1, Menge::Stueck), Preis(10.0), Preis(11.9));
    return a;
}

// Weight tiers for a delivery fee: 4.95 from 0 g and 8.95 from 1000 g. A group of 100 g shows 4,95
// and one of 3750 g shows 8,95, as the tests check.
TavrinZustellgebuehr paket(int id, const QString &name)
{
    TavrinZustellgebuehr fee(id, name, Prozent(19));
    fee.setStaffel(Menge(0, Menge::Gramm), Preis(4.95));
    fee.setStaffel(Menge(1000, Menge::Gramm), Preis(8.95));
    return fee;
}

// Ordering and sale-price display are on. Without fees the dialog offers no delivery fee, which
// dialogChoicesAndWhatItRemembers checks.
TavrinConfig konfiguration(bool mitGebuehren = true)
{
    TavrinConfig config;
    config.setBestellungErlaubt(true);
    config.setVerkaufspreisAnzeige(true);
    if (mitGebuehren) {
        config.addZustellgebuehr(paket(1, QStringLiteral("Paketversand")));
        config.addZustellgebuehr(paket(2, QStringLiteral("Express")));
    }
    return config;
}

// An answer listing one order of id 42 and one offer of id 43.
QByteArray antwort()
{
    QDomDocument liste = createXmlDocument(QStringLiteral("auftragsliste"));
    // Builds one element for each pair, giving an order with id 42 and an offer with id 43 that
    // the signal checks look for.
    for (const auto &[name, id] : {std::pair{"bestellung", 42}, std::pair{"angebot", 43}}) {
        QDomElement e = liste.createElement(QLatin1String(name));
        e.setAttribute(QStringLiteral("id"), id);
        liste.documentElement().appendChild(e);
    }
    TavrinMessage message(TavrinMessage::Response);
    message.setContent(liste);
    return message.toBytes();
}

// The request's content document.
QDomDocument inhalt(const RawHttpPeer::Request &request)
{
    // Unpacks the message body the peer recorded and returns its content document.
    return TavrinMessage::fromBytes(request.body).content();
}

// The lines of a request as "artikelid menge zeilentyp text".
QStringList zeilen(const QDomDocument &auftrag)
{
    // Blank attributes leave trailing spaces, which trimmed drops, so a line without text compares
    // as, for example, "2 100 artikel".
    QStringList result;
    for (QDomElement p = auftrag.documentElement().firstChildElement(QStringLiteral("position"));
         !p.isNull(); p = p.nextSiblingElement(QStringLiteral("position")))
        result.append(
            QStringLiteral("%1 %2 %3 %4")
                .arg(p.attribute(QStringLiteral("artikelid")), p.attribute(QStringLiteral("menge")),
                     p.attribute(QStringLiteral("zeilentyp")), p.attribute(QStringLiteral("text")))
                .trimmed());
    return result;
}

// What a dialog showed.
struct Gezeigt
{
    // Whether the order radio could be chosen; it is disabled for return and manual-article
    // groups.
    bool bestellungFrei = false;
    // Whether the offer radio was checked when the dialog opened.
    bool angebotGewaehlt = false;
    // The offer radio's label, which names the group's kind.
    QString angebotText;
    // The remark proposed in the editable combo.
    QString bemerkung;
    // The proposed order number; the tests expect the tab name.
    QString bestellnummer;
};

// The values are listed in the field order of Gezeigt, which the brace initialisation depends on.
Gezeigt ansehen(DlgPelkoBestellen *d)
{
    return {child<QRadioButton>(d, "Radio_bestellung")->isEnabled(),
            child<QRadioButton>(d, "Radio_angebot")->isChecked(),
            child<QRadioButton>(d, "Radio_angebot")->text(),
            child<QComboBox>(d, "Combo_bemerkung")->currentText(),
            child<QLineEdit>(d, "Lineed_bestellnummer")->text()};
}

} // namespace

// One raw peer listens for the whole run, and init resets it and the shared settings so that each
// test starts from the same answer and remembered choices.
class TestBestellen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void eachGroupHasItsOwnDialog_data();
    void eachGroupHasItsOwnDialog();
    void orderSendsItsGroupAndLeavesTheRest();
    void offerRequestSendsNoFeeAndPrintsNothing();
    void weightOfTheGroupPricesTheFee();
    void dialogChoicesAndWhatItRemembers();
    void orderingSwitchedOffSendsNothing();
    void unansweredOrderStaysShadedAndOffersTheHistory();
    void refusedConnectionKeepsTheRows();
    // Pictures of the order dialog for a look by eye: only when the environment names a
    // folder in PELKO_SCREENSHOT_DIR.
    void screenshots();

private:
    void hinzufuegen(const TavrinArtikel &a, double menge);
    // Counts the rows with the given shade; the tests find 120 on rows of the group being handled
    // or of an unanswered send, and 100 on the other rows.
    int zeilenMitSchatten(int schatten) const;
    QPushButton *bestellen() const { return child<QPushButton>(m_w, "But_bestellen"); }

    // Listens from initTestCase on and records every request; init clears it and sets the default
    // answer again.
    RawHttpPeer m_peer;
    W *m_w = nullptr;
    OVTable *m_t = nullptr;
};

void TestBestellen::initTestCase()
{
    DemoKatalog::alsDemoKunde(Profile, konfiguration());
    PelkoConnector::setTimeoutMs(5000);
    QVERIFY2(m_peer.listen(), qPrintable(m_peer.errorString()));
}

void TestBestellen::init()
{
    // The settings object is shared across tests, so the remembered printer, fee and remark
    // proposal are reset before each one.
    PelkoSettings *settings = PelkoSettings::instance();
    settings->applyConfig(konfiguration());
    settings->setBestellreiterTextVorschlag(false);
    settings->setLetzterDruckertyp(0);
    settings->setLetzteZustellgebuehr(0);
    m_peer.clear();
    // By default each request is answered with status 200 and the list holding order 42 and offer
    // 43.
    m_peer.setBehaviour(RawHttpPeer::Behaviour::Answer);
    m_peer.setAnswer(200, antwort());
    m_w = new W(QStringLiteral("Bestellung"), nullptr);
    m_w->einstellungenAnwenden();
    m_t = m_w->tabelle();
    m_w->show();
}

void TestBestellen::cleanup()
{
    delete m_w;
    m_w = nullptr;
}

void TestBestellen::hinzufuegen(const TavrinArtikel &a, double menge)
{
    // The quantity is in pieces; a negative quantity makes the row a return, which gets its own
    // group.
    m_w->positionHinzufuegen(ArtikelPosition(a, Menge(menge, Menge::Stueck)), 0);
}

int TestBestellen::zeilenMitSchatten(int schatten) const
{
    int anzahl = 0;
    for (int row = 0; row < m_t->rowCount(); ++row)
        anzahl += m_t->record(row)->shade() == schatten ? 1 : 0;
    return anzahl;
}

void TestBestellen::eachGroupHasItsOwnDialog_data()
{
    QTest::addColumn<bool>("vorschlag");
    QTest::addColumn<QStringList>("bemerkungen");
    // With the proposal off only the return group gets a remark. With it on, the tab name is
    // proposed and, for the return group, joined after "Rückgabe".
    QTest::addRow("remark proposal off")
        << false << QStringList{QString(), QStringLiteral("Rückgabe"), QString()};
    QTest::addRow("remark proposal with the tab name")
        << true
        << QStringList{QStringLiteral("Bestellung"), QStringLiteral("Rückgabe, Bestellung"),
                       QStringLiteral("Bestellung")};
}

void TestBestellen::eachGroupHasItsOwnDialog()
{
    QFETCH(bool, vorschlag);
    QFETCH(QStringList, bemerkungen);
    PelkoSettings::instance()->setBestellreiterTextVorschlag(vorschlag);
    // Three groups arise: an order of quantity 2, a return of quantity -1 and a manual article,
    // each with its own dialog in that order.
    hinzufuegen(artikel(1), 2);
    hinzufuegen(artikel(2), -1);
    m_w->manuellenArtikelAnlegen(QStringLiteral("X-1"), QStringLiteral("Dichtung"),
                                 QStringLiteral("Norvik"), QStringLiteral("rund"));

    DialogAnswerer answers;
    QList<Gezeigt> gezeigt;
    int schattiert = 0;
    for (int i = 0; i < 3; ++i) {
        // The same handler is registered three times, and each one cancels, so the next group's
        // dialog follows.
        answers.expectDialog<DlgPelkoBestellen>([&](DlgPelkoBestellen *d) {
            gezeigt.append(ansehen(d));
            // Keeps the largest number of rows shaded at once while a dialog is open; it is 2 for
            // the manual article and its text line.
            schattiert = qMax(schattiert, zeilenMitSchatten(120));
            d->reject();
        });
    }
    bestellen()->click();
    QVERIFY(answers.allAnswered());

    QCOMPARE(gezeigt.size(), 3);
    QVERIFY(gezeigt[0].bestellungFrei);
    QVERIFY(!gezeigt[0].angebotGewaehlt);
    QCOMPARE(gezeigt[0].angebotText, QStringLiteral("Lieferanfrage"));
    for (int i = 1; i < 3; ++i) {
        QVERIFY(!gezeigt[i].bestellungFrei);
        QVERIFY(gezeigt[i].angebotGewaehlt);
    }
    QCOMPARE(gezeigt[1].angebotText, QStringLiteral("Angebot, für Rückgabe"));
    QCOMPARE(gezeigt[2].angebotText, QStringLiteral("Angebot, für unidentifizierte Artikel"));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(gezeigt[i].bemerkung, bemerkungen[i]);
        QCOMPARE(gezeigt[i].bestellnummer, QStringLiteral("Bestellung"));
    }
    // The manual article's group holds its text line too; cancelled groups return to the
    // normal shade and send nothing.
    QCOMPARE(schattiert, 2);
    QCOMPARE(zeilenMitSchatten(100), m_t->rowCount());
    // Two article rows, the manual article and its text line.
    QCOMPARE(m_t->rowCount(), 4);
    QCOMPARE(m_peer.requestCount(), 0);
}

void TestBestellen::orderSendsItsGroupAndLeavesTheRest()
{
    // The rows are the article with its sales text (2 rows), article 2, a text line inserted after
    // row 2, article 1 again with its sales text (2 rows) and article 3 with quantity 0, which
    // makes 7.
    hinzufuegen(artikel(1, 0, QStringLiteral("Verkaufstext")), 2);
    hinzufuegen(artikel(2), 1);
    m_w->kontextAktion(2, W::AktionTextzeile);
    m_t->setString(3, W::SpArtikelnummer, QStringLiteral("Bitte prüfen"));
    hinzufuegen(artikel(1, 0, QStringLiteral("Verkaufstext")), 3);
    hinzufuegen(artikel(3), 0);
    QCOMPARE(m_t->rowCount(), 7);
    // A stored fee id of 2 makes the dialog preselect Express, and the request must carry that id.
    PelkoSettings::instance()->setLetzteZustellgebuehr(2);

    QSignalSpy bestellungen(m_w, &W::neueBestellung);
    QSignalSpy druck(m_w, &W::druckGewuenscht);
    QSignalSpy problem(m_w, &W::connectProblem);
    DialogAnswerer answers;
    answers.expectDialog<DlgPelkoBestellen>([](DlgPelkoBestellen *d) {
        child<QComboBox>(d, "Combo_besteller")->setEditText(QStringLiteral("Jörg Berger"));
        // Printer index 1 must come back in the print signal and be stored as the last printer
        // type.
        child<QComboBox>(d, "Combo_drucker")->setCurrentIndex(1);
        d->accept();
    });
    // Behind the success box the totals count only the row that stays (quantity 0).
    QString nettoHinterDemHinweis;
    // The box appears only after the sent rows have left the table, so the net total read inside
    // counts just the remaining quantity-0 row.
    answers.expectDialog<QMessageBox>([&](QMessageBox *box) {
        nettoHinterDemHinweis = child<QLabel>(m_w, "Lblv_preis_gesamt_netto")->text();
        box->buttons().constFirst()->click();
    });
    bestellen()->click();
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.seen().last().text,
             QStringLiteral("Die Bestellung wurde erfolgreich versendet."));
    QCOMPARE(nettoHinterDemHinweis, QStringLiteral("0,00 €"));

    QCOMPARE(m_peer.requestCount(), 1);
    // Orders go to their own request path; offers use a different one, as the next test checks.
    QCOMPARE(m_peer.requests().first().requestLine, QByteArray("POST bestellungsauftrag HTTP/1.1"));
    const QDomDocument auftrag = inhalt(m_peer.requests().first());
    const QDomElement root = auftrag.documentElement();
    QCOMPARE(root.attribute(QStringLiteral("typ")), QStringLiteral("bestellung"));
    QCOMPARE(root.attribute(QStringLiteral("bestellername")), QStringLiteral("Jörg Berger"));
    // With no number typed, the proposed order number, the tab name, is sent.
    QCOMPARE(root.attribute(QStringLiteral("bestellnummer")), QStringLiteral("Bestellung"));
    // Both rows of article 1 make one line; the sales texts are not sent, the free text is.
    QCOMPARE(zeilen(auftrag),
             (QStringList{QStringLiteral("1 500 artikel"), QStringLiteral("2 100 artikel"),
                          QStringLiteral("-1 0 text Bitte prüfen")}));
    QCOMPARE(
        root.firstChildElement(QStringLiteral("zustellgebuehr")).attribute(QStringLiteral("id")),
        QStringLiteral("2"));

    // The row of quantity 0 stays, and can still be sent once it has a quantity.
    QCOMPARE(m_t->rowCount(), 1);
    QCOMPARE(m_t->integerValue(0, W::SpArtikelId), 3);
    QVERIFY(bestellen()->isEnabled());
    QCOMPARE(bestellungen.size(), 1);
    // The new order's id 42 comes from the answer built by antwort.
    QCOMPARE(bestellungen.first().first().value<TavrinBestellung>().id(), 42);
    QCOMPARE(druck.size(), 1);
    // The print request carries the chosen printer index and the order id 42 from the answer.
    QCOMPARE(druck.first(), (QVariantList{1, 42, 1}));
    QCOMPARE(problem.size(), 0);
    PelkoSettings *settings = PelkoSettings::instance();
    QCOMPARE(settings->letzterDruckertyp(), 1);
    QCOMPARE(settings->letzteZustellgebuehr(), 2);
    // The orderer typed in the dialog moves to the front of the remembered list.
    QCOMPARE(settings->besteller().value(0), QStringLiteral("Jörg Berger"));
}

void TestBestellen::offerRequestSendsNoFeeAndPrintsNothing()
{
    hinzufuegen(artikel(1), 1);
    QSignalSpy angebote(m_w, &W::neuesAngebot);
    QSignalSpy druck(m_w, &W::druckGewuenscht);
    DialogAnswerer answers;
    answers.expectDialog<DlgPelkoBestellen>([](DlgPelkoBestellen *d) {
        // Choosing the offer switches the delivery fee off in the dialog.
        QTest::mouseClick(child<QRadioButton>(d, "Radio_angebot"), Qt::LeftButton);
        QVERIFY(!d->mitZustellgebuehr());
        child<QComboBox>(d, "Combo_drucker")->setCurrentIndex(2);
        d->accept();
    });
    // The success box is answered with its first button.
    answers.expectMessageBox(0);
    bestellen()->click();
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.seen().last().text,
             QStringLiteral("Die Angebotsanfrage wurde erfolgreich versendet."));

    QCOMPARE(m_peer.requests().value(0).requestLine, QByteArray("POST angebotsauftrag HTTP/1.1"));
    const QDomElement root = inhalt(m_peer.requests().first()).documentElement();
    QCOMPARE(root.attribute(QStringLiteral("typ")), QStringLiteral("angebot"));
    // An offer request carries no fee element.
    QVERIFY(root.firstChildElement(QStringLiteral("zustellgebuehr")).isNull());
    QCOMPARE(angebote.size(), 1);
    // The offer id 43 comes from the answer built by antwort.
    QCOMPARE(angebote.first().first().value<TavrinAngebot>().id(), 43);
    QCOMPARE(druck.size(), 0);
    // Even though nothing is printed for an offer, the printer choice is stored after a successful
    // send.
    QCOMPARE(PelkoSettings::instance()->letzterDruckertyp(), 2);
    QCOMPARE(m_t->rowCount(), 0);
    // With the table empty, the order button is disabled.
    QVERIFY(!bestellen()->isEnabled());
}

void TestBestellen::weightOfTheGroupPricesTheFee()
{
    // The order group weighs 2 × 1500 g + 3 × 250 g = 3750 g, above the 1000 g tier, so both fees
    // show 8,95 €.
    hinzufuegen(artikel(1, 1500), 2);
    hinzufuegen(artikel(2, 250), 3);
    // A return weighs nothing in the order's group.
    hinzufuegen(artikel(3, 9000), -1);
    DialogAnswerer answers;
    QStringList eintraege;
    answers.expectDialog<DlgPelkoBestellen>([&](DlgPelkoBestellen *d) {
        const auto *box = child<QComboBox>(d, "Combo_zustellung");
        for (int i = 0; i < box->count(); ++i)
            eintraege.append(box->itemText(i));
        d->reject();
    });
    // A second expectation covers the dialog of the return group, which comes after the order
    // group's.
    answers.expectReject();
    bestellen()->click();
    QVERIFY(answers.allAnswered());
    QCOMPARE(eintraege, (QStringList{QStringLiteral("Paketversand (8,95 €)"),
                                     QStringLiteral("Express (8,95 €)")}));
}

void TestBestellen::dialogChoicesAndWhatItRemembers()
{
    PelkoSettings *settings = PelkoSettings::instance();
    settings->setLetzteZustellgebuehr(2);
    settings->setLetzterDruckertyp(3);
    settings->addBesteller(QStringLiteral("Tim Wagner"));
    {
        // 100 g is below the 1000 g tier, so the remembered Express fee shows 4,95 €.
        DlgPelkoBestellen d(Menge(100, Menge::Gramm), nullptr);
        d.show();
        // No order hint is configured, so its box stays hidden.
        QVERIFY(child<QGroupBox>(&d, "GroupBox_hinweis")->isHidden());
        // The stored printer, orderer and fee are preselected from the settings set above.
        QCOMPARE(d.druckauswahl(), 3);
        QCOMPARE(d.bestellerText(), QStringLiteral("Tim Wagner"));
        QVERIFY(d.bemerkungText().isEmpty());
        QVERIFY(d.mitZustellgebuehr());
        QCOMPARE(d.zustellgebuehrId(), 2);
        auto *zustellung = child<QComboBox>(&d, "Combo_zustellung");
        QCOMPARE(zustellung->currentText(), QStringLiteral("Express (4,95 €)"));
        // Choosing an offer disables the fee controls, and the fee id reads -1.
        QTest::mouseClick(child<QRadioButton>(&d, "Radio_angebot"), Qt::LeftButton);
        QVERIFY(!zustellung->isEnabled());
        QVERIFY(!child<QLabel>(&d, "Lblf_zustellung")->isEnabled());
        QCOMPARE(d.zustellgebuehrId(), -1);
        QTest::mouseClick(child<QRadioButton>(&d, "Radio_bestellung"), Qt::LeftButton);
        QVERIFY(zustellung->isEnabled());
        // Index 0 is the fee with id 1, which is remembered even though the dialog is cancelled.
        zustellung->setCurrentIndex(0);
        // Cancelled: the typed orderer and remark are remembered all the same.
        child<QComboBox>(&d, "Combo_besteller")->setEditText(QStringLiteral("Sven Krüger"));
        child<QComboBox>(&d, "Combo_bemerkung")->setEditText(QStringLiteral("Wird abgeholt."));
        d.reject();
    }
    // The new orderer comes first, ahead of the one added before.
    QCOMPARE(settings->besteller().mid(0, 2),
             (QStringList{QStringLiteral("Sven Krüger"), QStringLiteral("Tim Wagner")}));
    QCOMPARE(settings->bemerkungen().value(0), QStringLiteral("Wird abgeholt."));
    QCOMPARE(settings->letzteZustellgebuehr(), 1);
    // The print choice is stored only by a successful send.
    QCOMPARE(settings->letzterDruckertyp(), 3);

    // Without fees, the fee combo stays disabled under both choices, and closing the dialog stores
    // 0 as the last fee.
    TavrinConfig ohneGebuehren = konfiguration(false);
    ohneGebuehren.setBestellhinweis(QStringLiteral("Bestellungen bis 14 Uhr kommen heute."));
    settings->applyConfig(ohneGebuehren);
    {
        DlgPelkoBestellen d(Menge(100, Menge::Gramm), nullptr);
        d.show();
        QVERIFY(!child<QGroupBox>(&d, "GroupBox_hinweis")->isHidden());
        QCOMPARE(child<QLabel>(&d, "Lblv_hinweis")->text(), ohneGebuehren.bestellhinweis());
        for (const char *radio : {"Radio_angebot", "Radio_bestellung"}) {
            QTest::mouseClick(child<QRadioButton>(&d, radio), Qt::LeftButton);
            QVERIFY(!child<QComboBox>(&d, "Combo_zustellung")->isEnabled());
            QVERIFY(!d.mitZustellgebuehr());
        }
        // Hidden for the history's use, the order choice stays as it was.
        d.setAuftragstypVerborgen(true);
        QVERIFY(child<QWidget>(&d, "wid_auftragstyp")->isHidden());
        // Hiding the type choice leaves the order selected.
        QVERIFY(d.istBestellung());
    }
    QCOMPARE(settings->letzteZustellgebuehr(), 0);
}

void TestBestellen::orderingSwitchedOffSendsNothing()
{
    TavrinConfig config = konfiguration();
    config.setBestellungErlaubt(false);
    // The line break and indent in the firm name appear as one space in the message below.
    config.setFirma(QStringLiteral("Autoteile\n  Hallberg"));
    PelkoSettings::instance()->applyConfig(config);
    hinzufuegen(artikel(1), 1);
    DialogAnswerer answers;
    answers.expectMessageBox(0);
    bestellen()->click();
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.lastText(),
             QStringLiteral("Beim Lieferant Autoteile Hallberg ist die Bestellmöglichkeit "
                            "deaktivert. Es kann daher keine Bestellung aufgegeben werden."));
    QCOMPARE(m_t->rowCount(), 1);
    // The row keeps the normal shade, and no request is sent.
    QCOMPARE(zeilenMitSchatten(100), 1);
    QCOMPARE(m_peer.requestCount(), 0);
}

void TestBestellen::unansweredOrderStaysShadedAndOffersTheHistory()
{
    hinzufuegen(artikel(1, 0, QStringLiteral("Verkaufstext")), 2);
    hinzufuegen(artikel(2), 1);
    // The peer reads the request and then drops the connection, so no answer ever arrives.
    m_peer.setBehaviour(RawHttpPeer::Behaviour::DropAfterRequest);
    QSignalSpy historie(m_w, &W::historieAnzeigen);
    QSignalSpy problem(m_w, &W::connectProblem);
    QSignalSpy bestellungen(m_w, &W::neueBestellung);
    const auto annehmen = [](DlgPelkoBestellen *d) {
        child<QComboBox>(d, "Combo_bemerkung")->setEditText(QStringLiteral("Eilt"));
        d->accept();
    };

    DialogAnswerer answers;
    answers.expectDialog<DlgPelkoBestellen>(annehmen);
    // The button is named by its text; choosing it shows the history, counted by the spy below.
    answers.expectMessageBox(QStringLiteral("&Wartezustand anzeigen"));
    bestellen()->click();
    QVERIFY(answers.allAnswered());
    // One box, and it says what happened and where to look.
    QCOMPARE(answers.seen().size(), 2);
    QVERIFY2(answers.lastText().contains(QStringLiteral("Unerwarteter Kommunikationsabbruch")),
             qPrintable(answers.lastText()));
    QVERIFY2(answers.lastText().contains(QStringLiteral("kann den Lieferanten trotzdem erreicht")),
             qPrintable(answers.lastText()));
    QCOMPARE(historie.size(), 1);
    QCOMPARE(problem.size(), 0);
    QCOMPARE(bestellungen.size(), 0);
    QCOMPARE(m_t->rowCount(), 3);
    // All three rows stay shaded, because the outcome of the send is unknown.
    QCOMPARE(zeilenMitSchatten(120), 3);

    // Sending again is the user's choice and sends the same order.
    m_peer.setBehaviour(RawHttpPeer::Behaviour::Answer);
    // The peer answers normally again for this second send.
    answers.expectDialog<DlgPelkoBestellen>(annehmen);
    answers.expectMessageBox(0);
    bestellen()->click();
    QVERIFY(answers.allAnswered());
    QCOMPARE(m_peer.requestCount(), 2);
    // Comparing the content documents as text shows that the resend carries the same order.
    QCOMPARE(inhalt(m_peer.requests().at(1)).toString(),
             inhalt(m_peer.requests().at(0)).toString());
    QCOMPARE(m_t->rowCount(), 0);
    QCOMPARE(bestellungen.size(), 1);
}

void TestBestellen::refusedConnectionKeepsTheRows()
{
    // Nothing listens on this address: the request never went out.
    PelkoSettings::instance()->setServer(Profile, TestEnvironment::unusedLoopbackAddress(7));
    // Forgets the cached connection so the changed server address is used.
    PelkoConnector::clearCurrentConnection();
    hinzufuegen(artikel(1), 2);
    QSignalSpy historie(m_w, &W::historieAnzeigen);
    DialogAnswerer answers;
    answers.expectDialog<DlgPelkoBestellen>([](DlgPelkoBestellen *d) { d->accept(); });
    answers.expectMessageBox(0);
    bestellen()->click();
    QVERIFY(answers.allAnswered());
    // The address is restored before the checks, so a failing check cannot leave later tests
    // pointed at the unused address.
    PelkoSettings::instance()->setServer(Profile, TestEnvironment::loopbackHost());
    // A refused connection gives a critical box without the waiting-state button, and no history
    // is shown.
    QCOMPARE(answers.last().icon, QMessageBox::Critical);
    QVERIFY2(!answers.lastText().contains(QStringLiteral("Wartezustand")),
             qPrintable(answers.lastText()));
    QCOMPARE(historie.size(), 0);
    QCOMPARE(m_t->rowCount(), 1);
    // The row stays and keeps the shade 120.
    QCOMPARE(zeilenMitSchatten(120), 1);
}

void TestBestellen::screenshots()
{
    // Without the variable the test is skipped, so normal runs write no files.
    const QString folder = qEnvironmentVariable("PELKO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("PELKO_SCREENSHOT_DIR is not set");
    QDir().mkpath(folder);
    TavrinConfig config = konfiguration();
    config.setBestellhinweis(
        QStringLiteral("Bestellungen bis 16:30 Uhr verlassen unser Lager noch am selben Tag."));
    PelkoSettings::instance()->applyConfig(config);
    PelkoSettings::instance()->addBemerkung(QStringLiteral("Bitte vormittags liefern."));
    // One picture of the order dialog and one of the offer-only dialog with the return remark.
    for (const bool nurAngebot : {false, true}) {
        // 3750 g is above the 1000 g tier, so both fees show their higher price.
        DlgPelkoBestellen d(Menge(3750, Menge::Gramm), nullptr);
        d.setNurAngebot(nurAngebot, QStringLiteral("für Rückgabe"));
        d.bemerkungVorschlagen(nurAngebot ? QStringLiteral("Rückgabe") : QString());
        d.bestellnummerVorschlagen(QStringLiteral("Bestellung"));
        d.show();
        // The grab renders the dialog only once it has been exposed and painted.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(d.grab().save(
            QDir(folder).filePath(nurAngebot ? "bestellen-angebot.png" : "bestellen.png")));
    }
}

QTEST_MAIN(TestBestellen)
#include "tst_bestellen.moc"
