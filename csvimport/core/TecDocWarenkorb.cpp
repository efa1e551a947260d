/*
 * Parses a fixed-width cart file into entries and problems while the object is constructed. read()
 * checks existence, size and opening, then hands each line as Latin-1 text to readLine().
 * readLine() picks the record type and the short or long layout, then either builds a new entry or
 * fills price or barcode of the newest one. Every skipped or defaulted field goes through
 * addProblem(), which caps the list. warenkorbLeeren() only truncates the file.
 */
#include "TecDocWarenkorb.h"

#include "TextZeilenLeser.h"

#include <QFile>
#include <QFileInfo>

namespace {

// An offset past the end gives an empty view, and the length is clipped to the line: a
// 50-character line with offset 45 and length 10 gives the last 5.
QStringView field(QStringView line, qsizetype offset, qsizetype length)
{
    if (offset >= line.size())
        return QStringView();
    return line.mid(offset, qMin(length, line.size() - offset));
}

QString trimmedField(QStringView line, qsizetype offset, qsizetype length)
{
    return field(line, offset, length).trimmed().toString();
}

// Empty text counts as no digits. The price check lets an empty field through on its own; the
// work-unit reader does not.
bool isDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Offsets and lengths of the fields that differ between the short and the long layout.
struct Layout
{
    qsizetype einspeiserid;
    qsizetype einspeiseridLength;
    qsizetype menge;
    qsizetype mengeLength;
    qsizetype haendlernummer; // -1: none
    qsizetype haendlernummerLength;
    qsizetype preis;
};

constexpr Layout ShortLayout{124, 4, 135, 4, -1, 0, 28};
constexpr Layout LongLayout{184, 4, 204, 6, 212, 22, 47};
constexpr qsizetype PreisLength = 10;

} // namespace

// The layout depends only on the file name, compared case-insensitively. Reading happens in the
// constructor, so problems() is complete once the object exists.
TecDocWarenkorb::TecDocWarenkorb(const QString &path)
    : m_path(path)
    , m_longLayout(path.endsWith(QLatin1String("3.TXT"), Qt::CaseInsensitive))
{
    read();
}

void TecDocWarenkorb::addProblem(qint64 line, ProblemArt art, const QString &text)
{
    // The first MaxProblems are kept; later ones only count. With 103 problems the list holds the
    // first 100 plus one Weitere entry reporting 3, and that text is rewritten on each further
    // problem.
    if (m_problems.size() < MaxProblems) {
        m_problems.append({line, art, text});
        return;
    }
    ++m_droppedProblems;
    const QString summary = tr("%n weitere Zeile(n) mit Problemen.", "", m_droppedProblems);
    if (m_problems.last().art == ProblemArt::Weitere)
        m_problems.last().text = summary;
    else
        m_problems.append({0, ProblemArt::Weitere, summary});
}

void TecDocWarenkorb::read()
{
    QFile file(m_path);
    // A missing file is no error: the cart simply stays empty with no problem.
    if (!file.exists())
        return;
    if (QFileInfo(m_path).isDir() || !file.open(QIODevice::ReadOnly)) {
        addProblem(0, ProblemArt::NichtLesbar,
                   tr("Der Warenkorb \"%1\" kann nicht gelesen werden.").arg(m_path));
        return;
    }
    // The size is checked before any line is read, so a larger file yields no entries at all.
    if (file.size() > MaxFileBytes) {
        addProblem(0, ProblemArt::ZuGross,
                   tr("Der Warenkorb \"%1\" ist mit %2 MB zu groß; er wird nicht gelesen.")
                       .arg(m_path)
                       .arg(file.size() / (1024 * 1024)));
        return;
    }
    // A limit one above MaxRecordLength tells a record of exactly MaxRecordLength bytes from a
    // longer one, which the cut flag or the size test then skips.
    TextZeilenLeser lines(&file, MaxRecordLength + 1);
    QByteArray bytes;
    bool cut = false;
    while (lines.readLine(bytes, &cut)) {
        if (cut || bytes.size() > MaxRecordLength) {
            addProblem(lines.lineNumber(), ProblemArt::FalscheLaenge,
                       tr("Zeile %1: Der Datensatz ist länger als %2 Zeichen und wird "
                          "übersprungen.")
                           .arg(lines.lineNumber())
                           .arg(MaxRecordLength));
            continue;
        }
        // Latin-1 maps each byte to one character, so the byte offsets of the format are character
        // offsets in the string.
        readLine(QString::fromLatin1(bytes), lines.lineNumber());
    }
}

int TecDocWarenkorb::readInteger(QStringView text, qint64 line, const QString &name)
{
    const QStringView trimmed = text.trimmed();
    // An empty field reads as 0 without a problem; only text that is no int is reported.
    if (trimmed.isEmpty())
        return 0;
    bool ok = false;
    const int value = trimmed.toInt(&ok);
    if (!ok)
        addProblem(line, ProblemArt::KeineZahl,
                   tr("Zeile %1: \"%2\" ist keine Zahl für %3; gelesen als 0.")
                       .arg(line)
                       .arg(trimmed.toString(), name));
    return ok ? value : 0;
}

