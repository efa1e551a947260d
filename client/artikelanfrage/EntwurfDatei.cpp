/*
 * Saves the article request tabs of one connection profile to a JSON file and loads them back. The
 * constructor fixes the path once; speichern serialises through Entwurf::toJson and writes through
 * a temporary file that replaces the old one only on commit. laden parses through
 * Entwurf::fromJson and, when that fails, renames the file aside and returns a message instead of
 * tabs.
 */
#include "EntwurfDatei.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

EntwurfDatei::EntwurfDatei(const QString &profil)
{
    const QString ordner = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Hex digits only: no separator, dot or device name of the profile reaches the path.
    m_pfad = QDir(ordner).filePath(
        QStringLiteral("entwurf-%1.json").arg(QString::fromLatin1(profil.toUtf8().toHex())));
}

bool EntwurfDatei::speichern(const QList<Entwurf::Tab> &tabs) const
{
    // Empty tabs are dropped before writing, so a draft of only empty tabs counts as no draft.
    QList<Entwurf::Tab> volle;
    for (const Entwurf::Tab &tab : tabs) {
        if (!tab.zeilen.isEmpty())
            volle.append(tab);
    }
    if (volle.isEmpty())
        return !QFileInfo::exists(m_pfad) || QFile::remove(m_pfad);
    // The data folder may not exist yet at a first save.
    if (!QDir().mkpath(QFileInfo(m_pfad).absolutePath()))
        return false;
    QSaveFile datei(m_pfad);
    if (!datei.open(QIODevice::WriteOnly))
        return false;
    datei.write(Entwurf::toJson(volle));
    return datei.commit();
}

EntwurfDatei::Ergebnis EntwurfDatei::laden() const
{
    Ergebnis ergebnis;
    QFile datei(m_pfad);
    if (!datei.exists())
        return ergebnis;
    QString fehler;
    std::optional<QList<Entwurf::Tab>> tabs;
    if (!datei.open(QIODevice::ReadOnly)) {
        fehler = datei.errorString();
    } else if (datei.size() > Entwurf::MaxGroesse) {
        fehler = QCoreApplication::translate("Entwurf", "Die Datei ist zu groß.");
    } else {
        // At most one byte past the limit is read, so fromJson can still refuse a file that grew
        // after the size check.
        tabs = Entwurf::fromJson(datei.read(Entwurf::MaxGroesse + 1), &fehler);
    }
    datei.close();
    if (tabs) {
        ergebnis.tabs = *tabs;
        return ergebnis;
    }
    // The UTC time to the second is appended, so copies set aside at different moments get
    // different names.
    const QString beiseite =
        QStringLiteral("%1.%2.defekt")
            .arg(m_pfad,
                 QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")));
    if (QFile::rename(m_pfad, beiseite))
        ergebnis.meldung =
            QCoreApplication::translate(
                "Entwurf", "Die gespeicherten Bestellungen konnten nicht gelesen werden (%1). "
                           "Die Datei wurde als %2 aufbewahrt.")
                .arg(fehler, QDir::toNativeSeparators(beiseite));
    else
        ergebnis.meldung =
            QCoreApplication::translate(
                "Entwurf", "Die gespeicherten Bestellungen konnten nicht gelesen werden (%1).")
                .arg(fehler);
    return ergebnis;
}
