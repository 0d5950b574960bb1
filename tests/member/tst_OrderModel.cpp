/*
 * Checks how order JSON becomes models and shown text, with no screen and no server. Each test
 * builds fixture JSON through TestSupport::json, written with single quotes, then reads it back
 * through getters, `OrderCell` labels or free helpers. The main reader is OrderModel::fromJson.
 * The same goods line is also read through ExpressModel and ConfirmInvoiceModel to show that the
 * three readers agree. Amounts are checked through OrderCell, CollectModel and the Invoicedutiable
 * models to show that they share one rule: missing is 0.00 and unreadable is "--".
 */
#include "support/JsonFixture.h"
#include "support/TestMain.h"

#include "cart/ConfirmInvoiceModel.h"
#include "member/CollectModel.h"
#include "member/ExpressModel.h"
#include "member/InvoicedutiableModel.h"
#include "member/OrderCell.h"
#include "member/OrderModel.h"
#include "platform/foundation/Json.h"

#include <QLabel>

namespace {
using TestSupport::json;
}

// Orders as the order list and the detail return them.
class TestOrderModel : public QObject
{
    Q_OBJECT
private slots:
    // Mixed JSON types are read into one shape. The numeric id 77 reads back as "77", and the text
    // paytimeleft '1790' reads as the int 1790.
    void fullOrder()
    {
        const OrderModel order = OrderModel::fromJson(
            json("{'id':77,'balance':'19.80','status':'unpaid','paytimeleft':'1790','created':1700000000,"
                 "'pay':{'tradeno':'T1'},'address':{'id':'9','name':'李四'},'packageList':["
                 "{'id':'p1','statusname':'已发货','express':{'no':'SF1'},'goodsList':[{'id':'g1','skuid':'A','num':'2',"
                 "'price':'9.90','sku':{'id':'A','productInfo':{'pic':'/a/b.jpg'}}},{'id':'g2'}]},"
                 "{'id':'p2','express':null,'goodsList':[{'id':'g3'}]}]}")
                .toObject());
        QCOMPARE(order.ID(), QStringLiteral("77"));
        QCOMPARE(order.state(), OrderModel::State::Unpaid);
        QCOMPARE(order.paytimeleft(), 1790);
        // Goods lines are counted across every parcel: p1 holds g1 and g2 and p2 holds g3, so the
        // count is 3.
        QCOMPARE(order.goodsLineCount(), 3);
        QCOMPARE(order.pay()->value("tradeno").toString(), QStringLiteral("T1"));
        QCOMPARE(order.address()->name(), QStringLiteral("李四"));
        QVERIFY(order.packageList()->at(0).express());
        // An 'express' of null reads as no express at all, not as an empty one.
        QVERIFY(!order.packageList()->at(1).express());
        QCOMPARE(order.packageList()->at(0).goodsList().at(0).sku().productInfo().pic(), QStringLiteral("/a/b.jpg"));
        QCOMPARE(OrderModel::amount(order.balance())->format(2), QStringLiteral("19.80"));
    }

    void missingPartsStayMissing()
    {
        // A 'packageList' of null and a status outside the known set are the two absent cases
        // checked here.
        const OrderModel order = OrderModel::fromJson(json("{'id':'1','status':'shipped?','packageList':null}").toObject());
        QVERIFY(!order.packageList());
        QVERIFY(!order.pay());
        QVERIFY(!order.address());
        QCOMPARE(order.goodsLineCount(), 0);
        QCOMPARE(order.state(), OrderModel::State::Unknown);
        QVERIFY(!OrderModel::amount(order.freight())); // shown as no amount, not as 0.00
        // The null entry among the three is left out, so two models come back and the null does
        // not become an empty order.
        QCOMPARE(Json::models<OrderModel>(json("[{'id':'1'},null,{'id':'2'}]")).size(), 2);
    }

