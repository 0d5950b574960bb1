// The home tab's road, driven from the application's root as a shopper would, against the fake
// shop: the banner carousel advances by itself → its goods banner tapped → the goods page and
// back → a category channel from the strip → one of its goods and back → "推荐" again, scrolled
// with the wheel down to "为您推荐" → more goods at its end → a pull down while the next page is
// still on its way, whose late answer must not reach the refreshed list → the shop's pop-up on a
// later pull down, closed, and not asked for again.
#include "road/AppRoot.h"
#include "road/RoadApp.h"
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "catalogue/GoodsListViewController.h"
#include "core/DAO.h"
#include "core/MemberSession.h"
#include "goods/NewGoodsDetailViewController.h"
#include "home/HomeActivityCardView.h"
#include "home/NewHomeViewController.h"
#include "home/RecommendBannerView.h"
#include "home/RecommendViewController.h"
#include "home/RecommendYouCell.h"
#include "core/NetWorking.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <condition_variable>
#include <memory>
#include <mutex>

using namespace TestSupport;

namespace {

// "为您推荐" goods whose ids and names carry a tag ("<tag>-<i>"), from index `from`.
QJsonArray goods(const QString &tag, int from, int count)
{
    QJsonArray list;
    for (int i = from; i < from + count; ++i)
        list.append(QJsonObject{{"id", QString("%1-%2").arg(tag).arg(i)},
                                {"name", QString("%1-%2").arg(tag).arg(i)},
                                {"price", "19.90"}});
    return list;
}

// The home payload: three banners (a category, a goods, a brand), one brand row and the first
// page of "为您推荐" (of three) tagged `tag`.
QJsonObject homePayload(const QString &tag)
{
    return QJsonObject{
        {"banner", json("[{'id':'1','type':'category','param':'5','pic':'/b/1.jpg'},"
                        "{'id':'2','type':'goods','param':'g-banner','pic':'/b/2.jpg'},"
                        "{'id':'3','type':'brand','param':'9','cid':'3','pic':'/b/3.jpg'}]")},
        {"cate", QJsonArray{}}, {"quality", QJsonArray{}}, {"hot", QJsonArray{}},
        {"country", QJsonArray{}}, {"market", QJsonArray{}}, {"h5", QJsonArray{}}, {"activity", QJsonArray{}},
        {"brand", json("[{'param':'b1','cid':'c1','pic':'/brand/1.jpg'}]")},
        {"recommend", QJsonObject{{"page", 1}, {"pages", 3}, {"list", goods(tag, 0, 4)}}}};
}

// One page of a category channel: two goods named after the category asked.
FakeReply channelPage(const RecordedRequest &r)
{
    const QString cid = r.query.value("cid");
    QJsonArray list;
    for (int i = 0; i < 2; ++i)
        list.append(QJsonObject{{"id", QString("%1-%2").arg(cid).arg(i)}, {"name", cid}, {"price", "9.90"}});
    return FakeReply::envelope(QJsonObject{{"page", 1}, {"pages", 1}, {"list", list}});
}

// The pop-up's picture as the image host sends it: a one-pixel PNG.
FakeReply cardPicture()
{
    return FakeReply::text(QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg=="),
                           "image/png");
}

// A reply the server holds back until the test opens the gate. The server answers each request
// on a thread of its own, so the others go on meanwhile; it gives up waiting after a while so a
// failed test never leaves a server thread hanging.
struct Gate
{
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;

    void release()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        opened.wait_for(lock, std::chrono::seconds(10), [this] { return open; });
    }
};

// A wheel notch as the window system delivers it: to the widget under the pointer at `at` first,
// then up to its parents while they ignore it. True when someone took it.
bool wheel(QWidget *top, const QPoint &at, int angleY)
{
    QWidget *target = top->childAt(at);
    if (!target)
        target = top;
    const QPointF pos = target->mapFrom(top, QPointF(at));
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, angleY), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(target, &event);
    return event.isAccepted();
}

// A finger put down on `view` at `from`, moved by `by` in small steps and lifted.
void drag(QWidget *view, const QPoint &from, const QPoint &by)
{
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    const int steps = 10;
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(view, from + by * i / steps);
    QTest::mouseRelease(view, Qt::LeftButton, {}, from + by);
}

