/*
 * Builds the demo dealer's data set and writes it to a ShopDatabase. kunden supplies two login
 * customers, and haendlerKonfiguration assembles the dealer configuration: delivery fees with
 * weight tiers, exchange rates, shop texts, contact and bank details, and the logo read from a Qt
 * resource. fill stores the configuration first, then the customers, then the catalogue and the
 * records through the database's connection. Every write is attempted even after an earlier one
 * fails, and fill reports true only if all of them succeeded.
 */
#include "DemoData.h"

#include "DemoCatalogue.h"
#include "DemoRecords.h"
#include "HexText.h"
#include "ShopDatabase.h"

#include <QDate>
#include <QFile>

namespace DemoData {

QList<Kunde> kunden()
{
    // Each brace-initialised entry fills Kunde in member order: customer number, name and
    // password, which fill passes unchanged to setKunde.
    return {
        {10001, QStringLiteral("Kfz-Meisterbetrieb Berger"), QStringLiteral("berger")},
        {10002, QStringLiteral("Autohaus Lindner"), QStringLiteral("lindner")},
    };
}

QByteArray logoPng()
{
    // The logo comes from the Qt resource system, so it is compiled into the binary. If opening
    // fails, an empty byte array is returned rather than an error.
    QFile file(QStringLiteral(":/shopserver/demo/haendlerlogo.png"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

namespace {

// Builds one delivery fee from its id, name and VAT percentage, then adds each (grams, price) pair
// through setStaffel. For example, {1000.0, 8.95} sets a price of 8.95 at a weight of 1000 g.
TavrinZustellgebuehr fee(int id, const QString &name, double mwst,
                         std::initializer_list<std::pair<double, double>> tiers)
{
    TavrinZustellgebuehr result(id, name, Prozent(mwst));
    for (const auto &[gram, price] : tiers)
        result.setStaffel(Menge(gram, Menge::Gramm), Preis(price));
    return result;
}

} // namespace

TavrinConfig haendlerKonfiguration()
{
    TavrinConfig config;
    // Ids 1 to 4 are added in order. The last two fees have a single zero-price tier, and the
    // pickup fee also uses 0 % VAT.
    config.addZustellgebuehr(fee(1, QStringLiteral("Paketversand"), 19.0,
                                 {{0.0, 4.95}, {1000.0, 8.95}, {5000.0, 12.95}, {31500.0, 19.95}}));
    config.addZustellgebuehr(
        fee(2, QStringLiteral("Expressversand"), 19.0, {{0.0, 12.90}, {5000.0, 18.90}}));
    config.addZustellgebuehr(fee(3, QStringLiteral("Tourenlieferung"), 19.0, {{0.0, 0.0}}));
    config.addZustellgebuehr(fee(4, QStringLiteral("Abholung im Lager"), 0.0, {{0.0, 0.0}}));

    // Exchange rates are stamped with the day the data is built, so every fill dates them afresh
    // while the rate values stay fixed.
    config.setKursDatum(QDate::currentDate());
    config.setKurs(QStringLiteral("CHF"), 0.9612);
    config.setKurs(QStringLiteral("CZK"), 25.105);
    config.setKurs(QStringLiteral("GBP"), 0.8551);
    config.setKurs(QStringLiteral("PLN"), 4.3215);
    config.setKurs(QStringLiteral("USD"), 1.0843);

    config.setVerkaufspreisAnzeige(true);
    config.setEinspeiserCheck(false);
    config.setAngeboteMaxTage(14);
    config.setBestandAnzeige(TavrinConfig::BestandImmer);
    config.setBestellungErlaubt(true);
    config.setMotd(QStringLiteral(
        "Am Samstag bleibt unser Lager wegen Inventur geschlossen. Bestellungen vom Freitag "
        "nach 14 Uhr liefern wir am Montag aus."));
    config.setBestellhinweis(
        QStringLiteral("Bestellungen bis 16:30 Uhr verlassen unser Lager noch am selben Tag."));
    config.setDownloadlink(QStringLiteral("http://www.hallberg-autoteile.example/katalog.pdf"));
    config.setFronttext(QStringLiteral(
        "<h3>Willkommen im Bestellportal von Autoteile Hallberg</h3>"
        "<p>Angebote der Woche: [[OF-1001|Ölfilter Classic]], [[BS-2040|Bremsscheiben-Satz "
        "vorne]] und [[ZK-3310]] &ndash; ein Klick sucht den Artikel.</p>"
        "<p>Fragen zu einer Bestellung? Telefon 0561 739 40-0 oder "
        "<a href=\"mailto:bestellung@hallberg-autoteile.example\">"
        "bestellung@hallberg-autoteile.example</a>.</p>"));
    config.setFirma(QStringLiteral("Autoteile Hallberg GmbH"));
    config.setStrasse(QStringLiteral("Werkstraße 12"));
    config.setPlz(QStringLiteral("34117"));
    config.setOrt(QStringLiteral("Kassel"));
    config.setTelefon(QStringLiteral("0561 739 40-0"));
    config.setTelefax(QStringLiteral("0561 739 40-99"));
    config.setHandy(QStringLiteral("0171 739 40 00"));
    config.setWebsite(QStringLiteral("http://www.hallberg-autoteile.example"));
    config.setEmail(QStringLiteral("info@hallberg-autoteile.example"));
    // The PNG bytes are stored as hex text, not raw binary.
    config.setLogo(bytesToHexText(logoPng()));

    config.setTecdoc(true);
    config.setShopName(QStringLiteral("Hallberg Online-Shop"));
    config.setShopEmail(QStringLiteral("shop@hallberg-autoteile.example"));
    config.setEmailsignatur(
        QStringLiteral("Autoteile Hallberg GmbH · Werkstraße 12 · 34117 Kassel"));
    config.setAgb(QStringLiteral(
        "Es gelten die Allgemeinen Geschäftsbedingungen der Autoteile Hallberg GmbH in ihrer "
        "jeweils aktuellen Fassung."));
    config.setKundenhinweis(
        QStringLiteral("Geschäftskunden erhalten ihre Zugangsdaten von ihrem Außendienst."));
    config.setEinspeiser({1, 2});
    config.setSteuerberechnung(QStringLiteral("netto"));
    config.setBaugruppenausnahmen({QStringLiteral("Reifen"), QStringLiteral("Altteile")});
    config.setZahlungsarten({1, 2, 4});
    config.setKontoinhaber(QStringLiteral("Autoteile Hallberg GmbH"));
    config.setKontonummer(QStringLiteral("0012345678"));
    config.setBlz(QStringLiteral("12345678"));
    config.setBank(QStringLiteral("Beispielbank Kassel"));
    config.setNachnahmePreis(Preis(6.50));
    config.setPaypalEmail(QStringLiteral("zahlung@hallberg-autoteile.example"));
    config.setArtikelProSeite(20);
    config.setWartemeldung(true);
    config.setWillkommenstext(QStringLiteral("Willkommen im Online-Shop von Autoteile Hallberg."));
    return config;
}

bool fill(ShopDatabase &database)
{
    // Each step is written as call && ok so the call runs before the short-circuit can skip it. If
    // storing the configuration fails, ok becomes false but the customers, catalogue and records
    // are still written.
    bool ok = database.storeDealerConfig(haendlerKonfiguration());
    for (const Kunde &kunde : kunden())
        ok = database.setKunde(kunde.kundennummer, kunde.name, kunde.passwort) && ok;
    ok = DemoCatalogue::fill(database.connection()) && ok;
    // The records are generated relative to today's date, so each run gets dates that are current.
    ok = DemoRecords::fill(database.connection(), QDate::currentDate()) && ok;
    return ok;
}

} // namespace DemoData
