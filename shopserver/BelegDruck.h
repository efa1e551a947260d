#pragma once

#include "TavrinConfig.h"
#include "TavrinDatensatz.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <memory>

class QPainter;

// A business record laid out as a printable A4 document: the dealer's letterhead with logo,
// the customer, the record's kind, number, dates and references, the positions with
// quantities, unit and line prices and text lines, the totals net, VAT and gross; on
// documents of several pages every page repeats the table header and says "Seite n von m".
// The same layout paints the PDF document and the page pictures for the client's printer.
//
// A record too long for MaxSeiten pages is cut there: the last page says how many positions
// were left out, and the totals are the record's own. So a record of any size costs at most
// that many pages of work.
//
// Painting needs the font machinery of QtGui (a QGuiApplication, on any platform); it may
// run on any thread.
class BelegDruck final
{
public:
    static constexpr int MaxSeiten = 40;

    BelegDruck(const TavrinConfig &haendler, const QString &kundenname,
               const TavrinDatensatz &datensatz);
    ~BelegDruck();
    BelegDruck(const BelegDruck &) = delete;
    BelegDruck &operator=(const BelegDruck &) = delete;

    int seitenzahl() const;
    // Positions that did not fit into MaxSeiten pages.
    int ausgelassenePositionen() const;

    // The whole document as a PDF file.
    QByteArray pdf() const;
    // One serialised QPicture per page (QDataStream of the default version), laid out at
    // 96 dots per inch from the paper's corner.
    QList<QByteArray> seitenbilder() const;
    // The print output text of the pages: per page seven decimal digits giving the length
    // of the page's hex text, then that hex text.
    QString seitenbilderText() const;

    // The title of a record kind as printed ("Angebot", "Bestellung", ...).
    static QString titel(int typ);

private:
    struct Layout;

    void seiteMalen(QPainter &painter, int seite) const;

    std::unique_ptr<Layout> m_layout;
};
