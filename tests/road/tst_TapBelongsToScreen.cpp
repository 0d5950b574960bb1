#include "road/AppRoot.h"
#include "road/RoadApp.h"
#include "support/HandMouse.h"
#include "support/JsonFixture.h"
#include "support/TestMain.h"

#include "cart/AddAddressViewController.h"
#include "cart/AddressViewController.h"
#include "cart/CartViewController.h"
#include "cart/CashierViewController.h"
#include "cart/InvoiceViewController.h"
#include "core/PickerSheet.h"
#include "goods/ImageButton.h"
#include "core/ScreenRoutes.h"
#include "platform/ui/TableViewCell.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QStyleHints>

namespace {
using TestSupport::HandMouse;
using TestSupport::json;

const QString kAddresses = QStringLiteral("/member/address");
const QString kAddAddress = QStringLiteral("/member/address/add");
const QString kAddressDetail = QStringLiteral("/member/address/detail");
const QString kDeleteAddress = QStringLiteral("/member/address/del");
const QString kAreas = QStringLiteral("/area/childs");

QJsonObject address(int id)
{
    return QJsonObject{{"id", QString::number(id)}, {"name", "张三"}, {"tel", "13800000000"},
                       {"idcard", "110101199003074514"}, {"fullname", "北京北京市东城区"},
                       {"detail", QStringLiteral("金融街%1号").arg(id)}};
}

// Enough addresses for the list to fill the window under an alert.
QJsonArray addresses()
{
    QJsonArray list;
    for (int id = 50; id < 58; ++id)
        list.append(address(id));
    return list;
}

int doubleClickInterval()
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

// The widget at a point of the window lies in a row of the table.
bool isInRowOf(QWidget *widget, TableView *table)
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *cell = qobject_cast<TableViewCell *>(w))
            return table->isAncestorOf(cell);
    return false;
}

} // namespace

// A double click whose first click closes a screen leaves its second with that screen: the
// screen revealed under it does not act on it, with the slide of the pop or without, while a
// member's next tap after the double-click interval works at once.
class TestTapBelongsToScreen : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;

    // The address form opened from the order confirmation's address list, filled in.
    AddAddressViewController *openFilledForm(Road::App &app, InvoiceViewController *&invoice)
    {
        app.tapTab(Road::CartTab);
        auto *cart = app.waitFor<CartViewController>();
        if (!cart || !QTest::qWaitFor([cart] { return cart->footView()->isVisible(); }, TestSupport::waitMs))
            return nullptr;
        QTest::mouseClick(cart->footView()->settleButton(), Qt::LeftButton);
        invoice = app.waitFor<InvoiceViewController>();
        if (!invoice || !Road::tapRow(invoice->tableView(), {0, 0}))
            return nullptr;
        auto *list = app.waitFor<AddressViewController>();
        if (!list || !m_server.waitForAnswer(kAddresses))
            return nullptr;
        QTest::mouseClick(list->addButton(), Qt::LeftButton);
        auto *form = app.waitFor<AddAddressViewController>();
        if (!form || !form->field(AddAddressViewController::NameRow))
            return nullptr;
        Road::typeText(form->field(AddAddressViewController::NameRow), QStringLiteral("李四"));
        Road::typeText(form->field(AddAddressViewController::IdcardRow), QStringLiteral("110101199003074514"));
        Road::typeText(form->field(AddAddressViewController::TelRow), QStringLiteral("13900000000"));
        if (!Road::tapRow(form->tableView(), {0, AddAddressViewController::AreaRow})
            || !QTest::qWaitFor([form] { return form->areaSheet() && form->areaSheet()->items(2).size() == 1; },
                                TestSupport::waitMs))
            return nullptr;
        form->areaSheet()->ensureButton()->click();
        if (!QTest::qWaitFor([form] { return !form->pickerRowText(AddAddressViewController::AreaRow).isEmpty(); },
                             TestSupport::waitMs))
            return nullptr;
        return form;
    }

    static void animatedRows()
    {
        QTest::addColumn<bool>("animated");
        QTest::newRow("no animations") << false;
        QTest::newRow("the slide") << true;
    }

