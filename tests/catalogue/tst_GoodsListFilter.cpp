#include "support/FakeShopServer.h"
#include "support/FocusWatch.h"
#include "support/HandMouse.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "catalogue/FilterView.h"
#include "catalogue/GoodsListFilter.h"
#include "catalogue/GoodsListViewController.h"
#include "core/NotificationNames.h"
#include "support/PendingScreen.h"
#include "core/ScreenRoutes.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Reachability.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>

#include <memory>

using namespace TestSupport;

namespace {

// One page of goods whose ids name the query they answer ("<cid|keyword>-<i>").
FakeReply pageFor(const RecordedRequest &r, int delayMs = 0)
{
    const QString tag = r.query.value("cid", r.query.value("keyword", r.query.value("brandid")));
    QJsonArray list;
    for (int i = 0; i < 2; ++i)
        list.append(QJsonObject{{"id", QStringLiteral("%1-%2").arg(tag).arg(i)}, {"name", tag}, {"price", "9.90"}});
    FakeReply reply = FakeReply::envelope(QJsonObject{{"page", 1}, {"pages", 1}, {"list", list}});
    reply.withDelay(delayMs);
    return reply;
}

QJsonArray named(std::initializer_list<std::pair<const char *, const char *>> pairs, const char *idKey = "id",
                 const char *nameKey = "name")
{
    QJsonArray array;
    for (const auto &p : pairs)
        array.append(QJsonObject{{idKey, p.first}, {nameKey, QString::fromUtf8(p.second)}});
    return array;
}

QVariantMap queryOf(const RecordedRequest &r)
{
    QVariantMap map;
    for (auto it = r.query.cbegin(); it != r.query.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

QStringList titlesOf(const FilterView *panel)
{
    QStringList titles;
    for (const FilterSection &section : panel->data())
        titles << section.title;
    return titles;
}

int indexOf(const FilterView *panel, const QString &title, const QString &id, IndexPath *path)
{
    const QList<FilterSection> data = panel->data();
    for (int s = 0; s < data.size(); ++s)
        for (int i = 0; i < data[s].options.size(); ++i)
            if (data[s].title == title && data[s].options[i].ID == id) {
                *path = IndexPath(s, i);
                return 1;
            }
    return 0;
}

const QStringList kOptionPaths{"/category/type", "/category/place", "/category/brand", "/attr/repertory"};

// The roads by which the goods of a list whose first load failed come back.
enum class Road { Retry, Pull, Filter, Sort, Search, Reappear };

} // namespace

Q_DECLARE_METATYPE(Road)

class TestGoodsListFilter : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;
    ScreenFixture m_screens;

    GoodsListViewController *open(int type, const QVariantMap &inputs)
    {
        m_screens.open();
        auto *list = new GoodsListViewController;
        list->setSourceType(GoodsListQuery::sourceTypeFromNumber(type));
        list->setCategoryID(inputs.value("categoryID").toString());
        list->setKeyword(inputs.value("keyword").toString());
        list->setBrandID(inputs.value("brandID").toString());
        list->setPlaceID(inputs.value("placeID").toString());
        return m_screens.push(list);
    }

    // A list of that type whose first page and four option lists have arrived.
    GoodsListViewController *openLoaded(int type, const QVariantMap &inputs)
    {
        GoodsListViewController *list = open(type, inputs);
        [&] {
            ZOV_TRY_VERIFY(list->query().isLoaded());
            QVERIFY(m_server.waitForAnswer("/attr/repertory"));
            QVERIFY(m_server.waitForAnswer("/category/brand"));
            QVERIFY(roundTrip(m_server));
        }();
        return list;
    }

    // Opens the panel, taps the options named (section title, id) and confirms.
    static void confirm(GoodsListViewController *list, const QList<QPair<QString, QString>> &choices)
    {
        list->shaixuan();
        FilterView *panel = list->filterView();
        QVERIFY(panel);
        for (const auto &choice : choices) {
            IndexPath path;
            QVERIFY2(indexOf(panel, choice.first, choice.second, &path), qPrintable(choice.second));
            panel->tapOption(path);
        }
        QTest::mouseClick(panel->ensureButton(), Qt::LeftButton);
    }

    // Once the list's requests are over, the server has received `count` requests for each
    // option list of `paths` and one for each other, and the list has read their answers.
    bool optionRequestsAre(const QStringList &paths, int count)
    {
        if (!roundTrip(m_server))
            return false;
        for (const QString &path : kOptionPaths) {
            const int expected = paths.contains(path) ? count : 1;
            if (m_server.requestCount(path) != expected) {
                qWarning("%s asked %d times, not %d: %s", qPrintable(path), m_server.requestCount(path), expected,
                         qPrintable(m_server.describeRequests()));
                return false;
            }
            if (!m_server.waitForAnswer(path, expected))
                return false;
        }
        return roundTrip(m_server);
    }

    // Asks the four option lists for category 7 and waits until they have come back and been read.
    bool loaded(GoodsListFilter &filter)
    {
        filter.loadOptions("7", {{"cid", "7"}});
        for (const char *path : {"/category/type", "/category/place", "/category/brand", "/attr/repertory"})
            if (!m_server.waitForAnswer(path))
                return false;
        return roundTrip(m_server);
    }

private slots:
    void initTestCase() { QVERIFY(serveShop(m_server)); }

    void init()
    {
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        for (const char *path : {"/goods/category", "/goods/search", "/goods/brand"})
            m_server.setHandler(path, [](const RecordedRequest &r) { return pageFor(r); });
        m_server.setJson("/category/type", named({{"12", "奶粉"}, {"13", "辅食"}}));
        m_server.setJson("/category/place", named({{"p1", "日本"}, {"p2", "澳洲"}}));
        m_server.setJson("/category/brand", named({{"b1", "甲"}, {"b2", "乙"}}, "brand_id", "brandname"));
        m_server.setJson("/attr/repertory", QJsonObject{{"list", named({{"r1", "保税仓"}})}});
        QVERIFY(freshRecord(m_server));
    }

    void cleanup() { m_screens.close(); }

    // ---- The option lists

    void optionRequests_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariantMap>("inputs");
        QTest::addColumn<QVariantMap>("placeQuery");
        QTest::newRow("2 category") << 2 << QVariantMap{{"categoryID", "7"}} << QVariantMap{{"cid", "7"}};
        QTest::newRow("3 brand") << 3 << QVariantMap{{"categoryID", "7"}, {"brandID", "b9"}}
                                 << QVariantMap{{"cid", "7"}, {"brandid", "b9"}};
        QTest::newRow("7 brand in category") << 7 << QVariantMap{{"categoryID", "7"}, {"brandID", "b9"}}
                                             << QVariantMap{{"cid", "7"}, {"brandid", "b9"}};
        QTest::newRow("8 place in category") << 8 << QVariantMap{{"categoryID", "7"}, {"placeID", "p9"}}
                                             << QVariantMap{{"cid", "7"}};
    }
    void optionRequests()
    {
        QFETCH(int, type);
        QFETCH(QVariantMap, inputs);
        QFETCH(QVariantMap, placeQuery);
        GoodsListViewController *list = openLoaded(type, inputs);
        QCOMPARE(queryOf(m_server.lastRequest("/category/type")), (QVariantMap{{"cid", "7"}}));
        QCOMPARE(queryOf(m_server.lastRequest("/category/place")), placeQuery);
        QCOMPARE(queryOf(m_server.lastRequest("/category/brand")), (QVariantMap{{"cid", "7"}}));
        QVERIFY(m_server.lastRequest("/attr/repertory").query.isEmpty());
        ZOV_TRY_VERIFY(list->filterOptions(FilterOptions::Kind::Place).has_value());
        QVERIFY(list->filterItem());
        QCOMPARE(list->filterItem()->text(), QString("筛选"));
    }

