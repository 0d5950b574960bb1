/*
 * Runs the scanner screen. viewDidLoad builds the camera and then the overlay widgets; frames pass
 * through frameAvailable, CodeReader and captureOutput to ScannedCode::read, and handle dispatches
 * on the kind. The flag m_hasCodeNotHandle is the one gate shared by every path: it is set when a
 * code is taken and cleared when that code's path ends. A code's path ends when its alert is
 * dismissed, its lookup fails, nothing can be pushed, or shortly after a URL is opened. Appearing
 * clears the gate and starts the camera and line timer; disappearing sets the gate and stops both.
 */
#include "catalogue/QRCodeViewController.h"

#include "core/NetWorking.h"
#include "core/Palette.h"
#include "core/ReplyEnvelope.h"
#include "core/ScreenLoad.h"
#include "core/ServerConfig.h"
#include "goods/ImageButton.h"
#include "goods/NewGoodsDetailViewController.h"
#include "platform/ui/CodeReader.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/CameraView.h"
#include "platform/ui/NavigationController.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QRegion>
#include <QTimer>

namespace {

// This is the cancel button title given to every alert that showAlert builds.
const QString cancelTitle = QStringLiteral("取消");

// The label uses plain text, so fixed or scanned text is never read as markup. The text is
// centred, white on a transparent background, so it reads over the dark overlay.
QLabel *whiteLabel(const QString &text, int fontSize, const QRect &frame, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Palette::systemFont(fontSize));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setGeometry(frame);
    return label;
}

} // namespace

QRCodeViewController::QRCodeViewController(QObject *parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

QRCodeViewController::~QRCodeViewController() = default;

// For a 375-wide view this gives QRect(50, 100, 275, 275). A width of 100 or less gives an empty
// square.
QRect QRCodeViewController::scanRect(int viewWidth)
{
    return QRect(50, 100, viewWidth - 100, viewWidth - 100);
}

void QRCodeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The camera first, so its picture lies beneath everything initUI adds.
    initQRcode();
    initUI();
}

// If the camera cannot be used, it is removed before any UI is built. The alert then tells whether
// access was denied or the camera is otherwise unavailable.
void QRCodeViewController::initQRcode()
{
    QWidget *root = view();
    m_camera = CameraView::create(root);
    const CameraView::Availability availability = m_camera->availability();
    if (availability != CameraView::Availability::Available) {
        // Deleting the camera view clears the QPointer. viewWillAppear, frameAvailable and the
        // failure handler all rely on that null check.
        delete m_camera.data();
        showCameraAlert(availability == CameraView::Availability::Denied);
        return;
    }
    m_camera->setGeometry(root->rect());
    m_camera->show();
    connect(m_camera, &CameraView::frameAvailable, this, &QRCodeViewController::frameAvailable);
    // A camera that fails later is stopped and reported with the generic alert. Repeated failures
    // still show only one alert.
    connect(m_camera, &CameraView::failed, this, [this] {
        if (m_camera)
            m_camera->stop();
        showCameraAlert(false);
    });
}

// Later children are stacked above earlier ones. The overlay therefore covers the camera, and the
// buttons, labels, frame and line sit above the overlay.
void QRCodeViewController::initUI()
{
    QWidget *root = view();
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, Qt::black);
    root->setPalette(palette);

    const int width = root->width();
    const QRect square = scanRect(width);

    // The dimming overlay; the square is cut out of it, so the picture shows there undimmed.
    m_scanView = new QWidget(root);
    m_scanView->setObjectName(QStringLiteral("scanView"));
    m_scanView->setGeometry(root->rect());
    m_scanView->setAutoFillBackground(true);
    QPalette dim = m_scanView->palette();
    // 0.45 × 255 = 114.75, which rounds to an alpha of 115.
    dim.setColor(QPalette::Window, QColor(0, 0, 0, qRound(0.45 * 255)));
    m_scanView->setPalette(dim);
    // The mask drops the square from the overlay's painted area. At width 375, x 50–324 and y
    // 100–374 stay undimmed.
    m_scanView->setMask(QRegion(m_scanView->rect()).subtracted(QRegion(square)));
    m_scanView->show();

    auto *back = new ImageButton(QStringLiteral("back"), QString(), root);
    back->setObjectName(QStringLiteral("backButton"));
    back->setGeometry(0, 20, 40, 40);
    back->setCursor(Qt::PointingHandCursor);
    connect(back, &QAbstractButton::clicked, this, &QRCodeViewController::backBt);
    back->show();
    m_backButton = back;

    // The title is centred horizontally: at width 375 its left edge is (375 − 150) / 2 = 112.
    m_titleLabel = whiteLabel(QStringLiteral("二维码/条形码"), 16, QRect((width - 150) / 2, 20, 150, 40), root);
    m_titleLabel->show();
    m_hintLabel = whiteLabel(QStringLiteral("对准二维码/条形码到框内即可扫描"), 12,
                             QRect((width - 250) / 2, 70, 250, 20), root);
    m_hintLabel->show();

    m_scanCropView = new QLabel(root);
    m_scanCropView->setObjectName(QStringLiteral("scanCropView"));
    m_scanCropView->setGeometry(square);
    m_scanCropView->setStyleSheet(QStringLiteral("QLabel { background: transparent; border: 2px solid %1; }")
                                      .arg(Palette::styleSheetColor(Palette::accent)));
    m_scanCropView->show();

    m_QrCodeline = new QWidget(root);
    m_QrCodeline->setObjectName(QStringLiteral("QrCodeline"));
    // The line starts on the square's top edge, is as wide as the square and is 2 pixels tall.
    m_QrCodeline->setGeometry(square.x(), square.y(), square.width(), 2);
    m_QrCodeline->setAutoFillBackground(true);
    QPalette line = m_QrCodeline->palette();
    line.setColor(QPalette::Window, Palette::accent);
    m_QrCodeline->setPalette(line);
    m_QrCodeline->show();
    // The animation is parented to the controller. Its 1900 ms run is shorter than the 2000 ms
    // timer cycle, so the line rests at the bottom for 100 ms before the next sweep.
    m_lineAnimation = new QPropertyAnimation(m_QrCodeline, "pos", this);
    m_lineAnimation->setDuration(lineTravelMs);
}

