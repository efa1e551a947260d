/*
 * Tests the Menge, Preis and Prozent value types: reading cell text with fromText, display text
 * with toText, the hundredths wire form, comparisons, arithmetic, and the debug messages for unit
 * mismatches and division by zero. Reading rows run once per locale from numberLocales(), with the
 * default locale set per row and put back to de_DE by cleanup. Expected messages are declared with
 * QTest::ignoreMessage, while sameUnitsStayQuiet installs a collecting handler to prove that no
 * message at all is logged.
 */
#include "Menge.h"
#include "NumberLocales.h"
#include "Preis.h"
#include "Prozent.h"

#include <QLocale>
#include <QTest>

// Quantity, price and percentage values: reading user input, display and wire texts,
// arithmetic on hundredths and the debug diagnostics.
class TestValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void preisFromText_data();
    void preisFromText();
    void mengeFromText_data();
    void mengeFromText();
    void prozentFromText_data();
    void prozentFromText();

    void preisToText_data();
    void preisToText();
    void mengeToText_data();
    void mengeToText();
    void prozentToText_data();
    void prozentToText();
    void wireForms();

    void comparisonsUseHundredths();
    void mengeArithmetic();
    void mengeRemainder_data();
    void mengeRemainder();
    void unitMismatchDiagnostics_data();
    void unitMismatchDiagnostics();
    void sameUnitsStayQuiet();
    void positionWeight_data();
    void positionWeight();
    void preisArithmetic();
    void dividedByZeroQuantity_data();
    void dividedByZeroQuantity();
};

namespace {

const QString German = QStringLiteral("de_DE");

// Messages caught by sameUnitsStayQuiet.
QStringList caughtMessages;

// Appends every message of any type. It is installed only while sameUnitsStayQuiet runs its
// operations, and caughtMessages is cleared first there.
void catchMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    caughtMessages.append(message);
}

// The fromText rules read the cells' notation, so their results must not depend on the
// system's number format: each row runs under every locale of numberLocales().
void addUnderEveryLocale(const char *name, const QString &text, bool valid, double value)
{
    for (const QString &locale : numberLocales())
        QTest::addRow("%s (%s)", name, qPrintable(locale)) << locale << text << valid << value;
}

// The three fromText tables share these columns in the order addUnderEveryLocale fills them. The
// value column also holds the expected value() of invalid results, which is 0 in every such row.
void addReadingColumns()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
}

} // namespace

void TestValues::initTestCase()
{
    QLocale::setDefault(QLocale(German));
}

void TestValues::cleanup()
{
    QLocale::setDefault(QLocale(German));
}

void TestValues::preisFromText_data()
{
    addReadingColumns();
    // Preis::fromText takes German or English grouping, a trailing currency sign and surrounding
    // blanks. A lone point groups when exactly three digits follow it and is a decimal point
    // otherwise, so 1.234 is 1234 here, unlike in PreisAusdruck, where it is 1,234.
    addUnderEveryLocale("German grouping", "1.234,56", true, 1234.56);
    addUnderEveryLocale("English grouping", "1,234.56", true, 1234.56);
    addUnderEveryLocale("currency sign", "1.234,56€", true, 1234.56);
    addUnderEveryLocale("currency sign after a blank", " 1.234,56 € ", true, 1234.56);
    addUnderEveryLocale("point before three digits groups", "1.234", true, 1234);
    addUnderEveryLocale("point before two digits is decimal", "1.23", true, 1.23);
    addUnderEveryLocale("two groups", "1.234.567", true, 1234567);
    addUnderEveryLocale("one decimal", "12,5", true, 12.5);
    addUnderEveryLocale("trailing comma", "12,", true, 12);
    addUnderEveryLocale("negative with leading zeros", "-00,5", true, -0.5);
    addUnderEveryLocale("only zeros", "000", true, 0);
    // Empty text is a valid 0, unlike with Menge::fromText below. A lone '+', letters, and numbers
    // beyond a double are invalid, with value 0.
    addUnderEveryLocale("empty reads as 0", "", true, 0);
    addUnderEveryLocale("letters", "12a", false, 0);
    addUnderEveryLocale("lone sign of another kind", "+", false, 0);
    addUnderEveryLocale("too large for a double", QString(400, u'9'), false, 0);
    addUnderEveryLocale("exponent beyond double", "1e400", false, 0);
}

