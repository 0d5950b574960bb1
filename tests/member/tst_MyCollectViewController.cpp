/*
 * Drives MyCollectViewController as both of its lists (type 0 is favourites and type 1 is browsing
 * history, as the data rows show) against a FakeShopServer. The checks cover what the member sees
 * (rows, toasts, alerts, the "清空" button, the screen pushed on a tap) and which requests reach the
 * server. init resets the server record and reachability, sets a token and serves kThree to both
 * get paths, so every test starts from three loaded rows and has no clean or cancel reply unless
 * it sets one. Tests open the screen through open(), then use ZOV_TRY_* to wait for the
 * asynchronous load before they act. cleanup closes any alert left open, so one test's questions
 * never reach the next.
 */
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"
#include "support/TextFit.h"

#include "app/ScreenTable.h"
#include "core/Config.h"
#include "support/PendingScreen.h"
#include "core/ScreenRoutes.h"
#include "core/XTRefreshGifHeader.h"
#include "member/MyCollectViewController.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {
using TestSupport::json;

// Three rows, each covering a different parsing case, and the tests rely on this order. Row 0 has
// string id "11", price "12.5" and is on sale. Row 1 has a numeric id and price, a null pic and
// isonsale '0', so it counts as off sale. Row 2 has no pic, the price "bad" and no isonsale at
// all.
const char *const kThree = "[{'id':'11','pic':'a/b/c.jpg','price':'12.5','name':'奶粉','isonsale':'1'},"
                           "{'id':22,'pic':null,'price':3,'name':'尿布','isonsale':'0'},"
                           "{'id':'33','price':'bad','name':'湿巾'}]";
} // namespace

// Favourites and browsing history driven as a member would, against the fake shop.
class TestMyCollectViewController : public QObject
{
    Q_OBJECT
private slots:
    // The server is started once for the whole run, and a failure here fails every test.
    void initTestCase() { QVERIFY(TestSupport::serveShop(m_server)); }
    // Runs before each test function and before each data row.
    void init()
    {
        // Request counts start over here, which is why listShowsItsRows can expect exactly one
        // get.
        QVERIFY(TestSupport::freshRecord(m_server));
        // Offline tests switch reachability to NotReachable, so each test begins online again.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        Config::currentConfig().setToken(QStringLiteral("T"));
        // Both types get three rows, and neither has a canned clean or cancel reply, so a change
        // only succeeds where a test sets one.
        for (int type : {0, 1}) {
            m_server.setJson(MyCollectViewController::getPath(type), json(kThree));
            m_server.removeReply(MyCollectViewController::cleanPath(type));
            m_server.removeReply(MyCollectViewController::cancelPath(type));
        }
    }
    void cleanup()
    {
        // Button index 0 is the one that clearAsksFirst shows keeps everything, so dismissing with
        // it never sends a clean.
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        TestSupport::settle();
    }

