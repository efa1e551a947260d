#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The products the setup installs and removes, in the order it works on them.
enum class Product { Erp, Database, Client };

// What the setup knows about one product: where it lies on the installation medium, where
// it goes, where the chosen folder is stored and how it is registered.
struct ProductInfo
{
    QString displayName;   // "Tavrin pelko"
    QString mediumFolder;  // "/TavrinPelko", below the medium folder
    QString defaultFolder; // target folder when none is stored
    QString storeName;     // application name of its machine-wide store ("Kalvus")
    QString folderKey;     // key of the chosen folder in that store
    QString sideImage;     // "/tppanel.png", beside the setup program
    QString agreementFile; // "/tpeula.txt", on the medium
    QString executable;    // the file in "bin" that marks the product's folder
    QString uninstallKey;  // key of its uninstall entry; empty: none
    QString version;       // version shown in the uninstall entry
    QString linkScript;    // shortcut scripts, run from the medium
    QString unlinkScript;
};

class SetupProduct final
{
public:
    SetupProduct() = delete;

    static const ProductInfo &info(Product product);
    static QList<Product> all() { return {Product::Erp, Product::Database, Product::Client}; }

    static QString organisation() { return QStringLiteral("Orvanta"); }
    // The services of the ERP product, and the database service.
    static QStringList erpServices();
    static QString databaseService() { return QStringLiteral("MySQL"); }
    // The two roles of the setup program, with the platform's suffix ("setup.exe").
    static QString setupFileName();
    static QString uninstallFileName();
};
