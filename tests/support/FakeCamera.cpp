/*
 * Stands in for the camera plugin. FakeCamera installs a view factory, keeps the newest view and
 * counts how many were made, and clears the factory when it is destroyed. Each view counts its
 * starts and stops, passes fed frames on only while active, and answers capture on a later
 * event-loop turn.
 */
#include "support/FakeCamera.h"

#include <QTimer>

namespace TestSupport {

FakeCameraView::FakeCameraView(Availability availability, QWidget *parent)
    : CameraView(parent), m_availability(availability)
{
}

void FakeCameraView::start()
{
    // An unavailable camera never becomes active, so feed returns false and starts stays 0.
    if (m_availability != Availability::Available)
        return;
    ++starts;
    m_active = true;
}

void FakeCameraView::stop()
{
    // Only a stop that ends a running camera is counted.
    if (m_active)
        ++stops;
    m_active = false;
}

void FakeCameraView::capture()
{
    // A zero timer delivers the answer after capture returns, so connections made after the call
    // still receive it.
    QTimer::singleShot(0, this, [this] {
        if (stillPicture.isNull())
            emit captureFailed(QStringLiteral("no picture"));
        else
            emit imageCaptured(stillPicture);
    });
}

bool FakeCameraView::feed(const QImage &frame)
{
    if (!m_active)
        return false;
    emit frameAvailable(frame);
    return true;
}

void FakeCameraView::breakDown(const QString &reason)
{
    // The view goes inactive before the signal, so every feed after a breakdown returns false.
    m_active = false;
    emit failed(reason);
}

FakeCamera::FakeCamera(CameraView::Availability availability)
{
    // The factory captures this; the destructor clears it, so no view is made through a destroyed
    // FakeCamera.
    CameraView::setFactory([this, availability](QWidget *parent) -> CameraView * {
        auto *view = new FakeCameraView(availability, parent);
        m_view = view;
        ++m_made;
        return view;
    });
}

FakeCamera::~FakeCamera() { CameraView::setFactory({}); }

} // namespace TestSupport
