#pragma once

// How long a test waits for something that should happen, and when it gives up.
//
// QtTest's own waiting checks give up after 5 s, which a machine running many test programs
// at once under the sanitizers passes while a screen is still on its way (CI on two cores that
// other work kept busy took over 15 s for a single answer of the fake shop). Our own waits,
// ZOV_TRY_VERIFY(expr), ZOV_TRY_VERIFY2(expr, message) and ZOV_TRY_COMPARE(actual, expected),
// end as soon as what they wait for holds, and otherwise only when it can no longer come:
// - once the application has gone quiet: nothing it has under way (below) and nothing a fake
//   server received is unanswered, nothing of that has changed for quietMs and over at least
//   quietTurns turns of the event loop. Only a wait after which, or during which, the test's
//   work moved gives up this way: something was started, answered or finished since the last
//   wait ended, or was still under way then. A wait that follows nothing the record sees waits
//   on something else, so it ends on its condition or its limit only.
// - at the latest after its limit (waitMs), for a wait on a request that never comes or an answer
//   held back.
// What the application has under way, each counted where the work is made:
// - every request it sent that is not over (NetWorking), every picture loading or decoding
//   (ImageLoader) and download not taken down (the network stack);
// - every web page from the view's load until the engine says it finished, the engine's own
//   loading on its thread and its start included, and every script the application runs in a
//   page until its answer is back (WorkInFlight);
// - every running animation (Qt's animation driver runs while one does).
// Timers and a page's own doings aside (below), that is all the work that goes on to change what a
// screen shows without the test doing more. Every step of it follows the one before through a
// signal, a posted call or a zero-time timer, which the event loop delivers within a turn, and so
// within the quiet period: the modules other than the web engine load on the thread that asks for
// them, and the database queue runs each job while its caller waits. What the record does not see
// are the application's timers (one shorter than the quiet period, started by the last work seen,
// fires within it) and the page's own doings after its load (its script's timers, the frames its
// renderer paints, its calls of the bridge). A wait on those gives its limit itself with the
// *_WITH_LIMIT forms
// (ZOV_TRY_VERIFY_WITH_LIMIT(expr, ms), ZOV_TRY_VERIFY2_WITH_LIMIT(expr, message, ms),
// ZOV_TRY_COMPARE_WITH_LIMIT(actual, expected, ms)): a few seconds where nothing slow is
// involved, longer where the engine paints under load. They end on their condition or their limit
// alone.
// A wait's time, for its limit and its quiet period alike, runs up to the start of the last turn of
// the event loop before it looked: a thread the machine kept from the processor past its limit sees
// what came meanwhile before the wait gives up.
// A wait that fails says why it ended after the test's own message (what was under way when its
// limit ran out, or how long it was quiet), above QtTest's failure, which names the row and the
// values compared. The test's own limits (tests/CMakeLists.txt) are above these, so a wait always
// ends first.

#include <QElapsedTimer>
#include <QtTest>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace TestSupport {
inline constexpr int waitMs = 60000;
inline constexpr int quietMs = 2000;
inline constexpr int quietTurns = 10;

class Wait
{
public:
    enum class Ends { WhenQuiet, OnItsLimit };

    Wait(int limitMs, Ends ends, const char *file, int line);

    // Given whether what the wait is for holds: true while it should go on (events were
    // processed meanwhile), false once it is over, met or not.
    bool goOn(bool met);
    // A failed check's message: the test's own (none when null), then why the wait ended.
    const char *failure(const char *message);
    // Says why the wait ended as a warning, which QtTest prints above the failure it belongs to.
    void tell() const;

    // What the application and the fake servers have under way, and how much they have done.
    struct Traffic
    {
        quint64 received = 0;  // requests the fake servers have received
        quint64 answered = 0;  // ... and answered
        quint64 started = 0;   // requests the application has started
        quint64 oldest = 1;    // the oldest of them not over yet (started + 1 when none)
        int loads = 0;         // pictures loading, downloads not yet taken down
        int work = 0;          // pages loading, scripts awaiting their answer
        quint64 workDone = 0;  // ... their starts and ends so far
        bool animating = false;
        bool operator==(const Traffic &o) const;
        bool operator!=(const Traffic &o) const { return !(*this == o); }
        bool quiet() const;
        // What is still under way, in words ("2 requests, 1 page or script"); empty when quiet.
        QByteArray underWay() const;
    };
    static Traffic traffic();

private:
    bool end(QByteArray why);
    // Runs the event loop for ms, then a turn of it from a time noted in m_seenUntil.
    void turn(int ms);

