/*
 * Checks two Hundredths helpers. round turns a double into a whole count of hundredths, and
 * readNumber parses the cells' number notation into a double and reports whether it succeeded. The
 * round rows probe half-way values, tiny fractions, out-of-range magnitudes and NaN. Each
 * readNumber row is repeated for every locale numberLocales() yields, with the default QLocale
 * switched before the call and set back to the system locale afterwards.
 */
#include "Hundredths.h"
#include "NumberLocales.h"

#include <QTest>

#include <limits>

class TestHundredths : public QObject
{
    Q_OBJECT

private slots:
    void round_data();
    void round();
    void readNumber_data();
    void readNumber();
};

void TestHundredths::round_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");

    QTest::addRow("zero") << 0.0 << qint64(0);
    // In double arithmetic 1.005 times 100 comes out just under 100.5, yet the expected count is
    // 101, so round cannot simply add one half and truncate.
    QTest::addRow("1.005 lies below 100.5 yet rounds up") << 1.005 << qint64(101);
    QTest::addRow("-1.005 rounds away from zero") << -1.005 << qint64(-101);
    QTest::addRow("0.0049995 is one hundredth") << 0.0049995 << qint64(1);
    QTest::addRow("0.00499 is nothing") << 0.00499 << qint64(0);
    QTest::addRow("12.5") << 12.5 << qint64(1250);
    QTest::addRow("huge values are clamped, not undefined")
        << 1.0e300 << qint64(9000000000000000000);
    QTest::addRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
}

void TestHundredths::round()
{
    QFETCH(double, value);
    QFETCH(qint64, expected);
    QCOMPARE(Hundredths::round(value), expected);
}

void TestHundredths::readNumber_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("expected");

    // The cells' notation is read alike whatever the system's number format is.
    const auto add = [](const char *name, const QString &text, bool ok, double expected) {
        for (const QString &locale : numberLocales())
            QTest::addRow("%s (%s)", name, qPrintable(locale)) << locale << text << ok << expected;
    };
    add("decimal comma", "12,5", true, 12.5);
    add("neutral decimal point", "12.5", true, 12.5);
    add("negative with comma", "-0,75", true, -0.75);
    add("no group separators", "1.234,5", false, 0.0);
    add("no English grouping", "1,234.5", false, 0.0);
    add("no Swiss grouping", "1'234.5", false, 0.0);
    add("letters", "12a", false, 0.0);
    add("empty", "", false, 0.0);
    add("infinity is no number", "1e999", false, 0.0);
}

void TestHundredths::readNumber()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, expected);

    QLocale::setDefault(QLocale(locale));
    // Seeded with -1.0 so that the failure rows, which expect 0.0, prove readNumber writes the
    // value even when it returns false.
    double value = -1.0;
    QCOMPARE(Hundredths::readNumber(text, &value), ok);
    QCOMPARE(value, expected);
    QLocale::setDefault(QLocale::system());
}

QTEST_GUILESS_MAIN(TestHundredths)
#include "tst_hundredths.moc"
