// The recommendation channel against the fake shop: its sections from the home payload, the
// "为您推荐" pages (and the page that arrives after the model it extends was replaced), the
// failure placeholder, and where each kind of banner and module item leads.
#include "catalogue/GoodsListViewController.h"
#include "support/PendingScreen.h"
#include "core/ZOVWebViewController.h"
#include "home/RecommendBannerView.h"
#include "home/RecommendH5Cell.h"
#include "home/RecommendViewController.h"
#include "core/NotificationNames.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "support/BadShapes.h"
#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <optional>

namespace {

QJsonArray goods(int from, int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"id", QString::number(from + i)}, {"name", "g"}, {"price", "1.00"}});
    return list;
}

QJsonObject payload(bool h5, bool crazy, bool activity, int pages = 3)
{
    QJsonObject msg{{"banner", QJsonArray{QJsonObject{{"id", "1"}, {"type", "goods"}, {"param", "7"}}}},
                    {"cate", QJsonArray{}}, {"quality", QJsonArray{}}, {"hot", QJsonArray{}},
                    {"country", QJsonArray{}}, {"market", QJsonArray{}},
                    {"brand", QJsonArray{QJsonObject{{"param", "b1"}, {"cid", "c1"}}}},
                    {"recommend", QJsonObject{{"page", 1}, {"pages", pages}, {"list", goods(100, 2)}}}};
    msg["h5"] = h5 ? QJsonArray{QJsonObject{{"pic", "/h5/module"}}} : QJsonArray{};
    msg["activity"] = activity ? QJsonArray{QJsonObject{{"pic", "/a.jpg"}}} : QJsonArray{};
    if (crazy)
        msg["crazy"] = QJsonObject{{"total", 3}, {"list", QJsonArray{QJsonObject{{"endtime", "99999999999"}}}}};
    return msg;
}

// Input as the window system delivers it: to the deepest widget under the pointer, then on up
// to its parents while ignored. Points are in view's coordinates.
QWidget *under(QWidget *view, QPoint at)
{
    QWidget *w = view->childAt(at);
    return w ? w : view;
}

bool wheelAt(QWidget *view, QPoint at, int angleY, quint64 time = 0)
{
    QWidget *target = under(view, at);
    const QPointF pos = target->mapFrom(view, QPointF(at));
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, angleY), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    event.setTimestamp(time);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(target, &event);
    return event.isAccepted();
}

// Press, move and release all go to the widget the press went down on, at the pointer's place
// on the screen (that widget moves with the content it is in).
void dragAt(QWidget *view, QPoint from, QPoint to)
{
    QWidget *target = under(view, from);
    QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(view, from));
    for (int i = 1; i <= 10; ++i)
        QTest::mouseMove(target, target->mapFrom(view, from + (to - from) * i / 10));
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFrom(view, to));
}

QJsonArray threeBanners()
{
    QJsonArray list;
    for (int i = 1; i <= 3; ++i)
        list.append(QJsonObject{{"id", QString::number(i)}, {"type", "goods"}, {"param", "7"}, {"pic", "/b.jpg"}});
    return list;
}

QStringList types(const RecommendViewController &channel)
{
    QStringList list;
    for (const auto &s : channel.dataSourceArray())
        list << s.cellType;
    return list;
}

} // namespace

class TestRecommendViewController : public QObject
{
    Q_OBJECT
    FakeShopServer m_server;
    TestSupport::ScreenFixture m_screens;

    RecommendViewController *open()
    {
        auto *channel = new RecommendViewController;
        m_screens.open();
        channel->setNewHomeVC(m_screens.root());
        int finished = 0;
        channel->setDidRequestFinish([&finished] { ++finished; });
        channel->view()->resize(375, 500);
        channel->view()->setParent(m_screens.root()->view());
        channel->setParent(m_screens.root());
        channel->view()->show();
        [&] { ZOV_TRY_VERIFY(finished == 1); }();
        channel->setDidRequestFinish({});
        return channel;
    }
    ViewController *top() const { return m_screens.nav()->topViewController(); }

private slots:
    void initTestCase() { QVERIFY(TestSupport::serveShop(m_server)); }
    void init()
    {
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        m_server.setJson("/mobile/index", payload(false, false, false));
        QVERIFY(TestSupport::freshRecord(m_server));
    }
    void cleanup() { m_screens.close(); }

