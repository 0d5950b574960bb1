// One gesture asks the server once, on every paged list of the shop: with its next page failing,
// a drag that goes on past the end (thirty moves, each after the page it may have asked for has
// failed) asks for that page once; the next drag asks again, and so does a turn of the wheel at the
// end. Once the shop answers again, the next gesture brings the page. The lists' pages are the
// test's own (three pages, the first longer than the window); the sample shop answers the rest.
#include "road/AppRoot.h"
#include "road/RoadApp.h"
#include "road/SandboxRoad.h"
#include "support/FakeShopServer.h"
#include "support/HandMouse.h"
#include "support/ListEnd.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "SandboxMembers.h"
#include "SandboxShop.h"

#include "catalogue/GoodsListViewController.h"
#include "core/MemberSession.h"
#include "goods/NewGoodsDetailViewController.h"
#include "home/NewHomeViewController.h"
#include "home/RecommendViewController.h"
#include "member/OrderViewController.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"

#include <QAtomicInt>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <memory>

namespace {

using Road::ClassTab;
using Road::HomeTab;
using Road::MemberTab;

// A paged list: the tab it lies on, the screen pushed there (none for the tab's root) and the
// path of its pages.
struct PagedList
{
    int tab;
    std::function<ViewController *()> push;
    QString path;
};

QByteArray envelope(const QJsonValue &msg)
{
    return QJsonDocument(QJsonObject{{"status", "ok"}, {"msg", msg}}).toJson(QJsonDocument::Compact);
}

// A page of `count` rows made by row(id), page `page` of 3.
QJsonObject page(int page, int count, const std::function<QJsonObject(const QString &id)> &row)
{
    QJsonArray rows;
    for (int i = 1; i <= count; ++i)
        rows.append(row(QString::number(page * 100 + i)));
    return QJsonObject{{"list", rows}, {"page", QString::number(page)}, {"pages", "3"}};
}

QJsonObject order(const QString &id)
{
    const QJsonObject line{{"id", "L" + id}, {"num", "2"}, {"sku", QJsonObject{{"productInfo", QJsonObject{{"pic", "/p/1.jpg"}}}}}};
    return QJsonObject{{"id", id}, {"status", "complete"}, {"statusname", "已完成"}, {"balance", "12.5"},
                       {"created", "1700000000"},
                       {"packageList", QJsonArray{QJsonObject{{"id", id + "-P1"}, {"goodsList", QJsonArray{line}}}}}};
}

QJsonObject goods(const QString &id)
{
    return QJsonObject{{"id", id}, {"name", "奶粉 " + id}, {"price", "12.5"}, {"isonsale", "1"}};
}

QJsonObject consultation(const QString &id)
{
    return QJsonObject{{"id", id}, {"userid", "20077"}, {"content", "请问成人可以喝吗？"}, {"created", "1768953600"},
                       {"modify", "1768959000"}, {"reply", "您好，这款奶粉适合全家饮用。"}};
}

// The load-more footer the screen shows now.
RefreshFooter *shownFooter(ViewController *screen)
{
    for (RefreshFooter *footer : screen->view()->findChildren<RefreshFooter *>())
        if (footer->scrollView() && footer->isVisibleTo(screen->view()->window()))
            return footer;
    return nullptr;
}

int rowCount(ScrollView *list)
{
    int rows = 0;
    if (auto *table = qobject_cast<TableView *>(list)) {
        for (int section = 0; section < table->numberOfSections(); ++section)
            rows += table->numberOfRowsInSection(section);
    } else if (auto *grid = qobject_cast<CollectionView *>(list)) {
        for (int section = 0; section < grid->numberOfSections(); ++section)
            rows += grid->numberOfItemsInSection(section);
    }
    return rows;
}

// A person's finger on the window: a press, moves and a release at points of the window,
// delivered as the window system delivers them (Qt finds the widget under the press, which keeps
// the moves), each event a frame after the last on the clock of QTest's own mouse events.
class Finger
{
public:
    explicit Finger(QWidget *window) : m_window(window->windowHandle()), m_time(QTest::lastMouseTimestamp + 1000) {}
    ~Finger() { QTest::lastMouseTimestamp = qMax(QTest::lastMouseTimestamp, m_time + 1000); }

    void press(QPoint at) { send(at, Qt::LeftButton, QEvent::MouseButtonPress); }
    void move(QPoint at) { send(at, Qt::LeftButton, QEvent::MouseMove); }
    void release(QPoint at) { send(at, Qt::NoButton, QEvent::MouseButtonRelease); }

private:
    void send(QPoint at, Qt::MouseButtons state, QEvent::Type type)
    {
        m_time += 16;
        qt_handleMouseEvent(m_window, at, m_window->mapToGlobal(at), state, Qt::LeftButton, type, Qt::NoModifier,
                            int(m_time));
    }

    QWindow *m_window;
    qint64 m_time;
};

} // namespace

