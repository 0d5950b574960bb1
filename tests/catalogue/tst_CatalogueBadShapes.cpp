#include "support/BadShapes.h"
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "catalogue/ClassDataController.h"
#include "catalogue/ClassViewController.h"
#include "catalogue/GoodsListViewController.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/RefreshFooter.h"

#include <QJsonArray>
#include <QJsonObject>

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

QJsonObject goodsPage()
{
    return json("{'page':1,'pages':1,'list':[{'id':'7','name':'茶','price':'12.50'}]}").toObject();
}

QJsonValue levelOne()
{
    return json("[{'id':'10','name':'美妆','child':[{'id':'101','name':'面膜'}]}]");
}

} // namespace

// The catalogue's loads meet each bad answer of a shop server with a failure the member sees:
// never a blank grid, the "暂无数据" of an empty answer or an odd answer's words.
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
        for (const Source &source : sources)
            addBadShapeRows(QString::fromUtf8(source.name), source.wrongKind,
                            [&source](QTestData &row, const BadShape &) {
                                row << source.type << QString::fromUtf8(source.path);
                            }, goodsPage());
    }
    void goodsList()
    {
        QFETCH(FakeReply, reply);
        QFETCH(int, type);
        QFETCH(QString, path);
        m_server.setReply(path, reply);
        std::optional<ShortTimeout> timeout(std::in_place);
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
        QTRY_VERIFY(saysFailure(list));
        QVERIFY(!list->HUD() || !list->HUD()->isShowing());
        QVERIFY(list->goods().isEmpty());
        QVERIFY(list->refreshFooter()->isHidden());
        timeout.reset();
        // It stays usable: the retry view, or the next appearance, asks again.
        m_server.setJson(path, goodsPage());
        if (shown(list->requestFailView()))
            QVERIFY(clickRetry(list->requestFailView()));
        else
            m_screens.coverAndUncover();
        QTRY_COMPARE(list->goods().size(), 1);
    }

    // The category tab's load: the level-one list, then the first category's brands.
    void categoryScreen_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("path");
        addBadShapeRows(QStringLiteral("level one"), json("{'list':[]}"),
                        [](QTestData &row, const BadShape &) { row << QStringLiteral("/attr/category"); },
                        levelOne());
        addBadShapeRows(QStringLiteral("brands"), QStringLiteral("[]"),
                        [](QTestData &row, const BadShape &) { row << QStringLiteral("/category/brand"); },
                        QJsonArray());
    }
    void categoryScreen()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, path);
        m_server.setReply(path, reply);
        auto *tab = new ClassViewController;
        {
            ShortTimeout timeout;
            m_screens.open(tab);
            QVERIFY(m_server.waitForRequest(path));
            QTRY_VERIFY(saysFailure(tab));
        }
        QVERIFY(!tab->HUD() || !tab->HUD()->isShowing());
        // Its retry loads the tab.
        m_server.setJson(path, path == QStringLiteral("/attr/category") ? levelOne() : QJsonValue(QJsonArray()));
        QVERIFY(clickRetry(tab->requestFailView()));
        QTRY_COMPARE(tab->bigTableView()->numberOfSections(), 3);
    }
};

ZOV_TEST_MAIN(TestCatalogueBadShapes)
#include "tst_CatalogueBadShapes.moc"