QStringList goodsIds(const RecommendViewController *channel)
{
    QStringList ids;
    if (channel->recommendModel() && channel->recommendModel()->recommend())
        for (const auto &item : channel->recommendModel()->recommend()->list())
            ids << (item ? item->ID() : QString());
    return ids;
}

QStringList titles(NewHomeViewController *home)
{
    QStringList list;
    for (NavTitleView *title : home->titleViews())
        list << title->titleLabel()->text();
    return list;
}

// The strip titles shown at full emphasis (the channel shown).
QStringList lit(NewHomeViewController *home)
{
    QStringList list;
    for (NavTitleView *title : home->titleViews())
        if (title->scale() == 1)
            list << title->titleLabel()->text();
    return list;
}

} // namespace

class TestHomeRoad : public QObject
{
    Q_OBJECT

    FakeShopServer server;
    Road::AppRoot app;
    std::shared_ptr<Gate> gate;      // page 3 of "为您推荐"
    std::shared_ptr<Gate> indexGate; // the home payload's first answer

    // The table's point a person scrolls at: below the carousel, clear of the back-to-top button.
    static QPoint scrollPoint(TableView *table) { return QPoint(table->width() / 3, table->height() * 3 / 4); }

    // Wheel notches down until `done` holds; false when the table reached its end first.
    static bool wheelDownUntil(TableView *table, const std::function<bool()> &done)
    {
        for (int i = 0; i < 200 && !done(); ++i) {
            if (table->contentOffset().y() >= table->maximumContentOffset().y())
                return false;
            wheel(table, scrollPoint(table), -120);
        }
        return done();
    }

    static void tapStrip(NewHomeViewController *home, int index)
    {
        NavTitleView *title = home->titleViews().value(index);
        QVERIFY(title && title->isVisible());
        QTest::mouseClick(title, Qt::LeftButton, {}, title->rect().center());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(serveShop(server, true)); // pictures too: the pop-up shows once its picture came
        QVERIFY(DAO::createTablesNeeded()); // as the launch does
    }

    void init()
    {
        Screen::setMainSize(QSize(375, 667));
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        QVERIFY(freshRecord(server));
        gate = std::make_shared<Gate>();
        indexGate = std::make_shared<Gate>();
        server.setJson("/attr/category", json("[{'id':'10','name':'美妆'},{'id':'20','name':'母婴'}]"));
        server.setJson("/mobile/indexactivity", QJsonArray());
        server.setJson("/activity", QJsonArray()); // no pop-up offered until the road's end
        server.setReply(NetWorking::defaultNetWorking().originalImageAddress("pop/card.png").path(), cardPicture());
        std::shared_ptr<Gate> firstIndex = indexGate;
        server.setHandler("/mobile/index", [firstIndex](const RecordedRequest &) {
            firstIndex->wait();
            return FakeReply::envelope(homePayload("first"));
        });
        server.setHandler("/goods/category", channelPage);
        server.setJson("/goods/detail", json("{'id':'g','name':'保温杯','isonsale':'1'}"));
        // Page 2 answers at once; page 3 waits at the gate.
        std::shared_ptr<Gate> held = gate;
        server.setHandler("/mobile/recommend", [held](const RecordedRequest &r) {
            const int page = r.query.value("page").toInt();
            if (page == 3)
                held->wait();
            return FakeReply::envelope(
                QJsonObject{{"page", page}, {"pages", 3}, {"list", goods(QString("page%1").arg(page), 0, 3)}});
        });
    }

    void cleanup()
    {
        gate->release();
        indexGate->release();
        RecommendBannerView::setAdvanceInterval(3000);
        app.close();
    }

