/*
 * Drives CartViewController the way a member would, against FakeShopServer, with the root tab bar
 * replaced by lambdas that write into a TabsRecorder. Before each test, init clears the server's
 * record, marks the network as reachable over WiFi, sets a token and serves kTwoGroups, so every
 * test starts from a signed-in cart of three lines in two groups. Tests then change replies, hold
 * them back with HeldReplies to fix the order in which they arrive, or change Reachability. They
 * wait on the server (waitForRequest, waitForAnswer, roundTrip) before checking the screen.
 * openFilled and openFilledUnder open the screen in a ScreenFixture and wait for its first load; a
 * few cases instead test a single CartTableViewCell or CartFootView, with CountRecorder as the
 * row's delegate.
 */
#include "support/FakeShopServer.h"
#include "support/HeldReplies.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"
#include "support/TextFit.h"

#include "cart/CartSettleView.h"
#include "cart/CartTableHeadView.h"
#include "cart/CartViewController.h"
#include "core/Config.h"
#include "core/MainTabs.h"
#include "support/PendingScreen.h"
#include "core/PickerSheet.h"
#include "core/ScreenLoad.h"
#include "goods/ImageButton.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

#include <QFontMetricsF>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>

#include <memory>

#include <limits>
#include <optional>
#include <tuple>
#include <utility>

namespace {
using TestSupport::json;

// Three lines: A at 10.00 × 1 (discounted), B at 2.50 × 3 and C at 9.9 × 1. With everything
// selected the total is 10 + 7.5 + 9.9 = 27.4 and the count is 1 + 3 + 1 = 5, the values the badge
// and price checks expect. The group keys 'bonded' and 'paid' are what settling sends as
// invoicekey.
const char *const kTwoGroups = "[{'key':'bonded','name':'保税仓','list':["
                               "{'id':'A','price':'10.00','num':'1','isdiscount':1,'productInfo':{'id':'7','name':'奶粉'}},"
                               "{'id':'B','price':'2.50','num':'3'}]},"
                               "{'key':'paid','name':'完税','list':[{'id':'C','price':'9.9','num':'1'}]}]";

// Stands in for the root tab bar: records what the cart asks of it.
struct TabsRecorder {
    // Every badge value the cart passed to the tab bar, in order. Tests compare its size to count
    // how many times a load set the badge.
    QList<QVariant> badges;
    // Tab indexes the cart asked the tab bar to select.
    QList<int> selected;
};

// Stands in for the cart screen under a row: records the counts the row asks for.
struct CountRecorder : CartTableViewCellDelegate {
    // Each count string the row passes to updateCartGoodsNum, in order. Selection calls are
    // ignored.
    QStringList asked;
    void selectCartGoods(CartTableViewCell *, bool) override {}
    void updateCartGoodsNum(const QString &num, CartTableViewCell *) override { asked << num; }
};

CartListModel lineOf(const QString &price, const QString &num)
{
    // Price and num go into the JSON raw, so a row can pass a quoted string, an unquoted value or
    // null.
    return CartListModel::fromJson(json(QStringLiteral("{'id':'X','price':%1,'num':%2}").arg(price, num)).toObject());
}

// Whether a plain label shows its whole text on one line.
bool wholeOnOneLine(const QLabel *label)
{
    // Half a pixel of slack covers the fractional text advance measured against the integer
    // content width.
    return QFontMetricsF(label->font()).horizontalAdvance(label->text()) <= label->contentsRect().width() + 0.5;
}

CartTableViewCell *rowAt(CartViewController *cart, const IndexPath &path)
{
    // qobject_cast gives null when the table has no cell of this type at that path.
    return qobject_cast<CartTableViewCell *>(cart->tableView()->cellForRowAtIndexPath(path));
}
} // namespace

