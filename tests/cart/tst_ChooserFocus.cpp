// The keyboard focus across the cart's choosers over a screen with text fields: the settlement
// group chooser and the red-packet chooser give the focus back, whichever way they close, to the
// field that had it when they opened (its text not selected), or to nothing when nothing had it;
// the next field in the focus chain never takes it.
#include "support/FocusWatch.h"
#include "support/HandMouse.h"
#include "support/JsonFixture.h"
#include "support/TestMain.h"

#include "cart/CartSettleView.h"
#include "cart/InvoiceRedPacketView.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShadeView.h"

#include <QApplication>

#include <memory>

using TestSupport::HandMouse;

// Every test row gets a new window whose text fields can take the focus, built in init and
// destroyed in cleanup, so focus left by one row never carries into the next.
class TestChooserFocus : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSupport::WindowWithFields> screen;

private slots:
    void init()
    {
        screen = std::make_unique<TestSupport::WindowWithFields>();
        // Focus can only land in the active window, so the row stops here if the window never
        // becomes active.
        QVERIFY(QTest::qWaitForWindowActive(&screen->window));
    }
    void cleanup()
    {
        screen.reset();
        // Runs pending deleteLater calls now, so widgets queued for deletion by a closed chooser
        // are gone before the next row builds its window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void closingGivesTheFocusBack_data()
    {
        QTest::addColumn<QString>("chooser");
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("fieldFocused");
        // Each list starts with a chooser's name and goes on with the roads that close it; every
        // road is tried with and without a focused field, 3 × 2 + 2 × 2 = 10 rows.
        const QStringList roads[] = {{QStringLiteral("group chooser"), QStringLiteral("close button"),
                                      QStringLiteral("shade"), QStringLiteral("a group")},
                                     {QStringLiteral("red-packet chooser"), QStringLiteral("shade"),
                                      QStringLiteral("a red packet")}};
        // r starts at 1 because entry 0 is the chooser's name, not a road.
        for (const QStringList &chooser : roads)
            for (qsizetype r = 1; r < chooser.size(); ++r)
                for (const bool focused : {true, false})
                    QTest::addRow("%s, %s, %s", qPrintable(chooser.first()), qPrintable(chooser.at(r)),
                                  focused ? "a field had it" : "nothing had it")
                        << chooser.first() << chooser.at(r) << focused;
    }
    void closingGivesTheFocusBack()
    {
        QFETCH(QString, chooser);
        QFETCH(QString, road);
        QFETCH(bool, fieldFocused);
        // nullptr clears the focus for the rows where nothing had it.
        TestSupport::focusOn(fieldFocused ? screen->fields.field : nullptr);
        QWidget *const before = QApplication::focusWidget();
        // Checks the starting point itself, so a later failure can only come from the chooser.
        QCOMPARE(before, fieldFocused ? screen->fields.field : nullptr);

        // The row owns the chooser though it is parented to the window; deleting it at the row's
        // end takes it out of the window before cleanup destroys the window.
        std::unique_ptr<QWidget> overlay;
        // A QPointer reads null if the widget is deleted, so the check before the tap reports the
        // road instead of using a dangling pointer.
        QPointer<QWidget> target; // what the member taps
        if (chooser == QLatin1String("group chooser")) {
            auto *settle = new CartSettleView;
            overlay.reset(settle);
            CartGoodsModel bonded;
            bonded.setName(QStringLiteral("保税仓"));
            CartGoodsModel paid;
            paid.setName(QStringLiteral("完税仓"));
            // Parented to the window and sized to it, so the chooser covers the fields.
            settle->setParent(&screen->window);
            settle->setGeometry(screen->window.rect());
            // Two sections over two goods models; rows().value(1) below takes the second row and
            // gives null when there are fewer.
            settle->setSectionsArray({0, 1}, {bonded, paid});
            // An empty handler, so a tap on a group closes the chooser and does nothing more.
            settle->setGoSettleSection([](int) {});
            settle->show();
            settle->raise();
            // For the shade road target stays null and the click goes by window position instead.
            if (road == QLatin1String("close button"))
                target = settle->findChild<QWidget *>(QStringLiteral("closeButton"));
            else if (road == QLatin1String("a group"))
                target = settle->rows().value(1);
        } else {
            auto *packets = new InvoiceRedPacketView(screen->window.rect());
            overlay.reset(packets);
            // Two usable packets, no current choice and an order without discount, so the list
            // shows and its second row exists.
            packets->setRedPacketArray(
                Json::models<BonusModel>(TestSupport::json(QStringLiteral("[{'id':'1','status':1,'amount':'5'},"
                                                                          "{'id':'2','status':1,'amount':'10'}]"))),
                std::nullopt, false);
            packets->showRedPacketView(&screen->window);
            if (road == QLatin1String("a red packet"))
                target = packets->tableView()->cellForRowAtIndexPath(IndexPath(0, 1));
        }
        QVERIFY(overlay->isVisible());

        // Made once the chooser is up and before the tap, so it covers only the closing.
        const TestSupport::FocusWatch watch;
        HandMouse hand;
        if (road == QLatin1String("shade")) {
            // A point near the window's top-left corner, where the shade lies and no panel.
            hand.click(&screen->window, QPoint(20, 20), 0);
        } else {
            // The road's name is the failure message, telling which control was missing or hidden.
            QVERIFY2(target && target->isVisible(), qPrintable(road));
            hand.click(target, 0);
        }
        QVERIFY(!overlay->isVisible());

        const QWidget *const chooserWidget = overlay.get();
        // Any widget inside the chooser counts as part of it; an empty string passes, and any
        // other text fails the row and is printed by QCOMPARE.
        QCOMPARE(screen->fields.faultAfterClosing(before, watch,
                                           [chooserWidget](const QWidget *w) { return chooserWidget->isAncestorOf(w); }),
                 QString());
    }
};

ZOV_TEST_MAIN(TestChooserFocus)
#include "tst_ChooserFocus.moc"