class TestOneAskPerGesture : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxShop> m_shop;
    FakeShopServer m_server;
    Road::AppRoot m_app;
    QAtomicInt m_nextPagesFail{1}; // read on the server's thread
    QAtomicInt m_ordersPerPage{14};

    QHash<QString, PagedList> lists() const
    {
        return {
            {"order list", {MemberTab, [] { return new OrderViewController; }, QStringLiteral("/member/invoice")}},
            {"recommendation channel", {HomeTab, nullptr, QStringLiteral("/mobile/recommend")}},
            {"goods list", {ClassTab, [] {
                                auto *list = new GoodsListViewController;
                                list->setSourceType(GoodsListQuery::SourceType::Category);
                                list->setCategoryID(QStringLiteral("1"));
                                return list;
                            },
                            QStringLiteral("/goods/category")}},
            {"consultations", {ClassTab, [] {
                                   auto *page = new NewGoodsDetailViewController;
                                   page->setGoodsID(QStringLiteral("1002"));
                                   return page;
                               },
                               QStringLiteral("/counse/index")}},
        };
    }

    // The requests of the list's path for a page after the first.
    int askedForMore(const QString &path) const
    {
        int asked = 0;
        for (const RecordedRequest &r : m_server.requests(path))
            asked += r.query.value(QStringLiteral("page"), QStringLiteral("1")) != QLatin1String("1");
        return asked;
    }

    struct Opened
    {
        ViewController *screen = nullptr;
        RefreshFooter *footer = nullptr; // null when the list's first page shows none
    };

    // Opens the screen as a signed-in member reaches it and waits for its list's first page.
    Opened open(const QString &name)
    {
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        Road::storeSession(QString::fromLatin1(SandboxMembers::sampleToken), MemberSession::PasswordSession);
        Opened opened;
        opened.screen = reach(name);
        if (opened.screen)
            (void)QTest::qWaitFor([&opened] { return (opened.footer = shownFooter(opened.screen)) != nullptr; },
                                  TestSupport::waitMs);
        return opened;
    }

    // A turn of the wheel towards the end: notches 30 ms apart from startMs, each once what it may
    // have asked for has failed. False when a load did not end.
    static bool turnWheel(TestSupport::HandMouse &hand, RefreshFooter *footer, QPoint at, int startMs)
    {
        for (int ms = startMs; ms <= startMs + 300; ms += 30) {
            hand.wheel(footer->scrollView(), at, -120, ms);
            if (!QTest::qWaitFor([footer] { return !footer->isRefreshing(); }, TestSupport::waitMs))
                return false;
        }
        return true;
    }

    // The screen as a member reaches it.
    ViewController *reach(const QString &name)
    {
        const PagedList list = lists().value(name);
        ViewController *top = m_app.launchOnTab(list.tab, list.push);
        if (auto *page = qobject_cast<NewGoodsDetailViewController *>(top)) {
            if (!QTest::qWaitFor([page] { return page->goodsModel().has_value(); }, TestSupport::waitMs))
                return nullptr;
            page->sectionHeadAction(12); // the consultations tab
        }
        if (name == QLatin1String("recommendation channel")) {
            auto *home = qobject_cast<NewHomeViewController *>(top);
            if (!home || !QTest::qWaitFor([home] { return !home->channels().isEmpty(); }, TestSupport::waitMs))
                return nullptr;
            top = nullptr;
            for (int i = 0; i < home->channels().size() && !top; ++i)
                if (auto *channel = qobject_cast<RecommendViewController *>(home->channels().at(i))) {
                    home->lblClick(i);
                    top = channel;
                }
            // The home builds the channel's page once it has scrolled there.
            if (!top || !QTest::qWaitFor([top] { return top->isViewLoaded(); }, TestSupport::waitMs))
                return nullptr;
        }
        return top;
    }

