#include "support/TestMain.h"

#include "goods/DetailNumCell.h"
#include "goods/DetailTipsCell.h"
#include "platform/ui/Screen.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {
// A quantity row in a phone-sized window, with the counts it reported.
struct NumRow
{
    QWidget window;
    DetailNumCell *cell = nullptr;
    QStringList reports;

    NumRow(const QString &count, const QString &isalone = QString())
    {
        window.resize(Screen::width(), Screen::height());
        cell = new DetailNumCell(TableViewCell::Style::Default, DetailNumCell::identifier(), &window);
        cell->setGeometry(0, 100, Screen::width(), 50);
        cell->setIsalone(isalone);
        cell->setCount(count);
        cell->setGoodsNum([this](const QString &text) { reports << text; });
        window.show();
    }

    // "count | minus look/enabled | plus enabled": "2 | on+ | +" reads count 2, minus active and
    // enabled, plus enabled; "-" marks a disabled button.
    QString state() const
    {
        QString minus = cell->minusButton()->isChecked() ? "on" : "off";
        minus += cell->minusButton()->isEnabled() ? "+" : "-";
        return QStringList{cell->countLabel()->text(), minus, cell->addButton()->isEnabled() ? "+" : "-"}.join(" | ");
    }
};

void tap(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}
} // namespace

