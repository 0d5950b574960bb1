#pragma once

#include "platform/ui/CameraPlugin.h"

#include <QElapsedTimer>
#include <QPointer>

#include <memory>

class QCamera;
class QImageCapture;
class QMediaCaptureSession;
class QVideoFrame;
class QVideoWidget;

// The default video input through Qt Multimedia: a capture session feeding a video widget (aspect
// fill) and an image capture. Without a video input it has no camera and builds nothing.
class MultimediaCameraEngine final : public CameraEngine
{
public:
    // Frames closer together than this are not handed out: decoding every frame of a 30 Hz
    // camera would only keep the main thread busy.
    static constexpr int frameIntervalMs = 100;

    MultimediaCameraEngine(QWidget *parent, Handlers handlers);
    ~MultimediaCameraEngine() override;

    bool hasCamera() const override { return m_camera != nullptr; }
    QWidget *preview() const override;
    void start() override;
    void stop() override;
    bool isActive() const override;
    void capture() override;

private:
    void frameChanged(const QVideoFrame &frame);

    Handlers m_handlers;
    QElapsedTimer m_lastFrame;
    // Destroyed in reverse order: the session lets go of the camera and the capture first.
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QImageCapture> m_capture;
    std::unique_ptr<QMediaCaptureSession> m_session;
    QPointer<QVideoWidget> m_preview; // owned by the parent widget
};
