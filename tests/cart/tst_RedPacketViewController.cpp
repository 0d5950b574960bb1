/*
 * Drives RedPacketViewController against a fake shop server to check the red-packet list screen.
 * initTestCase starts serving the shop and marks the network reachable over Wi-Fi. Before each
 * test, init resets the server record, sets token "T" and answers /member/bonus with kLists;
 * cleanup restores reachability and settles. One test walks the three tabs and the look of their
 * rows. Another checks the expired look on a bare cell. A table-driven test feeds refused,
 * malformed and dropped answers, then checks what the screen shows and how a retry recovers.
 */
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "cart/RedPacketCell.h"
#include "cart/RedPacketViewController.h"
#include "core/Config.h"
#include "core/Palette.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

#include <QAbstractButton>
#include <QLabel>

namespace {
using TestSupport::json;

// Two unused packets, one used and no expired ones. The first unused packet has dates and
// minamount 0, and the second has minamount 100. The used packet's minamount 1.6 lies above the
// cut at 1.5, so its row names a minimum.
const char *const kLists = "{'unused':[{'id':'1','amount':'10','minamount':'0','catename':'全场','starttime':'2017-01-01',"
                           "'endtime':'2017-12-31'},{'id':'2','amount':'20','minamount':'100','catename':'奶粉'}],"
                           "'used':[{'id':'3','amount':'5','minamount':'1.6','catename':'全场'}],"
                           "'overdue':[]}";

// Reads the colour a label paints its text with, from the WindowText role of its palette, so row
// looks can be compared as colours.
QColor textColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}
} // namespace

