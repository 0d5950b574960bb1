/*
 * Drives ScrollView through direct calls, wheel events and simulated mouse drags, checking the
 * clamped content offset, rubber banding past the edges, paging, animated moves and the order in
 * which the scroll delegate hears about each gesture. RecordingDelegate turns every delegate
 * callback into one string, so a whole gesture can be compared as one list. It can also change the
 * top inset when a drag ends, as a refresh header would. The drag and wheel helpers hand events
 * straight to the view. One test instead sends a spontaneous wheel event to the widget under the
 * pointer, so that it can travel up through nested views.
 */
#include "support/TestMain.h"

#include "platform/ui/ScrollView.h"

#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

namespace {
// Records the delegate calls in order, and can hold the content open like a refresh header.
class RecordingDelegate : public ScrollViewDelegate
{
public:
    // Each entry is one callback as text, and tests compare the whole list, so both which
    // callbacks came and their order matter.
    QStringList calls;
    qreal insetTopOnRelease = -1; // >= 0: set this top inset when the drag ends
    void scrollViewWillBeginDragging(ScrollView *) override { calls << "willBeginDragging"; }
    // willDecelerate is written as 0 or 1, matching expected strings such as "didEndDragging:1".
    // The inset is changed inside this callback, before the view settles, and in dragPastTheTop
    // the view then comes to rest at the new minimum offset 0,-50 rather than at 0,0.
    void scrollViewDidEndDragging(ScrollView *sv, bool willDecelerate) override
    {
        calls << QStringLiteral("didEndDragging:%1").arg(willDecelerate);
        if (insetTopOnRelease >= 0) {
            EdgeInsets inset = sv->contentInset();
            inset.top = insetTopOnRelease;
            sv->setContentInset(inset);
        }
    }
    void scrollViewDidEndDecelerating(ScrollView *sv) override
    {
        // The offset where motion stopped is part of the string, so one comparison checks both
        // that the callback came and where the content rested.
        calls << QStringLiteral("didEndDecelerating@%1,%2").arg(sv->contentOffset().x()).arg(sv->contentOffset().y());
    }
    void scrollViewDidEndScrollingAnimation(ScrollView *) override { calls << "didEndScrollingAnimation"; }
};

// Presses at from, moves in equal pieces to to, and releases there. Each point is (to - from) * i
// / steps, so going from (100,400) to (100,250) in 5 steps passes y 370, 340, 310, 280 and 250.
void drag(QWidget *w, QPoint from, QPoint to, int steps = 5)
{
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(w, from + (to - from) * i / steps);
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}

// Sends one wheel event at the widget's centre straight to it, with no delivery to parents, and
// returns whether it is still accepted. An event starts out accepted, so false means the view
// ignored it. A negative y angle delta moves the content towards larger offsets.
bool wheel(QWidget *w, QPoint angleDelta)
{
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent event(pos, w->mapToGlobal(pos), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
    return event.isAccepted();
}
} // namespace

class TestScrollView : public QObject
{
    Q_OBJECT
private slots:
    // The view is 480 high, so content 2000 tall allows y up to 2000 - 480 = 1520, and a top inset
    // of 50 lowers the smallest y to -50. Content 320 wide or 100 tall fits the view and leaves
    // only 0 on that axis. NaN, infinity and a negative size all end at the origin.
    void setContentOffsetIsClamped_data()
    {
        QTest::addColumn<QSizeF>("content");
        QTest::addColumn<qreal>("insetTop");
        QTest::addColumn<QPointF>("asked");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("inside") << QSizeF(320, 2000) << 0.0 << QPointF(0, 700) << QPointF(0, 700);
        QTest::newRow("past the end") << QSizeF(320, 2000) << 0.0 << QPointF(0, 99999) << QPointF(0, 1520);
        QTest::newRow("above the top") << QSizeF(320, 2000) << 0.0 << QPointF(0, -300) << QPointF(0, 0);
        QTest::newRow("above the top, inset") << QSizeF(320, 2000) << 50.0 << QPointF(0, -300) << QPointF(0, -50);
        QTest::newRow("sideways, narrow content") << QSizeF(320, 2000) << 0.0 << QPointF(500, 10) << QPointF(0, 10);
        QTest::newRow("content shorter than view") << QSizeF(320, 100) << 0.0 << QPointF(0, 50) << QPointF(0, 0);
        QTest::newRow("not a number") << QSizeF(320, 2000) << 0.0 << QPointF(qQNaN(), qInf()) << QPointF(0, 0);
        QTest::newRow("negative content size") << QSizeF(-5, -5) << 0.0 << QPointF(10, 10) << QPointF(0, 0);
    }
    // Size and inset are set before the offset, so the offset is clamped against each row's final
    // bounds.
    void setContentOffsetIsClamped()
    {
        QFETCH(QSizeF, content);
        QFETCH(qreal, insetTop);
        QFETCH(QPointF, asked);
        QFETCH(QPointF, expected);
        ScrollView sv;
        sv.resize(320, 480);
        sv.setContentSize(content);
        sv.setContentInset({insetTop, 0, 0, 0});
        sv.setContentOffset(asked);
        QCOMPARE(sv.contentOffset(), expected);
        // The content view moves with the offset, so its children scroll.
        QCOMPARE(sv.contentView()->pos(), -expected.toPoint());
    }

