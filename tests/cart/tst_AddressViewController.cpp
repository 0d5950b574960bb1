/*
 * Runs AddressViewController against a FakeShopServer that answers "/member/address", in both of
 * its modes. In managing mode the rows show the default mark and a masked id number, and a tap
 * opens the edit form. In choosing mode the row whose id matches setSelectedAddressID is marked,
 * and a tap hands that address to the ChooserScreen set as popViewController, then returns to it.
 * Reload tests cover several cases: a failed reload keeps the rows and shows a toast, entries
 * without an id are dropped, nothing is sent while offline, and a stale reply is ignored. Before
 * each test, init resets the server's record, reachability, the token and the two-address reply,
 * so every test starts from the same state.
 */
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"
#include "support/TextFit.h"
#include "cart/ChooserScreen.h"

#include "cart/AddAddressViewController.h"
#include "cart/AddressCell.h"
#include "cart/AddressChooser.h"
#include "cart/AddressViewController.h"
#include "app/ScreenTable.h"
#include "core/Config.h"
#include "core/ScreenRoutes.h"
#include "core/XTRefreshGifHeader.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QScopeGuard>

namespace {
using TestSupport::json;

// Two addresses in the single-quoted form that TestSupport::json reads. Ids 7 and 8 are the ones
// the choosing tests select. The first gives its default flag as the number 1 and the second as
// the string '0', and only the first is shown as the default.
const char *const kTwo = "[{'id':'7','name':'张三','tel':'13800000000','idcard':'110101199003074514',"
                         "'fullname':'北京北京市东城区','detail':'一号','def':1},"
                         "{'id':'8','name':'李四','tel':'13900000000','idcard':'110101199003075876',"
                         "'fullname':'上海上海市黄浦区','detail':'二号','def':'0'}]";

// Returns the cell at the given row of section 0, or nullptr from qobject_cast when that cell is
// not an AddressCell.
AddressCell *row(AddressViewController *list, int index)
{
    return qobject_cast<AddressCell *>(list->tableView()->cellForRowAtIndexPath({0, index}));
}
} // namespace

// The address list in its managing and choosing modes, against the fake shop.
class TestAddressViewController : public QObject
{
    Q_OBJECT
private slots:
    // The fake shop is started once for the whole class, and init only clears what it recorded.
    void initTestCase() { QVERIFY(TestSupport::serveShop(m_server)); }
    void init()
    {
        // Clears the recorded requests, so counts such as waitForAnswer(path, 2) count from the
        // start of this test.
        QVERIFY(TestSupport::freshRecord(m_server));
        // Loads are only sent while reachable; offlineSendsNothing and the offline failure row
        // switch this off themselves.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        Config::currentConfig().setToken(QStringLiteral("T"));
        // The default reply for every test; tests that need another reply replace it before the
        // list loads.
        m_server.setJson("/member/address", json(kTwo));
    }
    void cleanup() { TestSupport::settle(); }

