#include "support/BadShapes.h"
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"
#include "cart/ChooserScreen.h"
#include "cart/TypedText.h"

#include "cart/AddAddressViewController.h"
#include "cart/AddressViewController.h"
#include "cart/RedPacketViewController.h"
#include "core/Config.h"
#include "core/ScreenLoad.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

namespace {
using TestSupport::BadShape;
using TestSupport::json;
using TestSupport::typeText;

// What the row answers badly: a load of a list, or an action of the address form.
enum Action { ListLoad, AddSave, EditSave, SavedDetail, Delete, RedPackets };

const char *const kTwo = "[{'id':'7','name':'张三','tel':'13800000000','idcard':'110101199003074514',"
                         "'fullname':'北京北京市东城区','detail':'一号','def':1},"
                         "{'id':'8','name':'李四','tel':'13900000000','idcard':'11010119900307002X',"
                         "'fullname':'上海上海市黄浦区','detail':'二号','def':'0'}]";
const char *const kEdited = "{'id':'8','name':'李四','tel':'13900000000','idcard':'11010119900307002X',"
                            "'areaid':'110101','detail':'二号','fullname':'北京北京市东城区',"
                            "'full':[{'id':'11','name':'北京'},{'id':'1101','name':'北京市'},{'id':'110101','name':'东城区'}]}";
const char *const kLists = "{'unused':[{'id':'1','amount':'10','minamount':'0'},{'id':'2','amount':'20','minamount':'100'}],"
                           "'used':[],'overdue':[]}";

bool covered(const BaseViewController *screen)
{
    return screen->HUD() && screen->HUD()->isVisible();
}
} // namespace

// Every load and every action of the address and red-packet screens against the answers a real
// shop server gives besides the good one. Each says so (a failure text, never the server's words
// of a success, never an empty toast; the red packets their retry view), keeps what the member
// typed or saw, and works at the next try.
class TestAddressBadShapes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(TestSupport::serveShop(m_server)); }
    void init()
    {
        QVERIFY(TestSupport::freshRecord(m_server));
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        Config::currentConfig().setToken(QStringLiteral("T"));
        // Each area has one child, its id with a "1" more: 1, 11, 111, 1111.
        m_server.setHandler("/area/childs", [](const RecordedRequest &request) {
            const QString id = request.query.value("id") + QLatin1Char('1');
            return FakeReply::envelope(json(QStringLiteral("[{'id':'%1','name':'区%1'}]").arg(id)));
        });
    }
    void cleanup() { TestSupport::settle(); }

    void badAnswersAreToldAndKeepWhatWasTyped_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("refusal");
        QTest::addColumn<bool>("saved"); // the shop said "ok": the address is saved and the form closes
        const auto rows = [](Action action) {
            return [action](QTestData &row, const BadShape &shape) {
                // A save's "ok" is the address saved, whatever its "msg" holds (outside the order flow).
                const bool saved = (action == AddSave || action == EditSave) && QByteArray(shape.name).startsWith("ok,");
                row << int(action) << shape.refusal << saved;
            };
        };
        TestSupport::addBadShapeRows("address list", json("{'list':[]}"), rows(ListLoad), json(kTwo));
        TestSupport::addBadShapeRows("new address saved", QJsonObject(), rows(AddSave), QJsonValue("55"));
        TestSupport::addBadShapeRows("address edited", QJsonObject(), rows(EditSave), QJsonValue("8"));
        TestSupport::addBadShapeRows("saved address's detail", QJsonValue("55"), rows(SavedDetail), json(kEdited));
        // A delete's "ok" carries nothing the form reads, so an "ok" of any shape is the success
        // the server states; the list the form returns to shows what it now holds.
        for (const BadShape &shape : TestSupport::badShapes(QJsonObject())) {
            const QByteArray name = QByteArray("address deleted: ") + shape.name;
            if (!QByteArray(shape.name).startsWith("ok,"))
                QTest::newRow(name.constData()) << shape.reply << int(Delete) << shape.refusal << false;
        }
        TestSupport::addBadShapeRows("red packets", json("[]"), rows(RedPackets), json(kLists));
    }
    void badAnswersAreToldAndKeepWhatWasTyped()
    {
        QFETCH(FakeReply, reply);
        QFETCH(int, action);
        QFETCH(bool, refusal);
        QFETCH(bool, saved);
        switch (action) {
        case ListLoad: return listLoad(reply, refusal);
        case AddSave:
        case SavedDetail: return addForm(reply, action == SavedDetail, saved);
        case EditSave:
        case Delete: return editForm(reply, action == Delete, saved);
        case RedPackets: return redPackets(reply);
        }
    }

