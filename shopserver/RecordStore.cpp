/*
 * Keeps records of the types Angebot, Bestellung, Lieferschein and Rechnung, with their positions,
 * in two SQL tables through statements obtained from m_sql. A write stores a record's head row and
 * replaces all of its position rows under one id. A read rebuilds the concrete type from
 * neuerDatensatz() and fills the head fields and, on request, the positions. Amounts are held as
 * integers that reads divide by 100, and dates as ISO text. deaktivieren() marks a record inactive
 * instead of deleting it; the reading and changing queries skip inactive rows, while naechsteId()
 * counts them.
 */
#include "RecordStore.h"

#include "DateTexts.h"
#include "Hundredths.h"
#include "TavrinAngebot.h"
#include "TavrinBestellung.h"
#include "TavrinLieferschein.h"
#include "TavrinRechnung.h"

#include <QVariant>

namespace {

QVariant isoText(const QDateTime &dateTime)
{
    // An invalid date-time is stored as SQL NULL rather than as text.
    return dateTime.isValid() ? QVariant(dateTimeToIsoText(dateTime)) : QVariant();
}

QDateTime dateTime(const QVariant &value)
{
    // Both NULL and text whose date does not parse come back as an invalid QDateTime.
    if (value.isNull())
        return QDateTime();
    const QDateTime result = dateTimeFromText(value.toString());
    return result.date().isValid() ? result : QDateTime();
}

} // namespace

RecordStore::RecordStore(const QSqlDatabase &database)
    : m_sql(database)
{
}

QStringList RecordStore::schema()
{
    // Three statements: the head table keyed by (typ, id), an index for one customer's records of
    // one type in date order, and the position table keyed by (typ, datensatz, nr). aktiv defaults
    // to 1.
    return {
        QStringLiteral(
            "CREATE TABLE datensatz (typ INTEGER NOT NULL, id INTEGER NOT NULL, "
            "kundennummer INTEGER NOT NULL, belegnummer TEXT NOT NULL DEFAULT '', "
            "bestellnummer TEXT NOT NULL DEFAULT '', bestellername TEXT NOT NULL DEFAULT '', "
            "bemerkung TEXT NOT NULL DEFAULT '', datumzeit TEXT, in_bearbeitung_seit TEXT, "
            "mitarbeiter TEXT NOT NULL DEFAULT '', endpreis_netto INTEGER NOT NULL DEFAULT 0, "
            "endpreis_brutto INTEGER NOT NULL DEFAULT 0, aktiv INTEGER NOT NULL DEFAULT 1, "
            "PRIMARY KEY (typ, id))"),
        QStringLiteral("CREATE INDEX datensatz_kunde ON datensatz (kundennummer, typ, datumzeit)"),
        QStringLiteral(
            "CREATE TABLE datensatzposition (typ INTEGER NOT NULL, datensatz INTEGER NOT NULL, "
            "nr INTEGER NOT NULL, zeilentyp INTEGER NOT NULL, artikelid INTEGER NOT NULL, "
            "artikelnummer TEXT NOT NULL, herstellernummer TEXT NOT NULL, "
            "beschreibung TEXT NOT NULL, hersteller TEXT NOT NULL, menge INTEGER NOT NULL, "
            "preiseinheit INTEGER NOT NULL, listenpreis INTEGER NOT NULL, "
            "einzelpreis_netto INTEGER NOT NULL, mwst INTEGER NOT NULL, "
            "einzelpreis_brutto INTEGER NOT NULL, einzelgewicht INTEGER NOT NULL, "
            "PRIMARY KEY (typ, datensatz, nr))"),
    };
}

std::unique_ptr<TavrinDatensatz> RecordStore::neuerDatensatz(int typ)
{
    switch (typ) {
    // Only these four types are known; datensaetze() uses the null result to reject any other typ.
    case TavrinDatensatz::Angebot:
        return std::make_unique<TavrinAngebot>();
    case TavrinDatensatz::Bestellung:
        return std::make_unique<TavrinBestellung>();
    case TavrinDatensatz::Lieferschein:
        return std::make_unique<TavrinLieferschein>();
    case TavrinDatensatz::Rechnung:
        return std::make_unique<TavrinRechnung>();
    default:
        return nullptr;
    }
}

int RecordStore::naechsteId(int typ) const
{
    // Inactive rows are counted too, so a deactivated id is not given out again; with no rows of
    // the type, coalesce gives 0 + 1 = 1.
    QSqlQuery &query =
        m_sql.query(QStringLiteral("SELECT coalesce(max(id), 0) + 1 FROM datensatz WHERE typ = ?"));
    query.bindValue(0, typ);
    // A failed query also yields 1.
    const int id = query.exec() && query.next() ? query.value(0).toInt() : 1;
    // finish() releases the result set so the cached statement can run again.
    query.finish();
    return id;
}

