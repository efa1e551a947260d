#include "ArticleQueryHandler.h"

#include "ArtikelAnfragen.h"
#include "Catalogue.h"
#include "Suchtyp.h"
#include "TavrinMessage.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDomElement>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ArticleQueryHandler", text);
}

const QString MaxTrefferOption = QStringLiteral("max-treffer");
const QString MaxSuchenOption = QStringLiteral("max-suchen");
const QString MaxArtikelOption = QStringLiteral("max-artikel");

} // namespace

ArticleQueryHandler::ArticleQueryHandler(Catalogue &catalogue, const Limits &limits)
    : m_catalogue(catalogue)
    , m_limits(limits)
{
}

QList<TavrinArtikel> ArticleQueryHandler::suchen(const ArtikelAnfragen &anfragen, int id,
                                                 int preisgruppe) const
{
    Catalogue::Suche suche;
    suche.suchmuster = anfragen.suchmuster(id);
    suche.barcode = anfragen.barcode(id);
    suche.lieferantnummer = anfragen.lieferantnummer(id);
    suche.hersteller = anfragen.hersteller(id);
    suche.einspeiserid = anfragen.einspeiserId(id);

    QList<int> treffer;
    // Number searches leave the prices out of articles marked for it; the client then asks
    // for them by key. Answers by key and replacement lists always carry prices.
    Catalogue::Preise preise = Catalogue::Preise::NachKatalog;
    switch (anfragen.suchtyp(id)) {
    case Suchtyp::Anfangssuche:
        treffer = m_catalogue.anfangssuche(suche, m_limits.maxTreffer);
        break;
    case Suchtyp::Ersatzartikel:
        treffer = m_catalogue.ersatzartikel(anfragen.artikelId(id));
        preise = Catalogue::Preise::Mit;
        break;
    case Suchtyp::ArtikelId:
        treffer = {anfragen.artikelId(id)};
        preise = Catalogue::Preise::Mit;
        break;
    default:
        treffer = m_catalogue.exaktsuche(suche);
        break;
    }

    QList<TavrinArtikel> result;
    for (const int artikelId : treffer) {
        TavrinArtikel artikel;
        if (!m_catalogue.artikel(artikelId, preisgruppe, preise, &artikel))
            continue;
        artikel.setAnfrageid(id);
        result.append(artikel);
    }
    return result;
}

QString ArticleQueryHandler::dokumentText(const TavrinArtikel &artikel)
{
    // As QDomDocument::toString(1) writes it. The DOM writer compiles a regular expression for
    // every document that starts with a declaration; this one is written by hand instead.
    QDomDocument document = artikel.toDocument();
    const QDomNode first = document.firstChild();
    if (first.isProcessingInstruction())
        document.removeChild(first);
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
           document.toString(1);
}

ShopAnswer ArticleQueryHandler::operator()(const ShopRequest &request) const
{
    return beantworten(request.kundennummer, request.content);
}

ShopAnswer ArticleQueryHandler::beantworten(int kundennummer, const QDomDocument &content) const
{
    ShopAnswer answer;
    const QDomElement root = content.documentElement();
    if (root.isNull() || root.tagName().toLower() != QLatin1String("artikelanfragen")) {
        answer.error = tr("Die Artikelanfrage enthält kein Element „artikelanfragen“.");
        return answer;
    }
    // Counted before anything is read, so that a huge request costs no more than this.
    int anzahl = 0;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (++anzahl > m_limits.maxSuchen) {
            answer.error = tr("Die Artikelanfrage enthält zu viele Suchen (höchstens %1).")
                               .arg(m_limits.maxSuchen);
            return answer;
        }
    }

    const ArtikelAnfragen anfragen = ArtikelAnfragen::fromDocument(content);
    answer.content = createXmlDocument(QStringLiteral("artikelanfragen"));
    const bool vollstaendig = m_catalogue.lesen([&] {
        const int preisgruppe = m_catalogue.preisgruppe(kundennummer);
        QDomElement answerRoot = answer.content.documentElement();
        qsizetype gefunden = 0;
        for (const int id : anfragen.ids()) {
            const QList<TavrinArtikel> treffer = suchen(anfragen, id, preisgruppe);
            gefunden += treffer.size();
            if (gefunden > m_limits.maxArtikel)
                return false;
            for (const TavrinArtikel &artikel : treffer) {
                QDomElement entry = answer.content.createElement(QStringLiteral("artikelanfrage"));
                entry.setAttribute(QStringLiteral("content"), dokumentText(artikel));
                answerRoot.appendChild(entry);
            }
        }
        return true;
    });
    if (!vollstaendig) {
        answer.content = QDomDocument();
        answer.error = tr("Die Artikelanfrage findet zu viele Artikel (höchstens %1).")
                           .arg(m_limits.maxArtikel);
    }
    return answer;
}

void ArticleQueryHandler::addOptions(QCommandLineParser &parser)
{
    const Limits defaults;
    parser.addOptions({
        {MaxTrefferOption,
         tr("Höchstzahl der Artikel, die eine Anfangssuche liefert (Vorgabe %1).")
             .arg(defaults.maxTreffer),
         tr("Anzahl")},
        {MaxSuchenOption,
         tr("Höchstzahl der Suchen in einer Artikelanfrage (Vorgabe %1).").arg(defaults.maxSuchen),
         tr("Anzahl")},
        {MaxArtikelOption,
         tr("Höchstzahl der Artikel in der Antwort auf eine Artikelanfrage (Vorgabe %1).")
             .arg(defaults.maxArtikel),
         tr("Anzahl")},
    });
}

bool ArticleQueryHandler::readOptions(const QCommandLineParser &parser, Limits *limits,
                                      QString *error)
{
    const auto read = [&parser, error](const QString &option, int *value) {
        if (!parser.isSet(option))
            return true;
        bool ok = false;
        const int number = parser.value(option).toInt(&ok);
        if (!ok || number < 1) {
            if (error)
                *error = tr("Der Wert von --%1 muss eine positive ganze Zahl sein.").arg(option);
            return false;
        }
        *value = number;
        return true;
    };
    return read(MaxTrefferOption, &limits->maxTreffer) &&
           read(MaxSuchenOption, &limits->maxSuchen) && read(MaxArtikelOption, &limits->maxArtikel);
}