    // A goods line reads alike wherever it comes: a parcel of an order, a logistics reply and a
    // parcel of an order confirmation.
    void goodsLinesReadAlike_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("fields"); // id|skuid|num|price|tax|goods name
        QTest::newRow("text") << "{'id':'g1','skuid':'A','num':'2','price':'9.90','tax':'0.50',"
                                 "'sku':{'productInfo':{'name':'奶粉'}}}"
                              << "g1|A|2|9.90|0.50|奶粉";
        // Numbers come back as their text: 9.9 reads "9.9" and 0 reads "0". They are not
        // reformatted to two places.
        QTest::newRow("numbers") << "{'id':1,'skuid':2,'num':3,'price':9.9,'tax':0}" << "1|2|3|9.9|0|";
        // A null skuid and a 'sku' that is a string both read as empty. Six empty fields joined
        // with '|' give five bars.
        QTest::newRow("missing and null") << "{'skuid':null,'sku':'x'}" << "|||||";
    }
    void goodsLinesReadAlike()
    {
        QFETCH(QString, line);
        QFETCH(QString, fields);
        // Joins the six fields the data rows compare, in the order given by the column comment
        // above.
        const auto fieldsOf = [](const PackageGoodsModel &goods) {
            return QStringList{goods.ID(), goods.skuid(), goods.num(), goods.price(), goods.tax(),
                               goods.sku().productInfo().name()}
                .join('|');
        };
        // The same line text is wrapped three ways: as a parcel of an order, as the goods of a
        // logistics reply, and as an order confirmation.
        const OrderModel order = OrderModel::fromJson(
            json(QStringLiteral("{'packageList':[{'goodsList':[%1]}]}").arg(line)).toObject());
        QCOMPARE(fieldsOf(order.packageList()->at(0).goodsList().at(0)), fields);
        const ExpressModel tracking = ExpressModel::fromJson(json(QStringLiteral("{'goodsList':[%1]}").arg(line)).toObject());
        QCOMPARE(fieldsOf(tracking.goodsList().at(0)), fields);
        // The confirmation's packageList is a list of lists of lines, and it is parsed from the
        // value itself rather than from an object.
        const ConfirmInvoiceModel confirmation =
            ConfirmInvoiceModel::fromJson(json(QStringLiteral("{'packageList':[[%1]]}").arg(line)));
        QCOMPARE(fieldsOf(confirmation.packageList()->at(0).at(0)), fields);
    }

    // The row's total is the balance as written; a missing one is 0.00 and one that cannot be read
    // "--": never blank, never a smaller one.
    void rowTotalReadAsWritten_data()
    {
        QTest::addColumn<QJsonValue>("balance");
        QTest::addColumn<QString>("shown");
        // The total label always begins "合计:"; only the part after it varies.
        QTest::newRow("text") << QJsonValue("19.80") << "合计:19.80";
        QTest::newRow("number") << QJsonValue(12.35) << "合计:12.35";
        // Thousands grouping is accepted and the comma is dropped: "1,299.00" shows as 1299.00.
        QTest::newRow("grouped in thousands") << QJsonValue("1,299.00") << "合计:1299.00";
        // A comma that does not split off groups of three digits makes the whole amount
        // unreadable.
        QTest::newRow("badly grouped") << QJsonValue("1,29.00") << "合计:--";
        QTest::newRow("with a unit") << QJsonValue("59.9元") << "合计:--";
        // These inputs cannot be read and show "--". None of them falls back to a partial number
        // or to 0.
        QTest::newRow("exponent") << QJsonValue("1e308") << "合计:--";
        QTest::newRow("signed") << QJsonValue("-3") << "合计:--";
        QTest::newRow("words") << QJsonValue("abc") << "合计:--";
        QTest::newRow("object") << QJsonValue(QJsonObject{{"x", 1}}) << "合计:--";
        QTest::newRow("empty text") << QJsonValue("") << "合计:--";
        // Null and missing both mean no balance and show 0.00, unlike the empty text above, which
        // shows "--".
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "合计:0.00";
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "合计:0.00";
    }
    void rowTotalReadAsWritten()
    {
        QFETCH(QJsonValue, balance);
        QJsonObject object{{"id", "1"}, {"status", "complete"}};
        // For the "missing" row the key is left out entirely instead of being stored as undefined.
        if (!balance.isUndefined())
            object.insert(QStringLiteral("balance"), balance);
        OrderCell cell;
        // The second argument is the pay deadline. A complete order has no countdown, so 0 is
        // passed.
        cell.setModel(OrderModel::fromJson(object), 0);
        QTEST(cell.priceLabel()->text(), "shown");
    }

    // The favourites' price and the store orders' amounts follow the same rule: a missing amount
    // is 0.00 and one that cannot be read "--"; the store orders show a readable one as written.
    void otherAmountsReadByOneRule_data()
    {
        QTest::addColumn<QJsonValue>("amount");
        QTest::addColumn<QString>("favourite");
        QTest::addColumn<QString>("store");
        // The favourite's price is shown with ￥ and two places, while the store amounts keep the
        // text as written, so "59.9" becomes ￥59.90 and "59.9".
        QTest::newRow("text") << QJsonValue("59.9") << "￥59.90" << "59.9";
        QTest::newRow("number") << QJsonValue(3) << "￥3.00" << "3";
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "￥0.00" << "0.00";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "￥0.00" << "0.00";
        QTest::newRow("empty text") << QJsonValue("") << "￥--" << "--";
        QTest::newRow("words") << QJsonValue("免费") << "￥--" << "--";
        QTest::newRow("object") << QJsonValue(QJsonObject{{"v", 1}}) << "￥--" << "--";
    }
    void otherAmountsReadByOneRule()
    {
        QFETCH(QJsonValue, amount);
        QJsonObject entry{{"id", "1"}};
        // One value feeds both 'price' and 'balance', so all three readers see the same input in
        // each row.
        if (!amount.isUndefined()) {
            entry.insert("price", amount);
            entry.insert("balance", amount);
        }
        QTEST(CollectModel::fromJson(entry).priceText(), "favourite");
        // shownStoreAmount turns a store balance or goods price into its shown text. It is called
        // both for the store order and for its goods.
        QTEST(shownStoreAmount(InvoicedutiableModel::fromJson(entry).balance()), "store");
        QTEST(shownStoreAmount(InvoicedutiableGoodsModel::fromJson(entry).price()), "store");
    }

    void states_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("state");
        QTest::newRow("unpaid") << "unpaid" << int(OrderModel::State::Unpaid);
        QTest::newRow("paid") << "paid" << int(OrderModel::State::Paid);
        QTest::newRow("send") << "send" << int(OrderModel::State::Send);
        QTest::newRow("receive") << "receive" << int(OrderModel::State::Receive);
        QTest::newRow("complete") << "complete" << int(OrderModel::State::Complete);
        QTest::newRow("cancel") << "cancel" << int(OrderModel::State::Cancel);
        // Status names are matched exactly, so case matters.
        QTest::newRow("upper case is not a state") << "PAID" << int(OrderModel::State::Unknown);
    }
    void states()
    {
        QFETCH(QString, status);
        QFETCH(int, state);
        QCOMPARE(int(OrderModel::stateOf(status)), state);
    }

    void createdTime_data()
    {
        QTest::addColumn<QString>("created");
        QTest::addColumn<bool>("shown");
        // The time may arrive as text or as a number; both must give the same shown time.
        QTest::newRow("text") << "'1700000000'" << true;
        QTest::newRow("number") << "1700000000" << true;
        QTest::newRow("not a time") << "'yesterday'" << false;
        // 1e300 seconds is beyond any time that can be shown, so the text is empty rather than a
        // wrapped-around date.
        QTest::newRow("absurd") << "1e300" << false;
    }
    void createdTime()
    {
        QFETCH(QString, created);
        QFETCH(bool, shown);
        const OrderModel order = OrderModel::fromJson(json(QStringLiteral("{'created':%1}").arg(created)).toObject());
        // The expected text is built in the local zone with the same format, so the test does not
        // depend on the machine's zone.
        const QString expected = QDateTime::fromSecsSinceEpoch(1700000000).toString("yyyy-MM-dd HH:mm");
        QCOMPARE(order.createdText(), shown ? expected : QString());
    }
};

ZOV_TEST_MAIN(TestOrderModel)
#include "tst_OrderModel.moc"
