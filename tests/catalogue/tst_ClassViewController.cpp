/*
 * Drives the category tab (ClassViewController) against a fake shop server and checks its layout,
 * its loading, its failure placeholders, the goods lists its tiles open and its search overlay.
 * Before each test, init fixes the screen size, marks the network reachable and installs answers
 * for the level-one categories, brands, places and category goods; cleanup closes the opened
 * screens and resets the size. Most tests open the tab through ScreenFixture (openTab,
 * openLoaded); tests where the tab bar or window focus matter use TabWindow instead. Checks that
 * nothing is sent clear the server's record with freshRecord, let requests land with roundTrip,
 * then require apiRequests to be zero.
 */
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "catalogue/ClassCell.h"
#include "catalogue/ClassDataController.h"
#include "catalogue/ClassTileCells.h"
#include "catalogue/ClassViewController.h"
#include "catalogue/GoodsListViewController.h"
#include "catalogue/SearchCollectionView.h"
#include "catalogue/SearchHistoryDAO.h"
#include "catalogue/SearchViewController.h"
#include "core/BaseNavController.h"
#include "core/DAO.h"
#include "core/NetWorking.h"
#include "core/Palette.h"
#include "support/PendingScreen.h"
#include "core/ScreenRoutes.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace TestSupport;

namespace {

// Expected toast when a retry is tapped while Reachability reports no network. It is compared
// verbatim, so it must match the tab's text exactly.
const QString kOffline = QStringLiteral("当前网络不可用，请检测网络设置");
// Every path a category load touches. apiRequests sums their counts, so a zero shows that neither
// a full load nor a category switch was sent.
const char *const kApiPaths[] = {"/attr/category", "/category/brand", "/category/place"};

// Two level-one categories, "10" with four sub-categories and "20" with one.
QJsonValue levelOne()
{
    // Only sub-category "101" has a pic. This lets firstAppearanceShowsTheFirstCategory check a
    // picture URL on tile 0 and the placeholder image on tile 1. Category "20" has one child, so
    // switching to it visibly shrinks section 0 from four tiles to one.
    return json("[{'id':'10','name':'美妆','child':[{'id':'101','name':'面膜','pic':'c/101.jpg'},"
                "{'id':'102','name':'口红'},{'id':'103','name':'香水'},{'id':'104','name':'眼霜'}]},"
                "{'id':'20','name':'母婴','child':[{'id':'201','name':'奶粉'}]}]");
}

// Four brands and four places per category, their ids naming the category.
FakeReply brandsOf(const RecordedRequest &r)
{
    // Each brand's ids embed the requested cid. For example, cid "10" with i = 3 gives brand_id
    // "10-b3" and category_id "10-c3"; these are what tilesOpenTheirListsAndAFailedTapIsRetried
    // expects the brand list to carry.
    const QString cid = r.query.value("cid");
    QJsonArray list;
    for (int i = 1; i <= 4; ++i)
        list.append(QJsonObject{{"brand_id", QString("%1-b%2").arg(cid).arg(i)},
                                {"category_id", QString("%1-c%2").arg(cid).arg(i)},
                                {"brandname", QString("品牌%1").arg(i)}, {"pic", "b/1.jpg"}});
    // The success envelope. Failures elsewhere use envelope(msg, "fail") so the tab shows the
    // refusal message.
    return FakeReply::envelope(list);
}

// Place ids follow "<cid>-p<i>". For example, the second place of category "20" is "20-p2", the id
// the place tile at (2, 1) must open.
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
    // Short-circuits, so a screen that has no HUD yet counts as not showing.
    return screen->HUD() && screen->HUD()->isShowing();
}

// The texts of the rows of the left list shown in the accent colour.
QStringList chosenRows(ClassViewController *tab)
{
    QStringList chosen;
    // Only built rows are read. This is enough here because the fixtures have at most three
    // level-one rows, which all fit.
    for (TableViewCell *cell : tab->smallTableView()->visibleCells())
        if (auto *row = qobject_cast<ClassCell *>(cell); row && row->isChosen()) {
            chosen << row->className()->text();
            // A chosen row in the wrong colour adds a marker entry. A comparison against a single
            // name then fails both when the wrong row is chosen and when the highlight lacks the
            // accent colour.
            if (row->className()->palette().color(QPalette::WindowText) != Palette::accent)
                chosen << "(not pink)";
        }
    return chosen;
}

// The labels of the tiles in a section of the grid, in order.
QStringList tileNames(ClassViewController *tab, int section)
{
    // Tiles whose cells are not built are skipped, so the names cover only tiles in view. All four
    // tiles of a first-category section fit on screen at the sizes used.
    CollectionView *grid = tab->bigTableView();
    QStringList names;
    for (int i = 0; i < grid->numberOfItemsInSection(section); ++i)
        if (auto *tile = qobject_cast<ClassTileCell *>(grid->cellForItemAtIndexPath(IndexPath(section, i))))
            names << tile->nameLabel()->text();
    return names;
}