    // Shrinking the content clamps the current offset again: 600 - 480 = 120 is the new largest y,
    // so 4000 falls back to 120.
    void shrinkingContentPullsTheOffsetBack()
    {
        ScrollView sv;
        sv.resize(320, 480);
        sv.setContentSize({320, 5000});
        sv.setContentOffset({0, 4000});
        sv.setContentSize({320, 600});
        QCOMPARE(sv.contentOffset(), QPointF(0, 120));
    }

    // Content 1000 tall gives a range of 0 to 520. Fifty more notches end exactly at 520, and a
    // notch at the end returns false so that an enclosing view can use it. The spy only needs more
    // than two changes, because the step per notch is not fixed here.
    void wheelScrollsWithinBounds()
    {
        ScrollView sv;
        sv.resize(320, 480);
        sv.setContentSize({320, 1000});
        QSignalSpy scrolled(&sv, &ScrollView::contentOffsetChanged);
        QVERIFY(wheel(&sv, {0, -120}));
        QVERIFY(sv.contentOffset().y() > 0);
        for (int i = 0; i < 50; ++i)
            wheel(&sv, {0, -120});
        QCOMPARE(sv.contentOffset(), QPointF(0, 520));
        // At the end the wheel is left to the enclosing view.
        QVERIFY(!wheel(&sv, {0, -120}));
        for (int i = 0; i < 50; ++i)
            wheel(&sv, {0, 120});
        QCOMPARE(sv.contentOffset(), QPointF(0, 0));
        QVERIFY(scrolled.count() > 2);

        // With scrolling disabled the wheel is refused and the offset stays at 0.
        sv.setScrollEnabled(false);
        QVERIFY(!wheel(&sv, {0, -120}));
        QCOMPARE(sv.contentOffset(), QPointF(0, 0));
    }

    // The content is four pages wide with no height to scroll, so a vertical notch turns one
    // horizontal page, from 0 to 320. The delegate list is read right after the wheel call, so the
    // page turn is expected to be reported within that call.
    void verticalWheelDrivesAHorizontalPager()
    {
        ScrollView sv;
        RecordingDelegate d;
        sv.setScrollDelegate(&d);
        sv.resize(320, 480);
        sv.setContentSize({320 * 4, 0});
        sv.setPagingEnabled(true);
        wheel(&sv, {0, -120});
        QCOMPARE(sv.contentOffset(), QPointF(320, 0));
        QCOMPARE(d.calls, QStringList({"didEndDecelerating@320,0"}));
    }

