/*
 * Tests a pull-to-refresh header that is 50 high with a label and a picture. While idle, the pull
 * percent picks one of 29 frames; on Refreshing a separate picture spins through a
 * QVariantAnimation, and the label text follows the state. Bare headers from bareHeader drive
 * setState and setPullingPercent directly. List attaches a header to a shown 20-row TableView, so
 * mouse drags move state and percent through the table, and it counts refresh callbacks. After a
 * refresh ends, the spinning picture stays until the percent falls back to 0 or Idle arrives while
 * the header is hidden.
 */
#include "support/TestMain.h"

#include "core/XTRefreshGifHeader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

#include <QLabel>
#include <QVariantAnimation>

namespace {
using State = RefreshHeader::State;

// The label texts for Idle, Pulling and Refreshing, in that order.
const QString kIdleText = QStringLiteral("下拉即可刷新...");
const QString kPullingText = QStringLiteral("释放即可刷新...");
const QString kRefreshingText = QStringLiteral("正在加载中...");

// Twenty rows give the list content to drag; cells are reused by the "row" identifier.
class Rows : public TableViewDataSource
{
public:
    int numberOfRowsInSection(TableView *, int) override { return 20; }
    TableViewCell *cellForRowAtIndexPath(TableView *tv, const IndexPath &) override
    {
        TableViewCell *cell = tv->dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        // A new cell is made only when none can be dequeued.
        return cell ? cell : new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row"));
    }
};

// The header on a shown list of the given width, as a screen has it.
struct List
{
    // rows is declared before view, so it is built first and destroyed last, outliving the view
    // that uses it as its data source.
    Rows rows;
    TableView view;
    XTRefreshGifHeader *header;
    // Incremented by the header's callback each time a refresh begins.
    int refreshes = 0;

    explicit List(int width = 375)
    {
        // 480 high and as wide as the screen under test; it must be shown for mouse drags to reach
        // it.
        view.resize(width, 480);
        view.setDataSource(&rows);
        view.reloadData();
        view.show();
        header = RefreshHeader::create<XTRefreshGifHeader>([this] { ++refreshes; });
        header->attachTo(&view);
    }
    void dragDown(int distance)
    {
        const QPoint from(160, 100);
        QTest::mousePress(&view, Qt::LeftButton, {}, from);
        for (int moved = 10; moved <= distance; moved += 10)
            QTest::mouseMove(&view, from + QPoint(0, moved));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, from + QPoint(0, distance));
    }
};

std::unique_ptr<XTRefreshGifHeader> bareHeader()
{
    // A header with no callback and no table, owned by the test.
    return std::unique_ptr<XTRefreshGifHeader>(RefreshHeader::create<XTRefreshGifHeader>({}));
}
} // namespace

class TestXTRefreshGifHeader : public QObject
{
    Q_OBJECT
private slots:
    void allPicturesArePresentAndDistinct()
    {
        QImage previous;
        // Frames refreshidle1 to refreshidle29, each 20 by 20; the first is compared with a null
        // QImage, then each with the one before.
        for (int i = 1; i <= 29; ++i) {
            const QString name = QStringLiteral("refreshidle%1").arg(i);
            const QImage frame = ImageView::imageNamed(name);
            QVERIFY2(!frame.isNull(), qPrintable(name));
            QCOMPARE(frame.size(), QSize(20, 20));
            // Each frame is its own drawing: the animation moves at every step.
            QVERIFY2(frame != previous, qPrintable(name));
            previous = frame;
        }
        const QImage spinner = ImageView::imageNamed(QStringLiteral("refreshing1"));
        QVERIFY(!spinner.isNull());
        QCOMPARE(spinner.size(), QSize(20, 20));
    }

    void preparedLook()
    {
        auto header = bareHeader();
        // 50 both as the reported header height and as the widget's own height.
        QCOMPARE(header->headerHeight(), 50);
        QCOMPARE(header->height(), 50);
        QCOMPARE(header->label()->parentWidget(), header.get());
        QCOMPARE(header->imageView()->parentWidget(), header.get());
        QCOMPARE(header->label()->palette().color(QPalette::WindowText), QColor(89, 89, 89));
        QCOMPARE(header->label()->font().pixelSize(), 12);
        QCOMPARE(header->label()->alignment(), Qt::AlignCenter);
        QCOMPARE(header->label()->text(), kIdleText);
        QCOMPARE(header->idleImages().size(), 29);
        for (int i = 0; i < 29; ++i)
            QCOMPARE(header->idleImages().at(i), ImageView::imageNamed(QStringLiteral("refreshidle%1").arg(i + 1)));
        QVERIFY(!header->isStar());
    }

