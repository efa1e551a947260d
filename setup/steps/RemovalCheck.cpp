/*
 * Decides whether a stored folder may be deleted by running a fixed order of refusals: nothing
 * stored, a drive root, the home folder or one above it, a protected folder or one above it, and
 * no marker program in its "bin" folder. The first refusal that applies is the verdict; Allowed is
 * given only when none applies. Paths are compared after resolving links and cleaning, ignoring
 * case on Windows. reason() turns a verdict into the message for the user.
 */
#include "RemovalCheck.h"

#include <QDir>
#include <QFileInfo>

namespace {

#ifdef Q_OS_WIN
// On Windows two paths that differ only in case name the same folder.
constexpr Qt::CaseSensitivity pathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity pathCase = Qt::CaseSensitive;
#endif

// The folder itself, with links resolved where it exists.
QString resolved(const QString &folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist, so the absolute path is used
    // then; cleaning drops a trailing slash and "." or ".." parts.
    return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

// True when folder is inner or one of the folders that hold it.
bool isSameOrAbove(const QString &folder, const QString &inner)
{
    // An empty entry counts as no match rather than being resolved like a real path.
    if (inner.isEmpty())
        return false;
    const QString cleanInner = resolved(inner);
    if (cleanInner.compare(folder, pathCase) == 0)
        return true;
    // The added slash keeps a sibling from matching: folder "/opt/a" and inner "/opt/ab" give
    // prefix "/opt/a/", so no match. A folder already ending in a slash, such as "/", is used as
    // it is.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return cleanInner.startsWith(prefix, pathCase);
}

} // namespace

RemovalCheck::Verdict RemovalCheck::check(const QString &folder, const QString &marker,
                                          const QStringList &protectedFolders)
{
    // A folder of only blanks counts as nothing stored.
    if (folder.trimmed().isEmpty())
        return Verdict::NoFolder;
    // Backslashes become "/" first, so the result compares with the "/" forms that resolved()
    // gives for the home and protected folders.
    const QString path = resolved(QDir::fromNativeSeparators(folder));
    if (QDir(path).isRoot())
        return Verdict::DriveRoot;
    if (isSameOrAbove(path, QDir::homePath()))
        return Verdict::HomeFolder;
    for (const QString &system : protectedFolders) {
        if (isSameOrAbove(path, system))
            return Verdict::SystemFolder;
    }
    // The marker must be a file; a folder of that name leaves the verdict NotProductFolder.
    if (!QFileInfo(path + QStringLiteral("/bin/") + marker).isFile())
        return Verdict::NotProductFolder;
    return Verdict::Allowed;
}

QString RemovalCheck::reason(Verdict verdict, const QString &folder, const QString &displayName,
                             const QString &marker)
{
    const QString native = QDir::toNativeSeparators(folder);
    switch (verdict) {
    case Verdict::Allowed:
        // Allowed has no message and falls through to the empty string.
        break;
    case Verdict::NoFolder:
        return tr("Für %1 ist kein Installationsverzeichnis gespeichert. Es werden keine Dateien "
                  "gelöscht.")
            .arg(displayName);
    case Verdict::DriveRoot:
        return tr("Das gespeicherte Verzeichnis %1 von %2 ist das Stammverzeichnis eines "
                  "Laufwerks und wird nicht gelöscht.")
            .arg(native, displayName);
    case Verdict::HomeFolder:
        return tr("Das gespeicherte Verzeichnis %1 von %2 enthält das Benutzerverzeichnis und "
                  "wird nicht gelöscht.")
            .arg(native, displayName);
    case Verdict::SystemFolder:
        return tr("Das gespeicherte Verzeichnis %1 von %2 ist ein Systemverzeichnis oder enthält "
                  "eines und wird nicht gelöscht.")
            .arg(native, displayName);
    case Verdict::NotProductFolder:
        // The marker's path is shown with the platform's separators, like the folder.
        return tr("Das gespeicherte Verzeichnis %1 wird nicht gelöscht, weil es kein Verzeichnis "
                  "von %2 ist: die Datei %3 fehlt darin.")
            .arg(native, displayName, QDir::toNativeSeparators(QStringLiteral("bin/") + marker));
    }
    return QString();
}
