#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"
#include "goods/CountBadgeCheck.h"

#include "app/MainViewController.h"
#include "core/BaseNavController.h"
#include "core/Config.h"
#include "core/MainTabs.h"
#include "support/PendingScreen.h"
#include "core/ServerConfig.h"
#include "core/ShareView.h"
#include "goods/DetailAttrbuteCell.h"
#include "goods/DetailModelView.h"
#include "goods/DetailNumCell.h"
#include "goods/NewGoodsDetailViewController.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <limits>

using TestSupport::roundTrip;
using TestSupport::ScreenFixture;
using TestSupport::toastText;

namespace {

const QString kOffline = QStringLiteral("当前网络不可用，请检测网络设置");
const QString kTransport = QStringLiteral("网络或数据错误！");

QJsonObject json(const QString &text)
{
    return TestSupport::json(text).toObject();
}

// Colour: red v1, blue v2; size: S v3. SKUs: red+S k13 (stock 5, no discount flag), blue+S k23
// (stock 3, discount). Red+S is the default. Photos on three-part paths, so the share picture
// is a thumbnail.
QJsonObject goods()
{
    return json(
        "{'id':'g1','name':'保温杯','des':{'des':'一杯到底'},'isonsale':'1','isalone':'0','invoicekey':'ik7',"
        "'attrlist':["
        "{'id':'a1','attr_id':'c','attr_name':'颜色','attr_val_id':'v1','attr_val_name':'红色','is_mul_sel':'1'},"
        "{'id':'a2','attr_id':'c','attr_name':'颜色','attr_val_id':'v2','attr_val_name':'蓝色','is_mul_sel':'1'},"
        "{'id':'a3','attr_id':'s','attr_name':'尺码','attr_val_id':'v3','attr_val_name':'S','is_mul_sel':'1'}],"
        "'skulist':["
        "{'id':'k13','attr_id1':'v1','attr_id2':'v3','stocknum':5,'price':'12.35'},"
        "{'id':'k23','attr_id1':'v2','attr_id2':'v3','stocknum':3,'price':'9.9','isdiscount':1}],"
        "'defaultsku':{'id':'k13','attr_id1':'v1','attr_id2':'v3','stocknum':5,'price':'12.35'},"
        "'piclist':[{'pic':'goods/2015/p0.jpg'},{'pic':'goods/2015/p1.jpg'}]}");
}

const char *const kPayload = "{'price':'24.70','freight':'0','balance':'24.70',"
                             "'packageList':[[{'skuid':'k13','num':'2','price':'12.35','sku':{'id':'k13'}}]],"
                             "'addressinfo':{'id':'ad1','name':'张三'}}";

// The screen on top of the stack: its class, or for a placeholder the screen it stands for.
QString screenName(ViewController *screen)
{
    if (auto *pending = qobject_cast<PendingScreen *>(screen))
        return pending->screenName();
    return screen ? QString::fromLatin1(screen->metaObject()->className()) : QString();
}

QVariantMap inputsOf(ViewController *screen)
{
    auto *pending = qobject_cast<PendingScreen *>(screen);
    return pending ? pending->inputs() : QVariantMap();
}

void closeAlerts()
{
    for (AlertView *alert : AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
    TestSupport::settle();
}
} // namespace

// What a member does on the goods page, against the fake shop: the two purchase buttons through
// the variant sheet, the favourite, sharing and the cart button.
class TestGoodsPageActions : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;
    ScreenFixture m_screens;
    QList<QVariant> m_tabBadges;

    NewGoodsDetailViewController *openLoaded(const QJsonObject &item = goods())
    {
        m_server.setJson("/goods/detail", item);
        m_screens.open();
        auto *page = new NewGoodsDetailViewController;
        page->setGoodsID(item.value("id").toString());
        m_screens.push(page);
        if (!QTest::qWaitFor([page] { return page->goodsModel().has_value(); }, TestSupport::waitMs))
            qWarning("the goods page did not load");
        // Nothing of the load counts as an action's request.
        if (!TestSupport::freshRecord(m_server))
            qWarning("the network did not go quiet");
        return page;
    }

    static void signIn(bool signedIn) { Config::currentConfig().setToken(signedIn ? QStringLiteral("t") : QString()); }

