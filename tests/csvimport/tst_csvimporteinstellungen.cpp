/*
 * Checks that CSVImportEinstellungen keeps every field through a toXml and fromXml round trip,
 * that fromXml fills gaps with defaults and loose values, and that fromXml returns an empty result
 * for each text it refuses. fromXml's result is tested as a boolean and dereferenced with ->, so a
 * refused text needs no further checks.
 */
#include "CSVImportEinstellungen.h"

#include <QTest>

// The stored settings of the CSV import: written and read back, and texts from a settings
// store that are refused rather than trusted.
class TestCSVImportEinstellungen : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void defaultsAndLenientValues();
    void refused_data();
    void refused();
};

void TestCSVImportEinstellungen::roundTrip()
{
    CSVImportEinstellungen settings;
    // Quotes, an ampersand, angle brackets and a non-ASCII letter in the path check that attribute
    // values are escaped on writing and restored on reading.
    settings.ersteDatei = QStringLiteral("/home/kunde/Bestellung \"März\" & <neu>.csv");
    settings.trennzeichen = CSVImportEinstellungen::Trennzeichen::Tab;
    settings.begrenzungszeichen = QStringLiteral("\"");
    settings.startzeile = 2;
    // Each pair is column then target id, as in the XML items: spalte="2" id="1" reads back as {2,
    // 1} in defaultsAndLenientValues.
    settings.spalten = {{0, 0}, {3, 3}, {5, 1}};

    const QString xml = settings.toXml();
    // The separator is written as the lowercase word, and the column list starts on its own line
    // indented by one space.
    QVERIFY(xml.contains("trennzeichen=\"tab\""));
    QVERIFY(xml.contains("\n <spaltenliste>"));
    QCOMPARE(CSVImportEinstellungen::fromXml(xml), settings);
}

void TestCSVImportEinstellungen::defaultsAndLenientValues()
{
    const auto settings = CSVImportEinstellungen::fromXml(
        "<csvimport trennzeichen=\"KOMMA\" startzeile=\"x\"><liste><item spalte=\"2\" id=\"1\"/>"
        "<item spalte=\"-1\" id=\"2\"/><item id=\"3\"/><item spalte=\"4\"/></liste>"
        "<zweite><item spalte=\"9\" id=\"9\"/></zweite></csvimport>");
    QVERIFY(settings);
    QCOMPARE(settings->trennzeichen, CSVImportEinstellungen::Trennzeichen::Komma);
    QCOMPARE(settings->startzeile, 1);
    QCOMPARE(settings->ersteDatei, QString());
    // Only the items of the first list with a column count; a missing id stays -1.
    QCOMPARE(settings->spalten, (QList<CSVImportEinstellungen::Spalte>{{2, 1}, {4, -1}}));

    const auto bare = CSVImportEinstellungen::fromXml("<csvimport/>");
    QVERIFY(bare);
    QCOMPARE(bare->trennzeichen, CSVImportEinstellungen::Trennzeichen::Semikolon);
    // Per this expectation, a separator name the reader does not know yields Tab.
    QCOMPARE(CSVImportEinstellungen::fromXml("<csvimport trennzeichen=\"pipe\"/>")->trennzeichen,
             CSVImportEinstellungen::Trennzeichen::Tab);
}

void TestCSVImportEinstellungen::refused_data()
{
    QTest::addColumn<QString>("xml");

    QTest::addRow("empty") << QString();
    QTest::addRow("no XML") << "Semikolon;1";
    QTest::addRow("unclosed") << "<csvimport><spaltenliste>";
    QTest::addRow("other root") << "<einstellungen/>";
    // A document type declaration is refused even when it declares no entities.
    QTest::addRow("document type") << "<!DOCTYPE csvimport><csvimport/>";
    // Entities that refer to other entities are refused before any expansion reaches the settings.
    QTest::addRow("entity expansion")
        << "<!DOCTYPE c [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
           "<csvimport erste_datei=\"&b;\"/>";
    QTest::addRow("external entity")
        << "<!DOCTYPE c [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><csvimport>&x;</csvimport>";
    // Twenty nested elements inside the root are enough to exceed the depth the reader allows.
    QString deep = "<csvimport>";
    for (int i = 0; i < 20; ++i)
        deep += "<a>";
    for (int i = 0; i < 20; ++i)
        deep += "</a>";
    QTest::addRow("too deep") << deep + "</csvimport>";
    QString many = "<csvimport><spaltenliste>";
    // The loop runs MaxItems + 1 times because of <=, so the list holds one item over the limit.
    for (int i = 0; i <= CSVImportEinstellungen::MaxItems; ++i)
        many += "<item spalte=\"1\" id=\"1\"/>";
    QTest::addRow("too many columns") << many + "</spaltenliste></csvimport>";
    // A single attribute of MaxTextLength characters already gets the whole text refused.
    QTest::addRow("too long") << "<csvimport erste_datei=\"" +
                                     QString(CSVImportEinstellungen::MaxTextLength, u'x') + "\"/>";
}

void TestCSVImportEinstellungen::refused()
{
    QFETCH(QString, xml);
    QVERIFY(!CSVImportEinstellungen::fromXml(xml));
}

QTEST_GUILESS_MAIN(TestCSVImportEinstellungen)
#include "tst_csvimporteinstellungen.moc"