// Coming back from a goods page, alert or browser reopens scanning here.
void QRCodeViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    m_hasCodeNotHandle = false;
    if (m_camera)
        m_camera->start();
    // createTimer does nothing if a timer already exists, so repeated appearances never run two
    // sweeps.
    createTimer();
}

void QRCodeViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    stopTimer();
    // Setting the gate makes frames that still arrive while leaving be ignored.
    m_hasCodeNotHandle = true;
    if (m_camera)
        m_camera->stop();
}

// This is the slot that openOutside's delayed call targets.
void QRCodeViewController::setHasCodeNotHandle() { m_hasCodeNotHandle = false; }

void QRCodeViewController::backBt()
{
    if (NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void QRCodeViewController::showCameraAlert(bool denied)
{
    // Only the first alert is kept in m_cameraAlert. While it exists, later calls return, so
    // repeated failure signals do not stack alerts.
    if (m_cameraAlert)
        return; // one is enough: it closes the screen
    auto *alert = denied ? new AlertView(QStringLiteral("未获得授权使用摄像头"),
                                         QStringLiteral("请在iOS\"设置\"-\"隐私\"-\"相机\"中打开"), this,
                                         QStringLiteral("知道了"))
                         : new AlertView(QString(), QStringLiteral("无法正常使用摄像头"), this,
                                         QStringLiteral("知道了"));
    // The tag lets the click handler tell this alert apart and leave the screen.
    alert->setTag(cameraAlertTag);
    m_cameraAlert = alert;
    alert->show();
}

void QRCodeViewController::createTimer()
{
    if (m_timer)
        return;
    // The first sweep runs at once rather than after the first 2000 ms interval.
    moveUpAndDownLine();
    m_timer = new QTimer(this);
    m_timer->setInterval(lineCycleMs);
    connect(m_timer, &QTimer::timeout, this, &QRCodeViewController::moveUpAndDownLine);
    m_timer->start();
}

void QRCodeViewController::stopTimer()
{
    // Deleting the timer nulls the QPointer, so the next createTimer builds a fresh one. When no
    // timer exists, this deletes a null pointer, which does nothing.
    delete m_timer.data();
}

void QRCodeViewController::moveUpAndDownLine()
{
    if (!m_QrCodeline || !m_lineAnimation)
        return;
    // The drawn frame's geometry is used when it exists; otherwise the square is computed from the
    // view width.
    const QRect square = m_scanCropView ? m_scanCropView->geometry() : scanRect(view()->width());
    m_lineAnimation->stop();
    m_QrCodeline->move(square.topLeft());
    m_lineAnimation->setStartValue(square.topLeft());
    // The line stops 2 pixels above the bottom edge so it stays inside the square. For example,
    // 100 + 275 − 2 = 373 means the line covers rows 373 and 374.
    m_lineAnimation->setEndValue(QPoint(square.x(), square.y() + square.height() - 2));
    m_lineAnimation->start();
}

void QRCodeViewController::frameAvailable(const QImage &frame)
{
    // The gate is checked before any decoding, so frames are not read while a code is being
    // handled or the screen is away.
    if (m_hasCodeNotHandle || !m_camera)
        return;
    // The camera view covers the screen's view; the square is read in its coordinates.
    const QRect area = scanRect(view()->width()).translated(-m_camera->pos());
    const QRect region = m_camera->frameRegion(area, frame.size());
    // Frames whose mapped region is empty are skipped.
    if (region.isEmpty())
        return;
    if (const std::optional<CodeReader::Code> code = CodeReader::read(frame, region))
        captureOutput({code->text});
}

void QRCodeViewController::captureOutput(const QStringList &metadataObjects)
{
    if (m_hasCodeNotHandle || metadataObjects.isEmpty())
        return;
    const QString text = metadataObjects.first();
    if (text.isEmpty())
        return;
    const ScannedCode code = ScannedCode::read(text, ServerConfig::cookieDomain());
    // The same barcode is dropped without touching the gate, so other codes can still be read
    // while this one waits. m_failedBarcodeUntil was set to Clock::now() plus 5.0 when the lookup
    // failed.
    if (code.kind == ScannedCode::Kind::Barcode && text == m_failedBarcode && Clock::now() < m_failedBarcodeUntil)
        return; // its lookup has just failed: the member has been told, and it waits a moment
    // The gate is closed before dispatch. The text and URL are stored so the foreign-link alert's
    // button can open the URL later.
    m_hasCodeNotHandle = true;
    m_symbolStr = text;
    m_symbolUrl = code.url;
    handle(code);
}

void QRCodeViewController::handle(const ScannedCode &code)
{
    // Each branch except Nothing leaves the gate closed until its own path ends: a request answer,
    // a pushed page, an opened URL or a dismissed alert.
    switch (code.kind) {
    case ScannedCode::Kind::Nothing:
        // Nothing is shown for this kind, so scanning reopens at once.
        m_hasCodeNotHandle = false;
        break;
    case ScannedCode::Kind::Barcode:
        lookUpBarcode(code.text);
        break;
    case ScannedCode::Kind::GoodsLink:
        showGoods(code.goodsID);
        break;
    case ScannedCode::Kind::ShopLink:
        openOutside(code.url);
        break;
    case ScannedCode::Kind::ForeignLink:
        showAlert(QStringLiteral("是否打开此链接？"), code.text, {QStringLiteral("打开链接")});
        break;
    case ScannedCode::Kind::Text:
        showAlert(QString(), code.text);
        break;
    }
}

void QRCodeViewController::lookUpBarcode(const QString &number)
{
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/goods/barcode")), {{QStringLiteral("number"), number}}, this,
        [this, number](const QJsonValue &reply) {
            const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
            const QString message = envelope.message().trimmed();
            // A "status" that is not text makes the answer no answer: its "msg" is not shown.
            if (message.isEmpty() || !envelope.wellFormed) {
                barcodeLookupFailed(number); // neither a goods id nor a reason: nothing to show
            } else if (envelope.ok) {
                showGoods(message);
            } else {
                // The untrimmed message is shown, and dismissing its alert reopens scanning.
                showAlert(QString(), envelope.message());
            }
        },
        [this, number] { barcodeLookupFailed(number); });
}

void QRCodeViewController::barcodeLookupFailed(const QString &number)
{
    // After a failure at time t, the same barcode is ignored until t + 5.0. Clearing the gate lets
    // other codes be read meanwhile.
    m_failedBarcode = number;
    m_failedBarcodeUntil = Clock::now() + failedLookupPauseSeconds;
    m_hasCodeNotHandle = false;
    showTool(ScreenLoad::failedRequestText(QStringLiteral("条码查询失败，请稍后再试")));
}

void QRCodeViewController::showGoods(const QString &goodsID)
{
    NavigationController *nav = navigationController();
    // Without a navigation controller nothing can be shown, so scanning reopens straight away.
    if (!nav) {
        m_hasCodeNotHandle = false;
        return;
    }
    // Scanning stays paused: it resumes when the member comes back.
    auto *goods = new NewGoodsDetailViewController;
    goods->setGoodsID(goodsID);
    // The gate stays closed. viewWillDisappear also sets it, and viewWillAppear clears it when the
    // member returns.
    nav->pushViewController(goods, true);
}

void QRCodeViewController::openOutside(const QUrl &url)
{
    Application::shared().openURL(url);
    // Scanning reopens 300 ms after the URL is handed off. This is the path taken both for shop
    // links and for the foreign-link alert's button.
    QTimer::singleShot(resumeAfterOpenMs, this, &QRCodeViewController::setHasCodeNotHandle);
}

void QRCodeViewController::showAlert(const QString &title, const QString &message, const QStringList &otherButtons)
{
    // The controller is the alert's delegate, so every button press arrives in
    // alertViewClickedButtonAtIndex.
    auto *alert = new AlertView(title, message, this, cancelTitle, otherButtons);
    alert->show();
}

void QRCodeViewController::alertViewClickedButtonAtIndex(AlertView *alertView, int buttonIndex)
{
    // Index 1 opens the stored URL of the code being handled. Only the foreign-link alert is given
    // a button besides the cancel title.
    if (buttonIndex == 1) {
        openOutside(m_symbolUrl);
        return;
    }
    // Dismissing the camera alert leaves the screen. Every other dismissal only reopens scanning.
    if (alertView && alertView->tag() == cameraAlertTag)
        backBt();
    m_hasCodeNotHandle = false;
}
