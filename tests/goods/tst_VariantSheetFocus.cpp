// The keyboard focus across the goods page's variant sheet over a screen with text fields: closed
// by its close strip or by a tap on its mask, it gives the focus back to the field that had it
// when it opened (its text not selected), or to nothing when nothing had it; the next field in
// the focus chain never takes it.
#include "support/FocusWatch.h"
#include "support/HandMouse.h"
#include "support/JsonFixture.h"
#include "support/TestMain.h"

#include "goods/DetailModelData.h"
#include "goods/DetailModelView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShadeView.h"

#include <QApplication>

#include <memory>

using TestSupport::HandMouse;

class TestVariantSheetFocus : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSupport::WindowWithFields> screen;

private slots:
    void init()
    {
        screen = std::make_unique<TestSupport::WindowWithFields>();
        QVERIFY(QTest::qWaitForWindowActive(&screen->window));
    }
    void cleanup()
    {
        screen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void closingGivesTheFocusBack_data()
    {
        QTest::addColumn<bool>("byCloseStrip"); // else by a tap on the mask
        QTest::addColumn<bool>("fieldFocused");
        for (const bool byCloseStrip : {true, false})
            for (const bool focused : {true, false})
                QTest::addRow("%s, %s", byCloseStrip ? "close strip" : "mask",
                              focused ? "a field had it" : "nothing had it")
                    << byCloseStrip << focused;
    }
    void closingGivesTheFocusBack()
    {
        QFETCH(bool, byCloseStrip);
        QFETCH(bool, fieldFocused);
        TestSupport::focusOn(fieldFocused ? screen->fields.field : nullptr);
        QWidget *const before = QApplication::focusWidget();
        QCOMPARE(before, fieldFocused ? screen->fields.field : nullptr);

        DetailModelData data(GoodsDetailModel::fromJson(TestSupport::json(
            "{'id':'g1','attrlist':[{'attr_id':'c','attr_name':'颜色','attr_val_id':'v1','attr_val_name':'红色'}],"
            "'skulist':[{'id':'k1','attr_id1':'v1','price':'12','stocknum':5}]}")));
        DetailModelView sheet(QRect(0, Screen::height() - 49, Screen::width(), DetailModelView::heightForRows(data.rows())));
        data.fill(sheet);
        sheet.showOver(&screen->window);
        QWidget *const closeStrip = sheet.findChild<QWidget *>(QStringLiteral("closeButton"));
        QVERIFY(closeStrip && closeStrip->isVisible());

        const TestSupport::FocusWatch watch;
        HandMouse hand;
        if (byCloseStrip)
            hand.click(closeStrip, 0);
        else
            hand.click(&screen->window, QPoint(20, 20), 0);
        QVERIFY(!sheet.isVisible());

        QCOMPARE(screen->fields.faultAfterClosing(before, watch, [&sheet](const QWidget *w) { return sheet.isAncestorOf(w); }),
                 QString());
    }
};

ZOV_TEST_MAIN(TestVariantSheetFocus)
#include "tst_VariantSheetFocus.moc"