// The navigation items the tab shows now, in the order left, right.
QString barItems(ClassViewController *tab)
{
    // Builds the same words the tests compare: "logo scan" while the search is closed, "cancel"
    // while the overlay is up.
    QStringList items;
    if (tab->leftBarButtonItem())
        items << (tab->leftBarButtonItem() == tab->logoItem() ? "logo" : "other");
    if (QWidget *right = tab->rightBarButtonItem())
        items << (right == tab->scanButton() ? "scan" : right == tab->cancelButton() ? "cancel" : "other");
    return items.join(' ');
}

// Calls the CollectionView base count explicitly rather than any SearchCollectionView override.
// Items whose wordAt is null are left out, so only the keyword tiles are listed.
QStringList sectionWords(SearchCollectionView *grid, int section)
{
    QStringList words;
    for (int i = 0; i < grid->CollectionView::numberOfItemsInSection(section); ++i)
        if (const QString word = grid->wordAt(IndexPath::forItem(i, section)); !word.isNull())
            words << word;
    return words;
}

// The application's tabs in small: a plain first tab and the category tab second, selected.
struct TabWindow {
    // Owns the whole window. It is destroyed at the end of the test, which takes the tab bar and
    // both navigation controllers with it; the QPointer fields then read null.
    Window window;
    QPointer<TabBarController> tabs;
    QPointer<BaseNavController> nav;

    // Builds the application-style tab bar: a plain first tab and the category tab second, with
    // index 1 selected so the category tab appears. Returns nullptr if the window does not become
    // active in time; callers check for this with QVERIFY.
    ClassViewController *open()
    {
        auto *tab = new ClassViewController;
        nav = new BaseNavController(tab);
        tabs = new TabBarController;
        tabs->setViewControllers({new BaseNavController(new BaseViewController), nav.data()});
        tabs->setSelectedIndex(1);
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        // Active, as the member's window is: a field takes the focus only in the active window.
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window) ? tab : nullptr;
    }
    // Finishes any running push or pop first, so a list pushed by a tap or a search is already the
    // top controller when this returns.
    ViewController *top() const
    {
        nav->finishTransition();
        return nav->topViewController();
    }
    GoodsListViewController *topList() const { return qobject_cast<GoodsListViewController *>(top()); }
    // Pops without animation, completes the transition and settles. The tab's reappearance
    // handling has therefore run before the test inspects the bar, the overlay and the focus.
    void back() const
    {
        nav->popViewControllerAnimated(false);
        nav->finishTransition();
        settle();
    }
};

void tap(QWidget *widget)
{
    // A failing QVERIFY here returns only from tap and records the failure. The calling test then
    // goes on to its own next check.
    QVERIFY(widget);
    // Clicks 10 px in from the top-left corner, which lies inside rows of 75x50 and inside every
    // tile size used.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(10, 10));
}

} // namespace

// Each private slot is one test. The server and the screen fixture live for the whole run and are
// reset by init and cleanup around every test.
class TestClassViewController : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;
    // Hosts the tab in a navigation controller. Tests push through it (topList, pop) and cover or
    // uncover the tab to fire its appearance handling again.
    ScreenFixture m_screens;

    // Returns at once, before any answer arrives, so the failure and offline tests can watch the
    // first load.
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
        // Three sections (sub-categories, brands and places) mean the whole first category has
        // arrived. On timeout this returns nullptr and callers fail on QVERIFY.
        if (!QTest::qWaitFor([tab] { return tab->bigTableView()->numberOfSections() == 3; }, TestSupport::waitMs))
            return nullptr;
        return tab;
    }

    // Counts only the category-load paths. Goods-list and search requests are counted separately
    // where they matter.
    int apiRequests() const
    {
        int count = 0;
        for (const char *path : kApiPaths)
            count += m_server.requestCount(path);
        return count;
    }

    static void tapRow(ClassViewController *tab, int row)
    {
        // The left list has a single section; its rows are the level-one categories in the
        // server's order.
        tap(tab->smallTableView()->cellForRowAtIndexPath(IndexPath(0, row)));
    }

    static void tapTile(ClassViewController *tab, int section, int item)
    {
        CollectionView *grid = tab->bigTableView();
        // Scrolls first because cellForItemAtIndexPath only returns built cells, and tiles out of
        // view are not built (see onlyTheTilesInViewAreBuilt).
        grid->scrollToItemAtIndexPath(IndexPath(section, item), CollectionView::ScrollPosition::Top, false);
        tap(grid->cellForItemAtIndexPath(IndexPath(section, item)));
    }

    GoodsListViewController *topList() const
    {
        // Finishes the push before reading the top, so a list opened by a tile tap is found even
        // if the push is animated.
        m_screens.nav()->finishTransition();
        return qobject_cast<GoodsListViewController *>(m_screens.nav()->topViewController());
    }

