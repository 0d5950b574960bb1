/*
 * Table-driven checks of Quantity's two readers: fromString turns typed text into a goods-line
 * count, and badgeText turns any QVariant into the text of a count badge. Each data function lists
 * inputs with their single expected outcome, and its paired slot runs every row through the
 * reader.
 */
#include "support/TestMain.h"

#include "core/Quantity.h"

#include <QJsonValue>
#include <QVariantMap>

#include <limits>

// The one rule for the count of a goods line.
class TestQuantity : public QObject
{
    Q_OBJECT
private slots:
    void reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count"); // 0: unreadable
        QTest::newRow("one") << "1" << 1;
        QTest::newRow("blanks around") << " 12 " << 12;
        QTest::newRow("leading zero") << "03" << 3;
        // Counts run from 1 to 9999. The last accepted value and the first refused one pin both
        // ends of the range.
        QTest::newRow("largest") << "9999" << 9999;
        QTest::newRow("one past the largest") << "10000" << 0;
        QTest::newRow("eleven digits") << "99999999999" << 0;
        // 4294967297 is 2^32 + 1, so a reader that kept only 32 bits would see 1 and accept it;
        // the row expects a refusal.
        QTest::newRow("past an int") << "4294967297" << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("negative") << "-2" << 0;
        QTest::newRow("plus sign") << "+2" << 0;
        QTest::newRow("decimal") << "2.5" << 0;
        // Only ASCII digits count, with blanks allowed just around them. A sign, a decimal point
        // (even before a zero), an exponent or trailing text makes the whole text unreadable.
        QTest::newRow("whole decimal") << "3.0" << 0;
        QTest::newRow("exponent") << "1e3" << 0;
        QTest::newRow("trailing text") << "2件" << 0;
        QTest::newRow("letters") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("blanks") << "  " << 0;
        QTest::newRow("full-width digit") << QStringLiteral("３") << 0;
        QTest::newRow("digits apart") << "1 2" << 0;
    }
    void reading()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        const std::optional<int> read = Quantity::fromString(text);
        // Both checks are needed: value_or alone cannot tell a refusal from a read zero, and
        // has_value against count != 0 proves each 0 row is empty.
        QCOMPARE(read.value_or(0), count);
        QCOMPARE(read.has_value(), count != 0);
    }

    // The one rule of a count badge (the cart tab, the goods page's cart, the order shortcuts):
    // a whole count of at least one shows, capped at 99 however large; nothing else shows.
    void badgeText_data()
    {
        QTest::addColumn<QVariant>("count");
        QTest::addColumn<QString>("text"); // empty: hidden
        QTest::newRow("0") << QVariant(0) << "";
        QTest::newRow("1") << QVariant(1) << "1";
        QTest::newRow("99") << QVariant(99) << "99";
        // Anything above 99 shows "99". Even the text "1e20" is capped, so the badge accepts
        // exponent text where fromString does not.
        QTest::newRow("100") << QVariant(100) << "99";
        QTest::newRow("1e20") << QVariant(1e20) << "99";
        QTest::newRow("1e20 as text") << QVariant("1e20") << "99";
        QTest::newRow("largest 64-bit") << QVariant(std::numeric_limits<qint64>::max()) << "99";
        QTest::newRow("text 12") << QVariant(" 12 ") << "12";
        // A real shows only when it is whole: 3.0 gives "3", while 2.5 and infinity hide the
        // badge.
        QTest::newRow("whole real") << QVariant(3.0) << "3";
        QTest::newRow("abc") << QVariant("abc") << "";
        QTest::newRow("negative") << QVariant(-5) << "";
        QTest::newRow("negative text") << QVariant("-120") << "";
        QTest::newRow("12abc") << QVariant("12abc") << "";
        QTest::newRow("fraction") << QVariant(2.5) << "";
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << "";
        QTest::newRow("empty text") << QVariant("") << "";
        QTest::newRow("null") << QVariant() << "";
        QTest::newRow("JSON null") << QJsonValue().toVariant() << "";
        QTest::newRow("object") << QVariant(QVariantMap{{"n", 1}}) << "";
    }
    void badgeText()
    {
        QFETCH(QVariant, count);
        QFETCH(QString, text);
        QCOMPARE(Quantity::badgeText(count), text);
    }
};

ZOV_TEST_MAIN(TestQuantity)
#include "tst_Quantity.moc"
