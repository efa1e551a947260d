/*
 * Tests RecordStore and RecordQueryHandler on a fresh in-memory SQLite database for each test
 * function. The covered cases are the round trip through the client's XML, per-kind id numbering,
 * the selection of entries, owner change and deactivation, refused queries, generated demo
 * records, and concurrent writers. init opens the database under one connection name and cleanup
 * removes that connection, so the name can be reused by the next function. Queries go through
 * abfragen, which parses the answer again from text. Only the concurrency test uses a file
 * database through ShopDatabase, since separate connections to ":memory:" would each see a
 * database of their own.
 */
#include "AuftragsAnfragen.h"
#include "AuftragsListe.h"
#include "Catalogue.h"
#include "DemoCatalogue.h"
#include "DemoRecords.h"
#include "RecordQueryHandler.h"
#include "RecordStore.h"
#include "ShopDatabase.h"

#include <QMutex>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

QSqlDatabase neueDatenbank(const QString &name)
{
    // Each ":memory:" connection is its own empty database, so the schema is created here for each
    // one. If opening fails, the unopened handle is returned and the caller's isOpen check catches
    // it.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (!db.open())
        return db;
    QSqlQuery query(db);
    for (const QString &statement : Catalogue::schema() + RecordStore::schema())
        query.exec(statement);
    return db;
}

void schliessen(QSqlDatabase &db)
{
    // The name is read first, and the handle is reset before removeDatabase. Qt warns about, and
    // breaks, a connection that is removed while a QSqlDatabase still refers to it.
    const QString name = db.connectionName();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

// Everything a record says, in one text: the client's form plus the unit weights.
QString alles(const TavrinDatensatz &d)
{
    QDomDocument document;
    document.appendChild(d.toDomElement(document));
    QString text = document.toString(1);
    // Adding the unit weight of each position in hundredths makes a weight difference fail the
    // comparison as well.
    for (const TavrinDatensatz::Position &p : d.positionen())
        text += QLatin1Char(' ') + p.einzelgewicht.toHundredths();
    return text;
}

TavrinBestellung bestellung()
{
    TavrinBestellung b;
    // Quotes, a line break, "<" and "&" check that text survives XML escaping. The fractional
    // weight 1250.5 g and the quantity 12.5 check that decimals survive storage.
    b.setBelegnummer(QStringLiteral("B-2024-00001"));
    b.setBestellnummer(QStringLiteral("KS-AB 12 \"Kombi\""));
    b.setBestellername(QStringLiteral("Jörg Berger"));
    b.setBemerkung(QStringLiteral("Zeile 1\nZeile 2 <eilt> & mehr"));
    b.setKundennummer(10001);
    b.setDatumzeit(QDateTime(QDate(2024, 5, 2), QTime(9, 15, 30)));
    b.setMitarbeiter(QStringLiteral("Frau Kaya"));
    b.setEndpreisNetto(Preis(123.45));
    b.setEndpreisBrutto(Preis(146.91));
    b.addPosition(0, 4711, "BB-1001", "N4 100", "Bremsbelagsatz", "Norvik", Menge(2, Menge::Stueck),
                  Menge(1, Menge::Stueck), Preis(89.9), Preis(60), Prozent(19), Preis(71.4),
                  Menge(1250.5, Menge::Gramm));
    b.addPosition(0, 4712, "KA-1001", "SKW-1", "Fahrzeugleitung", "Selbacher Kabelwerk",
                  Menge(12.5, Menge::Stueck), Menge(100, Menge::Stueck), Preis(38), Preis(27),
                  Prozent(19), Preis(0.32), Menge(14, Menge::Gramm));
    // A text line with zero quantities and no weight. In the total weight only the two article
    // lines count: 2 × 1250.5 + 12.5 × 14 = 2501 + 175 = 2676 g.
    b.addPosition(3, 0, QString(), QString(), QStringLiteral("Nur eine Textzeile"), QString(),
                  Menge(Menge::Stueck), Menge(Menge::Stueck), Preis(), Preis(), Prozent(), Preis(),
                  Menge(Menge::Gramm));
    return b;
}

} // namespace

