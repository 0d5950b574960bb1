#pragma once

// Pictures for tests: while a FakePictures lives, every PictureSource made is a FakePictureSource
// that opens nothing and answers with what the test hands in.

#include "platform/ui/PictureSource.h"

#include <QImage>
#include <QPointer>

namespace TestSupport {

class FakePictureSource : public PictureSource
{
    Q_OBJECT
public:
    explicit FakePictureSource(QObject *parent) : PictureSource(parent) {}

    // Records the request; with no camera, a camera request answers cameraUnavailable at once.
    void choose(Kind kind, QWidget *host) override;

    // The member picks image, gives up, or the picture cannot be read.
    void pick(const QImage &image) { emit picked(image); }
    void cancel() { emit cancelled(); }
    void fail(const QString &reason) { emit failed(reason); }

    bool chosen = false;
    Kind kind = Kind::Album;
    bool hasCamera = true;
};

class FakePictures
{
public:
    explicit FakePictures(bool hasCamera = true);
    // Gives the way sources are made back to the desktop's.
    ~FakePictures();
    FakePictures(const FakePictures &) = delete;
    FakePictures &operator=(const FakePictures &) = delete;

    // The latest source made, null when none is alive.
    FakePictureSource *source() const { return m_source; }
    int made() const { return m_made; }

private:
    QPointer<FakePictureSource> m_source;
    int m_made = 0;
    bool m_hasCamera;
};

} // namespace TestSupport
