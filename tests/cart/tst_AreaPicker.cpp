#include "support/FakeShopServer.h"
#include "support/HandMouse.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"
#include "support/TextFit.h"

#include "cart/AreaPicker.h"
#include "core/BaseNavController.h"
#include "core/BaseViewController.h"
#include "core/NetWorking.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSemaphore>

#include <memory>

namespace {
using TestSupport::json;

// Two provinces with a city each; the first city has two districts, each of those and the second
// city's district streets of their own.
QJsonValue areaChildren(const QString &id)
{
    static const QMap<QString, QString> tree = {
        {"1", "[{'id':'11','name':'北京'},{'id':'12','name':'上海'}]"},
        {"11", "[{'id':'1101','name':'北京市'}]"},
        {"12", "[{'id':'1201','name':'上海市'}]"},
        {"1101", "[{'id':'110101','name':'东城区'},{'id':'110102','name':'西城区'}]"},
        {"1201", "[{'id':'120101','name':'黄浦区'}]"},
        {"110101", "[{'id':'11010101','name':'东华门街道'},{'id':'11010102','name':'景山街道'}]"},
        {"110102", "[{'id':'11010201','name':'金融街街道'}]"},
        {"120101", "[{'id':'12010101','name':'外滩街道'}]"},
    };
    return json(tree.value(id, "[]"));
}

// A screen with nothing but the picker, and what the picker told it.
class PickingScreen : public BaseViewController
{
public:
    PickingScreen()
    {
        connect(&picker, &AreaPicker::regionChosen, this,
                [this](const AreaModel &province, const AreaModel &city, const AreaModel &district) {
                    regions << QList<AreaModel>{province, city, district};
                });
        connect(&picker, &AreaPicker::streetChosen, this, [this](const AreaModel &street) { streets << street; });
    }

    AreaPicker picker{this};
    QList<QList<AreaModel>> regions;
    QList<AreaModel> streets;
};

AreaModel area(const QString &id, const QString &name)
{
    AreaModel model;
    model.setID(id);
    model.setName(name);
    return model;
}
} // namespace

// The area picker on a screen of its own, against the fake shop: what each confirmation hands
// its screen, the street list of the district in force only, and a chain that outlives nothing.
class TestAreaPicker : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;

    // The area tree; the children of `slow` come late.
    void serveAreas(const QString &slow = QString())
    {
        m_server.setHandler("/area/childs", [slow](const RecordedRequest &request) {
            const QString id = request.query.value("id");
            FakeReply reply = FakeReply::envelope(areaChildren(id));
            if (id == slow)
                reply.withDelay(300);
            return reply;
        });
    }

    // The area sheet opened on a screen of its own, showing the first province's chain.
    static PickingScreen *openOnBeijing(TestSupport::ScreenFixture &fixture)
    {
        fixture.open();
        auto *screen = fixture.push(new PickingScreen);
        screen->picker.openAreaSheet();
        if (!QTest::qWaitFor([screen] { return screen->picker.areaSheet()->items(2) == QStringList{"东城区", "西城区"}; },
                             TestSupport::waitMs))
            return nullptr;
        return screen;
    }
    // 上海 chosen and shown down to its district, then the sheet cancelled.
    static bool showShanghaiAndCancel(PickingScreen *screen)
    {
        PickerSheet *sheet = screen->picker.areaSheet();
        sheet->picker(0)->setCurrentRow(1);
        const bool shown = QTest::qWaitFor([sheet] { return sheet->items(2) == QStringList{"黄浦区"}; }, TestSupport::waitMs);
        screen->picker.cancelSelect();
        return shown;
    }

