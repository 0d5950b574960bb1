/*
 * Tests the logistics screen against a fake shop server. Each test opens a LogisticsViewController
 * through a ScreenFixture, either from parcel ids or from an order's packages, and lets it ask
 * /member/invoice/express for the chosen parcel. It then checks the tabs, the two table sections
 * (goods in section 0; the carrier summary and events in section 1), and the HUD, toast and
 * placeholder views. init gives every test a fresh server record and a handler that builds
 * tracking from the requested id, which single tests replace or put queued replies in front of.
 * The helpers below open screens, fetch laid-out cells and read which tabs are checked.
 */
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "cart/CartGoodsCell.h"
#include "member/LogisticsCell.h"
#include "member/LogisticsViewController.h"
#include "member/PackageModel.h"
#include "platform/ui/ImageView.h"

#include <QAbstractButton>
#include <QLabel>

namespace {
using TestSupport::json;

// The tracking of a parcel: two goods lines and three events, oldest first.
QJsonObject tracking(const QString &parcel, int events = 3)
{
    // The base answer is parsed once per call, and the id and events are added afterwards, so one
    // template serves any parcel. Tests then tell which parcel's answer is showing by the model's
    // ID and by the event texts.
    QJsonObject object = json("{'statusname':'运输中','express':{'comname':'顺丰','trackingno':'SF100'},"
                              "'goodsList':[{'id':'g1','num':'2','price':'0.5','sku':{'productInfo':{'name':'奶粉'}}},"
                              "{'id':'g2','num':'1','price':'12','sku':{'productInfo':{'name':'尿裤'}}}]}")
                             .toObject();
    // The id is taken from the caller, so a handler that passes the request's id makes
    // expressModel()->ID() match the parcel that was asked for.
    object.insert("id", parcel);
    QJsonArray list;
    // Events are appended oldest first: for "p2" with 3 events the descriptions are "p2 e0", "p2
    // e1", "p2 e2", and their days are 1, 2, 3, so the last appended is the newest. The screen is
    // expected to show them in reverse.
    for (int i = 0; i < events; ++i)
        list.append(QJsonObject{{"sot_add_time", QStringLiteral("2026-01-0%1 10:00").arg(i + 1)},
                                {"sot_description", QStringLiteral("%1 e%2").arg(parcel).arg(i)}});
    object.insert("expressinfo", list);
    return object;
}

// The ids and the selected index are set before the fixture pushes the screen, so they are in
// place when it first shows. The fixture's push hands back the same screen, and no test here
// deletes it.
LogisticsViewController *open(TestSupport::ScreenFixture &fixture, const QStringList &ids, int selected = 0)
{
    auto *logistics = new LogisticsViewController;
    logistics->setIds(ids);
    logistics->setSelectPackage(selected);
    return fixture.push(logistics);
}

// The row is scrolled to the top without animation and pending events are processed, so the table
// has built the cell before it is fetched. qobject_cast gives null if the cell at that path is not
// a Cell, which is why some callers QVERIFY the result.
template <typename Cell = TableViewCell>
Cell *rowAt(LogisticsViewController *screen, const IndexPath &path)
{
    screen->tableView()->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Top, false);
    QCoreApplication::processEvents();
    return qobject_cast<Cell *>(screen->tableView()->cellForRowAtIndexPath(path));
}

// Titles of every checked tab are returned, so a one-element list proves that exactly one tab is
// marked, not merely that the expected one is.
QStringList checkedTabs(LogisticsViewController *screen)
{
    QStringList titles;
    for (QAbstractButton *button : screen->buttons())
        if (button->isChecked())
            titles << button->text();
    return titles;
}

// Section 1 holds the carrier summary row followed by one row per event, so 0 means no tracking is
// shown and 1 means the summary alone.
int trackedRows(LogisticsViewController *screen)
{
    return screen->tableView()->numberOfRowsInSection(1);
}
} // namespace

