// The home's loads against every bad answer a shop server gives (an HTTP error, a dropped
// connection, a time-out, an "ok" whose "msg" is null or of the wrong kind, a refusal without
// text, a "status" that is a number): the channel list and the flash-sale sessions (first load and
// pull). Each shows the retry view or a failure text, never a blank, an empty toast or the
// server's words of success; a reload keeps what was shown. Null sessions are the one "ok" that is
// no failure: a shop without flash sales. The recommendation channel's own loads have their table
// in tst_RecommendViewController.
#include "support/BadShapes.h"
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "app/ScreenTable.h"
#include "core/DAO.h"
#include "core/ScreenLoad.h"
#include "core/XTRefreshGifHeader.h"
#include "home/CarzyRushViewController.h"
#include "home/NewHomeViewController.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/RefreshHeader.h"

namespace {
using TestSupport::json;

const QString kCategory = QStringLiteral("/attr/category");
const QString kSessions = CarzyRushViewController::listPath;

// The words of success a "status" that is a number comes with (BadShapes).
const QString kSuccessWords = QStringLiteral("成功");

QJsonValue categories() { return json("[{'id':'1','name':'母婴'}]"); }

QJsonObject sessions()
{
    return json("{'old':{'list':[]},'now':{'list':[{'actname':'n','status':'now','productlist':[]}]},"
                "'new':{'list':[]}}")
        .toObject();
}

} // namespace

class TestHomeBadShapes : public QObject
{
    Q_OBJECT
    FakeShopServer m_server;

    // The retry view covers the screen, and a toast, if any, says something other than success.
    static void saysItFailed(BaseViewController *screen)
    {
        ZOV_TRY_VERIFY(TestSupport::shown(screen->requestFailView()) || TestSupport::shown(screen->noNetworkView()));
        QVERIFY(!screen->HUD() || !screen->HUD()->isVisible());
        QVERIFY(TestSupport::toastText(screen) != kSuccessWords);
    }
    // What was shown stays, with a toast that says the load failed (and not success).
    static void keepsAndSaysItFailed(BaseViewController *screen)
    {
        ZOV_TRY_VERIFY(!TestSupport::toastText(screen).isEmpty());
        QVERIFY(TestSupport::toastText(screen) != kSuccessWords);
        QVERIFY(!TestSupport::shown(screen->requestFailView()));
        QVERIFY(!TestSupport::shown(screen->noNetworkView()));
    }

    // A shop without flash sales: no session on the page on show, no failure told.
    static void showsNoSessions(CarzyRushViewController *screen)
    {
        QVERIFY(screen->sourceData().isEmpty());
        CarzyRushActivityViewController *page = screen->page(screen->currentIndex());
        QVERIFY(page && !page->model());
        QVERIFY(page->noActivityImgView() && page->noActivityImgView()->isVisibleTo(page->view()));
        QVERIFY(!TestSupport::shown(screen->requestFailView()));
        QVERIFY(!TestSupport::shown(screen->noNetworkView()));
        QVERIFY(TestSupport::toastText(screen) != ScreenLoad::failureText());
        QVERIFY(!screen->HUD()->isShowing());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::serveShop(m_server));
        QVERIFY(DAO::createTablesNeeded());
        ScreenTable::defineAll();
    }
    void init()
    {
        QVERIFY(TestSupport::freshRecord(m_server));
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        m_server.setJson(kCategory, categories());
        m_server.setJson(QStringLiteral("/mobile/indexactivity"), QJsonArray());
        m_server.setJson(QStringLiteral("/mobile/index"), json("{}"));
        m_server.setJson(kSessions, sessions());
    }
    void cleanup() { TestSupport::settle(); }

    void loads_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("load");
        QTest::addColumn<bool>("noSessions"); // the answer is a shop without flash sales, no failure
        const auto rows = [](const QString &load, const QJsonValue &wrongKind, const QJsonValue &good) {
            TestSupport::addBadShapeRows(
                load, wrongKind,
                [&load](QTestData &row, const TestSupport::BadShape &shape) {
                    row << load << (load != QLatin1String("channels") && QByteArray(shape.name) == "ok, null msg");
                },
                good);
        };
        // A null list of channels is no home at all: the retry view, not a blank strip. Null
        // sessions are a shop that has none.
        rows(QStringLiteral("channels"), json("{'1':{'name':'母婴'}}"), categories());
        rows(QStringLiteral("flash sales"), QStringLiteral("抢购"), sessions());
        rows(QStringLiteral("flash sales pull"), json("{'now':{'list':'x'}}"), sessions());
    }
    void loads()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, load);
        QFETCH(bool, noSessions);
        TestSupport::ShortTimeout timeout(reply);
        TestSupport::ScreenFixture screens;

        if (load == QLatin1String("channels")) {
            m_server.setReply(kCategory, reply);
            auto *home = new NewHomeViewController;
            screens.open(home);
            saysItFailed(home);
            QVERIFY(home->titleViews().isEmpty());
            // The retry brings the home back.
            m_server.setJson(kCategory, categories());
            const int asked = m_server.requestCount(kCategory);
            QVERIFY(TestSupport::clickRetry(TestSupport::shown(home->requestFailView()) ? home->requestFailView()
                                                                                       : home->noNetworkView()));
            QVERIFY(m_server.waitForAnswer(kCategory, asked + 1));
            ZOV_TRY_COMPARE(home->titleViews().size(), 2);
            return;
        }

        if (load == QLatin1String("flash sales")) {
            m_server.setReply(kSessions, reply);
            auto *screen = screens.push(new CarzyRushViewController);
            QVERIFY(m_server.waitForRequest(kSessions));
            if (noSessions) {
                ZOV_TRY_VERIFY(screen->timerShaftView());
                showsNoSessions(screen);
                return;
            }
            saysItFailed(screen);
            QVERIFY(!screen->timerShaftView());
            return;
        }

        QCOMPARE(load, QStringLiteral("flash sales pull"));
        auto *screen = screens.push(new CarzyRushViewController);
        ZOV_TRY_VERIFY(screen->timerShaftView());
        CarzyRushActivityViewController *page = screen->page(screen->currentIndex());
        QVERIFY(page && page->model());
        const CarzyRushModelPtr shownSession = page->model();
        m_server.setReply(kSessions, reply);
        page->refreshHeader()->beginRefreshing();
        QVERIFY(m_server.waitForRequest(kSessions, TestSupport::waitMs, 2));
        ZOV_TRY_VERIFY(!page->refreshHeader()->isRefreshing());
        if (noSessions) {
            showsNoSessions(screen);
            return;
        }
        keepsAndSaysItFailed(screen);
        QCOMPARE(page->model(), shownSession);
        QCOMPARE(screen->sourceData().size(), 1);
    }
};

ZOV_TEST_MAIN(TestHomeBadShapes)
#include "tst_HomeBadShapes.moc"
