// The banner carousel: its pages with the copies at both ends, the advance and its wrap-around,
// the drag that pauses it and comes to rest on a real banner, one banner standing still, and taps.
#include "home/RecommendBannerView.h"
#include "platform/ui/PageControl.h"
#include "support/TestMain.h"

namespace {

constexpr int W = 320;

QList<CirclepicModelPtr> banners(int count)
{
    QList<CirclepicModelPtr> list;
    for (int i = 1; i <= count; ++i) {
        auto banner = std::make_shared<CirclepicModel>();
        banner->setID(QString::number(i));
        banner->setPic(QStringLiteral("/banner/%1.jpg").arg(i));
        banner->setType(QStringLiteral("goods"));
        list.append(banner);
    }
    return list;
}

struct Taps : RecommendBannerViewDelegate {
    void selectedBannerModel(const CirclepicModelPtr &model) override { tapped.append(model); }
    QList<CirclepicModelPtr> tapped;
};

// A shown carousel W wide, as the channel's table header holds it.
struct Carousel {
    Carousel() : view(QRect(0, 0, W, int(RecommendBannerView::heightForWidth(W))))
    {
        view.show();
        view.setDelegate(&taps);
    }
    qreal x() const { return view.bannerCollectionView()->contentOffset().x(); }
    int page() const { return view.pageCtrl()->currentPage(); }
    // One tick of the timer, run to the end of its scroll.
    bool tick()
    {
        QSignalSpy ended(view.bannerCollectionView(), &ScrollView::scrollingAnimationEnded);
        view.dingshiqi();
        return ended.wait(2000) || ended.size() > 0;
    }
    // The member drags the carousel to offset x and lets go; it decelerates there.
    void drag(qreal to)
    {
        CollectionView *collection = view.bannerCollectionView();
        view.scrollViewWillBeginDragging(collection);
        collection->setContentOffset(QPointF(to, 0));
        draggingPaused = !view.isTimerRunning();
        view.scrollViewDidEndDragging(collection, true);
        view.scrollViewDidEndDecelerating(collection);
    }
    Taps taps;
    RecommendBannerView view;
    bool draggingPaused = false;
};

} // namespace