    void layout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QRect>("label");
        QTest::addColumn<QRect>("image");
        // Half points round up, for both views alike.
        QTest::newRow("375") << 375 << QRect(158, 10, 85, 40) << QRect(133, 20, 20, 20);
        QTest::newRow("320") << 320 << QRect(130, 10, 85, 40) << QRect(105, 20, 20, 20);
    }
    void layout()
    {
        QFETCH(int, width);
        QFETCH(QRect, label);
        QFETCH(QRect, image);
        List list(width);
        // The header sits just above the table's content, at y -50, across its full width.
        QCOMPARE(list.header->geometry(), QRect(0, -50, width, 50));
        QCOMPARE(list.header->label()->geometry(), label);
        QCOMPARE(list.header->imageView()->geometry(), image);
        QCOMPARE(list.header->currentFrameIndex(), 0);
        QCOMPARE(list.header->imageView()->image(), list.header->idleImages().first());
    }

    void frameFollowsThePull_data()
    {
        QTest::addColumn<qreal>("percent");
        QTest::addColumn<int>("frame");
        // The frame follows the percent across 0 to 28: 0.035 gives 1, 0.5 gives 14 and 0.99 gives
        // 28. Any value at or above 1, even infinity, stays at 28.
        QTest::newRow("just out") << 0.01 << 0;
        QTest::newRow("one step") << 0.035 << 1;
        QTest::newRow("half") << 0.5 << 14;
        QTest::newRow("almost out") << 0.99 << 28;
        QTest::newRow("fully out") << 1.0 << 28;
        QTest::newRow("past fully out") << 1.6 << 28;
        QTest::newRow("very far") << 1e12 << 28;
        QTest::newRow("infinite") << qInf() << 28;
    }
    void frameFollowsThePull()
    {
        QFETCH(qreal, percent);
        QFETCH(int, frame);
        auto header = bareHeader();
        header->setPullingPercent(percent);
        QCOMPARE(header->currentFrameIndex(), frame);
        // Names are one-based: frame 14 is refreshidle15.
        QCOMPARE(header->currentImageName(), QStringLiteral("refreshidle%1").arg(frame + 1));
        QCOMPARE(header->imageView()->image(), header->idleImages().at(frame));
    }

    void framesAdvanceOnlyWhileIdle()
    {
        auto header = bareHeader();
        header->setPullingPercent(0.5);
        // In Pulling, a new percent does not move the frame; back in Idle it does, so 0.2 gives
        // frame 5.
        header->setState(State::Pulling);
        header->setPullingPercent(0.2);
        QCOMPARE(header->currentFrameIndex(), 14);
        header->setState(State::Idle);
        header->setPullingPercent(0.2);
        QCOMPARE(header->currentFrameIndex(), 5);
    }

    void textPerState_data()
    {
        QTest::addColumn<QList<State>>("states");
        QTest::addColumn<QString>("text");
        QTest::newRow("pulling") << QList<State>{State::Pulling} << kPullingText;
        QTest::newRow("refreshing") << QList<State>{State::Refreshing} << kRefreshingText;
        // States are applied in order; the label shows the text of the last.
        QTest::newRow("back to idle") << QList<State>{State::Pulling, State::Refreshing, State::Idle} << kIdleText;
    }
    void textPerState()
    {
        QFETCH(QList<State>, states);
        QFETCH(QString, text);
        auto header = bareHeader();
        for (State s : states)
            header->setState(s);
        QCOMPARE(header->label()->text(), text);
        QCOMPARE(header->state(), states.last());
    }

    void sameStateTwiceIsHandledOnce()
    {
        auto header = bareHeader();
        header->setState(State::Pulling);
        // The marker shows whether the repeated Pulling rewrote the label.
        header->label()->setText(QStringLiteral("marker"));
        header->setState(State::Pulling);
        QCOMPARE(header->label()->text(), QStringLiteral("marker"));

        // A second Refreshing does not restart the spin.
        header->setState(State::Refreshing);
        // The spin is advanced to 300 ms; had the repeated Refreshing restarted it, the time would
        // have gone back.
        header->spinAnimation()->setCurrentTime(300);
        header->setState(State::Refreshing);
        QCOMPARE(header->spinAnimation()->currentTime(), 300);
    }

    void refreshingSpinsThePicture()
    {
        auto header = bareHeader();
        header->setState(State::Refreshing);
        QCOMPARE(header->currentImageName(), QStringLiteral("refreshing1"));
        // -1 means no idle frame is shown while refreshing.
        QCOMPARE(header->currentFrameIndex(), -1);
        QCOMPARE(header->imageView()->image(), ImageView::imageNamed(QStringLiteral("refreshing1")));
        QVERIFY(header->isStar());
        QVariantAnimation *spin = header->spinAnimation();
        QCOMPARE(spin->state(), QAbstractAnimation::Running);
        // 700 ms per turn over 100 loops: 70000 ms in all, each loop going from 0 to 2π radians.
        QCOMPARE(spin->duration(), 700);
        QCOMPARE(spin->loopCount(), 100);
        QCOMPARE(spin->totalDuration(), 70000);
        QCOMPARE(spin->startValue().toReal(), 0.0);
        QVERIFY(qAbs(spin->endValue().toReal() - 2 * M_PI) < 1e-6);
        // Half a turn in, the picture is drawn upside down; the next turn starts again.
        spin->setCurrentTime(350);
        QVERIFY(qAbs(header->imageRotation() - M_PI) < 1e-3);
        // 175 ms into the second loop is a quarter turn, so the rotation is π/2.
        spin->setCurrentTime(700 + 175);
        QVERIFY(qAbs(header->imageRotation() - M_PI / 2) < 1e-3);
    }

    // A refresh that ends while the header is out of sight hears of no percent going to 0.
    void aRefreshEndedOutOfSightStopsTheSpin()
    {
        auto header = bareHeader();
        header->setState(State::Refreshing);
        QVERIFY(header->isStar());
        // Idle alone, with no percent change, stops the spin and resets the rotation to 0.
        header->setState(State::Idle);
        QVERIFY(!header->isStar());
        QCOMPARE(header->spinAnimation()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(header->imageRotation(), 0.0);
    }

    void aPullWhileSpinningKeepsThePicture()
    {
        auto header = bareHeader();
        header->setState(State::Refreshing);
        header->setPullingPercent(1);
        header->setState(State::Idle); // the refresh ended, the header is still out
        // The header is still partly out at 0.5, so the spinning picture stays instead of idle
        // frame 14.
        header->setPullingPercent(0.5);
        QCOMPARE(header->currentImageName(), QStringLiteral("refreshing1"));
        QVERIFY(header->isStar());

        // Hidden again: the spin goes, and the next pull draws frames again.
        header->setPullingPercent(0);
        QVERIFY(!header->isStar());
        QCOMPARE(header->spinAnimation()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(header->imageRotation(), 0.0);
        // The spin has stopped, but the refreshing picture stays until an idle pull draws a frame
        // again.
        QCOMPARE(header->currentImageName(), QStringLiteral("refreshing1"));
        header->setPullingPercent(0.5);
        QCOMPARE(header->currentFrameIndex(), 14);
    }

    void aRefreshLongerThanTheSpinKeepsItsText()
    {
        auto header = bareHeader();
        header->setState(State::Refreshing);
        QVariantAnimation *spin = header->spinAnimation();
        // Jumping to the end of all 100 loops stops the animation, yet the state, label and
        // picture remain those of a refresh.
        spin->setCurrentTime(spin->totalDuration());
        QCOMPARE(spin->state(), QAbstractAnimation::Stopped);
        QCOMPARE(header->label()->text(), kRefreshingText);
        QCOMPARE(header->state(), State::Refreshing);
        QCOMPARE(header->currentImageName(), QStringLiteral("refreshing1"));
    }

    // The look through a whole pull on a list, as a person sees it.
    void pullRefreshAndEndOnAList()
    {
        List list;
        // 200 points is well past the 50-point header, so the release starts one refresh.
        list.dragDown(200);
        QCOMPARE(list.refreshes, 1);
        QCOMPARE(list.header->label()->text(), kRefreshingText);
        QCOMPARE(list.header->currentImageName(), QStringLiteral("refreshing1"));
        QVERIFY(list.header->isStar());
        QCOMPARE(list.header->spinAnimation()->state(), QAbstractAnimation::Running);
        // Scrolling while refreshing keeps the spinner.
        list.view.setContentOffset({0, -20});
        QCOMPARE(list.header->currentImageName(), QStringLiteral("refreshing1"));

        // endRefreshing returns the label to idle and tucks the header away, and the percent of 0
        // stops the spin.
        list.header->endRefreshing();
        QCOMPARE(list.header->label()->text(), kIdleText);
        QVERIFY(!list.header->isStar()); // tucked away: percent 0
        QCOMPARE(list.header->spinAnimation()->state(), QAbstractAnimation::Stopped);
    }

    void pullingPastTheHeaderShowsTheLastFrame()
    {
        List list;
        const QPoint from(160, 100);
        QTest::mousePress(&list.view, Qt::LeftButton, {}, from);
        for (int moved = 10; moved <= 200; moved += 10)
            QTest::mouseMove(&list.view, from + QPoint(0, moved));
        // Held at 200 points before release: Pulling, with the last frame.
        QCOMPARE(list.header->label()->text(), kPullingText);
        QCOMPARE(list.header->currentFrameIndex(), 28);
        // Released so the press does not stay open; like dragDown(200), this starts a refresh.
        QTest::mouseRelease(&list.view, Qt::LeftButton, {}, from + QPoint(0, 200));
    }
};

ZOV_TEST_MAIN(TestXTRefreshGifHeader)
#include "tst_XTRefreshGifHeader.moc"
