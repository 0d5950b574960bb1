#include "BuildConfig.h"
#include "app/AppDelegate.h"
#include "app/LaunchArguments.h"
#include "home/HomeContentProbe.h"
#include "home/NewHomeViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/FirstFrameProbe.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SingleInstance.h"

#include <QApplication>
#include <QFont>

#include <cstdio>

namespace {
bool hasDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return true; // offscreen, vnc or another platform chosen on purpose
    return !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}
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

    // One instance: a second start hands its URLs and pushes to the running one and ends.
    const LaunchArguments given = LaunchArguments::read(QApplication::arguments());
    SingleInstance instance;
    if (instance.handOff(given.urls, given.pushes))
        return 0;
    instance.listen();

    AppDelegate delegate;
    delegate.receiveHandOffs(instance);
    FirstFrameProbe firstFrameProbe;
    const LaunchArguments::Launch launch = given.launch();
    delegate.applicationDidFinishLaunchingWithOptions(launch.options);
    if (FirstFrameProbe::requested() || HomeContentProbe::requested()) {
        QWidget *tabBar = delegate.tabBarController()->tabbarView();
        if (!tabBar) {
            std::fprintf(stderr, "zovmarket: no tab bar to watch (is the profile signed in?)\n");
            return 2;
        }
        firstFrameProbe.watch(tabBar);
        // The first screen of the selected tab (the home) is part of the first frame too.
        ViewController *tab = delegate.tabBarController()->selectedViewController();
        if (auto *navigation = qobject_cast<NavigationController *>(tab))
            tab = navigation->topViewController();
        if (tab)
            firstFrameProbe.watch(tab->view());
        // The home benchmark goes on to the home's content and then stays open.
        if (auto *home = qobject_cast<NewHomeViewController *>(tab); home && HomeContentProbe::requested()) {
            auto *contentProbe = new HomeContentProbe(home, &app);
            firstFrameProbe.setAfterReport([contentProbe] { contentProbe->start(); });
        }
    }
    Application::shared().setState(Application::State::Active);
    Application::shared().followGuiApplication();
    // A URL the first start was given is handled as the phone hands over the URL it was opened with.
    for (const QString &argument : given.urls) {
        const QUrl url(argument);
        if (url.isValid() && !url.scheme().isEmpty())
            delegate.openURLFromOutside(url);
    }
    for (const QVariantMap &payload : launch.laterPushes)
        delegate.applicationDidReceiveRemoteNotification(payload);
    return app.exec();
}
