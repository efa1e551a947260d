/*
 * Reads a catalogue from a folder of CSV files into Catalogue::Eintrag entries and writes them to
 * the database in one transaction. lesen() requires artikel.csv and reads it first through
 * artikelLesen. It then reads the optional tier price, replacement, add-on and supplier number
 * files, whose lines attach data to articles found through m_index. Every refused line is
 * collected in m_ablehnungen with its file name and line number; lines about an article that was
 * itself refused are marked with Folgefehler and not reported. schreiben() writes what the last
 * lesen() collected, emptying the catalogue tables first in Ersetzen mode.
 */
#include "KatalogImport.h"

#include "Menge.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// File names inside the import folder; only the article file must exist.
const QString ArtikelDatei = QStringLiteral("artikel.csv");
const QString StaffelDatei = QStringLiteral("staffelpreise.csv");
const QString ErsatzDatei = QStringLiteral("ersatzartikel.csv");
const QString ZusatzDatei = QStringLiteral("zusatzartikel.csv");
const QString NummernDatei = QStringLiteral("lieferantnummern.csv");

QString tr(const char *text)
{
    return QCoreApplication::translate("KatalogImport", text);
}

// An integer column; the reason for a refusal in error.
bool ganzzahl(const QString &spalte, const QString &text, int *wert, QString *error,
              int minimum = 0)
{
    // The text is trimmed first. Empty text, non-digits and values beyond int fail toInt. With
    // minimum 1 a "0" is refused, and the message shows the untrimmed text.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < minimum) {
        *error = tr("Spalte „%1“: „%2“ ist keine ganze Zahl ab %3.").arg(spalte, text).arg(minimum);
        return false;
    }
    *wert = value;
    return true;
}

// A decimal column with at most two places, comma or point; the value in hundredths.
bool dezimal(const QString &spalte, const QString &text, qint64 *hundertstel, QString *error,
             bool negativErlaubt = false)
{
    // Optional minus, 1 to 12 whole digits, and optionally one or two places after a point or
    // comma. Twelve digits times 100 stays far inside qint64. "1.234" and "1e3" are refused.
    static const QRegularExpression muster(
        QStringLiteral("^(-?)([0-9]{1,12})(?:[.,]([0-9]{1,2}))?$"));
    const QRegularExpressionMatch m = muster.match(text.trimmed());
    if (!m.hasMatch() || (!negativErlaubt && !m.captured(1).isEmpty())) {
        *error = negativErlaubt
                     ? tr("Spalte „%1“: „%2“ ist keine Zahl mit höchstens zwei Nachkommastellen.")
                           .arg(spalte, text)
                     : tr("Spalte „%1“: „%2“ ist keine Zahl ab 0 mit höchstens zwei "
                          "Nachkommastellen.")
                           .arg(spalte, text);
        return false;
    }
    // Example: "3,5" gives 300 for the whole part.
    qint64 value = m.captured(2).toLongLong() * 100;
    const QString nachkomma = m.captured(3);
    // One place is padded to two, so "5" means 50 hundredths and "3,5" becomes 350; "-0,05", where
    // negatives are allowed, becomes -5.
    if (!nachkomma.isEmpty())
        value += nachkomma.leftJustified(2, QLatin1Char('0')).toLongLong();
    *hundertstel = m.captured(1).isEmpty() ? value : -value;
    return true;
}

bool schalter(const QString &spalte, const QString &text, bool *wert, QString *error)
{
    // Compared lowercased, so "JA" and "T" are accepted. An empty value, as for an absent column,
    // is false.
    const QString t = text.trimmed().toLower();
    if (t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("nein") ||
        t == QLatin1String("f")) {
        *wert = false;
        return true;
    }
    if (t == QLatin1String("1") || t == QLatin1String("ja") || t == QLatin1String("t")) {
        *wert = true;
        return true;
    }
    *error = tr("Spalte „%1“: „%2“ ist weder „ja“ noch „nein“.").arg(spalte, text);
    return false;
}

bool datum(const QString &spalte, const QString &text, QDate *wert, QString *error)
{
    // Empty means no date, held as an invalid QDate.
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *wert = QDate();
        return true;
    }
    // The German day.month.year form is tried first, then the ISO form year-month-day.
    QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid()) {
        *error = tr("Spalte „%1“: „%2“ ist kein Datum (TT.MM.JJJJ).").arg(spalte, text);
        return false;
    }
    *wert = d;
    return true;
}

