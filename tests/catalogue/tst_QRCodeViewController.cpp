/*
 * Drives the barcode and QR scanner screen the way a user would. Each test pushes a
 * QRCodeViewController onto a ScreenFixture with a FakeCamera of chosen availability and feeds
 * camera frames that contain a rendered code. A FakeShopServer answers the barcode lookup, and the
 * result is read from the navigation stack, the visible alerts, the URLs handed to the
 * application, and toasts; Outcome folds these into one comparable line. The server, environment,
 * screen table and URL opener are set up once. Each test starts online, with the lookup answering
 * goods 1001, and ends with every alert dismissed and the screen released before its camera.
 */
#include "support/CodePictures.h"
#include "support/FakeCamera.h"
#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "app/ScreenTable.h"
#include "catalogue/QRCodeViewController.h"
#include "core/ScreenRoutes.h"
#include "goods/NewGoodsDetailViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/CameraPluginLoader.h"
#include "platform/ui/NavigationController.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

using TestSupport::CodeKind;
using TestSupport::codePicture;
using TestSupport::FakeCamera;
using TestSupport::FakeCameraView;
using TestSupport::frameWith;
using TestSupport::ScreenFixture;
using TestSupport::settle;
using TestSupport::toastText;

namespace {

// initTestCase sets this as ZOV_COOKIE_DOMAIN. In the code rows, links on this host's subdomains
// count as shop links, while a host that merely begins with it counts as foreign.
const QString shopDomain = QStringLiteral("zovmarket.example");

// What the screen answered to a code, in one line: "goods <id>", "open <url>", "alert <title>|<message>|
// <buttons>", or "nothing".
struct Outcome
{
    // Holds one of the four forms above; outcome() can also return "no round trip" when the server
    // exchange does not finish.
    QString line;
    // Number of /goods/barcode requests the server has seen, so a row can tell a lookup from a
    // decision made without one.
    int barcodeRequests = 0;
};

// Takes the last alert in the visible list as the one on top; returns null when none is shown.
AlertView *openAlert()
{
    const QList<AlertView *> alerts = AlertView::visibleAlerts();
    return alerts.isEmpty() ? nullptr : alerts.last();
}

// Button titles are joined with commas in index order, so "取消,打开链接" means button 0 is 取消 and
// button 1 is 打开链接.
QString describe(const AlertView *alert)
{
    QStringList buttons;
    for (int i = 0; i < alert->numberOfButtons(); ++i)
        buttons << alert->buttonTitleAtIndex(i);
    return QStringLiteral("alert %1|%2|%3").arg(alert->title(), alert->message(), buttons.join(QLatin1Char(',')));
}

// A failed QVERIFY records the failure and returns from this helper, so the click is skipped.
// settle() then lets the alert's handlers run before the caller looks again.
void press(AlertView *alert, int index)
{
    QVERIFY(alert);
    QPushButton *button = alert->buttonAtIndex(index);
    QVERIFY(button);
    button->click();
    settle();
}

} // namespace

// The scanner as a person meets it: pictures of codes held before a (test) camera, and what each
// opens; the busy rule, the alerts' answers, the failed lookup, the way back, and no camera.
class TestQRCodeViewController : public QObject
{
    Q_OBJECT

private:
    // Lives for the whole run; setJson and setReply change its answer for each test.
    FakeShopServer m_server;
    // Recreated by each openScanner() call, so every test gets a camera with its own availability
    // and start count.
    std::unique_ptr<FakeCamera> m_camera;
    std::unique_ptr<ScreenFixture> m_fixture;
    // URLs the application was asked to open. The opener installed in initTestCase records them
    // here instead of opening them.
    QList<QUrl> m_opened;

    // Makes the fake camera first, then a new fixture, and only then pushes the scanner, so the
    // scanner meets a camera of the requested availability.
    QRCodeViewController *openScanner(CameraView::Availability availability = CameraView::Availability::Available)
    {
        m_camera = std::make_unique<FakeCamera>(availability);
        m_fixture = std::make_unique<ScreenFixture>();
        m_fixture->open();
        return m_fixture->push(new QRCodeViewController);
    }

    // Returns null once the scanner that held the view is gone, as backButton checks.
    FakeCameraView *camera() const { return m_camera->view(); }
    NavigationController *nav() const { return m_fixture->nav(); }

