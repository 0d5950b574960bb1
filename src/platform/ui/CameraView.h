#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

// The platform's camera: a widget showing the live picture (aspect fill), which hands out its
// frames and takes still pictures on request. Camera support is large (linked into the
// application it adds about a fifth to the start of the bare window), so it lives in a plugin
// that is loaded when the first camera view is made; where the plugin cannot be loaded, or the
// machine has no video input, the view reports that there is no camera and shows nothing (see
// CameraPluginLoader). Tests install a factory of their own that feeds pictures.
class CameraView : public QWidget
{
    Q_OBJECT
public:
    enum class Availability {
        Available,
        NoCamera, // no video input, or no camera support could be loaded
        Denied,   // the platform reports that the member refused the camera
    };

    // Makes a camera view as a child of `parent`: the installed factory's, else the plugin's,
    // else one without a camera. Never null.
    static CameraView *create(QWidget *parent);
    using Factory = std::function<CameraView *(QWidget *parent)>;
    // Replaces the way views are made (tests); an empty factory restores the plugin.
    static void setFactory(Factory factory);

    virtual Availability availability() const = 0;
    // The live picture and the frames start and stop; both do nothing without a camera.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    // Takes a still picture: imageCaptured or captureFailed follows, never both, never at once.
    virtual void capture() = 0;

    // The part of a frame of frameSize that this view shows under `area` (in the view's
    // coordinates), given the aspect fill; empty when nothing of the frame lies under it.
    QRect frameRegion(const QRect &area, const QSize &frameSize) const;
    static QRect frameRegion(const QSize &viewSize, const QRect &area, const QSize &frameSize);

signals:
    // A frame of the live picture, at most about ten a second.
    void frameAvailable(const QImage &frame);
    void imageCaptured(const QImage &image);
    void captureFailed(const QString &reason);
    // The camera stopped working (it could not start, it went away): no more frames come.
    void failed(const QString &reason);

protected:
    explicit CameraView(QWidget *parent = nullptr);
};
