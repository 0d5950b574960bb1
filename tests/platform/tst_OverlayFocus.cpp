// The keyboard focus across an overlay over a screen with text fields: a shade with its panel, an
// action sheet, an alert, the sandbox's payment sheet and the camera's cover each give the focus back, when they close, to the field that had it
// when they opened (its text not selected, so the member's next key adds to it), or to nothing
// when nothing had it; the next field in the focus chain never takes it.
#include "support/FakeCamera.h"
#include "support/FocusWatch.h"
#include "support/HandMouse.h"
#include "support/TestMain.h"

#include "platform/services/SimulatedPayment.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/PictureSource.h"
#include "platform/ui/ShadeView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QPushButton>

#include <memory>

using TestSupport::HandMouse;

namespace {

// A shade over the screen and a panel over it with one button, closed as the home's pop-up and
// the sheets close: the shade goes first, then the panel.
struct ShadedPanel
{
    explicit ShadedPanel(QWidget *host)
    {
        shade = new ShadeView(Qt::black, 0.25, host);
        shade->setGeometry(host->rect());
        panel = new QWidget(host);
        panel->setGeometry(60, 200, 200, 100);
        button = new QPushButton(QStringLiteral("关闭"), panel);
        button->setGeometry(0, 0, 200, 100);
        const auto close = [this] {
            shade->hide();
            panel->hide();
        };
        QObject::connect(button, &QPushButton::clicked, close);
        shade->setTapAction(close);
        shade->show();
        panel->show();
        panel->raise();
    }
    QPointer<ShadeView> shade;
    QPointer<QWidget> panel;
    QPointer<QPushButton> button;
};

} // namespace

class TestOverlayFocus : public QObject
{
    Q_OBJECT

    std::unique_ptr<Window> window;
    std::unique_ptr<TestSupport::TwoFields> fields;

private slots:
    void initTestCase() { qputenv(SimulatedPayment::settingName, "1"); }
    void init()
    {
        window = std::make_unique<Window>();
        auto *root = new ViewController;
        fields = std::make_unique<TestSupport::TwoFields>(root->view());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup()
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void closingGivesTheFocusBack_data()
    {
        QTest::addColumn<QString>("overlay");
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("fieldFocused");
        const QStringList roads[] = {
            {QStringLiteral("shade and panel"), QStringLiteral("its button"), QStringLiteral("a tap beside it")},
            {QStringLiteral("action sheet"), QStringLiteral("its button"), QStringLiteral("a tap beside it")},
            {QStringLiteral("alert"), QStringLiteral("its button")},
            {QStringLiteral("payment sheet"), QStringLiteral("its button")},
            {QStringLiteral("camera"), QStringLiteral("its button"), QStringLiteral("a picture taken")}};
        for (const QStringList &overlay : roads)
            for (const bool focused : {true, false})
                for (qsizetype r = 1; r < overlay.size(); ++r)
                    QTest::addRow("%s, %s, %s", qPrintable(overlay.first()),
                                  focused ? "a field had it" : "nothing had it", qPrintable(overlay.at(r)))
                        << overlay.first() << overlay.at(r) << focused;
    }
    void closingGivesTheFocusBack()
    {
        QFETCH(QString, overlay);
        QFETCH(QString, road);
        QFETCH(bool, fieldFocused);
        TestSupport::focusOn(fieldFocused ? fields->field : nullptr);
        QWidget *const before = QApplication::focusWidget();
        QCOMPARE(before, fieldFocused ? fields->field : nullptr);

        QPointer<QWidget> closer;
        const QPoint beside(20, 20);
        std::unique_ptr<ShadedPanel> shaded;
        std::unique_ptr<TestSupport::FakeCamera> camera;
        std::unique_ptr<PictureSource> pictures;
        QPointer<QWidget> overlayWidget;
        if (overlay == QLatin1String("shade and panel")) {
            shaded = std::make_unique<ShadedPanel>(window.get());
            closer = shaded->button;
            overlayWidget = shaded->panel;
        } else if (overlay == QLatin1String("action sheet")) {
            auto *sheet = new ActionSheet({QStringLiteral("拍照")}, QStringLiteral("取消"));
            sheet->showIn(window.get());
            closer = sheet->cancelButton();
            overlayWidget = sheet;
        } else if (overlay == QLatin1String("payment sheet")) {
            SimulatedPayment *sheet = SimulatedPayment::ask(QStringLiteral("支付宝"), nullptr, [](auto) {});
            QVERIFY(sheet);
            closer = sheet->findChild<QWidget *>(QStringLiteral("simulatedPayCancel"));
            overlayWidget = sheet;
        } else if (overlay == QLatin1String("camera")) {
            camera = std::make_unique<TestSupport::FakeCamera>();
            pictures.reset(PictureSource::create(nullptr));
            pictures->choose(PictureSource::Kind::Camera, window.get());
            QVERIFY(camera->view());
            camera->view()->stillPicture = QImage(40, 30, QImage::Format_RGB32);
            camera->view()->stillPicture.fill(Qt::gray);
            overlayWidget = camera->view()->parentWidget();
            const auto buttons = overlayWidget->findChildren<QPushButton *>();
            for (QPushButton *button : buttons)
                if (button->text() == (road == QLatin1String("its button") ? QStringLiteral("取消") : QStringLiteral("拍照")))
                    closer = button;
        } else {
            auto *alert = new AlertView(QStringLiteral("提示"), QStringLiteral("确定删除？"), nullptr,
                                        QStringLiteral("取消"), {QStringLiteral("确定")});
            alert->show();
            closer = alert->buttonAtIndex(0);
            overlayWidget = alert;
        }
        QVERIFY(closer && closer->isVisible());

        const TestSupport::FocusWatch watch;
        HandMouse hand;
        if (road == QLatin1String("a tap beside it"))
            hand.click(window.get(), beside, 0);
        else
            hand.click(closer, 0);
        // The picture comes a moment after 拍照.
        ZOV_TRY_VERIFY(!overlayWidget || !overlayWidget->isVisible());

        // What the overlay's own press gives it is taken back; a field beneath never has it.
        const auto ofOverlay = [overlayWidget](const QWidget *w) {
            return overlayWidget && (w == overlayWidget || overlayWidget->isAncestorOf(w));
        };
        QCOMPARE(fields->faultAfterClosing(before, watch, ofOverlay), QString());
    }
};

ZOV_TEST_MAIN(TestOverlayFocus)
#include "tst_OverlayFocus.moc"
