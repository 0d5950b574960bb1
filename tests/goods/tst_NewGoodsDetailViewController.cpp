#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"
#include "goods/CountBadgeCheck.h"

#include "core/BaseNavController.h"
#include "core/Config.h"
#include "goods/BrowsePicturesView.h"
#include "goods/DetailAttrbuteCell.h"
#include "goods/DetailDescriptionCell.h"
#include "goods/DetailImagesView.h"
#include "goods/DetailModelCell.h"
#include "goods/DetailModelDesCell.h"
#include "goods/DetailModelView.h"
#include "goods/DetailNumCell.h"
#include "goods/DetailPriceCell.h"
#include "goods/DetailRepertoryCell.h"
#include "goods/DetailTipsCell.h"
#include "goods/ImageButton.h"
#include "goods/NewGoodsDetailViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Reachability.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

#include <memory>

using TestSupport::clickRetry;
using TestSupport::roundTrip;
using TestSupport::ScreenFixture;
using TestSupport::settle;
using TestSupport::shown;
using TestSupport::toastText;

namespace {

const QString kOffline = QStringLiteral("当前网络不可用，请检测网络设置");

QJsonObject json(const QString &text)
{
    return TestSupport::json(text).toObject();
}

// A goods with two attributes. Colour: red v1 (photos r1, r1b), blue v2 (photo b2). Size: S v3,
// L v4. SKUs: red+S (k13, stock 5, market price), red+L (k14, sold out), blue+S (k23, discount,
// no market price); blue+L does not exist. Red+S is the default.
QJsonObject twoAttributeGoods()
{
    return json(
        "{'id':'g1','name':'保温杯','des':{'des':'一杯到底'},'isonsale':'1','isalone':'0','invoicekey':'ik',"
        "'attrlist':["
        "{'id':'a1','attr_id':'c','attr_name':'颜色','attr_val_id':'v1','attr_val_name':'红色','is_mul_sel':'1','relative_photo':'1'},"
        "{'id':'a2','attr_id':'c','attr_name':'颜色','attr_val_id':'v2','attr_val_name':'蓝色','is_mul_sel':'1','relative_photo':'1'},"
        "{'id':'a3','attr_id':'s','attr_name':'尺码','attr_val_id':'v3','attr_val_name':'S','is_mul_sel':'1'},"
        "{'id':'a4','attr_id':'s','attr_name':'尺码','attr_val_id':'v4','attr_val_name':'L','is_mul_sel':'1'},"
        "{'id':'a9','attr_id':'o','attr_name':'产地','attr_val_id':'v9','attr_val_name':'日本','is_mul_sel':'0'}],"
        "'skulist':["
        "{'id':'k13','attr_id1':'v1','attr_id2':'v3','stocknum':5,'price':'12.35','marketprice':'20'},"
        "{'id':'k14','attr_id1':'v4','attr_id2':'v1','stocknum':0,'price':'13','marketprice':'21'},"
        "{'id':'k23','attr_id1':'v2','attr_id2':'v3','stocknum':3,'price':'9.9','isdiscount':1}],"
        "'defaultsku':{'id':'k13','attr_id1':'v1','attr_id2':'v3','stocknum':5,'price':'12.35','marketprice':'20'},"
        "'piclist':[{'pic':'p0.jpg'},{'pic':'r1.jpg','product_attr_id':'v1'},{'pic':'b2.jpg','product_attr_id':'v2'},"
        "{'pic':'r1b.jpg','product_attr_id':'v1'}],"
        "'repertory':[{'id':'w1','name':'香港仓'},{'id':'w2','name':'保税仓'}]}");
}

// The goods with its default SKU and flags replaced.
QJsonObject goodsWith(const QString &isonsale, const QString &isalone, const QJsonValue &defaultsku)
{
    QJsonObject goods = twoAttributeGoods();
    goods["isonsale"] = isonsale;
    goods["isalone"] = isalone;
    goods["defaultsku"] = defaultsku;
    return goods;
}

// What the bottom bar offers, in one line: "<buy title>|<enabled>|<join shown>|<buy x>|<join x>".
QString barState(NewGoodsDetailViewController *page)
{
    const QPushButton *join = page->joinCartBt(), *buy = page->buyNowBt();
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(buy->text())
        .arg(buy->isEnabled() ? "on" : "off")
        .arg(join->isVisible() ? "join" : "-")
        .arg(buy->x())
        .arg(join->isVisible() ? QString::number(join->x()) : QStringLiteral("-"));
}
} // namespace

