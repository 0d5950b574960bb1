/*
 * Wraps the default video input. The constructor builds a camera, an image capture and a capture
 * session feeding a preview widget, and routes their signals to the given handlers. Preview frames
 * reach the frame handler at most once per frameIntervalMs, and taken pictures reach the captured
 * handler. Camera errors go to failed and capture errors to captureFailed. Without a video input
 * nothing is built, and start, stop and capture do nothing.
 */
#include "MultimediaCameraEngine.h"

#include <QCamera>
#include <QCameraDevice>
#include <QImageCapture>
#include <QLoggingCategory>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

Q_LOGGING_CATEGORY(lcCameraEngine, "zov.camera")

MultimediaCameraEngine::MultimediaCameraEngine(QWidget *parent, Handlers handlers)
    : m_handlers(std::move(handlers))
{
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    // Without a device the members stay null, which hasCamera, start, stop, isActive and capture
    // all check.
    if (device.isNull()) {
        qCInfo(lcCameraEngine) << "no video input on this machine";
        return;
    }
    m_camera = std::make_unique<QCamera>(device);
    m_capture = std::make_unique<QImageCapture>();
    m_session = std::make_unique<QMediaCaptureSession>();
    // The preview belongs to parent; the guarded pointer goes null if parent deletes it first, so
    // the destructor then deletes nothing.
    m_preview = new QVideoWidget(parent);
    m_preview->setAspectRatioMode(Qt::KeepAspectRatioByExpanding);
    m_preview->show();
    m_session->setCamera(m_camera.get());
    m_session->setImageCapture(m_capture.get());
    m_session->setVideoOutput(m_preview.data());

    QObject::connect(m_preview->videoSink(), &QVideoSink::videoFrameChanged, m_preview.data(),
                     [this](const QVideoFrame &frame) { frameChanged(frame); });
    QObject::connect(m_camera.get(), &QCamera::errorOccurred, m_camera.get(),
                     [this](QCamera::Error error, const QString &text) {
                         // NoError reports are ignored, so the failed handler hears only failures.
                         if (error == QCamera::NoError)
                             return;
                         qCWarning(lcCameraEngine).noquote() << "camera failed:" << text;
                         if (m_handlers.failed)
                             m_handlers.failed(text);
                     });
    QObject::connect(m_capture.get(), &QImageCapture::imageAvailable, m_capture.get(),
                     [this](int, const QVideoFrame &frame) {
                         const QImage image = frame.toImage();
                         // A frame that cannot be converted is reported as a capture failure
                         // instead of an empty image.
                         if (image.isNull()) {
                             if (m_handlers.captureFailed)
                                 m_handlers.captureFailed(QStringLiteral("the picture could not be read"));
                         } else if (m_handlers.captured) {
                             m_handlers.captured(image);
                         }
                     });
    QObject::connect(m_capture.get(), &QImageCapture::errorOccurred, m_capture.get(),
                     [this](int, QImageCapture::Error, const QString &text) {
                         if (m_handlers.captureFailed)
                             m_handlers.captureFailed(text);
                     });
}

MultimediaCameraEngine::~MultimediaCameraEngine()
{
    // The session lets go of the preview before the camera stops and the widget is deleted.
    if (m_session)
        m_session->setVideoOutput(nullptr);
    if (m_camera)
        m_camera->stop();
    delete m_preview.data();
}

QWidget *MultimediaCameraEngine::preview() const { return m_preview.data(); }

void MultimediaCameraEngine::start()
{
    if (m_camera)
        m_camera->start();
}

void MultimediaCameraEngine::stop()
{
    if (m_camera)
        m_camera->stop();
}

bool MultimediaCameraEngine::isActive() const { return m_camera && m_camera->isActive(); }

void MultimediaCameraEngine::capture()
{
    if (!m_capture)
        return; // without a camera the view answers for itself
    // The failure is queued so that no handler runs inside capture(), just as a taken picture
    // arrives later.
    if (!m_capture->isReadyForCapture()) {
        // Answered later, as a picture that was taken would be.
        QMetaObject::invokeMethod(
            m_capture.get(),
            [this] {
                if (m_handlers.captureFailed)
                    m_handlers.captureFailed(QStringLiteral("the camera is not ready"));
            },
            Qt::QueuedConnection);
        return;
    }
    m_capture->capture();
}

void MultimediaCameraEngine::frameChanged(const QVideoFrame &frame)
{
    if (!m_handlers.frame || !frame.isValid())
        return;
    // With frameIntervalMs at 100, frames at 0, 33, 66 and 100 ms pass only the first and the
    // last.
    if (m_lastFrame.isValid() && m_lastFrame.elapsed() < frameIntervalMs)
        return;
    m_lastFrame.start();
    const QImage image = frame.toImage();
    if (!image.isNull())
        m_handlers.frame(image);
}
