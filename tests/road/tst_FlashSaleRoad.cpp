// The flash-sale road, driven from the application's root as a shopper racing a sale would,
// against the fake shop with the clock held in the test's hand: the home's module counting down →
// the strip dragged past its end → the flash-sale screen on the running session → a row's buy
// button → the order confirmation; back home, the application put away and taken up again across
// the session's end: "活动已结束", and the module leaves the home once.
#include "road/AppRoot.h"
#include "road/RoadApp.h"
#include "support/JsonFixture.h"
#include "support/TestMain.h"

#include "app/AppDelegate.h"
#include "cart/InvoiceViewController.h"
#include "core/DAO.h"
#include "core/MemberSession.h"
#include "home/CarzyRushCell.h"
#include "home/CarzyRushViewController.h"
#include "home/NewHomeViewController.h"
#include "home/RecommendCarzyCell.h"
#include "home/RecommendViewController.h"
#include "home/TimerShaftButton.h"
#include "home/TimerShaftView.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>

namespace {
using TestSupport::json;

const QString kIndex = QStringLiteral("/mobile/index");
const QString kList = CarzyRushViewController::listPath;
constexpr double kNow = 1700000000.0;
// The running session ends one day, one hour, one minute and one second from the start of the road.
constexpr double kEnd = kNow + 86400 + 3600 + 61;

QString at(double seconds) { return QString::number(qint64(seconds)); }

// The home's payload: a category row, the flash-sale module of the running session (twelve goods
// of a sale of twenty, so the strip shows nine and offers more), one activity, one brand.
QJsonObject homePayload()
{
    QJsonArray goods;
    for (int i = 0; i < 12; ++i)
        goods.append(QJsonObject{{"id", QStringLiteral("g%1").arg(i)}, {"name", QStringLiteral("秒杀货%1").arg(i)},
                                 {"price", "59.90"}, {"marketprice", "99"}, {"isdiscount", "1"}});
    const QJsonObject running{{"productid", "run"}, {"starttime", at(kNow - 600)}, {"endtime", at(kEnd)},
                              {"label", "秒杀"}, {"product", goods}};
    return QJsonObject{
        {"banner", QJsonArray{}},
        {"cate", json("[{'params_type':'cate','params_value':'0,11','pic':'/c.png','title':'奶粉'}]")},
        {"h5", QJsonArray{}},
        {"crazy", QJsonObject{{"total", 20}, {"list", QJsonArray{running}}}},
        {"quality", QJsonArray{}},
        {"hot", QJsonArray{}},
        {"activity", json("[{'params_type':'url','params_value':'/act/1','pic':'/a.png'}]")},
        {"country", QJsonArray{}},
        {"brand", json("[{'cid':'3','param':'b1','pic':'/b.png'}]")},
        {"market", QJsonArray{}},
        {"recommend", QJsonObject{{"page", 1}, {"pages", 1}, {"list", QJsonArray{}}}},
    };
}

// A session of the flash-sale screen, its goods given by their share sold.
QJsonObject session(const QString &name, const QString &status, double start, double end,
                    const QList<int> &progress = {20})
{
    QJsonArray goods;
    for (int i = 0; i < progress.size(); ++i)
        goods.append(QJsonObject{{"id", QStringLiteral("%1-%2").arg(name).arg(i)},
                                 {"name", QStringLiteral("%1货%2").arg(name).arg(i)},
                                 {"price", "59.9"},
                                 {"marketprice", "99"},
                                 {"sellprogress", progress.at(i)},
                                 {"defautsku_id", QStringLiteral("sku-%1-%2").arg(name).arg(i)},
                                 {"invoicekey", QStringLiteral("key-%1").arg(name)}});
    return QJsonObject{{"actname", name},          {"actdate", name + QStringLiteral("点")},
                       {"status", status},         {"label", "秒杀"},
                       {"starttime", at(start)},   {"endtime", at(end)},
                       {"productlist", goods}};
}

// One session ended and one running, then three to come: the running one is the second slot,
// not the middle one.
QJsonObject sessions()
{
    const auto list = [](const QJsonArray &items) { return QJsonObject{{"list", items}}; };
    return QJsonObject{
        {"old", list({session("8", "old", kNow - 7200, kNow - 3600)})},
        {"now", list({session("10", "now", kNow - 600, kEnd, {100, 30})})},
        {"new", list({session("20", "new", kEnd, kEnd + 3600), session("22", "new", kEnd + 3600, kEnd + 7200),
                      session("24", "new", kEnd + 7200, kEnd + 10800)})},
    };
}

// The confirmation of the flash-sale item bought: one parcel of one discounted line.
QJsonObject confirmation()
{
    return QJsonObject{
        {"packageList", json("[[{'skuid':'sku-10-1','num':'1','price':'59.90','tax':'0',"
                             "'sku':{'id':'sku-10-1','isdiscount':'1','productInfo':{'name':'10货1'}}}]]")},
        {"price", "59.90"},
        {"freight", "0"},
        {"tax", "0"},
        {"balance", "59.90"},
        {"addressinfo", json("{'id':'a1','name':'李四','tel':'13800138000','fullname':'北京市东城区','detail':'长安街1号'}")},
    };
}

QStringList sectionTypes(const RecommendViewController *channel)
{
    QStringList types;
    for (const RecommendViewController::Section &section : channel->dataSourceArray())
        types << section.cellType;
    return types;
}

QString plain(const QLabel *label)
{
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// One stroke of a finger across the strip, from near its right edge leftwards by distance.
void stroke(QWidget *strip, int distance)
{
    const QPoint from(strip->width() - 20, strip->height() / 2);
    QTest::mousePress(strip, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 6; ++i)
        QTest::mouseMove(strip, from - QPoint(distance * i / 6, 0));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, from - QPoint(distance, 0));
}

// A tap on the back arrow of a screen: its own, or the navigation bar's when it has none; false
// when there is none to tap.
bool tapBack(ViewController *screen)
{
    if (!screen || !screen->navigationController())
        return false;
    auto *back = qobject_cast<QAbstractButton *>(screen->leftBarButtonItem());
    if (!back)
        back = screen->navigationController()->navigationBar()->backButton();
    if (!back || !back->isVisible())
        return false;
    QTest::mouseClick(back, Qt::LeftButton);
    return true;
}

// The screen on top of the shown tab once it is a Screen; null when it does not come.
template <typename Screen>
Screen *waitForTop(const Road::AppRoot &app)
{
    (void)TestSupport::waitFor([&app] { return app.topAs<Screen>() != nullptr; }, Screen::staticMetaObject.className());
    return app.topAs<Screen>();
}

} // namespace