    static void tap(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    static bool sheetShowing(NewGoodsDetailViewController *page)
    {
        return page->detailModelView() && page->detailModelView()->isShowing();
    }

    // The sheet's cells of a type, in row order.
    template <typename Cell>
    static QList<Cell *> sheetCells(DetailModelView *sheet)
    {
        QList<Cell *> cells;
        for (int i = 0; i < sheet->dataSource().size(); ++i)
            if (auto *cell = qobject_cast<Cell *>(sheet->tableView()->cellForRowAtIndexPath(IndexPath(0, i))))
                cells << cell;
        return cells;
    }

    // In the open sheet: the value `name` of the first attribute row (none when empty), then
    // `plus` taps on "+".
    static bool choose(NewGoodsDetailViewController *page, const QString &name, int plus)
    {
        DetailModelView *sheet = page->detailModelView();
        if (!sheet)
            return false;
        const QList<DetailAttrbuteCell *> rows = sheetCells<DetailAttrbuteCell>(sheet);
        if (rows.isEmpty())
            return false;
        bool found = false;
        for (QAbstractButton *button : rows.first()->buttons()) {
            if (button->text() == name) {
                tap(button);
                found = true;
            }
        }
        for (int i = 0; i < plus; ++i) {
            const QList<DetailNumCell *> counts = sheetCells<DetailNumCell>(page->detailModelView());
            if (counts.isEmpty())
                return false;
            tap(counts.first()->addButton());
        }
        return found || name.isEmpty();
    }

    // Requests for member data (the actions'); pictures the page and its sheet show do not count.
    int sentCount() const
    {
        int count = 0;
        for (const RecordedRequest &request : m_server.requests())
            count += request.path.startsWith(QLatin1String("/member/")) ? 1 : 0;
        return count;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::serveShop(m_server, true));
    }

    void init()
    {
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        Config::currentConfig().setCartGoodsCount(0);
        signIn(true);
        m_tabBadges.clear();
        m_server.setJson("/member/cart/update", json("{'bonded':2}"));
        m_server.setJson("/member/invoice/newconfirm", json(kPayload));
        m_server.setJson("/member/collect/add", QStringLiteral("ok"));
        m_server.setJson("/member/collect/cancel", QStringLiteral("ok"));
        QVERIFY(TestSupport::freshRecord(m_server));
    }

    void cleanup()
    {
        closeAlerts();
        m_screens.close();
        signIn(false);
    }

