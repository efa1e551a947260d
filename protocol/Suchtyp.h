#pragma once

#include <QString>

// The kinds of article search a query can carry, and their names on the wire.
namespace Suchtyp {

enum Code {
    // Articles whose number begins with the search text.
    Anfangssuche = 0,
    // The article whose number equals the search text.
    Exaktsuche = 1,
    // The replacement articles of an article key.
    Ersatzartikel = 2,
    // The article with a given server key.
    ArtikelId = 3,
};

// The wire name of a search type; any unknown code is sent as an exact search.
QString text(int code);
// The code of a wire name (compared without regard to case); unknown names are exact searches.
int fromText(const QString &text);

} // namespace Suchtyp