    int m_limitMs;
    Ends m_ends;
    const char *m_file;
    int m_line;
    bool m_first = true;
    bool m_moved = false;
    QElapsedTimer m_clock;
    // When the last turn of the event loop began: what had arrived by then has been seen.
    qint64 m_seenUntil = 0;
    Traffic m_last;
    qint64 m_quietSince = 0;
    int m_quietTurns = 0;
    quint64 m_answeredAtStart = 0;
    QByteArray m_why;
    QByteArray m_message;
};

// ZOV_TRY_VERIFY for a helper that gives back a result: whether condition held before the wait
// ended as ZOV_TRY_VERIFY's does; when it did not, a warning names what was awaited and why the
// wait ended.
bool waitFor(const std::function<bool()> &condition, const char *what);

// For a check that something driven by a timer stood still: returns once a timer of intervalMs,
// started now, has fired `ticks` times. An active timer of the application of that interval or a
// shorter one, started before, has fired at least as often by then, however slowly the machine
// turned the event loop (a fixed wait can pass without a single turn on a busy one). False, with a
// warning, if it did not fire in a minute.
bool letTimerTick(int intervalMs, int ticks = 1);

// The test program's own limit, the one a hung row fails by: past ZOV_TEST_LIMIT_S seconds (CTest's
// limit, tests/CMakeLists.txt) less marginS, counted from the program's start, it ends with a fatal
// error, which QtTest prints with the test function and row it was in, and a stack trace. CTest
// would kill it at its limit without a word. A thread of its own waits for that moment on the
// monotonic clock: kept from the processor, it can only fire late.
// QtTest's own watchdog is put beyond CTest's limit (QTEST_FUNCTION_TIMEOUT, whatever it was set
// to), so it never fires first: on Qt 6.4 its thread misses the end of a row or function when it gets
// no processor in the moment before the next one starts (a loaded core; a core it shares with the
// test's thread, which wakes it and runs on), and then times the next from the earlier start, so a
// program of sound rows was ended once they together outlasted it.
// Without ZOV_TEST_LIMIT_S (a program run by hand) it sets no limit and leaves QtTest's watchdog be.
class TestLimit
{
public:
    // Time for the stack trace and the sanitizers' report at exit before CTest's own limit.
    static constexpr int marginS = 20;

    TestLimit();
    ~TestLimit();
    TestLimit(const TestLimit &) = delete;
    TestLimit &operator=(const TestLimit &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_over;
    bool m_done = false;
    std::thread m_thread;
};
} // namespace TestSupport

// The wait itself; zovWait is left for the check that follows.
#define ZOV_WAIT_IMPL(expr, limitMs, ends)                                                         \
    TestSupport::Wait zovWait(limitMs, TestSupport::Wait::Ends::ends, __FILE__, __LINE__);         \
    while (zovWait.goOn((expr) ? true : false)) {                                                  \
    }
// message: the test's own, or null; the failure says why the wait ended after it.
#define ZOV_WAIT_VERIFY_IMPL(expr, message, limitMs, ends)                                         \
    do {                                                                                           \
        ZOV_WAIT_IMPL(expr, limitMs, ends)                                                         \
        QVERIFY2(expr, zovWait.failure(message));                                                  \
    } while (false)
#define ZOV_WAIT_COMPARE_IMPL(expr, expected, limitMs, ends)                                       \
    do {                                                                                           \
        ZOV_WAIT_IMPL((expr) == (expected), limitMs, ends)                                         \
        if (!((expr) == (expected)))                                                               \
            zovWait.tell();                                                                        \
        QCOMPARE(expr, expected);                                                                  \
    } while (false)

#define ZOV_TRY_VERIFY(expr) ZOV_WAIT_VERIFY_IMPL(expr, nullptr, TestSupport::waitMs, WhenQuiet)
#define ZOV_TRY_VERIFY2(expr, message) ZOV_WAIT_VERIFY_IMPL(expr, message, TestSupport::waitMs, WhenQuiet)
#define ZOV_TRY_COMPARE(expr, expected) ZOV_WAIT_COMPARE_IMPL(expr, expected, TestSupport::waitMs, WhenQuiet)
#define ZOV_TRY_VERIFY_WITH_LIMIT(expr, limitMs) ZOV_WAIT_VERIFY_IMPL(expr, nullptr, limitMs, OnItsLimit)
#define ZOV_TRY_VERIFY2_WITH_LIMIT(expr, message, limitMs) ZOV_WAIT_VERIFY_IMPL(expr, message, limitMs, OnItsLimit)
#define ZOV_TRY_COMPARE_WITH_LIMIT(expr, expected, limitMs) ZOV_WAIT_COMPARE_IMPL(expr, expected, limitMs, OnItsLimit)