// The cart screen driven as a member would, against the fake shop.
class TestCartViewController : public QObject
{
    Q_OBJECT
private slots:
    // The fake shop is served once for the whole class. MainTabs::install takes two callbacks: the
    // first records each tab index selected, the second each badge value.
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
        // Each test starts from an empty record of requests, so the request counts the tests
        // compare are their own.
        QVERIFY(TestSupport::freshRecord(m_server));
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        Config::currentConfig().setToken(QStringLiteral("T"));
        // Clears the badges and tab selections from the previous test, so last() and size() below
        // describe only this test.
        m_recorder = {};
        m_server.setJson("/activity/cartmsg", json("{'name':'满99包邮','activity_url':'/act/9'}"));
        m_server.setJson("/member/cart/indexnew", json(kTwoGroups));
    }
    void cleanup()
    {
        // Dismisses, with button 0 and no animation, any alert a test left open. Otherwise it
        // would show up in the next test's visibleAlerts checks.
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        TestSupport::settle();
    }

    void firstOpeningShowsEverythingSelected()
    {
        TestSupport::ScreenFixture fixture;
        auto *cart = new CartViewController;
        fixture.open(cart);
        // The reply has arrived, but the screen updates afterwards, so the foot bar is polled
        // rather than checked once.
        QVERIFY(m_server.waitForAnswer("/member/cart/indexnew"));
        ZOV_TRY_VERIFY(cart->footView()->isVisible());
        QVERIFY(cart->footView()->checkallBtn()->isChecked());
        // 27.4 is the selected total of kTwoGroups with every line selected.
        QVERIFY(cart->footView()->priceLabel()->text().contains(QStringLiteral("￥27.4")));
        QVERIFY(cart->rightItem());
        QCOMPARE(cart->rightItem()->text(), QStringLiteral("删除"));
        // 5 is the sum of the three counts in kTwoGroups.
        QCOMPARE(m_recorder.badges.last().toInt(), 5);
        QCOMPARE(cart->tableView()->numberOfSections(), 2);
        // Section 0, row 0 is line A: its price shows two decimals and its isdiscount of 1 shows
        // the discount image.
        auto *row = qobject_cast<CartTableViewCell *>(cart->tableView()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(row);
        QCOMPARE(row->moneyLabel()->text(), QStringLiteral("￥10.00"));
        QVERIFY(!row->isDiscountImageView()->isHidden());
        ZOV_TRY_VERIFY(cart->tableHeadView() && cart->tableHeadView()->isVisible());
    }

    void emptyAndSignedOutShowTheEmptyCart_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("toast");
        // An empty cart shows the empty view without a toast. Signed out, the cart also shows a
        // toast and never asks for the cart at all (see the request count below).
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
        // Waits on /activity/cartmsg rather than the cart endpoint, because the signed-out case
        // never sends a cart request.
        QVERIFY(m_server.waitForAnswer("/activity/cartmsg"));
        ZOV_TRY_VERIFY(cart->tableFootView() && cart->tableFootView()->isVisible());
        QVERIFY(!cart->footView()->isVisible());
        QVERIFY(!cart->rightBarButtonItem());
        QCOMPARE(TestSupport::toastText(cart), toast);
        // roundTrip lets any late request reach the server before the cart requests are counted.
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
        ZOV_TRY_VERIFY(TestSupport::shown(cart->noNetworkView()));
        QVERIFY(TestSupport::roundTrip(m_server));
        // Counts every request except those to markerPath, so zero means the offline cart asked
        // the shop for nothing.
        QCOMPARE(m_server.requestCount() - m_server.requestCount(TestSupport::markerPath), 0);
    }

    // A group the shop sends without lines ("list" null or missing) shows as a group with no rows,
    // beside the others with theirs; the next load shows what it sends then.
    void aGroupWithoutLinesShowsBesideTheOthers_data()
    {
        QTest::addColumn<QString>("group"); // the first group, as sent
        QTest::newRow("list null") << "{'key':'bonded','name':'保税仓','list':null}";
        QTest::newRow("no list") << "{'key':'bonded','name':'保税仓'}";
    }
    void aGroupWithoutLinesShowsBesideTheOthers()
    {
        QFETCH(QString, group);
        // The row's group comes first, ahead of a 'paid' group holding C at 9.9 × 2. Selected,
        // that gives a total of 19.8 and a badge of 2.
        m_server.setJson("/member/cart/indexnew",
                         json("[" + group + ",{'key':'paid','name':'完税','list':[{'id':'C','price':'9.9','num':'2'}]}]"));
        TestSupport::ScreenFixture fixture;
        auto *cart = new CartViewController;
        fixture.open(cart);
        QVERIFY(m_server.waitForAnswer("/member/cart/indexnew"));
        // The hidden HUD means the load has finished being handled, so the view checks below see
        // its result.
        ZOV_TRY_VERIFY(!cart->HUD()->isShowing());
        QVERIFY(!TestSupport::shown(cart->requestFailView()));
        QVERIFY(cart->footView()->isVisible());
        QCOMPARE(cart->tableView()->numberOfSections(), 2);
        QCOMPARE(cart->tableView()->numberOfRowsInSection(0), 0);
        QCOMPARE(cart->tableView()->numberOfRowsInSection(1), 1);
        QVERIFY(cart->footView()->priceLabel()->text().contains(QStringLiteral("￥19.8")));
        QCOMPARE(m_recorder.badges.last().toInt(), 2);
        QVERIFY(TestSupport::toastText(cart).isEmpty());
        QVERIFY(cart->rightItem() && cart->rightBarButtonItem());

        m_server.setJson("/member/cart/indexnew", json(kTwoGroups));
        // The next load brings kTwoGroups, so section 0 now gets A and B.
        cart->pullDown();
        ZOV_TRY_COMPARE(cart->tableView()->numberOfRowsInSection(0), 2);
        QCOMPARE(cart->tableView()->numberOfRowsInSection(1), 1);
        QVERIFY(!TestSupport::shown(cart->requestFailView()));
    }

    void selectionFollowsTheBoxesAndSurvivesAReload()
    {
        TestSupport::ScreenFixture fixture;
        auto *cart = openFilled(fixture);
        auto *row = qobject_cast<CartTableViewCell *>(cart->tableView()->cellForRowAtIndexPath({0, 1}));
        // With B cleared the total is 10 + 9.9 = 19.9.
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
        // Section 1, row 0 is C at count 1. "+" asks for 2, and the update's reply triggers a
        // second cart load; the selection must be unchanged after it.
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
        auto *cart = openFilled(fixture);
        m_server.setJson("/member/cart/update", QJsonValue("ok"));
        auto *row = qobject_cast<CartTableViewCell *>(cart->tableView()->cellForRowAtIndexPath({0, 0}));

        // Minus at 1 asks first; "确定" asks for 0.
        row->minusButton()->click();
        ZOV_TRY_COMPARE(AlertView::visibleAlerts().size(), 1);
        QCOMPARE(AlertView::visibleAlerts().first()->message(), QStringLiteral("您确定要放弃购买此商品吗？"));
        // Button index 1 is the confirming button; cleanup dismisses with 0.
        AlertView::visibleAlerts().first()->buttonAtIndex(1)->click();
        QVERIFY(m_server.waitForAnswer("/member/cart/update"));
        QCOMPARE(m_server.lastRequest("/member/cart/update").query.value("num"), QStringLiteral("0"));

        // The wheel offers 1 to 50; the fifth row asks for 5; the dimmed area sends nothing.
        QVERIFY(m_server.waitForAnswer("/member/cart/indexnew", 2));
        row = qobject_cast<CartTableViewCell *>(cart->tableView()->cellForRowAtIndexPath({0, 0}));
        // goodsCount opens the count wheel of 50 rows, valued 1 to 50, so row 4 (the fifth) stands
        // for 5.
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
        // Reopened, the wheel's first component still points at row 4, the one last confirmed.
        QCOMPARE(wheel->selectedRow(0), 4);
        // A click near the corner of the control view lands on the dimmed area, which closes the
        // wheel without sending anything. The update count stays at 2.
        QTest::mouseClick(wheel->controlView(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!wheel->isOpen());
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/cart/update"), 2);
    }

    void refusedQuantityIsToasted()
    {
        TestSupport::ScreenFixture fixture;
        auto *cart = openFilled(fixture);
        // An envelope with status "error" carries the shop's message, which the cart is expected
        // to show in a toast.
        m_server.setReply("/member/cart/update", FakeReply::envelope(QStringLiteral("库存不足"), "error"));
        auto *row = qobject_cast<CartTableViewCell *>(cart->tableView()->cellForRowAtIndexPath({0, 1}));
        row->addButton()->click();
        // B goes from 3 to 4 on screen before the shop answers.
        QCOMPARE(row->countLabel()->text(), QStringLiteral("4")); // the count asked for shows at once
        ZOV_TRY_COMPARE(TestSupport::toastText(cart), QStringLiteral("库存不足"));
        QVERIFY(TestSupport::roundTrip(m_server));
        // A refused update triggers no reload: only the first load reached the cart endpoint.
        QCOMPARE(m_server.requestCount("/member/cart/indexnew"), 1);
        // Refused, the row shows the cart's count again.
        row = qobject_cast<CartTableViewCell *>(cart->tableView()->cellForRowAtIndexPath({0, 1}));
        QCOMPARE(row->countLabel()->text(), QStringLiteral("3"));
    }

    void settleOneGroupOpensTheConfirmation()
    {
        TestSupport::ScreenFixture fixture;
        auto *cart = openFilled(fixture);
        // Only C, in the 'paid' group, stays selected, so settling skips the group chooser and
        // opens the confirmation screen directly.
        cart->checkAllGoods(false);
        cart->dataController()->addorDeleteSelectedProduct(1, 0, true);
        m_server.setJson("/member/invoice/newconfirm", json("{'price':'9.90','freight':'0','balance':'9.90',"
                                                            "'packageList':[[{'skuid':'C','num':'1','price':'9.90','sku':{}}]]}"));
        cart->footView()->settleButton()->click();
        // The push may happen after the click returns, so the first lookup can be null and the
        // next line polls for it.
        auto *next = qobject_cast<PendingScreen *>(fixture.nav()->topViewController());
        ZOV_TRY_VERIFY((next = qobject_cast<PendingScreen *>(fixture.nav()->topViewController())));
        QCOMPARE(next->screenName(), QStringLiteral("InvoiceViewController"));
        QCOMPARE(next->inputs().value("invoicekey").toString(), QStringLiteral("paid"));
        QCOMPARE(next->inputs().value("skuids").toString(), QStringLiteral("C"));
        // Count and purchase inputs stay empty for a cart settlement.
        QCOMPARE(next->inputs().value("number").toString(), QString());
        QCOMPARE(next->inputs().value("purchase").toString(), QString());
        QCOMPARE(next->inputs().value("popViewController").value<QObject *>(), cart);
    }

    void settleOfTwoGroupsAsksWhichOne()
    {
        TestSupport::ScreenFixture fixture;
        auto *cart = openFilled(fixture);
        // With lines selected in both groups, settling opens the chooser instead of the
        // confirmation screen.
        cart->footView()->settleButton()->click();
        CartSettleView *chooser = cart->cartSettleView();
        QVERIFY(chooser && chooser->isVisible());
        QCOMPARE(chooser->rows().size(), 2);
        // Two rows in the chooser give a height of three row heights.
        QCOMPARE(chooser->superView()->height(), 3 * CartSettleView::rowHeight);
        m_server.setJson("/member/invoice/newconfirm", json("{}"));
        // Tags start at firstRowTag, so + 1 picks the second row, the 'paid' group.
        chooser->goSettle(CartSettleView::firstRowTag + 1);
        QVERIFY(!chooser->isVisible());
        QVERIFY(m_server.waitForAnswer("/member/invoice/newconfirm"));
        QCOMPARE(m_server.lastRequest("/member/invoice/newconfirm").query.value("invoicekey"), QStringLiteral("paid"));

        // Nothing selected: a toast, no request.
        cart->checkAllGoods(false);
        // With nothing selected, settling shows a toast and sends no request.
        cart->settleAccounts();
        QCOMPARE(TestSupport::toastText(cart), QStringLiteral("您未选中任何商品"));
    }

    void deleteAsksThenDeletesTheSelection()
    {
        TestSupport::ScreenFixture fixture;
        auto *cart = openFilled(fixture);
        m_server.setJson("/member/cart/cartdel", QJsonValue("ok"));
        // Everything is selected, so the delete confirmation names all three lines.
        cart->rightItem()->click();
        ZOV_TRY_COMPARE(AlertView::visibleAlerts().size(), 1);
        QCOMPARE(AlertView::visibleAlerts().first()->message(), QStringLiteral("您确定要删除选中的商品吗？"));
        // The cart load after the delete gets an empty cart, so the empty view, a badge of 0 and
        // no delete item follow.
        m_server.setJson("/member/cart/indexnew", QJsonArray());
        AlertView::visibleAlerts().first()->buttonAtIndex(1)->click();
        QVERIFY(m_server.waitForAnswer("/member/cart/cartdel"));
        // The selected line ids are joined with commas, in table order.
        QCOMPARE(m_server.lastRequest("/member/cart/cartdel").query.value("skuidstr"), QStringLiteral("A,B,C"));
        ZOV_TRY_VERIFY(cart->tableFootView() && cart->tableFootView()->isVisible());
        ZOV_TRY_COMPARE(m_recorder.badges.last().toInt(), 0);
        QVERIFY(!cart->rightBarButtonItem());
    }

    // What a row shows of its line: an amount or a count that cannot be read shows as such, and
    // such a line cannot be selected. A long price shrinks rather than being cut off.
    void rowShowsWhatItCanRead_data()
    {
        QTest::addColumn<QString>("price"); // JSON
        QTest::addColumn<QString>("num");   // JSON
        QTest::addColumn<QString>("priceText");
        QTest::addColumn<QString>("countText");
        // Rows: the price always shows two decimals here ("9.9" becomes "9.90"), up to
        // 999999999999.99 with a count of 9999. A currency suffix, an exponent or a null price
        // gives "￥--". A count of letters, zero or 99999999999 gives "--".
        QTest::newRow("plain") << "'9.9'" << "'3'" << "￥9.90" << "3";
        QTest::newRow("long price") << "'1234567.8'" << "'1'" << "￥1234567.80" << "1";
        QTest::newRow("largest price") << "'999999999999.99'" << "'9999'" << "￥999999999999.99" << "9999";
        QTest::newRow("thousands separator") << "'1,299.00'" << "'1'" << "￥1299.00" << "1";
        QTest::newRow("currency text") << QStringLiteral("'59.9元'") << "'1'" << "￥--" << "1";
        QTest::newRow("exponent") << "'1e308'" << "'1'" << "￥--" << "1";
        QTest::newRow("no price") << "null" << "'1'" << "￥--" << "1";
        QTest::newRow("letters count") << "'9.9'" << "'abc'" << "￥9.90" << "--";
        QTest::newRow("count too large") << "'9.9'" << "'99999999999'" << "￥9.90" << "--";
        QTest::newRow("count zero") << "'9.9'" << "'0'" << "￥9.90" << "--";
    }
    void rowShowsWhatItCanRead()
    {
        QFETCH(QString, price);
        QFETCH(QString, num);
        QFETCH(QString, priceText);
        QFETCH(QString, countText);
        CartTableViewCell row;
        row.setModel(lineOf(price, num));
        QCOMPARE(row.moneyLabel()->text(), priceText);
        QVERIFY(wholeOnOneLine(row.moneyLabel()));
        QCOMPARE(row.countLabel()->text(), countText);
        // A line is selectable only when both its price and its count could be read. The expected
        // value is derived from the expected texts.
        const bool readable = priceText != QStringLiteral("￥--") && countText != QStringLiteral("--");
        QCOMPARE(row.selectBoxBtn()->isEnabled(), readable);
        // The spent minus stands for a count that cannot go lower.
        QCOMPARE(row.minusButton()->isChecked(), countText == QStringLiteral("--"));
    }

    // On the narrow screen the price ends before the stepper and stays whole, in both layouts.
    void thePriceFitsBesideTheStepperAt320_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::newRow("short name") << "奶粉" << "'9.9'";
        QTest::newRow("short name, long price") << "奶粉" << "'1234567.8'";
        QTest::newRow("long name, long price") << QStringLiteral("澳大利亚进口婴幼儿配方奶粉三段九百克装两罐") << "'99999.99'";
    }
    void thePriceFitsBesideTheStepperAt320()
    {
        QFETCH(QString, name);
        QFETCH(QString, price);
        // The screen size is saved, set to 320 × 480, and restored by a scope guard, so a failing
        // check, which returns early, still restores it.
        const QSize was = Screen::mainBounds().size();
        Screen::setMainSize(QSize(320, 480));
        const auto restore = qScopeGuard([was] { Screen::setMainSize(was); });
        CartTableViewCell row;
        // The row is sized before setModel, so the layout done on the model change uses the narrow
        // width.
        row.resize(320, CartTableViewCell::rowHeight);
        row.setModel(CartListModel::fromJson(
            json(QStringLiteral("{'id':'X','price':%1,'num':'1','productInfo':{'name':'%2'}}").arg(price, name)).toObject()));
        QLabel *money = row.moneyLabel();
        // Both rectangles are mapped to the row's coordinates so that the price's right edge can
        // be compared with the minus button's left edge.
        const QRect shown(money->mapTo(&row, QPoint(0, 0)), money->size());
        const QRect minus(row.minusButton()->mapTo(&row, QPoint(0, 0)), row.minusButton()->size());
        QVERIFY2(shown.right() < minus.left(), qPrintable(QStringLiteral("price ends at %1, the stepper starts at %2")
                                                              .arg(shown.right()).arg(minus.left())));
        // textCut gives the part of the label's text that does not show; empty means the whole
        // price is visible.
        QCOMPARE(TestSupport::textCut(money), QString());
    }

    // "+" asks for one more, past the wheel's 50 too, up to the largest count the cart reads back;
    // neither button steps a count that cannot be read.
    void rowSteps_data()
    {
        QTest::addColumn<QString>("num");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<QString>("asked"); // empty: nothing asked
        // Rows: "+" asks for num + 1 past the wheel's 50, up to 9999; at 9999 it is disabled and
        // asks for nothing. "-" asks for num - 1 (120 to 119, 3 to 2). Neither button asks
        // anything for an unreadable count.
        QTest::newRow("+ below the wheel's end") << "49" << true << "50";
        QTest::newRow("+ at the wheel's end") << "50" << true << "51";
        QTest::newRow("+ past the wheel's end") << "120" << true << "121";
        QTest::newRow("+ below the largest count read") << "9998" << true << "9999";
        QTest::newRow("+ at the largest count read") << "9999" << true << "";
        QTest::newRow("- past the wheel's end") << "120" << false << "119";
        QTest::newRow("- from 3") << "3" << false << "2";
        QTest::newRow("+ on letters") << "abc" << true << "";
        QTest::newRow("- on letters") << "abc" << false << "";
        QTest::newRow("+ on too large") << "99999999999" << true << "";
        QTest::newRow("- on too large") << "99999999999" << false << "";
    }
    void rowSteps()
    {
        QFETCH(QString, num);
        QFETCH(bool, plus);
        QFETCH(QString, asked);
        CountRecorder screen;
        CartTableViewCell row;
        row.setDelegate(&screen);
        // The count is wrapped in single quotes so it reaches the JSON as a string.
        row.setModel(lineOf("'1.00'", "'" + num + "'"));
        if (plus)
            QCOMPARE(row.addButton()->isEnabled(), !asked.isEmpty());
        (plus ? row.addButton() : row.minusButton())->click();
        QCOMPARE(screen.asked, asked.isEmpty() ? QStringList() : QStringList{asked});
        // None of these steps starts from 1, so no confirmation alert is expected.
        QVERIFY(AlertView::visibleAlerts().isEmpty());
    }

    // "+" on a line of 50 (the wheel's last row) asks the shop for 51, the row shows 51 while
    // it is on its way, and the cart shows what the shop then holds.
    void plusGoesPastTheWheel()
    {
        // A single line, C, at 50, the last value the wheel offers.
        m_server.setJson("/member/cart/indexnew",
                         json("[{'key':'paid','name':'完税','list':[{'id':'C','price':'9.9','num':'50'}]}]"));
        TestSupport::ScreenFixture fixture;
        auto *cart = openFilled(fixture);
        QCOMPARE(rowAt(cart, {0, 0})->countLabel()->text(), QStringLiteral("50"));
        // The update's reply is held until release(0), so the row can be checked while the change
        // is still on its way.
        HeldReplies held(m_server, "/member/cart/update", {FakeReply::envelope(QStringLiteral("ok"))});
        QTest::mouseClick(rowAt(cart, {0, 0})->addButton(), Qt::LeftButton);
        QCOMPARE(rowAt(cart, {0, 0})->countLabel()->text(), QStringLiteral("51"));
        QVERIFY(m_server.waitForRequest("/member/cart/update"));
        QCOMPARE(m_server.lastRequest("/member/cart/update").query.value("skuid"), QStringLiteral("C"));
        QCOMPARE(m_server.lastRequest("/member/cart/update").query.value("num"), QStringLiteral("51"));

        // The shop holds 51 before the update's reply is released, so the reload that follows it
        // brings 51.
        m_server.setJson("/member/cart/indexnew",
                         json("[{'key':'paid','name':'完税','list':[{'id':'C','price':'9.9','num':'51'}]}]"));
        held.release(0);
        QVERIFY(m_server.waitForAnswer("/member/cart/indexnew", 2));
        ZOV_TRY_VERIFY(!cart->HUD()->isShowing());
        QCOMPARE(rowAt(cart, {0, 0})->model().num(), QStringLiteral("51"));
        QCOMPARE(rowAt(cart, {0, 0})->countLabel()->text(), QStringLiteral("51"));
        // At 51, "+" stays enabled, well below the row's 9999 limit.
        QVERIFY(rowAt(cart, {0, 0})->addButton()->isEnabled());
    }

    void aLongTotalIsNotCutOff()
    {
        CartFootView bar;
        bar.resize(320, CartFootView::barHeight);
        bar.show();
        // The largest qint64 amount must still fit the label's width.
        bar.setPrice(Money::fromUnits(std::numeric_limits<qint64>::max()));
        QVERIFY(bar.priceLabel()->sizeHint().width() <= bar.priceLabel()->width());
        bar.setPrice(*Money::fromString(QStringLiteral("1234567.8")));
        // For this amount the label's text is rich text carrying an 18px font size, and it must
        // still fit.
        QVERIFY(bar.priceLabel()->text().contains(QStringLiteral("font-size:18px")));
        QVERIFY(bar.priceLabel()->sizeHint().width() <= bar.priceLabel()->width());
    }

    void deleteWithNothingSelectedSaysSo()
    {
        TestSupport::ScreenFixture fixture;
        auto *cart = openFilled(fixture);
        // Toggling select-all clears the selection, so the delete item then has nothing to act on.
        cart->footView()->checkallBtn()->click();
        cart->rightItem()->click();
        QCOMPARE(TestSupport::toastText(cart), CartViewController::nothingSelectedText);
        QVERIFY(AlertView::visibleAlerts().isEmpty());
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/cart/cartdel"), 0);
    }

    // "删除" stays within reach while a delete is out: a second "删除 → 确定" sends nothing until
    // the first and the cart's reload are through.
    void oneDeleteAtATime()
    {
        TestSupport::ScreenFixture fixture;
        auto *cart = openFilled(fixture);
        // The delete's reply is held, so the second attempts below happen while the first delete
        // is still out.
        HeldReplies held(m_server, "/member/cart/cartdel", {FakeReply::envelope(QStringLiteral("ok"))});
        cart->rightItem()->click();
        ZOV_TRY_COMPARE(AlertView::visibleAlerts().size(), 1);
        AlertView::visibleAlerts().first()->buttonAtIndex(1)->click();
        QVERIFY(m_server.waitForRequest("/member/cart/cartdel"));

        // Again, by the item and by an alert answered late.
        cart->rightItem()->click();
        QVERIFY(AlertView::visibleAlerts().isEmpty());
        // Built by hand and tagged with deleteAlertTag, so the controller treats it as its own
        // delete alert answered late.
        AlertView late(QString(), QStringLiteral("您确定要删除选中的商品吗？"), nullptr, QStringLiteral("取消"),
                       {QStringLiteral("确定")});
        late.setTag(CartViewController::deleteAlertTag);
        cart->alertViewClickedButtonAtIndex(&late, 1);

        // The cart after the delete keeps only C, one section.
        m_server.setJson("/member/cart/indexnew", json("[{'key':'paid','name':'完税','list':[{'id':'C','price':'9.9','num':'1'}]}]"));
        held.release(0);
        QVERIFY(m_server.waitForAnswer("/member/cart/indexnew", 2));
        ZOV_TRY_COMPARE(cart->tableView()->numberOfSections(), 1);
        QVERIFY(TestSupport::roundTrip(m_server));
        // Only the first delete reached the server; both later attempts sent nothing.
        QCOMPARE(m_server.requestCount("/member/cart/cartdel"), 1);
        ZOV_TRY_VERIFY(cart->rightItem() && cart->rightItem()->isEnabled());
        QVERIFY(!cart->HUD()->isShowing());
    }

    // A second "+" while the first change is out counts on from the first, even when the table
    // was drawn again in between, and both reach the server in order.
    void countChangesAreNotLost()
    {
        TestSupport::ScreenFixture fixture;
        auto *cart = openFilled(fixture);
        // B's first update is held, so both clicks happen while it is out.
        HeldReplies held(m_server, "/member/cart/update", {FakeReply::envelope(QStringLiteral("ok"))});
        QTest::mouseClick(rowAt(cart, {0, 1})->addButton(), Qt::LeftButton); // B: 3 -> 4
        QVERIFY(m_server.waitForRequest("/member/cart/update"));
        QCOMPARE(rowAt(cart, {0, 1})->countLabel()->text(), QStringLiteral("4"));
        // Clearing A redraws the table; the re-fetched row must still show the 4 already asked
        // for.
        rowAt(cart, {0, 0})->selectBoxBtn()->click(); // A cleared: the table is drawn again
        QCOMPARE(rowAt(cart, {0, 1})->countLabel()->text(), QStringLiteral("4"));
        QTest::mouseClick(rowAt(cart, {0, 1})->addButton(), Qt::LeftButton); // 4 -> 5
        QCOMPARE(rowAt(cart, {0, 1})->countLabel()->text(), QStringLiteral("5"));
        // The HUD stays up while changes are out.
        QVERIFY(cart->HUD()->isShowing());

        // The shop's cart after both changes: B at 5, so the badge becomes 1 + 5 + 1 = 7.
        m_server.setJson("/member/cart/indexnew",
                         json("[{'key':'bonded','name':'保税仓','list':[{'id':'A','price':'10.00','num':'1'},"
                              "{'id':'B','price':'2.50','num':'5'}]},"
                              "{'key':'paid','name':'完税','list':[{'id':'C','price':'9.9','num':'1'}]}]"));
        held.release(0);
        QVERIFY(m_server.waitForAnswer("/member/cart/indexnew", 2));
        QVERIFY(TestSupport::roundTrip(m_server));
        QStringList asked;
        for (const RecordedRequest &request : m_server.requests("/member/cart/update"))
            asked << request.query.value("skuid") + "=" + request.query.value("num");
        // The server receives 4 and then 5, in click order, followed by a single reload.
        QCOMPARE(asked, (QStringList{"B=4", "B=5"}));
        QCOMPARE(m_server.requestCount("/member/cart/indexnew"), 2); // one reload, after both
        ZOV_TRY_COMPARE(rowAt(cart, {0, 1})->countLabel()->text(), QStringLiteral("5"));
        QCOMPARE(m_recorder.badges.last().toInt(), 7);
        QVERIFY(!cart->HUD()->isShowing());
    }

    // The first of two changes goes through, the second is refused: the member is told, and the
    // cart shows the count the server now holds.
    void aRefusalAfterAnAcceptedChangeShowsTheCart()
    {
        TestSupport::ScreenFixture fixture;
        auto *cart = openFilled(fixture);
        // Two held replies, matched to the two updates in the order they are sent: the first is
        // accepted, the second refused.
        HeldReplies held(m_server, "/member/cart/update",
                         {FakeReply::envelope(QStringLiteral("ok")), FakeReply::envelope(QStringLiteral("库存不足"), "error")});
        rowAt(cart, {0, 1})->addButton()->click(); // B: 3 -> 4
        rowAt(cart, {0, 1})->addButton()->click(); // 4 -> 5
        // The shop now holds B at 4, alone in its group, so B becomes row 0 of section 0 after the
        // reload.
        m_server.setJson("/member/cart/indexnew",
                         json("[{'key':'bonded','name':'保税仓','list':[{'id':'B','price':'2.50','num':'4'}]}]"));
        held.release(0);
        QVERIFY(m_server.waitForAnswer("/member/cart/update", 1));
        held.release(1);
        QVERIFY(m_server.waitForAnswer("/member/cart/indexnew", 2));
        ZOV_TRY_COMPARE(TestSupport::toastText(cart), QStringLiteral("库存不足"));
        // The row shows the shop's 4, not the 5 asked for.
        ZOV_TRY_COMPARE(rowAt(cart, {0, 0})->countLabel()->text(), QStringLiteral("4"));
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/cart/update"), 2);
        QVERIFY(!cart->HUD()->isShowing());
    }

    // The chooser was opened on a cart that has since loaded again: the member settles the group
    // chosen, found by its key, or is told it is gone.
    void settlingAGroupThatMoved_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("invoicekey"); // empty: nothing sent
        // Row 1 was 'paid', which after the reload is the only group and comes first, so it is
        // found by key. Row 0 was 'bonded', which is gone, so nothing is sent.
        QTest::newRow("still there, now first") << 1 << "paid";
        QTest::newRow("gone") << 0 << "";
    }
    void settlingAGroupThatMoved()
    {
        QFETCH(int, row);
        QFETCH(QString, invoicekey);
        TestSupport::ScreenFixture fixture;
        auto *cart = openFilled(fixture);
        cart->footView()->settleButton()->click();
        CartSettleView *chooser = cart->cartSettleView();
        QVERIFY(chooser && chooser->isVisible());

        // The reload happens while the chooser is still open with the old rows.
        m_server.setJson("/member/cart/indexnew", json("[{'key':'paid','name':'完税','list':[{'id':'C','price':'9.9','num':'1'}]}]"));
        cart->pullDown();
        QVERIFY(m_server.waitForAnswer("/member/cart/indexnew", 2));
        ZOV_TRY_COMPARE(cart->tableView()->numberOfSections(), 1);
        m_server.setJson("/member/invoice/newconfirm", json("{}"));
        chooser->goSettle(CartSettleView::firstRowTag + row);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/invoice/newconfirm"), invoicekey.isEmpty() ? 0 : 1);
        if (invoicekey.isEmpty()) {
            QCOMPARE(TestSupport::toastText(cart), CartViewController::groupGoneText);
        } else {
            const RecordedRequest sent = m_server.lastRequest("/member/invoice/newconfirm");
            QCOMPARE(sent.query.value("invoicekey"), invoicekey);
            // The expected mobilecheck value is C, the one line left in 'paid'.
            QCOMPARE(sent.query.value("mobilecheck"), QStringLiteral("C"));
        }
    }

    // Two cart loads overlap: the cart shown is the newer reply's whichever comes last, and the
    // loading cover ends with it.
    void theLastLoadWins_data()
    {
        QTest::addColumn<bool>("olderFirst");
        QTest::newRow("older answered first") << true;
        QTest::newRow("older answered last") << false;
    }
    void theLastLoadWins()
    {
        QFETCH(bool, olderFirst);
        QList<int> groupsWhenCoverEnded;
        // The first cart request gets a one-group cart and the second gets kTwoGroups. Each reply
        // waits for its release call, so the test decides which one arrives first.
        HeldReplies held(m_server, "/member/cart/indexnew",
                         {FakeReply::envelope(json("[{'key':'old','name':'旧','list':[{'id':'O','price':'1','num':'1'}]}]")),
                          FakeReply::envelope(json(kTwoGroups))});
        TestSupport::ScreenFixture fixture;
        auto *cart = new CartViewController;
        fixture.open(cart);
        // The first load is out before pullDown sends the second, so the two loads overlap.
        QVERIFY(m_server.waitForRequest("/member/cart/indexnew"));
        cart->pullDown();
        QVERIFY(m_server.waitForRequest("/member/cart/indexnew", TestSupport::waitMs, 2));
        QVERIFY(cart->HUD() && cart->HUD()->isShowing());
        // Records the number of groups loaded each time the HUD hides. The check below expects one
        // entry, 2: the cover ends only once, on the newer cart.
        connect(cart->HUD(), &ProgressHUD::wasHidden, this, [&groupsWhenCoverEnded, cart] {
            groupsWhenCoverEnded << int(cart->dataController()->shoppingCartList().size());
        });

        held.release(olderFirst ? 0 : 1);
        QVERIFY(m_server.waitForAnswer("/member/cart/indexnew", 1));
        held.release(olderFirst ? 1 : 0);
        QVERIFY(m_server.waitForAnswer("/member/cart/indexnew", 2));
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(groupsWhenCoverEnded, QList<int>{2});
        QCOMPARE(cart->tableView()->numberOfSections(), 2);
        QVERIFY(!cart->HUD()->isShowing());
        // Exactly one badge was set, so the older reply, whenever it arrived, changed nothing.
        QCOMPARE(m_recorder.badges.size(), 1);
    }

    void failedLoadShowsTheRetryPlaceholder()
    {
        // A dropped connection on the first load shows the retry placeholder; the retry then loads
        // kTwoGroups.
        m_server.setReply("/member/cart/indexnew", FakeReply::dropped());
        TestSupport::ScreenFixture fixture;
        auto *cart = new CartViewController;
        fixture.open(cart);
        ZOV_TRY_VERIFY(TestSupport::shown(cart->requestFailView()));
        m_server.setJson("/member/cart/indexnew", json(kTwoGroups));
        QVERIFY(TestSupport::clickRetry(cart->requestFailView()));
        ZOV_TRY_VERIFY(cart->footView()->isVisible());
    }

    // After a load that failed, in whatever way, the cart that a later load brings shows, by
    // whatever road that load comes: no failure view is left over it.
    void aFailureViewLeavesWhenTheCartComes_data()
    {
        QTest::addColumn<FakeReply>("failure"); // what the first load gets; none: the network is down
        QTest::addColumn<QString>("road");
        // std::nullopt stands for no network; value_or fills the column with a default FakeReply,
        // and the test detects that case from the row's tag instead.
        const QList<std::pair<const char *, std::optional<FakeReply>>> ways = {
            {"refused", FakeReply::envelope(QStringLiteral("请先登录"), "error")},
            {"malformed", FakeReply::envelope(QStringLiteral("购物车"))},
            {"dropped connection", FakeReply::dropped()},
            {"no network", std::nullopt},
        };
        for (const auto &[way, reply] : ways)
            for (const char *road : {"reappear", "pull", "重新加载"}) {
                // A refusal is told in a toast: there is no view to tap.
                if (QByteArray(way) != "refused" || QByteArray(road) != "重新加载")
                    QTest::addRow("%s, then %s", way, road) << reply.value_or(FakeReply()) << QString::fromUtf8(road);
            }
    }
    void aFailureViewLeavesWhenTheCartComes()
    {
        QFETCH(FakeReply, failure);
        QFETCH(QString, road);
        // Row tags begin with the failure name, because of the addRow format above.
        const bool offline = QByteArray(QTest::currentDataTag()).startsWith("no network");
        const bool refused = QByteArray(QTest::currentDataTag()).startsWith("refused");
        if (offline)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        else
            m_server.setReply("/member/cart/indexnew", failure);
        TestSupport::ScreenFixture fixture;
        auto *cart = new CartViewController;
        fixture.open(cart);
        QWidget *view = nullptr;
        if (refused) {
            // The shop's text, and nothing over the cart, which has no lines and so no bars.
            ZOV_TRY_COMPARE(TestSupport::toastText(cart), QStringLiteral("请先登录"));
            ZOV_TRY_VERIFY(!cart->HUD()->isShowing());
            QVERIFY(!TestSupport::shown(cart->requestFailView()));
            QVERIFY(!cart->footView()->isVisible());
            QVERIFY(!cart->rightBarButtonItem());
        } else {
            ZOV_TRY_VERIFY(TestSupport::shown(offline ? cart->noNetworkView() : cart->requestFailView()));
            view = offline ? cart->noNetworkView() : cart->requestFailView();
        }
        // The failed load must be fully over before the network and cart reply are changed.
        QVERIFY(TestSupport::networkQuiet());

        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        m_server.setJson("/member/cart/indexnew", json(kTwoGroups));
        // Three ways to get the good load: hide and show the screen again, pull down, or tap the
        // placeholder's retry.
        if (road == QLatin1String("reappear"))
            fixture.coverAndUncover();
        else if (road == QLatin1String("pull"))
            cart->pullDown();
        else
            QVERIFY(TestSupport::clickRetry(view));
        ZOV_TRY_COMPARE(cart->tableView()->numberOfSections(), 2);
        QVERIFY(cart->footView()->isVisible());
        QVERIFY(cart->rightItem() && cart->rightBarButtonItem() == cart->rightItem());
        QVERIFY(!TestSupport::shown(cart->requestFailView()));
        QVERIFY(!TestSupport::shown(cart->noNetworkView()));
        ZOV_TRY_VERIFY(!cart->HUD()->isShowing());
        // A single badge value, 5: the failed first load never set the badge.
        QCOMPARE(m_recorder.badges.size(), 1);
        QCOMPARE(m_recorder.badges.last().toInt(), 5);
    }

    // A load that fails leaves the badge and the stored count as the last good load set them.
    void aFailedLoadKeepsTheBadge_data()
    {
        QTest::addColumn<FakeReply>("failure"); // none: the network is down
        QTest::addColumn<bool>("offline");
        // Failures: a refusal with and without text, a non-object payload, a numeric status, a
        // dropped connection, and no network.
        QTest::newRow("refused") << FakeReply::envelope(QStringLiteral("请先登录"), "error") << false;
        QTest::newRow("refused without text") << FakeReply::envelope(QJsonValue(), "error") << false;
        QTest::newRow("malformed") << FakeReply::envelope(QJsonValue(0)) << false;
        QTest::newRow("status a number") << FakeReply::json(json("{'status':1,'msg':[]}")) << false;
        QTest::newRow("dropped connection") << FakeReply::dropped() << false;
        QTest::newRow("no network") << FakeReply() << true;
    }
    void aFailedLoadKeepsTheBadge()
    {
        QFETCH(FakeReply, failure);
        QFETCH(bool, offline);
        TestSupport::ScreenFixture fixture;
        CartViewController *cart = openFilled(fixture);
        // The first good load set the badge once, to 5, and stored 5 as the cart count.
        QCOMPARE(m_recorder.badges, QList<QVariant>{5});
        QCOMPARE(Config::currentConfig().cartGoodsCount().toInt(), 5);
        const int loads = m_server.requestCount("/member/cart/indexnew");
        if (offline) {
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
            // Offline, the cart is asked to retry directly, and the no-network view must show.
            cart->failRequestAgain();
            ZOV_TRY_VERIFY(TestSupport::shown(cart->noNetworkView()));
        } else {
            m_server.setReply("/member/cart/indexnew", failure);
            cart->pullDown();
            QVERIFY(m_server.waitForAnswer("/member/cart/indexnew", loads + 1));
        }
        ZOV_TRY_VERIFY(!cart->HUD()->isShowing());
        QCOMPARE(m_recorder.badges, QList<QVariant>{5});
        QCOMPARE(Config::currentConfig().cartGoodsCount().toInt(), 5);
        // The groups of the last good load stay in the table.
        QCOMPARE(cart->tableView()->numberOfSections(), 2);
    }

    // While a failure, no-network or empty view takes the cart's place, nothing in its bars acts
    // on the lines of the last load: "删除" and the bottom bar are gone, and the delete alert, the
    // group chooser or a call that was already on its way sends nothing. The bars come back with
    // the cart.
    void nothingActsOnACartOutOfSight_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("action");
        // Five roads by four actions gives 20 rows.
        for (const char *road : {"http 500", "malformed", "offline", "empty cart", "signed out"})
            for (const char *action : {"删除 → 确定", "结算", "select-all", "group chooser"})
                QTest::addRow("%s: %s", road, action) << QString::fromUtf8(road) << QString::fromUtf8(action);
    }
    void nothingActsOnACartOutOfSight()
    {
        QFETCH(QString, road);
        QFETCH(QString, action);
        TestSupport::ScreenFixture fixture;
        // With what was opened over the cart before it went out of sight.
        CartViewController *cart = openFilledUnder(fixture, action);
        QVERIFY(cart);

        const int loads = m_server.requestCount("/member/cart/indexnew");
        QWidget *placeholder = nullptr;
        // Signed out, hiding and showing the screen again sends no cart request and shows the
        // empty view.
        if (road == QLatin1String("signed out")) {
            Config::currentConfig().setToken(QString());
            fixture.coverAndUncover();
            ZOV_TRY_VERIFY(cart->tableFootView() && cart->tableFootView()->isVisible());
        } else {
            if (road == QLatin1String("http 500"))
                m_server.setReply("/member/cart/indexnew", FakeReply::text("<html>500</html>", "text/html", 500));
            else if (road == QLatin1String("malformed"))
                m_server.setReply("/member/cart/indexnew", FakeReply::envelope(QStringLiteral("购物车")));
            else if (road == QLatin1String("offline"))
                m_server.setReply("/member/cart/indexnew", FakeReply::dropped());
            else
                m_server.setJson("/member/cart/indexnew", QJsonArray());
            cart->pullDown();
            // The connection goes while the load is on its way.
            if (road == QLatin1String("offline"))
                Reachability::shared().setStatusForTesting(Reachability::NotReachable);
            QVERIFY(m_server.waitForAnswer("/member/cart/indexnew", loads + 1));
            if (road == QLatin1String("empty cart")) {
                ZOV_TRY_VERIFY(cart->tableFootView() && cart->tableFootView()->isVisible());
            } else {
                const bool offline = road == QLatin1String("offline");
                ZOV_TRY_VERIFY(TestSupport::shown(offline ? cart->noNetworkView() : cart->requestFailView()));
                placeholder = offline ? cart->noNetworkView() : cart->requestFailView();
            }
        }
        ZOV_TRY_VERIFY(!cart->HUD()->isShowing());
        QVERIFY(!cart->rightBarButtonItem());
        QVERIFY(!cart->footView()->isVisible());
        QVERIFY(!cart->cartSettleView() || !cart->cartSettleView()->isVisible());
        QVERIFY(AlertView::visibleAlerts().isEmpty());

        // The action, tried every way that is left.
        const bool wasSelected = cart->dataController()->hasSelection();
        if (action == QStringLiteral("删除 → 确定")) {
            AlertView answered(QString(), QString(), nullptr, QStringLiteral("取消"), {QStringLiteral("确定")});
            answered.setTag(CartViewController::deleteAlertTag);
            // The delete alert that was open was dismissed when the cart left sight, so its answer
            // is replayed on a hand-built alert with the same tag.
            cart->alertViewClickedButtonAtIndex(&answered, 1);
            cart->rigthButton();
            QVERIFY(AlertView::visibleAlerts().isEmpty());
        } else if (action == QStringLiteral("结算")) {
            cart->footView()->settleButton()->click();
            // Settling is tried both through the button and by calling goSettleAccounts(0)
            // directly.
            cart->goSettleAccounts(0);
            QVERIFY(!cart->cartSettleView() || !cart->cartSettleView()->isVisible());
        } else if (action == QLatin1String("select-all")) {
            cart->footView()->checkallBtn()->click();
            cart->checkAllGoods(false);
            if (cart->tableView()->numberOfSections() > 0) {
                std::unique_ptr<QWidget> header(cart->viewForHeaderInSection(cart->tableView(), 0));
                qobject_cast<CartTableHeadView *>(header.get())->selectBoxBtn()->click();
            }
            QCOMPARE(cart->dataController()->hasSelection(), wasSelected);
        } else {
            // openFilledUnder opened the chooser for this action, so cartSettleView is not null
            // here.
            cart->cartSettleView()->goSettle(CartSettleView::firstRowTag + 1);
        }
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/cart/cartdel"), 0);
        QCOMPARE(m_server.requestCount("/member/invoice/newconfirm"), 0);
        // The cart endpoint saw one more request, the failing or empty load itself, except when
        // signed out, where nothing was asked.
        QCOMPARE(m_server.requestCount("/member/cart/indexnew"), loads + (road == QLatin1String("signed out") ? 0 : 1));

        // The cart comes back, and its bars with it.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        Config::currentConfig().setToken(QStringLiteral("T"));
        m_server.setJson("/member/cart/indexnew", json(kTwoGroups));
        // Failure roads leave a placeholder to retry; the empty and signed-out roads come back by
        // hiding and showing the screen again.
        if (placeholder)
            QVERIFY(TestSupport::clickRetry(placeholder));
        else
            fixture.coverAndUncover();
        ZOV_TRY_VERIFY(cart->footView()->isVisible());
        QVERIFY(cart->rightItem() && cart->rightItem()->isEnabled());
        QVERIFY(!TestSupport::shown(cart->requestFailView()));
        QVERIFY(!TestSupport::shown(cart->noNetworkView()));
    }

    // A refused load over a loaded cart tells why and takes "删除" away, and nothing else: no view
    // covers the lines of the last load, their bottom bar stays and acts, and so does a delete
    // alert or group chooser already open over them. "删除" waits for a load that succeeds.
    void aRefusedLoadTakesOnlyTheDeleteItemAway_data()
    {
        // Two refusals, each crossed with four actions, giving 8 rows; without text the toast
        // falls back to ScreenLoad's fallback text.
        QTest::addColumn<FakeReply>("refusal");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("action");
        const QList<std::tuple<const char *, FakeReply, QString>> refusals = {
            {"the shop's text", FakeReply::envelope(QStringLiteral("请先登录"), "error"), QStringLiteral("请先登录")},
            {"no text", FakeReply::envelope(QJsonValue(), "error"), ScreenLoad::refusalFallbackText()},
        };
        for (const auto &[name, reply, told] : refusals)
            for (const char *action : {"nothing open", "删除 → 确定", "select-all", "group chooser"})
                QTest::addRow("%s: %s", name, action) << reply << told << QString::fromUtf8(action);
    }
    void aRefusedLoadTakesOnlyTheDeleteItemAway()
    {
        QFETCH(FakeReply, refusal);
        QFETCH(QString, told);
        QFETCH(QString, action);
        TestSupport::ScreenFixture fixture;
        CartViewController *cart = openFilledUnder(fixture, action);
        QVERIFY(cart);

        // Not const: the delete path adds one more cart load to the count.
        int loads = m_server.requestCount("/member/cart/indexnew");
        m_server.setReply("/member/cart/indexnew", refusal);
        cart->pullDown();
        QVERIFY(m_server.waitForAnswer("/member/cart/indexnew", loads + 1));
        ZOV_TRY_COMPARE(TestSupport::toastText(cart), told);
        // The load has ended, and "删除" is still gone.
        ZOV_TRY_VERIFY(!cart->HUD()->isShowing());
        QVERIFY(!cart->rightBarButtonItem());
        QVERIFY(!TestSupport::shown(cart->requestFailView()));
        QVERIFY(!TestSupport::shown(cart->noNetworkView()));
        QCOMPARE(cart->tableView()->numberOfSections(), 2);
        QVERIFY(cart->footView()->isVisible());
        QVERIFY(!cart->tableFootView() || !cart->tableFootView()->isVisible());

        // What was open over the lines still acts on them.
        if (action == QStringLiteral("删除 → 确定")) {
            QCOMPARE(AlertView::visibleAlerts().size(), 1);
            // The cart endpoint still refuses, so the reload after this delete is refused as well.
            m_server.setJson("/member/cart/cartdel", QStringLiteral("删除成功"));
            AlertView::visibleAlerts().first()->buttonAtIndex(1)->click();
            QVERIFY(m_server.waitForAnswer("/member/cart/cartdel"));
            // Its reload is refused too: "删除" stays out.
            QVERIFY(m_server.waitForAnswer("/member/cart/indexnew", loads + 2));
            ZOV_TRY_VERIFY(!cart->HUD()->isShowing());
            QVERIFY(!cart->rightBarButtonItem());
            // Counts that extra reload, so the final wait expects the right number of cart
            // requests.
            ++loads;
        } else if (action == QLatin1String("select-all")) {
            // Every line was selected, so toggling select-all clears them all.
            cart->footView()->checkallBtn()->click();
            QVERIFY(!cart->dataController()->hasSelection());
            QVERIFY(!cart->footView()->checkallBtn()->isChecked());
        } else if (action == QLatin1String("group chooser")) {
            QVERIFY(cart->cartSettleView()->isVisible());
            m_server.setJson("/member/invoice/newconfirm", json("{}"));
            cart->cartSettleView()->goSettle(CartSettleView::firstRowTag + 1);
            QVERIFY(m_server.waitForAnswer("/member/invoice/newconfirm"));
            ZOV_TRY_VERIFY(!cart->HUD()->isShowing());
        }

        // The next good load brings "删除" back.
        m_server.setJson("/member/cart/indexnew", json(kTwoGroups));
        cart->pullDown();
        QVERIFY(m_server.waitForAnswer("/member/cart/indexnew", loads + 2));
        ZOV_TRY_VERIFY(cart->rightBarButtonItem());
        QVERIFY(cart->rightItem() && cart->rightBarButtonItem() == cart->rightItem());
        QVERIFY(cart->rightItem()->isEnabled());
        QVERIFY(cart->footView()->isVisible());
    }

    // Without network, a cart with groups stays and says so once; an empty one gives its place to
    // the no-network view, which says it alone.
    void offlineTellsOnce_data()
    {
        QTest::addColumn<bool>("filled");
        QTest::newRow("empty cart: the view, no toast") << false;
        QTest::newRow("cart with groups: the toast") << true;
    }
    void offlineTellsOnce()
    {
        QFETCH(bool, filled);
        TestSupport::ScreenFixture fixture;
        CartViewController *cart = nullptr;
        if (filled) {
            cart = openFilled(fixture);
            QVERIFY(cart);
            ZOV_TRY_VERIFY(!cart->HUD()->isShowing());
        } else {
            m_server.setJson("/member/cart/indexnew", QJsonArray());
            cart = new CartViewController;
            fixture.open(cart);
            ZOV_TRY_VERIFY(cart->tableFootView() && cart->tableFootView()->isVisible());
        }
        QVERIFY(TestSupport::networkQuiet());
        // Waits for any earlier toast to clear, so the check below sees only what going offline
        // shows.
        ZOV_TRY_VERIFY_WITH_LIMIT(TestSupport::toastText(cart).isEmpty(), TestSupport::waitMs);
        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        // The screen's reappearance starts a load while offline.
        fixture.coverAndUncover();
        QCOMPARE(TestSupport::shown(cart->noNetworkView()), !filled);
        // Filled, the cart keeps its lines and bottom bar and shows the toast once. Empty, the
        // view takes its place and no toast is shown.
        QCOMPARE(TestSupport::toastText(cart), filled ? QStringLiteral("当前网络不可用，请检测网络设置") : QString());
        QCOMPARE(cart->footView()->isVisible(), filled);
    }

