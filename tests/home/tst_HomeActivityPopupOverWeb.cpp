// The activity pop-up over web content, with the real browser engine: over the activity channel's
// page and over the recommendation channel's web module, every frame the window puts out while the
// card is up shows the page darkened by the shade and the card's picture over it, the page painting
// all the while, at both window sizes, the card growing or not.

#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"
#include "PopupPicture.h"
#include "WindowFrames.h"

#include "app/ScreenTable.h"
#include "core/BaseNavController.h"
#include "core/NetWorking.h"
#include "home/HomeActivityCardView.h"
#include "home/NewHomeViewController.h"
#include "home/RecommendH5Cell.h"
#include "home/RecommendViewController.h"
#include "platform/foundation/ImageLoader.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

#include <memory>

// The engine's own code (Chromium, not built with the sanitizers) frees some objects through a
// base of another size and keeps allocations for the life of the process: neither is ours.
extern "C" const char *__asan_default_options() { return "new_delete_type_mismatch=0"; }
extern "C" const char *__lsan_default_suppressions() { return "leak:libQt6WebEngineCore.so\n"; }

namespace {
using TestSupport::json;

// A page of green that paints itself whole ten times a second (two greens in turn).
FakeReply greenPage()
{
    return FakeReply::text("<!doctype html><html><head><meta charset=utf-8></head>"
                           "<body style='margin:0;height:300px;background:#00c853'>"
                           "<script>var n = 0; setInterval(function () {"
                           "  document.body.style.background = (++n % 2) ? '#00c854' : '#00c853'; }, 100);</script>"
                           "</body></html>",
                           "text/html; charset=utf-8");
}

// The page's green as it shows: under a shade of black at a quarter, or bare.
bool darkenedGreen(QRgb pixel)
{
    return qRed(pixel) < 10 && qAbs(qGreen(pixel) - 150) <= 3 && qAbs(qBlue(pixel) - 63) <= 3;
}
bool bareGreen(QRgb pixel)
{
    return qRed(pixel) < 10 && qAbs(qGreen(pixel) - 200) <= 3 && qAbs(qBlue(pixel) - 84) <= 3;
}
bool cardRed(QRgb pixel)
{
    return qRed(pixel) > 245 && qGreen(pixel) < 10 && qBlue(pixel) < 10;
}
} // namespace

class TestHomeActivityPopupOverWeb : public QObject
{
    Q_OBJECT
    FakeShopServer m_shop;

private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::serveShop(m_shop, true));
        qputenv("ZOV_MOBILE_WEB_BASE_URL", m_shop.baseUrl().toString().toUtf8());
        ScreenTable::defineAll();
        WebView::setFactory({}); // this test drives the real engine
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        m_shop.setJson("/attr/category", json("[{'id':'1','name':'母婴'}]"));
        m_shop.setJson("/mobile/index", json("{'h5':[{'pic':'/h5'}]}"));
        m_shop.setJson("/activity", json("[{'pic_url':'pop/card.png','activity_url':'/act/9'}]"));
        m_shop.setReply(NetWorking::defaultNetWorking().originalImageAddress(PopupPicture::path).path(),
                        FakeReply::text(PopupPicture::png(), "image/png"));
        m_shop.setReply("/channel", greenPage());
        m_shop.setReply("/h5", greenPage());
    }
    void cleanup()
    {
        Animations::setEnabled(false);
        Screen::setMainSize(QSize(375, 667));
        ImageLoader::shared().clearMemory();
        TestSupport::settle();
    }

    void cardAndShadeStayOverThePage_data()
    {
        QTest::addColumn<bool>("activityChannel"); // else the recommendation's web module
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("growing");
        QTest::newRow("activity channel, 375 x 667") << true << QSize(375, 667) << false;
        QTest::newRow("activity channel, 320 x 480, growing") << true << QSize(320, 480) << true;
        QTest::newRow("web module, 375 x 667, growing") << false << QSize(375, 667) << true;
        QTest::newRow("web module, 320 x 480") << false << QSize(320, 480) << false;
    }
    void cardAndShadeStayOverThePage()
    {
        QFETCH(bool, activityChannel);
        QFETCH(QSize, size);
        QFETCH(bool, growing);
        Screen::setMainSize(size);
        Animations::setEnabled(growing);
        m_shop.setJson("/mobile/indexactivity", activityChannel ? json("[{'pic':'/channel','params_value':'会场'}]")
                                                                : QJsonValue(QJsonArray()));
        auto window = std::make_unique<Window>();
        auto *home = new NewHomeViewController;
        auto *tabs = new TabBarController;
        tabs->setViewControllers({new BaseNavController(home), new BaseNavController(new BaseViewController)});
        window->setRootViewController(tabs);
        WindowFrames<bool> frames(window.get(), [home] { return home->activityView() && home->activityView()->isVisible(); });
        window->makeKeyAndVisible();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        ZOV_TRY_VERIFY(home->activityView() && home->activityView()->isVisible());

        // A spot of the page beside the card (left of it, under the shade), and the card's middle.
        QPoint onPage(10, size.height() - 49 - 10);
        if (!activityChannel) {
            // The module, once its height is the page's and the table has placed it.
            auto *channel = qobject_cast<RecommendViewController *>(home->channels().value(0));
            QVERIFY(channel);
            const auto module = [channel]() -> QWidget * {
                RecommendH5Cell *cell = channel->h5cell();
                return cell && cell->webView() && cell->webView()->height() == 300 && cell->isVisible()
                           ? cell->webView()
                           : nullptr;
            };
            ZOV_TRY_VERIFY(module());
            onPage = module()->mapTo(window.get(), QPoint(10, 10));
        }
        const QPoint onCard(size.width() / 2, size.height() / 2);
        QVERIFY(onPage.x() < home->activityView()->naturalFrame().left());
        QVERIFY(onPage.y() > 64 + 30 && onPage.y() < size.height() - 49);

        // The page paints again and again under the card: ten frames that show it. They come from
        // the page's own timer and the engine's renderer, which no record of the application's
        // work sees: the wait names its limit, as long as the engine may take under load.
        const int from = int(frames.frames().size());
        const auto pageFrames = [&frames, from, onPage] {
            int shown = 0;
            for (int i = from; i < frames.frames().size(); ++i) {
                const QRgb pixel = frames.frames().at(i).image.pixel(onPage);
                shown += darkenedGreen(pixel) || bareGreen(pixel);
            }
            return shown;
        };
        ZOV_TRY_VERIFY2_WITH_LIMIT(pageFrames() >= 10,
                                   qPrintable(QStringLiteral("%1 of the %2 frames since showed the page")
                                                  .arg(pageFrames())
                                                  .arg(frames.frames().size() - from)),
                                   30000);
        for (int i = 0; i < frames.frames().size(); ++i) {
            const auto &frame = frames.frames().at(i);
            if (!frame.note || (i < from && !activityChannel))
                continue; // the card was not up yet, or the module not yet in its place
            const QRgb page = frame.image.pixel(onPage);
            const QRgb card = frame.image.pixel(onCard);
            QVERIFY2(!bareGreen(page), qPrintable(QStringLiteral("frame %1: the page shows without the shade (%2)")
                                                      .arg(i).arg(page, 8, 16)));
            QVERIFY2(cardRed(card), qPrintable(QStringLiteral("frame %1: the card's middle shows %2, not its picture")
                                                   .arg(i).arg(card, 8, 16)));
        }
    }
};

ZOV_TEST_MAIN(TestHomeActivityPopupOverWeb)
#include "tst_HomeActivityPopupOverWeb.moc"
