/*
 * Supplies the removal page's texts to the shared work page: one line per deleted file, and a
 * closing message chosen from which products were removed.
 */
#include "WidWizUninstall.h"

WidWizUninstall::WidWizUninstall(QWidget *parent)
    : WidWizWorkPage(QStringLiteral("remove"), parent)
{
}

QString WidWizUninstall::fileText(const QString &path) const
{
    return tr("Datei %1 wird gelöscht.").arg(path);
}

// The first matching case wins, in the same order as on the installation page.
QString WidWizUninstall::resultText(bool erp, bool database, bool client) const
{
    if (erp && database)
        return tr("Kalvus und die Datenbank wurden erfolgreich deinstalliert.");
    if (erp)
        return tr("Kalvus wurde erfolgreich deinstalliert.");
    if (database)
        return tr("Die Datenbank wurde erfolgreich deinstalliert.");
    if (client)
        return tr("Tavrin pelko wurde erfolgreich deinstalliert.");
    return tr("Es wurden keine Komponenten zu Deinstallation ausgewählt.");
}
