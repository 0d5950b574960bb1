#include "support/TestMain.h"

#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/RefreshStateMachine.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

namespace {
using State = RefreshStateMachine::State;

QString stateName(State state)
{
    switch (state) {
    case State::Idle:
        return QStringLiteral("Idle");
    case State::Pulling:
        return QStringLiteral("Pulling");
    case State::Refreshing:
        return QStringLiteral("Refreshing");
    }
    return QStringLiteral("?");
}

// A machine whose every notification is written down in order.
struct RecordedMachine
{
    RefreshStateMachine machine;
    QStringList log;
    RecordedMachine()
    {
        machine.stateChanged = [this](State s) { log << QStringLiteral("state ") + stateName(s); };
        machine.percentChanged = [this](qreal p) { log << QStringLiteral("percent ") + QString::number(p); };
        machine.topInsetChanged = [this](qreal t) { log << QStringLiteral("inset ") + QString::number(t); };
        machine.setHeaderHeight(50);
    }
    // Steps: "height N", "inset N", "drag", "offset N", "release", "wheel N", "wheelend",
    // "begin", "end".
    void run(const QStringList &steps)
    {
        for (const QString &step : steps) {
            const QStringList w = step.split(' ');
            const qreal n = w.value(1).toDouble();
            if (w[0] == "height")
                machine.setHeaderHeight(n);
            else if (w[0] == "inset")
                machine.setOriginalTopInset(n);
            else if (w[0] == "drag")
                machine.dragStarted();
            else if (w[0] == "offset")
                machine.offsetChanged(w[1] == "nan" ? qQNaN() : n);
            else if (w[0] == "release")
                machine.dragEnded();
            else if (w[0] == "wheel")
                machine.wheelPulled(n);
            else if (w[0] == "wheelend")
                machine.wheelEnded();
            else if (w[0] == "begin")
                machine.beginRefreshing();
            else if (w[0] == "end")
                machine.endRefreshing();
            else
                qFatal("unknown step");
        }
    }
};

// A header that records what its hooks were told.
class RecordingHeader : public RefreshHeader
{
public:
    int prepared = 0;
    QStringList states;
    QList<qreal> percents;
    void prepare() override
    {
        RefreshHeader::prepare();
        ++prepared;
    }
    void setState(State s) override
    {
        RefreshHeader::setState(s);
        states << stateName(s);
    }
    void setPullingPercent(qreal p) override
    {
        RefreshHeader::setPullingPercent(p);
        percents << p;
    }
};

class Rows : public QObject, public TableViewDataSource, public TableViewDelegate
{
public:
    int numberOfRowsInSection(TableView *, int) override { return 20; }
    TableViewCell *cellForRowAtIndexPath(TableView *tv, const IndexPath &ip) override
    {
        TableViewCell *cell = tv->dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        if (!cell)
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row"));
        cell->textLabel()->setText(QString::number(ip.row));
        return cell;
    }
};

// A 320 x 480 table of 20 rows of 44 points with a header attached that counts its refreshes.
struct List
{
    Rows rows;
    TableView view;
    RecordingHeader *header;
    int refreshes = 0;
    std::function<void()> onRefresh;

    explicit List(qreal ownTopInset = 0)
    {
        view.resize(320, 480);
        view.setDataSource(&rows);
        view.setDelegate(&rows);
        view.setContentInset({ownTopInset, 0, 0, 0});
        view.setContentOffset({0, -ownTopInset});
        view.reloadData();
        view.show();
        header = RefreshHeader::create<RecordingHeader>([this] {
            ++refreshes;
            if (onRefresh)
                onRefresh();
        });
        header->attachTo(&view);
    }
    qreal offsetY() const { return view.contentOffset().y(); }
    qreal insetTop() const { return view.contentInset().top; }

    // Presses at mid height and moves down by `distance` in small steps, then lets go.
    void dragDown(int distance, bool release = true)
    {
        const QPoint from(160, 100);
        QTest::mousePress(&view, Qt::LeftButton, {}, from);
        for (int moved = 10; moved <= distance; moved += 10)
            QTest::mouseMove(&view, from + QPoint(0, moved));
        if (release)
            QTest::mouseRelease(&view, Qt::LeftButton, {}, from + QPoint(0, distance));
    }
};

// Animations as the application runs them, for one test; off again after it.
struct AnimationsOn
{
    explicit AnimationsOn(bool on = true) { Animations::setEnabled(on); }
    ~AnimationsOn() { Animations::setEnabled(false); }
};

// A wheel turn as the window system delivers it: to the widget under the pointer first, then
// up to its parents while ignored.
bool wheel(QWidget *w, int angleY)
{
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent event(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, angleY), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(w, &event);
    return event.isAccepted();
}
} // namespace