private:
    // The cart opened on the fake shop's cart, its first load shown.
    static CartViewController *openFilled(TestSupport::ScreenFixture &fixture)
    {
        auto *cart = new CartViewController;
        fixture.open(cart);
        // Polls until the bottom bar shows and the delete item exists. On timeout it only warns
        // and still returns the cart, so the caller's own checks fail.
        if (!QTest::qWaitFor([cart] { return cart->footView()->isVisible() && cart->rightItem(); }, TestSupport::waitMs))
            qWarning("the cart was not shown filled");
        return cart;
    }

    // The cart opened filled, every line selected and the network quiet, under what `action` acts
    // through: the delete alert or the group chooser (nothing for the others). Null when any of it
    // did not come.
    static CartViewController *openFilledUnder(TestSupport::ScreenFixture &fixture, const QString &action)
    {
        CartViewController *cart = openFilled(fixture);
        // Returns null unless the cart filled, every line is selected and no request is still out.
        if (!cart->rightItem() || !cart->dataController()->allSelected() || !TestSupport::networkQuiet())
            return nullptr;
        if (action == QStringLiteral("删除 → 确定")) {
            cart->rightItem()->click();
            // The delete alert opens after the click returns, so the helper waits for it.
            if (!QTest::qWaitFor([] { return AlertView::visibleAlerts().size() == 1; }, TestSupport::waitMs))
                return nullptr;
        } else if (action == QLatin1String("group chooser")) {
            cart->footView()->settleButton()->click();
            if (!cart->cartSettleView() || !cart->cartSettleView()->isVisible())
                return nullptr;
        }
        return cart;
    }

    // One fake shop serves every test; init resets its replies and its record.
    FakeShopServer m_server;
    TabBarController *m_tabs = nullptr;
    TabsRecorder m_recorder;
};

ZOV_TEST_MAIN(TestCartViewController)
#include "tst_CartViewController.moc"
