// A double click on "重新加载" reloads once: the content that takes the retry view's place is
// revealed like a pushed screen, so the second click, which lands on a row of that content, stays
// with the button that went, on every screen with a retry view. A tap after the double-click
// interval acts at once. The clicks come as the window system sends them (HandMouse), with Qt's
// own double-click detection; the shop first fails the screen's load, then answers from the sample
// shop.
#include "road/AppRoot.h"
#include "road/FailureViews.h"
#include "road/RoadApp.h"
#include "road/SandboxRoad.h"
#include "support/FakeShopServer.h"
#include "support/HandMouse.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"
#include "support/Waits.h"

#include "SandboxMembers.h"
#include "SandboxShop.h"

#include "cart/RedPacketViewController.h"
#include "catalogue/GoodsListViewController.h"
#include "core/MemberSession.h"
#include "goods/NewGoodsDetailViewController.h"
#include "home/CarzyRushViewController.h"
#include "home/NewHomeViewController.h"
#include "home/RecommendViewController.h"
#include "member/DetailViewController.h"
#include "member/FacadeOrderViewController.h"
#include "member/LogisticsViewController.h"
#include "member/MyCollectViewController.h"
#include "member/OrderViewController.h"
#include "member/UserInfoViewController.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/RefreshHeader.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QJsonArray>
#include <QMutex>
#include <QPointer>
#include <QStyleHints>

#include <functional>
#include <memory>

namespace {
using TestSupport::HandMouse;

using Road::CartTab;
using Road::ClassTab;
using Road::HomeTab;
using Road::MemberTab;

// A screen as the member reaches it, the request of its load (the one that fails), and what a tap
// at the retry button's place opens once the content is there: the class of a screen pushed or of
// an overlay shown; none where the content there takes no tap of its own. Screens that tell a
// failed load by a toast alone have no retry view.
struct Place
{
    int tab;
    std::function<ViewController *()> push; // none: the tab's own root
    QString load;
    QString opens = {};
    bool retryView = true;
};

int doubleClickInterval()
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

// Whether a screen of that class is on top of the stack, or an overlay of that class shows.
bool opened(NavigationController *nav, const QString &opens)
{
    if (Road::screenName(nav->topViewController()) == opens)
        return true;
    for (QWidget *w : nav->view()->window()->findChildren<QWidget *>())
        if (w->isVisible() && QLatin1String(w->metaObject()->className()) == opens)
            return true;
    return false;
}

// Counts the presses that reach a widget, after the application's own filters have judged them.
class PressCount : public QObject
{
public:
    explicit PressCount(QWidget *widget) : QObject(widget) { widget->installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            ++presses;
        return QObject::eventFilter(watched, event);
    }
};

// Whether widget belongs to what the screen shows, not to its loading picture.
bool isContentOf(ViewController *screen, QWidget *widget)
{
    if (!widget || !screen->view()->isAncestorOf(widget))
        return false;
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (qobject_cast<ProgressHUD *>(w))
            return false;
    return true;
}

} // namespace

