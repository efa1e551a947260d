#pragma once

#include "Menge.h"
#include "TavrinArtikel.h"
#include "Zeilentyp.h"

#include <QString>

// The data of one row of the order table: an article with its quantity, or a text line. A
// plain value.
class ArtikelPosition final
{
public:
    // An article line without article and quantity.
    ArtikelPosition() = default;
    // A free text line.
    explicit ArtikelPosition(const QString &text);
    // An article line.
    ArtikelPosition(const TavrinArtikel &artikel, const Menge &menge);

    const TavrinArtikel &artikel() const { return m_artikel; }
    Menge menge() const { return m_menge; }
    QString text() const { return m_text; }
    QString hinweis() const { return m_hinweis; }
    Zeilentyp zeilentyp() const { return m_zeilentyp; }
    // An article line of either kind (found on the server or described by the user).
    bool istArtikelzeile() const
    {
        return m_zeilentyp == Zeilentyp::Artikel || m_zeilentyp == Zeilentyp::ManuellerArtikel;
    }

    // Replaces the article; the line becomes an article line.
    void setArtikel(const TavrinArtikel &artikel);
    void setMenge(const Menge &menge) { m_menge = menge; }
    void setText(const QString &text) { m_text = text; }
    void setText(const QString &text, Zeilentyp typ);
    void setHinweis(const QString &hinweis) { m_hinweis = hinweis; }
    void setZeilentyp(Zeilentyp typ) { m_zeilentyp = typ; }

private:
    TavrinArtikel m_artikel;
    Menge m_menge = Menge(Menge::Stueck);
    QString m_text;
    QString m_hinweis;
    Zeilentyp m_zeilentyp = Zeilentyp::Artikel;
};
