#pragma once

// A camera for tests: while a FakeCamera lives, every CameraView made is a FakeCameraView that
// shows nothing and hands out the frames the test feeds it.

#include "platform/ui/CameraView.h"

#include <QImage>
#include <QPointer>

namespace TestSupport {

class FakeCameraView : public CameraView
{
    Q_OBJECT
public:
    FakeCameraView(Availability availability, QWidget *parent);

    Availability availability() const override { return m_availability; }
    void start() override;
    void stop() override;
    bool isActive() const override { return m_active; }
    // Answers with stillPicture (captureFailed when it is null), later.
    void capture() override;

    // Emits the frame as the camera would, when it is running; false when it is not.
    bool feed(const QImage &frame);
    // The camera breaks down.
    void breakDown(const QString &reason);

    QImage stillPicture;
    int starts = 0;
    int stops = 0;

private:
    Availability m_availability;
    bool m_active = false;
};

class FakeCamera
{
public:
    explicit FakeCamera(CameraView::Availability availability = CameraView::Availability::Available);
    // Gives the way views are made back to the plugin.
    ~FakeCamera();
    FakeCamera(const FakeCamera &) = delete;
    FakeCamera &operator=(const FakeCamera &) = delete;

    // The latest view made, null when none is alive.
    FakeCameraView *view() const { return m_view; }
    int made() const { return m_made; }

private:
    QPointer<FakeCameraView> m_view;
    int m_made = 0;
};

} // namespace TestSupport