    // A pager holding a list on its upper half: the wheel over the list scrolls the list, and at
    // the list's end it stops there instead of turning the page; beside the list it turns pages.
    void wheelOverAListInsideAPager_data()
    {
        QTest::addColumn<qreal>("contentHeight");
        QTest::addColumn<qreal>("listOffset");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<qreal>("listAfter");
        QTest::addColumn<qreal>("pagerAfter");
        // The list is 240 high over content 1000, so its range is 0 to 760, and one notch moves it
        // 48. At 760 it has nothing left, yet the pager still stays on page 0. At y 400 the
        // pointer is below the list, so one notch turns the pager to x 320.
        QTest::newRow("list scrolls") << 1000.0 << 0.0 << QPoint(160, 100) << 48.0 << 0.0;
        QTest::newRow("list at its end") << 1000.0 << 760.0 << QPoint(160, 100) << 760.0 << 0.0;
        QTest::newRow("beside the list") << 1000.0 << 0.0 << QPoint(160, 400) << 0.0 << 320.0;
        // A page that fits (a photo at its natural size) is no list: the wheel turns the pages.
        QTest::newRow("over a view that fits") << 240.0 << 0.0 << QPoint(160, 100) << 0.0 << 320.0;
    }
    void wheelOverAListInsideAPager()
    {
        QFETCH(qreal, contentHeight);
        QFETCH(qreal, listOffset);
        QFETCH(QPoint, at);
        QFETCH(qreal, listAfter);
        QFETCH(qreal, pagerAfter);
        ScrollView pager;
        pager.resize(320, 480);
        pager.setContentSize({320 * 3, 480});
        pager.setPagingEnabled(true);
        auto *list = new ScrollView;
        list->setGeometry(0, 0, 320, 240);
        list->setContentSize({320, contentHeight});
        pager.addSubview(list);
        // The offset is set after the list has its size and content, so 760 is within range and is
        // not clamped.
        list->setContentOffset({0, listOffset});
        // childAt only finds visible widgets, so the pager must be shown before the target is
        // looked up.
        pager.show();

        // Delivered as the window system does: to the widget under the pointer, then its parents.
        QWidget *target = pager.childAt(at);
        QVERIFY(target);
        // The point is converted into the target's own coordinates, as the window system would
        // deliver it.
        const QPointF pos = target->mapFrom(&pager, QPointF(at));
        QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Marking the event spontaneous makes QApplication::notify pass an ignored wheel event on
        // to the target's parents, instead of stopping at the target.
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(target, &event);
        QCOMPARE(list->contentOffset().y(), listAfter);
        QCOMPARE(pager.contentOffset().x(), pagerAfter);
    }

    void dragMovesTheContentWithTheFinger()
    {
        ScrollView sv;
        RecordingDelegate d;
        sv.setScrollDelegate(&d);
        sv.resize(320, 480);
        sv.setContentSize({320, 3000});
        sv.setContentOffset({0, 200});
        // Dragging 150 points up, from y 400 to 250, moves the offset by the same 150, from 200 to
        // 350. The release reports willDecelerate as 0 and no deceleration callback follows.
        drag(&sv, {100, 400}, {100, 250});
        QCOMPARE(sv.contentOffset(), QPointF(0, 350));
        QVERIFY(!sv.isDragging());
        QCOMPARE(d.calls, QStringList({"willBeginDragging", "didEndDragging:0"}));
    }

    void shortMoveIsATapNotADrag()
    {
        ScrollView sv;
        RecordingDelegate d;
        sv.setScrollDelegate(&d);
        sv.resize(320, 480);
        sv.setContentSize({320, 3000});
        // A move of 1 by 2 points stays below the distance that starts a drag, so the offset is
        // unchanged and the delegate hears nothing at all.
        drag(&sv, {100, 300}, {101, 302});
        QCOMPARE(sv.contentOffset(), QPointF(0, 0));
        QVERIFY(d.calls.isEmpty());
    }

