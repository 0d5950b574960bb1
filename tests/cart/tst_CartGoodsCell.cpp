/*
 * Puts CartGoodsCell, the read-only goods row, through data-driven Qt Test cases, each on a fresh
 * cell. Every case builds a ConfirmInvoiceDetailModel, hands it to the cell through setModel or
 * setPackageModel, and reads back the cell's badge, labels and geometry. A model comes either from
 * single-quoted JSON text through lineFrom, which runs the model's own parsing, or from raw price
 * and count strings through line, which bypasses JSON so that only the cell's reading of the
 * strings is under test. The price cases also check that each label's text fits inside its content
 * width. The name case reuses one cell across two models and then calls prepareForReuse.
 */
#include "support/JsonFixture.h"
#include "support/TestMain.h"

#include "cart/CartGoodsCell.h"
#include "cart/ConfirmInvoiceDetailModel.h"
#include "platform/ui/ImageView.h"

#include <QFontMetricsF>

namespace {
using TestSupport::json;

// Parses the fixture text, written with single quotes, through TestSupport::json and then
// ConfirmInvoiceDetailModel::fromJson, so odd JSON types reach the model's parser as sent.
ConfirmInvoiceDetailModel lineFrom(const QString &jsonText)
{
    return ConfirmInvoiceDetailModel::fromJson(json(jsonText).toObject());
}

// Sets price and count as plain strings with nothing else filled in, so the priceAndCount rows
// test only how the cell reads those two strings.
ConfirmInvoiceDetailModel line(const QString &price, const QString &num)
{
    ConfirmInvoiceDetailModel line;
    line.setPrice(price);
    line.setNum(num);
    return line;
}
} // namespace

// The read-only goods row: its badge, variant text, price rules and name height.
class TestCartGoodsCell : public QObject
{
    Q_OBJECT
private slots:
    void discountBadge_data()
    {
        // The value is spliced raw into the JSON. "1" becomes a number, "'1'" a string and "null"
        // a JSON null, and only the number 1 and the string '1' are expected to show the badge.
        QTest::addColumn<QString>("isdiscount");
        QTest::addColumn<bool>("shown");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("'1'") << "'1'" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("2") << "2" << false;
        QTest::newRow("null") << "null" << false;
    }
    void discountBadge()
    {
        QFETCH(QString, isdiscount);
        QFETCH(bool, shown);
        CartGoodsCell cell;
        cell.setModel(lineFrom(QStringLiteral("{'price':'1','num':'1','sku':{'isdiscount':%1}}").arg(isdiscount)));
        // isHidden is used because the cell is never shown. It reports only whether the cell hid
        // the badge itself, whereas isVisible would be false in every row.
        QCOMPARE(!cell.discountBadge()->isHidden(), shown);
    }

    void variantText_data()
    {
        QTest::addColumn<QString>("sku");
        QTest::addColumn<QString>("text");
        // Both attribute names are joined with a comma. A null attr1Info, or values that are a
        // string and an array rather than objects, give empty text instead of a failure.
        QTest::newRow("first only") << "{'attr1Info':{'attr_val_name':'红色'}}" << "红色";
        QTest::newRow("second only") << "{'attr2Info':{'attr_val_name':'XL'}}" << "XL";
        QTest::newRow("both") << "{'attr1Info':{'attr_val_name':'红色'},'attr2Info':{'attr_val_name':'XL'}}" << "红色,XL";
        QTest::newRow("neither") << "{'attr1Info':null}" << "";
        QTest::newRow("not objects") << "{'attr1Info':'红','attr2Info':[1]}" << "";
    }
    void variantText()
    {
        QFETCH(QString, sku);
        QFETCH(QString, text);
        CartGoodsCell cell;
        // The sku text is inserted raw as the value of 'sku', so each row controls which attribute
        // objects exist and what JSON type they have.
        cell.setModel(lineFrom(QStringLiteral("{'sku':%1}").arg(sku)));
        QCOMPARE(cell.variantLabel()->text(), text);
    }

