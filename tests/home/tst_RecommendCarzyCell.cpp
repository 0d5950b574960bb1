// The home's flash-sale module: its countdown read from the clock at every tick (with and without
// days, after a skipped tick, with the clock set back: no time given back), the end and the
// module's removal from the channel, the pause and resume notifications, the goods strip with its
// dots, a goods tap and "look more" by dragging past the end.
#include "core/NotificationNames.h"
#include "support/PendingScreen.h"
#include "home/CarzyCollectionCell.h"
#include "home/RecommendCarzyCell.h"
#include "home/RecommendViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"
#include "support/TextFit.h"

#include <QJsonArray>
#include <QLabel>

namespace {

// Fixed instant every test hands to FakeClock; end times are built as offsets from it through
// at(), so time left always equals the offset given, e.g. at(3600) with the clock untouched shows
// 1:00:00.
constexpr double kNow = 1700000000.0;

// Builds a flash-sale model with one session (product id 77, the given end time, a fixed label)
// carrying goods with IDs from 100 up, each priced 12.34. total is set apart from goods so a row
// can claim more goods in the sale than the strip is handed, e.g. module(at(100), 4) gives goods
// 100 to 103 and a total of 3.
std::shared_ptr<CrazyRecommendModel> module(const QString &endtime, int goods = 3, int total = 3)
{
    auto session = std::make_shared<CrazyDetailRecommendModel>();
    session->setProductid(QStringLiteral("77"));
    session->setEndtime(endtime);
    session->setLabel(QStringLiteral("限时"));
    QList<std::shared_ptr<const NewGoodsDetailModel>> products;
    for (int i = 0; i < goods; ++i) {
        auto item = std::make_shared<NewGoodsDetailModel>();
        item->setID(QString::number(100 + i));
        item->setName(QStringLiteral("goods %1").arg(i));
        item->setPrice(Money::fromString(QStringLiteral("12.34")));
        products << item;
    }
    session->setProduct(products);
    auto model = std::make_shared<CrazyRecommendModel>();
    model->setList({session});
    model->setTotal(total);
    return model;
}

// Turns an offset in seconds into the end-time string the model holds: kNow plus the offset, cut
// to whole seconds by the qint64 cast.
QString at(double seconds) { return QString::number(qint64(kNow + seconds)); }

// Records what the cell reports to its delegate, in order, so tests can check both which goods was
// tapped and how many taps got through.
struct Choices : RecommendCarzyCellDelegate {
    void clickProductToDetail(const std::shared_ptr<const NewGoodsDetailModel> &goods) override { tapped << goods; }
    void clickLookMoreProduct(const QString &productid) override { more << productid; }
    QList<std::shared_ptr<const NewGoodsDetailModel>> tapped;
    QStringList more;
};

// Channel reply served for the index request: every other module is empty, so the flash-sale
// module is the only one with goods, one product with ID 5 under product id 9, ending endIn
// seconds after kNow.
QJsonObject payload(double endIn)
{
    QJsonArray products{QJsonObject{{"id", "5"}, {"name", "g"}, {"price", "1.00"}}};
    return QJsonObject{{"banner", QJsonArray{}}, {"cate", QJsonArray{}}, {"quality", QJsonArray{}},
                       {"hot", QJsonArray{}}, {"country", QJsonArray{}}, {"market", QJsonArray{}},
                       {"brand", QJsonArray{}}, {"h5", QJsonArray{}}, {"activity", QJsonArray{}},
                       {"recommend", QJsonObject{{"page", 1}, {"pages", 1}, {"list", QJsonArray{}}}},
                       {"crazy", QJsonObject{{"total", 1},
                                             {"list", QJsonArray{QJsonObject{{"productid", "9"},
                                                                             {"endtime", at(endIn)},
                                                                             {"product", products}}}}}}};
}

} // namespace

// Each slot builds its own cell and FakeClock; the fake server and the screen fixture are shared
// by all slots, and cleanup closes whatever screens a slot opened.
class TestRecommendCarzyCell : public QObject
{
    Q_OBJECT
    FakeShopServer m_server;
    TestSupport::ScreenFixture m_screens;

private slots:
    // A failure here stops the whole test case, since no channel test can run without the fake
    // shop answering.
    void initTestCase() { QVERIFY(TestSupport::serveShop(m_server)); }
    void cleanup() { m_screens.close(); }

