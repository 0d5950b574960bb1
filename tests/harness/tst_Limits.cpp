#include "support/TestMain.h"

#include <QDir>
#include <QProcess>
#include <QSemaphore>
#include <QTimer>

#include <sched.h>

#include <chrono>
#include <map>
#include <memory>
#include <thread>

// The limits a test fails by (tests/CMakeLists.txt), checked on programs of their own: this
// program runs itself again as LimitsChild (ZOV_LIMITS_CHILD) with the limits set small, so a
// planted hang ends in seconds.

namespace {
// What LimitsChild's rows wait in the event loop, and how many of them there are: together twice
// QtTest's watchdog as the rows' program is given it.
constexpr int quickRowMs = 50;
constexpr int quickRowCount = 40;
constexpr int childWatchdogMs = 1000;
static_assert(quickRowCount * quickRowMs >= 2 * childWatchdogMs);
// The hanging programs' own limit: their start and a row before the hang fit in it on a busy machine.
constexpr int hangLimitS = 10;
const char *const hangKinds[] = {"in the event loop", "busy", "blocked"};

// Runs QtTest's watchdog thread only when the test's thread leaves the processor idle, on the
// test's own core: it then never sees the short moment between two rows, as on a loaded core.
bool starveQtTestWatchdog()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + "/comm"));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "QtTest Watchdog")
            continue;
        const pid_t watchdog = task.toInt();
        cpu_set_t core;
        CPU_ZERO(&core);
        CPU_SET(sched_getcpu(), &core);
        const sched_param lowest{};
        return sched_setaffinity(0, sizeof core, &core) == 0 && sched_setaffinity(watchdog, sizeof core, &core) == 0
               && sched_setscheduler(watchdog, SCHED_IDLE, &lowest) == 0;
    }
    return false;
}
} // namespace

// The program TestLimits runs: the rows named on its command line.
class LimitsChild : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (qgetenv("ZOV_LIMITS_CHILD") == "starved watchdog")
            QVERIFY(starveQtTestWatchdog());
    }

    void quickRows_data()
    {
        QTest::addColumn<int>("ms");
        for (int row = 0; row < quickRowCount; ++row)
            QTest::addRow("row %d", row) << quickRowMs;
    }
    void quickRows()
    {
        QFETCH(int, ms);
        QTest::qWait(ms);
    }

    void hangs_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("before it") << QString();
        for (const char *kind : hangKinds)
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void hangs()
    {
        QFETCH(QString, kind);
        if (kind == "in the event loop") {
            for (;;)
                QTest::qWait(quickRowMs);
        } else if (kind == "busy") {
            for (volatile bool spinning = true; spinning;) {
            }
        } else if (kind == "blocked") {
            QSemaphore never;
            never.acquire();
        }
    }
};

class TestLimits : public QObject
{
    Q_OBJECT
private:
    // The programs run, by what they show; started together, since the hanging ones take their limit.
    std::map<QString, std::unique_ptr<QProcess>> m_children;

    void start(const QString &name, const QByteArray &mode, int limitS, const QStringList &rows)
    {
        auto &child = m_children[name];
        child = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZOV_LIMITS_CHILD", mode);
        environment.insert("ZOV_TEST_LIMIT_S", QString::number(TestSupport::TestLimit::marginS + limitS));
        // QtTest's watchdog set well below the program's own limit: the program must put it out of the way.
        environment.insert("QTEST_FUNCTION_TIMEOUT", QString::number(childWatchdogMs));
        environment.insert("QTEST_DISABLE_STACK_DUMP", "1");
        child->setProcessEnvironment(environment);
        child->setProcessChannelMode(QProcess::MergedChannels);
        child->start(QCoreApplication::applicationFilePath(), rows);
    }

private slots:
    void initTestCase()
    {
        start("quick rows", "starved watchdog", 60, {"quickRows"});
        for (const char *kind : hangKinds)
            start(kind, "plain", hangLimitS, {"hangs:before it", QStringLiteral("hangs:") + kind});
    }

    // Rows that together outlast QtTest's watchdog pass, however little processor its thread gets:
    // the program's own limit, far off, is the one that counts.
    void quickRowsOutlastingQtTestsWatchdogPass()
    {
        QProcess &child = *m_children.at("quick rows");
        ZOV_TRY_VERIFY_WITH_LIMIT(child.state() == QProcess::NotRunning, TestSupport::waitMs);
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        QVERIFY2(output.contains("LimitsChild::quickRows(row " + QByteArray::number(quickRowCount - 1) + ")"),
                 output.constData());
    }

    // A row that never ends fails by the program's own limit, named in the failure with its
    // function and data tag; QtTest's watchdog, set shorter, does not fire first.
    void aHungRowFailsByTheProgramsLimit_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : hangKinds)
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void aHungRowFailsByTheProgramsLimit()
    {
        QFETCH(QString, kind);
        QProcess &child = *m_children.at(kind);
        ZOV_TRY_VERIFY_WITH_LIMIT(child.state() == QProcess::NotRunning, TestSupport::waitMs);
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0, output.constData());
        const QByteArray row = "LimitsChild::hangs(" + kind.toUtf8() + ")";
        QVERIFY2(output.contains("QFATAL : " + row + " the test program has run for "
                                 + QByteArray::number(hangLimitS) + " s"),
                 output.constData());
        QVERIFY2(output.contains("FAIL!  : " + row + " Received a fatal error."), output.constData());
        QVERIFY2(output.contains("PASS   : LimitsChild::hangs(before it)"), output.constData());
    }

    // A wait whose thread the machine kept from the processor until past the wait's limit still
    // sees what came meanwhile before it gives up; when nothing came, it ends all the same.
    void aWaitHeldUpPastItsLimitSeesWhatCame_data()
    {
        QTest::addColumn<QString>("coming");
        QTest::addColumn<bool>("met");
        QTest::newRow("a timer came due") << "timer" << true;
        QTest::newRow("a call was posted") << "posted call" << true;
        QTest::newRow("nothing came") << "nothing" << false;
    }
    void aWaitHeldUpPastItsLimitSeesWhatCame()
    {
        QFETCH(QString, coming);
        QFETCH(bool, met);
        constexpr int limitMs = 100;
        bool arrived = false;
        int looks = 0;
        QObject receiver; // takes what is still to come with it when the row ends

        // The wait's second look is held up past its limit, after what comes was sent.
        const auto look = [&] {
            if (++looks == 2) {
                if (coming == "timer")
                    QTimer::singleShot(0, &receiver, [&arrived] { arrived = true; });
                else if (coming == "posted call")
                    QMetaObject::invokeMethod(&receiver, [&arrived] { arrived = true; }, Qt::QueuedConnection);
                std::this_thread::sleep_for(std::chrono::milliseconds(2 * limitMs));
            }
            return arrived;
        };
        TestSupport::Wait wait(limitMs, TestSupport::Wait::Ends::OnItsLimit, __FILE__, __LINE__);
        while (wait.goOn(look())) {
        }
        QCOMPARE(arrived, met);
        QVERIFY(looks > 2);
        if (!met)
            QVERIFY(QByteArray(wait.failure(nullptr)).contains("its limit of 0.1 s ran out"));
    }
};

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("ZOV_LIMITS_CHILD"))
        return TestSupport::runTests<LimitsChild>(argc, argv, __FILE__);
    return TestSupport::runTests<TestLimits>(argc, argv, __FILE__);
}
#include "tst_Limits.moc"
