/*
 * Constructors and setters of the table-row value; replacing the article always makes the row an
 * article line again, whatever its type was.
 */
#include "ArtikelPosition.h"

ArtikelPosition::ArtikelPosition(const QString &text)
    : m_text(text)
    , m_zeilentyp(Zeilentyp::Text)
{
}

ArtikelPosition::ArtikelPosition(const TavrinArtikel &artikel, const Menge &menge)
    : m_artikel(artikel)
    , m_menge(menge)
{
}

void ArtikelPosition::setArtikel(const TavrinArtikel &artikel)
{
    m_artikel = artikel;
    m_zeilentyp = Zeilentyp::Artikel;
}

void ArtikelPosition::setText(const QString &text, Zeilentyp typ)
{
    m_text = text;
    m_zeilentyp = typ;
}
