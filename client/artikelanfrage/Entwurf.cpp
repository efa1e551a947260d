/*
 * Converts a list of tabs with typed lines to and from a versioned JSON document. toJson writes
 * each line's type as a word, together with only the fields that type uses. fromJson checks the
 * size, syntax, version and structure, and rejects the whole file at the first problem, storing
 * the reason in fehler when one is given.
 */
#include "Entwurf.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Text, and any value outside the listed cases, is written as "text".
QString typText(Zeilentyp typ)
{
    switch (typ) {
    case Zeilentyp::Artikel:
        return QStringLiteral("artikel");
    case Zeilentyp::ManuellerArtikel:
        return QStringLiteral("manuell");
    case Zeilentyp::Artikeltext:
        return QStringLiteral("artikeltext");
    case Zeilentyp::Text:
        break;
    }
    return QStringLiteral("text");
}

// Reverse lookup that tries each type in turn; an unknown word gives nullopt. A new type has to be
// added both here and in typText.
std::optional<Zeilentyp> typAusText(const QString &text)
{
    for (const Zeilentyp typ : {Zeilentyp::Artikel, Zeilentyp::ManuellerArtikel,
                                Zeilentyp::Artikeltext, Zeilentyp::Text}) {
        if (typText(typ) == text)
            return typ;
    }
    return std::nullopt;
}

// Gives this class-less code its own translation context, "Entwurf".
QString tr(const char *text)
{
    return QCoreApplication::translate("Entwurf", text);
}

} // namespace

QByteArray Entwurf::toJson(const QList<Tab> &tabs)
{
    QJsonArray tabListe;
    for (const Tab &tab : tabs) {
        QJsonArray zeilen;
        for (const Zeile &z : tab.zeilen) {
            QJsonObject o{{QStringLiteral("typ"), typText(z.typ)}};
            // Text and article text lines store their text and the zumArtikel flag; every other
            // line stores article fields.
            if (z.typ == Zeilentyp::Text || z.typ == Zeilentyp::Artikeltext) {
                o.insert(QStringLiteral("text"), z.text);
                o.insert(QStringLiteral("zumArtikel"), z.zumArtikel);
            } else {
                o.insert(QStringLiteral("artikelId"), z.artikelId);
                o.insert(QStringLiteral("artikelnummer"), z.artikelnummer);
                o.insert(QStringLiteral("hersteller"), z.hersteller);
                o.insert(QStringLiteral("beschreibung"), z.beschreibung);
                o.insert(QStringLiteral("hinweis"), z.hinweis);
                // Quantity and price are written in their hundredths form, and fromJson reads them
                // back with toString.
                o.insert(QStringLiteral("menge"), z.menge.toHundredths());
                o.insert(QStringLiteral("einheit"), z.menge.unit());
                o.insert(QStringLiteral("einzelpreis"), z.einzelpreis.toHundredths());
            }
            zeilen.append(o);
        }
        tabListe.append(
            QJsonObject{{QStringLiteral("name"), tab.name}, {QStringLiteral("zeilen"), zeilen}});
    }
    // The version sits at the top level, where fromJson checks it before reading any tab.
    const QJsonObject dokument{{QStringLiteral("version"), Version},
                               {QStringLiteral("tabs"), tabListe}};
    return QJsonDocument(dokument).toJson(QJsonDocument::Indented);
}

std::optional<QList<Entwurf::Tab>> Entwurf::fromJson(const QByteArray &daten, QString *fehler)
{
    const auto abbruch = [fehler](const QString &grund) -> std::optional<QList<Tab>> {
        if (fehler)
            *fehler = grund;
        return std::nullopt;
    };
    // The size is checked before parsing, so oversized data is never parsed.
    if (daten.size() > MaxGroesse)
        return abbruch(tr("Die Datei ist zu groß."));
    QJsonParseError parseFehler;
    const QJsonDocument doc = QJsonDocument::fromJson(daten, &parseFehler);
    if (parseFehler.error != QJsonParseError::NoError || !doc.isObject())
        return abbruch(tr("Die Datei ist beschädigt."));
    const QJsonObject dokument = doc.object();
    const QJsonValue version = dokument.value(QStringLiteral("version"));
    // The version must be a JSON number of at least 1, so a version written as a string is
    // rejected.
    if (!version.isDouble() || version.toInt() < 1)
        return abbruch(tr("Die Datei ist beschädigt."));
    // A newer version gets its own message instead of "damaged".
    if (version.toInt() > Version)
        return abbruch(tr("Die Datei stammt von einer neueren Programmversion."));
    const QJsonValue tabListe = dokument.value(QStringLiteral("tabs"));
    if (!tabListe.isArray())
        return abbruch(tr("Die Datei ist beschädigt."));

    QList<Tab> tabs;
    for (const QJsonValue &tabWert : tabListe.toArray()) {
        // toObject on a non-object gives an empty object, so the type of tabWert is checked on the
        // next line.
        const QJsonObject o = tabWert.toObject();
        const QJsonValue zeilen = o.value(QStringLiteral("zeilen"));
        if (!tabWert.isObject() || !o.value(QStringLiteral("name")).isString() || !zeilen.isArray())
            return abbruch(tr("Die Datei ist beschädigt."));
        Tab tab;
        tab.name = o.value(QStringLiteral("name")).toString();
        for (const QJsonValue &zeilenWert : zeilen.toArray()) {
            const QJsonObject z = zeilenWert.toObject();
            const std::optional<Zeilentyp> typ =
                typAusText(z.value(QStringLiteral("typ")).toString());
            if (!typ)
                return abbruch(tr("Die Datei ist beschädigt."));
            Zeile zeile;
            zeile.typ = *typ;
            if (*typ == Zeilentyp::Text || *typ == Zeilentyp::Artikeltext) {
                zeile.text = z.value(QStringLiteral("text")).toString();
                // A missing zumArtikel reads as false.
                zeile.zumArtikel = z.value(QStringLiteral("zumArtikel")).toBool();
            } else {
                // Missing article fields read as 0 or empty, and a missing unit falls back to
                // pieces.
                zeile.artikelId = z.value(QStringLiteral("artikelId")).toInt();
                zeile.artikelnummer = z.value(QStringLiteral("artikelnummer")).toString();
                zeile.hersteller = z.value(QStringLiteral("hersteller")).toString();
                zeile.beschreibung = z.value(QStringLiteral("beschreibung")).toString();
                zeile.hinweis = z.value(QStringLiteral("hinweis")).toString();
                zeile.menge =
                    Menge::fromHundredths(z.value(QStringLiteral("menge")).toString(),
                                          z.value(QStringLiteral("einheit")).toInt(Menge::Stueck));
                zeile.einzelpreis =
                    Preis::fromHundredths(z.value(QStringLiteral("einzelpreis")).toString());
                // Only regular article lines need a positive id; a manual article may have 0.
                if (*typ == Zeilentyp::Artikel && zeile.artikelId <= 0)
                    return abbruch(tr("Die Datei ist beschädigt."));
            }
            tab.zeilen.append(zeile);
        }
        tabs.append(tab);
    }
    // An empty tabs array gives an empty list, not an error.
    return tabs;
}
