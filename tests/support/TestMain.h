#pragma once

// Runs a QtTest class the way every test of this project runs: offscreen, with animations off
// and with its own settings, data and cache folders, so no test reads another's state.

#include "platform/foundation/ImageLoader.h"
#include "platform/foundation/NetworkModule.h"
#include "platform/network/QtNetworkStack.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "support/FakeWebView.h"
#include "support/PendingScreen.h"
#include "support/Waits.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace TestSupport {
// Points the XDG folders at a fresh temporary folder; call before the QApplication exists.
inline QTemporaryDir &prepareEnvironment()
{
    static QTemporaryDir home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home.path() + "/runtime").toUtf8());
    QDir().mkpath(home.path() + "/runtime");
    QFile::setPermissions(home.path() + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("ZOV_NO_ANIMATIONS", "1");
    // No test reaches a real server: every address points at a closed loopback port unless the
    // test sets its own FakeShopServer.
    for (const char *name : {"ZOV_API_BASE_URL", "ZOV_IMAGE_BASE_URL", "ZOV_UPLOAD_BASE_URL",
                             "ZOV_MOBILE_WEB_BASE_URL", "ZOV_WEB_SITE_URL"})
        qputenv(name, "http://127.0.0.1:9");
    qputenv("ZOV_COOKIE_DOMAIN", "127.0.0.1");
    return home;
}

// Runs the test class the way every test program does; mainSource is the file of its main, where
// QFINDTESTDATA looks from.
template <typename TestObject>
int runTests(int argc, char *argv[], const char *mainSource)
{
    // Counted from the program's start, as CTest counts its own limit.
    const TestLimit limit;
    prepareEnvironment();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("zovmarket-test"));
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // The tests link the network stack: no module is loaded.
    auto *network = new QtNetworkStack(&app);
    NetworkModule::useLinked(network);
    // Pages show in a view without an engine unless a test asks for the real one.
    FakeWebView::install();
    // Routes open stand-ins that keep their inputs until a test defines the real screens.
    PendingScreen::standInForEveryRoute();
    // A toast stays until replaced or hidden: a check may come late on a busy machine.
    ProgressHUD::setTimedHidesHeld(true);
    TestObject tc;
#ifdef QT_TESTCASE_BUILDDIR
    QTest::setMainSourcePath(mainSource, QT_TESTCASE_BUILDDIR);
#else
    QTest::setMainSourcePath(mainSource);
#endif
    const int result = QTest::qExec(&tc, argc, argv);
    // Picture loads still on their way would be reported as leaks at exit: wait for the loader and
    // for the replies themselves, which go only when the event loop deletes them.
    if (!QTest::qWaitFor([network] {
            return ImageLoader::shared().loadsInFlight() == 0 && network->downloadsInFlight() == 0;
        }, waitMs))
        qWarning("exit with %d picture loads and %d downloads still running",
                 ImageLoader::shared().loadsInFlight(), network->downloadsInFlight());
    return result;
}
} // namespace TestSupport

#define ZOV_TEST_MAIN(TestObject)                                                                  \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        return TestSupport::runTests<TestObject>(argc, argv, __FILE__);                            \
    }
