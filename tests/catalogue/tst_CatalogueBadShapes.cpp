#include "support/BadShapes.h"
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "catalogue/ClassDataController.h"
#include "catalogue/ClassViewController.h"
#include "catalogue/GoodsListViewController.h"
#include "core/BaseNavController.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>

#include <optional>

using namespace TestSupport;

namespace {

// What a screen may say of a load that did not come: the failure, the network being down, the
// retry view's words.
const QStringList kFailureTexts{QStringLiteral("网络或数据错误！"), QStringLiteral("当前网络不可用，请检测网络设置"),
                                QStringLiteral("数据加载失败")};

// Whether the screen says that its load failed: the retry or no-network view, or a toast with a
// failure text; never its empty view, an empty toast or the words of an odd answer.
bool saysFailure(const BaseViewController *screen)
{
    const QString toast = toastText(screen);
    if (shown(screen->noDataView()) || (!toast.isEmpty() && !kFailureTexts.contains(toast)))
        return false;
    return shown(screen->requestFailView()) || shown(screen->noNetworkView()) || !toast.isEmpty();
}

// A refusal whose "msg" is a number: no text to show the member.
const FakeReply kNumberRefusal = FakeReply::envelope(500, QStringLiteral("fail"));

// What a refusal without words says, and what a failure of the network or the data says.
const QString kRefusalFallback = QStringLiteral("数据加载失败");
const QString kFailureToast = QStringLiteral("网络或数据错误！");

QJsonObject goodsPage()
{
    return json("{'page':1,'pages':1,'list':[{'id':'7','name':'茶','price':'12.50'}]}").toObject();
}

QJsonValue levelOne()
{
    return json("[{'id':'10','name':'美妆','child':[{'id':'101','name':'面膜'}]}]");
}

// Whether the retry or the no-network view covers the screen.
bool failureShown(const BaseViewController *screen)
{
    return shown(screen->requestFailView()) || shown(screen->noNetworkView());
}

bool hudShowing(const BaseViewController *screen)
{
    return screen->HUD() && screen->HUD()->isShowing();
}

// The category tab as the member has it: the second tab of the tab bar.
struct Tabs
{
    Window window;
    QPointer<TabBarController> tabs;

    ClassViewController *open()
    {
        auto *tab = new ClassViewController;
        tabs = new TabBarController;
        tabs->setViewControllers({new BaseNavController(new BaseViewController), new BaseNavController(tab)});
        tabs->setSelectedIndex(1);
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        return tab;
    }
};

} // namespace

// The catalogue's loads meet each bad answer of a shop server with a failure the member sees:
// never a blank grid, the "暂无数据" of an empty answer or an odd answer's words. A failure view
// leaves when the content comes, by whatever road the screen loads again.
class TestCatalogueBadShapes : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;
    ScreenFixture m_screens;