class TestDatensatzSpeicher : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void roundTripToTheClient();
    void idsPerKind();
    void entriesSelect_data();
    void entriesSelect();
    void ownerAndVisibility();
    void refusedRequests_data();
    void refusedRequests();

    void demoRecords();
    void concurrentWritersTakeDistinctIds();

private:
    AuftragsListe abfragen(int kunde, const AuftragsAnfragen &anfragen) const;

    QSqlDatabase m_db;
    std::unique_ptr<RecordStore> m_store;
};

void TestDatensatzSpeicher::init()
{
    m_db = neueDatenbank(QStringLiteral("datensaetze"));
    QVERIFY(m_db.isOpen());
    m_store = std::make_unique<RecordStore>(m_db);
}

void TestDatensatzSpeicher::cleanup()
{
    m_store.reset();
    schliessen(m_db);
}

AuftragsListe TestDatensatzSpeicher::abfragen(int kunde, const AuftragsAnfragen &anfragen) const
{
    const RecordQueryHandler handler(*m_store);
    const ShopAnswer answer = handler.beantworten(kunde, anfragen.toDocument());
    // Through text, as the client meets it.
    QDomDocument document;
    document.setContent(answer.content.toString(1));
    return AuftragsListe(document);
}

void TestDatensatzSpeicher::roundTripToTheClient()
{
    TavrinBestellung original = bestellung();
    original.setInBearbeitungSeit(QDateTime(QDate(2024, 5, 2), QTime(9, 40)));
    // The first record in a fresh database gets id 1.
    const int id = m_store->speichern(original, 10001);
    QCOMPARE(id, 1);
    original.setId(id);
    TavrinAngebot ohneBearbeitung(bestellung());
    // Made from the same order data but never given an in-process time, so the offer must come
    // back with a null one.
    ohneBearbeitung.setId(m_store->speichern(ohneBearbeitung, 10001));

    AuftragsAnfragen anfragen;
    // Id -1 asks for all records of the kind, with positions.
    anfragen.add(TavrinDatensatz::Bestellung, -1, 0, true);
    anfragen.add(TavrinDatensatz::Angebot, -1, 0, true);
    const AuftragsListe liste = abfragen(10001, anfragen);
    QCOMPARE(liste.bestellungen().size(), 1);
    QCOMPARE(alles(liste.bestellungen().at(0)), alles(original));
    QCOMPARE(liste.bestellungen().at(0).position(0).einzelgewicht.value(), 1250.5);
    QCOMPARE(liste.bestellungen().at(0).gesamtgewicht().value(), 2501.0 + 175.0);
    QCOMPARE(liste.angebote().size(), 1);
    QCOMPARE(alles(liste.angebote().at(0)), alles(ohneBearbeitung));
    QVERIFY(liste.angebote().at(0).inBearbeitungSeit().isNull());
}

void TestDatensatzSpeicher::idsPerKind()
{
    // Orders are numbered 1 and 2 whichever customer owns them. The delivery note starts again at
    // 1, since numbering runs per kind.
    QCOMPARE(m_store->speichern(bestellung(), 10001), 1);
    QCOMPARE(m_store->speichern(bestellung(), 10002), 2);
    QCOMPARE(m_store->speichern(TavrinLieferschein(bestellung()), 10001), 1);
    TavrinRechnung fest(bestellung());
    fest.setId(40);
    // A preset id is kept, and the next free invoice id follows it.
    QCOMPARE(m_store->speichern(fest, 10001), 40);
    QCOMPARE(m_store->naechsteId(TavrinDatensatz::Rechnung), 41);

    // Stored again under its id, the record is replaced, positions included.
    fest.addPosition(TavrinDatensatz::Position());
    QCOMPARE(m_store->speichern(fest, 10001), 40);
    const auto gelesen = m_store->datensaetze(10001, TavrinDatensatz::Rechnung, 40, true);
    QCOMPARE(gelesen.size(), size_t(1));
    // The three positions are replaced by the four of the stored record, not added to them.
    QCOMPARE(gelesen.front()->anzahlPositionen(), 4);
}

