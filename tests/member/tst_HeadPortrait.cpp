/*
 * Follows a new head picture from choice to profile: HeadPortraitChanger's action sheet, the
 * picture sources for file and camera, the square cropper, scaling to 70 x 70, the multipart
 * upload, the profile request with the path returned, and the member centre's header. Pictures are
 * made by stripes so crops and scales can be checked by colour, and pickAndCrop runs the sheet,
 * the album pick and the cropper in the order the changer needs. An observer records every posted
 * notification name in posted; init resets reachability, replies, the profile head and the screen
 * fixture, and cleanup clears the user and the token. Separate tests pin the scaling, the
 * cropper's bounds, the upload-reply reader, headAddress and file reading.
 */
#include "support/TestMain.h"

#include "support/FakeCamera.h"
#include "support/FakePictureSource.h"
#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"

#include "core/Config.h"
#include "core/NotificationNames.h"
#include "core/UserCenter.h"
#include "member/HeadPortraitChanger.h"
#include "member/UIImageTransformation.h"
#include "member/UserInfoView.h"
#include "platform/ui/ImageView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageCropperViewController.h"
#include "platform/ui/NavigationController.h"

#include <QFileDialog>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace TestSupport;

namespace {
// Left quarter red, middle half green, right quarter blue.
QImage stripes(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // Columns below w / 4 are red, below 3w / 4 green, the rest blue: for w = 100, x 0-24 red,
    // 25-74 green, 75-99 blue.
    for (int x = 0; x < w; ++x) {
        const QRgb colour = x < w / 4 ? qRgb(255, 0, 0) : x < w * 3 / 4 ? qRgb(0, 255, 0) : qRgb(0, 0, 255);
        for (int y = 0; y < h; ++y)
            image.setPixel(x, y, colour);
    }
    return image;
}

bool near(QRgb a, QRgb b)
{
    // Each channel within 39 either way, wide enough for JPEG and scaling blur near stripe edges.
    return qAbs(qRed(a) - qRed(b)) < 40 && qAbs(qGreen(a) - qGreen(b)) < 40 && qAbs(qBlue(a) - qBlue(b)) < 40;
}

void tap(QPushButton *button)
{
    // QVERIFY ends only this helper; after a null button the caller goes on, with the failure
    // already recorded.
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

QImage decoded(const QByteArray &data)
{
    // A null image when the data is no picture, so size checks fail rather than crash.
    QImage image;
    image.loadFromData(data);
    return image;
}
} // namespace

class TestHeadPortrait : public QObject
{
    Q_OBJECT

    FakeShopServer server;
    // Opened in init and closed in cleanup; its root is the screen every change starts from.
    ScreenFixture screens;
    // Names of every notification posted, filled by the observer added in initTestCase and emptied
    // in init.
    QList<QString> posted;

    BaseViewController *screen() const { return screens.root(); }

    ViewController *top() const { return screens.nav()->topViewController(); }

    // The sheet's "从相册中选择", a picture handed in and the crop confirmed: the upload starts.
    HeadPortraitChanger *pickAndCrop(FakePictures &pictures, const QImage &image,
                                     HeadPortraitChanger::Saving saving = HeadPortraitChanger::Saving::Profile)
    {
        // Returns null at the first step that does not happen as expected: no changer, not exactly
        // one sheet, a source that is not the album, or no cropper on top.
        HeadPortraitChanger *changer = HeadPortraitChanger::start(screen(), saving);
        if (!changer || ActionSheet::visibleSheets().size() != 1)
            return nullptr;
        QTest::mouseClick(ActionSheet::visibleSheets().first()->buttonAtIndex(1), Qt::LeftButton);
        if (!pictures.source() || pictures.source()->kind != PictureSource::Kind::Album)
            return nullptr;
        pictures.source()->pick(image);
        // finishTransition completes the push so the cropper is on top before it is looked up.
        screens.nav()->finishTransition();
        auto *cropper = qobject_cast<ImageCropperViewController *>(top());
        if (!cropper)
            return nullptr;
        QTest::mouseClick(cropper->confirmButton(), Qt::LeftButton);
        // And again after confirming, so the upload has started when this returns.
        screens.nav()->finishTransition();
        return changer;
    }