int RecordStore::speichern(const TavrinDatensatz &d, int kundennummer)
{
    int gespeichert = -1;
    // One write transaction: the next free id and the rows written with it stay together
    // when several connections store records at once.
    m_sql.schreiben([&] {
        gespeichert = speichernInTransaktion(d, kundennummer);
        return gespeichert > 0;
    });
    return gespeichert;
}

int RecordStore::speichernInTransaktion(const TavrinDatensatz &d, int kundennummer)
{
    const int typ = d.datensatztyp();
    // An id above 0 overwrites that record; 0 or less takes the next free id of the type.
    const int id = d.id() > 0 ? d.id() : naechsteId(typ);

    // Old positions are deleted first because the position insert has no OR REPLACE; without this,
    // a record saved again with fewer positions would keep the surplus rows.
    QSqlQuery &remove = m_sql.query(
        QStringLiteral("DELETE FROM datensatzposition WHERE typ = ? AND datensatz = ?"));
    remove.bindValue(0, typ);
    remove.bindValue(1, id);
    bool ok = StatementCache::ausfuehren(remove);

    // INSERT OR REPLACE writes aktiv as 1, so saving an inactive record under its id makes it
    // active again.
    QSqlQuery &insert = m_sql.query(QStringLiteral(
        "INSERT OR REPLACE INTO datensatz (typ, id, kundennummer, belegnummer, bestellnummer, "
        "bestellername, bemerkung, datumzeit, in_bearbeitung_seit, mitarbeiter, endpreis_netto, "
        "endpreis_brutto, aktiv) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"));
    // Amounts are written through Hundredths::round(); datensaetze() divides the stored integers
    // by 100, so 1999 reads back as 19.99.
    const QVariantList werte = {typ,
                                id,
                                kundennummer,
                                StatementCache::text(d.belegnummer()),
                                StatementCache::text(d.bestellnummer()),
                                StatementCache::text(d.bestellername()),
                                StatementCache::text(d.bemerkung()),
                                isoText(d.datumzeit()),
                                isoText(d.inBearbeitungSeit()),
                                StatementCache::text(d.mitarbeiter()),
                                Hundredths::round(d.endpreisNetto().value()),
                                Hundredths::round(d.endpreisBrutto().value())};
    for (int i = 0; i < werte.size(); ++i)
        insert.bindValue(i, werte.at(i));
    // Every statement runs even after an earlier one failed. ok collects all the results, and any
    // failure makes the call return -1.
    ok = StatementCache::ausfuehren(insert) && ok;

    QSqlQuery &position = m_sql.query(QStringLiteral(
        "INSERT INTO datensatzposition (typ, datensatz, nr, zeilentyp, artikelid, artikelnummer, "
        "herstellernummer, beschreibung, hersteller, menge, preiseinheit, listenpreis, "
        "einzelpreis_netto, mwst, einzelpreis_brutto, einzelgewicht) VALUES (?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Positions are numbered from 0 in their current order, which datensaetze() restores through
    // ORDER BY nr.
    for (int nr = 0; nr < d.anzahlPositionen(); ++nr) {
        const TavrinDatensatz::Position &p = d.position(nr);
        const QVariantList positionWerte = {typ,
                                            id,
                                            nr,
                                            p.typ,
                                            p.artikelid,
                                            StatementCache::text(p.artikelnummer),
                                            StatementCache::text(p.herstellernummer),
                                            StatementCache::text(p.beschreibung),
                                            StatementCache::text(p.hersteller),
                                            Hundredths::round(p.menge.value()),
                                            Hundredths::round(p.preiseinheit.value()),
                                            Hundredths::round(p.listenpreis.value()),
                                            Hundredths::round(p.einzelpreisNetto.value()),
                                            Hundredths::round(p.mwst.value()),
                                            Hundredths::round(p.einzelpreisBrutto.value()),
                                            Hundredths::round(p.einzelgewicht.value())};
        for (int i = 0; i < positionWerte.size(); ++i)
            position.bindValue(i, positionWerte.at(i));
        ok = StatementCache::ausfuehren(position) && ok;
    }
    return ok ? id : -1;
}

std::vector<std::unique_ptr<TavrinDatensatz>>
RecordStore::datensaetze(int kundennummer, int typ, int id, bool mitPositionen) const
{
    std::vector<std::unique_ptr<TavrinDatensatz>> result;
    // A throwaway instance checks that typ is one of the known types; for any other type the
    // result is empty.
    if (!neuerDatensatz(typ))
        return result;

    const QString kopf = QStringLiteral(
        "SELECT id, belegnummer, bestellnummer, bestellername, bemerkung, kundennummer, "
        "datumzeit, in_bearbeitung_seit, mitarbeiter, endpreis_netto, endpreis_brutto "
        "FROM datensatz WHERE kundennummer = ? AND typ = ? AND aktiv <> 0");
    // An id above 0 selects that one record; otherwise all active records of the type come oldest
    // first, with ties ordered by id.
    QSqlQuery &query = m_sql.query(id > 0 ? kopf + QStringLiteral(" AND id = ?")
                                          : kopf + QStringLiteral(" ORDER BY datumzeit, id"));
    query.bindValue(0, kundennummer);
    query.bindValue(1, typ);
    if (id > 0)
        query.bindValue(2, id);
    // A failed head query returns no records at all.
    if (!StatementCache::ausfuehren(query))
        return result;
    while (query.next()) {
        std::unique_ptr<TavrinDatensatz> d = neuerDatensatz(typ);
        d->setId(query.value(0).toInt());
        d->setBelegnummer(query.value(1).toString());
        d->setBestellnummer(query.value(2).toString());
        d->setBestellername(query.value(3).toString());
        d->setBemerkung(query.value(4).toString());
        d->setKundennummer(query.value(5).toInt());
        d->setDatumzeit(dateTime(query.value(6)));
        d->setInBearbeitungSeit(dateTime(query.value(7)));
        d->setMitarbeiter(query.value(8).toString());
        d->setEndpreisNetto(Preis(query.value(9).toLongLong() / 100.0));
        d->setEndpreisBrutto(Preis(query.value(10).toLongLong() / 100.0));
        result.push_back(std::move(d));
    }
    query.finish();

    // Head-only reads skip the position query entirely.
    if (!mitPositionen)
        return result;
    QSqlQuery &positionen = m_sql.query(QStringLiteral(
        "SELECT zeilentyp, artikelid, artikelnummer, herstellernummer, beschreibung, hersteller, "
        "menge, preiseinheit, listenpreis, einzelpreis_netto, mwst, einzelpreis_brutto, "
        "einzelgewicht FROM datensatzposition WHERE typ = ? AND datensatz = ? ORDER BY nr"));
    for (const std::unique_ptr<TavrinDatensatz> &d : result) {
        positionen.bindValue(0, typ);
        positionen.bindValue(1, d->id());
        // When a record's position query fails, that record keeps no positions and the loop moves
        // on to the next one.
        if (!positionen.exec())
            continue;
        while (positionen.next()) {
            // Turns a stored integer column back into a decimal by dividing by 100; for example,
            // 250 becomes 2.5.
            const auto cents = [&positionen](int column) {
                return positionen.value(column).toLongLong() / 100.0;
            };
            d->addPosition(positionen.value(0).toInt(), positionen.value(1).toInt(),
                           positionen.value(2).toString(), positionen.value(3).toString(),
                           positionen.value(4).toString(), positionen.value(5).toString(),
                           Menge(cents(6), Menge::Stueck), Menge(cents(7), Menge::Stueck),
                           Preis(cents(8)), Preis(cents(9)), Prozent(cents(10)), Preis(cents(11)),
                           Menge(cents(12), Menge::Gramm));
        }
        positionen.finish();
    }
    return result;
}

QString RecordStore::kundenname(int kundennummer) const
{
    QSqlQuery &query = m_sql.query(QStringLiteral("SELECT name FROM kunde WHERE kundennummer = ?"));
    query.bindValue(0, kundennummer);
    const QString name = query.exec() && query.next() ? query.value(0).toString() : QString();
    query.finish();
    // A missing customer gives an empty, non-null string, so a null result from this method never
    // occurs.
    return name.isNull() ? QStringLiteral("") : name;
}

int RecordStore::kundennummer(int typ, int id) const
{
    QSqlQuery &query = m_sql.query(QStringLiteral(
        "SELECT kundennummer FROM datensatz WHERE typ = ? AND id = ? AND aktiv <> 0"));
    query.bindValue(0, typ);
    query.bindValue(1, id);
    // Returns -1 when the record does not exist, is inactive or the query fails; callers compare
    // the result with the requester's number.
    const int kunde = query.exec() && query.next() ? query.value(0).toInt() : -1;
    query.finish();
    return kunde;
}

bool RecordStore::kundeWechseln(int typ, int id, int neueKundennummer)
{
    QSqlQuery &query = m_sql.query(QStringLiteral(
        "UPDATE datensatz SET kundennummer = ? WHERE typ = ? AND id = ? AND aktiv <> 0"));
    query.bindValue(0, neueKundennummer);
    query.bindValue(1, typ);
    query.bindValue(2, id);
    // Succeeds only when exactly one active row changed, so a missing or inactive record gives
    // false.
    return StatementCache::ausfuehren(query) && query.numRowsAffected() == 1;
}

bool RecordStore::deaktivieren(int typ, int id)
{
    QSqlQuery &query = m_sql.query(
        QStringLiteral("UPDATE datensatz SET aktiv = 0 WHERE typ = ? AND id = ? AND aktiv <> 0"));
    query.bindValue(0, typ);
    query.bindValue(1, id);
    // Deactivating an already inactive record matches no row and returns false.
    return StatementCache::ausfuehren(query) && query.numRowsAffected() == 1;
}