    void managingShowsTheDefaultAndOpensTheFormToEdit()
    {
        TestSupport::ScreenFixture fixture;
        AddressViewController *list = openManaging(fixture);
        QVERIFY(list);
        QCOMPARE(list->title(), QStringLiteral("地址管理"));
        // The managing list's request carries no query parameters.
        QCOMPARE(m_server.lastRequest("/member/address").query.size(), 0);
        AddressCell *first = row(list, 0);
        // Managing rows are cell type 1, while choosing rows are type 2.
        QCOMPARE(first->cellType(), 1);
        QVERIFY(!first->defaultImage()->isHidden());
        // The id label masks the middle digits of the id number and keeps its first three and last
        // four digits.
        QCOMPARE(first->idLabel()->text(), QStringLiteral("身份证号：110***********4514"));
        QVERIFY(row(list, 1)->defaultImage()->isHidden());

        // Taps the second row, id 8. finishTransition completes the push so that topViewController
        // is the new form.
        list->didSelectRowAtIndexPath(list->tableView(), {0, 1});
        fixture.nav()->finishTransition();
        auto *form = qobject_cast<AddAddressViewController *>(fixture.nav()->topViewController());
        QVERIFY(form);
        QCOMPARE(form->pushIndex(), int(AddAddressViewController::EditIndex));
        QCOMPARE(form->model().ID(), QStringLiteral("8"));
        // A form opened from the managing list gets push type 0; one opened from the choosing list
        // gets 2.
        QCOMPARE(form->pushType(), 0);

        // Back on the list, it asks again and lists what the server now holds.
        m_server.setJson("/member/address", json("[{'id':'8','name':'李四','fullname':'上海','detail':'三号'}]"));
        // Popping back makes the list load again, so this is the second answer counted since init.
        fixture.pop();
        QVERIFY(m_server.waitForAnswer("/member/address", 2));
        // The reply arrives asynchronously, so the row count is polled rather than read once.
        ZOV_TRY_COMPARE(list->data().size(), 1);
        // The address label joins fullname and detail with no separator: "上海" + "三号".
        QCOMPARE(row(list, 0)->addressLabel()->text(), QStringLiteral("上海三号"));
    }

