// Every screen that shows a retry view ("数据加载失败 / 重新加载", or the no-network view) takes it
// away when its content comes, by whichever road the content comes: the screen shown again, a
// pull, the retry button, the filter. The shop first fails every request, then answers from the
// sample shop; a failure view left over the rows that loaded is the fault this looks for. Where a
// screen tells a failure by a toast alone, the row checks that no failure view shows, and the
// content comes by the screen's own road (its pull, or leaving it and opening it again).
#include "road/AppRoot.h"
#include "road/FailureViews.h"
#include "road/SandboxRoad.h"
#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"
#include "support/Waits.h"

#include "SandboxMembers.h"
#include "SandboxShop.h"

#include "cart/RedPacketViewController.h"
#include "catalogue/FilterView.h"
#include "catalogue/GoodsListViewController.h"
#include "core/DAO.h"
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
#include "platform/foundation/InMemoryKeychain.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <functional>
#include <memory>

namespace {

enum Tab { HomeTab = 1, ClassTab = 2, CartTab = 3, MemberTab = 4 };

// How the shop fails the first load.
enum class Failure { ServerError, Refusal, Malformed, NoNetwork };

// How the content comes afterwards. Reopen: the member goes back and opens the screen again, the
// way left where a toast alone told the failure and the screen offers no other.
enum class Way { Reappear, Pull, Retry, Filter, Reopen };

// How the screen tells the failed load.
enum class Told { FailureView, Toast };

// A screen with a retry view: the tab it lies on, and the screen pushed there (none for the tab's
// own root).
struct Place
{
    int tab;
    std::function<ViewController *()> push;
    // The paths that fail; every path of the shop when empty.
    QStringList failing = {};
};

bool showsContent(ViewController *screen)
{
    // The home's content is its channels (the first of which may be a web page).
    if (auto *home = qobject_cast<NewHomeViewController *>(screen))
        return !home->channels().isEmpty();
    for (ScrollView *list : Road::listsOf(screen))
        if (Road::hasRows(list))
            return true;
    return false;
}

} // namespace

class TestFailureViewLeaves : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxShop> m_shop;
    FakeShopServer m_server;
    Road::AppRoot m_app;
    // Read on the server's thread.
    QAtomicInt m_failure{-1};
    QStringList m_failing; // guarded by m_failingLock
    mutable QMutex m_failingLock;

    QHash<QString, Place> places() const
    {
        const auto onMember = [](auto make) { return Place{MemberTab, make}; };
        return {
            {"home", {HomeTab, nullptr}},
            {"recommendation channel", Place{HomeTab, nullptr, {QStringLiteral("/mobile/index")}}},
            {"order list", onMember([] { return new OrderViewController; })},
            {"favourites", onMember([] { return new MyCollectViewController; })},
            {"categories", {ClassTab, nullptr}},
            {"cart", {CartTab, nullptr}},
            {"goods list", Place{ClassTab, [] {
                 auto *list = new GoodsListViewController;
                 list->setSourceType(GoodsListQuery::SourceType::Category);
                 list->setCategoryID(QStringLiteral("1"));
                 return list;
             }}},
            {"goods page", Place{ClassTab, [] {
                 auto *page = new NewGoodsDetailViewController;
                 page->setGoodsID(QStringLiteral("1002"));
                 return page;
             }}},
            {"flash sales", Place{HomeTab, [] { return new CarzyRushViewController; }}},
            {"red packets", onMember([] { return new RedPacketViewController; })},
            {"order detail", onMember([] {
                 auto *detail = new DetailViewController;
                 detail->setOrderId(QStringLiteral("9001"));
                 return detail;
             })},
            {"store orders", onMember([] { return new FacadeOrderViewController; })},
            {"logistics", onMember([] {
                 auto *logistics = new LogisticsViewController;
                 logistics->setIds({QStringLiteral("p1")});
                 return logistics;
             })},
            {"profile editor", onMember([] { return new UserInfoViewController; })},
        };
    }

    // Opens the screen as a member reaches it and waits until its load has failed.
    ViewController *openFailed(const QString &name)
    {
        const Place place = places().value(name);
        ViewController *top = m_app.launchOnTab(place.tab, place.push);
        if (name != QLatin1String("recommendation channel"))
            return top;
        // The channel as the member reaches it: its title tapped in the home's strip.
        auto *home = qobject_cast<NewHomeViewController *>(top);
        if (!home || !QTest::qWaitFor([home] { return !home->channels().isEmpty(); }, TestSupport::waitMs))
            return nullptr;
        for (int i = 0; i < home->channels().size(); ++i)
            if (auto *channel = qobject_cast<RecommendViewController *>(home->channels().at(i))) {
                home->lblClick(i);
                return channel;
            }
        return nullptr;
    }

    // The screen shown again: another tab and back for a tab's root, a screen over it and back
    // for a pushed one.
    void reappear(ViewController *screen, int tab)
    {
        NavigationController *nav = m_app.nav(tab - 1);
        if (nav->viewControllers().size() == 1) {
            QVERIFY(m_app.tapTab(tab == MemberTab ? HomeTab : MemberTab));
            TestSupport::settle();
            QVERIFY(m_app.tapTab(tab));
        } else {
            nav->pushViewController(new BaseViewController, false);
            nav->finishTransition();
            nav->popViewControllerAnimated(false);
            nav->finishTransition();
        }
        QCOMPARE(m_app.top(), screen);
    }

    // The member goes back from the pushed screen and opens it again.
    ViewController *reopen(const QString &name)
    {
        const Place place = places().value(name);
        NavigationController *nav = m_app.nav(place.tab - 1);
        nav->popViewControllerAnimated(false);
        nav->finishTransition();
        TestSupport::settle();
        nav->pushViewController(place.push(), false);
        nav->finishTransition();
        return m_app.top();
    }

