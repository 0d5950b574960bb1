// The category tab's roads, driven from the application's root as a shopper would, against the
// fake shop: a category → a sub-category's list → its filter → a search inside the list → "取消";
// and the brand and place tiles, a category that fails to load, and its retry.
#include "road/AppRoot.h"
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "catalogue/ClassCell.h"
#include "catalogue/ClassTileCells.h"
#include "catalogue/ClassViewController.h"
#include "catalogue/FilterCell.h"
#include "catalogue/FilterView.h"
#include "catalogue/GoodsListViewController.h"
#include "catalogue/SearchCollectionView.h"
#include "catalogue/SearchHistoryDAO.h"
#include "catalogue/SearchViewController.h"
#include "core/DAO.h"
#include "core/MemberSession.h"
#include "platform/foundation/Reachability.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace TestSupport;

namespace {
const char *const kOptionPaths[] = {"/category/type", "/category/place", "/category/brand", "/attr/repertory"};
const QStringList kHotWords{QStringLiteral("奶粉"), QStringLiteral("面膜")};

// "10" 美妆 with two sub-categories, "20" 母婴 with one.
QJsonValue levelOne()
{
    return TestSupport::json("[{'id':'10','name':'美妆','child':[{'id':'101','name':'面膜'},{'id':'102','name':'口红'}]},"
                             "{'id':'20','name':'母婴','child':[{'id':'201','name':'奶粉'}]}]");
}

// Two brands and two places per category, their ids naming the category asked; the category
// tab and the filter panel read the same lists.
FakeReply brandsOf(const RecordedRequest &r)
{
    const QString cid = r.query.value("cid");
    QJsonArray list;
    for (int i = 1; i <= 2; ++i)
        list.append(QJsonObject{{"brand_id", QString("%1-b%2").arg(cid).arg(i)},
                                {"category_id", QString("%1-c%2").arg(cid).arg(i)},
                                {"brandname", QString("品牌%1").arg(i)}});
    return FakeReply::envelope(list);
}
FakeReply placesOf(const RecordedRequest &r)
{
    const QString cid = r.query.value("cid");
    QJsonArray list;
    for (int i = 1; i <= 2; ++i)
        list.append(QJsonObject{{"id", QString("%1-p%2").arg(cid).arg(i)}, {"name", QString("国%1").arg(i)}});
    return FakeReply::envelope(list);
}

// One page of goods whose ids name what was asked ("<cid|keyword>-<i>").
FakeReply pageFor(const RecordedRequest &r)
{
    const QString tag = r.query.value("keyword", r.query.value("cid"));
    QJsonArray list;
    for (int i = 0; i < 2; ++i)
        list.append(QJsonObject{{"id", QString("%1-%2").arg(tag).arg(i)}, {"name", tag}, {"price", "9.90"}});
    return FakeReply::envelope(QJsonObject{{"page", 1}, {"pages", 1}, {"list", list}});
}

QVariantMap queryOf(const RecordedRequest &r)
{
    QVariantMap map;
    for (auto it = r.query.cbegin(); it != r.query.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

void tapWidget(QWidget *widget)
{
    QVERIFY(widget);
    QVERIFY(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(10, 10));
}

// The level-one rows shown chosen.
QStringList chosenRows(ClassViewController *tab)
{
    QStringList chosen;
    for (TableViewCell *cell : tab->smallTableView()->visibleCells())
        if (auto *row = qobject_cast<ClassCell *>(cell); row && row->isChosen())
            chosen << row->className()->text();
    return chosen;
}

} // namespace

class TestCategoryRoad : public QObject
{
    Q_OBJECT

    FakeShopServer server;
    Road::AppRoot app;

    // Signed in with this version's guide seen: the tabs; then the category tab, loaded.
    ClassViewController *openCategories()
    {
        Road::storeSession(QStringLiteral("tok-9"), MemberSession::PasswordSession);
        app.launch();
        if (!app.tapTab(2))
            return nullptr;
        auto *tab = app.topAs<ClassViewController>();
        if (!tab || !QTest::qWaitFor([tab] { return tab->bigTableView()->numberOfSections() == 3; }, TestSupport::waitMs))
            return nullptr;
        return tab;
    }

    static void tapRow(ClassViewController *tab, int row)
    {
        tapWidget(tab->smallTableView()->cellForRowAtIndexPath(IndexPath(0, row)));
    }

    static void tapTile(ClassViewController *tab, int section, int item)
    {
        CollectionView *grid = tab->bigTableView();
        grid->scrollToItemAtIndexPath(IndexPath(section, item), CollectionView::ScrollPosition::Top, false);
        tapWidget(grid->cellForItemAtIndexPath(IndexPath(section, item)));
    }

    // Taps the panel's tile of an option, found by its section title and id.
    static void tapOption(FilterView *panel, const QString &title, const QString &id)
    {
        const QList<FilterSection> data = panel->data();
        for (int s = 0; s < data.size(); ++s)
            for (int i = 0; i < data[s].options.size(); ++i)
                if (data[s].title == title && data[s].options[i].ID == id) {
                    CollectionView *grid = panel->collectionView();
                    grid->scrollToItemAtIndexPath(IndexPath(s, i), CollectionView::ScrollPosition::Top, false);
                    auto *tile = qobject_cast<FilterCell *>(grid->cellForItemAtIndexPath(IndexPath(s, i)));
                    tapWidget(tile);
                    QVERIFY(tile->isChosen());
                    return;
                }
        QFAIL(qPrintable(title + ':' + id + " is not offered"));
    }

    bool optionListsAnswered(int count)
    {
        for (const char *path : kOptionPaths)
            if (!server.waitForAnswer(path, count))
                return false;
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(serveShop(server));
        QVERIFY(DAO::createTablesNeeded()); // as the launch does
    }

    void init()
    {
        Screen::setMainSize(QSize(375, 667));
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        QVERIFY(freshRecord(server));
        server.setJson("/attr/category", levelOne());
        server.setHandler("/category/brand", brandsOf);
        server.setHandler("/category/place", placesOf);
        server.setJson("/category/type", TestSupport::json("[{'id':'201','name':'奶粉'},{'id':'202','name':'辅食'}]"));
        server.setJson("/attr/repertory", TestSupport::json("{'list':[{'id':'r1','name':'保税仓'},{'id':'r2','name':'香港仓'}]}"));
        for (const char *path : {"/goods/category", "/goods/search", "/goods/brand"})
            server.setHandler(path, pageFor);
        server.setJson("/hotwords/index", QJsonArray::fromStringList(kHotWords));
        server.setHandler("/goods/search/fuzzy", [](const RecordedRequest &r) {
            return FakeReply::envelope(QJsonObject{{"list", QJsonArray{r.query.value("keyword") + " 1段"}}});
        });
        QVERIFY(SearchHistoryDAO().deleteAllSearchKeywordsFromDB());
    }

    void cleanup() { app.close(); }

    // Categories → "母婴" → its sub-category "奶粉" → the list and its four option lists → a
    // brand and a warehouse chosen and confirmed → a search inside the list → "取消".
    void subCategoryFilterAndSearch()
    {
        ClassViewController *tab = openCategories();
        QVERIFY(tab);
        QCOMPARE(chosenRows(tab), QStringList{"美妆"});
        QCOMPARE(server.lastRequest("/attr/category").cookies.value("token"), QString("tok-9"));

        tapRow(tab, 1);
        QCOMPARE(chosenRows(tab), QStringList{"母婴"});
        ZOV_TRY_COMPARE(tab->bigTableView()->numberOfItemsInSection(0), 1);
        QCOMPARE(server.lastRequest("/category/brand").query.value("cid"), QString("20"));
        QVERIFY(freshRecord(server));

        tapTile(tab, 0, 0);
        auto *list = app.topAs<GoodsListViewController>();
        QVERIFY(list);
        QCOMPARE(list->sourceType(), GoodsListQuery::SourceType::SubCategory);
        QVERIFY(server.waitForAnswer("/goods/category"));
        QCOMPARE(queryOf(server.lastRequest("/goods/category")), (QVariantMap{{"cid", "201"}, {"page", "1"}}));
        QVERIFY(optionListsAnswered(1));
        QCOMPARE(queryOf(server.lastRequest("/category/type")), (QVariantMap{{"cid", "201"}}));
        QCOMPARE(queryOf(server.lastRequest("/category/place")), (QVariantMap{{"cid", "201"}}));
        QCOMPARE(queryOf(server.lastRequest("/category/brand")), (QVariantMap{{"cid", "201"}}));
        QVERIFY(server.lastRequest("/attr/repertory").query.isEmpty());
        ZOV_TRY_COMPARE(list->goods().size(), 2);
        QVERIFY(roundTrip(server));

        // The filter: "筛选" opens the panel with the four sections.
        QVERIFY(list->filterItem());
        QCOMPARE(list->filterItem()->text(), QString("筛选"));
        QTest::mouseClick(list->filterItem(), Qt::LeftButton);
        FilterView *panel = list->filterView();
        QVERIFY(panel && list->isFilterOpen());
        QCOMPARE(list->filterItem()->text(), QString("取消"));
        QStringList titles;
        for (const FilterSection &section : panel->data())
            titles << section.title;
        QCOMPARE(titles, (QStringList{"分类", "品牌", "原产国", "发货仓库"}));
        tapOption(panel, FilterView::titleBrand(), "201-b2");
        tapOption(panel, FilterView::titleRepertory(), "r1");
        server.clearRequests();
        QTest::mouseClick(panel->ensureButton(), Qt::LeftButton);
        QVERIFY(!list->isFilterOpen());
        QVERIFY(server.waitForAnswer("/goods/category"));
        QCOMPARE(queryOf(server.lastRequest("/goods/category")),
                 (QVariantMap{{"cid", "201"}, {"brandid", "201-b2"}, {"repertoryid", "r1"}, {"page", "1"}}));
        ZOV_TRY_VERIFY(list->query().isLoaded());
        QCOMPARE(list->filterItem()->text(), QString("筛选"));

        // Sorted by sales, the filtered list keeps its filter.
        auto *sales = qobject_cast<QPushButton *>(list->viewWithTag(GoodsListQuery::SaleTab));
        QVERIFY(sales);
        QTest::mouseClick(sales, Qt::LeftButton);
        QVERIFY(server.waitForAnswer("/goods/category", 2));
        QCOMPARE(queryOf(server.lastRequest("/goods/category")),
                 (QVariantMap{{"cid", "201"}, {"brandid", "201-b2"}, {"repertoryid", "r1"}, {"sort", "sale"},
                              {"sortby", "desc"}, {"page", "1"}}));
        ZOV_TRY_VERIFY(list->query().isLoaded());

        // The search inside the list: the bar opens the search screen over the list, with the
        // shop's hot words; a keyword turns the list into a search that keeps the sort.
        QTest::mouseClick(list->searchBar(), Qt::LeftButton);
        QVERIFY(list->searchCancelItem());
        auto *search = qobject_cast<SearchViewController *>(list->searchViewController());
        QVERIFY(search);
        QVERIFY(search->view()->isVisible());
        QVERIFY(server.waitForAnswer("/hotwords/index"));
        ZOV_TRY_COMPARE(Road::searchWords(search->searchCollentionView(), 0), kHotWords);

        // Typing in the list's bar asks for suggestions, shown on the search screen.
        server.clearRequests();
        Road::typeText(list->searchBar(), QStringLiteral("奶粉"));
        ZOV_TRY_COMPARE(Road::searchWords(search->searchCollentionView(), 0), QStringList{"奶粉 1段"});
        QVERIFY(roundTrip(server));
        QStringList asked;
        for (const RecordedRequest &r : server.requests("/goods/search/fuzzy"))
            asked << r.query.value("keyword");
        asked.sort(); // each on a connection of its own: they may arrive in any order
        QCOMPARE(asked, (QStringList{"奶", "奶粉"}));
        QTest::keyClick(list->searchBar(), Qt::Key_Return);
        QVERIFY(server.waitForAnswer("/goods/search"));
        QCOMPARE(queryOf(server.lastRequest("/goods/search")),
                 (QVariantMap{{"keyword", "奶粉"}, {"sort", "sale"}, {"sortby", "desc"}, {"page", "1"}}));
        QVERIFY(!search->view()->isVisible());
        QCOMPARE(SearchHistoryDAO().getLastestTwentyKeywords(), std::optional<QStringList>(QStringList{"奶粉"}));
        QVERIFY2(!list->filterItem() && !list->rightBarButtonItem(), "a keyword result has no filter");
        ZOV_TRY_COMPARE(list->goods().value(0) ? list->goods().value(0)->ID() : QString(), QString("奶粉-0"));

        // "取消" on a new edit: the search screen goes, the list and its keyword stay, nothing is sent.
        QTest::mouseClick(list->searchBar(), Qt::LeftButton);
        QVERIFY(search->view()->isVisible());
        Road::typeText(list->searchBar(), QStringLiteral("别的"));
        QVERIFY(list->searchCancelItem());
        QVERIFY(roundTrip(server));
        const int sent = server.requestCount("/goods/search");
        QTest::mouseClick(list->searchCancelItem(), Qt::LeftButton);
        QVERIFY(!search->view()->isVisible());
        QCOMPARE(list->searchBar()->text(), QString("奶粉"));
        QVERIFY(!list->rightBarButtonItem());
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount("/goods/search"), sent);
        QCOMPARE(list->goods().value(0)->ID(), QString("奶粉-0"));

        // A hot word tapped on the search screen is searched in the list too, and kept first in the history.
        QTest::mouseClick(list->searchBar(), Qt::LeftButton);
        ZOV_TRY_COMPARE(Road::searchWords(search->searchCollentionView(), 0), QStringList{"奶粉 1段"});
        list->searchBar()->selectAll();
        QTest::keyClick(list->searchBar(), Qt::Key_Backspace); // the bar emptied: hot words and history again
        ZOV_TRY_COMPARE(Road::searchWords(search->searchCollentionView(), 0), kHotWords);
        QCOMPARE(Road::searchWords(search->searchCollentionView(), 1), QStringList{"奶粉"});
        QVERIFY(Road::tapSearchWord(search->searchCollentionView(), 0, QStringLiteral("面膜")));
        QVERIFY(server.waitForAnswer("/goods/search", sent + 1));
        QCOMPARE(server.lastRequest("/goods/search").query.value("keyword"), QString("面膜"));
        QVERIFY(!search->view()->isVisible());
        QCOMPARE(list->searchBar()->text(), QString("面膜"));
        QCOMPARE(app.top(), static_cast<ViewController *>(list)); // searched here, not in a list pushed on top
        QCOMPARE(SearchHistoryDAO().getLastestTwentyKeywords(), std::optional<QStringList>(QStringList{"面膜", "奶粉"}));

        // Back on the category tab, the category is as it was left.
        app.back();
        QCOMPARE(app.top(), static_cast<ViewController *>(tab));
        QCOMPARE(chosenRows(tab), QStringList{"母婴"});
    }

    // A brand tile opens its list as type 7 with the brand's own category; a place tile as type 8
    // with the highlighted category; a category whose brands fail shows the failure placeholder,
    // and its retry loads the tab again.
    void brandPlaceAndAFailingTap()
    {
        ClassViewController *tab = openCategories();
        QVERIFY(tab);
        QVERIFY(freshRecord(server));

        tapTile(tab, 1, 1);
        auto *list = app.topAs<GoodsListViewController>();
        QVERIFY(list);
        QCOMPARE(list->sourceType(), GoodsListQuery::SourceType::BrandInCategory);
        QVERIFY(server.waitForAnswer("/goods/category"));
        QCOMPARE(queryOf(server.lastRequest("/goods/category")),
                 (QVariantMap{{"cid", "10-c2"}, {"brandid", "10-b2"}, {"page", "1"}}));
        QVERIFY(optionListsAnswered(1));
        QCOMPARE(queryOf(server.lastRequest("/category/place")), (QVariantMap{{"cid", "10-c2"}, {"brandid", "10-b2"}}));
        app.back();

        tapTile(tab, 2, 0);
        list = app.topAs<GoodsListViewController>();
        QVERIFY(list);
        QCOMPARE(list->sourceType(), GoodsListQuery::SourceType::PlaceInCategory);
        QVERIFY(server.waitForAnswer("/goods/category", 2));
        QCOMPARE(queryOf(server.lastRequest("/goods/category")),
                 (QVariantMap{{"cid", "10"}, {"placeid", "10-p1"}, {"page", "1"}}));
        app.back();
        QCOMPARE(app.top(), static_cast<ViewController *>(tab));

        // A category whose brands the server refuses: the row stays chosen over the placeholder.
        server.enqueueReply("/category/brand", FakeReply::envelope("暂无品牌", "fail"));
        tapRow(tab, 1);
        ZOV_TRY_VERIFY(shown(tab->requestFailView()));
        QCOMPARE(toastText(tab), QString("暂无品牌"));
        QCOMPARE(chosenRows(tab), QStringList{"母婴"});

        QVERIFY(freshRecord(server));
        QVERIFY(clickRetry(tab->requestFailView()));
        QVERIFY(server.waitForAnswer("/category/place"));
        ZOV_TRY_COMPARE(chosenRows(tab), QStringList{"美妆"});
        QVERIFY(!shown(tab->requestFailView()));
        QVERIFY(!tab->HUD() || !tab->HUD()->isShowing());
        QCOMPARE(server.requestCount("/attr/category"), 1);
        QCOMPARE(server.lastRequest("/category/brand").query.value("cid"), QString("10"));
        QCOMPARE(tab->bigTableView()->numberOfSections(), 3);
        QCOMPARE(tab->bigTableView()->numberOfItemsInSection(0), 2);

        // The tiles work again after the retry.
        tapTile(tab, 0, 1);
        list = app.topAs<GoodsListViewController>();
        QVERIFY(list);
        QCOMPARE(list->categoryID(), QString("102"));
    }
};

ZOV_TEST_MAIN(TestCategoryRoad)
#include "tst_CategoryRoad.moc"
