/*
 * Tests PreisAusdruck, which rewrites price-cell input into an arithmetic expression and evaluates
 * it to a Preis. priceShownFor is the common path: construct from the input, take value(), and
 * render it with toText as the cell would show it. The tables cover operator order and grouping,
 * the text rewrite visible through expression(), relative inputs that expressionFor joins to the
 * cell's current price, independence from the system number format, oversized and degenerate
 * input, and the pattern the line edit validates against. initTestCase and cleanup keep de_DE as
 * the default locale because several tests switch it.
 */
#include "NumberLocales.h"
#include "PreisAusdruck.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTest>

// Price cell input read as arithmetic: plain prices, calculations, adjustments of the
// cell's current price, and the characters the price editor lets through.
class TestPreisAusdruck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void priceShown_data();
    void priceShown();
    void normalisation_data();
    void normalisation();
    void relativeInput_data();
    void relativeInput();
    void isRelativeInput_data();
    void isRelativeInput();
    void neutralNotation_data();
    void neutralNotation();
    void hostileInput_data();
    void hostileInput();
    void valueIsComputedOnce();
    void inputPattern_data();
    void inputPattern();
};

namespace {

const QString German = QStringLiteral("de_DE");

// Returns the marker "invalid" only for an invalid Preis. No row in this file expects it, so
// broken input such as a division by zero or unmatched parentheses still gives a valid price,
// shown as 0,00.
QString priceShownFor(const QString &input)
{
    PreisAusdruck expression(input);
    const Preis price = expression.value();
    return price.isValid() ? price.toText() : QStringLiteral("invalid");
}

// Builds the long inputs of hostileInput_data; for example repeated("+1", 3) gives "+1+1+1".
QString repeated(const QString &part, int times)
{
    return part.repeated(times);
}

} // namespace

void TestPreisAusdruck::initTestCase()
{
    QLocale::setDefault(QLocale(German));
}

void TestPreisAusdruck::cleanup()
{
    QLocale::setDefault(QLocale(German));
}

void TestPreisAusdruck::priceShown_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shown");

    QTest::addRow("plain price") << "12,50"
                                 << "12,50";
    QTest::addRow("German grouping") << "1.234,56"
                                     << "1.234,56";
    // With no comma present, a point is the decimal separator, so 1.234 is read as 1,234 and shown
    // rounded to 1,23. Once a comma appears, points are dropped as grouping, which turns 1,234.56
    // into 1,23456, again shown as 1,23.
    QTest::addRow("lone point is a decimal point") << "1.234"
                                                   << "1,23";
    QTest::addRow("both separators: point dropped") << "1,234.56"
                                                    << "1,23";
    // Multiplication and division bind tighter than addition and subtraction, and equal operators
    // evaluate from the left: 10-2-3 is 5, not 11, and 8/2/2 is 2, not 8.
    QTest::addRow("product before sum") << "2+3*4"
                                        << "14,00";
    QTest::addRow("sum after product") << "2*3+4"
                                       << "10,00";
    QTest::addRow("differences from the left") << "10-2-3"
                                               << "5,00";
    QTest::addRow("quotients from the left") << "8/2/2"
                                             << "2,00";
    QTest::addRow("implicit product") << "2(3+4)"
                                      << "14,00";
    // Errors do not produce an invalid price: division by zero and unbalanced or misordered
    // parentheses all evaluate to a valid 0,00.
    QTest::addRow("division by zero") << "10/0"
                                      << "0,00";
    QTest::addRow("unbalanced parentheses") << "((2)"
                                            << "0,00";
    QTest::addRow("closing first") << ")2("
                                   << "0,00";
    // A percent sign with no operator before it is dropped, so 15% is just 15.
    QTest::addRow("percent alone") << "15%"
                                   << "15,00";
    // A parenthesised value is carried with six significant digits, so 1234567 becomes 1234570.
    // The next rows check that this carried value still works as a factor and for small values
    // such as 0,00001.
    QTest::addRow("seven digits carried with six") << "(1234567)"
                                                   << "1.234.570,00";
    QTest::addRow("carried exponent inside a product") << "2*(1234567)"
                                                       << "2.469.140,00";
    QTest::addRow("carried small exponent") << "(0,00001)*100000"
                                            << "1,00";
    // White space is removed everywhere, even inside a number, so " 12, 50 * 2 " is read as
    // 12,50*2.
    QTest::addRow("blanks removed") << " 12, 50 * 2 "
                                    << "25,00";
    QTest::addRow("negative group") << "2*(0-3)"
                                    << "-6,00";
    QTest::addRow("minus a negative group") << "10-(2-5)"
                                            << "13,00";
    QTest::addRow("nested groups") << "((1+1)*(2+1))/4"
                                   << "1,50";
    QTest::addRow("product of groups") << "(2)(3)"
                                       << "6,00";
    QTest::addRow("negative price") << "-10"
                                    << "-10,00";
    QTest::addRow("grouped factor") << "1.000,50*2"
                                    << "2.001,00";
    // Letters are skipped rather than rejected, leaving 12. An empty input or an empty group makes
    // the whole value 0,00.
    QTest::addRow("letters are skipped") << "12a"
                                         << "12,00";
    QTest::addRow("empty") << ""
                           << "0,00";
    QTest::addRow("empty group") << "2()"
                                 << "0,00";
}

