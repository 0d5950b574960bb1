#include "support/TestMain.h"

#include "core/NotificationNames.h"
#include "goods/BrowseCollectionCell.h"
#include "goods/BrowseCollectionView.h"
#include "goods/BrowsePicturesView.h"
#include "goods/BrowseScrollView.h"
#include "goods/DetailImagesView.h"
#include "platform/LoopbackImageServer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "support/FakeShopServer.h"
#include "support/HandMouse.h"
#include "support/ScreenFixture.h"

#include <QLabel>
#include <QPointer>
#include <QStyleHints>
#include <QWheelEvent>

namespace {
class RecordingDelegate : public QObject, public DetailImagesViewDelegate
{
public:
    QList<int> taps;
    void clickTopImages(int index) override { taps << index; }
};

// Wheel notches (positive: up, away from the user) at the middle of a widget.
bool wheel(QWidget *widget, int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF pos(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    // As from the window system: only such wheel events go on to the parent when ignored.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

void drag(QWidget *widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(widget, from + (to - from) * i / 5);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

// A swipe that starts on `target` (a photo, carried along by the strip it lies in) with the
// finger's path given in the coordinates of `reference`, which stays put as a window would.
void dragThrough(QWidget *target, QWidget *reference, QPoint from, QPoint to)
{
    QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(reference, from));
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(target, target->mapFrom(reference, from + (to - from) * i / 5));
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFrom(reference, to));
}

QStringList photos(int count, const QString &stem = QStringLiteral("p"))
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("upload/goods/%1%2.png").arg(stem).arg(i);
    return list;
}

// The address the header and the browser ask for: the 640 x 640 thumbnail of the photo.
QString thumbnailPath(const QString &stem)
{
    return QStringLiteral("/upload/goods/thumb/%1thumb640_640.png").arg(stem);
}

constexpr int doubleClickMs = 60;
} // namespace

class TestPhotoBrowser : public QObject
{
    Q_OBJECT
private:
    FakeShopServer m_server;
    int S = 375;
    int H = 667;

    // The single tap waits out the double-click interval: once a timer of that interval started
    // after the last click has fired, a single tap the photo took has acted, however slow the machine.
    static bool waitForSingleTap() { return TestSupport::letTimerTick(doubleClickMs); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        qputenv("ZOV_IMAGE_BASE_URL", m_server.baseUrl().toString().toUtf8());
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(doubleClickMs);
        Screen::setMainSize(QSize(S, H));
    }

    void cleanup() { m_server.clearRequests(); }

    // ---- Photo header

    void headerPagesAndIndicatorFollows()
    {
        DetailImagesView header(QRect(0, 0, S, S));
        header.show();
        header.setImages(photos(5));
        CollectionView *grid = header.imagesCollectionView();
        QCOMPARE(grid->geometry(), QRect(0, 0, S, S));
        QVERIFY(grid->isPagingEnabled());
        QCOMPARE(header.pageCtrl()->geometry(), QRect(0, S - 20, S, 20));
        QCOMPARE(header.pageCtrl()->numberOfPages(), 5);
        QCOMPARE(header.pageCtrl()->currentPage(), 0);
        QCOMPARE(header.pageCtrl()->currentPageIndicatorTintColor(), QColor(255, 51, 102));

        // The wheel turns one page per notch; the indicator follows when the strip rests.
        QVERIFY(wheel(grid, -1));
        QCOMPARE(grid->contentOffset(), QPointF(S, 0));
        QCOMPARE(header.pageCtrl()->currentPage(), 1);
        // A swipe to the left shows the next photo.
        drag(grid, QPoint(300, 100), QPoint(60, 100));
        QCOMPARE(grid->contentOffset(), QPointF(2 * S, 0));
        QCOMPARE(header.pageCtrl()->currentPage(), 2);
        // Past the last photo nothing moves.
        QVERIFY(wheel(grid, -1));
        QVERIFY(wheel(grid, -1));
        QVERIFY(!wheel(grid, -1));
        QCOMPARE(header.pageCtrl()->currentPage(), 4);

        // The same list again (a variant with the same photos) leaves the strip where it is.
        header.setImages(photos(5));
        QCOMPARE(header.pageCtrl()->currentPage(), 4);
        QCOMPARE(grid->contentOffset(), QPointF(4 * S, 0));

        // Another list starts again at its first photo, with as many dots as photos.
        header.setImages(photos(3, QStringLiteral("q")));
        QCOMPARE(grid->contentOffset(), QPointF(0, 0));
        QCOMPARE(header.pageCtrl()->currentPage(), 0);
        QCOMPARE(header.pageCtrl()->numberOfPages(), 3);
        QCOMPARE(grid->numberOfItemsInSection(0), 3);
    }