    // Holds a picture of the code in the middle of the scan square, in a frame of the view's size.
    bool show(QRCodeViewController *scanner, CodeKind kind, const QString &text)
    {
        // For a 375-wide view, scanRect gives (50, 100, 275, 275), whose center() is (187, 237). A
        // 220 x 220 QR picture is therefore placed at (77, 127), well inside the square.
        const QRect square = QRCodeViewController::scanRect(scanner->view()->width());
        // Barcodes get a wide, short picture and QR codes a square one; a null image means the
        // picture could not be made for that text.
        const QImage code = codePicture(kind, text, kind == CodeKind::QRCode ? QSize(220, 220) : QSize(250, 110));
        if (code.isNull())
            return false;
        const QPoint at = square.center() - QPoint(code.width() / 2, code.height() / 2);
        // Returns what feed() reports, so callers wrap show() in QVERIFY.
        return camera()->feed(frameWith(code, scanner->view()->size(), at));
    }

    // What happened after the last code, once any lookup has been answered.
    Outcome outcome(QRCodeViewController *scanner)
    {
        Outcome result;
        // The server exchange must finish first; otherwise the sentinel line makes the comparison
        // fail with a readable message.
        if (!TestSupport::roundTrip(m_server))
            return {QStringLiteral("no round trip"), 0};
        // Completes any push transition, so a goods page just opened is already on top.
        nav()->finishTransition();
        result.barcodeRequests = m_server.requestCount(QStringLiteral("/goods/barcode"));
        // Checked in this order: a goods page on top wins over an alert, an alert over an opened
        // URL, and only when none applies is the answer "nothing".
        if (auto *goods = qobject_cast<NewGoodsDetailViewController *>(nav()->topViewController()))
            result.line = QStringLiteral("goods ") + goods->goodsID();
        else if (AlertView *alert = openAlert())
            result.line = describe(alert);
        else if (!m_opened.isEmpty())
            result.line = QStringLiteral("open ") + m_opened.last().toString();
        else
            result.line = QStringLiteral("nothing");
        // The outcome is read only from the shared navigation, alerts, opened URLs and server
        // counts, not from the scanner object.
        Q_UNUSED(scanner)
        return result;
    }

private slots:
    void initTestCase()
    {
        // Set before the server starts and before any screen is made.
        qputenv("ZOV_COOKIE_DOMAIN", shopDomain.toUtf8());
        QVERIFY(TestSupport::serveShop(m_server));
        ScreenTable::defineAll();
        // The opener records each URL and reports success, so 打开链接 and shop links can be checked
        // without leaving the test.
        Application::shared().setUrlOpener([this](const QUrl &url) {
            m_opened << url;
            return true;
        });
    }

    void init()
    {
        // Each test starts online; failedLookup switches this per row.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        m_opened.clear();
        // Default lookup answer: goods id 1001, which most code rows expect.
        m_server.setJson(QStringLiteral("/goods/barcode"), QStringLiteral("1001"));
        QVERIFY(TestSupport::freshRecord(m_server));
    }

    void cleanup()
    {
        // Alerts are dismissed first, without animation, so none survives into the next test's
        // count of visible alerts.
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        // The fixture, and with it the scanner, is released before the fake camera. The plugin
        // path is then reset, so the missing path set by withoutATestCamera does not carry over.
        m_fixture.reset();
        m_camera.reset();
        CameraPluginLoader::setPath({});
        settle();
    }

