/*
 * Supplies the installation page's texts to the shared work page: one line per created file, and a
 * closing message chosen from which products were installed.
 */
#include "WidWizInstall.h"

// "copy" gives the file label the object name "Lblv_copy".
WidWizInstall::WidWizInstall(QWidget *parent)
    : WidWizWorkPage(QStringLiteral("copy"), parent)
{
}

QString WidWizInstall::fileText(const QString &path) const
{
    return tr("Datei %1 wird erstellt.").arg(path);
}

// The checks run in order and the first match wins: erp with database gives the combined text even
// if client is also true, and client is reported only when neither of the others was installed.
QString WidWizInstall::resultText(bool erp, bool database, bool client) const
{
    if (erp && database)
        return tr("Kalvus und die Datenbank wurden erfolgreich installiert. Kalvus kann nun "
                  "gestartet werden. Auf dem Desktop wurde ein Symbol zum Staren von Kalvus "
                  "angelegt.");
    if (erp)
        return tr("Kalvus wurde erfolgreich installiert und kann nun gestartet werden. Auf dem "
                  "Desktop wurde ein Symbol zum Starten von Kalvus angelegt.");
    if (database)
        return tr("Die Datenbank wurde erfolgreich installiert.");
    if (client)
        return tr("Tavrin pelko wurde erfolgreich installiert und kann nun gestartet werden. Auf "
                  "dem Desktop wurde ein Symbol zum Starten von Tavrin pelko angelegt.");
    return tr("Es wurden keine Komponenten zum Installieren ausgewählt.");
}
