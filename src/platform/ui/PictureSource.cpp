/*
 * Creates picture sources through a factory that can be replaced, falling back to a desktop
 * source. For the camera, the desktop source lays a cover with the live picture and two buttons
 * over the window. Its cancel, shot and failure paths all go through end, which accepts only the
 * first answer, dismisses the cover (giving the focus back) and then emits. For the album it opens
 * a non-blocking file dialog limited to readable image formats and reads the chosen file through
 * readPicture, which scales large pictures down.
 */
#include "platform/ui/PictureSource.h"

#include "platform/ui/Background.h"
#include "platform/ui/CameraView.h"
#include "platform/ui/ImageCropperViewController.h"
#include "platform/ui/OverlayFocus.h"

#include <QFileDialog>
#include <QImageReader>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>

namespace {
PictureSource::Factory &installedFactory()
{
    // A function-local static that stays empty until setFactory installs one.
    static PictureSource::Factory factory;
    return factory;
}

// The camera over the whole window with "取消" and "拍照" below the live picture.
class CameraCover : public QWidget
{
public:
    CameraCover(QWidget *window, CameraView *camera) : QWidget(window), m_camera(camera)
    {
        Background::fill(this, Qt::black);
        camera->setParent(this);
        m_bar = new QWidget(this);
        cancel = ImageCropperViewController::barButton(QStringLiteral("取消"), m_bar);
        shoot = ImageCropperViewController::barButton(QStringLiteral("拍照"), m_bar);
        // Watching the window lets the cover follow its size through every resize.
        window->installEventFilter(this);
        layoutCover();
    }

    QPushButton *cancel;
    QPushButton *shoot;

    void open()
    {
        // The focus is noted before the cover shows, while the screen beneath still has it.
        m_focus.remember();
        show();
        raise();
    }
    // The focus goes back before the cover's buttons, which a click focused, hide and pass it on
    // to a field of the screen beneath.
    void dismiss()
    {
        m_focus.giveBack(this);
        hide();
        deleteLater();
    }
    // No more pictures: a focused 拍照, disabled, would pass the focus on the same way.
    void shootOnce()
    {
        if (shoot->hasFocus())
            setFocus(Qt::OtherFocusReason);
        shoot->setEnabled(false);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            layoutCover();
        return QWidget::eventFilter(watched, event);
    }

private:
    void layoutCover()
    {
        const QSize size = parentWidget()->size();
        // For a 375x667 window, the camera takes 375x577, the bar starts at y = 577 and 拍照 sits at
        // x = 147.
        constexpr int barHeight = 90;
        setGeometry(0, 0, size.width(), size.height());
        m_camera->setGeometry(0, 0, size.width(), size.height() - barHeight);
        m_bar->setGeometry(0, size.height() - barHeight, size.width(), barHeight);
        cancel->setGeometry(10, 0, 60, barHeight);
        shoot->setGeometry((size.width() - 80) / 2, 0, 80, barHeight);
    }

    CameraView *m_camera;
    QWidget *m_bar;
    OverlayFocus m_focus;
};

class DesktopPictureSource : public PictureSource
{
public:
    using PictureSource::PictureSource;

    ~DesktopPictureSource() override
    {
        // Each pointer is null once its widget is gone, and deleting null does nothing.
        delete m_cover.data();
        delete m_dialog.data();
    }

    void choose(Kind kind, QWidget *host) override
    {
        if (!host)
            return;
        if (kind == Kind::Camera)
            openCamera(host->window());
        else
            openChooser(host->window());
    }

private:
    void openCamera(QWidget *window)
    {
        CameraView *camera = CameraView::create(window);
        // A camera that cannot be used is deleted; only cameraUnavailable is emitted, and no cover
        // is shown.
        if (camera->availability() != CameraView::Availability::Available) {
            delete camera;
            emit cameraUnavailable();
            return;
        }
        auto *cover = new CameraCover(window, camera);
        m_cover = cover;
        connect(cover->cancel, &QPushButton::clicked, this, [this] { end([this] { emit cancelled(); }); });
        // With the camera as context object, this connection ends when the camera is deleted.
        connect(cover->shoot, &QPushButton::clicked, camera, [camera, cover] {
            cover->shootOnce();
            camera->capture();
        });
        connect(camera, &CameraView::imageCaptured, this,
                [this](const QImage &image) { end([this, image] { emit picked(image); }); });
        // Both kinds of camera failure end the same way, carrying the reason along.
        auto failure = [this](const QString &reason) { end([this, reason] { emit failed(reason); }); };
        connect(camera, &CameraView::captureFailed, this, failure);
        connect(camera, &CameraView::failed, this, failure);
        cover->open();
        camera->show();
        camera->start();
    }

    void openChooser(QWidget *window)
    {
        auto *dialog = new QFileDialog(window, QStringLiteral("从相册中选择"),
                                       QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
        m_dialog = dialog;
        // The dialog deletes itself when closed, which clears m_dialog.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        // Only the picture kinds this machine can read.
        QStringList patterns;
        for (const QByteArray &format : QImageReader::supportedImageFormats())
            patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
        dialog->setNameFilter(QStringLiteral("图片 (%1)").arg(patterns.join(QLatin1Char(' '))));
        connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &file) {
            const QImage image = readPicture(file);
            if (image.isNull())
                emit failed(QStringLiteral("无法读取这张图片"));
            else
                emit picked(image);
        });
        connect(dialog, &QFileDialog::rejected, this, &PictureSource::cancelled);
        // open() shows the dialog window-modally and returns at once; the answer arrives later
        // through the connected signals.
        dialog->open();
    }

    template <typename Answer>
    void end(Answer answer)
    {
        // The camera may still report after the first answer (a failure after the picture).
        if (m_answered)
            return;
        m_answered = true;
        // The cover may already be gone; the QPointer is then null and the step is skipped.
        if (m_cover)
            m_cover->dismiss();
        // The answer is emitted after the dismissal, so the focus is already back when listeners
        // act on it.
        answer();
    }

    QPointer<CameraCover> m_cover;
    QPointer<QFileDialog> m_dialog;
    bool m_answered = false;
};
} // namespace

PictureSource::PictureSource(QObject *parent) : QObject(parent) {}

PictureSource *PictureSource::create(QObject *parent)
{
    // A factory that returns null also falls back to the desktop source.
    if (installedFactory())
        if (PictureSource *source = installedFactory()(parent))
            return source;
    return new DesktopPictureSource(parent);
}

void PictureSource::setFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}

QImage PictureSource::readPicture(const QString &fileName)
{
    QImageReader reader(fileName);
    // Applies the file's orientation tag, so the picture comes out upright.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // An 8000x6000 file is read as 4096x3072. A size the reader cannot tell in advance leaves the
    // picture unscaled.
    if (size.isValid() && (size.width() > maxPictureSide || size.height() > maxPictureSide))
        reader.setScaledSize(size.scaled(maxPictureSide, maxPictureSide, Qt::KeepAspectRatio));
    return reader.read();
}
