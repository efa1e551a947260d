#pragma once

#include "TavrinArtikel.h"

#include <QString>
#include <QStringView>

// The answer to an article query written as text, without documents: a large answer holds
// thousands of articles, and building a document for each of them and for the answer costs
// more than finding them. Writes the elements and attributes that TavrinArtikel::toDocument()
// and the answer document "artikelanfragen" have; a reader of documents sees no difference.
namespace ArtikelText {

// Appends the text escaped for an attribute value in double quotes (line ends and tabs
// as character references, so that they survive the reading); with levels > 1 escaped that
// many times, as a value inside a value inside a value is.
void escapeAttribute(QString &out, QStringView text, int levels = 1);

// The document text of one article, with the XML declaration.
QString dokument(const TavrinArtikel &artikel);

// The answer document: one "artikelanfrage" per article, whose attribute "content" holds
// the article's document text. It is kept as the value of the answer envelope's content
// attribute, that is escaped once more, so that the whole answer is escaped in one pass.
class Antwort final
{
public:
    Antwort();
    void anhaengen(const TavrinArtikel &artikel);
    // The answer document's text escaped for an attribute value.
    QString wert() const;

private:
    QString m_wert;
    bool m_leer = true;
};

} // namespace ArtikelText