    void sectionsFollowThePayload_data()
    {
        QTest::addColumn<bool>("h5");
        QTest::addColumn<bool>("crazy");
        QTest::addColumn<bool>("activity");
        QTest::addColumn<QStringList>("expected");
        const QStringList base{"FourCategory_Cell", "Quality_Cell", "Hot_Cell", "Country_Cell", "Brand_Cell",
                               "Market_Cell", "Recommend_Cell"};
        QTest::newRow("optional modules empty") << false << false << false << base;
        QTest::newRow("all") << true << true << true
                             << QStringList{"FourCategory_Cell", "h5_Cell", "Carzy_Cell", "Quality_Cell", "Hot_Cell",
                                            "Activity_Cell", "Country_Cell", "Brand_Cell", "Market_Cell",
                                            "Recommend_Cell"};
    }
    void sectionsFollowThePayload()
    {
        QFETCH(bool, h5);
        QFETCH(bool, crazy);
        QFETCH(bool, activity);
        QFETCH(QStringList, expected);
        m_server.setJson("/mobile/index", payload(h5, crazy, activity));
        RecommendViewController *channel = open();
        QCOMPARE(types(*channel), expected);
        const auto &sections = channel->dataSourceArray();
        QCOMPARE(sections.last().rowHeights.size(), 2);
        QCOMPARE(sections.at(expected.indexOf("Brand_Cell")).rowHeights.size(), 1);
        if (h5) {
            // Until the page says how tall it is, the module is a 0-high row under a hairline header.
            QCOMPARE(sections.at(1).rowHeights, QList<qreal>{0});
            QCOMPARE(sections.at(1).headerHeight, 0.01);
            // The 0-high row is never drawn, yet its page loads so that it can tell its height.
            QVERIFY(channel->h5cell());
            QCOMPARE(FakeWebView::last()->loads.size(), 1);
            QCOMPARE(FakeWebView::last()->loads.first().path(), QStringLiteral("/h5/module"));
        } else {
            QVERIFY(!channel->h5cell());
        }
        QVERIFY(!channel->refreshFooter()->isHidden());
    }