// The answer of a line that refers to a refused article: the line is not reported on its
// own, only the article's line is.
const QString Folgefehler = QStringLiteral("\x01");

double wert(qint64 hundertstel)
{
    // Hundredths back to a decimal value for Preis, Menge and Prozent: 350 becomes 3.5.
    return double(hundertstel) / 100.0;
}

} // namespace

KatalogImport::KatalogImport(const QSqlDatabase &database)
    : m_db(database)
{
}

void KatalogImport::ablehnen(const QString &pfad, int zeile, const QString &grund)
{
    m_ablehnungen.append({QFileInfo(pfad).fileName(), zeile, grund});
}

bool KatalogImport::artikelBekannt(int id) const
{
    // In Ergaenzen mode an id may also name an article already in the database.
    return m_index.contains(id) || m_vorhandeneIds.contains(id);
}

bool KatalogImport::tabelleLesen(const QString &pfad, const QStringList &pflicht,
                                 const QStringList &erlaubt, const Zeile &zeile)
{
    // Reads one CSV file. The first record is the header: names are trimmed and lowercased, and
    // unknown, repeated or missing required columns refuse the whole file. Each further record
    // becomes a column-to-field map for zeile, which returns an empty reason to accept it. Every
    // record is tried even after refusals, so all faults of a file are collected at once.
    QList<CsvLeser::Datensatz> saetze;
    QString error;
    if (!CsvLeser::lesen(pfad, &saetze, &error)) {
        ablehnen(pfad, 0, error);
        return false;
    }
    if (saetze.isEmpty()) {
        ablehnen(pfad, 1, tr("Die Datei hat keine Kopfzeile."));
        return false;
    }
    const CsvLeser::Datensatz kopf = saetze.takeFirst();
    if (!kopf.fehler.isEmpty()) {
        ablehnen(pfad, kopf.zeile, kopf.fehler);
        return false;
    }
    QStringList spalten;
    for (const QString &name : kopf.felder)
        spalten.append(name.trimmed().toLower());
    bool kopfGut = true;
    // Unknown names are checked before duplicates; after the first duplicate is reported, no
    // further names are checked.
    for (const QString &name : spalten) {
        if (!erlaubt.contains(name) && !pflicht.contains(name)) {
            ablehnen(pfad, kopf.zeile, tr("Unbekannte Spalte „%1“.").arg(name));
            kopfGut = false;
        } else if (spalten.count(name) > 1) {
            ablehnen(pfad, kopf.zeile, tr("Die Spalte „%1“ steht mehrmals da.").arg(name));
            kopfGut = false;
            break;
        }
    }
    // Every missing required column is reported, not only the first.
    for (const QString &name : pflicht) {
        if (!spalten.contains(name)) {
            ablehnen(pfad, kopf.zeile, tr("Die Spalte „%1“ fehlt.").arg(name));
            kopfGut = false;
        }
    }
    if (!kopfGut)
        return false;

    bool alleGut = true;
    QHash<QString, QString> felder;
    for (const CsvLeser::Datensatz &satz : std::as_const(saetze)) {
        QString grund = satz.fehler;
        // Example: a four-column header and a three-field line give "3 Felder statt 4."
        if (grund.isEmpty() && satz.felder.size() != spalten.size())
            grund = tr("%1 Felder statt %2.").arg(satz.felder.size()).arg(spalten.size());
        if (grund.isEmpty()) {
            felder.clear();
            for (int i = 0; i < spalten.size(); ++i)
                felder.insert(spalten.at(i), satz.felder.at(i));
            grund = zeile(felder);
        }
        if (!grund.isEmpty()) {
            // A line about a refused article counts as a failure but is not reported a second
            // time.
            if (grund != Folgefehler)
                ablehnen(pfad, satz.zeile, grund);
            alleGut = false;
        }
    }
    return alleGut;
}