private slots:
    void initTestCase()
    {
        m_shop = std::make_unique<SandboxShop>(QStringLiteral(SANDBOX_DEFAULT_DATA_DIR));
        SandboxShop *shop = m_shop.get();
        QAtomicInt *nextPagesFail = &m_nextPagesFail;
        QAtomicInt *ordersPerPage = &m_ordersPerPage;
        const FakeShopServer::Handler fallback = [shop, nextPagesFail, ordersPerPage](const RecordedRequest &r) {
            const int asked = r.query.value(QStringLiteral("page"), QStringLiteral("1")).toInt();
            const bool paged = r.path == QLatin1String("/member/invoice") || r.path == QLatin1String("/counse/index")
                || r.path == QLatin1String("/mobile/recommend") || r.path == QLatin1String("/goods/category");
            if (paged && asked > 1 && nextPagesFail->loadAcquire())
                return FakeReply::text("busy", "text/plain", 500);
            if (r.path == QLatin1String("/activity"))
                return FakeReply::text(envelope(QJsonArray()), "application/json"); // no pop-up over the home
            if (r.path == QLatin1String("/member/invoice"))
                return FakeReply::text(envelope(page(asked, ordersPerPage->loadAcquire(), order)), "application/json");
            if (r.path == QLatin1String("/goods/category"))
                return FakeReply::text(envelope(page(asked, 20, goods)), "application/json");
            if (r.path == QLatin1String("/counse/index"))
                return FakeReply::text(envelope(page(asked, 10, consultation)), "application/json");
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
        Road::end();
        m_app.close();
        m_nextPagesFail.storeRelease(1);
        m_ordersPerPage.storeRelease(14);
    }

    void oneAskPerGesture_data()
    {
        QTest::addColumn<QString>("screen");
        // The goods list tells a failed page by its retry view over the grid (its retry asks for
        // the list again): the member's next gesture is that button's, not the grid's.
        QTest::addColumn<bool>("coveredByItsFailure");
        QTest::newRow("order list") << "order list" << false;
        QTest::newRow("recommendation channel") << "recommendation channel" << false;
        QTest::newRow("consultations") << "consultations" << false;
        QTest::newRow("goods list") << "goods list" << true;
    }
    void oneAskPerGesture()
    {
        QFETCH(QString, screen);
        QFETCH(bool, coveredByItsFailure);
        const QString path = lists().value(screen).path;
        const Opened opened = open(screen);
        QVERIFY2(opened.footer, "the list's first page shows no footer");
        ViewController *shown = opened.screen;
        RefreshFooter *footer = opened.footer;
        ScrollView *list = footer->scrollView();
        QVERIFY(TestSupport::networkQuiet());
        QVERIFY(list->maximumContentOffset().y() > 100); // a list longer than its view
        // A little short of the end, brought there by code: nothing is asked yet.
        list->setContentOffset(list->maximumContentOffset() - QPointF(0, 100));
        QVERIFY(TestSupport::freshRecord(m_server));
        QCOMPARE(askedForMore(path), 0);

        // A drag past the end, thirty moves long, each once what it may have asked for has failed.
        const QRect area = TestSupport::visibleArea(list);
        const QPoint from(area.center().x(), area.bottom() - 20);
        QVERIFY(from.y() - 300 > area.top());
        const auto drag = [&] {
            Finger finger(list->window());
            finger.press(from);
            for (int i = 1; i <= 30; ++i) {
                finger.move(from - QPoint(0, 10 * i));
                if (!QTest::qWaitFor([footer] { return !footer->isRefreshing(); }, TestSupport::waitMs))
                    return false;
            }
            finger.release(from - QPoint(0, 300));
            return QTest::qWaitFor([footer] { return !footer->isRefreshing(); }, TestSupport::waitMs);
        };
        QVERIFY(drag());
        QCOMPARE(list->contentOffset().y(), list->maximumContentOffset().y());
        QCOMPARE(askedForMore(path), 1);
        if (coveredByItsFailure) {
            QVERIFY(TestSupport::networkQuiet());
            auto *base = qobject_cast<BaseViewController *>(shown);
            QVERIFY(base && TestSupport::shown(base->requestFailView()));
            QCOMPARE(list->window()->childAt(from)->window(), list->window());
            QVERIFY(base->requestFailView()->isAncestorOf(list->window()->childAt(from)));
            return;
        }
        // The next drag asks again, once.
        QVERIFY(drag());
        QCOMPARE(askedForMore(path), 2);

        // A turn of the wheel at the end: one ask, however many notches.
        TestSupport::HandMouse hand;
        QVERIFY(turnWheel(hand, footer, from, 0));
        QCOMPARE(askedForMore(path), 3);

        // The shop answers again: the next drag brings the page.
        m_nextPagesFail.storeRelease(0);
        const int rows = rowCount(list);
        QVERIFY(drag());
        QVERIFY(TestSupport::networkQuiet());
        QCOMPARE(askedForMore(path), 4);
        ZOV_TRY_VERIFY2(rowCount(list) > rows, "the next page did not come");
    }

    // A first page shorter than the list has no end to scroll to: the wheel turned on towards
    // the end asks for the next page, once per turn, as a drag up does once per drag.
    void aShortFirstPageAsksByTheWheel()
    {
        m_ordersPerPage.storeRelease(1);
        const Opened opened = open(QStringLiteral("order list"));
        QVERIFY2(opened.footer, "the list's first page shows no footer");
        RefreshFooter *footer = opened.footer;
        ScrollView *list = footer->scrollView();
        QCOMPARE(rowCount(list), 1);
        QVERIFY(TestSupport::freshRecord(m_server));
        const QString path = QStringLiteral("/member/invoice");
        const QPoint at = TestSupport::visibleArea(list).center();

        TestSupport::HandMouse hand;
        QVERIFY(turnWheel(hand, footer, at, 0));
        QCOMPARE(askedForMore(path), 1);

        // The next turn, once the shop answers: each page that comes moves the end, which the
        // turn goes on to, up to the last page (the third); then the footer goes.
        m_nextPagesFail.storeRelease(0);
        QVERIFY(turnWheel(hand, footer, at, 1000));
        QVERIFY(TestSupport::networkQuiet());
        QCOMPARE(askedForMore(path), 3);
        QCOMPARE(m_server.lastRequest(path).query.value(QStringLiteral("page")), QStringLiteral("3"));
        ZOV_TRY_COMPARE(rowCount(list), 3);
        QVERIFY(footer->isHidden());
    }
};

ZOV_TEST_MAIN(TestOneAskPerGesture)
#include "tst_OneAskPerGesture.moc"
