#include "support/JsonFixture.h"
#include "support/TestMain.h"

#include "cart/CartGoodsCell.h"
#include "cart/ConfirmInvoiceDetailModel.h"
#include "platform/ui/ImageView.h"

namespace {
using TestSupport::json;

CartGoodsCell::Line lineFrom(const QString &jsonText)
{
    return CartGoodsCell::lineOf(ConfirmInvoiceDetailModel::fromJson(json(jsonText).toObject()));
}
} // namespace

// The read-only goods row: its badge, variant text, price rules and name height.
class TestCartGoodsCell : public QObject
{
    Q_OBJECT
private slots:
    void discountBadge_data()
    {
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
        QCOMPARE(!cell.discountBadge()->isHidden(), shown);
    }

    void variantText_data()
    {
        QTest::addColumn<QString>("sku");
        QTest::addColumn<QString>("text");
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
        cell.setModel(lineFrom(QStringLiteral("{'sku':%1}").arg(sku)));
        QCOMPARE(cell.variantLabel()->text(), text);
    }

    void price_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("fromPackage");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short, as it came") << "99.9" << false << "￥99.9";
        QTest::newRow("long, rounded") << "12345.678" << false << "￥12345.68";
        QTest::newRow("logistics, two decimals") << "99.9" << true << "￥99.90";
        QTest::newRow("logistics, not a number") << "abc" << true << "￥0.00";
    }
    void price()
    {
        QFETCH(QString, price);
        QFETCH(bool, fromPackage);
        QFETCH(QString, shown);
        CartGoodsCell cell;
        const CartGoodsCell::Line line{CartListModel(), price, QStringLiteral("2")};
        if (fromPackage) {
            cell.setModel({CartListModel(), QStringLiteral("1"), QStringLiteral("9")});
            cell.setPackageModel(line); // the logistics line wins over an earlier model
        } else {
            cell.setModel(line);
        }
        QCOMPARE(cell.priceLabel()->text(), shown);
        QCOMPARE(cell.numLabel()->text(), QStringLiteral("×2"));
    }

    void nameHeightFollowsTheText()
    {
        CartGoodsCell cell;
        cell.setModel(lineFrom("{'sku':{'productInfo':{'name':'奶粉'}}}"));
        QCOMPARE(cell.nameLabel()->height(), 20);
        QCOMPARE(cell.variantLabel()->y(), cell.nameLabel()->geometry().bottom() + 1);
        cell.setModel(lineFrom(QStringLiteral("{'sku':{'productInfo':{'name':'%1'}}}").arg(QString(60, QChar(0x5976)))));
        QCOMPARE(cell.nameLabel()->height(), 50);
        cell.prepareForReuse();
        QCOMPARE(cell.nameLabel()->text(), QString());
    }
};

ZOV_TEST_MAIN(TestCartGoodsCell)
#include "tst_CartGoodsCell.moc"
