#include "support/HandMouse.h"
#include "support/TestMain.h"

#include "platform/ui/RefreshFooter.h"
#include "platform/ui/ScrollView.h"

#include <QLabel>

#include <memory>

namespace {
void drag(QWidget *w, QPoint from, QPoint to, int steps = 5)
{
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(w, from + (to - from) * i / steps);
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}

// A 320 x 480 list with `contentHeight` points of content and a footer that counts its loads.
struct List
{
    ScrollView view;
    RefreshFooter *footer;
    int loads = 0;
    std::function<void()> onLoad;

    explicit List(qreal contentHeight, qreal ownBottomInset = 0)
    {
        view.resize(320, 480);
        view.setAlwaysBounceVertical(true);
        view.setContentSize(QSizeF(320, contentHeight));
        view.setContentInset({0, 0, ownBottomInset, 0});
        footer = new RefreshFooter([this] {
            ++loads;
            if (onLoad)
                onLoad();
        });
        footer->attachTo(&view);
        view.show();
    }
    void scrollTo(qreal y) { view.setContentOffset(QPointF(0, y)); }
    // Where the footer sits in the content.
    QRect footerContentFrame() const { return footer->geometry().translated(0, qRound(view.contentOffset().y())); }
};
} // namespace

class TestRefreshFooter : public QObject
{
    Q_OBJECT
private slots:
    // The footer watches its list's events, and the list sends some while it is being destroyed:
    // the footer must read them without treating the half-destroyed list as a scroll view (the
    // sanitizer build reports that).
    void goesWithItsListWhenTheListIsDestroyed()
    {
        auto list = std::make_unique<List>(1000);
        QPointer<RefreshFooter> footer = list->footer;
        list->scrollTo(200);
        list.reset();
        QVERIFY(footer.isNull());
    }

    void sitsBelowTheContentAndFollowsIt()
    {
        List list(1000);
        QCOMPARE(list.footerContentFrame(), QRect(0, 1000, 320, RefreshFooter::kHeight));
        list.scrollTo(300);
        QCOMPARE(list.footerContentFrame(), QRect(0, 1000, 320, 44));
        list.view.setContentSize(QSizeF(320, 1600));
        QCOMPARE(list.footerContentFrame(), QRect(0, 1600, 320, 44));
        list.view.resize(375, 480);
        QCOMPARE(list.footerContentFrame(), QRect(0, 1600, 375, 44));
    }

    void itsInsetComesAndGoesWithIt()
    {
        // The screen's own bottom inset stays underneath the footer's.
        List list(1000, 10);
        QCOMPARE(list.view.contentInset().bottom, 54.0);
        QCOMPARE(list.view.maximumContentOffset().y(), 1000.0 + 54 - 480);
        list.footer->setHidden(true);
        QCOMPARE(list.view.contentInset().bottom, 10.0);
        list.footer->setHidden(true);
        QCOMPARE(list.view.contentInset().bottom, 10.0);
        list.footer->setHidden(false);
        QCOMPARE(list.view.contentInset().bottom, 54.0);

        // Hidden before it is attached: it stays hidden and adds nothing.
        ScrollView other;
        other.resize(320, 480);
        other.show();
        auto *footer = new RefreshFooter;
        footer->setHidden(true);
        footer->attachTo(&other);
        QVERIFY(footer->isHidden());
        QCOMPARE(other.contentInset().bottom, 0.0);
    }

    void startsOnceWhenScrolledToTheEnd_data()
    {
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<int>("loads");
        // The end is 1000 + 44 - 480 = 564; the footer must be wholly in view.
        QTest::newRow("middle") << 300.0 << 0;
        QTest::newRow("footer's top at the bottom edge") << 520.0 << 0;
        QTest::newRow("one point short") << 563.0 << 0;
        QTest::newRow("the end") << 564.0 << 1;
        QTest::newRow("asked past the end") << 9999.0 << 1;
    }
    void startsOnceWhenScrolledToTheEnd()
    {
        QFETCH(qreal, offset);
        QFETCH(int, loads);
        List list(1000);
        list.scrollTo(offset);
        QCOMPARE(list.loads, loads);
        QCOMPARE(list.footer->isRefreshing(), loads > 0);
        QCOMPARE(list.footer->label()->text(), loads > 0 ? QString("正在加载更多...") : QString());
    }