// The logistics screen: a tab per parcel, the chosen parcel's goods and time line, its failures.
class TestLogisticsViewController : public QObject
{
    Q_OBJECT
private slots:
    // The server is started once for the whole class; each test only resets its record and
    // handler.
    void initTestCase() { QVERIFY(TestSupport::serveShop(m_server)); }
    void init()
    {
        // Every test starts from a fresh record with the default handler, so overrides made by the
        // previous test do not leak into the next.
        QVERIFY(TestSupport::freshRecord(m_server));
        m_server.removeReply("/member/invoice/express");
        m_server.setHandler("/member/invoice/express", [](const RecordedRequest &request) {
            return FakeReply::envelope(tracking(request.query.value("id")));
        });
    }
    void cleanup() { TestSupport::settle(); }

    // A screen opened on three ids shows three tabs, marks the first, loads only p1, and lays out
    // p1's goods and time line.
    void aTabPerParcelAndTheFirstLoaded()
    {
        TestSupport::ScreenFixture fixture;
        LogisticsViewController *screen = open(fixture, {"p1", "p2", "p3"});
        QCOMPARE(screen->title(), QStringLiteral("物流信息"));
        QCOMPARE(screen->buttons().size(), 3);
        QCOMPARE(screen->buttons().at(2)->text(), QStringLiteral("包裹3"));
        // The third tab is expected to carry a "tag" property of 12.
        QCOMPARE(screen->buttons().at(2)->property("tag").toInt(), 12);
        QCOMPARE(checkedTabs(screen), QStringList{"包裹1"});
        ZOV_TRY_VERIFY(screen->expressModel());
        // Exactly one request is expected, for the marked parcel only; the other tabs load nothing
        // until they are chosen.
        QCOMPARE(m_server.requestCount("/member/invoice/express"), 1);
        QCOMPARE(m_server.lastRequest("/member/invoice/express").query.value("id"), QStringLiteral("p1"));
        QVERIFY(!screen->HUD()->isShowing());

        // The goods, each with its line along the bottom; the price with two decimals.
        QCOMPARE(screen->tableView()->numberOfRowsInSection(0), 2);
        auto *goods = rowAt<CartGoodsCell>(screen, {0, 0});
        QCOMPARE(goods->nameLabel()->text(), QStringLiteral("奶粉"));
        QCOMPARE(goods->priceLabel()->text(), QStringLiteral("￥0.50"));
        // Each child whose tag equals lineTag adds 1, since the bool converts to 0 or 1, so a
        // total of 1 means each goods cell gets exactly one bottom line.
        int lines = 0;
        for (QWidget *child : goods->findChildren<QWidget *>())
            lines += child->property("tag").toInt() == LogisticsViewController::lineTag;
        QCOMPARE(lines, 1);

        // The summary, then the events newest first on the time line.
        QCOMPARE(trackedRows(screen), 4);
        TableViewCell *summary = rowAt(screen, {1, 0});
        QCOMPARE(summary->findChild<QLabel *>("stateLabel")->text(), QStringLiteral("运输中"));
        QCOMPARE(summary->findChild<QLabel *>("companyLabel")->text(), QStringLiteral("物流公司：顺丰"));
        QCOMPARE(summary->findChild<QLabel *>("numberLabel")->text(), QStringLiteral("运单编号：SF100"));
        // Rows 1 to 3 must show e2, e1, e0, the reverse of the answer's order, with First, Middle
        // and Last places.
        const QStringList texts{"p1 e2", "p1 e1", "p1 e0"};
        const QList<int> places{LogisticsCell::First, LogisticsCell::Middle, LogisticsCell::Last};
        for (int row = 1; row <= 3; ++row) {
            auto *event = rowAt<LogisticsCell>(screen, {1, row});
            QVERIFY(event);
            QCOMPARE(event->textLabel()->text(), texts.at(row - 1));
            QCOMPARE(event->index(), places.at(row - 1));
        }
        // The newest row has no line above it and the oldest none below, so the time line starts
        // and ends at its dots; the newest time is event 2's.
        auto *newest = rowAt<LogisticsCell>(screen, {1, 1});
        QVERIFY(newest->upLine()->isHidden());
        QVERIFY(!newest->downLine()->isHidden());
        QCOMPARE(newest->timeLabel()->text(), QStringLiteral("2026-01-03 10:00"));
        auto *oldest = rowAt<LogisticsCell>(screen, {1, 3});
        QVERIFY(!oldest->upLine()->isHidden());
        QVERIFY(oldest->downLine()->isHidden());
    }

