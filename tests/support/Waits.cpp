#include "support/Waits.h"

#include "support/FakeShopServer.h"

#include "core/NetWorking.h"
#include "platform/foundation/ImageLoader.h"
#include "platform/foundation/NetworkModule.h"
#include "platform/foundation/WorkInFlight.h"
#include "platform/network/QtNetworkStack.h"

#include <QAnimationDriver>
#include <QPointer>
#include <QTimer>

#include <limits>

namespace TestSupport {

namespace {
// As often as QtTest's own waits look.
constexpr int stepMs = 50;

// Whether an animation runs: Qt's animation driver runs while one does, and ticks on a timer of
// its own, whose first tick shows which object it is (it is made inside Qt, out of reach).
class AnimationDriverWatch final : public QObject
{
public:
    static AnimationDriverWatch &shared()
    {
        static auto *watch = new AnimationDriverWatch;
        return *watch;
    }
    bool running() const { return m_driver && m_driver->isRunning(); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_driver && event->type() == QEvent::Timer && watched->inherits("QAnimationDriver"))
            m_driver = static_cast<QAnimationDriver *>(watched);
        return false;
    }

private:
    AnimationDriverWatch() : QObject(QCoreApplication::instance())
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    QPointer<QAnimationDriver> m_driver;
};

// The traffic when the last wait ended: at first, nothing ever under way.
Wait::Traffic &lastEnd()
{
    static Wait::Traffic traffic;
    return traffic;
}
} // namespace

bool Wait::Traffic::operator==(const Traffic &o) const
{
    return received == o.received && answered == o.answered && started == o.started && oldest == o.oldest
           && loads == o.loads && work == o.work && workDone == o.workDone && animating == o.animating;
}

bool Wait::Traffic::quiet() const
{
    return received == answered && oldest > started && loads == 0 && work == 0 && !animating;
}

QByteArray Wait::Traffic::underWay() const
{
    QByteArrayList parts;
    if (received > answered)
        parts += QByteArray::number(received - answered) + " requests unanswered by the fake servers";
    if (oldest <= started)
        parts += "the application's requests from number " + QByteArray::number(oldest) + " of "
                 + QByteArray::number(started) + " on";
    if (loads > 0)
        parts += QByteArray::number(loads) + " pictures or downloads";
    if (work > 0)
        parts += QByteArray::number(work) + " web pages or scripts";
    if (animating)
        parts += "an animation";
    return parts.join(", ");
}

Wait::Wait(int limitMs, Ends ends, const char *file, int line)
    : m_limitMs(limitMs), m_ends(ends), m_file(file), m_line(line)
{
    m_clock.start();
    if (m_ends == Ends::WhenQuiet) {
        AnimationDriverWatch::shared();
        m_last = traffic();
        m_answeredAtStart = m_last.answered;
        // What the test did since the last wait: anything the record sees moved or was under way.
        m_moved = m_last != lastEnd() || !lastEnd().quiet();
    }
}

Wait::Traffic Wait::traffic()
{
    Traffic t;
    const FakeShopServer::Totals servers = FakeShopServer::totals();
    t.received = servers.received;
    t.answered = servers.answered;
    const NetWorking &net = NetWorking::defaultNetWorking();
    t.started = net.startedCount();
    t.oldest = net.oldestInFlight();
    t.loads = ImageLoader::shared().loadsInFlight();
    if (auto *stack = dynamic_cast<QtNetworkStack *>(NetworkModule::stack()))
        t.loads += stack->downloadsInFlight();
    t.work = WorkInFlight::running();
    t.workDone = WorkInFlight::changes();
    t.animating = AnimationDriverWatch::shared().running();
    return t;
}

bool Wait::end(QByteArray why)
{
    m_why = std::move(why);
    lastEnd() = traffic();
    return false;
}