    void homeRoad()
    {
        // Launch signed in with a carousel that advances quickly, so its first turn comes soon.
        RecommendBannerView::setAdvanceInterval(50);
        Road::storeSession(QStringLiteral("tok-7"), MemberSession::PasswordSession);
        app.launch();
        QVERIFY(app.hasTabs());
        auto *home = app.topAs<NewHomeViewController>();
        QVERIFY(home);
        ZOV_TRY_COMPARE(titles(home), (QStringList{"推荐", "美妆", "母婴"}));
        auto *channel = qobject_cast<RecommendViewController *>(home->channels().value(0));
        QVERIFY(channel);
        QCOMPARE(lit(home), QStringList{"推荐"});
        QVERIFY(home->scanButton()->isVisible());
        QVERIFY(!home->filterButton()->isVisible());

        // The carousel gets its banners with the page and turns from the first to the second by
        // itself. The page's answer is held until the turn can be watched from its start.
        RecommendBannerView *banner = channel->headView();
        QVERIFY(banner && banner->isVisible());
        QVERIFY(server.waitForRequest("/mobile/index"));
        QCOMPARE(server.lastRequest("/mobile/index").cookies.value("token"), QString("tok-7"));
        QVERIFY(banner->circlepicArray().isEmpty());
        QSignalSpy turned(banner->bannerCollectionView(), &ScrollView::scrollingAnimationEnded);
        // As soon as the carousel has moved to the second banner it slows to its usual pace: on a
        // busy machine a second quick turn could otherwise come before the end of the first is heard.
        QObject slowDownScope; // ends the connection with this test, whatever happens
        QMetaObject::Connection slowDown;
        slowDown = connect(banner->bannerCollectionView(), &ScrollView::contentOffsetChanged, &slowDownScope,
                           [&](const QPointF &offset) {
                               if (offset.x() < 2 * banner->width())
                                   return; // the carousel placed on its first banner
                               disconnect(slowDown);
                               RecommendBannerView::setAdvanceInterval(3000);
                               banner->scrollViewDidEndDragging(banner->bannerCollectionView(), false); // restarts its timer
                           });
        indexGate->release();
        QVERIFY(turned.wait(5000));
        QCOMPARE(turned.size(), 1);
        QCOMPARE(goodsIds(channel).size(), 4);
        QCOMPARE(banner->pageCtrl()->numberOfPages(), 3);
        QCOMPARE(banner->pageCtrl()->currentPage(), 1);
        QCOMPARE(banner->bannerCollectionView()->contentOffset().x(), qreal(2 * banner->width()));

        // The banner shown now is the goods one: a tap opens its goods page. (Nothing may spin
        // the event loop before the tap: the carousel still turns quickly.)
        QTest::mouseClick(banner->bannerCollectionView(), Qt::LeftButton, {}, banner->rect().center());
        auto *goodsPage = app.topAs<NewGoodsDetailViewController>();
        QVERIFY(goodsPage);
        QCOMPARE(goodsPage->goodsID(), QString("g-banner"));
        QVERIFY(server.waitForAnswer("/goods/detail"));
        QCOMPARE(server.lastRequest("/goods/detail").query.value("id"), QString("g-banner"));
        app.back();
        QCOMPARE(app.top(), static_cast<ViewController *>(home));
        QVERIFY(banner->isTimerRunning()); // it turns on, at its own pace again
        // The loaded channel asked for a pop-up; none is offered yet.
        QVERIFY(server.waitForAnswer("/activity"));
        QVERIFY(roundTrip(server));
        QVERIFY(!home->activityDic() && !home->activityView());

        // A category channel from the strip: the right-hand button becomes the filter, and the
        // channel loads its category's goods the first time it shows.
        QVERIFY(freshRecord(server));
        tapStrip(home, 1);
        QCOMPARE(home->currentIndex(), 1);
        ZOV_TRY_VERIFY(home->filterButton()->isVisible()); // once the page has come to rest
        QVERIFY(!home->scanButton()->isVisible());
        QCOMPARE(lit(home), QStringList{"美妆"});
        auto *list = qobject_cast<GoodsListViewController *>(home->channels().value(1));
        QVERIFY(list);
        QVERIFY(server.waitForAnswer("/goods/category"));
        QCOMPARE(server.lastRequest("/goods/category").query.value("cid"), QString("10"));
        ZOV_TRY_COMPARE(list->goods().size(), 2);
        CollectionView *grid = list->collectionView();
        QWidget *tile = grid->cellForItemAtIndexPath(IndexPath(0, 1));
        QVERIFY(tile && tile->isVisible());
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        goodsPage = app.topAs<NewGoodsDetailViewController>();
        QVERIFY(goodsPage);
        QCOMPARE(goodsPage->goodsID(), QString("10-1"));
        app.back();
        QCOMPARE(app.top(), static_cast<ViewController *>(home));
        QCOMPARE(home->currentIndex(), 1);
        QCOMPARE(list->goods().size(), 2);

        // Back to "推荐": it was loaded before and is not asked again.
        QVERIFY(roundTrip(server));
        const int indexLoads = server.requestCount("/mobile/index");
        tapStrip(home, 0);
        QCOMPARE(home->currentIndex(), 0);
        ZOV_TRY_VERIFY(home->scanButton()->isVisible()); // once the page has come to rest
        QVERIFY(!home->filterButton()->isVisible());
        QCOMPARE(lit(home), QStringList{"推荐"});
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount("/mobile/index"), indexLoads);

