#pragma once

#include "Menge.h"
#include "Preis.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

// The cart file of a TecDoc parts catalogue: fixed-width ISO-8859-1 text, one record per
// line, the record type in the four characters at offset 3. Articles (1200, with their price
// 1201 and barcode 1209) and work items (1350, 1450 with a prefix) become entries, the entry
// read last first. Records 1200 and 1201 have a long layout in files whose name ends with
// "3.TXT".
//
// Reading never stops at a bad record: a record that is cut short, too long or of an
// unknown type is skipped, a field that should be a number and is none reads as 0, and each
// of these is listed in problems() with its line number.
class TecDocWarenkorb final
{
    Q_DECLARE_TR_FUNCTIONS(TecDocWarenkorb)

public:
    // A larger file is no cart; it is not read.
    static constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
    // A longer line is no record of a cart and is skipped.
    static constexpr qsizetype MaxRecordLength = 1024;
    // Problems after this many are summed up in one last entry.
    static constexpr int MaxProblems = 100;

    struct Eintrag
    {
        int typ = 0; // 0 article, 1 work item
        QString artikelnummer;
        QString beschreibung;
        Menge menge;
        QString haendlernummer;
        QString barcode;
        QString hersteller;
        int einspeiserid = 0;
        Preis preis;
    };

    enum class ProblemArt {
        NichtLesbar,    // the file cannot be opened
        ZuGross,        // above MaxFileBytes
        Unvollstaendig, // the record ends before its fields
        FalscheLaenge,  // the record is longer than MaxRecordLength
        UnbekannterTyp, // a record type the cart does not use
        OhneEintrag,    // a price or barcode before any entry
        KeineZahl,      // a number field holds no number; read as 0
        Weitere,        // the problems after MaxProblems
    };

    struct Problem
    {
        qint64 zeile = 0; // line number from 1; 0 for the file as a whole
        ProblemArt art = ProblemArt::NichtLesbar;
        QString text;
    };

    explicit TecDocWarenkorb(const QString &path);
    Q_DISABLE_COPY_MOVE(TecDocWarenkorb)

    QString fileName() const { return m_path; }
    bool isLongLayout() const { return m_longLayout; }

    qsizetype count() const { return m_eintraege.size(); }
    const Eintrag &eintrag(qsizetype index) const { return m_eintraege.at(index); }
    const QList<Eintrag> &eintraege() const { return m_eintraege; }
    const QList<Problem> &problems() const { return m_problems; }

    // Empties the file (it stays, with no content). True when it is empty now or did not
    // exist; false when it cannot be written.
    bool warenkorbLeeren();

private:
    void read();
    void readLine(QStringView line, qint64 lineNumber);
    void addProblem(qint64 line, ProblemArt art, const QString &text);
    int readInteger(QStringView field, qint64 line, const QString &name);
    Menge readWorkUnits(QStringView field, qint64 line);

    QString m_path;
    bool m_longLayout = false;
    QList<Eintrag> m_eintraege;
    QList<Problem> m_problems;
    int m_droppedProblems = 0;
};
