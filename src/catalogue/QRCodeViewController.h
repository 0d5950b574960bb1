#pragma once

#include "catalogue/ScannedCode.h"
#include "core/BaseViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CameraView.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>

// The full-screen code scanner behind the scan buttons: the camera's picture under a dimming
// overlay with a square frame and a moving line, codes (QR, EAN-13, EAN-8, Code 128) read inside
// the frame only. By its text a code opens the goods page (a goods link of the shop, or a barcode
// the server knows), the system browser (other pages of the shop; pages elsewhere only after the
// member agrees) or an alert showing it. One code is handled at a time. Without a camera an alert
// says so and its button leaves the screen. Pushed with no input; the navigation bar is hidden.
class QRCodeViewController : public BaseViewController, public AlertViewDelegate
{
    Q_OBJECT
public:
    static constexpr int cameraAlertTag = 2016;
    // The scan line crosses the frame in lineTravelMs and starts again every lineCycleMs.
    static constexpr int lineCycleMs = 2000;
    static constexpr int lineTravelMs = 1900;
    // A URL handed to the system, scanning resumes after this.
    static constexpr int resumeAfterOpenMs = 300;
    // A barcode whose lookup failed is not looked up again for this long, so a code held in the
    // frame does not loop on a server that cannot be reached.
    static constexpr double failedLookupPauseSeconds = 5.0;

    explicit QRCodeViewController(QObject *parent = nullptr);
    ~QRCodeViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // While true, recognised codes are ignored.
    bool hasCodeNotHandle() const { return m_hasCodeNotHandle; }
    // Scanning resumes.
    void setHasCodeNotHandle();
    // The text of the code being handled.
    QString symbolStr() const { return m_symbolStr; }

    // The codes recognised in one frame, in order: the first one's text is handled.
    void captureOutput(const QStringList &metadataObjects);
    // A frame of the camera: its part under the scan frame is read.
    void frameAvailable(const QImage &frame);

    void backBt();

    void alertViewClickedButtonAtIndex(AlertView *alertView, int buttonIndex) override;

    // The square the codes are read in, in the view's coordinates: (50, 100, W - 100, W - 100).
    static QRect scanRect(int viewWidth);

    // ---- What it shows (null until the view is built; the camera null when there is none)
    CameraView *camera() const { return m_camera; }
    QWidget *scanView() const { return m_scanView; }
    QLabel *scanCropView() const { return m_scanCropView; }
    QWidget *QrCodeline() const { return m_QrCodeline; }
    // Runs only while the screen is visible.
    QTimer *timer() const { return m_timer; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *hintLabel() const { return m_hintLabel; }
    QWidget *backButton() const { return m_backButton; }

private:
    void initQRcode();
    void initUI();
    void showCameraAlert(bool denied);
    void createTimer();
    void stopTimer();
    void moveUpAndDownLine();
    void handle(const ScannedCode &code);
    void lookUpBarcode(const QString &number);
    void barcodeLookupFailed(const QString &number);
    void showGoods(const QString &goodsID);
    void openOutside(const QUrl &url);
    void showAlert(const QString &title, const QString &message, const QStringList &otherButtons = {});

    bool m_hasCodeNotHandle = false;
    QString m_symbolStr;
    QUrl m_symbolUrl;
    // The barcode whose lookup failed last, and until when it is not looked up again.
    QString m_failedBarcode;
    double m_failedBarcodeUntil = 0;

    QPointer<CameraView> m_camera;
    QPointer<QWidget> m_scanView;
    QPointer<QLabel> m_scanCropView;
    QPointer<QWidget> m_QrCodeline;
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_hintLabel;
    QPointer<QWidget> m_backButton;
    QPointer<QTimer> m_timer;
    QPointer<QPropertyAnimation> m_lineAnimation;
    QPointer<AlertView> m_cameraAlert;
};