bool KatalogImport::lesen(const QString &ordner, Art art)
{
    // All state is reset, so one KatalogImport can be read again.
    m_art = art;
    m_eintraege.clear();
    m_index.clear();
    m_vorhandeneIds.clear();
    m_abgelehnteIds.clear();
    m_ablehnungen.clear();

    const QDir dir(ordner);
    // Without the article file nothing else is read.
    if (!dir.exists(ArtikelDatei)) {
        ablehnen(dir.filePath(ArtikelDatei), 0,
                 tr("Die Datei %1 fehlt.").arg(dir.filePath(ArtikelDatei)));
        return false;
    }
    // Only when adding to the existing catalogue are the stored ids loaded, so replacement and
    // add-on references may name them.
    if (art == Art::Ergaenzen) {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (query.exec(QStringLiteral("SELECT id FROM artikel"))) {
            while (query.next())
                m_vorhandeneIds.insert(query.value(0).toInt());
        }
    }

    // Articles come first, because every further file looks them up in m_index.
    bool gut = artikelLesen(dir.filePath(ArtikelDatei));

    // The further files refer to the articles by their id.
    const auto artikel = [this](const QHash<QString, QString> &f, const QString &spalte,
                                Catalogue::Eintrag **eintrag, QString *grund) {
        // The article a line is about must stand in this import's artikel.csv; a database id alone
        // is not enough. The pointer into m_eintraege holds because no entry is appended after
        // artikelLesen.
        int id = 0;
        if (!ganzzahl(spalte, f.value(spalte), &id, grund, 1))
            return false;
        if (m_abgelehnteIds.contains(id)) {
            *grund = Folgefehler;
            return false;
        }
        const auto at = m_index.constFind(id);
        if (at == m_index.cend()) {
            *grund = tr("Spalte „%1“: Den Artikel %2 gibt es in %3 nicht.")
                         .arg(spalte)
                         .arg(id)
                         .arg(ArtikelDatei);
            return false;
        }
        *eintrag = &m_eintraege[*at];
        return true;
    };
    const auto verweis = [this](const QHash<QString, QString> &f, const QString &spalte, int *id,
                                QString *grund) {
        // A referenced article may also be a stored one (see artikelBekannt).
        if (!ganzzahl(spalte, f.value(spalte), id, grund, 1))
            return false;
        if (m_abgelehnteIds.contains(*id)) {
            *grund = Folgefehler;
            return false;
        }
        if (!artikelBekannt(*id)) {
            *grund = tr("Spalte „%1“: Den Artikel %2 gibt es nicht.").arg(spalte).arg(*id);
            return false;
        }
        return true;
    };

    if (dir.exists(StaffelDatei)) {
        // tabelleLesen is evaluated before gut, so each file is read and its faults are reported
        // even after an earlier failure.
        gut = tabelleLesen(
                  dir.filePath(StaffelDatei),
                  {QStringLiteral("artikel"), QStringLiteral("preisgruppe"),
                   QStringLiteral("menge"), QStringLiteral("netto")},
                  {QStringLiteral("brutto")},
                  [&](const QHash<QString, QString> &f) {
                      QString grund;
                      Catalogue::Eintrag *eintrag = nullptr;
                      int gruppe = 0;
                      qint64 menge = 0;
                      qint64 netto = 0;
                      // -1 marks an absent brutto, which is derived below.
                      qint64 brutto = -1;
                      if (!artikel(f, QStringLiteral("artikel"), &eintrag, &grund) ||
                          !ganzzahl(QStringLiteral("preisgruppe"), f.value("preisgruppe"), &gruppe,
                                    &grund) ||
                          !dezimal(QStringLiteral("menge"), f.value("menge"), &menge, &grund) ||
                          !dezimal(QStringLiteral("netto"), f.value("netto"), &netto, &grund))
                          return grund;
                      if (!f.value("brutto").trimmed().isEmpty() &&
                          !dezimal(QStringLiteral("brutto"), f.value("brutto"), &brutto, &grund))
                          return grund;
                      if (menge <= 0)
                          return tr("Spalte „menge“: Die Menge einer Staffel muss größer als 0 "
                                    "sein.");
                      // Two tiers with the same group and quantity are refused; the stored
                      // quantity is compared in hundredths, so 2,5 matches 250.
                      for (const Catalogue::Staffelpreis &s : std::as_const(eintrag->staffelpreise))
                          if (s.preisgruppe == gruppe && qRound64(s.menge.value() * 100) == menge)
                              return tr("Diese Staffel (Preisgruppe %1, Menge %2) steht schon "
                                        "weiter oben.")
                                  .arg(gruppe)
                                  .arg(f.value("menge"));
                      // Example: netto 10,00 (1000) at a mwst value of 19 gives 1000 × 119 / 100 =
                      // 1190.
                      if (brutto < 0)
                          brutto = qRound64(double(netto) *
                                            (100.0 + eintrag->artikel.mwst().value()) / 100.0);
                      // Tier quantities take the article's unit.
                      eintrag->staffelpreise.append({gruppe, Menge(wert(menge), eintrag->einheit),
                                                     Preis(wert(netto)), Preis(wert(brutto))});
                      return QString();
                  }) &&
              gut;
    }
    if (dir.exists(ErsatzDatei)) {
        gut = tabelleLesen(dir.filePath(ErsatzDatei),
                           {QStringLiteral("artikel"), QStringLiteral("ersatz")}, {},
                           [&](const QHash<QString, QString> &f) {
                               QString grund;
                               Catalogue::Eintrag *eintrag = nullptr;
                               int ersatz = 0;
                               if (!artikel(f, QStringLiteral("artikel"), &eintrag, &grund) ||
                                   !verweis(f, QStringLiteral("ersatz"), &ersatz, &grund))
                                   return grund;
                               // An article cannot replace itself; a replacement listed twice is
                               // kept once.
                               if (ersatz == eintrag->artikel.id())
                                   return tr("Ein Artikel ersetzt sich nicht selbst.");
                               if (!eintrag->ersatzartikel.contains(ersatz))
                                   eintrag->ersatzartikel.append(ersatz);
                               return QString();
                           }) &&
              gut;
    }
    if (dir.exists(ZusatzDatei)) {
        gut = tabelleLesen(
                  dir.filePath(ZusatzDatei), {QStringLiteral("artikel"), QStringLiteral("zusatz")},
                  {QStringLiteral("menge")},
                  [&](const QHash<QString, QString> &f) {
                      QString grund;
                      Catalogue::Eintrag *eintrag = nullptr;
                      int zusatz = 0;
                      // Without a menge column value the add-on quantity is 1 (100 hundredths).
                      qint64 menge = 100;
                      if (!artikel(f, QStringLiteral("artikel"), &eintrag, &grund) ||
                          !verweis(f, QStringLiteral("zusatz"), &zusatz, &grund))
                          return grund;
                      if (!f.value("menge").trimmed().isEmpty() &&
                          !dezimal(QStringLiteral("menge"), f.value("menge"), &menge, &grund))
                          return grund;
                      if (menge <= 0)
                          return tr("Spalte „menge“: Die Menge muss größer als 0 sein.");
                      // Add-on quantities are always in pieces, whatever the article's unit.
                      eintrag->zusatzartikel.append({zusatz, Menge(wert(menge), Menge::Stueck)});
                      return QString();
                  }) &&
              gut;
    }
    if (dir.exists(NummernDatei)) {
        gut = tabelleLesen(dir.filePath(NummernDatei),
                           {QStringLiteral("artikel"), QStringLiteral("einspeiserid"),
                            QStringLiteral("nummer")},
                           {},
                           [&](const QHash<QString, QString> &f) {
                               QString grund;
                               Catalogue::Eintrag *eintrag = nullptr;
                               int einspeiser = 0;
                               // Here einspeiserid must be at least 1, while in artikel.csv 0 is
                               // allowed and is the default.
                               if (!artikel(f, QStringLiteral("artikel"), &eintrag, &grund) ||
                                   !ganzzahl(QStringLiteral("einspeiserid"),
                                             f.value("einspeiserid"), &einspeiser, &grund, 1))
                                   return grund;
                               const QString nummer = f.value("nummer").trimmed();
                               if (nummer.isEmpty())
                                   return tr("Spalte „nummer“ ist leer.");
                               eintrag->lieferantnummern.append({einspeiser, nummer});
                               return QString();
                           }) &&
              gut;
    }
    // Refusals are listed by file name, then line.
    std::sort(m_ablehnungen.begin(), m_ablehnungen.end(),
              [](const Ablehnung &a, const Ablehnung &b) {
                  return std::tie(a.datei, a.zeile) < std::tie(b.datei, b.zeile);
              });
    // gut is false whenever a line was refused; the import counts as read only with no refusal at
    // all.
    return gut && m_ablehnungen.isEmpty();
}

