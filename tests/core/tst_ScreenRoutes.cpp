#include "core/PendingScreen.h"
#include "core/ScreenRoutes.h"

#include "support/TestMain.h"

#include <QtTest>

#include <memory>

// Folders open each other's screens by name; a screen without a maker opens as a placeholder that
// keeps its inputs instead of nothing.
class tst_ScreenRoutes : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { ScreenRoutes::forget(QStringLiteral("Made")); }

    void anUndefinedScreenOpensAPlaceholderWithItsInputs()
    {
        const QVariantMap inputs{{QStringLiteral("goodsID"), QStringLiteral("42")}};
        std::unique_ptr<ViewController> screen(ScreenRoutes::make(QStringLiteral("Missing"), inputs));
        auto *pending = qobject_cast<PendingScreen *>(screen.get());
        QVERIFY(pending);
        QCOMPARE(pending->screenName(), QStringLiteral("Missing"));
        QCOMPARE(pending->inputs(), inputs);
    }

    void aDefinedMakerGetsTheInputsAndMayTurnThemDown()
    {
        QVariantMap seen;
        ScreenRoutes::define(QStringLiteral("Made"), [&seen](const QVariantMap &in) -> ViewController * {
            seen = in;
            return in.contains(QStringLiteral("ok")) ? new ViewController : nullptr;
        });
        QVERIFY(ScreenRoutes::isDefined(QStringLiteral("Made")));

        std::unique_ptr<ViewController> made(ScreenRoutes::make(QStringLiteral("Made"), {{QStringLiteral("ok"), 1}}));
        QVERIFY(!qobject_cast<PendingScreen *>(made.get()));
        QCOMPARE(seen.value(QStringLiteral("ok")).toInt(), 1);

        // Inputs the maker refuses still lead somewhere visible.
        std::unique_ptr<ViewController> refused(ScreenRoutes::make(QStringLiteral("Made"), {}));
        QVERIFY(qobject_cast<PendingScreen *>(refused.get()));
    }
};

ZOV_TEST_MAIN(tst_ScreenRoutes)
#include "tst_ScreenRoutes.moc"
