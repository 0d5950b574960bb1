// The whole road a shopper walks, through the application's root against the sandbox shop's own
// answers: home → search → goods list → goods page → a variant → cart → settle → confirmation →
// another address → pay → orders → logistics → member centre → sign out. The sandbox keeps the
// member's cart and orders, so the server's side is checked at the end of the road too.
#include "road/AppRoot.h"
#include "road/RoadApp.h"
#include "road/SandboxRoad.h"
#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "SandboxMembers.h"
#include "SandboxShop.h"

#include "cart/AddressViewController.h"
#include "cart/CartFootView.h"
#include "cart/CartTableHeadView.h"
#include "cart/CartViewController.h"
#include "cart/CashierViewController.h"
#include "cart/InvoiceViewController.h"
#include "catalogue/GoodsListViewController.h"
#include "catalogue/SearchCell.h"
#include "catalogue/SearchCollectionView.h"
#include "core/AppConfig.h"
#include "core/DAO.h"
#include "core/MemberSession.h"
#include "goods/DetailAttrbuteCell.h"
#include "goods/DetailModelView.h"
#include "goods/ImageButton.h"
#include "goods/NewGoodsDetailViewController.h"
#include "home/NewHomeViewController.h"
#include "member/LogisticsViewController.h"
#include "member/MyViewController.h"
#include "member/OrderCell.h"
#include "member/OrderViewController.h"
#include "member/SettingViewController.h"
#include "platform/foundation/InMemoryKeychain.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Reachability.h"
#include "platform/services/FakeAlipayClient.h"
#include "platform/services/FakeServices.h"
#include "platform/ui/AlertView.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace {

const QString kToken = QString::fromLatin1(SandboxMembers::sampleToken);

// A request of the sample member straight to the sandbox, as the server's side sees it; its msg.
QJsonValue askSandbox(SandboxShop &shop, const QString &path, const QMap<QString, QString> &query)
{
    SandboxRequest request{path, query, "token=" + kToken.toUtf8(), std::nullopt};
    const SandboxReply reply = shop.answer(request, QDateTime::currentSecsSinceEpoch());
    const QJsonObject envelope = QJsonDocument::fromJson(reply.body).object();
    return Json::string(envelope, "status") == QLatin1String("ok") ? envelope.value("msg") : QJsonValue();
}

// The skuids of an order or confirmation payload's parcels.
QStringList skusOf(const QJsonObject &order)
{
    QStringList skus;
    for (const QJsonValue &parcel : Json::array(order, "packageList")) {
        const QJsonArray lines = parcel.isArray() ? parcel.toArray() : Json::array(parcel.toObject(), "goodsList");
        for (const QJsonValue &line : lines)
            skus << Json::string(line.toObject(), "skuid");
    }
    skus.sort();
    return skus;
}

// The value button of that name on the variant sheet.
QAbstractButton *valueButton(DetailModelView *sheet, const QString &name)
{
    for (int i = 0; i < sheet->dataSource().size(); ++i) {
        auto *cell = qobject_cast<DetailAttrbuteCell *>(sheet->tableView()->cellForRowAtIndexPath(IndexPath(0, i)));
        if (!cell)
            continue;
        for (QAbstractButton *button : cell->buttons())
            if (button->text() == name && button->isVisible())
                return button;
    }
    return nullptr;
}

// The tile of goods id on a goods list, scrolled into view; null when the list does not hold it.
SearchCell *goodsTile(GoodsListViewController *list, const QString &id)
{
    for (int i = 0; i < list->goods().size(); ++i) {
        const NewGoodsDetailModelPtr item = list->goods().value(i);
        if (!item || item->ID() != id)
            continue;
        CollectionView *grid = list->collectionView();
        grid->scrollToItemAtIndexPath(IndexPath(0, i), CollectionView::ScrollPosition::CenteredVertically, false);
        auto *tile = qobject_cast<SearchCell *>(grid->cellForItemAtIndexPath(IndexPath(0, i)));
        return tile && tile->isVisible() ? tile : nullptr;
    }
    return nullptr;
}

