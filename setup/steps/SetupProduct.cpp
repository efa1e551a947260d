/*
 * Holds the fixed facts of the three products, the ERP, the database server and the client, each
 * built once on first use and handed out by reference. It also gives the ERP's service names and
 * the names of the setup and uninstall programs. The default installation folder depends on the
 * platform.
 */
#include "SetupProduct.h"

#include "PelkoVersion.h"
#include "SystemFolders.h"

#include <QDir>

namespace {

QString defaultFolder(const QString &name)
{
#ifdef Q_OS_WIN
    // On Windows each product gets a fixed folder on drive C, named after the product.
    return QStringLiteral("C:/Programme/Orvanta/") + name;
#else
    // The Linux form of the setup (tests, demonstrations) installs below the user's home.
    return QDir::homePath() + QStringLiteral("/Orvanta/") + name;
#endif
}

ProductInfo makeErp()
{
    // The values follow the order of ProductInfo's fields. The program name goes through
    // SystemFolders::executableName(), the same as for the other products.
    return {QStringLiteral("Kalvus"),
            QStringLiteral("/Kalvus"),
            defaultFolder(QStringLiteral("Kalvus")),
            QStringLiteral("Kalvus"),
            QStringLiteral("KalvusDirectory"),
            QStringLiteral("/panel.png"),
            QStringLiteral("/oveula.txt"),
            SystemFolders::executableName(QStringLiteral("kalvus")),
            QStringLiteral("Kalvus"),
            QStringLiteral("5.1"),
            QStringLiteral("link.vbs"),
            QStringLiteral("unlink.vbs")};
}

// The database leaves the last four values empty.
ProductInfo makeDatabase()
{
    // The database server is a service of its own; its server program marks its folder.
    return {QStringLiteral("MySQL"),
            QStringLiteral("/MySQL"),
            defaultFolder(QStringLiteral("MySQL")),
            QStringLiteral("Kalvus"),
            QStringLiteral("MySQLDirectory"),
            QStringLiteral("/panel.png"),
            QStringLiteral("/myeula.txt"),
            SystemFolders::executableName(QStringLiteral("mysqld-nt")),
            QString(),
            QString(),
            QString(),
            QString()};
}

ProductInfo makeClient()
{
    return {QStringLiteral("Tavrin pelko"),
            QStringLiteral("/TavrinPelko"),
            defaultFolder(QStringLiteral("TavrinPelko")),
            QStringLiteral("TavrinPelko"),
            QStringLiteral("TavrinPelkoDirectory"),
            QStringLiteral("/tppanel.png"),
            QStringLiteral("/tpeula.txt"),
            SystemFolders::executableName(QStringLiteral("tavrinpelko")),
            QStringLiteral("TavrinPelko"),
            QString::fromLatin1(PelkoVersion::Text),
            QStringLiteral("tplink.vbs"),
            QStringLiteral("tpunlink.vbs")};
}

} // namespace

const ProductInfo &SetupProduct::info(Product product)
{
    // Function-local statics are built once, on the first call, and live until the program ends,
    // so the returned references stay valid.
    static const ProductInfo erp = makeErp();
    static const ProductInfo database = makeDatabase();
    static const ProductInfo client = makeClient();
    switch (product) {
    case Product::Erp:
        return erp;
    case Product::Database:
        return database;
    case Product::Client:
        // Client leaves the switch so that every path returns, and any value not handled above
        // also gives the client.
        break;
    }
    return client;
}

QStringList SetupProduct::erpServices()
{
    return {QStringLiteral("TavrinDaemon"), QStringLiteral("KalvusSpoolService")};
}

QString SetupProduct::setupFileName()
{
    // The name goes through SystemFolders::executableName(), the same as the product programs'
    // names.
    return SystemFolders::executableName(QStringLiteral("setup"));
}

QString SetupProduct::uninstallFileName()
{
    return SystemFolders::executableName(QStringLiteral("uninstall"));
}
