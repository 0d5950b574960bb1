#pragma once

#include "platform/ui/ActionSheet.h"
#include "platform/ui/ImageCropperViewController.h"
#include "platform/ui/PictureSource.h"
#include "platform/ui/ProgressHUD.h"

#include <QImage>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>

class BaseViewController;

// Replaces the member's head portrait: the sheet "拍照" / "从相册中选择" over a screen, the picture
// from the camera or a file, the square crop, the 70 x 70 copy uploaded to the upload host, and
// what becomes of the stored path. One change runs per screen at a time; it belongs to the screen
// and ends with it, and deletes itself when it is over.
class HeadPortraitChanger : public QObject
{
    Q_OBJECT
public:
    enum class Saving {
        // The member centre: the path is saved at once as the profile's "head" ("/member/profile"),
        // then the member header is redrawn ("refresh_MyViewControl_head").
        Profile,
        // The profile editor: the path is handed back (uploaded) and saved with the other changes.
        ChangedKeys,
    };

    // Starts a change over screen: the sheet opens. When a change is already running for screen,
    // that one is returned and nothing new starts. Null for a null screen.
    static HeadPortraitChanger *start(BaseViewController *screen, Saving saving = Saving::Profile);

    static constexpr QSize portraitSize{70, 70};

    // The upload host's answer: {"error": 0, "path": "<stored picture>"}. It counts as stored only
    // when "error" is the number 0 (or its text) and "path" is non-empty text.
    struct UploadReply
    {
        static UploadReply read(const QJsonValue &reply);
        bool ok = false;
        QString path;
    };

    // Where a profile's "head" is shown from: an absolute http(s) address as it is, any other text
    // as a picture on the static image host; invalid for empty text or an unusable address.
    static QUrl headAddress(const QString &head);

    Saving saving() const { return m_saving; }
    // What the change shows at each step, for the screens' tests; null when not shown.
    ActionSheet *sheet() const { return m_sheet; }
    PictureSource *source() const { return m_source; }
    ImageCropperViewController *cropper() const { return m_cropper; }
    ProgressHUD *uploadHUD() const { return m_uploadHUD; }

signals:
    // The member's new picture as cropped, before the upload.
    void cropped(const QImage &image);
    // ChangedKeys: the upload host stored the picture under path.
    void uploaded(const QString &path);
    // Profile: the profile's "head" is now path; image is the cropped picture.
    void saved(const QImage &image, const QString &path);
    // The upload or the save was refused or failed: the profile keeps the picture it had.
    void failed();
    // The change is over, whatever its end; the changer is deleted next.
    void finished();

private:
    HeadPortraitChanger(BaseViewController *screen, Saving saving);
    void showSheet();
    void choose(PictureSource::Kind kind);
    void crop(const QImage &image);
    void closeCropper();
    void upload(const QImage &image);
    void uploadReplied(const QJsonValue &reply);
    void saveHead(const QString &path);
    void showUploading(bool shown);
    void fail(const QString &message = QString());
    void finish();

    QPointer<BaseViewController> m_screen;
    Saving m_saving;
    QImage m_cropped;
    QPointer<ActionSheet> m_sheet;
    QPointer<PictureSource> m_source;
    QPointer<ImageCropperViewController> m_cropper;
    QPointer<ProgressHUD> m_uploadHUD;
    bool m_finished = false;
};
