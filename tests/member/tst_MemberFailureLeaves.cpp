// A failure view leaves when the content comes, by whatever road it comes: each list and page of
// the member's orders, favourites and history fails first (a lost connection, a refusal, a
// garbled answer, the network down), then loads by each of its roads. What the member sees then
// is the content alone: no retry or no-network view over it, no empty text, no loading cover,
// and a pull header at rest. The roads run with animations off and on. An "ok" whose page is
// null is no failure but a list without orders, and its empty text leaves by the same roads.
#include "SignedInShop.h"
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "app/ScreenTable.h"
#include "core/Config.h"
#include "core/ScreenLoad.h"
#include "core/XTRefreshGifHeader.h"
#include "member/DetailViewController.h"
#include "member/FacadeOrderViewController.h"
#include "member/LogisticsViewController.h"
#include "member/MyCollectViewController.h"
#include "member/OrderViewController.h"
#include "member/XTSegmentedControl.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QScopeGuard>

namespace {
using TestSupport::json;

enum Failure { Dropped, Refused, Garbled, Offline };
enum Road { Reappear, Pull, Tab, Retry };

QJsonObject order(const QString &id)
{
    return QJsonObject{{"id", id},
                       {"status", "send"},
                       {"statusname", "已发货"},
                       {"balance", "12.50"},
                       {"created", "1700000000"},
                       {"packageList", QJsonArray{QJsonObject{{"id", id + "-P1"},
                                                              {"goodsList", json("[{'id':'L1','num':'1','price':'10',"
                                                                                 "'sku':{'productInfo':{'name':'甲'}}}]")}}}}};
}

QJsonObject tracking(const QString &parcel)
{
    return QJsonObject{{"id", parcel},
                       {"statusname", "运输中"},
                       {"express", QJsonObject{{"comname", "顺丰"}, {"trackingno", "SF1"}}},
                       {"expressinfo", json("[{'sot_add_time':'2026-01-01 10:00','sot_description':'已揽收'}]")}};
}

FakeReply failureReply(Failure failure)
{
    switch (failure) {
    case Dropped: return FakeReply::dropped();
    case Refused: return FakeReply::envelope(QStringLiteral("系统繁忙"), QStringLiteral("error"));
    case Garbled: return FakeReply::json(QJsonObject{{"status", 0}, {"msg", "ok"}});
    case Offline: break;
    }
    return FakeReply::dropped();
}

// What the member sees of a screen once its content has come: nothing that says it failed.
bool noFailureShows(const BaseViewController *screen)
{
    return !TestSupport::shown(screen->requestFailView()) && !TestSupport::shown(screen->noNetworkView())
        && !TestSupport::shown(screen->noDataView()) && (!screen->HUD() || !screen->HUD()->isShowing());
}

bool atRest(const XTRefreshGifHeader *header)
{
    return !header->isRefreshing() && header->state() == RefreshHeader::State::Idle && !header->isStar()
        && header->scrollView()->contentInset().top == 0 && header->scrollView()->contentOffset().y() >= 0;
}
} // namespace

