#pragma once

#include "Catalogue.h"
#include "ShopRequest.h"
#include "TavrinArtikel.h"

#include <QList>

class ArtikelAnfragen;
class QCommandLineParser;

// Answers "artikelanfrage": every search of the request is run against the catalogue, and
// every article found is answered with the customer's prices and the id of its search.
class ArticleQueryHandler final
{
public:
    struct Limits
    {
        // Hits of one prefix search.
        int maxTreffer = 50;
        // Searches in one request.
        int maxSuchen = 5000;
        // Articles in one answer: many searches that each find many articles would otherwise
        // make an answer of hundreds of megabytes out of a small request.
        int maxArtikel = 10000;
    };

    // The catalogue must outlive the handler.
    ArticleQueryHandler(Catalogue &catalogue, const Limits &limits);

    ShopAnswer operator()(const ShopRequest &request) const;

    // The answer document for the given request content; an error text for a request that
    // is refused.
    ShopAnswer beantworten(int kundennummer, const QDomDocument &content) const;

    // Command-line options of the limits.
    static void addOptions(QCommandLineParser &parser);
    // Reads the limits; false with a German message for an unusable value.
    static bool readOptions(const QCommandLineParser &parser, Limits *limits, QString *error);

    // The text of an article document, as the answer carries it.
    static QString dokumentText(const TavrinArtikel &artikel);

private:
    // The keys one search of the request finds, and whether they are answered with prices.
    struct Treffer
    {
        int anfrageid = 0;
        QList<int> ids;
        Catalogue::Preise preise = Catalogue::Preise::NachKatalog;
    };
    Treffer suchen(const ArtikelAnfragen &anfragen, int id) const;

    Catalogue &m_catalogue;
    Limits m_limits;
};
