/*
 * Writes article documents and the article-query answer as escaped text by hand. escapeAttribute
 * replaces &, <, >, ", LF, CR and tab with references whose prefix is one "&" plus one "amp;" per
 * extra level; the references come from a table built once. Markup holds the element punctuation
 * already escaped for one nesting level, and schreiben writes one article with it. dokument uses
 * level 0, while Antwort writes each article at level 2 into a string already escaped once for the
 * envelope and closes it in wert.
 */
#include "ArtikelText.h"

#include "DateTexts.h"

#include <algorithm>
#include <array>

namespace ArtikelText {

namespace {

const QLatin1StringView
    Declaration("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");

// The deepest nesting: an article's values inside the answer document inside the envelope.
constexpr int MaxLevels = 3;

// The character references of one escaping level: "&lt;" escaped once more is "&amp;lt;".
struct References
{
    QString amp, lt, gt, quot, lf, cr, tab;

    // For levels 1 the loop adds nothing and lt is "&lt;". For levels 3 the prefix is "&amp;amp;"
    // and lt is "&amp;amp;lt;".
    explicit References(int levels)
    {
        QString prefix = QStringLiteral("&");
        for (int i = 1; i < levels; ++i)
            prefix += QLatin1String("amp;");
        amp = prefix + QLatin1String("amp;");
        lt = prefix + QLatin1String("lt;");
        gt = prefix + QLatin1String("gt;");
        quot = prefix + QLatin1String("quot;");
        lf = prefix + QLatin1String("#xa;");
        cr = prefix + QLatin1String("#xd;");
        tab = prefix + QLatin1String("#x9;");
    }
};

const References &references(int levels)
{
    static const std::array<References, MaxLevels> all{References(1), References(2), References(3)};
    // Levels below 1 are treated as 1 and levels above 3 as 3, so the index stays inside the
    // table.
    return all[std::clamp(levels, 1, MaxLevels) - 1];
}

// The markup of a document written at a nesting level: as it is at level 0, escaped once
// more at each further level. Attribute values are one level deeper.
struct Markup
{
    int level;
    QString lt, gt, quot, lf, declaration;

    explicit Markup(int markupLevel)
        : level(markupLevel)
    {
        // Level 0 keeps the characters as they are. Level 2 escapes them twice, so "<" becomes
        // "&amp;lt;" and a line end "&amp;#xa;".
        const auto escaped = [markupLevel](QStringView text) {
            QString out;
            if (markupLevel == 0)
                out = text.toString();
            else
                escapeAttribute(out, text, markupLevel);
            return out;
        };
        lt = escaped(u"<");
        gt = escaped(u">");
        quot = escaped(u"\"");
        lf = escaped(u"\n");
        declaration = escaped(QString(Declaration));
    }

    void attribute(QString &out, QLatin1StringView name, QStringView value) const
    {
        out += QLatin1Char(' ');
        out += name;
        out += QLatin1Char('=');
        out += quot;
        // Values are one level deeper than the markup around them: at level 0 "a<b" becomes
        // "a&lt;b", and at level 2 it becomes "a&amp;amp;lt;b".
        escapeAttribute(out, value, level + 1);
        out += quot;
    }

    void open(QString &out, QLatin1StringView indent, QLatin1StringView name) const
    {
        out += indent;
        out += lt;
        out += name;
    }