void TestValues::preisFromText()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);

    QLocale::setDefault(QLocale(locale));
    const Preis price = Preis::fromText(text);
    QCOMPARE(price.isValid(), valid);
    QCOMPARE(price.value(), value);
}

void TestValues::mengeFromText_data()
{
    addReadingColumns();
    // Menge::fromText removes the unit text and every 'x' before reading, so 1x1x reads as 11. It
    // accepts a decimal point or a comma but refuses two separators. Empty text, a lone sign and a
    // bare unit word are invalid.
    addUnderEveryLocale("unit word", "10 Stück", true, 10);
    addUnderEveryLocale("unit symbol", "2,5m", true, 2.5);
    addUnderEveryLocale("every x is removed", "1x1x", true, 11);
    addUnderEveryLocale("decimal point", " 2.25 ", true, 2.25);
    addUnderEveryLocale("negative", "-3", true, -3);
    addUnderEveryLocale("no number", "Stück", false, 0);
    addUnderEveryLocale("empty", "", false, 0);
    addUnderEveryLocale("lone sign", "-", false, 0);
    addUnderEveryLocale("two separators", "1,2,3", false, 0);
    addUnderEveryLocale("exponent beyond double", "1e400", false, 0);
    addUnderEveryLocale("very long number", QString(100000, u'9'), false, 0);
}

void TestValues::mengeFromText()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);

    QLocale::setDefault(QLocale(locale));
    const Menge quantity = Menge::fromText(text, Menge::Liter);
    QCOMPARE(quantity.isValid(), valid);
    QCOMPARE(quantity.value(), value);
    // The unit argument is kept even when the text cannot be read.
    QCOMPARE(quantity.unit(), int(Menge::Liter));
}

void TestValues::prozentFromText_data()
{
    addReadingColumns();
    // Prozent::fromText drops one trailing percent sign, so '%' alone is a valid 0 while 5%% is
    // refused. It also rejects the group separators that Preis accepts.
    addUnderEveryLocale("decimal comma and sign", "15,5%", true, 15.5);
    addUnderEveryLocale("negative", "-3", true, -3);
    addUnderEveryLocale("negative with leading zeros", "-00,5%", true, -0.5);
    addUnderEveryLocale("group separators are refused", "1.000,5", false, 0);
    addUnderEveryLocale("sign alone", "%", true, 0);
    addUnderEveryLocale("only one sign is dropped", "5%%", false, 0);
    addUnderEveryLocale("letters", "zehn", false, 0);
    addUnderEveryLocale("exponent beyond double", "1e400", false, 0);
}

void TestValues::prozentFromText()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);

    QLocale::setDefault(QLocale(locale));
    const Prozent percent = Prozent::fromText(text);
    QCOMPARE(percent.isValid(), valid);
    QCOMPARE(percent.value(), value);
}

void TestValues::preisToText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // Always two decimals, with point grouping from four integer digits and half-way hundredths
    // rounded away from zero. A value that rounds to zero hundredths loses its sign, so -0.004
    // shows 0,00.
    QTest::addRow("zero") << 0.0 << "0,00";
    QTest::addRow("cents") << 0.05 << "0,05";
    QTest::addRow("three integer digits, no group") << 123.45 << "123,45";
    QTest::addRow("six integer digits") << 123456.78 << "123.456,78";
    QTest::addRow("seven integer digits, decimals rounded") << 1234567.891 << "1.234.567,89";
    QTest::addRow("negative") << -12.5 << "-12,50";
    QTest::addRow("negative with groups") << -1234.5 << "-1.234,50";
    QTest::addRow("1.005 rounds up") << 1.005 << "1,01";
    QTest::addRow("-1.005 rounds away from zero") << -1.005 << "-1,01";
    QTest::addRow("half a cent below zero") << -0.004 << "0,00";
}

void TestValues::preisToText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(Preis(value).toText(), text);
    // The display text reads back to the same hundredths.
    QCOMPARE(Preis::fromText(text).toHundredths(), Preis(value).toHundredths());
}