class TestRefreshHeader : public QObject
{
    Q_OBJECT
private slots:
    // The machine alone, header height 50: each sequence of inputs and what it reported, in order.
    void machine_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("finalState");

        QTest::newRow("short pull, let go, springs back")
            << QStringList{"drag", "offset -20", "offset -40", "release", "offset -20", "offset 0"}
            << QStringList{"percent 0.4", "percent 0.8", "percent 0.4", "percent 0"} << "Idle";
        QTest::newRow("pulled past the height and let go refreshes")
            << QStringList{"drag", "offset -30", "offset -60", "release", "offset -50"}
            << QStringList{"percent 0.6", "percent 1.2", "state Pulling", "state Refreshing", "inset 50", "percent 1"}
            << "Refreshing";
        QTest::newRow("exactly the height arms it")
            << QStringList{"drag", "offset -50", "release"}
            << QStringList{"percent 1", "state Pulling", "state Refreshing", "inset 50"} << "Refreshing";
        QTest::newRow("pulled past, pushed back before letting go")
            << QStringList{"drag", "offset -60", "offset -30", "release"}
            << QStringList{"percent 1.2", "state Pulling", "percent 0.6", "state Idle"} << "Idle";
        QTest::newRow("same offset twice is one change")
            << QStringList{"drag", "offset -30", "offset -30", "offset -60", "offset -70"}
            << QStringList{"percent 0.6", "percent 1.2", "state Pulling", "percent 1.4"} << "Pulling";
        QTest::newRow("scrolled down the list is percent 0")
            << QStringList{"drag", "offset 300", "offset -10", "offset 20"}
            << QStringList{"percent 0.2", "percent 0"} << "Idle";
        QTest::newRow("the list's own inset is the resting place")
            << QStringList{"inset 64", "drag", "offset -64", "offset -89", "offset -114", "release"}
            << QStringList{"inset 64", "percent 0.5", "percent 1", "state Pulling", "state Refreshing", "inset 114"}
            << "Refreshing";
        QTest::newRow("moving past the top without a hand does not arm")
            << QStringList{"offset -80", "offset -40", "offset 0"}
            << QStringList{"percent 1.6", "percent 0.8", "percent 0"} << "Idle";
        QTest::newRow("begin and end from code")
            << QStringList{"begin", "offset -50", "end", "offset 0"}
            << QStringList{"state Refreshing", "inset 50", "percent 1", "state Idle", "inset 0", "percent 0"} << "Idle";
        QTest::newRow("begin twice, end twice")
            << QStringList{"begin", "begin", "end", "end"}
            << QStringList{"state Refreshing", "inset 50", "state Idle", "inset 0"} << "Idle";
        QTest::newRow("end without a refresh does nothing") << QStringList{"end"} << QStringList{} << "Idle";
        QTest::newRow("scrolling while refreshing keeps refreshing")
            << QStringList{"begin", "drag", "offset -120", "release", "offset 200"}
            << QStringList{"state Refreshing", "inset 50", "percent 2.4", "percent 0"} << "Refreshing";
        QTest::newRow("wheel: partial pull goes back when the wheel rests")
            << QStringList{"wheel 20", "wheel 20", "wheelend"}
            << QStringList{"inset 20", "percent 0.4", "inset 40", "percent 0.8", "inset 0", "percent 0"} << "Idle";
        QTest::newRow("wheel: reaching the height refreshes")
            << QStringList{"wheel 30", "wheel 30"}
            << QStringList{"inset 30", "percent 0.6", "inset 50", "percent 1", "state Pulling", "state Refreshing"}
            << "Refreshing";
        QTest::newRow("wheel: pushed back part way")
            << QStringList{"wheel 40", "wheel -30", "wheel -30"}
            << QStringList{"inset 40", "percent 0.8", "inset 10", "percent 0.2", "inset 0", "percent 0"} << "Idle";
        QTest::newRow("wheel: pushing at rest is the list's own scroll")
            << QStringList{"wheel -30", "wheelend"} << QStringList{} << "Idle";
        QTest::newRow("wheel: ignored while refreshing")
            << QStringList{"begin", "wheel 30", "wheel -30", "wheelend"}
            << QStringList{"state Refreshing", "inset 50"} << "Refreshing";
        QTest::newRow("a drag takes over a wheel pull")
            << QStringList{"wheel 20", "drag", "offset -45", "offset -60", "release"}
            << QStringList{"inset 20", "percent 0.4", "inset 0", "percent 0.9", "percent 1.2", "state Pulling",
                           "state Refreshing", "inset 50"}
            << "Refreshing";
        QTest::newRow("no height never arms")
            << QStringList{"height 0", "drag", "offset -100", "release", "wheel 30", "begin"}
            << QStringList{"state Refreshing"} << "Refreshing";
        QTest::newRow("an offset that is not a number is the top")
            << QStringList{"drag", "offset -30", "offset nan"} << QStringList{"percent 0.6", "percent 0"} << "Idle";
    }
    void machine()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        QFETCH(QString, finalState);
        RecordedMachine m;
        m.run(steps);
        QCOMPARE(m.log, expected);
        QCOMPARE(stateName(m.machine.state()), finalState);
        const qreal held = m.machine.state() == State::Refreshing ? m.machine.headerHeight() : m.machine.wheelPull();
        QCOMPARE(m.machine.topInset(), m.machine.originalTopInset() + held);
    }

    void createPreparesOnceAndEntersIdle()
    {
        int runs = 0;
        std::unique_ptr<RecordingHeader> header(RefreshHeader::create<RecordingHeader>([&] { ++runs; }));
        QCOMPARE(header->prepared, 1);
        QCOMPARE(header->states, QStringList{"Idle"});
        QCOMPARE(header->state(), State::Idle);
        QVERIFY(!header->isRefreshing());
        QCOMPARE(runs, 0);
        // Unattached it still refreshes from code, once.
        header->beginRefreshing();
        header->beginRefreshing();
        QCOMPARE(runs, 1);
        QVERIFY(header->isRefreshing());
        header->endRefreshing();
        QCOMPARE(header->states, (QStringList{"Idle", "Refreshing", "Idle"}));
    }

    // The header watches its list's events, and the list sends some while it is being destroyed:
    // the header must read them without treating the half-destroyed list as a scroll view (the
    // sanitizer build reports that).
    void goesWithItsListWhenTheListIsDestroyed()
    {
        auto list = std::make_unique<List>();
        QPointer<RefreshHeader> header = list->header;
        list->view.setContentOffset({0, -20});
        list.reset();
        QVERIFY(header.isNull());
    }

    void sitsAboveTheContentAndFollowsTheList()
    {
        List list;
        const int h = list.header->headerHeight();
        QCOMPARE(list.header->parentWidget(), &list.view);
        QCOMPARE(list.header->geometry(), QRect(0, -h, 320, h));
        list.view.setContentOffset({0, 100});
        QCOMPARE(list.header->geometry(), QRect(0, -h - 100, 320, h));
        list.view.resize(375, 480);
        QCOMPARE(list.header->width(), 375);
        list.header->setHeaderHeight(70);
        QCOMPARE(list.header->geometry(), QRect(0, -170, 375, 70));
    }

    void dragPastTheHeightRefreshesOnce_data()
    {
        QTest::addColumn<qreal>("ownInset");
        QTest::newRow("no inset of its own") << 0.0;
        QTest::newRow("under a bar") << 64.0;
    }
    void dragPastTheHeightRefreshesOnce()
    {
        QFETCH(qreal, ownInset);
        List list(ownInset);
        const int h = list.header->headerHeight();
        list.dragDown(200, false);
        QVERIFY(list.offsetY() < -ownInset - h);
        QCOMPARE(list.header->state(), State::Pulling);
        QCOMPARE(list.refreshes, 0); // not before letting go
        QTest::mouseRelease(&list.view, Qt::LeftButton, {}, QPoint(160, 300));

        QCOMPARE(list.refreshes, 1);
        QVERIFY(list.header->isRefreshing());
        QCOMPARE(list.insetTop(), ownInset + h);
        QCOMPARE(list.offsetY(), -ownInset - h);
        // The header is in view, just under the list's own inset.
        QCOMPARE(list.header->geometry().top(), int(ownInset));
        QCOMPARE(list.header->pullingPercent(), 1.0);

        // Pulling again while refreshing starts nothing more.
        list.dragDown(200);
        QCOMPARE(list.refreshes, 1);
        QCOMPARE(list.insetTop(), ownInset + h);

        list.header->endRefreshing();
        QCOMPARE(list.header->state(), State::Idle);
        QCOMPARE(list.insetTop(), ownInset);
        QCOMPARE(list.offsetY(), -ownInset);
        QCOMPARE(list.header->pullingPercent(), 0.0);
        QCOMPARE(list.header->states, (QStringList{"Idle", "Pulling", "Refreshing", "Idle"}));
    }

    void shortDragGoesBackWithoutRefreshing()
    {
        List list;
        list.dragDown(60); // the rubber band halves it: well short of the header
        QCOMPARE(list.refreshes, 0);
        QCOMPARE(list.header->states, QStringList{"Idle"});
        QCOMPARE(list.offsetY(), 0.0);
        QCOMPARE(list.insetTop(), 0.0);
        QVERIFY(!list.header->percents.isEmpty());
        QCOMPARE(list.header->percents.last(), 0.0);
    }

    void aBlockThatEndsAtOnceLeavesTheListAtRest()
    {
        // An offline screen ends the refresh inside its block.
        List list;
        list.onRefresh = [&] { list.header->endRefreshing(); };
        list.dragDown(200);
        QCOMPARE(list.refreshes, 1);
        QCOMPARE(list.header->state(), State::Idle);
        QCOMPARE(list.insetTop(), 0.0);
        QCOMPARE(list.offsetY(), 0.0);
    }

    void wheelAtTheTopPullsTheHeader()
    {
        List list;
        const int h = list.header->headerHeight();
        // One notch brings it part way out and it goes back when the wheel rests.
        QVERIFY(wheel(&list.view, 120));
        QVERIFY(list.offsetY() < 0);
        QVERIFY(list.offsetY() > -h);
        QCOMPARE(list.insetTop(), -list.offsetY());
        ZOV_TRY_COMPARE(list.offsetY(), 0.0);
        QCOMPARE(list.insetTop(), 0.0);
        QCOMPARE(list.refreshes, 0);

        // Turned on, it refreshes once it is fully out.
        for (int i = 0; i < 5; ++i)
            wheel(&list.view, 120);
        QCOMPARE(list.refreshes, 1);
        QVERIFY(list.header->isRefreshing());
        QCOMPARE(list.insetTop(), qreal(h));
        QCOMPARE(list.offsetY(), qreal(-h));
        list.header->endRefreshing();
        QCOMPARE(list.insetTop(), 0.0);
        QCOMPARE(list.offsetY(), 0.0);
    }

    void wheelAwayFromTheTopScrollsTheList()
    {
        List list;
        list.view.setContentOffset({0, 200});
        QVERIFY(wheel(&list.view, 120));
        QCOMPARE(list.offsetY(), 152.0);
        QCOMPARE(list.insetTop(), 0.0);
        // Down at the top is the list's too.
        list.view.setContentOffset({0, 0});
        QVERIFY(wheel(&list.view, -120));
        QCOMPARE(list.offsetY(), 48.0);
        QCOMPARE(list.header->states, QStringList{"Idle"});
    }

    void wheelOverARowReachesTheHeader()
    {
        List list;
        TableViewCell *cell = list.view.cellForRowAtIndexPath(IndexPath(0, 2));
        QVERIFY(cell);
        for (int i = 0; i < 5; ++i)
            wheel(cell, 120);
        QCOMPARE(list.refreshes, 1);
    }

    void beginRefreshingFromCodeShowsTheHeader()
    {
        List list;
        list.view.setContentOffset({0, 300});
        list.header->beginRefreshing();
        QCOMPARE(list.refreshes, 1);
        QCOMPARE(list.insetTop(), 54.0);
        QCOMPARE(list.offsetY(), -54.0);
        QCOMPARE(list.header->geometry().top(), 0);
        list.header->beginRefreshing();
        QCOMPARE(list.refreshes, 1);
        list.header->endRefreshing();
        list.header->endRefreshing();
        QCOMPARE(list.insetTop(), 0.0);
        QCOMPARE(list.header->states, (QStringList{"Idle", "Refreshing", "Idle"}));
    }

    void withAnimationsTheHeaderEasesInAndOut()
    {
        const AnimationsOn on;
        List list;
        list.header->beginRefreshing();
        QCOMPARE(list.refreshes, 1);
        ZOV_TRY_COMPARE(list.offsetY(), -54.0);
        list.header->endRefreshing();
        QCOMPARE(list.header->state(), State::Idle);
        QVERIFY(list.insetTop() > 0); // still going back
        ZOV_TRY_COMPARE(list.insetTop(), 0.0);
        QCOMPARE(list.offsetY(), 0.0);
        QCOMPARE(list.header->pullingPercent(), 0.0);
        // The screen's own inset set while it eased back is the one kept.
        list.header->beginRefreshing();
        ZOV_TRY_COMPARE(list.offsetY(), -54.0);
        list.header->endRefreshing();
        list.view.setContentInset({20, 0, 0, 0});
        auto *easing = list.header->findChild<QVariantAnimation *>("insetEasing");
        QVERIFY(easing);
        ZOV_TRY_COMPARE_WITH_LIMIT(easing->state(), QAbstractAnimation::Stopped, TestSupport::waitMs);
        QCOMPARE(list.insetTop(), 20.0);
    }

    void theScreensOwnInsetChangeIsKept()
    {
        List list;
        list.view.setContentInset({30, 0, 0, 0});
        list.header->beginRefreshing();
        QCOMPARE(list.insetTop(), 84.0);
        // Changed while the header holds the list: the header stays out below the new inset,
        // and the new inset is where the list rests afterwards.
        list.view.setContentInset({40, 0, 0, 0});
        QCOMPARE(list.insetTop(), 94.0);
        list.header->endRefreshing();
        QCOMPARE(list.insetTop(), 40.0);
        QCOMPARE(list.offsetY(), -40.0);
    }

    void aShortListCanBePulled()
    {
        List list;
        struct Two : Rows
        {
            int numberOfRowsInSection(TableView *, int) override { return 2; }
        } two;
        list.view.setDataSource(&two);
        list.view.reloadData();
        list.dragDown(200);
        QCOMPARE(list.refreshes, 1);
    }

    // Pulls with the mouse on a list that also has a load-more footer, which its screen hides
    // while the first page reloads and shows again with the reply (another edge of the inset
    // changing while the header holds the top). Each pull ends with the list at rest under its
    // own inset and the header out of sight; only a pull past the header's height refreshes.
    void pullsEndAtRest_data()
    {
        QTest::addColumn<int>("distance"); // how far the pointer moves down
        QTest::addColumn<int>("stepMs");   // time between two moves of 10 points
        QTest::addColumn<int>("pulls");
        QTest::addColumn<bool>("releaseOutside");
        QTest::addColumn<bool>("animated");
        QTest::addColumn<int>("refreshesPerPull");
        for (bool animated : {false, true}) {
            const QByteArray how = animated ? "animated, " : "";
            auto row = [&](const char *name) { return &QTest::newRow((how + name).constData()); };
            *row("short slow") << 60 << 80 << 1 << false << animated << 0;
            *row("short fast") << 60 << 1 << 1 << false << animated << 0;
            *row("long slow") << 200 << 80 << 1 << false << animated << 1;
            *row("long fast") << 200 << 1 << 1 << false << animated << 1;
            *row("a long pull, then a second") << 200 << 16 << 2 << false << animated << 1;
            *row("released outside the list") << 300 << 16 << 1 << true << animated << 1;
        }
    }
    void pullsEndAtRest()
    {
        QFETCH(int, distance);
        QFETCH(int, stepMs);
        QFETCH(int, pulls);
        QFETCH(bool, releaseOutside);
        QFETCH(bool, animated);
        QFETCH(int, refreshesPerPull);
        const AnimationsOn animations(animated);
        List list(20);
        auto *footer = new RefreshFooter;
        footer->attachTo(&list.view);
        footer->show();
        const EdgeInsets resting = list.view.contentInset();
        QCOMPARE(resting.bottom, qreal(RefreshFooter::kHeight));
        // As a screen reloads its first page: the footer goes until the reply.
        list.onRefresh = [&] { footer->hide(); };

        for (int pull = 1; pull <= pulls; ++pull) {
            const QPoint from(160, 100);
            QTest::mousePress(&list.view, Qt::LeftButton, {}, from);
            for (int moved = 10; moved <= distance; moved += 10)
                QTest::mouseMove(&list.view, from + QPoint(0, moved), stepMs);
            QVERIFY(list.header->pullingPercent() > 0);
            const QPoint end = releaseOutside ? QPoint(160, list.view.height() + 40) : from + QPoint(0, distance);
            QTest::mouseRelease(&list.view, Qt::LeftButton, {}, end);
            QCOMPARE(list.refreshes, pull * refreshesPerPull);
            if (refreshesPerPull) {
                QCOMPARE(list.insetTop(), resting.top + list.header->headerHeight());
                // The reply: the footer comes back, then the refresh ends.
                footer->show();
                list.header->endRefreshing();
            }
            ZOV_TRY_COMPARE(list.insetTop(), resting.top);
            ZOV_TRY_COMPARE(list.offsetY(), -resting.top);
            QCOMPARE(list.view.contentInset().bottom, resting.bottom);
            QCOMPARE(list.header->state(), State::Idle);
            QCOMPARE(list.header->pullingPercent(), 0.0);
            QCOMPARE(list.header->geometry().bottom(), int(resting.top) - 1);
        }
    }

    // The refresh ends while the list is still springing back to the held-out header: the
    // spring follows the inset going back instead of resting where the header was.
    void aRefreshEndingDuringTheBounceBackLeavesTheListAtRest()
    {
        const AnimationsOn on;
        List list;
        list.header->beginRefreshing();
        ZOV_TRY_COMPARE(list.offsetY(), -54.0);
        list.dragDown(300); // pulled further while refreshing: springs back to the header
        QCOMPARE(list.refreshes, 1);
        QVERIFY2(list.view.isDecelerating(), "still springing back");
        list.header->endRefreshing();
        ZOV_TRY_COMPARE(list.insetTop(), 0.0);
        ZOV_TRY_COMPARE(list.offsetY(), 0.0);
        ZOV_TRY_VERIFY(!list.view.isDecelerating());
        QCOMPARE(list.offsetY(), 0.0);
    }

    // The refresh ends (a fast reply) while the list is still moving to bring the header into
    // view, from the top or from far down: the move aims again at the list's rest, the header
    // goes out of sight and no pull shows.
    void aRefreshEndingBeforeTheHeaderIsInViewLeavesTheListAtRest_data()
    {
        QTest::addColumn<qreal>("from");
        QTest::newRow("from the top") << 0.0;
        QTest::newRow("from far down") << 300.0;
    }
    void aRefreshEndingBeforeTheHeaderIsInViewLeavesTheListAtRest()
    {
        QFETCH(qreal, from);
        const AnimationsOn on;
        List list;
        list.view.setContentOffset({0, from});
        list.header->beginRefreshing();
        QVERIFY(list.offsetY() > -54.0); // still on its way
        list.header->endRefreshing();
        ZOV_TRY_COMPARE(list.insetTop(), 0.0);
        ZOV_TRY_VERIFY(!list.view.isDecelerating());
        ZOV_TRY_VERIFY(list.offsetY() >= 0.0);
        ZOV_TRY_VERIFY(!list.view.isMoving()); // no move is left to take it past the rest
        QVERIFY(list.offsetY() >= 0.0);
        QCOMPARE(list.header->pullingPercent(), 0.0);
        QCOMPARE(list.header->state(), State::Idle);
    }

    // A press that stops the bounce back and lets go without dragging: the list still goes back.
    void aTapDuringTheBounceBackLeavesTheListAtRest()
    {
        const AnimationsOn on;
        List list;
        list.dragDown(60);
        QVERIFY(list.offsetY() < 0);
        QTest::mouseClick(&list.view, Qt::LeftButton, {}, QPoint(160, 200));
        QVERIFY(list.offsetY() < 0);
        ZOV_TRY_COMPARE(list.offsetY(), 0.0);
        QCOMPARE(list.refreshes, 0);
    }
};

ZOV_TEST_MAIN(TestRefreshHeader)
#include "tst_RefreshHeader.moc"