private slots:
    void initTestCase() { QVERIFY(serveShop(m_server)); }

    void init()
    {
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        // The filter's option lists answer well: only the list under test is bad.
        for (const char *path : {"/category/type", "/category/place", "/category/brand", "/attr/repertory"})
            m_server.setJson(path, QJsonArray());
        m_server.setJson("/attr/category", levelOne());
        QVERIFY(freshRecord(m_server));
    }

    void cleanup()
    {
        m_screens.close();
        // A late answer of a timed-out row must not arrive into the next test.
        QVERIFY(networkQuiet());
    }

    // The goods list's first page, by source types whose requests differ in how they fail.
    void goodsList_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("toast"); // a refusal's; a failure shows the retry view alone
        struct Source {
            const char *name;
            int type;
            const char *path;
            QJsonValue wrongKind;
        };
        QJsonObject listAnObject = goodsPage();
        listAnObject["list"] = QJsonObject{{"7", goodsPage().value("list")}};
        QJsonObject listAText = goodsPage();
        listAText["list"] = QStringLiteral("[]");
        const Source sources[] = {
            {"keyword", 0, "/goods/search", QJsonArray{goodsPage()}},
            {"category", 2, "/goods/category", listAnObject},
            {"brand", 3, "/goods/brand", listAText},
            {"chosen goods", 4, "/goods/mobile/lists", QStringLiteral("list")},
            {"country", 5, "/goods/mobile/areas", listAnObject},
        };
        for (const Source &source : sources) {
            addBadShapeRows(QString::fromUtf8(source.name), source.wrongKind,
                            [&source](QTestData &row, const BadShape &shape) {
                                row << source.type << QString::fromUtf8(source.path)
                                    << (shape.refusal ? kRefusalFallback : QString());
                            }, goodsPage());
            QTest::newRow(qPrintable(QString::fromUtf8(source.name) + ": refused, a number msg"))
                << kNumberRefusal << source.type << QString::fromUtf8(source.path) << kRefusalFallback;
        }
    }
    void goodsList()
    {
        QFETCH(FakeReply, reply);
        QFETCH(int, type);
        QFETCH(QString, path);
        QFETCH(QString, toast);
        m_server.setReply(path, reply);
        std::optional<ShortTimeout> timeout(std::in_place, reply);
        m_screens.open();
        auto *list = new GoodsListViewController;
        list->setSourceType(GoodsListQuery::sourceTypeFromNumber(type));
        list->setCategoryID(QStringLiteral("12"));
        list->setKeyword(QStringLiteral("茶"));
        list->setBrandID(QStringLiteral("b"));
        list->setAreaIds(QStringLiteral("4,5"));
        list->setManyGoodsIds(QStringLiteral("1,2"));
        m_screens.push(list);
        QVERIFY(m_server.waitForRequest(path));
        ZOV_TRY_VERIFY(saysFailure(list));
        QCOMPARE(toastText(list), toast);
        QVERIFY(!list->HUD() || !list->HUD()->isShowing());
        QVERIFY(list->goods().isEmpty());
        QVERIFY(list->refreshFooter()->isHidden());
        timeout.reset();
        // It stays usable: the retry view, or the next appearance, asks again, and the goods
        // show with no failure over them.
        m_server.setJson(path, goodsPage());
        if (shown(list->requestFailView()))
            QVERIFY(clickRetry(list->requestFailView()));
        else
            m_screens.coverAndUncover();
        ZOV_TRY_COMPARE(list->goods().size(), 1);
        QVERIFY(!failureShown(list));
        QVERIFY(!shown(list->noDataView()));
    }

    // The category tab's load: the level-one list, then the first category's brands and places.
    // A category without brands or places answers null: an empty section, no failure.
    void categoryScreen_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("emptySection");
        QTest::addColumn<QString>("toast"); // over the retry view
        const auto toastOf = [](const BadShape &shape) { return shape.refusal ? kRefusalFallback : kFailureToast; };
        addBadShapeRows(QStringLiteral("level one"), json("{'list':[]}"),
                        [&](QTestData &row, const BadShape &shape) {
                            row << QStringLiteral("/attr/category") << false << toastOf(shape);
                        },
                        levelOne());
        for (const char *path : {"/category/brand", "/category/place"}) {
            const QString name = QString::fromLatin1(path).section('/', -1) + QStringLiteral("s");
            addBadShapeRows(name, QStringLiteral("[]"),
                            [&](QTestData &row, const BadShape &shape) {
                                const bool empty = QByteArray(shape.name) == QByteArray("ok, null msg");
                                row << QString::fromLatin1(path) << empty << (empty ? QString() : toastOf(shape));
                            },
                            QJsonArray());
        }
        QTest::newRow("level one: refused, a number msg")
            << kNumberRefusal << "/attr/category" << false << kRefusalFallback;
        QTest::newRow("brands: refused, a number msg") << kNumberRefusal << "/category/brand" << false << kRefusalFallback;
        QTest::newRow("places: refused, a number msg") << kNumberRefusal << "/category/place" << false << kRefusalFallback;
    }
    void categoryScreen()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, path);
        QFETCH(bool, emptySection);
        QFETCH(QString, toast);
        m_server.setReply(path, reply);
        auto *tab = new ClassViewController;
        const int section = path == QStringLiteral("/category/place") ? 2 : 1;
        {
            ShortTimeout timeout(reply);
            m_screens.open(tab);
            QVERIFY(m_server.waitForRequest(path));
            if (emptySection) {
                ZOV_TRY_COMPARE(tab->bigTableView()->numberOfSections(), 3);
                QCOMPARE(tab->bigTableView()->numberOfItemsInSection(section), 0);
                QVERIFY(!saysFailure(tab));
                QVERIFY(!shown(tab->noDataView()));
                return;
            }
            ZOV_TRY_VERIFY(saysFailure(tab));
            QCOMPARE(toastText(tab), toast);
        }
        QVERIFY(!tab->HUD() || !tab->HUD()->isShowing());
        // Its retry loads the tab, and no failure stays over it.
        m_server.setJson(path, path == QStringLiteral("/attr/category") ? levelOne() : QJsonValue(QJsonArray()));
        QVERIFY(clickRetry(tab->requestFailView()));
        ZOV_TRY_COMPARE(tab->bigTableView()->numberOfSections(), 3);
        QVERIFY(!failureShown(tab));
        QVERIFY(!shown(tab->noDataView()));
    }

    // ---- The category tab: it loads again when it reappears (until it has categories), when
    // its tab is chosen again, and from the retry views.

    void categoryTabFailureLeavesByEachRoad_data()
    {
        QTest::addColumn<QString>("failing");  // the request that fails, empty for the network down
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("road");
        const FakeReply dropped = FakeReply::dropped();
        const FakeReply refused = FakeReply::envelope("维护中", "fail");
        const FakeReply wrongKind = FakeReply::envelope("[]");
        QTest::newRow("level one dropped, reappears") << "/attr/category" << dropped << "reappear";
        QTest::newRow("level one refused, its tab chosen again") << "/attr/category" << refused << "tab";
        QTest::newRow("level one of the wrong kind, 重新加载") << "/attr/category" << wrongKind << "retry";
        QTest::newRow("brands refused, 重新加载") << "/category/brand" << refused << "retry";
        QTest::newRow("places dropped, 重新加载") << "/category/place" << dropped << "retry";
        QTest::newRow("network down, reappears") << "" << dropped << "reappear";
        QTest::newRow("network down, its tab chosen again") << "" << dropped << "tab";
        QTest::newRow("network down, its retry") << "" << dropped << "retry";
    }
    void categoryTabFailureLeavesByEachRoad()
    {
        QFETCH(QString, failing);
        QFETCH(FakeReply, reply);
        QFETCH(QString, road);
        if (failing.isEmpty())
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        else
            m_server.enqueueReply(failing, reply);
        Tabs window;
        ClassViewController *tab = window.open();
        ZOV_TRY_VERIFY(failureShown(tab));
        ZOV_TRY_VERIFY(!hudShowing(tab));

        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        if (road == "reappear") {
            NavigationController *nav = tab->navigationController();
            nav->pushViewController(new BaseViewController, false);
            nav->popViewControllerAnimated(false);
            nav->finishTransition();
        } else if (road == "tab") {
            window.tabs->setSelectedIndex(0);
            window.tabs->setSelectedIndex(1);
        } else {
            QVERIFY(clickRetry(shown(tab->requestFailView()) ? tab->requestFailView() : tab->noNetworkView()));
        }
        ZOV_TRY_COMPARE(tab->bigTableView()->numberOfSections(), 3);
        QCOMPARE(tab->smallTableView()->numberOfRowsInSection(0), 1);
        QVERIFY(!failureShown(tab));
        QVERIFY(!shown(tab->noDataView()));
        QVERIFY(!hudShowing(tab));
        settle();
    }

    // ---- The goods list: it loads again when it reappears (until a page is shown), by a pull,
    // from the retry views, by the filter's 确定, by a sort tab and by a search in the list.

    void goodsListFailureLeavesByEachRoad_data()
    {
        QTest::addColumn<FakeReply>("reply"); // the first page's answer; null for the network down
        QTest::addColumn<QString>("road");
        const FakeReply dropped = FakeReply::dropped();
        const FakeReply error = FakeReply::text("<html>502</html>", "text/html", 502);
        QJsonObject listAText = goodsPage();
        listAText["list"] = QStringLiteral("[]");
        const FakeReply wrongKind = FakeReply::envelope(listAText);
        const FakeReply numberStatus = FakeReply::json(QJsonObject{{"status", 1}, {"msg", goodsPage()}});
        QTest::newRow("dropped, reappears") << dropped << "reappear";
        QTest::newRow("HTTP 502, pulled") << error << "pull";
        QTest::newRow("a list that is text, 重新加载") << wrongKind << "retry";
        QTest::newRow("status a number, filtered") << numberStatus << "filter";
        QTest::newRow("dropped, sorted") << dropped << "sort";
        QTest::newRow("HTTP 502, searched in the list") << error << "search";
        QTest::newRow("network down, reappears") << FakeReply() << "reappear";
        QTest::newRow("network down, pulled") << FakeReply() << "pull";
        QTest::newRow("network down, its retry") << FakeReply() << "retry";
    }
    void goodsListFailureLeavesByEachRoad()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, road);
        const bool offline = QByteArray(QTest::currentDataTag()).startsWith("network down");
        for (const char *path : {"/goods/category", "/goods/search"})
            m_server.setJson(path, goodsPage());
        if (offline)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        else
            m_server.enqueueReply("/goods/category", reply);
        m_screens.open();
        auto *list = new GoodsListViewController;
        list->setSourceType(GoodsListQuery::SourceType::Category);
        list->setCategoryID(QStringLiteral("12"));
        m_screens.push(list);
        ZOV_TRY_VERIFY(failureShown(list));
        ZOV_TRY_VERIFY(!hudShowing(list));
        QVERIFY(list->goods().isEmpty());

        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        if (road == "reappear") {
            m_screens.coverAndUncover();
        } else if (road == "pull") {
            list->refreshHeader()->beginRefreshing();
        } else if (road == "retry") {
            QVERIFY(clickRetry(shown(list->requestFailView()) ? list->requestFailView() : list->noNetworkView()));
        } else if (road == "filter") {
            list->filterView(nullptr, QStringLiteral("13"), QString(), QString(), QString());
        } else if (road == "sort") {
            list->firstTab(qobject_cast<QPushButton *>(list->viewWithTag(102)));
        } else if (road == "search") {
            list->starSearchKeyword(QStringLiteral("茶"));
        }
        ZOV_TRY_COMPARE(list->goods().size(), 1);
        QVERIFY(!failureShown(list));
        QVERIFY(!shown(list->noDataView()));
        QVERIFY(!hudShowing(list));
        QVERIFY(!list->refreshHeader()->isRefreshing());
    }

    // A page that comes after a further page failed takes the failure view away too.
    void aPullAfterAFailedFurtherPage()
    {
        m_server.setJson("/goods/category", json("{'page':1,'pages':2,'list':[{'id':'7','name':'茶'}]}"));
        m_screens.open();
        auto *list = new GoodsListViewController;
        list->setSourceType(GoodsListQuery::SourceType::Category);
        list->setCategoryID(QStringLiteral("12"));
        m_screens.push(list);
        ZOV_TRY_COMPARE(list->goods().size(), 1);
        m_server.enqueueReply("/goods/category", FakeReply::dropped());
        list->refreshFooter()->beginRefreshing();
        ZOV_TRY_VERIFY(shown(list->requestFailView()));
        QCOMPARE(list->goods().size(), 1);
        list->refreshHeader()->beginRefreshing();
        QVERIFY(m_server.waitForAnswer("/goods/category"));
        ZOV_TRY_VERIFY(!shown(list->requestFailView()));
        QCOMPARE(list->goods().size(), 1);
    }
};

ZOV_TEST_MAIN(TestCatalogueBadShapes)
#include "tst_CatalogueBadShapes.moc"
