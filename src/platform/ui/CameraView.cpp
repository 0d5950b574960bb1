/*
 * Builds camera views. create() takes the installed test factory's view, else a view driving the
 * plugin's CameraEngine, else a view that reports no camera. The engine view re-emits the engine's
 * callbacks as this widget's signals and keeps the engine's preview widget covering its whole
 * rect. frameRegion maps a rectangle in view coordinates back to frame pixels under aspect-fill
 * scaling.
 */
#include "platform/ui/CameraView.h"

#include "platform/ui/CameraPlugin.h"
#include "platform/ui/CameraPluginLoader.h"

#include <QResizeEvent>
#include <QTimer>

#include <cmath>

namespace {

const QString noCameraReason = QStringLiteral("no camera");

// Where there is no camera: shows nothing, and a still picture fails.
class NoCameraView final : public CameraView
{
public:
    explicit NoCameraView(QWidget *parent) : CameraView(parent) {}

    Availability availability() const override { return Availability::NoCamera; }
    void start() override {}
    void stop() override {}
    bool isActive() const override { return false; }
    void capture() override
    {
        // The zero-delay timer delivers captureFailed on a later turn of the event loop, so a
        // caller never receives it from inside capture().
        QTimer::singleShot(0, this, [this] { emit captureFailed(noCameraReason); });
    }
};

// A camera of the plugin: the engine's preview fills the view, its events become signals.
class EngineCameraView final : public CameraView
{
public:
    EngineCameraView(CameraSupport &support, QWidget *parent) : CameraView(parent)
    {
        CameraEngine::Handlers handlers;
        // Each handler emits on this view, so the engine must not outlive it; m_engine is
        // destroyed before the QWidget base deletes its children.
        handlers.frame = [this](const QImage &frame) { emit frameAvailable(frame); };
        handlers.captured = [this](const QImage &image) { emit imageCaptured(image); };
        handlers.captureFailed = [this](const QString &reason) { emit captureFailed(reason); };
        handlers.failed = [this](const QString &reason) { emit failed(reason); };
        // createEngine may return null; every method below tests m_engine, and availability() then
        // reports NoCamera.
        m_engine = support.createEngine(this, std::move(handlers));
        // Sized here as well as in resizeEvent, because a view that already has its size may get
        // no further resize event.
        if (m_engine && m_engine->preview())
            m_engine->preview()->setGeometry(rect());
    }

    Availability availability() const override
    {
        return m_engine && m_engine->hasCamera() ? Availability::Available : Availability::NoCamera;
    }
    void start() override
    {
        // Without an engine or a camera, start() does nothing.
        if (availability() == Availability::Available)
            m_engine->start();
    }
    void stop() override
    {
        if (m_engine)
            m_engine->stop();
    }
    bool isActive() const override { return m_engine && m_engine->isActive(); }
    void capture() override
    {
        // Without a camera the failure still arrives, but later and never from within this call.
        if (availability() == Availability::Available)
            m_engine->capture();
        else
            QTimer::singleShot(0, this, [this] { emit captureFailed(noCameraReason); });
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        CameraView::resizeEvent(event);
        if (m_engine && m_engine->preview())
            m_engine->preview()->setGeometry(rect());
    }

private:
    // Goes before the widget's children, so no event of the engine reaches a half-destroyed view.
    std::unique_ptr<CameraEngine> m_engine;
};

CameraView::Factory &installedFactory()
{
    static CameraView::Factory factory;
    return factory;
}

} // namespace

CameraView::CameraView(QWidget *parent) : QWidget(parent) {}

void CameraView::setFactory(Factory factory) { installedFactory() = std::move(factory); }

CameraView *CameraView::create(QWidget *parent)
{
    // A factory that returns null falls through to the plugin, so an installed factory can decline
    // to make a view.
    if (installedFactory())
        if (CameraView *view = installedFactory()(parent))
            return view;
    // The plugin is loaded here on first use, so its cost is paid only once a camera view is made.
    if (CameraSupport *support = CameraPluginLoader::support())
        return new EngineCameraView(*support, parent);
    return new NoCameraView(parent);
}

QRect CameraView::frameRegion(const QRect &area, const QSize &frameSize) const
{
    return frameRegion(size(), area, frameSize);
}

QRect CameraView::frameRegion(const QSize &viewSize, const QRect &area, const QSize &frameSize)
{
    // Empty sizes would divide by zero below, and an empty area covers nothing.
    if (viewSize.isEmpty() || frameSize.isEmpty() || area.isEmpty())
        return {};
    // Aspect fill: the frame is scaled to cover the view and centred, its overflow cut off.
    const double scale = std::max(double(viewSize.width()) / frameSize.width(),
                                  double(viewSize.height()) / frameSize.height());
    // left and top are where the scaled frame begins in the view, negative on the axis that
    // overflows. Example: view 400x300 and frame 1280x720 give scale = max(0.3125, 0.4167) =
    // 0.4167, a scaled frame of 533x300, left = -66.7 and top = 0.
    const double left = (viewSize.width() - frameSize.width() * scale) / 2;
    const double top = (viewSize.height() - frameSize.height() * scale) / 2;
    // Corners are mapped into frame pixels, with floor and ceil widening outward so that any pixel
    // partly under the area is included. In the example, area (0,0,100x100) gives x0 =
    // floor(66.7/0.4167) = 160, x1 = ceil(166.7/0.4167) = 400, y0 = 0 and y1 = 240.
    const int x0 = int(std::floor((area.left() - left) / scale));
    const int y0 = int(std::floor((area.top() - top) / scale));
    const int x1 = int(std::ceil((area.left() + area.width() - left) / scale));
    const int y1 = int(std::ceil((area.top() + area.height() - top) / scale));
    // x1 and y1 are exclusive, hence the -1 for QRect's inclusive corners. Clipping to the frame
    // makes an area lying wholly outside it come out empty.
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)).intersected(QRect(QPoint(0, 0), frameSize));
}
