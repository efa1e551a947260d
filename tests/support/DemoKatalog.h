#pragma once

#include "ArtikelAnfragen.h"
#include "MemorySecretStore.h"
#include "PelkoConnector.h"
#include "PelkoSettings.h"
#include "Suchtyp.h"
#include "TavrinArtikel.h"
#include "TavrinConfig.h"
#include "TavrinMessage.h"
#include "TestEnvironment.h"

#include <QList>
#include <QString>

#include <memory>

// For the tests that drive the workspace against the reference shop server (header only:
// the client libraries are linked by those tests, not by the support library).
namespace DemoKatalog {

// Makes the profile the current one, for the first demo customer on the test's own server
// address, with the passwords in memory and the configuration given.
inline void alsDemoKunde(const QString &profile, const TavrinConfig &config)
{
    PelkoSettings *settings = PelkoSettings::instance();
    settings->setSecretStore(std::make_unique<MemorySecretStore>());
    settings->setKundennummer(profile, 10001);
    settings->setPasswort(profile, QStringLiteral("berger"));
    settings->setServer(profile, TestEnvironment::loopbackHost());
    settings->setCurrentProfile(profile);
    settings->setIsProxy(false);
    settings->applyConfig(config);
}

// The articles the server answers to the searches; none when the request fails.
inline QList<TavrinArtikel> anfragen(const ArtikelAnfragen &q)
{
    TavrinMessage request;
    request.setContent(q.toDocument());
    PelkoConnector connector(request);
    if (!connector.send(TavrinRequestType::Artikelanfrage))
        return {};
    return artikelAusAntwort(connector.response().content());
}

// The catalogue's articles with the ids 1 to last, with the customer's prices.
inline QList<TavrinArtikel> nachSchluessel(int last)
{
    ArtikelAnfragen q;
    for (int id = 1; id <= last; ++id) {
        q.hinzufuegen(id, Suchtyp::ArtikelId);
        q.setArtikelId(id, id);
    }
    return anfragen(q);
}

} // namespace DemoKatalog
