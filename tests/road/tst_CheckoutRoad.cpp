#include "road/RoadApp.h"
#include "support/HandMouse.h"
#include "support/JsonFixture.h"
#include "support/TestMain.h"

#include "cart/CartTableHeadView.h"
#include "cart/CartViewController.h"
#include "cart/CashierViewController.h"
#include "cart/InvoiceRedPacketView.h"
#include "cart/InvoiceViewController.h"
#include "account/FirstComeAPPViewController.h"
#include "account/LoginViewController.h"
#include "core/AppConfig.h"
#include "core/InvoiceConfirmation.h"
#include "core/ScreenRoutes.h"
#include "goods/DetailAttrbuteCell.h"
#include "goods/DetailModelView.h"
#include "goods/DetailNumCell.h"
#include "goods/ImageButton.h"
#include "goods/NewGoodsDetailViewController.h"
#include "platform/foundation/InMemoryKeychain.h"
#include "platform/foundation/Keychain.h"
#include "platform/services/FakeAlipayClient.h"
#include "platform/services/FakeServices.h"
#include "platform/services/Services.h"
#include "platform/services/SimulatedPayment.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QStyleHints>
#include <QTextDocument>

#include <memory>

namespace {
using TestSupport::json;

const QString kCart = QStringLiteral("/member/cart/indexnew");
const QString kUpdate = QStringLiteral("/member/cart/update");

// The member's cart as the server keeps it: a bonded group (milk 10.00 x1, biscuits 2.50 x3) and
// a duty-paid group (tea 9.9 x1). "/member/cart/update" sets a line's count; a SKU not in the cart
// yet (the vacuum flask of the goods page) joins the duty-paid group with the count sent. Its
// reply counts the pieces of each group, as the goods page sums them for its badge.
class ServerCart
{
public:
    QJsonValue groups() const
    {
        QMutexLocker lock(&m_mutex);
        auto lines = [this](const QString &group) {
            QJsonArray list;
            for (const Line &line : m_lines)
                if (line.group == group)
                    list.append(QJsonObject{{"id", line.id}, {"price", line.price}, {"num", QString::number(line.count)},
                                            {"productInfo", QJsonObject{{"id", "p" + line.id}, {"name", line.name}}}});
            return list;
        };
        return QJsonArray{QJsonObject{{"key", "bonded"}, {"name", "保税仓"}, {"list", lines("bonded")}},
                          QJsonObject{{"key", "paid"}, {"name", "完税"}, {"list", lines("paid")}}};
    }
    QJsonObject setCount(const QString &id, int count)
    {
        QMutexLocker lock(&m_mutex);
        auto line = std::find_if(m_lines.begin(), m_lines.end(), [&id](const Line &l) { return l.id == id; });
        if (line == m_lines.end())
            m_lines.append({id, "paid", "12.00", "保温杯", count});
        else
            line->count = count;
        QJsonObject counts;
        for (const Line &l : m_lines)
            counts.insert(l.group, counts.value(l.group).toInt() + l.count);
        return counts;
    }

private:
    struct Line
    {
        QString id, group, price, name;
        int count;
    };
    mutable QMutex m_mutex;
    QList<Line> m_lines{{"A", "bonded", "10.00", "奶粉", 1}, {"B", "bonded", "2.50", "饼干", 3}, {"C", "paid", "9.9", "茶叶", 1}};
};

// The goods page's vacuum flask: red (SKU D-red) or blue (SKU D), both 12.00; red is the default.
QJsonObject flask()
{
    return json("{'id':'g9','name':'保温杯','des':{'des':'一杯到底'},'isonsale':'1','isalone':'0','invoicekey':'paid',"
                "'attrlist':["
                "{'id':'a1','attr_id':'c','attr_name':'颜色','attr_val_id':'v1','attr_val_name':'红色','is_mul_sel':'1'},"
                "{'id':'a2','attr_id':'c','attr_name':'颜色','attr_val_id':'v2','attr_val_name':'蓝色','is_mul_sel':'1'}],"
                "'skulist':["
                "{'id':'D-red','attr_id1':'v1','stocknum':5,'price':'12.00'},"
                "{'id':'D','attr_id1':'v2','stocknum':9,'price':'12.00'}],"
                "'defaultsku':{'id':'D-red','attr_id1':'v1','stocknum':5,'price':'12.00'},"
                "'piclist':[]}")
        .toObject();
}

// The confirmation of the bonded group: goods 22.50, freight 10, balance 32.50; two usable red
// packets (5 without a minimum, 10 from 20) and one used up; the default address.
QJsonObject bondedConfirmation()
{
    auto goodsLine = [](const QString &skuid, const QString &num, const QString &price) {
        return QJsonObject{{"skuid", skuid}, {"num", num}, {"price", price}, {"tax", "0"},
                           {"sku", QJsonObject{{"id", skuid}, {"isdiscount", "0"},
                                               {"productInfo", QJsonObject{{"name", "商品" + skuid}}}}}};
    };
    QJsonArray parcels;
    parcels.append(QJsonArray{goodsLine("A", "1", "10.00"), goodsLine("B", "5", "2.50")});
    return QJsonObject{
        {"packageList", parcels},
        {"price", "22.50"},
        {"freight", "10"},
        {"tax", "0"},
        {"balance", "32.50"},
        {"userinfocheckswitch", "1"},
        {"redpacket", json("[{'id':'r5','status':1,'amount':'5','minamount':'0'},"
                           "{'id':'r10','status':1,'amount':'10','minamount':'20'},"
                           "{'id':'r50','status':0,'amount':'50','minamount':'0'}]")},
        {"addressinfo", json("{'id':'a1','name':'李四','tel':'13800138000','idcard':'110101199001011234',"
                             "'fullname':'北京市东城区','detail':'长安街1号'}")},
    };
}

QString plain(const QLabel *label)
{
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// The row of `table` under a widget of the window, or -1.
int rowUnder(QWidget *widget, TableView *table)
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *cell = qobject_cast<TableViewCell *>(w))
            for (int row = 0; row < table->numberOfRowsInSection(0); ++row)
                if (table->cellForRowAtIndexPath({0, row}) == cell)
                    return row;
    return -1;
}