private slots:
    void initTestCase() { QVERIFY(TestSupport::serveShop(m_server)); }
    void init()
    {
        Animations::setEnabled(false);
        QVERIFY(Road::begin(m_server, true));
        m_server.setJson("/member/cart/indexnew",
                         json("[{'key':'bonded','name':'保税仓','list':[{'id':'A','price':'30.00','num':'2'}]}]"));
        m_server.setJson("/activity/cartmsg", json("{}"));
        QJsonArray parcels;
        parcels.append(QJsonArray{QJsonObject{{"skuid", "A"}, {"num", "2"}, {"price", "30.00"}, {"tax", "0"},
                                              {"sku", QJsonObject{{"id", "A"}, {"productInfo", QJsonObject{{"name", "奶粉"}}}}}}});
        m_server.setJson(Road::confirmPath,
                         QJsonObject{{"packageList", parcels}, {"price", "60.00"}, {"freight", "0"}, {"tax", "0"},
                                     {"balance", "60.00"}, {"redpacket", QJsonArray()}, {"addressinfo", address(50)}});
        m_server.setJson(kAddresses, addresses());
        m_server.setHandler(kAreas, [](const RecordedRequest &request) {
            static const QMap<QString, QString> tree = {{"1", "[{'id':'11','name':'北京'}]"},
                                                        {"11", "[{'id':'1101','name':'北京市'}]"},
                                                        {"1101", "[{'id':'110101','name':'东城区'}]"}};
            return FakeReply::envelope(json(tree.value(request.query.value("id"), "[]")));
        });
        // The shop answers at once.
        m_server.setJson(kAddAddress, QJsonValue("58"));
        m_server.setJson(kAddressDetail, address(58));
        m_server.setJson(kDeleteAddress, QJsonValue("ok"));
        m_server.setJson(Road::placeOrderPath, json("{'balance':'60.00','gettime':900,'invoiceid':'INV-9'}"));
    }
    void cleanup()
    {
        Animations::setEnabled(false);
        Road::end();
    }

    // "保存" of the form and "去支付" of the confirmation sit at one place: the second click of a
    // double click on "保存" places no order.
    void aDoubleClickOnSavePlacesNoOrder_data() { animatedRows(); }
    void aDoubleClickOnSavePlacesNoOrder()
    {
        QFETCH(bool, animated);
        Road::App app;
        InvoiceViewController *invoice = nullptr;
        AddAddressViewController *form = openFilledForm(app, invoice);
        QVERIFY(form);
        QWidget *window = form->view()->window();
        const QPoint at = HandMouse::centreOf(form->saveButton());
        QVERIFY(TestSupport::freshRecord(m_server));
        Animations::setEnabled(animated);

        HandMouse hand;
        hand.click(window, at, 0);
        ZOV_TRY_COMPARE(app.topAs<InvoiceViewController>(), invoice);
        QCOMPARE(invoice->addressModel()->ID(), QStringLiteral("58"));
        app.nav(app.main()->selectedIndex())->finishTransition();
        QCOMPARE(window->childAt(at), invoice->payButton());
        QVERIFY(invoice->payButton()->isEnabled());
        // With the slide the second click comes as late as a slow double click does.
        hand.click(window, at, animated ? 350 : 150);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(kAddAddress), 1);
        QCOMPARE(m_server.requestCount(Road::placeOrderPath), 0);
        QCOMPARE(app.topAs<InvoiceViewController>(), invoice);

        // The member's own tap, after the interval, places the order.
        hand.click(window, at, doubleClickInterval() + 100);
        QVERIFY(app.waitFor<CashierViewController>());
        QCOMPARE(m_server.requestCount(Road::placeOrderPath), 1);
    }

    // "确定" of the alert that deletes an address: the second click of a double click opens no
    // address of the list that the form goes back to.
    void aDoubleClickOnAnAlertsConfirmDeletesOnly_data() { animatedRows(); }
    void aDoubleClickOnAnAlertsConfirmDeletesOnly()
    {
        QFETCH(bool, animated);
        Road::App app;
        app.tapTab(Road::CartTab);
        QVERIFY(app.waitFor<CartViewController>());
        // The member centre's address management.
        app.nav(app.main()->selectedIndex())
            ->pushViewController(ScreenRoutes::make(ScreenRoutes::Address, {{QStringLiteral("pushType"), 1}}), false);
        auto *list = app.waitFor<AddressViewController>();
        QVERIFY(list);
        ZOV_TRY_COMPARE(list->tableView()->numberOfRowsInSection(0), 8);
        QVERIFY(Road::tapRow(list->tableView(), {0, 0}));
        auto *form = app.waitFor<AddAddressViewController>();
        QVERIFY(form);
        QTest::mouseClick(form->deleteButton(), Qt::LeftButton);
        ZOV_TRY_VERIFY(Road::lastAlert());
        QPushButton *confirm = Road::lastAlert()->buttonAtIndex(1);
        QCOMPARE(confirm->text(), QStringLiteral("确定"));
        QWidget *window = form->view()->window();
        const QPoint at = HandMouse::centreOf(confirm);
        QVERIFY(TestSupport::freshRecord(m_server));
        Animations::setEnabled(animated);

        HandMouse hand;
        hand.click(window, at, 0);
        ZOV_TRY_COMPARE(app.topAs<AddressViewController>(), list);
        app.nav(app.main()->selectedIndex())->finishTransition();
        // The list shows what the shop holds again; an address row lies under the point.
        ZOV_TRY_VERIFY(isInRowOf(window->childAt(at), list->tableView()));
        hand.click(window, at, animated ? 350 : 150);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(kDeleteAddress), 1);
        QCOMPARE(app.topAs<AddressViewController>(), list);

        // A tap after the interval opens the address under it.
        hand.click(window, at, doubleClickInterval() + 100);
        QVERIFY(app.waitFor<AddAddressViewController>());
    }
};

ZOV_TEST_MAIN(TestTapBelongsToScreen)
#include "tst_TapBelongsToScreen.moc"
