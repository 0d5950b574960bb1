/*
 * Stands in for the picture chooser. FakePictures installs a factory that hands each new
 * FakePictureSource the camera flag, keeps the newest source and counts how many were made.
 */
#include "support/FakePictureSource.h"

namespace TestSupport {

void FakePictureSource::choose(Kind requested, QWidget *host)
{
    Q_UNUSED(host)
    chosen = true;
    kind = requested;
    // Emitted synchronously, before choose returns.
    if (requested == Kind::Camera && !hasCamera)
        emit cameraUnavailable();
}

FakePictures::FakePictures(bool hasCamera) : m_hasCamera(hasCamera)
{
    PictureSource::setFactory([this](QObject *parent) {
        auto *source = new FakePictureSource(parent);
        source->hasCamera = m_hasCamera;
        m_source = source;
        ++m_made;
        return source;
    });
}

FakePictures::~FakePictures()
{
    PictureSource::setFactory({});
}

} // namespace TestSupport