    void listsWithoutFilterAskForNoOptions_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariantMap>("inputs");
        QTest::newRow("0 keyword") << 0 << QVariantMap{{"keyword", "茶"}};
        QTest::newRow("2 category without its id") << 2 << QVariantMap{};
    }
    void listsWithoutFilterAskForNoOptions()
    {
        QFETCH(int, type);
        QFETCH(QVariantMap, inputs);
        GoodsListViewController *list = open(type, inputs);
        QVERIFY(roundTrip(m_server));
        for (const char *path : {"/category/type", "/category/place", "/category/brand", "/attr/repertory"})
            QCOMPARE(m_server.requestCount(path), 0);
        if (type == 0)
            QVERIFY(!list->filterItem());
    }

    // The option lists belong to the list: a reload or a retry asks only for a list that failed.
    void optionListsAreAskedOnceUnlessTheyFailed()
    {
        m_server.setJson("/category/brand", QString("服务器忙"), "error");
        GoodsListViewController *list = openLoaded(2, {{"categoryID", "7"}});
        m_server.setJson("/category/brand", named({{"b1", "甲"}}, "brand_id", "brandname"));
        for (int reload = 0; reload < 2; ++reload) {
            list->requestData();
            QVERIFY(m_server.waitForRequest("/goods/category", TestSupport::waitMs, 2 + reload));
        }
        QVERIFY(m_server.waitForAnswer("/category/brand", 2));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/category/type"), 1);
        QCOMPARE(m_server.requestCount("/category/place"), 1);
        QCOMPARE(m_server.requestCount("/attr/repertory"), 1);
        QCOMPARE(m_server.requestCount("/category/brand"), 2);
        QVERIFY(list->filterOptions(FilterOptions::Kind::Brand).has_value());
    }

    // A list opened without its category has nothing to filter within: confirming says so and
    // closes the panel instead of leaving it open with nothing happening.
    void confirmWithoutACategoryTellsTheMember()
    {
        GoodsListViewController *list = open(2, {});
        QVERIFY(roundTrip(m_server));
        QVERIFY(list->filterItem());
        confirm(list, {});
        QCOMPARE(toastText(list), QString("缺少分类，无法筛选"));
        QVERIFY(!list->isFilterOpen());
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/goods/category"), 0);
    }

    // Empty, refused and malformed option lists leave their sections out of the panel.
    void sectionsFollowTheLists()
    {
        m_server.setJson("/category/type", QJsonValue::Null);
        m_server.setJson("/category/place", QJsonObject{{"oops", 1}});
        m_server.setJson("/category/brand", QString("服务器忙"), "error");
        GoodsListViewController *list = openLoaded(2, {{"categoryID", "7"}});
        QVERIFY(list->filterOptions(FilterOptions::Kind::Type).has_value());
        QVERIFY(!list->filterOptions(FilterOptions::Kind::Place).has_value());
        QVERIFY(!list->filterOptions(FilterOptions::Kind::Brand).has_value());
        list->shaixuan();
        QCOMPARE(titlesOf(list->filterView()), QStringList{"发货仓库"});
        // Confirming with nothing chosen lists the category by its own id.
        QTest::mouseClick(list->filterView()->ensureButton(), Qt::LeftButton);
        QVERIFY(m_server.waitForRequest("/goods/category", TestSupport::waitMs, 2));
        QCOMPARE(queryOf(m_server.lastRequest("/goods/category")), (QVariantMap{{"cid", "7"}, {"page", "1"}}));
    }

    // ---- The filter comes back with the goods

    void theOptionsComeBackWithTheGoods_data()
    {
        QTest::addColumn<Road>("road");
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<FakeReply>("failure");
        const FakeReply serverError = FakeReply::text("busy", "text/plain", 500);
        const struct
        {
            const char *name;
            QStringList failing;
            FakeReply failure;
        } failures[] = {
            {"all four, http 500", kOptionPaths, serverError},
            {"all four, dropped", kOptionPaths, FakeReply::dropped()},
            {"type, http 500", {"/category/type"}, serverError},
            {"place, refusal with a null msg", {"/category/place"}, FakeReply::envelope(QJsonValue::Null, "error")},
            {"brand, refusal with a numeric msg", {"/category/brand"}, FakeReply::envelope(7, "error")},
            {"type, ok with an object for msg", {"/category/type"}, FakeReply::envelope(QJsonObject{{"id", "12"}})},
            {"warehouses, ok with text for msg", {"/attr/repertory"}, FakeReply::envelope("保税仓")},
            {"brand, dropped", {"/category/brand"}, FakeReply::dropped()},
        };
        const struct
        {
            const char *name;
            Road road;
        } roads[] = {{"retry", Road::Retry}, {"pull", Road::Pull},     {"filter", Road::Filter},
                     {"sort", Road::Sort},   {"search", Road::Search}, {"reappear", Road::Reappear}};
        for (const auto &road : roads) {
            for (const auto &failure : failures)
                QTest::addRow("%s / %s", road.name, failure.name) << road.road << failure.failing << failure.failure;
            // Offline the first load asks for nothing, options included; the sort bar lies under
            // the no-network view.
            if (road.road != Road::Sort)
                QTest::addRow("%s / network down at the first load", road.name)
                    << road.road << kOptionPaths << FakeReply();
        }
    }
    // A list whose first load failed, with some or all of its option lists, gets them back with
    // its goods by whichever road the goods come: each missing list is asked once more, those
    // held are not, and 筛选 then offers all four. The goods fail by the shop dropping the
    // connection (the retry view), or for the sort by a refusal, which leaves the sort bar in
    // sight; the search keeps the filter only in a home channel, so its row is one.
    void theOptionsComeBackWithTheGoods()
    {
        QFETCH(Road, road);
        QFETCH(QStringList, failing);
        QFETCH(FakeReply, failure);
        const bool offline = QByteArray(QTest::currentDataTag()).endsWith("network down at the first load");
        if (offline) {
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        } else {
            m_server.enqueueReply("/goods/category", road == Road::Sort ? FakeReply::envelope("稍后再试", "error")
                                                                         : FakeReply::dropped());
            for (const QString &path : failing)
                m_server.enqueueReply(path, failure);
        }
        GoodsListViewController *list = open(road == Road::Search ? 1 : 2, {{"categoryID", "7"}});
        QVERIFY(roundTrip(m_server));
        for (const QString &path : kOptionPaths)
            QVERIFY(m_server.waitForAnswer(path, offline ? 0 : 1));
        QVERIFY(m_server.waitForAnswer("/goods/category", offline ? 0 : 1));
        QVERIFY(roundTrip(m_server));
        QVERIFY(!list->query().isLoaded());
        QWidget *failureView = offline ? list->noNetworkView() : list->requestFailView();
        if (road == Road::Sort)
            QCOMPARE(toastText(list), QString("稍后再试"));
        else
            ZOV_TRY_VERIFY(shown(failureView));
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);

        switch (road) {
        case Road::Retry:
            QVERIFY(clickRetry(failureView));
            break;
        case Road::Pull:
            list->refreshHeader()->beginRefreshing();
            break;
        case Road::Filter:
            QTest::mouseClick(list->filterItem(), Qt::LeftButton);
            ZOV_TRY_VERIFY(list->isFilterOpen());
            QTest::mouseClick(list->filterView()->ensureButton(), Qt::LeftButton);
            break;
        case Road::Sort:
            QTest::mouseClick(qobject_cast<QPushButton *>(list->viewWithTag(GoodsListQuery::SaleTab)), Qt::LeftButton);
            break;
        case Road::Search:
            list->starSearchKeyword("奶粉");
            break;
        case Road::Reappear:
            m_screens.coverAndUncover();
            break;
        }
        ZOV_TRY_VERIFY(list->query().isLoaded());
        QVERIFY(!list->goods().isEmpty());
        QVERIFY(optionRequestsAre(failing, offline ? 1 : 2));

        list->shaixuan();
        QVERIFY(list->isFilterOpen());
        QCOMPARE(titlesOf(list->filterView()), (QStringList{"分类", "品牌", "原产国", "发货仓库"}));
        QVERIFY(list->filterView()->noticeLabel()->isHidden());
    }

    void anOptionListThatFailsAgainIsAskedOnceAndTold_data()
    {
        QTest::addColumn<Road>("road");
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<QStringList>("sections");
        // The retry asks for the option lists beside the page, the pull once the goods have come.
        for (Road road : {Road::Retry, Road::Pull}) {
            const char *name = road == Road::Retry ? "retry" : "pull";
            QTest::addRow("%s / type", name) << road << QStringList{"/category/type"}
                                             << QStringList{"品牌", "原产国", "发货仓库"};
            QTest::addRow("%s / all four", name) << road << kOptionPaths << QStringList{};
        }
    }
    // On the road back the shop answers the goods, late, but still fails option lists: each is
    // asked once for the gesture, and the panel says that options are missing, also when it
    // has no section to show, rather than standing empty.
    void anOptionListThatFailsAgainIsAskedOnceAndTold()
    {
        QFETCH(Road, road);
        QFETCH(QStringList, failing);
        QFETCH(QStringList, sections);
        m_server.enqueueReply("/goods/category", FakeReply::dropped());
        for (const QString &path : failing)
            m_server.setReply(path, FakeReply::text("busy", "text/plain", 500));
        GoodsListViewController *list = open(2, {{"categoryID", "7"}});
        ZOV_TRY_VERIFY(shown(list->requestFailView()));
        for (const QString &path : kOptionPaths)
            QVERIFY(m_server.waitForAnswer(path));
        QVERIFY(roundTrip(m_server));

        // The page comes after the option lists have failed.
        m_server.setHandler("/goods/category", [](const RecordedRequest &r) { return pageFor(r, 300); });
        if (road == Road::Retry)
            QVERIFY(clickRetry(list->requestFailView()));
        else
            list->refreshHeader()->beginRefreshing();
        ZOV_TRY_VERIFY(list->query().isLoaded());
        QVERIFY(optionRequestsAre(failing, 2));

        list->shaixuan();
        FilterView *panel = list->filterView();
        QCOMPARE(titlesOf(panel), sections);
        QVERIFY(!panel->noticeLabel()->isHidden());
        QCOMPARE(panel->noticeLabel()->text(), QString("筛选条件加载失败"));
        // Where no section shows it stands in the grid's place; else beside the confirm button.
        const QRect notice = panel->noticeLabel()->geometry();
        QVERIFY(!notice.intersects(panel->ensureButton()->geometry()));
        QCOMPARE(notice.top() < FilterView::kGridHeight, sections.isEmpty());
        QVERIFY(notice.right() < panel->width());
    }

    // ---- The panel

    // Closed by its shade, by 取消 or by a choice confirmed, the panel gives the keyboard focus
    // back to the field of the list that had it (its text not selected), or to nothing when
    // nothing had it; the next field in the focus chain never takes it.
    void closingGivesTheFocusBack_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("fieldFocused");
        for (const char *road : {"shade", "取消", "an option, then 确定"})
            for (const bool focused : {true, false})
                QTest::addRow("%s, %s", road, focused ? "a field had it" : "nothing had it")
                    << QString::fromUtf8(road) << focused;
    }
    void closingGivesTheFocusBack()
    {
        QFETCH(QString, road);
        QFETCH(bool, fieldFocused);
        GoodsListViewController *list = openLoaded(2, {{"categoryID", "7"}});
        // Fields under the panel's shade, as a screen with text fields has them.
        const TestSupport::TwoFields fields(list->view(), 400);
        list->view()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(list->view()->window()));
        TestSupport::focusOn(fieldFocused ? fields.field : nullptr);
        QWidget *const before = QApplication::focusWidget();
        QCOMPARE(before, fieldFocused ? fields.field : nullptr);

        TestSupport::HandMouse hand;
        hand.click(list->filterItem(), 0);
        QVERIFY(list->isFilterOpen());
        FilterView *panel = list->filterView();
        const TestSupport::FocusWatch watch;
        const int later = 3 * QGuiApplication::styleHints()->mouseDoubleClickInterval();
        if (road == QLatin1String("shade")) {
            hand.click(list->coatingView(), QPoint(10, 500), later);
        } else if (road == QLatin1String("取消")) {
            hand.click(list->filterItem(), later);
        } else {
            IndexPath brand;
            QVERIFY(indexOf(panel, "品牌", "b2", &brand));
            QWidget *option = panel->collectionView()->cellForItemAtIndexPath(brand);
            QVERIFY(option && option->isVisible());
            hand.click(option, later);
            hand.click(panel->ensureButton(), 2 * later);
        }
        QVERIFY(!list->isFilterOpen());
        QVERIFY(list->coatingView()->isHidden());

        QCOMPARE(fields.faultAfterClosing(before, watch, [panel](const QWidget *w) { return panel->isAncestorOf(w); }),
                 QString());
    }


    // The rest of a double click on 筛选 falls on the panel's shade or on 取消: the panel that has
    // just opened stays open; a tap after the double-click interval closes it.
    void aDoubleClickOnTheFilterItemLeavesThePanelOpen()
    {
        GoodsListViewController *list = openLoaded(2, {{"categoryID", "7"}});
        TestSupport::HandMouse mouse;
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        mouse.click(list->filterItem(), 0);
        QVERIFY(list->isFilterOpen());
        mouse.click(list->filterItem(), interval / 4);
        QVERIFY(list->isFilterOpen());
        mouse.click(list->filterItem(), 3 * interval);
        QVERIFY(!list->isFilterOpen());
    }

    void openingAndClosing()
    {
        GoodsListViewController *list = openLoaded(2, {{"categoryID", "7"}});
        list->shaixuan();
        FilterView *panel = list->filterView();
        QVERIFY(panel && list->isFilterOpen());
        QCOMPARE(titlesOf(panel), (QStringList{"分类", "品牌", "原产国", "发货仓库"}));
        QCOMPARE(panel->geometry(), QRect(0, 0, Screen::width(), 350));
        QCOMPARE(panel->collectionView()->geometry(), QRect(0, 0, Screen::width(), 310));
        QVERIFY(list->coatingView()->isVisible());
        QCOMPARE(list->filterItem()->text(), QString("取消"));

        // A tap on the dimming layer closes the panel and applies nothing; the choice stays.
        IndexPath brand;
        QVERIFY(indexOf(panel, "品牌", "b2", &brand));
        panel->tapOption(brand);
        const int before = m_server.requestCount() - m_server.requestCount(markerPath);
        QTest::mouseClick(list->coatingView(), Qt::LeftButton, {}, QPoint(10, 500));
        QVERIFY(!list->isFilterOpen());
        QCOMPARE(panel->height(), 0);
        QVERIFY(list->coatingView()->isHidden());
        QCOMPARE(list->filterItem()->text(), QString("筛选"));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount() - m_server.requestCount(markerPath), before);
        QTest::mouseClick(list->filterItem(), Qt::LeftButton);
        QCOMPARE(list->filterView(), panel);
        QCOMPARE(panel->brandID(), QString("b2"));
        QTest::mouseClick(list->filterItem(), Qt::LeftButton);
        QVERIFY(!list->isFilterOpen());

        // Leaving the screen throws the panel away: the next one starts without a choice.
        m_screens.coverAndUncover();
        QVERIFY(!list->filterView());
        list->shaixuan();
        QCOMPARE(list->filterView()->brandID(), QString());
    }

    // ---- The confirmed choice

    void confirmSendsTheFilterKeys_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariantMap>("inputs");
        QTest::addColumn<bool>("sortFirst");
        QTest::addColumn<QStringList>("choices"); // "title:id"
        QTest::addColumn<QVariantMap>("sent");
        const QVariantMap cat{{"categoryID", "7"}};
        const QVariantMap brandIn{{"categoryID", "7"}, {"brandID", "b9"}};
        QTest::newRow("type only") << 2 << cat << false << QStringList{"分类:12"}
                                   << QVariantMap{{"cid", "12"}, {"page", "1"}};
        QTest::newRow("all four, after a sort")
            << 6 << cat << true << QStringList{"分类:13", "品牌:b1", "原产国:p2", "发货仓库:r1"}
            << QVariantMap{{"cid", "13"}, {"brandid", "b1"}, {"placeid", "p2"}, {"repertoryid", "r1"},
                           {"sort", "sale"}, {"sortby", "desc"}, {"page", "1"}};
        QTest::newRow("warehouse keeps the list's brand")
            << 7 << brandIn << false << QStringList{"发货仓库:r1"}
            << QVariantMap{{"cid", "7"}, {"brandid", "b9"}, {"repertoryid", "r1"}, {"page", "1"}};
        QTest::newRow("a brand list goes to its category")
            << 3 << brandIn << false << QStringList{} << QVariantMap{{"cid", "7"}, {"brandid", "b9"}, {"page", "1"}};
        QTest::newRow("a chosen brand replaces the list's")
            << 7 << brandIn << false << QStringList{"品牌:b2"} << QVariantMap{{"cid", "7"}, {"brandid", "b2"}, {"page", "1"}};
        QTest::newRow("a place list keeps its place")
            << 8 << QVariantMap{{"categoryID", "7"}, {"placeID", "p9"}} << false << QStringList{"分类:12"}
            << QVariantMap{{"cid", "12"}, {"placeid", "p9"}, {"page", "1"}};
    }
    void confirmSendsTheFilterKeys()
    {
        QFETCH(int, type);
        QFETCH(QVariantMap, inputs);
        QFETCH(bool, sortFirst);
        QFETCH(QStringList, choices);
        QFETCH(QVariantMap, sent);
        GoodsListViewController *list = openLoaded(type, inputs);
        if (sortFirst) {
            list->firstTab(qobject_cast<QPushButton *>(list->viewWithTag(102)));
            QVERIFY(roundTrip(m_server));
        }
        QList<QPair<QString, QString>> picks;
        for (const QString &choice : choices)
            picks.append({choice.section(':', 0, 0), choice.section(':', 1)});
        m_server.clearRequests();
        confirm(list, picks);
        QVERIFY(!list->isFilterOpen());
        QVERIFY(m_server.waitForRequest("/goods/category"));
        QCOMPARE(queryOf(m_server.lastRequest("/goods/category")), sent);
        ZOV_TRY_VERIFY(list->query().isLoaded());
        // Shown again, a filtered list keeps what it shows.
        m_screens.coverAndUncover();
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/goods/category"), 1);
    }

    void aReplyForAReplacedFilterIsDropped()
    {
        GoodsListViewController *list = openLoaded(2, {{"categoryID", "7"}});
        // The first filter's answer comes late, after the second one's.
        m_server.setHandler("/goods/category",
                            [](const RecordedRequest &r) { return pageFor(r, r.query.value("cid") == "12" ? 400 : 0); });
        confirm(list, {{"分类", "12"}});
        list->filterView()->tapOption(IndexPath(0, 1)); // 13 in place of 12
        confirm(list, {});
        QVERIFY(m_server.waitForAnswer("/goods/category", 3));
        ZOV_TRY_COMPARE(list->goods().size(), 2);
        QCOMPARE(list->goods().value(0)->ID(), QString("13-0"));
        QCOMPARE(list->query().parameters().value("cid").toString(), QString("13"));
    }

    void anOfflineConfirmKeepsThePanel()
    {
        GoodsListViewController *list = openLoaded(2, {{"categoryID", "7"}});
        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        confirm(list, {{"分类", "12"}});
        QCOMPARE(toastText(list), QString("当前网络不可用，请检测网络设置"));
        QVERIFY(list->isFilterOpen());
        QCOMPARE(list->query().parameters().value("cid").toString(), QString("7"));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/goods/category"), 1);
    }

    // ---- The search inside the list

    void searchingInACategoryList()
    {
        PendingScreen::standIn(ScreenRoutes::Search);
        GoodsListViewController *list = openLoaded(7, {{"categoryID", "7"}, {"brandID", "b9"}});
        list->firstTab(qobject_cast<QPushButton *>(list->viewWithTag(104)));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(list->searchBar(), list->titleView());

        // Editing the bar opens the search screen over the list, with its way back.
        list->searchBar()->setFocus();
        ZOV_TRY_VERIFY(list->searchViewController()->view()->isVisible());
        auto *search = qobject_cast<PendingScreen *>(list->searchViewController());
        QVERIFY(search);
        QCOMPARE(search->screenName(), ScreenRoutes::Search);
        QCOMPARE(search->inputs().value("delegate").value<QObject *>(), list);
        QVERIFY(list->searchCancelItem());
        QCOMPARE(list->rightBarButtonItem(), list->searchCancelItem());

        // A blank keyword sends nothing and closes the search.
        m_server.clearRequests();
        list->starSearchKeyword("   ");
        QVERIFY(!list->searchViewController()->view()->isVisible());
        QCOMPARE(list->rightBarButtonItem(), list->filterItem());

        list->searchBar()->setFocus();
        ZOV_TRY_VERIFY(list->searchViewController()->view()->isVisible());
        list->searchBar()->setText(" 奶粉 ");
        QTest::keyClick(list->searchBar(), Qt::Key_Return);
        QVERIFY(m_server.waitForRequest("/goods/search"));
        QCOMPARE(queryOf(m_server.lastRequest("/goods/search")),
                 (QVariantMap{{"keyword", "奶粉"}, {"sort", "created"}, {"sortby", "desc"}, {"page", "1"}}));
        QCOMPARE(m_server.requestCount("/goods/category"), 0);
        QVERIFY(!list->searchViewController()->view()->isVisible());
        QCOMPARE(list->searchBar()->text(), QString("奶粉"));
        QVERIFY2(!list->rightBarButtonItem(), "a keyword result has no filter");
        ZOV_TRY_VERIFY(!list->goods().isEmpty() && list->goods().value(0)->ID() == QString("奶粉-0"));

        // "取消" on a later search leaves no right item and the bar with the keyword.
        list->searchBar()->setFocus();
        ZOV_TRY_VERIFY(list->searchCancelItem());
        list->searchBar()->setText("别的");
        QTest::mouseClick(list->searchCancelItem(), Qt::LeftButton);
        QCOMPARE(list->searchBar()->text(), QString("奶粉"));
        QVERIFY(!list->rightBarButtonItem());
        // Pull-down stays with the search.
        list->refreshHeader()->beginRefreshing();
        QVERIFY(m_server.waitForRequest("/goods/search", TestSupport::waitMs, 2));
    }

    void searchingInAKeywordListKeepsTheSort()
    {
        GoodsListViewController *list = open(0, {{"keyword", "茶"}});
        ZOV_TRY_VERIFY(list->query().isLoaded());
        QCOMPARE(list->searchBar()->text(), QString("茶"));
        list->firstTab(qobject_cast<QPushButton *>(list->viewWithTag(103)));
        QVERIFY(roundTrip(m_server));
        list->starSearchKeyword("咖啡");
        QVERIFY(m_server.waitForRequest("/goods/search", TestSupport::waitMs, 3));
        QCOMPARE(queryOf(m_server.lastRequest("/goods/search")),
                 (QVariantMap{{"keyword", "咖啡"}, {"sort", "price"}, {"sortby", "asc"}, {"page", "1"}}));
        QCOMPARE(list->keyword(), QString("咖啡"));
    }

    // A search the server refused is asked again when the list comes back, not the list's source.
    void aRefusedSearchIsRepeated()
    {
        GoodsListViewController *list = openLoaded(2, {{"categoryID", "7"}});
        m_server.setJson("/goods/search", QString("稍后再试"), "error");
        list->starSearchKeyword("奶粉");
        ZOV_TRY_COMPARE(toastText(list), QString("稍后再试"));
        QVERIFY(!list->query().isLoaded());
        m_server.setHandler("/goods/search", [](const RecordedRequest &r) { return pageFor(r); });
        m_server.clearRequests();
        m_screens.coverAndUncover();
        QVERIFY(m_server.waitForRequest("/goods/search"));
        QCOMPARE(m_server.lastRequest("/goods/search").query.value("keyword"), QString("奶粉"));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/goods/category"), 0);
        ZOV_TRY_VERIFY(list->query().isLoaded());
    }

    // ---- A home channel tells the home screen the panel's state, never a flip

    void aChannelTellsTheHomeButtonItsState()
    {
        QList<bool> told;
        QObject observer;
        NotificationCenter::defaultCenter().addObserver(&observer, NotificationName::HomeRightBtn,
                                                        [&](const Notification &n) {
                                                            told << n.userInfo.value("selected").toBool();
                                                        });
        GoodsListViewController *list = openLoaded(1, {{"categoryID", "7"}});
        list->shaixuan();
        list->cancelShaixuan();
        list->shaixuan();
        QTest::mouseClick(list->filterView()->ensureButton(), Qt::LeftButton);
        list->shaixuan();
        // Thrown away while open: the home button is told it is closed.
        m_screens.coverAndUncover();
        QCOMPARE(told, (QList<bool>{true, false, true, false, true, false}));
    }

    // A list on its way or read is not asked again; one refused is, alone.
    void eachListIsAskedUntilItIsRead()
    {
        m_server.setJson("/category/type", QString("稍后再试"), "error");
        m_server.setReply("/category/brand", FakeReply::envelope(named({{"b1", "甲"}}, "brand_id", "brandname"))
                                                  .withDelay(300));
        GoodsListFilter filter;
        filter.loadOptions("7", {{"cid", "7"}});
        QVERIFY(m_server.waitForAnswer("/category/type"));
        filter.loadOptions("7", {{"cid", "7"}}); // the brands are still on their way
        QVERIFY(m_server.waitForAnswer("/category/brand"));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/category/brand"), 1);
        QVERIFY(!filter.options(FilterOptions::Kind::Type));
        QCOMPARE(filter.options(FilterOptions::Kind::Brand)->size(), 1);

        m_server.setJson("/category/type", named({{"12", "奶粉"}, {"13", "辅食"}}));
        m_server.clearRequests();
        filter.loadOptions("7", {{"cid", "7"}});
        QVERIFY(m_server.waitForAnswer("/category/type"));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/category/type"), 1);
        for (const char *path : {"/category/place", "/category/brand", "/attr/repertory"})
            QCOMPARE(m_server.requestCount(path), 0);
        QCOMPARE(filter.options(FilterOptions::Kind::Type)->size(), 2);
    }

    // ---- The filter alone, on a bare widget

    // The panel offers the lists that hold something, in the panel's order; "确定" hands the
    // tapped options over and leaves the panel to the list; a tap on the dimmed layer closes it
    // with no choice. Each opening and closing is told once.
    void thePanelHandsOverTheChoice()
    {
        m_server.setJson("/category/place", QJsonArray());
        GoodsListFilter filter;
        QVERIFY(loaded(filter));
        QWidget host;
        host.resize(375, 667);
        host.show();
        QSignalSpy opened(&filter, &GoodsListFilter::openChanged);
        QSignalSpy chosen(&filter, &GoodsListFilter::chosen);
        filter.open(&host, 0);
        filter.open(&host, 0);
        QVERIFY(filter.isOpen());
        QCOMPARE(filter.panel()->parentWidget(), &host);
        QCOMPARE(titlesOf(filter.panel()), (QStringList{"分类", "品牌", "发货仓库"}));
        filter.panel()->tapOption(IndexPath(0, 1));
        filter.panel()->tapOption(IndexPath(2, 0));
        QTest::mouseClick(filter.panel()->ensureButton(), Qt::LeftButton);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first(), (QVariantList{"13", "", "", "r1"}));
        QVERIFY(filter.isOpen());

        QTest::mouseClick(filter.coatingView(), Qt::LeftButton, {}, QPoint(10, 500));
        QVERIFY(!filter.isOpen());
        QVERIFY(filter.coatingView()->isHidden());
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.at(0).first().toBool(), true);
        QCOMPARE(opened.at(1).first().toBool(), false);
    }

    // Thrown away while open, the panel is told closed; a filter that goes takes its panel and
    // layer from a host that stays.
    void thePanelGoesWithItsFilter()
    {
        QWidget host;
        host.resize(375, 667);
        auto filter = std::make_unique<GoodsListFilter>();
        QVERIFY(loaded(*filter));
        QSignalSpy opened(filter.get(), &GoodsListFilter::openChanged);
        filter->open(&host, 64);
        QCOMPARE(filter->panel()->y(), 64);
        filter->discard();
        QVERIFY(!filter->panel() && !filter->coatingView());
        QCOMPARE(opened.size(), 2);
        QVERIFY(host.findChildren<QWidget *>().isEmpty());

        filter->open(&host, 64);
        QVERIFY(!host.findChildren<FilterView *>().isEmpty());
        filter.reset();
        QVERIFY(host.findChildren<QWidget *>().isEmpty());
    }
};

ZOV_TEST_MAIN(TestGoodsListFilter)
#include "tst_GoodsListFilter.moc"
