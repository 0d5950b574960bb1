#include "road/RoadApp.h"
#include "support/JsonFixture.h"
#include "support/TestMain.h"

#include "support/FakePictureSource.h"

#include "account/FirstComeAPPViewController.h"
#include "account/LoginViewController.h"
#include "core/AppConfig.h"
#include "core/PickerSheet.h"
#include "core/UserCenter.h"
#include "goods/ImageButton.h"
#include "member/MyViewController.h"
#include "platform/ui/ActionSheet.h"
#include "member/SettingViewController.h"
#include "member/UserInfoView.h"
#include "member/UserInfoViewController.h"
#include "platform/foundation/ImageLoader.h"
#include "platform/foundation/InMemoryKeychain.h"
#include "platform/foundation/Keychain.h"
#include "platform/services/FakeServices.h"
#include "platform/ui/ImageCropperViewController.h"
#include "platform/ui/ImageView.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMutex>
#include <QPushButton>

#include <memory>

namespace {
using TestSupport::json;

bool writeCacheFile(const QString &name, qint64 bytes)
{
    const QString folder = ImageLoader::shared().diskCachePath();
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(bytes, 'x')) == bytes;
}

// The text of a settings row's value.
QString settingValue(SettingViewController *settings, int row)
{
    TableViewCell *cell = Road::rowCell(settings->tableView(), {1, row});
    auto *label = cell ? cell->findChild<QLabel *>(QStringLiteral("valueLabel")) : nullptr;
    return label ? label->text() : QString();
}

// The value a profile row shows on the right.
QString shown(UserInfoViewController *profile, int section, int row)
{
    TableViewCell *cell = Road::rowCell(profile->tableView(), {section, row});
    auto *value = cell ? cell->findChild<QLabel *>(QStringLiteral("value")) : nullptr;
    return value ? value->text() : QString();
}

// A wheel turned as a finger does: the row of text brought into view and tapped.
bool turnWheel(QListWidget *wheel, const QString &text)
{
    const QList<QListWidgetItem *> items = wheel ? wheel->findItems(text, Qt::MatchExactly) : QList<QListWidgetItem *>();
    if (items.size() != 1)
        return false;
    wheel->scrollToItem(items.first(), QAbstractItemView::PositionAtCenter);
    QTest::mouseClick(wheel->viewport(), Qt::LeftButton, {}, wheel->visualItemRect(items.first()).center());
    return wheel->currentItem() == items.first();
}

// The member's profile as the server keeps it: "/member/profile" stores the keys it is sent, and
// "/member/user" and "/member/user/profile" answer with what is stored.
class ServerProfile
{
public:
    // Answers those paths on server from a new profile.
    static void serve(FakeShopServer &server)
    {
        auto profile = std::make_shared<ServerProfile>();
        server.setHandler("/member/user", [profile](const RecordedRequest &) {
            return FakeReply::envelope(QJsonObject{{"id", "20091"}, {"level", "1"}, {"userprofile", profile->read()}});
        });
        server.setHandler("/member/user/profile",
                          [profile](const RecordedRequest &) { return FakeReply::envelope(profile->read()); });
        server.setHandler("/member/profile", [profile](const RecordedRequest &request) {
            profile->write(request.query);
            return FakeReply::envelope(QStringLiteral("保存成功"));
        });
    }

private:
    QJsonObject read() const
    {
        QMutexLocker lock(&m_mutex);
        return m_profile;
    }
    void write(const QMap<QString, QString> &keys)
    {
        QMutexLocker lock(&m_mutex);
        for (auto it = keys.constBegin(); it != keys.constEnd(); ++it)
            m_profile.insert(it.key(), it.value());
    }

    mutable QMutex m_mutex;
    QJsonObject m_profile = json("{'head':'upload/old.jpg','nickname':'小明','sex':'male','signature':'你好',"
                                 "'babysex':'unknow','babybirthday':'0000-00-00'}")
                                .toObject();
};

