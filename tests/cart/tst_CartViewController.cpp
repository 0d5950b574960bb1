#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "cart/CartSettleView.h"
#include "cart/CartTableHeadView.h"
#include "cart/CartViewController.h"
#include "core/Config.h"
#include "core/MainTabs.h"
#include "support/PendingScreen.h"
#include "core/PickerSheet.h"
#include "goods/ImageButton.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TabBarController.h"

#include <QListWidget>
#include <QPushButton>

namespace {
using TestSupport::json;

const char *const kTwoGroups = "[{'key':'bonded','name':'保税仓','list':["
                               "{'id':'A','price':'10.00','num':'1','isdiscount':1,'productInfo':{'id':'7','name':'奶粉'}},"
                               "{'id':'B','price':'2.50','num':'3'}]},"
                               "{'key':'paid','name':'完税','list':[{'id':'C','price':'9.9','num':'1'}]}]";

// Stands in for the root tab bar: records what the cart asks of it.
struct TabsRecorder {
    QList<QVariant> badges;
    QList<int> selected;
};
} // namespace

// The cart screen driven as a member would, against the fake shop.
class TestCartViewController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::serveShop(m_server));
        m_tabs = new TabBarController;
        MainTabs::install(m_tabs, {[this](int i) { m_recorder.selected << i; },
                                   [this](const QVariant &v) { m_recorder.badges << v; }});
    }
    void cleanupTestCase() { delete m_tabs; }
    void init()
    {
        QVERIFY(TestSupport::freshRecord(m_server));
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        Config::currentConfig().setToken(QStringLiteral("T"));
        m_recorder = {};
        m_server.setJson("/activity/cartmsg", json("{'name':'满99包邮','activity_url':'/act/9'}"));
        m_server.setJson("/member/cart/indexnew", json(kTwoGroups));
    }
    void cleanup() { TestSupport::settle(); }

    void firstOpeningShowsEverythingSelected()
    {
        TestSupport::ScreenFixture fixture;
        auto *cart = new CartViewController;
        fixture.open(cart);
        QVERIFY(m_server.waitForAnswer("/member/cart/indexnew"));
        QTRY_VERIFY(cart->footView()->isVisible());
        QVERIFY(cart->footView()->checkallBtn()->isChecked());
        QVERIFY(cart->footView()->priceLabel()->text().contains(QStringLiteral("￥27.4")));
        QVERIFY(cart->rightItem());
        QCOMPARE(cart->rightItem()->text(), QStringLiteral("删除"));
        QCOMPARE(m_recorder.badges.last().toInt(), 5);
        QCOMPARE(cart->tableView()->numberOfSections(), 2);
        auto *row = qobject_cast<CartTableViewCell *>(cart->tableView()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(row);
        QCOMPARE(row->moneyLabel()->text(), QStringLiteral("￥10.00"));
        QVERIFY(!row->isDiscountImageView()->isHidden());
        QTRY_VERIFY(cart->tableHeadView() && cart->tableHeadView()->isVisible());
    }

    void emptyAndSignedOutShowTheEmptyCart_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("toast");
        QTest::newRow("empty cart") << true << "";
        QTest::newRow("signed out") << false << "您还没有登录，请先登录";
    }
    void emptyAndSignedOutShowTheEmptyCart()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, toast);
        if (!signedIn)
            Config::currentConfig().setToken(QString());
        m_server.setJson("/member/cart/indexnew", QJsonArray());
        TestSupport::ScreenFixture fixture;
        auto *cart = new CartViewController;
        fixture.open(cart);
        QVERIFY(m_server.waitForAnswer("/activity/cartmsg"));
        QTRY_VERIFY(cart->tableFootView() && cart->tableFootView()->isVisible());
        QVERIFY(!cart->footView()->isVisible());
        QVERIFY(!cart->rightBarButtonItem());
        QCOMPARE(TestSupport::toastText(cart), toast);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/cart/indexnew"), signedIn ? 1 : 0);
        // "去逛逛" on the tab's root goes to the home tab.
        cart->tableFootView()->findChild<QAbstractButton *>("goShopButton")->click();
        QCOMPARE(m_recorder.selected, QList<int>{0});
    }

    void offlineWithAnEmptyCartShowsThePlaceholderAndAsksNothing()
    {
        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        TestSupport::ScreenFixture fixture;
        auto *cart = new CartViewController;
        fixture.open(cart);
        QTRY_VERIFY(TestSupport::shown(cart->noNetworkView()));
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount() - m_server.requestCount(TestSupport::markerPath), 0);
    }

    void selectionFollowsTheBoxesAndSurvivesAReload()
    {
        TestSupport::ScreenFixture fixture;
        auto *cart = new CartViewController;
        fixture.open(cart);
        QTRY_VERIFY(cart->footView()->isVisible());
        auto *row = qobject_cast<CartTableViewCell *>(cart->tableView()->cellForRowAtIndexPath({0, 1}));
        row->selectBoxBtn()->click(); // B cleared
        QVERIFY(!cart->footView()->checkallBtn()->isChecked());
        QVERIFY(cart->footView()->priceLabel()->text().contains(QStringLiteral("￥19.9")));

        // The group's box selects the whole group again.
        auto *header = qobject_cast<CartTableHeadView *>(cart->viewForHeaderInSection(cart->tableView(), 0));
        QVERIFY(!header->selectBoxBtn()->isChecked());
        header->selectBoxBtn()->click();
        QVERIFY(cart->footView()->checkallBtn()->isChecked());
        delete header;

        // Select-all off, then a quantity change and its reload keep the selection.
        cart->footView()->checkallBtn()->click();
        QVERIFY(cart->footView()->priceLabel()->text().contains(QStringLiteral("￥0.0")));
        m_server.setJson("/member/cart/update", QJsonValue("ok"));
        row = qobject_cast<CartTableViewCell *>(cart->tableView()->cellForRowAtIndexPath({1, 0}));
        row->addButton()->click();
        QVERIFY(m_server.waitForAnswer("/member/cart/update"));
        QCOMPARE(m_server.lastRequest("/member/cart/update").query.value("num"), QStringLiteral("2"));
        QVERIFY(m_server.waitForAnswer("/member/cart/indexnew", 2));
        QVERIFY(TestSupport::roundTrip(m_server));
        QVERIFY(!cart->footView()->checkallBtn()->isChecked());
        QCOMPARE(cart->dataController()->totalPrices().format(2), QStringLiteral("0.00"));
    }

    void quantityControls()
    {
        TestSupport::ScreenFixture fixture;
        auto *cart = new CartViewController;
        fixture.open(cart);
        QTRY_VERIFY(cart->footView()->isVisible());
        m_server.setJson("/member/cart/update", QJsonValue("ok"));
        auto *row = qobject_cast<CartTableViewCell *>(cart->tableView()->cellForRowAtIndexPath({0, 0}));

        // Minus at 1 asks first; "确定" asks for 0.
        row->minusButton()->click();
        QTRY_COMPARE(AlertView::visibleAlerts().size(), 1);
        QCOMPARE(AlertView::visibleAlerts().first()->message(), QStringLiteral("您确定要放弃购买此商品吗？"));
        AlertView::visibleAlerts().first()->buttonAtIndex(1)->click();
        QVERIFY(m_server.waitForAnswer("/member/cart/update"));
        QCOMPARE(m_server.lastRequest("/member/cart/update").query.value("num"), QStringLiteral("0"));

        // The wheel offers 1 to 50; the fifth row asks for 5; the dimmed area sends nothing.
        QVERIFY(m_server.waitForAnswer("/member/cart/indexnew", 2));
        row = qobject_cast<CartTableViewCell *>(cart->tableView()->cellForRowAtIndexPath({0, 0}));
        row->goodsCount();
        PickerSheet *wheel = row->countPicker();
        QVERIFY(wheel->isOpen());
        QCOMPARE(wheel->picker()->count(), 50);
        QCOMPARE(wheel->picker()->item(49)->text(), QStringLiteral("50"));
        wheel->picker()->setCurrentRow(4);
        wheel->ensureButton()->click();
        QVERIFY(m_server.waitForAnswer("/member/cart/update", 2));
        QCOMPARE(m_server.lastRequest("/member/cart/update").query.value("num"), QStringLiteral("5"));
        QVERIFY(!wheel->isOpen());

        // Opened again, it keeps the row last chosen; a tap on the dimmed area asks for nothing.
        QVERIFY(m_server.waitForAnswer("/member/cart/indexnew", 3));
        row->goodsCount();
        QCOMPARE(wheel->selectedRow(0), 4);
        QTest::mouseClick(wheel->controlView(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!wheel->isOpen());
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/cart/update"), 2);
    }

    void refusedQuantityIsToasted()
    {
        TestSupport::ScreenFixture fixture;
        auto *cart = new CartViewController;
        fixture.open(cart);
        QTRY_VERIFY(cart->footView()->isVisible());
        m_server.setReply("/member/cart/update", FakeReply::envelope(QStringLiteral("库存不足"), "error"));
        auto *row = qobject_cast<CartTableViewCell *>(cart->tableView()->cellForRowAtIndexPath({0, 1}));
        row->addButton()->click();
        QCOMPARE(row->countLabel()->text(), QStringLiteral("4")); // the count asked for shows at once
        QTRY_COMPARE(TestSupport::toastText(cart), QStringLiteral("库存不足"));
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/cart/indexnew"), 1);
        // Refused, the row shows the cart's count again.
        row = qobject_cast<CartTableViewCell *>(cart->tableView()->cellForRowAtIndexPath({0, 1}));
        QCOMPARE(row->countLabel()->text(), QStringLiteral("3"));
    }

    void settleOneGroupOpensTheConfirmation()
    {
        TestSupport::ScreenFixture fixture;
        auto *cart = new CartViewController;
        fixture.open(cart);
        QTRY_VERIFY(cart->footView()->isVisible());
        cart->checkAllGoods(false);
        cart->dataController()->addorDeleteSelectedProduct(1, 0, true);
        m_server.setJson("/member/invoice/newconfirm", json("{'balance':'9.90'}"));
        cart->footView()->settleButton()->click();
        auto *next = qobject_cast<PendingScreen *>(fixture.nav()->topViewController());
        QTRY_VERIFY((next = qobject_cast<PendingScreen *>(fixture.nav()->topViewController())));
        QCOMPARE(next->screenName(), QStringLiteral("InvoiceViewController"));
        QCOMPARE(next->inputs().value("invoicekey").toString(), QStringLiteral("paid"));
        QCOMPARE(next->inputs().value("skuids").toString(), QStringLiteral("C"));
        QCOMPARE(next->inputs().value("number").toString(), QString());
        QCOMPARE(next->inputs().value("purchase").toString(), QString());
        QCOMPARE(next->inputs().value("popViewController").value<QObject *>(), cart);
    }

    void settleOfTwoGroupsAsksWhichOne()
    {
        TestSupport::ScreenFixture fixture;
        auto *cart = new CartViewController;
        fixture.open(cart);
        QTRY_VERIFY(cart->footView()->isVisible());
        cart->footView()->settleButton()->click();
        CartSettleView *chooser = cart->cartSettleView();
        QVERIFY(chooser && chooser->isVisible());
        QCOMPARE(chooser->rows().size(), 2);
        QCOMPARE(chooser->superView()->height(), 3 * CartSettleView::rowHeight);
        m_server.setJson("/member/invoice/newconfirm", json("{}"));
        chooser->goSettle(CartSettleView::firstRowTag + 1);
        QVERIFY(!chooser->isVisible());
        QVERIFY(m_server.waitForAnswer("/member/invoice/newconfirm"));
        QCOMPARE(m_server.lastRequest("/member/invoice/newconfirm").query.value("invoicekey"), QStringLiteral("paid"));

        // Nothing selected: a toast, no request.
        cart->checkAllGoods(false);
        cart->settleAccounts();
        QCOMPARE(TestSupport::toastText(cart), QStringLiteral("您未选中任何商品"));
    }

    void deleteAsksThenDeletesTheSelection()
    {
        TestSupport::ScreenFixture fixture;
        auto *cart = new CartViewController;
        fixture.open(cart);
        QTRY_VERIFY(cart->rightItem());
        m_server.setJson("/member/cart/cartdel", QJsonValue("ok"));
        cart->rightItem()->click();
        QTRY_COMPARE(AlertView::visibleAlerts().size(), 1);
        QCOMPARE(AlertView::visibleAlerts().first()->message(), QStringLiteral("您确定要删除选中的商品吗？"));
        m_server.setJson("/member/cart/indexnew", QJsonArray());
        AlertView::visibleAlerts().first()->buttonAtIndex(1)->click();
        QVERIFY(m_server.waitForAnswer("/member/cart/cartdel"));
        QCOMPARE(m_server.lastRequest("/member/cart/cartdel").query.value("skuidstr"), QStringLiteral("A,B,C"));
        QTRY_VERIFY(cart->tableFootView() && cart->tableFootView()->isVisible());
        QTRY_COMPARE(m_recorder.badges.last().toInt(), 0);
        QVERIFY(!cart->rightBarButtonItem());
    }

    void failedLoadShowsTheRetryPlaceholder()
    {
        m_server.setReply("/member/cart/indexnew", FakeReply::dropped());
        TestSupport::ScreenFixture fixture;
        auto *cart = new CartViewController;
        fixture.open(cart);
        QTRY_VERIFY(TestSupport::shown(cart->requestFailView()));
        m_server.setJson("/member/cart/indexnew", json(kTwoGroups));
        QVERIFY(TestSupport::clickRetry(cart->requestFailView()));
        QTRY_VERIFY(cart->footView()->isVisible());
    }

private:
    FakeShopServer m_server;
    TabBarController *m_tabs = nullptr;
    TabsRecorder m_recorder;
};

ZOV_TEST_MAIN(TestCartViewController)
#include "tst_CartViewController.moc"
