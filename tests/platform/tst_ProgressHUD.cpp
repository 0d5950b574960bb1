#include "support/TestMain.h"

#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"

#include <QPointer>

#include <memory>

namespace {
// A white view of its own, shown, for a HUD to cover.
std::unique_ptr<QWidget> whiteView(const QSize &size = QSize(320, 480))
{
    auto view = std::make_unique<QWidget>();
    view->resize(size);
    view->setAutoFillBackground(true);
    QPalette pal = view->palette();
    pal.setColor(QPalette::Window, Qt::white);
    view->setPalette(pal);
    view->show();
    return view;
}

// Asks another HUD to hide after a delay longer than any the test gave, and waits until it has:
// a timer of the test's that was still to fire has fired by then.
void waitForALaterHide()
{
    auto view = whiteView();
    ProgressHUD *later = ProgressHUD::showHUDAddedTo(view.get(), false);
    bool hidden = false;
    QObject::connect(later, &ProgressHUD::wasHidden, [&hidden] { hidden = true; });
    later->hide(false, 100);
    ZOV_TRY_VERIFY2_WITH_LIMIT(hidden, "the later hide never came", TestSupport::waitMs);
}

// A square coloured widget, the kind of picture a loading HUD shows.
QWidget *square(int side)
{
    auto *w = new QWidget;
    w->resize(side, side);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::red);
    w->setPalette(pal);
    return w;
}

void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Turns the fades on for one test and off again after it.
struct AnimationsOn {
    AnimationsOn() { Animations::setEnabled(true); }
    ~AnimationsOn() { Animations::setEnabled(false); }
};
} // namespace

class TestProgressHUD : public QObject
{
    Q_OBJECT
private slots:
    // The test main holds timed hides for every other test; here they run, as in the application.
    void initTestCase() { ProgressHUD::setTimedHidesHeld(false); }

    // Held (the other tests), a timed hide is only recorded: a toast a busy machine checks late is
    // still up; a show or a hide still ends it, and hides asked once released run again.
    void aHeldTimedHideWaitsForAShowOrAHide()
    {
        auto view = whiteView();
        QPointer<ProgressHUD> held = ProgressHUD::showHUDAddedTo(view.get(), false);
        held->setRemoveFromSuperViewOnHide(true);
        ProgressHUD::setTimedHidesHeld(true);
        held->hide(false, 0);
        ProgressHUD::setTimedHidesHeld(false);
        QCOMPARE(held->pendingHideDelay(), 0);
        waitForALaterHide();
        QVERIFY(held && held->isShowing());
        held->show(false);
        QCOMPARE(held->pendingHideDelay(), -1);

        ProgressHUD::setTimedHidesHeld(true);
        held->hide(false, 40);
        ProgressHUD::setTimedHidesHeld(false);
        QCOMPARE(held->pendingHideDelay(), 40);
        held->hide(false);
        QVERIFY(held.isNull() || !held->parentWidget());
    }

    void coversTheViewAndFollowsItsSize()
    {
        auto view = whiteView();
        auto *below = new QWidget(view.get());
        below->show();
        ProgressHUD *hud = ProgressHUD::showHUDAddedTo(view.get(), false);
        QCOMPARE(hud->geometry(), view->rect());
        QVERIFY(hud->isShowing());
        QCOMPARE(view->childAt(10, 10), hud); // on top: it takes the taps
        view->resize(200, 300);
        QCOMPARE(hud->geometry(), QRect(0, 0, 200, 300));
    }

    void aHUDMadeBeforeItsViewShowsStaysHidden()
    {
        QWidget view;
        view.resize(100, 100);
        ProgressHUD hud(&view);
        view.show();
        QVERIFY(hud.isHidden());
    }