private slots:
    void initTestCase()
    {
        m_shop = std::make_unique<SandboxShop>(QStringLiteral(SANDBOX_DEFAULT_DATA_DIR));
        SandboxShop *shop = m_shop.get();
        QAtomicInt *failure = &m_failure;
        const FakeShopServer::Handler fallback = [this, shop, failure](const RecordedRequest &r) {
            // The session's own requests keep answering: a refused session signs the member out.
            const bool screens = !r.path.startsWith(QLatin1String("/images/")) && !r.path.startsWith(QLatin1String("/m/"))
                && r.path != QLatin1String("/user/login") && r.path != QLatin1String("/member/user")
                && [&] {
                       const QMutexLocker locker(&m_failingLock);
                       return m_failing.isEmpty() || m_failing.contains(r.path);
                   }();
            if (screens) {
                switch (Failure(failure->loadAcquire())) {
                case Failure::ServerError:
                case Failure::NoNetwork: // what a screen that does not ask the network first meets
                    return FakeReply::text("busy", "text/plain", 500);
                case Failure::Refusal:
                    return FakeReply::text(R"({"status":"fail","msg":null})", "application/json");
                case Failure::Malformed:
                    return FakeReply::text(R"({"status":1,"msg":"ok"})", "application/json");
                }
            }
            if (const std::optional<FakeReply> order = Road::sampleOrderAnswer(r))
                return *order;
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
        m_failure.storeRelease(-1);
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
    }

    void failureViewLeaves_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<Way>("way");
        QTest::addColumn<Told>("told");
        const QList<Failure> all{Failure::ServerError, Failure::Refusal, Failure::Malformed, Failure::NoNetwork};
        // Each screen, the roads by which its content can come, and the failures it tells by a
        // toast alone: a refusal is told with its words where the screen keeps what it shows; the
        // order list and the favourites tell every failure so, and are pulled again.
        struct Screen
        {
            QString name;
            QList<Way> ways;
            QList<Failure> toldByToast = {};
        };
        const QList<Screen> screens{
            {"home", {Way::Retry}},
            {"recommendation channel", {Way::Pull, Way::Retry}},
            {"order list", {Way::Pull}, all},
            {"favourites", {Way::Pull}, all},
            {"categories", {Way::Reappear, Way::Retry}},
            {"cart", {Way::Reappear, Way::Pull, Way::Retry}, {Failure::Refusal}},
            {"goods list", {Way::Pull, Way::Retry, Way::Filter}, {Failure::Refusal}},
            {"goods page", {Way::Retry}},
            {"flash sales", {Way::Retry}},
            {"red packets", {Way::Retry}},
            {"order detail", {Way::Retry}},
            {"store orders", {Way::Retry}},
            {"logistics", {Way::Retry}, {Failure::Refusal}},
            {"profile editor", {Way::Retry}, {Failure::Refusal}},
        };
        const QList<QPair<const char *, Failure>> failures{{"server error", Failure::ServerError},
                                                           {"refusal", Failure::Refusal},
                                                           {"malformed", Failure::Malformed},
                                                           {"no network", Failure::NoNetwork}};
        const QHash<Way, const char *> wayNames{{Way::Reappear, "reappear"}, {Way::Pull, "pull"},
                                                {Way::Retry, "retry"},       {Way::Filter, "filter"},
                                                {Way::Reopen, "toast, reopen"}};
        for (const Screen &screen : screens)
            for (const auto &[failureName, failure] : failures) {
                // Without the network the home fails as a whole before a channel is reached.
                if (screen.name == QLatin1String("recommendation channel") && failure == Failure::NoNetwork)
                    continue;
                const Told told = screen.toldByToast.contains(failure) ? Told::Toast : Told::FailureView;
                QList<Way> ways = screen.ways;
                // A toast leaves no retry button: the screen's other roads are the member's, or,
                // where it has none, opening it again.
                if (told == Told::Toast && ways.removeAll(Way::Retry) > 0 && ways.isEmpty())
                    ways << Way::Reopen;
                for (Way way : ways)
                    QTest::addRow("%s, %s, %s", qPrintable(screen.name), failureName, wayNames.value(way))
                        << screen.name << failure << way << told;
            }
    }
    void failureViewLeaves()
    {
        QFETCH(QString, screen);
        QFETCH(Failure, failure);
        QFETCH(Way, way);
        QFETCH(Told, told);
        Road::storeSession(QString::fromLatin1(SandboxMembers::sampleToken), MemberSession::PasswordSession);
        {
            const QMutexLocker locker(&m_failingLock);
            m_failing = places().value(screen).failing;
        }
        m_failure.storeRelease(int(failure));
        Reachability::shared().setStatusForTesting(failure == Failure::NoNetwork ? Reachability::NotReachable
                                                                                 : Reachability::ReachableViaWiFi);

        ViewController *shown = openFailed(screen);
        QVERIFY(shown);
        if (told == Told::FailureView) {
            ZOV_TRY_VERIFY2(Road::failureView(shown), "the failed load shows no failure view");
        } else {
            ZOV_TRY_VERIFY2(Road::toastShown(shown), "the failed load was not told by a toast");
            QVERIFY2(!Road::failureView(shown), "a failure view shows where a toast alone tells the failure");
        }

        // The shop answers again.
        m_failure.storeRelease(-1);
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        QVERIFY(TestSupport::networkQuiet());
        switch (way) {
        case Way::Reappear:
            reappear(shown, places().value(screen).tab);
            break;
        case Way::Pull: {
            RefreshHeader *header = Road::pullHeader(shown);
            QVERIFY2(header, "the screen has no pull header");
            header->beginRefreshing();
            break;
        }
        case Way::Retry:
            QVERIFY(TestSupport::clickRetry(Road::failureView(shown)));
            break;
        case Way::Reopen:
            shown = reopen(screen);
            QVERIFY(shown);
            break;
        case Way::Filter: {
            auto *list = qobject_cast<GoodsListViewController *>(shown);
            QVERIFY(list);
            QTest::mouseClick(list->filterItem(), Qt::LeftButton);
            ZOV_TRY_VERIFY(list->filterView() && list->isFilterOpen());
            QTest::mouseClick(list->filterView()->ensureButton(), Qt::LeftButton);
            break;
        }
        }

        ZOV_TRY_VERIFY2(showsContent(shown), "the content did not come");
        QVERIFY(TestSupport::networkQuiet());
        QCoreApplication::processEvents();
        QVERIFY2(!Road::failureView(shown), "a failure view lies over the content");
        if (way == Way::Reopen)
            QVERIFY2(!Road::toastShown(shown), "the screen opened again told a failure");
        if (RefreshHeader *header = Road::pullHeader(shown))
            ZOV_TRY_VERIFY(!header->isRefreshing());
    }
};

ZOV_TEST_MAIN(TestFailureViewLeaves)
#include "tst_FailureViewLeaves.moc"
