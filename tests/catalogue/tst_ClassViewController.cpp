#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "catalogue/ClassCell.h"
#include "catalogue/ClassDataController.h"
#include "catalogue/ClassTileCells.h"
#include "catalogue/ClassViewController.h"
#include "catalogue/GoodsListViewController.h"
#include "core/NetWorking.h"
#include "core/Palette.h"
#include "support/PendingScreen.h"
#include "core/ScreenRoutes.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

using namespace TestSupport;

namespace {

const QString kOffline = QStringLiteral("当前网络不可用，请检测网络设置");
const char *const kApiPaths[] = {"/attr/category", "/category/brand", "/category/place"};

// Two level-one categories, "10" with four sub-categories and "20" with one.
QJsonValue levelOne()
{
    return json("[{'id':'10','name':'美妆','child':[{'id':'101','name':'面膜','pic':'c/101.jpg'},"
                "{'id':'102','name':'口红'},{'id':'103','name':'香水'},{'id':'104','name':'眼霜'}]},"
                "{'id':'20','name':'母婴','child':[{'id':'201','name':'奶粉'}]}]");
}

// Four brands and four places per category, their ids naming the category.
FakeReply brandsOf(const RecordedRequest &r)
{
    const QString cid = r.query.value("cid");
    QJsonArray list;
    for (int i = 1; i <= 4; ++i)
        list.append(QJsonObject{{"brand_id", QString("%1-b%2").arg(cid).arg(i)},
                                {"category_id", QString("%1-c%2").arg(cid).arg(i)},
                                {"brandname", QString("品牌%1").arg(i)}, {"pic", "b/1.jpg"}});
    return FakeReply::envelope(list);
}

FakeReply placesOf(const RecordedRequest &r)
{
    const QString cid = r.query.value("cid");
    QJsonArray list;
    for (int i = 1; i <= 4; ++i)
        list.append(QJsonObject{{"id", QString("%1-p%2").arg(cid).arg(i)}, {"name", QString("国%1").arg(i)}});
    return FakeReply::envelope(list);
}

bool hudShowing(const BaseViewController *screen)
{
    return screen->HUD() && screen->HUD()->isShowing();
}

// The texts of the rows of the left list shown in the accent colour.
QStringList chosenRows(ClassViewController *tab)
{
    QStringList chosen;
    for (TableViewCell *cell : tab->smallTableView()->visibleCells())
        if (auto *row = qobject_cast<ClassCell *>(cell); row && row->isChosen()) {
            chosen << row->className()->text();
            if (row->className()->palette().color(QPalette::WindowText) != Palette::accent)
                chosen << "(not pink)";
        }
    return chosen;
}

// The labels of the tiles in a section of the grid, in order.
QStringList tileNames(ClassViewController *tab, int section)
{
    CollectionView *grid = tab->bigTableView();
    QStringList names;
    for (int i = 0; i < grid->numberOfItemsInSection(section); ++i)
        if (auto *tile = qobject_cast<ClassTileCell *>(grid->cellForItemAtIndexPath(IndexPath(section, i))))
            names << tile->nameLabel()->text();
    return names;
}

void tap(QWidget *widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(10, 10));
}

} // namespace

class TestClassViewController : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;
    ScreenFixture m_screens;

    ClassViewController *openTab()
    {
        auto *tab = new ClassViewController;
        m_screens.open(tab);
        return tab;
    }

    // Opens the tab and waits for its first category.
    ClassViewController *openLoaded()
    {
        ClassViewController *tab = openTab();
        if (!QTest::qWaitFor([tab] { return tab->bigTableView()->numberOfSections() == 3; }, 5000))
            return nullptr;
        return tab;
    }

    int apiRequests() const
    {
        int count = 0;
        for (const char *path : kApiPaths)
            count += m_server.requestCount(path);
        return count;
    }

    static void tapRow(ClassViewController *tab, int row)
    {
        tap(tab->smallTableView()->cellForRowAtIndexPath(IndexPath(0, row)));
    }

    static void tapTile(ClassViewController *tab, int section, int item)
    {
        CollectionView *grid = tab->bigTableView();
        grid->scrollToItemAtIndexPath(IndexPath(section, item), CollectionView::ScrollPosition::Top, false);
        tap(grid->cellForItemAtIndexPath(IndexPath(section, item)));
    }

    GoodsListViewController *topList() const
    {
        m_screens.nav()->finishTransition();
        return qobject_cast<GoodsListViewController *>(m_screens.nav()->topViewController());
    }

