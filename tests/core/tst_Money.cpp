/*
 * Tests Money, a fixed-point amount held as a signed 64-bit count of units, ten thousand to the
 * yuan, so 128 reads as 1280000 units. Outside values go through fromJson or fromString, which
 * accept plain or thousands-grouped decimal text and finite non-negative JSON numbers up to 1e12
 * yuan, round half up past the fourth decimal, and refuse everything else as an empty optional.
 * The remaining tests cover the kept text and display helpers built on that reader, format and
 * yuan rounding half away from zero, whole yuan and fen, exact and saturating arithmetic, and
 * ordering. yuanText builds the signed amounts used as expectations, and the toString overload
 * lets QCOMPARE print Money.
 */
#include "support/TestMain.h"

#include "core/Money.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

// Shown by QCOMPARE when two amounts differ.
char *toString(const Money &money)
{
    // QTest calls this to print both sides of a failed comparison and frees the copy itself; four
    // decimals show every unit.
    return qstrdup(qPrintable(money.format(4)));
}

namespace {
// An amount written in a test; a leading minus negates it, since no amount read from outside has
// a sign but sums and differences may.
Money yuanText(const QString &text)
{
    // fromString refuses any sign, so the minus is stripped, the rest read, and the result
    // negated: -0.01 reads as 0.01, 100 units, then becomes -100.
    const bool negative = text.startsWith(QLatin1Char('-'));
    const auto money = Money::fromString(negative ? text.mid(1) : text);
    if (!money)
        qFatal("bad amount in the test: %s", qPrintable(text));
    return negative ? -*money : *money;
}

Money yuanText(const char *text)
{
    return yuanText(QString::fromLatin1(text));
}

// The value of "v" in a JSON document, read by Qt's parser exactly as a reply body is.
QJsonValue jsonNumber(const char *literal)
{
    // Building {"v":12.35} and parsing it yields the double Qt's parser makes from that literal,
    // binary error included.
    const QByteArray document = QByteArray("{\"v\":") + literal + "}";
    return QJsonDocument::fromJson(document).object().value(QStringLiteral("v"));
}

// Every amount read is non-negative, so the lowest qint64 can mark rows that must be refused.
constexpr qint64 noAmount = std::numeric_limits<qint64>::min();
} // namespace

