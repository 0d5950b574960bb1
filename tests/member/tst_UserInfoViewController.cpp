/*
 * Tests the member profile editor against a fake shop server. It covers loading
 * "/member/user/profile", how each row renders values, how a failed load covers the rows with a
 * retry or no-network view and blocks saving, sending only the changed keys to "/member/profile",
 * save failures and double saves, the question on leaving, the birthday wheel, and the head
 * picture upload. The helpers drive the UI as a member would: open pushes a fresh editor onto the
 * shared ScreenFixture and can wait for the profile; select taps a row and finishes the
 * transition; chooseSex and typeText edit through the action sheet and the edit screen; save calls
 * saveProfile and returns the recorded request. init resets the server's record, the network, the
 * default replies and the stored user name; cleanup closes the screens.
 */
#include "support/TestMain.h"

#include "support/FakePictureSource.h"
#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"

#include "app/ScreenTable.h"
#include "core/Config.h"
#include "core/PickerSheet.h"
#include "core/ScreenRoutes.h"
#include "member/EditInfoViewController.h"
#include "member/UserInfoViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageCropperViewController.h"
#include "platform/ui/NavigationController.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>

using namespace TestSupport;

namespace {
using Query = QMap<QString, QString>;

// babysex "unknow" and babybirthday "0000-00-00" both render as empty rows, so only nickname, sex
// and signature show values after loading.
QJsonObject sampleProfile()
{
    return QJsonObject{{"head", "upload/old.jpg"}, {"nickname", "小米"},      {"sex", "male"},
                       {"signature", "你好"},        {"babysex", "unknow"}, {"babybirthday", "0000-00-00"}};
}

void tap(QPushButton *button)
{
    QVERIFY(button);
    // A real left-button mouse click, so the button's own click handling runs.
    QTest::mouseClick(button, Qt::LeftButton);
}

QDateTime at(int year, int month, int day)
{
    // Noon on the given day; the value is handed to FakeClock as seconds since the epoch.
    return QDateTime(QDate(year, month, day), QTime(12, 0));
}
} // namespace

class TestUserInfoViewController : public QObject
{
    Q_OBJECT

    FakeShopServer server;
    // Shared by every test; cleanup closes it after each one.
    ScreenFixture screens;

    UserInfoViewController *open(bool waitForProfile = true)
    {
        screens.open();
        auto *screen = screens.push(new UserInfoViewController);
        if (waitForProfile)
            [&] { QVERIFY(QTest::qWaitFor([&] { return !screen->data().isEmpty(); }, TestSupport::waitMs)); }();
        return screen;
    }

    // Opens the editor with the profile answered by reply, or with the network down; returns once
    // the load is over, null when the server's wait ran out.
    UserInfoViewController *openAnswered(const FakeReply &reply, bool online)
    {
        // The reply is set before open because the screen asks for the profile as it is pushed;
        // rows sees exactly one request after open.
        server.setReply("/member/user/profile", reply);
        if (!online)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        UserInfoViewController *screen = open(false);
        // Offline, no request is expected, so the wait is skipped. Null comes back when the wait
        // or the round trip fails.
        if (online && !server.waitForAnswer("/member/user/profile"))
            return nullptr;
        return roundTrip(server) ? screen : nullptr;
    }

    QString shown(UserInfoViewController *screen, int section, int row)
    {
        TableViewCell *cell = screen->tableView()->cellForRowAtIndexPath(IndexPath(section, row));
        QLabel *value = cell ? cell->findChild<QLabel *>("value") : nullptr;
        // A missing row reads "<no row>", so it never passes for an empty row's "".
        return value ? value->text() : QStringLiteral("<no row>");
    }

    void select(UserInfoViewController *screen, int section, int row)
    {
        screen->didSelectRowAtIndexPath(screen->tableView(), IndexPath(section, row));
        // finishTransition makes the pushed screen or the opened sheet current at once.
        screens.nav()->finishTransition();
    }