void TestValues::mengeToText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("text");

    // The rows show the unit codes: 0 pieces (no symbol, name Stück), 1 cm, 2 m, 3 l, 4
    // Milliliter, 5 g, 6 kg, 7 AW or Arbeitswert(e), and 8 Leistung(en) with no symbol. An unknown
    // code such as 42 renders like pieces. Style 1 appends the symbol, style 2 the singular or
    // plural name, and style 0 nothing.
    QTest::addRow("litres with symbol") << 2.5 << 3 << 1 << "2,5 l";
    QTest::addRow("pieces have no symbol") << 3.0 << 0 << 1 << "3";
    QTest::addRow("one labour unit") << 1.0 << 7 << 2 << "1 Arbeitswert";
    QTest::addRow("labour units") << 2.0 << 7 << 2 << "2 Arbeitswerte";
    QTest::addRow("labour unit symbol") << 1.5 << 7 << 1 << "1,5 AW";
    QTest::addRow("one service") << 1.0 << 8 << 2 << "1 Leistung";
    QTest::addRow("services") << 0.5 << 8 << 2 << "0,5 Leistungen";
    QTest::addRow("services have no symbol") << 4.0 << 8 << 1 << "4";
    QTest::addRow("pieces by name") << 4.0 << 0 << 2 << "4 Stück";
    QTest::addRow("unknown code is pieces") << 4.0 << 42 << 2 << "4 Stück";
    QTest::addRow("unknown code has no symbol") << 4.0 << 42 << 1 << "4";
    // Values show up to two decimals, without trailing zeros and without grouping, as 0,05 g and
    // 12345 Milliliter show; -0.001 rounds to 0 and drops its sign.
    QTest::addRow("two decimals") << 0.05 << 5 << 1 << "0,05 g";
    QTest::addRow("negative kilograms") << -1.25 << 6 << 1 << "-1,25 kg";
    QTest::addRow("other style: no unit") << 2.5 << 2 << 0 << "2,5";
    QTest::addRow("tiny negative shows no sign") << -0.001 << 1 << 1 << "0 cm";
    QTest::addRow("millilitres, no grouping") << 12345.0 << 4 << 2 << "12345 Milliliter";
}

void TestValues::mengeToText()
{
    QFETCH(double, value);
    QFETCH(int, unit);
    QFETCH(int, style);
    QFETCH(QString, text);
    QCOMPARE(Menge(value, unit).toText(style), text);
}

void TestValues::prozentToText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("withSign");
    QTest::addColumn<QString>("text");

    // Prozent prints up to two decimals without trailing zeros, and no percent sign when withSign
    // is false. Unlike Preis and Menge, a negative value that rounds to 0 keeps its minus, giving
    // -0.
    QTest::addRow("one decimal") << 15.5 << true << "15,5%";
    QTest::addRow("two decimals") << 0.05 << true << "0,05%";
    QTest::addRow("hundred") << 100.0 << true << "100%";
    QTest::addRow("zero") << 0.0 << true << "0%";
    QTest::addRow("without sign") << 19.0 << false << "19";
    QTest::addRow("negative") << -15.5 << true << "-15,5%";
    QTest::addRow("R is 0 but the value is negative") << -0.001 << false << "-0";
}

void TestValues::prozentToText()
{
    QFETCH(double, value);
    QFETCH(bool, withSign);
    QFETCH(QString, text);
    QCOMPARE(Prozent(value).toText(withSign), text);
}

void TestValues::wireForms()
{
    // toHundredths writes the rounded count of hundredths as decimal text: 1.005 gives 101 and
    // -1.005 gives -101, matching the Hundredths rows. The unit is not part of the text, and
    // -0.004 gives 0 with no minus.
    QCOMPARE(Preis(12.5).toHundredths(), QStringLiteral("1250"));
    QCOMPARE(Preis(1.005).toHundredths(), QStringLiteral("101"));
    QCOMPARE(Preis(-1.005).toHundredths(), QStringLiteral("-101"));
    QCOMPARE(Menge(2.5, Menge::Gramm).toHundredths(), QStringLiteral("250"));
    QCOMPARE(Prozent(-0.004).toHundredths(), QStringLiteral("0"));

    // fromHundredths divides the count by 100; the Menge form takes the unit as a separate
    // argument and keeps it.
    QCOMPARE(Preis::fromHundredths(u"1250").value(), 12.5);
    QCOMPARE(Prozent::fromHundredths(u"-1550").value(), -15.5);
    const Menge weight = Menge::fromHundredths(u"250", Menge::Gramm);
    QCOMPARE(weight.value(), 2.5);
    QCOMPARE(weight.unit(), int(Menge::Gramm));

    // A broken wire value is 0, still valid.
    const Preis broken = Preis::fromHundredths(u"12,50");
    QVERIFY(broken.isValid());
    QCOMPARE(broken.value(), 0.0);
    // Digit strings beyond the qint64 range also give a valid result.
    QVERIFY(Menge::fromHundredths(QString(40, u'9')).isValid());
}