    void dragPastTheTop_data()
    {
        QTest::addColumn<bool>("bounces");
        QTest::addColumn<qreal>("holdOpen");
        QTest::addColumn<qreal>("pulledTo");
        QTest::addColumn<QStringList>("calls");
        // Both bouncing rows pull to -100 and release with willDecelerate 1. The rubber band then
        // settles at the minimum offset: 0 with no held inset, and -50 when the delegate sets a
        // top inset of 50 at release. Without bouncing the offset stops at 0 and the release
        // reports no deceleration.
        QTest::newRow("rubber band springs back")
            << true << -1.0 << -100.0
            << QStringList({"willBeginDragging", "didEndDragging:1", "didEndDecelerating@0,0"});
        QTest::newRow("refresh header holds it open")
            << true << 50.0 << -100.0
            << QStringList({"willBeginDragging", "didEndDragging:1", "didEndDecelerating@0,-50"});
        QTest::newRow("no bounce") << false << -1.0 << 0.0
                                   << QStringList({"willBeginDragging", "didEndDragging:0"});
    }
    void dragPastTheTop()
    {
        QFETCH(bool, bounces);
        QFETCH(qreal, holdOpen);
        QFETCH(qreal, pulledTo);
        QFETCH(QStringList, calls);
        ScrollView sv;
        RecordingDelegate d;
        d.insetTopOnRelease = holdOpen;
        sv.setScrollDelegate(&d);
        sv.setBounces(bounces);
        sv.resize(320, 480);
        sv.setContentSize({320, 3000});
        // The content is at its top, so all 200 points of the finger's move from y 100 to 300 go
        // past the edge; half of 200 gives -100.
        QTest::mousePress(&sv, Qt::LeftButton, {}, {100, 100});
        QTest::mouseMove(&sv, {100, 200});
        QTest::mouseMove(&sv, {100, 300});
        // Past the edge the content follows at half the finger's pace.
        QCOMPARE(sv.contentOffset().y(), pulledTo);
        QVERIFY(sv.isDragging());
        // The checks run right after the release without waiting, so the spring back and its end
        // callback must already have happened by then.
        QTest::mouseRelease(&sv, Qt::LeftButton, {}, {100, 300});
        QCOMPARE(d.calls, calls);
        QCOMPARE(sv.contentOffset(), sv.minimumContentOffset());
    }

    void shortContentBouncesOnlyWhenAskedTo()
    {
        ScrollView sv;
        sv.resize(320, 480);
        sv.setContentSize({320, 100});
        // Content 100 tall fits the 480-high view, so by default a drag neither moves it nor
        // counts as dragging.
        drag(&sv, {100, 100}, {100, 300});
        QCOMPARE(sv.contentOffset(), QPointF(0, 0));
        QVERIFY(!sv.isDragging());

        // Once vertical bounce is forced, the same pull goes below 0, and the release brings it
        // back to 0.
        sv.setAlwaysBounceVertical(true);
        QTest::mousePress(&sv, Qt::LeftButton, {}, {100, 100});
        QTest::mouseMove(&sv, {100, 200});
        QVERIFY(sv.contentOffset().y() < 0);
        QTest::mouseRelease(&sv, Qt::LeftButton, {}, {100, 200});
        QCOMPARE(sv.contentOffset(), QPointF(0, 0));
    }

    void pagingSnapsToAPage_data()
    {
        QTest::addColumn<int>("dragBy");
        QTest::addColumn<qreal>("page");
        // A page is 320 wide and the drag starts at x 160 on page 0. A 100-point pull left is less
        // than half a page, so it stays. 200 points is more than half, so it moves to 320. 200
        // points right would go before the first page, so it stays at 0.
        QTest::newRow("less than half stays") << -100 << 0.0;
        QTest::newRow("more than half moves on") << -200 << 320.0;
        QTest::newRow("back from the first page stays") << 200 << 0.0;
    }
    void pagingSnapsToAPage()
    {
        QFETCH(int, dragBy);
        QFETCH(qreal, page);
        ScrollView sv;
        RecordingDelegate d;
        sv.setScrollDelegate(&d);
        sv.setPagingEnabled(true);
        sv.resize(320, 480);
        sv.setContentSize({320 * 4, 0});
        // A slow drag that stops before the release: the distance alone decides the page.
        QTest::mousePress(&sv, Qt::LeftButton, {}, {160, 200});
        // The move comes 1000 ms after the press and the release 500 ms after the move, so the
        // finger has stopped and adds no speed.
        QTest::mouseMove(&sv, {160 + dragBy, 200}, 1000);
        QTest::mouseRelease(&sv, Qt::LeftButton, {}, {160 + dragBy, 200}, 500);
        QCOMPARE(sv.contentOffset(), QPointF(page, 0));
        QVERIFY(d.calls.last().startsWith("didEndDecelerating"));
    }

