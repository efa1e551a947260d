#pragma once

#include "Menge.h"
#include "Preis.h"
#include "Zeilentyp.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The unsent contents of the article request tabs of one connection profile, kept on disk so
// that a restart, a new log-on or a crash loses no order. Only what the user entered is kept;
// prices and stock are asked from the server again when the tabs come back.
class Entwurf final
{
public:
    // One row of a tab. The sales texts of articles are not kept: they come with the article.
    struct Zeile
    {
        Zeilentyp typ = Zeilentyp::Artikel;
        // The article key on the server (articles) or 0.
        int artikelId = 0;
        QString artikelnummer;
        QString hersteller;
        QString beschreibung;
        // The user's note of a manual article.
        QString hinweis;
        // The text of a text line.
        QString text;
        Menge menge = Menge(Menge::Stueck);
        // The net unit price the row showed, to tell the user when the server's differs.
        Preis einzelpreis;
        // A text line that belongs to the article above it.
        bool zumArtikel = false;

        bool operator==(const Zeile &) const = default;
    };

    struct Tab
    {
        QString name;
        QList<Zeile> zeilen;

        bool operator==(const Tab &) const = default;
    };

    // The format written; documents of a higher version are not read.
    static constexpr int Version = 1;
    // Documents above this size are not read.
    static constexpr qint64 MaxGroesse = 16 * 1024 * 1024;

    static QByteArray toJson(const QList<Tab> &tabs);
    // The tabs of a document; nothing (and the reason in fehler) for a document that is too
    // large, not readable or of a newer version.
    static std::optional<QList<Tab>> fromJson(const QByteArray &daten, QString *fehler);
};
