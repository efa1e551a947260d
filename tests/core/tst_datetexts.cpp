/*
 * Tests the free functions that turn dates, times and date-times into texts and back. They cover
 * both the dotted display form and the dashed ISO form used in records exchanged with the server.
 * Reading is checked with data rows and writing with fixed values. Round trips check that each
 * written text reads back to the same value. Read results are compared both by value and by
 * nullness or validity.
 */
#include "DateTexts.h"

#include <QTest>

// Date and time texts for display and for the records exchanged with the server.
class TestDateTexts : public QObject
{
    Q_OBJECT

private slots:
    void dateFromText_data();
    void dateFromText();
    void dateToText();
    void timeFromText_data();
    void timeFromText();
    void timeToText();
    void dateTimeFromText_data();
    void dateTimeFromText();
    void dateTimeToText();
};

void TestDateTexts::dateFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");

    // A two-digit year is placed in a window: 00 to 89 become 2000 to 2089, and 90 to 99 become
    // 1990 to 1999. 29.02.00 is valid only because 00 maps to the leap year 2000.
    QTest::addRow("two-digit year below 90 is 20yy") << "31.12.89" << QDate(2089, 12, 31);
    QTest::addRow("two-digit year from 90 is 19yy") << "01.01.90" << QDate(1990, 1, 1);
    QTest::addRow("year 00") << "29.02.00" << QDate(2000, 2, 29);
    QTest::addRow("four-digit year") << "24.12.2005" << QDate(2005, 12, 24);
    QTest::addRow("ISO form") << "2005-12-24" << QDate(2005, 12, 24);
    // Only the date part of an ISO text is read, and text after it is ignored.
    QTest::addRow("ISO form with a time after it") << "2005-12-24 08:15:00" << QDate(2005, 12, 24);
    QTest::addRow("no 30 February") << "2009-02-30" << QDate();
    QTest::addRow("no 29 February 2005") << "29.02.05" << QDate();
    // Day and month need two digits each, so 1.2.2005 is rejected rather than read as 1 February.
    QTest::addRow("one-digit day and month") << "1.2.2005" << QDate();
    QTest::addRow("month 13") << "01.13.2005" << QDate();
    // Year 0000 and a negative year are both rejected.
    QTest::addRow("year 0000") << "0000-01-01" << QDate();
    QTest::addRow("negative year") << "-123-01-01" << QDate();
    QTest::addRow("no separator") << "24122005" << QDate();
    QTest::addRow("empty") << "" << QDate();
    QTest::addRow("letters") << "ab.cd.efgh" << QDate();
    QTest::addRow("lone dash") << "-" << QDate();
}

void TestDateTexts::dateFromText()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // The global scope operator picks the free function, because the slot of the same name would
    // otherwise hide it inside this member function.
    const QDate read = ::dateFromText(text);
    QCOMPARE(read, date);
    QCOMPARE(read.isNull(), date.isNull());
}

void TestDateTexts::dateToText()
{
    QCOMPARE(::dateToText(QDate(2005, 3, 7)), QStringLiteral("07.03.2005"));
    // A null or invalid date is written as an all-zero placeholder instead of an empty text.
    // QDate(2009, 2, 30) is invalid, so it takes the same form.
    QCOMPARE(::dateToText(QDate()), QStringLiteral("00.00.0000"));
    QCOMPARE(::dateToText(QDate(2009, 2, 30)), QStringLiteral("00.00.0000"));
    QCOMPARE(dateToIsoText(QDate(2005, 3, 7)), QStringLiteral("2005-03-07"));
    QCOMPARE(dateToIsoText(QDate()), QStringLiteral("0000-00-00"));

    // Every text written is read back to the same date.
    for (const QDate &date : {QDate(1990, 1, 1), QDate(2089, 12, 31), QDate(2024, 2, 29)}) {
        QCOMPARE(::dateFromText(::dateToText(date)), date);
        QCOMPARE(::dateFromText(dateToIsoText(date)), date);
    }
}