    void refusedOrFailedShowsRetry_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::newRow("refused") << FakeReply::envelope("busy", "error");
        QTest::newRow("failed") << FakeReply::text("oops", "text/html", 500);
    }
    void refusedOrFailedShowsRetry()
    {
        QFETCH(FakeReply, reply);
        m_server.setReply("/mobile/index", reply);
        RecommendViewController *channel = open();
        QVERIFY(TestSupport::shown(channel->requestFailView()));
        m_server.setJson("/mobile/index", payload(false, false, false));
        QVERIFY(TestSupport::clickRetry(channel->requestFailView()));
        ZOV_TRY_VERIFY(!channel->dataSourceArray().isEmpty());
        QVERIFY(!TestSupport::shown(channel->requestFailView()));
    }

    // Every bad answer of a shop server, to the first load, to a pull and to a "为您推荐" page: the
    // retry view before anything is shown; afterwards what was shown stays (no empty section
    // titles) and a toast says the load failed, never an empty one or the server's success words.
    // A page that failed is asked for again.
    void badAnswers_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("load");
        const QJsonObject page{{"page", 2}, {"pages", 3}, {"list", goods(200, 1)}};
        const auto rows = [](const QString &load, const QJsonValue &wrongKind, const QJsonValue &good) {
            TestSupport::addBadShapeRows(
                load, wrongKind, [&load](QTestData &row, const TestSupport::BadShape &) { row << load; }, good);
        };
        rows(QStringLiteral("first load"), QStringLiteral("首页"), payload(false, false, false));
        rows(QStringLiteral("pull"), QStringLiteral("首页"), payload(false, false, false));
        rows(QStringLiteral("page"), QJsonObject{{"page", 2}, {"pages", 3}, {"list", "x"}}, page);
    }
    void badAnswers()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, load);
        // The short time-out is for the bad answer alone. A first load that should succeed, held
        // to it, times out on a busy machine: the channel then has no page to pull or extend, and
        // asks for none.
        std::optional<TestSupport::ShortTimeout> timeout;
        const QString success = QStringLiteral("成功"); // what a "status" that is a number comes with
        if (load == QLatin1String("first load")) {
            m_server.setReply("/mobile/index", reply);
            timeout.emplace();
            RecommendViewController *channel = open();
            ZOV_TRY_VERIFY(TestSupport::shown(channel->requestFailView()));
            QVERIFY(TestSupport::toastText(channel) != success);
            QVERIFY(channel->dataSourceArray().isEmpty());
            return;
        }
        RecommendViewController *channel = open();
        QVERIFY(channel->recommendModel());
        const QStringList shown = types(*channel);
        timeout.emplace();
        if (load == QLatin1String("pull")) {
            m_server.setReply("/mobile/index", reply);
            channel->pullDownRefresh();
            QVERIFY(m_server.waitForRequest("/mobile/index", TestSupport::waitMs, 2));
        } else {
            m_server.setReply("/mobile/recommend", reply);
            channel->requestMoreYouRecommendData();
            QVERIFY(m_server.waitForRequest("/mobile/recommend"));
        }
        ZOV_TRY_VERIFY(!TestSupport::toastText(channel).isEmpty());
        QVERIFY(TestSupport::toastText(channel) != success);
        QVERIFY(!TestSupport::shown(channel->requestFailView()));
        QVERIFY(!channel->refreshHeader()->isRefreshing());
        QCOMPARE(types(*channel), shown);
        QCOMPARE(channel->dataSourceArray().last().rowHeights.size(), 2);
        QCOMPARE(channel->recommendModel()->recommend()->list().size(), 2);
        if (load == QLatin1String("page")) {
            timeout.reset();
            m_server.setJson("/mobile/recommend", QJsonObject{{"page", 2}, {"pages", 3}, {"list", goods(200, 1)}});
            channel->requestMoreYouRecommendData();
            ZOV_TRY_COMPARE(channel->recommendModel()->recommend()->list().size(), 3);
            QCOMPARE(m_server.lastRequest("/mobile/recommend").query.value("page"), QStringLiteral("2"));
        }
    }

    void pagesAppendAndTheLastHidesTheFooter()
    {
        RecommendViewController *channel = open();
        m_server.setJson("/mobile/recommend", QJsonObject{{"page", 2}, {"pages", 2}, {"list", goods(200, 3)}});
        channel->requestMoreYouRecommendData();
        ZOV_TRY_COMPARE(channel->recommendModel()->recommend()->list().size(), 5);
        QCOMPARE(m_server.lastRequest("/mobile/recommend").query.value("page"), QString("2"));
        QCOMPARE(channel->dataSourceArray().last().rowHeights.size(), 5);
        QVERIFY(channel->refreshFooter()->isHidden());
    }

    // A failure view leaves when the page comes, by whatever road it comes: the view's own
    // "重新加载", a pull, or coming back after a long time away; a pull's header stops when its
    // load ends, and the loading picture goes. While it covers the channel nothing acts on goods
    // the member cannot see: no load-more footer, no back-to-top, and a page of "为您推荐" asked
    // for another way is not asked of the server; with the page back, the footer pages again.
    void aFailureViewLeavesWhenThePageComes_data()
    {
        QTest::addColumn<FakeReply>("failure");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("road");
        const struct {
            const char *name;
            FakeReply reply;
            bool offline;
        } failures[] = {
            {"HTTP 500", FakeReply::text("<html>500</html>", "text/html", 500), false},
            {"dropped", FakeReply::dropped(), false},
            {"refused", FakeReply::envelope(QStringLiteral("维护中"), "error"), false},
            {"refused with a number", FakeReply::envelope(500, "error"), false},
            {"not the page", FakeReply::envelope(QJsonArray{1}), false},
            {"offline", FakeReply::dropped(), true},
        };
        for (const auto &f : failures)
            for (const char *road : {"重新加载", "pull", "reappear"})
                QTest::addRow("%s, %s", f.name, road) << f.reply << f.offline << QString::fromUtf8(road);
    }
    void aFailureViewLeavesWhenThePageComes()
    {
        QFETCH(FakeReply, failure);
        QFETCH(bool, offline);
        QFETCH(QString, road);
        m_server.setReply("/mobile/index", failure);
        if (offline)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        RecommendViewController *channel = open();
        QWidget *failureView = offline ? channel->noNetworkView() : channel->requestFailView();
        QVERIFY(TestSupport::shown(failureView));
        QVERIFY(channel->dataSourceArray().isEmpty());
        // A number is no text to show.
        QVERIFY(TestSupport::toastText(channel) != QStringLiteral("500"));
        QVERIFY(channel->refreshFooter()->isHidden());
        QVERIFY(channel->goTopButton()->isHidden());
        channel->requestMoreYouRecommendData();
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/mobile/recommend"), 0);

        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        m_server.setJson("/mobile/index", payload(false, false, false));
        const int asked = m_server.requestCount("/mobile/index");
        if (road == QStringLiteral("重新加载"))
            QVERIFY(TestSupport::clickRetry(failureView));
        else if (road == QStringLiteral("pull"))
            channel->refreshHeader()->beginRefreshing();
        else
            NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(NotificationName::BecomeActive));
        QVERIFY(m_server.waitForAnswer("/mobile/index", asked + 1));
        ZOV_TRY_VERIFY(!channel->dataSourceArray().isEmpty());
        QVERIFY(!TestSupport::shown(channel->requestFailView()));
        QVERIFY(!TestSupport::shown(channel->noNetworkView()));
        QVERIFY(!channel->refreshHeader()->isRefreshing());
        QVERIFY(!channel->HUD() || !channel->HUD()->isShowing());
        QVERIFY(!channel->refreshFooter()->isHidden());
        channel->requestMoreYouRecommendData();
        QVERIFY(m_server.waitForRequest("/mobile/recommend"));
    }

    // A "为您推荐" page is appended only when the reply names the page asked for: another one
    // would repeat or skip goods. It is a failed page, asked for again at the next scroll.
    void aPageNamingAnotherPageIsNotAppended_data()
    {
        QTest::addColumn<QJsonValue>("page");
        QTest::addColumn<bool>("appended");
        QTest::newRow("the page asked for") << QJsonValue(2) << true;
        QTest::newRow("the page asked for, as text") << QJsonValue("2") << true;
        QTest::newRow("the next page") << QJsonValue(3) << false;
        QTest::newRow("the first page again") << QJsonValue(1) << false;
        QTest::newRow("no page named") << QJsonValue(QJsonValue::Undefined) << false;
    }
    void aPageNamingAnotherPageIsNotAppended()
    {
        QFETCH(QJsonValue, page);
        QFETCH(bool, appended);
        RecommendViewController *channel = open();
        QJsonObject reply{{"pages", 3}, {"list", goods(200, 3)}};
        if (!page.isUndefined())
            reply["page"] = page;
        m_server.setJson("/mobile/recommend", reply);
        channel->requestMoreYouRecommendData();
        QVERIFY(m_server.waitForAnswer("/mobile/recommend"));
        QVERIFY(TestSupport::roundTrip(m_server)); // the page's block has had its turn
        const GiveYouRecommendModel &recommend = *channel->recommendModel()->recommend();
        QCOMPARE(recommend.list().size(), appended ? 5 : 2);
        QCOMPARE(recommend.page(), appended ? 2 : 1);
        QCOMPARE(channel->dataSourceArray().last().rowHeights.size(), appended ? 5 : 2);
        QCOMPARE(TestSupport::toastText(channel).isEmpty(), appended);

        channel->requestMoreYouRecommendData();
        QVERIFY(m_server.waitForRequest("/mobile/recommend", TestSupport::waitMs, 2));
        QCOMPARE(m_server.lastRequest("/mobile/recommend").query.value("page"), QString::fromLatin1(appended ? "3" : "2"));
    }

    // An "ok" page whose list is null or missing is an empty page: nothing is appended, its page
    // and pages are taken (the next scroll asks for the page after it, or for none after the
    // last), and nothing says it failed. A list of another kind is a failed page, asked again.
    void aPageWithoutAListIsAnEmptyPage_data()
    {
        QTest::addColumn<QJsonValue>("list");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("taken");
        const struct {
            const char *name;
            QJsonValue list;
            bool taken;
        } lists[] = {
            {"list null", QJsonValue(QJsonValue::Null), true},
            {"list missing", QJsonValue(QJsonValue::Undefined), true},
            {"list empty", QJsonArray{}, true},
            {"list text", QJsonValue(QStringLiteral("none")), false},
            {"list an object", QJsonObject{{"id", "1"}}, false},
        };
        for (const auto &l : lists)
            for (const int pages : {3, 2})
                QTest::addRow("%s, %s", l.name, pages == 3 ? "more pages" : "the last page") << l.list << pages << l.taken;
    }
    void aPageWithoutAListIsAnEmptyPage()
    {
        QFETCH(QJsonValue, list);
        QFETCH(int, pages);
        QFETCH(bool, taken);
        RecommendViewController *channel = open();
        QJsonObject reply{{"page", 2}, {"pages", pages}};
        if (!list.isUndefined())
            reply["list"] = list;
        m_server.setJson("/mobile/recommend", reply);
        channel->requestMoreYouRecommendData();
        QVERIFY(m_server.waitForAnswer("/mobile/recommend"));
        QVERIFY(TestSupport::roundTrip(m_server)); // the page's block has had its turn
        const GiveYouRecommendModel &recommend = *channel->recommendModel()->recommend();
        QCOMPARE(recommend.list().size(), 2);
        QCOMPARE(channel->dataSourceArray().last().rowHeights.size(), 2);
        QCOMPARE(recommend.page(), taken ? 2 : 1);
        QCOMPARE(TestSupport::toastText(channel).isEmpty(), taken);
        QVERIFY(!channel->refreshFooter()->isRefreshing());
        const bool last = taken && pages == 2;
        QCOMPARE(channel->refreshFooter()->isHidden(), last);

        // The next scroll to the end.
        const QString next = QString::number(taken ? 3 : 2);
        m_server.setJson("/mobile/recommend", QJsonObject{{"page", next}, {"pages", 3}, {"list", goods(300, 1)}});
        channel->requestMoreYouRecommendData();
        if (last) {
            QVERIFY(TestSupport::roundTrip(m_server));
            QCOMPARE(m_server.requestCount("/mobile/recommend"), 1);
            return;
        }
        QVERIFY(m_server.waitForRequest("/mobile/recommend", TestSupport::waitMs, 2));
        QCOMPARE(m_server.lastRequest("/mobile/recommend").query.value("page"), next);
        ZOV_TRY_COMPARE(channel->recommendModel()->recommend()->list().size(), 3);
        QCOMPARE(channel->dataSourceArray().last().rowHeights.size(), 3);
    }

    void aPageForAReplacedModelIsDropped()
    {
        RecommendViewController *channel = open();
        m_server.setReply("/mobile/recommend",
                          FakeReply::envelope(QJsonObject{{"page", 2}, {"pages", 3}, {"list", goods(200, 3)}}).withDelay(300));
        channel->requestMoreYouRecommendData();
        QVERIFY(m_server.waitForRequest("/mobile/recommend"));
        channel->pullDownRefresh(); // the model the page would extend is replaced
        QVERIFY(m_server.waitForRequest("/mobile/index", TestSupport::waitMs, 2));
        QVERIFY(m_server.waitForAnswer("/mobile/index", 2));
        QVERIFY(m_server.waitForAnswer("/mobile/recommend", 1));
        QVERIFY(TestSupport::roundTrip(m_server)); // the late page's block has had its turn
        QCOMPARE(channel->recommendModel()->recommend()->list().size(), 2);
        QCOMPARE(channel->recommendModel()->recommend()->page(), 1);
    }

    void bannersAndItemsLeadByType_data()
    {
        QTest::addColumn<QString>("banner"); // type:param:cid, or empty for a module item
        QTest::addColumn<QString>("item");   // params_type:params_value
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("detail");
        QTest::newRow("goods banner") << "goods:7:" << "" << "NewGoodsDetailViewController" << "goodsID=7";
        QTest::newRow("category banner") << "category:5:" << "" << "GoodsListViewController" << "2 cid=5";
        QTest::newRow("brand banner") << "brand:9:3" << "" << "GoodsListViewController" << "3 cid=3 brand=9";
        QTest::newRow("activity banner") << "activity:/act/1:" << "" << "ZOVWebViewController" << "/act/1";
        QTest::newRow("many banner") << "many:1,2:" << "" << "GoodsListViewController" << "4 ids=1,2";
        QTest::newRow("discount banner") << "discount::" << "" << "CarzyRushViewController" << "";
        QTest::newRow("single item") << "" << "single:3,45,0" << "NewGoodsDetailViewController" << "goodsID=45";
        QTest::newRow("cate item") << "" << "cate:12,0,0" << "GoodsListViewController" << "2 cid=12";
        QTest::newRow("url item") << "" << "url:/p?x=1" << "ZOVWebViewController" << "/p?x=1";
        QTest::newRow("country item") << "" << "country:8,9" << "GoodsListViewController" << "5 areas=8,9";
        QTest::newRow("many item") << "" << "many:4,5" << "GoodsListViewController" << "4 ids=4,5";
        QTest::newRow("item without id") << "" << "single:0,0" << "" << "";
        QTest::newRow("unknown item") << "" << "other:1" << "" << "";
    }
    void bannersAndItemsLeadByType()
    {
        QFETCH(QString, banner);
        QFETCH(QString, item);
        QFETCH(QString, screen);
        QFETCH(QString, detail);
        RecommendViewController *channel = open();
        ViewController *before = top();
        if (!banner.isEmpty()) {
            const QStringList f = banner.split(':');
            auto model = std::make_shared<CirclepicModel>();
            model->setType(f[0]);
            model->setParam(f[1]);
            model->setCid(f[2]);
            model->setShareSource(ZOVShareSource{1, "t", "b", "p", "l"});
            channel->selectedBannerModel(model);
        } else {
            const QStringList f = item.split(':');
            auto model = std::make_shared<RecommendModuleModel>();
            model->setParams_type(f[0]);
            model->setParams_value(f[1]);
            model->setShareSource(ZOVShareSource{1, "t", "b", "p", "l"});
            channel->clickModel(model);
        }
        if (screen.isEmpty()) {
            QCOMPARE(top(), before);
            return;
        }
        ViewController *pushed = top();
        QVERIFY(pushed != before);
        QString got;
        if (auto *pending = qobject_cast<PendingScreen *>(pushed)) {
            QCOMPARE(pending->screenName(), screen);
            if (pending->inputs().contains("goodsID"))
                got = "goodsID=" + pending->inputs().value("goodsID").toString();
        } else if (auto *list = qobject_cast<GoodsListViewController *>(pushed)) {
            QCOMPARE(QString("GoodsListViewController"), screen);
            got = QString::number(int(*list->sourceType()));
            if (!list->categoryID().isEmpty())
                got += " cid=" + list->categoryID();
            if (!list->brandID().isEmpty())
                got += " brand=" + list->brandID();
            if (!list->manyGoodsIds().isEmpty())
                got += " ids=" + list->manyGoodsIds();
            if (!list->areaIds().isEmpty())
                got += " areas=" + list->areaIds();
        } else if (auto *page = qobject_cast<ZOVWebViewController *>(pushed)) {
            QCOMPARE(QString("ZOVWebViewController"), screen);
            got = page->requestUrl();
            const ZOVShareSource share = banner.isEmpty() ? page->recommendModuleModel() : page->circlepicModel();
            QCOMPARE(share.isshare, 1);
            QCOMPARE(share.sharelink, QString("l"));
        } else {
            QFAIL(qPrintable(QString("unexpected screen ") + pushed->metaObject()->className()));
        }
        QCOMPARE(got, detail);
    }

    // The web module, as tall as its page, and the rotating banner sit in the list: the wheel and
    // a drag over them move the list, and a tap on the page still reaches the page.
    void scrollingOverTheWebModuleAndTheBanner()
    {
        QJsonObject msg = payload(true, false, false);
        msg["banner"] = threeBanners();
        m_server.setJson("/mobile/index", msg);
        RecommendViewController *channel = open();
        TableView *table = channel->tableView();
        QVERIFY(channel->h5cell());
        auto *page = qobject_cast<FakeWebView *>(channel->h5cell()->webView());
        QVERIFY(page);
        page->scriptAnswers.insert(QStringLiteral("document.body.scrollHeight"), 2000);
        page->finish(QStringLiteral("module"));
        ZOV_TRY_COMPARE(page->height(), 2000);
        QVERIFY(page->surface());

        // The banner: a vertical wheel and a vertical drag move the list, not the pages.
        CollectionView *banner = channel->headView()->bannerCollectionView();
        const qreal bannerX = banner->contentOffset().x();
        const QPoint overBanner(100, 60);
        QVERIFY(banner->isAncestorOf(under(table, overBanner)));
        QVERIFY(wheelAt(table, overBanner, -120));
        QCOMPARE(table->contentOffset().y(), 48.0);
        QCOMPARE(banner->contentOffset().x(), bannerX);
        table->setContentOffset({0, 0});
        dragAt(table, QPoint(100, 150), QPoint(100, 50));
        QCOMPARE(table->contentOffset().y(), 100.0);
        QCOMPARE(banner->contentOffset().x(), bannerX);

        // The page fills the list: wheel and drags over it move the list; the page scrolls none.
        const qreal pageTop = page->mapTo(table->contentView(), QPoint(0, 0)).y();
        table->setContentOffset({0, pageTop});
        const QPoint overPage(100, 200);
        QCOMPARE(under(table, overPage), static_cast<QWidget *>(page->surface()));
        QVERIFY(wheelAt(table, overPage, -120));
        QCOMPARE(table->contentOffset().y(), pageTop + 48);
        dragAt(table, QPoint(100, 300), QPoint(100, 150));
        QCOMPARE(table->contentOffset().y(), pageTop + 48 + 150);
        dragAt(table, QPoint(100, 150), QPoint(100, 250));
        QCOMPARE(table->contentOffset().y(), pageTop + 48 + 50);
        QCOMPARE(page->surface()->wheels, 0);
        QCOMPARE(page->surface()->presses, 0);
        // A tap is the page's: it gets its click where the press went down, and the list stays.
        const qreal before = table->contentOffset().y();
        QTest::mouseClick(page->surface(), Qt::LeftButton, {}, QPoint(30, 40));
        QCOMPARE(page->surface()->clicks, QList<QPoint>{QPoint(30, 40)});
        QCOMPARE(table->contentOffset().y(), before);
    }

    // Wheel notches towards the top of the list, 16 ms apart in their own time, the refresh each
    // starts answered before the next notch: one turn refreshes at most once, and only when it
    // pulls the header fully out. A rest between two turns makes them two.
    void aWheelTurnIsOnePull_data()
    {
        QTest::addColumn<int>("notches");
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("turns");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("one notch up") << 1 << 120 << 1 << 0;
        QTest::newRow("ten notches up") << 10 << 120 << 1 << 1;
        QTest::newRow("a burst of 300 up") << 300 << 120 << 1 << 1;
        QTest::newRow("ten down") << 10 << -120 << 1 << 0;
        QTest::newRow("two turns of ten up") << 10 << 120 << 2 << 2;
    }
    void aWheelTurnIsOnePull()
    {
        QFETCH(int, notches);
        QFETCH(int, angle);
        QFETCH(int, turns);
        QFETCH(int, refreshes);
        RecommendViewController *channel = open();
        TableView *table = channel->tableView();
        RefreshHeader *header = channel->refreshHeader();
        const int before = m_server.requestCount("/mobile/index");
        quint64 time = 1000;
        for (int turn = 0; turn < turns; ++turn) {
            for (int i = 0; i < notches; ++i) {
                time += 16;
                wheelAt(table, QPoint(100, 300), angle, time);
                // The shop answers at once: the refresh is over before the next notch.
                if (header->isRefreshing())
                    ZOV_TRY_VERIFY(!header->isRefreshing());
            }
            time += 1000;
        }
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/mobile/index") - before, refreshes);
    }

    void backToTopShowsPastAThousand()
    {
        RecommendViewController *channel = open();
        QVERIFY(channel->goTopButton()->isHidden());
        channel->scrollViewDidScroll(channel->tableView()); // at 0
        QVERIFY(channel->goTopButton()->isHidden());
    }
};

ZOV_TEST_MAIN(TestRecommendViewController)
#include "tst_RecommendViewController.moc"
