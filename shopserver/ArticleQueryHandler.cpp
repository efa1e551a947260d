/*
 * Answers an article request by checking its root element and its number of searches, then running
 * each search against the catalogue inside Catalogue::lesen. All distinct articles found are
 * loaded in one call and written as escaped text through ArtikelText::Antwort. suchen turns one
 * search of ArtikelAnfragen into a Treffer of article keys, search id and price mode, and
 * beantworten collects these and enforces maxArtikel. The limits come from the command line
 * through addOptions and readOptions, which share the option names below.
 */
#include "ArticleQueryHandler.h"

#include "ArtikelAnfragen.h"
#include "ArtikelText.h"
#include "Catalogue.h"
#include "Suchtyp.h"
#include "TavrinMessage.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDomElement>
#include <QSet>

namespace {

// Translation context "ArticleQueryHandler", under which all messages of this file are looked up.
QString tr(const char *text)
{
    return QCoreApplication::translate("ArticleQueryHandler", text);
}

// Shared by addOptions and readOptions; the error message shows them as --name.
const QString MaxTrefferOption = QStringLiteral("max-treffer");
const QString MaxSuchenOption = QStringLiteral("max-suchen");
const QString MaxArtikelOption = QStringLiteral("max-artikel");

} // namespace

ArticleQueryHandler::ArticleQueryHandler(Catalogue &catalogue, const Limits &limits)
    : m_catalogue(catalogue)
    , m_limits(limits)
{
}

ArticleQueryHandler::Treffer ArticleQueryHandler::suchen(const ArtikelAnfragen &anfragen,
                                                         int id) const
{
    Catalogue::Suche suche;
    suche.suchmuster = anfragen.suchmuster(id);
    suche.barcode = anfragen.barcode(id);
    suche.lieferantnummer = anfragen.lieferantnummer(id);
    suche.hersteller = anfragen.hersteller(id);
    suche.einspeiserid = anfragen.einspeiserId(id);

    Treffer treffer;
    treffer.anfrageid = id;
    // Number searches leave the prices out of articles marked for it; the client then asks
    // for them by key. Answers by key and replacement lists always carry prices.
    switch (anfragen.suchtyp(id)) {
    // Only prefix searches are capped by maxTreffer. The default branch runs an exact search for
    // every other search type.
    case Suchtyp::Anfangssuche:
        treffer.ids = m_catalogue.anfangssuche(suche, m_limits.maxTreffer);
        break;
    case Suchtyp::Ersatzartikel:
        treffer.ids = m_catalogue.ersatzartikel(anfragen.artikelId(id));
        treffer.preise = Catalogue::Preise::Mit;
        break;
    case Suchtyp::ArtikelId:
        treffer.ids = {anfragen.artikelId(id)};
        treffer.preise = Catalogue::Preise::Mit;
        break;
    default:
        treffer.ids = m_catalogue.exaktsuche(suche);
        break;
    }
    return treffer;
}

QString ArticleQueryHandler::dokumentText(const TavrinArtikel &artikel)
{
    return ArtikelText::dokument(artikel);
}

ShopAnswer ArticleQueryHandler::operator()(const ShopRequest &request) const
{
    return beantworten(request.kundennummer, request.content);
}

ShopAnswer ArticleQueryHandler::beantworten(int kundennummer, const QDomDocument &content) const
{
    ShopAnswer answer;
    const QDomElement root = content.documentElement();
    // The tag name is compared in lower case, so "ArtikelAnfragen" is accepted too. A document
    // without a root element is refused the same way.
    if (root.isNull() || root.tagName().toLower() != QLatin1String("artikelanfragen")) {
        answer.error = tr("Die Artikelanfrage enthält kein Element „artikelanfragen“.");
        return answer;
    }
    // Counted before anything is read, so that a huge request costs no more than this.
    int anzahl = 0;
    // Only child elements count, not text or comments between them. With maxSuchen 5000, the
    // 5001st element refuses the request before ArtikelAnfragen parses anything.
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (++anzahl > m_limits.maxSuchen) {
            answer.error = tr("Die Artikelanfrage enthält zu viele Suchen (höchstens %1).")
                               .arg(m_limits.maxSuchen);
            return answer;
        }
    }

    const ArtikelAnfragen anfragen = ArtikelAnfragen::fromDocument(content);
    ArtikelText::Antwort text;
    const bool vollstaendig = m_catalogue.lesen([&] {
        // First the keys every search finds, then the articles of all of them at once.
        QList<Treffer> alle;
        QList<int> ids;
        QSet<int> gesehen;
        // Counts hits with repeats across searches, before duplicates are removed: two searches
        // that each find the same 6000 articles make 12000 and exceed the default 10000.
        qsizetype gefunden = 0;
        for (const int id : anfragen.ids()) {
            alle.append(suchen(anfragen, id));
            gefunden += alle.constLast().ids.size();
            // Returning false stops collecting at once, so no articles are loaded or written.
            if (gefunden > m_limits.maxArtikel)
                return false;
            // gesehen keeps ids free of repeats while keeping the order of first appearance, so
            // laden receives each key once.
            for (const int artikelId : std::as_const(alle.constLast().ids)) {
                if (!gesehen.contains(artikelId)) {
                    gesehen.insert(artikelId);
                    ids.append(artikelId);
                }
            }
        }
        // One load for all keys, with the price group of the requesting customer. Keys missing
        // from the result are skipped below.
        const QHash<int, Catalogue::Geladen> artikel =
            m_catalogue.laden(ids, m_catalogue.preisgruppe(kundennummer));
        for (const Treffer &treffer : std::as_const(alle)) {
            // An article found by several searches is written once per search, and each copy
            // carries that search's anfrageid and price mode.
            for (const int artikelId : treffer.ids) {
                const auto found = artikel.constFind(artikelId);
                if (found == artikel.cend())
                    continue;
                TavrinArtikel a = found->fuer(treffer.preise);
                a.setAnfrageid(treffer.anfrageid);
                text.anhaengen(a);
            }
        }
        return true;
    });
    if (vollstaendig)
        answer.contentValue = text.wert();
    else
        answer.error = tr("Die Artikelanfrage findet zu viele Artikel (höchstens %1).")
                           .arg(m_limits.maxArtikel);
    return answer;
}

void ArticleQueryHandler::addOptions(QCommandLineParser &parser)
{
    // A default-constructed Limits supplies the defaults named in the help text, so they stay
    // equal to the member initializers.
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
    // An unset option leaves the value as it is. Text that is not an integer fails, and so do zero
    // and negative numbers, e.g. --max-suchen=0 or --max-suchen=abc.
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
    // && stops at the first bad option and leaves its message in error. Limits read before it are
    // already written into *limits.
    return read(MaxTrefferOption, &limits->maxTreffer) &&
           read(MaxSuchenOption, &limits->maxSuchen) && read(MaxArtikelOption, &limits->maxArtikel);
}
