/*
 * Keeps a catalogue of articles and their side tables (supplier numbers, scale prices, replacement
 * and additional articles, customer price groups) in SQLite, and answers searches and loads on it.
 * Prices, quantities, weights and VAT rates are stored as whole hundredths: Hundredths::round
 * turns them into integers on writing, and menge, preis and the VAT read divide by 100 again.
 * speichern writes an article row and rewrites its side rows, including the normalised search
 * columns made by suchschluessel and herstellerSuche, so every search must normalise its input the
 * same way. The searches anfangssuche and exaktsuche return ordered ids narrowed by
 * herstellerFiltern. laden reads batches of ids straight through the sqlite3 API into a Geladen
 * pair with and without prices, and Geladen::fuer picks one of the two.
 */
#include "Catalogue.h"

#include "DateTexts.h"
#include "Hundredths.h"

#include <QDebug>

#include <sqlite3.h>

#include <algorithm>

namespace {

// Reads a stored quantity in hundredths, e.g. 250 becomes 2.5 of the given unit.
Menge menge(qint64 hundredths, int unit)
{
    return Menge(hundredths / 100.0, unit);
}

// Reads a stored amount in cents, e.g. 1999 becomes 19.99.
Preis preis(qint64 hundredths)
{
    return Preis(hundredths / 100.0);
}

// Collapses runs of whitespace and lowercases, so " Foo  Bar " becomes "foo bar"; the written
// hersteller_suche column and the search input both pass through here, which makes manufacturer
// matching blind to case and spacing.
QString herstellerSuche(const QString &hersteller)
{
    return hersteller.simplified().toLower();
}

// The gross price of a net price at a VAT rate, in whole cents.
Preis brutto(const Preis &netto, const Prozent &mwst)
{
    // Hundredths::round yields the value in whole hundredths, so net 9.99 at 19 % gives 11.8881,
    // then 1189, then 11.89.
    return Preis(Hundredths::round(netto.value() * (100.0 + mwst.value()) / 100.0) / 100.0);
}

// The first 25 columns that laden reads; their order must match the sequence of zahl() and text()
// calls there, because those calls only count columns.
const QString ArtikelSpalten = QStringLiteral(
    "id, artikelnummer, einspeiserid, hersteller, herstellernummer, beschreibung, text, "
    "verkaufstext, lagermeldung, lieferantlagermeldung, onlinelieferant, listenpreis, pfand, "
    "altteiltausch, mwst, preiseinheit, verkaufseinheit, bestand, mindestbestand, "
    "ersatzbestand, einzelgewicht, datumvon, datumbis, bildid, nachfrage_per_id");

} // namespace

Catalogue::Catalogue(const QSqlDatabase &database)
    : m_sql(database)
{
}