void TestValues::comparisonsUseHundredths()
{
    // Comparisons use rounded hundredths, so 1.004 equals 1.0 and 1.005 counts as 1.01, which
    // makes 1.005 >= 1.01 true. An unreadable Preis equals a default-constructed one.
    QVERIFY(Preis(1.004) == Preis(1.0));
    QVERIFY(Preis(1.005) > Preis(1.0));
    QVERIFY(Preis(1.005) >= Preis(1.01));
    QVERIFY(Preis(-1.0) < Preis(0.0));
    QVERIFY(Preis(2.0) <= Preis(2.001));
    QVERIFY(Preis::fromText("x") == Preis());

    // Units play no part.
    QVERIFY(Menge(2.0, Menge::Meter) == Menge(2.0, Menge::Gramm));
    QVERIFY(Menge(1.0, Menge::Stueck) < Menge(1.01, Menge::Stueck));
    // isZero follows the same rounding: 0.004 is zero, 0.005 is not, and -0.004 is zero too.
    QVERIFY(Menge(0.004, Menge::Stueck).isZero());
    QVERIFY(!Menge(0.005, Menge::Stueck).isZero());
    QVERIFY(Preis(-0.004).isZero());

    // Unreadable Prozent values compare equal to each other and to the default, yet still differ
    // from 1.0. 15.504 rounds to 15.50, so it is >= 15.5.
    QVERIFY(Prozent::fromText("x") == Prozent::fromText("y"));
    QVERIFY(Prozent::fromText("x") == Prozent());
    QVERIFY(!(Prozent::fromText("x") == Prozent(1.0)));
    QVERIFY(Prozent::hundred() > Prozent(99.99));
    QVERIFY(Prozent(15.5) <= Prozent(15.504));
    QVERIFY(Prozent(-1.0).isNegative());
    QVERIFY(!Prozent(0.0).isNegative());
}

void TestValues::mengeArithmetic()
{
    const Menge invalid = Menge::fromText("viel", Menge::Meter);
    QVERIFY(!invalid.isValid());

    // Binary + makes the result from an invalid left operand valid, adding that operand's value of
    // 0 to 2.
    const Menge sum = invalid + Menge(2.0, Menge::Meter);
    QVERIFY(sum.isValid());
    QCOMPARE(sum.value(), 2.0);
    QCOMPARE(sum.unit(), int(Menge::Meter));

    Menge accumulated = invalid;
    accumulated += Menge(1.5, Menge::Meter);
    QVERIFY(!accumulated.isValid()); // += keeps the flag
    QCOMPARE(accumulated.value(), 1.5);

    const Menge difference = Menge(5.0, Menge::Liter) - Menge(7.5, Menge::Liter);
    QCOMPARE(difference.value(), -2.5);
    QCOMPARE(difference.unit(), int(Menge::Liter));

    const Menge product = Menge(1.5, Menge::Gramm) * 3.0;
    QCOMPARE(product.value(), 4.5);
    QCOMPARE(product.unit(), int(Menge::Gramm));

    // Negation also returns a valid Menge for an invalid operand, and it keeps the unit.
    const Menge negated = -invalid;
    QVERIFY(negated.isValid());
    QCOMPARE((-Menge(2.0, Menge::Meter)).value(), -2.0);
    QCOMPARE((-Menge(2.0, Menge::Meter)).unit(), int(Menge::Meter));

    QCOMPARE(Menge::one(Menge::Arbeitswert).value(), 1.0);
    QCOMPARE(Menge::one(Menge::Arbeitswert).unit(), int(Menge::Arbeitswert));
    // A Menge built from a unit code alone is a zero of that unit.
    QVERIFY(Menge(Menge::Liter).isZero());

    Menge rounded = Menge::fromText("x");
    rounded = rounded + Menge(1.005, Menge::Stueck);
    rounded.roundToHundredths();
    QCOMPARE(rounded.value(), 1.01);
    // roundToHundredths on its own also makes an unreadable Menge valid; the rounded case above
    // shows 1.005 becoming 1.01.
    Menge unrounded = Menge::fromText("x");
    unrounded.roundToHundredths();
    QVERIFY(unrounded.isValid());
}