void TestDatensatzSpeicher::entriesSelect_data()
{
    QTest::addColumn<QList<int>>("eintrag");
    // Columns of eintrag: kind, id, third argument of add, and positions flag (nonzero means
    // true). In these rows kind 1 selects orders and kind 3 invoices.
    QTest::addColumn<QList<int>>("anzahlen"); // offers, orders, notes, invoices
    QTest::addColumn<int>("positionen");

    QTest::addRow("all orders with positions")
        << QList<int>{1, -1, 0, 1} << QList<int>{0, 2, 0, 0} << 6;
    QTest::addRow("all orders without positions")
        << QList<int>{1, 0, 0, 0} << QList<int>{0, 2, 0, 0} << 0;
    QTest::addRow("one order") << QList<int>{1, 2, 0, 1} << QList<int>{0, 1, 0, 0} << 3;
    // Invoice ids start at 1, so an invoice with id 2 does not exist.
    QTest::addRow("an id of another kind") << QList<int>{3, 2, 0, 1} << QList<int>{0, 0, 0, 0} << 0;
    QTest::addRow("invoices when asked") << QList<int>{3, -1, 1, 1} << QList<int>{0, 0, 0, 1} << 3;
    QTest::addRow("an unknown id") << QList<int>{1, 99, 0, 1} << QList<int>{0, 0, 0, 0} << 0;
}

void TestDatensatzSpeicher::entriesSelect()
{
    QFETCH(QList<int>, eintrag);
    QFETCH(QList<int>, anzahlen);
    QFETCH(int, positionen);

    m_store->speichern(bestellung(), 10001);
    m_store->speichern(bestellung(), 10001);
    m_store->speichern(bestellung(), 10002);
    // Fixture: orders 1 and 2 belong to 10001, order 3 to 10002, and invoice 1 to 10001.
    m_store->speichern(TavrinRechnung(bestellung()), 10001);

    AuftragsAnfragen anfragen;
    anfragen.add(eintrag.at(0), eintrag.at(1), eintrag.at(2), eintrag.at(3) != 0);
    const AuftragsListe liste = abfragen(10001, anfragen);
    QCOMPARE(QList<int>({int(liste.angebote().size()), int(liste.bestellungen().size()),
                         int(liste.lieferscheine().size()), int(liste.rechnungen().size())}),
             anzahlen);
    int gezaehlt = 0;
    for (const TavrinBestellung &b : liste.bestellungen())
        gezaehlt += b.anzahlPositionen();
    for (const TavrinRechnung &r : liste.rechnungen())
        gezaehlt += r.anzahlPositionen();
    QCOMPARE(gezaehlt, positionen);
}

void TestDatensatzSpeicher::ownerAndVisibility()
{
    const int id = m_store->speichern(TavrinLieferschein(bestellung()), 10001);
    QCOMPARE(m_store->kundennummer(TavrinDatensatz::Lieferschein, id), 10001);
    // After the owner change only 10002 sees the note.
    QVERIFY(m_store->kundeWechseln(TavrinDatensatz::Lieferschein, id, 10002));
    QCOMPARE(m_store->kundennummer(TavrinDatensatz::Lieferschein, id), 10002);
    QVERIFY(m_store->datensaetze(10001, TavrinDatensatz::Lieferschein, -1, false).empty());
    QCOMPARE(m_store->datensaetze(10002, TavrinDatensatz::Lieferschein, id, false).size(),
             size_t(1));
    // The same id under another kind is a different record, so the change fails.
    QVERIFY(!m_store->kundeWechseln(TavrinDatensatz::Bestellung, id, 10001));

    QVERIFY(m_store->deaktivieren(TavrinDatensatz::Lieferschein, id));
    // A second deactivation reports false. After it the record is invisible and its owner reads
    // -1.
    QVERIFY(!m_store->deaktivieren(TavrinDatensatz::Lieferschein, id));
    QVERIFY(m_store->datensaetze(10002, TavrinDatensatz::Lieferschein, id, false).empty());
    QCOMPARE(m_store->kundennummer(TavrinDatensatz::Lieferschein, id), -1);
}

