// Every load of the member centre's screens and every change a member makes there, met with each
// bad answer a shop server gives: the screen says that it failed (a failure text, the refusal's
// own words or a fallback, or the retry view), never shows a blank or an "empty" text, an empty
// toast or the words of a success, and keeps what the member typed and what it showed. A null
// "msg" that a screen reads as empty (the profile, a page of orders) is no failure.
#include "SignedInShop.h"
#include "support/BadShapes.h"
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "app/ScreenTable.h"
#include "core/Config.h"
#include "core/ScreenLoad.h"
#include "member/DetailViewController.h"
#include "member/FacadeOrderViewController.h"
#include "member/LogisticsViewController.h"
#include "member/MyCollectCell.h"
#include "member/MyCollectViewController.h"
#include "member/MyViewController.h"
#include "member/OrderViewController.h"
#include "member/UserInfoViewController.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>

namespace {
using TestSupport::json;

enum Case {
    MemberProfile,   // the member centre's "/member/user"
    MemberCounts,    // the member centre's order counts
    Orders,          // the order list's first page
    OrderDetail,     // the order detail opened by an id
    Logistics,       // a parcel's tracking, opened from an order
    StoreOrders,     // the store orders
    Favourites,      // the favourites list
    History,         // the browsing history
    Profile,         // the profile editor's profile
    ProfileSave,     // the profile editor's "保存"
    OrderCancel,     // the order actions
    OrderReceive,
    OrderDelete,
    FavouriteDelete, // a favourite's delete button
    HistoryDelete,   // a history entry's delete button
    FavouritesClear, // "清空" of either list, after its question
    HistoryClear,
};

const char *const kParcelGoods = "[{'id':'L1','num':'1','price':'10','sku':{'productInfo':{'name':'甲'}}},"
                                 "{'id':'L2','num':'2','price':'20','sku':{'productInfo':{'name':'乙'}}}]";

QJsonObject order(const QString &id, const QString &status)
{
    return QJsonObject{{"id", id},
                       {"status", status},
                       {"statusname", status},
                       {"balance", "12.50"},
                       {"created", "1700000000"},
                       {"packageList", QJsonArray{QJsonObject{{"id", id + "-P1"}, {"goodsList", json(kParcelGoods)}}}}};
}

QJsonObject ordersPage()
{
    return QJsonObject{{"list", QJsonArray{order("A", "unpaid"), order("B", "send"), order("C", "complete")}},
                       {"page", 1},
                       {"pages", 1}};
}

QJsonArray favourites()
{
    return QJsonArray{QJsonObject{{"id", "G1"}, {"name", "奶粉"}, {"price", "99"}, {"isonsale", "1"}},
                      QJsonObject{{"id", "G2"}, {"name", "尿布"}, {"price", "59"}, {"isonsale", "1"}}};
}

// Words a screen shows only when what it asked for was done.
const QStringList kSuccessWords{"取消成功", "确认收货成功", "已删除", "保存成功", "成功", "已清空"};

// What the member sees says that the load or the change failed.
bool saidFailure(const BaseViewController *screen, bool refusal)
{
    if (TestSupport::shown(screen->requestFailView()))
        return true;
    const QString toast = TestSupport::toastText(screen);
    if (toast == ScreenLoad::failureText())
        return true;
    // A refusal without words of its own shows the screen's fallback.
    return refusal && !toast.trimmed().isEmpty() && !kSuccessWords.contains(toast);
}
} // namespace

