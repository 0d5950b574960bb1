/*
 * Drives GoodsListViewController end to end against FakeShopServer. Each test pushes a list over a
 * plain screen held by ScreenFixture, lets it ask the server for its pages, and checks what was
 * sent and what the screen shows. Before each test, init sets the network status to reachable,
 * gives every list endpoint a handler that answers one page of four goods, and clears the server's
 * record so replies from an earlier test are not counted; cleanup turns animations off and closes
 * the screens. Tests then swap in handlers, fixed replies or delays per path, change the
 * reachability status, and drive taps, scrolls, drags and the refresh header and footer, waiting
 * on counts of requests and answers rather than on time.
 */
#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "catalogue/GoodsListViewController.h"
#include "catalogue/SearchCell.h"
#include "goods/NewGoodsDetailViewController.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>

#include <atomic>
#include <functional>
#include <memory>

using namespace TestSupport;

namespace {

// Every input set, so a list of any type has what it needs.
const QVariantMap kAllInputs{{"categoryID", "12"}, {"keyword", "茶"}, {"brandID", "b"},
                             {"placeID", "p"},     {"areaIds", "4,5"}, {"manyGoodsIds", "1,2"}};

// The toast text expected whenever a list that checks the network finds none; tests compare it
// exactly.
const QString kOffline = QStringLiteral("当前网络不可用，请检测网络设置");
// The five paths a goods list can ask. listRequests sums their counts, so requests to any other
// path, such as pictures, are left out.
const char *const kListPaths[] = {"/goods/search", "/goods/category", "/goods/brand", "/goods/mobile/areas",
                                  "/goods/mobile/lists"};

// Page `page` of `pages` holding `count` goods with ids "<prefix>-<page>-<i>".
QJsonObject goodsPage(const QString &prefix, int page, int pages, int count)
{
    // Ids are "<prefix>-<page>-<i>", matching pageIds. "page" is sent as a string while "pages"
    // and "records" are numbers. For example, goodsPage("x", 2, 5, 3) holds x-2-0 to x-2-2 with
    // page "2", pages 5 and records 15.
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("%1-%2-%3").arg(prefix).arg(page).arg(i);
        list.append(QJsonObject{{"id", id}, {"name", "商品 " + id}, {"pic", "goods/" + id + ".jpg"}, {"price", "12.50"}});
    }
    return QJsonObject{{"page", QString::number(page)}, {"pages", pages}, {"records", pages * count}, {"list", list}};
}

// Answers each page that is asked for, out of `pages` pages of `count` goods; the prefix of the
// ids names the sort, so a page of one order is never mistaken for one of another.
FakeShopServer::Handler pagedHandler(int pages, int count, std::function<int(const RecordedRequest &)> delayOf = {})
{
    // A request without a page reads as page 0, and one without a sort gets the prefix "default",
    // so ids of the unsorted list read default-<page>-<i>.
    return [=](const RecordedRequest &r) {
        const int page = r.query.value("page").toInt();
        FakeReply reply = FakeReply::envelope(goodsPage(r.query.value("sort", "default"), page, pages, count));
        // The delay is chosen per request, so a test can hold back one page, such as page 2 of the
        // default order, while others answer at once.
        if (delayOf)
            reply.withDelay(delayOf(r));
        return reply;
    };
}

// The goods' ids in the list's own order, to compare with pageIds.
QStringList idsOf(const GoodsListViewController *list)
{
    QStringList ids;
    for (const NewGoodsDetailModelPtr &item : list->goods())
        ids << item->ID();
    return ids;
}

QStringList pageIds(const QString &prefix, int page, int count)
{
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids << QStringLiteral("%1-%2-%3").arg(prefix).arg(page).arg(i);
    return ids;
}

// Presses, moves in `steps` equal parts, and releases, so the grid sees a drag rather than a
// click. From (100,400) to (100,200) in 5 steps, the pointer passes y 360, 320, 280, 240 and 200.
void drag(QWidget *w, QPoint from, QPoint to, int steps = 5)
{
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(w, from + (to - from) * i / steps);
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}

bool hudShowing(const GoodsListViewController *list)
{
    // A list with no HUD counts as not showing one.
    return list->HUD() && list->HUD()->isShowing();
}
} // namespace

