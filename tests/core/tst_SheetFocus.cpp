// The keyboard focus across the sheets that rise from the bottom over a screen with text fields:
// the share sheet and the wheel sheet (quantity, area, street, date) give the focus back,
// whichever way they close, to the field that had it when they opened (its text not selected),
// or to nothing when nothing had it; the next field in the focus chain never takes it.
#include "support/FocusWatch.h"
#include "support/HandMouse.h"
#include "support/TestMain.h"

#include "core/PickerSheet.h"
#include "core/ShareView.h"
#include "platform/services/FakeServices.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShadeView.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include <memory>

using TestSupport::HandMouse;

class TestSheetFocus : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServices> services;
    std::unique_ptr<TestSupport::WindowWithFields> screen;

private slots:
    void init()
    {
        services = std::make_unique<FakeServices>();
        screen = std::make_unique<TestSupport::WindowWithFields>();
        QVERIFY(QTest::qWaitForWindowActive(&screen->window));
    }
    void cleanup()
    {
        screen.reset();
        services.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void closingGivesTheFocusBack_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("fieldFocused");
        const QStringList roads[] = {
            {QStringLiteral("share sheet"), QStringLiteral("shade"), QStringLiteral("a target")},
            {QStringLiteral("wheel sheet"), QStringLiteral("shade"), QStringLiteral("取消"), QStringLiteral("确定"),
             QStringLiteral("a wheel, then 确定")}};
        for (const QStringList &sheet : roads)
            for (qsizetype r = 1; r < sheet.size(); ++r)
                for (const bool focused : {true, false})
                    QTest::addRow("%s, %s, %s", qPrintable(sheet.first()), qPrintable(sheet.at(r)),
                                  focused ? "a field had it" : "nothing had it")
                        << sheet.first() << sheet.at(r) << focused;
    }
    void closingGivesTheFocusBack()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, road);
        QFETCH(bool, fieldFocused);
        TestSupport::focusOn(fieldFocused ? screen->fields.field : nullptr);
        QWidget *const before = QApplication::focusWidget();
        QCOMPARE(before, fieldFocused ? screen->fields.field : nullptr);

        std::unique_ptr<ShareView> share;
        PickerSheet wheels;
        QList<QWidget *> taps; // what the member taps, in order; none: the shade beside the sheet
        QList<QWidget *> overlay; // the sheet's widgets
        if (sheet == QLatin1String("share sheet")) {
            share = std::make_unique<ShareView>(Screen::mainBounds());
            share->showOnView(&screen->window, nullptr,
                              {QStringLiteral("保温杯"), QStringLiteral("一杯到底"), QUrl(),
                               QStringLiteral("http://127.0.0.1:9/product?id=g1")});
            if (road == QLatin1String("a target"))
                taps << share->buttons().constLast(); // 复制链接
            overlay << share.get();
        } else {
            wheels.setItems(0, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
            wheels.showOn(&screen->window);
            if (road == QLatin1String("取消"))
                taps << wheels.cancelButton();
            else if (road == QLatin1String("确定"))
                taps << wheels.ensureButton();
            else if (road != QLatin1String("shade"))
                taps << wheels.picker()->viewport() << wheels.ensureButton();
            overlay << wheels.controlView() << wheels.countView();
        }

        const TestSupport::FocusWatch watch;
        HandMouse hand;
        int atMs = 0;
        if (taps.isEmpty())
            hand.click(&screen->window, QPoint(20, 20), atMs);
        for (QWidget *target : std::as_const(taps)) {
            QVERIFY(target->isVisible());
            hand.click(target, atMs);
            atMs += 1000; // two taps, not a double click
        }
        for (QWidget *part : std::as_const(overlay))
            QVERIFY(!part->isVisible());

        const auto ofSheet = [overlay](const QWidget *w) {
            for (const QWidget *part : overlay)
                if (part == w || part->isAncestorOf(w))
                    return true;
            return false;
        };
        QCOMPARE(screen->fields.faultAfterClosing(before, watch, ofSheet), QString());
    }
};

ZOV_TEST_MAIN(TestSheetFocus)
#include "tst_SheetFocus.moc"