class TestFlashSaleRoad : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;

private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::serveShop(m_server));
        Screen::setMainSize(QSize(375, 667));
        QVERIFY(DAO::createTablesNeeded()); // as the launch does: the home's search bar reads the history
    }
    void init()
    {
        QVERIFY(Road::begin(m_server, true));
        m_server.setJson("/attr/category", json("[{'id':'1','name':'母婴'}]"));
        m_server.setJson("/mobile/indexactivity", QJsonArray());
        m_server.setJson(kIndex, homePayload());
        m_server.setJson(kList, sessions());
        // Slow enough that a second tap on the buy button comes while the first is out.
        m_server.setReply(Road::confirmPath, FakeReply::envelope(confirmation()).withDelay(100));
    }
    void cleanup()
    {
        Application::shared().setState(Application::State::Active);
        Road::end();
    }

    void fromTheHomeModuleToTheConfirmationAndPastTheEnd()
    {
        FakeClock clock(kNow);
        // The application's life (put away, taken up again) reaches the countdowns through it.
        AppDelegate delegate;
        delegate.setLoginHandler([] {}); // the member's re-sign-in at each return is not this road
        Application::shared().setState(Application::State::Active);
        Road::AppRoot app;
        Road::storeSession(QStringLiteral("tok-flash"), MemberSession::PasswordSession);
        app.launch();

        // The home opens on "推荐", whose module counts down to the running session's end.
        auto *home = waitForTop<NewHomeViewController>(app);
        QVERIFY(home);
        QVERIFY(m_server.waitForAnswer(kIndex));
        ZOV_TRY_VERIFY(!home->channels().isEmpty());
        auto *channel = qobject_cast<RecommendViewController *>(home->channels().first());
        QVERIFY(channel);
        ZOV_TRY_VERIFY(sectionTypes(channel).contains(QStringLiteral("Carzy_Cell")));
        const QStringList sectionsBefore = sectionTypes(channel);
        const int moduleSection = int(sectionsBefore.indexOf(QStringLiteral("Carzy_Cell")));
        QPointer<RecommendCarzyCell> module =
            Road::rowCellAs<RecommendCarzyCell>(channel->tableView(), IndexPath(moduleSection, 0));
        QVERIFY(module);
        QVERIFY(module->isVisible());
        QCOMPARE(module->countDownLabel()->text(), QStringLiteral("距离本场结束:1天 1:01:01"));
        QVERIFY(module->isCountingDown());
        clock.advance(1);
        module->countDown(); // the next tick of its timer
        QCOMPARE(module->countDownLabel()->text(), QStringLiteral("距离本场结束:1天 1:01:00"));

        // The strip: nine of the sale's goods, four dots; the dot follows the strip.
        CollectionView *strip = module->collectionView();
        ZOV_TRY_COMPARE(strip->CollectionView::numberOfItemsInSection(0), 9);
        QCOMPARE(module->pageControl()->numberOfPages(), 4);
        ZOV_TRY_VERIFY(strip->contentSize().width() > 2 * strip->width());
        const qreal end = strip->contentSize().width() - strip->width();
        stroke(strip, 300);
        QCOMPARE(module->pageControl()->currentPage(), 1);
        stroke(strip, 300);
        QCOMPARE(module->pageControl()->currentPage(), 2);
        QVERIFY(strip->contentOffset().x() < end);
        // Dragged on but not yet past the end: nothing more opens.
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(app.top(), static_cast<ViewController *>(home));
        QCOMPARE(m_server.requestCount(kList), 0);

        // Dragged past the end: the flash-sale screen, the strip held a point short of its end.
        stroke(strip, 300);
        QCOMPARE(strip->contentOffset().x(), end - 1);
        QPointer<CarzyRushViewController> flash = waitForTop<CarzyRushViewController>(app);
        QVERIFY(flash);
        QCOMPARE(flash->title(), QStringLiteral("疯狂抢购"));
        QVERIFY(m_server.waitForAnswer(kList));
        ZOV_TRY_COMPARE(flash->sourceData().size(), 5);

        // It opens on the running session's slot.
        TimerShaftView *axis = flash->timerShaftView();
        QVERIFY(axis && axis->isVisible());
        QStringList slotTitles, slotTimes;
        for (TimerShaftButton *button : axis->buttonArray()) {
            slotTitles << button->titleLabel()->text();
            slotTimes << button->timeLabel()->text();
        }
        QCOMPARE(slotTitles, (QStringList{"8", "10", "20", "22", "24"}));
        QCOMPARE(slotTimes, (QStringList{"8点", "10点", "20点", "22点", "24点"}));
        QCOMPARE(flash->currentIndex(), 1);
        QCOMPARE(axis->selectedButton(), axis->buttonArray().at(1));
        QVERIFY(axis->buttonArray().at(1)->isSelected());
        QVERIFY(!axis->buttonArray().at(2)->isSelected());
        QCOMPARE(flash->scrollView()->contentOffset().x(), qreal(Screen::width()));
        QPointer<CarzyRushActivityViewController> running = flash->page(1);
        QVERIFY(running && running->model());
        QCOMPARE(running->model()->actname(), QStringLiteral("10"));
        QVERIFY(running->view()->isVisible());

        // The rows as the member sees them: the sold-out one cannot be bought.
        TableView *rows = running->tableView();
        QCOMPARE(rows->numberOfRowsInSection(0), 2);
        auto *soldOut = Road::rowCellAs<CarzyRushCell>(rows, IndexPath(0, 0));
        QVERIFY(soldOut);
        QCOMPARE(plain(soldOut->titleLabel()), QStringLiteral("10货0"));
        QCOMPARE(soldOut->button()->text(), QStringLiteral("已售罄"));
        QTest::mouseClick(soldOut->button(), Qt::LeftButton);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(Road::confirmPath), 0);

        // The next row: "立即购买", tapped twice as quickly as a racing shopper does, confirms once.
        auto *offer = Road::rowCellAs<CarzyRushCell>(rows, IndexPath(0, 1));
        QVERIFY(offer);
        QCOMPARE(offer->button()->text(), QStringLiteral("立即购买"));
        QCOMPARE(offer->priceLabel()->text(), QStringLiteral("￥59.9"));
        Road::doubleTap(offer->button());
        QPointer<InvoiceViewController> invoice = waitForTop<InvoiceViewController>(app);
        QVERIFY(invoice);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(Road::confirmPath), 1);
        const RecordedRequest confirm = m_server.lastRequest(Road::confirmPath);
        QCOMPARE(confirm.query, (QMap<QString, QString>{{"invoicekey", "key-10"}, {"mobilecheck", "sku-10-1"},
                                                        {"purchase", "1"}, {"number", "1"}}));
        QCOMPARE(confirm.cookies.value("token"), QStringLiteral("tok-flash"));

        // The confirmation carries the purchase at once, to be sent again with the order.
        QCOMPARE(invoice->title(), QStringLiteral("确认订单"));
        QCOMPARE(invoice->ids(), QStringLiteral("sku-10-1"));
        QCOMPARE(invoice->number(), QStringLiteral("1"));
        QCOMPARE(invoice->purchase(), QStringLiteral("1"));
        QCOMPARE(invoice->invoicekey(), QStringLiteral("key-10"));
        QCOMPARE(invoice->popViewController(), static_cast<ViewController *>(flash.data()));
        QCOMPARE(invoice->addressModel() ? invoice->addressModel()->ID() : QString(), QStringLiteral("a1"));
        QCOMPARE(plain(invoice->priceLabel()), QStringLiteral("总计：59.90"));

        // Back to the flash sale, then home: the screen and its pages go with it.
        QVERIFY(tapBack(invoice));
        QCOMPARE(waitForTop<CarzyRushViewController>(app), flash.data());
        ZOV_TRY_VERIFY(!invoice);
        QVERIFY(tapBack(flash));
        QCOMPARE(waitForTop<NewHomeViewController>(app), home);
        ZOV_TRY_VERIFY(!flash);
        ZOV_TRY_VERIFY(!running);
        QVERIFY(module && module->isCountingDown());

        // Put away for two minutes: no count meanwhile; taken up again, the time is the clock's.
        Application &application = Application::shared();
        application.setState(Application::State::Background);
        QVERIFY(!module->isCountingDown());
        QCOMPARE(module->countDownLabel()->text(), QStringLiteral("距离本场结束:1天 1:01:00"));
        clock.advance(120);
        application.setState(Application::State::Active);
        QVERIFY(module->isCountingDown());
        QCOMPARE(module->countDownLabel()->text(), QStringLiteral("距离本场结束:1天 0:59:00"));

        // A minute before the end the member puts the application away, and takes it up again
        // half a minute after: the sale has ended, and its module leaves the home, once.
        clock.set(kEnd - 60);
        module->countDown();
        QCOMPARE(module->countDownLabel()->text(), QStringLiteral("距离本场结束:0:01:00"));
        application.setState(Application::State::Background);
        clock.advance(90);
        application.setState(Application::State::Active);
        QVERIFY(module);
        QCOMPARE(module->countDownLabel()->text(), QStringLiteral("活动已结束"));
        QVERIFY(!module->isCountingDown());
        QStringList sectionsAfter = sectionsBefore;
        sectionsAfter.removeAt(moduleSection);
        ZOV_TRY_COMPARE(sectionTypes(channel), sectionsAfter);
        QCOMPARE(channel->tableView()->numberOfSections(), int(sectionsAfter.size()));

        // Later returns and ticks remove nothing more, and the home was not loaded again.
        application.setState(Application::State::Background);
        clock.advance(30);
        application.setState(Application::State::Active);
        if (module)
            module->countDown();
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(sectionTypes(channel), sectionsAfter);
        QCOMPARE(channel->tableView()->numberOfSections(), int(sectionsAfter.size()));
        QCOMPARE(m_server.requestCount(kIndex), 1);
    }
};

ZOV_TEST_MAIN(TestFlashSaleRoad)
#include "tst_FlashSaleRoad.moc"