class TestGoodsListViewController : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;
    // Holds the navigation stack each test pushes onto; cleanup closes it after every test.
    ScreenFixture m_screens;

    // A list of that type, with the inputs named in the map, pushed over a plain screen in a window.
    GoodsListViewController *open(int type, const QVariantMap &inputs)
    {
        // Every test opens a fresh stack. All setters run before the push, so the list has its
        // type and all six inputs, with missing ones as empty strings, before it is shown.
        m_screens.open();
        auto *list = new GoodsListViewController;
        list->setSourceType(GoodsListQuery::sourceTypeFromNumber(type));
        list->setCategoryID(inputs.value("categoryID").toString());
        list->setKeyword(inputs.value("keyword").toString());
        list->setBrandID(inputs.value("brandID").toString());
        list->setPlaceID(inputs.value("placeID").toString());
        list->setAreaIds(inputs.value("areaIds").toString());
        list->setManyGoodsIds(inputs.value("manyGoodsIds").toString());
        return m_screens.push(list);
    }

    GoodsListViewController *openCategory(const QString &cid = QStringLiteral("12"))
    {
        // Type 2 is the category list, which sends cid to /goods/category.
        return open(2, {{"categoryID", cid}});
    }

    static void scrollToEnd(GoodsListViewController *list)
    {
        CollectionView *grid = list->collectionView();
        // An offset 10,000 points past the content's height reaches the end whatever the page's
        // size; in these tests that is what starts a load-more.
        grid->setContentOffset(QPointF(0, grid->contentSize().height() + 10000));
    }

    // False when the list has no such tab.
    [[nodiscard]] static bool tapTab(GoodsListViewController *list, int tag)
    {
        // The four sort tabs carry tags 101 to 104. A view with the tag that is not a button
        // counts as missing.
        auto *button = qobject_cast<QPushButton *>(list->viewWithTag(tag));
        if (!button)
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

    // The five list requests, by a source type that sends each, and the placeholders they show.
    static void endpoints()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("emptyPlaceholder");
        QTest::addColumn<bool>("failPlaceholder");
        // Each endpoint is reached once, by one source type that sends it. Both mobile endpoints
        // go without an empty-result placeholder.
        QTest::newRow("search") << 0 << "/goods/search" << true << true;
        QTest::newRow("category") << 2 << "/goods/category" << true << true;
        QTest::newRow("brand") << 3 << "/goods/brand" << true << true;
        QTest::newRow("country") << 5 << "/goods/mobile/areas" << false << true;
        // A list of chosen goods shows no empty result, but says when it failed like the others.
        QTest::newRow("chosen goods") << 4 << "/goods/mobile/lists" << false << true;
    }

    // The arrow's picture for price status 0 (no price sort), 1 (ascending) or 2 (descending),
    // looked up by the same name the query gives.
    static QImage arrowPicture(int status) { return ImageView::imageNamed(QString("price_ arrange_%1").arg(status)); }

    // Requests for goods lists (the tiles' pictures are asked of the same server).
    // Every request but the pictures, which an earlier test's grid may still be fetching.
    int requestsButPictures() const
    {
        const QList<RecordedRequest> all = m_server.requests();
        return int(std::count_if(all.begin(), all.end(), [](const RecordedRequest &r) { return !r.path.endsWith(".jpg"); }));
    }
    int listRequests() const
    {
        int count = 0;
        for (const char *path : kListPaths)
            count += m_server.requestCount(path);
        return count;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::serveShop(m_server, true)); // the tiles' pictures too
    }

    void init()
    {
        // Every test starts online; tests that go offline rely on this to undo it.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        // Each list endpoint answers one page of four goods, unless a test sets its own handler or
        // reply.
        for (const char *path : kListPaths)
            m_server.setHandler(path, pagedHandler(1, 4));
        QVERIFY(TestSupport::freshRecord(m_server)); // nothing of the test before arrives into this one
    }

    void cleanup()
    {
        // Animations go off here as well, because a test that turned them on may stop at a failed
        // check before turning them off itself.
        Animations::setEnabled(false);
        m_screens.close();
    }

    void screenLayout()
    {
        GoodsListViewController *list = openCategory();
        const int S = Screen::width(), H = Screen::height();
        // The sort bar spans the full width, 44 points high, at the top of the list's view.
        QCOMPARE(list->sortBar()->geometry(), QRect(0, 0, S, 44));
        const QStringList titles{"默认", "销量", "价格", "最新上架"};
        // Tab i sits i quarters of the width across, within a point for rounding, and only the
        // first (tag 101) starts checked.
        for (int i = 0; i < 4; ++i) {
            auto *tab = qobject_cast<QPushButton *>(list->viewWithTag(101 + i));
            QVERIFY(tab);
            QCOMPARE(tab->text(), titles[i]);
            QCOMPARE(tab->font().pixelSize(), 17);
            QCOMPARE(tab->isChecked(), i == 0);
            QVERIFY(qAbs(tab->x() - i * S / 4.0) < 1);
        }
        QCOMPARE(list->viewWithTag(10), list->priceArrow());
        // The arrow sits 20 points right of the middle of the price tab's quarter. On a 375-point
        // screen that is 375*5/8+20 = 254.375, which toRect rounds to 254.
        QCOMPARE(list->priceArrow()->geometry(), QRectF(S * 5.0 / 8 + 20, 16, 9, 11).toRect());
        // Guards against comparing two null pictures, which would compare equal.
        QVERIFY(!arrowPicture(0).isNull());
        QCOMPARE(list->priceArrow()->image(), arrowPicture(0));

        CollectionView *grid = list->collectionView();
        // The grid starts below the 44-point bar and is 64 points shorter than the screen.
        QCOMPARE(grid->geometry(), QRect(0, 44, S, H - 64));
        // Tiles keep a 150 by 219 shape scaled to the screen width: exactly 150 by 219 on a
        // 320-point screen, about 175.8 by 256.6 on a 375-point one.
        QCOMPARE(grid->collectionViewLayout()->itemSize(), QSizeF(S * 150.0 / 320, S * 219.0 / 320));
        QVERIFY(list->refreshHeader() && list->refreshHeader()->scrollView() == grid);
        QVERIFY(list->refreshFooter() && list->refreshFooter()->scrollView() == grid);

        // Two tiles to a row.
        ZOV_TRY_COMPARE(list->goods().size(), 4);
        QCOMPARE(grid->visibleCells().size(), 4);
        const QRect first = grid->cellForItemAtIndexPath(IndexPath(0, 0))->geometry();
        const QRect second = grid->cellForItemAtIndexPath(IndexPath(0, 1))->geometry();
        const QRect third = grid->cellForItemAtIndexPath(IndexPath(0, 2))->geometry();
        QCOMPARE(first.top(), second.top());
        QVERIFY(second.left() > first.right());
        QCOMPARE(third.left(), first.left());
        QVERIFY(third.top() > first.bottom());

        // The back button takes the list off the stack.
        QPointer<GoodsListViewController> alive(list);
        // The pop is finished and the event loop settled before the QPointer shows whether the
        // list was deleted.
        QTest::mouseClick(list->backItem(), Qt::LeftButton);
        m_screens.nav()->finishTransition();
        settle();
        QCOMPARE(m_screens.nav()->viewControllers().size(), 1);
        QVERIFY(alive.isNull());
    }

    void firstRequests_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariantMap>("inputs");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantMap>("query");
        // Each row sends exactly the listed keys, page "1" included. The brand row's category goes
        // into no list request, and the keyword row's space and ampersand must reach the server
        // unchanged.
        QTest::newRow("2 category") << 2 << QVariantMap{{"categoryID", "12"}} << "/goods/category"
                                    << QVariantMap{{"cid", "12"}, {"page", "1"}};
        QTest::newRow("3 brand") << 3 << QVariantMap{{"brandID", "b7"}, {"categoryID", "12"}} << "/goods/brand"
                                 << QVariantMap{{"brandid", "b7"}, {"page", "1"}};
        QTest::newRow("0 keyword") << 0 << QVariantMap{{"keyword", "奶粉 & 米"}} << "/goods/search"
                                   << QVariantMap{{"keyword", "奶粉 & 米"}, {"page", "1"}};
        QTest::newRow("4 chosen goods") << 4 << QVariantMap{{"manyGoodsIds", "1,2,3"}} << "/goods/mobile/lists"
                                        << QVariantMap{{"ids", "1,2,3"}, {"page", "1"}};
        QTest::newRow("5 country") << 5 << QVariantMap{{"areaIds", "4,5"}} << "/goods/mobile/areas"
                                   << QVariantMap{{"placeids", "4,5"}, {"page", "1"}};
        QTest::newRow("8 place in category") << 8 << QVariantMap{{"placeID", "p3"}, {"categoryID", "12"}}
                                             << "/goods/category"
                                             << QVariantMap{{"placeid", "p3"}, {"cid", "12"}, {"page", "1"}};
    }
    void firstRequests()
    {
        QFETCH(int, type);
        QFETCH(QVariantMap, inputs);
        QFETCH(QString, path);
        QFETCH(QVariantMap, query);
        // A 100 ms delay keeps the request running long enough to see the HUD.
        m_server.setHandler(path, pagedHandler(1, 4, [](const RecordedRequest &) { return 100; }));
        GoodsListViewController *list = open(type, inputs);
        QVERIFY2(hudShowing(list), "the HUD shows while the request runs");
        ZOV_TRY_COMPARE(list->goods().size(), 4);
        QVERIFY(!hudShowing(list));
        QCOMPARE(listRequests(), 1);
        // The recorded query is a map of strings, so it is copied into a QVariantMap to compare
        // with the row.
        QVariantMap sent;
        const RecordedRequest request = m_server.lastRequest(path);
        for (auto it = request.query.cbegin(); it != request.query.cend(); ++it)
            sent.insert(it.key(), it.value());
        QCOMPARE(sent, query);
        QCOMPARE(list->collectionView()->visibleCells().size(), 4);
        QVERIFY2(list->refreshFooter()->isHidden(), "a one-page list never shows the footer");
        // Shown again, a loaded list does not load again.
        m_screens.coverAndUncover();
        QVERIFY(roundTrip(m_server));
        QCOMPARE(listRequests(), 1);
    }

    void missingInputsSendNothing_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariantMap>("inputs");
        QTest::addColumn<bool>("online");
        // Rows start from kAllInputs and blank only the key the type needs. The offline row checks
        // that a list with no source shows the no-data view rather than the no-network one.
        const QVariantMap &all = kAllInputs;
        auto without = [&](std::initializer_list<const char *> keys, const QString &value = QString()) {
            QVariantMap m = all;
            for (const char *key : keys)
                m.insert(key, value);
            return m;
        };
        QTest::newRow("0 without keyword") << 0 << without({"keyword"}) << true;
        // Three spaces count as no keyword.
        QTest::newRow("0 with a blank keyword") << 0 << without({"keyword"}, "   ") << true;
        QTest::newRow("1 without category") << 1 << without({"categoryID"}) << true;
        QTest::newRow("2 without category") << 2 << without({"categoryID"}) << true;
        QTest::newRow("3 without brand") << 3 << without({"brandID"}) << true;
        QTest::newRow("4 without ids") << 4 << without({"manyGoodsIds"}) << true;
        QTest::newRow("5 without areas") << 5 << without({"areaIds"}) << true;
        QTest::newRow("6 without category") << 6 << without({"categoryID"}) << true;
        QTest::newRow("7 without brand") << 7 << without({"brandID"}) << true;
        QTest::newRow("8 without place") << 8 << without({"placeID"}) << true;
        // 42 names no source type, so nothing is sent even though every input is set.
        QTest::newRow("unknown type") << 42 << all << true;
        QTest::newRow("offline, without category") << 2 << without({"categoryID"}) << false;
    }
    void missingInputsSendNothing()
    {
        QFETCH(int, type);
        QFETCH(QVariantMap, inputs);
        QFETCH(bool, online);
        if (!online)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        GoodsListViewController *list = open(type, inputs);
        // With no source there is nothing to retry, so the no-data view shows, and neither the HUD
        // nor the no-network view does, even when offline.
        QVERIFY(shown(list->noDataView()));
        QVERIFY2(!shown(list->noNetworkView()), "there is nothing to retry");
        QVERIFY(!hudShowing(list));
        // Neither a pull-down nor a sort finds anything to ask for.
        list->refreshHeader()->beginRefreshing();
        QVERIFY(!list->refreshHeader()->isRefreshing());
        QVERIFY(tapTab(list, 102));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(listRequests(), 0);
        // With no page shown, the footer stays hidden.
        QVERIFY(list->refreshFooter()->isHidden());
    }

    // A reply of 10,000 goods with a broken element far down: the first tiles show their own items
    // at once, each tile holding the very model the list gives for its row.
    void aLargeReplyWithABrokenItemDeepInShowsItsFirstTiles()
    {
        // Made before the list asks, so that the server answers at once: making 10,000 goods takes
        // seconds under the sanitizers on a busy machine, and a server still making its answer
        // when the request's time-out ends has rightly failed the load.
        QJsonObject page = goodsPage("big", 1, 1, 10000);
        // Index 9000 becomes a bare string, and 9001 an object whose id is an array and whose
        // price is an object.
        QJsonArray items = page.value("list").toArray();
        items[9000] = QStringLiteral("oops");
        items[9001] = QJsonObject{{"id", QJsonArray{}}, {"price", QJsonObject{}}, {"stocknum", "none"}};
        page.insert("list", items);
        m_server.setReply("/goods/category", FakeReply::envelope(page));
        GoodsListViewController *list = openCategory();
        // The goods come all at once, or the load fails: either ends the wait.
        ZOV_TRY_VERIFY(!list->goods().isEmpty() || shown(list->requestFailView()));
        QVERIFY2(!shown(list->requestFailView()), "the load failed");
        // Of the 10,000 items only the bare string is left out, giving 9,999 goods. The broken
        // object is kept as a model with an empty id, so every later item moves down one place:
        // index 9001 holds big-1-9002.
        QCOMPARE(list->goods().size(), 9999);
        CollectionView *grid = list->collectionView();
        const QList<IndexPath> visible = grid->indexPathsForVisibleItems();
        QVERIFY(visible.size() >= 4);
        for (const IndexPath &path : visible) {
            auto *tile = qobject_cast<SearchCell *>(grid->cellForItemAtIndexPath(path));
            QVERIFY(tile && tile->model());
            QCOMPARE(tile->model()->ID(), QStringLiteral("big-1-%1").arg(path.row));
            QCOMPARE(tile->mgsLabel()->text(), QStringLiteral("商品 big-1-%1").arg(path.row));
            // The tile's model is the very shared object the list holds for that row, not a copy
            // with equal fields.
            QCOMPARE(tile->model().get(), list->goods().value(path.row).get());
        }
        QCOMPARE(list->goods().value(9000)->ID(), QString());
        QCOMPARE(list->goods().value(9001)->ID(), QStringLiteral("big-1-9002"));
    }

    void loadMoreAppendsPagesUntilTheLast()
    {
        // Five pages of ten goods: the footer shows until page 5 arrives.
        m_server.setHandler("/goods/category", pagedHandler(5, 10));
        GoodsListViewController *list = openCategory();
        ZOV_TRY_COMPARE(list->goods().size(), 10);
        QVERIFY(!list->refreshFooter()->isHidden());

        QStringList expected = pageIds("default", 1, 10);
        for (int page = 2; page <= 5; ++page) {
            scrollToEnd(list);
            QVERIFY(m_server.waitForRequest("/goods/category", TestSupport::waitMs, page));
            // A load-more sends only cid and the next page, with no sort key, since the default
            // tab is selected.
            QCOMPARE(m_server.lastRequest("/goods/category").query,
                     (QMap<QString, QString>{{"cid", "12"}, {"page", QString::number(page)}}));
            expected << pageIds("default", page, 10);
            ZOV_TRY_COMPARE(idsOf(list), expected);
            QVERIFY(!list->refreshFooter()->isRefreshing());
            // The footer hides exactly when page 5 of 5 is in.
            QCOMPARE(list->refreshFooter()->isHidden(), page == 5);
        }
        // After page 5 of 5 nothing more is asked for.
        scrollToEnd(list);
        QVERIFY(roundTrip(m_server));
        // Five requests in all: the first page and four load-mores; the scroll past page 5 adds
        // none.
        QCOMPARE(m_server.requestCount("/goods/category"), 5);
    }

    void theFooterFollowsThePageCount_data()
    {
        // page and pages go in as strings, numbers or other JSON values. Row "1 of 2" sends the
        // page as the string "1" and must leave the footer shown, so a page given as a string is
        // read as its number. A count that is missing, not numeric or an object hides the footer.
        QTest::addColumn<QJsonValue>("page");
        QTest::addColumn<QJsonValue>("pages");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("1 of 2") << QJsonValue("1") << QJsonValue(2) << false;
        QTest::newRow("1 of 1") << QJsonValue("1") << QJsonValue("1") << true;
        QTest::newRow("1 of 0") << QJsonValue(1) << QJsonValue(0) << true;
        QTest::newRow("0 of 0") << QJsonValue(0) << QJsonValue(0) << true;
        QTest::newRow("6 of 5") << QJsonValue(6) << QJsonValue(5) << true;
        QTest::newRow("pages missing") << QJsonValue(1) << QJsonValue(QJsonValue::Undefined) << true;
        QTest::newRow("pages garbled") << QJsonValue(1) << QJsonValue("many") << true;
        QTest::newRow("pages an object") << QJsonValue(1) << QJsonValue(QJsonObject{{"n", 3}}) << true;
    }
    void theFooterFollowsThePageCount()
    {
        QFETCH(QJsonValue, page);
        QFETCH(QJsonValue, pages);
        QFETCH(bool, hidden);
        // Four goods, so the load counts as done; only the page fields change from row to row.
        QJsonObject msg = goodsPage("x", 1, 1, 4);
        msg.insert("page", page);
        if (pages.isUndefined())
            msg.remove("pages");
        else
            msg.insert("pages", pages);
        m_server.setJson("/goods/category", msg);
        GoodsListViewController *list = openCategory();
        ZOV_TRY_COMPARE(list->goods().size(), 4);
        QCOMPARE(list->refreshFooter()->isHidden(), hidden);
    }

    void sortTapsSendTheirQueries()
    {
        GoodsListViewController *list = openCategory();
        // Waits for the first page's model before tapping.
        ZOV_TRY_VERIFY(list->newGoodsModel().has_value());
        struct Step
        {
            int tag;
            QString sort, sortby; // empty: the key is not sent
            int arrow;
        };
        // Three price taps give asc, desc, asc with arrows 1, 2, 1. Sales and newest send desc
        // with arrow 0, and the default tab sends neither sort key.
        const QList<Step> steps{{103, "price", "asc", 1},  {103, "price", "desc", 2}, {103, "price", "asc", 1},
                                {102, "sale", "desc", 0},  {101, "", "", 0},           {104, "created", "desc", 0}};
        // Counts the first load already made, so each step waits for one more request.
        int requests = 1;
        for (const Step &step : steps) {
            QVERIFY(tapTab(list, step.tag));
            QVERIFY(m_server.waitForRequest("/goods/category", TestSupport::waitMs, ++requests));
            const QMap<QString, QString> q = m_server.lastRequest("/goods/category").query;
            QCOMPARE(q.value("cid"), QString("12"));
            QCOMPARE(q.value("page"), QString("1"));
            QCOMPARE(q.contains("sort"), !step.sort.isEmpty());
            QCOMPARE(q.value("sort"), step.sort);
            QCOMPARE(q.value("sortby"), step.sortby);
            QCOMPARE(list->priceArrow()->image(), arrowPicture(step.arrow));
            // The tapped tab becomes the only checked one of the four.
            QCOMPARE(list->selectedTab(), list->viewWithTag(step.tag));
            for (int tag = 101; tag <= 104; ++tag)
                QCOMPARE(qobject_cast<QPushButton *>(list->viewWithTag(tag))->isChecked(), tag == step.tag);
            // The first id's prefix shows the goods came from the new order's reply: "price-1-0"
            // after a price tap, "default-1-0" after the default tab.
            ZOV_TRY_COMPARE(idsOf(list).value(0), pageIds(step.sort.isEmpty() ? "default" : step.sort, 1, 1).value(0));
        }
        // The selected tab again: nothing is sent and it stays selected.
        QVERIFY(tapTab(list, 104));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/goods/category"), requests);
        QVERIFY(qobject_cast<QPushButton *>(list->viewWithTag(104))->isChecked());
    }

    void defaultWhileSelectedSendsNothing()
    {
        GoodsListViewController *list = openCategory();
        ZOV_TRY_VERIFY(list->newGoodsModel().has_value());
        // The default tab is already checked after opening, so tapping it makes no second request.
        QVERIFY(tapTab(list, 101));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(listRequests(), 1);
        QVERIFY(qobject_cast<QPushButton *>(list->viewWithTag(101))->isChecked());
    }

    void aPullDownKeepsTheSort()
    {
        GoodsListViewController *list = openCategory();
        ZOV_TRY_VERIFY(list->newGoodsModel().has_value());
        QVERIFY(tapTab(list, 103));
        QVERIFY(tapTab(list, 103));
        QVERIFY(m_server.waitForRequest("/goods/category", TestSupport::waitMs, 3));
        ZOV_TRY_COMPARE(idsOf(list).value(0), QString("price-1-0"));
        // Two price taps left the order descending. The pull-down asks for page 1 again with the
        // same sort keys, and the arrow stays at 2.
        list->refreshHeader()->beginRefreshing();
        QVERIFY(m_server.waitForRequest("/goods/category", TestSupport::waitMs, 4));
        QCOMPARE(m_server.lastRequest("/goods/category").query,
                 (QMap<QString, QString>{{"cid", "12"}, {"sort", "price"}, {"sortby", "desc"}, {"page", "1"}}));
        ZOV_TRY_VERIFY(!list->refreshHeader()->isRefreshing());
        QCOMPARE(list->priceArrow()->image(), arrowPicture(2));
    }

    void aRefusedFirstPageEmptiesTheListUntilItShowsAgain()
    {
        m_server.setHandler("/goods/category", pagedHandler(5, 10));
        GoodsListViewController *list = openCategory();
        ZOV_TRY_COMPARE(list->goods().size(), 10);
        // From here the category path refuses with a message, and the toast shows that message
        // unchanged.
        m_server.setReply("/goods/category", FakeReply::envelope("服务器正忙", "error"));
        QVERIFY(tapTab(list, 103));
        ZOV_TRY_COMPARE(toastText(list), QString("服务器正忙"));
        // A refused first page clears the goods, the model and the grid, and hides both the footer
        // and the HUD.
        QVERIFY(list->goods().isEmpty());
        QVERIFY(!list->newGoodsModel());
        QCOMPARE(list->collectionView()->visibleCells().size(), 0);
        QVERIFY(list->refreshFooter()->isHidden());
        QVERIFY(!hudShowing(list));

        // The next appearance loads the list's own query again, from the default order.
        m_server.setHandler("/goods/category", pagedHandler(5, 10));
        m_screens.coverAndUncover();
        QVERIFY(m_server.waitForRequest("/goods/category", TestSupport::waitMs, 3));
        // The reload is the third request (first load, refused price tap, reload) and sends only
        // cid and page. The bar is back on the default tab with arrow 0.
        QCOMPARE(m_server.lastRequest("/goods/category").query, (QMap<QString, QString>{{"cid", "12"}, {"page", "1"}}));
        ZOV_TRY_COMPARE(list->goods().size(), 10);
        QVERIFY(qobject_cast<QPushButton *>(list->viewWithTag(101))->isChecked());
        QVERIFY(!qobject_cast<QPushButton *>(list->viewWithTag(103))->isChecked());
        QCOMPARE(list->priceArrow()->image(), arrowPicture(0));
        QVERIFY(!list->refreshFooter()->isHidden());
    }

    void aRefusedFurtherPageKeepsTheList()
    {
        m_server.setHandler("/goods/category", pagedHandler(5, 10));
        GoodsListViewController *list = openCategory();
        ZOV_TRY_COMPARE(list->goods().size(), 10);
        // From here every page is refused with a numeric message.
        m_server.setReply("/goods/category", FakeReply::envelope(QJsonValue(7), "error"));
        scrollToEnd(list);
        ZOV_TRY_COMPARE(toastText(list), QString("数据加载失败")); // a number is no text for the member
        QCOMPARE(list->goods().size(), 10);
        // The footer stays, and is not refreshing, since more pages may still come.
        QVERIFY(!list->refreshFooter()->isHidden());
        QVERIFY(!list->refreshFooter()->isRefreshing());
        // It is asked for again, as page 2.
        m_server.setHandler("/goods/category", pagedHandler(5, 10));
        list->refreshFooter()->beginRefreshing();
        // First page, refused page 2, then page 2 again: the third request.
        QVERIFY(m_server.waitForRequest("/goods/category", TestSupport::waitMs, 3));
        QCOMPARE(m_server.lastRequest("/goods/category").query.value("page"), QString("2"));
        ZOV_TRY_COMPARE(list->goods().size(), 20);
    }

    void malformedRepliesFail_data()
    {
        QTest::addColumn<FakeReply>("reply");
        // Three bodies that are not a usable envelope: a top-level array, an object with no
        // status, and one whose status is null.
        QTest::newRow("an array") << FakeReply::json(QJsonArray{1, 2});
        QTest::newRow("status missing") << FakeReply::json(QJsonObject{{"msg", goodsPage("x", 1, 1, 2)}});
        QTest::newRow("status null") << FakeReply::json(QJsonObject{{"status", QJsonValue::Null}, {"msg", "x"}});
    }
    void malformedRepliesFail()
    {
        QFETCH(FakeReply, reply);
        m_server.setReply("/goods/category", reply);
        GoodsListViewController *list = openCategory();
        // Waits both for the HUD to go and for the single request, so the checks below see the
        // finished failure.
        ZOV_TRY_VERIFY(!hudShowing(list) && listRequests() == 1);
        ZOV_TRY_VERIFY(shown(list->requestFailView()));
        QVERIFY(!shown(list->noDataView()));
        QVERIFY(list->goods().isEmpty());
        QVERIFY(list->refreshFooter()->isHidden());
    }

    void aPayloadOfTheWrongShapeKeepsTheGoodsAndFails()
    {
        // Items that are not objects are left out of a page that is one.
        m_server.setJson("/goods/category", QJsonObject{{"page", 1}, {"pages", 3}, {"list", QJsonArray{1, "a", QJsonValue::Null}}});
        GoodsListViewController *list = openCategory();
        ZOV_TRY_VERIFY(list->newGoodsModel().has_value());
        QVERIFY(list->goods().isEmpty());
        // A good refresh brings four goods, so the failure that follows has something to keep.
        m_server.setHandler("/goods/category", pagedHandler(1, 4));
        list->refreshHeader()->beginRefreshing();
        ZOV_TRY_COMPARE(list->goods().size(), 4);
        // A page that is not one fails: the goods shown stay.
        m_server.setJson("/goods/category", "not a page");
        // This time msg is a plain string, not a page object.
        list->refreshHeader()->beginRefreshing();
        ZOV_TRY_VERIFY(shown(list->requestFailView()));
        // The failed refresh ends its header and leaves the four goods under the failure view.
        QVERIFY(!list->refreshHeader()->isRefreshing());
        QCOMPARE(list->goods().size(), 4);
    }

    void failedRequests_data() { endpoints(); }
    void failedRequests()
    {
        QFETCH(int, type);
        QFETCH(QString, path);
        QFETCH(bool, failPlaceholder);
        const bool placeholder = failPlaceholder;
        m_server.setHandler(path, pagedHandler(3, 10));
        GoodsListViewController *list = open(type, kAllInputs);
        ZOV_TRY_COMPARE(list->goods().size(), 10);

        // A failed further page keeps the goods and stops the footer.
        m_server.setReply(path, FakeReply::text("oops", "text/plain", 500));
        // Page 1 of 3 is loaded, so the 500 falls on page 2, a further page.
        scrollToEnd(list);
        QVERIFY(m_server.waitForRequest(path, TestSupport::waitMs, 2));
        ZOV_TRY_VERIFY(!list->refreshFooter()->isRefreshing());
        QVERIFY(!hudShowing(list));
        QCOMPARE(list->goods().size(), 10);
        // Whether the failure view covers the list follows the endpoint's row.
        QCOMPARE(shown(list->requestFailView()), placeholder);
        if (!placeholder)
            return;
        // Its retry button asks again.
        m_server.setHandler(path, pagedHandler(3, 10));
        QVERIFY(clickRetry(list->requestFailView()));
        QVERIFY(!shown(list->requestFailView()));
        QVERIFY(m_server.waitForRequest(path, TestSupport::waitMs, 3));
        // The retry asks for page 1 again, not the page that failed.
        QCOMPARE(m_server.lastRequest(path).query.value("page"), QString("1"));
    }

    void emptyResults_data() { endpoints(); }
    void emptyResults()
    {
        QFETCH(int, type);
        QFETCH(QString, path);
        QFETCH(bool, emptyPlaceholder);
        const bool placeholder = emptyPlaceholder;
        // A first page with no goods at all.
        m_server.setJson(path, goodsPage("x", 1, 1, 0));
        GoodsListViewController *list = open(type, kAllInputs);
        QVERIFY(m_server.waitForRequest(path));
        ZOV_TRY_VERIFY(list->newGoodsModel().has_value());
        // Only search, category and brand show the no-data view for it.
        QCOMPARE(shown(list->noDataView()), placeholder);
        m_server.setHandler(path, pagedHandler(1, 3));
        // A refresh that brings three goods takes the placeholder away.
        list->refreshHeader()->beginRefreshing();
        ZOV_TRY_COMPARE(list->goods().size(), 3);
        QVERIFY(!shown(list->noDataView()));
    }

    void anEmptyFurtherPageIsNoEmptyResult()
    {
        // Page 1 holds ten goods and every later page none.
        m_server.setHandler("/goods/category", [](const RecordedRequest &r) {
            const int page = r.query.value("page").toInt();
            return FakeReply::envelope(goodsPage("x", page, 3, page == 1 ? 10 : 0));
        });
        GoodsListViewController *list = openCategory();
        ZOV_TRY_COMPARE(list->goods().size(), 10);
        scrollToEnd(list);
        QVERIFY(m_server.waitForRequest("/goods/category", TestSupport::waitMs, 2));
        ZOV_TRY_VERIFY(!list->refreshFooter()->isRefreshing());
        // An empty page 2 adds nothing and shows no placeholder; emptiness counts only for a first
        // page.
        QVERIFY(!shown(list->noDataView()));
        QCOMPARE(list->goods().size(), 10);
    }

    void offline()
    {
        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        GoodsListViewController *list = openCategory();
        // The toast shows as soon as the list opens, with no request made.
        QCOMPARE(toastText(list), kOffline);
        QVERIFY(shown(list->noNetworkView()));
        // The no-network view covers the list from the top of its view.
        QCOMPARE(list->noNetworkView()->geometry().top(), 0);

        // Retried while still offline: the placeholder comes back.
        QVERIFY(clickRetry(list->noNetworkView()));
        QVERIFY(shown(list->noNetworkView()));
        QCOMPARE(toastText(list), kOffline);
        QVERIFY(roundTrip(m_server));
        // Nothing is sent while offline, neither on opening nor on the retry.
        QCOMPARE(listRequests(), 0);

        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        m_server.setHandler("/goods/category", pagedHandler(3, 10));
        // Back online, the same retry button loads the first page.
        QVERIFY(clickRetry(list->noNetworkView()));
        QVERIFY(!shown(list->noNetworkView()));
        ZOV_TRY_COMPARE(list->goods().size(), 10);

        // Offline later: nothing is sent, nothing keeps running, the goods stay.
        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        list->tool()->hide();
        list->refreshHeader()->beginRefreshing();
        QVERIFY(!list->refreshHeader()->isRefreshing());
        QCOMPARE(toastText(list), kOffline);
        scrollToEnd(list);
        QVERIFY(!list->refreshFooter()->isRefreshing());
        QVERIFY(tapTab(list, 102));
        QVERIFY(!hudShowing(list));
        QVERIFY(roundTrip(m_server));
        // The only request sent was the one from the successful retry; the pull-down, the
        // load-more and the sort tap added none.
        QCOMPARE(listRequests(), 1);
        QCOMPARE(list->goods().size(), 10);
    }

    void aSlowPageOfTheOldOrderIsDropped()
    {
        // Page 2 of the default order takes its time; the sale order answers at once.
        m_server.setHandler("/goods/category", pagedHandler(5, 10, [](const RecordedRequest &r) {
            // Only page 2 of the default order, the one with no sort key, is held back, by 250 ms.
            return r.query.value("page") == "2" && !r.query.contains("sort") ? 250 : 0;
        }));
        GoodsListViewController *list = openCategory();
        ZOV_TRY_COMPARE(list->goods().size(), 10);
        scrollToEnd(list);
        QVERIFY(m_server.waitForRequest("/goods/category", TestSupport::waitMs, 2));
        // The sales tap replaces the query while page 2 is in flight, and the footer's load stops
        // at once.
        QVERIFY(tapTab(list, 102));
        QVERIFY2(!list->refreshFooter()->isRefreshing(), "the load of the old order is given up");
        ZOV_TRY_COMPARE(idsOf(list), pageIds("sale", 1, 10));
        // The slow page has come and gone.
        QVERIFY(m_server.waitForAnswer("/goods/category", 3));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(idsOf(list), pageIds("sale", 1, 10));
        QVERIFY(!hudShowing(list));

        // The next page continues the new order.
        scrollToEnd(list);
        // The next load-more is the fourth request: page 2, sorted by sale.
        QVERIFY(m_server.waitForRequest("/goods/category", TestSupport::waitMs, 4));
        QCOMPARE(m_server.lastRequest("/goods/category").query.value("page"), QString("2"));
        QCOMPARE(m_server.lastRequest("/goods/category").query.value("sort"), QString("sale"));
        ZOV_TRY_COMPARE(idsOf(list), pageIds("sale", 1, 10) + pageIds("sale", 2, 10));
    }

    void aPullDownDuringALoadMoreIsRefused()
    {
        // Page 2 takes 200 ms, so the footer is still refreshing when the pull-down starts.
        m_server.setHandler("/goods/category", pagedHandler(5, 10, [](const RecordedRequest &r) {
            return r.query.value("page") == "2" ? 200 : 0;
        }));
        GoodsListViewController *list = openCategory();
        ZOV_TRY_COMPARE(list->goods().size(), 10);
        scrollToEnd(list);
        QVERIFY(list->refreshFooter()->isRefreshing());
        list->refreshHeader()->beginRefreshing();
        // The pull-down is refused at once and makes no request.
        QVERIFY(!list->refreshHeader()->isRefreshing());
        // The load-more goes on and its page is appended once, as page 2.
        ZOV_TRY_COMPARE(list->goods().size(), 20);
        QCOMPARE(idsOf(list), pageIds("default", 1, 10) + pageIds("default", 2, 10));
        // Two requests in all: the first page and page 2.
        QCOMPARE(listRequests(), 2);

        // And no load-more starts during a pull-down.
        m_server.setHandler("/goods/category", pagedHandler(5, 10, [](const RecordedRequest &) { return 200; }));
        list->refreshHeader()->beginRefreshing();
        list->refreshFooter()->beginRefreshing();
        QVERIFY(!list->refreshFooter()->isRefreshing());
        ZOV_TRY_COMPARE(list->goods().size(), 10);
        QCOMPARE(listRequests(), 3);
    }

    void ofTwoFirstLoadsTheLaterIsShown()
    {
        // The first answer is slow and the second quick: the slow one arrives last and is dropped.
        auto calls = std::make_shared<std::atomic<int>>(0);
        // The counter is shared by every copy of the handler and counted atomically. The first
        // call answers six "early" goods after 250 ms; any later call answers four "late" goods at
        // once.
        m_server.setHandler("/goods/category", [calls](const RecordedRequest &) {
            const bool first = (*calls)++ == 0;
            FakeReply reply = FakeReply::envelope(goodsPage(first ? "early" : "late", 1, 2, first ? 6 : 4));
            return reply.withDelay(first ? 250 : 0);
        });
        GoodsListViewController *list = openCategory();
        QVERIFY(m_server.waitForRequest("/goods/category"));
        // A second first load starts while the first is still held back.
        list->requestData();
        ZOV_TRY_COMPARE(idsOf(list), pageIds("late", 1, 4));
        // Once the slow answer is in, the list still shows the later load's goods.
        QVERIFY(m_server.waitForAnswer("/goods/category", 2));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(idsOf(list), pageIds("late", 1, 4));
    }

    void theSortBarSlidesWithTheScroll_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("restingY"); // the sort bar's top before any scroll
        QTest::addColumn<int>("movedY");   // after scrolling towards the end
        // A home-channel list keeps its bar 44 points above its view even at rest. A category list
        // shows the bar until the grid scrolls towards the end.
        QTest::newRow("home channel") << 1 << -44 << -44;
        QTest::newRow("category") << 2 << 0 << -44;
    }
    void theSortBarSlidesWithTheScroll()
    {
        QFETCH(int, type);
        QFETCH(int, restingY);
        QFETCH(int, movedY);
        m_server.setHandler("/goods/category", pagedHandler(1, 12));
        GoodsListViewController *list = open(type, {{"categoryID", "12"}});
        ZOV_TRY_COMPARE(list->goods().size(), 12);
        CollectionView *grid = list->collectionView();
        // The grid stays 44 points below the bar wherever the bar goes.
        const int gridGap = grid->y() - list->sortBar()->y();
        QCOMPARE(list->sortBar()->y(), restingY);
        QCOMPARE(gridGap, 44);

        // Towards the end by more than 10 points.
        drag(grid, QPoint(100, 400), QPoint(100, 200));
        // A 200-point drag moves the content exactly 200 points.
        QCOMPARE(grid->contentOffset().y(), 200.0);
        QCOMPARE(list->sortBar()->y(), movedY);
        // Back towards the top by more than 10 points: the bar is in sight.
        drag(grid, QPoint(100, 200), QPoint(100, 230));
        // 30 points back brings the bar to 0 for both types, the home channel included.
        QCOMPARE(list->sortBar()->y(), 0);
        QCOMPARE(grid->y() - list->sortBar()->y(), gridGap);
        // Less than 10 points changes nothing.
        drag(grid, QPoint(100, 230), QPoint(100, 222));
        // The last drag was only 8 points back, under the 10-point threshold.
        QCOMPARE(list->sortBar()->y(), 0);
        // Towards the end again: out of sight.
        drag(grid, QPoint(100, 300), QPoint(100, 200));
        QCOMPARE(list->sortBar()->y(), -44);
        QCOMPARE(grid->y() - list->sortBar()->y(), gridGap);
    }

    void theSlideIsAnimated()
    {
        m_server.setHandler("/goods/category", pagedHandler(1, 12));
        GoodsListViewController *list = openCategory();
        ZOV_TRY_COMPARE(list->goods().size(), 12);
        CollectionView *grid = list->collectionView();
        // With animations on, the bar must be seen between its places: above -44 right after the
        // drag, then at -44.
        Animations::setEnabled(true);
        QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(100, 400));
        QTest::mouseMove(grid, QPoint(100, 350));
        QTest::mouseMove(grid, QPoint(100, 300));
        QVERIFY2(list->sortBar()->y() > -44, "the bar is on its way, not there yet");
        ZOV_TRY_COMPARE(list->sortBar()->y(), -44);
        // Once the bar is out of sight, the grid takes its place at the top: -44 plus the 44-point
        // gap.
        QCOMPARE(grid->y(), 0);
        QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(100, 300));
        Animations::setEnabled(false);
    }

    void anEmbeddedChannelLoadsOnce()
    {
        // As the home screen embeds it: a child screen whose view goes into the home's paging area.
        auto *home = new BaseViewController;
        // The list gets the home screen as parent, its view is placed by hand, and it loads
        // through requestData with no push.
        m_screens.open(home);
        auto *list = new GoodsListViewController(home);
        list->setSourceType(GoodsListQuery::SourceType::Channel);
        list->view()->setParent(home->view());
        list->view()->setGeometry(home->view()->rect());
        // 30, 64 and 49 points, 143 in all, come off the screen's height, matching the geometry
        // compared below.
        list->collectionView()->setGeometry(0, 0, Screen::width(), Screen::height() - 30 - 64 - 49);
        list->setCategoryID("33");
        list->view()->show();
        list->requestData();
        ZOV_TRY_COMPARE(list->goods().size(), 4);
        QCOMPARE(m_server.lastRequest("/goods/category").query, (QMap<QString, QString>{{"cid", "33"}, {"page", "1"}}));
        // The bar sits above the view with its last row at -1, that is y -44 plus height 44 minus
        // one, out of sight.
        QCOMPARE(list->sortBar()->geometry().bottom(), -1);
        QCOMPARE(list->collectionView()->geometry(), QRect(0, 0, Screen::width(), Screen::height() - 143));

        // Once loaded, neither another requestData nor failRequestAgain sends anything.
        list->requestData();
        list->failRequestAgain();
        QVERIFY(roundTrip(m_server));
        QCOMPARE(listRequests(), 1);
        // A pull-down still reloads it.
        list->refreshHeader()->beginRefreshing();
        // Only a pull-down makes the second request.
        QVERIFY(m_server.waitForRequest("/goods/category", TestSupport::waitMs, 2));
    }

    void tappingATileOpensItsGoods()
    {
        m_server.setHandler("/goods/category", pagedHandler(1, 6));
        GoodsListViewController *list = openCategory();
        ZOV_TRY_COMPARE(list->goods().size(), 6);
        CollectionView *grid = list->collectionView();
        // Tile 3 is the fourth one, on the second row, still on screen.
        auto *tile = qobject_cast<SearchCell *>(grid->cellForItemAtIndexPath(IndexPath(0, 3)));
        QVERIFY(tile && tile->isVisible());
        QVERIFY(tile->model());
        const QString id = tile->model()->ID();
        QCOMPARE(id, QString("default-1-3"));
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 20));
        auto *goods = qobject_cast<NewGoodsDetailViewController *>(m_screens.nav()->topViewController());
        QVERIFY(goods);
        QCOMPARE(goods->goodsID(), id);
        // Three screens: the plain one, the list and the goods detail.
        QCOMPARE(m_screens.nav()->viewControllers().size(), 3);
    }

    // While the retry or the no-network view covers the goods of before, a tile reached another
    // way opens nothing; a good page brings the tiles back.
    void noTileOpensUnderAFailureView_data()
    {
        QTest::addColumn<FakeReply>("reply"); // the failed page's
        QTest::addColumn<bool>("offline");    // offline at the first load instead
        // Failures of several shapes: an HTTP 500, an ok envelope whose msg is not a page or whose
        // list is not an array, a numeric status, and a dropped connection. The last row goes
        // offline before the first load instead.
        QTest::newRow("HTTP 500") << FakeReply::text("<html>500</html>", "text/html", 500) << false;
        QTest::newRow("ok, msg a text") << FakeReply::envelope(QStringLiteral("not a page")) << false;
        QTest::newRow("ok, list a text") << FakeReply::envelope(QJsonObject{{"page", 1}, {"pages", 1}, {"list", "x"}})
                                         << false;
        QTest::newRow("status a number") << FakeReply::json(QJsonObject{{"status", 1}, {"msg", QJsonObject{}}}) << false;
        QTest::newRow("dropped") << FakeReply::dropped() << false;
        QTest::newRow("offline") << FakeReply::dropped() << true;
    }
    void noTileOpensUnderAFailureView()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, offline);
        if (offline)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        GoodsListViewController *list = openCategory();
        if (offline) {
            QVERIFY(shown(list->noNetworkView()));
        } else {
            ZOV_TRY_COMPARE(list->goods().size(), 4);
            m_server.setReply("/goods/category", reply);
            list->refreshHeader()->beginRefreshing();
            ZOV_TRY_VERIFY(shown(list->requestFailView()));
            QCOMPARE(list->goods().size(), 4); // kept, under the view
        }
        // The record is cleared, so the check below counts only what the selection sends.
        QVERIFY(TestSupport::freshRecord(m_server));
        CollectionView *grid = list->collectionView();
        // The selection is sent straight to the list, bypassing the view that covers it.
        list->didSelectItemAtIndexPath(grid, IndexPath(0, 1));
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_screens.nav()->topViewController(), list);
        // No detail screen is pushed and no detail request is made.
        QCOMPARE(m_server.requestCount("/goods/detail"), 0);

        // The way back.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        m_server.setHandler("/goods/category", pagedHandler(1, 4));
        // The view on show depends on the row: no-network when the row went offline, otherwise the
        // failure view.
        QVERIFY(clickRetry(offline ? list->noNetworkView() : list->requestFailView()));
        ZOV_TRY_COMPARE(list->goods().size(), 4);
        // Once the placeholder is gone, the same selection opens the goods of row 1.
        ZOV_TRY_VERIFY(!list->placeholderShown());
        list->didSelectItemAtIndexPath(grid, IndexPath(0, 1));
        auto *goods = qobject_cast<NewGoodsDetailViewController *>(m_screens.nav()->topViewController());
        QVERIFY(goods);
        QCOMPARE(goods->goodsID(), list->goods().value(1)->ID());
    }

    // ---- A brand list needs its category; a sort refused for want of network is not taken

    void aBrandListNeedsItsCategory_data()
    {
        QTest::addColumn<QString>("categoryID");
        QTest::addColumn<int>("requests"); // of anything but the marker
        QTest::newRow("without category") << QString() << 0;
        QTest::newRow("blank category") << QString(" \t") << 0;
        // The list and its four filter option lists.
        QTest::newRow("with its category") << QString("12") << 5;
    }
    void aBrandListNeedsItsCategory()
    {
        QFETCH(QString, categoryID);
        QFETCH(int, requests);
        // The brand list answers one page with no goods.
        m_server.setHandler("/goods/brand", pagedHandler(1, 0));
        GoodsListViewController *list = open(3, {{"brandID", "b"}, {"categoryID", categoryID}});
        QVERIFY(roundTrip(m_server));
        // Requests for pictures and for the marker path are left out of the count.
        QCOMPARE(requestsButPictures() - m_server.requestCount(markerPath), requests);
        if (requests == 0) {
            QVERIFY(shown(list->noDataView()));
            QVERIFY(!hudShowing(list));
            // Without a usable category the brand list has no source at all, even though the
            // category is never sent in its request.
            QVERIFY(!list->query().hasSource());
            return;
        }
        // The category goes to the filter options only, not to the list.
        QCOMPARE(m_server.lastRequest("/goods/brand").query, (QMap<QString, QString>{{"brandid", "b"}, {"page", "1"}}));
    }

    // What the sort bar shows: the checked tab and the price arrow's state, "103/2".
    static QString sortBarState(GoodsListViewController *list)
    {
        QStringList checked;
        for (int tag = 101; tag <= 104; ++tag) {
            if (qobject_cast<QPushButton *>(list->viewWithTag(tag))->isChecked())
                checked << QString::number(tag);
        }
        // -1 means the arrow shows none of the three status pictures. With one price tap the text
        // reads "103/1".
        int arrow = -1;
        for (int status = 0; status <= 2; ++status) {
            if (list->priceArrow()->image() == arrowPicture(status))
                arrow = status;
        }
        return checked.join(',') + '/' + QString::number(arrow);
    }

    void anOfflineSortTapIsNotTaken_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("checksNetwork");
        QTest::newRow("category") << 2 << "/goods/category" << true;
        QTest::newRow("keyword") << 0 << "/goods/search" << true;
        QTest::newRow("brand") << 3 << "/goods/brand" << true;
        // The two mobile lists are sent whatever the network says, sort taps too.
        QTest::newRow("chosen goods") << 4 << "/goods/mobile/lists" << false;
    }
    void anOfflineSortTapIsNotTaken()
    {
        QFETCH(int, type);
        QFETCH(QString, path);
        QFETCH(bool, checksNetwork);
        // All inputs are set, so each type has its source.
        GoodsListViewController *list = open(type, kAllInputs);
        QVERIFY(m_server.waitForRequest(path));
        ZOV_TRY_VERIFY(list->newGoodsModel().has_value());
        // Sorted by price, ascending, while online.
        QVERIFY(tapTab(list, 103));
        QVERIFY(m_server.waitForRequest(path, TestSupport::waitMs, 2));
        ZOV_TRY_COMPARE(idsOf(list).value(0), QString("price-1-0"));
        QCOMPARE(sortBarState(list), QString("103/1"));

        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        if (list->tool())
            list->tool()->hide();
        // Every tab is tried, price first, so both a turn of the price direction and a change of
        // tab must be refused.
        for (const int tag : {103, 102, 104, 101}) {
            QVERIFY(tapTab(list, tag));
            // On a list that checks the network, each tap only shows the toast; the bar and the
            // query's sortby stay as they were.
            if (checksNetwork) {
                QCOMPARE(toastText(list), kOffline);
                QVERIFY(!hudShowing(list));
                QCOMPARE(sortBarState(list), QString("103/1"));
                QCOMPARE(list->query().parameters().value("sortby"), QVariant("asc"));
            }
        }
        QVERIFY(roundTrip(m_server));
        // Lists that check the network stay at 2 requests. The mobile list sends all four taps, 6
        // requests in all, and ends on the default order.
        QCOMPARE(m_server.requestCount(path), checksNetwork ? 2 : 6);
        ZOV_TRY_COMPARE(idsOf(list).value(0), checksNetwork ? QString("price-1-0") : QString("default-1-0"));
        if (!checksNetwork)
            return;

        // Back online: a pull-down asks for the order shown, and the next price tap turns it.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        // The pull-down repeats price asc, the order still shown.
        list->refreshHeader()->beginRefreshing();
        QVERIFY(m_server.waitForRequest(path, TestSupport::waitMs, 3));
        QCOMPARE(m_server.lastRequest(path).query.value("sort"), QString("price"));
        QCOMPARE(m_server.lastRequest(path).query.value("sortby"), QString("asc"));
        ZOV_TRY_VERIFY(!list->refreshHeader()->isRefreshing());
        // The refused taps left no trace, so this price tap turns asc into desc.
        QVERIFY(tapTab(list, 103));
        QVERIFY(m_server.waitForRequest(path, TestSupport::waitMs, 4));
        QCOMPARE(m_server.lastRequest(path).query.value("sortby"), QString("desc"));
        QCOMPARE(sortBarState(list), QString("103/2"));
    }

    // ---- Pulling the list down with the mouse, as a person pulls it: the header goes back when
    // the pull ends, whatever its speed and length; only a pull past the header's height
    // refreshes, once, and the header goes back when the reply comes. The list has more pages,
    // so its load-more footer shows and hides around each refresh.
    void pullDownReturns_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("distance"); // how far the pointer moves down
        QTest::addColumn<int>("stepMs");   // time between two moves of 10 points
        QTest::addColumn<int>("pulls");
        QTest::addColumn<bool>("releaseOutside");
        QTest::addColumn<bool>("refreshes");
        for (const QSize &screen : {QSize(375, 667), QSize(320, 480)}) {
            const QByteArray size = QByteArray::number(screen.width()) + "x" + QByteArray::number(screen.height());
            // newRow returns a reference to the row's data; the lambda returns its address so each
            // row can be filled through *row(...). By the same halving, a 200-point pull brings
            // the header out 100 points, past its 50.
            auto row = [&](const char *name) { return &QTest::newRow((size + " " + name).constData()); };
            // The rubber band halves the pull: 60 points bring the 50-point header out 30.
            *row("short slow") << screen << 60 << 80 << 1 << false << false;
            *row("short fast") << screen << 60 << 1 << 1 << false << false;
            *row("long slow") << screen << 200 << 80 << 1 << false << true;
            *row("long fast") << screen << 200 << 1 << 1 << false << true;
            *row("a long pull, then a second") << screen << 200 << 16 << 2 << false << true;
            *row("a short pull, then a second") << screen << 60 << 16 << 2 << false << false;
            *row("released outside the list") << screen << 300 << 16 << 1 << true << true;
        }
    }
    void pullDownReturns()
    {
        QFETCH(QSize, screen);
        QFETCH(int, distance);
        QFETCH(int, stepMs);
        QFETCH(int, pulls);
        QFETCH(bool, releaseOutside);
        QFETCH(bool, refreshes);
        struct ScreenSize
        {
            // Sets the screen size for this row and puts back 375 by 667 when the test returns,
            // even through a failed check.
            explicit ScreenSize(const QSize &size) { Screen::setMainSize(size); }
            ~ScreenSize() { Screen::setMainSize(QSize(375, 667)); }
        } size(screen);
        // The reply takes a moment, so the header is seen held out while it waits.
        m_server.setHandler("/goods/category", pagedHandler(3, 12, [](const RecordedRequest &) { return 150; }));
        GoodsListViewController *list = openCategory();
        ZOV_TRY_COMPARE(list->goods().size(), 12);
        // Waits for the first page's answer so its delay does not overlap the first pull.
        QVERIFY(m_server.waitForAnswer("/goods/category"));
        QVERIFY2(!list->refreshFooter()->isHidden(), "a list of three pages shows its footer");
        CollectionView *grid = list->collectionView();
        RefreshHeader *header = list->refreshHeader();
        const EdgeInsets resting = grid->contentInset();
        // Nothing is held out at rest: the top inset is 0.
        QCOMPARE(resting.top, 0.0);
        // As the application runs: the list springs back and the header eases in and out.
        Animations::setEnabled(true);

        // Each pull starts 60 points down into the grid.
        const QPoint from(grid->width() / 2, 60);
        for (int pull = 1; pull <= pulls; ++pull) {
            QTest::mousePress(grid, Qt::LeftButton, {}, from);
            for (int moved = 10; moved <= distance; moved += 10)
                QTest::mouseMove(grid, from + QPoint(0, moved), stepMs);
            // Each move goes 10 points after stepMs ms, so a 200-point pull takes 20 moves.
            QVERIFY2(header->pullingPercent() > 0, "the header comes out with the pull");
            // Released outside: 40 points below the grid's bottom edge.
            const QPoint end = releaseOutside ? QPoint(from.x(), grid->height() + 40) : from + QPoint(0, distance);
            QTest::mouseRelease(grid, Qt::LeftButton, {}, end);
            QVERIFY(!grid->isDragging());

            if (refreshes) {
                QVERIFY(header->isRefreshing());
                // Pull n makes the (1 + n)-th request, after the first load.
                QVERIFY(m_server.waitForRequest("/goods/category", TestSupport::waitMs, 1 + pull));
                // Held out under the header while the reply is on its way.
                QCOMPARE(grid->contentInset().top, qreal(header->headerHeight()));
                QVERIFY(m_server.waitForAnswer("/goods/category", 1 + pull));
                ZOV_TRY_VERIFY(!header->isRefreshing());
            } else {
                QVERIFY(!header->isRefreshing());
            }
            // Back at rest: the grid at the top of its area, the header out of sight above it.
            ZOV_TRY_COMPARE(grid->contentOffset().y(), 0.0);
            ZOV_TRY_COMPARE(grid->contentInset().top, resting.top);
            QCOMPARE(header->state(), RefreshHeader::State::Idle);
            QCOMPARE(header->pullingPercent(), 0.0);
            QVERIFY2(header->geometry().bottom() < 0, "the header is out of sight");
            QCOMPARE(grid->y(), list->sortBar()->geometry().bottom() + 1);
            ZOV_TRY_VERIFY(!list->refreshFooter()->isHidden());
            QCOMPARE(grid->contentInset().bottom, resting.bottom);
        }
        // A short pull sent nothing; a long one sent one request per pull.
        QVERIFY(roundTrip(m_server));
        // Two long pulls, for example, give 1 + 2 = 3 requests; two short pulls leave only the
        // first load.
        QCOMPARE(listRequests(), 1 + (refreshes ? pulls : 0));
    }
};

ZOV_TEST_MAIN(TestGoodsListViewController)
#include "tst_GoodsListViewController.moc"