private slots:
    void initTestCase()
    {
        // Runs once for the whole class. The search history tests rely on the tables created next,
        // since SearchHistoryDAO reads and writes them.
        QVERIFY(serveShop(m_server, true));
        QVERIFY(DAO::createTablesNeeded()); // as the launch does, for the search history
    }

    void init()
    {
        // 375x667 is the size searchOverlayRoad assumes for the overlay geometry; layout and
        // overlayRowsEndAboveTheTabBar override it per row.
        Screen::setMainSize(QSize(375, 667));
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        m_server.setJson("/attr/category", levelOne());
        m_server.setHandler("/category/brand", brandsOf);
        m_server.setHandler("/category/place", placesOf);
        // An empty one-page list answers every category goods list that a tile opens, so those
        // screens get their answer.
        m_server.setJson("/goods/category", json("{'page':1,'pages':1,'list':[]}"));
        // Starts each test with an empty request record, so the counts and lastRequest values the
        // test checks come only from its own actions.
        QVERIFY(freshRecord(m_server));
    }

    void cleanup()
    {
        m_screens.close();
        // Resets the size again because layout and overlayRowsEndAboveTheTabBar change it for
        // their rows.
        Screen::setMainSize(QSize(375, 667));
    }

    // ---- Layout

    void layout_data()
    {
        // Expected tile sizes per section. At 320 wide the grid is 320 - 80 = 240, holding three
        // 80-wide tiles, 90, 50 and 72 high. At 375 the grid is 295 and every size scales by
        // 295/240: tiles 98.33 wide and 110.625, 61.46 and 88.5 high.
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
        // The left list spans the content area between the 64-point navigation bar and the
        // 49-point tab bar. For example, at 375x667 it is 75 x 554.
        QCOMPARE(list->geometry(), QRect(0, 0, 75, H - 64 - 49));
        QCOMPARE(list->property("tag").toInt(), 2015);
        QCOMPARE(list->rowHeight(), 50.0);
        QCOMPARE(list->separatorStyle(), TableView::SeparatorStyle::None);
        auto *row = qobject_cast<ClassCell *>(list->cellForRowAtIndexPath(IndexPath(0, 0)));
        QVERIFY(row);
        QCOMPARE(row->className()->geometry(), QRect(0, 0, 75, 50));
        QCOMPARE(row->className()->font().pixelSize(), 14);

        CollectionView *grid = tab->bigTableView();
        // The grid starts about 2.5 points right of the 75-wide list, with half a point of
        // tolerance for rounding.
        QVERIFY(qAbs(grid->x() - 77.5) <= 0.5);
        QCOMPARE(grid->y(), 0);
        QCOMPARE(grid->width(), W - 80);
        QCOMPARE(grid->height(), H - 64 - 49);
        const qreal G = grid->width();

        // Category "10" has four sub-categories, and the handlers return four brands and four
        // places, so every section holds four tiles on two lines.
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
            // Each section header is 30 high and as wide as the grid, and ends exactly where the
            // section's first tile begins.
            QCOMPARE(header.height(), 30.0);
            QCOMPARE(header.width(), G);
            QCOMPARE(header.bottom(), first.top());
        }

        // The pictures of the three tiles, from the tile's width w.
        const auto pictureOf = [&](int section) {
            // Scrolls so the section's first tile is built. If it is still not built, an empty
            // rect and a null tile are returned, and the caller's QVERIFY on the tile fails.
            grid->scrollToItemAtIndexPath(IndexPath(section, 0), CollectionView::ScrollPosition::Top, false);
            auto *tile = qobject_cast<ClassTileCell *>(grid->cellForItemAtIndexPath(IndexPath(section, 0)));
            return tile ? std::make_pair(tile->imgView()->geometry(), tile) : std::make_pair(QRect(), tile);
        };
        auto [category, categoryTile] = pictureOf(0);
        QVERIFY(categoryTile);
        // The built cell has a whole-pixel width, so it may differ from the fractional layout
        // width by less than one point. For example, 98.33 in the layout becomes a cell of 98.
        const qreal w = categoryTile->width(); // the tile's frame on whole pixels
        QVERIFY(qAbs(w - tiles[0].width()) < 1);
        // The sub-category picture is square, inset 5 at the sides and 3 at the top. For example,
        // w = 80 gives a 70x70 picture at (5, 3). The name label starts on the pixel row below it.
        QCOMPARE(category, pixelRect(QRectF(5, 3, w - 10, w - 10)));
        QCOMPARE(categoryTile->nameLabel()->geometry().top(), category.bottom() + 1);
        QCOMPARE(categoryTile->nameLabel()->font().pixelSize(), 14);
        auto [brand, brandTile] = pictureOf(1);
        QVERIFY(brandTile);
        // The brand picture is inset 7.5 and 7, and its height is a third of its width. For
        // example, w = 80 gives 65 x 21.67 before pixelRect rounds it.
        QCOMPARE(brand, pixelRect(QRectF(7.5, 7, w - 15, (w - 15) / 3)));
        QCOMPARE(brandTile->imgView()->contentMode(), ImageView::ContentMode::ScaleToFill);
        auto [place, placeTile] = pictureOf(2);
        QVERIFY(placeTile);
        // The place picture has the same insets at two thirds of its width. For example, w = 80
        // gives 65 x 43.33. It fits rather than fills, unlike the brand picture.
        QCOMPARE(place, pixelRect(QRectF(7.5, 7, w - 15, (w - 15) * 2 / 3)));
        QCOMPARE(placeTile->imgView()->contentMode(), ImageView::ContentMode::ScaleAspectFit);

        // The navigation bar: the logo, the search bar and the scan button.
        QCOMPARE(tab->leftBarButtonItem(), tab->logoItem());
        QCOMPARE(tab->rightBarButtonItem(), static_cast<QWidget *>(tab->scanButton()));
        QCOMPARE(tab->titleView(), static_cast<QWidget *>(tab->searchBar()));
        // The search bar takes the width left between the logo and the scan button. For example,
        // 320 - 122 = 198.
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
        // levelOne has two level-one categories, so two rows.
        QCOMPARE(tab->smallTableView()->numberOfRowsInSection(0), 2);

        CollectionView *grid = tab->bigTableView();
        QStringList headers;
        for (int s = 0; s < 3; ++s) {
            const IndexPath at(s, 0);
            // Scrolls each header to the top so its view is built before it is fetched. Headers of
            // later sections are off screen at offset 0.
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
        // The "pic" path is resolved against the server's URL as given, without a thumbnail
        // variant.
        QCOMPARE(first->imgView()->imageURL(), m_server.url("/c/101.jpg"));
        auto *second = qobject_cast<CategoryCell *>(grid->cellForItemAtIndexPath(IndexPath(0, 1)));
        QVERIFY(second);
        QVERIFY(second->imgView()->imageURL().isEmpty());
        QVERIFY(!ImageView::imageNamed("empty140-140").isNull());
        // Compares against the named placeholder at the view's device pixel ratio. The check above
        // rules out a match between two null images.
        QCOMPARE(second->imgView()->image(), ImageView::imageNamed("empty140-140", second->imgView()->devicePixelRatioF()));
    }

    void theTabLoadsOnceItHasCategories()
    {
        QVERIFY(openLoaded());
        // Clears the record of the first load, so the count below covers only the reappearance.
        QVERIFY(freshRecord(m_server));
        m_screens.coverAndUncover();
        // Lets any request sent on reappearing reach the server before the count is read.
        QVERIFY(roundTrip(m_server));
        QCOMPARE(apiRequests(), 0);
    }

    void anEmptyCatalogueSaysSoAndAsksAgain()
    {
        // An empty category array is a successful answer. The tab shows the no-data view, not the
        // failure view, and sends no brand request.
        m_server.setJson("/attr/category", json("[]"));
        ClassViewController *tab = openTab();
        QVERIFY(m_server.waitForAnswer("/attr/category"));
        ZOV_TRY_VERIFY(shown(tab->noDataView()));
        QVERIFY(!shown(tab->requestFailView()));
        QVERIFY(!hudShowing(tab));
        QCOMPARE(m_server.requestCount("/category/brand"), 0);

        m_server.setJson("/attr/category", levelOne());
        // Reappearing retries the empty catalogue. The second category request, now answered with
        // levelOne, fills the grid.
        m_screens.coverAndUncover();
        ZOV_TRY_COMPARE(tab->bigTableView()->numberOfSections(), 3);
        QVERIFY(!shown(tab->noDataView()));
        QCOMPARE(m_server.requestCount("/attr/category"), 2);
    }

    void failedFullLoadAndItsRetry_data()
    {
        // Each row fails one of the three first-load requests. A refusal envelope shows its own
        // message as the toast; an HTTP error or garbled JSON shows the generic error toast.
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
        // A queued reply answers only one request, so the retry below reaches the normal handler
        // and succeeds.
        m_server.enqueueReply(path, reply);
        ClassViewController *tab = openTab();
        ZOV_TRY_VERIFY(shown(tab->requestFailView()));
        QCOMPARE(toastText(tab), toast);
        QVERIFY(!hudShowing(tab));
        // A failed first load leaves no category chosen.
        QVERIFY(!tab->classIndexPath().isValid());

        QVERIFY(clickRetry(tab->requestFailView()));
        QVERIFY(!shown(tab->requestFailView()));
        ZOV_TRY_COMPARE(tab->bigTableView()->numberOfSections(), 3);
        QCOMPARE(chosenRows(tab), QStringList{"美妆"});
    }

    void offline()
    {
        // Set before opening, so the first load sees no network.
        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        ClassViewController *tab = openTab();
        QVERIFY(shown(tab->noNetworkView()));
        // The placeholder alone marks the first offline load; there is no toast until a retry.
        QVERIFY(toastText(tab).isEmpty());

        // Still offline: the retry says so and the placeholder stays.
        QVERIFY(clickRetry(tab->noNetworkView()));
        QCOMPARE(toastText(tab), kOffline);
        QVERIFY(shown(tab->noNetworkView()));
        QVERIFY(roundTrip(m_server));
        // A retry while offline sends nothing.
        QCOMPARE(apiRequests(), 0);

        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        QVERIFY(clickRetry(tab->noNetworkView()));
        QVERIFY(!shown(tab->noNetworkView()));
        ZOV_TRY_COMPARE(tab->bigTableView()->numberOfSections(), 3);
    }

    void failedRetryWhileOfflineShowsTheNetworkPlaceholder()
    {
        // A dropped connection fails the first load with the request-failure view, not the network
        // one, because Reachability still reports WiFi.
        m_server.enqueueReply("/attr/category", FakeReply::dropped());
        ClassViewController *tab = openTab();
        ZOV_TRY_VERIFY(shown(tab->requestFailView()));
        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        // When a retry finds no network, the failure view is swapped for the network placeholder
        // and the offline toast.
        QVERIFY(clickRetry(tab->requestFailView()));
        QVERIFY(!shown(tab->requestFailView()));
        QVERIFY(shown(tab->noNetworkView()));
        QCOMPARE(toastText(tab), kOffline);
    }

    // ---- Choosing a level-one category

    void choosingCategories()
    {
        // Choosing a level-one row reloads brands and places only for a category the tab has not
        // loaded yet.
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
        // Delays brands by 200 ms so the state between the tap and the answer can be checked: row
        // already chosen, HUD up, old tiles still shown.
        m_server.setHandler("/category/brand", [](const RecordedRequest &r) { return brandsOf(r).withDelay(200); });
        tapRow(tab, 1);
        QCOMPARE(chosenRows(tab), QStringList{"母婴"});
        QCOMPARE(tab->classIndexPath(), IndexPath(0, 1));
        QVERIFY(hudShowing(tab));
        QCOMPARE(tileNames(tab, 0).size(), 4); // still the first category
        ZOV_TRY_COMPARE(tileNames(tab, 0), QStringList{"奶粉"});
        QVERIFY(!hudShowing(tab));
        // The grid scrolled to 100 is back at its top once the new category is shown.
        QCOMPARE(tab->bigTableView()->contentOffset(), QPointF(0, 0));
        // Brands and places for the new category are asked with its id as cid.
        QCOMPARE(m_server.lastRequest("/category/place").query.value("cid"), QString("20"));

        // Back to the first, kept: shown in the same pass, nothing sent.
        QVERIFY(freshRecord(m_server));
        // Category "10" was loaded before, so it is shown at once from what the tab kept, with no
        // HUD and no request.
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
        // A sub-category tile opens a SubCategory list for the tile's own id and requests its
        // goods with that cid.
        QCOMPARE(list->sourceType(), GoodsListQuery::SourceType::SubCategory);
        QCOMPARE(list->categoryID(), QString("101"));
        QVERIFY(m_server.waitForRequest("/goods/category"));
        QCOMPARE(m_server.lastRequest("/goods/category").query.value("cid"), QString("101"));
        m_screens.pop();
        // Coming back, the tapped tile is no longer selected.
        QVERIFY(tab->bigTableView()->indexPathsForSelectedItems().isEmpty());

        tapTile(tab, 1, 2);
        list = topList();
        QVERIFY(list);
        // A brand tile opens a BrandInCategory list with the brand's id. The list's category is
        // the brand's category_id ("10-c3"), not the highlighted row.
        QCOMPARE(list->sourceType(), GoodsListQuery::SourceType::BrandInCategory);
        QCOMPARE(list->brandID(), QString("10-b3"));
        QCOMPARE(list->categoryID(), QString("10-c3")); // the brand's own category
        m_screens.pop();

        tapRow(tab, 1);
        ZOV_TRY_COMPARE(tileNames(tab, 0), QStringList{"奶粉"});
        tapTile(tab, 2, 1);
        list = topList();
        QVERIFY(list);
        // A place tile, by contrast, pairs the place id with the highlighted level-one category
        // ("20").
        QCOMPARE(list->sourceType(), GoodsListQuery::SourceType::PlaceInCategory);
        QCOMPARE(list->placeID(), QString("20-p2"));
        QCOMPARE(list->categoryID(), QString("20")); // the category highlighted
        m_screens.pop();

        // A failing tap: the tapped row stays chosen over the grid it had, under the placeholder.
        m_server.setJson("/attr/category", json("[{'id':'10','name':'美妆'},{'id':'20','name':'母婴'},"
                                                "{'id':'30','name':'保健'}]"));
        // Reloads all data so the left list gets a third row, "30", which has not been loaded yet.
        tab->requestAllData();
        ZOV_TRY_COMPARE(tab->smallTableView()->numberOfRowsInSection(0), 3);
        // The refusal's msg becomes the toast when the tapped category fails to load.
        m_server.enqueueReply("/category/brand", FakeReply::envelope("暂无品牌", "fail"));
        tapRow(tab, 2);
        ZOV_TRY_VERIFY(shown(tab->requestFailView()));
        QCOMPARE(toastText(tab), QString("暂无品牌"));
        QCOMPARE(chosenRows(tab), QStringList{"保健"});
        // The third row stays highlighted, but the data controller still holds "10", the category
        // whose grid remains under the placeholder.
        QCOMPARE(tab->dataController()->selectedClassID(), QString("10"));

        QVERIFY(clickRetry(tab->requestFailView()));
        ZOV_TRY_VERIFY(!hudShowing(tab));
        QVERIFY(!shown(tab->requestFailView()));
        // The retry reloads the data controller's category, so the highlight returns to the first
        // row.
        QCOMPARE(chosenRows(tab), QStringList{"美妆"});
        QCOMPARE(tab->classIndexPath(), IndexPath(0, 0));
    }

    // While a placeholder covers the categories of before (a category tap that failed, or the
    // network gone at a full load), neither a tile nor a row reached another way acts: nothing
    // is asked, no list opens. The retry brings them back.
    void nothingActsUnderAFailureView_data()
    {
        // Rows cover refusals with a text or null msg, a non-JSON HTTP 500, an unexpected success
        // body, a numeric status, a dropped connection, and a full load while offline.
        QTest::addColumn<FakeReply>("reply"); // the failed brands' answer
        QTest::addColumn<bool>("offline");    // a full load offline instead
        QTest::newRow("refused") << FakeReply::envelope("暂无品牌", "fail") << false;
        QTest::newRow("refused, msg null") << FakeReply::envelope(QJsonValue(), "fail") << false;
        QTest::newRow("HTTP 500") << FakeReply::text("<html>500</html>", "text/html", 500) << false;
        QTest::newRow("ok, msg a text") << FakeReply::envelope("品牌") << false;
        QTest::newRow("status a number") << FakeReply::json(QJsonObject{{"status", 1}, {"msg", QJsonArray{}}}) << false;
        QTest::newRow("dropped") << FakeReply::dropped() << false;
        QTest::newRow("offline") << FakeReply::dropped() << true;
    }
    void nothingActsUnderAFailureView()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, offline);
        ClassViewController *tab = openLoaded();
        QVERIFY(tab);
        if (offline) {
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
            // A full load while offline shows the network placeholder over the already loaded
            // category.
            tab->requestAllData();
            QVERIFY(shown(tab->noNetworkView()));
        } else {
            m_server.enqueueReply("/category/brand", reply);
            tapRow(tab, 1);
            ZOV_TRY_VERIFY(shown(tab->requestFailView()));
        }
        QVERIFY(freshRecord(m_server));
        CollectionView *grid = tab->bigTableView();
        // The failure keeps the old category's data: the grid still has its three sections.
        QCOMPARE(grid->numberOfSections(), 3); // the category of before, under the placeholder
        // Calls the delegate methods directly rather than tapping, so the check covers the
        // handlers themselves and not only the widgets the placeholder covers.
        tab->didSelectItemAtIndexPath(grid, IndexPath(0, 0));
        tab->didSelectRowAtIndexPath(tab->smallTableView(), IndexPath(0, 2));
        QVERIFY(roundTrip(m_server));
        // Neither a category load nor a goods list was asked for, and no screen was pushed.
        QCOMPARE(apiRequests() + m_server.requestCount("/goods/category"), 0);
        QCOMPARE(m_screens.nav()->topViewController(), tab);
        QVERIFY(!hudShowing(tab));

        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        // The retry reloads and clears the placeholder, after which the same tile call opens a
        // list again.
        QVERIFY(clickRetry(offline ? tab->noNetworkView() : tab->requestFailView()));
        ZOV_TRY_VERIFY(!hudShowing(tab));
        QVERIFY(!tab->placeholderShown());
        tab->didSelectItemAtIndexPath(grid, IndexPath(0, 0));
        QVERIFY(topList());
    }

    void scanButtonOpensTheScanner()
    {
        ClassViewController *tab = openLoaded();
        QVERIFY(tab);
        QTest::mouseClick(tab->scanButton(), Qt::LeftButton);
        m_screens.nav()->finishTransition();
        // The scan button pushes the QRCode route, which appears as a PendingScreen on top of the
        // tab's navigation controller.
        auto *scanner = qobject_cast<PendingScreen *>(m_screens.nav()->topViewController());
        QVERIFY(scanner);
        QCOMPARE(scanner->screenName(), ScreenRoutes::QRCode);
    }

    // The tab's search as a member meets it, in the application's tabs: a tap on the bar brings
    // the overlay up over the tab; a keyword submitted opens its goods list, which closes the
    // overlay; back on the tab the logo and the scan button are there and a new search starts as
    // the first did. " 取消 " and another tab close the overlay too.
    void searchOverlayRoad()
    {
        // Hot words fill the overlay's first section. The fuzzy handler echoes the keyword with a
        // suffix, so the suggestion shown proves which text was sent.
        m_server.setJson("/hotwords/index", QJsonArray{"奶粉", "面膜"});
        m_server.setHandler("/goods/search/fuzzy", [](const RecordedRequest &r) {
            return FakeReply::envelope(QJsonObject{{"list", QJsonArray{r.query.value("keyword") + " 1段"}}});
        });
        m_server.setJson("/goods/search", json("{'page':1,'pages':1,'list':[]}"));
        // An empty history means the overlay opens with the hot-word section only.
        QVERIFY(SearchHistoryDAO().deleteAllSearchKeywordsFromDB());
        TabWindow tabs;
        ClassViewController *tab = tabs.open();
        QVERIFY(tab);
        ZOV_TRY_COMPARE(tab->bigTableView()->numberOfSections(), 3);

        QLineEdit *bar = tab->searchBar();
        QWidget *overlay = tab->searchViewController()->view();
        QCOMPARE(tab->titleView(), static_cast<QWidget *>(bar));
        QCOMPARE(bar->placeholderText(), QString("搜索商品"));
        QVERIFY(bar->isVisible());
        QVERIFY(!bar->hasFocus()); // the window's first field, yet no search until a tap
        QVERIFY(!overlay->isVisible());
        QCOMPARE(barItems(tab), QString("logo scan"));

        // A tap: the overlay over the tab, above the tab bar; " 取消 " and no logo.
        QTest::mouseClick(bar, Qt::LeftButton);
        QVERIFY(bar->hasFocus());
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->parentWidget(), tab->view());
        // The overlay covers the tab's whole content area. For example, at 375x667 it is 375 x
        // (667 - 64 - 49) = 375 x 554, ending above the tab bar.
        QCOMPARE(overlay->geometry(), QRect(0, 0, 375, 667 - 64 - 49));
        // The point (150, 100) lies over both the left list and the grid, so the widget there
        // belonging to the overlay shows the overlay is on top.
        QVERIFY(overlay->isAncestorOf(tab->view()->childAt(QPoint(150, 100))));
        QCOMPARE(barItems(tab), QString("cancel"));
        QCOMPARE(tab->cancelButton()->text(), QString(" 取消 "));
        SearchCollectionView *grid = tab->searchViewController()->searchCollentionView();
        ZOV_TRY_COMPARE(sectionWords(grid, 0), (QStringList{"奶粉", "面膜"}));
        // The section count is read through the data-source form, which takes the grid as its
        // argument.
        QCOMPARE(grid->numberOfSections(grid), 1); // no history yet

        // Typing asks for suggestions; the search key opens the keyword's goods list.
        QTest::keyClicks(bar, "milk");
        QVERIFY(m_server.waitForAnswer("/goods/search/fuzzy", 4));
        // While text is typed, section 0 shows suggestions instead of hot words.
        ZOV_TRY_COMPARE(sectionWords(grid, 0), QStringList{"milk 1段"});
        QTest::keyClick(bar, Qt::Key_Return);
        GoodsListViewController *list = tabs.topList();
        QVERIFY(list);
        QCOMPARE(list->sourceType(), GoodsListQuery::SourceType::Keyword);
        QCOMPARE(list->keyword(), QString("milk"));
        QVERIFY(m_server.waitForRequest("/goods/search"));
        QCOMPARE(m_server.lastRequest("/goods/search").query.value("keyword"), QString("milk"));
        // Covered by the list, the tab has closed its search.
        QVERIFY(!overlay->isVisibleTo(tab->view()));
        QCOMPARE(bar->text(), QString());
        QCOMPARE(barItems(tab), QString("logo scan"));

        // Back on the tab: as before the search, the keyword in the history.
        tabs.back();
        QCOMPARE(tabs.top(), static_cast<ViewController *>(tab));
        QVERIFY(!overlay->isVisible());
        QVERIFY(bar->isVisible());
        QVERIFY(!bar->hasFocus());
        QCOMPARE(barItems(tab), QString("logo scan"));
        QVERIFY(tab->logoItem()->isVisible());
        QVERIFY(tab->scanButton()->isVisible());

        // Searching again: the history shows the keyword; a hot word tapped opens its list.
        QTest::mouseClick(bar, Qt::LeftButton);
        QVERIFY(overlay->isVisible());
        // The text was cleared when the list opened, so section 0 is back to hot words. Section 1
        // holds the history, now "milk".
        QCOMPARE(sectionWords(grid, 0), (QStringList{"奶粉", "面膜"})); // suggestion mode over with the text
        QCOMPARE(sectionWords(grid, 1), QStringList{"milk"});
        QCOMPARE(barItems(tab), QString("cancel"));
        // Item 1 of section 0 is the second hot word.
        QWidget *tile = grid->CollectionView::cellForItemAtIndexPath(IndexPath::forItem(1, 0));
        QVERIFY(tile);
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        list = tabs.topList();
        QVERIFY(list);
        QCOMPARE(list->keyword(), QString("面膜"));
        tabs.back();
        QCOMPARE(barItems(tab), QString("logo scan"));

        // " 取消 ": the overlay and the text go, nothing is searched.
        QVERIFY(freshRecord(m_server));
        QTest::mouseClick(bar, Qt::LeftButton);
        QTest::keyClicks(bar, "x");
        QTest::mouseClick(tab->cancelButton(), Qt::LeftButton);
        QVERIFY(!overlay->isVisible());
        QCOMPARE(bar->text(), QString());
        QVERIFY(!bar->hasFocus());
        QCOMPARE(barItems(tab), QString("logo scan"));
        QVERIFY(tab->logoItem()->isVisible() && tab->scanButton()->isVisible());
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/goods/search"), 0);
        QCOMPARE(tabs.top(), static_cast<ViewController *>(tab));

        // Another tab chosen with the overlay up: back on this tab, no search is open.
        QTest::mouseClick(bar, Qt::LeftButton);
        QTest::keyClicks(bar, "y");
        QVERIFY(overlay->isVisible());
        // Selecting another tab and back hides the category tab while the overlay is up. On
        // return, the search has closed and its text has gone.
        tabs.tabs->setSelectedIndex(0);
        tabs.tabs->setSelectedIndex(1);
        QVERIFY(!overlay->isVisible());
        QCOMPARE(bar->text(), QString());
        QVERIFY(bar->isVisible());
        QCOMPARE(barItems(tab), QString("logo scan"));
        QVERIFY(tab->logoItem()->isVisible() && tab->scanButton()->isVisible());
        QCOMPARE(m_server.requestCount("/goods/search"), 0);
    }

    // The focus the bar gets back as its window comes to the front: a tap that brought the window
    // forward opens the search; an open search is only given its focus back.
    void focusReturningWithTheWindow()
    {
        QVERIFY(SearchHistoryDAO().deleteAllSearchKeywordsFromDB());
        TabWindow tabs;
        ClassViewController *tab = tabs.open();
        QVERIFY(tab);
        QWidget *overlay = tab->searchViewController()->view();
        // A focus-in with ActiveWindowFocusReason stands in for the window coming to the front. On
        // a closed search it opens the overlay as a tap would.
        QFocusEvent returned(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(tab->searchBar(), &returned);
        QVERIFY(overlay->isVisible());
        QCOMPARE(barItems(tab), QString("cancel"));
        SearchCollectionView *grid = tab->searchViewController()->searchCollentionView();
        // The history was emptied above, so only the hot-word section exists.
        QCOMPARE(grid->numberOfSections(grid), 1);

        // Open already: the history is not read again (it shows at the next opening).
        QVERIFY(SearchHistoryDAO().addKeywordToDB("奶粉"));
        QCoreApplication::sendEvent(tab->searchBar(), &returned);
        // The keyword added meanwhile does not appear, because the open overlay's history is not
        // read again.
        QCOMPARE(grid->numberOfSections(grid), 1);
        tab->searchBarCancel();
        // Cancelling and tapping again reopens the overlay and reads the history, so the new
        // keyword appears in section 1.
        QTest::mouseClick(tab->searchBar(), Qt::LeftButton);
        QCOMPARE(sectionWords(grid, 1), QStringList{"奶粉"});
    }

    // The overlay's last rows scroll into sight above the tab bar, at both screen sizes.
    void overlayRowsEndAboveTheTabBar_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("320x480") << QSize(320, 480);
        QTest::newRow("375x667") << QSize(375, 667);
    }
    void overlayRowsEndAboveTheTabBar()
    {
        QFETCH(QSize, screen);
        Screen::setMainSize(screen);
        QVERIFY(SearchHistoryDAO().deleteAllSearchKeywordsFromDB());
        // Ten history keywords plus forty hot words make the overlay taller than its area at both
        // sizes. Item 10 of section 1, after the ten keywords, is where the clear control sits.
        for (int i = 0; i < 10; ++i)
            QVERIFY(SearchHistoryDAO().addKeywordToDB(QString("词%1").arg(i)));
        QJsonArray hot;
        for (int i = 0; i < 40; ++i)
            hot.append(QString("热词%1").arg(i));
        m_server.setJson("/hotwords/index", hot);
        TabWindow tabs;
        ClassViewController *tab = tabs.open();
        QVERIFY(tab);
        QTest::mouseClick(tab->searchBar(), Qt::LeftButton);
        SearchCollectionView *grid = tab->searchViewController()->searchCollentionView();
        ZOV_TRY_COMPARE(sectionWords(grid, 0).size(), 40);
        grid->scrollToItemAtIndexPath(IndexPath::forItem(10, 1), CollectionView::ScrollPosition::Bottom, false);
        QWidget *clearItem = grid->CollectionView::cellForItemAtIndexPath(IndexPath::forItem(10, 1));
        QVERIFY(clearItem);
        QVERIFY(grid->clearButton());
        // Both rects are mapped into the window's coordinates, so the clear button and the tab bar
        // are compared in the same space.
        const QRect button(grid->clearButton()->mapTo(&tabs.window, QPoint(0, 0)), grid->clearButton()->size());
        const QRect tabBar(tabs.tabs->tabBar()->mapTo(&tabs.window, QPoint(0, 0)), tabs.tabs->tabBar()->size());
        QVERIFY2(tabBar.isValid() && tabs.tabs->tabBar()->isVisible(), "the tab bar shows");
        QVERIFY2(button.bottom() < tabBar.top(), qPrintable(QString("clear button ends at %1, tab bar starts at %2")
                                                                 .arg(button.bottom()).arg(tabBar.top())));
    }

    void onlyTheTilesInViewAreBuilt()
    {
        QJsonArray children;
        for (int i = 0; i < 3000; ++i)
            children.append(QJsonObject{{"id", QString::number(i)}, {"name", QString("类%1").arg(i)}});
        // A single level-one category with 3000 sub-categories and no brands or places of its own
        // beyond the handlers' four.
        m_server.setJson("/attr/category", QJsonArray{QJsonObject{{"id", "1"}, {"child", children}}});
        ClassViewController *tab = openLoaded();
        QVERIFY(tab);
        CollectionView *grid = tab->bigTableView();
        QCOMPARE(grid->numberOfItemsInSection(0), 3000);
        // Only the tiles in view are built: fewer than 40 at the start, and fewer than 40 again
        // after scrolling to the last one.
        QVERIFY2(grid->visibleCells().size() < 40, qPrintable(QString::number(grid->visibleCells().size())));
        grid->scrollToItemAtIndexPath(IndexPath(0, 2999), CollectionView::ScrollPosition::Top, false);
        QVERIFY(grid->cellForItemAtIndexPath(IndexPath(0, 2999)));
        QVERIFY(grid->visibleCells().size() < 40);
    }
};

// Runs the test class; the moc include below provides its slots.
ZOV_TEST_MAIN(TestClassViewController)
#include "tst_ClassViewController.moc"