class TestMemberFailureLeaves : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;

    // Rows of every failure by every road of a screen, with animations off and on.
    static void addRows(const QList<Failure> &failures, const QList<Road> &roads)
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<int>("road");
        QTest::addColumn<bool>("animated");
        static const char *const failureNames[] = {"lost", "refused", "garbled", "offline"};
        static const char *const roadNames[] = {"reappearing", "a pull", "a tab", "重新加载"};
        for (const bool animated : {false, true})
            for (const Failure failure : failures)
                for (const Road road : roads)
                    QTest::addRow("%s, then %s%s", failureNames[failure], roadNames[road],
                                  animated ? ", animated" : "")
                        << int(failure) << int(road) << animated;
    }

    // The failure the row names, for the next request to path. Offline, a screen that asks the
    // network first sends nothing; one that does not sends and loses its answer.
    void fail(Failure failure, const QString &path, bool asksTheNetwork = true)
    {
        if (failure == Offline)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        if (failure != Offline || !asksTheNetwork)
            m_server.enqueueReply(path, failureReply(failure));
    }

    // The view a failed page shows, and its retry button taken once the network is back.
    static QWidget *failureView(const BaseViewController *screen, Failure failure)
    {
        return failure == Offline ? screen->noNetworkView() : screen->requestFailView();
    }
    static bool retryFrom(BaseViewController *screen, Failure failure)
    {
        // The views are made when first shown.
        if (!QTest::qWaitFor([screen, failure] { return TestSupport::shown(failureView(screen, failure)); }, TestSupport::waitMs))
            return false;
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        return TestSupport::clickRetry(failureView(screen, failure));
    }

    // The order list's two orders come by road (a tab: the button tapped, from 0), and show alone.
    static void ordersComeBy(TestSupport::ScreenFixture &fixture, OrderViewController *list, Road road, int button)
    {
        switch (road) {
        case Reappear: fixture.coverAndUncover(); break;
        case Pull: list->header()->beginRefreshing(); break;
        case Tab: list->segmentedControl()->button(button)->click(); break;
        case Retry: break;
        }
        ZOV_TRY_COMPARE(list->data().size(), 2);
        ZOV_TRY_VERIFY(atRest(list->header()));
        QVERIFY(noFailureShows(list));
        QVERIFY(list->isHaveOrder()->isHidden());
        QCOMPARE(list->tableView()->numberOfRowsInSection(0), 2);
    }

