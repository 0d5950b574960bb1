// The way in on a first start, with the real browser engine: after "逛一逛" the home's frames are
// painted, its activity channel first without waiting for the engine, which starts only after that
// frame; no frame is black; and the channel's page then shows in the window.

#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"
#include "WindowFrames.h"

#include "BuildConfig.h"
#include "account/FirstComeAPPViewController.h"
#include "app/MainViewController.h"
#include "app/ScreenTable.h"
#include "core/Config.h"
#include "core/Palette.h"
#include "home/HomeIndexActivityViewController.h"
#include "home/NewHomeViewController.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

#include <QPushButton>
#include <QScreen>

#include <memory>

// The engine's own code (Chromium, not built with the sanitizers) frees some objects through a
// base of another size and keeps allocations for the life of the process: neither is ours.
extern "C" const char *__asan_default_options() { return "new_delete_type_mismatch=0"; }
extern "C" const char *__lsan_default_suppressions() { return "leak:libQt6WebEngineCore.so\n"; }

namespace {
constexpr QRgb kPageColour = 0xff00c853; // the channel page's own background

// What was true when a frame went out.
struct FrameNote
{
    bool engineStarted = false;
    bool channelShown = false; // the activity channel's page was in the window
};
using FrameRecorder = WindowFrames<FrameNote>;

double blackShare(const QImage &frame)
{
    if (frame.isNull())
        return 1;
    const QImage image = frame.convertToFormat(QImage::Format_RGB32);
    qint64 black = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            black += (line[x] & 0xffffff) == 0;
    }
    return double(black) / (double(image.width()) * image.height());
}
} // namespace

class TestHomeAfterGuide : public QObject
{
    Q_OBJECT

    FakeShopServer m_shop;

private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::serveShop(m_shop));
        qputenv("ZOV_MOBILE_WEB_BASE_URL", m_shop.baseUrl().toString().toUtf8());
        ScreenTable::defineAll();
        WebView::setFactory({}); // this test drives the real engine
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        m_shop.setJson("/attr/category", QJsonArray{QJsonObject{{"id", "1"}, {"name", "母婴"}}});
        m_shop.setJson("/mobile/indexactivity", QJsonArray{QJsonObject{{"pic", "/act"}, {"params_value", "会场"}}});
        m_shop.setJson("/activity", QJsonArray{});
        m_shop.setJson("/mobile/index", QJsonObject{});
        m_shop.setReply("/act", FakeReply::text("<!doctype html><html><head><meta charset=utf-8></head>"
                                                "<body style='margin:0;background:#00c853;height:2000px'>会场</body>"
                                                "</html>",
                                                "text/html; charset=utf-8"));
    }

    void homePaintsBeforeTheEngineStartsAndNeverBlack()
    {
        // A first start: signed out, so the guide shows.
        Config::currentConfig().setToken(QString());
        Config::currentConfig().setAppVersion(QString::fromLatin1(BuildConfig::appVersion));
        QVERIFY(!WebView::engineStarted());
        auto window = std::make_unique<Window>();
        auto *main = new MainViewController;
        window->setRootViewController(main);
        window->makeKeyAndVisible();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto *nav = qobject_cast<NavigationController *>(main->viewControllers().value(0));
        auto *guide = nav ? qobject_cast<FirstComeAPPViewController *>(nav->topViewController()) : nullptr;
        QVERIFY(guide);

        QPointer<HomeIndexActivityViewController> channel;
        const auto channelShown = [&channel, main] {
            if (!channel && main->home() && !main->home()->channels().isEmpty())
                channel = qobject_cast<HomeIndexActivityViewController *>(main->home()->channels().first());
            return channel && channel->isViewLoaded() && channel->view()->isVisible();
        };
        FrameRecorder recorder(window.get(), [&channelShown] { return FrameNote{WebView::engineStarted(), channelShown()}; });
        QTest::mouseClick(guide->strollButton(), Qt::LeftButton);

        // The channel's frame goes out, and only then does the engine start.
        QVERIFY(QTest::qWaitFor([&] { return WebView::engineStarted(); }, 60000));
        QVERIFY(main->home() && !main->home()->channels().isEmpty());
        QVERIFY(qobject_cast<HomeIndexActivityViewController *>(main->home()->channels().first()));
        const QList<FrameRecorder::Frame> frames = recorder.frames();
        const auto firstWithChannel = std::find_if(frames.cbegin(), frames.cend(),
                                                   [](const FrameRecorder::Frame &f) { return f.note.channelShown; });
        QVERIFY2(firstWithChannel != frames.cend(), "the home showed its activity channel before the engine started");
        QVERIFY2(!firstWithChannel->note.engineStarted, "the channel's first frame waited for the engine");
        // That frame is the home: its red top bar, the white strip and tab bar, and no black.
        const QImage &home = firstWithChannel->image;
        QCOMPARE(home.pixelColor(5, 5), QColor(Palette::accent));
        QCOMPARE(home.pixelColor(Screen::width() - 5, 64 + 17), QColor(Qt::white));
        QVERIFY2(blackShare(home) < 0.01, "the home's frame is painted, not black");

        // The page shows once the engine runs; no frame on the way is black.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QImage last = recorder.frames().isEmpty() ? QImage() : recorder.frames().last().image;
                return !last.isNull() && last.pixel(Screen::width() / 2, 300) == kPageColour;
            },
            60000));
        for (const FrameRecorder::Frame &frame : recorder.frames())
            QVERIFY2(blackShare(frame.image) < 0.01, "a frame after 逛一逛 is black");
    }
};

ZOV_TEST_MAIN(TestHomeAfterGuide)
#include "tst_HomeAfterGuide.moc"
