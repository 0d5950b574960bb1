#include "support/TestMain.h"

#include "platform/services/DesktopAlipayClient.h"
#include "platform/services/DesktopUnionPayClient.h"
#include "platform/services/SimulatedPayment.h"

#include <QPushButton>
#include <QSignalSpy>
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
        QTRY_COMPARE(result.value("resultStatus").toString(), QStringLiteral("4000"));
        UnionPayRecorder recorder;
        QVERIFY(!unionPay.startPay("tn", "00", nullptr, &recorder));
        QTRY_COMPARE(recorder.results, QStringList{"fail"});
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
