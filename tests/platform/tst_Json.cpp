/*
 * Table-driven tests for the Json helpers that read server replies leniently. Each _data slot
 * supplies rows that the paired slot fetches. Most readers are checked on a bare QJsonValue and
 * again through an object key, and each falls back to a caller-given value when the input cannot
 * be read. reply() is a shared nested fixture for the dotted-path tests, and the last test runs
 * parse() and the readers together on one reply.
 */
#include "support/TestMain.h"

#include "platform/foundation/Json.h"

#include <limits>

class TestJson : public QObject
{
    Q_OBJECT
private slots:
    // Absent is nothing at all: null, or a key not sent. A value that is there but empty, false
    // or zero is a value the shop sent.
    void isAbsentOnlyForNothing_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<bool>("absent");
        QTest::newRow("null") << QJsonObject{{"k", QJsonValue()}} << true;
        QTest::newRow("missing key") << QJsonObject{{"other", 1}} << true;
        // An object with no keys at all reads "k" as missing, the same as any absent key.
        QTest::newRow("empty object") << QJsonObject{} << true;
        QTest::newRow("empty text") << QJsonObject{{"k", ""}} << false;
        QTest::newRow("blank text") << QJsonObject{{"k", " "}} << false;
        QTest::newRow("empty array") << QJsonObject{{"k", QJsonArray()}} << false;
        QTest::newRow("empty object value") << QJsonObject{{"k", QJsonObject()}} << false;
        QTest::newRow("false") << QJsonObject{{"k", false}} << false;
        QTest::newRow("0") << QJsonObject{{"k", 0}} << false;
        // The text "null" is a string the server sent, not JSON null.
        QTest::newRow("text null") << QJsonObject{{"k", "null"}} << false;
    }
    void isAbsentOnlyForNothing()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(bool, absent);
        // A missing key reads as undefined: both forms of nothing are absent.
        QCOMPARE(Json::isAbsent(reply.value("k")), absent);
        // The const operator[] returns an Undefined value for a missing key; std::as_const is
        // needed because the non-const operator[] inserts the key with a Null value.
        QCOMPARE(Json::isAbsent(std::as_const(reply)["k"]), absent);
    }

    void stringOfEveryKind_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << QJsonValue("abc") << "abc";
        // Text is returned as sent, untrimmed, unlike the numeric readers below, which trim it.
        QTest::newRow("text kept with its spaces") << QJsonValue(" a ") << " a ";
        QTest::newRow("integer") << QJsonValue(12) << "12";
        QTest::newRow("zero") << QJsonValue(0) << "0";
        // Negative zero prints without a minus sign.
        QTest::newRow("negative zero") << QJsonValue(-0.0) << "0";
        QTest::newRow("whole-valued double has no .0") << QJsonValue(12.0) << "12";
        QTest::newRow("fraction") << QJsonValue(12.5) << "12.5";
        // The expected text is exactly "0.1", so the double's binary form must not add further
        // digits.
        QTest::newRow("0.1 not widened") << QJsonValue(0.1) << "0.1";
        QTest::newRow("negative fraction") << QJsonValue(-3.25) << "-3.25";
        // Both very large and very small numbers are written as plain decimals, never in exponent
        // notation.
        QTest::newRow("large without exponent") << QJsonValue(1e21) << "1000000000000000000000";
        QTest::newRow("small without exponent") << QJsonValue(1e-7) << "0.0000001";
        // 9007199254740993 is 2^53 + 1, which no double can hold; keeping its last digit shows the
        // integer is kept as qint64.
        QTest::newRow("id beyond 2^53 exact") << QJsonValue(qint64(9007199254740993LL)) << "9007199254740993";
        // Booleans become "1" and "0", not "true" and "false".
        QTest::newRow("true") << QJsonValue(true) << "1";
        QTest::newRow("false") << QJsonValue(false) << "0";
        QTest::newRow("null") << QJsonValue() << "";
        QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined) << "";
        // Containers and non-finite numbers all give empty text.
        QTest::newRow("object") << QJsonValue(QJsonObject{{"a", 1}}) << "";
        QTest::newRow("array") << QJsonValue(QJsonArray{1}) << "";
        QTest::newRow("infinity") << QJsonValue(std::numeric_limits<double>::infinity()) << "";
        QTest::newRow("nan") << QJsonValue(std::numeric_limits<double>::quiet_NaN()) << "";
    }
    void stringOfEveryKind()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        QCOMPARE(Json::string(value), expected);
        QCOMPARE(Json::string(QJsonObject{{"k", value}}, "k"), expected);
    }

    void integerReadsNumbersAndText_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("expected");
        // -7 is never a value any row reads, so getting it can only mean the fallback was used.
        const int fb = -7; // the fallback of every row
        QTest::newRow("integer") << QJsonValue(42) << 42;
        QTest::newRow("negative") << QJsonValue(-42) << -42;
        // Fractions truncate toward zero in both signs: 12.9 gives 12 and -12.9 gives -12.
        QTest::newRow("fraction truncated") << QJsonValue(12.9) << 12;
        QTest::newRow("negative fraction toward zero") << QJsonValue(-12.9) << -12;
        QTest::newRow("text") << QJsonValue("42") << 42;
        QTest::newRow("text with spaces") << QJsonValue(" 42 ") << 42;
        // Text is read as a number first and then truncated, so "3.0" gives 3 and "1e3" gives
        // 1000.
        QTest::newRow("text 3.0") << QJsonValue("3.0") << 3;
        QTest::newRow("text with exponent") << QJsonValue("1e3") << 1000;
        QTest::newRow("true") << QJsonValue(true) << 1;
        QTest::newRow("false") << QJsonValue(false) << 0;
        QTest::newRow("int max") << QJsonValue(2147483647) << 2147483647;
        // Written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
        QTest::newRow("int min") << QJsonValue(-2147483647 - 1) << -2147483647 - 1;
        // One past either end of int yields the fallback rather than a wrapped or clamped value.
        QTest::newRow("above int") << QJsonValue(2147483648.0) << fb;
        QTest::newRow("below int") << QJsonValue(-2147483649.0) << fb;
        QTest::newRow("huge") << QJsonValue(1e300) << fb;
        // "1e400" is beyond double range, so the text cannot become a finite number.
        QTest::newRow("text huge") << QJsonValue("1e400") << fb;
        QTest::newRow("text NaN") << QJsonValue("NaN") << fb;
        QTest::newRow("text inf") << QJsonValue("inf") << fb;
        QTest::newRow("text words") << QJsonValue("twelve") << fb;
        // The whole trimmed text must be a number; leading digits followed by words are refused.
        QTest::newRow("text digits then words") << QJsonValue("12abc") << fb;
        QTest::newRow("empty text") << QJsonValue("") << fb;
        QTest::newRow("blank text") << QJsonValue("   ") << fb;
        QTest::newRow("null") << QJsonValue() << fb;
        QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined) << fb;
        QTest::newRow("object") << QJsonValue(QJsonObject{}) << fb;
        // A one-element array is not unwrapped to its element.
        QTest::newRow("array") << QJsonValue(QJsonArray{5}) << fb;
        QTest::newRow("infinity") << QJsonValue(std::numeric_limits<double>::infinity()) << fb;
    }
    void integerReadsNumbersAndText()
    {
        QFETCH(QJsonValue, value);
        QFETCH(int, expected);
        QCOMPARE(Json::integer(value, -7), expected);
        QCOMPARE(Json::integer(QJsonObject{{"k", value}}, "k", -7), expected);
    }

    void integer64KeepsLargeIdsExact_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("number beyond 2^53") << QJsonValue(qint64(9007199254740993LL)) << qint64(9007199254740993LL);
        QTest::newRow("text beyond 2^53") << QJsonValue("9007199254740993") << qint64(9007199254740993LL);
        // 2^63 - 1 is the largest value read; one more, as text or as the double 2^63, gives the
        // fallback.
        QTest::newRow("text at the top") << QJsonValue("9223372036854775807") << std::numeric_limits<qint64>::max();
        QTest::newRow("text past the top") << QJsonValue("9223372036854775808") << qint64(-1);
        QTest::newRow("double at 2^63") << QJsonValue(9223372036854775808.0) << qint64(-1);
        // Values beyond int range that integer() refuses are fine here.
        QTest::newRow("above int still fine") << QJsonValue(2147483648.0) << qint64(2147483648LL);
        QTest::newRow("null") << QJsonValue() << qint64(-1);
    }
    void integer64KeepsLargeIdsExact()
    {
        QFETCH(QJsonValue, value);
        QFETCH(qint64, expected);
        QCOMPARE(Json::integer64(value, -1), expected);
    }

    void numberIsFiniteOrFallback_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("number") << QJsonValue(12.5) << 12.5;
        // Text is trimmed before it is read as a number.
        QTest::newRow("text") << QJsonValue(" 12.5 ") << 12.5;
        QTest::newRow("negative text") << QJsonValue("-0.25") << -0.25;
        QTest::newRow("true") << QJsonValue(true) << 1.0;
        QTest::newRow("text NaN") << QJsonValue("NaN") << -1.0;
        // Text that reads as NaN or overflows to infinity gives the fallback, as does a true
        // infinity.
        QTest::newRow("text 1e400") << QJsonValue("1e400") << -1.0;
        QTest::newRow("infinity") << QJsonValue(std::numeric_limits<double>::infinity()) << -1.0;
        // Only a dot is accepted as the decimal separator.
        QTest::newRow("comma decimal") << QJsonValue("12,5") << -1.0;
        QTest::newRow("object") << QJsonValue(QJsonObject{}) << -1.0;
        QTest::newRow("null") << QJsonValue() << -1.0;
    }
    void numberIsFiniteOrFallback()
    {
        QFETCH(QJsonValue, value);
        QFETCH(double, expected);
        QCOMPARE(Json::number(value, -1.0), expected);
        QCOMPARE(Json::number(QJsonObject{{"k", value}}, "k", -1.0), expected);
    }

    // In rows that are read, the fallback is the opposite of the expected result, so a row passes
    // only if the value was really read; in unreadable rows the expected result equals the
    // fallback.
    void booleanAcceptsTheServersSpellings_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << QJsonValue(true) << false << true;
        QTest::newRow("false") << QJsonValue(false) << true << false;
        QTest::newRow("1") << QJsonValue(1) << false << true;
        QTest::newRow("0") << QJsonValue(0) << true << false;
        // Any nonzero number reads as true, not only 1.
        QTest::newRow("2") << QJsonValue(2) << false << true;
        QTest::newRow("text 1") << QJsonValue("1") << false << true;
        QTest::newRow("text 0") << QJsonValue("0") << true << false;
        QTest::newRow("text true") << QJsonValue("true") << false << true;
        // Spelled words are trimmed and matched without regard to case.
        QTest::newRow("text FALSE") << QJsonValue(" FALSE ") << true << false;
        QTest::newRow("text yes") << QJsonValue("yes") << false << true;
        QTest::newRow("text no") << QJsonValue("no") << true << false;
        // Unknown words keep the fallback whichever it is, as the pair of rows shows.
        QTest::newRow("text other keeps fallback") << QJsonValue("maybe") << true << true;
        QTest::newRow("text other keeps fallback 2") << QJsonValue("maybe") << false << false;
        QTest::newRow("empty text") << QJsonValue("") << true << true;
        // The text "NaN" is neither a known word nor a usable number, so the fallback stays.
        QTest::newRow("text NaN") << QJsonValue("NaN") << true << true;
        QTest::newRow("null") << QJsonValue() << true << true;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << true << true;
        QTest::newRow("object") << QJsonValue(QJsonObject{}) << true << true;
        // Containers give the fallback as well; here it is false.
        QTest::newRow("array") << QJsonValue(QJsonArray{}) << false << false;
    }
    void booleanAcceptsTheServersSpellings()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, fallback);
        QFETCH(bool, expected);
        QCOMPARE(Json::boolean(value, fallback), expected);
        QCOMPARE(Json::boolean(QJsonObject{{"k", value}}, "k", fallback), expected);
    }

    void objectAndArrayGiveEmptyForOtherTypes()
    {
        // One key per kind of value, so each reader is tried on the kind it expects and on every
        // other.
        const QJsonObject reply{{"o", QJsonObject{{"a", 1}}}, {"l", QJsonArray{1, 2}}, {"s", "x"}, {"n", QJsonValue()}};
        QCOMPARE(Json::object(reply, "o"), (QJsonObject{{"a", 1}}));
        QCOMPARE(Json::array(reply, "l"), (QJsonArray{1, 2}));
        // A wrong type, a null or a missing key all give an empty container, never an error.
        for (const char *key : {"o", "s", "n", "missing"})
            QVERIFY2(Json::array(reply, key).isEmpty(), key);
        for (const char *key : {"l", "s", "n", "missing"})
            QVERIFY2(Json::object(reply, key).isEmpty(), key);
    }

    // Paths run over the reply() fixture; any step that cannot be taken gives Undefined, while a
    // leaf that is really null stays Null.
    void valueFollowsDottedPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("expected");
        const QJsonValue undefined(QJsonValue::Undefined);
        QTest::newRow("nested") << "msg.version.info" << QJsonValue("notes");
        QTest::newRow("null leaf") << "msg.empty" << QJsonValue();
        // A numeric segment indexes an array: 1 is the second element, whose name is "b".
        QTest::newRow("array index") << "msg.list.1.name" << QJsonValue("b");
        // The list has two elements, so index 2 is past its end.
        QTest::newRow("index past end") << "msg.list.2.name" << undefined;
        QTest::newRow("negative index") << "msg.list.-1" << undefined;
        // A non-numeric segment cannot index an array.
        QTest::newRow("word on an array") << "msg.list.name" << undefined;
        QTest::newRow("through text") << "msg.version.info.more" << undefined;
        QTest::newRow("through null") << "msg.empty.x" << undefined;
        QTest::newRow("missing") << "msg.nothing" << undefined;
        // An empty segment, in the middle or after a trailing dot, matches nothing.
        QTest::newRow("empty segment") << "msg..version" << undefined;
        QTest::newRow("trailing dot") << "msg." << undefined;
        // An empty path returns the whole object.
        QTest::newRow("whole") << "" << QJsonValue(reply());
    }
    void valueFollowsDottedPaths()
    {
        QFETCH(QString, path);
        QFETCH(QJsonValue, expected);
        const QJsonValue got = Json::value(reply(), path);
        // Comparing the type first makes a mix-up between Null and Undefined fail on the type.
        QCOMPARE(got.type(), expected.type());
        QCOMPARE(got, expected);
    }

    void parseAcceptsDocumentsAndReportsErrors_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("ok");
        QTest::newRow("object") << QByteArray("{\"status\":\"ok\"}") << true;
        QTest::newRow("array") << QByteArray("[1,2]") << true;
        // A UTF-8 byte order mark before the document is accepted.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF{\"a\":1}") << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("html error page") << QByteArray("<html>502</html>") << false;
        QTest::newRow("truncated") << QByteArray("{\"status\":\"o") << false;
        // A lone number or string is refused; only an object or array may stand at the top.
        QTest::newRow("bare number") << QByteArray("42") << false;
        QTest::newRow("bare text") << QByteArray("\"ok\"") << false;
        // Numbers beyond double range and non-JSON literals such as NaN make the whole document
        // fail.
        QTest::newRow("number out of double range") << QByteArray("{\"a\":1e400}") << false;
        QTest::newRow("NaN literal") << QByteArray("{\"a\":NaN}") << false;
        // 100000 nested arrays are refused rather than parsed.
        QTest::newRow("deep nesting") << QByteArray(100000, '[') + QByteArray(100000, ']') << false;
        QTest::newRow("zero bytes") << QByteArray(16, '\0') << false;
        QTest::newRow("invalid UTF-8 in text") << QByteArray("{\"a\":\"\xff\xfe\"}") << false;
    }
    void parseAcceptsDocumentsAndReportsErrors()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, ok);
        const Json::Parsed parsed = Json::parse(data);
        // The success flag and the error text agree: success exactly when the error is empty; on
        // failure the value is left Undefined.
        QCOMPARE(bool(parsed), ok);
        QCOMPARE(parsed.error.isEmpty(), ok);
        if (ok)
            QVERIFY(parsed.value.isObject() || parsed.value.isArray());
        else
            QVERIFY(parsed.value.isUndefined());
    }

    void parsedReplyReadsThrough()
    {
        // Values arrive as text or numbers and are read through the helpers: "1" as true, "3" as
        // 3, and the number 2 as "2".
        const auto parsed = Json::parse("{\"status\":\"ok\",\"msg\":{\"upgrade\":\"1\",\"count\":\"3\",\"version\":{\"version\":2}}}");
        QVERIFY(parsed);
        const QJsonObject root = parsed.value.toObject();
        QCOMPARE(Json::string(root, "status"), "ok");
        QCOMPARE(Json::boolean(Json::value(root, "msg.upgrade")), true);
        QCOMPARE(Json::integer(Json::value(root, "msg.count")), 3);
        QCOMPARE(Json::string(Json::value(root, "msg.version.version")), "2");
    }

private:
    // Nested fixture: msg holds an object path to text, a null leaf and a two-element array of
    // named objects.
    static QJsonObject reply()
    {
        return QJsonObject{{"msg",
                            QJsonObject{{"version", QJsonObject{{"info", "notes"}}},
                                        {"empty", QJsonValue()},
                                        {"list", QJsonArray{QJsonObject{{"name", "a"}}, QJsonObject{{"name", "b"}}}}}}};
    }
};

ZOV_TEST_MAIN(TestJson)
#include "tst_Json.moc"
