/*
 * Lays out a TavrinDatensatz with its positions and totals on A4 pages, then paints them into a
 * PDF or into serialized QPicture pages. The constructor does the whole layout once: it collects
 * the head facts and wraps the remark and each position's text. It then spreads the rows over at
 * most MaxSeiten pages, counting positions that do not fit. seiteMalen paints one page from that
 * layout and the record, and pdf and seitenbilder call it for every page. Coordinates are tenths
 * of a millimetre throughout, and each painter is scaled to its device's resolution.
 */
#include "BelegDruck.h"

#include "HexText.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QDataStream>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPicture>

#include <algorithm>

namespace {

// Translation context "BelegDruck" for every text painted or returned here.
QString tr(const char *text)
{
    return QCoreApplication::translate("BelegDruck", text);
}

// The layout works in tenths of a millimetre on A4 paper (2100 × 2970).
constexpr qreal Links = 200;
// Margins: text runs from x 200 to 1950 and starts at y 150, leaving 2 cm on the left and 1.5 cm
// on the right and at the top.
constexpr qreal Rechts = 1950;
constexpr qreal Oben = 150;
// Rows end above the footer.
constexpr qreal Unten = 2720;
// Pages for the client's printer are painted at screen resolution.
constexpr int BildDpi = 96;

// Font sizes in tenths of a millimetre (9 pt is about 3.2 mm).
constexpr int Normal = 32;
constexpr int Klein = 25;
constexpr int Titel = 60;
constexpr int Firma = 48;

// Line height, height of a small line, height of the table header, and the padding inside each
// cell, all in tenths of a millimetre.
constexpr qreal Zeilenabstand = 42;
constexpr qreal KleinerAbstand = 34;
constexpr qreal KopfHoehe = 60;
constexpr qreal Zellrand = 10;

// Table columns: left edge and width.
struct Spalte
{
    qreal x;
    qreal breite;
};
// Columns sit side by side with gaps of 10: position 200–310, number 310–635, text 645–1240,
// quantity 1250–1420, unit price 1430–1680, and total from 1690 to exactly Rechts.
constexpr Spalte PosSpalte = {Links, 110};
constexpr Spalte NummerSpalte = {310, 325};
constexpr Spalte TextSpalte = {645, 595};
constexpr Spalte MengeSpalte = {1250, 170};
constexpr Spalte EinzelSpalte = {1430, 250};
constexpr Spalte GesamtSpalte = {1690, Rechts - 1690};
// Text lines run over the description and the price columns.
constexpr Spalte TextzeileSpalte = {NummerSpalte.x, Rechts - NummerSpalte.x};

// Caps on wrapped lines keep every row far shorter than a page: a text line is at most 12 × 42 +
// 20 = 524 high.
constexpr int MaxBeschreibungsZeilen = 3;
constexpr int MaxTextZeilen = 12;
constexpr int MaxBemerkungsZeilen = 6;

// Sizes are set as pixels because the painter is scaled to tenths of a millimetre, so Normal 32 is
// 3.2 mm on every device.
QFont schrift(int groesse, bool fett = false, bool kursiv = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(groesse);
    font.setBold(fett);
    font.setItalic(kursiv);
    // The same advances on every device, so the lines broken here fit on paper too.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString betrag(const Preis &preis)
{
    return preis.toText() + QStringLiteral(" €");
}

// An invalid time gives an empty text, which the fact list and verbunden then drop.
QString datum(const QDateTime &zeit)
{
    return zeit.isValid() ? zeit.date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// Breaks text into lines no wider than breite; the last allowed line is cut with "…".
QStringList umbrechen(const QString &text, const QFontMetricsF &metrik, qreal breite, int maxZeilen)
{
    // Words are joined while the line fits, and a word wider than the column on its own is elided
    // on a line of its own. Each '\n' starts a new paragraph, and simplified() collapses runs of
    // spaces.
    QStringList zeilen;
    const QStringList absaetze = text.split(u'\n');
    for (const QString &absatz : absaetze) {
        QString zeile;
        const QStringList woerter = absatz.simplified().split(u' ', Qt::SkipEmptyParts);
        for (const QString &wort : woerter) {
            const QString versuch = zeile.isEmpty() ? wort : zeile + u' ' + wort;
            if (metrik.horizontalAdvance(versuch) <= breite) {
                zeile = versuch;
                continue;
            }
            if (!zeile.isEmpty())
                zeilen.append(zeile);
            zeile = metrik.horizontalAdvance(wort) <= breite
                        ? wort
                        : metrik.elidedText(wort, Qt::ElideRight, breite);
        }
        // Appended even when empty, so an empty paragraph stays a blank line.
        zeilen.append(zeile);
    }
    // Trailing blank lines are dropped but one line always stays, so an empty text still takes one
    // line of height.
    while (!zeilen.isEmpty() && zeilen.constLast().isEmpty() && zeilen.size() > 1)
        zeilen.removeLast();
    // With maxZeilen 3 and five lines, for example, the first three are kept and the third gets "
    // …" appended, elided to the width if it no longer fits.
    if (zeilen.size() > maxZeilen) {
        zeilen = zeilen.mid(0, maxZeilen);
        zeilen.last() =
            metrik.elidedText(zeilen.constLast() + QStringLiteral(" …"), Qt::ElideRight, breite);
    }
    return zeilen;
}

// Trims every part and skips blank ones, so {"", " 12345", "Ort"} joined with " " gives "12345
// Ort" without stray separators.
QString verbunden(const QStringList &teile, const QString &trenner)
{
    QStringList vorhanden;
    for (const QString &teil : teile) {
        if (!teil.trimmed().isEmpty())
            vorhanden.append(teil.trimmed());
    }
    return vorhanden.join(trenner);
}

} // namespace

// The whole layout: computed once in the constructor and only read by seiteMalen.
struct BelegDruck::Layout
{
    struct Zeile
    {
        // Index into the record's positions; seiteMalen reads the position again through it.
        int index = 0;
        // The position number printed; 0 for text lines.
        int nummer = 0;
        // Row height including the padding above and below.
        qreal hoehe = 0;
        QStringList text;
        // Manufacturer and its number, printed small under the article number; empty when both are
        // blank.
        QString zusatz;
    };
    struct Seite
    {
        QList<Zeile> zeilen;
        // Where the totals start; negative on pages without them.
        qreal summenY = -1;
    };

    Layout(const TavrinConfig &h, const QString &k, const TavrinDatensatz &d)
        : haendler(h)
        , kundenname(k)
        , datensatz(d)
    {
    }

    // haendler and kundenname are copies, but datensatz is a reference, so the record passed to
    // the constructor must outlive this object.
    const TavrinConfig haendler;
    const QString kundenname;
    const TavrinDatensatz &datensatz;
    QImage logo;
    // Label and value of each non-blank fact, in the order added; the first is always the record
    // number.
    QList<std::pair<QString, QString>> angaben;
    QStringList bemerkung;
    // Top of the table on the first page, below the head.
    qreal tabelleErsteSeite = 0;
    QList<Seite> seiten;
    // Positions not printed, either because the page limit was reached or because rows were taken
    // off to fit the totals.
    int ausgelassen = 0;
};

BelegDruck::BelegDruck(const TavrinConfig &haendler, const QString &kundenname,
                       const TavrinDatensatz &datensatz)
    : m_layout(std::make_unique<Layout>(haendler, kundenname, datensatz))
{
    Layout &l = *m_layout;
    // The logo is hex text decoded to image bytes. Data that does not decode leaves a null image,
    // which seiteMalen skips.
    if (!haendler.logo().isEmpty())
        l.logo = QImage::fromData(hexTextToBytes(haendler.logo()));

    const TavrinDatensatz &d = datensatz;
    const auto angabe = [&l](const QString &name, const QString &wert) {
        if (!wert.trimmed().isEmpty())
            l.angaben.append({name, wert.trimmed()});
    };
    // Falls back to the id, whose text is never empty. This fact is therefore always first, and
    // the titles take angaben.constFirst().second as the number.
    angabe(tr("Belegnummer"),
           d.belegnummer().isEmpty() ? QString::number(d.id()) : d.belegnummer());
    angabe(tr("Datum"), datum(d.datumzeit()));
    // A customer number of 0 or below gives an empty value, so the fact is left out.
    angabe(tr("Kundennummer"),
           d.kundennummer() > 0 ? QString::number(d.kundennummer()) : QString());
    angabe(tr("Ihre Bestellnummer"), d.bestellnummer());
    angabe(tr("Besteller"), d.bestellername());
    angabe(tr("In Bearbeitung seit"), datum(d.inBearbeitungSeit()));
    angabe(tr("Ansprechpartner"), d.mitarbeiter());

    const QFontMetricsF normal(schrift(Normal));
    const QFontMetricsF klein(schrift(Klein));
    const QFontMetricsF kursiv(schrift(Normal, false, true));
    if (!d.bemerkung().trimmed().isEmpty())
        l.bemerkung = umbrechen(tr("Bemerkung: %1").arg(d.bemerkung()), normal, Rechts - Links,
                                MaxBemerkungsZeilen);

    // The head of the first page: letterhead, addresses and facts, title, remark.
    const qreal adresseUnten = 560 + 2 * Zeilenabstand;
    // The head ends below the lower of the address (two lines from y 560) and the facts (one line
    // each from 560). With seven facts, 560 + 7 × 42 = 854, so titelY is 944 and the table starts
    // at 944 + 60 + 40 = 1044 without a remark.
    const qreal angabenUnten = 560 + qreal(l.angaben.size()) * Zeilenabstand;
    const qreal titelY = std::max(adresseUnten, angabenUnten) + 90;
    l.tabelleErsteSeite = titelY + Titel + 40 + qreal(l.bemerkung.size()) * Zeilenabstand +
                          (l.bemerkung.isEmpty() ? 0 : 30);
    // Must equal the default tabelleY in seiteMalen, where following pages draw their table.
    const qreal tabelleFolgeseite = Oben + 110;

    l.seiten.append(Layout::Seite());
    // Rows start below the table header; y tracks the bottom of the last placed row.
    qreal y = l.tabelleErsteSeite + KopfHoehe;
    int nummer = 0;
    const int anzahl = d.anzahlPositionen();
    for (int i = 0; i < anzahl; ++i) {
        const TavrinDatensatz::Position &p = d.position(i);
        Layout::Zeile zeile;
        zeile.index = i;
        if (p.typ == TavrinDatensatz::Textzeile) {
            zeile.text = umbrechen(p.beschreibung, kursiv, TextzeileSpalte.breite - 2 * Zellrand,
                                   MaxTextZeilen);
            zeile.hoehe = qreal(zeile.text.size()) * Zeilenabstand + 2 * Zellrand;
        } else {
            zeile.nummer = ++nummer;
            zeile.text = umbrechen(p.beschreibung, normal, TextSpalte.breite - 2 * Zellrand,
                                   MaxBeschreibungsZeilen);
            zeile.zusatz =
                klein.elidedText(verbunden({p.hersteller, p.herstellernummer}, QStringLiteral(" ")),
                                 Qt::ElideRight, NummerSpalte.breite - 2 * Zellrand);
            // A numbered row is as tall as its description or its number cell, whichever is
            // taller. Two description lines and a manufacturer line give max(84, 76) + 20 = 104.
            const qreal nummerHoehe = Zeilenabstand + (zeile.zusatz.isEmpty() ? 0 : KleinerAbstand);
            zeile.hoehe =
                std::max(qreal(zeile.text.size()) * Zeilenabstand, nummerHoehe) + 2 * Zellrand;
        }
        // A row that would reach past Unten opens a new page. On the last allowed page, this
        // position and all later ones are counted as left out and the loop stops.
        if (y + zeile.hoehe > Unten) {
            if (l.seiten.size() == MaxSeiten) {
                l.ausgelassen = anzahl - i;
                break;
            }
            l.seiten.append(Layout::Seite());
            y = tabelleFolgeseite + KopfHoehe;
        }
        y += zeile.hoehe;
        l.seiten.last().zeilen.append(zeile);
    }

    // The totals (and the note on left-out positions) stay together below the last row.
    const auto summenHoehe = [&l] {
        // 40 + 3 × 42 + 30 = 196, plus 84 for the note when positions are left out.
        return 40 + 3 * Zeilenabstand + 30 + (l.ausgelassen > 0 ? 2 * Zeilenabstand : 0);
    };
    // If the totals do not fit, they move alone to a new page when one is still allowed; otherwise
    // rows are taken off the last page until they fit. summenHoehe is evaluated again each time,
    // because the first removed row adds the note's 84 and can force another removal.
    while (y + summenHoehe() > Unten) {
        if (l.seiten.size() < MaxSeiten) {
            l.seiten.append(Layout::Seite());
            // A page with only the totals has no rows and so no table header; the totals start at
            // the table's top.
            y = tabelleFolgeseite;
            break;
        }
        Layout::Seite &letzte = l.seiten.last();
        // With no row left to take off, the totals are placed anyway.
        if (letzte.zeilen.isEmpty())
            break;
        y -= letzte.zeilen.constLast().hoehe;
        letzte.zeilen.removeLast();
        ++l.ausgelassen;
    }
    // Only the last page gets a non-negative summenY.
    l.seiten.last().summenY = y;
}

BelegDruck::~BelegDruck() = default;

int BelegDruck::seitenzahl() const
{
    return int(m_layout->seiten.size());
}

int BelegDruck::ausgelassenePositionen() const
{
    return m_layout->ausgelassen;
}

QString BelegDruck::titel(int typ)
{
    // Any type other than the three listed gets the title Rechnung.
    switch (typ) {
    case TavrinDatensatz::Angebot:
        return tr("Angebot");
    case TavrinDatensatz::Bestellung:
        return tr("Bestellung");
    case TavrinDatensatz::Lieferschein:
        return tr("Lieferschein");
    default:
        return tr("Rechnung");
    }
}

QByteArray BelegDruck::pdf() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the painter and the writer before bytes is returned, which
        // finishes the PDF in the buffer.
        QPdfWriter writer(&buffer);
        // At 300 dpi, the factor 300/254 maps the page width of 2100 units to about 2480 dots.
        writer.setResolution(300);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        // The PDF title is the record's type title followed by the record number, the first fact.
        writer.setTitle(QStringLiteral("%1 %2").arg(
            titel(m_layout->datensatz.datensatztyp()),
            m_layout->angaben.isEmpty() ? QString() : m_layout->angaben.constFirst().second));
        writer.setCreator(m_layout->haendler.firma());
        QPainter painter(&writer);
        const qreal faktor = writer.resolution() / 254.0;
        painter.scale(faktor, faktor);
        for (int seite = 0; seite < seitenzahl(); ++seite) {
            if (seite > 0)
                writer.newPage();
            seiteMalen(painter, seite);
        }
    }
    return bytes;
}

