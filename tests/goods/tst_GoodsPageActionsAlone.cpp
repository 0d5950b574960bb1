#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "core/BaseNavController.h"
#include "core/Config.h"
#include "core/MainTabs.h"
#include "core/ShareView.h"
#include "goods/DetailModelView.h"
#include "goods/GoodsPageActions.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TabBarController.h"

#include <QJsonObject>
#include <QPushButton>

using TestSupport::roundTrip;
using TestSupport::ScreenFixture;
using TestSupport::toastText;

namespace {

// One SKU in stock, sold in the cart and at once.
GoodsDetailModel goods()
{
    return GoodsDetailModel::fromJson(TestSupport::json(
        "{'id':'g1','name':'保温杯','isonsale':'1','isalone':'0','invoicekey':'ik7',"
        "'attrlist':[{'id':'a1','attr_id':'c','attr_name':'颜色','attr_val_id':'v1','attr_val_name':'红色','is_mul_sel':'1'}],"
        "'skulist':[{'id':'k1','attr_id1':'v1','stocknum':5,'price':'12.35'}],"
        "'defaultsku':{'id':'k1','attr_id1':'v1','stocknum':5,'price':'12.35'}}"));
}

// What the shop answers each action: an added goods, a favourite, an order to confirm.
const QMap<QString, QJsonValue> kAnswers{
    {"/member/cart/update", TestSupport::json("{'a':2}")},
    {"/member/collect/add", QStringLiteral("ok")},
    {"/member/invoice/newconfirm",
     TestSupport::json("{'price':'12.35','freight':'0','balance':'12.35',"
                       "'packageList':[[{'skuid':'k1','num':'1','price':'12.35','sku':{'id':'k1'}}]]}")},
};

// A screen with nothing but the actions, as any screen that sells one goods would hold them.
class ActingScreen : public BaseViewController
{
public:
    GoodsPageActions actions{this};
};

// Runs one action of the bar items and the bottom bar; the favourite as its star would.
void act(GoodsPageActions &actions, const QString &action, QPushButton *star)
{
    if (action == "cart")
        actions.joinCart();
    else if (action == "buy")
        actions.buyNow();
    else if (action == "favourite")
        actions.collect(star);
    else if (action == "share")
        actions.sharing();
    else if (action == "sheet")
        actions.joinCatrClick();
}
} // namespace

// The goods page's actions away from the goods page, on a screen of their own: what they do
// before a goods is handed to them, and that a reply never outlives the screen that asked.
class TestGoodsPageActionsAlone : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;
    ScreenFixture m_screens;

private slots:
    void initTestCase() { QVERIFY(TestSupport::serveShop(m_server)); }

    void init()
    {
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        Config::currentConfig().setToken(QStringLiteral("t"));
        Config::currentConfig().setCartGoodsCount(7);
        for (const QString &path : kAnswers.keys())
            m_server.setJson(path, kAnswers.value(path));
        QVERIFY(TestSupport::freshRecord(m_server));
    }

    void cleanup()
    {
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        m_screens.close();
        Config::currentConfig().setToken(QString());
    }

    // Signed in and online, but no goods handed over yet: nothing is sent, opened or said.
    void withoutGoodsNothingHappens_data()
    {
        QTest::addColumn<QString>("action");
        for (const char *action : {"cart", "buy", "favourite", "share", "sheet"})
            QTest::newRow(action) << action;
    }
    void withoutGoodsNothingHappens()
    {
        QFETCH(QString, action);
        m_screens.open();
        auto *screen = m_screens.push(new ActingScreen);
        QPushButton star;
        star.setCheckable(true);
        act(screen->actions, action, &star);
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount() - m_server.requestCount(TestSupport::markerPath), 0);
        QCOMPARE(screen->actions.detailModelView(), nullptr);
        QCOMPARE(screen->actions.shareView(), nullptr);
        QCOMPARE(m_screens.nav()->topViewController(), screen);
        QCOMPARE(toastText(screen), QString());
        QVERIFY(!star.isChecked());
        QCOMPARE(screen->actions.offer(), GoodsPageActions::Offer::SoldOut);
        QVERIFY(!screen->actions.isPurchasable());
    }

    // The member leaves while the answer is on its way: it changes neither the stored count nor
    // the tab's badge, the star or the stack, and opens nothing.
    void aReplyAfterTheScreenHasGoneChangesNothing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("path");
        QTest::newRow("cart") << "cart" << "/member/cart/update";
        QTest::newRow("buy") << "buy" << "/member/invoice/newconfirm";
        QTest::newRow("favourite") << "favourite" << "/member/collect/add";
    }
    void aReplyAfterTheScreenHasGoneChangesNothing()
    {
        QFETCH(QString, action);
        QFETCH(QString, path);
        TabBarController tabs;
        QVariantList badges;
        MainTabs::install(&tabs, {{}, [&badges](const QVariant &value) { badges << value; }});
        m_server.setReply(path, FakeReply::envelope(kAnswers.value(path)).withDelay(300));
        m_screens.open();
        QPointer<ActingScreen> screen = m_screens.push(new ActingScreen);
        screen->actions.setGoods(goods(), QString());
        QVERIFY(screen->actions.isPurchasable());
        QPushButton star;
        star.setCheckable(true);
        act(screen->actions, action, &star);
        QVERIFY(m_server.waitForRequest(path));
        m_screens.pop();
        QVERIFY(screen.isNull());
        QVERIFY(m_server.waitForAnswer(path));
        QVERIFY(roundTrip(m_server));
        TestSupport::settle();
        QCOMPARE(Config::currentConfig().cartGoodsCount().toInt(), 7);
        QVERIFY(badges.isEmpty());
        QVERIFY(!star.isChecked());
        QCOMPARE(m_screens.nav()->viewControllers().size(), 1);
        QVERIFY(AlertView::visibleAlerts().isEmpty());
        QCOMPARE(toastText(m_screens.root()), QString());
    }
};

ZOV_TEST_MAIN(TestGoodsPageActionsAlone)
#include "tst_GoodsPageActionsAlone.moc"