    // "/>" and the line end.
    void closeEmpty(QString &out) const
    {
        out += QLatin1Char('/');
        out += gt;
        out += lf;
    }
};

// The article's document as it stands inside the answer document (level 2), or alone.
const Markup &markup(int level)
{
    static const Markup alone(0);
    static const Markup inAnswer(2);
    // Any level other than 0 gets the level-2 markup; this file calls it only with 0 and 2.
    return level == 0 ? alone : inAnswer;
}

QString flag(bool on)
{
    return on ? QStringLiteral("T") : QStringLiteral("F");
}

void schreiben(QString &out, const TavrinArtikel &a, const Markup &m)
{
    // Every article carries its own XML declaration, also inside the answer. Invalid dates leave
    // datumvon and datumbis out; the other attributes are always written, empty strings included.
    out += m.declaration;
    m.open(out, QLatin1StringView(), QLatin1StringView("artikel"));
    m.attribute(out, QLatin1StringView("anfrageid"), QString::number(a.anfrageid()));
    m.attribute(out, QLatin1StringView("id"), QString::number(a.id()));
    m.attribute(out, QLatin1StringView("einspeiserid"), QString::number(a.einspeiserid()));
    m.attribute(out, QLatin1StringView("artikelnummer"), a.artikelnummer());
    m.attribute(out, QLatin1StringView("herstellernummer"), a.herstellernummer());
    m.attribute(out, QLatin1StringView("hersteller"), a.hersteller());
    m.attribute(out, QLatin1StringView("beschreibung"), a.beschreibung());
    m.attribute(out, QLatin1StringView("text"), a.text());
    m.attribute(out, QLatin1StringView("verkaufstext"), a.verkaufstext());
    m.attribute(out, QLatin1StringView("lagermeldung"), a.lagermeldung());
    m.attribute(out, QLatin1StringView("lieferantlagermeldung"), a.lieferantlagermeldung());
    m.attribute(out, QLatin1StringView("hasonlinelieferant"), flag(a.hasonlinelieferant()));
    m.attribute(out, QLatin1StringView("listenpreis"), a.listenpreis().toHundredths());
    m.attribute(out, QLatin1StringView("pfand"), a.pfand().toHundredths());
    m.attribute(out, QLatin1StringView("altteiltausch"), flag(a.altteiltausch()));
    m.attribute(out, QLatin1StringView("mwst"), a.mwst().toHundredths());
    m.attribute(out, QLatin1StringView("preiseinheit"), a.preiseinheit().toHundredths());
    m.attribute(out, QLatin1StringView("verkaufseinheit"), a.verkaufseinheit().toHundredths());
    m.attribute(out, QLatin1StringView("bestand"), a.bestand().toHundredths());
    m.attribute(out, QLatin1StringView("mindestbestand"), a.mindestbestand().toHundredths());
    m.attribute(out, QLatin1StringView("ersatzbestand"), a.ersatzbestand().toHundredths());
    m.attribute(out, QLatin1StringView("einzelgewicht"), a.einzelgewicht().toHundredths());
    m.attribute(out, QLatin1StringView("kalkuliert"), flag(a.kalkuliert()));
    if (a.datumvon().isValid())
        m.attribute(out, QLatin1StringView("datumvon"), dateToIsoText(a.datumvon()));
    if (a.datumbis().isValid())
        m.attribute(out, QLatin1StringView("datumbis"), dateToIsoText(a.datumbis()));
    m.attribute(out, QLatin1StringView("bildid"), QString::number(a.bildid()));

    // Without scale prices, additional articles or additional images, the element closes as "/>".
    // Otherwise children follow, indented by one space, and the element closes with "</artikel>".
    if (a.staffel().isEmpty() && a.zusatzartikel().isEmpty() && a.zusatzbilder().isEmpty()) {
        m.closeEmpty(out);
        return;
    }
    out += m.gt;
    out += m.lf;
    for (const TavrinArtikel::Staffel &s : a.staffel()) {
        m.open(out, QLatin1StringView(" "), QLatin1StringView("staffel"));
        m.attribute(out, QLatin1StringView("menge"), s.menge.toHundredths());
        m.attribute(out, QLatin1StringView("nettopreis"), s.netto.toHundredths());
        m.attribute(out, QLatin1StringView("bruttopreis"), s.brutto.toHundredths());
        m.closeEmpty(out);
    }
    for (const TavrinArtikel::Zusatzartikel &z : a.zusatzartikel()) {
        m.open(out, QLatin1StringView(" "), QLatin1StringView("zusatzartikel"));
        m.attribute(out, QLatin1StringView("id"), QString::number(z.id));
        m.attribute(out, QLatin1StringView("menge"), z.menge.toHundredths());
        m.closeEmpty(out);
    }
    for (const int bild : a.zusatzbilder()) {
        m.open(out, QLatin1StringView(" "), QLatin1StringView("zusatzbild"));
        m.attribute(out, QLatin1StringView("id"), QString::number(bild));
        m.closeEmpty(out);
    }
    // The closing tag is written through open with "/" in the name, so it is escaped like the
    // opening one.
    m.open(out, QLatin1StringView(), QLatin1StringView("/artikel"));
    out += m.gt;
    out += m.lf;
}

// The markup of the answer document itself, escaped once for the envelope.
QString einmal(QStringView text)
{
    // levels defaults to 1 because the answer document's markup sits one level inside the envelope
    // attribute.
    QString out;
    escapeAttribute(out, text);
    return out;
}

} // namespace

void escapeAttribute(QString &out, QStringView text, int levels)
{
    const References &r = references(levels);
    // Reserves an eighth more than the input for references; the string grows further when more
    // characters need escaping.
    out.reserve(out.size() + text.size() + text.size() / 8);
    // Runs of characters that need no escaping are appended whole.
    qsizetype run = 0;
    // run is where the pending unescaped stretch starts. For "a&b": at i=1, "a" and "&amp;" are
    // appended and run becomes 2, and the tail "b" is appended after the loop.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString *reference = nullptr;
        // Only these seven code units are replaced; everything else, non-ASCII included, is copied
        // unchanged.
        switch (text[i].unicode()) {
        case '&':
            reference = &r.amp;
            break;
        case '<':
            reference = &r.lt;
            break;
        case '>':
            reference = &r.gt;
            break;
        case '"':
            reference = &r.quot;
            break;
        case '\n':
            reference = &r.lf;
            break;
        case '\r':
            reference = &r.cr;
            break;
        case '\t':
            reference = &r.tab;
            break;
        default:
            continue;
        }
        out.append(text.sliced(run, i - run));
        out.append(*reference);
        run = i + 1;
    }
    out.append(text.sliced(run));
}