class TestMemberBadShapes : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;

    // The path each case's bad answer is given for.
    static QString pathOf(Case which)
    {
        switch (which) {
        case MemberProfile: return "/member/user";
        case MemberCounts: return "/member/invoice/status";
        case Orders: return "/member/invoice";
        case OrderDetail: return "/member/invoice/detail";
        case Logistics: return "/member/invoice/express";
        case StoreOrders: return "/member/dutiableinvoice";
        case Favourites: return "/member/collect/get";
        case History: return "/member/browse/get";
        case Profile: return "/member/user/profile";
        case ProfileSave: return "/member/profile";
        case OrderCancel: return "/member/invoice/cancel";
        case OrderReceive: return "/member/invoice/receive";
        case OrderDelete: return "/member/invoice/del";
        case FavouriteDelete: return "/member/collect/cancel";
        case HistoryDelete: return "/member/browse/cancel";
        case FavouritesClear: return "/member/collect/clean";
        case HistoryClear: return "/member/browse/clean";
        }
        return {};
    }

    static void addLoad(Case which, const QString &screen, const QJsonValue &wrongKind, const QJsonValue &goodMsg,
                        const QJsonValue &otherWrongKind)
    {
        TestSupport::addBadShapeRows(
            screen, wrongKind,
            [which](QTestData &row, const TestSupport::BadShape &shape) {
                // The profile editor reads a null profile as an empty one, the order lists a null
                // page as one without orders.
                const bool nullReadsEmpty = which == Profile || which == Orders || which == StoreOrders;
                row << int(which) << shape.refusal << (nullReadsEmpty && QByteArray(shape.name) == "ok, null msg");
            },
            goodMsg);
        // A second payload of the wrong kind: a list where an object belongs, or text where a list does.
        const QByteArray row = (screen + QStringLiteral(": ok, msg of another wrong kind")).toUtf8();
        QTest::newRow(row.constData()) << FakeReply::envelope(otherWrongKind) << int(which) << false << false;
        addNumberedRefusal(which, screen);
    }

    // A refusal whose "msg" is a number: a code, never words for the member.
    static void addNumberedRefusal(Case which, const QString &screen)
    {
        const QByteArray row = (screen + QStringLiteral(": refused, a number")).toUtf8();
        QTest::newRow(row.constData()) << FakeReply::envelope(500, QStringLiteral("error")) << int(which) << true
                                       << false;
    }

    // A change whose "ok" carries nothing back: an "ok" is the change done, whatever its "msg"
    // holds, so only the shapes that are no "ok" are rows.
    static void addChange(Case which, const QString &screen)
    {
        for (const TestSupport::BadShape &shape : TestSupport::badShapes(QJsonValue())) {
            if (QByteArray(shape.name).startsWith("ok,"))
                continue;
            const QByteArray row = (screen + QStringLiteral(": ") + QLatin1String(shape.name)).toUtf8();
            QTest::newRow(row.constData()) << shape.reply << int(which) << shape.refusal << false;
        }
        addNumberedRefusal(which, screen);
    }

private slots:
    void initTestCase() { QVERIFY(TestSupport::startSignedInShop(m_server)); }

    void init()
    {
        QVERIFY(TestSupport::freshSignedInShop(m_server));
        // Every other request of the screens gets a good answer.
        m_server.setJson("/member/user", json("{'id':'8','userprofile':{'nickname':'小明'}}"));
        m_server.setJson("/member/invoice/status", json("{'unpaid':1,'paid':2}"));
        m_server.setJson("/member/invoice", ordersPage());
        m_server.setJson("/member/invoice/detail", order("D", "send"));
        m_server.setJson("/member/user/profile", json("{'nickname':'小明','sex':'male'}"));
        m_server.setJson("/member/collect/get", favourites());
        m_server.setJson("/member/browse/get", favourites());
        for (const QString &change : {"/member/profile", "/member/invoice/cancel", "/member/invoice/receive",
                                      "/member/invoice/del", "/member/collect/cancel", "/member/browse/cancel",
                                      "/member/collect/clean", "/member/browse/clean"})
            m_server.setJson(change, "成功");
    }

    void cleanup()
    {
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        TestSupport::settle();
    }

    // A function a group of screens, so that a screen that fails them all is listed row by row
    // well within the test function's time limit.
    void memberCentre_data()
    {
        addColumns();
        addLoad(MemberProfile, "member centre", QJsonValue("文本"), json("{'id':'8'}"), json("[{'id':'8'}]"));
        addLoad(MemberCounts, "member centre counts", QJsonValue("文本"), json("{'unpaid':1}"), json("[1,2]"));
    }
    void memberCentre() { eachFailureIsSaid(); }

    void orders_data()
    {
        addColumns();
        addLoad(Orders, "orders", QJsonObject{{"list", QJsonObject{{"a", 1}}}, {"page", 1}, {"pages", 1}}, ordersPage(),
                QJsonValue("文本"));
        addLoad(StoreOrders, "store orders", QJsonObject{{"list", "文本"}}, json("{'list':[]}"), json("[{'orderid':'1'}]"));
    }
    void orders() { eachFailureIsSaid(); }

    void anOrder_data()
    {
        addColumns();
        addLoad(OrderDetail, "order detail", QJsonValue("文本"), order("D", "send"), QJsonArray{order("D", "send")});
        addLoad(Logistics, "logistics", QJsonValue("文本"), json("{'id':'A-P1'}"), json("[{'id':'A-P1'}]"));
    }
    void anOrder() { eachFailureIsSaid(); }

    void orderActions_data()
    {
        addColumns();
        addChange(OrderCancel, "order cancel");
        addChange(OrderReceive, "order receipt");
        addChange(OrderDelete, "order delete");
    }
    void orderActions() { eachFailureIsSaid(); }

    void favouritesAndHistory_data()
    {
        addColumns();
        addLoad(Favourites, "favourites", QJsonObject{{"a", 1}}, favourites(), QJsonValue("文本"));
        addLoad(History, "history", QJsonObject{{"a", 1}}, favourites(), QJsonValue("文本"));
        addChange(FavouriteDelete, "favourite delete");
        addChange(HistoryDelete, "history delete");
        addChange(FavouritesClear, "favourites clear");
        addChange(HistoryClear, "history clear");
    }
    void favouritesAndHistory() { eachFailureIsSaid(); }

    void profile_data()
    {
        addColumns();
        addLoad(Profile, "profile", QJsonValue("文本"), json("{'nickname':'小明'}"), json("[{'nickname':'小明'}]"));
        addChange(ProfileSave, "profile save");
    }
    void profile() { eachFailureIsSaid(); }

