#include "support/TestMain.h"

#include "core/Quantity.h"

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
        QTest::newRow("largest") << "9999" << 9999;
        QTest::newRow("one past the largest") << "10000" << 0;
        QTest::newRow("eleven digits") << "99999999999" << 0;
        QTest::newRow("past an int") << "4294967297" << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("negative") << "-2" << 0;
        QTest::newRow("plus sign") << "+2" << 0;
        QTest::newRow("decimal") << "2.5" << 0;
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
        QCOMPARE(read.value_or(0), count);
        QCOMPARE(read.has_value(), count != 0);
    }
};

ZOV_TEST_MAIN(TestQuantity)
#include "tst_Quantity.moc"
