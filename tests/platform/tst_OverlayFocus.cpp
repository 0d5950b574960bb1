// The keyboard focus across an overlay over a screen with text fields: a shade with its panel, an
// action sheet and an alert each give the focus back, when they close, to the field that had it
// when they opened (its text not selected, so the member's next key adds to it), or to nothing
// when nothing had it; the next field in the focus chain never takes it.
#include "support/FocusWatch.h"
#include "support/HandMouse.h"
#include "support/TestMain.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ShadeView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QLineEdit>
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
    QLineEdit *field = nullptr;
    QLineEdit *nextField = nullptr;

private slots:
    void init()
    {
        window = std::make_unique<Window>();
        auto *root = new ViewController;
        field = new QLineEdit(QStringLiteral("已输入"), root->view());
        field->setGeometry(10, 80, 200, 30);
        nextField = new QLineEdit(QStringLiteral("下一个"), root->view());
        nextField->setGeometry(10, 120, 200, 30);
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
        QTest::addColumn<bool>("fieldFocused");
        QTest::addColumn<bool>("byButton"); // else by a tap on the shade or cover, where there is one
        const char *const overlays[] = {"shade and panel", "action sheet", "alert"};
        for (const char *overlay : overlays)
            for (const bool focused : {true, false})
                for (const bool byButton : {true, false}) {
                    if (!byButton && QByteArray(overlay) == "alert")
                        continue; // an alert closes by its buttons alone
                    QTest::addRow("%s, %s, %s", overlay, focused ? "a field had it" : "nothing had it",
                                  byButton ? "its button" : "a tap beside it")
                        << QString::fromLatin1(overlay) << focused << byButton;
                }
    }
    void closingGivesTheFocusBack()
    {
        QFETCH(QString, overlay);
        QFETCH(bool, fieldFocused);
        QFETCH(bool, byButton);
        TestSupport::focusOn(fieldFocused ? field : nullptr);
        QWidget *const before = QApplication::focusWidget();
        QCOMPARE(before, fieldFocused ? field : nullptr);

        QPointer<QWidget> closer;
        const QPoint beside(20, 20);
        std::unique_ptr<ShadedPanel> shaded;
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
        if (byButton)
            hand.click(closer, 0);
        else
            hand.click(window.get(), beside, 0);
        QVERIFY(!overlayWidget || !overlayWidget->isVisible());

        QCOMPARE(QApplication::focusWidget(), before);
        QVERIFY(!field->hasSelectedText());
        QVERIFY(!nextField->hasSelectedText());
        QCOMPARE(field->text(), QStringLiteral("已输入"));
        // What the overlay's own press gives it is taken back; a field beneath never has it.
        const auto allowed = [before, overlayWidget](const QWidget *w) {
            return w == before || (overlayWidget && overlayWidget->isAncestorOf(w));
        };
        QCOMPARE(watch.stranger(allowed), QString());
    }
};

ZOV_TEST_MAIN(TestOverlayFocus)
#include "tst_OverlayFocus.moc"