        // The wheel down to "为您推荐": its titled header comes into view over its goods.
        TableView *table = channel->tableView();
        const int you = table->numberOfSections() - 1;
        QVERIFY(wheelDownUntil(table, [table, you] {
            return table->visibleContentRect().contains(table->rectForHeaderInSection(you));
        }));
        auto *youTitle = table->headerViewForSection(you)
                             ? table->headerViewForSection(you)->findChild<QLabel *>("sectionTitle")
                             : nullptr;
        QVERIFY(youTitle);
        QCOMPARE(youTitle->text(), QString("为您推荐"));
        auto *firstGoods = Road::rowCellAs<RecommendYouCell>(table, IndexPath(you, 0));
        QVERIFY(firstGoods);
        QCOMPARE(firstGoods->nameLabel()->text(), QString("first-0"));

        // On to the end: the footer asks for page 2, whose goods join the list.
        QVERIFY(freshRecord(server));
        RefreshFooter *footer = channel->refreshFooter();
        QVERIFY(!footer->isHidden());
        QVERIFY(wheelDownUntil(table, [footer] { return footer->isRefreshing(); }));
        QVERIFY(server.waitForAnswer("/mobile/recommend"));
        const RecordedRequest more = server.lastRequest("/mobile/recommend");
        QCOMPARE(more.query, (QMap<QString, QString>{{"page", "2"}}));
        QCOMPARE(more.cookies.value("token"), QString("tok-7"));
        ZOV_TRY_COMPARE(goodsIds(channel).size(), 7);
        QCOMPARE(goodsIds(channel).mid(4), (QStringList{"page2-0", "page2-1", "page2-2"}));
        QCOMPARE(channel->dataSourceArray().last().rowHeights.size(), 7);
        ZOV_TRY_VERIFY(!footer->isRefreshing());
        QCOMPARE(Road::rowCellAs<RecommendYouCell>(table, IndexPath(you, 6))->nameLabel()->text(), QString("page2-2"));

        // The end once more: page 3 is asked for and the server holds its answer back.
        QVERIFY(wheelDownUntil(table, [footer] { return footer->isRefreshing(); }));
        QVERIFY(server.waitForRequest("/mobile/recommend", TestSupport::waitMs, 2));
        QCOMPARE(server.lastRequest("/mobile/recommend").query.value("page"), QString("3"));

        // The member keeps turning the wheel at the list's end: the list stays, and so does the
        // channel (the home's pages are changed from the strip, not by a list's wheel).
        QCOMPARE(table->contentOffset().y(), table->maximumContentOffset().y());
        wheel(table, scrollPoint(table), -120);
        QCOMPARE(home->currentIndex(), 0);
        QCOMPARE(home->bigScrollView()->contentOffset().x(), qreal(0));
        QCOMPARE(lit(home), QStringList{"推荐"});
        QVERIFY(footer->isRefreshing());

        // Far down, the back-to-top button shows; it takes the list to its top.
        QPushButton *goTop = channel->goTopButton();
        ZOV_TRY_VERIFY(goTop->isVisible());
        QTest::mouseClick(goTop, Qt::LeftButton);
        ZOV_TRY_COMPARE(table->contentOffset().y(), qreal(0));
        QVERIFY(!goTop->isVisible());