    void headerDots_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("dots");
        QTest::addColumn<bool>("placeholder");
        QTest::newRow("none") << 0 << 0 << true;
        QTest::newRow("one") << 1 << 1 << false;
        QTest::newRow("four") << 4 << 4 << false;
    }

    void headerDots()
    {
        QFETCH(int, count);
        QFETCH(int, dots);
        QFETCH(bool, placeholder);
        DetailImagesView header(QRect(0, 0, S, S));
        header.show();
        header.setImages(photos(4, QStringLiteral("x"))); // something else first: the new list counts
        header.setImages(photos(count));
        QCOMPARE(header.pageCtrl()->visibleDotCount(), dots);
        QCOMPARE(header.imagesCollectionView()->isVisible(), !placeholder);
        // No photo at all: the header shows the placeholder picture, not an empty grey square.
        QCOMPARE(header.emptyImageView()->isVisible(), placeholder);
        QCOMPARE(header.emptyImageView()->image(), ImageView::imageNamed("empty640-640"));
        QCOMPARE(ImageView::imageNamed("empty640-640").size(), QSize(640, 640));
    }

    void headerTapTellsDelegate()
    {
        DetailImagesView header(QRect(0, 0, S, S));
        header.show();
        header.setImages(photos(5));
        CollectionView *grid = header.imagesCollectionView();

        // No delegate: a tap does nothing.
        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(100, 100));

        auto *delegate = new RecordingDelegate;
        header.setDelegate(delegate);
        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(100, 100));
        wheel(grid, -1);
        wheel(grid, -1);
        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(200, 300));
        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(200, 300)); // the same photo again
        QCOMPARE(delegate->taps, QList<int>({0, 2, 2}));

        // A swipe is no tap.
        drag(grid, QPoint(300, 100), QPoint(60, 100));
        QCOMPARE(delegate->taps.size(), 3);

        // A delegate that is gone is not called.
        delete delegate;
        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(!header.delegate());
    }

    void headerLoadsThumbnails()
    {
        m_server.setReply(thumbnailPath("p1"), FakeReply::text(LoopbackImageServer::png(6, 4, Qt::red), "image/png"));
        // p2 is not on the server: its tile keeps the placeholder.
        const QImage placeholder = ImageView::imageNamed("empty640-640");

        DetailImagesView header(QRect(0, 0, S, S));
        header.show();
        header.setImages(photos(2));
        CollectionView *grid = header.imagesCollectionView();
        ImageView *first = DetailImagesView::tileImageView(grid->cellForItemAtIndexPath(IndexPath(0, 0)));
        QVERIFY(first);
        QCOMPARE(first->geometry(), QRect(0, 0, S, S));
        QVERIFY(QTest::qWaitFor([&] { return first->image().size() == QSize(6, 4); }, TestSupport::waitMs));
        QCOMPARE(m_server.requestCount(thumbnailPath("p1")), 1);

        wheel(grid, -1);
        ImageView *second = DetailImagesView::tileImageView(grid->cellForItemAtIndexPath(IndexPath(0, 1)));
        QVERIFY(second);
        QVERIFY(TestSupport::waitForImage(m_server.url(thumbnailPath("p2"))));
        QCOMPARE(second->image(), placeholder);

        // A blank path asks the image host for nothing.
        m_server.clearRequests();
        header.setImages({QStringLiteral("  ")});
        ImageView *blank = DetailImagesView::tileImageView(grid->cellForItemAtIndexPath(IndexPath(0, 0)));
        QVERIFY(blank);
        QCOMPARE(blank->image(), placeholder);
        // A picture asked for after it is over, and it was the only request.
        QVERIFY(TestSupport::waitForImage(m_server.url("/marker.png")));
        QCOMPARE(m_server.requestCount(), 1);
        QCOMPARE(m_server.requestCount("/marker.png"), 1);
    }

    // ---- Photo browser

    void browserOpensAtTheTappedPhoto()
    {
        auto *browser = new BrowsePicturesView(QRect(0, 0, S, H), QPointF(S / 2.0, S / 2.0));
        QPointer<BrowsePicturesView> alive(browser);
        browser->setImages(photos(5));
        browser->setSelectIndex(2);
        browser->show();
        BrowseCollectionView *grid = browser->collectionView();

        QCOMPARE(browser->counts()->text(), QStringLiteral("3/5"));
        QCOMPARE(browser->counts()->geometry(), QRect(170, H - 40, 35, 35));
        QCOMPARE(grid->geometry(), QRect(0, 0, S, H));
        QCOMPARE(grid->contentOffset(), QPointF(2 * S, 0));
        QVERIFY(grid->pageAt(2));
        QCOMPARE(grid->pageAt(2)->imageUrl(), QStringLiteral("upload/goods/p3.png"));
        QVERIFY(m_server.waitForRequest(thumbnailPath("p3")));

        // A swipe to the left on the photo (at 1x the strip takes it) shows the next one.
        BrowseScrollView *photo = grid->pageAt(2)->scrollView();
        dragThrough(photo, grid, QPoint(300, 300), QPoint(40, 300));
        QCOMPARE(grid->contentOffset(), QPointF(3 * S, 0));
        QCOMPARE(browser->counts()->text(), QStringLiteral("4/5"));
        // The wheel on the photo pages too.
        QVERIFY(wheel(grid->pageAt(3)->scrollView(), 1));
        QCOMPARE(browser->counts()->text(), QStringLiteral("3/5"));
        delete browser;
    }

    void browserIndexIsKeptInRange_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("counter");
        QTest::newRow("first") << 0 << "1/5";
        QTest::newRow("last") << 4 << "5/5";
        QTest::newRow("negative") << -3 << "1/5";
        QTest::newRow("past the end") << 99 << "5/5";
    }

    void browserIndexIsKeptInRange()
    {
        QFETCH(int, index);
        BrowsePicturesView browser(QRect(0, 0, S, H), QPointF());
        browser.show();
        // The index may come before the photos; it still opens there.
        browser.setSelectIndex(index);
        browser.setImages(photos(5));
        QTEST(browser.counts()->text(), "counter");
        QCOMPARE(browser.collectionView()->contentOffset(), QPointF(S * (browser.counts()->text().at(0).digitValue() - 1), 0));
    }

    void browserWithoutPhotos()
    {
        BrowsePicturesView browser(QRect(0, 0, S, H), QPointF());
        browser.setImages({});
        browser.setSelectIndex(2);
        browser.show();
        QVERIFY(browser.emptyImageView()->isVisible());
        QCOMPARE(browser.emptyImageView()->image(), ImageView::imageNamed("empty640-640"));
        QVERIFY(!browser.counts()->isVisible());
        QVERIFY(!browser.collectionView()->isVisible());
    }

    void zoomByDoubleClickAndWheel()
    {
        // Over a view of its own, as the goods page opens it: a tap that closes it deletes it.
        QWidget navigationView;
        navigationView.resize(S, H);
        QPointer<BrowsePicturesView> browser = new BrowsePicturesView(navigationView.rect(), QPointF(), &navigationView);
        browser->setImages(photos(3));
        navigationView.show();
        BrowseScrollView *photo = browser->collectionView()->pageAt(0)->scrollView();
        QCOMPARE(photo->zoomScale(), 1.0);

        // Double click at 1x zooms to 3x at the clicked point, and back.
        QTest::mouseDClick(photo, Qt::LeftButton, {}, QPoint(100, 200));
        QCOMPARE(photo->zoomScale(), 3.0);
        QCOMPARE(photo->imgView()->size(), QSize(3 * S, 3 * H));
        QCOMPARE(photo->contentOffset(), QPointF(200, 400)); // the clicked point stays put
        // Back, by a double click as the window system delivers it (press, release, press, double
        // click, release): neither half is a single tap.
        TestSupport::HandMouse hand;
        const QPoint at = photo->mapTo(photo->window(), QPoint(100, 200));
        hand.click(photo, at, 0);
        hand.click(photo, at, 10);
        QCOMPARE(photo->zoomScale(), 1.0);
        QCOMPARE(photo->imgView()->size(), QSize(S, H));
        QVERIFY(waitForSingleTap());
        QVERIFY(browser && browser->isVisible());

        // Ctrl and the wheel zoom, never beyond 3x nor below 1x.
        QVERIFY(wheel(photo, 1, Qt::ControlModifier));
        QVERIFY(photo->zoomScale() > 1.0 && photo->zoomScale() < 3.0);
        for (int i = 0; i < 10; ++i)
            wheel(photo, 1, Qt::ControlModifier);
        QCOMPARE(photo->zoomScale(), 3.0);
        for (int i = 0; i < 10; ++i)
            wheel(photo, -1, Qt::ControlModifier);
        QCOMPARE(photo->zoomScale(), 1.0);
        photo->setZoomScale(0.2);
        QCOMPARE(photo->zoomScale(), 1.0);
        photo->setZoomScale(qQNaN());
        QCOMPARE(photo->zoomScale(), 1.0);

        // Double click at any zoom above 1x returns to 1x.
        photo->setZoomScale(1.5);
        QTest::mouseDClick(photo, Qt::LeftButton, {}, QPoint(100, 200));
        QCOMPARE(photo->zoomScale(), 1.0);
    }

    // A zoomed photo pans under the plain wheel instead of paging.
    void zoomedPhotoPans()
    {
        BrowsePicturesView browser(QRect(0, 0, S, H), QPointF());
        browser.setImages(photos(3));
        browser.show();
        BrowseScrollView *photo = browser.collectionView()->pageAt(0)->scrollView();
        photo->setZoomScale(3.0);
        const QPointF before = photo->contentOffset();
        QVERIFY(wheel(photo, -1));
        QVERIFY(photo->contentOffset() != before);
        QCOMPARE(browser.collectionView()->contentOffset(), QPointF(0, 0));
        QCOMPARE(browser.counts()->text(), QStringLiteral("1/3"));
    }

    void singleTapUnzoomsThenCloses()
    {
        int posted = 0;
        QObject observer;
        NotificationCenter::defaultCenter().addObserver(&observer, QLatin1String(NotificationName::ImgClickNotification),
                                                        [&](const Notification &note) {
                                                            QVERIFY(!note.object);
                                                            ++posted;
                                                        });
        QWidget navigationView;
        navigationView.resize(S, H);
        auto *browser = new BrowsePicturesView(navigationView.rect(), QPointF(), &navigationView);
        QPointer<BrowsePicturesView> alive(browser);
        browser->setImages(photos(3));
        navigationView.show();
        BrowseScrollView *photo = browser->collectionView()->pageAt(0)->scrollView();

        // A double click as the window system delivers it: press, release, double click, release.
        // Its first half is no single tap.
        QTest::mouseClick(photo, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseDClick(photo, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseRelease(photo, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(photo->zoomScale(), 3.0);
        QVERIFY(waitForSingleTap());
        QCOMPARE(photo->zoomScale(), 3.0);
        QCOMPARE(posted, 0);
        // On a zoomed photo a single tap only returns it to 1x.
        QTest::mouseClick(photo, Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(QTest::qWaitFor([&] { return photo->zoomScale() == 1.0; }, TestSupport::waitMs));
        QVERIFY(waitForSingleTap());
        QVERIFY(alive);
        QCOMPARE(posted, 0);

        // At 1x it posts the notification, which closes the browser.
        QTest::mouseClick(photo, Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(QTest::qWaitFor([&] { return alive.isNull(); }, TestSupport::waitMs));
        QCOMPARE(posted, 1);
        QVERIFY(navigationView.findChildren<BrowsePicturesView *>().isEmpty());

        // Nothing is left observing: a later notification reaches no deleted browser.
        NotificationCenter::defaultCenter().postNotificationName(QLatin1String(NotificationName::ImgClickNotification));
        QCOMPARE(NotificationCenter::defaultCenter().observerCount(QLatin1String(NotificationName::ImgClickNotification)), 1);
    }

    void swipedAwayPageReturnsUnzoomed()
    {
        BrowsePicturesView browser(QRect(0, 0, S, H), QPointF());
        browser.setImages(photos(4));
        browser.setSelectIndex(1);
        browser.show();
        BrowseCollectionView *grid = browser.collectionView();
        grid->pageAt(1)->scrollView()->setZoomScale(3.0);

        QVERIFY(wheel(grid, -1));
        QCOMPARE(browser.counts()->text(), QStringLiteral("3/4"));
        QVERIFY(!grid->pageAt(1));
        QVERIFY(wheel(grid, 1));
        QVERIFY(grid->pageAt(1));
        QCOMPARE(grid->pageAt(1)->scrollView()->zoomScale(), 1.0);
        QCOMPARE(grid->pageAt(1)->imageUrl(), QStringLiteral("upload/goods/p2.png"));
    }

    void browserPhotoLoadsOverPlaceholder()
    {
        m_server.setReply(thumbnailPath("b1"), FakeReply::text(LoopbackImageServer::png(8, 8, Qt::blue), "image/png"));
        BrowsePicturesView browser(QRect(0, 0, S, H), QPointF());
        browser.setImages({QStringLiteral("upload/goods/b1.png"), QStringLiteral("upload/goods/b2.png")});
        browser.show();
        ImageView *image = browser.collectionView()->pageAt(0)->scrollView()->imgView();
        QCOMPARE(image->contentMode(), ImageView::ContentMode::ScaleAspectFit);
        QVERIFY(QTest::qWaitFor([&] { return image->image().size() == QSize(8, 8); }, TestSupport::waitMs));

        // Not on the server: the placeholder stays.
        wheel(browser.collectionView(), -1);
        ImageView *missing = browser.collectionView()->pageAt(1)->scrollView()->imgView();
        QVERIFY(TestSupport::waitForImage(m_server.url(thumbnailPath("b2"))));
        QCOMPARE(missing->image(), ImageView::imageNamed("empty640-640"));
    }
};

ZOV_TEST_MAIN(TestPhotoBrowser)
#include "tst_PhotoBrowser.moc"