    // Picks "男" (0) or "女" (1), or cancels (-1), on the sex sheet that a row opens.
    void chooseSex(UserInfoViewController *screen, int row, int choice)
    {
        // Row 2 means the member's own sex at (0,2); any other value means the baby's sex at
        // (1,0). For example, chooseSex(screen, 0, 1) picks "女" for the baby.
        select(screen, row == 2 ? 0 : 1, row == 2 ? 2 : 0);
        QCOMPARE(ActionSheet::visibleSheets().size(), 1);
        ActionSheet *sheet = ActionSheet::visibleSheets().first();
        QCOMPARE(sheet->buttonAtIndex(0)->text(), QString("男"));
        QCOMPARE(sheet->buttonAtIndex(1)->text(), QString("女"));
        // A choice of -1 taps the cancel button instead of 男 or 女.
        tap(choice < 0 ? sheet->cancelButton() : sheet->buttonAtIndex(choice));
    }

    void typeText(UserInfoViewController *screen, int row, const QString &text)
    {
        select(screen, 0, row);
        auto *edit = qobject_cast<EditInfoViewController *>(screens.nav()->topViewController());
        QVERIFY(edit);
        // Row 1 opens "修改昵称" and any other row opens "个性签名". Return submits the text, and the
        // editor must pop back to the profile.
        QCOMPARE(edit->title(), row == 1 ? QString("修改昵称") : QString("个性签名"));
        edit->textField()->setText(text);
        QTest::keyClick(edit->textField(), Qt::Key_Return);
        screens.nav()->finishTransition();
        QCOMPARE(screens.nav()->topViewController(), screen);
    }

    // Saves and waits for the save's reply to have gone out.
    RecordedRequest save(UserInfoViewController *screen)
    {
        screen->saveProfile();
        // Wrapped in a lambda for the same reason as in open: QVERIFY cannot return a
        // RecordedRequest.
        [&] { QVERIFY(server.waitForAnswer("/member/profile")); }();
        return server.lastRequest("/member/profile");
    }

private slots:
    void initTestCase()
    {
        // The server and the routes are set up once for all tests.
        QVERIFY(serveShop(server));
        ScreenTable::defineAll();
    }

    void init()
    {
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        QVERIFY(freshRecord(server));
        // Each test loads sampleProfile, and a save answers "保存成功". The user name starts as
        // "13800138000", which save failures must leave unchanged.
        server.setJson("/member/user/profile", sampleProfile());
        server.setJson("/member/profile", "保存成功");
        Config::currentConfig().setUserName("13800138000");
    }

    void cleanup()
    {
        screens.close();
        settle();
    }

    void route()
    {
        // The route builds the editor titled "个人资料" with the bottom bar hidden.
        std::unique_ptr<ViewController> screen(ScreenRoutes::make(ScreenRoutes::UserInfo));
        QVERIFY(qobject_cast<UserInfoViewController *>(screen.get()));
        QCOMPARE(screen->title(), QString("个人资料"));
        QVERIFY(screen->hidesBottomBarWhenPushed());
    }

    void rows()
    {
        UserInfoViewController *screen = open();
        QCOMPARE(server.requestCount("/member/user/profile"), 1);
        QCOMPARE(shown(screen, 0, 1), QString("小米"));
        QCOMPARE(shown(screen, 0, 2), QString("男"));
        QCOMPARE(shown(screen, 0, 3), QString("你好"));
        // The baby rows are empty for "unknow" and "0000-00-00".
        QCOMPARE(shown(screen, 1, 0), QString(""));
        QCOMPARE(shown(screen, 1, 1), QString(""));
        // Right after loading nothing is edited, and the parameters to send are empty.
        QVERIFY(!screen->isEdit());
        QVERIFY(screen->parameter().isEmpty());
    }