class TestNewGoodsDetailViewController : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;
    ScreenFixture m_screens;

    NewGoodsDetailViewController *open(const QString &id = QStringLiteral("g1"))
    {
        m_screens.open();
        auto *page = new NewGoodsDetailViewController;
        page->setGoodsID(id);
        return m_screens.push(page);
    }

    NewGoodsDetailViewController *openLoaded(const QJsonObject &goods = twoAttributeGoods())
    {
        m_server.setJson("/goods/detail", goods);
        NewGoodsDetailViewController *page = open();
        if (!QTest::qWaitFor([page] { return page->goodsModel().has_value(); }, TestSupport::waitMs))
            qWarning("the goods page did not load");
        return page;
    }

    // What a failed load leaves: no goods, no bar items, the bottom bar out of sight, no HUD.
    // Empty when so; otherwise what is there.
    static QString whatLoaded(NewGoodsDetailViewController *page)
    {
        QStringList found;
        if (page->goodsModel())
            found << QStringLiteral("a goods");
        if (page->rightBarButtonItem())
            found << QStringLiteral("a right bar item");
        if (page->bottomView()->y() < page->view()->height())
            found << QStringLiteral("the bottom bar at %1").arg(page->bottomView()->y());
        if (const int rows = page->tableView()->numberOfRowsInSection(0))
            found << QStringLiteral("%1 rows").arg(rows);
        if (page->HUD() && page->HUD()->isShowing())
            found << QStringLiteral("the HUD");
        return found.join(QStringLiteral(", "));
    }

    // A visible cell of the page's table, scrolled into view first.
    template <typename Cell>
    static Cell *cellOf(NewGoodsDetailViewController *page, int row)
    {
        TableView *table = page->tableView();
        table->scrollToRowAtIndexPath(IndexPath(0, row), TableView::ScrollPosition::Middle, false);
        return qobject_cast<Cell *>(table->cellForRowAtIndexPath(IndexPath(0, row)));
    }

    // Opens the sheet as a person does: a tap on the chosen-variant row.
    static DetailModelView *openSheet(NewGoodsDetailViewController *page)
    {
        auto *row = cellOf<DetailModelCell>(page, 2);
        if (!row)
            return nullptr;
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, 20));
        return page->detailModelView();
    }

    // The buttons of the sheet's attribute row (0 or 1).
    static QList<QAbstractButton *> valueButtons(DetailModelView *sheet, int attributeRow)
    {
        int seen = 0;
        for (int i = 0; i < sheet->dataSource().size(); ++i) {
            auto *cell = qobject_cast<DetailAttrbuteCell *>(sheet->tableView()->cellForRowAtIndexPath(IndexPath(0, i)));
            if (cell && seen++ == attributeRow)
                return cell->buttons();
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::serveShop(m_server, true)); // pictures too
    }

    void init()
    {
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        Config::currentConfig().setCartGoodsCount(0);
        m_server.setJson("/goods/detail", twoAttributeGoods());
        QVERIFY(TestSupport::freshRecord(m_server)); // nothing of the test before arrives into this one
    }

    void cleanup()
    {
        Animations::setEnabled(false);
        m_screens.close();
    }

    // The page asks for its goods, lays itself out and, once loaded, slides the bar up and shows
    // the bar items.
    void loadsAndLaysOut()
    {
        m_server.setReply("/goods/detail", FakeReply::envelope(twoAttributeGoods()).withDelay(200));
        NewGoodsDetailViewController *page = open("g1");
        const int S = Screen::width(), H = Screen::height();
        QCOMPARE(page->title(), QString("商品详情"));
        QVERIFY(page->backItem());
        QCOMPARE(page->tableView()->geometry(), QRect(0, 0, S, H - 113));
        QCOMPARE(page->tableView()->style(), TableView::Style::Grouped);
        // Before the reply: loading, the bar out of sight, no share or favourite.
        QVERIFY(page->HUD() && page->HUD()->isShowing());
        QCOMPARE(page->bottomView()->geometry(), QRect(0, H - 113 + 49, S, 49));
        QCOMPARE(page->rightBarButtonItem(), nullptr);
        QVERIFY(!page->goTop()->isVisible());

        QVERIFY(m_server.waitForRequest("/goods/detail"));
        QCOMPARE(m_server.lastRequest("/goods/detail").query.value("id"), QString("g1"));
        ZOV_TRY_VERIFY(page->goodsModel().has_value());
        QVERIFY(!page->HUD()->isShowing());
        QCOMPARE(page->bottomView()->geometry(), QRect(0, H - 113, S, 49));
        QCOMPARE(page->bottomViewRestingTop(), H - 113);
        QCOMPARE(page->rightBarButtonItem(), page->rightItems());
        QVERIFY(page->shareButton()->isVisible() && page->collectButton()->isVisible());
        QVERIFY(page->shareButton()->x() > page->collectButton()->x());
        QVERIFY(!page->collectButton()->isChecked());
        QCOMPARE(page->selectedGoodsNum(), 1);

        // Bottom bar: cart 120 wide with its badge place, two buttons sharing the rest.
        QCOMPARE(page->cartButton()->geometry(), QRect(0, 0, 120, 49));
        QCOMPARE(page->cartGoodsCount()->geometry(), QRect(66, 5, 15, 15));
        QCOMPARE(page->joinCartBt()->width(), (S - 120) / 2);
        // The two meet without a gap: an odd remainder goes to "立即购买".
        QCOMPARE(page->buyNowBt()->geometry().right() + 1, page->joinCartBt()->x());
        QVERIFY(qAbs(page->buyNowBt()->width() - (S - 120) / 2) <= 1);
        QCOMPARE(page->buyNowBt()->font().pixelSize(), 14);

        // One section of the four goods rows over the grey spacer, then the tab section.
        const GoodsPageSections &sections = page->dataSourceArray();
        QCOMPARE(sections.numberOfSections(), 2);
        QCOMPARE(sections.headerType(1), QString("headerView"));
        QCOMPARE(sections.numberOfRows(1), 0);
        QStringList types;
        for (int row = 0; row < sections.numberOfRows(0); ++row)
            types << sections.cellType(IndexPath(0, row));
        QCOMPARE(types, QStringList({"DetailDescriptionCell", "DetailPriceCell", "DetailModelCell", "DetailRepertoryCell"}));
        QCOMPARE(sections.footerType(0), QString("10pt_line"));
        QCOMPARE(page->tableView()->rectForFooterInSection(0).height(), 10.0);
        page->tableView()->scrollRectToVisible(page->tableView()->rectForFooterInSection(0), false);
        QVERIFY(page->tableView()->footerViewForSection(0));
        QCOMPARE(page->tableView()->rectForHeaderInSection(0).height(), 0.01);

        // Back takes the page off the stack.
        QPointer<NewGoodsDetailViewController> alive(page);
        QTest::mouseClick(page->backItem(), Qt::LeftButton);
        m_screens.nav()->finishTransition();
        settle();
        QVERIFY(alive.isNull());
    }

    // The bottom bar for the SKU in force: sold out beats off sale; a buy-now-only goods has no
    // cart button; otherwise "加入购物车" sits at the right edge.
    void bottomBar_data()
    {
        QTest::addColumn<QString>("isonsale");
        QTest::addColumn<QString>("isalone");
        QTest::addColumn<QString>("defaultsku");
        QTest::addColumn<QString>("expected");
        const int S = Screen::width(), w = (S - 120) / 2;
        const QString inStock = "{'id':'k13','attr_id1':'v1','attr_id2':'v3','stocknum':5,'price':'12.35'}";
        const QString soldOut = "{'id':'k14','attr_id1':'v4','attr_id2':'v1','stocknum':0,'price':'13'}";
        const QString right = QString::number(S - w);
        QTest::newRow("on sale") << "1" << "0" << inStock << QString("立即购买|on|join|120|%1").arg(right);
        QTest::newRow("on sale, flag missing") << "" << "" << inStock << QString("立即购买|on|join|120|%1").arg(right);
        QTest::newRow("buy now only") << "1" << "1" << inStock << QString("立即购买|on|-|%1|-").arg(right);
        QTest::newRow("off sale") << "0" << "0" << inStock << QString("已下架|off|-|%1|-").arg(right);
        QTest::newRow("off sale, buy now only") << "0" << "1" << inStock << QString("已下架|off|-|%1|-").arg(right);
        QTest::newRow("sold out") << "1" << "0" << soldOut << QString("已售罄|off|-|%1|-").arg(right);
        QTest::newRow("sold out beats off sale") << "0" << "1" << soldOut << QString("已售罄|off|-|%1|-").arg(right);
        // An oversold SKU has nothing left to sell either.
        QTest::newRow("negative stock") << "1" << "0" << "{'id':'k13','stocknum':-2,'price':'12.35'}"
                                        << QString("已售罄|off|-|%1|-").arg(right);
        // Without a default SKU nothing is chosen: no stock, so sold out, before off sale too.
        QTest::newRow("no SKU") << "1" << "0" << "null" << QString("已售罄|off|-|%1|-").arg(right);
        QTest::newRow("no SKU, off sale") << "0" << "0" << "null" << QString("已售罄|off|-|%1|-").arg(right);
        QTest::newRow("default SKU without id") << "1" << "0" << "{'stocknum':5,'price':'12.35'}"
                                                << QString("已售罄|off|-|%1|-").arg(right);
    }

    void bottomBar()
    {
        QFETCH(QString, isonsale);
        QFETCH(QString, isalone);
        QFETCH(QString, defaultsku);
        QFETCH(QString, expected);
        NewGoodsDetailViewController *page =
            openLoaded(goodsWith(isonsale, isalone, json("{'sku':" + defaultsku + "}").value("sku")));
        QVERIFY(page->goodsModel());
        QCOMPARE(barState(page), expected);
    }

    // The cart parameters always name the SKU in force, with its own discount flag, or no SKU.
    void parametersFollowTheSku_data()
    {
        QTest::addColumn<QString>("selectedSkuID");
        QTest::addColumn<QVariantMap>("expected");
        QTest::newRow("default") << "" << QVariantMap{{"num", "1"}, {"skuid", "k13"}};
        QTest::newRow("preselected, discounted") << "k23" << QVariantMap{{"num", "1"}, {"skuid", "k23"}, {"isdiscount", "1"}};
        QTest::newRow("unknown preselection") << "k99" << QVariantMap{{"num", "1"}, {"skuid", "k13"}};
    }

    void parametersFollowTheSku()
    {
        QFETCH(QString, selectedSkuID);
        QFETCH(QVariantMap, expected);
        m_screens.open();
        auto *page = new NewGoodsDetailViewController;
        page->setGoodsID("g1");
        page->setSelectedSkuID(selectedSkuID);
        m_screens.push(page);
        ZOV_TRY_VERIFY(page->goodsModel().has_value());
        QCOMPARE(page->parameters(), expected);
        QCOMPARE(page->selectedSkuModel()->ID(), expected.value("skuid").toString());
    }

    // Offline when opened: the toast and the no-network placeholder, never a blank page; its
    // retry loads once the network is back.
    void offlineAtOpening()
    {
        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        NewGoodsDetailViewController *page = open();
        QCOMPARE(toastText(page), kOffline);
        QVERIFY(shown(page->noNetworkView()));
        QCOMPARE(page->noNetworkView()->y(), 0);
        QVERIFY2(whatLoaded(page).isEmpty(), qPrintable(whatLoaded(page)));

        // Retrying while still offline keeps the placeholder and asks for nothing.
        QVERIFY(clickRetry(page->noNetworkView()));
        QVERIFY(shown(page->noNetworkView()));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/goods/detail"), 0);

        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWWAN);
        QVERIFY(clickRetry(page->noNetworkView()));
        QVERIFY(!shown(page->noNetworkView()));
        ZOV_TRY_VERIFY(page->goodsModel().has_value());
        QCOMPARE(m_server.requestCount("/goods/detail"), 1);
        QCOMPARE(page->bottomView()->y(), page->bottomViewRestingTop());
    }

    // A refusal shows the server's text and the request-failed placeholder; its retry asks again.
    void refusal()
    {
        m_server.enqueueReply("/goods/detail", FakeReply::envelope("该商品已删除", "fail"));
        NewGoodsDetailViewController *page = open();
        ZOV_TRY_VERIFY(shown(page->requestFailView()));
        QCOMPARE(toastText(page), QString("该商品已删除"));
        QCOMPARE(page->requestFailView()->y(), 0);
        QVERIFY2(whatLoaded(page).isEmpty(), qPrintable(whatLoaded(page)));

        QVERIFY(clickRetry(page->requestFailView()));
        ZOV_TRY_VERIFY(page->goodsModel().has_value());
        QVERIFY(!shown(page->requestFailView()));
        QCOMPARE(m_server.requestCount("/goods/detail"), 2);
    }

    // Whatever comes back that is not a goods takes the failure path.
    void brokenReplies_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::newRow("server error") << FakeReply::json(QJsonObject{{"status", "ok"}}, 500);
        QTest::newRow("not JSON") << FakeReply::text("<html>oops</html>", "text/html");
        QTest::newRow("truncated JSON") << FakeReply::text("{\"status\":\"ok\",\"msg\":{", "application/json");
        QTest::newRow("ok without goods") << FakeReply::envelope(QJsonArray{1, 2});
        QTest::newRow("ok with text") << FakeReply::envelope("g1");
        QTest::newRow("no envelope") << FakeReply::json(QJsonArray{QJsonObject{{"status", "ok"}}});
        QTest::newRow("connection dropped") << FakeReply::dropped();
    }

    void brokenReplies()
    {
        QFETCH(FakeReply, reply);
        // Set for every try: the network layer may repeat a request whose connection dropped.
        m_server.setReply("/goods/detail", reply);
        NewGoodsDetailViewController *page = open();
        ZOV_TRY_VERIFY(shown(page->requestFailView()));
        QVERIFY2(whatLoaded(page).isEmpty(), qPrintable(whatLoaded(page)));
    }

    // A goods whose lists are missing or of the wrong type still opens, with nothing to buy.
    void sparseGoodsOpens()
    {
        NewGoodsDetailViewController *page =
            openLoaded(json("{'id':'g2','attrlist':'x','skulist':null,'piclist':{},'repertory':[1,'a']}"));
        QVERIFY(page->goodsModel());
        QVERIFY(!page->selectedSkuModel());
        QCOMPARE(page->parameters(), QVariantMap({{"num", "1"}}));
        QVERIFY(!page->buyNowBt()->isEnabled());
        QCOMPARE(page->dataSourceArray().numberOfRows(0), 4);
    }

    // Leaving before the reply: the page goes at once and its reply runs nothing.
    void leavingBeforeTheReply()
    {
        m_server.setReply("/goods/detail", FakeReply::envelope(twoAttributeGoods()).withDelay(300));
        QPointer<NewGoodsDetailViewController> page = open();
        QVERIFY(m_server.waitForRequest("/goods/detail"));
        m_screens.pop();
        QVERIFY(page.isNull());
        // The reply arrives with nobody to read it.
        QVERIFY(m_server.waitForAnswer("/goods/detail"));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_screens.nav()->viewControllers().size(), 1);
        QCOMPARE(m_screens.nav()->topViewController()->rightBarButtonItem(), nullptr);
    }

    // Asked again while the first request is under way: only the latest answer counts, whichever
    // arrives last.
    void replacedRequestIsDropped()
    {
        m_server.enqueueReply("/goods/detail", FakeReply::envelope("忙", "fail").withDelay(400));
        m_server.enqueueReply("/goods/detail", FakeReply::envelope(twoAttributeGoods()));
        NewGoodsDetailViewController *page = open();
        QVERIFY(m_server.waitForRequest("/goods/detail"));
        page->goodsDetail();
        ZOV_TRY_VERIFY(page->goodsModel().has_value());
        QVERIFY(m_server.waitForAnswer("/goods/detail", 2));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/goods/detail"), 2);
        QVERIFY(!shown(page->requestFailView()));
        QVERIFY(toastText(page) != QString("忙"));
        QVERIFY(page->goodsModel().has_value());
    }

    // Without a goods id there is nothing to ask for.
    void withoutGoodsID()
    {
        NewGoodsDetailViewController *page = open(QString());
        QVERIFY(shown(page->noDataView()));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/goods/detail"), 0);
        QVERIFY2(whatLoaded(page).isEmpty(), qPrintable(whatLoaded(page)));
    }

    // The badge shows the stored cart count's own text each time the page is about to show: a
    // long count in a font shrunk to fit its circle, and one too long even for that cut with "…".
    void cartBadge_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("text"); // empty: hidden
        QTest::addColumn<bool>("whole");   // false: the start of it, ending in "…"
        QTest::newRow("none") << QVariant(0) << "" << true;
        QTest::newRow("one") << QVariant(1) << "1" << true;
        QTest::newRow("as text") << QVariant("12") << "12" << true;
        QTest::newRow("text with blanks") << QVariant(" 12 ") << "12" << true;
        QTest::newRow("negative") << QVariant(-3) << "" << true;
        QTest::newRow("below one") << QVariant(0.5) << "" << true;
        QTest::newRow("not a number") << QVariant("abc") << "" << true;
        QTest::newRow("number then text") << QVariant("12abc") << "" << true;
        QTest::newRow("null") << QVariant() << "" << true;
        QTest::newRow("true") << QVariant(true) << "" << true;
        QTest::newRow("a list") << QVariant(QVariantList{5}) << "" << true;
        QTest::newRow("99") << QVariant(99) << "99" << true;
        QTest::newRow("three digits") << QVariant(120) << "120" << true;
        QTest::newRow("three digits as text") << QVariant("120") << "120" << true;
        QTest::newRow("a fraction as it is") << QVariant(99.5) << "99.5" << true;
        QTest::newRow("123456") << QVariant(123456) << "123456" << true;
        QTest::newRow("1e20") << QVariant(1e20) << "100000000000000000000" << true;
        QTest::newRow("40 digits as text") << QVariant(QString(40, '9')) << QString(40, '9') << false;
        QTest::newRow("1e300") << QVariant(1e300) << "1" + QString(300, '0') << false;
    }

    void cartBadge()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, text);
        QFETCH(bool, whole);
        Config::currentConfig().setCartGoodsCount(7);
        NewGoodsDetailViewController *page = openLoaded();
        QVERIFY(page->cartGoodsCount()->isVisible());
        QCOMPARE(page->cartGoodsCount()->text(), QString("7"));
        // A short count keeps the badge's own font.
        QCOMPARE(page->cartGoodsCount()->font().pixelSize(), 11);

        // Changed while another screen is on top: the page shows the new count when it comes back.
        m_screens.nav()->pushViewController(new BaseViewController, false);
        Config::currentConfig().setCartGoodsCount(stored);
        m_screens.nav()->popViewControllerAnimated(false);
        m_screens.nav()->finishTransition();
        const QString fault = TestSupport::countBadgeFault(page->cartGoodsCount(), text, whole);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // The count is white on the accent colour, as the tab's is: no dark pixel, some light ones.
    void cartBadgeTextIsWhite()
    {
        Config::currentConfig().setCartGoodsCount(88);
        NewGoodsDetailViewController *page = openLoaded();
        QCOMPARE(page->cartGoodsCount()->text(), QString("88"));
        const QImage shot = page->cartGoodsCount()->grab().toImage();
        int light = 0, dark = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                light += c.green() > 200 ? 1 : 0;
                dark += c.red() < 100 && c.alpha() > 200 ? 1 : 0;
            }
        }
        QVERIFY2(light > 0 && dark == 0, qPrintable(QString("%1 light, %2 dark").arg(light).arg(dark)));
    }

    // The rows are measured once per load and filled from the goods and the SKU in force.
    void rows_data()
    {
        QTest::addColumn<QJsonObject>("goods");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("market"); // empty: hidden
        QTest::addColumn<int>("warehouses");
        QJsonObject standard = twoAttributeGoods();
        QTest::newRow("standard") << standard << "￥12.35 " << "￥20.00" << 2;

        QJsonObject noMarket = twoAttributeGoods();
        QJsonObject sku = noMarket["defaultsku"].toObject();
        sku.remove("marketprice");
        noMarket["defaultsku"] = sku;
        noMarket["des"] = QJsonObject{{"des", QJsonValue()}};
        noMarket["repertory"] = QJsonArray();
        QTest::newRow("no market price, description or warehouse") << noMarket << "￥12.35 " << "" << 0;

        QJsonObject wordMarket = twoAttributeGoods();
        sku = wordMarket["defaultsku"].toObject();
        sku["marketprice"] = "面议";
        sku["price"] = 7.5;
        wordMarket["defaultsku"] = sku;
        QJsonArray many;
        for (int i = 0; i < 30; ++i)
            many.append(QJsonObject{{"id", QString::number(i)}, {"name", QStringLiteral("第%1号保税仓库").arg(i)}});
        wordMarket["repertory"] = many;
        // Words are no amount: hidden like a missing market price.
        QTest::newRow("market price in words, many warehouses") << wordMarket << "￥7.50 " << "" << 30;
    }

    void rows()
    {
        QFETCH(QJsonObject, goods);
        QFETCH(QString, price);
        QFETCH(QString, market);
        QFETCH(int, warehouses);
        NewGoodsDetailViewController *page = openLoaded(goods);
        QVERIFY(page->goodsModel());
        const GoodsPageSections &sections = page->dataSourceArray();

        const DetailDescriptionCell::Heights heights = DetailDescriptionCell::heightsForModel(*page->goodsModel());
        const QVariantMap description = sections.row(IndexPath(0, 0));
        QCOMPARE(sections.rowHeight(IndexPath(0, 0)), heights.cellHeight());
        QCOMPARE(description.value("titleHeight").toReal(), heights.titleHeight);
        QCOMPARE(description.value("desHeight").toReal(), heights.desHeight);
        if (page->goodsModel()->des().isEmpty())
            QCOMPARE(sections.rowHeight(IndexPath(0, 0)), 50.0);
        QCOMPARE(sections.rowHeight(IndexPath(0, 1)), 50.0);
        QCOMPARE(sections.rowHeight(IndexPath(0, 2)), 50.0);

        // Warehouse tags placed once, the row as high as its last line.
        QCOMPARE(page->repertory().size(), warehouses);
        const qreal repertoryHeight = sections.rowHeight(IndexPath(0, 3));
        if (warehouses == 0)
            QCOMPARE(repertoryHeight, 50.0);
        else
            QCOMPARE(repertoryHeight, page->repertory().last().frame().y() + 35);
        if (warehouses > 20)
            QVERIFY(repertoryHeight > 200);

        auto *descriptionCell = cellOf<DetailDescriptionCell>(page, 0);
        QVERIFY(descriptionCell);
        QCOMPARE(descriptionCell->nameLabel()->text(), goods.value("name").toString());
        auto *priceCell = cellOf<DetailPriceCell>(page, 1);
        QVERIFY(priceCell);
        QCOMPARE(priceCell->goodsPrice()->text(), price);
        QCOMPARE(priceCell->marketPrice()->isVisible(), !market.isEmpty());
        if (!market.isEmpty())
            QCOMPARE(priceCell->marketPrice()->text(), market);
        auto *chosen = cellOf<DetailModelCell>(page, 2);
        QVERIFY(chosen);
        QCOMPARE(chosen->attrbuteNumLabel()->text(), page->chosenText());
        QCOMPARE(page->chosenText(), QString("红色 S *1"));
        auto *repertory = cellOf<DetailRepertoryCell>(page, 3);
        QVERIFY(repertory);
        QCOMPARE(repertory->tags().size(), warehouses);
    }

    // The square photo header shows the chosen values' photos; a tap on one opens the browser over
    // the whole navigation controller's view, at that photo.
    void photoHeaderAndBrowser()
    {
        NewGoodsDetailViewController *page = openLoaded();
        const int S = Screen::width();
        DetailImagesView *header = page->tableHeadView();
        QVERIFY(header);
        QCOMPARE(page->tableView()->tableHeaderView(), header);
        QCOMPARE(header->size(), QSize(S, S));
        QCOMPARE(header->images(), QStringList({"r1.jpg", "r1b.jpg"}));
        QCOMPARE(page->topImages(), header->images());

        page->clickTopImages(1);
        BrowsePicturesView *browser = page->browsePicturesView();
        QVERIFY(browser && browser->isVisible());
        QCOMPARE(browser->parentWidget(), m_screens.nav()->view());
        QCOMPARE(browser->geometry(), m_screens.nav()->view()->rect());
        QCOMPARE(browser->images(), page->topImages());
        QCOMPARE(browser->selectIndex(), 1);

        // Closed by a tap on the photo: it goes, and the page no longer holds it.
        browser->imgClickAction();
        settle();
        QVERIFY(!page->browsePicturesView());

        // Open when the page leaves: it goes with the page.
        page->clickTopImages(0);
        QPointer<BrowsePicturesView> open(page->browsePicturesView());
        QVERIFY(open);
        m_screens.pop();
        QVERIFY(open.isNull());
    }

    // The sheet opens over the navigation controller's view from the chosen-variant row, with its
    // mask above the bottom bar; its notices run only while it shows; the mask, the close strip
    // and leaving the page put it away.
    void variantSheet()
    {
        NewGoodsDetailViewController *page = openLoaded();
        QVERIFY(!page->detailModelView());
        DetailModelView *sheet = openSheet(page);
        QVERIFY(sheet);
        QWidget *host = m_screens.nav()->view();
        QCOMPARE(sheet->parentWidget(), host);
        QVERIFY(sheet->isShowing() && sheet->isVisible());
        QCOMPARE(sheet->height(), DetailModelView::heightForRows(page->detailModelData()));
        QCOMPARE(sheet->geometry().bottom() + 1, host->height() - 49);
        QVERIFY(sheet->maskView() && sheet->maskView()->isVisible());
        QCOMPARE(sheet->maskView()->geometry(), QRect(0, 0, host->width(), host->height() - 49));
        QCOMPARE(sheet->maskView()->alpha(), 0.7);
        // The bottom bar stays uncovered below them.
        const QRect bar(page->bottomView()->mapTo(host, QPoint(0, 0)), page->bottomView()->size());
        QVERIFY(!bar.intersects(sheet->geometry()) && !bar.intersects(sheet->maskView()->geometry()));
        QVERIFY(sheet->areTipsRunning());
        QVERIFY(sheet->timer() && sheet->timer()->isActive());

        // Rows: head, notices, the two value rows, quantity; each shows the page's state.
        QStringList types;
        for (const QVariantMap &row : sheet->dataSource())
            types << row.value("cellType").toString();
        QCOMPARE(types, QStringList({"DetailModelDesCell", "DetailTipsCell", "DetailAttrbuteCell", "DetailAttrbuteCell",
                                     "DetailNumCell"}));
        QCOMPARE(sheet->selectedSku()->ID(), page->selectedSkuModel()->ID());
        QCOMPARE(sheet->selectedAttrModel1()->attr_val_id(), QString("v1"));
        QCOMPARE(sheet->selectedAttrModel2()->attr_val_id(), QString("v3"));
        QCOMPARE(sheet->isalone(), QString("0"));

        // A tap on the mask hides it and pauses the notices.
        QTest::mouseClick(sheet->maskView(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!sheet->isShowing() && !sheet->isVisible() && !sheet->maskView()->isVisible());
        QVERIFY(!sheet->areTipsRunning());
        QVERIFY(!sheet->timer() || !sheet->timer()->isActive());

        // Opened again it is the same sheet; its close strip hides it through the notification.
        QCOMPARE(openSheet(page), sheet);
        QVERIFY(sheet->isShowing() && sheet->areTipsRunning());
        QTest::mouseClick(sheet->closeButton(), Qt::LeftButton, {}, QPoint(sheet->width() - 10, 10));
        QVERIFY(!sheet->isShowing() && !sheet->isVisible());

        // Leaving with the sheet open: sheet and mask go; coming back and opening makes a new one.
        QCOMPARE(openSheet(page), sheet);
        QPointer<DetailModelView> old(sheet);
        QPointer<ShadeView> oldMask(sheet->maskView());
        m_screens.nav()->pushViewController(new BaseViewController, false);
        QVERIFY(old.isNull() && oldMask.isNull());
        QVERIFY(!page->detailModelView());
        m_screens.nav()->popViewControllerAnimated(false);
        m_screens.nav()->finishTransition();
        DetailModelView *again = openSheet(page);
        QVERIFY(again && again->isShowing());
        QCOMPARE(again->height(), DetailModelView::heightForRows(page->detailModelData()));

        // Popped with the sheet open: nothing of it stays over the list below.
        QPointer<DetailModelView> last(again);
        m_screens.pop();
        QVERIFY(last.isNull());
        QCOMPARE(host->findChildren<DetailModelView *>().size(), 0);
        QCOMPARE(host->findChildren<ShadeView *>().size(), 0);
    }

    // A goods without choosable values: the sheet has its head, notices and quantity only, and the
    // chosen-variant row shows the quantity alone.
    void goodsWithoutChoices()
    {
        QJsonObject goods = twoAttributeGoods();
        goods["attrlist"] = QJsonArray{json("{'id':'a9','attr_id':'o','attr_name':'产地','attr_val_id':'v9',"
                                            "'attr_val_name':'日本','is_mul_sel':'0'}")};
        goods["skulist"] = QJsonArray{json("{'id':'k0','stocknum':3,'price':'5'}")};
        goods["defaultsku"] = json("{'id':'k0','stocknum':3,'price':'5'}");
        NewGoodsDetailViewController *page = openLoaded(goods);
        DetailModelView *sheet = openSheet(page);
        QVERIFY(sheet);
        QCOMPARE(sheet->dataSource().size(), 3);
        QCOMPARE(sheet->height(), 30 + 50 + 75 + 30 + 50);
        QCOMPARE(page->selectedSkuModel()->ID(), QString("k0"));
        QCOMPARE(barState(page).section('|', 0, 2), QString("立即购买|on|join"));
        QCOMPARE(page->topImages(), QStringList({"p0.jpg", "r1.jpg", "b2.jpg", "r1b.jpg"}));
    }

    // Quantity and values chosen in the sheet reach the page, the cart parameters and the sheet.
    void choicesReachEverything()
    {
        NewGoodsDetailViewController *page = openLoaded();
        DetailModelView *sheet = openSheet(page);
        QVERIFY(sheet);
        page->selectedGoodsNum(3);
        QCOMPARE(page->selectedGoodsNum(), 3);
        QCOMPARE(page->parameters().value("num"), QVariant("3"));
        QCOMPARE(sheet->goodsNum(), 3);
        QCOMPARE(cellOf<DetailModelCell>(page, 2)->attrbuteNumLabel()->text(), QString("红色 S *3"));

        // Blue with S: the discounted SKU, its flag in the parameters, its photo in the header.
        QTest::mouseClick(valueButtons(sheet, 0).value(1), Qt::LeftButton);
        QCOMPARE(page->selectedSkuModel()->ID(), QString("k23"));
        QCOMPARE(sheet->selectedSku()->ID(), QString("k23"));
        QCOMPARE(page->parameters(), QVariantMap({{"num", "3"}, {"skuid", "k23"}, {"isdiscount", "1"}}));
        QCOMPARE(page->tableHeadView()->images(), QStringList({"b2.jpg"}));
        QVERIFY(!cellOf<DetailPriceCell>(page, 1)->marketPrice()->isVisible());

        // Blue with L names no SKU: nothing to buy, no SKU in the parameters, the photos stay.
        QTest::mouseClick(valueButtons(sheet, 1).value(1), Qt::LeftButton);
        QVERIFY(!page->selectedSkuModel() && !sheet->selectedSku());
        QVERIFY(!sheet->isPurchasable());
        QCOMPARE(page->parameters(), QVariantMap({{"num", "3"}}));
        QCOMPARE(barState(page).section('|', 0, 2), QString("该规格暂无|off|-"));
        QCOMPARE(page->tableHeadView()->images(), QStringList({"b2.jpg"}));
        QVERIFY(!cellOf<DetailPriceCell>(page, 1)->goodsPrice()->isVisible());

        // Red with L: sold out.
        QTest::mouseClick(valueButtons(sheet, 0).value(0), Qt::LeftButton);
        QCOMPARE(page->selectedSkuModel()->ID(), QString("k14"));
        QCOMPARE(barState(page).section('|', 0, 2), QString("已售罄|off|-"));
        // Red with S again: back on sale, "加入购物车" back at the right edge.
        QTest::mouseClick(valueButtons(sheet, 1).value(0), Qt::LeftButton);
        QCOMPARE(page->selectedSkuModel()->ID(), QString("k13"));
        QCOMPARE(barState(page).section('|', 0, 2), QString("立即购买|on|join"));
        QCOMPARE(page->joinCartBt()->geometry().right() + 1, Screen::width());
        QCOMPARE(page->parameters(), QVariantMap({{"num", "3"}, {"skuid", "k13"}}));
    }

    // A goods that came without a default SKU reads as sold out, with no price in the sheet; once
    // a value names a SKU it is on sale, and a pair that no SKU carries says so.
    void withoutDefaultSku()
    {
        QJsonObject goods = twoAttributeGoods();
        goods.remove("defaultsku");
        NewGoodsDetailViewController *page = openLoaded(goods);
        QVERIFY(!page->selectedSkuModel());
        QCOMPARE(barState(page).section('|', 0, 2), QString("已售罄|off|-"));
        QCOMPARE(page->parameters(), QVariantMap({{"num", "1"}}));
        DetailModelView *sheet = openSheet(page);
        QVERIFY(sheet);
        auto *head = qobject_cast<DetailModelDesCell *>(sheet->tableView()->cellForRowAtIndexPath(IndexPath(0, 0)));
        QVERIFY(head);
        QCOMPARE(head->priceLabel()->text(), QString("--")); // no price to show yet, and no blank
        QVERIFY(!sheet->isPurchasable());

        // Blue: the SKU blue+S, on sale.
        QTest::mouseClick(valueButtons(sheet, 0).value(1), Qt::LeftButton);
        QCOMPARE(page->selectedSkuModel()->ID(), QString("k23"));
        QCOMPARE(barState(page).section('|', 0, 2), QString("立即购买|on|join"));
        // Blue with L: no SKU carries the pair.
        QTest::mouseClick(valueButtons(sheet, 1).value(1), Qt::LeftButton);
        QVERIFY(!page->selectedSkuModel());
        QCOMPARE(barState(page).section('|', 0, 2), QString("该规格暂无|off|-"));
        head = qobject_cast<DetailModelDesCell *>(sheet->tableView()->cellForRowAtIndexPath(IndexPath(0, 0)));
        QVERIFY(head);
        QCOMPARE(head->priceLabel()->text(), DetailModelDesCellModel::unavailableText());
    }

    // Plus in the sheet counts past the wheel's 50, and the page, the cart parameters and the
    // chosen-variant row follow it.
    void quantityBeyondTheWheel()
    {
        NewGoodsDetailViewController *page = openLoaded();
        DetailModelView *sheet = openSheet(page);
        QVERIFY(sheet);
        page->selectedGoodsNum(50);
        const int last = int(sheet->dataSource().size()) - 1;
        sheet->tableView()->scrollToRowAtIndexPath(IndexPath(0, last), TableView::ScrollPosition::Bottom, false);
        auto *num = qobject_cast<DetailNumCell *>(sheet->tableView()->cellForRowAtIndexPath(IndexPath(0, last)));
        QVERIFY(num);
        QCOMPARE(num->countLabel()->text(), QString("50"));
        QVERIFY(num->addButton()->isEnabled());
        QTest::mouseClick(num->addButton(), Qt::LeftButton);
        QCOMPARE(page->selectedGoodsNum(), 51);
        QCOMPARE(page->parameters().value("num"), QVariant("51"));
        QCOMPARE(sheet->goodsNum(), 51);
        QCOMPARE(cellOf<DetailModelCell>(page, 2)->attrbuteNumLabel()->text(), QString("红色 S *51"));
    }

    // The go-to-top button shows exactly while the table is scrolled past 400, and takes it back up.
    void goTop()
    {
        QJsonObject goods = twoAttributeGoods();
        QJsonArray many;
        for (int i = 0; i < 60; ++i)
            many.append(QJsonObject{{"id", QString::number(i)}, {"name", QStringLiteral("第%1号保税仓库").arg(i)}});
        goods["repertory"] = many;
        NewGoodsDetailViewController *page = openLoaded(goods);
        TableView *table = page->tableView();
        QVERIFY(table->maximumContentOffset().y() > 450);
        const int S = Screen::width();
        QCOMPARE(page->goTop()->geometry(), QRect(S - 48, table->geometry().bottom() + 1 - 40 - 30, 40, 30));
        QVERIFY(!page->goTop()->isVisible());
        table->setContentOffset(QPointF(0, 401));
        QVERIFY(page->goTop()->isVisible());
        table->setContentOffset(QPointF(0, 400));
        QVERIFY(!page->goTop()->isVisible());
        table->setContentOffset(QPointF(0, 450));
        QTest::mouseClick(page->goTop(), Qt::LeftButton);
        ZOV_TRY_COMPARE(table->contentOffset().y(), 0.0);
        QVERIFY(!page->goTop()->isVisible());
    }
};

ZOV_TEST_MAIN(TestNewGoodsDetailViewController)
#include "tst_NewGoodsDetailViewController.moc"
