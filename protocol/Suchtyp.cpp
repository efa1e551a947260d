/*
 * Maps search type codes to their wire names and back.
 */
#include "Suchtyp.h"

namespace Suchtyp {

QString text(int code)
{
    switch (code) {
    case Anfangssuche:
        return QStringLiteral("anfangssuche");
    case Ersatzartikel:
        return QStringLiteral("ersatzartikel");
    case ArtikelId:
        return QStringLiteral("artikelid");
    default:
        return QStringLiteral("exaktsuche");
    }
}

int fromText(const QString &name)
{
    for (const int code : {Anfangssuche, Exaktsuche, Ersatzartikel, ArtikelId}) {
        // Leading and trailing blanks are ignored, so " ArtikelID " gives ArtikelId (3).
        if (name.trimmed().compare(text(code), Qt::CaseInsensitive) == 0)
            return code;
    }
    // Unknown or empty names fall back to an exact search.
    return Exaktsuche;
}

} // namespace Suchtyp