private:
    static void addColumns()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("refusal");
        QTest::addColumn<bool>("nullIsEmpty");
    }

    void eachFailureIsSaid()
    {
        QFETCH(FakeReply, reply);
        QFETCH(int, which);
        QFETCH(bool, refusal);
        const auto what = Case(which);
        const TestSupport::ShortTimeout shortTimeout(reply);
        TestSupport::ScreenFixture fixture;
        fixture.open();
        const bool change = what >= ProfileSave;
        if (!change)
            m_server.setReply(pathOf(what), reply);

        BaseViewController *screen = nullptr;
        switch (what) {
        case MemberProfile: {
            auto *my = fixture.push(new MyViewController);
            screen = my;
            QVERIFY(m_server.waitForRequest(pathOf(what)));
            ZOV_TRY_VERIFY2(saidFailure(my, refusal), qPrintable(TestSupport::toastText(my)));
            break;
        }
        case MemberCounts: {
            // The counts are a hint beside the profile: a failed count load changes nothing and
            // says nothing, the badges keep what they showed.
            auto *my = fixture.push(new MyViewController);
            screen = my;
            QVERIFY(m_server.waitForAnswer(pathOf(what)));
            QVERIFY(m_server.waitForAnswer("/member/user"));
            ZOV_TRY_VERIFY(!my->refreshHeader()->isRefreshing());
            QVERIFY(TestSupport::roundTrip(m_server));
            QVERIFY(my->orderNumDic().isEmpty());
            QCOMPARE(TestSupport::toastText(my), QString());
            QVERIFY(!TestSupport::shown(my->requestFailView()));
            break;
        }
        case Orders: {
            auto *list = fixture.push(new OrderViewController);
            screen = list;
            QFETCH(bool, nullIsEmpty);
            if (nullIsEmpty) {
                // Nothing failed: the tab has no orders.
                ZOV_TRY_VERIFY(list->isHaveOrder()->isVisible());
                QVERIFY2(!saidFailure(list, true), qPrintable(TestSupport::toastText(list)));
                QVERIFY(list->data().isEmpty());
                break;
            }
            ZOV_TRY_VERIFY2(saidFailure(list, refusal), qPrintable(TestSupport::toastText(list)));
            // A failed list is not an empty one.
            QVERIFY(list->isHaveOrder()->isHidden());
            QVERIFY(list->data().isEmpty());
            break;
        }
        case OrderDetail: {
            auto *detail = new DetailViewController;
            detail->setOrderId("D");
            screen = fixture.push(detail);
            ZOV_TRY_VERIFY2(saidFailure(detail, refusal), qPrintable(TestSupport::toastText(detail)));
            break;
        }
        case Logistics: {
            auto *logistics = new LogisticsViewController;
            logistics->setPackages(OrderModel::fromJson(order("A", "send")).packageList().value());
            screen = fixture.push(logistics);
            ZOV_TRY_VERIFY2(saidFailure(logistics, refusal), qPrintable(TestSupport::toastText(logistics)));
            // The parcel's goods stay in view; no retry view covers them.
            QCOMPARE(logistics->tableView()->numberOfRowsInSection(0), 2);
            QVERIFY(!TestSupport::shown(logistics->requestFailView()));
            break;
        }
        case StoreOrders: {
            auto *stores = fixture.push(new FacadeOrderViewController);
            screen = stores;
            QFETCH(bool, nullIsEmpty);
            if (nullIsEmpty) {
                ZOV_TRY_VERIFY(stores->isHaveOrder()->isVisible());
                QVERIFY2(!saidFailure(stores, true), qPrintable(TestSupport::toastText(stores)));
                break;
            }
            ZOV_TRY_VERIFY2(saidFailure(stores, refusal), qPrintable(TestSupport::toastText(stores)));
            QVERIFY(stores->isHaveOrder()->isHidden());
            break;
        }
        case Favourites:
        case History: {
            auto *list = new MyCollectViewController;
            list->setType(what == History ? MyCollectViewController::History : MyCollectViewController::Favourites);
            screen = fixture.push(list);
            ZOV_TRY_VERIFY2(saidFailure(list, refusal), qPrintable(TestSupport::toastText(list)));
            break;
        }
        case Profile: {
            auto *editor = fixture.push(new UserInfoViewController);
            screen = editor;
            QFETCH(bool, nullIsEmpty);
            if (nullIsEmpty) {
                // Nothing failed: the rows stay empty, open to be filled in.
                QVERIFY(m_server.waitForAnswer(pathOf(what)));
                QVERIFY(TestSupport::roundTrip(m_server));
                ZOV_TRY_VERIFY(!editor->HUD() || !editor->HUD()->isShowing());
                QVERIFY2(!saidFailure(editor, true), qPrintable(TestSupport::toastText(editor)));
                QVERIFY(editor->data().isEmpty());
                break;
            }
            ZOV_TRY_VERIFY2(saidFailure(editor, refusal), qPrintable(TestSupport::toastText(editor)));
            break;
        }
        case ProfileSave: {
            auto *editor = fixture.push(new UserInfoViewController);
            screen = editor;
            ZOV_TRY_VERIFY(!editor->data().isEmpty());
            editor->changeValue("nickname", "新名字");
            editor->changeValue("babysex", "female");
            m_server.setReply(pathOf(what), reply);
            editor->saveProfile();
            ZOV_TRY_VERIFY2(saidFailure(editor, refusal), qPrintable(TestSupport::toastText(editor)));
            // What the member changed stays, to be saved again, and the editor stays open.
            QCOMPARE(fixture.nav()->topViewController(), editor);
            QCOMPARE(editor->parameter().value("nickname").toString(), QStringLiteral("新名字"));
            QCOMPARE(editor->parameter().value("babysex").toString(), QStringLiteral("female"));
            QVERIFY(editor->isEdit());
            break;
        }
        case OrderCancel:
        case OrderReceive:
        case OrderDelete: {
            auto *list = fixture.push(new OrderViewController);
            screen = list;
            ZOV_TRY_COMPARE(list->data().size(), 3);
            m_server.setReply(pathOf(what), reply);
            const OrderModel &acted = list->data().at(what == OrderCancel ? 0 : what == OrderReceive ? 1 : 2).model;
            if (what == OrderCancel)
                list->cancelInvoice(acted);
            else if (what == OrderReceive)
                list->receiveInvoice(acted);
            else
                list->delInvoice(acted);
            ZOV_TRY_VERIFY2(saidFailure(list, refusal), qPrintable(TestSupport::toastText(list)));
            QCOMPARE(list->data().size(), 3);
            break;
        }
        case FavouriteDelete:
        case HistoryDelete:
        case FavouritesClear:
        case HistoryClear: {
            const bool history = what == HistoryDelete || what == HistoryClear;
            auto *list = new MyCollectViewController;
            list->setType(history ? MyCollectViewController::History : MyCollectViewController::Favourites);
            fixture.push(list);
            screen = list;
            ZOV_TRY_COMPARE(list->data().size(), 2);
            m_server.setReply(pathOf(what), reply);
            if (what == FavouritesClear || what == HistoryClear) {
                list->clearButton()->click();
                QVERIFY(!AlertView::visibleAlerts().isEmpty());
                AlertView::visibleAlerts().last()->buttonAtIndex(1)->click();
            } else {
                auto *cell = qobject_cast<MyCollectCell *>(list->tableView()->cellForRowAtIndexPath({0, 0}));
                QVERIFY(cell);
                list->myCollectCell(cell, list->pushType(), 0);
            }
            ZOV_TRY_VERIFY2(saidFailure(list, refusal), qPrintable(TestSupport::toastText(list)));
            QCOMPARE(list->data().size(), 2);
            QVERIFY(!list->isChanging());
            break;
        }
        }
        // Never an empty toast nor the words of a success; the screen is still the member's.
        QVERIFY(screen);
        const QString toast = TestSupport::toastText(screen);
        QVERIFY2(toast.isEmpty() || (!toast.trimmed().isEmpty() && !kSuccessWords.contains(toast)), qPrintable(toast));
        QVERIFY2(toast != QLatin1String("500"), "a refusal's number is shown as it came");
        QCOMPARE(fixture.nav()->topViewController(), screen);
    }
};

ZOV_TEST_MAIN(TestMemberBadShapes)
#include "tst_MemberBadShapes.moc"