// The row of the order of that id on an order list; -1 when it is not shown.
int orderRow(const OrderViewController *list, const QString &id)
{
    for (int i = 0; i < list->data().size(); ++i)
        if (list->data().at(i).model.ID() == id)
            return i;
    return -1;
}

int orderRowOfStatus(const OrderViewController *list, const QString &status)
{
    for (int i = 0; i < list->data().size(); ++i)
        if (list->data().at(i).model.status() == status)
            return i;
    return -1;
}

} // namespace

class TestWholeRoad : public QObject
{
    Q_OBJECT

    // Made before the server and gone after it: the server's thread answers through it.
    std::unique_ptr<SandboxShop> m_shop;
    FakeShopServer m_server;
    Road::AppRoot m_app;

    template <typename Screen>
    Screen *waitFor()
    {
        return QTest::qWaitFor([this] { return m_app.topAs<Screen>() != nullptr; }, TestSupport::waitMs) ? m_app.topAs<Screen>()
                                                                                           : nullptr;
    }

private slots:
    void initTestCase()
    {
        m_shop = std::make_unique<SandboxShop>(QStringLiteral(SANDBOX_DEFAULT_DATA_DIR));
        QVERIFY(Road::serveSandbox(m_server, *m_shop));
    }
    void cleanupTestCase()
    {
        m_app.close();
        m_server.stop();
    }
    void cleanup()
    {
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        m_app.close();
    }

