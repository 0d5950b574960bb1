/*
 * Tests the home tab against a fake shop server. Each test sets the server's answers for the
 * categories, the activity list and the recommendation index, opens a NewHomeViewController in a
 * ScreenFixture, and waits until the channel strip has the expected number of titles. It then
 * checks the titles and channel types, the failure views and toasts, the top bar's painting, and
 * where clicks and wheel turns land. init restores the same server answers and a reachable network
 * before every test, so each test begins from the same state.
 */
#include "support/FakeShopServer.h"
#include "support/HandMouse.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "app/ScreenTable.h"
#include "catalogue/GoodsListViewController.h"
#include "core/DAO.h"
#include "core/Palette.h"
#include "home/HomeIndexActivityViewController.h"
#include "home/NewHomeViewController.h"
#include "home/RecommendViewController.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/RefreshHeader.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
using TestSupport::json;
}

// The home tab: the channel strip built from the categories and the activity, the channels made
// when first shown, and the top bar's buttons.
class TestNewHomeViewController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::serveShop(m_server));
        // Without these tables, opening the search would have no history to read.
        QVERIFY(DAO::createTablesNeeded()); // the search reads its history, as after the launch
        ScreenTable::defineAll();
    }
    void init()
    {
        // Every test starts from these answers; a test that needs the activity list or another
        // reply sets it itself after init.
        QVERIFY(TestSupport::freshRecord(m_server));
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        // The null third entry is skipped, not shown. So this list gives two category titles, and
        // with "推荐" the strip holds 3, the count most tests wait for.
        m_server.setJson("/attr/category", json("[{'id':'1','name':'母婴'},{'id':'2','name':'美妆'},null]"));
        m_server.setJson("/mobile/index", json("{}"));
    }
    void cleanup() { TestSupport::settle(); }

    void strip_data()
    {
        QTest::addColumn<FakeReply>("activity");
        QTest::addColumn<QStringList>("titles");
        // An activity channel comes first in the strip, before "推荐".
        QTest::newRow("with an activity") << FakeReply::envelope(json("[{'params_value':'双十二','pic':'/act/12'}]"))
                                          << QStringList{"双十二", "推荐", "母婴", "美妆"};
        // An activity without "params_value" still gets a channel, under the title "活动".
        QTest::newRow("activity without a title") << FakeReply::envelope(json("[{'pic':'/act/12'}]"))
                                                  << QStringList{"活动", "推荐", "母婴", "美妆"};
        QTest::newRow("no activity") << FakeReply::envelope(QJsonArray()) << QStringList{"推荐", "母婴", "美妆"};
        // From this row on, every activity answer leaves the strip as in "no activity", and the
        // test also requires no toast.
        QTest::newRow("activity request failed") << FakeReply::dropped() << QStringList{"推荐", "母婴", "美妆"};
        // Whatever else comes, the home is built without the activity channel, and says nothing.
        QTest::newRow("activity refused") << FakeReply::envelope(QStringLiteral("活动已结束"), "error")
                                          << QStringList{"推荐", "母婴", "美妆"};
        QTest::newRow("activity null") << FakeReply::envelope(QJsonValue()) << QStringList{"推荐", "母婴", "美妆"};
        // A numeric "status" counts as no activity, even with a usable list in "msg".
        QTest::newRow("activity status not a text") << FakeReply::json(json("{'status':1,'msg':[{'pic':'/act/12'}]}"))
                                                    << QStringList{"推荐", "母婴", "美妆"};
    }
    void strip()
    {
        QFETCH(FakeReply, activity);
        QFETCH(QStringList, titles);
        m_server.setReply("/mobile/indexactivity", activity);
        TestSupport::ScreenFixture fixture;
        auto *home = new NewHomeViewController;
        fixture.open(home);
        // The strip is built only after the server answers, so the test waits instead of comparing
        // at once.
        ZOV_TRY_COMPARE(home->titleViews().size(), titles.size());
        QStringList shown;
        for (NavTitleView *title : home->titleViews())
            shown << title->titleLabel()->text();
        QCOMPARE(shown, titles);
        // A failed activity load never tells the member anything; only the categories' failures
        // do.
        QCOMPARE(TestSupport::toastText(home), QString());
        // Channels are the activity page, the recommendation and one goods list per category.
        const QList<ViewController *> channels = home->channels();
        QCOMPARE(channels.size(), titles.size());
        // If "推荐" leads, there is no activity channel. Otherwise index 0 is the activity page and
        // the rest shift by one: with "双十二" first, first is 1, channels 0, 1 and 2 are activity,
        // recommendation and goods list.
        const int first = titles.first() == QStringLiteral("推荐") ? 0 : 1;
        if (first == 1)
            QVERIFY(qobject_cast<HomeIndexActivityViewController *>(channels.at(0)));
        QVERIFY(qobject_cast<RecommendViewController *>(channels.at(first)));
        QVERIFY(qobject_cast<GoodsListViewController *>(channels.at(first + 1)));
    }

    // The home is built before the first frame, when the network's first answer is not known yet:
    // it waits for that answer behind its loading picture instead of loading the backend to ask.
    void firstLoadWaitsForTheNetworkAnswer_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("reachable") << int(Reachability::ReachableViaWiFi);
        QTest::newRow("not reachable") << int(Reachability::NotReachable);
    }
    void firstLoadWaitsForTheNetworkAnswer()
    {
        QFETCH(int, answer);
        m_server.setJson("/mobile/indexactivity", QJsonArray());
        // Reachability now has no answer, so the home can only show its loading picture until
        // setStatusForTesting below gives one.
        Reachability::shared().awaitAnswerForTesting();
        TestSupport::ScreenFixture fixture;
        auto *home = new NewHomeViewController;
        fixture.open(home);
        QVERIFY(home->HUD() && home->HUD()->isVisible());
        // The home did not force an answer by asking itself.
        QVERIFY(!Reachability::shared().hasAnswer());

        Reachability::shared().setStatusForTesting(Reachability::Status(answer));
        if (answer != Reachability::NotReachable) {
            ZOV_TRY_COMPARE(home->titleViews().size(), 3);
            // The categories were asked once, after the answer, not before it as well.
            QCOMPARE(m_server.requestCount("/attr/category"), 1);
            return;
        }
        QVERIFY(TestSupport::shown(home->noNetworkView()));
        QVERIFY(!home->HUD()->isVisible());
        // The offline answer shows the no-network view with the network toast and removes the
        // loading picture.
        QCOMPARE(TestSupport::toastText(home), QStringLiteral("当前网络不可用，请检测网络设置"));
        // Nothing was asked while offline: the retry's request is the first.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        QVERIFY(TestSupport::clickRetry(home->noNetworkView()));
        ZOV_TRY_COMPARE(home->titleViews().size(), 3);
        // Still one request: none went out while offline, so the retry's request is the only one
        // counted.
        QCOMPARE(m_server.requestCount("/attr/category"), 1);
    }

    void refusedCategoriesShowTheRetry()
    {
        // A refusal with text shows that text as the toast, then the retry view.
        m_server.setReply("/attr/category", FakeReply::envelope(QStringLiteral("维护中"), "error"));
        m_server.setJson("/mobile/indexactivity", QJsonArray());
        TestSupport::ScreenFixture fixture;
        auto *home = new NewHomeViewController;
        fixture.open(home);
        ZOV_TRY_VERIFY(TestSupport::shown(home->requestFailView()));
        QCOMPARE(TestSupport::toastText(home), QStringLiteral("维护中"));
        m_server.setJson("/attr/category", json("[{'id':'1','name':'母婴'}]"));
        QVERIFY(TestSupport::clickRetry(home->requestFailView()));
        ZOV_TRY_COMPARE(home->titleViews().size(), 2);
    }

    void scanOpensTheScanner()
    {
        m_server.setJson("/mobile/indexactivity", QJsonArray());
        TestSupport::ScreenFixture fixture;
        auto *home = new NewHomeViewController;
        fixture.open(home);
        ZOV_TRY_COMPARE(home->titleViews().size(), 3);
        home->scanButton()->click();
        // The push animates, so the transition is finished before the top controller is read.
        fixture.nav()->finishTransition();
        QCOMPARE(QString(fixture.nav()->topViewController()->metaObject()->className()),
                 QStringLiteral("QRCodeViewController"));
    }

    // The bar's controls paint themselves: the search field a white pill on the accent bar, the
    // scan button no panel around its icon, in any state.
    void barControlsPaintOnTheBar()
    {
        m_server.setJson("/mobile/indexactivity", QJsonArray());
        TestSupport::ScreenFixture fixture;
        auto *home = new NewHomeViewController;
        fixture.open(home);
        ZOV_TRY_COMPARE(home->titleViews().size(), 3);
        auto *field = home->view()->findChild<QLineEdit *>(QStringLiteral("searchBar"));
        QVERIFY(field);
        QWidget *bar = field->parentWidget();
        QPushButton *scan = home->scanButton();
        // The bar is grabbed while the button is held down, so the pressed state is the one
        // checked.
        scan->setDown(true); // pressed: still no panel
        const QImage picture = bar->grab().toImage();
        scan->setDown(false);
        const auto colourAt = [&picture](const QPoint &p) { return picture.pixelColor(p).rgb(); };
        const QRect f = field->geometry();
        // Eight pixels in from the right edge, at mid height, lies inside the pill.
        QCOMPARE(colourAt(QPoint(f.right() - 8, f.center().y())), QColor(Qt::white).rgb());
        // Fourteen pixels in from the left and one below the top is past the rounded corner, so it
        // must already be white.
        QCOMPARE(colourAt(QPoint(f.left() + 14, f.top() + 1)), QColor(Qt::white).rgb());
        // The corner pixel itself is outside the rounding and shows the bar beneath.
        QCOMPARE(colourAt(f.topLeft()), Palette::accent.rgb()); // the rounded corner
        const QRect s = scan->geometry();
        // All four corners of the scan button show the accent, which means no panel is drawn
        // around its icon.
        for (const QPoint &corner : {s.topLeft(), s.topRight(), s.bottomLeft(), s.bottomRight()})
            QCOMPARE(colourAt(corner), Palette::accent.rgb());

        // The filter button checked (its panel open): white text, no panel.
        QPushButton *filter = home->filterButton();
        // The filter button is shown by hand in the scan button's place, so its checked state can
        // be grabbed from the bar.
        scan->hide();
        filter->show();
        filter->setChecked(true);
        const QImage checked = bar->grab(filter->geometry()).toImage();
        // The grab's top-left pixel is the accent, so no panel is drawn behind the checked button.
        QCOMPARE(checked.pixelColor(0, 0).rgb(), Palette::accent.rgb());
        bool whiteText = false;
        // The loop stops at the first pure white pixel, which can only come from the button's
        // text.
        for (int y = 0; y < checked.height() && !whiteText; ++y)
            for (int x = 0; x < checked.width() && !whiteText; ++x)
                whiteText = checked.pixelColor(x, y) == QColor(Qt::white);
        QVERIFY(whiteText);
    }

    void firstTabReturnsToTheFirstChannel()
    {
        m_server.setJson("/mobile/indexactivity", QJsonArray());
        TestSupport::ScreenFixture fixture;
        auto *home = new NewHomeViewController;
        fixture.open(home);
        ZOV_TRY_COMPARE(home->titleViews().size(), 3);
        // lblClick moves the strip to channel 2, and seletedFirstTabbar must bring it back to 0.
        home->lblClick(2);
        ZOV_TRY_COMPARE(home->currentIndex(), 2);
        home->seletedFirstTabbar();
        ZOV_TRY_COMPARE(home->currentIndex(), 0);
    }

    // A click on a strip title lands on its text, which takes no tap: the title beneath takes it
    // and opens its channel; the scan icon likewise leaves its click to the scan button.
    void aClickOnATitleOrIconReachesWhatIsBeneath()
    {
        m_server.setJson("/mobile/indexactivity", QJsonArray());
        TestSupport::ScreenFixture fixture;
        auto *home = new NewHomeViewController;
        fixture.open(home);
        ZOV_TRY_COMPARE(home->titleViews().size(), 3);
        QWidget *window = fixture.window();
        NavTitleView *title = home->titleViews().at(2);
        const QPoint onTitle = title->mapTo(window, title->rect().center());
        // The hit test finds the title view, not its label, so the label lets mouse events through
        // to it.
        QCOMPARE(window->childAt(onTitle), title);
        TestSupport::HandMouse hand;
        hand.click(window, onTitle, 0);
        ZOV_TRY_COMPARE(home->currentIndex(), 2);
        // Channels are made when first shown, so the click must also load the view of channel 2.
        ZOV_TRY_VERIFY(home->channels().at(2)->isViewLoaded());

        home->seletedFirstTabbar();
        ZOV_TRY_COMPARE(home->currentIndex(), 0);
        // The scan icon does not sit above the button at its centre; the button itself receives
        // the hit.
        QCOMPARE(window->childAt(TestSupport::HandMouse::centreOf(home->scanButton())), home->scanButton());
        hand.click(home->scanButton(), 1000);
        fixture.nav()->finishTransition();
        QCOMPARE(QString(fixture.nav()->topViewController()->metaObject()->className()),
                 QStringLiteral("QRCodeViewController"));
    }

    // The search starts when the member taps the bar, not because the window came up with the
    // bar as its first field; the cancel button ends it.
    void searchStartsOnlyWhenTheBarIsTapped()
    {
        m_server.setJson("/mobile/indexactivity", QJsonArray());
        TestSupport::ScreenFixture fixture;
        auto *home = new NewHomeViewController;
        fixture.open(home);
        ZOV_TRY_COMPARE(home->titleViews().size(), 3);
        fixture.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fixture.window()));
        // The window is active with the search bar as its field, yet the bar has no focus, so no
        // search has started.
        QVERIFY(!home->searchBar()->hasFocus());
        QVERIFY(home->scanButton()->isVisible());
        QVERIFY(!home->cancelButton()->isVisible());
        QVERIFY(home->leftLogo()->isVisible());

        // A real click on the bar starts the search: focus moves to the bar, cancel replaces scan
        // and the logo, and the search view shows.
        QTest::mouseClick(home->searchBar(), Qt::LeftButton);
        QVERIFY(home->searchBar()->hasFocus());
        QVERIFY(home->cancelButton()->isVisible());
        QVERIFY(!home->scanButton()->isVisible());
        QVERIFY(!home->leftLogo()->isVisible());
        QVERIFY(home->searchViewController()->view()->isVisible());

        QTest::mouseClick(home->cancelButton(), Qt::LeftButton);
        QVERIFY(!home->searchViewController()->view()->isVisible());
        QVERIFY(home->scanButton()->isVisible());
        QVERIFY(home->leftLogo()->isVisible());
    }

    // A failure view of the home leaves when the channels come through its "重新加载", with or
    // without an activity channel first; the loading picture goes, and the first channel loads.
    void aFailureViewLeavesWhenTheChannelsCome_data()
    {
        QTest::addColumn<FakeReply>("failure");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("activity");
        // Each failure appears in two rows, one per activity setting below, so every failure is
        // also tried with an activity channel arriving on retry.
        const struct {
            const char *name;
            FakeReply reply;
            bool offline;
            QString toast;
        } failures[] = {
            {"dropped", FakeReply::dropped(), false, QString()},
            {"refused", FakeReply::envelope(QStringLiteral("维护中"), "error"), false, QStringLiteral("维护中")},
            {"refused with a number", FakeReply::envelope(500, "error"), false, QString()},
            {"null list", FakeReply::envelope(QJsonValue()), false, QString()},
            {"offline", FakeReply::dropped(), true, QStringLiteral("当前网络不可用，请检测网络设置")},
        };
        for (const auto &f : failures) {
            QTest::addRow("%s", f.name) << f.reply << f.offline << f.toast << false;
            QTest::addRow("%s, then an activity channel", f.name) << f.reply << f.offline << f.toast << true;
        }
    }
    void aFailureViewLeavesWhenTheChannelsCome()
    {
        QFETCH(FakeReply, failure);
        QFETCH(bool, offline);
        QFETCH(QString, toast);
        QFETCH(bool, activity);
        m_server.setReply("/attr/category", failure);
        m_server.setReply("/mobile/indexactivity",
                          activity ? FakeReply::envelope(json("[{'params_value':'双十二','pic':'/act/12'}]"))
                                   : FakeReply::envelope(QJsonArray()));
        if (offline)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        TestSupport::ScreenFixture fixture;
        auto *home = new NewHomeViewController;
        fixture.open(home);
        const auto failureView = [home, offline] { return offline ? home->noNetworkView() : home->requestFailView(); };
        // The failure view depends on the row: the no-network view offline, the request-failure
        // view otherwise.
        ZOV_TRY_VERIFY(TestSupport::shown(failureView()));
        QCOMPARE(TestSupport::toastText(home), toast);
        // The failure view starts at y 64, below the top bar, which keeps the bar in sight.
        QCOMPARE(failureView()->y(), 64);
        QVERIFY(!home->HUD()->isShowing());

        // The network comes back and the categories are served again before the retry.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        m_server.setJson("/attr/category", json("[{'id':'1','name':'母婴'}]"));
        QVERIFY(TestSupport::clickRetry(failureView()));
        // One category plus "推荐" makes 2 titles, and an activity channel makes 3.
        ZOV_TRY_COMPARE(home->titleViews().size(), activity ? 3 : 2);
        QVERIFY(!TestSupport::shown(home->requestFailView()));
        QVERIFY(!TestSupport::shown(home->noNetworkView()));
        ZOV_TRY_VERIFY(!home->HUD()->isShowing());
        // After the retry, the first channel is loaded at once, without waiting for a click.
        QVERIFY(home->channels().first()->isViewLoaded());
        if (activity)
            QVERIFY(qobject_cast<HomeIndexActivityViewController *>(home->channels().first()));
    }

    // A pull of "推荐" with the wheel whose reload fails, then the wheel turned on either way: the
    // failure is told and the channel stays. A vertical wheel on a list is no horizontal swipe of
    // the pages, not even where the toast or the failure view lies over the list.
    void aWheelPullThatFailsKeepsTheChannel_data()
    {
        QTest::addColumn<FakeReply>("reload");
        QTest::addColumn<bool>("firstLoadFails");
        QTest::newRow("reload dropped") << FakeReply::dropped() << false;
        QTest::newRow("reload refused") << FakeReply::envelope(QStringLiteral("维护中"), "error") << false;
        QTest::newRow("reload a server error") << FakeReply::json(json("{'status':'ok','msg':{}}"), 500) << false;
        QTest::newRow("first load failed") << FakeReply::dropped() << true;
    }
    void aWheelPullThatFailsKeepsTheChannel()
    {
        QFETCH(FakeReply, reload);
        QFETCH(bool, firstLoadFails);
        m_server.setJson("/mobile/indexactivity", QJsonArray());
        // With firstLoadFails, the dropped reply also answers the first index load, so the
        // recommendation channel opens on its failure view.
        if (firstLoadFails)
            m_server.setReply("/mobile/index", reload);
        TestSupport::ScreenFixture fixture;
        auto *home = new NewHomeViewController;
        fixture.open(home);
        ZOV_TRY_COMPARE(home->titleViews().size(), 3);
        auto *recommend = qobject_cast<RecommendViewController *>(home->channels().first());
        // The first index answer is awaited so the spinner and HUD checks below apply to a load
        // that has finished.
        QVERIFY(m_server.waitForAnswer("/mobile/index"));
        ZOV_TRY_VERIFY(!recommend->refreshHeader()->isRefreshing() && !recommend->HUD()->isShowing());
        QCOMPARE(TestSupport::shown(recommend->requestFailView()), firstLoadFails);
        // From here on, every index request, including pulls, gets the failing reply.
        m_server.setReply("/mobile/index", reload);

        TestSupport::HandMouse hand;
        QWidget *window = fixture.window();
        const QPoint at = recommend->view()->mapTo(window, recommend->view()->rect().center());
        int ms = 0;
        // One turn is ten notches, 16 ms apart on the event clock. After each notch the pages must
        // still be on channel 0, so a vertical wheel never counts as a swipe.
        const auto turn = [&](int angle) {
            for (int i = 0; i < 10; ++i) {
                hand.wheel(window, at, angle, ms += 16);
                // The shop answers at once: the reload is over before the next notch.
                if (recommend->refreshHeader()->isRefreshing())
                    ZOV_TRY_VERIFY(!recommend->refreshHeader()->isRefreshing());
                QCOMPARE(home->currentIndex(), 0);
            }
            ms += 1000; // the wheel rests between two turns
        };
        // A positive angle pulls the list down. When the first load worked, this pull is the
        // second index request, and its failure must show a toast.
        turn(120);
        if (!firstLoadFails) {
            QVERIFY(m_server.waitForRequest("/mobile/index", TestSupport::waitMs, 2));
            ZOV_TRY_VERIFY(!TestSupport::toastText(recommend).isEmpty());
        }
        // Turning back and then down again, over the toast or the failure view, must not move the
        // pages either.
        turn(-120);
        turn(120);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(home->currentIndex(), 0);
        // After every turn, no page movement is left: no offset, the first title unscaled, channel
        // 1 never made, and the categories asked once, so the home was not rebuilt.
        QCOMPARE(home->bigScrollView()->contentOffset(), QPointF(0, 0));
        QCOMPARE(home->titleViews().first()->scale(), 1.0);
        QVERIFY(!home->channels().at(1)->isViewLoaded());
        QCOMPARE(m_server.requestCount("/attr/category"), 1);
    }

private:
    // The server is shared by every test; init resets its answers before each one.
    FakeShopServer m_server;
};

ZOV_TEST_MAIN(TestNewHomeViewController)
#include "tst_NewHomeViewController.moc"
