/*
 * Drives the address add and edit form as a member would, against a fake shop server: typing into
 * its fields, opening the area and street sheets, confirming, saving and deleting. The server is
 * served once for the class, and each test starts with a fresh record, the network reachable, a
 * token set and stock answers for area children, add and delete. The private helpers build a form
 * in a known state: withAreaSheet opens the area sheet and waits for its first chain, fill
 * completes a new address, and editing opens kEdited for editing. Each test proves what was sent
 * through the server's recorded requests and counts, and what the member sees through toasts, the
 * navigation stack, sheet items and the form's parameters.
 */
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"
#include "support/TextFit.h"
#include "cart/ChooserScreen.h"
#include "cart/TypedText.h"

#include "cart/AddAddressViewController.h"
#include "cart/AddressChooser.h"
#include "cart/AddressViewController.h"
#include "core/Config.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>

namespace {
using TestSupport::json;
using TestSupport::typeText;

// A small area tree: two provinces with a city each, the first city with two districts, one
// district with streets; province 13 has no cities.
QJsonValue areaChildren(const QString &id)
{
    // Keys are parent ids and values are the children as JSON text. Beijing's first city has two
    // districts, only the first of which has streets. Shanghai's id is written as a number, unlike
    // the others, so the chain meets both kinds of id. Province 13 and district 110102 answer with
    // empty lists.
    static const QMap<QString, QString> tree = {
        {"1", "[{'id':'11','name':'北京'},{'id':12,'name':'上海'},{'id':'13','name':'空省'}]"},
        {"11", "[{'id':'1101','name':'北京市'}]"},
        {"12", "[{'id':'1201','name':'上海市'}]"},
        {"13", "[]"},
        {"1101", "[{'id':'110101','name':'东城区'},{'id':'110102','name':'西城区'}]"},
        {"1201", "[{'id':'120101','name':'黄浦区'}]"},
        {"110101", "[{'id':'11010101','name':'东华门街道'},{'id':'11010102','name':'景山街道'}]"},
        {"110102", "[]"},
        {"120101", "[{'id':'12010101','name':'外滩街道'}]"},
    };
    // Any id missing from the tree, such as a street's id, gets an empty list, the same answer as
    // an area without children.
    return json(tree.value(id, "[]"));
}

// The address that editing() opens and that detail replies return. Its area id is a street: the
// last of the four entries in "full". The four entries give the area text 北京北京市东城区 and the street
// 东华门街道. It has no "def", so a save of it sends "0".
const char *const kEdited = "{'id':'8','name':'李四','tel':'13900000000','idcard':'11010119900307002X',"
                            "'areaid':'11010101','detail':'二号','fullname':'北京北京市东城区东华门街道',"
                            "'full':[{'id':'11','name':'北京'},{'id':'1101','name':'北京市'},"
                            "{'id':'110101','name':'东城区'},{'id':'11010101','name':'东华门街道'}]}";
} // namespace

// The address form with its area sheets, driven as a member fills it, against the fake shop.
class TestAddAddressViewController : public QObject
{
    Q_OBJECT
private slots:
    // Served once for the whole class; each test then reuses the same m_server.
    void initTestCase() { QVERIFY(TestSupport::serveShop(m_server)); }
    void init()
    {
        // The counts the tests compare assume they start from zero, for example exactly three
        // /area/childs requests for the first chain.
        QVERIFY(TestSupport::freshRecord(m_server));
        // offlineActsOnNothing switches to NotReachable, so every test starts reachable again.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        Config::currentConfig().setToken(QStringLiteral("T"));
        // Answers each /area/childs request from the tree by its "id" query. Later tests may
        // replace this handler or these replies for their own run, and init restores them before
        // the next test.
        m_server.setHandler("/area/childs", [](const RecordedRequest &request) {
            const QString id = request.query.value("id");
            // Wraps the children in the shop's envelope; the same helper with "error" yields the
            // refusals other tests use.
            FakeReply reply = FakeReply::envelope(areaChildren(id));
            // Shanghai's cities come late, so a later choice can overtake them.
            if (id == QLatin1String("12"))
                reply.withDelay(300);
            // Only Shanghai's reply is delayed by 300 ms. That delay is what lets a later column
            // choice overtake it in aReplyForAReplacedChoiceIsDropped and
            // confirmingWhileListsDoNotBelongTogetherIsRefused.
            return reply;
        });
        // The saved address's id: later tests expect the detail request, and a second save, to
        // carry "55".
        m_server.setJson("/member/address/add", QJsonValue("55"));
        m_server.setJson("/member/address/del", QJsonValue("ok"));
    }
    // Lets posted work of the closing screens finish before the next test's fresh record.
    void cleanup() { TestSupport::settle(); }