void TestDatensatzSpeicher::refusedRequests_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("error");

    QString many = QStringLiteral("<auftragsanfragen>");
    // The loop runs to MaxEintraege inclusive, one entry over the limit. The expected text spells
    // the limit as 100.
    for (int i = 0; i <= RecordQueryHandler::MaxEintraege; ++i)
        many += QStringLiteral("<auftragsanfrage auftragstyp=\"bestellung\"/>");
    many += QStringLiteral("</auftragsanfragen>");
    QTest::addRow("too many entries")
        << many << "Die Auftragsanfrage enthält zu viele Einträge (höchstens 100).";
    QTest::addRow("another root") << "<artikelanfragen/>"
                                  << "Die Auftragsanfrage enthält kein Element „auftragsanfragen“.";
    // An unknown kind, an id that is not a number, a kind in other capitals and a non-numeric
    // positions flag are all answered with an empty list, not an error.
    QTest::addRow("unknown kinds and odd values are no error")
        << "<auftragsanfragen><auftragsanfrage auftragstyp=\"gutschrift\"/>"
           "<auftragsanfrage id=\"x' OR 1=1\" auftragstyp=\"Bestellung\" positionen=\"ja\"/>"
           "</auftragsanfragen>"
        << "";
}

void TestDatensatzSpeicher::refusedRequests()
{
    QFETCH(QString, document);
    QFETCH(QString, error);
    QDomDocument content;
    content.setContent(document);
    const ShopAnswer answer = RecordQueryHandler(*m_store).beantworten(10001, content);
    QCOMPARE(answer.error, error);
    if (error.isEmpty())
        QCOMPARE(answer.content.documentElement().tagName(), QStringLiteral("auftragsliste"));
}

void TestDatensatzSpeicher::demoRecords()
{
    QVERIFY(DemoCatalogue::fill(m_db));
    const QDate bis(2024, 6, 30);
    // Demo records are generated for the year up to this date.
    QVERIFY(DemoRecords::fill(m_db, bis));

    AuftragsAnfragen anfragen;
    anfragen.add(TavrinDatensatz::Bestellung, -1, 0, true);
    anfragen.add(TavrinDatensatz::Angebot, -1, 0, true);
    anfragen.add(TavrinDatensatz::Lieferschein, -1, 0, true);
    anfragen.add(TavrinDatensatz::Rechnung, -1, 0, true);
    QString erster;
    for (const int kunde : {10001, 10002}) {
        const AuftragsListe liste = abfragen(kunde, anfragen);
        QVERIFY2(liste.bestellungen().size() > 80, qPrintable(QString::number(kunde)));
        QVERIFY(liste.lieferscheine().size() > 60);
        QVERIFY(liste.angebote().size() > 10);
        QVERIFY(liste.rechnungen().size() >= 11);

        QDateTime vorher;
        for (const TavrinBestellung &b : liste.bestellungen()) {
            QCOMPARE(b.kundennummer(), kunde);
            QVERIFY(b.anzahlPositionen() > 0);
            // Each order lies within the year ending at the fill date.
            QVERIFY(b.datumzeit().date() > bis.addYears(-1) && b.datumzeit().date() <= bis);
            QVERIFY2(vorher.isNull() || vorher <= b.datumzeit(), "oldest first");
            vorher = b.datumzeit();
            QVERIFY(b.belegnummer().startsWith(QLatin1String("B-")));
            double netto = 0;
            for (int i = 0; i < b.anzahlPositionen(); ++i)
                netto += b.nettoGesamt(i).value();
            // The sum of the line totals must match the stored net total within five cents.
            QVERIFY2(qAbs(netto - b.endpreisNetto().value()) < 0.05, qPrintable(b.belegnummer()));
            QVERIFY(b.endpreisBrutto() > b.endpreisNetto());
        }
        QVERIFY(liste.bestellungen().last().gesamtgewicht() > Menge(Menge::Gramm));
        if (kunde == 10001)
            erster = alles(liste.bestellungen().first());
        else
            QVERIFY(alles(liste.bestellungen().first()) != erster);
    }

    // The same day gives the same records.
    QSqlDatabase zweite = neueDatenbank(QStringLiteral("zweite"));
    {
        QVERIFY(DemoCatalogue::fill(zweite));
        QVERIFY(DemoRecords::fill(zweite, bis));
        // The store lives inside the block, so it is gone before schliessen removes the
        // connection. Filling with the same date must give the same order 1, with the same owner.
        RecordStore store(zweite);
        const int kunde = m_store->kundennummer(TavrinDatensatz::Bestellung, 1);
        QCOMPARE(store.kundennummer(TavrinDatensatz::Bestellung, 1), kunde);
        const auto a = store.datensaetze(kunde, TavrinDatensatz::Bestellung, 1, true);
        const auto b = m_store->datensaetze(kunde, TavrinDatensatz::Bestellung, 1, true);
        QCOMPARE(a.size(), size_t(1));
        QCOMPARE(alles(*a.front()), alles(*b.front()));
    }
    schliessen(zweite);
}