        // A pull down while page 3 is still coming: the page is loaded afresh.
        server.setJson("/mobile/index", homePayload("fresh"));
        const int indexAnswers = server.answerCount("/mobile/index");
        drag(table, scrollPoint(table) - QPoint(0, 150), QPoint(0, 200));
        QVERIFY(channel->refreshHeader()->isRefreshing());
        QVERIFY(server.waitForAnswer("/mobile/index", indexAnswers + 1));
        ZOV_TRY_COMPARE(goodsIds(channel).value(0), QString("fresh-0"));
        ZOV_TRY_VERIFY(!channel->refreshHeader()->isRefreshing());
        QVERIFY(!footer->isRefreshing());

        // Page 3 arrives late, for the list that was replaced: it is dropped.
        gate->release();
        QVERIFY(server.waitForAnswer("/mobile/recommend", 2));
        QVERIFY(roundTrip(server)); // the late page's answer has had its turn
        QCOMPARE(goodsIds(channel), (QStringList{"fresh-0", "fresh-1", "fresh-2", "fresh-3"}));
        QCOMPARE(channel->recommendModel()->recommend()->page(), 1);
        QCOMPARE(channel->dataSourceArray().last().rowHeights.size(), 4);
        QCOMPARE(table->numberOfRowsInSection(you), 4);
        QCOMPARE(Road::rowCellAs<RecommendYouCell>(table, IndexPath(you, 3))->nameLabel()->text(), QString("fresh-3"));

        // The refreshed list goes on from its own first page: its end asks for page 2 again.
        QVERIFY(freshRecord(server));
        QVERIFY(wheelDownUntil(table, [footer] { return footer->isRefreshing(); }));
        QVERIFY(server.waitForAnswer("/mobile/recommend"));
        QCOMPARE(server.lastRequest("/mobile/recommend").query.value("page"), QString("2"));
        ZOV_TRY_COMPARE(goodsIds(channel).size(), 7);
        QCOMPARE(goodsIds(channel).mid(3, 2), (QStringList{"fresh-3", "page2-0"}));

        // The shop now offers a pop-up. Back at the top, a pull down loads the channel again,
        // which asks for it; its card comes up over the home once its picture has arrived.
        server.setJson("/activity", json("[{'pic_url':'pop/card.png','activity_url':'/act/9'}]"));
        ZOV_TRY_VERIFY(goTop->isVisible());
        QTest::mouseClick(goTop, Qt::LeftButton);
        ZOV_TRY_COMPARE(table->contentOffset().y(), qreal(0));
        drag(table, scrollPoint(table) - QPoint(0, 150), QPoint(0, 200));
        QVERIFY(server.waitForAnswer("/activity"));
        ZOV_TRY_VERIFY(home->activityView() && home->activityView()->isVisible());
        HomeActivityCardView *card = home->activityView();
        QCOMPARE(card->parentWidget(), home->view()); // over the home only: the tab bar stays usable
        QVERIFY(home->blackBgView() && home->blackBgView()->isVisible());
        QCOMPARE(card->geometry(), QRect((375 - 250) / 2, (667 - 300) / 2, 250, 300));
        QVERIFY(!card->imageView()->image().isNull());
        QPushButton *close = card->closeButton();
        QVERIFY(close && close->isVisible());

        // Closed: the card and its dimming go, no page opens, and the home works as before.
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!home->activityView() && !home->blackBgView());
        settle();
        QVERIFY(home->view()->findChildren<HomeActivityCardView *>().isEmpty());
        QCOMPARE(app.top(), static_cast<ViewController *>(home));
        QVERIFY(roundTrip(server));
        const int asked = server.requestCount("/activity");
        QCOMPARE(asked, 1);

        // Once an entry came, the pop-up is not asked for again: another pull down loads the
        // channel alone.
        ZOV_TRY_VERIFY(!channel->refreshHeader()->isRefreshing());
        const int loads = server.answerCount("/mobile/index");
        drag(table, scrollPoint(table) - QPoint(0, 150), QPoint(0, 200));
        QVERIFY(server.waitForAnswer("/mobile/index", loads + 1));
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount("/activity"), asked);
        QVERIFY(!home->activityView());
    }
};

ZOV_TEST_MAIN(TestHomeRoad)
#include "tst_HomeRoad.moc"