private:
    // A reload that fails keeps the addresses shown and says why.
    void listLoad(const FakeReply &reply, bool refusal)
    {
        m_server.setJson("/member/address", json(kTwo));
        TestSupport::ScreenFixture fixture;
        fixture.open();
        auto *list = new AddressViewController;
        list->setPushType(AddressViewController::ManageType);
        fixture.push(list);
        ZOV_TRY_COMPARE(list->tableView()->numberOfRowsInSection(0), 2);
        ZOV_TRY_VERIFY(!covered(list));

        m_server.setReply("/member/address", reply);
        {
            TestSupport::ShortTimeout shortTimeout(reply);
            list->placeOfReceipt();
        }
        QVERIFY(m_server.waitForRequest("/member/address", TestSupport::waitMs, 2));
        ZOV_TRY_VERIFY(!covered(list));
        QCOMPARE(TestSupport::toastText(list), refusal ? ScreenLoad::refusalFallbackText() : ScreenLoad::failureText());
        QCOMPARE(list->tableView()->numberOfRowsInSection(0), 2);
        QCOMPARE(list->data().at(1).name(), QStringLiteral("李四"));

        // The next load, on the screen's return, lists what the server holds, with no failure
        // view over it.
        QVERIFY(TestSupport::networkQuiet());
        m_server.setJson("/member/address", json("[{'id':'9','name':'王五'}]"));
        fixture.coverAndUncover();
        ZOV_TRY_COMPARE(list->tableView()->numberOfRowsInSection(0), 1);
        QCOMPARE(list->data().at(0).name(), QStringLiteral("王五"));
        QVERIFY(!TestSupport::shown(list->requestFailView()));
        QVERIFY(!TestSupport::shown(list->noNetworkView()));
    }

    // A new address typed in full, saved in the order flow when detail is set.
    void addForm(const FakeReply &reply, bool detail, bool saved)
    {
        TestSupport::ScreenFixture fixture;
        auto *confirmation = new ChooserScreen;
        fixture.open(confirmation);
        auto *form = new AddAddressViewController;
        form->setPushIndex(AddAddressViewController::AddIndex);
        if (detail) {
            form->setPushType(AddAddressViewController::orderFlowType);
            form->setPopViewController(confirmation);
        }
        fixture.push(form);
        form->didSelectRowAtIndexPath(form->tableView(), {0, AddAddressViewController::AreaRow});
        ZOV_TRY_COMPARE(form->areaSheet()->items(2), QStringList{"区1111"});
        form->ensureSelect();
        const QMap<int, QString> typed{{AddAddressViewController::NameRow, "张三"},
                                       {AddAddressViewController::IdcardRow, "110101199003074514"},
                                       {AddAddressViewController::TelRow, "13800000000"},
                                       {AddAddressViewController::DetailRow, "一号楼"}};
        for (auto it = typed.begin(); it != typed.end(); ++it)
            typeText(form->field(it.key()), it.value());

        m_server.setReply("/member/address/add", detail ? FakeReply::envelope(QJsonValue("55")) : reply);
        m_server.setReply("/member/address/detail", reply);
        {
            // Until the request that answers badly has gone out.
            TestSupport::ShortTimeout shortTimeout(reply);
            form->saveButton()->click();
            QVERIFY(m_server.waitForRequest(detail ? "/member/address/detail" : "/member/address/add"));
        }
        if (saved) {
            closedOnce(fixture, form, confirmation, "/member/address/add");
            return;
        }
        formKept(fixture, form, "张三");
        QCOMPARE(form->pickerRowText(AddAddressViewController::AreaRow), QStringLiteral("区11区111区1111"));
        QCOMPARE(form->field(AddAddressViewController::DetailRow)->text(), QStringLiteral("一号楼"));
        QCOMPARE(form->parameters().value("idcard").toString(), QStringLiteral("110101199003074514"));
        QVERIFY(confirmation->chosen.isEmpty());

        // The next try goes through; in the order flow it changes the address already saved
        // rather than adding it twice, and hands it to the confirmation.
        m_server.setJson("/member/address/add", QJsonValue("55"));
        m_server.setJson("/member/address/detail", json(kEdited));
        form->saveButton()->click();
        ZOV_TRY_COMPARE(fixture.nav()->topViewController(), confirmation);
        QCOMPARE(m_server.lastRequest("/member/address/add").query.value("name"), QStringLiteral("张三"));
        if (detail) {
            QCOMPARE(m_server.lastRequest("/member/address/add").query.value("id"), QStringLiteral("55"));
            QCOMPARE(confirmation->chosen.size(), 1);
        }
    }

    // An address being edited, saved or deleted.
    void editForm(const FakeReply &reply, bool remove, bool saved)
    {
        TestSupport::ScreenFixture fixture;
        fixture.open();
        auto *form = new AddAddressViewController;
        form->setPushIndex(AddAddressViewController::EditIndex);
        form->setModel(AddressModel::fromJson(json(kEdited).toObject()));
        fixture.push(form);
        ZOV_TRY_VERIFY(form->field(AddAddressViewController::NameRow));
        typeText(form->field(AddAddressViewController::NameRow), "王五");

        const QString path = remove ? "/member/address/del" : "/member/address/add";
        m_server.setReply(path, reply);
        const auto act = [form, remove] {
            if (!remove) {
                form->saveButton()->click();
                return;
            }
            form->deleteButton()->click();
            ZOV_TRY_COMPARE(AlertView::visibleAlerts().size(), 1);
            AlertView::visibleAlerts().first()->buttonAtIndex(1)->click();
        };
        {
            TestSupport::ShortTimeout shortTimeout(reply);
            act();
        }
        QVERIFY(m_server.waitForRequest(path));
        if (saved) {
            closedOnce(fixture, form, fixture.root(), path);
            return;
        }
        formKept(fixture, form, "王五");
        QCOMPARE(form->parameters().value("id").toString(), QStringLiteral("8"));
        QCOMPARE(form->pickerRowText(AddAddressViewController::AreaRow), QStringLiteral("北京北京市东城区"));

        m_server.setJson(path, QJsonValue(remove ? "ok" : "8"));
        act();
        ZOV_TRY_COMPARE(fixture.nav()->topViewController(), fixture.root());
        QCOMPARE(m_server.requestCount(path), 2);
    }

    // The form took the "ok" as the address saved: it went back, telling nothing, and sent no more.
    void closedOnce(TestSupport::ScreenFixture &fixture, QPointer<AddAddressViewController> form, BaseViewController *back,
                    const QString &path)
    {
        ZOV_TRY_VERIFY(form.isNull() || !covered(form));
        QCOMPARE(fixture.nav()->topViewController(), back);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(path), 1);
        QVERIFY(TestSupport::toastText(back).isEmpty());
        QVERIFY(!covered(back));
    }

    // The form says the action failed and stays as the member left it.
    void formKept(TestSupport::ScreenFixture &fixture, AddAddressViewController *form, const QString &name)
    {
        ZOV_TRY_COMPARE(TestSupport::toastText(form), ScreenLoad::failureText());
        ZOV_TRY_VERIFY(!covered(form));
        QCOMPARE(fixture.nav()->topViewController(), form);
        QCOMPARE(form->field(AddAddressViewController::NameRow)->text(), name);
        QCOMPARE(form->parameters().value("name").toString(), name);
    }

    // A failed or refused load offers the retry under the tabs, which then shows the red packets.
    void redPackets(const FakeReply &reply)
    {
        m_server.setReply("/member/bonus", reply);
        TestSupport::ScreenFixture fixture;
        RedPacketViewController *screen = nullptr;
        {
            TestSupport::ShortTimeout shortTimeout(reply);
            screen = fixture.push(new RedPacketViewController);
        }
        QVERIFY(m_server.waitForRequest("/member/bonus"));
        ZOV_TRY_VERIFY(TestSupport::shown(screen->requestFailView()));
        QVERIFY(!covered(screen));
        QVERIFY(screen->whioutBonus()->isHidden());
        const QString toast = TestSupport::toastText(screen);
        QVERIFY2(toast.isEmpty() || toast == ScreenLoad::failureText(), qPrintable(toast));

        m_server.setJson("/member/bonus", json(kLists));
        QVERIFY(TestSupport::clickRetry(screen->requestFailView()));
        ZOV_TRY_COMPARE(screen->tableView()->numberOfRowsInSection(0), 2);
        QVERIFY(!TestSupport::shown(screen->requestFailView()));
    }

    FakeShopServer m_server;
};

ZOV_TEST_MAIN(TestAddressBadShapes)
#include "tst_AddressBadShapes.moc"