class TestMoney : public QObject
{
    Q_OBJECT
private slots:
    // Every amount of the shop goes through this one rule: read as written, or refused.
    void reading_data()
    {
        QTest::addColumn<QJsonValue>("input");
        QTest::addColumn<qint64>("units"); // noAmount: no amount expected

        // Units are ten-thousandths of a yuan: 12.35 gives 123500 and 0.5 gives 5000; blanks at
        // either end are trimmed, and commas may group thousands.
        QTest::newRow("whole text") << QJsonValue("128") << qint64(1280000);
        QTest::newRow("two decimals") << QJsonValue("12.35") << qint64(123500);
        QTest::newRow("blanks around") << QJsonValue(" 99.95 ") << qint64(999500);
        QTest::newRow("tabs and newline") << QJsonValue("\t19.9\n") << qint64(199000);
        QTest::newRow("thousands grouped") << QJsonValue("1,299.00") << qint64(12990000);
        QTest::newRow("thousands grouped round") << QJsonValue("1,000.00") << qint64(10000000);
        QTest::newRow("two groups, one decimal") << QJsonValue("12,345,678.5") << qint64(123456785000);
        QTest::newRow("grouped without decimals") << QJsonValue("999,999") << qint64(9999990000);
        QTest::newRow("half a yuan") << QJsonValue("0.5") << qint64(5000);
        QTest::newRow("zero") << QJsonValue("0") << qint64(0);
        QTest::newRow("leading zeros") << QJsonValue("007.10") << qint64(71000);
        // Leading zeros count against no digit limit: a long run of them before 12.5 still reads
        // 125000.
        QTest::newRow("leading zeros beyond 13 digits") << QJsonValue("0000000000000000000012.5") << qint64(125000);
        // From the fifth decimal on, digits round half up: 0.00005 gives 1 unit, 0.000049999 gives
        // 0, 1.23456 gives 12346, and 9.99995 carries to 100000, ten yuan.
        QTest::newRow("fifth decimal half rounds up") << QJsonValue("0.00005") << qint64(1);
        QTest::newRow("fifth decimal below half") << QJsonValue("0.000049999") << qint64(0);
        QTest::newRow("many decimals") << QJsonValue("1.23456") << qint64(12346);
        QTest::newRow("carry into yuan") << QJsonValue("9.99995") << qint64(100000);
        QTest::newRow("double noise as text") << QJsonValue("0.30000000000000004") << qint64(3000);
        // A 1 followed by a thousand nines rounds up to 2, 20000 units, without the long fraction
        // overflowing.
        QTest::newRow("a thousand decimals")
            << QJsonValue(QStringLiteral("1.") + QString(1000, QLatin1Char('9'))) << qint64(20000);
        // The bound is 1e12 yuan, 1e16 units; one unit more, or a fraction that rounds up to one
        // unit more, is refused.
        QTest::newRow("largest") << QJsonValue("1000000000000") << qint64(10000000000000000);
        QTest::newRow("largest grouped") << QJsonValue("1,000,000,000,000.0000") << qint64(10000000000000000);

        QTest::newRow("just beyond largest") << QJsonValue("1000000000000.0001") << noAmount;
        QTest::newRow("rounded beyond largest") << QJsonValue("1000000000000.00005") << noAmount;
        // Digit strings too long for 64 bits are refused rather than wrapped.
        QTest::newRow("more digits than 64 bits") << QJsonValue("99999999999999999999999999") << noAmount;
        QTest::newRow("huge digits") << QJsonValue(QString(400, QLatin1Char('9'))) << noAmount;
        QTest::newRow("empty") << QJsonValue("") << noAmount;
        QTest::newRow("blanks only") << QJsonValue("   ") << noAmount;
        QTest::newRow("words") << QJsonValue("abc") << noAmount;
        QTest::newRow("number then junk") << QJsonValue("12abc") << noAmount;
        QTest::newRow("number then unit") << QJsonValue(QStringLiteral("59.9元")) << noAmount;
        QTest::newRow("currency sign") << QJsonValue(QStringLiteral("\uFFE512")) << noAmount;
        // Any sign is refused, -0 and +7 included; only sums and differences may be negative.
        QTest::newRow("minus") << QJsonValue("-3") << noAmount;
        QTest::newRow("minus with decimals") << QJsonValue("-3.5") << noAmount;
        QTest::newRow("minus zero") << QJsonValue("-0") << noAmount;
        QTest::newRow("plus") << QJsonValue("+7") << noAmount;
        QTest::newRow("blank after sign") << QJsonValue("- 5") << noAmount;
        // Text in exponent form is refused, though a JSON number written that way is read.
        QTest::newRow("exponent") << QJsonValue("1e2") << noAmount;
        QTest::newRow("exponent huge") << QJsonValue("1e308") << noAmount;
        QTest::newRow("exponent capital") << QJsonValue("2.5E3") << noAmount;
        QTest::newRow("exponent negative") << QJsonValue("5e-5") << noAmount;
        // Grouping must be exact: one to three leading digits, then groups of exactly three, with
        // no empty, leading or trailing group and no group after a lone zero; 1,5 is a bad group,
        // not a decimal comma.
        QTest::newRow("group of two") << QJsonValue("1,29.00") << noAmount;
        QTest::newRow("group of four") << QJsonValue("1,2345") << noAmount;
        QTest::newRow("first group of four") << QJsonValue("1234,567") << noAmount;
        QTest::newRow("leading comma") << QJsonValue(",100") << noAmount;
        QTest::newRow("trailing comma") << QJsonValue("100,") << noAmount;
        QTest::newRow("two commas") << QJsonValue("1,,000") << noAmount;
        QTest::newRow("comma decimal") << QJsonValue("1,5") << noAmount;
        QTest::newRow("zero then group") << QJsonValue("0,500") << noAmount;
        // Only a point marks decimals, only once, and with digits on both sides.
        QTest::newRow("point grouping") << QJsonValue("1.000,00") << noAmount;
        QTest::newRow("comma in decimals") << QJsonValue("12.345,6") << noAmount;
        QTest::newRow("blank grouping") << QJsonValue("1 299.00") << noAmount;
        QTest::newRow("two points") << QJsonValue("1.2.3") << noAmount;
        QTest::newRow("no whole digits") << QJsonValue(".5") << noAmount;
        QTest::newRow("trailing point") << QJsonValue("5.") << noAmount;
        QTest::newRow("point only") << QJsonValue(".") << noAmount;
        // Only ASCII decimal digits count; full-width and Arabic-Indic digits, hexadecimal, nan
        // and inf are all refused.
        QTest::newRow("full-width digits") << QJsonValue(QStringLiteral("\uFF11\uFF12")) << noAmount;
        QTest::newRow("arabic-indic digits") << QJsonValue(QStringLiteral("\u0661\u0662")) << noAmount;
        QTest::newRow("hexadecimal") << QJsonValue("0x10") << noAmount;
        QTest::newRow("nan text") << QJsonValue("nan") << noAmount;
        QTest::newRow("inf text") << QJsonValue("inf") << noAmount;

        // JSON numbers follow the same rule as text: 0.30000000000000004 gives 3000, and 1.00005
        // rounds half up to 10001 just as the text would.
        QTest::newRow("json integer") << jsonNumber("128") << qint64(1280000);
        QTest::newRow("json decimal") << jsonNumber("12.35") << qint64(123500);
        QTest::newRow("json tenth") << jsonNumber("0.1") << qint64(1000);
        QTest::newRow("json 0.1+0.2 double") << jsonNumber("0.30000000000000004") << qint64(3000);
        QTest::newRow("json zero") << jsonNumber("0") << qint64(0);
        QTest::newRow("json fifth decimal") << jsonNumber("1.00005") << qint64(10001);
        // 1e-7 is below half a unit and reads as zero, while 1.5e2 and 1e12 in exponent form read
        // normally; 1e13 is past the bound.
        QTest::newRow("json tiny") << jsonNumber("1e-7") << qint64(0);
        QTest::newRow("json exponent form") << jsonNumber("1.5e2") << qint64(1500000);
        QTest::newRow("json largest") << jsonNumber("1e12") << qint64(10000000000000000);
        QTest::newRow("json beyond largest") << jsonNumber("1e13") << noAmount;
        QTest::newRow("json 1e308") << jsonNumber("1e308") << noAmount;
        // An integer above 1e12 yuan is refused like any other, here one too large for a double to
        // hold exactly.
        QTest::newRow("json big integer") << QJsonValue(qint64(9007199254740993)) << noAmount;
        QTest::newRow("json negative") << jsonNumber("-0.05") << noAmount;
        QTest::newRow("json negative integer") << jsonNumber("-3") << noAmount;
        // NaN, infinity, null, a missing key, booleans, objects and arrays are never amounts.
        QTest::newRow("nan") << QJsonValue(std::numeric_limits<double>::quiet_NaN()) << noAmount;
        QTest::newRow("infinity") << QJsonValue(std::numeric_limits<double>::infinity()) << noAmount;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << noAmount;
        QTest::newRow("missing") << QJsonObject().value(QStringLiteral("price")) << noAmount;
        QTest::newRow("true") << QJsonValue(true) << noAmount;
        QTest::newRow("false") << QJsonValue(false) << noAmount;
        QTest::newRow("object") << QJsonValue(QJsonObject{{"price", 1}}) << noAmount;
        QTest::newRow("array") << QJsonValue(QJsonArray{1}) << noAmount;
    }

