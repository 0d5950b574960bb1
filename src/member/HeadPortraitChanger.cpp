/*
 * Runs one head-portrait change as a chain of steps, each started by the signal of the one before:
 * the sheet, the picture source, the cropper, the upload and, for Profile saving only, the profile
 * save. Every path ends in finish, either directly or through fail. finish marks the change over,
 * emits finished and schedules deletion. start reads m_finished to reuse a change still running.
 * The screen and each widget are held in QPointer, so a step can tell when one of them is gone.
 */
#include "member/HeadPortraitChanger.h"

#include "core/AppConfig.h"
#include "core/BaseViewController.h"
#include "core/NetWorking.h"
#include "core/NotificationNames.h"
#include "core/ScreenLoad.h"
#include "core/UserCenter.h"
#include "member/MemberChange.h"
#include "member/UIImageTransformation.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageCropperViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"

#include <QJsonObject>

#include <memory>

namespace {
const QString kUploadFailed = QStringLiteral("上传失败");
// How long, in seconds, the upload result message is passed to showTool for.
constexpr int kResultSeconds = 1;
} // namespace

HeadPortraitChanger::HeadPortraitChanger(BaseViewController *screen, Saving saving)
    : QObject(screen), m_screen(screen), m_saving(saving)
{
}

HeadPortraitChanger *HeadPortraitChanger::start(BaseViewController *screen, Saving saving)
{
    if (!screen)
        return nullptr;
    // Only the screen's direct children are searched. Changes already finished but not yet deleted
    // are skipped, so a new one can start right after one ends.
    for (HeadPortraitChanger *running : screen->findChildren<HeadPortraitChanger *>(Qt::FindDirectChildrenOnly))
        if (!running->m_finished)
            return running;
    auto *changer = new HeadPortraitChanger(screen, saving);
    changer->showSheet();
    return changer;
}

HeadPortraitChanger::UploadReply HeadPortraitChanger::UploadReply::read(const QJsonValue &reply)
{
    UploadReply result;
    const QJsonObject object = reply.toObject();
    const std::optional<int> error = Json::optionalInteger(object, QStringLiteral("error"));
    const QJsonValue path = object.value(QStringLiteral("path"));
    // The path goes back to the server as the profile's "head": only text is a path.
    if (error == 0 && path.isString() && !path.toString().trimmed().isEmpty()) {
        result.ok = true;
        result.path = path.toString().trimmed();
    }
    return result;
}

QUrl HeadPortraitChanger::headAddress(const QString &head)
{
    const QString text = head.trimmed();
    if (text.isEmpty())
        return QUrl();
    // Text parsed strictly. Relative text such as "upload/a.jpg" skips this branch and goes on to
    // the image host.
    const QUrl absolute(text, QUrl::StrictMode);
    if (absolute.isValid() && !absolute.isRelative()) {
        // An absolute address that is not http(s) with a host, such as "file:/a.jpg", gives an
        // invalid URL. It is not passed on to the image host.
        const bool web = (absolute.scheme() == QLatin1String("http") || absolute.scheme() == QLatin1String("https"))
                         && !absolute.host().isEmpty();
        return web ? absolute : QUrl();
    }
    return NetWorking::defaultNetWorking().originalImageAddress(text);
}

void HeadPortraitChanger::showSheet()
{
    auto *sheet = new ActionSheet({QStringLiteral("拍照"), QStringLiteral("从相册中选择")}, QStringLiteral("取消"));
    m_sheet = sheet;
    // Index 0 is the first button, the camera; any other index chooses the album.
    connect(sheet, &ActionSheet::clicked, this,
            [this](int index) { choose(index == 0 ? PictureSource::Kind::Camera : PictureSource::Kind::Album); });
    connect(sheet, &ActionSheet::cancelled, this, &HeadPortraitChanger::finish);
    sheet->showIn(m_screen->view());
}

void HeadPortraitChanger::choose(PictureSource::Kind kind)
{
    // The screen is gone, so the change ends without opening a source.
    if (!m_screen)
        return finish();
    PictureSource *source = PictureSource::create(this);
    m_source = source;
    connect(source, &PictureSource::picked, this, &HeadPortraitChanger::crop);
    connect(source, &PictureSource::cancelled, this, &HeadPortraitChanger::finish);
    // The alert has no parent, so it is shown on its own and the change ends at once.
    connect(source, &PictureSource::cameraUnavailable, this, [this] {
        auto *alert = new AlertView(QStringLiteral("此设备没有摄像头"), QString(), nullptr, QStringLiteral("确定"));
        alert->show();
        finish();
    });
    connect(source, &PictureSource::failed, this, [this](const QString &reason) {
        if (m_screen)
            m_screen->showTool(reason);
        finish();
    });
    source->choose(kind, m_screen->view());
}