    // Rows pair seconds left with the text: hours unpadded, minutes and seconds two digits, and a
    // day count in front from 86400 on, e.g. 2*86400 + 5*3600 + 61 reads 2 days, 5:01:01.
    void countDownTexts_data()
    {
        QTest::addColumn<qint64>("left");
        QTest::addColumn<QString>("text");
        QTest::newRow("seconds") << qint64(5) << "距离本场结束:0:00:05";
        QTest::newRow("hours unpadded") << qint64(3 * 3600 + 7 * 60 + 9) << "距离本场结束:3:07:09";
        QTest::newRow("just under a day") << qint64(86399) << "距离本场结束:23:59:59";
        QTest::newRow("one day") << qint64(86400) << "距离本场结束:1天 0:00:00";
        QTest::newRow("days") << qint64(2 * 86400 + 5 * 3600 + 61) << "距离本场结束:2天 5:01:01";
    }
    void countDownTexts()
    {
        QFETCH(qint64, left);
        QFETCH(QString, text);
        FakeClock clock(kNow);
        RecommendCarzyCell cell;
        // setModel alone starts the countdown and writes the first text; no tick is needed before
        // reading the label.
        cell.setModel(module(at(double(left))));
        QCOMPARE(cell.countDownLabel()->text(), text);
        QVERIFY(cell.isCountingDown());
    }

