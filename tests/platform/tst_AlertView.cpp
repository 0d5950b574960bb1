/*
 * Tests AlertView, an alert built from a title, a message, a delegate, a cancel title and further
 * button titles, which covers the key window, or else the shown top-level window, or else stands
 * alone as its own window. Each test function gets a fresh key window from init(), and cleanup()
 * destroys it and requires that no alert is still listed as visible. Most alerts are made with new
 * and never deleted by the test: once closed they delete themselves later, which the tests see by
 * flushing deferred deletes and checking a QPointer. Recorder acts as the delegate and logs each
 * click and dismissal with the alert's state at that moment. A cancel button, when given, takes
 * index 0 and the other titles follow in order.
 */
#include "support/TestMain.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include <functional>
#include <memory>

namespace {

// Records what the alerts tell it, with what the alert showed at that moment.
class Recorder : public QObject, public AlertViewDelegate
{
    Q_OBJECT
public:
    // alertStillOpen is whether visibleAlerts() still listed the alert when the callback ran, so a
    // test can check the order of closing and reporting.
    struct Call {
        int tag;
        int index;
        QString title;
        bool alertStillOpen;
    };
    QList<Call> clicks;
    QList<Call> dismissals;
    // Runs after the click has been logged, so a test can act from inside the callback, such as
    // showing another alert or destroying the window.
    std::function<void(AlertView *, int)> onClick;

    void alertViewClickedButtonAtIndex(AlertView *alert, int index) override
    {
        // The title is looked up again at callback time, so the log shows what the alert reported
        // for that index, not what the test expected.
        clicks << Call{alert->tag(), index, alert->buttonTitleAtIndex(index), AlertView::visibleAlerts().contains(alert)};
        if (onClick)
            onClick(alert, index);
    }
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int index) override
    {
        // Dismissals are only logged; onClick is not run for them.
        dismissals << Call{alert->tag(), index, alert->buttonTitleAtIndex(index), AlertView::visibleAlerts().contains(alert)};
    }
};

// Matches the button's displayed text exactly and returns nullptr when nothing matches; a title
// with '&' shows as "&&" (see the last test), so it must be passed in that form.
QPushButton *buttonTitled(QWidget *alert, const QString &title)
{
    const auto buttons = alert->findChildren<QPushButton *>();
    for (QPushButton *b : buttons) {
        if (b->text() == title)
            return b;
    }
    return nullptr;
}

// Only labels visible relative to the alert are kept, so labels hidden inside it do not appear in
// the comparison; the order follows findChildren.
QStringList labelTexts(QWidget *alert)
{
    QStringList texts;
    const auto labels = alert->findChildren<QLabel *>();
    for (QLabel *l : labels) {
        if (l->isVisibleTo(alert))
            texts << l->text();
    }
    return texts;
}