    // marksOffSale is true only for favourites: the history list keeps the off-sale mark hidden
    // even for isonsale '0'.
    void listShowsItsRows_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("marksOffSale");
        QTest::newRow("favourites") << 0 << "/member/collect/get" << "我的收藏" << true;
        QTest::newRow("history") << 1 << "/member/browse/get" << "浏览记录" << false;
    }
    void listShowsItsRows()
    {
        QFETCH(int, type);
        QFETCH(QString, path);
        QFETCH(QString, title);
        QFETCH(bool, marksOffSale);
        TestSupport::ScreenFixture fixture;
        auto *list = open(fixture, type);
        QCOMPARE(list->title(), title);
        // The load is asynchronous, so this waits until the three rows arrive.
        ZOV_TRY_COMPARE(list->data().size(), 3);
        QCOMPARE(m_server.requestCount(path), 1);
        // The list is fetched with no query parameters.
        QVERIFY(m_server.lastRequest(path).query.isEmpty());
        QCOMPARE(list->clearButton()->text(), QStringLiteral("清空"));

        auto *first = cell(list, 0);
        // A price string is shown with two decimals ("12.5" becomes ￥12.50), and a bare number is
        // accepted too (3 becomes ￥3.00).
        QCOMPARE(first->priceLabel()->text(), QStringLiteral("￥12.50"));
        QCOMPARE(first->msgLabel()->text(), QStringLiteral("奶粉"));
        QVERIFY(first->isSoldImg()->isHidden());
        auto *second = cell(list, 1);
        QCOMPARE(second->priceLabel()->text(), QStringLiteral("￥3.00"));
        QCOMPARE(second->isSoldImg()->isVisible(), marksOffSale);
        QCOMPARE(cell(list, 2)->priceLabel()->text(), QStringLiteral("￥--")); // "bad" is no price, not ￥0.00
    }

    void emptyListSaysSo_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("toast");
        QTest::newRow("favourites") << 0 << "您还没收藏商品";
        QTest::newRow("history") << 1 << "您还没有浏览记录";
    }
    void emptyListSaysSo()
    {
        QFETCH(int, type);
        QFETCH(QString, toast);
        // An empty array is a real empty list, unlike the failures tested below.
        m_server.setJson(MyCollectViewController::getPath(type), QJsonArray());
        TestSupport::ScreenFixture fixture;
        auto *list = open(fixture, type);
        ZOV_TRY_COMPARE(TestSupport::toastText(list), toast);
        // The empty list toasts and shows no rows.
        QCOMPARE(list->tableView()->numberOfRowsInSection(0), 0);
    }

    // A failed reload says so and keeps the rows; only a list that really is empty says so.
    void failedLoadsKeepTheRows_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("toast");
        const QString failure = QStringLiteral("网络或数据错误！");
        // A refusal with words shows those words; a refusal whose msg is null falls back to
        // "数据加载失败".
        QTest::newRow("refused") << FakeReply::envelope(QStringLiteral("请稍后再试"), "error") << true << "请稍后再试";
        QTest::newRow("refused without words") << FakeReply::envelope(QJsonValue(), "error") << true << "数据加载失败";
        // A reply with the default status whose msg is an object or null fails like a broken
        // transport, with the generic text.
        QTest::newRow("not a list") << FakeReply::envelope(json("{'a':1}")) << true << failure;
        QTest::newRow("null list") << FakeReply::envelope(QJsonValue()) << true << failure;
        QTest::newRow("dropped") << FakeReply::dropped() << true << failure;
        QTest::newRow("server error") << FakeReply::text("oops", "text/html", 500) << true << failure;
        QTest::newRow("HTML") << FakeReply::text("<html></html>", "text/html") << true << failure;
        QTest::newRow("cut") << FakeReply::text("{\"status\":\"ok\",\"msg\":[{", "application/json") << true << failure;
        // When the reply drops while the network is down, the network text replaces the generic
        // failure.
        QTest::newRow("dropped, network down") << FakeReply::dropped() << false << "当前网络不可用，请检测网络设置";
    }
    void failedLoadsKeepTheRows()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, online);
        QFETCH(QString, toast);
        TestSupport::ScreenFixture fixture;
        auto *list = open(fixture, 0);
        ZOV_TRY_COMPARE(list->data().size(), 3);
        m_server.setReply("/member/collect/get", reply);
        // The pull header starts the reload, just as a member's pull would.
        list->refreshHeader()->beginRefreshing();
        // Reachability is switched only after the refresh has started, so the request is already
        // sent when the network goes down.
        if (!online)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        QVERIFY(m_server.waitForAnswer("/member/collect/get", 2));
        // Every outcome must end the header's spinner and leave the HUD hidden.
        ZOV_TRY_VERIFY(!list->refreshHeader()->isRefreshing());
        QVERIFY(!list->HUD()->isVisible());
        QCOMPARE(TestSupport::toastText(list), toast);
        // The earlier three rows survive in both the model and the table.
        QCOMPARE(list->data().size(), 3);
        QCOMPARE(list->tableView()->numberOfRowsInSection(0), 3);
    }

    void offlineAsksNothing()
    {
        // The network is down before the screen opens.
        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        TestSupport::ScreenFixture fixture;
        auto *list = open(fixture, 1);
        QCOMPARE(TestSupport::toastText(list), QStringLiteral("当前网络不可用，请检测网络设置"));
        // With nothing loaded, clearAll asks no question.
        list->clearAll();
        QVERIFY(AlertView::visibleAlerts().isEmpty());
        // roundTrip lets any pending request reach the server. Subtracting the marker path's
        // requests then leaves exactly what the screen itself sent, which must be nothing.
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount() - m_server.requestCount(TestSupport::markerPath), 0);
    }

    void rowOpensItsGoodsUnlessOffSale_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("favourites") << 0;
        QTest::newRow("history") << 1;
    }
    void rowOpensItsGoodsUnlessOffSale()
    {
        QFETCH(int, type);
        TestSupport::ScreenFixture fixture;
        auto *list = open(fixture, type);
        ZOV_TRY_COMPARE(list->data().size(), 3);
        // Index {0, 1} is kThree's off-sale row. For both types a tap there only toasts and pushes
        // nothing.
        list->didSelectRowAtIndexPath(list->tableView(), {0, 1});
        QCOMPARE(TestSupport::toastText(list), QStringLiteral("此商品已下架"));
        QCOMPARE(fixture.nav()->topViewController(), list);

        // Tapping the on-sale row pushes the goods screen, registered as a PendingScreen, and the
        // goods id arrives as the string "11".
        list->didSelectRowAtIndexPath(list->tableView(), {0, 0});
        auto *goods = qobject_cast<PendingScreen *>(fixture.nav()->topViewController());
        QVERIFY(goods);
        QCOMPARE(goods->screenName(), ScreenRoutes::GoodsDetail);
        QCOMPARE(goods->inputs().value("goodsID").toString(), QStringLiteral("11"));
    }

    // The reply to a delete removes that goods, wherever a reload has put it meanwhile; a second
    // tap while it is on its way sends nothing.
    void deleteRemovesByGoodsId()
    {
        TestSupport::ScreenFixture fixture;
        auto *list = open(fixture, 0);
        ZOV_TRY_COMPARE(list->data().size(), 3);
        // The 300 ms delay keeps the delete pending while the second tap and the reload happen.
        m_server.setReply("/member/collect/cancel", FakeReply::envelope(QStringLiteral("ok")).withDelay(300));
        cell(list, 0)->deleteButton()->click();
        // isChanging is set as soon as the tap happens, before any answer.
        QVERIFY(list->isChanging());
        // This tap comes while a change is pending, and the single cancel request counted below
        // shows it sent nothing.
        cell(list, 1)->deleteButton()->click();

        // A reload puts the goods last before the delete is answered.
        m_server.setJson("/member/collect/get", json("[{'id':'33'},{'id':'22'},{'id':'11','isonsale':'1'}]"));
        list->refreshHeader()->beginRefreshing();
        QVERIFY(m_server.waitForAnswer("/member/collect/get", 2));
        // The reload has put "11" last, so removing by index 0 would take away "33".
        ZOV_TRY_COMPARE(list->data().last().ID(), QStringLiteral("11"));

        QVERIFY(m_server.waitForAnswer("/member/collect/cancel"));
        ZOV_TRY_VERIFY(!list->isChanging());
        QCOMPARE(m_server.requestCount("/member/collect/cancel"), 1);
        // The delete names its goods by id in the query.
        QCOMPARE(m_server.lastRequest("/member/collect/cancel").query.value("id"), QStringLiteral("11"));
        QCOMPARE(list->data().size(), 2);
        // Only "11" is gone. For example, [33, 22, 11] becomes [33, 22], whatever position 11 held
        // when the answer came.
        QCOMPARE(list->data().at(0).ID(), QStringLiteral("33"));
        QCOMPARE(list->data().at(1).ID(), QStringLiteral("22"));
    }

    void deleteOfTheLastRowLeavesAnEmptyTableWithoutAToast()
    {
        m_server.setJson("/member/browse/get", json("[{'id':'5','name':'x'}]"));
        // A bare "ok" is served here where other tests send an envelope, and the delete still
        // succeeds.
        m_server.setJson("/member/browse/cancel", QJsonValue("ok"));
        TestSupport::ScreenFixture fixture;
        auto *list = open(fixture, 1);
        ZOV_TRY_COMPARE(list->data().size(), 1);
        cell(list, 0)->deleteButton()->click();
        QVERIFY(m_server.waitForAnswer("/member/browse/cancel"));
        ZOV_TRY_VERIFY(list->data().isEmpty());
        QCOMPARE(list->tableView()->numberOfRowsInSection(0), 0);
        // Unlike a load that returns nothing, a delete that empties the list shows no empty-list
        // toast.
        QCOMPARE(TestSupport::toastText(list), QString());
    }

    // A delete or a clear that does not go through says so, never with an empty toast, and the
    // rows stay.
    void failedChangesKeepTheRows_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("clear");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("toast");
        const QString failure = QStringLiteral("网络或数据错误！");
        // Each row pairs a type with a path so that both lists and both operations are covered. A
        // refusal's own words win over the fallback text.
        QTest::newRow("delete refused") << 0 << false << FakeReply::envelope(QStringLiteral("商品不存在"), "error")
                                        << "商品不存在";
        QTest::newRow("delete refused without words") << 0 << false << FakeReply::envelope(QJsonValue(), "error")
                                                      << "删除失败";
        QTest::newRow("delete dropped") << 1 << false << FakeReply::dropped() << failure;
        QTest::newRow("clear refused") << 1 << true << FakeReply::envelope(QStringLiteral("请稍后再试"), "error")
                                       << "请稍后再试";
        // An empty msg, or an object msg, counts as no words, so the fallback "清空失败" is shown and
        // never an empty toast.
        QTest::newRow("clear refused with an empty text") << 0 << true << FakeReply::envelope(QStringLiteral(""), "error")
                                                          << "清空失败";
        QTest::newRow("clear refused, msg an object") << 1 << true << FakeReply::envelope(json("{'a':1}"), "error")
                                                      << "清空失败";
        // A transport failure, whether HTML or a dropped reply, gets the generic text whatever the
        // operation.
        QTest::newRow("clear answered in HTML") << 0 << true << FakeReply::text("<html>", "text/html") << failure;
    }
    void failedChangesKeepTheRows()
    {
        QFETCH(int, type);
        QFETCH(bool, clear);
        QFETCH(FakeReply, reply);
        QFETCH(QString, toast);
        // The path is chosen from the type and the operation, so each row only states the type and
        // whether it clears.
        const QString path = clear ? MyCollectViewController::cleanPath(type) : MyCollectViewController::cancelPath(type);
        // The reply is set before the screen opens, so the very first change meets it.
        m_server.setReply(path, reply);
        TestSupport::ScreenFixture fixture;
        auto *list = open(fixture, type);
        ZOV_TRY_COMPARE(list->data().size(), 3);
        if (clear) {
            list->clearButton()->click();
            // Button index 1 confirms the question, and only then is the clean sent.
            AlertView::visibleAlerts().first()->buttonAtIndex(1)->click();
        } else {
            // Row 2 is deleted so the check does not depend on the first row.
            cell(list, 2)->deleteButton()->click();
        }
        QVERIFY(m_server.waitForAnswer(path));
        ZOV_TRY_VERIFY(!list->isChanging());
        QCOMPARE(TestSupport::toastText(list), toast);
        // Whatever the failure, all three rows stay and the HUD is hidden.
        QCOMPARE(list->data().size(), 3);
        QVERIFY(!list->HUD()->isVisible());
    }

    void clearAsksFirst_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("question");
        QTest::newRow("favourites") << 0 << "确定要清空全部收藏吗？";
        QTest::newRow("history") << 1 << "确定要清空全部浏览记录吗？";
    }
    void clearAsksFirst()
    {
        QFETCH(int, type);
        QFETCH(QString, question);
        const QString path = MyCollectViewController::cleanPath(type);
        m_server.setJson(path, QJsonValue("ok"));
        TestSupport::ScreenFixture fixture;
        auto *list = open(fixture, type);
        ZOV_TRY_COMPARE(list->data().size(), 3);

        // "取消" keeps everything.
        list->clearButton()->click();
        QCOMPARE(AlertView::visibleAlerts().size(), 1);
        QCOMPARE(AlertView::visibleAlerts().first()->message(), question);
        // Index 0 cancels. roundTrip then proves that no clean left the app.
        AlertView::visibleAlerts().first()->buttonAtIndex(0)->click();
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(path), 0);

        // "确定" clears; a following reload of an empty list says the list is empty.
        list->clearButton()->click();
        // This time index 1 confirms.
        AlertView::visibleAlerts().first()->buttonAtIndex(1)->click();
        QVERIFY(m_server.waitForAnswer(path));
        ZOV_TRY_COMPARE(TestSupport::toastText(list), QStringLiteral("已清空"));
        // A successful clear empties both the model and the table at once, without a reload.
        QVERIFY(list->data().isEmpty());
        QCOMPARE(list->tableView()->numberOfRowsInSection(0), 0);
        // The toast for a reload that returns nothing differs from the "已清空" toast shown after
        // clearing.
        m_server.setJson(MyCollectViewController::getPath(type), QJsonArray());
        list->refreshHeader()->beginRefreshing();
        ZOV_TRY_COMPARE(TestSupport::toastText(list),
                     type == 0 ? QStringLiteral("您还没收藏商品") : QStringLiteral("您还没有浏览记录"));
    }

    // "清空" clears what the member sees: while no row is shown (the load failed, the list is
    // empty, the network is down) the bar has no "清空", and the clear reached another way (the
    // question asked before the rows went, the operation itself) sends nothing. The rows back,
    // "清空" is back.
    void noClearWithoutRows_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("road");
        // 2 types × 7 roads gives 14 rows. Each road ends with no rows shown, and each has its own
        // cause.
        for (const int type : {0, 1})
            for (const char *road : {"server error", "refused", "malformed", "dropped", "offline", "empty",
                                     "emptied while asking"})
                QTest::addRow("%s, %s", type == 0 ? "favourites" : "history", road) << type << QString(road);
    }
    void noClearWithoutRows()
    {
        QFETCH(int, type);
        QFETCH(QString, road);
        const QString get = MyCollectViewController::getPath(type);
        const QString clean = MyCollectViewController::cleanPath(type);
        m_server.setJson(clean, QJsonValue("ok"));
        // Only this road loads rows first. It asks the question and then empties the list through
        // a reload while the question is still open.
        const bool loadedFirst = road == "emptied while asking";
        if (road == "server error")
            m_server.setReply(get, FakeReply::text("<html>500</html>", "text/html", 500));
        else if (road == "refused")
            m_server.setJson(get, QStringLiteral("请先登录"), QStringLiteral("error"));
        else if (road == "malformed")
            m_server.setJson(get, json("{'list':[]}"));
        else if (road == "dropped")
            m_server.setReply(get, FakeReply::dropped());
        else if (road == "offline")
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        else if (road == "empty")
            m_server.setJson(get, QJsonArray());
        TestSupport::ScreenFixture fixture;
        auto *list = open(fixture, type);
        if (loadedFirst) {
            ZOV_TRY_COMPARE(list->data().size(), 3);
            list->clearButton()->click();
            QCOMPARE(AlertView::visibleAlerts().size(), 1);
            m_server.setJson(get, QJsonArray());
            list->refreshHeader()->beginRefreshing();
            QVERIFY(m_server.waitForAnswer(get, 2));
        }
        // Every road, including the empty one, leaves some toast.
        ZOV_TRY_VERIFY(!TestSupport::toastText(list).isEmpty());
        ZOV_TRY_VERIFY(!list->refreshHeader()->isRefreshing());
        QVERIFY(list->data().isEmpty());
        // With no rows there is no button at all, not just a hidden one, and nothing sits on the
        // right of the bar.
        QVERIFY(!list->clearButton());
        QVERIFY(!list->rightBarButtonItem());

        if (loadedFirst)
            AlertView::visibleAlerts().first()->buttonAtIndex(1)->click();
        // Calling the operation directly, with no button, asks nothing and sends nothing.
        list->clearAll();
        QVERIFY(AlertView::visibleAlerts().isEmpty());
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(clean), 0);

        // Going back online with rows restored must bring back the button, as the bar's right item
        // and visible, and clicking it asks again.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        m_server.setJson(get, json(kThree));
        list->refreshHeader()->beginRefreshing();
        ZOV_TRY_COMPARE(list->data().size(), 3);
        QVERIFY(list->clearButton());
        QCOMPARE(list->rightBarButtonItem(), list->clearButton());
        ZOV_TRY_VERIFY(list->clearButton()->isVisible());
        list->clearButton()->click();
        QCOMPARE(AlertView::visibleAlerts().size(), 1);
    }

    void clearWhileAChangeIsOnItsWaySendsNothing()
    {
        // The 300 ms delay keeps the clean pending for the taps that follow.
        m_server.setReply("/member/collect/clean", FakeReply::envelope(QStringLiteral("ok")).withDelay(300));
        TestSupport::ScreenFixture fixture;
        auto *list = open(fixture, 0);
        ZOV_TRY_COMPARE(list->data().size(), 3);
        list->clearButton()->click();
        AlertView::visibleAlerts().first()->buttonAtIndex(1)->click();
        // While the clear runs, the button shows no second question.
        list->clearButton()->click(); // no second question while the first clear runs
        QVERIFY(AlertView::visibleAlerts().isEmpty());
        // A delete tapped during the clear sends no cancel, as the zero count below confirms.
        cell(list, 0)->deleteButton()->click();
        QVERIFY(m_server.waitForAnswer("/member/collect/clean"));
        ZOV_TRY_VERIFY(!list->isChanging());
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/collect/clean"), 1);
        QCOMPARE(m_server.requestCount("/member/collect/cancel"), 0);
    }

    void nameTakesOneOrTwoLines()
    {
        // nameHeight takes a name and a width: one line of text gives 20, and a 60-character name
        // at width 200 wraps to two lines, giving 40.
        QCOMPARE(MyCollectCell::nameHeight(QStringLiteral("短"), 200), 20);
        QCOMPARE(MyCollectCell::nameHeight(QString(60, QChar(0x957f)), 200), 40);
        // A reused cell follows its new name.
        MyCollectCell cell;
        // The cell gets the size of a 375-wide row before any model is set.
        cell.resize(375, 85);
        cell.setModel(CollectModel::fromJson(json("{'id':'1','name':'短'}").toObject()));
        QCOMPARE(cell.msgLabel()->height(), 20);
        // A second setModel on the same cell must lay the label out again, from 20 to 40.
        cell.setModel(CollectModel::fromJson(json(QStringLiteral("{'id':'2','name':'%1'}").arg(QString(60, QChar(0x957f)))).toObject()));
        QCOMPARE(cell.msgLabel()->height(), 40);
    }

    // On a small phone as on a large one, the name and the price share the row as laid out: the
    // name in at most two lines above the price, cut with "…" when it is longer, never under it.
    void namesShareTheRowWithThePrice_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        const QList<QPair<const char *, QString>> names{
            {"short", QStringLiteral("奶粉")},
            {"two lines", QStringLiteral("德国爱他美婴幼儿配方奶粉三段适用于一到三岁宝宝八百克装")},
            {"very long", QString(60, QChar(0x957f))},
            {"one long word", QString(80, QLatin1Char('W'))},
            {"words", QStringLiteral("Aptamil Profutura Kindermilch 2+ Pre Toddler Formula Milk Powder 800g Pack of 6")},
            {"lines of its own", QStringLiteral("第一行\n第二行\n第三行\n第四行")},
        };
        // 2 screens × 6 names × 2 types gives 24 rows.
        for (const QSize size : {QSize(320, 480), QSize(375, 667)})
            for (const auto &[what, name] : names)
                for (const int type : {0, 1})
                    QTest::addRow("%dx%d, %s, %s", size.width(), size.height(), what, type ? "history" : "favourites")
                        << size << name << type;
    }
    void namesShareTheRowWithThePrice()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, name);
        QFETCH(int, type);
        // The phone size applies for the lifetime of this object, so only within this test.
        const TestSupport::PhoneScreen phone(screen);
        const QString path = type ? "/member/browse/get" : "/member/collect/get";
        // A long price makes the price check strict, and isonsale "0" shows the off-sale mark for
        // favourites, so the check beside it runs.
        m_server.setJson(path, QJsonArray{QJsonObject{{"id", "1"}, {"name", name}, {"price", "12345.67"}, {"isonsale", "0"}}});
        TestSupport::ScreenFixture fixture;
        auto *list = open(fixture, type);
        ZOV_TRY_COMPARE(list->data().size(), 1);
        MyCollectCell *row = cell(list, 0);
        // The row spans the whole screen width.
        QCOMPARE(row->width(), screen.width());
        QLabel *nameLabel = row->msgLabel();
        QLabel *price = row->priceLabel();
        // This passes only when textCut returns empty, and prints what it returned otherwise.
        QVERIFY2(TestSupport::textCut(nameLabel).isEmpty(), qPrintable(TestSupport::textCut(nameLabel)));
        QVERIFY2(TestSupport::textCut(price).isEmpty(), qPrintable(TestSupport::textCut(price)));
        // The name stands above the price and left of the delete button's cross, in two lines at
        // most.
        QVERIFY(nameLabel->geometry().bottom() < price->geometry().top());
        // (The button's cross is drawn 6.5 points inside its left edge.)
        QVERIFY(nameLabel->geometry().right() < row->deleteButton()->geometry().left() + 6);
        // At most one line break means two lines at most. The four-line name must therefore be
        // reflowed or cut.
        QVERIFY(nameLabel->text().count(QLatin1Char('\n')) <= 1);
        // Whole, or cut with "…" at its end (where it breaks its lines is the label's).
        const auto letters = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); };
        const QString shown = letters(nameLabel->text());
        const QString plain = letters(name);
        if (shown != plain) {
            QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
            // chopped(1) drops the "…", and what remains must be the start of the name. For
            // example, "ABCDEF" shown as "ABC…" leaves "ABC".
            QVERIFY(plain.startsWith(shown.chopped(1)));
        }
        // The price keeps clear of the off-sale mark beside it.
        const QFontMetricsF metrics(price->font());
        if (row->isSoldImg()->isVisible())
            QVERIFY(price->x() + metrics.horizontalAdvance(price->text()) <= row->isSoldImg()->x());
    }

    void routeMakesEitherList_data()
    {
        QTest::addColumn<QVariantMap>("inputs");
        QTest::addColumn<int>("type");
        QTest::newRow("favourites") << QVariantMap{{"type", 0}} << 0;
        QTest::newRow("history") << QVariantMap{{"type", 1}} << 1;
        // A missing type, or one that is not a number, makes the favourites list.
        QTest::newRow("missing") << QVariantMap{} << 0;
        QTest::newRow("garbage") << QVariantMap{{"type", "x"}} << 0;
    }
    void routeMakesEitherList()
    {
        QFETCH(QVariantMap, inputs);
        QFETCH(int, type);
        // Screens are registered before the route can build one.
        ScreenTable::defineAll();
        // The screen is never pushed, so unique_ptr owns it and deletes it when the test ends.
        std::unique_ptr<ViewController> screen(ScreenRoutes::make(ScreenRoutes::MyCollect, inputs));
        auto *list = qobject_cast<MyCollectViewController *>(screen.get());
        QVERIFY(list);
        QCOMPARE(list->type(), type);
        // The other tests of this file see these routes as stand-ins.
        for (const QString &name : {ScreenRoutes::GoodsDetail, ScreenRoutes::GoodsList, ScreenRoutes::Cart,
                                    ScreenRoutes::Setting, ScreenRoutes::MyCollect})
            PendingScreen::standIn(name);
    }

private:
    MyCollectViewController *open(TestSupport::ScreenFixture &fixture, int type)
    {
        // setType is called before the push, and the rows each test waits for follow from the
        // push.
        auto *list = new MyCollectViewController;
        list->setType(type);
        return fixture.push(list);
    }
    static MyCollectCell *cell(MyCollectViewController *list, int row)
    {
        // Index {0, row} reads section 0, the only section these tests use.
        auto *found = qobject_cast<MyCollectCell *>(list->tableView()->cellForRowAtIndexPath({0, row}));
        if (!found)
            qFatal("row %d is not shown", row);
        return found;
    }

    // One server serves every test, and init resets its record and replies between them.
    FakeShopServer m_server;
};

// The test class is declared in this .cpp, so its moc output is included on the next line.
ZOV_TEST_MAIN(TestMyCollectViewController)
#include "tst_MyCollectViewController.moc"
