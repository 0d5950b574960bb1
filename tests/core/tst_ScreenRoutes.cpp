#include "core/BaseViewController.h"
#include "core/ScreenRoutes.h"
#include "platform/ui/NavigationController.h"

#include "support/PendingScreen.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include <QtTest>

#include <memory>

// Folders open each other's screens by name. A route that cannot be made opens nothing, and
// the screen that asked for it tells the member; nothing stands in for a missing screen.
class tst_ScreenRoutes : public QObject
{
    Q_OBJECT
    const QString made = QStringLiteral("Made");

private slots:
    void cleanup()
    {
        ScreenRoutes::forget(made);
        TestSupport::settle();
    }

    void everyNameIsAScreenClassOnce()
    {
        const QStringList names = ScreenRoutes::names();
        QVERIFY(names.contains(ScreenRoutes::ZOVWebView));
        QVERIFY(names.contains(ScreenRoutes::CarzyRush));
        for (const QString &name : names) {
            QCOMPARE(names.count(name), 1);
            QVERIFY2(name.endsWith(QLatin1String("ViewController")), qPrintable(name));
        }
    }

    void aRouteWithoutAMakerMakesNothingAndSaysSo()
    {
        ScreenRoutes::forget(made);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("screen route Made has no screen"));
        const std::unique_ptr<ViewController> screen(ScreenRoutes::make(made, {{QStringLiteral("goodsID"), 42}}));
        QVERIFY(!screen);
    }

    void aDefinedMakerGetsTheInputsAndMayTurnThemDown()
    {
        QVariantMap seen;
        ScreenRoutes::define(made, [&seen](const QVariantMap &in) -> ViewController * {
            seen = in;
            return in.contains(QStringLiteral("ok")) ? new ViewController : nullptr;
        });
        QVERIFY(ScreenRoutes::isDefined(made));

        const std::unique_ptr<ViewController> screen(ScreenRoutes::make(made, {{QStringLiteral("ok"), 1}}));
        QVERIFY(screen);
        QCOMPARE(seen.value(QStringLiteral("ok")).toInt(), 1);
        // A screen made by a route answers to the route's name, whatever its class.
        QCOMPARE(ScreenRoutes::nameOf(screen.get()), made);

        // Refused inputs lead nowhere, and the log says which route (never the inputs).
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^screen route Made: missing or unreadable inputs"));
        const std::unique_ptr<ViewController> refused(ScreenRoutes::make(made, {{QStringLiteral("secret"), "x"}}));
        QVERIFY(!refused);
    }

    void openPushesOrTellsTheMember_data()
    {
        QTest::addColumn<bool>("defined");
        QTest::addColumn<bool>("accepts");
        QTest::newRow("made") << true << true;
        QTest::newRow("inputs turned down") << true << false;
        QTest::newRow("no maker") << false << false;
    }
    void openPushesOrTellsTheMember()
    {
        QFETCH(bool, defined);
        QFETCH(bool, accepts);
        if (defined)
            ScreenRoutes::define(made, [accepts](const QVariantMap &) -> ViewController * {
                return accepts ? new BaseViewController : nullptr;
            });
        TestSupport::ScreenFixture fixture;
        auto *from = fixture.push(new BaseViewController);
        if (!accepts)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^screen route Made"));
        ViewController *opened = ScreenRoutes::open(from, made);
        fixture.nav()->finishTransition();
        QCOMPARE(opened != nullptr, accepts);
        QCOMPARE(fixture.nav()->topViewController(), accepts ? opened : from);
        QCOMPARE(TestSupport::toastText(from), accepts ? QString() : QStringLiteral("网络或数据错误！"));
    }

    // A route of one screen at a time answers with the one it shows: nothing is pushed on the
    // screen that asked, and nothing went wrong as far as the member is concerned.
    void aScreenShownAlreadyIsNotPushedAgain()
    {
        TestSupport::ScreenFixture fixture;
        auto *shown = fixture.push(new BaseViewController);
        ScreenRoutes::define(made, [shown](const QVariantMap &) -> ViewController * { return shown; });
        auto *other = new BaseViewController;
        fixture.push(other);
        QCOMPARE(ScreenRoutes::open(other, made), static_cast<ViewController *>(shown));
        fixture.nav()->finishTransition();
        QCOMPARE(fixture.nav()->viewControllers(), (QList<ViewController *>{fixture.root(), shown, other}));
        QCOMPARE(TestSupport::toastText(other), QString());
        // A caller that pushes what make() gives pushes nothing, and owns nothing to delete.
        QVERIFY(!ScreenRoutes::make(made));
        QCOMPARE(fixture.nav()->viewControllers().size(), 3);
    }

    void aScreenOffAnyStackOpensNothing()
    {
        ScreenRoutes::define(made, [](const QVariantMap &) -> ViewController * { return new ViewController; });
        BaseViewController alone;
        QVERIFY(!ScreenRoutes::open(&alone, made));
        QVERIFY(!ScreenRoutes::open(nullptr, made));
    }

    // Tests keep stand-ins of their own; they answer to the route they stand for.
    void standInsAnswerToTheirRoute()
    {
        PendingScreen::standIn(made);
        const std::unique_ptr<ViewController> screen(ScreenRoutes::make(made, {{QStringLiteral("a"), 1}}));
        auto *standIn = qobject_cast<PendingScreen *>(screen.get());
        QVERIFY(standIn);
        QCOMPARE(standIn->inputs().value(QStringLiteral("a")).toInt(), 1);
        QCOMPARE(ScreenRoutes::nameOf(standIn), made);
        const PendingScreen direct(ScreenRoutes::Order, {});
        QCOMPARE(ScreenRoutes::nameOf(&direct), ScreenRoutes::Order);
        const BaseViewController plain;
        QCOMPARE(ScreenRoutes::nameOf(&plain), QStringLiteral("BaseViewController"));
        QCOMPARE(ScreenRoutes::nameOf(nullptr), QString());
    }
};

ZOV_TEST_MAIN(tst_ScreenRoutes)
#include "tst_ScreenRoutes.moc"