    void waitsForTheEndOfALoadBeforeTheNext()
    {
        List list(1000);
        list.scrollTo(564);
        list.scrollTo(200);
        list.scrollTo(564);
        QCOMPARE(list.loads, 1);

        list.footer->endRefreshing();
        QVERIFY(!list.footer->isRefreshing());
        QCOMPARE(list.footer->label()->text(), QString());
        // Still at the end: nothing until the person scrolls there again.
        QCOMPARE(list.loads, 1);
        list.scrollTo(200);
        list.scrollTo(564);
        QCOMPARE(list.loads, 2);

        // The next page made the content longer: its new end loads the one after.
        list.footer->endRefreshing();
        list.view.setContentSize(QSizeF(320, 2000));
        QCOMPARE(list.loads, 2);
        list.scrollTo(2000 + 44 - 480);
        QCOMPARE(list.loads, 3);
    }

    void aBlockThatRefusesAtOnceLeavesItReady()
    {
        List list(1000);
        list.onLoad = [&] { list.footer->endRefreshing(); };
        list.scrollTo(564);
        QCOMPARE(list.loads, 1);
        QVERIFY(!list.footer->isRefreshing());
        list.scrollTo(100);
        list.scrollTo(564);
        QCOMPARE(list.loads, 2);
    }

    void hiddenItNeverStarts()
    {
        List list(1000);
        list.footer->setHidden(true);
        list.scrollTo(9999);
        list.footer->beginRefreshing();
        QCOMPARE(list.loads, 0);
        QVERIFY(!list.footer->isRefreshing());

        // Hiding ends a running load without starting anything.
        list.footer->setHidden(false);
        list.footer->beginRefreshing();
        QCOMPARE(list.loads, 1);
        list.footer->setHidden(true);
        QVERIFY(!list.footer->isRefreshing());
        QCOMPARE(list.loads, 1);
        list.footer->setHidden(false);
        QCOMPARE(list.loads, 1);
    }

    void beginRefreshingRunsTheBlockOnce()
    {
        List list(1000);
        list.footer->beginRefreshing();
        list.footer->beginRefreshing();
        QCOMPARE(list.loads, 1);
        QVERIFY(list.footer->isRefreshing());
    }

    void aShortListLoadsWhenDraggedUp_data()
    {
        QTest::addColumn<int>("dy");
        QTest::addColumn<int>("loads");
        QTest::newRow("dragged up") << -80 << 1;
        QTest::newRow("pulled down") << 80 << 0;
    }
    void aShortListLoadsWhenDraggedUp()
    {
        QFETCH(int, dy);
        QFETCH(int, loads);
        List list(200);
        drag(&list.view, QPoint(160, 240), QPoint(160, 240 + dy));
        QCOMPARE(list.loads, loads);
        QCOMPARE(list.view.contentOffset().y(), 0.0);
    }

    // One gesture asks once. The block ends the load at once, as a page that fails does: a drag
    // that goes on past the end, many moves long and wavering there, asks no more; the next
    // drag asks again.
    void aDragAsksOnceHoweverLongItGoesOn()
    {
        List list(1000);
        list.onLoad = [&] { list.footer->endRefreshing(); };
        list.scrollTo(400);
        QTest::mousePress(&list.view, Qt::LeftButton, {}, QPoint(160, 470));
        for (int y = 460; y >= 10; y -= 10)
            QTest::mouseMove(&list.view, QPoint(160, y));
        QVERIFY(list.view.contentOffset().y() > list.view.maximumContentOffset().y());
        QCOMPARE(list.loads, 1);
        // Back from the end and up to it again, within the same drag.
        for (int y = 20; y <= 300; y += 10)
            QTest::mouseMove(&list.view, QPoint(160, y));
        QVERIFY(list.view.contentOffset().y() < list.view.maximumContentOffset().y());
        for (int y = 290; y >= 10; y -= 10)
            QTest::mouseMove(&list.view, QPoint(160, y));
        QTest::mouseRelease(&list.view, Qt::LeftButton, {}, QPoint(160, 10));
        QCOMPARE(list.view.contentOffset().y(), list.view.maximumContentOffset().y());
        QCOMPARE(list.loads, 1);

        drag(&list.view, QPoint(160, 400), QPoint(160, 100), 30);
        QCOMPARE(list.loads, 2);
        // A short list asks once per drag too.
        List shortList(200);
        shortList.onLoad = [&] { shortList.footer->endRefreshing(); };
        drag(&shortList.view, QPoint(160, 400), QPoint(160, 100), 30);
        drag(&shortList.view, QPoint(160, 400), QPoint(160, 100), 30);
        QCOMPARE(shortList.loads, 2);
    }