class TestRecommendBannerView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Screen::setMainSize(QSize(W, 568)); }
    void cleanup() { RecommendBannerView::setAdvanceInterval(3000); }

    void threeBannersWrapForward()
    {
        Carousel c;
        const QList<CirclepicModelPtr> list = banners(3);
        c.view.setBannerArray(list);
        QCOMPARE(c.view.circlepicArray(), (QList<CirclepicModelPtr>{list[2], list[0], list[1], list[2], list[0]}));
        QCOMPARE(c.view.bannerCollectionView()->numberOfItemsInSection(0), 5);
        QCOMPARE(c.view.pageCtrl()->numberOfPages(), 3);
        QCOMPARE(c.x(), qreal(W));
        QCOMPARE(c.page(), 0);
        QVERIFY(c.view.isTimerRunning());
        QCOMPARE(RecommendBannerView::advanceInterval(), 3000);

        QVERIFY(c.tick());
        QCOMPARE(c.x(), qreal(2 * W));
        QCOMPARE(c.page(), 1);
        QVERIFY(c.tick());
        QCOMPARE(c.x(), qreal(3 * W));
        QCOMPARE(c.page(), 2);
        // Onto the copy of b1: back to the real b1 without the member seeing a seam.
        QVERIFY(c.tick());
        QCOMPARE(c.x(), qreal(W));
        QCOMPARE(c.page(), 0);
    }

    void dragWrapsBackAndPauses()
    {
        Carousel c;
        c.view.setBannerArray(banners(3));
        c.drag(0); // from b1 back onto the copy of b3
        QVERIFY(c.draggingPaused);
        QCOMPARE(c.x(), qreal(3 * W));
        QCOMPARE(c.page(), 2);
        QVERIFY(c.view.isTimerRunning()); // again once the finger is lifted

        c.drag(4 * W); // past b3 onto the copy of b1
        QCOMPARE(c.x(), qreal(W));
        QCOMPARE(c.page(), 0);

        c.drag(2 * W);
        QCOMPARE(c.x(), qreal(2 * W));
        QCOMPARE(c.page(), 1);
    }

    // The timer is the carousel's own: it advances by itself at the interval set.
    void advancesOnItsTimer()
    {
        RecommendBannerView::setAdvanceInterval(10);
        Carousel c;
        c.view.setBannerArray(banners(2));
        ZOV_TRY_COMPARE_WITH_LIMIT(c.page(), 1, 3000);
        // Page and offset together: at this pace the next turn may already have moved the offset
        // when the dots are read, on a busy machine.
        ZOV_TRY_VERIFY_WITH_LIMIT(c.page() == 0 && c.x() == qreal(W), 3000);
    }

    void hiddenCarouselStops()
    {
        Carousel c;
        c.view.setBannerArray(banners(2));
        QVERIFY(c.view.isTimerRunning());
        c.view.hide();
        QVERIFY(!c.view.isTimerRunning());
        c.view.show();
        QVERIFY(c.view.isTimerRunning());
    }

    void oneBannerStandsStill()
    {
        Carousel c;
        const QList<CirclepicModelPtr> one = banners(1);
        c.view.setBannerArray(one);
        QCOMPARE(c.view.circlepicArray(), one);
        QCOMPARE(c.view.pageCtrl()->numberOfPages(), 1);
        QVERIFY(!c.view.isTimerRunning());
        c.view.dingshiqi();
        QCOMPARE(c.x(), qreal(0));
        c.drag(0);
        QCOMPARE(c.x(), qreal(0));
        QCOMPARE(c.page(), 0);
        QVERIFY(!c.view.isTimerRunning());
    }

    void fewerBannersStopTheRotation()
    {
        Carousel c;
        c.view.setBannerArray(banners(3));
        QVERIFY(c.view.isTimerRunning());
        c.view.setBannerArray(banners(1));
        QVERIFY(!c.view.isTimerRunning());
        QCOMPARE(c.x(), qreal(0));
        c.view.setBannerArray({});
        QCOMPARE(c.view.bannerCollectionView()->numberOfItemsInSection(0), 0);
        QCOMPARE(c.view.pageCtrl()->numberOfPages(), 0);
        QVERIFY(!c.view.isTimerRunning());
    }

    void sameBannersKeepThePlace()
    {
        Carousel c;
        const QList<CirclepicModelPtr> list = banners(3);
        c.view.setBannerArray(list);
        QVERIFY(c.tick());
        c.view.setBannerArray(list);
        QCOMPARE(c.x(), qreal(2 * W));
        QCOMPARE(c.page(), 1);
        // A new reply's banners, equal as they may look, start over at b1.
        c.view.setBannerArray(banners(3));
        QCOMPARE(c.x(), qreal(W));
        QCOMPARE(c.page(), 0);
    }

    void tapsReportTheBanner_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("banner");
        QTest::newRow("copy of the last") << 0 << 2;
        QTest::newRow("first") << 1 << 0;
        QTest::newRow("last") << 3 << 2;
        QTest::newRow("copy of the first") << 4 << 0;
    }
    void tapsReportTheBanner()
    {
        QFETCH(int, item);
        QFETCH(int, banner);
        Carousel c;
        const QList<CirclepicModelPtr> list = banners(3);
        c.view.setBannerArray(list);
        c.view.didSelectItemAtIndexPath(c.view.bannerCollectionView(), IndexPath(0, item));
        QCOMPARE(c.taps.tapped, QList<CirclepicModelPtr>{list[banner]});
    }

    // A tap on the page in view reaches the delegate through the collection.
    void tapOnTheCarousel()
    {
        Carousel c;
        const QList<CirclepicModelPtr> list = banners(2);
        c.view.setBannerArray(list);
        QTest::mouseClick(c.view.bannerCollectionView(), Qt::LeftButton, {}, QPoint(W / 2, 40));
        QCOMPARE(c.taps.tapped, QList<CirclepicModelPtr>{list[0]});
    }

    // A tap on a dot turns, animated, to its page and the advance goes on from there; the current
    // dot and the banner beside the dots keep their own taps.
    void tapOnADot_data()
    {
        QTest::addColumn<int>("dot");
        QTest::addColumn<int>("page");
        QTest::newRow("last dot") << 2 << 2;
        QTest::newRow("middle dot") << 1 << 1;
        QTest::newRow("current dot") << 0 << 0;
    }
    void tapOnADot()
    {
        QFETCH(int, dot);
        QFETCH(int, page);
        Carousel c;
        c.view.setBannerArray(banners(3));
        PageControl *dots = c.view.pageCtrl();
        const QPoint at = dots->dotRect(dot).center().toPoint();
        // What the pointer is over there takes the tap, as the window system gives it.
        QCOMPARE(c.view.childAt(dots->mapTo(&c.view, at)), static_cast<QWidget *>(dots));
        QSignalSpy ended(c.view.bannerCollectionView(), &ScrollView::scrollingAnimationEnded);
        QTest::mouseClick(dots, Qt::LeftButton, {}, at);
        if (dot != 0)
            QVERIFY(ended.wait(2000) || ended.size() > 0);
        QCOMPARE(c.x(), qreal((page + 1) * W));
        QCOMPARE(c.page(), page);
        QVERIFY(c.view.isTimerRunning());
        QVERIFY(c.taps.tapped.isEmpty());
        // The next advance leaves from the page tapped.
        QVERIFY(c.tick());
        QCOMPARE(c.page(), (page + 1) % 3);
        QCOMPARE(c.x(), qreal(((page + 1) % 3 + 1) * W));
    }

    void besideTheDotsTheBannerTakesTheTap()
    {
        Carousel c;
        const QList<CirclepicModelPtr> list = banners(3);
        c.view.setBannerArray(list);
        PageControl *dots = c.view.pageCtrl();
        const QPoint at(8, dots->geometry().center().y());
        QWidget *under = c.view.childAt(at);
        QVERIFY(under && under != dots);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&c.view, at));
        QCOMPARE(c.taps.tapped, QList<CirclepicModelPtr>{list[0]});
        QCOMPARE(c.page(), 0);
    }
};

ZOV_TEST_MAIN(TestRecommendBannerView)
#include "tst_RecommendBannerView.moc"