class TestQuantityAndTips : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { Animations::setEnabled(false); }

    // Taps on minus and plus, from a count the sheet set: what is shown and what is reported.
    void buttons_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("isalone");
        QTest::addColumn<QString>("taps"); // "+" plus, "-" minus
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("reports");

        QTest::newRow("minus at 1 does nothing") << "1" << "" << "-" << "1 | off- | +" << QStringList{};
        QTest::newRow("minus from 2 gives 1, inactive") << "2" << "" << "-" << "1 | off- | +" << QStringList{"1"};
        QTest::newRow("plus from 1 makes minus active") << "1" << "" << "+" << "2 | on+ | +" << QStringList{"2"};
        QTest::newRow("plus up and minus down") << "1" << "" << "+++-" << "3 | on+ | +" << QStringList{"2", "3", "4", "3"};
        QTest::newRow("plus keeps counting past 50") << "49" << "" << "+++" << "52 | on+ | +"
                                                     << QStringList{"50", "51", "52"};
        QTest::newRow("minus from above 50") << "51" << "" << "-" << "50 | on+ | +" << QStringList{"50"};
        QTest::newRow("plus stops at the guard") << "9998" << "" << "++" << "9999 | on+ | -" << QStringList{"9999"};
        QTest::newRow("fixed quantity ignores taps") << "3" << "1" << "+-" << "3 | on- | -" << QStringList{};
        QTest::newRow("a filled count above 1 shows minus active") << "7" << "" << "" << "7 | on+ | +" << QStringList{};
        QTest::newRow("count above 50 shows as set") << "99" << "" << "" << "99 | on+ | +" << QStringList{};
        QTest::newRow("count beyond the guard") << "123456789012" << "" << "" << "1 | off- | +" << QStringList{};
        QTest::newRow("count just beyond the guard") << "10000" << "" << "" << "9999 | on+ | -" << QStringList{};
        QTest::newRow("count of 0 shows 1") << "0" << "" << "" << "1 | off- | +" << QStringList{};
        QTest::newRow("count that is no number shows 1") << "abc" << "" << "+" << "2 | on+ | +" << QStringList{"2"};
    }
    void buttons()
    {
        QFETCH(QString, count);
        QFETCH(QString, isalone);
        QFETCH(QString, taps);
        NumRow row(count, isalone);
        for (const QChar t : taps)
            tap(t == '+' ? row.cell->addButton() : row.cell->minusButton());
        QTEST(row.state(), "state");
        QTEST(row.reports, "reports");
    }

    // The wheel: opened by a tap on the count, over the whole window; "确定" applies the row turned
    // to, "取消" and the grey area close it without a change.
    void wheel_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("turnTo"); // picker row; -1 leaves it where it opened
        QTest::addColumn<QString>("close"); // "ensure", "cancel", "grey"
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("reports");

        QTest::newRow("ensure on row 50") << "1" << 49 << "ensure" << "50 | on+ | +" << QStringList{"50"};
        QTest::newRow("ensure on the first row") << "5" << 0 << "ensure" << "1 | off- | +" << QStringList{"1"};
        QTest::newRow("ensure without turning keeps the count") << "7" << -1 << "ensure" << "7 | on+ | +" << QStringList{"7"};
        QTest::newRow("cancel") << "5" << 20 << "cancel" << "5 | on+ | +" << QStringList{};
        QTest::newRow("grey area") << "5" << 20 << "grey" << "5 | on+ | +" << QStringList{};
        // The wheel ends at 50: a count beyond it opens the wheel on its last row.
        QTest::newRow("ensure from above the wheel") << "60" << -1 << "ensure" << "50 | on+ | +" << QStringList{"50"};
        QTest::newRow("cancel above the wheel") << "60" << 3 << "cancel" << "60 | on+ | +" << QStringList{};
    }
    void wheel()
    {
        QFETCH(QString, count);
        QFETCH(int, turnTo);
        QFETCH(QString, close);
        NumRow row(count);
        QVERIFY(!row.cell->isWheelOpen());
        tap(row.cell->countLabel());
        QVERIFY(row.cell->isWheelOpen());

        QListWidget *picker = row.cell->picker();
        QCOMPARE(picker->count(), 50);
        QCOMPARE(picker->item(0)->text(), QString("1"));
        QCOMPARE(picker->item(49)->text(), QString("50"));
        QCOMPARE(picker->currentRow(), qMin(count.toInt(), 50) - 1);
        const int W = row.window.width();
        const int H = row.window.height();
        QCOMPARE(row.cell->controlView()->parentWidget(), &row.window);
        QCOMPARE(row.cell->controlView()->geometry(), QRect(0, 0, W, H - 180));
        QCOMPARE(row.cell->countView()->geometry(), QRect(0, H - 180, W, 180));

        if (turnTo >= 0)
            picker->setCurrentRow(turnTo);
        if (close == "ensure")
            tap(row.cell->ensureButton());
        else if (close == "cancel")
            tap(row.cell->cancelButton());
        else
            tap(row.cell->controlView());
        QVERIFY(!row.cell->isWheelOpen());
        QTEST(row.state(), "state");
        QTEST(row.reports, "reports");

        // The same wheel comes back, on the count now shown.
        QPointer<QWidget> panel = row.cell->countView();
        tap(row.cell->countLabel());
        QCOMPARE(row.cell->countView(), panel.data());
        QCOMPARE(picker->currentRow(), qMin(row.cell->count(), 50) - 1);
    }

    void fixedQuantityOpensNoWheel()
    {
        NumRow row("2", "1");
        tap(row.cell->countLabel());
        QVERIFY(!row.cell->isWheelOpen());
        QVERIFY(!row.cell->isCountTappable());
        // The goods changes to one that may be bought in any number: taps work again.
        row.cell->setIsalone("0");
        tap(row.cell->countLabel());
        QVERIFY(row.cell->isWheelOpen());
    }

    void wheelGoesWithTheRow()
    {
        NumRow row("1");
        tap(row.cell->countLabel());
        QPointer<QWidget> control = row.cell->controlView();
        QPointer<QWidget> panel = row.cell->countView();
        delete row.cell;
        QVERIFY(control.isNull());
        QVERIFY(panel.isNull());
    }

    // The notices take turns, the arriving one at the top of the strip, the other parked below.
    void rotationOrder()
    {
        QWidget window;
        auto *cell = new DetailTipsCell(TableViewCell::Style::Default, DetailTipsCell::identifier(), &window);
        auto positions = [cell] {
            return QStringLiteral("%1 %2 %3").arg(cell->tips1()->y()).arg(cell->tips2()->y()).arg(cell->visibleNotice());
        };
        const QString first = DetailTipsCell::firstNotice();
        const QString second = DetailTipsCell::secondNotice();
        QCOMPARE(cell->tips1()->text(), first);
        QCOMPARE(cell->tips2()->text(), second);
        QCOMPARE(positions(), "0 30 " + first);
        cell->swapNotices();
        QCOMPARE(positions(), "30 0 " + second);
        cell->swapNotices();
        QCOMPARE(positions(), "0 30 " + first);
        cell->swapNotices();
        QCOMPARE(positions(), "30 0 " + second);
        QCOMPARE(cell->count(), 3);
    }

    // With animations, a swap scrolls in 0.3 s; a tick in the middle of one ends it first.
    void animatedSwap()
    {
        Animations::setEnabled(true);
        QWidget window;
        auto *cell = new DetailTipsCell(TableViewCell::Style::Default, DetailTipsCell::identifier(), &window);
        cell->pause();
        cell->swapNotices();
        ZOV_TRY_COMPARE(cell->tips2()->y(), 0);
        ZOV_TRY_COMPARE(cell->tips1()->y(), 30);
        cell->swapNotices();
        cell->swapNotices(); // before the last swap ended
        ZOV_TRY_COMPARE(cell->tips2()->y(), 0);
        ZOV_TRY_COMPARE(cell->tips1()->y(), 30);
        QCOMPARE(cell->visibleNotice(), DetailTipsCell::secondNotice());
    }

    void timerRunsEveryThreeSecondsFromCreation()
    {
        DetailTipsCell cell;
        QVERIFY(cell.timer()->isActive());
        QCOMPARE(cell.timer()->interval(), 3000);
        QVERIFY(!cell.timer()->isSingleShot());
        QCOMPARE(cell.timer()->parent(), &cell);
        QCOMPARE(cell.count(), 0);
    }

    void pauseAndResume()
    {
        DetailTipsCell cell;
        cell.setInterval(15);
        ZOV_TRY_VERIFY(cell.count() >= 2);

        cell.pause();
        QVERIFY(cell.isPaused());
        QVERIFY(!cell.timer()->isActive());
        const int paused = cell.count();
        // Five turns of the interval, each seen to pass.
        QVERIFY(TestSupport::letTimerTick(15, 5));
        QCOMPARE(cell.count(), paused);

        // Resumed after turning: the next notice at once, then on every tick.
        cell.resume();
        QCOMPARE(cell.count(), paused + 1);
        QVERIFY(cell.timer()->isActive());
        ZOV_TRY_VERIFY(cell.count() >= paused + 3);

        // Resuming a running row changes nothing.
        cell.pause();
        cell.resume();
        const int running = cell.count();
        cell.resume();
        QCOMPARE(cell.count(), running);

        // An interval set while paused waits for the resume.
        cell.pause();
        cell.setInterval(3000);
        QVERIFY(!cell.timer()->isActive());
    }

    void freshRowWaitsAFullIntervalAfterResume()
    {
        DetailTipsCell cell;
        cell.pause();
        cell.resume();
        QCOMPARE(cell.count(), 0);
        QVERIFY(cell.timer()->isActive());
        QCOMPARE(cell.timer()->interval(), 3000);
    }

    void timerGoesWithTheRow()
    {
        auto *cell = new DetailTipsCell;
        QPointer<QTimer> timer = cell->timer();
        delete cell;
        QVERIFY(timer.isNull());
    }
};

ZOV_TEST_MAIN(TestQuantityAndTips)
#include "tst_QuantityAndTips.moc"