// Several connections store new records at once, as the server's worker threads do: each
// record gets an id of its own and none is overwritten.
void TestDatensatzSpeicher::concurrentWritersTakeDistinctIds()
{
    QTemporaryDir folder;
    // A file database, because each in-memory connection would be a database of its own.
    ShopDatabase database(folder.filePath(QStringLiteral("shop.sqlite")));
    QString error;
    QVERIFY2(database.open(&error), qPrintable(error));

    constexpr int Writers = 4;
    constexpr int Records = 25;
    QMutex mutex;
    QList<int> ids;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int w = 0; w < Writers; ++w) {
        threads.emplace_back(QThread::create([&database, &mutex, &ids, w] {
            const QString name = QStringLiteral("schreiber-%1").arg(w);
            {
                // Each thread opens its own named connection, since a Qt SQL connection may only
                // be used from the thread that created it. The store is scoped so it is destroyed
                // before closeConnection.
                RecordStore store(database.openConnection(name));
                for (int i = 0; i < Records; ++i) {
                    TavrinBestellung b = bestellung();
                    // With id 0 the store assigns a new id instead of keeping a preset one.
                    b.setId(0);
                    const int id = store.speichern(b, 10001);
                    // The mutex serialises appends to the shared list; the store calls themselves
                    // run unlocked.
                    const QMutexLocker lock(&mutex);
                    ids.append(id);
                }
            }
            ShopDatabase::closeConnection(name);
        }));
        threads.back()->start();
    }
    for (auto &thread : threads)
        QVERIFY(thread->wait(60000));

    QCOMPARE(ids.size(), Writers * Records);
    QVERIFY(!ids.contains(-1));
    // -1 would mark a failed store. Writers × Records distinct ids and as many rows mean no record
    // was lost or overwritten.
    QCOMPARE(QSet<int>(ids.cbegin(), ids.cend()).size(), Writers * Records);
    QSqlQuery count(database.connection());
    QVERIFY(count.exec(QStringLiteral("SELECT count(*) FROM datensatz")));
    QVERIFY(count.next());
    QCOMPARE(count.value(0).toInt(), Writers * Records);
}

QTEST_GUILESS_MAIN(TestDatensatzSpeicher)
#include "tst_datensatzspeicher.moc"
