#pragma once

// What the camera plugin offers the application: the camera, and reading codes from pictures.
// Header-only and made of Qt types alone: the plugin is loaded into the process at run time and
// shares nothing of ours but this header, so none of the application's classes exists twice.
// Both live in the plugin because what they stand on (Qt Multimedia, ZXing) is costly to load,
// and only the screens that use a camera need it.

#include <QImage>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

// One camera: its live picture in a widget, its frames, and still pictures on request.
class CameraEngine
{
public:
    // Where the engine reports. Each may be empty; all run on the main thread.
    struct Handlers
    {
        std::function<void(const QImage &)> frame;          // a frame of the live picture
        std::function<void(const QImage &)> captured;       // the still picture asked for
        std::function<void(const QString &)> captureFailed; // the still picture could not be taken
        std::function<void(const QString &)> failed;        // the camera stopped working
    };

    virtual ~CameraEngine() = default;
    // Whether the machine has a video input to show.
    virtual bool hasCamera() const = 0;
    // The live picture, filling its parent with aspect fill; owned by the parent widget.
    virtual QWidget *preview() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual void capture() = 0;
};

// The kinds of code read, as bits of a set.
enum class CodeFormat : int { QRCode = 1, EAN13 = 2, EAN8 = 4, Code128 = 8 };

struct CodeReading
{
    CodeFormat format = CodeFormat::QRCode;
    QString text;
};

// The plugin's root object implements this.
class CameraSupport
{
public:
    virtual ~CameraSupport() = default;
    // An engine whose preview is a child of parent; handlers receive its events until it is gone.
    virtual std::unique_ptr<CameraEngine> createEngine(QWidget *parent, CameraEngine::Handlers handlers) = 0;
    // The first code of the formats (a set of CodeFormat bits) in a Format_Grayscale8 picture;
    // none when there is none or the picture is of another format.
    virtual std::optional<CodeReading> readCode(const QImage &greyPicture, int formats) = 0;
};

#define CameraSupport_iid "zovmarket.CameraSupport/1.0"
Q_DECLARE_INTERFACE(CameraSupport, CameraSupport_iid)