void flushDeletes()
{
    // Runs pending deleteLater() calls now; a closed alert is only freed by this, so a QPointer to
    // it turns null only after the call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestAlertView : public QObject
{
    Q_OBJECT

    // The application's window with a screen holding one button, made key and shown.
    std::unique_ptr<Window> window;
    // Placed at (100, 300) with size 100×40, under the area the alert covers, so a test can check
    // that the alert takes the hits meant for it.
    QPushButton *screenButton = nullptr;

private slots:
    void init()
    {
        window = std::make_unique<Window>();
        auto *root = new ViewController;
        screenButton = new QPushButton("under", root->view());
        screenButton->setGeometry(100, 300, 100, 40);
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // Waiting for exposure lets geometry and focus settle before any alert is shown over the
        // window.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // Destroying the window takes with it any alert still parented to it, so the check catches a
    // test that left an alert listed as visible.
    void cleanup()
    {
        window.reset();
        flushDeletes();
        QVERIFY(AlertView::visibleAlerts().isEmpty());
    }

    void coversTheKeyWindowWithTheBoxCentred()
    {
        Recorder recorder;
        auto *alert = new AlertView("版本更新", "notes", &recorder, "取消", {"去更新"});
        // The guard only watches; this alert stays open and goes when cleanup() destroys the
        // window.
        QPointer<AlertView> guard(alert);
        alert->show();

        QCOMPARE(alert->parentWidget(), window.get());
        QCOMPARE(alert->geometry(), window->rect());
        QVERIFY(alert->isVisible());
        QCOMPARE(AlertView::visibleAlerts(), QList<AlertView *>{alert});
        QCOMPARE(labelTexts(alert), QStringList({"版本更新", "notes"}));

        // The mask takes what lies under it: the screen's button is out of reach.
        const QPoint underCentre = screenButton->mapTo(window.get(), screenButton->rect().center());
        // childAt() returns the deepest child under the point, so any descendant of the alert also
        // counts as a hit on it.
        QWidget *hit = window->childAt(underCentre);
        QVERIFY(hit == alert || alert->isAncestorOf(hit));

        // The box (the scroll area's parent) is centred and leaves margins.
        QWidget *box = alert->findChild<QScrollArea *>()->parentWidget();
        const QRect boxRect = box->geometry();
        QVERIFY(boxRect.width() > 0 && boxRect.height() > 0);
        // One pixel of slack allows for rounding when an odd size is halved.
        QVERIFY(qAbs(boxRect.center().x() - window->rect().center().x()) <= 1);
        QVERIFY(qAbs(boxRect.center().y() - window->rect().center().y()) <= 1);
        // Shrinking the window rect by 10 on every side requires a margin of at least 10 pixels
        // around the box.
        QVERIFY(window->rect().adjusted(10, 10, -10, -10).contains(boxRect));
        // The buttons lie inside the box.
        for (int i = 0; i < alert->numberOfButtons(); ++i) {
            QPushButton *b = alert->buttonAtIndex(i);
            // The button's top-left is mapped into box coordinates so that its whole rect can be
            // checked against the box.
            QVERIFY(box->rect().contains(QRect(b->mapTo(box, QPoint(0, 0)), b->size())));
        }
        // The keyboard is taken from the screen.
        QVERIFY(alert->isAncestorOf(QApplication::focusWidget()));
    }

    // Each row gives the cancel title (empty for none), the other titles and the expected title
    // for each index; with a cancel title, "cancel and three" expects 取消, a, b, c at indexes 0 to
    // 3.
    void buttonIndexes_data()
    {
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<QStringList>("byIndex");
        QTest::newRow("one cancel button") << "确定" << QStringList() << QStringList{"确定"};
        QTest::newRow("one other button") << "" << QStringList{"去更新"} << QStringList{"去更新"};
        QTest::newRow("cancel and other") << "不去了" << QStringList{"去填写"} << QStringList{"不去了", "去填写"};
        QTest::newRow("two others") << "" << QStringList{"a", "b"} << QStringList{"a", "b"};
        QTest::newRow("cancel and three") << "取消" << QStringList{"a", "b", "c"} << QStringList{"取消", "a", "b", "c"};
    }
    void buttonIndexes()
    {
        QFETCH(QString, cancel);
        QFETCH(QStringList, others);
        QFETCH(QStringList, byIndex);
        // A fresh alert and recorder are made for each index pressed, because a press closes the
        // alert.
        for (int pressed = 0; pressed < byIndex.size(); ++pressed) {
            Recorder recorder;
            auto *alert = new AlertView("t", {}, &recorder, cancel, others);
            QCOMPARE(alert->numberOfButtons(), byIndex.size());
            // -1 stands for no cancel button.
            QCOMPARE(alert->cancelButtonIndex(), cancel.isEmpty() ? -1 : 0);
            for (int i = 0; i < byIndex.size(); ++i) {
                QCOMPARE(alert->buttonTitleAtIndex(i), byIndex.at(i));
                QCOMPARE(alert->buttonAtIndex(i)->text(), byIndex.at(i));
            }
            // Indexes out of range on either side give an empty title and no button.
            QCOMPARE(alert->buttonTitleAtIndex(byIndex.size()), QString());
            QCOMPARE(alert->buttonTitleAtIndex(-1), QString());
            QCOMPARE(alert->buttonAtIndex(byIndex.size()), nullptr);
            alert->show();

            QTest::mouseClick(buttonTitled(alert, byIndex.at(pressed)), Qt::LeftButton);
            QCOMPARE(recorder.clicks.size(), 1);
            QCOMPARE(recorder.clicks.at(0).index, pressed);
            QCOMPARE(recorder.clicks.at(0).title, byIndex.at(pressed));
            QVERIFY2(!recorder.clicks.at(0).alertStillOpen, "closes before telling the delegate");
            QCOMPARE(recorder.dismissals.size(), 1);
            QCOMPARE(recorder.dismissals.at(0).index, pressed);
            QVERIFY(AlertView::visibleAlerts().isEmpty());
            // Frees the closed alert before the next round, while its recorder, which lives on the
            // stack, is still valid.
            flushDeletes();
        }
    }

    void twoButtonsSideBySideMoreStacked()
    {
        auto *pair = new AlertView("t", "m", nullptr, "取消", {"确定"});
        pair->show();
        const QPoint p0 = pair->buttonAtIndex(0)->mapTo(pair, QPoint(0, 0));
        const QPoint p1 = pair->buttonAtIndex(1)->mapTo(pair, QPoint(0, 0));
        QCOMPARE(p0.y(), p1.y());
        QVERIFY(p0.x() < p1.x()); // cancel on the left
        // Closes this alert before the next is shown, so the layouts are measured one at a time.
        pair->dismissWithClickedButtonIndex(0, false);

        auto *stack = new AlertView("t", "m", nullptr, "取消", {"a", "b"});
        stack->show();
        // Both other buttons share one x, a single column, and the cancel button lies below them.
        const int x = stack->buttonAtIndex(1)->mapTo(stack, QPoint(0, 0)).x();
        const int ya = stack->buttonAtIndex(1)->mapTo(stack, QPoint(0, 0)).y();
        const int yb = stack->buttonAtIndex(2)->mapTo(stack, QPoint(0, 0)).y();
        const int yCancel = stack->buttonAtIndex(0)->mapTo(stack, QPoint(0, 0)).y();
        QCOMPARE(stack->buttonAtIndex(2)->mapTo(stack, QPoint(0, 0)).x(), x);
        QVERIFY(ya < yb);
        QVERIFY(yb < yCancel); // stacked, the cancel button last
        stack->dismissWithClickedButtonIndex(0, false);
    }

    void oneDelegateTellsAlertsApartByTag()
    {
        Recorder recorder;
        // With no cancel title, 去更新 is index 0 here but index 1 on the optional alert.
        auto *forced = new AlertView("版本更新", "a", &recorder, {}, {"去更新"});
        forced->setTag(100);
        auto *optional = new AlertView("版本更新", "b", &recorder, "取消", {"去更新"});
        optional->setTag(200);
        forced->show();
        optional->show();
        // The list is in the order the alerts were shown.
        QCOMPARE(AlertView::visibleAlerts(), (QList<AlertView *>{forced, optional}));
        // The newer alert lies on top.
        const QPoint centre = window->rect().center();
        QWidget *hit = window->childAt(centre);
        QVERIFY(hit == optional || optional->isAncestorOf(hit));

        // The top alert is clicked first; the forced one beneath can be reached only after that.
        QTest::mouseClick(buttonTitled(optional, "去更新"), Qt::LeftButton);
        QTest::mouseClick(buttonTitled(forced, "去更新"), Qt::LeftButton);
        QCOMPARE(recorder.clicks.size(), 2);
        QCOMPARE(recorder.clicks.at(0).tag, 200);
        QCOMPARE(recorder.clicks.at(0).index, 1);
        QCOMPARE(recorder.clicks.at(1).tag, 100);
        QCOMPARE(recorder.clicks.at(1).index, 0);
    }

    void closesWithoutCallingAGoneDelegate()
    {
        auto recorder = std::make_unique<Recorder>();
        int calls = 0;
        recorder->onClick = [&](AlertView *, int) { ++calls; };
        auto *alert = new AlertView("您的网络没有连接，请检查网络连接", {}, recorder.get(), "确定");
        QPointer<AlertView> guard(alert);
        alert->show();
        // Destroying the recorder leaves delegate() null, so the alert must not reach the freed
        // object.
        recorder.reset();
        QCOMPARE(alert->delegate(), nullptr);

        QTest::mouseClick(buttonTitled(alert, "确定"), Qt::LeftButton);
        // The counter outlives the recorder, so zero shows no call was made into it.
        QCOMPARE(calls, 0);
        QVERIFY(AlertView::visibleAlerts().isEmpty());
        flushDeletes();
        QVERIFY(guard.isNull());
    }

    void aloneAlertWithoutDelegateCloses()
    {
        auto *alert = new AlertView({}, "无法正常使用摄像头", nullptr, "知道了");
        QPointer<AlertView> guard(alert);
        alert->show();
        QTest::mouseClick(buttonTitled(alert, "知道了"), Qt::LeftButton);
        // Hidden straight after the press, before its deferred delete has run.
        QVERIFY(!alert->isVisible());
        flushDeletes();
        QVERIFY(guard.isNull());
    }

    void dismissWithClickedButtonIndex()
    {
        Recorder recorder;
        auto *alert = new AlertView("t", "m", &recorder, "取消", {"打开链接"});
        alert->setTag(7);
        QPointer<AlertView> guard(alert);

        // Not shown yet: nothing happens and the creator still owns it.
        alert->dismissWithClickedButtonIndex(1, false);
        QVERIFY(recorder.dismissals.isEmpty());

        alert->show();
        // A dismissal made in code reports only the dismissal, never a click.
        alert->dismissWithClickedButtonIndex(1, true);
        QVERIFY(recorder.clicks.isEmpty()); // no press was made
        QCOMPARE(recorder.dismissals.size(), 1);
        QCOMPARE(recorder.dismissals.at(0).tag, 7);
        QCOMPARE(recorder.dismissals.at(0).index, 1);
        QVERIFY(!alert->isVisible());
        QVERIFY(AlertView::visibleAlerts().isEmpty());

        // Closed for good: neither a second dismissal nor show() brings it back.
        alert->dismissWithClickedButtonIndex(0, false);
        alert->show();
        QVERIFY(!alert->isVisible());
        QCOMPARE(recorder.dismissals.size(), 1);
        flushDeletes();
        QVERIFY(guard.isNull());
    }

    void delegateMayShowAnotherAlertOrCloseTheWindow()
    {
        Recorder recorder;
        QPointer<AlertView> second;
        // Shows a new alert from inside the first alert's click callback, while the first is still
        // reporting.
        recorder.onClick = [&](AlertView *, int) {
            second = new AlertView("second", {}, &recorder, "ok");
            second->show();
        };
        auto *first = new AlertView("first", {}, &recorder, "ok");
        first->show();
        QTest::mouseClick(buttonTitled(first, "ok"), Qt::LeftButton);
        QVERIFY(second);
        // Only the new alert remains listed; the first one was removed before its delegate was
        // told.
        QCOMPARE(AlertView::visibleAlerts(), QList<AlertView *>{second.data()});

        // Closing the whole window from the answer takes the alert along without a crash.
        recorder.onClick = [&](AlertView *, int) { window.reset(); };
        QTest::mouseClick(buttonTitled(second, "ok"), Qt::LeftButton);
        QVERIFY(!window);
        QVERIFY(second.isNull());
        QCOMPARE(recorder.clicks.size(), 2);
        // The one dismissal comes from the first alert.
        QCOMPARE(recorder.dismissals.size(), 1); // the second alert went before it could report
    }

    void followsItsHostAndKeepsALongMessageInside()
    {
        window.reset();
        QWidget host;
        host.resize(320, 480);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The text repeated 2000 times is far taller than the host, so the message has to scroll
        // while the box keeps its margins.
        auto *alert = new AlertView("t", QString("很长的说明 ").repeated(2000), nullptr, "确定");
        alert->show();
        QCOMPARE(alert->parentWidget(), &host); // no key window: the shown top-level window
        QWidget *box = alert->findChild<QScrollArea *>()->parentWidget();
        QVERIFY(host.rect().adjusted(10, 10, -10, -10).contains(box->geometry()));

        // Resizing from 320×480 to 375×667 must stretch the alert to the new rect and centre the
        // box again.
        host.resize(375, 667);
        QCOMPARE(alert->geometry(), host.rect());
        QVERIFY(qAbs(box->geometry().center().x() - host.rect().center().x()) <= 1);
        alert->dismissWithClickedButtonIndex(0, false);
        flushDeletes();
    }

    void withNoWindowStandsAlone()
    {
        window.reset();
        // With no window at all, the alert becomes a top-level window of its own, the size of
        // Screen::mainBounds().
        auto *alert = new AlertView("t", "m", nullptr, "确定");
        QPointer<AlertView> guard(alert);
        alert->show();
        QVERIFY(alert->isWindow());
        QCOMPARE(alert->size(), Screen::mainBounds().size());
        QVERIFY(alert->isVisible());
        // Closed by the window system: counts as the cancel button.
        alert->close();
        // Closing through the window system also removes it from the list, and the deferred delete
        // then frees it.
        QVERIFY(AlertView::visibleAlerts().isEmpty());
        flushDeletes();
        QVERIFY(guard.isNull());
    }

    void keyboard()
    {
        Recorder recorder;
        auto *alert = new AlertView("t", "m", &recorder, "取消", {"确定"});
        alert->show();
        // The preferred (right) button has the focus; Tab stays inside the alert.
        QCOMPARE(QApplication::focusWidget(), alert->buttonAtIndex(1));
        // Tab goes from the right button to the left and back, never leaving the alert.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), alert->buttonAtIndex(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), alert->buttonAtIndex(1));
        // Escape is reported as a click on the cancel button, index 0.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(recorder.clicks.size(), 1);
        QCOMPARE(recorder.clicks.at(0).index, 0);
        flushDeletes();

        auto *next = new AlertView("t", "m", &recorder, "取消", {"确定"});
        next->show();
        // Return presses the focused button, the right one at index 1; this alert stays open until
        // cleanup() destroys the window.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(recorder.clicks.size(), 2);
        QCOMPARE(recorder.clicks.at(1).index, 1);
    }

    void ampersandInTitleIsNotAShortcut()
    {
        auto *alert = new AlertView("t", {}, nullptr, "A&B");
        QCOMPARE(alert->buttonTitleAtIndex(0), "A&B");
        // The widget's text doubles the '&', so QPushButton shows a literal ampersand instead of
        // making a mnemonic, while buttonTitleAtIndex() keeps the title as given.
        QCOMPARE(alert->buttonAtIndex(0)->text(), "A&&B");
        delete alert; // never shown: the creator owns it
    }
};

ZOV_TEST_MAIN(TestAlertView)
#include "tst_AlertView.moc"