QString badgeOf(MyViewController *my, int shortcut)
{
    auto *button = my->tableView()->findChild<QAbstractButton *>(QStringLiteral("orderShortcut%1").arg(shortcut));
    auto *badge = button ? button->findChild<QLabel *>(QStringLiteral("badge")) : nullptr;
    return badge && badge->isVisible() ? badge->text() : QString();
}
} // namespace

// The member's account from the member tab as a member uses it, against the fake shop: signed
// out, signed in through the header, the header with the nickname and the order badges, the
// profile with sex and birthday changed and saved, a head portrait from a file uploaded, the
// settings with the cache cleared, and signing out offline.
class TestMemberRoad : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;

private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::serveShop(m_server));
        Keychain::setShared(std::make_unique<InMemoryKeychain>());
        qputenv("ZOV_UPLOAD_BASE_URL", m_server.baseUrl().toString().toUtf8());
    }
    void init()
    {
        QVERIFY(Road::begin(m_server, false));
        m_server.setJson("/user/login", json("{'token':'tok-1','nickname':'小明','expire':86400}"));
        m_server.setJson("/member/invoice/status", json("{'unpaid':2,'paid':'1'}"));
        m_server.setJson("/user/logout", QJsonValue("ok"));
        ServerProfile::serve(m_server);
        m_server.setReply("/upload/headpic", FakeReply::json(json("{'error':0,'path':'upload/2026/me.jpg'}")));
    }
    void cleanup() { Road::end(); }

    void theAccountFromSignInToSignOutOffline()
    {
        FakeServices services;
        Road::App app;
        // Signed out, the application starts on its guide; "逛一逛" leads into the tabs.
        auto *guide = app.topAs<FirstComeAPPViewController>();
        QVERIFY(guide);
        QTest::mouseClick(guide->strollButton(), Qt::LeftButton);
        TestSupport::settle();
        ZOV_TRY_VERIFY(app.main()->buttonWithTag(Road::MemberTab));
        app.tapTab(Road::MemberTab);
        auto *my = app.waitFor<MyViewController>();
        QVERIFY(my);

        // Signed out: the header offers sign-in; no badges, nothing of the member asked for.
        ZOV_TRY_VERIFY(my->headView()->loginButton()->isVisible());
        QCOMPARE(badgeOf(my, 1), QString());
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/user") + m_server.requestCount("/member/invoice/status"), 0);

        // Sign-in from the header; the member comes back to the member centre, signed in.
        QTest::mouseClick(my->headView()->loginButton(), Qt::LeftButton);
        auto *login = app.waitFor<LoginViewController>();
        QVERIFY(login);
        QCOMPARE(login->LoginType(), 0);
        login->userField()->setText(QStringLiteral("13800138000"));
        login->passwordField()->setText(QStringLiteral("secret-pw1"));
        QVERIFY(login->loginButton());
        QTest::mouseClick(login->loginButton(), Qt::LeftButton);
        QVERIFY(m_server.waitForAnswer("/user/login"));
        QCOMPARE(m_server.lastRequest("/user/login").query.value("username"), QStringLiteral("13800138000"));
        QCOMPARE(app.waitFor<MyViewController>(), my);
        QVERIFY(AppConfig::isLogin());

        // The header with the nickname, and the badges of the unpaid and the paid orders.
        ZOV_TRY_COMPARE(my->headView()->userLabel()->text(), QStringLiteral("小明"));
        QVERIFY(!my->headView()->loginButton()->isVisible());
        ZOV_TRY_COMPARE(badgeOf(my, 1), QStringLiteral("2"));
        QCOMPARE(badgeOf(my, 2), QStringLiteral("1"));
        QCOMPARE(my->headView()->ageLabel()->text(), QStringLiteral("未设置"));
        QVERIFY(my->headView()->headPortrait()->imageURL().path().endsWith("/upload/old.jpg"));

        // The header's background opens the profile, as the server keeps it.
        QTest::mouseClick(my->headView()->background(), Qt::LeftButton, {}, QPoint(10, 10));
        auto *profile = app.waitFor<UserInfoViewController>();
        QVERIFY(profile);
        ZOV_TRY_VERIFY(!profile->data().isEmpty());
        QCOMPARE(shown(profile, 0, 2), QStringLiteral("男"));

        // Sex "女" from its sheet, and the baby's birthday turned on the wheels to 2015-06-01.
        QVERIFY(Road::tapRow(profile->tableView(), {0, 2}));
        QCOMPARE(ActionSheet::visibleSheets().size(), 1);
        QTest::mouseClick(ActionSheet::visibleSheets().first()->buttonAtIndex(1), Qt::LeftButton);
        ZOV_TRY_VERIFY(ActionSheet::visibleSheets().isEmpty());
        QCOMPARE(shown(profile, 0, 2), QStringLiteral("女"));
        QVERIFY(Road::tapRow(profile->tableView(), {1, 1}));
        PickerSheet *wheels = profile->datePicker();
        QVERIFY(wheels && wheels->isOpen());
        QVERIFY(turnWheel(wheels->picker(0), QStringLiteral("2015年")));
        QVERIFY(turnWheel(wheels->picker(1), QStringLiteral("06月")));
        QVERIFY(turnWheel(wheels->picker(2), QStringLiteral("01日")));
        QTest::mouseClick(wheels->ensureButton(), Qt::LeftButton);
        QVERIFY(!wheels->isOpen());
        QCOMPARE(shown(profile, 1, 1), QStringLiteral("2015-06-01"));

        // "保存" sends only what changed and leads back to the member centre.
        QTest::mouseClick(qobject_cast<QPushButton *>(profile->rightBarButtonItem()), Qt::LeftButton);
        QVERIFY(m_server.waitForAnswer("/member/profile"));
        QCOMPARE(m_server.lastRequest("/member/profile").query,
                 (QMap<QString, QString>{{"sex", "female"}, {"babybirthday", "2015-06-01"}}));
        QCOMPARE(app.waitFor<MyViewController>(), my);
        ZOV_TRY_COMPARE(my->headView()->ageLabel()->text(), QStringLiteral("2015-06-01"));

        // The head portrait offers a new picture on the spot: cancelled first, then one from a file.
        TestSupport::FakePictures pictures;
        QVERIFY(my->headView()->headPortrait()->isUserInteractionEnabled());
        QTest::mouseClick(my->headView()->headPortrait(), Qt::LeftButton);
        ZOV_TRY_COMPARE(ActionSheet::visibleSheets().size(), 1);
        QTest::mouseClick(ActionSheet::visibleSheets().first()->cancelButton(), Qt::LeftButton);
        ZOV_TRY_VERIFY(ActionSheet::visibleSheets().isEmpty());
        QCOMPARE(pictures.made(), 0);
        QVERIFY(TestSupport::freshRecord(m_server));
        QTest::mouseClick(my->headView()->headPortrait(), Qt::LeftButton);
        ZOV_TRY_COMPARE(ActionSheet::visibleSheets().size(), 1);
        QCOMPARE(ActionSheet::visibleSheets().first()->buttonAtIndex(1)->text(), QStringLiteral("从相册中选择"));
        QTest::mouseClick(ActionSheet::visibleSheets().first()->buttonAtIndex(1), Qt::LeftButton);
        QVERIFY(pictures.source());
        QCOMPARE(pictures.source()->kind, PictureSource::Kind::Album);
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        pictures.source()->pick(picture);
        auto *cropper = app.waitFor<ImageCropperViewController>();
        QVERIFY(cropper);
        QTest::mouseClick(cropper->confirmButton(), Qt::LeftButton);
        QCOMPARE(app.waitFor<MyViewController>(), my);

        // The upload: the 70 x 70 JPEG as "imgFile" with the field "APP", then the profile's "head".
        QVERIFY(m_server.waitForAnswer("/member/profile"));
        const RecordedRequest upload = m_server.lastRequest("/upload/headpic");
        QCOMPARE(upload.method, QStringLiteral("POST"));
        QVERIFY(upload.part("APP"));
        QCOMPARE(upload.part("APP")->data, QByteArray("1"));
        const RecordedPart *file = upload.part("imgFile");
        QVERIFY(file);
        QCOMPARE(file->fileName, QStringLiteral("jpeg"));
        QCOMPARE(file->contentType, QStringLiteral("image/jpeg"));
        QCOMPARE(QImage::fromData(file->data, "JPEG").size(), QSize(70, 70));
        QCOMPARE(m_server.lastRequest("/member/profile").query,
                 (QMap<QString, QString>{{"head", "upload/2026/me.jpg"}}));
        ZOV_TRY_COMPARE(TestSupport::toastText(my), QStringLiteral("上传成功"));
        QCOMPARE(UserCenter::defaultCenter().userInfoDTO()->head(), QStringLiteral("upload/2026/me.jpg"));
        // The header shows the whole crop just chosen, not the host's 70 x 70 copy.
        QVERIFY(my->headView()->headPortrait()->imageURL().isEmpty());
        QCOMPARE(my->headView()->headPortrait()->image().size(), QSize(200, 200));
        QCOMPARE(my->headView()->headPortrait()->image().pixelColor(100, 100), QColor(Qt::darkGreen));

        // The settings: the cache's true size, cleared after the question.
        QVERIFY(writeCacheFile("road", 3 * 1024 * 1024));
        auto *bottom = Road::rowCell(my->tableView(), {3, 0});
        QVERIFY(bottom);
        auto *settingsButton = bottom->findChild<QPushButton *>(QStringLiteral("button102"));
        QVERIFY(settingsButton);
        QTest::mouseClick(settingsButton, Qt::LeftButton);
        auto *settings = app.waitFor<SettingViewController>();
        QVERIFY(settings);
        QCOMPARE(settingValue(settings, 2), QStringLiteral("3.0M"));
        QVERIFY(Road::tapRow(settings->tableView(), {1, 2}));
        QVERIFY(Road::lastAlert());
        QCOMPARE(Road::lastAlert()->message(), QStringLiteral("确定要清理3.0M缓存吗？"));
        Road::lastAlert()->buttonAtIndex(1)->click();
        QCOMPARE(TestSupport::toastText(settings), QStringLiteral("缓存已清除3.0M"));
        QCOMPARE(settingValue(settings, 2), QStringLiteral("0.0M"));
        QCOMPARE(ImageLoader::shared().diskCacheSize(), qint64(0));

        // Signing out offline still ends the session here: the member centre shows signed out.
        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        QVERIFY(TestSupport::freshRecord(m_server));
        QTest::mouseClick(settings->logoutButton(), Qt::LeftButton);
        QVERIFY(Road::lastAlert());
        QCOMPARE(Road::lastAlert()->message(), QStringLiteral("确定退出吗？"));
        Road::lastAlert()->buttonAtIndex(1)->click();
        QCOMPARE(app.waitFor<MyViewController>(), my);
        QVERIFY(!AppConfig::isLogin());
        ZOV_TRY_VERIFY(my->headView()->loginButton()->isVisible());
        QCOMPARE(badgeOf(my, 1), QString());
        QVERIFY(!app.main()->badgeValue()->isVisible());
        // Nothing of the member stays in the header: not the name, not the picture.
        QVERIFY(!my->headView()->userLabel()->isVisible());
        QVERIFY(my->headView()->headPortrait()->imageURL().isEmpty());
        QVERIFY(!my->headView()->headPortrait()->isUserInteractionEnabled());
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/user/logout"), 0);
    }
};

ZOV_TEST_MAIN(TestMemberRoad)
#include "tst_MemberRoad.moc"