void Wait::turn(int ms)
{
    if (ms > 0)
        QTest::qWait(ms);
    m_seenUntil = m_clock.elapsed();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool Wait::goOn(bool met)
{
    // The wait is judged at the time up to which the last look has seen what arrived, not at the time
    // of the look: a thread the machine kept from the processor past the wait's limit (or through the
    // quiet period) takes a turn for what came meanwhile before the wait may give up.
    const qint64 now = m_seenUntil;
    if (met)
        return end({});
    if (QTest::runningTest() && QTest::currentTestFailed())
        return end("the test had failed already");
    if (m_first) {
        m_first = false;
        turn(0);
        return true;
    }
    if (now >= m_limitMs) {
        QByteArray why = "its limit of " + QByteArray::number(m_limitMs / 1000.0) + " s ran out";
        const QByteArray busy = m_ends == Ends::WhenQuiet ? traffic().underWay() : QByteArray();
        if (!busy.isEmpty())
            why += " with " + busy + " still under way";
        else if (m_ends == Ends::WhenQuiet && !m_moved)
            why += " (the test had started nothing the waits see since the last wait: a wait on a timer"
                   " names its own limit)";
        return end(why);
    }
    if (m_ends == Ends::WhenQuiet) {
        const Traffic t = traffic();
        if (t != m_last || !t.quiet()) {
            m_moved = true;
            m_last = t;
            m_quietSince = now;
            m_quietTurns = 0;
        } else if (m_moved && ++m_quietTurns >= quietTurns && now - m_quietSince >= quietMs) {
            return end("the application had nothing under way and nothing moved for "
                       + QByteArray::number((now - m_quietSince) / 1000.0, 'f', 1) + " s ("
                       + QByteArray::number(t.answered - m_answeredAtStart)
                       + " answers of the fake servers during the wait, which took "
                       + QByteArray::number(m_clock.elapsed() / 1000.0, 'f', 1) + " s)");
        }
    }
    turn(stepMs);
    return true;
}

const char *Wait::failure(const char *message)
{
    m_message = message ? QByteArray(message) + "; the wait ended: " + m_why : "the wait ended: " + m_why;
    return m_message.constData();
}

void Wait::tell() const
{
    qWarning("%s(%d): the wait ended: %s", m_file, m_line, m_why.constData());
}

bool waitFor(const std::function<bool()> &condition, const char *what)
{
    Wait wait(waitMs, Wait::Ends::WhenQuiet, what, 0);
    while (wait.goOn(condition())) {
    }
    if (condition())
        return true;
    qWarning("waiting for %s: %s", what, wait.failure(nullptr));
    return false;
}

bool letTimerTick(int intervalMs, int ticks)
{
    QTimer timer;
    int fired = 0;
    QObject::connect(&timer, &QTimer::timeout, [&fired] { ++fired; });
    timer.start(intervalMs);
    if (QTest::qWaitFor([&fired, ticks] { return fired >= ticks; }, waitMs))
        return true;
    qWarning("a timer of %d ms fired %d of %d times in %d s", intervalMs, fired, ticks, waitMs / 1000);
    return false;
}

TestLimit::TestLimit()
{
    const int limitS = qEnvironmentVariableIntValue("ZOV_TEST_LIMIT_S");
    if (limitS <= marginS)
        return;
    // QtTest's watchdog reads its setting each time it starts timing, and starts no earlier than
    // this program: at twice CTest's limit, it cannot fire before this limit has, nor before CTest's.
    const qint64 watchdogMs = qMin<qint64>(2LL * limitS * 1000, std::numeric_limits<int>::max());
    if (qEnvironmentVariableIntValue("QTEST_FUNCTION_TIMEOUT") < watchdogMs)
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(watchdogMs));
    m_thread = std::thread([this, limitS] {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_over.wait_for(lock, std::chrono::seconds(limitS - marginS), [this] { return m_done; }))
            qFatal("the test program has run for %d s of the %d s CTest gives it", limitS - marginS, limitS);
    });
}

TestLimit::~TestLimit()
{
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_over.notify_all();
    m_thread.join();
}

} // namespace TestSupport