    // First tap: the sheet opens and nothing is sent. Second tap: the sheet closes and the
    // request carries the SKU and the quantity the sheet showed, the discount flag of that SKU.
    void purchaseButtonsActInTwoTaps_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("加入购物车") << "join";
        QTest::newRow("立即购买") << "buy";
    }
    void purchaseButtonsActInTwoTaps()
    {
        QFETCH(QString, button);
        NewGoodsDetailViewController *page = openLoaded();
        QPushButton *target = button == "join" ? page->joinCartBt() : page->buyNowBt();
        tap(target);
        QVERIFY(sheetShowing(page));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(sentCount(), 0);

        QVERIFY(choose(page, QStringLiteral("蓝色"), 2)); // blue+S, quantity 3
        // The bar may have been laid out again for the new SKU.
        target = button == "join" ? page->joinCartBt() : page->buyNowBt();
        tap(target);
        QVERIFY(!sheetShowing(page));
        if (button == "join") {
            QVERIFY(m_server.waitForAnswer("/member/cart/update"));
            const RecordedRequest sent = m_server.lastRequest("/member/cart/update");
            QCOMPARE(sent.query, (QMap<QString, QString>{{"num", "3"}, {"skuid", "k23"}, {"isdiscount", "1"}}));
            ZOV_TRY_COMPARE(toastText(page), QStringLiteral("加入成功"));
            QCOMPARE(m_server.requestCount("/member/invoice/newconfirm"), 0);
        } else {
            QVERIFY(m_server.waitForAnswer("/member/invoice/newconfirm"));
            const RecordedRequest sent = m_server.lastRequest("/member/invoice/newconfirm");
            QCOMPARE(sent.query, (QMap<QString, QString>{
                                     {"invoicekey", "ik7"}, {"mobilecheck", "k23"}, {"purchase", "1"}, {"number", "3"}}));
            QCOMPARE(m_server.requestCount("/member/cart/update"), 0);
        }
    }

    // The flag goes with the SKU in force: back from the discounted SKU, none is sent.
    void theDiscountFlagIsNeverCarriedOver()
    {
        NewGoodsDetailViewController *page = openLoaded();
        tap(page->joinCartBt());
        QVERIFY(choose(page, QStringLiteral("蓝色"), 0));
        QVERIFY(choose(page, QStringLiteral("红色"), 0));
        tap(page->joinCartBt());
        QVERIFY(m_server.waitForAnswer("/member/cart/update"));
        QCOMPARE(m_server.lastRequest("/member/cart/update").query,
                 (QMap<QString, QString>{{"num", "1"}, {"skuid", "k13"}}));
    }

    // Closing the sheet (mask or close strip) between the taps makes the next tap open it again.
    void closingTheSheetBetweenTapsStartsOver()
    {
        NewGoodsDetailViewController *page = openLoaded();
        tap(page->buyNowBt());
        QVERIFY(sheetShowing(page));
        QTest::mouseClick(page->detailModelView()->maskView(), Qt::LeftButton);
        QVERIFY(!sheetShowing(page));
        tap(page->buyNowBt());
        QVERIFY(sheetShowing(page));
        tap(page->joinCartBt());
        QVERIFY(!sheetShowing(page));
        QVERIFY(m_server.waitForAnswer("/member/cart/update"));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/invoice/newconfirm"), 0);
    }

    // Signed out or offline, an action sends nothing: the sign-in screen (sign-in mode) or the
    // offline toast. The network is tested before the sign-in by the two purchase buttons, after
    // it by the favourite; the cart button needs no network.
    void signedOutOrOfflineSendsNothing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("shows"); // "login", "offline" or a screen name

        QTest::newRow("cart, signed out") << "join" << false << true << "login";
        QTest::newRow("cart, offline") << "join" << true << false << "offline";
        QTest::newRow("cart, both") << "join" << false << false << "offline";
        QTest::newRow("buy, signed out") << "buy" << false << true << "login";
        QTest::newRow("buy, offline") << "buy" << true << false << "offline";
        QTest::newRow("buy, both") << "buy" << false << false << "offline";
        QTest::newRow("favourite, signed out") << "collect" << false << true << "login";
        QTest::newRow("favourite, offline") << "collect" << true << false << "offline";
        QTest::newRow("favourite, both") << "collect" << false << false << "login";
        QTest::newRow("cart button, signed out") << "cartButton" << false << true << "login";
        QTest::newRow("cart button, offline") << "cartButton" << true << false << "CartViewController";
    }
    void signedOutOrOfflineSendsNothing()
    {
        QFETCH(QString, action);
        QFETCH(bool, signedIn);
        QFETCH(bool, online);
        QFETCH(QString, shows);
        NewGoodsDetailViewController *page = openLoaded();
        signIn(signedIn);
        if (!online)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        if (action == "join" || action == "buy") {
            QPushButton *button = action == "join" ? page->joinCartBt() : page->buyNowBt();
            tap(button);
            tap(button);
            QVERIFY(!sheetShowing(page));
        } else if (action == "collect") {
            tap(page->collectButton());
        } else {
            tap(page->cartButton());
        }
        BaseNavController *nav = m_screens.nav();
        if (shows == "offline") {
            QCOMPARE(toastText(page), kOffline);
            QCOMPARE(nav->topViewController(), page);
        } else {
            ZOV_TRY_COMPARE(nav->viewControllers().size(), 3);
            ViewController *top = nav->topViewController();
            if (shows == "login") {
                QCOMPARE(screenName(top), QStringLiteral("LoginViewController"));
                QCOMPARE(inputsOf(top).value("type").toInt(), 0);
            } else {
                QCOMPARE(screenName(top), shows);
            }
        }
        QVERIFY(!page->collectButton()->isChecked());
        QVERIFY(roundTrip(m_server));
        QCOMPARE(sentCount(), 0);
    }

    // The add-to-cart reply: the sum of the "msg" object's entries, whatever their names and
    // types, each by its whole part, becomes the stored count; the page's badge shows its own
    // digits (fitted to the badge, cut with "…" past what the smallest font holds) and the tab's
    // badge shows it by its own rule (capped at 99). Anything else keeps them.
    void addToCartReplies_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("badge"); // the page's; "" hidden
        QTest::addColumn<bool>("whole");    // false: the page's badge shows the start of it, ending in "…"
        QTest::addColumn<QString>("tab");   // the tab's; "" hidden
        QTest::addColumn<double>("stored");
        QTest::addColumn<bool>("told"); // the tab was told the count
        const QString e20 = QStringLiteral("100000000000000000000");
        const double most = std::numeric_limits<double>::max();

        // The page starts with a stored count of 7.
        QTest::newRow("two entries, a number and a text")
            << FakeReply::envelope(json("{'bonded':2,'paid':'3'}")) << "加入成功" << "5" << true << "5" << 5.0 << true;
        QTest::newRow("entries that are no numbers count 0")
            << FakeReply::envelope(json("{'a':'x','b':{'c':9},'d':[1],'e':null,'f':' 4 '}")) << "加入成功" << "4" << true
            << "4" << 4.0 << true;
        QTest::newRow("120") << FakeReply::envelope(json("{'a':120}")) << "加入成功" << "120" << true << "99" << 120.0
                             << true;
        QTest::newRow("120 as text") << FakeReply::envelope(json("{'a':'120'}")) << "加入成功" << "120" << true << "99"
                                     << 120.0 << true;
        QTest::newRow("99.5: its whole part") << FakeReply::envelope(json("{'a':99.5}")) << "加入成功" << "99" << true
                                              << "99" << 99.0 << true;
        QTest::newRow("1e20") << FakeReply::envelope(json("{'a':1e20}")) << "加入成功" << e20 << true << "99" << 1e20
                              << true;
        QTest::newRow("1e20 as text") << FakeReply::envelope(json("{'a':'1e20'}")) << "加入成功" << e20 << true << "99"
                                      << 1e20 << true;
        QTest::newRow("1e20 beside a count") << FakeReply::envelope(json("{'a':1,'b':1e20}")) << "加入成功" << e20
                                             << true << "99" << 1e20 << true;
        QTest::newRow("beyond the largest number")
            << FakeReply::envelope(json("{'a':1.5e308,'b':1.5e308}")) << "加入成功"
            << "17976931348623157" + QString(292, '0') << false << "99" << most << true;
        QTest::newRow("-1") << FakeReply::envelope(json("{'a':-1}")) << "加入成功" << "" << true << "" << 0.0 << true;
        QTest::newRow("null") << FakeReply::envelope(json("{'a':null}")) << "加入成功" << "" << true << "" << 0.0 << true;
        QTest::newRow("text") << FakeReply::envelope(json("{'a':'件'}")) << "加入成功" << "" << true << "" << 0.0 << true;
        QTest::newRow("an empty cart") << FakeReply::envelope(QJsonObject()) << "加入成功" << "" << true << "" << 0.0
                                       << true;
        QTest::newRow("msg is text") << FakeReply::envelope(QStringLiteral("ok")) << "加入成功" << "7" << true << "7"
                                     << 7.0 << false;
        QTest::newRow("refused") << FakeReply::envelope(QStringLiteral("库存不足"), "error") << "库存不足" << "7" << true
                                 << "7" << 7.0 << false;
        QTest::newRow("refused without words")
            << FakeReply::envelope(QStringLiteral(""), "error") << kTransport << "7" << true << "7" << 7.0 << false;
        QTest::newRow("refused, null msg") << FakeReply::envelope(QJsonValue(), "error") << kTransport << "7" << true
                                           << "7" << 7.0 << false;
        QTest::newRow("not JSON") << FakeReply::text("<html>", "text/html") << kTransport << "7" << true << "7" << 7.0
                                  << false;
        QTest::newRow("connection dropped") << FakeReply::dropped() << kTransport << "7" << true << "7" << 7.0 << false;
    }
    void addToCartReplies()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, toast);
        QFETCH(QString, badge);
        QFETCH(bool, whole);
        QFETCH(QString, tab);
        QFETCH(double, stored);
        QFETCH(bool, told);
        // The application's tab bar (its tabs never made), told through a recorder.
        MainViewController tabs;
        MainTabs::install(&tabs, {{}, [this, &tabs](const QVariant &value) {
                                      m_tabBadges << value;
                                      tabs.showBadgeValue(value);
                                  }});
        Config::currentConfig().setCartGoodsCount(7);
        tabs.showBadgeValue(Config::currentConfig().cartGoodsCount());
        m_server.setReply("/member/cart/update", reply);
        NewGoodsDetailViewController *page = openLoaded();
        QCOMPARE(page->cartGoodsCount()->text(), QStringLiteral("7"));

        tap(page->joinCartBt());
        tap(page->joinCartBt());
        QVERIFY(m_server.waitForAnswer("/member/cart/update"));
        ZOV_TRY_COMPARE(toastText(page), toast);
        QVERIFY(!page->HUD() || !page->HUD()->isShowing());
        const QString fault = TestSupport::countBadgeFault(page->cartGoodsCount(), badge, whole);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(Config::currentConfig().cartGoodsCount().toDouble(), stored);
        QCOMPARE(m_tabBadges.size(), told ? 1 : 0);
        if (told)
            QCOMPARE(m_tabBadges.first().toDouble(), stored);
        QCOMPARE(tabs.badgeValue()->property("badgeHidden").toBool(), tab.isEmpty());
        if (!tab.isEmpty())
            QCOMPARE(tabs.badgeValue()->text(), tab);
        // The page is as it was: still there, the sheet closed, the buttons usable.
        QCOMPARE(m_screens.nav()->topViewController(), page);
        QVERIFY(page->joinCartBt()->isEnabled());
    }

    // While the retry or the no-network view covers the goods (its first load failed, or a load
    // again after it had shown), the share and favourite items and the bottom bar are gone, and
    // no action reached another way acts: no request, no sheet, no screen opened. A good load
    // brings them back.
    void nothingActsUnderAFailureView_data()
    {
        QTest::addColumn<FakeReply>("reply"); // the failed load's; unused offline
        QTest::addColumn<bool>("offline");
        QTest::addColumn<bool>("loadedBefore");
        const QList<QPair<const char *, FakeReply>> roads{
            {"HTTP 500", FakeReply::text("<html>500</html>", "text/html", 500)},
            {"refused", FakeReply::envelope(QStringLiteral("商品已下架"), "error")},
            {"refused, msg a number", FakeReply::envelope(7, "error")},
            {"ok, msg a text", FakeReply::envelope(QStringLiteral("g1"))},
            {"status a number", FakeReply::json(json("{'status':1,'msg':{'id':'g1'}}"))},
            {"dropped", FakeReply::dropped()},
        };
        for (bool before : {false, true}) {
            const QByteArray start = before ? "after a load, " : "first load, ";
            for (const auto &[name, reply] : roads)
                QTest::newRow(start + name) << reply << false << before;
            QTest::newRow(start + "offline") << FakeReply::dropped() << true << before;
        }
    }
    void nothingActsUnderAFailureView()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, offline);
        QFETCH(bool, loadedBefore);
        NewGoodsDetailViewController *page = nullptr;
        if (loadedBefore) {
            page = openLoaded();
            // Acted on once, so that the sheets exist to be taken away.
            tap(page->joinCartBt());
            QVERIFY(sheetShowing(page));
            m_server.setReply("/goods/detail", reply);
        } else {
            m_server.setReply("/goods/detail", reply);
            m_screens.open();
            page = new NewGoodsDetailViewController;
            page->setGoodsID(QStringLiteral("g1"));
            if (offline)
                // The first load's own check only toasts: its retry is where the view comes from.
                m_server.setReply("/goods/detail", FakeReply::dropped());
            m_screens.push(page);
            QVERIFY(m_server.waitForAnswer("/goods/detail"));
            ZOV_TRY_VERIFY(page->placeholderShown());
        }
        if (offline) {
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
            page->noNetworkRequestAgain();
            QVERIFY(TestSupport::shown(page->noNetworkView()));
        } else if (loadedBefore) {
            page->failRequestAgain();
            QVERIFY(m_server.waitForAnswer("/goods/detail"));
        }
        ZOV_TRY_VERIFY(page->placeholderShown());
        QVERIFY(!page->rightBarButtonItem());
        QVERIFY(!page->bottomView()->isVisible());
        QVERIFY(!sheetShowing(page));
        QVERIFY(TestSupport::freshRecord(m_server));

        // Every action, however reached: signed in and online, each would send or open something.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        QPushButton favourite;
        favourite.setCheckable(true);
        const QList<QPair<const char *, std::function<void()>>> actions{
            {"加入购物车", [page] { page->actions().joinCatrClick(); page->actions().joinCatrClick(); page->joinCart(); }},
            {"立即购买", [page] { page->actions().buyNowClick(); page->actions().buyNowClick(); page->buyNow(); }},
            {"favourite", [page, &favourite] { page->actions().collect(&favourite); }},
            {"share", [page] { page->actions().sharing(); }},
            {"cart button", [page] { page->actions().shoppingCart(); }},
            {"variant chooser", [page] { page->actions().showDetailModelView(); }},
            {"发起咨询", [page] { page->actions().starConsult(page->goodsID()); }},
        };
        for (const auto &[name, act] : actions) {
            act();
            QVERIFY(roundTrip(m_server));
            QVERIFY2(sentCount() == 0, name);
            QVERIFY2(m_screens.nav()->topViewController() == page, name);
            QVERIFY2(!sheetShowing(page) && !(page->shareView() && page->shareView()->isVisible()), name);
            QVERIFY2(!page->HUD() || !page->HUD()->isShowing(), name);
        }

        // The way back: a good load shows the goods, its items and its bar, and they act again.
        m_server.setJson("/goods/detail", goods());
        if (offline)
            page->noNetworkRequestAgain();
        else
            QVERIFY(TestSupport::clickRetry(page->requestFailView()));
        ZOV_TRY_VERIFY(page->goodsModel().has_value() && page->rightBarButtonItem());
        QVERIFY(!page->placeholderShown());
        QVERIFY(page->bottomView()->isVisible());
        QCOMPARE(page->bottomView()->y(), page->bottomViewRestingTop());
        tap(page->joinCartBt());
        QVERIFY(sheetShowing(page));
        tap(page->joinCartBt());
        QVERIFY(m_server.waitForAnswer("/member/cart/update"));
    }

    // A tap while an add is on its way sends nothing more; the next add after the answer does.
    void oneAddToTheCartAtATime()
    {
        m_server.setReply("/member/cart/update", FakeReply::envelope(json("{'a':1}")).withDelay(300));
        NewGoodsDetailViewController *page = openLoaded();
        tap(page->joinCartBt());
        tap(page->joinCartBt());
        QVERIFY(m_server.waitForRequest("/member/cart/update"));
        page->joinCart();
        QVERIFY(m_server.waitForAnswer("/member/cart/update"));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/cart/update"), 1);
        page->joinCart();
        QVERIFY(m_server.waitForAnswer("/member/cart/update", 2));
    }

    // The confirmation opens with the payload and the values sent, the page as its opener.
    void buyNowOpensTheConfirmation()
    {
        NewGoodsDetailViewController *page = openLoaded();
        tap(page->buyNowBt());
        QVERIFY(choose(page, QString(), 1)); // red+S, quantity 2
        tap(page->buyNowBt());
        QVERIFY(m_server.waitForAnswer("/member/invoice/newconfirm"));
        BaseNavController *nav = m_screens.nav();
        ZOV_TRY_COMPARE(nav->viewControllers().size(), 3);
        ViewController *top = nav->topViewController();
        QCOMPARE(screenName(top), QStringLiteral("InvoiceViewController"));
        const QVariantMap in = inputsOf(top);
        QCOMPARE(in.value("skuids").toString(), QStringLiteral("k13"));
        QCOMPARE(in.value("number").toString(), QStringLiteral("2"));
        QCOMPARE(in.value("purchase").toString(), QStringLiteral("1"));
        QCOMPARE(in.value("invoicekey").toString(), QStringLiteral("ik7"));
        QCOMPARE(in.value("popViewController").value<QObject *>(), page);
        QCOMPARE(QJsonValue::fromVariant(in.value("payload")), QJsonValue(json(kPayload)));
        QCOMPARE(m_server.lastRequest("/member/invoice/newconfirm").query.value("number"), QStringLiteral("2"));
        QVERIFY(!page->HUD() || !page->HUD()->isShowing());
    }

    // Refusals of the confirmation and failures of its road, as the goods page shows them.
    void buyNowRefusalsAndFailures_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("shows"); // a screen name, "alert:<text>" or "toast:<text>"
        QTest::addColumn<int>("loginType");

        QTest::newRow("101 as a number") << FakeReply::envelope(101, "error") << "LoginViewController" << 2;
        QTest::newRow("101 as text") << FakeReply::envelope(QStringLiteral("101"), "error") << "LoginViewController" << 2;
        QTest::newRow("102") << FakeReply::envelope(QStringLiteral("102"), "error") << "alert:您还没有填写收货地址！" << -1;
        QTest::newRow("a code that begins with 101")
            << FakeReply::envelope(QStringLiteral("1011"), "error") << "alert:1011" << -1;
        QTest::newRow("a text") << FakeReply::envelope(QStringLiteral("商品已下架"), "error") << "alert:商品已下架" << -1;
        QTest::newRow("ok without an order") << FakeReply::envelope(QStringLiteral("ok")) << "toast:" + kTransport << -1;
        QTest::newRow("server error") << FakeReply::text("oops", "text/plain", 500) << "toast:" + kTransport << -1;
        QTest::newRow("connection dropped") << FakeReply::dropped() << "toast:" + kTransport << -1;
    }
    void buyNowRefusalsAndFailures()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, shows);
        QFETCH(int, loginType);
        m_server.setReply("/member/invoice/newconfirm", reply);
        NewGoodsDetailViewController *page = openLoaded();
        tap(page->buyNowBt());
        tap(page->buyNowBt());
        QVERIFY(m_server.waitForAnswer("/member/invoice/newconfirm"));
        BaseNavController *nav = m_screens.nav();
        if (shows.startsWith("alert:")) {
            ZOV_TRY_COMPARE(AlertView::visibleAlerts().size(), 1);
            QCOMPARE(AlertView::visibleAlerts().first()->message(), shows.mid(6));
        } else if (shows.startsWith("toast:")) {
            ZOV_TRY_COMPARE(toastText(page), shows.mid(6));
            QVERIFY(AlertView::visibleAlerts().isEmpty());
        } else {
            ZOV_TRY_COMPARE(nav->viewControllers().size(), 3);
            QCOMPARE(screenName(nav->topViewController()), shows);
            QCOMPARE(inputsOf(nav->topViewController()).value("type").toInt(), loginType);
        }
        if (loginType < 0)
            QCOMPARE(nav->topViewController(), page);
        QVERIFY(!page->HUD() || !page->HUD()->isShowing());
        QVERIFY(!sheetShowing(page));
    }

    // "去填写" opens the address form for a new address; "不去了" leaves the member on the page.
    void theMissingAddressAlertAnswers_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("不去了") << 0;
        QTest::newRow("去填写") << 1;
    }
    void theMissingAddressAlertAnswers()
    {
        QFETCH(int, button);
        m_server.setReply("/member/invoice/newconfirm", FakeReply::envelope(102, "error"));
        NewGoodsDetailViewController *page = openLoaded();
        tap(page->buyNowBt());
        tap(page->buyNowBt());
        ZOV_TRY_COMPARE(AlertView::visibleAlerts().size(), 1);
        AlertView *alert = AlertView::visibleAlerts().first();
        QCOMPARE(alert->buttonTitleAtIndex(0), QStringLiteral("不去了"));
        QCOMPARE(alert->buttonTitleAtIndex(1), QStringLiteral("去填写"));
        alert->buttonAtIndex(button)->click();
        BaseNavController *nav = m_screens.nav();
        if (button == 0) {
            QCOMPARE(nav->topViewController(), page);
            return;
        }
        ZOV_TRY_COMPARE(nav->viewControllers().size(), 3);
        QCOMPARE(screenName(nav->topViewController()), QStringLiteral("AddAddressViewController"));
        QCOMPARE(inputsOf(nav->topViewController()).value("pushIndex").toInt(), 1);
    }

    // A goods that cannot be bought now sends nothing, even when asked by code.
    void nothingToBuySendsNothing_data()
    {
        QTest::addColumn<QJsonObject>("item");
        QJsonObject soldOut = goods();
        soldOut["defaultsku"] = json("{'id':'k13','attr_id1':'v1','attr_id2':'v3','stocknum':0,'price':'1'}");
        QJsonArray skus = soldOut["skulist"].toArray();
        skus[0] = soldOut["defaultsku"];
        soldOut["skulist"] = skus;
        QJsonObject offSale = goods();
        offSale["isonsale"] = "0";
        QJsonObject alone = goods();
        alone["isalone"] = "1";
        QTest::newRow("sold out") << soldOut;
        QTest::newRow("off sale") << offSale;
        QTest::newRow("bought alone, to the cart") << alone;
    }
    void nothingToBuySendsNothing()
    {
        QFETCH(QJsonObject, item);
        NewGoodsDetailViewController *page = openLoaded(item);
        page->joinCart();
        if (item.value("isalone").toString() != "1")
            page->buyNow();
        QVERIFY(roundTrip(m_server));
        QCOMPARE(sentCount(), 0);
    }

    // Add, then cancel: each with its request and toast; the star follows the server.
    void favouriteTogglesWithTheServer()
    {
        NewGoodsDetailViewController *page = openLoaded();
        QPushButton *star = page->collectButton();
        QVERIFY(!star->isChecked());
        tap(star);
        QVERIFY(m_server.waitForAnswer("/member/collect/add"));
        ZOV_TRY_COMPARE(toastText(page), QStringLiteral("收藏成功"));
        QVERIFY(star->isChecked());
        QCOMPARE(m_server.lastRequest("/member/collect/add").query, (QMap<QString, QString>{{"id", "g1"}}));

        tap(star);
        QVERIFY(m_server.waitForAnswer("/member/collect/cancel"));
        ZOV_TRY_COMPARE(toastText(page), QStringLiteral("取消收藏"));
        QVERIFY(!star->isChecked());
        QCOMPARE(m_server.lastRequest("/member/collect/cancel").query, (QMap<QString, QString>{{"id", "g1"}}));
        QCOMPARE(m_server.requestCount("/member/collect/add"), 1);
    }

    // A refusal or no answer leaves the star as it was and says why, never with an empty toast.
    void favouriteFailuresKeepTheStar_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << false << FakeReply::envelope(QStringLiteral("已收藏过"), "error") << "已收藏过";
        QTest::newRow("refused without words") << false << FakeReply::envelope(QStringLiteral(""), "error") << "收藏失败";
        QTest::newRow("refused, null msg") << false << FakeReply::envelope(QJsonValue(), "error") << "收藏失败";
        QTest::newRow("cancel refused without words") << true << FakeReply::envelope(QStringLiteral(" "), "error")
                                                      << "取消收藏失败";
        QTest::newRow("dropped") << false << FakeReply::dropped() << kTransport;
        QTest::newRow("not JSON") << false << FakeReply::text("x", "text/html") << kTransport;
    }
    void favouriteFailuresKeepTheStar()
    {
        QFETCH(bool, cancel);
        QFETCH(FakeReply, reply);
        QFETCH(QString, toast);
        const QString path = cancel ? QStringLiteral("/member/collect/cancel") : QStringLiteral("/member/collect/add");
        m_server.setReply(path, reply);
        NewGoodsDetailViewController *page = openLoaded();
        if (cancel) {
            tap(page->collectButton());
            QVERIFY(m_server.waitForAnswer("/member/collect/add"));
            ZOV_TRY_VERIFY(page->collectButton()->isChecked());
        }
        tap(page->collectButton());
        QVERIFY(m_server.waitForAnswer(path));
        ZOV_TRY_COMPARE(toastText(page), toast);
        QCOMPARE(page->collectButton()->isChecked(), cancel);
        QVERIFY(!page->HUD() || !page->HUD()->isShowing());
    }

    // A second tap while the first is on its way sends nothing: no add followed by a cancel
    // of what the member did not see happen.
    void oneFavouriteRequestAtATime()
    {
        m_server.setReply("/member/collect/add", FakeReply::envelope(QStringLiteral("ok")).withDelay(300));
        NewGoodsDetailViewController *page = openLoaded();
        tap(page->collectButton());
        QVERIFY(m_server.waitForRequest("/member/collect/add"));
        tap(page->collectButton());
        QVERIFY(m_server.waitForAnswer("/member/collect/add"));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(sentCount(), 1);
        QVERIFY(page->collectButton()->isChecked());
    }

    // The share sheet over the navigation controller's view, with the goods' name, description,
    // first photo as a thumbnail and its page on the main web site; released when the page goes.
    void sharingShowsTheGoods_data()
    {
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("link");
        const QString images = ServerConfig::imageBaseUrl().toString();
        const QString site = ServerConfig::webSiteUrl().toString();
        QTest::newRow("photos and a description")
            << goods() << "一杯到底" << images + "/goods/2015/thumb/p0thumb378_378.jpg" << site + "/product?id=g1";
        QJsonObject bare = goods();
        bare.remove("des");
        bare["piclist"] = QJsonArray();
        bare["id"] = "g 1&x=2";
        QTest::newRow("no photo, no description, an id to escape")
            << bare << "" << "" << site + "/product?id=g%201%26x%3D2";
    }
    void sharingShowsTheGoods()
    {
        QFETCH(QJsonObject, item);
        QFETCH(QString, text);
        QFETCH(QString, image);
        QFETCH(QString, link);
        signIn(false); // no sign-in needed
        NewGoodsDetailViewController *page = openLoaded(item);
        tap(page->shareButton());
        QPointer<ShareView> sheet = page->shareView();
        QVERIFY(sheet);
        QVERIFY(sheet->isShown());
        QCOMPARE(sheet->parentWidget(), m_screens.nav()->view());
        QCOMPARE(sheet->geometry(), QRect(0, 0, Screen::width(), Screen::height()));
        QCOMPARE(sheet->shareModel().title, QStringLiteral("保温杯"));
        QCOMPARE(sheet->shareModel().text, text);
        QCOMPARE(sheet->shareModel().image.toString(), image);
        QCOMPARE(sheet->shareModel().url, link);
        // A second tap shows the same sheet again.
        sheet->hideOnView();
        tap(page->shareButton());
        QCOMPARE(page->shareView(), sheet.data());
        QVERIFY(sheet->isShown());
        QVERIFY(roundTrip(m_server));
        QCOMPARE(sentCount(), 0);
        m_screens.pop();
        QVERIFY(!sheet);
    }

    // Signed in, the cart button selects the cart tab and takes the page off its tab's stack.
    void cartButtonGoesToTheCartTab()
    {
        m_server.setJson("/goods/detail", goods());
        Window window;
        auto *tabs = new TabBarController;
        QList<int> selected;
        MainTabs::install(tabs, {[&selected](int index) { selected << index; }, {}});
        auto *nav = new BaseNavController(new BaseViewController);
        tabs->setViewControllers({nav});
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        auto *page = new NewGoodsDetailViewController;
        page->setGoodsID("g1");
        nav->pushViewController(page, false);
        nav->finishTransition();
        QVERIFY(QTest::qWaitFor([page] { return page->goodsModel().has_value(); }, TestSupport::waitMs));
        QPointer<NewGoodsDetailViewController> alive(page);
        tap(page->buyNowBt()); // the sheet is open when the cart button is tapped
        tap(page->cartButton());
        QCOMPARE(selected, QList<int>{2});
        nav->finishTransition();
        QCOMPARE(nav->viewControllers().size(), 1);
        TestSupport::settle();
        QVERIFY(!alive);
    }
};

ZOV_TEST_MAIN(TestGoodsPageActions)
#include "tst_GoodsPageActions.moc"