    void reading()
    {
        QFETCH(QJsonValue, input);
        QFETCH(qint64, units);
        const std::optional<Money> money = Money::fromJson(input);
        if (units == noAmount) {
            // On an unexpected success the failure message shows the amount that was read.
            QVERIFY2(!money, qPrintable(money ? money->format(4) : QString()));
        } else {
            QVERIFY(money);
            QCOMPARE(money->units(), units);
        }
        // Text goes through the same reader either way, and so does the text a model keeps.
        if (input.isString())
            QCOMPARE(Money::fromString(input.toString()), money);
        // Non-text values give empty text here, which fromString refuses, so this agrees with
        // fromJson on every row, numbers included.
        QCOMPARE(Money::fromString(Money::textFromJson(input)), money);
    }

    // The text a model keeps of an amount field: what the server wrote, or nothing.
    void textFromJson_data()
    {
        QTest::addColumn<QJsonValue>("input");
        QTest::addColumn<QString>("text");
        // Text is kept untrimmed, JSON numbers keep their digits as written, double noise
        // included, and anything else becomes empty text.
        QTest::newRow("text as is") << QJsonValue(" 1,299.00 ") << " 1,299.00 ";
        QTest::newRow("integer") << jsonNumber("128") << "128";
        QTest::newRow("decimal as written") << jsonNumber("12.35") << "12.35";
        QTest::newRow("double noise") << jsonNumber("0.30000000000000004") << "0.30000000000000004";
        QTest::newRow("bool is no amount") << QJsonValue(true) << "";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "";
        QTest::newRow("object") << QJsonValue(QJsonObject{{"v", 1}}) << "";
    }
    void textFromJson()
    {
        QFETCH(QJsonValue, input);
        QTEST(Money::textFromJson(input), "text");
    }