void HeadPortraitChanger::crop(const QImage &image)
{
    NavigationController *nav = m_screen ? m_screen->navigationController() : nullptr;
    // A missing navigation controller or a null picture ends the change without cropping.
    if (!nav || image.isNull())
        return finish();
    auto *cropper = new ImageCropperViewController(image);
    m_cropper = cropper;
    connect(cropper, &ImageCropperViewController::didCancel, this, [this] {
        closeCropper();
        finish();
    });
    connect(cropper, &ImageCropperViewController::didFinish, this, [this](const QImage &croppedImage) {
        closeCropper();
        upload(croppedImage);
    });
    nav->pushViewController(cropper, true);
}

void HeadPortraitChanger::closeCropper()
{
    ImageCropperViewController *cropper = m_cropper;
    if (!cropper)
        return;
    // The cropper's signals to this changer are cut before popping, so nothing it emits afterwards
    // starts another step.
    disconnect(cropper, nullptr, this, nullptr);
    NavigationController *nav = cropper->navigationController();
    // The cropper is popped only when it is on top, so a screen pushed above it is never popped
    // instead.
    if (nav && nav->topViewController() == cropper)
        nav->popViewControllerAnimated(true);
}

void HeadPortraitChanger::upload(const QImage &image)
{
    if (!m_screen)
        return finish();
    if (m_screen->saysOffline())
        return finish();
    // The crop is kept so that saved can hand it back once the profile is updated.
    m_cropped = image;
    emit cropped(image);
    showUploading(true);
    // Only the 70 x 70 copy is uploaded; the cropped signal above carries the full crop.
    const QImage portrait = UIImageTransformation::imageByScalingAndCroppingForSize(portraitSize, image);
    // The data is JPEG, so it says so; the file name is the one the upload host expects.
    NetWorking::defaultNetWorking().uploadingImage(
        portrait, QStringLiteral("imgFile"), QStringLiteral("jpeg"), QStringLiteral("image/jpeg"), this, {},
        [this](const QJsonValue &reply) { uploadReplied(reply); }, [this] { fail(); });
}

void HeadPortraitChanger::uploadReplied(const QJsonValue &reply)
{
    const UploadReply stored = UploadReply::read(reply);
    if (!stored.ok)
        return fail();
    // ChangedKeys stops after the upload: the path is emitted for the editor to save, and no
    // profile request is made.
    if (m_saving == Saving::ChangedKeys) {
        showUploading(false);
        emit uploaded(stored.path);
        return finish();
    }
    saveHead(stored.path);
}

void HeadPortraitChanger::saveHead(const QString &path)
{
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/member/profile")), {{QStringLiteral("head"), path}}, this,
        [this, path](const QJsonValue &reply) {
            // A "status" that is not text is a failure whatever its "msg" says.
            const ScreenLoad::Reading reading = MemberChange::read(reply);
            if (reading.kind != ScreenLoad::Reading::Accepted)
                return fail(reading.text);
            // The current profile is copied, its head is changed, then the copy is stored, so the
            // shared profile object is not changed in place. Without a profile the local update is
            // skipped.
            if (const std::shared_ptr<const UserInfoDTO> profile = UserCenter::defaultCenter().userInfoDTO()) {
                auto changed = std::make_shared<UserInfoDTO>(*profile);
                changed->setHead(path);
                UserCenter::defaultCenter().setUserInfoDTO(std::move(changed));
            }
            showUploading(false);
            if (m_screen)
                m_screen->showTool(QStringLiteral("上传成功"), kResultSeconds);
            emit saved(m_cropped, path);
            NotificationCenter::defaultCenter().postNotificationName(
                QString::fromLatin1(NotificationName::RefreshMyViewControlHead));
            finish();
        },
        [this] { fail(); });
}

void HeadPortraitChanger::showUploading(bool shown)
{
    if (!m_screen)
        return;
    // Here only the screen's own HUD is shown or hidden; the text HUD below is for Profile saving.
    if (m_saving == Saving::ChangedKeys) {
        // The editor shows its own loading indicator.
        shown ? m_screen->showHUD() : m_screen->hideHUD();
        return;
    }
    if (shown) {
        auto *hud = new ProgressHUD(m_screen->view());
        hud->setMode(ProgressHUD::Mode::Text);
        hud->setDetailsLabelText(QStringLiteral("正在上传..."));
        hud->setRemoveFromSuperViewOnHide(true);
        hud->setStaysOnTop(true);
        hud->show(true);
        m_uploadHUD = hud;
    } else if (m_uploadHUD) {
        // The HUD was set to remove itself when hidden, so nothing more is cleared here.
        m_uploadHUD->hide(true);
    }
}

void HeadPortraitChanger::fail(const QString &message)
{
    showUploading(false);
    if (m_screen)
        m_screen->showTool(message.trimmed().isEmpty() ? kUploadFailed : message, kResultSeconds);
    emit failed();
    finish();
}

void HeadPortraitChanger::finish()
{
    // The guard makes finish run once, so a late callback after fail or a cancel cannot emit
    // finished twice.
    if (m_finished)
        return;
    m_finished = true;
    emit finished();
    deleteLater();
}