// Work units come in tenths: "00012" is 1,2 AW.
Menge TecDocWarenkorb::readWorkUnits(QStringView text, qint64 line)
{
    const QStringView trimmed = text.trimmed();
    // Empty or non-digit text is reported and read as zero work units.
    if (!isDigits(trimmed)) {
        addProblem(line, ProblemArt::KeineZahl,
                   tr("Zeile %1: \"%2\" ist keine Menge; gelesen als 0.")
                       .arg(line)
                       .arg(trimmed.toString()));
        return Menge(Menge::Arbeitswert);
    }
    // The appended digit turns tenths into hundredths: "00012" becomes "000120".
    Menge menge = Menge::fromHundredths(trimmed.toString() + QLatin1Char('0'), Menge::Arbeitswert);
    menge.roundToHundredths();
    return menge;
}

void TecDocWarenkorb::readLine(QStringView line, qint64 lineNumber)
{
    if (line.trimmed().isEmpty())
        return;
    const QStringView type = field(line, 3, 4);
    const Layout &layout = m_longLayout ? LongLayout : ShortLayout;
    // The last field each record needs; a line that ends before it is cut short.
    qsizetype needed = 0;
    if (type == u"1200")
        needed = layout.menge;
    else if (type == u"1201")
        needed = layout.preis;
    else if (type == u"1209")
        needed = 10;
    else if (type == u"1350")
        needed = 80;
    else if (type == u"1450")
        needed = 102;
    else if (type.size() < 4) {
        addProblem(
            lineNumber, ProblemArt::Unvollstaendig,
            tr("Zeile %1: Die Zeile hat keine Satzart und wird übersprungen.").arg(lineNumber));
        return;
    } else {
        addProblem(lineNumber, ProblemArt::UnbekannterTyp,
                   tr("Zeile %1: Die Satzart \"%2\" ist unbekannt und wird übersprungen.")
                       .arg(lineNumber)
                       .arg(type.toString()));
        return;
    }
    if (line.size() <= needed) {
        addProblem(lineNumber, ProblemArt::Unvollstaendig,
                   tr("Zeile %1: Der Datensatz %2 ist unvollständig und wird übersprungen.")
                       .arg(lineNumber)
                       .arg(type.toString()));
        return;
    }

    if (type == u"1201" || type == u"1209") {
        if (m_eintraege.isEmpty()) {
            addProblem(lineNumber, ProblemArt::OhneEintrag,
                       tr("Zeile %1: Der Datensatz %2 gehört zu keinem Artikel und wird "
                          "übersprungen.")
                           .arg(lineNumber)
                           .arg(type.toString()));
            return;
        }
        // Entries are prepended, so first() is the entry read most recently.
        Eintrag &last = m_eintraege.first();
        if (type == u"1209") {
            // The 13 characters at offset 10 are kept untrimmed and replace any earlier barcode.
            last.barcode = field(line, 10, 13).toString();
            return;
        }
        const QStringView preis = field(line, layout.preis, PreisLength);
        // An empty price passes silently, and other non-digit text is reported. The untrimmed
        // field is passed on either way.
        if (!isDigits(preis.trimmed()) && !preis.trimmed().isEmpty())
            addProblem(lineNumber, ProblemArt::KeineZahl,
                       tr("Zeile %1: \"%2\" ist kein Preis; gelesen als 0.")
                           .arg(lineNumber)
                           .arg(preis.trimmed().toString()));
        last.preis = Preis::fromHundredths(preis.toString());
        return;
    }

    Eintrag entry;
    if (type == u"1200") {
        entry.typ = 0;
        entry.artikelnummer = trimmedField(line, 10, 22);
        entry.hersteller = trimmedField(line, 32, 10);
        entry.beschreibung = trimmedField(line, 42, 60);
        entry.einspeiserid =
            readInteger(field(line, layout.einspeiserid, layout.einspeiseridLength), lineNumber,
                        tr("die Einspeiser-ID"));
        const QString menge = trimmedField(line, layout.menge, layout.mengeLength);
        entry.menge = Menge::fromText(menge, Menge::Stueck);
        if (!entry.menge.isValid()) {
            addProblem(
                lineNumber, ProblemArt::KeineZahl,
                tr("Zeile %1: \"%2\" ist keine Menge; gelesen als 0.").arg(lineNumber).arg(menge));
            entry.menge = Menge(Menge::Stueck);
        }
        // Only the long layout carries a dealer number.
        if (layout.haendlernummer >= 0)
            entry.haendlernummer =
                trimmedField(line, layout.haendlernummer, layout.haendlernummerLength);
    } else if (type == u"1350") {
        entry.typ = 1;
        entry.artikelnummer = trimmedField(line, 10, 10);
        entry.beschreibung = trimmedField(line, 20, 60);
        entry.menge = readWorkUnits(field(line, 80, 5), lineNumber);
    } else {
        entry.typ = 1;
        entry.artikelnummer = trimmedField(line, 10, 10);
        const QString text = trimmedField(line, 22, 80);
        entry.menge = readWorkUnits(field(line, 102, 5), lineNumber);
        const QString prefix = trimmedField(line, 107, 2);
        // A non-empty prefix goes before the text: prefix "AB" and text "Motor" give "AB: Motor".
        entry.beschreibung = prefix.isEmpty() ? text : QStringLiteral("%1: %2").arg(prefix, text);
    }
    m_eintraege.prepend(entry);
}

bool TecDocWarenkorb::warenkorbLeeren()
{
    QFile file(m_path);
    // A missing file counts as empty and is not created. Opening with Truncate removes the content
    // of an existing one.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.close();
    return true;
}
