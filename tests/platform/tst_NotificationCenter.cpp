/*
 * Tests for NotificationCenter. Observers under a posted name run in the order they were added,
 * and observers under other names do not run. An observer goes away with its owner QObject, even
 * when that owner is destroyed during delivery. Removing an observer by name leaves the owner's
 * other names alone.
 */
#include "support/TestMain.h"

#include "platform/foundation/NotificationCenter.h"

class TestNotificationCenter : public QObject
{
    Q_OBJECT
private slots:
    void deliversByNameInOrder()
    {
        NotificationCenter center;
        QObject owner;
        QStringList seen;
        center.addObserver(&owner, "a", [&](const Notification &n) { seen << "first:" + n.name; });
        // A "b" observer sits between the two "a" observers, so the expected list checks both the
        // order and that "b" stays silent.
        center.addObserver(&owner, "b", [&](const Notification &n) { seen << "other:" + n.name; });
        center.addObserver(&owner, "a", [&](const Notification &n) {
            seen << "second:" + n.userInfo.value("k").toString();
        });
        center.postNotificationName("a", nullptr, {{"k", "v"}});
        QCOMPARE(seen, QStringList({"first:a", "second:v"}));
    }

    void removesObserversWithTheirOwner()
    {
        NotificationCenter center;
        int calls = 0;
        {
            QObject owner;
            center.addObserver(&owner, "a", [&](const Notification &) { ++calls; });
            QCOMPARE(center.observerCount("a"), 1);
        }
        // The owner died at the end of the block above, so this post finds no observer.
        center.postNotificationName("a");
        QCOMPARE(calls, 0);
        QCOMPARE(center.observerCount("a"), 0);
    }

    void handlerMayDestroyAnotherObserversOwner()
    {
        NotificationCenter center;
        auto *second = new QObject;
        QObject first;
        int secondCalls = 0;
        // This handler runs first and deletes the second observer's owner before its turn, so that
        // handler must not run.
        center.addObserver(&first, "a", [&](const Notification &) { delete second; });
        center.addObserver(second, "a", [&](const Notification &) { ++secondCalls; });
        center.postNotificationName("a");
        QCOMPARE(secondCalls, 0);
    }

    void removeObserverByName()
    {
        NotificationCenter center;
        QObject owner;
        int a = 0, b = 0;
        center.addObserver(&owner, "a", [&](const Notification &) { ++a; });
        center.addObserver(&owner, "b", [&](const Notification &) { ++b; });
        center.removeObserver(&owner, "a");
        center.postNotificationName("a");
        center.postNotificationName("b");
        QCOMPARE(a, 0);
        QCOMPARE(b, 1);
    }
};

ZOV_TEST_MAIN(TestNotificationCenter)
#include "tst_NotificationCenter.moc"