// Numeric columns hold hundredths, so the defaults mean 19 % VAT and price and sales units of 1.
// The index on (suchnummer, id) gives the order the prefix search reads in, and the primary keys
// of the side tables decide which duplicate rows speichern ignores or replaces.
QStringList Catalogue::schema()
{
    return {
        QStringLiteral(
            "CREATE TABLE artikel (id INTEGER PRIMARY KEY, artikelnummer TEXT NOT NULL, "
            "suchnummer TEXT NOT NULL, einspeiserid INTEGER NOT NULL DEFAULT 0, "
            "hersteller TEXT NOT NULL DEFAULT '', hersteller_suche TEXT NOT NULL DEFAULT '', "
            "herstellernummer TEXT NOT NULL DEFAULT '', "
            "herstellersuchnummer TEXT NOT NULL DEFAULT '', beschreibung TEXT NOT NULL DEFAULT '', "
            "text TEXT NOT NULL DEFAULT '', verkaufstext TEXT NOT NULL DEFAULT '', "
            "ean TEXT NOT NULL DEFAULT '', lagermeldung TEXT NOT NULL DEFAULT '', "
            "lieferantlagermeldung TEXT NOT NULL DEFAULT '', "
            "onlinelieferant INTEGER NOT NULL DEFAULT 0, listenpreis INTEGER NOT NULL DEFAULT 0, "
            "pfand INTEGER NOT NULL DEFAULT 0, altteiltausch INTEGER NOT NULL DEFAULT 0, "
            "mwst INTEGER NOT NULL DEFAULT 1900, preiseinheit INTEGER NOT NULL DEFAULT 100, "
            "verkaufseinheit INTEGER NOT NULL DEFAULT 100, einheit INTEGER NOT NULL DEFAULT 0, "
            "bestand INTEGER NOT NULL DEFAULT 0, mindestbestand INTEGER NOT NULL DEFAULT 0, "
            "ersatzbestand INTEGER NOT NULL DEFAULT 0, einzelgewicht INTEGER NOT NULL DEFAULT 0, "
            "datumvon TEXT, datumbis TEXT, bildid INTEGER NOT NULL DEFAULT -1, "
            "nachfrage_per_id INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE INDEX artikel_suchnummer ON artikel (suchnummer, id)"),
        QStringLiteral(
            "CREATE INDEX artikel_herstellersuchnummer ON artikel (herstellersuchnummer)"),
        QStringLiteral("CREATE INDEX artikel_ean ON artikel (ean)"),
        QStringLiteral("CREATE TABLE lieferantnummer (artikel INTEGER NOT NULL, einspeiserid "
                       "INTEGER NOT NULL, "
                       "nummer TEXT NOT NULL, suchnummer TEXT NOT NULL, "
                       "PRIMARY KEY (artikel, einspeiserid, suchnummer))"),
        QStringLiteral(
            "CREATE INDEX lieferantnummer_suche ON lieferantnummer (suchnummer, einspeiserid)"),
        QStringLiteral("CREATE TABLE preisgruppe (id INTEGER PRIMARY KEY, name TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE kundenpreisgruppe (kundennummer INTEGER PRIMARY KEY, "
                       "preisgruppe INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE staffelpreis (artikel INTEGER NOT NULL, "
                       "preisgruppe INTEGER NOT NULL, menge INTEGER NOT NULL, "
                       "nettopreis INTEGER NOT NULL, bruttopreis INTEGER NOT NULL, "
                       "PRIMARY KEY (artikel, preisgruppe, menge))"),
        QStringLiteral("CREATE TABLE ersatzartikel (artikel INTEGER NOT NULL, "
                       "ersatz INTEGER NOT NULL, position INTEGER NOT NULL, "
                       "PRIMARY KEY (artikel, ersatz))"),
        QStringLiteral("CREATE TABLE zusatzartikel (artikel INTEGER NOT NULL, "
                       "zusatz INTEGER NOT NULL, menge INTEGER NOT NULL, "
                       "position INTEGER NOT NULL, PRIMARY KEY (artikel, position))"),
    };
}

// Drops every whitespace character and uppercases, e.g. "ab 12-3" becomes "AB12-3"; an input of
// only spaces gives an empty key, which the searches treat as nothing to look for.
QString Catalogue::suchschluessel(const QString &nummer)
{
    QString key;
    key.reserve(nummer.size());
    for (const QChar c : nummer) {
        if (!c.isSpace())
            key.append(c);
    }
    return key.toUpper();
}

// Binds the values by position and returns the first column of each row as an int, keeping the
// first occurrence of each value in row order. A failed statement gives the same empty list as no
// rows. It also serves single-value queries such as count(*).
QList<int> Catalogue::ids(const QString &sql, const QVariantList &werte) const
{
    QSqlQuery &query = m_sql.query(sql);
    for (int i = 0; i < werte.size(); ++i)
        query.bindValue(i, werte.at(i));
    QList<int> result;
    if (!StatementCache::ausfuehren(query))
        return result;
    while (query.next()) {
        const int id = query.value(0).toInt();
        if (!result.contains(id))
            result.append(id);
    }
    // Tells the driver no more rows will be fetched, before the same query object is handed out
    // again.
    query.finish();
    return result;
}