bool KatalogImport::artikelLesen(const QString &pfad)
{
    // Only id and artikelnummer are required; every other column has a default.
    const QStringList pflicht = {QStringLiteral("id"), QStringLiteral("artikelnummer")};
    const QStringList erlaubt = {
        QStringLiteral("beschreibung"),
        QStringLiteral("hersteller"),
        QStringLiteral("herstellernummer"),
        QStringLiteral("einspeiserid"),
        QStringLiteral("text"),
        QStringLiteral("verkaufstext"),
        QStringLiteral("ean"),
        QStringLiteral("listenpreis"),
        QStringLiteral("pfand"),
        QStringLiteral("altteiltausch"),
        QStringLiteral("mwst"),
        QStringLiteral("einheit"),
        QStringLiteral("preiseinheit"),
        QStringLiteral("verkaufseinheit"),
        QStringLiteral("bestand"),
        QStringLiteral("mindestbestand"),
        QStringLiteral("ersatzbestand"),
        QStringLiteral("lagermeldung"),
        QStringLiteral("lieferantlagermeldung"),
        QStringLiteral("onlinelieferant"),
        QStringLiteral("einzelgewicht"),
        QStringLiteral("datumvon"),
        QStringLiteral("datumbis"),
        QStringLiteral("bildid"),
        QStringLiteral("nachfrage_per_id"),
    };
    // id lies outside the line function, so the wrapper below sees it even when the line is
    // refused after its id was read.
    int id = 0;
    const auto zeile = [this, &id](const QHash<QString, QString> &f) {
        QString grund;
        Catalogue::Eintrag e;
        TavrinArtikel &a = e.artikel;
        if (!ganzzahl(QStringLiteral("id"), f.value("id"), &id, &grund, 1))
            return grund;
        // A repeated id is refused and the first line with that id is kept.
        if (m_index.contains(id))
            return tr("Den Artikel %1 gibt es schon weiter oben.").arg(id);
        a.setId(id);
        const QString nummer = f.value("artikelnummer").trimmed();
        if (nummer.isEmpty())
            return tr("Spalte „artikelnummer“ ist leer.");
        a.setArtikelnummer(nummer);
        a.setBeschreibung(f.value("beschreibung").trimmed());
        a.setHersteller(f.value("hersteller").trimmed());
        a.setHerstellernummer(f.value("herstellernummer").trimmed());
        // The two texts are kept untrimmed.
        a.setText(f.value("text"));
        a.setVerkaufstext(f.value("verkaufstext"));
        a.setLagermeldung(f.value("lagermeldung").trimmed());
        a.setLieferantlagermeldung(f.value("lieferantlagermeldung").trimmed());
        e.ean = f.value("ean").trimmed();

        // Integer columns with their defaults.
        int einspeiser = 0;
        // -1 is both the default and the smallest value allowed for bildid.
        int bild = -1;
        if (!f.value("einspeiserid").trimmed().isEmpty() &&
            !ganzzahl(QStringLiteral("einspeiserid"), f.value("einspeiserid"), &einspeiser, &grund))
            return grund;
        if (!f.value("bildid").trimmed().isEmpty() &&
            !ganzzahl(QStringLiteral("bildid"), f.value("bildid"), &bild, &grund, -1))
            return grund;
        // 0 to Menge::Leistung. If the number itself was read, grund is still empty and the range
        // message is used instead.
        if (!f.value("einheit").trimmed().isEmpty() &&
            (!ganzzahl(QStringLiteral("einheit"), f.value("einheit"), &e.einheit, &grund) ||
             e.einheit > Menge::Leistung))
            return grund.isEmpty() ? tr("Spalte „einheit“: „%1“ ist keine Einheit (0 bis %2).")
                                         .arg(f.value("einheit"))
                                         .arg(int(Menge::Leistung))
                                   : grund;
        a.setEinspeiserid(einspeiser);
        a.setBildid(bild);

        // Decimal columns: (column, default in hundredths, negative allowed).
        struct Zahl
        {
            const char *spalte;
            qint64 vorgabe;
            bool negativ;
            qint64 wert = 0;
        };
        // Defaults in hundredths: mwst 1900 means 19, and the two units default to 100, that is 1.
        // Only bestand and ersatzbestand may be negative.
        Zahl zahlen[] = {
            {"listenpreis", 0, false},       {"pfand", 0, false},
            {"mwst", 1900, false},           {"preiseinheit", 100, false},
            {"verkaufseinheit", 100, false}, {"bestand", 0, true},
            {"mindestbestand", 0, false},    {"ersatzbestand", 0, true},
            {"einzelgewicht", 0, false},
        };
        for (Zahl &z : zahlen) {
            const QString spalte = QLatin1String(z.spalte);
            const QString text = f.value(spalte);
            z.wert = z.vorgabe;
            if (!text.trimmed().isEmpty() && !dezimal(spalte, text, &z.wert, &grund, z.negativ))
                return grund;
        }
        // Indexes 3 and 4 are preiseinheit and verkaufseinheit; negatives are already refused, so
        // this leaves only zero.
        if (zahlen[3].wert == 0 || zahlen[4].wert == 0)
            return tr("Preis- und Verkaufseinheit müssen größer als 0 sein.");
        a.setListenpreis(Preis(wert(zahlen[0].wert)));
        a.setPfand(Preis(wert(zahlen[1].wert)));
        a.setMwst(Prozent(wert(zahlen[2].wert)));
        a.setPreiseinheit(Menge(wert(zahlen[3].wert), e.einheit));
        a.setVerkaufseinheit(Menge(wert(zahlen[4].wert), e.einheit));
        a.setBestand(Menge(wert(zahlen[5].wert), e.einheit));
        a.setMindestbestand(Menge(wert(zahlen[6].wert), e.einheit));
        a.setErsatzbestand(Menge(wert(zahlen[7].wert), e.einheit));
        // The single weight is always in grams.
        a.setEinzelgewicht(Menge(wert(zahlen[8].wert), Menge::Gramm));

        // The one flag is reused; each schalter call overwrites it.
        bool an = false;
        if (!schalter(QStringLiteral("altteiltausch"), f.value("altteiltausch"), &an, &grund))
            return grund;
        a.setAltteiltausch(an);
        if (!schalter(QStringLiteral("onlinelieferant"), f.value("onlinelieferant"), &an, &grund))
            return grund;
        a.setHasonlinelieferant(an);
        if (!schalter(QStringLiteral("nachfrage_per_id"), f.value("nachfrage_per_id"), &an, &grund))
            return grund;
        e.nachfrageNachId = an;

        QDate von;
        QDate bis;
        if (!datum(QStringLiteral("datumvon"), f.value("datumvon"), &von, &grund) ||
            !datum(QStringLiteral("datumbis"), f.value("datumbis"), &bis, &grund))
            return grund;
        // Only a range with both ends is checked; either end alone is accepted.
        if (von.isValid() && bis.isValid() && bis < von)
            return tr("„datumbis“ liegt vor „datumvon“.");
        a.setDatumvon(von);
        a.setDatumbis(bis);

        // The index stores the position the entry is about to take.
        m_index.insert(id, m_eintraege.size());
        m_eintraege.append(e);
        return QString();
    };
    return tabelleLesen(pfad, pflicht, erlaubt,
                        [this, &id, &zeile](const QHash<QString, QString> &f) {
                            // Reset per line, so a line refused before its id was read does not
                            // mark the previous line's id.
                            id = 0;
                            const QString grund = zeile(f);
                            // The further files' lines about a refused article are not reported
                            // again.
                            if (!grund.isEmpty() && id > 0 && !m_index.contains(id))
                                m_abgelehnteIds.insert(id);
                            return grund;
                        });
}

