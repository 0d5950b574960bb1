#include "BuildConfig.h"
#include "app/AppDelegate.h"
#include "platform/ui/Application.h"
#include "platform/ui/SingleInstance.h"

#include <QApplication>
#include <QFont>

#include <cstdio>
#include <ctime>

namespace {
bool hasDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return true; // offscreen, vnc or another platform chosen on purpose
    return !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

// Start-up measurement hook for bench/ only, inert unless ZOV_EXIT_AFTER_FIRST_FRAME is set: at the
// first paint of the watched widget, prints the milliseconds since ZOV_LAUNCH_MONOTONIC_NS (the
// launcher's CLOCK_MONOTONIC just before it started this process) and quits.
class FirstFrameExit : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const double launched = qEnvironmentVariable("ZOV_LAUNCH_MONOTONIC_NS").toDouble();
            std::printf("first-frame-ms %.2f\n", (double(now.tv_sec) * 1e9 + double(now.tv_nsec) - launched) / 1e6);
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};
} // namespace

int main(int argc, char *argv[])
{
    if (!hasDisplay()) {
        std::fprintf(stderr, "zovmarket: no display to open the window on (DISPLAY is not set)\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zovmarket"));
    QApplication::setApplicationVersion(QString::fromLatin1(BuildConfig::appVersion));
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(14);
    QApplication::setFont(font);

    // One instance: a second start hands its URLs to the running one and ends.
    QStringList urls = QApplication::arguments().mid(1);
    SingleInstance instance;
    if (instance.handOff(urls))
        return 0;
    instance.listen();

    AppDelegate delegate;
    delegate.receiveHandOffs(instance);
    FirstFrameExit firstFrameExit;
    delegate.applicationDidFinishLaunchingWithOptions();
    if (qEnvironmentVariableIsSet("ZOV_EXIT_AFTER_FIRST_FRAME")) {
        QWidget *tabBar = delegate.tabBarController()->tabbarView();
        if (!tabBar) {
            std::fprintf(stderr, "zovmarket: no tab bar to watch (is the profile signed in?)\n");
            return 2;
        }
        tabBar->installEventFilter(&firstFrameExit);
    }
    Application::shared().setState(Application::State::Active);
    Application::shared().followGuiApplication();
    // A URL the first start was given is handled as the phone hands over the URL it was opened with.
    for (const QString &argument : urls) {
        const QUrl url(argument);
        if (url.isValid() && !url.scheme().isEmpty())
            delegate.openURLFromOutside(url);
    }
    return app.exec();
}
