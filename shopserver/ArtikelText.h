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
// as character references, so that they survive the reading).
void escapeAttribute(QString &out, QStringView text);

// The document text of one article, with the XML declaration.
QString dokument(const TavrinArtikel &artikel);

// The answer document: one "artikelanfrage" per article, whose attribute "content" holds
// the article's document text.
class Antwort final
{
public:
    Antwort();
    void anhaengen(const TavrinArtikel &artikel);
    QString text() const;

private:
    QString m_text;
    bool m_leer = true;
};

} // namespace ArtikelText