    // The screen of the scanner: the picture under a dimmed overlay with a clear square, its frame
    // and line, title and hint; no navigation bar, no tab bar; the camera runs while it shows.
    void layout()
    {
        QRCodeViewController *scanner = openScanner();
        const int width = scanner->view()->width();
        // The fixture's view is 375 wide, the width every pixel rectangle below assumes.
        QCOMPARE(width, 375);
        QVERIFY(nav()->isNavigationBarHidden());
        QVERIFY(scanner->hidesBottomBarWhenPushed());
        // The route table must produce this screen type too, not only direct construction.
        const std::unique_ptr<ViewController> routed(ScreenRoutes::make(ScreenRoutes::QRCode));
        QCOMPARE(routed->metaObject()->className(), "QRCodeViewController");

        // 50 on each side of 375 leaves 275, and the square starts 100 down.
        const QRect square(50, 100, 275, 275);
        QCOMPARE(scanner->scanCropView()->geometry(), square);
        // The scan line spans the square's width and is 2 pixels high.
        QCOMPARE(scanner->QrCodeline()->geometry().size(), QSize(275, 2));
        QCOMPARE(scanner->QrCodeline()->x(), 50);
        QCOMPARE(scanner->scanView()->geometry(), scanner->view()->rect());
        // The overlay's mask has a hole at the square: no point of the square is dimmed, while
        // points above and below it are.
        QVERIFY(!scanner->scanView()->mask().contains(square.center()));
        QVERIFY(!scanner->scanView()->mask().intersects(square));
        QVERIFY(scanner->scanView()->mask().contains(QPoint(10, 10)));
        QVERIFY(scanner->scanView()->mask().contains(QPoint(width / 2, 500)));
        QCOMPARE(scanner->titleLabel()->text(), QStringLiteral("二维码/条形码"));
        // Both labels are centred in 375: (375 - 150) / 2 = 112.5 and (375 - 250) / 2 = 62.5,
        // truncated to 112 and 62.
        QCOMPARE(scanner->titleLabel()->geometry(), QRect(112, 20, 150, 40));
        QCOMPARE(scanner->hintLabel()->text(), QStringLiteral("对准二维码/条形码到框内即可扫描"));
        QCOMPARE(scanner->hintLabel()->geometry(), QRect(62, 70, 250, 20));
        QCOMPARE(scanner->backButton()->geometry(), QRect(0, 20, 40, 40));

        // The camera's picture lies beneath the rest.
        QCOMPARE(camera()->geometry(), scanner->view()->rect());
        // Index 0 among the view's children puts the camera picture beneath every overlay.
        QCOMPARE(scanner->view()->children().indexOf(camera()), 0);
        QVERIFY(camera()->isActive());
        // The line timer runs at lineCycleMs, and no code is pending when the screen opens.
        QVERIFY(scanner->timer() && scanner->timer()->isActive());
        QCOMPARE(scanner->timer()->interval(), QRCodeViewController::lineCycleMs);
        QVERIFY(!scanner->hasCodeNotHandle());
        // The line travels down the square.
        ZOV_TRY_VERIFY(scanner->QrCodeline()->y() > square.top());
        // The square's bottom() is 374, so a 2-pixel line must start at row 373 or above.
        QVERIFY(scanner->QrCodeline()->y() <= square.bottom() - 1);
    }

    void codes_data()
    {
        // The code kind travels as an int and is cast back in codes().
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("barcodeRequests");

        // The request count defaults to 0 for codes that are settled without a lookup.
        const auto row = [](const char *name, CodeKind kind, const QString &text, const QString &expected,
                            int requests = 0) { QTest::newRow(name) << int(kind) << text << expected << requests; };
        // Digit strings go to the barcode lookup whatever symbology carries them, a QR code
        // included; other text never does.
        row("goods barcode", CodeKind::EAN13, QStringLiteral("6901234567892"), QStringLiteral("goods 1001"), 1);
        row("goods barcode EAN-8", CodeKind::EAN8, QStringLiteral("96385074"), QStringLiteral("goods 1001"), 1);
        row("digits in a QR code", CodeKind::QRCode, QStringLiteral("6901234567892"), QStringLiteral("goods 1001"), 1);
        // codes() makes the server refuse this row's lookup, and the refusal's text becomes the
        // alert message.
        row("unknown barcode", CodeKind::EAN13, QStringLiteral("4006381333931"),
            QStringLiteral("alert |没有找到该商品|取消"), 1);
        // A shop link with a single id opens the goods page directly, without a lookup; extra
        // query items such as from=qr are ignored.
        row("shop goods link", CodeKind::QRCode, QStringLiteral("http://www.zovmarket.example/product?id=2002&from=qr"),
            QStringLiteral("goods 2002"));
        row("shop goods link, https", CodeKind::QRCode, QStringLiteral("https://m.zovmarket.example/product?id=2003"),
            QStringLiteral("goods 2003"));
        row("other shop link", CodeKind::QRCode, QStringLiteral("http://www.zovmarket.example/aboutus"),
            QStringLiteral("open http://www.zovmarket.example/aboutus"));
        // Two id parameters do not count as a goods link, so the URL goes to the opener like any
        // other shop page.
        row("shop link, two ids", CodeKind::QRCode, QStringLiteral("http://www.zovmarket.example/product?id=1&id=2"),
            QStringLiteral("open http://www.zovmarket.example/product?id=1&id=2"));
        // A link on another host asks first, with the link as the message and buttons 取消 and 打开链接.
        row("foreign link", CodeKind::QRCode, QStringLiteral("http://example.org/a"),
            QStringLiteral("alert 是否打开此链接？|http://example.org/a|取消,打开链接"));
        // A host that only begins with the shop domain is handled like any other host.
        row("forged shop link", CodeKind::QRCode, QStringLiteral("http://zovmarket.example.evil.example/product?id=1"),
            QStringLiteral("alert 是否打开此链接？|http://zovmarket.example.evil.example/product?id=1|取消,打开链接"));
        row("plain text", CodeKind::QRCode, QStringLiteral("悦选坊 会员卡 0042"),
            QStringLiteral("alert |悦选坊 会员卡 0042|取消"));
        // A link containing a space is shown as plain text with only 取消, and so is the javascript:
        // text below.
        row("link with a space", CodeKind::QRCode, QStringLiteral("http://example.org/a b"),
            QStringLiteral("alert |http://example.org/a b|取消"));
        row("script link", CodeKind::QRCode, QStringLiteral("javascript:alert(1)"),
            QStringLiteral("alert |javascript:alert(1)|取消"));
        // The Code 128 text contains letters, so it is shown as plain text rather than looked up.
        row("Code 128 text", CodeKind::Code128, QStringLiteral("ZOV-42"), QStringLiteral("alert |ZOV-42|取消"));
    }