void TestPreisAusdruck::priceShown()
{
    QFETCH(QString, input);
    QFETCH(QString, shown);
    QCOMPARE(priceShownFor(input), shown);
}

void TestPreisAusdruck::normalisation_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expression");

    // expression() exposes the rewritten text. White space is dropped, and a '*' is inserted
    // before '(' when it follows a digit, a point or ')', but not when it follows a comma.
    QTest::addRow("white space") << " 1 ,5\t*\n2 "
                                 << "1,5*2";
    QTest::addRow("digit before parenthesis") << "2(3)"
                                              << "2*(3)";
    QTest::addRow("point before parenthesis") << "2.(3)"
                                              << "2.*(3)";
    QTest::addRow("parentheses side by side") << "(2)(3)"
                                              << "(2)*(3)";
    QTest::addRow("comma before parenthesis stays") << "2,(3)"
                                                    << "2,(3)";
    // Percent terms become factors in neutral notation: *p% turns into *p/100, +p% into
    // *(1+p/100), -p% into *(1-p/100) and /p% into /(p/100). For example, 10+15,5% becomes
    // 10*1.155.
    QTest::addRow("times percent") << "10,00*15%"
                                   << "10,00*0.15";
    QTest::addRow("plus percent") << "10,00+15%"
                                  << "10,00*1.15";
    QTest::addRow("minus percent") << "10,00-15%"
                                   << "10,00*0.85";
    QTest::addRow("divided by percent") << "10,00/20%"
                                        << "10,00/0.2";
    QTest::addRow("decimal percent") << "10+15,5%"
                                     << "10*1.155";
    // The factor is written with six significant digits: 666,6666/100 is 6.666666, written
    // 6.66667.
    QTest::addRow("six significant digits") << "1*666,6666%"
                                            << "1*6.66667";
    // A percent sign with no operator before it, one after a ')', or one without a number is
    // removed, and no factor is added.
    QTest::addRow("percent without operator") << "15%"
                                              << "15";
    QTest::addRow("percent after a parenthesis") << "(2)%"
                                                 << "(2)";
    QTest::addRow("percent without number") << "5*%"
                                            << "5*";
    // Each extra percent sign divides by 100 again: 50%% gives 0.005, so 200*50%% is 1.
    QTest::addRow("two percent signs") << "200*50%%"
                                       << "200*0.005";
    // The rewrite turns each percent sum into a product, so 2+10%*3+50% is evaluated as
    // 2*1.1*3*1.5 = 9.9 rather than as a sum.
    QTest::addRow("percents of two terms") << "2+10%*3+50%"
                                           << "2*1.1*3*1.5";
}

void TestPreisAusdruck::normalisation()
{
    QFETCH(QString, input);
    QFETCH(QString, expression);
    QCOMPARE(PreisAusdruck(input).expression(), expression);
}

void TestPreisAusdruck::relativeInput_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shown");

    // Relative input is appended to the current price text and the result is evaluated. For
    // example, 10,00+15% becomes 10,00*1.15 = 11,50, and 10,00/20% becomes 10,00/0.2 = 50,00.
    QTest::addRow("times") << "10,00"
                           << "*2"
                           << "20,00";
    QTest::addRow("divided") << "10,00"
                             << "/2"
                             << "5,00";
    QTest::addRow("plus") << "10,00"
                          << "+5"
                          << "15,00";
    QTest::addRow("plus percent") << "10,00"
                                  << "+15%"
                                  << "11,50";
    QTest::addRow("minus percent") << "10,00"
                                   << "-10%"
                                   << "9,00";
    QTest::addRow("times percent") << "10,00"
                                   << "*15%"
                                   << "1,50";
    // A leading minus followed by a plain number is not relative, so -10 replaces the price
    // instead of subtracting 10 from it.
    QTest::addRow("minus without percent is a new price") << "10,00"
                                                          << "-10"
                                                          << "-10,00";
    QTest::addRow("divided by percent") << "10,00"
                                        << "/20%"
                                        << "50,00";
    QTest::addRow("divided by zero percent") << "10,00"
                                             << "/0%"
                                             << "0,00";
    QTest::addRow("value added tax") << "10,00"
                                     << "*1,19"
                                     << "11,90";
    QTest::addRow("grouped current price") << "1.234,56"
                                           << "*2"
                                           << "2.469,12";
    // The percent factor scales the magnitude of a negative price: -12,50*1.1 is -13,75.
    QTest::addRow("negative current price") << "-12,50"
                                            << "+10%"
                                            << "-13,75";
    QTest::addRow("plain input replaces") << "10,00"
                                          << "7"
                                          << "7,00";
}