    // The countdown stays whole in its frame on the small and the large phone, however many
    // digits the days take: never a digit cut off at the label's edge.
    void theCountDownFitsItsFrame_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<qint64>("left");
        const struct {
            const char *name;
            qint64 left;
        } lengths[] = {
            {"0 days", 23 * 3600 + 59 * 60 + 59},
            {"2 days", 2 * 86400 + 7 * 3600 + 33 * 60},
            {"99 days", 99 * 86400 + 23 * 3600 + 59 * 60 + 58},
            {"999 days", 999 * 86400 + 23 * 3600 + 59 * 60 + 58},
        };
        // Every length runs on both phone sizes, eight rows in all; 999 days gives the widest day
        // count on the narrowest screen.
        for (const QSize size : {QSize(375, 667), QSize(320, 480)})
            for (const auto &length : lengths)
                QTest::addRow("%dx%d, %s", size.width(), size.height(), length.name) << size << length.left;
    }
    void theCountDownFitsItsFrame()
    {
        QFETCH(QSize, screen);
        QFETCH(qint64, left);
        // PhoneScreen sets the screen size for this slot, so Screen::width and the cell's layout
        // follow the row.
        const TestSupport::PhoneScreen phone(screen);
        FakeClock clock(kNow);
        RecommendCarzyCell cell;
        cell.resize(Screen::width(), int(RecommendCarzyCell::cellHeight()));
        cell.show();
        cell.setModel(module(at(double(left))));
        QLabel *label = cell.countDownLabel();
        // Compared against the formatter itself, so this test checks only the fit, while
        // countDownTexts checks the wording.
        QCOMPARE(label->text(), RecommendCarzyCell::countDownText(left));
        // textCut yields an empty string when the label shows its whole text.
        QCOMPARE(TestSupport::textCut(label), QString());
        // A second later, with a digit of another width, still whole.
        clock.advance(1);
        // countDown never moves time by itself: it reads the clock, so the clock is advanced
        // first.
        cell.countDown();
        QCOMPARE(label->text(), RecommendCarzyCell::countDownText(left - 1));
        QCOMPARE(TestSupport::textCut(label), QString());
        // The label keeps its frame: it fits by its font, not by pushing out of the title.
        QVERIFY(label->geometry().right() < Screen::width() - 45);
    }

    // Each tick reads the clock: a tick skipped (the application was busy or away) shows the true
    // time left, not a count of ticks; a clock set back gives no time back.
    void everyTickReadsTheClock()
    {
        // Trace: end at kNow+3600; one second gives 3599 left, forty more 3559 (0:59:19); setting
        // the clock back 120 would give 3679, yet the text holds at 0:59:19; the next second then
        // shows 0:59:18, one below what was shown.
        FakeClock clock(kNow);
        RecommendCarzyCell cell;
        cell.setModel(module(at(3600)));
        QCOMPARE(cell.countDownLabel()->text(), QStringLiteral("距离本场结束:1:00:00"));
        clock.advance(1);
        cell.countDown();
        QCOMPARE(cell.countDownLabel()->text(), QStringLiteral("距离本场结束:0:59:59"));
        clock.advance(40); // ticks skipped
        cell.countDown();
        QCOMPARE(cell.countDownLabel()->text(), QStringLiteral("距离本场结束:0:59:19"));
        clock.advance(-120); // clock set back
        cell.countDown();
        QCOMPARE(cell.countDownLabel()->text(), QStringLiteral("距离本场结束:0:59:19"));
        clock.advance(1);
        cell.countDown();
        QCOMPARE(cell.countDownLabel()->text(), QStringLiteral("距离本场结束:0:59:18"));
    }

    // The end callback fires on the first tick that finds no time left, and neither a later tick
    // nor the refresh notification fires it again.
    void theEndIsToldOnce()
    {
        FakeClock clock(kNow);
        RecommendCarzyCell cell;
        int ends = 0;
        cell.setCarzyDidEnd([&ends] { ++ends; });
        cell.setModel(module(at(2)));
        clock.advance(1);
        cell.countDown();
        QCOMPARE(ends, 0);
        // End was at kNow+2 and the clock goes to kNow+6: time left is already negative on this
        // tick, which must still show the ended text.
        clock.advance(5); // the last ticks never came
        cell.countDown();
        QCOMPARE(cell.countDownLabel()->text(), QStringLiteral("活动已结束"));
        QVERIFY(!cell.isCountingDown());
        QCOMPARE(ends, 1);
        // A second tick after the end, and then a refresh, must not raise ends above one.
        cell.countDown();
        NotificationCenter::defaultCenter().postNotificationName(NotificationName::RefreshCarzyEndTime);
        QCOMPARE(ends, 1);
    }

    void aMissingOrBadEndTimeCountsNothing_data()
    {
        // An empty string, a non-number and a number too large for a time: none starts the
        // countdown, writes text or tells an end.
        QTest::addColumn<QString>("endtime");
        QTest::newRow("missing") << "";
        QTest::newRow("not a number") << "soon";
        QTest::newRow("huge") << "1e300";
    }
    void aMissingOrBadEndTimeCountsNothing()
    {
        QFETCH(QString, endtime);
        FakeClock clock(kNow);
        RecommendCarzyCell cell;
        int ends = 0;
        cell.setCarzyDidEnd([&ends] { ++ends; });
        cell.setModel(module(endtime));
        // Even a refresh notification, which restarts a paused countdown, must not start one from
        // a bad end time.
        NotificationCenter::defaultCenter().postNotificationName(NotificationName::RefreshCarzyEndTime);
        QVERIFY(!cell.isCountingDown());
        QVERIFY(cell.countDownLabel()->text().isEmpty());
        QCOMPARE(ends, 0);
    }

    // "Stop_Carzy_CountDown" pauses with the last text; "Refresh_CarzyEndTime" resumes from the
    // clock, or tells the end when it passed meanwhile.
    void pauseAndResume()
    {
        // 100 s left; the pause keeps 0:01:40 on screen, and after 30 s the refresh shows 0:01:10,
        // read from the clock rather than resumed from the paused count; 500 s later the refresh
        // finds the end past and tells it once.
        FakeClock clock(kNow);
        RecommendCarzyCell cell;
        int ends = 0;
        cell.setCarzyDidEnd([&ends] { ++ends; });
        cell.setModel(module(at(100)));
        NotificationCenter &center = NotificationCenter::defaultCenter();
        center.postNotificationName(NotificationName::StopCarzyCountDown);
        QVERIFY(!cell.isCountingDown());
        QCOMPARE(cell.countDownLabel()->text(), QStringLiteral("距离本场结束:0:01:40"));
        clock.advance(30);
        center.postNotificationName(NotificationName::RefreshCarzyEndTime);
        QVERIFY(cell.isCountingDown());
        QCOMPARE(cell.countDownLabel()->text(), QStringLiteral("距离本场结束:0:01:10"));
        center.postNotificationName(NotificationName::StopCarzyCountDown);
        clock.advance(500);
        center.postNotificationName(NotificationName::RefreshCarzyEndTime);
        QCOMPARE(cell.countDownLabel()->text(), QStringLiteral("活动已结束"));
        QVERIFY(!cell.isCountingDown());
        QCOMPARE(ends, 1);
    }

    void aReusedCellCountsNoMore()
    {
        FakeClock clock(kNow);
        RecommendCarzyCell cell;
        int ends = 0;
        cell.setCarzyDidEnd([&ends] { ++ends; });
        cell.setModel(module(at(10)));
        // After reuse the cell no longer counts and no longer answers the refresh notification, so
        // the end passing meanwhile is never told.
        cell.prepareForReuse();
        QVERIFY(!cell.isCountingDown());
        clock.advance(60);
        NotificationCenter::defaultCenter().postNotificationName(NotificationName::RefreshCarzyEndTime);
        QVERIFY(!cell.isCountingDown());
        QCOMPARE(ends, 0);
    }

    void stripAndDots_data()
    {
        // Tiles follow the goods handed, up to nine; dots follow total rather than goods, as 5
        // goods with a total of 20 give the same four dots as 12 goods with 20.
        QTest::addColumn<int>("goods");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("tiles");
        QTest::addColumn<int>("dots");
        QTest::newRow("none") << 0 << 0 << 0 << 0;
        QTest::newRow("one") << 1 << 1 << 1 << 1;
        QTest::newRow("four") << 4 << 4 << 4 << 2;
        QTest::newRow("nine") << 9 << 9 << 9 << 3;
        QTest::newRow("more in the sale") << 12 << 20 << 9 << 4;
        QTest::newRow("total above goods") << 5 << 20 << 5 << 4;
    }
    void stripAndDots()
    {
        QFETCH(int, goods);
        QFETCH(int, total);
        QFETCH(int, tiles);
        QFETCH(int, dots);
        FakeClock clock(kNow);
        RecommendCarzyCell cell;
        cell.setModel(module(at(100), goods, total));
        QCOMPARE(cell.numberOfItemsInSection(cell.collectionView(), 0), tiles);
        QCOMPARE(cell.pageControl()->numberOfPages(), dots);
    }

    void aTileShowsItsGoodsAndTellsItsTap()
    {
        FakeClock clock(kNow);
        RecommendCarzyCell cell;
        Choices choices;
        cell.setCarzyDelegate(&choices);
        // Four goods, so item 2 is the third, with ID 102; item 7 has no goods and its tap must be
        // dropped without reaching the delegate.
        cell.setModel(module(at(100), 4));
        auto *tile = qobject_cast<CarzyCollectionCell *>(
            cell.cellForItemAtIndexPath(cell.collectionView(), IndexPath::forItem(2, 0)));
        QVERIFY(tile);
        QCOMPARE(tile->model()->ID(), QStringLiteral("102"));
        // The price 12.34 shows with one decimal as 12.3.
        QCOMPARE(tile->priceLabel()->text(), QStringLiteral("￥12.3"));
        QCOMPARE(tile->activity()->text(), QStringLiteral("限时"));
        cell.didSelectItemAtIndexPath(cell.collectionView(), IndexPath::forItem(2, 0));
        cell.didSelectItemAtIndexPath(cell.collectionView(), IndexPath::forItem(7, 0)); // no such goods
        QCOMPARE(choices.tapped.size(), 1);
        QCOMPARE(choices.tapped.first()->ID(), QStringLiteral("102"));
    }

    // On discount the market price shows struck through, as plain text; otherwise not at all.
    void aDiscountedTileStrikesItsMarketPrice_data()
    {
        QTest::addColumn<int>("isdiscount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("on discount") << 1 << QStringLiteral("￥239.0");
        QTest::newRow("no discount") << 0 << QString();
    }
    void aDiscountedTileStrikesItsMarketPrice()
    {
        QFETCH(int, isdiscount);
        QFETCH(QString, shown);
        // Price 167.3 and market price 239; the market price label shows 239.0 only on discount,
        // is plain text and keeps a struck-out font either way.
        auto goods = std::make_shared<NewGoodsDetailModel>();
        goods->setPrice(Money::fromString(QStringLiteral("167.3")));
        goods->setMarketprice(Money::fromString(QStringLiteral("239")));
        goods->setIsdiscount(isdiscount);
        CarzyCollectionCell tile;
        tile.setModel(goods);
        QCOMPARE(tile.marketplace()->isVisibleTo(&tile), !shown.isEmpty());
        QCOMPARE(tile.marketplace()->text(), shown);
        QCOMPARE(tile.marketplace()->textFormat(), Qt::PlainText);
        QVERIFY(tile.marketplace()->font().strikeOut());
        QCOMPARE(tile.priceLabel()->text(), QStringLiteral("￥167.3"));
    }

    // A price that did not come reads 0.0 and one that cannot be read "--": never blank, never a
    // smaller price than the one sent.
    void aTileAlwaysShowsAPrice_data()
    {
        // Goods arrive as JSON written with single quotes for TestSupport::json; absent or null
        // amounts read 0.0, while a malformed string, a negative one or an object or array shows
        // "--".
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("marketprice");
        QTest::newRow("both sent") << "{'price':'167.3','marketprice':239,'isdiscount':1}" << "￥167.3" << "￥239.0";
        QTest::newRow("missing") << "{'isdiscount':1}" << "￥0.0" << "￥0.0";
        QTest::newRow("null") << "{'price':null,'marketprice':null,'isdiscount':1}" << "￥0.0" << "￥0.0";
        QTest::newRow("unreadable") << "{'price':'1,6.7','marketprice':'-239','isdiscount':1}" << "--" << "--";
        QTest::newRow("not an amount") << "{'price':{'a':1},'marketprice':[1],'isdiscount':1}" << "--" << "--";
    }
    void aTileAlwaysShowsAPrice()
    {
        QFETCH(QString, goods);
        QFETCH(QString, price);
        QFETCH(QString, marketprice);
        CarzyCollectionCell tile;
        tile.setModel(NewGoodsDetailModel::fromJson(TestSupport::json(goods).toObject()));
        QCOMPARE(tile.priceLabel()->text(), price);
        QCOMPARE(tile.marketplace()->text(), marketprice);
    }

    // A tile is a third of the screen: it asks the 378-point thumbnail, never the original.
    void aTileLoadsTheThumbnail_data()
    {
        // With a year folder the path gains thumb/ and the thumb378_378 suffix before the
        // extension; without one it is kept as sent; with no picture there is no URL and the
        // placeholder image shows.
        QTest::addColumn<QString>("pic");
        QTest::addColumn<QString>("path");
        QTest::newRow("folder and year") << "goods/2015/a1.jpg" << "/goods/2015/thumb/a1thumb378_378.jpg";
        QTest::newRow("no year: as it is") << "goods/a1.jpg" << "/goods/a1.jpg";
        QTest::newRow("no picture") << "" << "";
    }
    void aTileLoadsTheThumbnail()
    {
        QFETCH(QString, pic);
        QFETCH(QString, path);
        auto goods = std::make_shared<NewGoodsDetailModel>();
        goods->setPic(pic);
        CarzyCollectionCell tile;
        tile.setModel(goods);
        const QUrl shown = tile.imgView()->imageURL();
        if (path.isEmpty()) {
            QVERIFY(shown.isEmpty());
            QVERIFY(!tile.imgView()->image().isNull()); // the placeholder
        } else {
            // The host comes from the fake server, so the tile builds its URL on the shop's base
            // address.
            QCOMPARE(shown.host(), m_server.baseUrl().host());
            QCOMPARE(shown.path(), path);
        }
    }

    void lookMoreByDraggingPastTheEnd_data()
    {
        // Dragging 80 points past the end asks with product id 77; 4 points is too short; with
        // total 9 the nine tiles are all there is, so nothing is asked.
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("pull"); // points the member drags on once the strip is at its end
        QTest::addColumn<bool>("asks");
        QTest::newRow("past the end") << 20 << 80 << true;
        QTest::newRow("not far enough") << 20 << 4 << false;
        QTest::newRow("nothing more to see") << 9 << 80 << false;
    }
    void lookMoreByDraggingPastTheEnd()
    {
        QFETCH(int, total);
        QFETCH(int, pull);
        QFETCH(bool, asks);
        FakeClock clock(kNow);
        RecommendCarzyCell cell;
        Choices choices;
        cell.setCarzyDelegate(&choices);
        cell.resize(int(Screen::width()), int(RecommendCarzyCell::cellHeight()));
        cell.show();
        cell.setModel(module(at(100), 9, total));
        CollectionView *strip = cell.collectionView();
        // The strip only gets its content width after show and layout, so this waits until it is
        // wider than the strip before scrolling to the end.
        ZOV_TRY_VERIFY(strip->contentSize().width() > strip->width());
        const qreal end = strip->contentSize().width() - strip->width();
        strip->setContentOffset(QPointF(end, 0));
        // Press at the strip's centre and move left in five even steps, 80 points in all for the
        // first row, pushing the offset beyond its end.
        const QPoint from(strip->width() / 2, strip->height() / 2);
        QTest::mousePress(strip, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 5; ++i)
            QTest::mouseMove(strip, from - QPoint(pull * i / 5, 0));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, from - QPoint(pull, 0));
        QCOMPARE(choices.more, asks ? QStringList{QStringLiteral("77")} : QStringList{});
        if (asks)
            QCOMPARE(strip->contentOffset().x(), end - 1);
    }

    // In the channel: the module is a row of its section; its end removes the section once.
    void theChannelRemovesTheEndedModuleOnce()
    {
        FakeClock clock(kNow);
        // Reported as reachable over WiFi, so the channel sends its index request.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        // The flash-sale module in the reply ends 30 s after kNow.
        m_server.setJson("/mobile/index", payload(30));
        auto *channel = new RecommendViewController;
        m_screens.open();
        channel->setNewHomeVC(m_screens.root());
        int finished = 0;
        channel->setDidRequestFinish([&finished] { ++finished; });
        channel->view()->resize(375, 600);
        channel->view()->setParent(m_screens.root()->view());
        channel->setParent(m_screens.root());
        channel->view()->show();
        // Waits for the request's completion callback, then clears it so later reloads do not
        // touch the local counter.
        ZOV_TRY_VERIFY(finished == 1);
        channel->setDidRequestFinish({});
        // Lists each section's cell type, used both to find the flash-sale section and to count
        // sections before and after its end.
        const auto sections = [channel] {
            QStringList list;
            for (const auto &s : channel->dataSourceArray())
                list << s.cellType;
            return list;
        };
        const int section = int(sections().indexOf(QStringLiteral("Carzy_Cell")));
        QVERIFY(section >= 0);
        auto *cell = qobject_cast<RecommendCarzyCell *>(
            channel->cellForRowAtIndexPath(channel->tableView(), IndexPath::forRow(0, section)));
        QVERIFY(cell);
        QCOMPARE(cell->countDownLabel()->text(), QStringLiteral("距离本场结束:0:00:30"));

        // Tapping goods and "look more" open their screens.
        const auto opened = [this] {
            // Names the screen on top of the navigation stack with its goodsID input, or yields an
            // empty string when the top is no PendingScreen.
            auto *pending = qobject_cast<PendingScreen *>(m_screens.nav()->topViewController());
            return pending ? pending->screenName() + ' ' + pending->inputs().value("goodsID").toString() : QString();
        };
        cell->didSelectItemAtIndexPath(cell->collectionView(), IndexPath::forItem(0, 0));
        // Goods ID 5 is the one product in the payload.
        ZOV_TRY_COMPARE(opened(), QStringLiteral("NewGoodsDetailViewController 5"));
        QVERIFY(cell->carzyDelegate());
        cell->carzyDelegate()->clickLookMoreProduct(QStringLiteral("9"));
        // "Look more" opens its screen without a goodsID, hence the trailing space.
        ZOV_TRY_COMPARE(opened(), QStringLiteral("CarzyRushViewController "));

        const int count = int(sections().size());
        // 31 s passes the 30 s end, so this tick shows the end and tells the channel.
        clock.advance(31);
        cell->countDown();
        QCOMPARE(cell->countDownLabel()->text(), QStringLiteral("活动已结束"));
        // The section's removal may come later than the tick, so this waits for it.
        ZOV_TRY_VERIFY(!sections().contains(QStringLiteral("Carzy_Cell")));
        QCOMPARE(sections().size(), count - 1);
        // A refresh after the end, and a full server round trip, must not remove a second section.
        NotificationCenter::defaultCenter().postNotificationName(NotificationName::RefreshCarzyEndTime);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(sections().size(), count - 1); // removed once: no other section goes with it
        // The cell taken from cellForRowAtIndexPath is deleted only when nothing parents it.
        if (cell->parent() == nullptr)
            delete cell;
    }
};

ZOV_TEST_MAIN(TestRecommendCarzyCell)
#include "tst_RecommendCarzyCell.moc"