    // A table of pictures held before the camera, and what each opens.
    void codes()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(int, barcodeRequests);
        // Only this row needs a refusing server; init() restores the default answer before the
        // next row.
        if (text == QLatin1String("4006381333931"))
            m_server.setJson(QStringLiteral("/goods/barcode"), QStringLiteral("没有找到该商品"), QStringLiteral("error"));

        QRCodeViewController *scanner = openScanner();
        QVERIFY(show(scanner, CodeKind(kind), text));
        const Outcome result = outcome(scanner);
        QCOMPARE(result.line, expected);
        QCOMPARE(result.barcodeRequests, barcodeRequests);
        // The lookup sends the scanned digits unchanged as the "number" query item.
        if (barcodeRequests)
            QCOMPARE(m_server.lastRequest(QStringLiteral("/goods/barcode")).query.value(QStringLiteral("number")), text);
        // symbolStr keeps the decoded text exactly, whatever the outcome.
        QCOMPARE(scanner->symbolStr(), text);
        // After a goods page or an alert, the code still counts as being handled. Only a shop link
        // handed straight to the opener may already have cleared the flag.
        QVERIFY(scanner->hasCodeNotHandle() || expected.startsWith(QLatin1String("open")));
    }

    // A code held outside the square is not read; one inside a camera frame of another shape is.
    void readsInsideTheSquareOnly()
    {
        QRCodeViewController *scanner = openScanner();
        const QImage code = codePicture(CodeKind::QRCode, QStringLiteral("http://example.org/"), QSize(150, 150));
        // In a view-sized frame the square spans y 100 to 374. A 150-pixel code at y 450 lies
        // wholly below it, so nothing is read.
        QVERIFY(camera()->feed(frameWith(code, scanner->view()->size(), QPoint(200, 450))));
        QVERIFY(!scanner->hasCodeNotHandle());
        QVERIFY(!openAlert());

        // A 640 x 480 camera fills the view: the square shows frame pixels (221, 71) to (419, 270).
        QVERIFY(camera()->feed(frameWith(code, QSize(640, 480), QPoint(400, 300))));
        QVERIFY(!openAlert());
        // At (245, 95) the code spans (245, 95) to (394, 244), inside (221, 71)-(419, 270), so it
        // is read.
        QVERIFY(camera()->feed(frameWith(code, QSize(640, 480), QPoint(245, 95))));
        QVERIFY(openAlert());
        QCOMPARE(openAlert()->message(), QStringLiteral("http://example.org/"));
    }

    // While a code is being handled (an alert open, a lookup running), further codes are ignored;
    // the answers of the alerts resume scanning, "打开链接" after handing the link to the system.
    void oneCodeAtATime()
    {
        QRCodeViewController *scanner = openScanner();
        QVERIFY(show(scanner, CodeKind::QRCode, QStringLiteral("http://example.org/first")));
        QCOMPARE(AlertView::visibleAlerts().size(), 1);
        // The second link and a barcode both arrive while the first alert is open; neither opens
        // anything nor replaces symbolStr.
        QVERIFY(show(scanner, CodeKind::QRCode, QStringLiteral("http://example.org/second")));
        QVERIFY(show(scanner, CodeKind::EAN13, QStringLiteral("6901234567892")));
        QCOMPARE(AlertView::visibleAlerts().size(), 1);
        QCOMPARE(scanner->symbolStr(), QStringLiteral("http://example.org/first"));

        // 取消 ends the handling of the code without opening anything.
        press(openAlert(), 0); // 取消
        QVERIFY(!scanner->hasCodeNotHandle());
        QVERIFY(m_opened.isEmpty());

        QVERIFY(show(scanner, CodeKind::QRCode, QStringLiteral("http://example.org/second")));
        press(openAlert(), 1); // 打开链接
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("http://example.org/second"))});
        // Right after the link is handed over, the code still counts as being handled; the flag
        // clears shortly after, hence the polling check.
        QVERIFY(scanner->hasCodeNotHandle());
        ZOV_TRY_VERIFY(!scanner->hasCodeNotHandle());

        // A lookup running: nothing else is read until it has been answered.
        m_server.setReply(QStringLiteral("/goods/barcode"),
                          FakeReply::envelope(QStringLiteral("没有找到该商品"), QStringLiteral("error")).withDelay(300));
        QVERIFY(show(scanner, CodeKind::EAN13, QStringLiteral("6901234567892")));
        QVERIFY(m_server.waitForRequest(QStringLiteral("/goods/barcode")));
        QVERIFY(show(scanner, CodeKind::QRCode, QStringLiteral("http://example.org/third")));
        // This barcode differs from the one being looked up, yet it is still ignored, as the
        // single request counted below shows.
        QVERIFY(show(scanner, CodeKind::EAN13, QStringLiteral("4006381333931")));
        ZOV_TRY_VERIFY(openAlert());
        QCOMPARE(openAlert()->message(), QStringLiteral("没有找到该商品"));
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(QStringLiteral("/goods/barcode")), 1);
        press(openAlert(), 0);
        QVERIFY(!scanner->hasCodeNotHandle());
    }

    void failedLookup_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("toast");
        // Every row except offline shows the same failure toast: a dropped reply, a 500 page, an
        // envelope without a goods id, a refusal whose msg is an empty object, and a body whose
        // status is a number.
        QTest::newRow("dropped") << FakeReply::dropped() << true << QStringLiteral("条码查询失败，请稍后再试");
        // Offline is judged by Reachability rather than by the reply, so the same dropped reply
        // gives the network message in this row.
        QTest::newRow("offline") << FakeReply::dropped() << false << QStringLiteral("当前网络不可用，请检测网络设置");
        QTest::newRow("server error") << FakeReply::text("oops", "text/html", 500) << true
                                      << QStringLiteral("条码查询失败，请稍后再试");
        QTest::newRow("ok without goods id") << FakeReply::envelope(QJsonValue()) << true
                                             << QStringLiteral("条码查询失败，请稍后再试");
        QTest::newRow("refused without text") << FakeReply::envelope(QJsonObject(), QStringLiteral("error")) << true
                                              << QStringLiteral("条码查询失败，请稍后再试");
        QTest::newRow("status a number") << FakeReply::json(QJsonObject{{"status", 1}, {"msg", "成功"}}) << true
                                         << QStringLiteral("条码查询失败，请稍后再试");
    }

    // A lookup that fails says so, scanning resumes at once, and the same code held in the frame
    // is not looked up again until a pause has passed; another code is.
    void failedLookup()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, online);
        QFETCH(QString, toast);
        // The pause after a failed lookup is measured on this clock, which moves only when
        // advance() is called.
        FakeClock clock;
        QRCodeViewController *scanner = openScanner();
        m_server.setReply(QStringLiteral("/goods/barcode"), reply);
        Reachability::shared().setStatusForTesting(online ? Reachability::ReachableViaWiFi
                                                          : Reachability::NotReachable);
        QVERIFY(show(scanner, CodeKind::EAN13, QStringLiteral("6901234567892")));
        // Waits until the reply has been given, so the toast can be checked next.
        QVERIFY(m_server.waitForAnswer(QStringLiteral("/goods/barcode")));
        ZOV_TRY_COMPARE(toastText(scanner), toast);
        QVERIFY(!scanner->hasCodeNotHandle());
        QVERIFY(!openAlert());
        // A failed lookup leaves the scanner on top, with no alert and no code pending.
        QCOMPARE(nav()->topViewController(), scanner);

        // The same code shown at once is read but not looked up, and nothing is left pending.
        QVERIFY(show(scanner, CodeKind::EAN13, QStringLiteral("6901234567892")));
        QVERIFY(!scanner->hasCodeNotHandle());
        // Half a second short of the pause the code is still skipped, leaving one request in
        // total.
        clock.advance(QRCodeViewController::failedLookupPauseSeconds - 0.5);
        QVERIFY(show(scanner, CodeKind::EAN13, QStringLiteral("6901234567892")));
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(QStringLiteral("/goods/barcode")), 1);

        // The clock is now half a second past the pause, so the code is looked up again. This time
        // the goods id arrives as the number 1001 and still opens the goods page.
        clock.advance(1);
        m_server.setJson(QStringLiteral("/goods/barcode"), 1001); // a goods id sent as a number
        QVERIFY(show(scanner, CodeKind::EAN13, QStringLiteral("6901234567892")));
        QCOMPARE(outcome(scanner).line, QStringLiteral("goods 1001"));
        QCOMPARE(m_server.requestCount(QStringLiteral("/goods/barcode")), 2);
    }

    // Another code right after a failed lookup is looked up at once.
    void failedLookupPausesThatCodeOnly()
    {
        // Only the failed code is paused: an EAN-8 shown right after, with no clock advance, is
        // looked up and opens goods 3003.
        FakeClock clock;
        QRCodeViewController *scanner = openScanner();
        m_server.setReply(QStringLiteral("/goods/barcode"), FakeReply::dropped());
        QVERIFY(show(scanner, CodeKind::EAN13, QStringLiteral("6901234567892")));
        QVERIFY(m_server.waitForAnswer(QStringLiteral("/goods/barcode")));
        ZOV_TRY_VERIFY(!scanner->hasCodeNotHandle());
        m_server.setJson(QStringLiteral("/goods/barcode"), QStringLiteral("3003"));
        QVERIFY(show(scanner, CodeKind::EAN8, QStringLiteral("96385074")));
        QCOMPARE(outcome(scanner).line, QStringLiteral("goods 3003"));
    }

    // The goods page opened by a scan stops the camera and the line; coming back starts both and
    // scanning again.
    void backFromTheGoodsPage()
    {
        QRCodeViewController *scanner = openScanner();
        QVERIFY(show(scanner, CodeKind::QRCode, QStringLiteral("http://www.zovmarket.example/product?id=2002")));
        QCOMPARE(outcome(scanner).line, QStringLiteral("goods 2002"));
        // Leaving for the goods page stops the camera and drops the line timer, while the code
        // stays marked as handled.
        QVERIFY(!camera()->isActive());
        QVERIFY(!scanner->timer());
        QVERIFY(scanner->hasCodeNotHandle());
        // starts counts how often the camera was started: once on opening, and again on return.
        QCOMPARE(camera()->starts, 1);

        // Popping the goods page restarts the camera and the timer and clears the pending code, so
        // a new code is read at once.
        m_fixture->pop();
        QCOMPARE(nav()->topViewController(), scanner);
        QVERIFY(camera()->isActive());
        QCOMPARE(camera()->starts, 2);
        QVERIFY(scanner->timer() && scanner->timer()->isActive());
        QVERIFY(!scanner->hasCodeNotHandle());
        QVERIFY(show(scanner, CodeKind::QRCode, QStringLiteral("http://example.org/")));
        QVERIFY(openAlert());
    }

    void backButton()
    {
        QRCodeViewController *scanner = openScanner();
        // QPointer becomes null when the scanner is deleted, which shows that the back button
        // destroys the screen, not only pops it.
        QPointer<QRCodeViewController> guard(scanner);
        qobject_cast<QAbstractButton *>(scanner->backButton())->click();
        nav()->finishTransition();
        settle();
        QVERIFY(!guard);
        QCOMPARE(nav()->viewControllers().size(), 1);
        // The camera view went with the scanner that held it.
        QVERIFY(!camera()); // gone with the screen
    }

    void noCamera_data()
    {
        QTest::addColumn<int>("availability");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // With no camera the alert has no title; a refused camera adds a title and a settings
        // hint. Both alerts have the single button 知道了.
        QTest::newRow("none") << int(CameraView::Availability::NoCamera) << QString()
                              << QStringLiteral("无法正常使用摄像头");
        QTest::newRow("refused") << int(CameraView::Availability::Denied) << QStringLiteral("未获得授权使用摄像头")
                                 << QStringLiteral("请在iOS\"设置\"-\"隐私\"-\"相机\"中打开");
    }

    // Without a camera the screen still shows its overlay and says so; the button leaves it.
    void noCamera()
    {
        QFETCH(int, availability);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QRCodeViewController *scanner = openScanner(CameraView::Availability(availability));
        QPointer<QRCodeViewController> guard(scanner);
        // Even without a camera, the overlay views are built.
        QVERIFY(!scanner->camera());
        QVERIFY(scanner->scanCropView());
        QVERIFY(scanner->scanView());
        AlertView *alert = openAlert();
        QVERIFY(alert);
        QCOMPARE(AlertView::visibleAlerts().size(), 1);
        // The alert carries cameraAlertTag, the tag that marks it as the camera alert.
        QCOMPARE(alert->tag(), QRCodeViewController::cameraAlertTag);
        QCOMPARE(describe(alert), QStringLiteral("alert %1|%2|知道了").arg(title, message));
        // Its only button leaves the screen, which is then deleted, leaving just the fixture's
        // first screen.
        press(alert, 0);
        nav()->finishTransition();
        settle();
        QVERIFY(!guard);
        QCOMPARE(nav()->viewControllers().size(), 1);
    }

    // A camera that breaks down while scanning: the same alert, and its button leaves.
    void cameraBreaksDown()
    {
        QRCodeViewController *scanner = openScanner();
        QPointer<QRCodeViewController> guard(scanner);
        // Two breakdowns in a row still give a single alert.
        camera()->breakDown(QStringLiteral("device lost"));
        camera()->breakDown(QStringLiteral("again"));
        QCOMPARE(AlertView::visibleAlerts().size(), 1);
        QCOMPARE(describe(openAlert()), QStringLiteral("alert |无法正常使用摄像头|知道了"));
        press(openAlert(), 0);
        nav()->finishTransition();
        settle();
        QVERIFY(!guard);
    }

    // The real plugin on this machine (no video input), and no plugin at all: both are the
    // no-camera case.
    void withoutATestCamera_data()
    {
        QTest::addColumn<bool>("pluginLoads");
        QTest::newRow("built plugin") << true;
        QTest::newRow("plugin missing") << false;
    }

    void withoutATestCamera()
    {
        QFETCH(bool, pluginLoads);
        // A fresh, empty folder ensures that missing.so does not exist.
        QTemporaryDir folder;
        if (!pluginLoads) {
            CameraPluginLoader::setPath(folder.filePath(QStringLiteral("missing.so")));
            // The loader is expected to warn with this prefix when the plugin file is absent.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^camera plugin not found at ")));
        }
        // No FakeCamera is made here, so the scanner gets whatever the plugin loader provides.
        m_fixture = std::make_unique<ScreenFixture>();
        m_fixture->open();
        QRCodeViewController *scanner = m_fixture->push(new QRCodeViewController);
        // On a machine with a real camera the no-camera case cannot be shown, so the row is
        // skipped rather than failed.
        if (pluginLoads && scanner->camera())
            QSKIP("this machine has a camera");
        QVERIFY(!scanner->camera());
        QVERIFY(openAlert());
        QCOMPARE(describe(openAlert()), QStringLiteral("alert |无法正常使用摄像头|知道了"));
        press(openAlert(), 0);
        nav()->finishTransition();
        QCOMPARE(nav()->viewControllers().size(), 1);
    }
};

ZOV_TEST_MAIN(TestQRCodeViewController)
#include "tst_QRCodeViewController.moc"