// The red-packet list against the fake shop: its tabs, its rows in their three looks, and
// what a refused or malformed answer leaves.
class TestRedPacketViewController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::serveShop(m_server));
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
    }
    void init()
    {
        // Runs before every test, so a test that swaps the /member/bonus reply leaves the next
        // test starting from kLists again.
        QVERIFY(TestSupport::freshRecord(m_server));
        Config::currentConfig().setToken(QStringLiteral("T"));
        m_server.setJson("/member/bonus", json(kLists));
    }
    void cleanup()
    {
        // failedLoadsSaySo may switch reachability to NotReachable, so it is put back to Wi-Fi
        // before the next test, and pending work is settled.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        TestSupport::settle();
    }

    void tabsShowTheirListsInTheirLooks()
    {
        TestSupport::ScreenFixture fixture;
        auto *screen = fixture.push(new RedPacketViewController);
        QVERIFY(m_server.waitForAnswer("/member/bonus"));
        // Tab 0 is checked at start and lists the two unused packets from kLists.
        ZOV_TRY_COMPARE(screen->tableView()->numberOfRowsInSection(0), 2);
        QCOMPARE(screen->title(), QStringLiteral("红包"));
        QVERIFY(screen->whioutBonus()->isHidden());
        QVERIFY(screen->tabButton(0)->isChecked());

        auto *first = qobject_cast<RedPacketCell *>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(first);
        QVERIFY(first->moneyLabel()->text().contains(QStringLiteral("￥")));
        // The check looks for >10< so it matches the number between tags, not any 10 in the text.
        QVERIFY(first->moneyLabel()->text().contains(QStringLiteral(">10<")));
        QCOMPARE(first->isUsedLabel()->text(), QStringLiteral("(购买立减)"));
        // The hint label starts one pixel after the money label's right edge, because
        // QRect::right() is the last pixel inside the rect.
        QCOMPARE(first->isUsedLabel()->x(), first->moneyLabel()->geometry().right() + 1);
        QCOMPARE(first->timeLabel()->text(), QStringLiteral("有效期：2017-01-01 —— 2017-12-31"));
        QCOMPARE(first->catenameLabel()->text(), QStringLiteral("使用范围：全场"));
        QCOMPARE(textColour(first->timeLabel()), Palette::accent);
        QVERIFY(first->isUsedImageView()->isHidden());
        auto *second = qobject_cast<RedPacketCell *>(screen->tableView()->cellForRowAtIndexPath({0, 1}));
        // With minamount 100, the second row names its minimum. The first row has minamount 0 and
        // shows the buy-and-save text instead.
        QCOMPARE(second->isUsedLabel()->text(), QStringLiteral("(满100元可用)"));

        // Used: grey card, pink texts, the stamp.
        screen->tabButton(1)->click();
        QCOMPARE(screen->status(), 1);
        // The indicator sits at the tab index times a third of the screen width. On a 375-wide
        // screen, tab 1 is at 125 and tab 2 at 250.
        QCOMPARE(screen->indicator()->x(), Screen::width() / 3);
        QCOMPARE(screen->tableView()->numberOfRowsInSection(0), 1);
        auto *used = qobject_cast<RedPacketCell *>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
        QCOMPARE(used->isUsedLabel()->text(), QStringLiteral("(满1.6元可用)"));
        QVERIFY(!used->isUsedImageView()->isHidden());
        QCOMPARE(textColour(used->catenameLabel()), Palette::accent);
        QCOMPARE(used->bgView()->palette().color(QPalette::Window), QColor(220, 220, 220));

        // Expired: an empty list shows the empty label.
        screen->tabButton(2)->click();
        QCOMPARE(screen->indicator()->x(), 2 * Screen::width() / 3);
        QCOMPARE(screen->tableView()->numberOfRowsInSection(0), 0);
        QVERIFY(!screen->whioutBonus()->isHidden());

        // The tab already selected changes nothing.
        screen->tabButton(2)->click();
        // Clicking the tab already chosen keeps tab 2 checked and status 2. After a round trip the
        // server has still seen one request, so switching tabs never reloads.
        QVERIFY(screen->tabButton(2)->isChecked());
        QCOMPARE(screen->status(), 2);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/bonus"), 1);
    }

    void theExpiredLookIsGrey()
    {
        RedPacketCell cell;
        // Red status 2 is the expired tab's index. Its look has hint-coloured money, a white card
        // and no stamp. minamount 1.5 reads as no minimum, so the buy-and-save text shows.
        cell.setRedStatus(2);
        cell.setModel(BonusModel::fromJson(json("{'amount':'8','minamount':'1.5'}").toObject()));
        QCOMPARE(textColour(cell.moneyLabel()), Palette::hintText);
        QCOMPARE(cell.isUsedLabel()->text(), QStringLiteral("(购买立减)"));
        QVERIFY(cell.isUsedImageView()->isHidden());
        QCOMPARE(cell.bgView()->palette().color(QPalette::Window), QColor(Qt::white));
    }

    // Only an answer whose three lists really are empty says "您还没有红包"; a failed or refused
    // load says so with the retry view under the tabs, a refusal with the server's words beside it.
    void failedLoadsSaySo_data()
    {
        // Each row gives the reply, whether the network is up, the toast expected, whether the
        // retry view shows, and whether the empty label shows on every tab.
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("retryView");
        QTest::addColumn<bool>("empty");
        QTest::newRow("all empty") << FakeReply::envelope(json("{'unused':[],'used':[],'overdue':[]}")) << true << ""
                                   << false << true;
        QTest::newRow("refused") << FakeReply::envelope(QStringLiteral("请先登录"), "fail") << true << "请先登录" << true
                                 << false;
        QTest::newRow("refused without words") << FakeReply::envelope(QStringLiteral(""), "fail") << true << "" << true
                                               << false;
        QTest::newRow("lists not an object") << FakeReply::envelope(json("[1,2]")) << true << "" << true << false;
        QTest::newRow("a list of the wrong kind")
            << FakeReply::envelope(json("{'unused':'x','used':[],'overdue':[]}")) << true << "" << true << false;
        QTest::newRow("a null list") << FakeReply::envelope(json("{'unused':[],'used':null,'overdue':[]}")) << true << ""
                                     << true << false;
        QTest::newRow("a list missing") << FakeReply::envelope(json("{'unused':[],'used':[]}")) << true << "" << true
                                        << false;
        QTest::newRow("HTML") << FakeReply::text("<html>busy</html>", "text/html") << true << "" << true << false;
        QTest::newRow("cut") << FakeReply::text("{\"status\":\"ok\",\"msg\":{\"unused\":[", "application/json")
                             << true << "" << true << false;
        QTest::newRow("server error") << FakeReply::text("oops", "text/plain", 500) << true << "" << true << false;
        QTest::newRow("dropped") << FakeReply::dropped() << true << "" << true << false;
        QTest::newRow("dropped, network down")
            << FakeReply::dropped() << false << "当前网络不可用，请检测网络设置" << false << false;
    }
    void failedLoadsSaySo()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, online);
        QFETCH(QString, toast);
        QFETCH(bool, retryView);
        QFETCH(bool, empty);
        // The 100 ms delay keeps the load outstanding long enough to check that the empty label is
        // hidden and, for the offline row, to drop reachability before the answer lands.
        m_server.setReply("/member/bonus", reply.withDelay(100));
        TestSupport::ScreenFixture fixture;
        auto *screen = fixture.push(new RedPacketViewController);
        // While the load is out nothing says that there are none.
        QVERIFY(screen->whioutBonus()->isHidden());
        if (!online)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        QVERIFY(m_server.waitForAnswer("/member/bonus"));
        // Waits until the progress HUD is hidden or was never made before checking what the answer
        // left.
        ZOV_TRY_VERIFY(!screen->HUD() || !screen->HUD()->isVisible());
        QCOMPARE(TestSupport::toastText(screen), toast);
        QCOMPARE(TestSupport::shown(screen->requestFailView()), retryView);
        QCOMPARE(TestSupport::shown(screen->noNetworkView()), !online);
        // The retry view starts at y 44, under the tab bar, so the loop below can still click the
        // tabs.
        if (retryView)
            QCOMPARE(screen->requestFailView()->y(), 44);
        // After any of these answers every tab has no rows. Only the all-empty answer shows the
        // empty label.
        for (int tab = 0; tab < 3; ++tab) {
            screen->tabButton(tab)->click();
            QCOMPARE(screen->tableView()->numberOfRowsInSection(0), 0);
            QCOMPARE(!screen->whioutBonus()->isHidden(), empty);
        }
        // Only the all-empty answer, online, shows no retry view and so has nothing to retry.
        if (!retryView && online)
            return;

        // The retry asks again and shows what comes.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        m_server.setJson("/member/bonus", json(kLists));
        // Offline, the retry is on the no-network view; online, it is on the request-fail view.
        QVERIFY(TestSupport::clickRetry(online ? screen->requestFailView() : screen->noNetworkView()));
        // The loop left tab 2 chosen, and its list in kLists is empty. Zero rows with the empty
        // label shown means the new answer arrived, and tab 0 then shows its two rows.
        ZOV_TRY_COMPARE(screen->tableView()->numberOfRowsInSection(0), 0); // the expired tab is shown
        ZOV_TRY_VERIFY(!screen->whioutBonus()->isHidden());
        screen->tabButton(0)->click();
        QCOMPARE(screen->tableView()->numberOfRowsInSection(0), 2);
        QVERIFY(!TestSupport::shown(screen->requestFailView()));
        // Two requests: the first load and the retry.
        QCOMPARE(m_server.requestCount("/member/bonus"), 2);
    }

private:
    // One server for the whole class: initTestCase starts serving it, and init resets its record
    // and reply before each test.
    FakeShopServer m_server;
};

ZOV_TEST_MAIN(TestRedPacketViewController)
#include "tst_RedPacketViewController.moc"
