// Every list a member scrolls, as the application shows it, ends with its last row wholly in
// sight: above the tab bar on a tab's root, above the window's bottom on a pushed screen, on the
// phone's window and on the smallest one.
#include "road/AppRoot.h"
#include "road/SandboxRoad.h"
#include "support/FakeShopServer.h"
#include "support/ListEnd.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "SandboxMembers.h"
#include "SandboxShop.h"

#include "cart/AddressViewController.h"
#include "cart/RedPacketViewController.h"
#include "catalogue/GoodsListViewController.h"
#include "core/DAO.h"
#include "core/MemberSession.h"
#include "home/HomeIndexActivityViewController.h"
#include "home/NewHomeViewController.h"
#include "member/MyCollectViewController.h"
#include "member/OrderViewController.h"
#include "member/SettingViewController.h"
#include "member/UserInfoViewController.h"
#include "platform/foundation/InMemoryKeychain.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <memory>

namespace {

// The lists a screen shows with rows, and of pages side by side (the home's channels) the one in
// sight.
QList<ScrollView *> listsOf(ViewController *screen)
{
    QList<ScrollView *> lists;
    for (ScrollView *list : Road::listsOf(screen))
        if (!TestSupport::visibleArea(list).isEmpty())
            lists << list;
    return lists;
}

using Road::hasRows;

TestSupport::ListEnd endOf(ScrollView *list)
{
    if (auto *table = qobject_cast<TableView *>(list))
        return TestSupport::scrollToEnd(table);
    return TestSupport::scrollToEnd(qobject_cast<CollectionView *>(list));
}

// The tab buttons' tags.
enum Tab { HomeTab = 1, ClassTab = 2, CartTab = 3, MemberTab = 4 };

// How a screen is reached: a tab (1-4), then a screen pushed on that tab or none.
struct Way
{
    int tab;
    std::function<ViewController *()> push;
};

// Lists longer than the sample shop's, so that their ends lie below the window.
QJsonArray many(const std::function<QJsonObject(const QString &id)> &row, int count = 14)
{
    QJsonArray rows;
    for (int i = 1; i <= count; ++i)
        rows.append(row(QString::number(i)));
    return rows;
}

void serveLongLists(FakeShopServer &server)
{
    const auto goods = [](const QString &id) {
        return QJsonObject{{"id", id}, {"name", "奶粉 " + id}, {"price", "12.5"}, {"isonsale", "1"}};
    };
    server.setJson("/member/collect/get", many(goods));
    server.setJson("/member/browse/get", many(goods));
    server.setJson("/member/address", many([](const QString &id) {
        return QJsonObject{{"id", id}, {"name", "李四"}, {"mobile", "13800000000"}, {"fullname", "上海"}, {"detail", "三号"}};
    }));
    const QJsonArray packets = many([](const QString &id) {
        return QJsonObject{{"id", id}, {"amount", "10"}, {"minamount", "0"}, {"catename", "全场"},
                           {"starttime", "2017-01-01"}, {"endtime", "2037-12-31"}};
    });
    server.setJson("/member/bonus", QJsonObject{{"unused", packets}, {"used", QJsonArray()}, {"overdue", QJsonArray()}});
    const QJsonArray orders = many([](const QString &id) {
        const QJsonObject line{{"id", "L" + id}, {"num", "2"},
                               {"sku", QJsonObject{{"productInfo", QJsonObject{{"pic", "/p/1.jpg"}}}}}};
        return QJsonObject{{"id", id}, {"status", "complete"}, {"statusname", "已完成"}, {"balance", "12.5"},
                           {"created", "1700000000"},
                           {"packageList", QJsonArray{QJsonObject{{"id", id + "-P1"}, {"goodsList", QJsonArray{line}}}}}};
    }, 6);
    server.setJson("/member/invoice", QJsonObject{{"list", orders}, {"page", 1}, {"pages", 1}});
}

} // namespace