QList<QByteArray> BelegDruck::seitenbilder() const
{
    QList<QByteArray> bilder;
    for (int seite = 0; seite < seitenzahl(); ++seite) {
        // Each page becomes its own QPicture at 96 dpi, where the page width of 2100 units is
        // about 794 pixels.
        QPicture bild;
        {
            QPainter painter(&bild);
            const qreal faktor = BildDpi / 254.0;
            painter.scale(faktor, faktor);
            seiteMalen(painter, seite);
        }
        // Painting has ended with the painter's scope before the picture is serialized with
        // QDataStream.
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << bild;
        bilder.append(bytes);
    }
    return bilder;
}

QString BelegDruck::seitenbilderText() const
{
    QString text;
    for (const QByteArray &bild : seitenbilder()) {
        const QString hex = bytesToHexText(bild);
        // Each page is written as its hex text preceded by its length in seven zero-padded decimal
        // digits: hex of 1500 characters becomes "0001500" followed by the hex, so a reader can
        // split the pages apart.
        text += QStringLiteral("%1").arg(hex.size(), 7, 10, QLatin1Char('0'));
        text += hex;
    }
    return text;
}

void BelegDruck::seiteMalen(QPainter &painter, int seitenNr) const
{
    const Layout &l = *m_layout;
    const TavrinDatensatz &d = l.datensatz;
    const TavrinConfig &h = l.haendler;
    const Layout::Seite &seite = l.seiten.at(seitenNr);
    const QColor grau(90, 90, 90);
    const QColor linie(200, 200, 200);
    const QString titelText = verbunden(
        {titel(d.datensatztyp()), l.angaben.isEmpty() ? QString() : l.angaben.constFirst().second},
        QStringLiteral(" "));
    const QString ortZeile = verbunden({h.plz(), h.ort()}, QStringLiteral(" "));

    // All text is drawn as a single line; only umbrechen wraps text, during layout.
    const auto text = [&painter](const QRectF &rect, int flags, const QString &s) {
        painter.drawText(rect, flags | Qt::TextSingleLine, s);
    };
    // A cell is one line high and inset by Zellrand on both sides of its column.
    const auto zelle = [&text](const Spalte &spalte, qreal y, int flags, const QString &s) {
        text(QRectF(spalte.x + Zellrand, y, spalte.breite - 2 * Zellrand, Zeilenabstand),
             flags | Qt::AlignVCenter, s);
    };

    painter.setPen(Qt::black);
    // The table top of following pages, equal to tabelleFolgeseite in the constructor.
    qreal tabelleY = Oben + 110;
    if (seitenNr == 0) {
        // Letterhead: the dealer on the left, the logo on the right.
        qreal logoLinks = Rechts;
        if (!l.logo.isNull()) {
            // The logo keeps its aspect ratio within 520 × 230 and is right-aligned at Rechts; the
            // dealer's name and lines stop 40 before it.
            QSizeF groesse = QSizeF(l.logo.size()).scaled(QSizeF(520, 230), Qt::KeepAspectRatio);
            const QRectF ziel(Rechts - groesse.width(), Oben - 20, groesse.width(),
                              groesse.height());
            painter.drawImage(ziel, l.logo);
            logoLinks = ziel.left() - 40;
        }
        painter.setFont(schrift(Firma, true));
        text(QRectF(Links, Oben, logoLinks - Links, 70), Qt::AlignLeft | Qt::AlignVCenter,
             h.firma());
        painter.setFont(schrift(Klein));
        painter.setPen(grau);
        qreal y = Oben + 85;
        const QStringList kopfzeilen = {
            verbunden({h.strasse(), ortZeile}, QStringLiteral(" · ")),
            verbunden({h.telefon().isEmpty() ? QString() : tr("Telefon %1").arg(h.telefon()),
                       h.telefax().isEmpty() ? QString() : tr("Telefax %1").arg(h.telefax())},
                      QStringLiteral(" · ")),
            verbunden({h.email(), h.website()}, QStringLiteral(" · "))};
        for (const QString &zeile : kopfzeilen) {
            if (zeile.isEmpty())
                continue;
            text(QRectF(Links, y, logoLinks - Links, KleinerAbstand),
                 Qt::AlignLeft | Qt::AlignVCenter, zeile);
            y += KleinerAbstand;
        }

        // The customer, below the dealer's return line, and the record's facts beside it.
        painter.setFont(schrift(Klein - 3));
        // A small return line of the dealer sits above a rule at 528, followed by the customer's
        // name and number from 560.
        const QString absender =
            verbunden({h.firma(), h.strasse(), ortZeile}, QStringLiteral(" · "));
        text(QRectF(Links, 490, 850, 34), Qt::AlignLeft | Qt::AlignVCenter, absender);
        painter.setPen(QPen(linie, 2));
        painter.drawLine(QPointF(Links, 528), QPointF(Links + 850, 528));
        painter.setPen(Qt::black);
        painter.setFont(schrift(Normal, true));
        text(QRectF(Links, 560, 850, Zeilenabstand), Qt::AlignLeft | Qt::AlignVCenter,
             l.kundenname);
        painter.setFont(schrift(Normal));
        if (d.kundennummer() > 0)
            text(QRectF(Links, 560 + Zeilenabstand, 850, Zeilenabstand),
                 Qt::AlignLeft | Qt::AlignVCenter, tr("Kundennummer %1").arg(d.kundennummer()));

        // The facts start at 560 like the address, matching angabenUnten in the constructor.
        // Values are right-aligned and elided to the 350 units between 1600 and Rechts.
        y = 560;
        for (const auto &[name, wert] : l.angaben) {
            painter.setPen(grau);
            text(QRectF(1270, y, 330, Zeilenabstand), Qt::AlignLeft | Qt::AlignVCenter, name);
            painter.setPen(Qt::black);
            text(QRectF(1600, y, Rechts - 1600, Zeilenabstand), Qt::AlignRight | Qt::AlignVCenter,
                 QFontMetricsF(painter.font()).elidedText(wert, Qt::ElideRight, Rechts - 1600));
            y += Zeilenabstand;
        }

        // Reverses the constructor's formula for tabelleErsteSeite, so both places must change
        // together.
        const qreal titelY = l.tabelleErsteSeite - Titel - 40 -
                             qreal(l.bemerkung.size()) * Zeilenabstand -
                             (l.bemerkung.isEmpty() ? 0 : 30);
        painter.setFont(schrift(Titel, true));
        text(QRectF(Links, titelY, Rechts - Links, Titel + 10), Qt::AlignLeft | Qt::AlignVCenter,
             titelText);
        painter.setFont(schrift(Normal));
        y = titelY + Titel + 30;
        for (const QString &zeile : l.bemerkung) {
            text(QRectF(Links, y, Rechts - Links, Zeilenabstand), Qt::AlignLeft | Qt::AlignVCenter,
                 zeile);
            y += Zeilenabstand;
        }
        tabelleY = l.tabelleErsteSeite;
    } else {
        painter.setFont(schrift(Normal, true));
        text(QRectF(Links, Oben, Rechts - Links, Zeilenabstand), Qt::AlignLeft | Qt::AlignVCenter,
             titelText);
        painter.setFont(schrift(Normal));
        painter.setPen(grau);
        text(QRectF(Links, Oben, Rechts - Links, Zeilenabstand), Qt::AlignRight | Qt::AlignVCenter,
             verbunden({h.firma(), datum(d.datumzeit())}, QStringLiteral(" · ")));
        painter.setPen(Qt::black);
    }

    // The table with its header, repeated on every page that has rows.
    qreal y = tabelleY;
    // A page carrying only the totals gets no header.
    if (!seite.zeilen.isEmpty()) {
        painter.fillRect(QRectF(Links, y, Rechts - Links, KopfHoehe), QColor(232, 232, 232));
        painter.setFont(schrift(Normal, true));
        // Centres the one-line cells in the taller header: (60 − 42) / 2 = 9 below its top.
        const qreal kopfMitte = y + (KopfHoehe - Zeilenabstand) / 2;
        zelle(PosSpalte, kopfMitte, Qt::AlignLeft, tr("Pos."));
        zelle(NummerSpalte, kopfMitte, Qt::AlignLeft, tr("Artikelnummer"));
        zelle(TextSpalte, kopfMitte, Qt::AlignLeft, tr("Bezeichnung"));
        zelle(MengeSpalte, kopfMitte, Qt::AlignRight, tr("Menge"));
        zelle(EinzelSpalte, kopfMitte, Qt::AlignRight, tr("Einzelpreis"));
        zelle(GesamtSpalte, kopfMitte, Qt::AlignRight, tr("Gesamtpreis"));
        y += KopfHoehe;
    }
    for (const Layout::Zeile &zeile : seite.zeilen) {
        const TavrinDatensatz::Position &p = d.position(zeile.index);
        // Text starts Zellrand below the row top, matching the padding counted in hoehe.
        const qreal zeilenY = y + Zellrand;
        if (p.typ == TavrinDatensatz::Textzeile) {
            painter.setFont(schrift(Normal, false, true));
            qreal ty = zeilenY;
            for (const QString &s : zeile.text) {
                zelle(TextzeileSpalte, ty, Qt::AlignLeft, s);
                ty += Zeilenabstand;
            }
        } else {
            painter.setFont(schrift(Normal));
            zelle(PosSpalte, zeilenY, Qt::AlignLeft, QString::number(zeile.nummer));
            zelle(NummerSpalte, zeilenY, Qt::AlignLeft,
                  QFontMetricsF(painter.font())
                      .elidedText(p.artikelnummer, Qt::ElideRight,
                                  NummerSpalte.breite - 2 * Zellrand));
            qreal ty = zeilenY;
            for (const QString &s : zeile.text) {
                zelle(TextSpalte, ty, Qt::AlignLeft, s);
                ty += Zeilenabstand;
            }
            // A price unit of zero leaves the price per price unit as it is.
            const Preis einzeln =
                p.preiseinheit.isZero() ? p.einzelpreisNetto : d.nettopreisProStueck(zeile.index);
            zelle(MengeSpalte, zeilenY, Qt::AlignRight, p.menge.toText());
            zelle(EinzelSpalte, zeilenY, Qt::AlignRight, betrag(einzeln));
            // The line total is the unit price shown times the quantity.
            zelle(GesamtSpalte, zeilenY, Qt::AlignRight, betrag(einzeln.times(p.menge)));
            if (!zeile.zusatz.isEmpty()) {
                painter.setFont(schrift(Klein));
                painter.setPen(grau);
                text(QRectF(NummerSpalte.x + Zellrand, zeilenY + Zeilenabstand,
                            NummerSpalte.breite - 2 * Zellrand, KleinerAbstand),
                     Qt::AlignLeft | Qt::AlignVCenter, zeile.zusatz);
                painter.setPen(Qt::black);
            }
        }
        // Advances by the height fixed in the layout, so drawing stays in step with the page
        // breaks decided there.
        y += zeile.hoehe;
        painter.setPen(QPen(linie, 1.5));
        painter.drawLine(QPointF(Links, y), QPointF(Rechts, y));
        painter.setPen(Qt::black);
    }

    if (seite.summenY >= 0) {
        y = seite.summenY + 40;
        painter.setFont(schrift(Normal, false, true));
        // One left-out position gets a text of its own. The note takes the 2 × 42 that summenHoehe
        // reserved for it.
        if (l.ausgelassen > 0) {
            text(QRectF(Links, y, Rechts - Links, Zeilenabstand), Qt::AlignLeft | Qt::AlignVCenter,
                 l.ausgelassen == 1
                     ? tr("Eine weitere Position ist hier nicht abgedruckt: Der Beleg ist länger "
                          "als %1 Seiten.")
                           .arg(MaxSeiten)
                     : tr("%1 weitere Positionen sind hier nicht abgedruckt: Der Beleg ist länger "
                          "als %2 Seiten.")
                           .arg(l.ausgelassen)
                           .arg(MaxSeiten));
            y += 2 * Zeilenabstand;
        }
        const Preis netto = d.endpreisNetto();
        const Preis brutto = d.endpreisBrutto();
        // The tax is the difference of the two totals, so the three printed amounts add up.
        const Preis mwst(brutto.value() - netto.value());
        const qreal labelX = 1250;
        const auto summe = [&](const QString &name, const Preis &wert) {
            text(QRectF(labelX, y, 400, Zeilenabstand), Qt::AlignLeft | Qt::AlignVCenter, name);
            text(QRectF(labelX, y, Rechts - labelX, Zeilenabstand),
                 Qt::AlignRight | Qt::AlignVCenter, betrag(wert));
            y += Zeilenabstand;
        };
        painter.setFont(schrift(Normal));
        summe(tr("Summe netto"), netto);
        summe(tr("zzgl. MwSt."), mwst);
        painter.setPen(QPen(Qt::black, 2));
        // A rule below the tax line, then 20 more before the bold total.
        painter.drawLine(QPointF(labelX, y + 8), QPointF(Rechts, y + 8));
        y += 20;
        painter.setFont(schrift(Normal, true));
        summe(tr("Gesamtbetrag"), brutto);
        painter.setPen(Qt::black);
    }

    // Footer: the dealer's contact and bank, and the page number on documents of several
    // pages.
    painter.setPen(QPen(linie, 2));
    // The footer sits at fixed heights below Unten (2720): rule at 2770, contact at 2785, bank at
    // 2817, page number at 2860.
    painter.drawLine(QPointF(Links, 2770), QPointF(Rechts, 2770));
    painter.setPen(grau);
    painter.setFont(schrift(Klein - 3));
    const QString kontakt = verbunden(
        {h.firma(), h.strasse(), ortZeile,
         h.telefon().isEmpty() ? QString() : tr("Telefon %1").arg(h.telefon()), h.email()},
        QStringLiteral(" · "));
    const QString bank = verbunden(
        {h.bank(),
         h.kontoinhaber().isEmpty() ? QString() : tr("Kontoinhaber %1").arg(h.kontoinhaber()),
         h.kontonummer().isEmpty() ? QString() : tr("Konto %1").arg(h.kontonummer()),
         h.blz().isEmpty() ? QString() : tr("BLZ %1").arg(h.blz())},
        QStringLiteral(" · "));
    text(QRectF(Links, 2785, Rechts - Links, 32), Qt::AlignHCenter | Qt::AlignVCenter, kontakt);
    text(QRectF(Links, 2817, Rechts - Links, 32), Qt::AlignHCenter | Qt::AlignVCenter, bank);
    // A record of one page gets no page number.
    if (seitenzahl() > 1) {
        painter.setFont(schrift(Klein));
        text(QRectF(Links, 2860, Rechts - Links, 36), Qt::AlignRight | Qt::AlignVCenter,
             tr("Seite %1 von %2").arg(seitenNr + 1).arg(seitenzahl()));
    }
}