    void setProfileHead(const QString &head)
    {
        // A fresh profile holding only the head and a nickname replaces the user's profile.
        auto profile = std::make_shared<UserInfoDTO>();
        profile->setHead(head);
        profile->setNickname(QStringLiteral("小米"));
        UserCenter::defaultCenter().setUserInfoDTO(profile);
    }

    QString profileHead() const
    {
        const auto profile = UserCenter::defaultCenter().userInfoDTO();
        // Empty when no profile is set, as after cleanup's clearUserInfo.
        return profile ? profile->head() : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(serveShop(server));
        // Points the head upload at the fake server before any change starts.
        qputenv("ZOV_UPLOAD_BASE_URL", server.baseUrl().toString().toUtf8());
        // Registered with an empty name, the observer gets every notification, and tests look for
        // RefreshMyViewControlHead among them.
        NotificationCenter::defaultCenter().addObserver(this, QString(), [this](const Notification &n) {
            posted.append(n.name);
        });
    }

    void init()
    {
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        QVERIFY(freshRecord(server));
        // Defaults: the upload stores the picture at upload/2015/a.jpg and the profile save
        // answers with a success message.
        server.setReply("/upload/headpic", FakeReply::json(QJsonObject{{"error", 0}, {"path", "upload/2015/a.jpg"}}));
        server.setJson("/member/profile", "保存成功");
        // Each test starts with upload/old.jpg as the head, the value every failure must leave in
        // place.
        setProfileHead("upload/old.jpg");
        posted.clear();
        screens.open();
    }

    void cleanup()
    {
        screens.close();
        settle();
        UserCenter::defaultCenter().clearUserInfo();
        // Signed out again after the header tests that set a token.
        Config::currentConfig().setToken(QString());
    }

    void scaling_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("expected");
        // Worked: 100 x 50 scaled to cover 70 x 70 grows by 1.4 to 140 x 70, and the middle 70
        // columns, 35-104, map back to source 25-74, exactly the green half.
        QTest::newRow("wide: the middle of the scaled picture") << QSize(100, 50) << QSize(70, 70);
        QTest::newRow("tall") << QSize(50, 100) << QSize(70, 70);
        // 640 scales down by 70 / 640 and keeps all three stripes.
        QTest::newRow("a 640 crop") << QSize(640, 640) << QSize(70, 70);
        QTest::newRow("already 70") << QSize(70, 70) << QSize(70, 70);
        // 20 scales up by 3.5.
        QTest::newRow("smaller: scaled up") << QSize(20, 20) << QSize(70, 70);
    }
    void scaling()
    {
        QFETCH(QSize, source);
        QFETCH(QSize, expected);
        // A tall picture is the wide one turned: its stripes run across.
        const bool tall = source.height() > source.width();
        QImage image = tall ? stripes(source.height(), source.width()).transformed(QTransform().rotate(90))
                            : stripes(source.width(), source.height());
        const QImage scaled = UIImageTransformation::imageByScalingAndCroppingForSize(QSize(70, 70), image);
        QCOMPARE(scaled.size(), expected);
        if (source == QSize(100, 50) || source == QSize(50, 100)) {
            // Only the green middle half is left: both ends are cut off.
            for (const QPoint p : {QPoint(0, 0), QPoint(69, 0), QPoint(0, 69), QPoint(69, 69), QPoint(35, 35)})
                QVERIFY2(near(scaled.pixel(p), qRgb(0, 255, 0)), qPrintable(QString::number(scaled.pixel(p), 16)));
        } else if (source.width() >= 70) {
            // The whole picture: red at the left, blue at the right.
            QVERIFY(near(scaled.pixel(1, 35), qRgb(255, 0, 0)));
            QVERIFY(near(scaled.pixel(68, 35), qRgb(0, 0, 255)));
        }
        // No size at all: the image itself.
        QVERIFY(UIImageTransformation::imageByScalingAndCroppingForSize(QSize(70, 70), QImage()).isNull());
    }