private slots:
    void initTestCase() { QVERIFY(TestSupport::serveShop(m_server)); }
    void init()
    {
        QVERIFY(TestSupport::freshRecord(m_server));
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        serveAreas();
    }
    void cleanup()
    {
        NetWorking::defaultNetWorking().setTimeoutMs(NetWorking::defaultTimeoutMs);
        TestSupport::settle();
    }

    // Each confirmation is told once, with the areas' ids and names as the lists gave them; the
    // confirmed district's streets are the street sheet's. A cancelled sheet tells nothing.
    void confirmationsHandOverTheirAreas()
    {
        TestSupport::ScreenFixture fixture;
        fixture.open();
        auto *screen = fixture.push(new PickingScreen);
        screen->picker.openAreaSheet();
        QVERIFY(m_server.waitForAnswer("/area/childs", 3));
        ZOV_TRY_COMPARE(screen->picker.areaSheet()->items(2).size(), 2);
        screen->picker.areaSheet()->picker(2)->setCurrentRow(1);
        screen->picker.ensureSelect();
        QCOMPARE(screen->regions.size(), 1);
        QCOMPARE(screen->regions.first(), (QList<AreaModel>{area("11", "北京"), area("1101", "北京市"),
                                                            area("110102", "西城区")}));
        QCOMPARE(screen->picker.districtID(), 110102);
        QVERIFY(!screen->picker.areaSheet()->isOpen());

        screen->picker.openStreetSheet();
        QVERIFY(m_server.waitForAnswer("/area/childs", 4));
        QCOMPARE(m_server.lastRequest("/area/childs").query.value("id"), QStringLiteral("110102"));
        ZOV_TRY_COMPARE(screen->picker.streetSheet()->items(0), QStringList{"金融街街道"});
        screen->picker.cancelSelect();
        QVERIFY(screen->streets.isEmpty());
        screen->picker.openStreetSheet();
        QVERIFY(m_server.waitForAnswer("/area/childs", 5));
        screen->picker.streetSheet()->ensureButton()->click();
        QCOMPARE(screen->streets, QList<AreaModel>{area("11010201", "金融街街道")});
        QCOMPARE(screen->regions.size(), 1);
    }

    // Another district's streets, listed before, are gone at once when the street sheet opens for
    // this one: "确定" before this one's arrive chooses nothing.
    void streetsOfAnotherDistrictAreNeverOffered()
    {
        TestSupport::ScreenFixture fixture;
        fixture.open();
        auto *screen = fixture.push(new PickingScreen);
        screen->picker.setDistrictID(110101);
        screen->picker.openStreetSheet();
        QVERIFY(m_server.waitForAnswer("/area/childs"));
        ZOV_TRY_COMPARE(screen->picker.streetSheet()->items(0).size(), 2);
        screen->picker.cancelSelect();

        serveAreas(QStringLiteral("120101"));
        screen->picker.setDistrictID(120101);
        screen->picker.openStreetSheet();
        QVERIFY(screen->picker.streetSheet()->isOpen());
        QVERIFY(screen->picker.streetSheet()->items(0).isEmpty());
        screen->picker.ensureSelect();
        QVERIFY(screen->streets.isEmpty());

        screen->picker.openStreetSheet();
        QVERIFY(m_server.waitForAnswer("/area/childs", 3));
        ZOV_TRY_COMPARE(screen->picker.streetSheet()->items(0), QStringList{"外滩街道"});
        screen->picker.ensureSelect();
        QCOMPARE(screen->streets, QList<AreaModel>{area("12010101", "外滩街道")});
    }

    // A level that does not come (a refusal, a dropped connection, a time-out, a reply that is
    // not the shop's, or whose "msg" is not a list or holds no area with an id) stops the chain
    // with a toast and the cover gone; only a list, even an empty one (or none at all), is a
    // level, and an empty one says nothing.
    void aFailedLevelSaysSo_data()
    {
        QTest::addColumn<FakeReply>("citiesReply");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("toast");
        const QString failure = QStringLiteral("网络或数据错误！");
        QTest::newRow("refused") << FakeReply::envelope(QStringLiteral("地区暂不可用"), "error") << true
                                 << "地区暂不可用";
        QTest::newRow("refused, no text") << FakeReply::envelope(QStringLiteral("  "), "error") << true << failure;
        QTest::newRow("ok, object msg") << FakeReply::envelope(json("{'list':[]}")) << true << failure;
        QTest::newRow("ok, text msg") << FakeReply::envelope(QStringLiteral("[]")) << true << failure;
        QTest::newRow("ok, areas without ids") << FakeReply::envelope(json("[{'name':'北京市'}]")) << true << failure;
        QTest::newRow("ok, numbers for areas") << FakeReply::envelope(json("[1101,1102]")) << true << failure;
        QTest::newRow("status a number") << FakeReply::json(json("{'status':1,'msg':'成功'}")) << true << failure;
        QTest::newRow("html") << FakeReply::text("<html>502</html>", "text/html", 502) << true << failure;
        QTest::newRow("dropped") << FakeReply::dropped() << true << failure;
        QTest::newRow("timed out") << FakeReply::envelope(areaChildren("11")).withDelay(1500) << true << failure;
        QTest::newRow("dropped, offline") << FakeReply::dropped() << false << "当前网络不可用，请检测网络设置";
        QTest::newRow("ok, empty list") << FakeReply::envelope(json("[]")) << true << "";
    }
    void aFailedLevelSaysSo()
    {
        QFETCH(FakeReply, citiesReply);
        QFETCH(bool, online);
        QFETCH(QString, toast);
        m_server.setHandler("/area/childs", [citiesReply](const RecordedRequest &request) {
            const QString id = request.query.value("id");
            return id == "11" ? citiesReply : FakeReply::envelope(areaChildren(id));
        });
        NetWorking::defaultNetWorking().setTimeoutMs(400);
        TestSupport::ScreenFixture fixture;
        fixture.open();
        auto *screen = fixture.push(new PickingScreen);
        if (!online)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        screen->picker.openAreaSheet();
        QVERIFY(m_server.waitForRequest("/area/childs", TestSupport::waitMs, 2));
        ZOV_TRY_VERIFY(screen->HUD() && screen->HUD()->isHidden());
        QCOMPARE(TestSupport::toastText(screen), toast);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/area/childs"), 2);
        // Nothing is chosen from a chain that broke off.
        screen->picker.ensureSelect();
        QVERIFY(screen->regions.isEmpty());

        // The sheet opened again lists the areas when they come, and they can be chosen.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        QVERIFY(TestSupport::networkQuiet());
        serveAreas();
        screen->picker.openAreaSheet();
        ZOV_TRY_COMPARE(screen->picker.areaSheet()->items(2), (QStringList{"东城区", "西城区"}));
        QVERIFY(!TestSupport::shown(screen->requestFailView()));
        screen->picker.ensureSelect();
        QCOMPARE(screen->regions.size(), 1);
    }

    // A level the shop answers with no areas ("msg" an empty list, null or missing) is a column
    // without entries: the chain ends there without a word, the columns below it are empty (never
    // the lists of the entry chosen before), and nothing can be confirmed from them. Answered
    // well afterwards, the same columns list their areas and a region is chosen.
    void anEmptyLevelIsAColumnWithoutEntries_data()
    {
        QTest::addColumn<int>("level"); // 1 the cities of 上海, 2 the districts of 上海市, 3 streets
        QTest::addColumn<FakeReply>("reply");
        const struct {
            const char *name;
            FakeReply reply;
        } empties[] = {
            {"null", FakeReply::envelope(QJsonValue())},
            {"missing", FakeReply::json(json("{'status':'ok'}"))},
            {"empty list", FakeReply::envelope(json("[]"))},
        };
        for (const int level : {1, 2, 3})
            for (const auto &empty : empties)
                QTest::addRow("%s %s", level == 1 ? "cities" : level == 2 ? "districts" : "streets", empty.name)
                    << level << empty.reply;
    }
    void anEmptyLevelIsAColumnWithoutEntries()
    {
        QFETCH(int, level);
        QFETCH(FakeReply, reply);
        const QString emptyParent = level == 1 ? "12" : level == 2 ? "1201" : "110101";
        m_server.setHandler("/area/childs", [reply, emptyParent](const RecordedRequest &request) {
            const QString id = request.query.value("id");
            return id == emptyParent ? reply : FakeReply::envelope(areaChildren(id));
        });
        TestSupport::ScreenFixture fixture;
        fixture.open();
        auto *screen = fixture.push(new PickingScreen);
        if (level == 3) {
            // The streets of a district that has none: an empty sheet, nothing to confirm.
            screen->picker.setDistrictID(110101);
            screen->picker.openStreetSheet();
            QVERIFY(m_server.waitForAnswer("/area/childs"));
            ZOV_TRY_VERIFY(screen->HUD() && screen->HUD()->isHidden());
            QVERIFY(screen->picker.streetSheet()->isOpen());
            QVERIFY(screen->picker.streetSheet()->items(0).isEmpty());
            QVERIFY(TestSupport::toastText(screen).isEmpty());
            screen->picker.ensureSelect();
            QVERIFY(screen->streets.isEmpty());
            // Answered well, the sheet opened again lists them.
            serveAreas();
            screen->picker.openStreetSheet();
            ZOV_TRY_COMPARE(screen->picker.streetSheet()->items(0), (QStringList{"东华门街道", "景山街道"}));
            screen->picker.ensureSelect();
            QCOMPARE(screen->streets, QList<AreaModel>{area("11010101", "东华门街道")});
            return;
        }
        screen->picker.openAreaSheet();
        QVERIFY(m_server.waitForAnswer("/area/childs", 3));
        ZOV_TRY_COMPARE(screen->picker.areaSheet()->items(2), (QStringList{"东城区", "西城区"}));

        // 上海: its chain ends at the empty level.
        screen->picker.areaSheet()->picker(0)->setCurrentRow(1);
        const int asked = level == 1 ? 4 : 5;
        QVERIFY(m_server.waitForAnswer("/area/childs", asked));
        ZOV_TRY_VERIFY(screen->HUD() && screen->HUD()->isHidden());
        QVERIFY(TestSupport::toastText(screen).isEmpty());
        // Drawn as the chain ended.
        QCOMPARE(screen->picker.areaSheet()->items(2), QStringList());
        QCOMPARE(screen->picker.areaSheet()->items(1), level == 1 ? QStringList() : QStringList{"上海市"});
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/area/childs"), asked);
        screen->picker.ensureSelect();
        QVERIFY(screen->regions.isEmpty());
        QCOMPARE(TestSupport::toastText(screen), QStringLiteral("请先选择完整地区"));

        // Answered well, 上海 chosen again lists its city and district, and they are chosen.
        serveAreas();
        QVERIFY(TestSupport::networkQuiet());
        screen->picker.areaSheet()->picker(0)->setCurrentRow(0);
        ZOV_TRY_COMPARE(screen->picker.areaSheet()->items(2), (QStringList{"东城区", "西城区"}));
        screen->picker.areaSheet()->picker(0)->setCurrentRow(1);
        ZOV_TRY_COMPARE(screen->picker.areaSheet()->items(2), QStringList{"黄浦区"});
        QCOMPARE(screen->picker.areaSheet()->items(1), QStringList{"上海市"});
        screen->picker.ensureSelect();
        QCOMPARE(screen->regions.size(), 1);
        QCOMPARE(screen->regions.first(), (QList<AreaModel>{area("12", "上海"), area("1201", "上海市"),
                                                            area("120101", "黄浦区")}));
    }

    // A level that fails (an HTTP error, a refusal, a reply that is not a list) empties its column
    // and those below it, as an empty level does: none of them keeps the place chosen before. The
    // member is told, nothing can be confirmed from the broken chain, and choosing again asks again.
    void aFailedLevelLeavesNothingOfAnotherPlace_data()
    {
        QTest::addColumn<int>("level"); // 0 the provinces, 1 the cities of 上海, 2 the districts of 上海市
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("told");
        const QString failure = QStringLiteral("网络或数据错误！");
        for (const int level : {0, 1, 2}) {
            const char *name = level == 0 ? "provinces" : level == 1 ? "cities" : "districts";
            QTest::addRow("%s: http 500", name) << level << FakeReply::text("<html>500</html>", "text/html", 500) << failure;
            QTest::addRow("%s: refused", name) << level << FakeReply::envelope(QStringLiteral("地区暂不可用"), "error")
                                               << QStringLiteral("地区暂不可用");
            QTest::addRow("%s: malformed", name) << level << FakeReply::envelope(QStringLiteral("上海市")) << failure;
        }
    }
    void aFailedLevelLeavesNothingOfAnotherPlace()
    {
        QFETCH(int, level);
        QFETCH(FakeReply, reply);
        QFETCH(QString, told);
        TestSupport::ScreenFixture fixture;
        PickingScreen *screen = openOnBeijing(fixture);
        QVERIFY(screen);
        PickerSheet *sheet = screen->picker.areaSheet();
        QVERIFY(TestSupport::networkQuiet());
        if (level == 0) {
            // 上海 was shown last; the sheet opened again asks from the provinces down.
            QVERIFY(showShanghaiAndCancel(screen));
            QVERIFY(TestSupport::networkQuiet());
        }
        const QString failing = level == 0 ? "1" : level == 1 ? "12" : "1201";
        m_server.setHandler("/area/childs", [reply, failing](const RecordedRequest &request) {
            const QString id = request.query.value("id");
            return id == failing ? reply : FakeReply::envelope(areaChildren(id));
        });
        const int asked = m_server.requestCount("/area/childs");
        if (level == 0)
            screen->picker.openAreaSheet();
        else
            sheet->picker(0)->setCurrentRow(1);
        QVERIFY(m_server.waitForAnswer("/area/childs", asked + level + (level == 0 ? 1 : 0)));
        ZOV_TRY_VERIFY(screen->HUD() && screen->HUD()->isHidden());
        QCOMPARE(TestSupport::toastText(screen), told);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/area/childs"), asked + level + (level == 0 ? 1 : 0));
        // Above the failed level the new chain's lists; from it down, nothing.
        const QList<QStringList> shown{{"北京", "上海"}, {"上海市"}, {}};
        for (int c = 0; c < 3; ++c)
            QCOMPARE(sheet->items(c), c < level ? shown.at(c) : QStringList());
        screen->picker.ensureSelect();
        QVERIFY(screen->regions.isEmpty());

        // Answered well, 上海 chosen again lists its city and district, and they are chosen.
        serveAreas();
        QVERIFY(TestSupport::networkQuiet());
        if (level == 0) {
            screen->picker.openAreaSheet();
            ZOV_TRY_COMPARE(sheet->items(2), (QStringList{"东城区", "西城区"}));
        } else {
            sheet->picker(0)->setCurrentRow(0);
            ZOV_TRY_COMPARE(sheet->items(2), (QStringList{"东城区", "西城区"}));
        }
        sheet->picker(0)->setCurrentRow(1);
        ZOV_TRY_COMPARE(sheet->items(2), QStringList{"黄浦区"});
        QCOMPARE(sheet->items(1), QStringList{"上海市"});
        screen->picker.ensureSelect();
        QCOMPARE(screen->regions.size(), 1);
        QCOMPARE(screen->regions.first(), (QList<AreaModel>{area("12", "上海"), area("1201", "上海市"),
                                                            area("120101", "黄浦区")}));
    }

    // Choosing again asks again: a level that failed (an HTTP error, a refusal without a text, a
    // reply that is not a list, a dropped connection) is asked once more when the member chooses
    // its parent again, the row still chosen included, and its column fills. The cities and the
    // districts come from a tap on the province or the city; the provinces and the streets from
    // the form's rows, which open their sheets again. A row whose list is shown asks nothing more.
    void choosingAgainAsksAgain_data()
    {
        QTest::addColumn<int>("level"); // 0 the provinces, 1 the cities of 上海, 2 the districts of 上海市, 3 streets
        QTest::addColumn<FakeReply>("reply");
        const char *const names[] = {"provinces", "cities", "districts", "streets"};
        for (const int level : {0, 1, 2, 3}) {
            const char *name = names[level];
            QTest::addRow("%s: http 500", name) << level << FakeReply::text("<html>500</html>", "text/html", 500);
            QTest::addRow("%s: refused, null msg", name) << level << FakeReply::json(json("{'status':'error','msg':null}"));
            QTest::addRow("%s: refused, numeric msg", name) << level << FakeReply::json(json("{'status':'error','msg':500}"));
            QTest::addRow("%s: malformed ok", name) << level << FakeReply::envelope(QStringLiteral("上海市"));
            QTest::addRow("%s: dropped", name) << level << FakeReply::dropped();
        }
    }
    void choosingAgainAsksAgain()
    {
        QFETCH(int, level);
        QFETCH(FakeReply, reply);
        TestSupport::ScreenFixture fixture;
        PickingScreen *screen = openOnBeijing(fixture);
        QVERIFY(screen);
        PickerSheet *sheet = level == 3 ? screen->picker.streetSheet() : screen->picker.areaSheet();
        QVERIFY(TestSupport::networkQuiet());
        const QString failing = level == 0 ? "1" : level == 1 ? "12" : level == 2 ? "1201" : "110101";
        m_server.setHandler("/area/childs", [reply, failing](const RecordedRequest &request) {
            const QString id = request.query.value("id");
            return id == failing ? reply : FakeReply::envelope(areaChildren(id));
        });
        const auto asked = [this, failing] {
            int count = 0;
            for (const RecordedRequest &request : m_server.requests("/area/childs"))
                count += request.query.value("id") == failing ? 1 : 0;
            return count;
        };
        // What the member does to choose: the form's row for the provinces and the streets, a tap
        // on 上海 for its cities, and on 上海市 for its districts once 上海 is chosen.
        const auto tapRow = [screen](int column, int row) {
            QListWidget *list = screen->picker.areaSheet()->picker(column);
            const QRect rect = list->visualItemRect(list->item(row));
            TestSupport::HandMouse hand;
            hand.click(list, list->viewport()->mapTo(list->window(), rect.center()), 0);
        };
        const auto choose = [&] {
            if (level == 0) {
                screen->picker.openAreaSheet();
            } else if (level == 3) {
                screen->picker.cancelSelect();
                screen->picker.setDistrictID(110101);
                screen->picker.openStreetSheet();
            } else {
                tapRow(0, 1);
            }
        };
        const auto chooseAgain = [&] {
            if (level == 2)
                tapRow(1, 0);
            else
                choose();
        };

        const int before = asked(); // what the first opening asked already (the provinces)
        choose();
        ZOV_TRY_COMPARE(asked(), before + 1);
        ZOV_TRY_VERIFY(screen->HUD() && screen->HUD()->isHidden());
        const QString told = TestSupport::toastText(screen);
        QVERIFY2(!told.isEmpty() && told != QLatin1String("500"), qPrintable(told));
        const int column = level == 3 ? 0 : level;
        QCOMPARE(sheet->items(column), QStringList());
        if (level == 1 || level == 2)
            QCOMPARE(sheet->selectedRow(0), 1); // 上海 is still the province chosen

        // The fault is cleared; the same choice asks once more and the column fills.
        serveAreas();
        QVERIFY(TestSupport::networkQuiet());
        const int total = m_server.requestCount("/area/childs");
        chooseAgain();
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(asked(), before + 2);
        const QList<QStringList> filled{{"北京", "上海"}, {"上海市"}, {"黄浦区"}, {"东华门街道", "景山街道"}};
        ZOV_TRY_COMPARE(sheet->items(column), filled.at(level));
        ZOV_TRY_VERIFY(screen->HUD()->isHidden());
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/area/childs"), total + (level == 0 ? 3 : level == 1 ? 2 : 1));
        if (level == 1 || level == 2) {
            // The row tapped again now that its list is shown asks nothing.
            chooseAgain();
            QVERIFY(TestSupport::roundTrip(m_server));
            QCOMPARE(asked(), before + 2);
        }
        screen->picker.ensureSelect();
        if (level == 3) {
            QCOMPARE(screen->streets, QList<AreaModel>{area("11010101", "东华门街道")});
        } else {
            QCOMPARE(screen->regions.size(), 1);
            QCOMPARE(screen->regions.first().last().name(), level == 0 ? QStringLiteral("东城区") : QStringLiteral("黄浦区"));
        }
    }

    // While a level is on its way, the columns from it down show nothing of the place chosen
    // before: another province chosen, or the sheet opened again on the first one.
    void whileALevelLoadsNoOtherPlaceShows_data()
    {
        QTest::addColumn<bool>("reopened");
        QTest::newRow("another province") << false;
        QTest::newRow("the sheet opened again") << true;
    }
    void whileALevelLoadsNoOtherPlaceShows()
    {
        QFETCH(bool, reopened);
        TestSupport::ScreenFixture fixture;
        PickingScreen *screen = openOnBeijing(fixture);
        QVERIFY(screen);
        PickerSheet *sheet = screen->picker.areaSheet();
        if (reopened) {
            QVERIFY(showShanghaiAndCancel(screen));
        }
        QVERIFY(TestSupport::networkQuiet());
        // The first list of the new chain waits for the test.
        const QString held = reopened ? "1" : "12";
        auto gate = std::make_shared<QSemaphore>();
        const auto open = qScopeGuard([gate] { gate->release(100); });
        m_server.setHandler("/area/childs", [gate, held](const RecordedRequest &request) {
            const QString id = request.query.value("id");
            if (id == held)
                gate->acquire();
            return FakeReply::envelope(areaChildren(id));
        });
        const int asked = m_server.requestCount("/area/childs");
        if (reopened)
            screen->picker.openAreaSheet();
        else
            sheet->picker(0)->setCurrentRow(1);
        QVERIFY(m_server.waitForRequest("/area/childs", TestSupport::waitMs, asked + 1));
        QCOMPARE(sheet->items(1), QStringList());
        QCOMPARE(sheet->items(2), QStringList());
        // Nothing can be chosen from them; the sheet stays for the lists to come.
        screen->picker.ensureSelect();
        QVERIFY(screen->regions.isEmpty());
        QVERIFY(sheet->isOpen());
        gate->release(100);
        const QStringList districts = reopened ? QStringList{"东城区", "西城区"} : QStringList{"黄浦区"};
        ZOV_TRY_COMPARE(sheet->items(2), districts);
        screen->picker.ensureSelect();
        QCOMPARE(screen->regions.size(), 1);
        QCOMPARE(screen->regions.first().last().name(), districts.first());
    }

    // A name longer than its column is shrunk, then cut with "…" inside the column, on a large
    // and a small phone; a column never scrolls sideways, and a short name shows whole.
    void longNamesEndInsideTheirColumn_data()
    {
        TestSupport::addPhoneRows("size");
    }
    void longNamesEndInsideTheirColumn()
    {
        QFETCH(QSize, size);
        const TestSupport::PhoneScreen phone(size);
        const QString longName = QStringLiteral("新疆维吾尔自治区伊犁哈萨克自治州察布查尔锡伯自治县");
        m_server.setHandler("/area/childs", [longName](const RecordedRequest &request) {
            const QString id = request.query.value("id");
            if (id == "1")
                return FakeReply::envelope(QJsonArray{QJsonObject{{"id", "11"}, {"name", "北京"}},
                                                      QJsonObject{{"id", "12"}, {"name", longName}}});
            if (id == "11")
                return FakeReply::envelope(QJsonArray{QJsonObject{{"id", "1101"}, {"name", longName}}});
            return FakeReply::envelope(areaChildren(id));
        });
        TestSupport::ScreenFixture fixture;
        PickingScreen *screen = openOnBeijing(fixture);
        QVERIFY(screen);
        PickerSheet *sheet = screen->picker.areaSheet();
        for (int c = 0; c < 3; ++c) {
            QListWidget *list = sheet->picker(c);
            QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            QVERIFY(!list->horizontalScrollBar()->isVisible());
            for (int row = 0; row < list->count(); ++row) {
                QListWidgetItem *item = list->item(row);
                const QString name = sheet->items(c).at(row);
                const QString text = item->text();
                if (name == longName) {
                    QVERIFY2(text.endsWith(QChar(0x2026)), qPrintable(text));
                    QVERIFY2(longName.startsWith(text.chopped(1)), qPrintable(text));
                } else {
                    QCOMPARE(text, name);
                }
                const QRect rect = list->visualItemRect(item);
                QVERIFY2(QFontMetricsF(item->font()).horizontalAdvance(text) <= rect.width(), qPrintable(text));
                QVERIFY2(list->viewport()->rect().left() <= rect.left() && rect.right() <= list->viewport()->rect().right(),
                         qPrintable(text));
            }
        }
        if (qEnvironmentVariableIsSet("ZOV_GRAB"))
            fixture.window()->grab().save(QStringLiteral("/tmp/area-%1.png").arg(size.width()));
    }

    // An entry of a level that is no area with an id is left out; the chain goes on with the
    // areas that have one, and they are what the member chooses from.
    void areasWithoutAnIdAreLeftOut()
    {
        m_server.setHandler("/area/childs", [](const RecordedRequest &request) {
            const QString id = request.query.value("id");
            if (id == "1")
                return FakeReply::envelope(json("[{'name':'无号省'},7,{'id':'11','name':'北京'},{'id':'','name':'空'}]"));
            if (id == "1101")
                return FakeReply::envelope(json("[null,{'id':'110101','name':'东城区'},{'name':'西城区'}]"));
            return FakeReply::envelope(areaChildren(id));
        });
        TestSupport::ScreenFixture fixture;
        fixture.open();
        auto *screen = fixture.push(new PickingScreen);
        screen->picker.openAreaSheet();
        QVERIFY(m_server.waitForAnswer("/area/childs", 3));
        QCOMPARE(m_server.lastRequest("/area/childs").query.value("id"), QStringLiteral("1101"));
        ZOV_TRY_COMPARE(screen->picker.areaSheet()->items(2), QStringList{"东城区"});
        QCOMPARE(screen->picker.areaSheet()->items(0), QStringList{"北京"});
        QVERIFY(TestSupport::toastText(screen).isEmpty());
        screen->picker.ensureSelect();
        QCOMPARE(screen->regions.size(), 1);
        QCOMPARE(screen->regions.first(), (QList<AreaModel>{area("11", "北京"), area("1101", "北京市"),
                                                            area("110101", "东城区")}));
    }

    // The member leaves while the cities are on their way: their answer asks for no districts.
    void aChainStopsWithItsScreen()
    {
        serveAreas(QStringLiteral("11"));
        TestSupport::ScreenFixture fixture;
        fixture.open();
        QPointer<PickingScreen> screen = fixture.push(new PickingScreen);
        screen->picker.openAreaSheet();
        QVERIFY(m_server.waitForRequest("/area/childs", TestSupport::waitMs, 2));
        fixture.pop();
        QVERIFY(screen.isNull());
        QVERIFY(m_server.waitForAnswer("/area/childs", 2));
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/area/childs"), 2);
        QCOMPARE(fixture.nav()->viewControllers().size(), 1);
    }
};

ZOV_TEST_MAIN(TestAreaPicker)
#include "tst_AreaPicker.moc"