private slots:
    void initTestCase() { QVERIFY(TestSupport::startSignedInShop(m_server)); }

    void init()
    {
        QVERIFY(TestSupport::freshSignedInShop(m_server));
        m_server.setJson("/member/invoice", QJsonObject{{"list", QJsonArray{order("A"), order("B")}}, {"page", 1},
                                                        {"pages", 1}});
        m_server.setJson("/member/invoice/detail", order("D"));
        m_server.setHandler("/member/invoice/express", [](const RecordedRequest &request) {
            return FakeReply::envelope(tracking(request.query.value("id")));
        });
        m_server.setJson("/member/dutiableinvoice",
                         json("{'list':[{'orderid':'S1','balance':'9.9','created':'1700000000',"
                              "'goodsList':[{'title':'甲','price':'9.9','num':'1'}]}]}"));
        const QJsonValue goods = json("[{'id':'G1','name':'奶粉','price':'99','isonsale':'1'}]");
        m_server.setJson("/member/collect/get", goods);
        m_server.setJson("/member/browse/get", goods);
    }

    void cleanup()
    {
        Animations::setEnabled(false);
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        TestSupport::settle();
    }

    void orderList_data() { addRows({Dropped, Refused, Garbled, Offline}, {Reappear, Pull, Tab}); }
    void orderList()
    {
        QFETCH(int, failure);
        QFETCH(int, road);
        QFETCH(bool, animated);
        Animations::setEnabled(animated);
        fail(Failure(failure), "/member/invoice");
        TestSupport::ScreenFixture fixture;
        auto *list = new OrderViewController;
        list->setSelectIndex(1);
        fixture.push(list);
        ZOV_TRY_VERIFY(!TestSupport::toastText(list).isEmpty());
        ZOV_TRY_VERIFY(atRest(list->header()));
        QVERIFY(list->data().isEmpty());
        QVERIFY(list->isHaveOrder()->isHidden()); // a failed list is no empty one

        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        ordersComeBy(fixture, list, Road(road), 2);
    }

    void orderDetail_data() { addRows({Dropped, Refused, Garbled, Offline}, {Retry}); }
    void orderDetail()
    {
        QFETCH(int, failure);
        QFETCH(bool, animated);
        Animations::setEnabled(animated);
        fail(Failure(failure), "/member/invoice/detail", false);
        TestSupport::ScreenFixture fixture;
        auto *detail = new DetailViewController;
        detail->setOrderId(QStringLiteral("D"));
        fixture.push(detail);
        QVERIFY(retryFrom(detail, Failure(failure)));
        ZOV_TRY_VERIFY(detail->model());
        QCOMPARE(detail->model()->ID(), QStringLiteral("D"));
        ZOV_TRY_VERIFY(noFailureShows(detail));
        QVERIFY(detail->tableView()->numberOfSections() > 0);
    }

    void logistics_data() { addRows({Dropped, Garbled, Offline}, {Retry, Tab}); }
    void logistics()
    {
        QFETCH(int, failure);
        QFETCH(int, road);
        QFETCH(bool, animated);
        Animations::setEnabled(animated);
        fail(Failure(failure), "/member/invoice/express", false);
        TestSupport::ScreenFixture fixture;
        auto *logistics = new LogisticsViewController;
        logistics->setIds({"P1", "P2"});
        fixture.push(logistics);
        // Opened by parcel ids alone, a failed parcel has only the retry view to show.
        ZOV_TRY_VERIFY(TestSupport::shown(failureView(logistics, Failure(failure))));
        const QString expected = road == Tab ? QStringLiteral("P2") : QStringLiteral("P1");
        if (road == Tab) {
            Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
            logistics->buttons().at(1)->click();
        } else {
            QVERIFY(retryFrom(logistics, Failure(failure)));
        }
        ZOV_TRY_COMPARE(logistics->expressModel() ? logistics->expressModel()->ID() : QString(), expected);
        ZOV_TRY_VERIFY(noFailureShows(logistics));
        QCOMPARE(logistics->tableView()->numberOfRowsInSection(1), 2);
    }

    void storeOrders_data() { addRows({Dropped, Refused, Garbled, Offline}, {Retry}); }
    void storeOrders()
    {
        QFETCH(int, failure);
        QFETCH(bool, animated);
        Animations::setEnabled(animated);
        fail(Failure(failure), "/member/dutiableinvoice", false);
        TestSupport::ScreenFixture fixture;
        auto *stores = fixture.push(new FacadeOrderViewController);
        // The list is all the screen has: whatever failed, the retry view is the way to ask again.
        QVERIFY(retryFrom(stores, Failure(failure)));
        ZOV_TRY_VERIFY(stores->data().has_value());
        ZOV_TRY_VERIFY(noFailureShows(stores));
        QVERIFY(stores->isHaveOrder()->isHidden());
        QCOMPARE(stores->tableView()->numberOfSections(), 1);
    }

    // An "ok" whose page ("msg") is null has no orders: each tab of the order list and the store
    // orders show their empty text, with no failure said. A page of another kind (text, a
    // number, a list) still failed. The orders answered afterwards show alone, by each road: the
    // order list's pull, tab and reappearing; the store orders load once, so there the member
    // opens them again, or takes the retry view a failure left.
    void aNullPageHasNoOrders_data()
    {
        QTest::addColumn<int>("tab"); // 1 to 4 the order list's, 0 the store orders
        QTest::addColumn<QJsonValue>("msg");
        QTest::addColumn<int>("road"); // the store orders: Reappear is opening them again
        const QList<QPair<const char *, QJsonValue>> msgs{
            {"null", QJsonValue()},
            {"text", QJsonValue("成功")},
            {"a number", QJsonValue(1)},
            {"a list", QJsonArray{order("X")}},
        };
        static const char *const tabNames[] = {"store orders", "全部", "待付款", "待收货", "已完成"};
        static const char *const roadNames[] = {"reappearing", "a pull", "a tab", "重新加载"};
        const QList<Road> listRoads{Reappear, Pull, Tab};
        for (int tab = 1; tab <= 4; ++tab)
            for (int m = 0; m < msgs.size(); ++m) {
                // Every tab meets every road, and so does the null page.
                const Road road = listRoads.at((tab + m) % listRoads.size());
                QTest::addRow("%s, msg %s, then %s", tabNames[tab], msgs.at(m).first, roadNames[road])
                    << tab << msgs.at(m).second << int(road);
            }
        QTest::addRow("store orders, msg null, then opened again") << 0 << QJsonValue() << int(Reappear);
        for (int m = 1; m < msgs.size(); ++m)
            QTest::addRow("store orders, msg %s, then 重新加载", msgs.at(m).first)
                << 0 << msgs.at(m).second << int(Retry);
    }
    void aNullPageHasNoOrders()
    {
        QFETCH(int, tab);
        QFETCH(QJsonValue, msg);
        QFETCH(int, road);
        const bool empty = msg.isNull();
        const QString path = tab ? QStringLiteral("/member/invoice") : QStringLiteral("/member/dutiableinvoice");
        m_server.enqueueReply(path, FakeReply::envelope(msg));
        TestSupport::ScreenFixture fixture;
        if (tab) {
            auto *list = new OrderViewController;
            list->setSelectIndex(tab);
            fixture.push(list);
            QVERIFY(m_server.waitForAnswer(path));
            if (empty) {
                ZOV_TRY_VERIFY(list->isHaveOrder()->isVisible());
                static const char *const words[] = {"", "待付款", "待收货", "已完成"};
                QCOMPARE(list->isHaveOrder()->text(), QStringLiteral("您还没有%1订单").arg(words[tab - 1]));
                QCOMPARE(TestSupport::toastText(list), QString());
            } else {
                ZOV_TRY_COMPARE(TestSupport::toastText(list), ScreenLoad::failureText());
                QVERIFY(list->isHaveOrder()->isHidden());
            }
            ZOV_TRY_VERIFY(atRest(list->header()));
            QVERIFY(noFailureShows(list));
            QVERIFY(list->data().isEmpty());
            QVERIFY(list->footer()->isHidden());

            ordersComeBy(fixture, list, Road(road), tab % 4);
            return;
        }

        auto *stores = fixture.push(new FacadeOrderViewController);
        QVERIFY(m_server.waitForAnswer(path));
        if (empty) {
            ZOV_TRY_VERIFY(stores->isHaveOrder()->isVisible());
            QCOMPARE(stores->isHaveOrder()->text(), QStringLiteral("您没有门店订单！"));
            QCOMPARE(TestSupport::toastText(stores), QString());
            QVERIFY(noFailureShows(stores));
            QCOMPARE(stores->tableView()->numberOfSections(), 0);
            fixture.pop();
            stores = fixture.push(new FacadeOrderViewController);
        } else {
            ZOV_TRY_VERIFY(TestSupport::shown(stores->requestFailView()));
            QVERIFY(stores->isHaveOrder()->isHidden());
            QVERIFY(TestSupport::clickRetry(stores->requestFailView()));
        }
        ZOV_TRY_COMPARE(stores->tableView()->numberOfSections(), 1);
        ZOV_TRY_VERIFY(noFailureShows(stores));
        QVERIFY(stores->isHaveOrder()->isHidden());
    }

    void favouritesAndHistory_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("failure");
        QTest::addColumn<bool>("animated");
        static const char *const failureNames[] = {"lost", "refused", "garbled", "offline"};
        for (const bool animated : {false, true})
            for (const int type : {int(MyCollectViewController::Favourites), int(MyCollectViewController::History)})
                for (const Failure failure : {Dropped, Refused, Garbled, Offline})
                    QTest::addRow("%s: %s, then a pull%s", type == MyCollectViewController::History ? "history" : "favourites",
                                  failureNames[failure], animated ? ", animated" : "")
                        << type << int(failure) << animated;
    }
    void favouritesAndHistory()
    {
        QFETCH(int, type);
        QFETCH(int, failure);
        QFETCH(bool, animated);
        Animations::setEnabled(animated);
        fail(Failure(failure), MyCollectViewController::getPath(type));
        TestSupport::ScreenFixture fixture;
        auto *list = new MyCollectViewController;
        list->setType(type);
        fixture.push(list);
        ZOV_TRY_VERIFY(!TestSupport::toastText(list).isEmpty());
        ZOV_TRY_VERIFY(atRest(list->refreshHeader()));
        QVERIFY(list->data().isEmpty());

        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        list->refreshHeader()->beginRefreshing();
        ZOV_TRY_COMPARE(list->data().size(), 1);
        ZOV_TRY_VERIFY(atRest(list->refreshHeader()));
        QVERIFY(noFailureShows(list));
        QCOMPARE(list->tableView()->numberOfRowsInSection(0), 1);
    }
};

ZOV_TEST_MAIN(TestMemberFailureLeaves)
#include "tst_MemberFailureLeaves.moc"