    void cropper()
    {
        // A 200 x 100 picture: the largest square crop is 100, centred at x 50.
        auto *cropper = screens.push(new ImageCropperViewController(stripes(200, 100)));
        // The navigation bar is hidden while the cropper shows.
        QCOMPARE(screens.nav()->isNavigationBarHidden(), true);
        const QRect middle = cropper->cropRect();
        QCOMPARE(middle.size(), QSize(100, 100));
        QCOMPARE(middle.topLeft(), QPoint(50, 0));
        // Dragged far: the picture still covers the frame, at its left edge.
        cropper->moveImage(QPointF(5000, 5000));
        QCOMPARE(cropper->cropRect(), QRect(0, 0, 100, 100));
        // Zoomed in: a smaller square, still inside the picture; never below the covering scale.
        cropper->setScale(cropper->scale() * 2, cropper->cropFrame().center());
        QCOMPARE(cropper->cropRect().width(), 50);
        QVERIFY(QRect(0, 0, 200, 100).contains(cropper->cropRect()));
        // Scales are clamped: far below gives minimumScale, far above gives minimumScale *
        // maxZoom.
        cropper->setScale(0.0001, QPointF());
        QCOMPARE(cropper->scale(), cropper->minimumScale());
        cropper->setScale(1e9, QPointF());
        QCOMPARE(cropper->scale(), cropper->minimumScale() * ImageCropperViewController::maxZoom);
        QSignalSpy finished(cropper, &ImageCropperViewController::didFinish);
        tap(cropper->confirmButton());
        // Confirm emits didFinish once, with an image the size of the crop rect.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().value<QImage>().size(), cropper->cropRect().size());

        // A large picture is handed out at the largest output size.
        auto *large = screens.push(new ImageCropperViewController(stripes(3000, 2000)));
        // The 2000-high square of a 3000 x 2000 picture comes out capped at 640 x 640.
        QCOMPARE(large->croppedImage().size(), QSize(640, 640));
    }