    // Each row fills name, identity card and mobile, and expects the toast of the first check that
    // fails. The checks run in this order: name, identity card, mobile, then area.
    void checksComeInOrderAndSendNothing_data()
    {
        QTest::addColumn<QStringList>("fields"); // name, identity card, mobile
        QTest::addColumn<QString>("toast");
        QTest::newRow("empty form") << QStringList{"", "", ""} << "收货人姓名不能为空";
        QTest::newRow("name only") << QStringList{"张三", "", ""} << "身份证号码不能为空";
        // Seventeen characters, one short of the eighteen the rule needs.
        QTest::newRow("identity too short") << QStringList{"张三", "11010119900307451", ""} << "身份证号码格式不正确";
        // The same number as the valid one, but ending in 5 where its check character is 4.
        QTest::newRow("identity check digit wrong") << QStringList{"张三", "110101199003074515", ""} << "身份证号码格式不正确";
        QTest::newRow("identity with a letter inside") << QStringList{"张三", "11010119900A074514", ""} << "身份证号码格式不正确";
        QTest::newRow("no mobile") << QStringList{"张三", "110101199003074514", ""} << "手机号码不能为空";
        // The mobile row passes with 13800000000, so only the number itself makes the difference
        // here.
        QTest::newRow("mobile not the rule") << QStringList{"张三", "110101199003074514", "12800000000"} << "手机号码格式不正确";
        // All three texts pass (a lowercase x is an accepted check character), so the failure
        // falls to the missing area.
        QTest::newRow("no area yet") << QStringList{"张三", "11010119900307002x", "13800000000"} << "地址不能为空";
    }
    void checksComeInOrderAndSendNothing()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, toast);
        TestSupport::ScreenFixture fixture;
        fixture.open();
        auto *form = fixture.push(new AddAddressViewController);
        // Waits, because the form's rows and their fields are built only after the push.
        ZOV_TRY_VERIFY(form->field(AddAddressViewController::NameRow));
        typeText(form->field(AddAddressViewController::NameRow), fields.at(0));
        typeText(form->field(AddAddressViewController::IdcardRow), fields.at(1));
        typeText(form->field(AddAddressViewController::TelRow), fields.at(2));
        form->saveButton()->click();
        // The toast is read straight after the click, so the checks run before any request could
        // be sent.
        QCOMPARE(TestSupport::toastText(form), toast);
        // A full round trip to the server first, so that a request the save might have sent would
        // already be counted below.
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/address/add"), 0);
    }

    void aNameTypedAndErasedIsMissing()
    {
        TestSupport::ScreenFixture fixture;
        fixture.open();
        auto *form = fixture.push(new AddAddressViewController);
        ZOV_TRY_VERIFY(form->field(AddAddressViewController::NameRow));
        typeText(form->field(AddAddressViewController::NameRow), "张三");
        typeText(form->field(AddAddressViewController::NameRow), "");
        // Erasing leaves the "name" key in the parameters, so the check has to look at its value,
        // not at whether the key is present.
        QVERIFY(form->parameters().contains("name"));
        form->saveAddress();
        QCOMPARE(TestSupport::toastText(form), QStringLiteral("收货人姓名不能为空"));
    }

    void theAreaSheetCascadesAndConfirms()
    {
        TestSupport::ScreenFixture fixture;
        AddAddressViewController *form = withAreaSheet(fixture);
        QVERIFY(form);
        QVERIFY(form->areaSheet()->isOpen());
        QStringList asked;
        for (const RecordedRequest &request : m_server.requests("/area/childs"))
            asked << request.query.value("id");
        // Opening the sheet walks the first entry of each level: the provinces under "1", then the
        // first province's cities, then the first city's districts.
        QCOMPARE(asked, (QStringList{"1", "11", "1101"}));
        QCOMPARE(form->areaSheet()->items(0), (QStringList{"北京", "上海", "空省"}));
        QCOMPARE(form->areaSheet()->items(1), QStringList{"北京市"});

        // Moving the district column asks nothing; confirming takes the three rows.
        form->areaSheet()->picker(2)->setCurrentRow(1);
        // After the round trip the count is still three: the district column is the last level, so
        // moving it asks for nothing.
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/area/childs"), 3);
        form->areaSheet()->ensureButton()->click();
        QVERIFY(!form->areaSheet()->isOpen());
        // The three chosen names are joined with no separator; the area id is the lowest chosen
        // one.
        QCOMPARE(form->areaStr(), QStringLiteral("北京北京市西城区"));
        QCOMPARE(form->parameters().value("areaid").toString(), QStringLiteral("110102"));
        QCOMPARE(form->lowAreaID(), 110102);
        // Retried, as the table row shows the new text only after it is redrawn.
        ZOV_TRY_COMPARE(form->pickerRowText(AddAddressViewController::AreaRow), QStringLiteral("北京北京市西城区"));

        // The street sheet asks for that district's streets; a street chosen becomes the area.
        form->didSelectRowAtIndexPath(form->tableView(), {0, AddAddressViewController::StreetRow});
        // The fourth answer: the street sheet's one request, made after the three of the area
        // chain.
        QVERIFY(m_server.waitForAnswer("/area/childs", 4));
        QCOMPARE(m_server.lastRequest("/area/childs").query.value("id"), QStringLiteral("110102"));
        QVERIFY(TestSupport::roundTrip(m_server));
        // District 110102 has no streets, so the sheet's only column is empty.
        QVERIFY(form->streetSheet()->items(0).isEmpty());
        form->streetSheet()->ensureButton()->click(); // an empty list changes nothing
        QCOMPARE(form->parameters().value("areaid").toString(), QStringLiteral("110102"));

        // Back to the first district, then its street.
        form->didSelectRowAtIndexPath(form->tableView(), {0, AddAddressViewController::AreaRow});
        // Reopening the sheet walks the first chain again, so three more requests arrive: 4 + 3 =
        // 7.
        QVERIFY(m_server.waitForAnswer("/area/childs", 7));
        ZOV_TRY_COMPARE(form->areaSheet()->items(2).size(), 2);
        // The district column stands at its first row again, not at the one confirmed before.
        QCOMPARE(form->areaSheet()->selectedRow(2), 0);
        form->ensureSelect();
        QCOMPARE(form->parameters().value("areaid").toString(), QStringLiteral("110101"));
        form->didSelectRowAtIndexPath(form->tableView(), {0, AddAddressViewController::StreetRow});
        // The eighth answer: the streets of 110101, the district just confirmed.
        QVERIFY(m_server.waitForAnswer("/area/childs", 8));
        ZOV_TRY_COMPARE(form->streetSheet()->items(0).size(), 2);
        form->streetSheet()->picker(0)->setCurrentRow(1);
        form->streetSheet()->ensureButton()->click();
        // A street chosen is kept apart from the area: the area text stays at the district, while
        // "areaid" below becomes the street's id.
        QCOMPARE(form->streetStr(), QStringLiteral("景山街道"));
        QCOMPARE(form->areaStr(), QStringLiteral("北京北京市东城区"));
        QCOMPARE(form->parameters().value("areaid").toString(), QStringLiteral("11010102"));
        ZOV_TRY_COMPARE(form->pickerRowText(AddAddressViewController::StreetRow), QStringLiteral("景山街道"));

        // A tap on the dimmed area closes the sheet and changes nothing.
        form->didSelectRowAtIndexPath(form->tableView(), {0, AddAddressViewController::AreaRow});
        // The control view is the dimmed layer over the form; (5, 5) lies near its top-left
        // corner, outside the sheet itself.
        QTest::mouseClick(form->areaSheet()->controlView(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!form->areaSheet()->isOpen());
        // Closing this way confirms nothing, so both the area id and the street from before stay.
        QCOMPARE(form->parameters().value("areaid").toString(), QStringLiteral("11010102"));
        QCOMPARE(form->streetStr(), QStringLiteral("景山街道"));
    }

    void aReplyForAReplacedChoiceIsDropped()
    {
        TestSupport::ScreenFixture fixture;
        AddAddressViewController *form = withAreaSheet(fixture);
        QVERIFY(form);

        // Shanghai (its cities come late), then back to Beijing before they come.
        form->areaSheet()->picker(0)->setCurrentRow(1);
        QVERIFY(m_server.waitForRequest("/area/childs", TestSupport::waitMs, 4));
        form->areaSheet()->picker(0)->setCurrentRow(0);
        // Six answers in all: the three of the first chain, Shanghai's late cities, and Beijing's
        // city and districts asked again.
        QVERIFY(m_server.waitForAnswer("/area/childs", 6)); // Shanghai's cities and Beijing's chain
        QVERIFY(TestSupport::roundTrip(m_server));
        // Shanghai's late cities started nothing: its city's districts were never asked for.
        for (const RecordedRequest &request : m_server.requests("/area/childs"))
            QVERIFY(request.query.value("id") != QLatin1String("1201"));
        QCOMPARE(form->areaSheet()->items(1), QStringList{"北京市"});
        // The city column is still tied to Beijing, even though Shanghai's reply came after
        // Beijing's.
        QCOMPARE(form->areaData().column(1).parentID, QStringLiteral("11"));
        // No loading cover is left standing by the dropped reply.
        QVERIFY(!form->HUD() || form->HUD()->isHidden());
        form->ensureSelect();
        QCOMPARE(form->areaStr(), QStringLiteral("北京北京市东城区"));
        QCOMPARE(form->parameters().value("areaid").toString(), QStringLiteral("110101"));
    }

    void confirmingWhileListsDoNotBelongTogetherIsRefused()
    {
        TestSupport::ScreenFixture fixture;
        AddAddressViewController *form = withAreaSheet(fixture);
        QVERIFY(form);

        // Shanghai chosen, its cities not here yet: the columns below are empty.
        form->areaSheet()->picker(0)->setCurrentRow(1);
        QVERIFY(m_server.waitForRequest("/area/childs", TestSupport::waitMs, 4));
        form->areaSheet()->ensureButton()->click();
        QCOMPARE(TestSupport::toastText(form), QStringLiteral("请先选择完整地区"));
        // Refused, and the sheet stays open so the member can finish the choice.
        QVERIFY(form->areaSheet()->isOpen());
        QVERIFY(!form->parameters().contains("areaid"));

        // A province without cities ends the chain with empty columns: refused as well.
        QVERIFY(m_server.waitForAnswer("/area/childs", 5)); // Shanghai's cities, then its city's districts
        ZOV_TRY_COMPARE(form->areaSheet()->items(1), QStringList{"上海市"});
        // Row 2 is province 13, whose answer is an empty list, so the city and district columns
        // stay empty.
        form->areaSheet()->picker(0)->setCurrentRow(2);
        QVERIFY(m_server.waitForAnswer("/area/childs", 6));
        // The columns below empty at once; the chain ends when the cover goes.
        ZOV_TRY_VERIFY(form->HUD() && form->HUD()->isHidden());
        QVERIFY(form->areaSheet()->items(1).isEmpty());
        form->ensureSelect();
        QCOMPARE(TestSupport::toastText(form), QStringLiteral("请先选择完整地区"));
        QVERIFY(!form->parameters().contains("areaid"));
        QVERIFY(!form->HUD() || form->HUD()->isHidden());
    }

    void theStreetSheetBeforeAnyAreaSendsNothing()
    {
        TestSupport::ScreenFixture fixture;
        fixture.open();
        auto *form = fixture.push(new AddAddressViewController);
        // Waits for the form's table to be built before tapping a row.
        ZOV_TRY_VERIFY(form->tableView()->numberOfSections() == 1);
        form->didSelectRowAtIndexPath(form->tableView(), {0, AddAddressViewController::StreetRow});
        // Refused before asking anything: there is no area chosen yet whose streets could be
        // listed.
        QCOMPARE(TestSupport::toastText(form), QStringLiteral("请先选择完整地区"));
        // Told, and not left before an empty sheet.
        QVERIFY(!form->streetSheet()->isOpen());
        // Either the sheet's control view was never made, or it is hidden.
        QVERIFY(!form->streetSheet()->controlView() || !form->streetSheet()->controlView()->isVisible());
        QVERIFY(form->streetSheet()->items(0).isEmpty());
        QVERIFY(TestSupport::roundTrip(m_server));
        // Nothing was asked of the server, even after a full round trip.
        QCOMPARE(m_server.requestCount("/area/childs"), 0);
    }

    // Both sheets, opened for the first time, stand at the bottom of the form with their columns
    // side by side under the bar, at the phone's size and at a small one.
    void sheetsAreLaidOutTheFirstTime_data()
    {
        QTest::addColumn<QSize>("screen");
        // The two rows give the phone's size and a small screen.
        QTest::newRow("375 x 667") << QSize(375, 667);
        QTest::newRow("320 x 480") << QSize(320, 480);
    }
    void sheetsAreLaidOutTheFirstTime()
    {
        QFETCH(QSize, screen);
        // Holds the phone size for the rest of this test.
        const TestSupport::PhoneScreen phone(screen);
        TestSupport::ScreenFixture fixture;
        AddAddressViewController *form = withAreaSheet(fixture);
        QVERIFY(form);
        const int W = screen.width();
        // The form's view sits under the navigation bar, so it is that much shorter than the
        // screen.
        const int below = screen.height() - Screen::navigationBarHeight; // the form's view
        QCOMPARE(form->view()->size(), QSize(W, below));

        const auto checkSheet = [&](PickerSheet *sheet, int columns) {
            QVERIFY(sheet->isOpen());
            // The sheet is 200 tall and stands on the bottom of the form: its 35-tall bar of
            // buttons, then 165 of columns (35 + 165 = 200).
            QCOMPARE(sheet->countView()->geometry(), QRect(0, below - 200, W, 200));
            // The dimmed layer starts at the top of the form, and its height depends on the
            // navigation bar's height as the expression shows.
            QCOMPARE(sheet->controlView()->geometry(), QRect(0, 0, W, below - (180 - Screen::navigationBarHeight)));
            QCOMPARE(sheet->cancelButton()->geometry(), QRect(0, 0, 60, 35));
            QCOMPARE(sheet->ensureButton()->geometry(), QRect(W - 60, 0, 60, 35));
            QCOMPARE(sheet->columnCount(), columns);
            for (int c = 0; c < columns; ++c) {
                QListWidget *column = sheet->picker(c);
                QVERIFY(column && column->isVisible());
                // Columns are split by integer division so that they meet with no gap and the last
                // one ends at W. At W = 320 with three columns, the left edges are 0, 106 and 213
                // and the widths 106, 107 and 107. At W = 375 each column is 125 wide.
                const int left = W * c / columns;
                QCOMPARE(column->geometry(), QRect(left, 35, W * (c + 1) / columns - left, 165));
                // Each column lists exactly the sheet's items for it; no rows are hidden or added.
                QCOMPARE(column->count(), sheet->items(c).size());
                QCOMPARE(column->font().pixelSize(), 15);
                QVERIFY(column->font().bold());
            }
        };
        checkSheet(form->areaSheet(), 3);
        QCOMPARE(form->areaSheet()->picker(0)->item(0)->text(), QStringLiteral("北京"));
        // The district column already holds both of Beijing's districts on the first opening.
        QCOMPARE(form->areaSheet()->picker(2)->item(1)->text(), QStringLiteral("西城区"));

        // Confirms 北京北京市东城区, whose streets the street sheet then asks for as the fourth request.
        form->ensureSelect();
        form->didSelectRowAtIndexPath(form->tableView(), {0, AddAddressViewController::StreetRow});
        QVERIFY(m_server.waitForAnswer("/area/childs", 4));
        ZOV_TRY_COMPARE(form->streetSheet()->items(0).size(), 2);
        // Checked only after its items arrive, as its one column is filled by the reply.
        checkSheet(form->streetSheet(), 1);
    }

    // A region or a street of long names shrinks, then ends in "…" on the last line its row
    // holds, inside the row, on a large and a small phone.
    void longAreaNamesEndInsideTheirRow_data() { TestSupport::addPhoneRows("size"); }
    void longAreaNamesEndInsideTheirRow()
    {
        QFETCH(QSize, size);
        const TestSupport::PhoneScreen phone(size);
        // Every level has one area, of a name of 100 characters.
        const QString longName = QStringLiteral("伊犁哈萨克察布查尔锡伯自治县").repeated(8).left(100);
        // Every id gets one child whose id is its own with "1" appended ("1" → "11" → "111"), so
        // every level has exactly one area.
        m_server.setHandler("/area/childs", [longName](const RecordedRequest &request) {
            const QString id = request.query.value("id");
            return FakeReply::envelope(QJsonArray{QJsonObject{{"id", id + "1"}, {"name", longName}}});
        });
        TestSupport::ScreenFixture fixture;
        fixture.open();
        auto *form = fixture.push(new AddAddressViewController);
        form->didSelectRowAtIndexPath(form->tableView(), {0, AddAddressViewController::AreaRow});
        QVERIFY(m_server.waitForAnswer("/area/childs", 3));
        ZOV_TRY_COMPARE(form->areaSheet()->items(2).size(), 1);
        form->ensureSelect();
        // The three levels' names are joined, so the area text is 300 characters long.
        QCOMPARE(form->areaStr(), longName.repeated(3));
        form->didSelectRowAtIndexPath(form->tableView(), {0, AddAddressViewController::StreetRow});
        QVERIFY(m_server.waitForAnswer("/area/childs", 4));
        ZOV_TRY_COMPARE(form->streetSheet()->items(0).size(), 1);
        form->ensureSelect();
        QCOMPARE(form->streetStr(), longName);

        for (const int row : {int(AddAddressViewController::AreaRow), int(AddAddressViewController::StreetRow)}) {
            QLabel *value = form->pickerRowLabel(row);
            QVERIFY(value);
            const QString shown = value->text();
            // Nothing is reported cut off by the text-fit check: the text ends inside its label.
            QCOMPARE(TestSupport::textCut(value), QString());
            // U+2026 is the single-character ellipsis.
            QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
            // With the ellipsis dropped and the line breaks removed, what is shown is the start of
            // the full area text. For the street, the longer string still contains its name as a
            // prefix.
            QVERIFY2(longName.repeated(3).startsWith(shown.chopped(1).remove(QLatin1Char('\n'))), qPrintable(shown));
            // Shrinking stops at 11 pixels, after which the text is ended with the ellipsis
            // instead.
            QVERIFY(value->font().pixelSize() >= 11);
        }
        // Setting ZOV_GRAB saves a picture of the form, one per screen width, so it can be checked
        // by eye.
        if (qEnvironmentVariableIsSet("ZOV_GRAB"))
            fixture.window()->grab().save(QStringLiteral("/tmp/form-%1.png").arg(size.width()));
    }

    void aRefusedAreaReplyStopsTheChain()
    {
        // Every area reply is now an "error" envelope, and its text is what the member is shown.
        m_server.setReply("/area/childs", FakeReply::envelope(QStringLiteral("地区暂不可用"), "error"));
        TestSupport::ScreenFixture fixture;
        fixture.open();
        auto *form = fixture.push(new AddAddressViewController);
        ZOV_TRY_VERIFY(form->tableView()->numberOfSections() == 1);
        form->didSelectRowAtIndexPath(form->tableView(), {0, AddAddressViewController::AreaRow});
        QVERIFY(m_server.waitForAnswer("/area/childs"));
        ZOV_TRY_COMPARE(TestSupport::toastText(form), QStringLiteral("地区暂不可用"));
        // The cover goes once the refusal has been told.
        QVERIFY(form->HUD()->isHidden());
        QVERIFY(TestSupport::roundTrip(m_server));
        // Exactly one request was made: a refused level does not go on to ask for its children.
        QCOMPARE(m_server.requestCount("/area/childs"), 1);

        // With nothing to choose from, "确定" tells why and closes the empty sheet.
        QVERIFY(form->areaSheet()->isOpen());
        QVERIFY(form->areaSheet()->items(0).isEmpty());
        form->ensureSelect();
        QCOMPARE(TestSupport::toastText(form), QStringLiteral("请先选择完整地区"));
        // With nothing listed, confirming closes the sheet. With a partial list, as in the test
        // above, it stays open instead.
        QVERIFY(!form->areaSheet()->isOpen());
        QVERIFY(!form->parameters().contains("areaid"));
    }

    void addingSendsWhatWasEnteredAndReturns()
    {
        TestSupport::ScreenFixture fixture;
        AddAddressViewController *form = withAreaSheet(fixture);
        QVERIFY(form);
        // Takes the first chain, so "areaid" becomes 110101.
        form->ensureSelect();
        typeText(form->field(AddAddressViewController::NameRow), "张三");
        typeText(form->field(AddAddressViewController::IdcardRow), "110101199003074514");
        typeText(form->field(AddAddressViewController::TelRow), "13800000000");
        typeText(form->field(AddAddressViewController::DetailRow), "一号楼");

        // The switch used twice sends "0"; untouched, "def" would not be sent at all.
        QVERIFY(!form->parameters().contains("def"));
        // The button and the row both toggle the same switch: on, then off again.
        form->defaultButton()->click();
        QVERIFY(form->defaultButton()->isChecked());
        form->didSelectRowAtIndexPath(form->tableView(), {0, AddAddressViewController::DefaultRow});
        QVERIFY(!form->defaultButton()->isChecked());

        // A refusal keeps the form; the second attempt, tapped twice, sends once and returns.
        m_server.enqueueReply("/member/address/add", FakeReply::envelope(QStringLiteral("身份证与姓名不符"), "error"));
        form->saveButton()->click();
        QVERIFY(m_server.waitForAnswer("/member/address/add"));
        ZOV_TRY_COMPARE(TestSupport::toastText(form), QStringLiteral("身份证与姓名不符"));
        // The refusal leaves the form in place, with what was entered, for another try.
        QCOMPARE(fixture.nav()->topViewController(), form);

        // Delayed by 200 ms so that the second save below is made while the first is still
        // pending.
        m_server.enqueueReply("/member/address/add", FakeReply::envelope(QJsonValue("55")).withDelay(200));
        form->saveButton()->click();
        form->saveAddress();
        // Two answers in all: the refusal, then this one, reached by both the click and the direct
        // call.
        QVERIFY(m_server.waitForAnswer("/member/address/add", 2));
        ZOV_TRY_COMPARE(fixture.nav()->topViewController(), fixture.root());
        QVERIFY(TestSupport::roundTrip(m_server));
        // Two requests in all, so the click and the direct call together sent only one.
        QCOMPARE(m_server.requestCount("/member/address/add"), 2);
        const QMap<QString, QString> sent = m_server.lastRequest("/member/address/add").query;
        // The sent query has exactly these keys; nothing else is added.
        const QMap<QString, QString> expected{{"name", "张三"}, {"idcard", "110101199003074514"}, {"tel", "13800000000"},
                                              {"detail", "一号楼"}, {"areaid", "110101"}, {"def", "0"}};
        QCOMPARE(sent, expected);
    }

    void aLostConnectionKeepsTheFormAndAllowsAnotherTry()
    {
        TestSupport::ScreenFixture fixture;
        AddAddressViewController *form = editing(fixture);
        // The request is dropped with no reply.
        m_server.setReply("/member/address/add", FakeReply::dropped());
        form->saveAddress();
        QVERIFY(m_server.waitForAnswer("/member/address/add"));
        ZOV_TRY_VERIFY(form->HUD()->isHidden());
        // A dropped reply is told with the same text as bad data.
        QCOMPARE(TestSupport::toastText(form), QStringLiteral("网络或数据错误！"));
        form->saveAddress();
        // A second answer arrives, so the failed save left nothing that blocks another try.
        QVERIFY(m_server.waitForAnswer("/member/address/add", 2));
    }

    void editingStartsFromTheAddress()
    {
        TestSupport::ScreenFixture fixture;
        AddAddressViewController *form = editing(fixture);
        QCOMPARE(form->title(), QStringLiteral("编辑地址"));
        ZOV_TRY_VERIFY(form->field(AddAddressViewController::IdcardRow));
        QCOMPARE(form->field(AddAddressViewController::NameRow)->text(), QStringLiteral("李四"));
        // The identity number is not shown in full while nobody edits it.
        QCOMPARE(form->field(AddAddressViewController::IdcardRow)->text(), QStringLiteral("110***********002X"));
        // From the address's four-entry chain, the first three make the area and the fourth makes
        // the street.
        QCOMPARE(form->pickerRowText(AddAddressViewController::AreaRow), QStringLiteral("北京北京市东城区"));
        QCOMPARE(form->pickerRowText(AddAddressViewController::StreetRow), QStringLiteral("东华门街道"));
        QCOMPARE(form->lowAreaID(), 110101);
        QVERIFY(form->deleteButton());

        // The street sheet lists the address's own district at once.
        form->didSelectRowAtIndexPath(form->tableView(), {0, AddAddressViewController::StreetRow});
        QVERIFY(m_server.waitForAnswer("/area/childs"));
        // The street sheet is asked about the address's own district, 110101, with no area chain
        // asked first.
        QCOMPARE(m_server.lastRequest("/area/childs").query.value("id"), QStringLiteral("110101"));
        // Closes the street sheet without changing anything, so the save below sends the address
        // as it came.
        form->cancelSelect();

        form->saveAddress();
        QVERIFY(m_server.waitForAnswer("/member/address/add"));
        // The save sends the address's id, so it edits that address, and it sends the full
        // identity number, not the starred one.
        const QMap<QString, QString> expected{{"id", "8"}, {"name", "李四"}, {"idcard", "11010119900307002X"},
                                              {"tel", "13900000000"}, {"detail", "二号"}, {"areaid", "11010101"},
                                              {"def", "0"}};
        QCOMPARE(m_server.lastRequest("/member/address/add").query, expected);
        ZOV_TRY_COMPARE(fixture.nav()->topViewController(), fixture.root());
    }

    void threeLevelsShowTheFullName()
    {
        TestSupport::ScreenFixture fixture;
        fixture.open();
        auto *form = new AddAddressViewController;
        form->setPushIndex(AddAddressViewController::EditIndex);
        // A chain of only three levels: its last id is a district, so there is no street. "def": 1
        // turns the switch on.
        form->setModel(AddressModel::fromJson(json("{'id':'3','fullname':'上海上海市黄浦区','def':1,"
                                                   "'full':[{'id':'12'},{'id':'1201'},{'id':'120101'}]}").toObject()));
        fixture.push(form);
        ZOV_TRY_VERIFY(form->defaultButton());
        QCOMPARE(form->areaStr(), QStringLiteral("上海上海市黄浦区"));
        QCOMPARE(form->streetStr(), QString());
        QCOMPARE(form->lowAreaID(), 120101);
        QVERIFY(form->defaultButton()->isChecked());
        // The switch, on from the model, is sent as "1".
        QCOMPARE(form->parameters().value("def").toString(), QStringLiteral("1"));
    }

    void deletingAsksFirst_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("returns");
        QTest::addColumn<QString>("toast");
        // The three rows are: deleted and popped, refused with the server's text, and dropped with
        // the network text.
        QTest::newRow("deleted") << FakeReply::envelope(QStringLiteral("ok")) << true << "";
        QTest::newRow("refused") << FakeReply::envelope(QStringLiteral("地址使用中"), "error") << false << "地址使用中";
        QTest::newRow("connection lost") << FakeReply::dropped() << false << "网络或数据错误！";
    }
    void deletingAsksFirst()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, returns);
        QFETCH(QString, toast);
        m_server.setReply("/member/address/del", reply);
        TestSupport::ScreenFixture fixture;
        AddAddressViewController *form = editing(fixture);

        // "取消" keeps the address.
        form->deleteButton()->click();
        ZOV_TRY_COMPARE(AlertView::visibleAlerts().size(), 1);
        // Button 0 is "取消": it closes the alert and sends nothing.
        AlertView::visibleAlerts().first()->buttonAtIndex(0)->click();
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/address/del"), 0);

        form->deleteButton()->click();
        ZOV_TRY_COMPARE(AlertView::visibleAlerts().size(), 1);
        QCOMPARE(AlertView::visibleAlerts().first()->message(), QStringLiteral("确定要删除该地址吗？"));
        // Button 1 confirms, and the delete is sent with the address's id.
        AlertView::visibleAlerts().first()->buttonAtIndex(1)->click();
        QVERIFY(m_server.waitForAnswer("/member/address/del"));
        QCOMPARE(m_server.lastRequest("/member/address/del").query.value("id"), QStringLiteral("8"));
        if (returns) {
            ZOV_TRY_COMPARE(fixture.nav()->topViewController(), fixture.root());
            return;
        }
        ZOV_TRY_VERIFY(form->HUD()->isHidden());
        QCOMPARE(TestSupport::toastText(form), toast);
        QCOMPARE(fixture.nav()->topViewController(), form);
        // A failed delete leaves the form on screen with its data.
        QCOMPARE(form->parameters().value("name").toString(), QStringLiteral("李四"));
    }

    void theOrderFlowHandsTheSavedAddressBack_data()
    {
        QTest::addColumn<FakeReply>("detail");
        QTest::addColumn<bool>("handed");
        QTest::addColumn<QString>("toast");
        QTest::newRow("detail given") << FakeReply::envelope(json(kEdited)) << true << "";
        QTest::newRow("detail refused") << FakeReply::envelope(QStringLiteral("不存在"), "error") << false << "不存在";
        QTest::newRow("detail lost") << FakeReply::dropped() << false << "网络或数据错误！";
    }
    void theOrderFlowHandsTheSavedAddressBack()
    {
        QFETCH(FakeReply, detail);
        QFETCH(bool, handed);
        QFETCH(QString, toast);
        m_server.setReply("/member/address/detail", detail);
        TestSupport::ScreenFixture fixture;
        // Stands in for the order confirmation and records each address handed to it.
        auto *confirmation = new ChooserScreen;
        fixture.open(confirmation);
        fixture.push(new BaseViewController); // the address list, skipped on the way back
        auto *form = new AddAddressViewController;
        form->setPushIndex(AddAddressViewController::EditIndex);
        // Push type 2 and the pop controller together put the form in the order flow this test
        // checks.
        form->setPushType(2);
        form->setPopViewController(confirmation);
        form->setModel(AddressModel::fromJson(json(kEdited).toObject()));
        fixture.push(form);
        // The save is answered "55" by init's stock reply, and the form then asks for that
        // address's detail.
        form->saveAddress();
        QVERIFY(m_server.waitForAnswer("/member/address/detail"));
        // The detail is asked by the id the save returned, not by the id the address was edited
        // with.
        QCOMPARE(m_server.lastRequest("/member/address/detail").query.value("id"), QStringLiteral("55"));
        if (!handed) {
            // The address is saved but the order does not have it: the form says so and stays.
            ZOV_TRY_COMPARE(TestSupport::toastText(form), toast);
            QCOMPARE(fixture.nav()->topViewController(), form);
            QVERIFY(confirmation->chosen.isEmpty());
            return;
        }
        // Popped past the list straight to the confirmation, which was handed the detail's address
        // once.
        ZOV_TRY_COMPARE(fixture.nav()->topViewController(), confirmation);
        QCOMPARE(confirmation->chosen.size(), 1);
        QCOMPARE(confirmation->chosen.first().name(), QStringLiteral("李四"));
    }

    // An "ok" to a save is the address saved, whatever its "msg" holds. Outside the order flow the
    // form closes. In it, an "ok" without an id names no address to hand the confirmation: the
    // form goes back to the address list, which lists the saved address for the member to choose,
    // and no road asks for it to be added again.
    void anOkWithoutAnIdIsASavedAddress_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("orderFlow");
        const struct {
            const char *name;
            FakeReply reply;
        } oks[] = {
            {"null msg", FakeReply::envelope(QJsonValue())},
            {"no msg", FakeReply::json(json("{'status':'ok'}"))},
            {"blank text", FakeReply::envelope(QStringLiteral("  "))},
            {"an object", FakeReply::envelope(json("{'saved':true}"))},
            {"a list", FakeReply::envelope(json("[]"))},
        };
        // Every reply is tried both from the address list and in the order flow: 2 × 5 rows.
        for (const bool orderFlow : {false, true})
            for (const auto &ok : oks)
                QTest::addRow("%s, %s", orderFlow ? "order flow" : "address list", ok.name) << ok.reply << orderFlow;
    }
    void anOkWithoutAnIdIsASavedAddress()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, orderFlow);
        // The one address the list holds before the save.
        const QString before = "{'id':'7','name':'李四','fullname':'上海上海市黄浦区','detail':'二号'}";
        m_server.setJson("/member/address", json("[" + before + "]"));
        TestSupport::ScreenFixture fixture;
        auto *confirmation = new ChooserScreen;
        fixture.open(confirmation);
        auto *list = new AddressViewController;
        // The list's push type decides the flow; the form it pushes takes the same type, as
        // checked below.
        list->setPushType(orderFlow ? AddressViewController::ChooseType : AddressViewController::ManageType);
        list->setPopViewController(confirmation);
        fixture.push(list);
        QVERIFY(m_server.waitForAnswer("/member/address"));
        list->addAddress();
        // Finished at once so that the form is the top controller when it is looked up.
        fixture.nav()->finishTransition();
        // Guarded, because the form is deleted once it is popped; its null is checked after
        // settling.
        QPointer<AddAddressViewController> form = qobject_cast<AddAddressViewController *>(fixture.nav()->topViewController());
        QVERIFY(form);
        QCOMPARE(form->pushType(), int(list->pushType()));
        QVERIFY(fill(form));

        m_server.setReply("/member/address/add", reply);
        // After the save the server lists two addresses, so the list's reload shows the new one.
        m_server.setJson("/member/address",
                         json("[" + before + ",{'id':'56','name':'张三','fullname':'北京北京市东城区','detail':'一号楼'}]"));
        form->saveButton()->click();
        QVERIFY(m_server.waitForAnswer("/member/address/add"));
        // Back on the list, which lists what the server now holds; nothing was told as a failure.
        ZOV_TRY_VERIFY(form.isNull() || !form->HUD()->isShowing());
        QCOMPARE(fixture.nav()->topViewController(), list);
        // The list asked for the addresses a second time, which is the reload after the save.
        QVERIFY(m_server.waitForAnswer("/member/address", 2));
        ZOV_TRY_COMPARE(list->tableView()->numberOfRowsInSection(0), 2);
        QVERIFY(TestSupport::toastText(list).isEmpty());
        TestSupport::settle();
        QVERIFY(form.isNull());
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/address/add"), 1);
        // No detail is asked, as the reply named no id to ask about.
        QCOMPARE(m_server.requestCount("/member/address/detail"), 0);
        if (!orderFlow)
            return;
        // The member chooses it for the order.
        list->didSelectRowAtIndexPath(list->tableView(), {0, 1});
        ZOV_TRY_COMPARE(fixture.nav()->topViewController(), confirmation);
        QCOMPARE(confirmation->chosen.size(), 1);
        QCOMPARE(confirmation->chosen.first().ID(), QStringLiteral("56"));
    }

    // In the order flow an address already saved by this form (its detail did not come) is saved
    // again by its id: an "ok" without one still hands it over, and nothing adds it a second time.
    void theOrderFlowSavesAgainByTheIdItKnows()
    {
        TestSupport::ScreenFixture fixture;
        auto *confirmation = new ChooserScreen;
        fixture.open(confirmation);
        fixture.push(new BaseViewController); // the address list
        auto *form = new AddAddressViewController;
        form->setPushType(AddAddressViewController::orderFlowType);
        form->setPopViewController(confirmation);
        fixture.push(form);
        QVERIFY(fill(form));
        // The first save is added with id "55", but its detail is dropped, so the form stays with
        // a toast.
        m_server.setReply("/member/address/detail", FakeReply::dropped());
        form->saveButton()->click();
        QVERIFY(m_server.waitForAnswer("/member/address/detail"));
        ZOV_TRY_COMPARE(TestSupport::toastText(form), QStringLiteral("网络或数据错误！"));
        ZOV_TRY_VERIFY(form->HUD()->isHidden());

        // The second add is answered "ok" with a null msg, and this time the detail comes.
        m_server.setReply("/member/address/add", FakeReply::envelope(QJsonValue()));
        m_server.setJson("/member/address/detail", json(kEdited));
        form->saveButton()->click();
        QVERIFY(m_server.waitForAnswer("/member/address/add", 2));
        QVERIFY(m_server.waitForAnswer("/member/address/detail", 2));
        ZOV_TRY_COMPARE(fixture.nav()->topViewController(), confirmation);
        QCOMPARE(m_server.requestCount("/member/address/add"), 2);
        // The second add carries "55", the id the first save returned, so the same address is
        // saved again rather than a new one added.
        QCOMPARE(m_server.lastRequest("/member/address/add").query.value("id"), QStringLiteral("55"));
        QCOMPARE(m_server.lastRequest("/member/address/detail").query.value("id"), QStringLiteral("55"));
        // Handed over once, even though the second add reply named no id.
        QCOMPARE(confirmation->chosen.size(), 1);
    }

    void offlineActsOnNothing()
    {
        TestSupport::ScreenFixture fixture;
        AddAddressViewController *form = editing(fixture);
        ZOV_TRY_VERIFY(form->defaultButton());
        // Switched after the form is built, so that only the taps below meet the offline state.
        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        form->didSelectRowAtIndexPath(form->tableView(), {0, AddAddressViewController::DefaultRow});
        // The switch stays off: the tap was refused, not toggled.
        QVERIFY(!form->defaultButton()->isChecked());
        form->didSelectRowAtIndexPath(form->tableView(), {0, AddAddressViewController::AreaRow});
        QVERIFY(!form->areaSheet()->isOpen());
        form->saveAddress();
        form->deleteAddress();
        QCOMPARE(TestSupport::toastText(form), QStringLiteral("当前网络不可用，请检测网络设置"));
        // Delete was refused before it could ask for confirmation.
        QCOMPARE(AlertView::visibleAlerts().size(), 0);
        QVERIFY(TestSupport::roundTrip(m_server));
        // Requests to the marker path are left out of the count; no other request may exist.
        QCOMPARE(m_server.requestCount() - m_server.requestCount(TestSupport::markerPath), 0);
    }

    void identityRule_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("valid");
        QTest::newRow("digit check") << "110101199003074514" << true;
        // Both cases of the check character X are accepted.
        QTest::newRow("X check") << "11010119900307002X" << true;
        QTest::newRow("x check") << "11010119900307002x" << true;
        QTest::newRow("wrong check") << "110101199003074513" << false;
        QTest::newRow("17 characters") << "11010119900307451" << false;
        QTest::newRow("19 characters") << "1101011990030745140" << false;
        // The last character is a full-width digit, which is refused where its ASCII form would
        // pass.
        QTest::newRow("full-width digit") << "11010119900307451４" << false;
        QTest::newRow("empty") << "" << false;
    }
    void identityRule()
    {
        QFETCH(QString, number);
        QFETCH(bool, valid);
        QCOMPARE(AddAddressViewController::validateIdcard(number), valid);
    }