void TestPreisAusdruck::relativeInput()
{
    QFETCH(QString, current);
    QFETCH(QString, input);
    QFETCH(QString, shown);
    QCOMPARE(priceShownFor(PreisAusdruck::expressionFor(current, input)), shown);
}

void TestPreisAusdruck::isRelativeInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("relative");

    // A '*', '/' or '+' at the very start always makes the input relative, even on its own. A
    // leading '-' does so only when a number and a '%' follow, so -10% and -2,5%*2 qualify while
    // -10, -% and -(10)% do not. The input is not trimmed, so a leading blank makes it plain.
    QTest::addRow("times") << "*2" << true;
    QTest::addRow("divided") << "/2" << true;
    QTest::addRow("plus") << "+5" << true;
    QTest::addRow("operator alone") << "*" << true;
    QTest::addRow("minus percent") << "-10%" << true;
    QTest::addRow("minus decimal percent and more") << "-2,5%*2" << true;
    QTest::addRow("minus number") << "-10" << false;
    QTest::addRow("minus alone") << "-" << false;
    QTest::addRow("minus percent without number") << "-%" << false;
    QTest::addRow("minus group percent") << "-(10)%" << false;
    QTest::addRow("plain") << "12,50" << false;
    QTest::addRow("percent") << "15%" << false;
    QTest::addRow("empty") << "" << false;
    QTest::addRow("leading blank") << " *2" << false;
}

void TestPreisAusdruck::isRelativeInput()
{
    QFETCH(QString, input);
    QFETCH(bool, relative);
    QCOMPARE(PreisAusdruck::isRelativeInput(input), relative);
    // Checks that expressionFor is plain concatenation for relative input and returns the input
    // unchanged otherwise.
    QCOMPARE(PreisAusdruck::expressionFor(QStringLiteral("10,00"), input),
             relative ? QStringLiteral("10,00") + input : input);
}

// The cells show German text; what they show, and the neutral notation, read alike under
// every system number format.
void TestPreisAusdruck::neutralNotation_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shown");

    // Every locale gets the same rows, named with the locale so that a failure shows which number
    // format broke.
    for (const QString &locale : numberLocales()) {
        const QByteArray name = locale.toLatin1();
        const auto add = [&](const char *what, const char *input, const char *shown) {
            QTest::addRow("%s: %s", name.data(), what) << locale << input << shown;
        };
        // Under every locale, a point without a comma is read as a decimal point, including in
        // percent factors and implicit products; 12.50*3 and 12,50*3 both give 37,50.
        add("decimal point", "12.50*3", "37,50");
        add("percent", "10.00+15%", "11,50");
        add("implicit product", "2.5(2)", "5,00");
        add("decimal comma", "12,50", "12,50");
        add("decimal comma in a calculation", "12,50*3", "37,50");
        add("German grouping", "1.234,5", "1.234,50");
        add("cell text adjusted", "10,00*2", "20,00");
        add("comma percent", "10,00+7,5%", "10,75");
    }
}

void TestPreisAusdruck::neutralNotation()
{
    QFETCH(QString, locale);
    QFETCH(QString, input);
    QFETCH(QString, shown);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(priceShownFor(input), shown);
}

