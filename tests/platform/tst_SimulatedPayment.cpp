#include "support/HandMouse.h"
#include "support/TestMain.h"

#include "platform/services/DesktopAlipayClient.h"
#include "platform/services/DesktopUnionPayClient.h"
#include "platform/services/SimulatedPayment.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>
#include <QWidget>

namespace {
struct UnionPayRecorder : UnionPayDelegate {
    QStringList results;
    void unionPayResult(const QString &result) override { results << result; }
};
} // namespace

// The desktop's Alipay and UnionPay stand-ins: not available unless the sandbox's setting asks
// for the simulated payment, whose sheet then ends each payment as the person chooses.
class TestSimulatedPayment : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        qunsetenv(SimulatedPayment::settingName);
        for (SimulatedPayment *sheet : SimulatedPayment::openSheets())
            sheet->choose(SimulatedPayment::Outcome::Cancelled);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void withoutTheSettingNothingPays_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::newRow("not given") << QByteArray();
        QTest::newRow("given as something else") << QByteArray("yes");
    }
    void withoutTheSettingNothingPays()
    {
        QFETCH(QByteArray, setting);
        if (!setting.isNull())
            qputenv(SimulatedPayment::settingName, setting);
        DesktopAlipayClient alipay;
        DesktopUnionPayClient unionPay;
        QVERIFY(!alipay.isAvailable());
        QVERIFY(!unionPay.isAvailable());
        QVariantMap result;
        alipay.payOrder("order", "zovmarket", [&](const QVariantMap &r) { result = r; });
        ZOV_TRY_COMPARE(result.value("resultStatus").toString(), QStringLiteral("4000"));
        UnionPayRecorder recorder;
        QVERIFY(!unionPay.startPay("tn", "00", nullptr, &recorder));
        ZOV_TRY_COMPARE(recorder.results, QStringList{"fail"});
        QVERIFY(SimulatedPayment::openSheets().isEmpty());
    }

    void theSheetEndsThePaymentAsChosen_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("alipayStatus");
        QTest::addColumn<QString>("unionPayResult");
        QTest::newRow("paid") << "simulatedPaySuccess" << "9000" << "success";
        QTest::newRow("failed") << "simulatedPayFailure" << "4000" << "fail";
        QTest::newRow("cancelled") << "simulatedPayCancel" << "6001" << "cancel";
    }
    void theSheetEndsThePaymentAsChosen()
    {
        QFETCH(QString, button);
        QFETCH(QString, alipayStatus);
        QFETCH(QString, unionPayResult);
        qputenv(SimulatedPayment::settingName, "1");
        QWidget window;
        window.resize(375, 667);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        DesktopAlipayClient alipay;
        QVERIFY(alipay.isAvailable());
        QStringList statuses;
        alipay.payOrder("order", "zovmarket", [&](const QVariantMap &r) { statuses << r.value("resultStatus").toString(); });
        QCOMPARE(SimulatedPayment::openSheets().size(), 1);
        SimulatedPayment *sheet = SimulatedPayment::openSheets().first();
        QCOMPARE(sheet->parentWidget(), &window);
        sheet->findChild<QPushButton *>(button)->click();
        QCOMPARE(statuses, QStringList{alipayStatus});
        QVERIFY(SimulatedPayment::openSheets().isEmpty());

        DesktopUnionPayClient unionPay;
        UnionPayRecorder recorder;
        QObject screen;
        QVERIFY(unionPay.startPay("tn", "00", &screen, &recorder));
        SimulatedPayment::openSheets().first()->findChild<QPushButton *>(button)->click();
        QCOMPARE(recorder.results, QStringList{unionPayResult});
    }

    // The order was paid another way: the screen that asked closes its sheet, which answers nobody.
    void aSheetClosedByItsScreenAnswersNobody()
    {
        qputenv(SimulatedPayment::settingName, "1");
        DesktopAlipayClient alipay;
        DesktopUnionPayClient unionPay;
        QObject screen;
        QObject otherScreen;
        int alipayAnswers = 0;
        alipay.payOrder("order", "zovmarket", [&](const QVariantMap &) { ++alipayAnswers; }, &screen);
        UnionPayRecorder recorder;
        QVERIFY(unionPay.startPay("tn", "00", &otherScreen, &recorder));
        QCOMPARE(SimulatedPayment::openSheets().size(), 2);

        alipay.endPayment(&screen);
        QCOMPARE(SimulatedPayment::openSheets().size(), 1);
        unionPay.endPayment(&otherScreen);
        QVERIFY(SimulatedPayment::openSheets().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(alipayAnswers, 0);
        QVERIFY(recorder.results.isEmpty());
        alipay.endPayment(nullptr); // nobody's sheet: nothing
    }

    // The sheet is an overlay: the second click of a double click whose first opened it presses
    // none of its buttons, the second of one whose first closed it reaches nothing beneath, and
    // while it is up nothing beneath takes a tap.
    void aTapBelongsToWhatItWasAimedAt()
    {
        qputenv(SimulatedPayment::settingName, "1");
        QWidget window;
        window.resize(375, 667);
        auto *beneath = new QPushButton(QStringLiteral("beneath"), &window);
        beneath->setGeometry(window.rect());
        int pressedBeneath = 0;
        connect(beneath, &QPushButton::clicked, [&] { ++pressedBeneath; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();

        DesktopAlipayClient alipay;
        QStringList statuses;
        const auto pay = [&] {
            alipay.payOrder("order", "zovmarket", [&](const QVariantMap &r) { statuses << r.value("resultStatus").toString(); });
        };
        // Where the sheet's "模拟支付成功" lies.
        pay();
        QCOMPARE(SimulatedPayment::openSheets().size(), 1);
        const QPoint at = TestSupport::HandMouse::centreOf(
            SimulatedPayment::openSheets().first()->findChild<QPushButton *>("simulatedPaySuccess"));
        SimulatedPayment::openSheets().first()->choose(SimulatedPayment::Outcome::Cancelled);
        statuses.clear();

        // The first click opens the sheet (as a payment row does); the second does not pay.
        TestSupport::HandMouse hand;
        hand.click(&window, at, 0);
        QCOMPARE(pressedBeneath, 1);
        pay();
        QCOMPARE(window.childAt(at)->objectName(), QStringLiteral("simulatedPaySuccess"));
        hand.click(&window, at, 150);
        QCOMPARE(SimulatedPayment::openSheets().size(), 1);
        QVERIFY(statuses.isEmpty());
        // Outside its box the sheet's shade takes the tap: nothing beneath is pressed.
        hand.click(&window, QPoint(5, 5), interval + 200);
        QCOMPARE(pressedBeneath, 1);
        QCOMPARE(SimulatedPayment::openSheets().size(), 1);

        // A tap after the interval pays; the tail of its double click presses nothing beneath.
        hand.click(&window, at, 2 * interval + 400);
        QCOMPARE(statuses, QStringList{"9000"});
        QVERIFY(SimulatedPayment::openSheets().isEmpty());
        hand.click(&window, at, 2 * interval + 550);
        QCOMPARE(pressedBeneath, 1);
        // The member's next tap there works at once.
        hand.click(&window, at, 3 * interval + 800);
        QCOMPARE(pressedBeneath, 2);
    }

    void anAnswerNeverReachesAScreenThatIsGone()
    {
        qputenv(SimulatedPayment::settingName, "1");
        DesktopAlipayClient alipay;
        int answers = 0;
        auto context = std::make_unique<QObject>();
        alipay.payOrder("order", "zovmarket", [&](const QVariantMap &) { ++answers; }, context.get());
        context.reset();
        QVERIFY(SimulatedPayment::openSheets().first()->choose(SimulatedPayment::Outcome::Paid));
        QCOMPARE(answers, 0);
    }
};

ZOV_TEST_MAIN(TestSimulatedPayment)
#include "tst_SimulatedPayment.moc"
