/*
 * Tests for the network watch: when its backend loads, how its first answer is given and how later
 * status changes are signalled. Test setters stand in for the backend's reports.
 * setStatusForTesting sets the status directly, and awaitAnswerForTesting holds back the first
 * answer until a test status arrives. This lets each case drive the sequence of statuses and
 * compare what the answered and statusChanged signals, and whenAnswered, report.
 */
#include "support/TestMain.h"

#include "platform/foundation/Reachability.h"

#include <QNetworkInformation>
#include <QSignalSpy>

#include <memory>

using Statuses = QList<Reachability::Status>;

class TestReachability : public QObject
{
    Q_OBJECT
private slots:
    // First: nothing in this process has loaded a backend yet.
    void backendLoadsOnlyWhenAsked()
    {
        // QtTest runs slots in declaration order, and QNetworkInformation's instance is
        // process-wide, so only this first slot can still see no backend loaded.
        Reachability reachability;
        QSignalSpy answered(&reachability, &Reachability::answered);
        QVERIFY(!reachability.hasAnswer());
        QVERIFY2(!QNetworkInformation::instance(), "constructing the watch loaded the backend");
        QVERIFY(reachability.backendName().isEmpty());

        // Monitoring is what loads the backend, and the first status it reads counts as the
        // answer, emitted once.
        reachability.startMonitoring();
        QVERIFY(QNetworkInformation::instance());
        QVERIFY(reachability.hasAnswer());
        QCOMPARE(answered.size(), 1);
        QCOMPARE(answered.first().first().value<Reachability::Status>(), reachability.status());
        QVERIFY(reachability.isReachable()); // "glib" reports this machine online
        // A second start neither reloads nor answers again, so the spy's count stays at one.
        reachability.startMonitoring();
        QCOMPARE(answered.size(), 1);

        // Asked for its status before monitoring, a watch answers at once, and only once.
        Reachability early;
        QSignalSpy earlyAnswered(&early, &Reachability::answered);
        QVERIFY(early.isReachable());
        QVERIFY(early.hasAnswer());
        QCOMPARE(early.backendName(), reachability.backendName());
        // Neither a later status read nor a later start repeats the answer given on the first
        // read.
        early.status();
        early.startMonitoring();
        QCOMPARE(earlyAnswered.size(), 1);
    }

    void startsReachableOnThisMachine()
    {
        // shared() hands out one instance, so calling startMonitoring on it twice must be
        // harmless.
        Reachability &shared = Reachability::shared();
        QCOMPARE(&shared, &Reachability::shared());
        shared.startMonitoring();
        shared.startMonitoring();
        // The default backend fails here; a named one must have been loaded instead.
        QVERIFY2(!shared.backendName().isEmpty(), "no network information backend loaded");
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
        // The first listed status is taken out and set before monitoring, so it is the starting
        // point rather than a change. In the first row WiFi starts; then WiFi (same), NotReachable
        // (change), NotReachable (same), WiFi (change) give {NotReachable, WiFi}.
        reachability.setStatusForTesting(set.takeFirst());
        reachability.startMonitoring();

        Statuses seen;
        // The connection's context is declared after `seen`, so it is destroyed first and the
        // connection goes with it before the lambda's captured list does.
        QObject handlerOwner;
        connect(&reachability, &Reachability::statusChanged, &handlerOwner,
                [&](Reachability::Status status) {
                    QCOMPARE(reachability.status(), status); // already current when told
                    seen << status;
                });
        // Each set status is compared with the current one, and only a difference emits
        // statusChanged.
        for (Reachability::Status status : std::as_const(set))
            reachability.setStatusForTesting(status);
        QCOMPARE(seen, delivered);
    }

    void testAnswerComesOnceThenChanges_data()
    {
        QTest::addColumn<Statuses>("set");
        QTest::addColumn<Statuses>("changes");
        using R = Reachability;
        QTest::newRow("answer alone") << Statuses{R::NotReachable} << Statuses{};
        QTest::newRow("the same again is no change") << Statuses{R::ReachableViaWiFi, R::ReachableViaWiFi}
                                                     << Statuses{};
        QTest::newRow("a change after the answer")
            << Statuses{R::NotReachable, R::ReachableViaWiFi, R::ReachableViaWiFi} << Statuses{R::ReachableViaWiFi};
        QTest::newRow("unknown first") << Statuses{R::Unknown, R::ReachableViaWWAN} << Statuses{R::ReachableViaWWAN};
    }
    void testAnswerComesOnceThenChanges()
    {
        QFETCH(Statuses, set);
        QFETCH(Statuses, changes);
        Reachability reachability;
        reachability.setStatusForTesting(Reachability::ReachableViaWiFi);
        // The preset WiFi stays in place, but the watch has not answered yet, even after
        // monitoring starts.
        reachability.awaitAnswerForTesting();
        QVERIFY(!reachability.hasAnswer());
        reachability.startMonitoring(); // under test the answer is the test's to give
        QVERIFY(!reachability.hasAnswer());

        QSignalSpy answered(&reachability, &Reachability::answered);
        Statuses seen;
        QObject handlerOwner;
        connect(&reachability, &Reachability::statusChanged, &handlerOwner,
                [&](Reachability::Status status) { seen << status; });
        // The first set status is the answer, emitted through answered and not statusChanged, even
        // when it differs from the preset WiFi ("answer alone": NotReachable, no changes). Later
        // statuses are compared with the answer: in "unknown first", Unknown answers and WWAN is
        // the one change.
        for (Reachability::Status status : std::as_const(set))
            reachability.setStatusForTesting(status);
        QCOMPARE(answered.size(), 1);
        QCOMPARE(answered.first().first().value<Reachability::Status>(), set.first());
        QCOMPARE(seen, changes);
        QCOMPARE(reachability.status(), set.last());
    }

    // A screen waiting for the first answer: told once, at once when it is known, never after its
    // context has gone, and never again for a later change.
    void whenAnsweredTellsOnce()
    {
        Reachability reachability;
        reachability.awaitAnswerForTesting();
        Statuses told;
        auto context = std::make_unique<QObject>();
        auto goneContext = std::make_unique<QObject>();
        bool toldGone = false;
        // Each callback is kept with its context, and a context destroyed before the answer drops
        // its callback, as goneContext does next.
        reachability.whenAnswered(context.get(), [&told](Reachability::Status status) { told << status; });
        reachability.whenAnswered(goneContext.get(), [&toldGone](Reachability::Status) { toldGone = true; });
        goneContext.reset();
        QVERIFY(told.isEmpty());

        // Only the first status reaches the callbacks; the change to WiFi that follows calls none
        // of them.
        reachability.setStatusForTesting(Reachability::NotReachable);
        reachability.setStatusForTesting(Reachability::ReachableViaWiFi);
        QCOMPARE(told, Statuses{Reachability::NotReachable});
        QVERIFY(!toldGone);

        // Once an answer exists, whenAnswered calls back at once with the current status, here
        // WiFi.
        reachability.whenAnswered(context.get(), [&told](Reachability::Status status) { told << status; });
        QCOMPARE(told, (Statuses{Reachability::NotReachable, Reachability::ReachableViaWiFi}));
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
        // Only NotReachable counts as unreachable; Unknown counts as reachable, so callers still
        // try the request.
        Reachability reachability;
        reachability.setStatusForTesting(status);
        QCOMPARE(reachability.isReachable(), reachable);
    }
};

ZOV_TEST_MAIN(TestReachability)
#include "tst_Reachability.moc"