void TestPreisAusdruck::hostileInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shown");

    // None of these rows expects an invalid price. Input that overflows a double, nests deeply, or
    // consists only of operators and percent signs yields 0,00 or the ordinary result.
    QTest::addRow("lone minus") << "-"
                                << "0,00";
    QTest::addRow("lone plus") << "+"
                               << "0,00";
    QTest::addRow("operators only") << "*/+-"
                                    << "0,00";
    QTest::addRow("opening parentheses") << "(((("
                                         << "0,00";
    QTest::addRow("percent signs") << "%%%"
                                   << "0,00";
    QTest::addRow("exponent beyond double") << "1e400"
                                            << "0,00";
    QTest::addRow("number beyond double") << QString(400, u'9') << "0,00";
    QTest::addRow("overflowing product")
        << QString(200, u'9') + u'*' + QString(200, u'9') << "0,00";
    // The quotient of roughly 10^600 by 10^300 would be finite, but the overflowing intermediate
    // product already makes the whole result 0,00.
    QTest::addRow("overflow divided by overflow")
        << QString(300, u'9') + u'*' + QString(300, u'9') + u'/' + QString(300, u'9') << "0,00";
    QTest::addRow("thousands of plus signs") << repeated("+", 100000) << "0,00";
    QTest::addRow("thousands of minus signs") << repeated("-", 100001) << "0,00";
    // 1 plus 50000 further ones is 50001, shown with grouping as 50.001,00.
    QTest::addRow("thousands of terms") << u'1' + repeated("+1", 50000) << "50.001,00";
    QTest::addRow("alternating terms") << u'1' + repeated("+1-1", 20000) << "1,00";
    QTest::addRow("deeply nested") << repeated("(", 50000) + u'7' + repeated(")", 50000) << "7,00";
    // Each of the 20000 levels adds 1 to the innermost 1, giving 20001.
    QTest::addRow("deeply nested sums")
        << repeated("(1+", 20000) + u'1' + repeated(")", 20000) << "20.001,00";
    QTest::addRow("only opening parentheses") << repeated("(", 100000) << "0,00";
    QTest::addRow("many groups side by side") << repeated("(1)", 30000) << "1,00";
    QTest::addRow("thousands of percent signs") << repeated("%", 100000) << "0,00";
    // The 50000-digit number overflows a double, and the trailing percent signs have no operator
    // before them, so the result is 0,00.
    QTest::addRow("percent signs after a long number")
        << QString(50000, u'1') + repeated("%", 50000) << "0,00";
    // Each *100% multiplies by 1, so 2 stays 2 after 20000 such factors.
    QTest::addRow("percent chain") << u'2' + repeated("*100%", 20000) << "2,00";
    QTest::addRow("long digit run") << QString(200000, u'5') << "0,00";
}

void TestPreisAusdruck::hostileInput()
{
    QFETCH(QString, input);
    QFETCH(QString, shown);
    QCOMPARE(priceShownFor(input), shown);
}

void TestPreisAusdruck::valueIsComputedOnce()
{
    PreisAusdruck expression(QStringLiteral("2+3*4"));
    QCOMPARE(expression.value().value(), 14.0);
    // The result is kept; switching the default locale around the evaluation changes nothing.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    // Constructed under en_US; the first value() call below happens under de_DE.
    PreisAusdruck comma(QStringLiteral("1,5*2"));
    QLocale::setDefault(QLocale(German));
    QCOMPARE(comma.value().value(), 3.0);
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    QCOMPARE(comma.value().value(), 3.0);
    QVERIFY(comma.value().isValid());
}

void TestPreisAusdruck::inputPattern_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<bool>("whileTyping");

    // finished means the whole text matches the pattern. whileTyping means it is a full match, a
    // prefix of one, or empty. Trailing operators, a lone '(' or a lone '-' are only prefixes,
    // while letters, blanks and currency signs are refused outright.
    QTest::addRow("calculation") << "12,50*3" << true << true;
    QTest::addRow("relative percent") << "+15%" << true << true;
    QTest::addRow("group") << "(2)" << true << true;
    QTest::addRow("grouped price") << "1.234,56" << true << true;
    QTest::addRow("division") << "100/3" << true << true;
    QTest::addRow("empty") << "" << true << true;
    QTest::addRow("trailing operator") << "12,50*" << false << true;
    QTest::addRow("trailing minus") << "12-" << false << true;
    QTest::addRow("open group") << "(" << false << true;
    QTest::addRow("lone minus") << "-" << false << true;
    QTest::addRow("letters") << "12a" << false << false;
    QTest::addRow("word") << "abc" << false << false;
    QTest::addRow("blank") << "1 2" << false << false;
    QTest::addRow("currency sign") << "12€" << false << false;
}

void TestPreisAusdruck::inputPattern()
{
    QFETCH(QString, text);
    QFETCH(bool, finished);
    QFETCH(bool, whileTyping);

    // As the line edit's regular-expression validator applies it: the whole text must
    // match to be accepted, a prefix of a match may still be typed.
    const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(PreisAusdruck::inputPattern()));
    QVERIFY(pattern.isValid());
    const QRegularExpressionMatch match =
        pattern.match(text, 0, QRegularExpression::PartialPreferCompleteMatch);
    QCOMPARE(match.hasMatch(), finished);
    QCOMPARE(match.hasMatch() || match.hasPartialMatch() || text.isEmpty(), whileTyping);
}

QTEST_GUILESS_MAIN(TestPreisAusdruck)
#include "tst_preisausdruck.moc"