    void valueTexts_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        // "female" shows "女"; "unknow" and any unrecognised sex show nothing; a numeric nickname
        // shows as text; null or object values show nothing; a section past the table gives "".
        QTest::newRow("female") << QByteArray(R"({"sex":"female"})") << 0 << 2 << "女";
        QTest::newRow("unknow") << QByteArray(R"({"sex":"unknow"})") << 0 << 2 << "";
        QTest::newRow("other sex") << QByteArray(R"({"sex":"x"})") << 0 << 2 << "";
        QTest::newRow("baby male") << QByteArray(R"({"babysex":"male"})") << 1 << 0 << "男";
        QTest::newRow("no birthday") << QByteArray(R"({"babybirthday":"0000-00-00"})") << 1 << 1 << "";
        QTest::newRow("birthday") << QByteArray(R"({"babybirthday":"2015-06-01"})") << 1 << 1 << "2015-06-01";
        QTest::newRow("nickname a number") << QByteArray(R"({"nickname":123})") << 0 << 1 << "123";
        QTest::newRow("nickname null") << QByteArray(R"({"nickname":null})") << 0 << 1 << "";
        QTest::newRow("signature an object") << QByteArray(R"({"signature":{"a":1}})") << 0 << 3 << "";
        QTest::newRow("out of range") << QByteArray(R"({"sex":"male"})") << 2 << 0 << "";
    }
    void valueTexts()
    {
        QFETCH(QByteArray, profile);
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(QString, text);
        QCOMPARE(UserInfoViewController::valueText(QJsonDocument::fromJson(profile).object(), section, row), text);
    }

    // A profile that does not come says so, with the retry view over the rows rather than
    // empty values that look like a profile; the retry loads it.
    void loadFailures_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("retryView");
        const QString offline = "当前网络不可用，请检测网络设置";
        // A "fail" status toasts its msg, or "数据加载失败" when the msg is empty, with no retry view. A
        // text msg, HTML, truncated JSON and a dropped connection show the retry view without a
        // toast. Offline sends nothing, toasts the offline text and shows the no-network view.
        QTest::newRow("refused") << FakeReply::envelope("请先登录", "fail") << true << "请先登录" << false;
        QTest::newRow("refused without words") << FakeReply::envelope("", "fail") << true << "数据加载失败" << false;
        QTest::newRow("msg a text") << FakeReply::envelope("x") << true << "" << true;
        QTest::newRow("HTML") << FakeReply::text("<html></html>", "text/html") << true << "" << true;
        QTest::newRow("cut") << FakeReply::text("{\"status\":\"ok\",\"msg\":{\"nick", "application/json") << true << ""
                             << true;
        QTest::newRow("dropped") << FakeReply::dropped() << true << "" << true;
        QTest::newRow("offline") << FakeReply::envelope(sampleProfile()) << false << offline << false;
    }
    void loadFailures()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, online);
        QFETCH(QString, toast);
        QFETCH(bool, retryView);
        UserInfoViewController *screen = openAnswered(reply, online);
        QVERIFY(screen);
        QCOMPARE(server.requestCount("/member/user/profile"), online ? 1 : 0);
        // After every failure the data stays empty, so row (0,1) shows "" rather than any old
        // value.
        QVERIFY(screen->data().isEmpty());
        QCOMPARE(shown(screen, 0, 1), QString(""));
        QCOMPARE(toastText(screen), toast);
        // The HUD may never have been created; if it exists, it must not be showing.
        QVERIFY(!screen->HUD() || !screen->HUD()->isShowing());
        QCOMPARE(TestSupport::shown(screen->requestFailView()), retryView);
        QCOMPARE(TestSupport::shown(screen->noNetworkView()), !online);
        // An online refusal puts up no view to retry, so the test ends here.
        if (!retryView && online)
            return;

        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        server.setJson("/member/user/profile", sampleProfile());
        // Back online with the sample profile, the retry on whichever view covers the rows fills
        // them and hides both views.
        QVERIFY(clickRetry(online ? screen->requestFailView() : screen->noNetworkView()));
        ZOV_TRY_VERIFY(!screen->data().isEmpty());
        QCOMPARE(shown(screen, 0, 1), QString("小米"));
        QVERIFY(!TestSupport::shown(screen->requestFailView()));
        QVERIFY(!TestSupport::shown(screen->noNetworkView()));
    }

    // While the retry or no-network view covers the rows there is no 保存, and a save reached
    // another way sends nothing: it would change a profile the member never saw. A refusal leaves
    // the rows shown and editable, and 保存 with them. A good reload brings 保存 back; it saves once.
    void noSaveUnderTheRetryView_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("covered");
        // Every row except "refused" leaves the rows covered.
        QTest::newRow("server error") << FakeReply::text("<html>500</html>", "text/html", 500) << true << true;
        QTest::newRow("malformed") << FakeReply::text("{\"status\":\"ok\",\"msg\":{\"nick", "application/json") << true
                                   << true;
        QTest::newRow("msg a text") << FakeReply::envelope("x") << true << true;
        QTest::newRow("dropped") << FakeReply::dropped() << true << true;
        QTest::newRow("offline") << FakeReply::envelope(sampleProfile()) << false << true;
        QTest::newRow("refused") << FakeReply::envelope("请先登录", "fail") << true << false;
    }
    void noSaveUnderTheRetryView()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, online);
        QFETCH(bool, covered);
        UserInfoViewController *screen = openAnswered(reply, online);
        QVERIFY(screen);
        QWidget *view = online ? screen->requestFailView() : screen->noNetworkView();
        ZOV_TRY_COMPARE(TestSupport::shown(view), covered);
        // saveButton is null exactly while covered, and the right bar item is the same pointer,
        // null included.
        QCOMPARE(!screen->saveButton(), covered);
        QCOMPARE(screen->rightBarButtonItem(), screen->saveButton());
        // The network is back, so only the view stands in the save's way.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        if (covered) {
            // A direct saveProfile while covered sends nothing and leaves the screen in place.
            screen->saveProfile();
            QVERIFY(roundTrip(server));
            QCOMPARE(server.requestCount("/member/profile"), 0);
            QCOMPARE(screens.nav()->topViewController(), screen);

            // Not while the profile is on its way again either.
            server.setJson("/member/user/profile", sampleProfile());
            QVERIFY(clickRetry(view));
            // Between the retry click and its reply there is still no save button, and saveProfile
            // still sends nothing.
            QVERIFY(!screen->saveButton());
            screen->saveProfile();
            QVERIFY(server.waitForAnswer("/member/user/profile"));
            ZOV_TRY_VERIFY(!screen->data().isEmpty());
            QVERIFY(!TestSupport::shown(view));
            QCOMPARE(server.requestCount("/member/profile"), 0);
        }

        QVERIFY(screen->saveButton());
        QCOMPARE(screen->rightBarButtonItem(), screen->saveButton());
        QCOMPARE(screen->saveButton()->text(), QString("保存"));
        ZOV_TRY_VERIFY(screen->saveButton()->isVisible());
        // A successful save pops the screen, so later checks go through the QPointer rather than
        // the raw pointer.
        QPointer<UserInfoViewController> alive = screen;
        tap(screen->saveButton());
        QVERIFY(server.waitForAnswer("/member/profile"));
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount("/member/profile"), 1);
        QVERIFY(QTest::qWaitFor([&] { return screens.nav()->topViewController() != alive; }, TestSupport::waitMs));
    }

    // The shop's null profile is an empty one: the rows stay empty, nothing is said, no retry view
    // lies over them, and the member can still fill them in and save.
    void aNullProfileLeavesTheRowsEmpty_data()
    {
        QTest::addColumn<FakeReply>("reply");
        // A null msg and a missing msg both count as an empty profile, not as a failure.
        QTest::newRow("msg null") << FakeReply::envelope(QJsonValue());
        QTest::newRow("no msg") << FakeReply::json(QJsonObject{{"status", "ok"}});
    }
    void aNullProfileLeavesTheRowsEmpty()
    {
        QFETCH(FakeReply, reply);
        server.setReply("/member/user/profile", reply);
        UserInfoViewController *screen = open(false);
        QVERIFY(server.waitForAnswer("/member/user/profile"));
        QVERIFY(roundTrip(server));
        ZOV_TRY_VERIFY(!screen->HUD() || !screen->HUD()->isShowing());
        QVERIFY(screen->data().isEmpty());
        for (const auto &[section, row] : QList<QPair<int, int>>{{0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}})
            QCOMPARE(shown(screen, section, row), QString(""));
        QCOMPARE(toastText(screen), QString());
        QVERIFY(!TestSupport::shown(screen->requestFailView()));
        QVERIFY(!TestSupport::shown(screen->noNetworkView()));

        // Own sex set to "女" (row 2, choice 1); the save then sends only sex=female, and the
        // profile is not fetched again.
        chooseSex(screen, 2, 1);
        QCOMPARE(shown(screen, 0, 2), QString("女"));
        QCOMPARE(save(screen).query, (Query{{"sex", "female"}}));
        QCOMPARE(server.requestCount("/member/user/profile"), 1);
    }

    // Only the keys changed go to "/member/profile".
    void changedKeys_data()
    {
        QTest::addColumn<QString>("edits");
        QTest::addColumn<Query>("sent");
        // Edits are comma-separated "key:value" pairs; for sex and babysex the value is the sheet
        // index, and -1 cancels. An empty nickname and a cancelled sheet send no key.
        QTest::newRow("nothing") << "" << Query{};
        QTest::newRow("baby's sex 女") << "babysex:1" << Query{{"babysex", "female"}};
        QTest::newRow("nickname then sex 男") << "nickname:新名字,sex:0" << Query{{"nickname", "新名字"}, {"sex", "male"}};
        // The & and = characters must survive as part of the single signature value.
        QTest::newRow("signature with & and =") << "signature:a&b=c" << Query{{"signature", "a&b=c"}};
        QTest::newRow("an empty nickname") << "nickname:" << Query{};
        QTest::newRow("a cancelled sheet") << "sex:-1" << Query{};
    }
    void changedKeys()
    {
        QFETCH(QString, edits);
        QFETCH(Query, sent);
        UserInfoViewController *screen = open();
        // section(':', 1) keeps everything after the first colon, so "signature:a&b=c" gives
        // "a&b=c" and "nickname:" gives "".
        for (const QString &edit : edits.split(',', Qt::SkipEmptyParts)) {
            const QString key = edit.section(':', 0, 0);
            const QString value = edit.section(':', 1);
            if (key == "sex" || key == "babysex")
                chooseSex(screen, key == "sex" ? 2 : 0, value.toInt());
            else
                typeText(screen, key == "nickname" ? 1 : 3, value);
        }
        // isEdit is true exactly when at least one key will be sent.
        QCOMPARE(screen->isEdit(), !sent.isEmpty());
        // The only sex edit in the data picks index 0, so the row shows "男".
        if (sent.contains("sex"))
            QCOMPARE(shown(screen, 0, 2), QString("男"));
        if (sent.contains("nickname"))
            QCOMPARE(shown(screen, 0, 1), sent.value("nickname"));
        QPointer<UserInfoViewController> alive = screen;
        const RecordedRequest request = save(screen);
        QCOMPARE(request.query, sent);
        // The save goes out even with nothing changed; hasQuery is then false.
        QCOMPARE(request.hasQuery, !sent.isEmpty());
        // "ok": the editor closes; a new nickname is remembered for the header.
        QVERIFY(QTest::qWaitFor([&] { return screens.nav()->topViewController() != alive; }, TestSupport::waitMs));
        screens.nav()->finishTransition();
        settle();
        // After the pop and settle, the editor itself has been destroyed.
        QVERIFY(!alive);
        // After an ok save the user name is the nickname in effect: the new one, or the loaded
        // "小米", replacing init's "13800138000".
        QCOMPARE(Config::currentConfig().userName(), sent.value("nickname", "小米"));
    }

    void saveFailures_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("toast");
        // A "fail" status toasts its msg, or "保存失败" for a null msg. Dropped, garbled, HTTP 500 and
        // a numeric status toast "网络或数据错误！". Offline sends nothing and shows the offline text.
        QTest::newRow("refused") << FakeReply::envelope("昵称已存在", "fail") << true << "昵称已存在";
        QTest::newRow("refused without a reason") << FakeReply::envelope(QJsonValue(), "fail") << true << "保存失败";
        // A save that did not happen says so.
        QTest::newRow("dropped") << FakeReply::dropped() << true << "网络或数据错误！";
        QTest::newRow("garbled") << FakeReply::text("{", "application/json") << true << "网络或数据错误！";
        QTest::newRow("server error") << FakeReply::text("<html>500</html>", "text/html", 500) << true << "网络或数据错误！";
        QTest::newRow("status a number") << FakeReply::json(QJsonObject{{"status", 1}, {"msg", "成功"}}) << true
                                         << "网络或数据错误！";
        QTest::newRow("offline") << FakeReply::envelope("ok") << false << "当前网络不可用，请检测网络设置";
    }
    void saveFailures()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, online);
        QFETCH(QString, toast);
        server.setReply("/member/profile", reply);
        UserInfoViewController *screen = open();
        typeText(screen, 1, "新名字");
        if (!online)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        // Every failure keeps the screen, the pending nickname and the edited flag, and leaves the
        // stored user name untouched.
        screen->saveProfile();
        if (online)
            QVERIFY(server.waitForAnswer("/member/profile"));
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount("/member/profile"), online ? 1 : 0);
        ZOV_TRY_COMPARE(toastText(screen), toast);
        QCOMPARE(screens.nav()->topViewController(), screen);
        QCOMPARE(screen->parameter().value("nickname").toString(), QString("新名字"));
        QCOMPARE(Config::currentConfig().userName(), QString("13800138000"));
        QVERIFY(screen->isEdit());
        QVERIFY(!screen->HUD() || !screen->HUD()->isShowing());
    }

    void secondSaveWhileSaving()
    {
        // The 200 ms delay keeps the first save in flight while the second call is made; only one
        // request may reach the server.
        server.setReply("/member/profile", FakeReply::envelope("保存成功").withDelay(200));
        UserInfoViewController *screen = open();
        screen->saveProfile();
        screen->saveProfile();
        QVERIFY(server.waitForAnswer("/member/profile"));
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount("/member/profile"), 1);
    }

    // Leaving: nothing changed goes at once; after a change the question comes first.
    void leaving_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer"); // 0 "放弃", 1 "保存"
        // A value of -1 means no question is expected because nothing changed.
        QTest::newRow("nothing changed") << false << -1;
        QTest::newRow("放弃") << true << 0;
        QTest::newRow("保存") << true << 1;
    }
    void leaving()
    {
        QFETCH(bool, changed);
        QFETCH(int, answer);
        UserInfoViewController *screen = open();
        if (changed)
            chooseSex(screen, 0, 1);
        QPointer<UserInfoViewController> alive = screen;
        // The left bar item is cast to a button; tap fails the check if the cast gives null.
        tap(qobject_cast<QPushButton *>(screen->leftBarButtonItem()));
        if (answer >= 0) {
            QCOMPARE(AlertView::visibleAlerts().size(), 1);
            AlertView *alert = AlertView::visibleAlerts().first();
            QCOMPARE(alert->message(), QString("您要保存已经编辑的信息吗？"));
            QCOMPARE(alert->buttonTitleAtIndex(0), QString("放弃"));
            QCOMPARE(alert->buttonTitleAtIndex(1), QString("保存"));
            tap(alert->buttonAtIndex(answer));
        } else {
            QVERIFY(AlertView::visibleAlerts().isEmpty());
        }
        QVERIFY(QTest::qWaitFor([&] { return screens.nav()->topViewController() != alive; }, TestSupport::waitMs));
        QVERIFY(roundTrip(server));
        // Only "保存" sends the profile, yet the editor leaves with either answer.
        QCOMPARE(server.requestCount("/member/profile"), answer == 1 ? 1 : 0);
        if (answer == 1)
            QCOMPARE(server.lastRequest("/member/profile").query, (Query{{"babysex", "female"}}));
    }

    // The wheel runs from 1980-01-01 to the end of next year and, without a birthday, opens on today.
    void birthdayWheel()
    {
        // Today is pinned to 2014-05-20, so the wheel's last date is 2015-12-31.
        FakeClock clock(at(2014, 5, 20).toSecsSinceEpoch());
        UserInfoViewController *screen = open();
        select(screen, 1, 1);
        PickerSheet *wheel = screen->datePicker();
        QVERIFY(wheel && wheel->isOpen());
        QCOMPARE(screen->pickerDate(), QDate(2014, 5, 20));
        QCOMPARE(UserInfoViewController::minimumDate(), QDate(1980, 1, 1));
        QCOMPARE(screen->maximumDate(), QDate(2015, 12, 31));
        QCOMPARE(wheel->items(0).first(), QString("1980年"));
        QCOMPARE(wheel->items(0).last(), QString("2015年"));
        // setPickerDate clamps into 1980-01-01 to 2015-12-31: 1970 becomes the first day and 2100
        // the last.
        screen->setPickerDate(QDate(1970, 6, 6));
        QCOMPARE(screen->pickerDate(), QDate(1980, 1, 1));
        screen->setPickerDate(QDate(2100, 6, 6));
        QCOMPARE(screen->pickerDate(), QDate(2015, 12, 31));
        // Turning the month to February of a leap year gives it 29 days, and the 31st becomes the 29th.
        screen->setPickerDate(QDate(2012, 1, 31));
        // Month row 1 is February; in 2012 the day column has 29 rows, and day 31 becomes 29.
        wheel->picker(1)->setCurrentRow(1);
        QCOMPARE(wheel->items(2).size(), 29);
        QCOMPARE(screen->pickerDate(), QDate(2012, 2, 29));
        // Year rows count from 1980, so row 33 is 2013, where February has 28 days and day 29
        // becomes 28.
        wheel->picker(0)->setCurrentRow(2013 - 1980);
        QCOMPARE(wheel->items(2).size(), 28);
        QCOMPARE(screen->pickerDate(), QDate(2013, 2, 28));

        // "取消" changes nothing; "确定" stores and sends the date as text.
        tap(wheel->cancelButton());
        QVERIFY(!wheel->isOpen());
        QVERIFY(!screen->isEdit());
        select(screen, 1, 1);
        // Cancelling keeps no wheel position; with no birthday stored, the wheel reopens on today.
        QCOMPARE(screen->pickerDate(), QDate(2014, 5, 20)); // back on today, not on the last choice
        screen->setPickerDate(QDate(2014, 3, 2));
        tap(wheel->ensureButton());
        QVERIFY(!wheel->isOpen());
        QCOMPARE(shown(screen, 1, 1), QString("2014-03-02"));
        QVERIFY(screen->isEdit());
        // Opened again, it stands on the date just chosen.
        select(screen, 1, 1);
        QCOMPARE(screen->pickerDate(), QDate(2014, 3, 2));
        tap(wheel->cancelButton());
        // The second cancel leaves the confirmed date, and the save sends it as yyyy-MM-dd text.
        QCOMPARE(save(screen).query, (Query{{"babybirthday", "2014-03-02"}}));
    }

    // The wheel opens on the birthday the profile holds, with its rows turned to it; on today when
    // the profile holds none or nothing readable. Confirming at once keeps the birthday.
    void birthdayWheelOpensOnTheBirthday_data()
    {
        QTest::addColumn<QJsonValue>("birthday");
        QTest::addColumn<QDate>("opensOn");
        const QDate today(2014, 5, 20);
        // Valid yyyy-MM-dd dates, including a future one and 29 February, open on that date.
        // "0000-00-00", empty, null, other formats and numbers open on today.
        QTest::newRow("a birthday") << QJsonValue("2013-07-15") << QDate(2013, 7, 15);
        QTest::newRow("a due date ahead") << QJsonValue("2015-01-31") << QDate(2015, 1, 31);
        QTest::newRow("29 February") << QJsonValue("2012-02-29") << QDate(2012, 2, 29);
        QTest::newRow("none") << QJsonValue("0000-00-00") << today;
        QTest::newRow("empty") << QJsonValue("") << today;
        QTest::newRow("null") << QJsonValue() << today;
        QTest::newRow("not a date") << QJsonValue("15.07.2013") << today;
        QTest::newRow("a number") << QJsonValue(20130715) << today;
    }
    void birthdayWheelOpensOnTheBirthday()
    {
        QFETCH(QJsonValue, birthday);
        QFETCH(QDate, opensOn);
        FakeClock clock(at(2014, 5, 20).toSecsSinceEpoch());
        QJsonObject profile = sampleProfile();
        profile.insert("babybirthday", birthday);
        server.setJson("/member/user/profile", profile);
        UserInfoViewController *screen = open();
        select(screen, 1, 1);
        PickerSheet *wheel = screen->datePicker();
        QVERIFY(wheel && wheel->isOpen());
        QCOMPARE(screen->pickerDate(), opensOn);
        // What the member sees: each column's selected row.
        QCOMPARE(wheel->picker(0)->currentItem()->text(), QStringLiteral("%1年").arg(opensOn.year()));
        // Month and day are padded to two digits; for example, July shows "07月".
        QCOMPARE(wheel->picker(1)->currentItem()->text(), QStringLiteral("%1月").arg(opensOn.month(), 2, 10, QLatin1Char('0')));
        QCOMPARE(wheel->picker(2)->currentItem()->text(), QStringLiteral("%1日").arg(opensOn.day(), 2, 10, QLatin1Char('0')));
        // The day column's length follows the opened month; for example, 29 for February 2012.
        QCOMPARE(wheel->items(2).size(), opensOn.daysInMonth());
        tap(wheel->ensureButton());
        // Confirming at once shows the opened date, and that is today when the profile held none.
        QCOMPARE(shown(screen, 1, 1), opensOn.toString("yyyy-MM-dd"));
    }

    // The head row: the picture shows at once, and its path joins the changed keys once stored.
    void headPortrait_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("stored");
        QTest::newRow("stored") << FakeReply::json(QJsonObject{{"error", 0}, {"path", "upload/new.jpg"}}) << true;
        QTest::newRow("refused") << FakeReply::json(QJsonObject{{"error", 1}}) << false;
        QTest::newRow("dropped") << FakeReply::dropped() << false;
    }
    void headPortrait()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, stored);
        // The upload base URL is pointed at the fake server so that the picture goes to
        // "/upload/headpic"; it is set back at the end.
        qputenv("ZOV_UPLOAD_BASE_URL", server.baseUrl().toString().toUtf8());
        server.setReply("/upload/headpic", reply);
        FakePictures pictures;
        UserInfoViewController *screen = open();
        select(screen, 0, 0);
        QCOMPARE(ActionSheet::visibleSheets().size(), 1);
        // Row (0,0) opens a sheet; its button 1 takes the picture from the fake source into the
        // cropper, and confirm returns to the editor.
        tap(ActionSheet::visibleSheets().first()->buttonAtIndex(1));
        QImage picture(90, 90, QImage::Format_RGB32);
        picture.fill(Qt::red);
        pictures.source()->pick(picture);
        screens.nav()->finishTransition();
        auto *cropper = qobject_cast<ImageCropperViewController *>(screens.nav()->topViewController());
        QVERIFY(cropper);
        tap(cropper->confirmButton());
        screens.nav()->finishTransition();
        QCOMPARE(screens.nav()->topViewController(), screen);
        // The cropped 90×90 picture is shown before the upload answers.
        QCOMPARE(screen->chosenHead().size(), QSize(90, 90));
        QPointer<HeadPortraitChanger> changer = screen->headChanger();
        // The upload is over once the changer object has been destroyed.
        QVERIFY(QTest::qWaitFor([&] { return !changer; }, TestSupport::waitMs));
        QVERIFY(!screen->HUD() || !screen->HUD()->isShowing());
        // Only an "error" of 0 with a path stores the head: the edited flag is set and the path
        // joins the parameters. Otherwise the chosen picture is cleared and "上传失败" is toasted.
        QCOMPARE(screen->isEdit(), stored);
        QCOMPARE(screen->parameter().value("head").toString(), stored ? QString("upload/new.jpg") : QString());
        QCOMPARE(screen->chosenHead().isNull(), !stored);
        QCOMPARE(toastText(screen), stored ? QString() : QString("上传失败"));
        QCOMPARE(server.requestCount("/member/profile"), 0); // saved with the other changes
        qputenv("ZOV_UPLOAD_BASE_URL", "http://127.0.0.1:9");
    }
};

ZOV_TEST_MAIN(TestUserInfoViewController)
#include "tst_UserInfoViewController.moc"