private:
    // A new add form with the area sheet opened and its first chain drawn; null when it was not.
    AddAddressViewController *withAreaSheet(TestSupport::ScreenFixture &fixture)
    {
        // Used by several tests; each one gets a fresh form on a freshly opened fixture.
        fixture.open();
        auto *form = fixture.push(new AddAddressViewController);
        form->didSelectRowAtIndexPath(form->tableView(), {0, AddAddressViewController::AreaRow});
        // The three answers arrive before the district column is filled, so the column's two items
        // are waited for as well.
        const bool drawn = m_server.waitForAnswer("/area/childs", 3)
            && QTest::qWaitFor([form] { return form->areaSheet()->items(2).size() == 2; }, TestSupport::waitMs);
        // Null lets callers stop with a single QVERIFY(form).
        return drawn ? form : nullptr;
    }
    // Fills a new address in full: a region from the area sheet and the four texts.
    bool fill(AddAddressViewController *form)
    {
        // Counted first, because fill runs after other requests in a test and the wait below must
        // count from there.
        const int asked = m_server.requestCount("/area/childs");
        form->didSelectRowAtIndexPath(form->tableView(), {0, AddAddressViewController::AreaRow});
        // The open needs three answers more than before: province list, cities and districts.
        if (!m_server.waitForAnswer("/area/childs", asked + 3)
            || !QTest::qWaitFor([form] { return form->areaSheet()->items(2).size() == 2; }, TestSupport::waitMs))
            return false;
        // Confirms 北京 / 北京市 / 东城区, so a full fill always ends on district 110101.
        form->ensureSelect();
        typeText(form->field(AddAddressViewController::NameRow), "张三");
        typeText(form->field(AddAddressViewController::IdcardRow), "110101199003074514");
        typeText(form->field(AddAddressViewController::TelRow), "13800000000");
        typeText(form->field(AddAddressViewController::DetailRow), "一号楼");
        // Only true when the area id was actually taken, so the caller's QVERIFY covers the whole
        // fill.
        return form->parameters().value("areaid").toString() == QLatin1String("110101");
    }
    // A form editing the address kEdited.
    static AddAddressViewController *editing(TestSupport::ScreenFixture &fixture)
    {
        fixture.open();
        auto *form = new AddAddressViewController;
        // The edit index makes the form edit the model: title, starred identity number and delete
        // button.
        form->setPushIndex(AddAddressViewController::EditIndex);
        form->setModel(AddressModel::fromJson(json(kEdited).toObject()));
        return fixture.push(form);
    }

    // Shared by every test; init resets its record and handlers before each one.
    FakeShopServer m_server;
};

ZOV_TEST_MAIN(TestAddAddressViewController)
#include "tst_AddAddressViewController.moc"