int doubleClickInterval()
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

// The header of a group as the table shows it.
CartTableHeadView *groupHeader(CartViewController *cart, int section)
{
    return qobject_cast<CartTableHeadView *>(cart->tableView()->headerViewForSection(section));
}
} // namespace

// From a goods page to a placed order, as a member takes it, against the fake shop: signed out,
// the flask chosen in the variant sheet, the sign-in screen on the way and back to the page, the
// flask added, the badge, the cart tab with "+" tapped twice, one group chosen, settle, the
// confirmation with a red packet chosen, and the order placed once for a double tap, which opens
// the cashier.
class TestCheckoutRoad : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;
    std::shared_ptr<ServerCart> m_cart;

    // The open variant sheet's cells of a type, in row order.
    template <typename Cell>
    static QList<Cell *> sheetCells(NewGoodsDetailViewController *page)
    {
        QList<Cell *> cells;
        DetailModelView *sheet = page->detailModelView();
        for (int i = 0; sheet && i < sheet->dataSource().size(); ++i)
            if (auto *cell = Road::rowCellAs<Cell>(sheet->tableView(), {0, i}))
                cells << cell;
        return cells;
    }
    static bool sheetShowing(NewGoodsDetailViewController *page)
    {
        return page->detailModelView() && page->detailModelView()->isShowing();
    }