void TestValues::mengeRemainder_data()
{
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    QTest::addColumn<double>("remainder");

    // % works on rounded hundredths and takes the sign of the left operand, like integer %. For
    // example, 1.0 % 0.3 is 100 % 30 = 10 hundredths = 0.1, and 1.004 is 100 hundredths, an exact
    // multiple of 50. A right operand that rounds to 0 gives 0 rather than failing.
    QTest::addRow("whole multiple") << 12.0 << 4.0 << 0.0;
    QTest::addRow("rest") << 7.0 << 2.0 << 1.0;
    QTest::addRow("sign follows the left operand") << -7.0 << 2.0 << -1.0;
    QTest::addRow("negative right operand") << 7.0 << -2.0 << 1.0;
    QTest::addRow("decimal sales unit") << 2.5 << 0.5 << 0.0;
    QTest::addRow("decimal rest in hundredths") << 1.0 << 0.3 << 0.1;
    QTest::addRow("rounded operands") << 1.004 << 0.5 << 0.0;
    QTest::addRow("zero right operand gives 0") << 5.0 << 0.0 << 0.0;
    QTest::addRow("right operand rounding to 0 gives 0") << 5.0 << 0.004 << 0.0;
    // 1.0e300 is far beyond the qint64 range when counted in hundredths, yet the remainder is
    // still a defined 0.
    QTest::addRow("huge operands stay defined") << 1.0e300 << -1.0e-2 << 0.0;
}

void TestValues::mengeRemainder()
{
    QFETCH(double, left);
    QFETCH(double, right);
    QFETCH(double, remainder);

    // An unreadable left operand still yields a valid remainder.
    const Menge result = Menge::fromText("x", Menge::Meter) % Menge(right, Menge::Meter);
    QVERIFY(result.isValid());
    const Menge rest = Menge(left, Menge::Meter) % Menge(right, Menge::Meter);
    QCOMPARE(rest.value(), remainder);
    QCOMPARE(rest.unit(), int(Menge::Meter));
    QVERIFY(rest.isValid());
}

void TestValues::unitMismatchDiagnostics_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("leftUnit");
    QTest::addColumn<int>("rightUnit");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("result");

    // Mixing units logs a German debug message naming both unit symbols; pieces contribute an
    // empty symbol, which leaves two blanks. The result is still computed from the values: 4+1 =
    // 5, 4-1 = 3 and 4%1 = 0.
    QTest::addRow("sum") << "+" << 1 << 6 << "Menge: Addition von cm und kg" << 5.0;
    QTest::addRow("added in place") << "+=" << 3 << 4 << "Menge: Addition von l und ml" << 5.0;
    QTest::addRow("difference") << "-" << 5 << 2 << "Menge: Subtraktion von g und m" << 3.0;
    QTest::addRow("remainder") << "%" << 7 << 6 << "Menge: Modulo von AW und kg" << 0.0;
    QTest::addRow("pieces have an empty symbol")
        << "+" << 0 << 5 << "Menge: Addition von  und g" << 5.0;
    // '%0' takes the remainder by a zero of the other unit; the mismatch is still reported, and
    // the result is 0.
    QTest::addRow("modulo by a zero of another unit")
        << "%0" << 2 << 1 << "Menge: Modulo von m und cm" << 0.0;
}

void TestValues::unitMismatchDiagnostics()
{
    QFETCH(QString, operation);
    QFETCH(int, leftUnit);
    QFETCH(int, rightUnit);
    QFETCH(QString, message);
    QFETCH(double, result);

    const Menge left(4.0, leftUnit);
    const Menge right(1.0, rightUnit);
    // ignoreMessage both hides the expected message and requires it: the test fails if the message
    // is not logged.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(message));
    Menge computed(leftUnit);
    if (operation == QLatin1String("+")) {
        computed = left + right;
    } else if (operation == QLatin1String("+=")) {
        computed = left;
        computed += right;
    } else if (operation == QLatin1String("-")) {
        computed = left - right;
    } else if (operation == QLatin1String("%")) {
        computed = left % right;
    } else {
        computed = left % Menge(rightUnit);
    }
    // The operation still computes, in the left operand's unit.
    QCOMPARE(computed.value(), result);
    QCOMPARE(computed.unit(), leftUnit);
}