    // Each place of a time line cell, with the lines it shows and the dot image and size it uses.
    void timeLinePlaces_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("lineAbove");
        QTest::addColumn<bool>("lineBelow");
        QTest::addColumn<QString>("dot");
        QTest::addColumn<int>("dotSide");
        // Only the first place uses the "logistics_1" dot at a side of 17; the others share
        // "logistics_2" at 10.
        QTest::newRow("first") << int(LogisticsCell::First) << false << true << "logistics_1" << 17;
        QTest::newRow("middle") << int(LogisticsCell::Middle) << true << true << "logistics_2" << 10;
        QTest::newRow("last") << int(LogisticsCell::Last) << true << false << "logistics_2" << 10;
    }
    void timeLinePlaces()
    {
        QFETCH(int, index);
        QFETCH(bool, lineAbove);
        QFETCH(bool, lineBelow);
        QFETCH(QString, dot);
        QFETCH(int, dotSide);
        LogisticsCell cell;
        // Setting First before the row's own place checks that switching away from First restores
        // the lines and the dot, not just that a new cell starts right.
        cell.setIndex(LogisticsCell::First);
        cell.setIndex(index);
        QCOMPARE(!cell.upLine()->isHidden(), lineAbove);
        QCOMPARE(!cell.downLine()->isHidden(), lineBelow);
        QCOMPARE(cell.dotView()->image().isNull(), false);
        QCOMPARE(cell.dotView()->image(), ImageView::imageNamed(dot));
        QCOMPARE(cell.dotView()->width(), dotSide);
        // The line below runs from the dot down to the row's end.
        QCOMPARE(cell.downLine()->geometry().top(), cell.dotView()->geometry().bottom() + 1);
        QCOMPARE(cell.downLine()->geometry().bottom() + 1, 75);
    }

    // With a single event, the table holds the summary plus one row, and that event takes the
    // First place, keeping its line below even with nothing under it.
    void oneEventIsAFirstRow()
    {
        m_server.setHandler("/member/invoice/express",
                            [](const RecordedRequest &) { return FakeReply::envelope(tracking("p1", 1)); });
        TestSupport::ScreenFixture fixture;
        LogisticsViewController *screen = open(fixture, {"p1"});
        ZOV_TRY_COMPARE(trackedRows(screen), 2);
        auto *event = rowAt<LogisticsCell>(screen, {1, 1});
        QCOMPARE(event->index(), int(LogisticsCell::First));
        QVERIFY(!event->downLine()->isHidden());
    }

    // A selected index of 1 marks the second tab, makes it the selectedButton and sends the first
    // request for p2, not p1.
    void fromTheDetailTheTappedParcelIsMarked()
    {
        TestSupport::ScreenFixture fixture;
        LogisticsViewController *screen = open(fixture, {"p1", "p2"}, 1);
        QCOMPARE(checkedTabs(screen), QStringList{"包裹2"});
        QCOMPARE(screen->selectedButton(), screen->buttons().at(1));
        QVERIFY(m_server.waitForRequest("/member/invoice/express"));
        QCOMPARE(m_server.lastRequest("/member/invoice/express").query.value("id"), QStringLiteral("p2"));
    }

    // Tab clicks: the marked tab does nothing, and another tab clears the shown tracking at once
    // before its own arrives.
    void switchingParcels()
    {
        TestSupport::ScreenFixture fixture;
        LogisticsViewController *screen = open(fixture, {"p1", "p2", "p3"});
        ZOV_TRY_VERIFY(screen->expressModel());

        // The marked tab sends nothing and stays marked.
        QTest::mouseClick(screen->buttons().at(0), Qt::LeftButton);
        // The round trip gives any request the click might have sent time to reach the server, so
        // the unchanged count of 1 is meaningful.
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/invoice/express"), 1);
        QCOMPARE(checkedTabs(screen), QStringList{"包裹1"});

        // Another tab is marked at once, the previous parcel's tracking goes, its own comes.
        QTest::mouseClick(screen->buttons().at(1), Qt::LeftButton);
        // These checks run without waiting: the tab is marked and both sections are emptied before
        // p2's answer can arrive.
        QCOMPARE(checkedTabs(screen), QStringList{"包裹2"});
        QCOMPARE(screen->tableView()->numberOfRowsInSection(0), 0);
        QCOMPARE(trackedRows(screen), 0);
        ZOV_TRY_COMPARE(screen->expressModel() ? screen->expressModel()->ID() : QString(), QStringLiteral("p2"));
        QCOMPARE(m_server.lastRequest("/member/invoice/express").query.value("id"), QStringLiteral("p2"));
        // "p2 e2" is p2's newest event, so the time line now shows p2's own answer in reverse
        // order.
        QCOMPARE(rowAt<LogisticsCell>(screen, {1, 1})->textLabel()->text(), QStringLiteral("p2 e2"));
    }

    // A slow answer for a parcel the member has already left must not replace the parcel now
    // chosen.
    void aLateAnswerForAnotherParcelIsDropped()
    {
        // p2 answers late; the member has chosen p3 by then.
        m_server.setHandler("/member/invoice/express", [](const RecordedRequest &request) {
            const QString id = request.query.value("id");
            FakeReply reply = FakeReply::envelope(tracking(id));
            // Only p2's reply is held back by 300 ms, so p3's answer can arrive before it.
            return id == "p2" ? reply.withDelay(300) : reply;
        });
        TestSupport::ScreenFixture fixture;
        LogisticsViewController *screen = open(fixture, {"p1", "p2", "p3"});
        ZOV_TRY_VERIFY(screen->expressModel());
        screen->buttons().at(1)->click();
        // The wait for two requests ensures that p2's request is in flight before p3 is clicked.
        QVERIFY(m_server.waitForRequest("/member/invoice/express", TestSupport::waitMs, 2));
        screen->buttons().at(2)->click();
        ZOV_TRY_COMPARE(screen->expressModel() ? screen->expressModel()->ID() : QString(), QStringLiteral("p3"));
        // After the late p2 answer has also been sent and a round trip has passed, the model, the
        // marked tab and the HUD must all still reflect p3.
        QVERIFY(m_server.waitForAnswer("/member/invoice/express", 3));
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(screen->expressModel()->ID(), QStringLiteral("p3"));
        QCOMPARE(checkedTabs(screen), QStringList{"包裹3"});
        QVERIFY(!screen->HUD()->isShowing());
    }

    // A null "express" leaves the goods from the answer in section 0 and no row at all in section
    // 1, not even the summary.
    void aParcelWithoutTrackingShowsItsGoodsOnly()
    {
        m_server.setHandler("/member/invoice/express", [](const RecordedRequest &) {
            QJsonObject object = tracking("p1");
            object.insert("express", QJsonValue());
            return FakeReply::envelope(object);
        });
        TestSupport::ScreenFixture fixture;
        LogisticsViewController *screen = open(fixture, {"p1"});
        ZOV_TRY_VERIFY(screen->expressModel());
        QCOMPARE(screen->tableView()->numberOfRowsInSection(0), 2);
        QCOMPARE(trackedRows(screen), 0);
    }

    // A parcel that has just shipped has a carrier and no events yet: the carrier's row shows
    // alone, and nothing is said to have failed.
    void aCarrierWithoutEventsShowsItsRowAlone_data()
    {
        // Three ways of having no events, each opened by ids and from an order; Undefined stands
        // for leaving the key out, as the handler shows.
        QTest::addColumn<QJsonValue>("events");
        QTest::addColumn<bool>("fromOrder");
        for (const bool fromOrder : {false, true}) {
            const QByteArray opened = fromOrder ? "from an order: " : "by ids: ";
            QTest::newRow(opened + "no events key") << QJsonValue(QJsonValue::Undefined) << fromOrder;
            QTest::newRow(opened + "events null") << QJsonValue() << fromOrder;
            QTest::newRow(opened + "events empty") << QJsonValue(QJsonArray()) << fromOrder;
        }
    }
    void aCarrierWithoutEventsShowsItsRowAlone()
    {
        QFETCH(QJsonValue, events);
        QFETCH(bool, fromOrder);
        // The row's values are captured by value, so the handler keeps them after the data
        // function's locals are gone.
        m_server.setHandler("/member/invoice/express", [events, fromOrder](const RecordedRequest &) {
            QJsonObject object = tracking("p1");
            object.remove("expressinfo");
            if (!events.isUndefined())
                object.insert("expressinfo", events);
            // From an order the reply carries no goods list, so the goods section must come from
            // the package passed in: 1 row, against 2 from the reply when opened by ids.
            if (fromOrder)
                object.remove("goodsList");
            return FakeReply::envelope(object);
        });
        TestSupport::ScreenFixture fixture;
        auto *screen = new LogisticsViewController;
        if (fromOrder)
            screen->setPackages({PackageModel::fromJson(json("{'id':'p1','goodsList':[{'id':'c','sku':"
                                                             "{'productInfo':{'name':'湿巾'}}}]}").toObject())});
        else
            screen->setIds({"p1"});
        fixture.push(screen);
        ZOV_TRY_VERIFY(screen->expressModel());
        QVERIFY(TestSupport::roundTrip(m_server));
        // Only the summary row shows, and no toast or retry view reports a failure.
        QCOMPARE(trackedRows(screen), 1);
        QCOMPARE(rowAt(screen, {1, 0})->findChild<QLabel *>("companyLabel")->text(),
                 QStringLiteral("物流公司：顺丰"));
        QCOMPARE(screen->tableView()->numberOfRowsInSection(0), fromOrder ? 1 : 2);
        QCOMPARE(TestSupport::toastText(screen), QString());
        QVERIFY(!TestSupport::shown(screen->requestFailView()));
    }

    // Opened with parcel ids alone, a failed parcel has nothing to show but the retry view; opened
    // from an order, it keeps the goods the order gave and the toast says that the rest failed.
    void failures_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("fromOrder");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("retry");
        // This generic text is expected as the toast only when the screen was opened from an
        // order; opened by ids, those cases show the retry view instead and no toast.
        const QString failed = QStringLiteral("网络或数据错误！");
        QJsonObject textEvents = tracking("p2");
        // "expressinfo" becomes a text where a list is expected, and the goods list is dropped, so
        // nothing of this answer can stand in for the order's goods.
        textEvents.insert("expressinfo", "暂无");
        textEvents.remove("goodsList"); // the parcel's goods are those the order gave
        for (const bool fromOrder : {false, true}) {
            const QByteArray opened = fromOrder ? "from an order: " : "by ids: ";
            // A refusal with a text shows that text and no retry view, in both openings; without
            // usable words it falls back to a fixed message.
            QTest::newRow(opened + "refused") << FakeReply::envelope(QStringLiteral("暂无物流信息"), "error")
                                              << fromOrder << "暂无物流信息" << false;
            QTest::newRow(opened + "refused without words")
                << FakeReply::envelope(QJsonValue(), "error") << fromOrder << "数据加载失败" << false;
            QTest::newRow(opened + "ok without tracking")
                << FakeReply::envelope(QJsonArray()) << fromOrder << (fromOrder ? failed : QString()) << !fromOrder;
            QTest::newRow(opened + "not JSON")
                << FakeReply::text("oops", "text/plain") << fromOrder << (fromOrder ? failed : QString()) << !fromOrder;
            QTest::newRow(opened + "connection lost")
                << FakeReply::dropped() << fromOrder << (fromOrder ? failed : QString()) << !fromOrder;
            QTest::newRow(opened + "status a number")
                << FakeReply::json(QJsonObject{{"status", 1}, {"msg", "暂无物流信息"}}) << fromOrder
                << (fromOrder ? failed : QString()) << !fromOrder;
            // A refusal's number is no text for the member.
            QTest::newRow(opened + "refused with a number")
                << FakeReply::envelope(500, "error") << fromOrder << "数据加载失败" << false;
            // Events that are text where their list belongs are no answer.
            QTest::newRow(opened + "events a text")
                << FakeReply::envelope(textEvents) << fromOrder << (fromOrder ? failed : QString()) << !fromOrder;
        }
    }
    // The first parcel loads normally, then the queued reply answers the second parcel's request.
    void failures()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, fromOrder);
        QFETCH(QString, toast);
        QFETCH(bool, retry);
        TestSupport::ScreenFixture fixture;
        auto *screen = new LogisticsViewController;
        if (fromOrder) {
            // The order's second parcel holds one goods line.
            screen->setPackages({PackageModel::fromJson(json("{'id':'p1','goodsList':[{'id':'a'},{'id':'b'}]}").toObject()),
                                 PackageModel::fromJson(json("{'id':'p2','goodsList':[{'id':'c','sku':"
                                                             "{'productInfo':{'name':'湿巾'}}}]}").toObject())});
        } else {
            screen->setIds({"p1", "p2"});
        }
        fixture.push(screen);
        ZOV_TRY_VERIFY(screen->expressModel());

        // The second parcel fails: its tab is marked and the first parcel's tracking is gone.
        m_server.enqueueReply("/member/invoice/express", reply);
        screen->buttons().at(1)->click();
        QVERIFY(m_server.waitForAnswer("/member/invoice/express", 2));
        // The HUD must be gone before the toast and the retry view are checked, so they are read
        // after the request has ended.
        ZOV_TRY_VERIFY(!screen->HUD()->isShowing());
        QCOMPARE(TestSupport::toastText(screen), toast);
        QCOMPARE(TestSupport::shown(screen->requestFailView()), retry);
        QCOMPARE(checkedTabs(screen), QStringList{"包裹2"});
        if (fromOrder) {
            QCOMPARE(screen->tableView()->numberOfRowsInSection(0), 1);
            QCOMPARE(rowAt<CartGoodsCell>(screen, {0, 0})->nameLabel()->text(), QStringLiteral("湿巾"));
            // Only the carrier's own record can show: the state, with no events under it.
            QCOMPARE(trackedRows(screen), screen->expressModel() ? 1 : 0);
            return;
        }
        // Opened by ids, the failed parcel leaves no model and no goods to show.
        QVERIFY(!screen->expressModel());
        QCOMPARE(screen->tableView()->numberOfRowsInSection(0), 0);
        if (!retry)
            return;
        // The placeholder leaves the tabs free, and its retry loads the chosen parcel again.
        QVERIFY(screen->requestFailView()->geometry().top() >= LogisticsViewController::switcherHeight);
        // The queued reply has been used, so the retry's request falls to the default handler and
        // loads p2 normally.
        QVERIFY(TestSupport::clickRetry(screen->requestFailView()));
        ZOV_TRY_COMPARE(screen->expressModel() ? screen->expressModel()->ID() : QString(), QStringLiteral("p2"));
        QVERIFY(!TestSupport::shown(screen->requestFailView()));
    }

    // Edge cases of the id list and the selected index: no ids, an index past the end, and a
    // negative index.
    void withoutParcelsThereIsNothingToAsk_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("asked");
        QTest::newRow("no parcels") << QStringList() << 0 << "";
        // An index out of range falls back to the first parcel, which is the one asked for.
        QTest::newRow("a mark past the end") << QStringList{"p1", "p2"} << 5 << "p1";
        QTest::newRow("a negative mark") << QStringList{"p1"} << -1 << "p1";
    }
    void withoutParcelsThereIsNothingToAsk()
    {
        QFETCH(QStringList, ids);
        QFETCH(int, selected);
        QFETCH(QString, asked);
        TestSupport::ScreenFixture fixture;
        LogisticsViewController *screen = open(fixture, ids, selected);
        QVERIFY(TestSupport::roundTrip(m_server));
        // With no ids, no parcel id can appear in the last express request.
        QCOMPARE(m_server.lastRequest("/member/invoice/express").query.value("id"), asked);
        // The empty-data view shows only when there are no parcels, and there is one tab per id.
        QCOMPARE(TestSupport::shown(screen->noDataView()), ids.isEmpty());
        QCOMPARE(screen->buttons().size(), ids.size());
        if (!ids.isEmpty())
            QCOMPARE(checkedTabs(screen), QStringList{"包裹1"});
    }

private:
    // One server serves every test; init resets its record and handler before each.
    FakeShopServer m_server;
};

ZOV_TEST_MAIN(TestLogisticsViewController)
#include "tst_LogisticsViewController.moc"