private slots:
    void initTestCase() { QVERIFY(serveShop(m_server, true)); }

    void init()
    {
        Screen::setMainSize(QSize(375, 667));
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        m_server.setJson("/attr/category", levelOne());
        m_server.setHandler("/category/brand", brandsOf);
        m_server.setHandler("/category/place", placesOf);
        m_server.setJson("/goods/category", json("{'page':1,'pages':1,'list':[]}"));
        QVERIFY(freshRecord(m_server));
    }

    void cleanup()
    {
        m_screens.close();
        Screen::setMainSize(QSize(375, 667));
    }

    // ---- Layout

    void layout_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QList<QSizeF>>("tiles"); // sub-category, brand, place
        QTest::newRow("320x480") << QSize(320, 480) << QList<QSizeF>{{80, 90}, {80, 50}, {80, 72}};
        QTest::newRow("375x667") << QSize(375, 667)
                                 << QList<QSizeF>{{295 * 80 / 240.0, 295 * 90 / 240.0}, {295 * 80 / 240.0, 295 * 50 / 240.0},
                                                  {295 * 80 / 240.0, 295 * 72 / 240.0}};
    }
    void layout()
    {
        QFETCH(QSize, screen);
        QFETCH(QList<QSizeF>, tiles);
        Screen::setMainSize(screen);
        ClassViewController *tab = openLoaded();
        QVERIFY(tab);
        const int W = screen.width(), H = screen.height();

        TableView *list = tab->smallTableView();
        QCOMPARE(list->geometry(), QRect(0, 0, 75, H - 64 - 49));
        QCOMPARE(list->property("tag").toInt(), 2015);
        QCOMPARE(list->rowHeight(), 50.0);
        QCOMPARE(list->separatorStyle(), TableView::SeparatorStyle::None);
        auto *row = qobject_cast<ClassCell *>(list->cellForRowAtIndexPath(IndexPath(0, 0)));
        QVERIFY(row);
        QCOMPARE(row->className()->geometry(), QRect(0, 0, 75, 50));
        QCOMPARE(row->className()->font().pixelSize(), 14);

        CollectionView *grid = tab->bigTableView();
        QVERIFY(qAbs(grid->x() - 77.5) <= 0.5);
        QCOMPARE(grid->y(), 0);
        QCOMPARE(grid->width(), W - 80);
        QCOMPARE(grid->height(), H - 64 - 49);
        const qreal G = grid->width();

        for (int s = 0; s < 3; ++s) {
            QCOMPARE(grid->numberOfItemsInSection(s), 4);
            const QRectF first = grid->layoutAttributesForItemAtIndexPath(IndexPath(s, 0)).frame;
            const QRectF third = grid->layoutAttributesForItemAtIndexPath(IndexPath(s, 2)).frame;
            const QRectF fourth = grid->layoutAttributesForItemAtIndexPath(IndexPath(s, 3)).frame;
            QVERIFY2(qAbs(first.width() - tiles[s].width()) < 1e-6 && qAbs(first.height() - tiles[s].height()) < 1e-6,
                     qPrintable(QString("section %1: %2 x %3").arg(s).arg(first.width()).arg(first.height())));
            // Three tiles fill a line, without gaps.
            QCOMPARE(third.top(), first.top());
            QVERIFY(qAbs(third.right() - G) < 1e-3);
            QCOMPARE(fourth.left(), 0.0);
            QVERIFY(qAbs(fourth.top() - first.bottom()) < 1e-6);
            const QRectF header = grid->layoutAttributesForSupplementaryElementOfKind(
                                          CollectionView::elementKindSectionHeader, IndexPath(s, 0))
                                      .frame;
            QCOMPARE(header.height(), 30.0);
            QCOMPARE(header.width(), G);
            QCOMPARE(header.bottom(), first.top());
        }

        // The pictures of the three tiles, from the tile's width w.
        const auto pictureOf = [&](int section) {
            grid->scrollToItemAtIndexPath(IndexPath(section, 0), CollectionView::ScrollPosition::Top, false);
            auto *tile = qobject_cast<ClassTileCell *>(grid->cellForItemAtIndexPath(IndexPath(section, 0)));
            return tile ? std::make_pair(tile->imgView()->geometry(), tile) : std::make_pair(QRect(), tile);
        };
        auto [category, categoryTile] = pictureOf(0);
        QVERIFY(categoryTile);
        const qreal w = categoryTile->width(); // the tile's frame on whole pixels
        QVERIFY(qAbs(w - tiles[0].width()) < 1);
        QCOMPARE(category, pixelRect(QRectF(5, 3, w - 10, w - 10)));
        QCOMPARE(categoryTile->nameLabel()->geometry().top(), category.bottom() + 1);
        QCOMPARE(categoryTile->nameLabel()->font().pixelSize(), 14);
        auto [brand, brandTile] = pictureOf(1);
        QVERIFY(brandTile);
        QCOMPARE(brand, pixelRect(QRectF(7.5, 7, w - 15, (w - 15) / 3)));
        QCOMPARE(brandTile->imgView()->contentMode(), ImageView::ContentMode::ScaleToFill);
        auto [place, placeTile] = pictureOf(2);
        QVERIFY(placeTile);
        QCOMPARE(place, pixelRect(QRectF(7.5, 7, w - 15, (w - 15) * 2 / 3)));
        QCOMPARE(placeTile->imgView()->contentMode(), ImageView::ContentMode::ScaleAspectFit);

        // The navigation bar: the logo, the search bar and the scan button.
        QCOMPARE(tab->leftBarButtonItem(), tab->logoItem());
        QCOMPARE(tab->rightBarButtonItem(), static_cast<QWidget *>(tab->scanButton()));
        QCOMPARE(tab->titleView(), static_cast<QWidget *>(tab->searchBar()));
        QCOMPARE(tab->searchBar()->size(), QSize(W - 122, 30));
    }

    // ---- The full load

    void firstAppearanceShowsTheFirstCategory()
    {
        ClassViewController *tab = openLoaded();
        QVERIFY(tab);
        QVERIFY(!hudShowing(tab));
        QCOMPARE(tab->classIndexPath(), IndexPath(0, 0));
        QCOMPARE(chosenRows(tab), QStringList{"美妆"});
        QCOMPARE(tab->smallTableView()->numberOfRowsInSection(0), 2);

        CollectionView *grid = tab->bigTableView();
        QStringList headers;
        for (int s = 0; s < 3; ++s) {
            const IndexPath at(s, 0);
            grid->setContentOffset(QPointF(0, grid->layoutAttributesForSupplementaryElementOfKind(
                                                      CollectionView::elementKindSectionHeader, at)
                                                  .frame.top()));
            auto *header = qobject_cast<ClassSectionHeader *>(
                grid->supplementaryViewForElementKind(CollectionView::elementKindSectionHeader, at));
            QVERIFY(header);
            headers << header->titleLabel()->text();
        }
        QCOMPARE(headers, (QStringList{"分类", "品牌", "原产国"}));
        grid->setContentOffset(QPointF(0, 0));
        QCOMPARE(tileNames(tab, 0), (QStringList{"面膜", "口红", "香水", "眼霜"}));

        // The original picture, not a thumbnail; a tile without a picture keeps its placeholder.
        auto *first = qobject_cast<CategoryCell *>(grid->cellForItemAtIndexPath(IndexPath(0, 0)));
        QVERIFY(first);
        QCOMPARE(first->imgView()->imageURL(), m_server.url("/c/101.jpg"));
        auto *second = qobject_cast<CategoryCell *>(grid->cellForItemAtIndexPath(IndexPath(0, 1)));
        QVERIFY(second);
        QVERIFY(second->imgView()->imageURL().isEmpty());
        QVERIFY(!ImageView::imageNamed("empty140-140").isNull());
        QCOMPARE(second->imgView()->image(), ImageView::imageNamed("empty140-140", second->imgView()->devicePixelRatioF()));
    }

    void theTabLoadsOnceItHasCategories()
    {
        QVERIFY(openLoaded());
        QVERIFY(freshRecord(m_server));
        m_screens.coverAndUncover();
        QVERIFY(roundTrip(m_server));
        QCOMPARE(apiRequests(), 0);
    }

    void anEmptyCatalogueSaysSoAndAsksAgain()
    {
        m_server.setJson("/attr/category", json("[]"));
        ClassViewController *tab = openTab();
        QVERIFY(m_server.waitForAnswer("/attr/category"));
        QTRY_VERIFY(shown(tab->noDataView()));
        QVERIFY(!shown(tab->requestFailView()));
        QVERIFY(!hudShowing(tab));
        QCOMPARE(m_server.requestCount("/category/brand"), 0);

        m_server.setJson("/attr/category", levelOne());
        m_screens.coverAndUncover();
        QTRY_COMPARE(tab->bigTableView()->numberOfSections(), 3);
        QVERIFY(!shown(tab->noDataView()));
        QCOMPARE(m_server.requestCount("/attr/category"), 2);
    }

    void failedFullLoadAndItsRetry_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("level one refused") << "/attr/category" << FakeReply::envelope("服务维护中", "fail") << "服务维护中";
        QTest::newRow("brands failed") << "/category/brand" << FakeReply::json(QJsonObject{}, 502) << "网络或数据错误！";
        QTest::newRow("places garbled") << "/category/place" << FakeReply::text("{]", "application/json")
                                        << "网络或数据错误！";
    }
    void failedFullLoadAndItsRetry()
    {
        QFETCH(QString, path);
        QFETCH(FakeReply, reply);
        QFETCH(QString, toast);
        m_server.enqueueReply(path, reply);
        ClassViewController *tab = openTab();
        QTRY_VERIFY(shown(tab->requestFailView()));
        QCOMPARE(toastText(tab), toast);
        QVERIFY(!hudShowing(tab));
        QVERIFY(!tab->classIndexPath().isValid());

        QVERIFY(clickRetry(tab->requestFailView()));
        QVERIFY(!shown(tab->requestFailView()));
        QTRY_COMPARE(tab->bigTableView()->numberOfSections(), 3);
        QCOMPARE(chosenRows(tab), QStringList{"美妆"});
    }

    void offline()
    {
        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        ClassViewController *tab = openTab();
        QVERIFY(shown(tab->noNetworkView()));
        QVERIFY(toastText(tab).isEmpty());

        // Still offline: the retry says so and the placeholder stays.
        QVERIFY(clickRetry(tab->noNetworkView()));
        QCOMPARE(toastText(tab), kOffline);
        QVERIFY(shown(tab->noNetworkView()));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(apiRequests(), 0);

        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        QVERIFY(clickRetry(tab->noNetworkView()));
        QVERIFY(!shown(tab->noNetworkView()));
        QTRY_COMPARE(tab->bigTableView()->numberOfSections(), 3);
    }

    void failedRetryWhileOfflineShowsTheNetworkPlaceholder()
    {
        m_server.enqueueReply("/attr/category", FakeReply::dropped());
        ClassViewController *tab = openTab();
        QTRY_VERIFY(shown(tab->requestFailView()));
        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        QVERIFY(clickRetry(tab->requestFailView()));
        QVERIFY(!shown(tab->requestFailView()));
        QVERIFY(shown(tab->noNetworkView()));
        QCOMPARE(toastText(tab), kOffline);
    }

    // ---- Choosing a level-one category

    void choosingCategories()
    {
        ClassViewController *tab = openLoaded();
        QVERIFY(tab);
        QVERIFY(freshRecord(m_server));

        // The category shown: nothing happens.
        tapRow(tab, 0);
        QVERIFY(!hudShowing(tab));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(apiRequests(), 0);

        // Another: chosen at once, loaded under the HUD, the grid back at its top.
        tab->bigTableView()->setContentOffset(QPointF(0, 100));
        m_server.setHandler("/category/brand", [](const RecordedRequest &r) { return brandsOf(r).withDelay(200); });
        tapRow(tab, 1);
        QCOMPARE(chosenRows(tab), QStringList{"母婴"});
        QCOMPARE(tab->classIndexPath(), IndexPath(0, 1));
        QVERIFY(hudShowing(tab));
        QCOMPARE(tileNames(tab, 0).size(), 4); // still the first category
        QTRY_COMPARE(tileNames(tab, 0), QStringList{"奶粉"});
        QVERIFY(!hudShowing(tab));
        QCOMPARE(tab->bigTableView()->contentOffset(), QPointF(0, 0));
        QCOMPARE(m_server.lastRequest("/category/place").query.value("cid"), QString("20"));

        // Back to the first, kept: shown in the same pass, nothing sent.
        QVERIFY(freshRecord(m_server));
        tapRow(tab, 0);
        QVERIFY(!hudShowing(tab));
        QCOMPARE(tileNames(tab, 0).size(), 4);
        QCOMPARE(chosenRows(tab), QStringList{"美妆"});
        QVERIFY(roundTrip(m_server));
        QCOMPARE(apiRequests(), 0);
    }

    // ---- The road through the tiles

    void tilesOpenTheirListsAndAFailedTapIsRetried()
    {
        ClassViewController *tab = openLoaded();
        QVERIFY(tab);

        tapTile(tab, 0, 0);
        GoodsListViewController *list = topList();
        QVERIFY(list);
        QCOMPARE(list->sourceType(), GoodsListQuery::SourceType::SubCategory);
        QCOMPARE(list->categoryID(), QString("101"));
        QVERIFY(m_server.waitForRequest("/goods/category"));
        QCOMPARE(m_server.lastRequest("/goods/category").query.value("cid"), QString("101"));
        m_screens.pop();
        QVERIFY(tab->bigTableView()->indexPathsForSelectedItems().isEmpty());

        tapTile(tab, 1, 2);
        list = topList();
        QVERIFY(list);
        QCOMPARE(list->sourceType(), GoodsListQuery::SourceType::BrandInCategory);
        QCOMPARE(list->brandID(), QString("10-b3"));
        QCOMPARE(list->categoryID(), QString("10-c3")); // the brand's own category
        m_screens.pop();

        tapRow(tab, 1);
        QTRY_COMPARE(tileNames(tab, 0), QStringList{"奶粉"});
        tapTile(tab, 2, 1);
        list = topList();
        QVERIFY(list);
        QCOMPARE(list->sourceType(), GoodsListQuery::SourceType::PlaceInCategory);
        QCOMPARE(list->placeID(), QString("20-p2"));
        QCOMPARE(list->categoryID(), QString("20")); // the category highlighted
        m_screens.pop();

        // A failing tap: the tapped row stays chosen over the grid it had, under the placeholder.
        m_server.setJson("/attr/category", json("[{'id':'10','name':'美妆'},{'id':'20','name':'母婴'},"
                                                "{'id':'30','name':'保健'}]"));
        tab->requestAllData();
        QTRY_COMPARE(tab->smallTableView()->numberOfRowsInSection(0), 3);
        m_server.enqueueReply("/category/brand", FakeReply::envelope("暂无品牌", "fail"));
        tapRow(tab, 2);
        QTRY_VERIFY(shown(tab->requestFailView()));
        QCOMPARE(toastText(tab), QString("暂无品牌"));
        QCOMPARE(chosenRows(tab), QStringList{"保健"});
        QCOMPARE(tab->dataController()->selectedClassID(), QString("10"));

        QVERIFY(clickRetry(tab->requestFailView()));
        QTRY_VERIFY(!hudShowing(tab));
        QVERIFY(!shown(tab->requestFailView()));
        QCOMPARE(chosenRows(tab), QStringList{"美妆"});
        QCOMPARE(tab->classIndexPath(), IndexPath(0, 0));
    }

    void searchBarAndScanButtonOpenTheirScreens()
    {
        ClassViewController *tab = openLoaded();
        QVERIFY(tab);
        QTest::mouseClick(tab->searchBar(), Qt::LeftButton);
        m_screens.nav()->finishTransition();
        auto *search = qobject_cast<PendingScreen *>(m_screens.nav()->topViewController());
        QVERIFY(search);
        QCOMPARE(search->screenName(), ScreenRoutes::Search);
        QCOMPARE(search->inputs().value("superController").toString(), QString("ClassViewController"));
        m_screens.pop();

        QTest::mouseClick(tab->scanButton(), Qt::LeftButton);
        m_screens.nav()->finishTransition();
        auto *scanner = qobject_cast<PendingScreen *>(m_screens.nav()->topViewController());
        QVERIFY(scanner);
        QCOMPARE(scanner->screenName(), ScreenRoutes::QRCode);
    }

    void onlyTheTilesInViewAreBuilt()
    {
        QJsonArray children;
        for (int i = 0; i < 3000; ++i)
            children.append(QJsonObject{{"id", QString::number(i)}, {"name", QString("类%1").arg(i)}});
        m_server.setJson("/attr/category", QJsonArray{QJsonObject{{"id", "1"}, {"child", children}}});
        ClassViewController *tab = openLoaded();
        QVERIFY(tab);
        CollectionView *grid = tab->bigTableView();
        QCOMPARE(grid->numberOfItemsInSection(0), 3000);
        QVERIFY2(grid->visibleCells().size() < 40, qPrintable(QString::number(grid->visibleCells().size())));
        grid->scrollToItemAtIndexPath(IndexPath(0, 2999), CollectionView::ScrollPosition::Top, false);
        QVERIFY(grid->cellForItemAtIndexPath(IndexPath(0, 2999)));
        QVERIFY(grid->visibleCells().size() < 40);
    }
};

ZOV_TEST_MAIN(TestClassViewController)
#include "tst_ClassViewController.moc"