    // An amount shown only: missing is zero, unreadable is "--", never blank or smaller.
    void display_data()
    {
        QTest::addColumn<QJsonValue>("input");
        QTest::addColumn<QString>("shown");
        // Absent and null show 0.00, a present value that cannot be read shows --, and readable
        // values round to the decimals asked: 12.345 gives 12.35 and the grouping comma is
        // dropped.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "0.00";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "0.00";
        QTest::newRow("text") << QJsonValue("12.345") << "12.35";
        QTest::newRow("number") << jsonNumber("99") << "99.00";
        QTest::newRow("grouped text") << QJsonValue("1,299.00") << "1299.00";
        QTest::newRow("empty text") << QJsonValue("") << "--";
        QTest::newRow("word") << QJsonValue("免费") << "--";
        QTest::newRow("negative") << jsonNumber("-5") << "--";
        QTest::newRow("bool") << QJsonValue(true) << "--";
        QTest::newRow("object") << QJsonValue(QJsonObject{{"v", 1}}) << "--";
    }
    void display()
    {
        QFETCH(QJsonValue, input);
        QFETCH(QString, shown);
        QCOMPARE(Money::displayFromJson(input, 2), shown);
        // A model keeping the server's text shows the same, an empty text standing for missing.
        const bool keptAsText = (input.isString() && !input.toString().isEmpty()) || input.isDouble()
            || input.isNull() || input.isUndefined();
        // Bools, objects and empty text are left out: their kept text is empty, which would show
        // 0.00, not --.
        if (keptAsText)
            QCOMPARE(Money::displayFromText(Money::textFromJson(input), 2), shown);
    }

    void formatting_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");

