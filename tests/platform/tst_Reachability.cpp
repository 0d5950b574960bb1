#include "support/TestMain.h"

#include "platform/foundation/Reachability.h"

#include <QSignalSpy>

using Statuses = QList<Reachability::Status>;

class TestReachability : public QObject
{
    Q_OBJECT
private slots:
    void startsReachableOnThisMachine()
    {
        Reachability &shared = Reachability::shared();
        QCOMPARE(&shared, &Reachability::shared());
        // The default backend fails here; a named one must have been loaded instead.
        QVERIFY2(!shared.backendName().isEmpty(), "no network information backend loaded");
        shared.startMonitoring();
        shared.startMonitoring();
        QVERIFY(shared.isReachable());
        QVERIFY(shared.status() != Reachability::NotReachable);
    }

    void deliversEachChangeExactlyOnce_data()
    {
        QTest::addColumn<Statuses>("set");
        QTest::addColumn<Statuses>("delivered");
        using R = Reachability;
        QTest::newRow("repeats are not changes")
            << Statuses{R::ReachableViaWiFi, R::ReachableViaWiFi, R::NotReachable, R::NotReachable, R::ReachableViaWiFi}
            << Statuses{R::NotReachable, R::ReachableViaWiFi};
        QTest::newRow("medium change while reachable")
            << Statuses{R::ReachableViaWiFi, R::ReachableViaWWAN, R::ReachableViaWWAN}
            << Statuses{R::ReachableViaWWAN};
        QTest::newRow("to and from unknown")
            << Statuses{R::ReachableViaWiFi, R::Unknown, R::NotReachable, R::Unknown}
            << Statuses{R::Unknown, R::NotReachable, R::Unknown};
    }
    void deliversEachChangeExactlyOnce()
    {
        QFETCH(Statuses, set);
        QFETCH(Statuses, delivered);
        Reachability reachability;
        reachability.setStatusForTesting(set.takeFirst());
        reachability.startMonitoring();

        Statuses seen;
        QObject handlerOwner;
        connect(&reachability, &Reachability::statusChanged, &handlerOwner,
                [&](Reachability::Status status) {
                    QCOMPARE(reachability.status(), status); // already current when told
                    seen << status;
                });
        for (Reachability::Status status : std::as_const(set))
            reachability.setStatusForTesting(status);
        QCOMPARE(seen, delivered);
    }

    void reachableMeansAnythingButNotReachable_data()
    {
        QTest::addColumn<Reachability::Status>("status");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("not reachable") << Reachability::NotReachable << false;
        QTest::newRow("wwan") << Reachability::ReachableViaWWAN << true;
        QTest::newRow("wifi") << Reachability::ReachableViaWiFi << true;
        QTest::newRow("unknown: try anyway") << Reachability::Unknown << true;
    }
    void reachableMeansAnythingButNotReachable()
    {
        QFETCH(Reachability::Status, status);
        QFETCH(bool, reachable);
        Reachability reachability;
        reachability.setStatusForTesting(status);
        QCOMPARE(reachability.isReachable(), reachable);
    }
};

ZOV_TEST_MAIN(TestReachability)
#include "tst_Reachability.moc"