bool KatalogImport::schreiben(QString *error)
{
    QSqlDatabase db = m_db;
    // IMMEDIATE takes the write lock at once (waiting for a busy database), instead of
    // failing half-way when the server writes meanwhile.
    QSqlQuery begin(db);
    // If the write lock cannot be taken, the database is left unchanged.
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        *error = begin.lastError().text();
        return false;
    }
    // Rolls back and passes the message on; callers return its false directly.
    const auto abbrechen = [&db, error](const QString &message) {
        QSqlQuery rollback(db);
        rollback.exec(QStringLiteral("ROLLBACK"));
        *error = message;
        return false;
    };
    QSqlQuery query(db);
    // Replacing empties the five catalogue tables inside the same transaction, so a later failure
    // restores them.
    if (m_art == Art::Ersetzen) {
        for (const char *table :
             {"artikel", "lieferantnummer", "staffelpreis", "ersatzartikel", "zusatzartikel"}) {
            if (!query.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))))
                return abbrechen(query.lastError().text());
        }
    }
    {
        // The block ends, and catalogue is destroyed, before the COMMIT runs.
        Catalogue catalogue(db);
        for (const Catalogue::Eintrag &eintrag : std::as_const(m_eintraege)) {
            // The first article that cannot be saved undoes the whole import.
            if (!catalogue.speichern(eintrag))
                return abbrechen(tr("Der Artikel %1 konnte nicht geschrieben werden.")
                                     .arg(eintrag.artikel.id()));
        }
    }
    QSqlQuery commit(db);
    // A failed COMMIT is rolled back as well, and its error is reported.
    if (!commit.exec(QStringLiteral("COMMIT")))
        return abbrechen(commit.lastError().text());
    return true;
}