    // Price and count by the shop's rules: what cannot be read shows as such, never as a smaller
    // amount; a long price shrinks rather than being cut off.
    void priceAndCount_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("num");
        QTest::addColumn<bool>("fromPackage");
        QTest::addColumn<QString>("shownPrice");
        QTest::addColumn<QString>("shownNum");
        // Worked cases: without a package, a short price shows as sent ("99.9") and a long one is
        // rounded to two decimals ("12345.678" becomes "12345.68"). From a package the price
        // always has two decimals ("99.9" becomes "99.90"). The thousands comma is dropped.
        // Letters, a currency suffix, an exponent or an empty price give "￥--". A count of
        // letters, zero, or 99999999999 gives "×--".
        QTest::newRow("short, as it came") << "99.9" << "2" << false << "￥99.9" << "×2";
        QTest::newRow("long, rounded") << "12345.678" << "2" << false << "￥12345.68" << "×2";
        QTest::newRow("logistics, two decimals") << "99.9" << "2" << true << "￥99.90" << "×2";
        QTest::newRow("very long") << "1234567.8" << "2" << true << "￥1234567.80" << "×2";
        QTest::newRow("thousands separator") << "1,299.00" << "2" << false << "￥1299.00" << "×2";
        QTest::newRow("letters") << "abc" << "2" << false << "￥--" << "×2";
        QTest::newRow("logistics, letters") << "abc" << "2" << true << "￥--" << "×2";
        QTest::newRow("currency text") << QStringLiteral("59.9元") << "2" << true << "￥--" << "×2";
        QTest::newRow("exponent") << "1e308" << "2" << false << "￥--" << "×2";
        QTest::newRow("empty") << "" << "2" << false << "￥--" << "×2";
        QTest::newRow("count letters") << "9.9" << "abc" << false << "￥9.9" << "×--";
        QTest::newRow("count too large") << "9.9" << "99999999999" << false << "￥9.9" << "×--";
        QTest::newRow("count zero") << "9.9" << "0" << false << "￥9.9" << "×--";
    }
    void priceAndCount()
    {
        QFETCH(QString, price);
        QFETCH(QString, num);
        QFETCH(bool, fromPackage);
        QFETCH(QString, shownPrice);
        QFETCH(QString, shownNum);
        CartGoodsCell cell;
        if (fromPackage) {
            // An earlier model with price 1 and count 9 is set first, so the check shows that
            // setPackageModel replaces what setModel put there.
            cell.setModel(line(QStringLiteral("1"), QStringLiteral("9")));
            cell.setPackageModel(line(price, num)); // the logistics line wins over an earlier model
        } else {
            cell.setModel(line(price, num));
        }
        QCOMPARE(cell.priceLabel()->text(), shownPrice);
        QCOMPARE(cell.numLabel()->text(), shownNum);
        // Both labels must show their whole text. Half a pixel of slack covers the fractional
        // advance measured against the integer content rectangle.
        for (const QLabel *label : {cell.priceLabel(), cell.numLabel()})
            QVERIFY(QFontMetricsF(label->font()).horizontalAdvance(label->text()) <= label->contentsRect().width() + 0.5);
    }

    void nameHeightFollowsTheText()
    {
        CartGoodsCell cell;
        // A two-character name fits one line, giving a label height of 20.
        cell.setModel(lineFrom("{'sku':{'productInfo':{'name':'奶粉'}}}"));
        QCOMPARE(cell.nameLabel()->height(), 20);
        // QRect::bottom is top + height - 1, so bottom() + 1 is the first row of pixels under the
        // name: the variant label sits flush below it.
        QCOMPARE(cell.variantLabel()->y(), cell.nameLabel()->geometry().bottom() + 1);
        // Sixty copies of one character wrap, and the name label grows to 50. The same cell is
        // reused, so the layout has to follow the second model.
        cell.setModel(lineFrom(QStringLiteral("{'sku':{'productInfo':{'name':'%1'}}}").arg(QString(60, QChar(0x5976)))));
        QCOMPARE(cell.nameLabel()->height(), 50);
        // prepareForReuse must leave no name behind for the next line that reuses this cell.
        cell.prepareForReuse();
        QCOMPARE(cell.nameLabel()->text(), QString());
    }
};

ZOV_TEST_MAIN(TestCartGoodsCell)
#include "tst_CartGoodsCell.moc"
