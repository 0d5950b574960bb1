#include "support/TestMain.h"
#include "support/TextFit.h"

#include "platform/services/PushService.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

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

// A toast in the screens' font, up for a second.
QPointer<ProgressHUD> showToast(QWidget *view, const QString &message)
{
    QFont font;
    font.setPixelSize(14);
    return ProgressHUD::showToast(view, message, font, 1000);
}

// The messages of the toasts up in `window`, over whichever of its views.
QStringList toastsUp(QWidget *window)
{
    QStringList up;
    for (const ProgressHUD *hud : window->findChildren<ProgressHUD *>())
        if (hud->isToast() && hud->isShowing() && hud->parentWidget())
            up << hud->detailsLabelText();
    return up;
}

// A window of the phone's size with `count` screens' views over one another, all but the last
// hidden, as a navigation stack keeps them.
struct StackedScreens {
    explicit StackedScreens(int count, const QSize &size = QSize(375, 667))
    {
        window.resize(size);
        for (int i = 0; i < count; ++i) {
            auto *view = new QWidget(&window);
            view->setGeometry(window.rect());
            view->setVisible(i == count - 1);
            views << view;
        }
        window.show();
    }
    QWidget window;
    QList<QWidget *> views;
};

// Where the label draws its lines, in the HUD's coordinates, whatever their wrapping.
QRectF drawnText(const ProgressHUD *hud)
{
    const QLabel *label = hud->detailsLabel();
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRectF lines = QFontMetricsF(label->font()).boundingRect(QRectF(label->contentsRect()), flags, label->text());
    return lines.translated(label->pos());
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
        QCOMPARE(hud->detailsLabelText(), message);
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

    // ------------------------------------------------------------ one toast at a time

    // Three toasts in a row, over the window's screens as listed (the last shown, the others
    // below it in the stack): only the newest is up, the others are gone from their views.
    void aNewerToastTakesTheOldersPlace_data()
    {
        QTest::addColumn<QList<int>>("screens");
        QTest::newRow("same view") << QList<int>{0, 0, 0};
        QTest::newRow("another screen of the window") << QList<int>{0, 1, 0};
        QTest::newRow("a screen pushed on top") << QList<int>{0, 0, 1};
        QTest::newRow("each on its own screen") << QList<int>{2, 1, 0};
    }
    void aNewerToastTakesTheOldersPlace()
    {
        QFETCH(QList<int>, screens);
        StackedScreens stack(3);
        QList<QPointer<ProgressHUD>> toasts;
        for (int i = 0; i < screens.size(); ++i) {
            toasts << showToast(stack.views.at(screens.at(i)), QStringLiteral("第%1条").arg(i + 1));
            QCOMPARE(toastsUp(&stack.window), QStringList{QStringLiteral("第%1条").arg(i + 1)});
        }
        processDeletes();
        QVERIFY(toasts.at(0).isNull());
        QVERIFY(toasts.at(1).isNull());
        QVERIFY(toasts.at(2) && toasts.at(2)->isShowing());
        // The newest keeps its own time.
        QCOMPARE(toasts.at(2)->pendingHideDelay(), 1000);
    }

    // A toast fading out when the next comes is gone at once, not drawn under the new one.
    void aFadingToastGoesAtOnce()
    {
        AnimationsOn on;
        StackedScreens stack(1);
        QPointer<ProgressHUD> older = showToast(stack.views.first(), QStringLiteral("旧的"));
        older->hide(true);
        QVERIFY(older->isVisible()); // still fading out
        showToast(stack.views.first(), QStringLiteral("新的"));
        QVERIFY(older.isNull() || older->isHidden());
        QCOMPARE(toastsUp(&stack.window), QStringList{QStringLiteral("新的")});
    }

    // What is not a toast of the same window stays: the loading indicator (the screens hide it
    // themselves when their request ends), a text HUD that is no toast, another window's toast.
    void aToastLeavesOtherHUDsAlone()
    {
        StackedScreens stack(1);
        QWidget *view = stack.views.first();
        ProgressHUD *loading = ProgressHUD::showHUDAddedTo(view, false);
        auto *uploading = new ProgressHUD(view);
        uploading->setMode(ProgressHUD::Mode::Text);
        uploading->setDetailsLabelText(QStringLiteral("正在上传..."));
        uploading->show(false);
        StackedScreens otherWindow(1);
        QPointer<ProgressHUD> elsewhere = showToast(otherWindow.views.first(), QStringLiteral("另一个窗口"));

        showToast(view, QStringLiteral("提示"));
        QVERIFY(loading->isShowing());
        QVERIFY(uploading->isShowing());
        QVERIFY(elsewhere && elsewhere->isShowing());
        // Nor does a loading indicator shown later take a toast away.
        loading->hide(false);
        loading->show(false);
        QCOMPARE(toastsUp(&stack.window), QStringList{QStringLiteral("提示")});
    }

    // ------------------------------------------------------------ a toast's text

    void aToastsTextStaysInsideIt_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("cut");
        const QString address = QStringLiteral("新地址：") + QStringLiteral("ShenzhenNanshanKejiyuanNanqu").repeated(40);
        const struct {
            const char *name;
            QString message;
            bool cut;
        } rows[] = {
            {"short", QStringLiteral("已收藏"), false},
            {"lines of their own", QStringLiteral("第一行\n第二行\r\n\n第四行"), false},
            {"many blank lines after it", QStringLiteral("提示") + QString(500, QLatin1Char('\n')), false},
            {"a word wider than the toast", QStringLiteral("订单号 ") + QString(90, QLatin1Char('W')) + QStringLiteral(" 已发货"), false},
            {"a long address in a push", PushService::shownAlert(address), false},
            {"chinese, too long for the window", QString(3000, QChar(0x5B57)), true},
            {"emoji, too long for the window", QStringLiteral("\U0001F600").repeated(2000), true},
            {"combining marks, too long for the window", QStringLiteral("e\u0301\u0323").repeated(2000), true},
            {"words, too long for the window", QStringLiteral("deliver ").repeated(500), true},
        };
        for (const QSize size : {QSize(375, 667), QSize(320, 480)})
            for (const auto &row : rows)
                QTest::addRow("%dx%d: %s", size.width(), size.height(), row.name) << size << row.message << row.cut;
    }
    void aToastsTextStaysInsideIt()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, message);
        QFETCH(bool, cut);
        StackedScreens stack(1, screen);
        QPointer<ProgressHUD> toast = showToast(stack.views.first(), message);
        QVERIFY(toast && toast->isShowing());
        const QLabel *label = toast->detailsLabel();
        QCOMPARE(toast->detailsLabelText(), message);

        // The box lies inside the view, the label inside the box, the drawn lines inside the label.
        QVERIFY2(toast->rect().contains(toast->boxRect()), qPrintable(QStringLiteral("box %1,%2 %3x%4")
            .arg(toast->boxRect().x()).arg(toast->boxRect().y()).arg(toast->boxRect().width()).arg(toast->boxRect().height())));
        QVERIFY(toast->boxRect().contains(label->geometry()));
        const QRectF drawn = drawnText(toast);
        QVERIFY2(QRectF(label->geometry()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn),
                 qPrintable(QStringLiteral("lines drawn %1 wide in a label %2 wide").arg(drawn.width()).arg(label->width())));
        const QString why = TestSupport::textCut(label);
        QVERIFY2(why.isEmpty(), qPrintable(why));

        // Nothing is lost but where the text is cut, and the cut ends in "…" between two
        // characters as they are read.
        const auto withoutSpace = [](QString text) {
            text.remove(QRegularExpression(QStringLiteral("\\s")));
            return text;
        };
        const QString shown = withoutSpace(label->text());
        const QString whole = withoutSpace(message);
        // No line ends inside a character: not between a surrogate pair, nor before a mark.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, whole);
        int lineEnd = 0;
        for (const QString &line : label->text().split(QLatin1Char('\n'))) {
            lineEnd += int(withoutSpace(line).remove(QChar(0x2026)).size());
            graphemes.setPosition(std::min(lineEnd, int(whole.size())));
            QVERIFY2(graphemes.isAtBoundary(), qPrintable(QStringLiteral("a line ends inside a character at %1").arg(lineEnd)));
        }
        if (!cut) {
            QCOMPARE(shown, whole);
            return;
        }
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(label->text().right(20)));
        const QString kept = shown.chopped(1);
        QVERIFY(!kept.isEmpty());
        QVERIFY(whole.startsWith(kept));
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