    void fromHomeToSignedOut()
    {
        FakeServices services; // the payment services: Alipay answers as the member's phone would
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        Road::storeSession(kToken, MemberSession::PasswordSession);
        m_app.launch();
        QVERIFY(m_app.hasTabs());
        auto *home = waitFor<NewHomeViewController>();
        QVERIFY(home);

        // Home: the search bar opens the search over the channels; "milk" and Return searches it.
        QTest::mouseClick(home->searchBar(), Qt::LeftButton);
        ZOV_TRY_VERIFY(home->searchBar()->hasFocus());
        QVERIFY(m_server.waitForAnswer("/hotwords/index"));
        ZOV_TRY_COMPARE(Road::searchWords(home->searchViewController()->searchCollentionView(), 0).value(0), QStringLiteral("奶粉"));
        QTest::keyClicks(home->searchBar(), QStringLiteral("milk"));
        QTest::keyClick(home->searchBar(), Qt::Key_Return);
        auto *list = waitFor<GoodsListViewController>();
        QVERIFY(list);
        QCOMPARE(list->sourceType(), GoodsListQuery::SourceType::Keyword);
        ZOV_TRY_COMPARE(list->goods().size(), 8);
        QCOMPARE(m_server.lastRequest("/goods/search").query.value("keyword"), QStringLiteral("milk"));

        // The infant formula's tile opens its goods page, on its default 900g.
        SearchCell *tile = goodsTile(list, "1002");
        QVERIFY(tile);
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 20));
        auto *page = waitFor<NewGoodsDetailViewController>();
        QVERIFY(page);
        QCOMPARE(page->goodsID(), QStringLiteral("1002"));
        ZOV_TRY_VERIFY(page->goodsModel().has_value());
        QCOMPARE(page->selectedSkuModel() ? page->selectedSkuModel()->ID() : QString(), QStringLiteral("100202"));

        // "加入购物车" opens the variant sheet; two tins are chosen, a second tap adds them.
        QTest::mouseClick(page->joinCartBt(), Qt::LeftButton);
        DetailModelView *sheet = page->detailModelView();
        QVERIFY(sheet && sheet->isShowing());
        QAbstractButton *twoTins = valueButton(sheet, QStringLiteral("900g×2罐"));
        QVERIFY(twoTins);
        QTest::mouseClick(twoTins, Qt::LeftButton);
        QCOMPARE(page->selectedSkuModel() ? page->selectedSkuModel()->ID() : QString(), QStringLiteral("100203"));
        QVERIFY(TestSupport::freshRecord(m_server));
        QTest::mouseClick(page->joinCartBt(), Qt::LeftButton);
        QVERIFY(m_server.waitForAnswer("/member/cart/update"));
        ZOV_TRY_COMPARE(TestSupport::toastText(page), QStringLiteral("加入成功"));
        QCOMPARE(m_server.lastRequest("/member/cart/update").query.value("skuid"), QStringLiteral("100203"));

        // The page's cart button leads to the cart tab, which holds the new line in the bonded group.
        QTest::mouseClick(page->cartButton(), Qt::LeftButton);
        auto *cart = waitFor<CartViewController>();
        QVERIFY(cart);
        QVERIFY(m_server.waitForAnswer("/member/cart/indexnew"));
        QVERIFY(TestSupport::networkQuiet());
        ZOV_TRY_VERIFY(cart->footView()->isVisible());

        // Only the bonded group is settled: select-all off, the group's box on.
        cart->footView()->checkallBtn()->click();
        auto *bonded = qobject_cast<CartTableHeadView *>(cart->tableView()->headerViewForSection(0));
        QVERIFY(bonded && bonded->isVisible());
        QCOMPARE(bonded->titleLabel()->text(), QStringLiteral("保税区发货"));
        QTest::mouseClick(bonded->selectBoxBtn(), Qt::LeftButton);
        QVERIFY(!cart->footView()->priceLabel()->text().contains(QStringLiteral("￥0.0<")));
        QVERIFY(TestSupport::freshRecord(m_server));
        QTest::mouseClick(cart->footView()->settleButton(), Qt::LeftButton);
        auto *invoice = waitFor<InvoiceViewController>();
        QVERIFY(invoice);
        const RecordedRequest confirm = m_server.lastRequest(QStringLiteral("/member/invoice/newconfirm"));
        QCOMPARE(confirm.query.value("invoicekey"), QStringLiteral("bonded"));
        QVERIFY(confirm.query.value("mobilecheck").split(',').contains("100203"));
        QVERIFY(invoice->addressModel());
        QCOMPARE(invoice->addressModel()->ID(), QStringLiteral("501"));

        // The address row: the member's list, and the Shanghai address taken instead.
        QVERIFY(Road::tapRow(invoice->tableView(), {0, 0}));
        auto *addresses = waitFor<AddressViewController>();
        QVERIFY(addresses);
        ZOV_TRY_COMPARE(addresses->data().size(), 2);
        QCOMPARE(addresses->data().at(1).ID(), QStringLiteral("502"));
        QVERIFY(Road::tapRow(addresses->tableView(), {0, 1}));
        QCOMPARE(waitFor<InvoiceViewController>(), invoice);
        QCOMPARE(invoice->addressModel()->ID(), QStringLiteral("502"));

        // Pay: the order is placed to that address, with the red packet the confirmation chose,
        // and the cashier opens on it.
        const QString packet = invoice->selectedBounsModel() ? invoice->selectedBounsModel()->ID() : QString();
        QVERIFY(!packet.isEmpty()); // the sample member's unused packets both suit an order this size
        QVERIFY(TestSupport::freshRecord(m_server));
        QTest::mouseClick(invoice->payButton(), Qt::LeftButton);
        auto *cashier = waitFor<CashierViewController>();
        QVERIFY(cashier);
        QCOMPARE(m_server.lastRequest(Road::placeOrderPath).query.value("addressid"), QStringLiteral("502"));
        QCOMPARE(m_server.lastRequest(Road::placeOrderPath).query.value("rporderid"), packet);
        const QString orderId = cashier->orderId();
        QVERIFY(!orderId.isEmpty());

        // Alipay, answered "9000" as by the member's phone: the sandbox takes the order as paid.
        QVERIFY(Road::tapRow(cashier->tableView(), {0, CashierViewController::AlipayRow}));
        ZOV_TRY_VERIFY(services.alipay().hasPendingPayment());
        QCOMPARE(m_server.lastRequest("/pay").query.value("invoiceid"), orderId);
        QVERIFY(services.alipay().finishPayment("9000"));
        QVERIFY(m_server.waitForAnswer("/member/invoice/detail"));
        QCOMPARE(m_server.lastRequest("/member/invoice/detail").query.value("id"), orderId);
        // The draw's prize page follows the payment.
        QVERIFY(m_server.waitForAnswer("/activity/draw"));
        ZOV_TRY_COMPARE(Road::screenName(m_app.top()), QStringLiteral("ZOVWebViewController"));

        // Member centre → "待收货": the new order, paid, among the shipped ones.
        QVERIFY(m_app.tapTab(4));
        auto *my = waitFor<MyViewController>();
        QVERIFY(my);
        auto *toReceive = my->tableView()->findChild<QAbstractButton *>("orderShortcut2");
        QVERIFY(toReceive);
        const qint64 receivable = Json::integer(askSandbox(*m_shop, "/member/invoice/status", {}).toObject(), "paid");
        QVERIFY(receivable >= 2); // the new order and the sample member's shipped one at least
        ZOV_TRY_COMPARE(toReceive->findChild<QLabel *>("badge")->text(), QString::number(receivable));
        QTest::mouseClick(toReceive, Qt::LeftButton);
        auto *orders = waitFor<OrderViewController>();
        QVERIFY(orders);
        ZOV_TRY_VERIFY(orderRow(orders, orderId) >= 0);
        QCOMPARE(orders->data().at(orderRow(orders, orderId)).model.status(), QStringLiteral("paid"));

        // Logistics of the shipped order: its two parcels, the first tracked.
        const int shipped = orderRowOfStatus(orders, QStringLiteral("send"));
        QVERIFY(shipped >= 0);
        auto *row = Road::rowCellAs<OrderCell>(orders->tableView(), {0, shipped});
        QVERIFY(row);
        QCOMPARE(row->muneBtn2()->imageName(), QStringLiteral("order_logistics"));
        QTest::mouseClick(row->muneBtn2(), Qt::LeftButton);
        auto *logistics = waitFor<LogisticsViewController>();
        QVERIFY(logistics);
        QCOMPARE(logistics->buttons().size(), 2);
        ZOV_TRY_VERIFY(logistics->expressModel().has_value());
        m_app.back();
        QCOMPARE(waitFor<OrderViewController>(), orders);
        m_app.back();
        QCOMPARE(waitFor<MyViewController>(), my);

        // Settings → "退出登录" → "确定": signed out here and on the server.
        auto *bottom = Road::rowCell(my->tableView(), {3, 0});
        QVERIFY(bottom);
        auto *settingsButton = bottom->findChild<QPushButton *>(QStringLiteral("button102"));
        QVERIFY(settingsButton);
        QTest::mouseClick(settingsButton, Qt::LeftButton);
        auto *settings = waitFor<SettingViewController>();
        QVERIFY(settings);
        QVERIFY(TestSupport::freshRecord(m_server));
        QTest::mouseClick(settings->logoutButton(), Qt::LeftButton);
        QVERIFY(Road::lastAlert());
        Road::lastAlert()->buttonAtIndex(1)->click();
        QCOMPARE(waitFor<MyViewController>(), my);
        QVERIFY(!AppConfig::isLogin());
        ZOV_TRY_VERIFY(my->headView()->loginButton()->isVisible());
        QVERIFY(m_server.waitForAnswer("/user/logout"));

        // The server's side: the paid order holds the chosen variant, which left the cart, and
        // the red packet is used.
        const QJsonObject order = askSandbox(*m_shop, "/member/invoice/detail", {{"id", orderId}}).toObject();
        QCOMPARE(Json::string(order, "status"), QStringLiteral("paid"));
        QVERIFY(skusOf(order).contains("100203"));
        QCOMPARE(Json::string(Json::object(order, "address"), "id"), QStringLiteral("502"));
        QStringList used;
        for (const QJsonValue &bonus : Json::array(askSandbox(*m_shop, "/member/bonus", {}).toObject(), "used"))
            used << Json::string(bonus.toObject(), "id");
        QVERIFY2(used.contains(packet), qPrintable(used.join(',')));
        const QJsonArray groups = askSandbox(*m_shop, "/member/cart/indexnew", {}).toArray();
        for (const QJsonValue &group : groups)
            QVERIFY2(Json::string(group.toObject(), "key") != QLatin1String("bonded"), "the settled lines stayed in the cart");
    }
};

ZOV_TEST_MAIN(TestWholeRoad)
#include "tst_WholeRoad.moc"