    // A drag that meets a load already on its way is served by it: when that load fails during
    // the drag, the drag does not ask again.
    void aLoadOnItsWayServesTheDrag()
    {
        List list(1000);
        list.scrollTo(564);
        QCOMPARE(list.loads, 1);
        QTest::mousePress(&list.view, Qt::LeftButton, {}, QPoint(160, 400));
        for (int y = 390; y >= 300; y -= 10)
            QTest::mouseMove(&list.view, QPoint(160, y));
        list.footer->endRefreshing(); // it failed
        for (int y = 290; y >= 100; y -= 10)
            QTest::mouseMove(&list.view, QPoint(160, y));
        QTest::mouseRelease(&list.view, Qt::LeftButton, {}, QPoint(160, 100));
        QCOMPARE(list.loads, 1);
        drag(&list.view, QPoint(160, 400), QPoint(160, 300));
        QCOMPARE(list.loads, 2);
    }

    // A drag held at the end has asked; the page it asked for comes while the finger is still
    // down, a short one (the end moves a little), and the drag goes on to the new end: still the
    // one gesture, so no second request until the drag ends and a new one starts.
    void aPageThatComesDuringTheDragLeavesItAsked()
    {
        List list(1000);
        list.scrollTo(400);
        QTest::mousePress(&list.view, Qt::LeftButton, {}, QPoint(160, 470));
        for (int y = 460; y >= 300; y -= 10)
            QTest::mouseMove(&list.view, QPoint(160, y));
        QCOMPARE(list.loads, 1);

        list.footer->endRefreshing();
        list.view.setContentSize(QSizeF(320, 1060));
        QVERIFY(list.view.isDragging());
        for (int y = 290; y >= 10; y -= 10)
            QTest::mouseMove(&list.view, QPoint(160, y));
        QVERIFY(list.view.contentOffset().y() >= list.view.maximumContentOffset().y());
        QCOMPARE(list.loads, 1);
        QTest::mouseRelease(&list.view, Qt::LeftButton, {}, QPoint(160, 10));
        QCOMPARE(list.loads, 1);

        drag(&list.view, QPoint(160, 400), QPoint(160, 300));
        QCOMPARE(list.loads, 2);
    }

    // A new list shown from its top while the footer was hidden (a new order of the goods, say):
    // its end asks again, though the list before had asked and failed there.
    void aNewListFromItsTopAsksAgain()
    {
        List list(1000);
        list.onLoad = [&] { list.footer->endRefreshing(); };
        list.scrollTo(564);
        QCOMPARE(list.loads, 1);
        list.footer->setHidden(true);
        list.scrollTo(0);
        list.footer->setHidden(false);
        list.scrollTo(564);
        QCOMPARE(list.loads, 2);
    }

    // The wheel does what a drag does: turned on towards the end while there (on a short list,
    // always), it asks once per turn, however many notches the turn has; a turn after the wheel
    // has rested asks again. The loads fail at once.
    void theWheelAtTheEndAsksOncePerTurn_data()
    {
        QTest::addColumn<qreal>("contentHeight");
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<int>("angle"); // a notch's angle: negative scrolls towards the end
        QTest::addColumn<int>("loadsPerTurn");
        QTest::newRow("a list shorter than its view") << 200.0 << 0.0 << -120 << 1;
        QTest::newRow("at the end of a long list") << 1000.0 << 564.0 << -120 << 1;
        QTest::newRow("a notch short of the end") << 1000.0 << 540.0 << -120 << 1;
        QTest::newRow("the middle of a long list") << 3000.0 << 0.0 << -120 << 0;
        QTest::newRow("a short list, towards its top") << 200.0 << 0.0 << 120 << 0;
    }
    void theWheelAtTheEndAsksOncePerTurn()
    {
        QFETCH(qreal, contentHeight);
        QFETCH(qreal, offset);
        QFETCH(int, angle);
        QFETCH(int, loadsPerTurn);
        List list(contentHeight);
        list.onLoad = [&] { list.footer->endRefreshing(); };
        list.scrollTo(offset);
        const int before = list.loads;
        TestSupport::HandMouse hand;
        const QPoint at(160, 240);
        for (int ms = 0; ms <= 300; ms += 30)
            hand.wheel(&list.view, at, angle, ms);
        QCOMPARE(list.loads - before, loadsPerTurn);
        // The wheel rested: a new turn.
        for (int ms = 700; ms <= 800; ms += 30)
            hand.wheel(&list.view, at, angle, ms);
        QCOMPARE(list.loads - before, 2 * loadsPerTurn);
    }

    void aLongListLoadsOnlyAtItsEndWhenDragged()
    {
        List list(1000);
        drag(&list.view, QPoint(160, 400), QPoint(160, 300));
        QCOMPARE(list.view.contentOffset().y(), 100.0);
        QCOMPARE(list.loads, 0);
        drag(&list.view, QPoint(160, 470), QPoint(160, 0));
        QCOMPARE(list.loads, 1);
    }
};

ZOV_TEST_MAIN(TestRefreshFooter)
#include "tst_RefreshFooter.moc"