class TestRetryDoubleClick : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxShop> m_shop;
    FakeShopServer m_server;
    Road::AppRoot m_app;
    // Read on the server's thread: the path that fails while set.
    QString m_failing;
    mutable QMutex m_failingLock;

    void setFailing(const QString &path)
    {
        const QMutexLocker locker(&m_failingLock);
        m_failing = path;
    }

    static QHash<QString, Place> places()
    {
        const auto onMember = [](const QString &load, auto make, bool retryView = true) {
            return Place{MemberTab, make, load, {}, retryView};
        };
        const auto goodsPage = QStringLiteral("NewGoodsDetailViewController");
        return {
            {"flash sales", {HomeTab, [] { return new CarzyRushViewController; }, CarzyRushViewController::listPath,
                             goodsPage}},
            {"goods list", {ClassTab, [] {
                 auto *list = new GoodsListViewController;
                 list->setSourceType(GoodsListQuery::SourceType::Category);
                 list->setCategoryID(QStringLiteral("1"));
                 return list;
             }, QStringLiteral("/goods/category"), goodsPage}},
            // The photo header lies there: a photo opens the browser over the page.
            {"goods page", {ClassTab, [] {
                 auto *page = new NewGoodsDetailViewController;
                 page->setGoodsID(QStringLiteral("1002"));
                 return page;
             }, QStringLiteral("/goods/detail"), QStringLiteral("BrowsePicturesView")}},
            // A place of origin's tile of the grid opens its goods list.
            {"categories", {ClassTab, nullptr, QStringLiteral("/attr/category"), QStringLiteral("GoodsListViewController")}},
            // Elsewhere a row's background, the home's flash-sale module or a table below its
            // last row lies there: the press reaches it after the interval and opens nothing.
            {"cart", {CartTab, nullptr, QStringLiteral("/member/cart/indexnew")}},
            {"home", {HomeTab, nullptr, QStringLiteral("/attr/category")}},
            {"recommendation channel", {HomeTab, nullptr, QStringLiteral("/mobile/index")}},
            {"red packets", onMember(QStringLiteral("/member/bonus"), [] { return new RedPacketViewController; })},
            {"order detail", onMember(QStringLiteral("/member/invoice/detail"), [] {
                 auto *detail = new DetailViewController;
                 detail->setOrderId(QStringLiteral("9001"));
                 return detail;
             })},
            {"store orders",
             onMember(QStringLiteral("/member/dutiableinvoice"), [] { return new FacadeOrderViewController; })},
            {"logistics", onMember(QStringLiteral("/member/invoice/express"), [] {
                 auto *logistics = new LogisticsViewController;
                 logistics->setIds({QStringLiteral("p1")});
                 return logistics;
             })},
            // A row of a choice lies there: its sheet opens over the shade.
            {"profile editor", {MemberTab, [] { return new UserInfoViewController; },
                                QStringLiteral("/member/user/profile"), QStringLiteral("ShadeView")}},
            {"order list", onMember(QStringLiteral("/member/invoice"), [] { return new OrderViewController; }, false)},
            {"favourites", onMember(MyCollectViewController::getPath(MyCollectViewController::Favourites), [] {
                 return new MyCollectViewController;
             }, false)},
            {"browsing history", onMember(MyCollectViewController::getPath(MyCollectViewController::History), [] {
                 auto *history = new MyCollectViewController;
                 history->setType(MyCollectViewController::History);
                 return history;
             }, false)},
        };
    }

    // Opens the screen as a member reaches it.
    ViewController *open(const QString &name)
    {
        const Place place = places().value(name);
        ViewController *top = m_app.launchOnTab(place.tab, place.push);
        if (name != QLatin1String("recommendation channel"))
            return top;
        // Without an activity channel the recommendation is the home's first page.
        auto *home = qobject_cast<NewHomeViewController *>(top);
        if (!home || !QTest::qWaitFor([home] { return !home->channels().isEmpty(); }, TestSupport::waitMs))
            return nullptr;
        return qobject_cast<RecommendViewController *>(home->channels().first());
    }

