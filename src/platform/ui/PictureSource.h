#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <functional>

class QWidget;

// Where the member's own pictures come from: a still picture of the camera, or a picture file
// chosen on this machine (the phone's photo album). A source serves one choice: it answers with
// exactly one of its signals, later, and may then be deleted. Tests install a factory whose
// sources hand in pictures of their own.
class PictureSource : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Camera, Album };

    // A source of the installed factory, else the desktop's; owned by parent.
    static PictureSource *create(QObject *parent);
    using Factory = std::function<PictureSource *(QObject *parent)>;
    // An empty factory restores the desktop's sources.
    static void setFactory(Factory factory);

    // Pictures larger than this on a side are read at this size at most, so a huge file cannot
    // fill the memory; the crop of a head portrait needs far less.
    static constexpr int maxPictureSide = 4096;
    // Reads a picture file (turned upright by its orientation tag, scaled down to maxPictureSide);
    // a null image when it is not a picture that can be read.
    static QImage readPicture(const QString &fileName);

    // Opens the camera or the file chooser over host's window.
    virtual void choose(Kind kind, QWidget *host) = 0;

signals:
    void picked(const QImage &image);
    // The member closed the camera or the chooser without a picture.
    void cancelled();
    // The machine has no camera that can be used.
    void cameraUnavailable();
    // A picture was chosen but could not be read or taken.
    void failed(const QString &reason);

protected:
    explicit PictureSource(QObject *parent = nullptr);
};