    // The road of a picture: the sheet, the file, the crop, the 70 x 70 upload and the profile.
    void pictureFromFile()
    {
        FakePictures pictures;
        HeadPortraitChanger *changer = HeadPortraitChanger::start(screen());
        QVERIFY(changer);
        QCOMPARE(HeadPortraitChanger::start(screen()), changer); // one change at a time
        QCOMPARE(ActionSheet::visibleSheets().size(), 1);
        ActionSheet *sheet = ActionSheet::visibleSheets().first();
        QCOMPARE(sheet->buttonAtIndex(0)->text(), QString("拍照"));
        QCOMPARE(sheet->buttonAtIndex(1)->text(), QString("从相册中选择"));
        QCOMPARE(sheet->cancelButton()->text(), QString("取消"));
        QSignalSpy saved(changer, &HeadPortraitChanger::saved);
        QSignalSpy finished(changer, &HeadPortraitChanger::finished);
        tap(sheet->buttonAtIndex(1));
        // Button 1 opened the album source.
        QCOMPARE(pictures.source()->kind, PictureSource::Kind::Album);
        pictures.source()->pick(stripes(400, 200));
        // Completes the push so the cropper is on top.
        screens.nav()->finishTransition();
        auto *cropper = qobject_cast<ImageCropperViewController *>(top());
        QVERIFY(cropper);
        tap(cropper->confirmButton());
        screens.nav()->finishTransition();
        // After confirming, the cropper is gone and the changer's HUD shows while the upload runs.
        QCOMPARE(top(), screen());
        QVERIFY(changer->uploadHUD() && changer->uploadHUD()->isShowing());
        QCOMPARE(changer->uploadHUD()->detailsLabelText(), QString("正在上传..."));
        // Held in a QPointer because the HUD may be gone by the end; the last check accepts either
        // case.
        QPointer<ProgressHUD> uploading = changer->uploadHUD();

        // The profile request comes after the upload, so once it is seen the upload is recorded as
        // well.
        QVERIFY(server.waitForRequest("/member/profile"));
        const RecordedRequest upload = server.lastRequest("/upload/headpic");
        QCOMPARE(upload.method, QString("POST"));
        QCOMPARE(upload.parts.size(), 2);
        QVERIFY(upload.part("APP"));
        QCOMPARE(upload.part("APP")->data, QByteArray("1"));
        const RecordedPart *file = upload.part("imgFile");
        QVERIFY(file);
        QCOMPARE(file->fileName, QString("jpeg"));
        QCOMPARE(file->contentType, QString("image/jpeg"));
        QVERIFY(file->data.startsWith("\xff\xd8")); // JPEG, as the part says
        const QImage sent = decoded(file->data);
        // 400 x 200 crops to its middle square, x 100-299, which is exactly the green half; the
        // upload is that square at 70 x 70.
        QCOMPARE(sent.size(), QSize(70, 70));
        QVERIFY(near(sent.pixel(35, 35), qRgb(0, 255, 0)));
        // The profile request carries only head, set to the path from the upload reply.
        QCOMPARE(server.lastRequest("/member/profile").query, (QMap<QString, QString>{{"head", "upload/2015/a.jpg"}}));

        QVERIFY(QTest::qWaitFor([&] { return finished.size() == 1; }, TestSupport::waitMs));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().at(0).value<QImage>().size(), QSize(200, 200)); // the crop, not the copy
        QCOMPARE(saved.first().at(1).toString(), QString("upload/2015/a.jpg"));
        QCOMPARE(profileHead(), QString("upload/2015/a.jpg"));
        // Success posts the head refresh, shows the toast and takes the HUD down.
        QVERIFY(posted.contains(NotificationName::RefreshMyViewControlHead));
        QCOMPARE(toastText(screen()), QString("上传成功"));
        QVERIFY(!uploading || !uploading->isShowing());
    }

    // The member centre's header shows the whole crop the member chose at once, and keeps it
    // through its redraws while the profile's head is that picture; the host's 70 x 70 copy
    // is never loaded in its place.
    void headerShowsTheChosenPicture()
    {
        // With a token the header shows the profile's head; without one it shows its default.
        Config::currentConfig().setToken(QStringLiteral("T"));
        auto *header = new UserInfoView(screen()->view());
        ImageView *portrait = header->headPortrait();
        // Before any change the header loads the head's address.
        QCOMPARE(portrait->imageURL(), HeadPortraitChanger::headAddress("upload/old.jpg"));

        FakePictures pictures;
        // selectedHead starts the change from the header, so pickAndCrop's start returns that same
        // changer.
        header->selectedHead();
        HeadPortraitChanger *changer = pickAndCrop(pictures, stripes(400, 200));
        QVERIFY(changer);
        QSignalSpy finished(changer, &HeadPortraitChanger::finished);
        QVERIFY(QTest::qWaitFor([&] { return finished.size() == 1; }, TestSupport::waitMs));
        QCOMPARE(profileHead(), QString("upload/2015/a.jpg"));
        // The header shows the 200 x 200 crop itself, green in the middle, with no address to
        // load.
        QCOMPARE(portrait->image().size(), QSize(200, 200));
        QVERIFY(near(portrait->image().pixel(100, 100), qRgb(0, 255, 0)));
        QVERIFY(portrait->imageURL().isEmpty());

        // The member centre redraws after each profile reply: still the chosen picture.
        NotificationCenter::defaultCenter().postNotificationName(NotificationName::RefreshMyViewControlHead);
        QCOMPARE(portrait->image().size(), QSize(200, 200));
        QVERIFY(portrait->imageURL().isEmpty());

        // A head changed elsewhere comes from the host again; signed out, the default picture.
        setProfileHead("upload/other.jpg");
        header->refreshUI();
        // Another head in the profile makes refreshUI load that address again.
        QCOMPARE(portrait->imageURL(), HeadPortraitChanger::headAddress("upload/other.jpg"));
        Config::currentConfig().setToken(QString());
        header->refreshUI();
        // Signed out: neither the address nor the chosen crop.
        QVERIFY(portrait->imageURL().isEmpty());
        QVERIFY(portrait->image().size() != QSize(200, 200));
    }

    // A refused upload leaves the header's picture as it was.
    void headerKeepsItsPictureWhenRefused()
    {
        Config::currentConfig().setToken(QStringLiteral("T"));
        // error 1: the upload is refused.
        server.setReply("/upload/headpic", FakeReply::json(QJsonObject{{"error", 1}}));
        auto *header = new UserInfoView(screen()->view());
        FakePictures pictures;
        header->selectedHead();
        HeadPortraitChanger *changer = pickAndCrop(pictures, stripes(80, 80));
        QVERIFY(changer);
        QSignalSpy failed(changer, &HeadPortraitChanger::failed);
        QVERIFY(QTest::qWaitFor([&] { return failed.size() == 1; }, TestSupport::waitMs));
        // The header's address is still the old head's.
        QCOMPARE(header->headPortrait()->imageURL(), HeadPortraitChanger::headAddress("upload/old.jpg"));
    }

    // Anything but {"error": 0, "path": text} is a failed upload: no profile request, "上传失败".
    void refusedUpload_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::newRow("error 1") << FakeReply::json(QJsonObject{{"error", 1}, {"path", "a.jpg"}});
        QTest::newRow("no path") << FakeReply::json(QJsonObject{{"error", 0}});
        // A path of only a space counts as empty, since the reader trims paths.
        QTest::newRow("empty path") << FakeReply::json(QJsonObject{{"error", 0}, {"path", " "}});
        QTest::newRow("path a number") << FakeReply::json(QJsonObject{{"error", 0}, {"path", 12}});
        QTest::newRow("no error") << FakeReply::json(QJsonObject{{"path", "a.jpg"}});
        QTest::newRow("error text") << FakeReply::json(QJsonObject{{"error", "x"}, {"path", "a.jpg"}});
        QTest::newRow("an array") << FakeReply::json(QJsonArray{0, "a.jpg"});
        QTest::newRow("not json") << FakeReply::text("<html>", "text/html");
        // A good body under status 500 is still a failure.
        QTest::newRow("server error") << FakeReply::json(QJsonObject{{"error", 0}, {"path", "a.jpg"}}, 500);
        QTest::newRow("dropped") << FakeReply::dropped();
    }
    void refusedUpload()
    {
        QFETCH(FakeReply, reply);
        server.setReply("/upload/headpic", reply);
        FakePictures pictures;
        HeadPortraitChanger *changer = pickAndCrop(pictures, stripes(100, 100));
        QVERIFY(changer);
        QSignalSpy failed(changer, &HeadPortraitChanger::failed);
        QSignalSpy saved(changer, &HeadPortraitChanger::saved);
        QVERIFY(QTest::qWaitFor([&] { return failed.size() == 1; }, TestSupport::waitMs));
        // After a round trip, one upload and no profile request.
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount("/upload/headpic"), 1);
        QCOMPARE(server.requestCount("/member/profile"), 0);
        QCOMPARE(saved.size(), 0);
        QCOMPARE(toastText(screen()), QString("上传失败"));
        // The head stays old and no refresh is posted.
        QCOMPARE(profileHead(), QString("upload/old.jpg"));
        QVERIFY(!posted.contains(NotificationName::RefreshMyViewControlHead));
    }

    void uploadReplyReader_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("path");
        QTest::newRow("stored") << QByteArray(R"({"error":0,"path":"u/a.jpg"})") << true << "u/a.jpg";
        // error as the text "0" is accepted, and the path is trimmed.
        QTest::newRow("error as text") << QByteArray(R"({"error":"0","path":" u/a.jpg "})") << true << "u/a.jpg";
        QTest::newRow("refused") << QByteArray(R"({"error":2,"path":"u/a.jpg"})") << false << "";
        QTest::newRow("null error") << QByteArray(R"({"error":null,"path":"u/a.jpg"})") << false << "";
        QTest::newRow("null path") << QByteArray(R"({"error":0,"path":null})") << false << "";
        QTest::newRow("object path") << QByteArray(R"({"error":0,"path":{}})") << false << "";
        // 1e300 is a number but not 0, so it is refused.
        QTest::newRow("huge error") << QByteArray(R"({"error":1e300,"path":"u/a.jpg"})") << false << "";
    }
    void uploadReplyReader()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QFETCH(QString, path);
        // read takes the parsed object; path is empty whenever ok is false.
        const auto reply = HeadPortraitChanger::UploadReply::read(QJsonDocument::fromJson(json).object());
        QCOMPARE(reply.ok, ok);
        QCOMPARE(reply.path, path);
    }

    // The upload went through but the profile did not take the new head.
    void profileRefused_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("toast");
        // A fail status shows the server's msg when it is text; otherwise, as with no status or a
        // dropped connection, the generic toast.
        QTest::newRow("refused with a reason") << FakeReply::envelope("请先登录", "fail") << "请先登录";
        QTest::newRow("refused without one") << FakeReply::envelope(QJsonValue(), "fail") << "上传失败";
        QTest::newRow("msg but no status") << FakeReply::json(QJsonObject{{"msg", "x"}}) << "上传失败";
        QTest::newRow("dropped") << FakeReply::dropped() << "上传失败";
    }
    void profileRefused()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, toast);
        server.setReply("/member/profile", reply);
        FakePictures pictures;
        HeadPortraitChanger *changer = pickAndCrop(pictures, stripes(100, 100));
        QVERIFY(changer);
        QSignalSpy failed(changer, &HeadPortraitChanger::failed);
        QPointer<ProgressHUD> uploading = changer->uploadHUD();
        QVERIFY(QTest::qWaitFor([&] { return failed.size() == 1; }, TestSupport::waitMs));
        QCOMPARE(toastText(screen()), toast);
        // The head only changes once the profile accepts it.
        QCOMPARE(profileHead(), QString("upload/old.jpg"));
        QVERIFY(!uploading || !uploading->isShowing());
    }

    // "拍照" without a camera: the alert, and nothing more.
    void noCamera_data()
    {
        QTest::addColumn<bool>("desktopSource");
        QTest::newRow("the desktop's source") << true;
        QTest::newRow("a source without a camera") << false;
    }
    void noCamera()
    {
        QFETCH(bool, desktopSource);
        // The fake camera reports that there is none.
        FakeCamera camera(CameraView::Availability::NoCamera);
        std::unique_ptr<FakePictures> pictures;
        // Without FakePictures the desktop's own source handles the camera choice;
        // FakePictures(false) gives a fake source with no camera.
        if (!desktopSource)
            pictures = std::make_unique<FakePictures>(false);
        HeadPortraitChanger *changer = HeadPortraitChanger::start(screen());
        QSignalSpy finished(changer, &HeadPortraitChanger::finished);
        tap(ActionSheet::visibleSheets().first()->buttonAtIndex(0));
        QCOMPARE(AlertView::visibleAlerts().size(), 1);
        AlertView *alert = AlertView::visibleAlerts().first();
        QCOMPARE(alert->title(), QString("此设备没有摄像头"));
        QCOMPARE(alert->numberOfButtons(), 1);
        QCOMPARE(alert->buttonTitleAtIndex(0), QString("确定"));
        // The change has already finished while the alert is still up, and nothing was pushed.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(top(), screen());
        tap(alert->buttonAtIndex(0));
        QVERIFY(AlertView::visibleAlerts().isEmpty());
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount("/upload/headpic"), 0);
    }

    // With a camera the desktop's source shows it and takes the still picture to the cropper.
    void cameraPicture()
    {
        FakeCamera camera;
        HeadPortraitChanger::start(screen());
        tap(ActionSheet::visibleSheets().first()->buttonAtIndex(0));
        QVERIFY(camera.view());
        QVERIFY(camera.view()->isActive());
        // The picture the fake camera hands out when shot.
        camera.view()->stillPicture = stripes(300, 300);
        QPushButton *shoot = nullptr;
        // The shoot button is found by its label, and only a visible one counts.
        for (QPushButton *button : screens.window()->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("拍照") && button->isVisible())
                shoot = button;
        tap(shoot);
        // The cropper appears some time after the shot, so it is waited for.
        QVERIFY(QTest::qWaitFor([&] { return qobject_cast<ImageCropperViewController *>(top()) != nullptr; }, TestSupport::waitMs));
        screens.nav()->finishTransition();
        QCOMPARE(qobject_cast<ImageCropperViewController *>(top())->originalImage().size(), QSize(300, 300));
        // The camera view closes after handing in the picture.
        QVERIFY(QTest::qWaitFor([&] { return !camera.view(); }, TestSupport::waitMs));
    }

    // Cancelling anywhere ends the change without a request.
    void cancelling_data()
    {
        // step: 0 cancels the sheet, 1 gives up the chooser, 2 cancels the cropper, 3 fails as an
        // unreadable file.
        QTest::addColumn<int>("step");
        QTest::newRow("the sheet") << 0;
        QTest::newRow("the chooser") << 1;
        QTest::newRow("the cropper") << 2;
        QTest::newRow("an unreadable file") << 3;
    }
    void cancelling()
    {
        QFETCH(int, step);
        FakePictures pictures;
        // A QPointer, so the test can see the changer delete itself once ended.
        QPointer<HeadPortraitChanger> changer = HeadPortraitChanger::start(screen());
        QSignalSpy finished(changer.data(), &HeadPortraitChanger::finished);
        ActionSheet *sheet = ActionSheet::visibleSheets().first();
        if (step == 0) {
            tap(sheet->cancelButton());
        } else {
            tap(sheet->buttonAtIndex(1));
            if (step == 1) {
                pictures.source()->cancel();
            } else if (step == 3) {
                pictures.source()->fail("无法读取这张图片");
                // The reason given to fail becomes the toast.
                QCOMPARE(toastText(screen()), QString("无法读取这张图片"));
            } else {
                pictures.source()->pick(stripes(50, 50));
                screens.nav()->finishTransition();
                tap(qobject_cast<ImageCropperViewController *>(top())->cancelButton());
                screens.nav()->finishTransition();
            }
        }
        // Every path emits finished once, returns to the root screen, leaves no sheet and sends no
        // upload.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(top(), screen());
        QVERIFY(ActionSheet::visibleSheets().isEmpty());
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount("/upload/headpic"), 0);
        // The ended change is gone; a new one can start.
        settle();
        QVERIFY(!changer);
        QVERIFY(HeadPortraitChanger::start(screen()));
    }

    void offline()
    {
        FakePictures pictures;
        Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        // pickAndCrop still succeeds offline: the network is judged after the crop, when the
        // upload would start.
        QVERIFY(pickAndCrop(pictures, stripes(80, 80)));
        QCOMPARE(toastText(screen()), QString("当前网络不可用，请检测网络设置"));
        QVERIFY(roundTrip(server));
        QCOMPARE(server.requestCount("/upload/headpic"), 0);
    }

    void headAddress_data()
    {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("address");
        // A full address is kept unchanged.
        QTest::newRow("a full address") << "https://wx.example.com/a/b.jpg?x=1" << "https://wx.example.com/a/b.jpg?x=1";
        // IMAGES in the expected text is replaced below by ZOV_IMAGE_BASE_URL, so a relative head
        // is that base followed by the path.
        QTest::newRow("a relative path") << "upload/2015/a.jpg" << "IMAGES/upload/2015/a.jpg";
        QTest::newRow("empty") << "" << "";
        // Other schemes give an empty address.
        QTest::newRow("another scheme") << "javascript:alert(1)" << "";
        QTest::newRow("a file") << "file:///etc/passwd" << "";
    }
    void headAddress()
    {
        QFETCH(QString, head);
        QFETCH(QString, address);
        const QString images = QString::fromUtf8(qgetenv("ZOV_IMAGE_BASE_URL"));
        address.replace("IMAGES", images);
        QCOMPARE(HeadPortraitChanger::headAddress(head).toString(), address);
    }

    // The desktop's chooser reads the file chosen; a file that is no picture is a failure.
    void readingFiles()
    {
        QTemporaryDir folder;
        const QString picture = folder.filePath("a.png");
        QVERIFY(stripes(120, 60).save(picture));
        QCOMPARE(PictureSource::readPicture(picture).size(), QSize(120, 60));
        const QString huge = folder.filePath("huge.png");
        // A 5000-wide picture comes back with its width at maxPictureSide.
        QVERIFY(QImage(5000, 100, QImage::Format_RGB32).save(huge));
        const QImage bounded = PictureSource::readPicture(huge);
        QCOMPARE(bounded.width(), PictureSource::maxPictureSide);
        // A .png file holding text and a missing file both give a null image.
        QFile text(folder.filePath("b.png"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        text.close();
        QVERIFY(PictureSource::readPicture(text.fileName()).isNull());
        QVERIFY(PictureSource::readPicture(folder.filePath("missing.png")).isNull());

        // Through the dialog itself: the file goes to the cropper.
        HeadPortraitChanger::start(screen());
        tap(ActionSheet::visibleSheets().first()->buttonAtIndex(1));
        // On the desktop the album choice opens a QFileDialog in the fixture's window.
        auto *dialog = screens.window()->findChild<QFileDialog *>();
        QVERIFY(dialog);
        QVERIFY(dialog->nameFilters().join(" ").contains("*.png"));
        dialog->setDirectory(folder.path());
        dialog->selectFile(picture);
        // Accepting with the file selected hands it to the changer, which pushes the cropper.
        QMetaObject::invokeMethod(dialog, "accept");
        screens.nav()->finishTransition();
        auto *cropper = qobject_cast<ImageCropperViewController *>(top());
        QVERIFY(cropper);
        QCOMPARE(cropper->originalImage().size(), QSize(120, 60));
    }
};

ZOV_TEST_MAIN(TestHeadPortrait)
#include "tst_HeadPortrait.moc"