// Replaces the whole article row with the same id, then deletes and rewrites all side rows of that
// id from eintrag, so afterwards they match eintrag exactly. A failing step does not stop the
// later ones; the result is false if any step failed.
bool Catalogue::speichern(const Eintrag &eintrag)
{
    const TavrinArtikel &a = eintrag.artikel;
    QSqlQuery &insert = m_sql.query(QStringLiteral(
        "INSERT OR REPLACE INTO artikel (id, artikelnummer, suchnummer, einspeiserid, hersteller, "
        "hersteller_suche, herstellernummer, herstellersuchnummer, beschreibung, text, "
        "verkaufstext, ean, lagermeldung, lieferantlagermeldung, onlinelieferant, listenpreis, "
        "pfand, altteiltausch, mwst, preiseinheit, verkaufseinheit, einheit, bestand, "
        "mindestbestand, ersatzbestand, einzelgewicht, datumvon, datumbis, bildid, "
        "nachfrage_per_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Must follow the column list above: texts through StatementCache::text, numbers in
    // hundredths, flags as 0 or 1, and invalid dates as NULL.
    const QVariantList werte = {
        a.id(),
        StatementCache::text(a.artikelnummer()),
        suchschluessel(a.artikelnummer()),
        a.einspeiserid(),
        StatementCache::text(a.hersteller()),
        herstellerSuche(a.hersteller()),
        StatementCache::text(a.herstellernummer()),
        suchschluessel(a.herstellernummer()),
        StatementCache::text(a.beschreibung()),
        StatementCache::text(a.text()),
        StatementCache::text(a.verkaufstext()),
        StatementCache::text(eintrag.ean.trimmed()),
        StatementCache::text(a.lagermeldung()),
        StatementCache::text(a.lieferantlagermeldung()),
        a.hasonlinelieferant() ? 1 : 0,
        Hundredths::round(a.listenpreis().value()),
        Hundredths::round(a.pfand().value()),
        a.altteiltausch() ? 1 : 0,
        Hundredths::round(a.mwst().value()),
        Hundredths::round(a.preiseinheit().value()),
        Hundredths::round(a.verkaufseinheit().value()),
        eintrag.einheit,
        Hundredths::round(a.bestand().value()),
        Hundredths::round(a.mindestbestand().value()),
        Hundredths::round(a.ersatzbestand().value()),
        Hundredths::round(a.einzelgewicht().value()),
        a.datumvon().isValid() ? QVariant(dateToIsoText(a.datumvon())) : QVariant(),
        a.datumbis().isValid() ? QVariant(dateToIsoText(a.datumbis())) : QVariant(),
        a.bildid(),
        eintrag.nachfrageNachId ? 1 : 0,
    };
    for (int i = 0; i < werte.size(); ++i)
        insert.bindValue(i, werte.at(i));
    bool ok = StatementCache::ausfuehren(insert);

    for (const char *table :
         {"lieferantnummer", "staffelpreis", "ersatzartikel", "zusatzartikel"}) {
        QSqlQuery &remove = m_sql.query(
            QStringLiteral("DELETE FROM %1 WHERE artikel = ?").arg(QLatin1String(table)));
        remove.bindValue(0, a.id());
        // The statement comes before "&& ok" so that it still runs after an earlier failure; with
        // the operands swapped, short-circuiting would skip it.
        ok = StatementCache::ausfuehren(remove) && ok;
    }

    QSqlQuery &nummer = m_sql.query(QStringLiteral(
        "INSERT OR IGNORE INTO lieferantnummer (artikel, einspeiserid, nummer, suchnummer) "
        "VALUES (?, ?, ?, ?)"));
    // The key (artikel, einspeiserid, suchnummer) together with INSERT OR IGNORE keeps only the
    // first of two numbers of one supplier that differ only in spacing or case.
    for (const auto &[einspeiserid, text] : eintrag.lieferantnummern) {
        nummer.bindValue(0, a.id());
        nummer.bindValue(1, einspeiserid);
        nummer.bindValue(2, StatementCache::text(text));
        nummer.bindValue(3, suchschluessel(text));
        ok = StatementCache::ausfuehren(nummer) && ok;
    }

    QSqlQuery &staffel = m_sql.query(QStringLiteral(
        "INSERT OR REPLACE INTO staffelpreis (artikel, preisgruppe, menge, nettopreis, "
        "bruttopreis) VALUES (?, ?, ?, ?, ?)"));
    // With INSERT OR REPLACE, a second scale for the same price group and quantity overwrites the
    // first.
    for (const Staffelpreis &s : eintrag.staffelpreise) {
        staffel.bindValue(0, a.id());
        staffel.bindValue(1, s.preisgruppe);
        staffel.bindValue(2, Hundredths::round(s.menge.value()));
        staffel.bindValue(3, Hundredths::round(s.netto.value()));
        staffel.bindValue(4, Hundredths::round(s.brutto.value()));
        ok = StatementCache::ausfuehren(staffel) && ok;
    }

    QSqlQuery &ersatz = m_sql.query(QStringLiteral(
        "INSERT OR IGNORE INTO ersatzartikel (artikel, ersatz, position) VALUES (?, ?, ?)"));
    // The position is the list index; a replacement listed twice keeps its first position, since
    // the key is (artikel, ersatz).
    for (int i = 0; i < eintrag.ersatzartikel.size(); ++i) {
        ersatz.bindValue(0, a.id());
        ersatz.bindValue(1, eintrag.ersatzartikel.at(i));
        ersatz.bindValue(2, i);
        ok = StatementCache::ausfuehren(ersatz) && ok;
    }

    QSqlQuery &zusatz = m_sql.query(QStringLiteral(
        "INSERT INTO zusatzartikel (artikel, zusatz, menge, position) VALUES (?, ?, ?, ?)"));
    // A plain INSERT is enough: positions are distinct indexes, so the key (artikel, position)
    // cannot clash, and one additional article may appear more than once.
    for (int i = 0; i < eintrag.zusatzartikel.size(); ++i) {
        zusatz.bindValue(0, a.id());
        zusatz.bindValue(1, eintrag.zusatzartikel.at(i).id);
        zusatz.bindValue(2, Hundredths::round(eintrag.zusatzartikel.at(i).menge.value()));
        zusatz.bindValue(3, i);
        ok = StatementCache::ausfuehren(zusatz) && ok;
    }
    return ok;
}

// An empty name leaves the price group table untouched; the customer's group is written in any
// case.
bool Catalogue::setPreisgruppe(int kundennummer, int preisgruppe, const QString &name)
{
    bool ok = true;
    if (!name.isEmpty()) {
        QSqlQuery &gruppe = m_sql.query(
            QStringLiteral("INSERT OR REPLACE INTO preisgruppe (id, name) VALUES (?, ?)"));
        gruppe.bindValue(0, preisgruppe);
        gruppe.bindValue(1, name);
        ok = StatementCache::ausfuehren(gruppe);
    }
    QSqlQuery &kunde = m_sql.query(QStringLiteral(
        "INSERT OR REPLACE INTO kundenpreisgruppe (kundennummer, preisgruppe) VALUES (?, ?)"));
    kunde.bindValue(0, kundennummer);
    kunde.bindValue(1, preisgruppe);
    return StatementCache::ausfuehren(kunde) && ok;
}

// Gives 0 when the customer has no entry or the query fails.
int Catalogue::preisgruppe(int kundennummer) const
{
    const QList<int> gruppe =
        ids(QStringLiteral("SELECT preisgruppe FROM kundenpreisgruppe WHERE kundennummer = ?"),
            {kundennummer});
    return gruppe.isEmpty() ? 0 : gruppe.first();
}

int Catalogue::anzahlArtikel() const
{
    const QList<int> anzahl = ids(QStringLiteral("SELECT count(*) FROM artikel"), {});
    return anzahl.isEmpty() ? 0 : anzahl.first();
}

// Prefix search on the normalised article number, at most limit ids in (suchnummer, id) order. An
// empty key falls back to exaktsuche, so a barcode or supplier number alone still finds something.
// With a manufacturer given, only that manufacturer's hits are tried first; if there are none, all
// articles are searched.
QList<int> Catalogue::anfangssuche(const Suche &suche, int limit) const
{
    const QString key = suchschluessel(suche.suchmuster);
    if (key.isEmpty())
        return exaktsuche(suche);
    if (limit <= 0)
        return {};

    // The matches of a prefix lie together in the index order; reading stops at the first
    // number that does not begin with it.
    const auto lesen = [this, &key, limit](const QString &hersteller) {
        const bool filter = !hersteller.isEmpty();
        QSqlQuery &query = m_sql.query(
            filter ? QStringLiteral("SELECT id, suchnummer FROM artikel WHERE suchnummer >= ? "
                                    "AND hersteller_suche = ? ORDER BY suchnummer, id")
                   : QStringLiteral("SELECT id, suchnummer FROM artikel WHERE suchnummer >= ? "
                                    "ORDER BY suchnummer, id"));
        query.bindValue(0, key);
        if (filter)
            query.bindValue(1, hersteller);
        QList<int> result;
        if (!StatementCache::ausfuehren(query))
            return result;
        // The size test comes first so that no row beyond the limit is fetched. For key "AB1" the
        // rows "AB1", "AB10", "AB2" end the loop at "AB2".
        while (result.size() < limit && query.next()) {
            if (!query.value(1).toString().startsWith(key))
                break;
            result.append(query.value(0).toInt());
        }
        query.finish();
        return result;
    };

    const QString hersteller = herstellerSuche(suche.hersteller);
    if (!hersteller.isEmpty()) {
        const QList<int> seine = lesen(hersteller);
        if (!seine.isEmpty())
            return seine;
    }
    return lesen(QString());
}

// Tries, in order and each only if the earlier step found nothing: the barcode against ean, the
// supplier number, then the search pattern as article number, as a number of the given supplier
// (only when einspeiserid > 0), and as manufacturer number. Each result is narrowed by
// manufacturer.
QList<int> Catalogue::exaktsuche(const Suche &suche) const
{
    const QString barcode = suche.barcode.trimmed();
    if (!barcode.isEmpty()) {
        const QList<int> found =
            ids(QStringLiteral("SELECT id FROM artikel WHERE ean = ? ORDER BY id"), {barcode});
        if (!found.isEmpty())
            return herstellerFiltern(found, suche.hersteller);
    }

    // A positive einspeiserid restricts the match to that supplier's numbers; otherwise any
    // supplier's number counts.
    const auto lieferant = [this](const QString &key, int einspeiserid) {
        if (einspeiserid > 0)
            return ids(QStringLiteral("SELECT artikel FROM lieferantnummer WHERE suchnummer = ? "
                                      "AND einspeiserid = ? ORDER BY artikel"),
                       {key, einspeiserid});
        return ids(QStringLiteral(
                       "SELECT artikel FROM lieferantnummer WHERE suchnummer = ? ORDER BY artikel"),
                   {key});
    };

    const QString lieferantKey = suchschluessel(suche.lieferantnummer);
    if (!lieferantKey.isEmpty()) {
        const QList<int> found = lieferant(lieferantKey, suche.einspeiserid);
        if (!found.isEmpty())
            return herstellerFiltern(found, suche.hersteller);
    }

    const QString key = suchschluessel(suche.suchmuster);
    if (key.isEmpty())
        return {};
    QList<int> found =
        ids(QStringLiteral("SELECT id FROM artikel WHERE suchnummer = ? ORDER BY id"), {key});
    if (found.isEmpty() && suche.einspeiserid > 0)
        found = lieferant(key, suche.einspeiserid);
    if (found.isEmpty())
        found = ids(QStringLiteral("SELECT id FROM artikel WHERE herstellersuchnummer = ? "
                                   "ORDER BY id"),
                    {key});
    return herstellerFiltern(found, suche.hersteller);
}

// Narrows hits to the given manufacturer but never empties them. No name or fewer than two hits
// are returned as they are, and so is the whole list when none of the hits is the manufacturer's.
// The name is bound first, then one placeholder per id.
QList<int> Catalogue::herstellerFiltern(const QList<int> &found, const QString &hersteller) const
{
    const QString name = herstellerSuche(hersteller);
    if (name.isEmpty() || found.size() < 2)
        return found;
    QVariantList werte{name};
    QString platzhalter;
    for (const int id : found) {
        platzhalter += platzhalter.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        werte.append(id);
    }
    const QList<int> seine =
        ids(QStringLiteral("SELECT id FROM artikel WHERE hersteller_suche = ? AND id IN (%1)")
                .arg(platzhalter),
            werte);
    if (seine.isEmpty())
        return found;
    // In the order of the hits.
    QList<int> result;
    // For hits [5, 3, 9] of which 9 and 3 are the manufacturer's, this gives [3, 9].
    for (const int id : found) {
        if (seine.contains(id))
            result.append(id);
    }
    return result;
}

// Returns the article itself first, then its replacements in stored position order, leaving out
// ids missing from artikel (through the JOIN) and repeats. An unknown id gives an empty list.
QList<int> Catalogue::ersatzartikel(int id) const
{
    if (!enthaelt(id))
        return {};
    QList<int> result{id};
    for (const int ersatz :
         ids(QStringLiteral("SELECT e.ersatz FROM ersatzartikel e JOIN artikel a ON a.id = "
                            "e.ersatz WHERE e.artikel = ? ORDER BY e.position"),
             {id})) {
        if (!result.contains(ersatz))
            result.append(ersatz);
    }
    return result;
}

bool Catalogue::enthaelt(int id) const
{
    return !ids(QStringLiteral("SELECT id FROM artikel WHERE id = ?"), {id}).isEmpty();
}

int Catalogue::einheit(int id) const
{
    const QList<int> einheit =
        ids(QStringLiteral("SELECT einheit FROM artikel WHERE id = ?"), {id});
    // Falls back to Stueck when the article is missing.
    return einheit.isEmpty() ? int(Menge::Stueck) : einheit.first();
}

// Loads the single article through laden; *artikel is written only when it exists.
bool Catalogue::artikel(int id, int preisgruppe, Preise preise, TavrinArtikel *artikel) const
{
    const QHash<int, Geladen> geladen = laden({id}, preisgruppe);
    const auto found = geladen.constFind(id);
    if (found == geladen.cend())
        return false;
    *artikel = found->fuer(preise);
    return true;
}

// Mit always gives prices; NachKatalog gives them unless the article's nachfrage_per_id flag is
// set; any other value gives the article without prices.
const TavrinArtikel &Catalogue::Geladen::fuer(Preise preise) const
{
    const bool mit = preise == Preise::Mit || (preise == Preise::NachKatalog && !nachfrageNachId);
    return mit ? mitPreisen : ohnePreise;
}

QHash<int, Catalogue::Geladen> Catalogue::laden(const QList<int> &ids, int preisgruppe) const
{
    // Batches of keys, each read with one statement; the statement of each batch size is
    // prepared once. The rows are read straight from SQLite: through the driver, every value
    // of every row would be copied twice before it reached the article.
    constexpr qsizetype Stapel = 250;
    QHash<int, Geladen> result;
    result.reserve(ids.size());
    // Batches follow the input order, e.g. 600 ids give 250, 250 and 100; a batch is never empty
    // because start < size.
    for (qsizetype start = 0; start < ids.size(); start += Stapel) {
        const QList<int> stapel = ids.mid(start, Stapel);
        QString platzhalter = QStringLiteral("?");
        // A batch of n ids gives "?" followed by n - 1 times ", ?".
        platzhalter += QStringLiteral(", ?").repeated(stapel.size() - 1);
        sqlite3_stmt *query = m_sql.rohQuery(
            QStringLiteral(
                "SELECT %1, (SELECT group_concat(z.position || ',' || z.zusatz || ',' || "
                "z.menge, ';') FROM zusatzartikel z JOIN artikel x ON x.id = z.zusatz WHERE "
                "z.artikel = artikel.id), (SELECT group_concat(s.menge || ',' || s.nettopreis "
                "|| ',' || s.bruttopreis, ';') FROM staffelpreis s WHERE s.artikel = artikel.id "
                "AND s.preisgruppe = ? AND s.menge > 0) FROM artikel WHERE id IN (%2)")
                .arg(ArtikelSpalten, platzhalter));
        // A statement that cannot be prepared skips its batch without a message, so those ids are
        // missing from the result.
        if (!query)
            continue;
        // The price-group placeholder comes before the IN list in the SQL text, so it is parameter
        // 1 and the ids start at 2.
        sqlite3_bind_int(query, 1, preisgruppe);
        for (qsizetype i = 0; i < stapel.size(); ++i)
            sqlite3_bind_int(query, int(i + 2), stapel.at(i));
        int schritt = SQLITE_ROW;
        while ((schritt = sqlite3_step(query)) == SQLITE_ROW) {
            TavrinArtikel a;
            int c = 0;
            // Each call reads the current column and moves c on by one, so the order of the calls
            // alone picks the columns.
            const auto zahl = [query, &c] { return qint64(sqlite3_column_int64(query, c++)); };
            const auto text = [query, &c] {
                const auto *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(query, c));
                const int size = sqlite3_column_bytes(query, c++);
                // An empty text stays an empty (not a null) string, as the driver reads it.
                if (!utf8)
                    return QString();
                return size > 0 ? QString::fromUtf8(utf8, size) : QStringLiteral("");
            };
            a.setId(int(zahl()));
            a.setArtikelnummer(text());
            a.setEinspeiserid(int(zahl()));
            a.setHersteller(text());
            a.setHerstellernummer(text());
            a.setBeschreibung(text());
            a.setText(text());
            a.setVerkaufstext(text());
            a.setLagermeldung(text());
            a.setLieferantlagermeldung(text());
            a.setHasonlinelieferant(zahl() != 0);
            a.setListenpreis(preis(zahl()));
            a.setPfand(preis(zahl()));
            a.setAltteiltausch(zahl() != 0);
            // Stored 1900 becomes 19 %.
            a.setMwst(Prozent(zahl() / 100.0));
            a.setPreiseinheit(menge(zahl(), Menge::Stueck));
            a.setVerkaufseinheit(menge(zahl(), Menge::Stueck));
            a.setBestand(menge(zahl(), Menge::Stueck));
            a.setMindestbestand(menge(zahl(), Menge::Stueck));
            a.setErsatzbestand(menge(zahl(), Menge::Stueck));
            a.setEinzelgewicht(menge(zahl(), Menge::Gramm));
            a.setDatumvon(dateFromText(text()));
            a.setDatumbis(dateFromText(text()));
            a.setBildid(int(zahl()));
            Geladen geladen;
            // The last of ArtikelSpalten; the next two text() calls read the additional-article
            // and scale columns.
            geladen.nachfrageNachId = zahl() != 0;

            // "position,zusatz,menge;..." and "menge,netto,brutto;...", in any order.
            const auto zeilen = [](const QString &text) {
                QList<QList<qint64>> rows;
                if (text.isEmpty())
                    return rows;
                for (const QStringView zeile : QStringView(text).split(u';')) {
                    QList<qint64> werte;
                    for (const QStringView wert : zeile.split(u','))
                        werte.append(wert.toLongLong());
                    if (werte.size() == 3)
                        rows.append(werte);
                }
                std::sort(rows.begin(), rows.end());
                return rows;
            };
            // The JOIN in the query leaves out additional articles missing from the catalogue.
            for (const QList<qint64> &zusatz : zeilen(text()))
                a.addZusatzartikel(int(zusatz.at(1)), menge(zusatz.at(2), Menge::Stueck));
            a.setKalkuliert(false);
            // Copied before any scales are added, so this version carries no prices.
            geladen.ohnePreise = a;

            // Only scales of the requested price group with a quantity above zero reach this
            // column.
            for (const QList<qint64> &staffel : zeilen(text()))
                a.addStaffel(menge(staffel.at(0), Menge::Stueck), preis(staffel.at(1)),
                             preis(staffel.at(2)));
            // Without scales, one piece costs the list price, e.g. 10.00 net at 19 % gives 11.90
            // gross.
            if (a.staffel().isEmpty())
                a.addStaffel(Menge::one(Menge::Stueck), a.listenpreis(),
                             brutto(a.listenpreis(), a.mwst()));
            a.setKalkuliert(true);
            geladen.mitPreisen = a;
            // Keyed by id, so an id requested twice gives one entry.
            result.insert(geladen.ohnePreise.id(), geladen);
        }
        // The loop normally ends with SQLITE_DONE; any other code is logged, and the rows read
        // before it are kept.
        if (schritt != SQLITE_DONE)
            qWarning().noquote() << "SQL:"
                                 << QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(query)));
        // Resets the prepared statement so it can run again; every parameter is bound anew on the
        // next use.
        sqlite3_reset(query);
    }
    return result;
}