        // Formatting rounds half away from zero: 99.95 to one decimal carries to 100.0, -0.05
        // becomes -0.1, and -0.04 becomes 0.0 with no minus.
        QTest::newRow("half up carries into yuan") << "99.95" << 1 << "100.0";
        QTest::newRow("half up") << "12.35" << 1 << "12.4";
        QTest::newRow("exact one decimal") << "19.9" << 1 << "19.9";
        QTest::newRow("whole amount") << "128" << 1 << "128.0";
        QTest::newRow("five hundredths") << "0.05" << 1 << "0.1";
        QTest::newRow("negative away from zero") << "-0.05" << 1 << "-0.1";
        QTest::newRow("below half") << "0.04" << 1 << "0.0";
        QTest::newRow("negative to zero has no sign") << "-0.04" << 1 << "0.0";
        QTest::newRow("two decimals half up") << "1.005" << 2 << "1.01";
        QTest::newRow("two decimals exact") << "12.35" << 2 << "12.35";
        QTest::newRow("two decimals padded") << "1234567.8" << 2 << "1234567.80";
        QTest::newRow("zero two decimals") << "0" << 2 << "0.00";
        QTest::newRow("no decimals half up") << "99.5" << 0 << "100";
        QTest::newRow("no decimals below half") << "2.4999" << 0 << "2";
        QTest::newRow("no decimals negative") << "-3.5" << 0 << "-4";
        QTest::newRow("all four decimals") << "12.3456" << 4 << "12.3456";
        QTest::newRow("leading zero of fraction") << "3.05" << 2 << "3.05";
        // Asking beyond four decimals still stops at four, since no finer unit is held; a negative
        // count acts as zero, so 7.6 gives 8.
        QTest::newRow("more decimals than held") << "1.5" << 7 << "1.5000";
        QTest::newRow("negative decimals") << "7.6" << -1 << "8";
        QTest::newRow("largest") << "1000000000000" << 2 << "1000000000000.00";
    }

    void formatting()
    {
        QFETCH(QString, amount);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        const Money money = yuanText(amount);
        QCOMPARE(money.format(decimals), expected);
        // yuan() is format() with the sign U+FFE5 in front.
        QCOMPARE(money.yuan(decimals), QStringLiteral("\uFFE5") + expected);
    }

    // Numbers whose nearest double lies below the written decimal: printing the double rounds
    // the wrong way, the amount must not.
    void jsonNumbersFormatAsWritten_data()
    {
        QTest::addColumn<QByteArray>("literal");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");

        QTest::newRow("12.35") << QByteArray("12.35") << 1 << "12.4";
        QTest::newRow("0.15") << QByteArray("0.15") << 1 << "0.2";
        QTest::newRow("1.005") << QByteArray("1.005") << 2 << "1.01";
        QTest::newRow("2.675") << QByteArray("2.675") << 2 << "2.68";
        QTest::newRow("8.325") << QByteArray("8.325") << 2 << "8.33";
    }

    void jsonNumbersFormatAsWritten()
    {
        QFETCH(QByteArray, literal);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        const QJsonValue value = jsonNumber(literal.constData());
        // The row counts only if printing the double itself gives other text than expected;
        // otherwise it fails here as no test at all.
        QVERIFY2(QString::number(value.toDouble(), 'f', decimals) != expected, "the row is no trap for a double");
        const auto money = Money::fromJson(value);
        QVERIFY(money);
        QCOMPARE(money->format(decimals), expected);
    }

    void wholeYuanAndFen_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<qint64>("wholeYuan");
        QTest::addColumn<qint64>("fen");

        // wholeYuan cuts toward zero, while fen rounds half away from zero: 0.9999 is 100 fen,
        // 1.005 is 101, -0.005 is -1 and 0.0049 is 0.
        QTest::newRow("fraction cut") << "39.9" << qint64(39) << qint64(3990);
        QTest::newRow("negative cut toward zero") << "-39.9" << qint64(-39) << qint64(-3990);
        QTest::newRow("just below one") << "0.9999" << qint64(0) << qint64(100);
        QTest::newRow("half fen up") << "1.005" << qint64(1) << qint64(101);
        QTest::newRow("below half fen") << "0.0049" << qint64(0) << qint64(0);
        QTest::newRow("negative half fen") << "-0.005" << qint64(0) << qint64(-1);
        QTest::newRow("whole") << "128" << qint64(128) << qint64(12800);
    }

    void wholeYuanAndFen()
    {
        QFETCH(QString, amount);
        QFETCH(qint64, wholeYuan);
        QFETCH(qint64, fen);
        const Money money = yuanText(amount);
        QCOMPARE(money.wholeYuan(), wholeYuan);
        QCOMPARE(money.fen(), fen);
    }

    void arithmeticIsExact()
    {
        // 0.1 read from JSON is exactly 1000 units, so three of them make exactly 0.3, as do 0.1
        // and 0.2 added.
        const Money tenth = *Money::fromJson(jsonNumber("0.1"));
        QCOMPARE(tenth * 3, yuanText("0.3"));
        QCOMPARE(tenth + tenth + tenth, *Money::fromJson(jsonNumber("0.3")));
        QCOMPARE(*Money::fromJson(jsonNumber("0.1")) + *Money::fromJson(jsonNumber("0.2")), yuanText("0.3"));
        QCOMPARE(3 * yuanText("12.35"), yuanText("37.05"));
        QCOMPARE(yuanText("19.99") - yuanText("20"), yuanText("-0.01"));
        QCOMPARE(-yuanText("2.5"), yuanText("-2.5"));
        // fromFen takes hundredths: 1999 fen is 19.99 yuan, 199900 units.
        QCOMPARE(Money::fromFen(1999), yuanText("19.99"));
        QCOMPARE(Money::fromFen(-5).format(2), QStringLiteral("-0.05"));

        Money total;
        // A thousand additions of 0.1 give exactly 100, so subtracting 100 leaves exactly zero.
        for (int i = 0; i < 1000; ++i)
            total += tenth;
        QCOMPARE(total, yuanText("100"));
        total -= yuanText("100");
        QVERIFY(total.isZero());
        QVERIFY(Money::zero().isZero());
        QVERIFY(!tenth.isZero());
    }

    void comparisons()
    {
        const Money a = yuanText("12.34");
        const Money b = yuanText("12.35");
        QVERIFY(a < b && a <= b && b > a && b >= a && a != b);
        QVERIFY(a == yuanText("12.340") && a <= yuanText("12.34") && a >= yuanText("12.34"));
        QVERIFY(yuanText("-1") < Money::zero());
    }

    // Outside values must not wrap a total into a negative amount.
    void arithmeticSaturates()
    {
        // 1e16 units times 1e9 is 1e25, far past the qint64 range of about 9.2e18; the product
        // must stay above the largest amount instead of wrapping, and likewise for negative
        // products, sums and differences.
        const Money largest = yuanText("1000000000000");
        const Money product = largest * 1000000000;
        QVERIFY(product > largest);
        QVERIFY(largest * -1000000000 < -largest);
        Money sum = product;
        sum += product;
        QVERIFY(sum >= product);
        Money difference = -product;
        difference -= product;
        QVERIFY(difference <= -product);
        // fromFen of the qint64 extremes would overflow when scaled to units; the results must
        // still compare beyond the largest amount either way.
        QVERIFY(Money::fromFen(std::numeric_limits<qint64>::max()) > largest);
        QVERIFY(Money::fromFen(std::numeric_limits<qint64>::min()) < -largest);
        // Negating the lowest qint64 overflows in plain arithmetic; here it must not give a
        // negative amount.
        QVERIFY(!(-Money::fromUnits(std::numeric_limits<qint64>::min())).format(2).startsWith('-'));
    }
};

ZOV_TEST_MAIN(TestMoney)
#include "tst_Money.moc"