class TestListEnds : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxShop> m_shop;
    FakeShopServer m_server;
    Road::AppRoot m_app;

    QHash<QString, Way> roads() const
    {
        const auto pushed = [](auto make) { return Way{MemberTab, make}; };
        return {
            {"home", {HomeTab, nullptr}},
            {"categories", {ClassTab, nullptr}},
            {"cart", {CartTab, nullptr}},
            {"member centre", {MemberTab, nullptr}},
            {"order list", pushed([] { return new OrderViewController; })},
            {"favourites", pushed([] { return new MyCollectViewController; })},
            {"browsing history", pushed([] {
                 auto *history = new MyCollectViewController;
                 history->setType(MyCollectViewController::History);
                 return history;
             })},
            {"addresses", pushed([] { return new AddressViewController; })},
            {"red packets", pushed([] { return new RedPacketViewController; })},
            {"settings", pushed([] { return new SettingViewController; })},
            {"profile editor", pushed([] { return new UserInfoViewController; })},
            {"goods list", Way{ClassTab, [] {
                 auto *list = new GoodsListViewController;
                 list->setSourceType(GoodsListQuery::SourceType::Keyword);
                 list->setKeyword(QStringLiteral("milk"));
                 return list;
             }}},
        };
    }

private slots:
    void initTestCase()
    {
        m_shop = std::make_unique<SandboxShop>(QStringLiteral(SANDBOX_DEFAULT_DATA_DIR));
        QVERIFY(Road::serveSandbox(m_server, *m_shop));
        serveLongLists(m_server);
    }
    void cleanupTestCase()
    {
        m_app.close();
        m_server.stop();
        Screen::setMainSize(QSize(375, 667));
    }
    void cleanup()
    {
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        m_app.close();
    }

    void lastRowInSight_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QSize>("size");
        const QStringList names{"home", "categories", "cart", "member centre", "order list", "favourites",
                                "browsing history", "addresses", "red packets", "settings", "profile editor",
                                "goods list"};
        for (const QSize size : {QSize(375, 667), QSize(320, 480)})
            for (const QString &name : names)
                QTest::addRow("%s %dx%d", qPrintable(name), size.width(), size.height()) << name << size;
    }
    void lastRowInSight()
    {
        QFETCH(QString, screen);
        QFETCH(QSize, size);
        Screen::setMainSize(size);
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        Road::storeSession(QString::fromLatin1(SandboxMembers::sampleToken), MemberSession::PasswordSession);
        m_app.launch();
        QVERIFY(m_app.hasTabs());

        const Way road = roads().value(screen);
        QVERIFY(m_app.tapTab(road.tab));
        if (road.push) {
            NavigationController *nav = m_app.nav(road.tab - 1);
            nav->pushViewController(road.push(), false);
            nav->finishTransition();
        }
        ViewController *shown = m_app.top();
        QVERIFY(shown);
        // Whatever the screen asks for first has been answered and laid out.
        QVERIFY(TestSupport::networkQuiet());
        // What the answers sent next (from a posted call or a zero-time timer) is answered too.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(TestSupport::networkQuiet());
        TestSupport::settle();

        // The home shows one channel's list at a time: each is brought into sight in turn.
        auto *home = qobject_cast<NewHomeViewController *>(shown);
        const int pages = home ? home->channels().size() : 1;
        for (int page = 0; page < pages; ++page) {
            if (home) {
                home->lblClick(page);
                QVERIFY(TestSupport::networkQuiet());
                TestSupport::settle();
            }
            if (home && qobject_cast<HomeIndexActivityViewController *>(home->channels().value(page))) {
                // The activity channel shows a web page, which has no list to end.
                QVERIFY2(listsOf(shown).isEmpty(), qPrintable(QStringLiteral("page %1: the activity channel shows a list")
                                                                  .arg(page)));
                continue;
            }
            // A page loads when it first settles: every list page of the sample shop has rows.
            const auto hasList = [&] {
                for (ScrollView *list : listsOf(shown))
                    if (hasRows(list))
                        return true;
                return false;
            };
            ZOV_TRY_VERIFY2(hasList(), qPrintable(QStringLiteral("page %1 of %2 has no list with a row")
                                                      .arg(page)
                                                      .arg(pages)));
            for (ScrollView *list : listsOf(shown)) {
                const TestSupport::ListEnd end = endOf(list);
                // Only a list with rows has an end to check.
                if (end.lastRow.isEmpty())
                    continue;
                QVERIFY2(end.fits(), qPrintable(QStringLiteral("page %1, %2: %3")
                                                    .arg(page)
                                                    .arg(QString::fromLatin1(list->metaObject()->className()),
                                                         end.describe())));
            }
        }
    }
};

ZOV_TEST_MAIN(TestListEnds)
#include "tst_ListEnds.moc"