void TestValues::sameUnitsStayQuiet()
{
    caughtMessages.clear();
    // A handler is swapped in instead of ignoreMessage because the expectation is that nothing at
    // all is logged. The previous handler is restored before the comparisons run.
    const QtMessageHandler previous = qInstallMessageHandler(catchMessage);
    Menge sum = Menge(1.0, Menge::Meter) + Menge(2.0, Menge::Meter);
    sum += Menge(1.0, Menge::Meter);
    // A remainder by a zero of the same unit gives 0 without any message, unlike dividedBy with a
    // zero quantity; (4-1) % 0 is 0.
    const Menge rest = (sum - Menge(1.0, Menge::Meter)) % Menge(Menge::Meter);
    const Preis perUnit = Preis(10.0).dividedBy(Menge(2.0, Menge::Liter));
    qInstallMessageHandler(previous);

    QCOMPARE(caughtMessages, QStringList());
    QCOMPARE(sum.value(), 4.0);
    QCOMPARE(rest.value(), 0.0);
    QCOMPARE(perUnit.value(), 5.0);
}

void TestValues::positionWeight_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("weight");
    QTest::addColumn<int>("weightUnit");
    QTest::addColumn<double>("expected");

    // The weight counts only when it is given in grams, and it is multiplied by the quantity's
    // absolute amount: -3 x 250 g is 750 g and 2.5 x 0.4 g is 1 g. Weights in kg or in pieces give
    // 0. The result is a valid gram value in every row.
    QTest::addRow("negative quantity counts by its amount") << -3.0 << 250.0 << 5 << 750.0;
    QTest::addRow("weight in kg is not counted") << -3.0 << 0.25 << 6 << 0.0;
    QTest::addRow("decimal quantity") << 2.5 << 0.4 << 5 << 1.0;
    QTest::addRow("weight in pieces is not counted") << 2.0 << 3.0 << 0 << 0.0;
}

void TestValues::positionWeight()
{
    QFETCH(double, quantity);
    QFETCH(double, weight);
    QFETCH(int, weightUnit);
    QFETCH(double, expected);

    const Menge result =
        Menge::positionWeight(Menge(quantity, Menge::Liter), Menge(weight, weightUnit));
    QCOMPARE(result.value(), expected);
    QCOMPARE(result.unit(), int(Menge::Gramm));
    QVERIFY(result.isValid());
}

void TestValues::preisArithmetic()
{
    const Preis invalid = Preis::fromText("x");
    // Invalid operands give valid results for both + and times.
    QVERIFY((invalid + Preis(2.0)).isValid());
    QCOMPARE((Preis(1.25) + Preis(2.5)).value(), 3.75);
    QCOMPARE(Preis(12.5).times(Menge(3.0, Menge::Meter)).value(), 37.5);
    QCOMPARE(Preis(12.5).times(Preis(2.0)).value(), 25.0);
    // times(Prozent) multiplies by the percent number itself, not by a hundredth of it, so 2 times
    // 15.5 % is 31.
    QCOMPARE(Preis(2.0).times(Prozent(15.5)).value(), 31.0);
    QVERIFY(invalid.times(Menge(2.0, Menge::Stueck)).isValid());

    const Preis perItem = Preis(10.0).dividedBy(Menge(4.0, Menge::Stueck));
    QCOMPARE(perItem.value(), 2.5);
    QVERIFY(perItem.isValid());
}

void TestValues::dividedByZeroQuantity_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("message");

    // Any quantity that rounds to zero hundredths counts as zero, whatever its sign. The message
    // names the unit symbol after the 0, with nothing appended for pieces, and the result is a
    // valid 0.
    QTest::addRow("zero pieces") << 0.0 << 0 << "Preis: Division durch 0";
    QTest::addRow("zero litres") << 0.0 << 3 << "Preis: Division durch 0 l";
    QTest::addRow("rounds to zero") << 0.004 << 5 << "Preis: Division durch 0 g";
    QTest::addRow("negative rounding to zero") << -0.004 << 7 << "Preis: Division durch 0 AW";
}

void TestValues::dividedByZeroQuantity()
{
    QFETCH(double, quantity);
    QFETCH(int, unit);
    QFETCH(QString, message);

    QTest::ignoreMessage(QtDebugMsg, qPrintable(message));
    const Preis result = Preis(10.0).dividedBy(Menge(quantity, unit));
    QCOMPARE(result.value(), 0.0);
    QVERIFY(result.isValid());
}

QTEST_GUILESS_MAIN(TestValues)
#include "tst_values.moc"