    void textModeBox_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("severalLines");
        QTest::newRow("short") << QString("已收藏") << false;
        QTest::newRow("long") << QString("这是一条很长的提示信息，它需要在提示框里折成好几行才能显示完整，而不是越出屏幕") << true;
    }
    void textModeBox()
    {
        QFETCH(QString, message);
        QFETCH(bool, severalLines);
        auto view = whiteView(QSize(320, 480));
        auto *hud = new ProgressHUD(view.get());
        hud->setMode(ProgressHUD::Mode::Text);
        hud->setMargin(10);
        hud->setYOffset(-50);
        QFont font;
        font.setPixelSize(14);
        hud->setDetailsLabelFont(font);
        hud->setDetailsLabelText(message);
        hud->show(false);

        const QRect box = hud->boxRect();
        const QRect label = hud->detailsLabel()->geometry();
        QVERIFY(hud->detailsLabel()->isVisibleTo(hud));
        QCOMPARE(hud->detailsLabel()->text(), message);
        QCOMPARE(hud->detailsLabel()->font().pixelSize(), 14);
        // The label sits inside the box with the margin on each side.
        QCOMPARE(label.adjusted(-10, -10, 10, 10), box);
        // Centred across, 50 points above the middle.
        QVERIFY(qAbs(box.center().x() - 160) <= 1);
        QVERIFY(qAbs(box.center().y() - (240 - 50)) <= 1);
        // Never closer than two margins to the view's edges; long text wraps instead.
        QVERIFY(box.width() <= 320 - 2 * 10);
        const int lineHeight = QFontMetrics(font).height();
        QCOMPARE(label.height() >= 2 * lineHeight, severalLines);
        // Every line is there: the label is tall enough for its wrapped text.
        QVERIFY(label.height() >= hud->detailsLabel()->heightForWidth(label.width()));
    }

    void customViewWithClearBoxShowsOnlyThePicture()
    {
        auto view = whiteView(QSize(200, 200));
        auto *hud = new ProgressHUD(view.get());
        QWidget *picture = square(40);
        hud->setCustomView(picture);
        hud->setMargin(0);
        hud->setColor(Qt::transparent);
        hud->show(false);
        QCOMPARE(picture->parentWidget(), hud);
        QCOMPARE(picture->geometry(), QRect(80, 80, 40, 40));
        QCOMPARE(hud->boxRect(), picture->geometry());
        QVERIFY(!hud->detailsLabel()->isVisibleTo(hud));

        QImage shot = view->grab().toImage();
        QCOMPARE(shot.pixelColor(100, 100), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(79, 100), QColor(Qt::white));

        // With the default dark box and a margin, the area around the picture is darkened.
        hud->setColor(QColor(0, 0, 0, 204));
        hud->setMargin(10);
        shot = view->grab().toImage();
        QVERIFY(shot.pixelColor(75, 100).lightness() < 100);
        QCOMPARE(shot.pixelColor(100, 100), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(60, 100), QColor(Qt::white)); // outside the box
    }

    void delayedHide_data()
    {
        QTest::addColumn<bool>("removeOnHide");
        QTest::newRow("kept in the view") << false;
        QTest::newRow("removes itself") << true;
    }
    void delayedHide()
    {
        QFETCH(bool, removeOnHide);
        auto view = whiteView();
        QPointer<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(view.get(), true);
        hud->setRemoveFromSuperViewOnHide(removeOnHide);
        int hiddenSignals = 0;
        connect(hud, &ProgressHUD::wasHidden, this, [&] { ++hiddenSignals; });
        hud->hide(true, 60);
        QCOMPARE(hud->pendingHideDelay(), 60);
        QVERIFY(hud->isShowing());
        ZOV_TRY_COMPARE_WITH_LIMIT(hiddenSignals, 1, TestSupport::waitMs);
        if (removeOnHide) {
            QVERIFY(hud.isNull() || !hud->parentWidget()); // out of the view at once
            processDeletes();
            QVERIFY(hud.isNull());
            QVERIFY(view->findChildren<ProgressHUD *>().isEmpty());
        } else {
            QCOMPARE(hud->parentWidget(), view.get());
            QVERIFY(hud->isHidden());
            QCOMPARE(hud->pendingHideDelay(), -1);
        }
    }

    void showCancelsAPendingHide()
    {
        auto view = whiteView();
        ProgressHUD *hud = ProgressHUD::showHUDAddedTo(view.get(), false);
        hud->hide(false, 30);
        hud->show(false);
        QCOMPARE(hud->pendingHideDelay(), -1);
        // A hide asked later for a later time: once it has come, the cancelled one's time is over.
        waitForALaterHide();
        QVERIFY(hud->isShowing());
    }

    void aPendingHideDiesWithTheHUD()
    {
        auto view = whiteView();
        QPointer<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(view.get(), false);
        hud->setRemoveFromSuperViewOnHide(true);
        hud->hide(true, 30);
        view.reset(); // takes the HUD and its timer along
        QVERIFY(hud.isNull());
        waitForALaterHide(); // the timer's time passes without anything to fire
    }

    void fadesOnlyWhenAnimationsAreOn()
    {
        auto view = whiteView();
        ProgressHUD *hud = ProgressHUD::showHUDAddedTo(view.get(), true);
        QVERIFY(!hud->graphicsEffect()); // animations off: no fade at all
        hud->hide(true);
        QVERIFY(hud->isHidden());

        AnimationsOn on;
        hud->show(true);
        QVERIFY(hud->graphicsEffect());
        ZOV_TRY_VERIFY_WITH_LIMIT(!hud->graphicsEffect(), TestSupport::waitMs); // faded in, drawn directly again
        hud->hide(true);
        QVERIFY(!hud->isShowing());
        QVERIFY(!hud->isHidden()); // still fading out
        // Shown again during the fade-out: it stays.
        hud->show(true);
        QVERIFY(hud->isShowing());
        // Faded in again, past the end the fade-out would have had.
        ZOV_TRY_VERIFY_WITH_LIMIT(!hud->graphicsEffect(), TestSupport::waitMs);
        QVERIFY(!hud->isHidden());
        hud->hide(true);
        ZOV_TRY_VERIFY_WITH_LIMIT(hud->isHidden(), TestSupport::waitMs);
    }

    void staysAboveLaterChildrenOnlyWhileShown()
    {
        auto view = whiteView();
        auto *hud = new ProgressHUD(view.get());
        hud->setStaysOnTop(true);
        hud->lower();
        auto *older = new QWidget(view.get());
        older->show();
        hud->show(false);
        QCOMPARE(view->childAt(5, 5), hud);
        auto *later = new QWidget(view.get());
        later->setGeometry(0, 0, 50, 50);
        later->show();
        QCOMPARE(view->childAt(5, 5), hud);

        hud->hide(false);
        auto *whileHidden = new QWidget(view.get());
        whileHidden->setGeometry(0, 0, 50, 50);
        whileHidden->show();
        QCOMPARE(view->children().last(), whileHidden); // a hidden HUD keeps its place
        hud->show(false);
        QCOMPARE(view->childAt(5, 5), hud);
        QCOMPARE(hud->parentWidget()->children().last(), hud);
    }
};

ZOV_TEST_MAIN(TestProgressHUD)
#include "tst_ProgressHUD.moc"