private slots:
    void initTestCase() { QVERIFY(TestSupport::serveShop(m_server)); }
    void init()
    {
        QVERIFY(Road::begin(m_server, false));
        Keychain::setShared(std::make_unique<InMemoryKeychain>());
        Config::currentConfig().setCartGoodsCount(0);
        m_cart = std::make_shared<ServerCart>();
        std::shared_ptr<ServerCart> cart = m_cart;
        m_server.setHandler(kCart, [cart](const RecordedRequest &) { return FakeReply::envelope(cart->groups()); });
        m_server.setHandler(kUpdate, [cart](const RecordedRequest &request) {
            const QJsonObject counts =
                cart->setCount(request.query.value("skuid"), request.query.value("num").toInt());
            // Slow enough that a second tap comes while the first is out.
            return FakeReply::envelope(counts).withDelay(100);
        });
        m_server.setJson("/goods/detail", flask());
        m_server.setJson("/user/login", json("{'token':'tok-1','nickname':'小明','expire':86400}"));
        m_server.setJson("/member/user", json("{'id':'20091','userprofile':{'nickname':'小明'}}"));
        m_server.setJson("/activity/cartmsg", json("{'name':'满99包邮','activity_url':'/act/9'}"));
        m_server.setJson(Road::confirmPath, bondedConfirmation());
        m_server.setReply(Road::placeOrderPath, FakeReply::envelope(json("{'balance':'22.50','gettime':1800,'invoiceid':'INV-7'}"))
                                       .withDelay(200));
    }
    void cleanup()
    {
        Road::end();
        Keychain::setShared(nullptr);
        qunsetenv(SimulatedPayment::settingName);
        for (SimulatedPayment *sheet : SimulatedPayment::openSheets())
            sheet->choose(SimulatedPayment::Outcome::Cancelled);
        Animations::setEnabled(false);
    }

    // A signed-in member's cart tab with the bonded group's confirmation pushed on it.
    InvoiceViewController *openConfirmation(Road::App &app)
    {
        app.tapTab(Road::CartTab);
        auto *cart = app.waitFor<CartViewController>();
        if (!cart)
            return nullptr;
        ViewController *screen = InvoiceConfirmation::confirmationScreen(bondedConfirmation(), {"bonded", "A,B", "", ""}, cart);
        if (!screen)
            return nullptr;
        app.nav(2)->pushViewController(screen, false);
        return app.waitFor<InvoiceViewController>();
    }

    // The order exists once the shop answers "ok" with its id: a time to pay that cannot be read
    // is not a time run out, so the cashier opens, asks the member to pay soon and takes payment.
    void aPlacedOrderWithoutATimeOpensThePayableCashier_data()
    {
        QTest::addColumn<QString>("placed");
        QTest::newRow("no time") << "{'balance':'22.50','invoiceid':'INV-7'}";
        QTest::newRow("time null") << "{'balance':'22.50','gettime':null,'invoiceid':'INV-7'}";
        QTest::newRow("time unreadable") << "{'balance':'22.50','gettime':'soon','invoiceid':'INV-7'}";
        QTest::newRow("time a list") << "{'balance':'22.50','gettime':[1800],'invoiceid':'INV-7'}";
    }
    void aPlacedOrderWithoutATimeOpensThePayableCashier()
    {
        QFETCH(QString, placed);
        FakeServices services;
        Road::signIn(true);
        m_server.setJson(Road::placeOrderPath, json(placed));
        m_server.setJson("/pay", QStringLiteral("app_id=1&biz_content=x&sign=y"));
        Road::App app;
        InvoiceViewController *invoice = openConfirmation(app);
        QVERIFY(invoice);
        QTest::mouseClick(invoice->payButton(), Qt::LeftButton);
        auto *cashier = app.waitFor<CashierViewController>();
        QVERIFY(cashier);
        QVERIFY(Road::lastAlert() == nullptr);
        QCOMPARE(cashier->orderId(), QStringLiteral("INV-7"));
        QCOMPARE(cashier->orderPrice().format(2), QStringLiteral("22.50"));
        QVERIFY(!cashier->isTimeKnown());
        QVERIFY(!cashier->isExpired());
        QCOMPARE(cashier->countDownLabel()->text(), QStringLiteral("请尽快付款，超时未付款订单将被取消"));
        QVERIFY(Road::tapRow(cashier->tableView(), {0, CashierViewController::AlipayRow}));
        QVERIFY(m_server.waitForAnswer("/pay"));
        QCOMPARE(m_server.lastRequest("/pay").query.value("invoiceid"), QStringLiteral("INV-7"));
        ZOV_TRY_COMPARE(services.alipay().callCount("payOrder"), 1);
    }

    // A double click on a payment row: its first click opens the payment service's sheet, and
    // its second, landing where the sheet's "模拟支付成功" now lies, pays nothing. The member's
    // own tap after the double-click interval pays.
    void aDoubleClickOnAPaymentRowPaysNothingOnTheSheet()
    {
        Services::installDesktop();
        qputenv(SimulatedPayment::settingName, "1");
        Road::signIn(true);
        m_server.setHandler("/pay", [](const RecordedRequest &request) {
            if (request.query.value("type") == CashierViewController::unionPayType)
                return FakeReply::envelope(json("{'tn':'201701'}"));
            return FakeReply::envelope(QStringLiteral("app_id=1&biz_content=x&sign=y"));
        });
        m_server.setJson("/member/invoice/detail", json("{'id':'INV-7','status':'paid'}"));
        m_server.setJson("/activity/draw", QStringLiteral(""));
        Road::App app;
        app.tapTab(Road::CartTab);
        QVERIFY(app.waitFor<CartViewController>());
        app.nav(2)->pushViewController(ScreenRoutes::make(ScreenRoutes::Cashier, {{"orderID", "INV-7"},
                                                                                   {"orderPrice", "22.50"},
                                                                                   {"remainingTime", 1800}}),
                                       false);
        auto *cashier = app.waitFor<CashierViewController>();
        QVERIFY(cashier);
        QWidget *window = cashier->view()->window();

        // Where the sheet's "模拟支付成功" comes to lie: over a payment row of the cashier.
        SimulatedPayment *probe = SimulatedPayment::ask(QStringLiteral("支付宝"), nullptr, [](SimulatedPayment::Outcome) {});
        QVERIFY(probe && probe->window() == window);
        const QPoint at = TestSupport::HandMouse::centreOf(probe->findChild<QPushButton *>("simulatedPaySuccess"));
        probe->choose(SimulatedPayment::Outcome::Cancelled);
        const int row = rowUnder(window->childAt(at), cashier->tableView());
        QVERIFY2(row >= CashierViewController::WeChatRow, "the sheet's button lies over no payment row");
        if (row == CashierViewController::WeChatRow)
            QSKIP("WeChat cannot pay on the desktop");
        QVERIFY(TestSupport::freshRecord(m_server));

        TestSupport::HandMouse hand;
        hand.click(window, at, 0);
        QVERIFY(m_server.waitForAnswer("/pay"));
        ZOV_TRY_COMPARE(SimulatedPayment::openSheets().size(), 1);
        QCOMPARE(window->childAt(at)->objectName(), QStringLiteral("simulatedPaySuccess"));
        hand.click(window, at, 150);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(SimulatedPayment::openSheets().size(), 1);
        QCOMPARE(cashier->phase(), CashierViewController::Phase::Paying);
        QCOMPARE(m_server.requestCount("/member/invoice/detail"), 0);
        QCOMPARE(m_server.requestCount("/pay"), 1);

        // The member's own tap pays.
        hand.click(window, at, doubleClickInterval() + 200);
        QVERIFY(m_server.waitForAnswer("/member/invoice/detail"));
        QVERIFY(SimulatedPayment::openSheets().isEmpty());
    }

    // With the red-packet chooser open, a tap where "去支付" lies closes the chooser and places no
    // order; once it is down, the pay button places the order with the packet chosen.
    void theOpenChooserTakesTheTapAimedAtThePayButton_data()
    {
        QTest::addColumn<bool>("animated");
        QTest::newRow("no animations") << false;
        QTest::newRow("the slide") << true;
    }
    void theOpenChooserTakesTheTapAimedAtThePayButton()
    {
        QFETCH(bool, animated);
        FakeServices services;
        Road::signIn(true);
        Road::App app;
        InvoiceViewController *invoice = openConfirmation(app);
        QVERIFY(invoice);
        QWidget *window = invoice->view()->window();
        const QPoint at = TestSupport::HandMouse::centreOf(invoice->payButton());
        QCOMPARE(window->childAt(at), invoice->payButton());
        Animations::setEnabled(animated);
        QVERIFY(Road::tapRow(invoice->tableView(), {invoice->priceSection(), InvoiceViewController::RedPacketRow}));
        InvoiceRedPacketView *chooser = invoice->invoiceRedPacketView();
        QVERIFY(chooser && chooser->isShowing());
        ZOV_TRY_COMPARE(chooser->progress(), InvoiceRedPacketView::rise);
        QVERIFY(TestSupport::freshRecord(m_server));

        TestSupport::HandMouse hand;
        hand.click(window, at, 0);
        QVERIFY(!chooser->isShowing());
        ZOV_TRY_VERIFY(!chooser->isVisible());
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(Road::placeOrderPath), 0);
        QVERIFY(!invoice->isPlacingOrder());
        QCOMPARE(invoice->selectedBounsModel()->ID(), QStringLiteral("r5"));

        // Down again, the pay button is the member's.
        QCOMPARE(window->childAt(at), invoice->payButton());
        hand.click(window, at, doubleClickInterval() + 400);
        QVERIFY(app.waitFor<CashierViewController>());
        QCOMPARE(m_server.requestCount(Road::placeOrderPath), 1);
        QCOMPARE(m_server.lastRequest(Road::placeOrderPath).query.value("rporderid"), QStringLiteral("r5"));
    }

    void fromASignedOutGoodsPageToAPlacedOrder()
    {
        FakeServices services; // the cashier's payment services, none of them called here
        Road::App app;
        // Signed out, the application starts on its guide; "逛一逛" leads into the tabs.
        auto *guide = app.topAs<FirstComeAPPViewController>();
        QVERIFY(guide);
        QTest::mouseClick(guide->strollButton(), Qt::LeftButton);
        ZOV_TRY_VERIFY(app.main()->buttonWithTag(Road::CartTab));
        QCOMPARE(app.main()->selectedIndex(), 0);

        // A tapped notification about the flask opens its page on the home tab.
        app.main()->APNSpushToViewControllerType(QStringLiteral("goods"), QStringLiteral("g9"));
        QPointer<NewGoodsDetailViewController> page = app.waitFor<NewGoodsDetailViewController>();
        QVERIFY(page);
        ZOV_TRY_VERIFY(page->goodsModel().has_value());
        ZOV_TRY_VERIFY(page->joinCartBt()->isVisible());
        QVERIFY(!page->cartGoodsCount()->isVisible());

        // The first tap opens the sheet; blue and one more piece are chosen in it.
        QTest::mouseClick(page->joinCartBt(), Qt::LeftButton);
        QVERIFY(sheetShowing(page));
        const QList<DetailAttrbuteCell *> colours = sheetCells<DetailAttrbuteCell>(page);
        QCOMPARE(colours.size(), 1);
        QAbstractButton *blue = nullptr;
        for (QAbstractButton *button : colours.first()->buttons())
            if (button->text() == QStringLiteral("蓝色"))
                blue = button;
        QVERIFY(blue);
        QTest::mouseClick(blue, Qt::LeftButton);
        QCOMPARE(page->selectedSkuModel()->ID(), QStringLiteral("D"));
        const QList<DetailNumCell *> counts = sheetCells<DetailNumCell>(page);
        QCOMPARE(counts.size(), 1);
        QTest::mouseClick(counts.first()->addButton(), Qt::LeftButton);
        QCOMPARE(sheetCells<DetailNumCell>(page).first()->countLabel()->text(), QStringLiteral("2"));

        // The second tap meets the sign-in screen: nothing goes into a cart without a member.
        QVERIFY(TestSupport::freshRecord(m_server));
        QTest::mouseClick(page->joinCartBt(), Qt::LeftButton);
        auto *login = app.waitFor<LoginViewController>();
        QVERIFY(login);
        QCOMPARE(login->LoginType(), int(LoginViewController::SignIn));
        QTest::keyClicks(login->userField(), QStringLiteral("13800138000"));
        QTest::keyClicks(login->passwordField(), QStringLiteral("secret-pw1"));
        QTest::mouseClick(login->loginButton(), Qt::LeftButton);
        QVERIFY(m_server.waitForAnswer("/member/user"));

        // Signed in, the member is back on the same page, the choice as it was.
        QCOMPARE(app.waitFor<NewGoodsDetailViewController>(), page.data());
        QVERIFY(AppConfig::isLogin());
        QCOMPARE(m_server.requestCount(kUpdate), 0);
        QCOMPARE(page->selectedSkuModel()->ID(), QStringLiteral("D"));
        QCOMPARE(page->selectedGoodsNum(), 2);

        // Two taps again: the sheet shows the choice, the second adds it.
        QTest::mouseClick(page->joinCartBt(), Qt::LeftButton);
        QVERIFY(sheetShowing(page));
        QCOMPARE(sheetCells<DetailNumCell>(page).first()->countLabel()->text(), QStringLiteral("2"));
        QTest::mouseClick(page->joinCartBt(), Qt::LeftButton);
        QVERIFY(!sheetShowing(page));
        QVERIFY(m_server.waitForAnswer(kUpdate));
        const RecordedRequest added = m_server.lastRequest(kUpdate);
        QCOMPARE(added.query.value("skuid"), QStringLiteral("D"));
        QCOMPARE(added.query.value("num"), QStringLiteral("2"));
        QCOMPARE(added.cookies.value("token"), QStringLiteral("tok-1"));
        ZOV_TRY_COMPARE(TestSupport::toastText(page), QStringLiteral("加入成功"));

        // The page's badge and the tab's count every piece in the cart: 5 before, 2 added.
        QCOMPARE(page->cartGoodsCount()->text(), QStringLiteral("7"));
        QVERIFY(page->cartGoodsCount()->isVisible());
        QCOMPARE(app.main()->badgeValue()->text(), QStringLiteral("7"));

        // The page's cart button leads to the cart tab, the page gone from the home tab; the
        // cart loads with the flask in the duty-paid group, every line selected.
        QTest::mouseClick(page->cartButton(), Qt::LeftButton);
        auto *cart = app.waitFor<CartViewController>();
        QVERIFY(cart);
        QCOMPARE(app.main()->selectedIndex(), 2);
        ZOV_TRY_VERIFY(!page);
        QCOMPARE(app.nav(0)->viewControllers().size(), 1);
        QVERIFY(app.main()->badgeValue()->isVisible());
        ZOV_TRY_VERIFY(cart->footView()->isVisible());
        ZOV_TRY_COMPARE(cart->tableView()->numberOfRowsInSection(1), 2);
        QCOMPARE(app.main()->badgeValue()->text(), QStringLiteral("7"));
        QCOMPARE(Config::currentConfig().cartGoodsCount().toInt(), 7);
        QVERIFY(cart->footView()->priceLabel()->text().contains(QStringLiteral("￥51.4")));

        // "+" on the biscuits twice, quickly: 3 becomes 5, not 4.
        auto *biscuits = Road::rowCellAs<CartTableViewCell>(cart->tableView(), {0, 1});
        QVERIFY(biscuits);
        QCOMPARE(biscuits->countLabel()->text(), QStringLiteral("3"));
        QVERIFY(TestSupport::freshRecord(m_server));
        Road::doubleTap(biscuits->addButton());
        QVERIFY(m_server.waitForAnswer(kUpdate, 2));
        QVERIFY(TestSupport::networkQuiet());
        QVERIFY(TestSupport::roundTrip(m_server));
        QStringList asked;
        for (const RecordedRequest &request : m_server.requests(kUpdate))
            asked << request.query.value("skuid") + "=" + request.query.value("num");
        QCOMPARE(asked, (QStringList{"B=4", "B=5"}));
        ZOV_TRY_COMPARE(Road::rowCellAs<CartTableViewCell>(cart->tableView(), {0, 1})->countLabel()->text(),
                     QStringLiteral("5"));
        ZOV_TRY_COMPARE(app.main()->badgeValue()->text(), QStringLiteral("9"));
        QVERIFY(cart->footView()->priceLabel()->text().contains(QStringLiteral("￥56.4")));

        // Select-all off, then the bonded group's box: only that group is settled.
        QTest::mouseClick(cart->footView()->checkallBtn(), Qt::LeftButton);
        QVERIFY(cart->footView()->priceLabel()->text().contains(QStringLiteral("￥0.0")));
        CartTableHeadView *bonded = groupHeader(cart, 0);
        QVERIFY(bonded && bonded->isVisible());
        QCOMPARE(bonded->titleLabel()->text(), QStringLiteral("保税仓"));
        QTest::mouseClick(bonded->selectBoxBtn(), Qt::LeftButton);
        QVERIFY(cart->footView()->priceLabel()->text().contains(QStringLiteral("￥22.5")));
        QVERIFY(!cart->footView()->checkallBtn()->isChecked());

        QTest::mouseClick(cart->footView()->settleButton(), Qt::LeftButton);
        QVERIFY(!cart->cartSettleView() || !cart->cartSettleView()->isVisible()); // one group: no chooser
        QPointer<InvoiceViewController> invoice = app.waitFor<InvoiceViewController>();
        QVERIFY(invoice);
        const RecordedRequest confirm = m_server.lastRequest(Road::confirmPath);
        QCOMPARE(confirm.query.value("invoicekey"), QStringLiteral("bonded"));
        QCOMPARE(confirm.query.value("mobilecheck"), QStringLiteral("A,B"));
        QVERIFY(!confirm.query.contains("purchase"));
        QCOMPARE(m_server.requestCount(Road::confirmPath), 1);

        // The confirmation: the first usable packet is chosen for the member.
        QCOMPARE(invoice->title(), QStringLiteral("确认订单"));
        QCOMPARE(invoice->selectedBounsModel()->ID(), QStringLiteral("r5"));
        QCOMPARE(plain(invoice->priceLabel()), QStringLiteral("总计：27.50"));

        // The red-packet row opens the chooser; the member takes the 10 packet.
        QVERIFY(Road::tapRow(invoice->tableView(), {invoice->priceSection(), InvoiceViewController::RedPacketRow}));
        InvoiceRedPacketView *chooser = invoice->invoiceRedPacketView();
        QVERIFY(chooser && chooser->isShowing());
        QCOMPARE(chooser->tableView()->numberOfRowsInSection(0), 3); // two packets and "不使用红包"
        QVERIFY(Road::tapRow(chooser->tableView(), {0, 1}));
        QVERIFY(!chooser->isShowing());
        QCOMPARE(invoice->selectedBounsModel()->ID(), QStringLiteral("r10"));
        QCOMPARE(plain(invoice->priceLabel()), QStringLiteral("总计：22.50"));

        // A double tap on the pay button places one order, with the request of the confirmation.
        QVERIFY(TestSupport::freshRecord(m_server));
        Road::doubleTap(invoice->payButton());
        auto *cashier = app.waitFor<CashierViewController>();
        QVERIFY(cashier);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(Road::placeOrderPath), 1);
        const RecordedRequest order = m_server.lastRequest(Road::placeOrderPath);
        QCOMPARE(order.query.value("addressid"), QStringLiteral("a1"));
        QCOMPARE(order.query.value("mobilecheck"), QStringLiteral("A,B"));
        QCOMPARE(order.query.value("invoicekey"), QStringLiteral("bonded"));
        QCOMPARE(order.query.value("rporderid"), QStringLiteral("r10"));
        QCOMPARE(order.query.value("redpacket"), QStringLiteral("10"));
        QCOMPARE(order.query.value("purchase"), QString());

        // The cashier shows the placed order; Back from it lands on the unpaid orders, not on
        // the confirmation of an order that exists already.
        QCOMPARE(cashier->orderId(), QStringLiteral("INV-7"));
        QCOMPARE(cashier->orderPrice().format(2), QStringLiteral("22.50"));
        ZOV_TRY_VERIFY(!invoice);
        const QList<ViewController *> stack = app.nav(2)->viewControllers();
        QCOMPARE(stack.first(), cart);
        QCOMPARE(QString::fromLatin1(stack.at(stack.size() - 2)->metaObject()->className()),
                 QStringLiteral("OrderViewController"));
    }
};

ZOV_TEST_MAIN(TestCheckoutRoad)
#include "tst_CheckoutRoad.moc"
