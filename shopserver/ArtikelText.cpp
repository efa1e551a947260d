#include "ArtikelText.h"

#include "DateTexts.h"

namespace ArtikelText {

namespace {

const QLatin1StringView
    Declaration("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");

void attribute(QString &out, QLatin1StringView name, QStringView value)
{
    out += QLatin1Char(' ');
    out += name;
    out += QLatin1String("=\"");
    escapeAttribute(out, value);
    out += QLatin1Char('"');
}

QString flag(bool on)
{
    return on ? QStringLiteral("T") : QStringLiteral("F");
}

} // namespace

void escapeAttribute(QString &out, QStringView text)
{
    out.reserve(out.size() + text.size() + text.size() / 8);
    // Runs of characters that need no escaping are appended whole.
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QLatin1StringView reference;
        switch (text[i].unicode()) {
        case '&':
            reference = QLatin1StringView("&amp;");
            break;
        case '<':
            reference = QLatin1StringView("&lt;");
            break;
        case '>':
            reference = QLatin1StringView("&gt;");
            break;
        case '"':
            reference = QLatin1StringView("&quot;");
            break;
        case '\n':
            reference = QLatin1StringView("&#xa;");
            break;
        case '\r':
            reference = QLatin1StringView("&#xd;");
            break;
        case '\t':
            reference = QLatin1StringView("&#x9;");
            break;
        default:
            continue;
        }
        out.append(text.sliced(run, i - run));
        out.append(reference);
        run = i + 1;
    }
    out.append(text.sliced(run));
}

QString dokument(const TavrinArtikel &a)
{
    QString out(Declaration);
    out.reserve(1024);
    out += QLatin1String("<artikel");
    attribute(out, QLatin1StringView("anfrageid"), QString::number(a.anfrageid()));
    attribute(out, QLatin1StringView("id"), QString::number(a.id()));
    attribute(out, QLatin1StringView("einspeiserid"), QString::number(a.einspeiserid()));
    attribute(out, QLatin1StringView("artikelnummer"), a.artikelnummer());
    attribute(out, QLatin1StringView("herstellernummer"), a.herstellernummer());
    attribute(out, QLatin1StringView("hersteller"), a.hersteller());
    attribute(out, QLatin1StringView("beschreibung"), a.beschreibung());
    attribute(out, QLatin1StringView("text"), a.text());
    attribute(out, QLatin1StringView("verkaufstext"), a.verkaufstext());
    attribute(out, QLatin1StringView("lagermeldung"), a.lagermeldung());
    attribute(out, QLatin1StringView("lieferantlagermeldung"), a.lieferantlagermeldung());
    attribute(out, QLatin1StringView("hasonlinelieferant"), flag(a.hasonlinelieferant()));
    attribute(out, QLatin1StringView("listenpreis"), a.listenpreis().toHundredths());
    attribute(out, QLatin1StringView("pfand"), a.pfand().toHundredths());
    attribute(out, QLatin1StringView("altteiltausch"), flag(a.altteiltausch()));
    attribute(out, QLatin1StringView("mwst"), a.mwst().toHundredths());
    attribute(out, QLatin1StringView("preiseinheit"), a.preiseinheit().toHundredths());
    attribute(out, QLatin1StringView("verkaufseinheit"), a.verkaufseinheit().toHundredths());
    attribute(out, QLatin1StringView("bestand"), a.bestand().toHundredths());
    attribute(out, QLatin1StringView("mindestbestand"), a.mindestbestand().toHundredths());
    attribute(out, QLatin1StringView("ersatzbestand"), a.ersatzbestand().toHundredths());
    attribute(out, QLatin1StringView("einzelgewicht"), a.einzelgewicht().toHundredths());
    attribute(out, QLatin1StringView("kalkuliert"), flag(a.kalkuliert()));
    if (a.datumvon().isValid())
        attribute(out, QLatin1StringView("datumvon"), dateToIsoText(a.datumvon()));
    if (a.datumbis().isValid())
        attribute(out, QLatin1StringView("datumbis"), dateToIsoText(a.datumbis()));
    attribute(out, QLatin1StringView("bildid"), QString::number(a.bildid()));

    if (a.staffel().isEmpty() && a.zusatzartikel().isEmpty() && a.zusatzbilder().isEmpty()) {
        out += QLatin1String("/>\n");
        return out;
    }
    out += QLatin1String(">\n");
    for (const TavrinArtikel::Staffel &s : a.staffel()) {
        out += QLatin1String(" <staffel");
        attribute(out, QLatin1StringView("menge"), s.menge.toHundredths());
        attribute(out, QLatin1StringView("nettopreis"), s.netto.toHundredths());
        attribute(out, QLatin1StringView("bruttopreis"), s.brutto.toHundredths());
        out += QLatin1String("/>\n");
    }
    for (const TavrinArtikel::Zusatzartikel &z : a.zusatzartikel()) {
        out += QLatin1String(" <zusatzartikel");
        attribute(out, QLatin1StringView("id"), QString::number(z.id));
        attribute(out, QLatin1StringView("menge"), z.menge.toHundredths());
        out += QLatin1String("/>\n");
    }
    for (const int bild : a.zusatzbilder()) {
        out += QLatin1String(" <zusatzbild");
        attribute(out, QLatin1StringView("id"), QString::number(bild));
        out += QLatin1String("/>\n");
    }
    out += QLatin1String("</artikel>\n");
    return out;
}

Antwort::Antwort()
    : m_text(QString(Declaration) + QLatin1String("<artikelanfragen>\n"))
{
}

void Antwort::anhaengen(const TavrinArtikel &artikel)
{
    m_leer = false;
    m_text += QLatin1String(" <artikelanfrage content=\"");
    escapeAttribute(m_text, dokument(artikel));
    m_text += QLatin1String("\"/>\n");
}

QString Antwort::text() const
{
    if (m_leer)
        return QString(Declaration) + QLatin1String("<artikelanfragen/>\n");
    return m_text + QLatin1String("</artikelanfragen>\n");
}

} // namespace ArtikelText
