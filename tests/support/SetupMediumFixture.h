#pragma once

#include "SystemFolders.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

// A small installation medium for the setup's tests: the product folders with their programs
// in bin, agreement texts, side images and the setup program's file. The products are made
// of a few text files; nothing in them runs.
namespace SetupMediumFixture {

inline bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

inline QString exe(const QString &baseName)
{
    return SystemFolders::executableName(baseName);
}

inline void writeImage(const QString &path, const QColor &colour)
{
    QImage image(120, 260, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path);
}

// The medium in folder; returns the path of its setup program.
inline QString create(const QString &folder, bool erp, bool database, bool client)
{
    writeFile(folder + QLatin1Char('/') + exe(QStringLiteral("setup")), "setup");
    if (erp) {
        writeFile(folder + QStringLiteral("/Kalvus/bin/") + exe(QStringLiteral("kalvus")), "erp");
        writeFile(folder + QStringLiteral("/Kalvus/daten/mandant.dat"), "data");
        writeFile(folder + QStringLiteral("/oveula.txt"), "Kalvus-Lizenz\nZweite Zeile\n");
    }
    if (database) {
        writeFile(folder + QStringLiteral("/MySQL/bin/") + exe(QStringLiteral("mysqld-nt")), "db");
        writeFile(folder + QStringLiteral("/MySQL/my.ini"), "[mysqld]\nport=3306");
        writeFile(folder + QStringLiteral("/myeula.txt"), "MySQL-Lizenz\n");
    }
    if (erp || database)
        writeImage(folder + QStringLiteral("/panel.png"), QColor(40, 90, 160));
    if (client) {
        const QString bin = folder + QStringLiteral("/TavrinPelko/bin/");
        writeFile(bin + exe(QStringLiteral("tavrinpelko")), "client");
        writeFile(bin + exe(QStringLiteral("uninstall")), "setup");
        writeFile(bin + QStringLiteral("tpunlink.vbs"), "' unlink");
        writeFile(bin + QStringLiteral("translations/pelko_en_US.qm"), "qm");
        writeFile(folder + QStringLiteral("/TavrinPelko/images/tavrin.png"), "png");
        writeFile(folder + QStringLiteral("/tpeula.txt"), "Lizenz für Tavrin pelko\nZeile 2\n");
        writeImage(folder + QStringLiteral("/tppanel.png"), QColor(200, 60, 40));
    }
    return folder + QLatin1Char('/') + exe(QStringLiteral("setup"));
}

} // namespace SetupMediumFixture
