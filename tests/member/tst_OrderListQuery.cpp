#include "support/TestMain.h"

#include "member/OrderListQuery.h"

// The order list's rules of requests, without a window: which filter each tab sends and which
// replies may still be shown.
class TestOrderListQuery : public QObject
{
    Q_OBJECT
private slots:
    void tabsSendTheirFilters_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("empty");
        QTest::newRow("全部") << 1 << "unpaid,paid,send,complete,receive,cancel" << "您还没有订单";
        QTest::newRow("待付款") << 2 << "unpaid" << "您还没有待付款订单";
        QTest::newRow("待收货") << 3 << "paid,send" << "您还没有待收货订单";
        QTest::newRow("已完成") << 4 << "complete,receive" << "您还没有已完成订单";
        // No tab: the filter stays that of a new list.
        QTest::newRow("0") << 0 << "unpaid" << "您还没有待付款订单";
        QTest::newRow("5") << 5 << "unpaid" << "您还没有待付款订单";
    }
    void tabsSendTheirFilters()
    {
        QFETCH(int, tab);
        QFETCH(QString, status);
        QFETCH(QString, empty);
        OrderListQuery query;
        query.setTab(tab);
        const OrderListQuery::Ticket ticket = query.beginFirstPage();
        const QVariantMap sent = query.requestParameters(ticket);
        QCOMPARE(sent.value("status").toString(), status);
        QCOMPARE(sent.value("page").toString(), QStringLiteral("1"));
        QCOMPARE(OrderListQuery::emptyText(query.tab()), empty);
    }

    void repliesOfAReplacedTabOrPageAreDropped()
    {
        OrderListQuery query;
        query.setTab(1);
        const auto all = query.beginFirstPage();
        QVERIFY(query.setTab(4));
        QVERIFY(!query.isCurrent(all));
        QVERIFY(!query.setTab(4)); // the same tab again changes nothing
        const auto done = query.beginFirstPage();
        QVERIFY(query.isCurrent(done));
        // A newer first page overtakes the older one.
        const auto again = query.beginFirstPage();
        QVERIFY(!query.isCurrent(done));
        query.acceptPage(again, 1, 3);
        QVERIFY(!query.footerHidden());

        const auto second = query.beginNextPage();
        QVERIFY(second);
        QCOMPARE(second->page, 2);
        // Two pulls up before the answer: the page is taken once.
        const auto secondAgain = query.beginNextPage();
        query.acceptPage(*second, 2, 3);
        QVERIFY(!query.isCurrent(*secondAgain));
        // A pull down while page 3 is out: page 3 is of the list before and is dropped.
        const auto third = query.beginNextPage();
        query.beginFirstPage();
        QVERIFY(!query.isCurrent(*third));
        QVERIFY(query.footerHidden());
    }

    void lastPageAndGarbledCountsHideTheFooter_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("1 of 2") << 1 << 2 << false;
        QTest::newRow("2 of 2") << 2 << 2 << true;
        QTest::newRow("3 of 2") << 3 << 2 << true;
        QTest::newRow("no pages") << 1 << 0 << true;
        QTest::newRow("no page") << 0 << 5 << true;
        QTest::newRow("negative") << -1 << -1 << true;
    }
    void lastPageAndGarbledCountsHideTheFooter()
    {
        QFETCH(int, page);
        QFETCH(int, pages);
        QFETCH(bool, hidden);
        OrderListQuery query;
        query.acceptPage(query.beginFirstPage(), page, pages);
        QCOMPARE(query.footerHidden(), hidden);
    }
};

ZOV_TEST_MAIN(TestOrderListQuery)
#include "tst_OrderListQuery.moc"