private slots:
    void initTestCase()
    {
        m_shop = std::make_unique<SandboxShop>(QStringLiteral(SANDBOX_DEFAULT_DATA_DIR));
        SandboxShop *shop = m_shop.get();
        const FakeShopServer::Handler fallback = [this, shop](const RecordedRequest &r) {
            {
                const QMutexLocker locker(&m_failingLock);
                if (!m_failing.isEmpty() && r.path == m_failing)
                    return FakeReply::text("busy", "text/plain", 500);
            }
            if (const std::optional<FakeReply> order = Road::sampleOrderAnswer(r))
                return *order;
            // No activity pop-up (its card would lie over the home's retry view), nor an activity
            // channel before the recommendation.
            if (r.path == QLatin1String("/activity") || r.path == QLatin1String("/mobile/indexactivity"))
                return FakeReply::text(Road::okEnvelope(QJsonArray()), "application/json");
            return Road::sandboxAnswer(*shop, r);
        };
        QVERIFY(Road::serveSandbox(m_server, *m_shop, fallback));
    }
    void cleanupTestCase()
    {
        m_app.close();
        m_server.stop();
    }
    void cleanup()
    {
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        m_app.close();
        setFailing(QString());
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
    }

    void aDoubleClickOnRetryReloadsOnce_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("offline");
        const QStringList screens{"flash sales", "goods list", "goods page", "categories", "cart", "home",
                                  "recommendation channel", "red packets", "order detail", "store orders",
                                  "logistics", "profile editor", "order list", "favourites", "browsing history"};
        for (const QString &screen : screens) {
            QTest::addRow("%s, request failed", qPrintable(screen)) << screen << false;
            // Without the network the home fails as a whole before a channel is reached.
            if (screen != QLatin1String("recommendation channel"))
                QTest::addRow("%s, no network", qPrintable(screen)) << screen << true;
        }
    }
    void aDoubleClickOnRetryReloadsOnce()
    {
        QFETCH(QString, screen);
        QFETCH(bool, offline);
        const Place place = places().value(screen);
        Road::storeSession(QString::fromLatin1(SandboxMembers::sampleToken), MemberSession::PasswordSession);
        // A screen that does not ask the network first meets a request that fails.
        setFailing(place.load);
        Reachability::shared().setStatusForTesting(offline ? Reachability::NotReachable
                                                           : Reachability::ReachableViaWiFi);
        ViewController *shown = open(screen);
        QVERIFY(shown);
        NavigationController *nav = m_app.nav(place.tab - 1);
        ViewController *top = nav->topViewController();

        if (!place.retryView) {
            // The failure is told by a toast alone, with no retry view to double click: the
            // content comes by the screen's pull.
            ZOV_TRY_VERIFY2(Road::toastShown(shown), "the failed load was not told by a toast");
            QVERIFY2(!Road::failureView(shown), "a retry view shows where a toast alone tells the failure");
            setFailing(QString());
            Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
            QVERIFY(TestSupport::freshRecord(m_server));
            RefreshHeader *header = Road::pullHeader(shown);
            QVERIFY2(header, "the screen has no pull header");
            header->beginRefreshing();
            QVERIFY(m_server.waitForAnswer(place.load));
            QVERIFY(TestSupport::roundTrip(m_server));
            QCOMPARE(m_server.requestCount(place.load), 1);
            QVERIFY(!Road::failureView(shown));
            return;
        }

        ZOV_TRY_VERIFY2(Road::failureView(shown), "the failed load shows no retry view");
        auto *retry = Road::failureView(shown)->findChild<QAbstractButton *>();
        QVERIFY(retry);
        QWidget *window = shown->view()->window();
        // The left part of the button: the goods grids leave a gap between their columns at
        // the middle.
        const QPoint at = HandMouse::centreOf(retry) - QPoint(retry->width() / 3, 0);
        QCOMPARE(window->childAt(at), retry);

        // The shop answers again.
        setFailing(QString());
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        QVERIFY(TestSupport::freshRecord(m_server));

        HandMouse hand;
        hand.click(window, at, 0);
        QVERIFY(m_server.waitForAnswer(place.load));
        ZOV_TRY_VERIFY2(!Road::failureView(shown), "the retry view stays");
        // The content lies where the button was, its loading picture gone.
        ZOV_TRY_VERIFY2(isContentOf(shown, window->childAt(at)), "no content under the retry button's place");
        QVERIFY(TestSupport::networkQuiet());
        QCoreApplication::processEvents();
        QWidget *content = window->childAt(at);
        QVERIFY(isContentOf(shown, content));
        const QPointer<PressCount> reached = new PressCount(content);

        // The second click of the double click.
        hand.click(window, at, 350);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(place.load), 1);
        QCOMPARE(nav->topViewController(), top);
        if (!place.opens.isEmpty())
            QVERIFY2(!opened(nav, place.opens), qPrintable(place.opens + " opened"));
        QCOMPARE(m_server.requestCount(QStringLiteral("/goods/detail")),
                 place.load == QLatin1String("/goods/detail") ? 1 : 0);
        // Nor did it reach what lies there, where that takes no tap of its own.
        QVERIFY(reached);
        QCOMPARE(reached->presses, 0);

        // The member's own tap after the interval acts at once on what is there.
        hand.click(window, at, 350 + doubleClickInterval() + 100);
        QVERIFY(reached);
        QCOMPARE(reached->presses, 1);
        if (!place.opens.isEmpty())
            ZOV_TRY_VERIFY2(opened(nav, place.opens), qPrintable(place.opens + " did not open"));
    }
};

ZOV_TEST_MAIN(TestRetryDoubleClick)
#include "tst_RetryDoubleClick.moc"