    void quickFlickTurnsThePage()
    {
        ScrollView sv;
        sv.setPagingEnabled(true);
        sv.resize(320, 480);
        sv.setContentSize({320 * 4, 0});
        sv.setContentOffset({320, 0});
        // 60 points in 40 ms: short, but fast enough to mean "next page".
        QTest::mousePress(&sv, Qt::LeftButton, {}, {200, 200});
        QTest::mouseMove(&sv, {170, 200}, 20);
        QTest::mouseMove(&sv, {140, 200}, 20);
        QTest::mouseRelease(&sv, Qt::LeftButton, {}, {140, 200}, 1);
        QCOMPARE(sv.contentOffset(), QPointF(640, 0));
    }

    void animatedMoveReportsItsEndAfterTheCall()
    {
        ScrollView sv;
        RecordingDelegate d;
        sv.setScrollDelegate(&d);
        sv.resize(320, 480);
        sv.setContentSize({320, 3000});
        // An animated move reports nothing during the call itself. ZOV_TRY_COMPARE then waits for
        // the animation's end, after which the offset is exactly 500.
        sv.setContentOffset({0, 500}, true);
        QVERIFY(d.calls.isEmpty());
        ZOV_TRY_COMPARE(d.calls, QStringList({"didEndScrollingAnimation"}));
        QCOMPARE(sv.contentOffset(), QPointF(0, 500));
        // Nothing to animate: nothing to report.
        sv.setContentOffset({0, 500}, true);
        // Asking for the offset the view already has, even with animation, adds no callback, even
        // after pending events have run.
        QCoreApplication::processEvents();
        QCOMPARE(d.calls.size(), 1);
    }

    void subviewsMoveWithTheOffset()
    {
        ScrollView sv;
        sv.resize(320, 480);
        sv.setContentSize({320, 3000});
        auto *inContent = new QWidget;
        inContent->setGeometry(0, 1000, 320, 50);
        sv.addSubview(inContent);
        auto *above = new QWidget;
        // The floating subview's rect is given in scroll view coordinates, here 50 points above
        // the content's top.
        sv.addFloatingSubview(above, QRect(0, -50, 320, 50));
        QCOMPARE(above->geometry(), QRect(0, -50, 320, 50));
        // inContent sits at y 1000 in the content, so at offset 900 it shows at 1000 - 900 = 100.
        sv.setContentOffset({0, 900});
        QCOMPARE(inContent->mapTo(&sv, QPoint(0, 0)), QPoint(0, 100));
        sv.setContentInset({50, 0, 0, 0});
        // A top inset of 50 lets the offset reach -50, and that moves the floating view's rect
        // from y -50 down to y 0.
        sv.setContentOffset({0, -50});
        QCOMPARE(above->geometry(), QRect(0, 0, 320, 50));
    }

    void deletedDelegateIsNotCalled()
    {
        struct ObjectDelegate : QObject, ScrollViewDelegate {
            // Any call after deletion aborts the run through qFatal, so passing shows no callback
            // reached the deleted object.
            void scrollViewDidScroll(ScrollView *) override { qFatal("called after deletion"); }
        };
        ScrollView sv;
        sv.resize(320, 480);
        sv.setContentSize({320, 3000});
        auto *d = new ObjectDelegate;
        sv.setScrollDelegate(d);
        delete d;
        sv.setContentOffset({0, 100});
        // Once the QObject delegate is destroyed, scrollDelegate() returns null.
        QCOMPARE(sv.scrollDelegate(), nullptr);
    }
};

ZOV_TEST_MAIN(TestScrollView)
#include "tst_ScrollView.moc"