void TestDateTexts::timeFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("time");

    // Missing minutes and seconds count as 0, and parts need not have two digits.
    QTest::addRow("hours") << "8" << QTime(8, 0, 0);
    QTest::addRow("hours and minutes") << "8:5" << QTime(8, 5, 0);
    QTest::addRow("all three") << "23:59:59" << QTime(23, 59, 59);
    QTest::addRow("empty parts count as 0") << "12::30" << QTime(12, 0, 30);
    QTest::addRow("parts after the seconds are ignored") << "1:2:3:4" << QTime(1, 2, 3);
    // Each part is range checked: hours 0 to 23, minutes and seconds 0 to 59.
    QTest::addRow("hour 24") << "24:00" << QTime();
    QTest::addRow("minute 60") << "8:60" << QTime();
    QTest::addRow("negative") << "-1:00" << QTime();
    // Text that is not a number reads as hour 0, a valid midnight, not as an invalid time.
    QTest::addRow("letters are no number") << "acht" << QTime(0, 0, 0);
    // 4294967304 is 2 to the 32 plus 8, so a parse that kept only the low 32 bits would give hour
    // 8. This row requires an invalid time instead.
    QTest::addRow("beyond int wraps to nothing") << "4294967304:0" << QTime();
}

void TestDateTexts::timeFromText()
{
    QFETCH(QString, text);
    QFETCH(QTime, time);
    const QTime read = ::timeFromText(text);
    QCOMPARE(read.isValid(), time.isValid());
    QCOMPARE(read, time);
}

void TestDateTexts::timeToText()
{
    QCOMPARE(::timeToText(QTime(8, 5, 3)), QStringLiteral("08:05:03"));
    // Passing false drops the seconds.
    QCOMPARE(::timeToText(QTime(8, 5, 3), false), QStringLiteral("08:05"));
    QCOMPARE(::timeFromText(::timeToText(QTime(17, 45, 12))), QTime(17, 45, 12));
}

void TestDateTexts::dateTimeFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("dateTime");

    QTest::addRow("display form") << "31.12.89 14:30"
                                  << QDateTime(QDate(2089, 12, 31), QTime(14, 30));
    QTest::addRow("server form") << "2005-12-24 08:15:30"
                                 << QDateTime(QDate(2005, 12, 24), QTime(8, 15, 30));
    // Whatever character separates date and time is accepted, whether a blank, a T or an
    // underscore.
    QTest::addRow("the separator is not examined")
        << "2005-12-24T08:15:30" << QDateTime(QDate(2005, 12, 24), QTime(8, 15, 30));
    QTest::addRow("display form, other separator")
        << "01.01.90_07:05" << QDateTime(QDate(1990, 1, 1), QTime(7, 5));
    QTest::addRow("empty") << "" << QDateTime();
}

void TestDateTexts::dateTimeFromText()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, dateTime);
    const QDateTime read = ::dateTimeFromText(text);
    QCOMPARE(read.isNull(), dateTime.isNull());
    QCOMPARE(read, dateTime);
}

void TestDateTexts::dateTimeToText()
{
    const QDateTime moment(QDate(2005, 12, 24), QTime(8, 15, 30));
    QCOMPARE(::dateTimeToText(moment), QStringLiteral("24.12.2005 08:15:30"));
    QCOMPARE(::dateTimeToText(moment, false), QStringLiteral("24.12.2005 08:15"));
    QCOMPARE(dateTimeToIsoText(moment), QStringLiteral("2005-12-24 08:15:30"));
    // A null date-time: the date placeholder, a blank and no time.
    QCOMPARE(dateTimeToIsoText(QDateTime()), QStringLiteral("0000-00-00 "));
    // The ISO text reads back to the same moment, seconds included.
    QCOMPARE(::dateTimeFromText(dateTimeToIsoText(moment)), moment);

    // Garbage never yields a valid date-time.
    QVERIFY(!::dateTimeFromText(QStringLiteral("x")).isValid());
    // A long run of dashes must not yield a valid date-time either.
    QVERIFY(!::dateTimeFromText(QString(10000, u'-')).isValid());
}

QTEST_GUILESS_MAIN(TestDateTexts)
#include "tst_datetexts.moc"