    // Texts longer than their frames end in "…" inside them, on a large and a small phone: a long
    // name stops before the phone number, an address of three lines shows two, the second cut.
    // What fits shows whole.
    void longTextsEndInsideTheirFrames_data()
    {
        // Adds a "size" column with one row for a large phone and one for a small phone.
        TestSupport::addPhoneRows("size");
    }
    void longTextsEndInsideTheirFrames()
    {
        QFETCH(QSize, size);
        const TestSupport::PhoneScreen phone(size);
        const QString name = QStringLiteral("欧阳娜娜Nana Ouyang-Smith的收货代理人");
        const QString detail = QStringLiteral("建国门外大街甲十二号新华保险大厦南塔楼二十三层二三零五室（工作日九点至十八点收货，"
                                              "周末请放门卫室并电话通知收件人）");
        // Only the first address gets the long name and detail; the second keeps the short texts
        // that must show whole.
        QJsonArray addresses = json(kTwo).toArray();
        QJsonObject first = addresses.at(0).toObject();
        first.insert("name", name);
        first.insert("detail", detail);
        addresses.replace(0, first);
        m_server.setJson("/member/address", addresses);
        TestSupport::ScreenFixture fixture;
        AddressViewController *list = openManaging(fixture);
        QVERIFY(list);
        for (int index = 0; index < 2; ++index) {
            AddressCell *cell = row(list, index);
            QVERIFY(cell);
            // textCut reports the part of a label's text that falls outside its frame, so an empty
            // result for every label means the text was shortened before it was set.
            for (const QLabel *label : {cell->nameLabel(), cell->phoneLabel(), cell->addressLabel(), cell->idLabel()})
                QVERIFY2(TestSupport::textCut(label).isEmpty(), qPrintable(label->text() + ": " + TestSupport::textCut(label)));
            QVERIFY(cell->nameLabel()->geometry().right() < cell->phoneLabel()->geometry().left());
            QCOMPARE(cell->phoneLabel()->text(), index == 0 ? QStringLiteral("13800000000") : QStringLiteral("13900000000"));
        }
        AddressCell *cell = row(list, 0);
        const QString shownName = cell->nameLabel()->text();
        // With its trailing U+2026 removed, the shown name must be a prefix of the full name.
        QVERIFY2(shownName.endsWith(QChar(0x2026)) && name.startsWith(shownName.chopped(1)), qPrintable(shownName));
        const QStringList lines = cell->addressLabel()->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.last().endsWith(QChar(0x2026)), qPrintable(lines.last()));
        // The two lines joined, minus the ellipsis, must be a prefix of fullname followed by
        // detail.
        QVERIFY((QStringLiteral("北京北京市东城区") + detail).startsWith(lines.join(QString()).chopped(1)));
        QCOMPARE(row(list, 1)->nameLabel()->text(), QStringLiteral("李四"));
        QCOMPARE(row(list, 1)->addressLabel()->text(), QStringLiteral("上海上海市黄浦区二号"));
        // Setting ZOV_GRAB saves a screenshot per phone width.
        if (qEnvironmentVariableIsSet("ZOV_GRAB"))
            fixture.window()->grab().save(QStringLiteral("/tmp/address-%1.png").arg(size.width()));
    }

    void choosingMarksTheOrdersAddress_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QList<bool>>("marks");
        // Selecting id 8 marks only the second row.
        QTest::newRow("the second") << "8" << kTwo << QList<bool>{false, true};
        QTest::newRow("none chosen") << "" << kTwo << QList<bool>{false, false};
        QTest::newRow("not listed") << "99" << kTwo << QList<bool>{false, false};
        // One entry gives id 5 as a number and the other as the string "5". Only the first is
        // marked, so a numeric id matches the selected string and only the first match is marked.
        QTest::newRow("same id twice: the first only")
            << "5" << "[{'id':5,'name':'A'},{'id':'5','name':'B'}]" << QList<bool>{true, false};
    }
    void choosingMarksTheOrdersAddress()
    {
        QFETCH(QString, selected);
        QFETCH(QString, reply);
        QFETCH(QList<bool>, marks);
        m_server.setJson("/member/address", json(reply));
        TestSupport::ScreenFixture fixture;
        fixture.open();
        auto *list = fixture.push(new AddressViewController);
        list->setPushType(AddressViewController::ChooseType);
        list->setSelectedAddressID(selected);
        QVERIFY(m_server.waitForAnswer("/member/address"));
        ZOV_TRY_COMPARE(list->data().size(), marks.size());
        for (int i = 0; i < marks.size(); ++i) {
            // isSelected is optional, and an unset value counts as not marked.
            QCOMPARE(list->data().at(i).isSelected().value_or(false), marks.at(i));
            AddressCell *cell = row(list, i);
            QCOMPARE(cell->cellType(), 2);
            // In choosing mode every row shows its default image, not just the default address.
            QVERIFY(!cell->defaultImage()->isHidden());
            // A marked row's background is pink (255, 209, 221); every other row is white.
            QCOMPARE(cell->bgView()->palette().color(QPalette::Window),
                     marks.at(i) ? QColor(255, 209, 221) : QColor(Qt::white));
        }
    }

    void aTapHandsTheAddressBackAndReturns()
    {
        TestSupport::ScreenFixture fixture;
        auto *confirmation = new ChooserScreen;
        fixture.open(confirmation);
        auto *list = fixture.push(new AddressViewController);
        list->setPushType(AddressViewController::ChooseType);
        list->setSelectedAddressID(QStringLiteral("7"));
        // The chooser set here is what receives the tapped address.
        list->setPopViewController(confirmation);
        QVERIFY(m_server.waitForAnswer("/member/address"));
        ZOV_TRY_COMPARE(list->data().size(), 2);
        list->didSelectRowAtIndexPath(list->tableView(), {0, 1});
        fixture.nav()->finishTransition();
        // Exactly one address is handed over: the tapped one, with its idcard field intact. The
        // navigation stack then returns to the confirmation screen.
        QCOMPARE(confirmation->chosen.size(), 1);
        QCOMPARE(confirmation->chosen.first().ID(), QStringLiteral("8"));
        QCOMPARE(confirmation->chosen.first().idcard(), QStringLiteral("110101199003075876"));
        QCOMPARE(fixture.nav()->topViewController(), confirmation);
    }

    void withoutAChooserATapDoesNothing_data()
    {
        QTest::addColumn<int>("pushType");
        // Choosing mode (type 2) whose popViewController is not a ChooserScreen.
        QTest::newRow("choosing, no chooser") << 2;
        // A push type outside the known ones.
        QTest::newRow("unknown type") << 5;
    }
    void withoutAChooserATapDoesNothing()
    {
        QFETCH(int, pushType);
        TestSupport::ScreenFixture fixture;
        fixture.open();
        auto *list = fixture.push(new AddressViewController);
        list->setPushType(pushType);
        list->setPopViewController(fixture.root()); // not a chooser
        QVERIFY(m_server.waitForAnswer("/member/address"));
        ZOV_TRY_COMPARE(list->data().size(), 2);
        list->didSelectRowAtIndexPath(list->tableView(), {0, 0});
        fixture.nav()->finishTransition();
        // With no chooser to hand the address to, the tap leaves the list on top.
        QCOMPARE(fixture.nav()->topViewController(), list);
    }

    void addingFromTheChoosingListCarriesTheOrderFlow()
    {
        TestSupport::ScreenFixture fixture;
        auto *confirmation = new ChooserScreen;
        fixture.open(confirmation);
        auto *list = fixture.push(new AddressViewController);
        list->setPushType(AddressViewController::ChooseType);
        list->setPopViewController(confirmation);
        // The add button in choosing mode opens the form with AddIndex and push type 2, and passes
        // on the same popViewController so the form can hand back to the order flow.
        list->addButton()->click();
        fixture.nav()->finishTransition();
        auto *form = qobject_cast<AddAddressViewController *>(fixture.nav()->topViewController());
        QVERIFY(form);
        QCOMPARE(form->pushIndex(), int(AddAddressViewController::AddIndex));
        QCOMPARE(form->pushType(), 2);
        QCOMPARE(form->popViewController(), confirmation);
        QCOMPARE(form->title(), QStringLiteral("添加地址"));
    }

    // A failed reload says so and keeps the addresses shown; only a list that really is empty
    // empties it.
    void failuresKeepTheList_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("rows");
        const QString failure = QStringLiteral("网络或数据错误！");
        // A refusal that carries text shows that text as the toast.
        QTest::newRow("refused") << FakeReply::envelope(QStringLiteral("请先登录"), "error") << true << "请先登录" << 2;
        // A refusal without text falls back to a fixed load-failure message.
        QTest::newRow("refused without words") << FakeReply::envelope(QJsonValue(), "error") << true << "数据加载失败" << 2;
        QTest::newRow("connection dropped") << FakeReply::dropped() << true << failure << 2;
        QTest::newRow("not JSON") << FakeReply::text("<html>", "text/html") << true << failure << 2;
        QTest::newRow("cut") << FakeReply::text("{\"status\":\"ok\",\"msg\":[{\"id\":", "application/json") << true
                             << failure << 2;
        QTest::newRow("server error") << FakeReply::text("busy", "text/plain", 503) << true << failure << 2;
        // Only an empty list empties the rows, and it says there are no addresses yet.
        QTest::newRow("empty list") << FakeReply::envelope(QJsonArray()) << true << "您还没有添加收货地址" << 0;
        QTest::newRow("msg not a list") << FakeReply::envelope(QStringLiteral("x")) << true << failure << 2;
        QTest::newRow("msg null") << FakeReply::envelope(QJsonValue()) << true << failure << 2;
        // When no entry has a usable id, the reply counts as a failure rather than an empty list.
        QTest::newRow("no address with an id")
            << FakeReply::envelope(json("[{'name':'无号'},{'id':'  '},7,null]")) << true << failure << 2;
        // While offline, the toast is the network-unavailable message instead of the generic
        // failure.
        QTest::newRow("dropped, network down") << FakeReply::dropped() << false << "当前网络不可用，请检测网络设置" << 2;
    }
    void failuresKeepTheList()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, online);
        QFETCH(QString, toast);
        QFETCH(int, rows);
        TestSupport::ScreenFixture fixture;
        fixture.open();
        auto *list = fixture.push(new AddressViewController);
        list->setPushType(AddressViewController::ManageType);
        // The first load, with kTwo, has to fill both rows before the failing reply is installed.
        ZOV_TRY_COMPARE(list->data().size(), 2);
        m_server.setReply("/member/address", reply);
        // Reachability is switched off only after this reload's request is out, so the dropped
        // reply, not a skipped request, is what meets the offline state.
        list->placeOfReceipt();
        if (!online)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        QVERIFY(m_server.waitForAnswer("/member/address", 2));
        // roundTrip checks that the failure triggered no further request.
        QVERIFY(TestSupport::roundTrip(m_server));
        // The progress HUD has either never been created or has been hidden again.
        ZOV_TRY_VERIFY(!list->HUD() || list->HUD()->isHidden());
        QCOMPARE(list->data().size(), rows);
        QCOMPARE(list->tableView()->numberOfRowsInSection(0), rows);
        QCOMPARE(TestSupport::toastText(list), toast);
        // The pull-to-refresh header stops even when the load fails.
        QVERIFY(!list->header()->isRefreshing());
    }

    // An entry that is no address with an id is left out; the others are listed, in reply order.
    void entriesWithoutAnIdAreLeftOut_data()
    {
        QTest::addColumn<QString>("msg");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("an address without its id") << "[{'id':'7','name':'张三'},{'name':'无号'}]" << QStringList{"7"};
        QTest::newRow("a number for an address") << "[{'id':'7','name':'张三'},7]" << QStringList{"7"};
        QTest::newRow("blank id, null, a list between")
            << "[{'id':' ','name':'空'},{'id':'7','name':'张三'},null,[1],{'id':8,'name':'李四'}]" << QStringList{"7", "8"};
    }
    void entriesWithoutAnIdAreLeftOut()
    {
        QFETCH(QString, msg);
        QFETCH(QStringList, ids);
        m_server.setJson("/member/address", json(msg));
        TestSupport::ScreenFixture fixture;
        fixture.open();
        auto *list = fixture.push(new AddressViewController);
        list->setPushType(AddressViewController::ManageType);
        QVERIFY(m_server.waitForAnswer("/member/address"));
        ZOV_TRY_COMPARE(list->tableView()->numberOfRowsInSection(0), int(ids.size()));
        QStringList shown;
        for (const AddressModel &address : list->data())
            shown << address.ID();
        QCOMPARE(shown, ids);
        // A reply with at least one usable address shows no toast, even when some entries were
        // dropped.
        QVERIFY(TestSupport::toastText(list).isEmpty());
        ZOV_TRY_VERIFY(!list->HUD() || list->HUD()->isHidden());
    }

    void offlineSendsNothing()
    {
        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        TestSupport::ScreenFixture fixture;
        fixture.open();
        auto *list = fixture.push(new AddressViewController);
        // Offline, the toast appears as soon as the list is pushed, and no request reaches the
        // server.
        QCOMPARE(TestSupport::toastText(list), QStringLiteral("当前网络不可用，请检测网络设置"));
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/address"), 0);
    }

    void anOlderReplyArrivingLastIsDropped()
    {
        TestSupport::ScreenFixture fixture;
        fixture.open();
        // The first queued reply is delayed 300 ms, so it arrives after the second one even though
        // it was asked first.
        m_server.enqueueReply("/member/address", FakeReply::envelope(json(kTwo)).withDelay(300));
        m_server.enqueueReply("/member/address", FakeReply::envelope(json("[{'id':'9','name':'新'}]")));
        auto *list = fixture.push(new AddressViewController);
        QVERIFY(m_server.waitForRequest("/member/address"));
        list->placeOfReceipt(); // a pull while the appearance's load is out
        QVERIFY(m_server.waitForAnswer("/member/address", 2));
        QVERIFY(TestSupport::roundTrip(m_server));
        // Only the answer to the latest request is applied, so the delayed two-address reply is
        // dropped.
        QCOMPARE(list->data().size(), 1);
        QCOMPARE(list->data().first().ID(), QStringLiteral("9"));
    }

    void aLongAddressTakesTwoLines()
    {
        // Sixty copies of one character make the detail run past one line.
        const QString longText(60, QChar(0x8857));
        m_server.setJson("/member/address", QJsonArray{QJsonObject{{"id", "1"}, {"fullname", "北京"}, {"detail", longText}},
                                                       QJsonObject{{"id", "2"}, {"fullname", "北京"}, {"detail", "一号"}}});
        TestSupport::ScreenFixture fixture;
        fixture.open();
        auto *list = fixture.push(new AddressViewController);
        ZOV_TRY_COMPARE(list->data().size(), 2);
        // A two-line address row is 95 high and a one-line row is 80.
        QCOMPARE(list->tableView()->rectForRowAtIndexPath({0, 0}).height(), 95.0);
        QCOMPARE(list->tableView()->rectForRowAtIndexPath({0, 1}).height(), 80.0);
    }

    void routesCarryTheInputs()
    {
        // The route table has to be filled before ScreenRoutes::make can build any screen.
        ScreenTable::defineAll();
        ChooserScreen confirmation;
        // A QObject pointer travels through the input map wrapped in a QVariant.
        std::unique_ptr<ViewController> made(ScreenRoutes::make(
            ScreenRoutes::Address, {{"pushType", 2}, {"selectedAddressID", "7"},
                                    {"popViewController", QVariant::fromValue<QObject *>(&confirmation)}}));
        auto *list = qobject_cast<AddressViewController *>(made.get());
        QVERIFY(list);
        QCOMPARE(list->pushType(), 2);
        QCOMPARE(list->selectedAddressID(), QStringLiteral("7"));
        QCOMPARE(list->popViewController(), &confirmation);

        // The answer to "no address yet" opens an empty add form.
        made.reset(ScreenRoutes::make(ScreenRoutes::AddAddress, {{"pushIndex", 1}}));
        auto *form = qobject_cast<AddAddressViewController *>(made.get());
        QVERIFY(form);
        QCOMPARE(form->pushIndex(), 1);
        // A form made from inputs without popViewController has none.
        QVERIFY(!form->popViewController());

        // Editing needs the address itself.
        made.reset(ScreenRoutes::make(ScreenRoutes::AddAddress, {{"pushIndex", 2}}));
        // pushIndex 2 without a "model" input makes no screen at all.
        QVERIFY(!made);
        made.reset(ScreenRoutes::make(ScreenRoutes::AddAddress,
                                      {{"pushIndex", 2}, {"model", json(kTwo).toArray().first().toObject().toVariantMap()}}));
        form = qobject_cast<AddAddressViewController *>(made.get());
        QVERIFY(form);
        QCOMPARE(form->model().ID(), QStringLiteral("7"));
        QVERIFY(!form->model().full());
    }

private:
    // The list in its managing mode, its two addresses shown.
    AddressViewController *openManaging(TestSupport::ScreenFixture &fixture)
    {
        // Returns nullptr when the answer does not come or the rows do not reach two within
        // waitMs, so callers only need to QVERIFY the pointer.
        fixture.open();
        auto *list = fixture.push(new AddressViewController);
        list->setPushType(AddressViewController::ManageType);
        if (!m_server.waitForAnswer("/member/address")
            || !QTest::qWaitFor([list] { return list->tableView()->numberOfRowsInSection(0) == 2; }, TestSupport::waitMs))
            return nullptr;
        return list;
    }

    // One server lives for the whole class instance; init clears its record and resets its reply
    // before each test.
    FakeShopServer m_server;
};

// The moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
ZOV_TEST_MAIN(TestAddressViewController)
#include "tst_AddressViewController.moc"
