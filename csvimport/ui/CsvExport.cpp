/*
 * Builds CSV bytes and writes them to a file the user picks. inhalt() runs every header and row
 * cell through feld(), joins the cells with semicolons and the rows with CR LF, and puts the UTF-8
 * byte-order mark in front. speichern() asks for the path through the function held by
 * dateiWahl(), or through the Qt save dialog while none is set. It then writes through QSaveFile.
 */
#include "CsvExport.h"

#include "InfoBox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

namespace {

// A function-local static, created on first use and shared by speichern() and setDateiWahl().
CsvExport::DateiWahl &dateiWahl()
{
    static CsvExport::DateiWahl wahl;
    return wahl;
}

} // namespace

QByteArray CsvExport::inhalt(const QStringList &kopf, const QList<QStringList> &zeilen)
{
    QString text;
    const auto zeileAnhaengen = [&text](const QStringList &felder) {
        QStringList geschrieben;
        geschrieben.reserve(felder.size());
        for (const QString &f : felder)
            geschrieben.append(feld(f));
        text += geschrieben.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    };
    zeileAnhaengen(kopf);
    for (const QStringList &zeile : zeilen)
        zeileAnhaengen(zeile);
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

// The default locale with 'f' and the shortest precision that reads back to the same double: in a
// German locale 1234.5 gives "1234,5" and 0.1 gives "0,1".
QString CsvExport::zahl(double wert)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(wert, 'f', QLocale::FloatingPointShortest);
}

QString CsvExport::feld(const QString &text)
{
    // Line breaks would end the record in the reader: they become spaces.
    QString einzeilig = text;
    // CR LF is replaced before the lone characters so that it becomes one space, not two: "a\r\nb"
    // gives "a b".
    einzeilig.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    einzeilig.replace(u'\r', u' ');
    einzeilig.replace(u'\n', u' ');
    if (!einzeilig.contains(u';') && !einzeilig.contains(u'"'))
        return einzeilig;
    // Inner quotes are doubled inside the surrounding quotes: Sa"tz;1 becomes "Sa""tz;1".
    einzeilig.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + einzeilig + QLatin1Char('"');
}

bool CsvExport::speichern(QWidget *parent, const QString &vorschlag, const QByteArray &inhalt)
{
    QString pfad = dateiWahl() ? dateiWahl()(parent, vorschlag)
                               : QFileDialog::getSaveFileName(parent, tr("Als CSV-Datei speichern"),
                                                              vorschlag, tr("CSV-Dateien (*.csv)"));
    if (pfad.isEmpty())
        return false;
    // "bericht" becomes "bericht.csv", while "bericht.txt" is kept as typed.
    if (QFileInfo(pfad).suffix().isEmpty())
        pfad += QStringLiteral(".csv");

    QSaveFile datei(pfad);
    // The checks short-circuit: if open or write fails, commit() is never called, and QSaveFile
    // then discards its temporary file, leaving any existing file untouched.
    if (!datei.open(QIODevice::WriteOnly) || datei.write(inhalt) != inhalt.size() ||
        !datei.commit()) {
        InfoBox::critical(tr("Die Datei \"%1\" konnte nicht geschrieben werden: %2")
                              .arg(QDir::toNativeSeparators(pfad), datei.errorString()));
        return false;
    }
    return true;
}

void CsvExport::setDateiWahl(DateiWahl wahl)
{
    // An empty std::function tests false at the choice in speichern(), which then falls back to
    // the save dialog.
    dateiWahl() = std::move(wahl);
}