QString dokument(const TavrinArtikel &a)
{
    QString out;
    // 1024 is only a starting capacity; a larger article grows the string.
    out.reserve(1024);
    schreiben(out, a, markup(0));
    return out;
}

// The answer starts as declaration and opening tag, already escaped for the envelope; the closing
// tag is added only in wert.
Antwort::Antwort()
    : m_wert(einmal(QString(Declaration) + QLatin1String("<artikelanfragen>\n")))
{
}

void Antwort::anhaengen(const TavrinArtikel &artikel)
{
    // Built once: the opening of an artikelanfrage up to the quote of its content attribute, and
    // its end, both escaped once.
    static const QString Anfang = einmal(u" <artikelanfrage content=\"");
    static const QString Ende = einmal(u"\"/>\n");
    m_leer = false;
    m_wert += Anfang;
    // The article document is the content attribute's value (one level) inside the answer, which
    // itself sits in the envelope attribute (a second level). That gives markup level 2 and
    // attribute values at level 3.
    schreiben(m_wert, artikel, markup(2));
    m_wert += Ende;
}

QString Antwort::wert() const
{
    // With no article appended, the opened tag in m_wert is discarded and an empty, self-closing
    // artikelanfragen is written instead.
    if (m_leer)
        return einmal(QString(Declaration) + QLatin1String("<artikelanfragen/>\n"));
    static const QString Schluss = einmal(u"</artikelanfragen>\n");
    // The closing tag is added to a copy, so m_wert stays open and wert can be called again after
    // further anhaengen calls.
    return m_wert + Schluss;
}

} // namespace ArtikelText
