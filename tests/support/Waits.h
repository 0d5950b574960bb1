#pragma once

// How long a test waits for something that should happen, and when it gives up.
//
// QtTest's waiting checks give up after 5 s, which a machine running many test programs at once
// under the sanitizers can pass while a screen is still on its way (CI on two cores that other
// work kept busy took over 15 s for a single answer of the fake shop), and one that fails waits
// twice its limit again to say whether it would have passed later. Here a wait ends as soon as
// what it waits for holds, and otherwise:
// - once the application and the fake servers have gone quiet: every request the application
//   sent is over, every request a fake server received has been answered, no picture is loading,
//   and nothing of that has moved for quietMs. Whatever those answers were to change has changed
//   by then: a wrong value fails in seconds, whatever the load, and says so.
// - at the latest after its limit (waitMs), for a wait on a request that never comes or an answer
//   still held back.
// The quiet rule holds only in a test whose fake servers have answered something. A wait on a
// timer that runs out after the answers (a toast that goes, a count that ends) gives its own limit
// with the _WITH_TIMEOUT forms, which wait for their limit alone.
// The test's own limits (tests/CMakeLists.txt) are above these, so a wait always ends first and
// the failure names its row and the values compared.

#include <QElapsedTimer>
#include <QtTest>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace TestSupport {
inline constexpr int waitMs = 60000;
inline constexpr int quietMs = 2000;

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

private:
    struct Traffic
    {
        quint64 received = 0;   // requests the fake servers have received
        quint64 answered = 0;   // ... and answered
        quint64 started = 0;    // requests the application has started
        quint64 oldest = 0;     // the oldest of them not over yet (started + 1 when none)
        int loads = 0;          // pictures loading, downloads not yet taken down
        bool operator==(const Traffic &o) const
        {
            return received == o.received && answered == o.answered && started == o.started && oldest == o.oldest
                   && loads == o.loads;
        }
        bool operator!=(const Traffic &o) const { return !(*this == o); }
        bool quiet() const { return received == answered && oldest > started && loads == 0; }
    };
    static Traffic traffic();

    int m_limitMs;
    Ends m_ends;
    const char *m_file;
    int m_line;
    bool m_first = true;
    QElapsedTimer m_clock;
    Traffic m_last;
    qint64 m_quietSince = 0;
    quint64 m_answeredAtStart = 0;
    QByteArray m_why;
    QByteArray m_message;
};

// The test program's own limit: past ZOV_TEST_LIMIT_S seconds less a margin (CTest's limit,
// tests/CMakeLists.txt) it ends with a fatal error, which QtTest prints with the test function
// and row it was in, and a stack trace. CTest would kill it at its limit without a word. QtTest's
// own watchdog (QTEST_FUNCTION_TIMEOUT) ends a hung row the same way; this catches the program
// that is still going when that could not have.
class TestLimit
{
public:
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
#define ZOV_TRY_IMPL(expr, limitMs, ends)                                                          \
    TestSupport::Wait zovWait(limitMs, TestSupport::Wait::Ends::ends, __FILE__, __LINE__);         \
    while (zovWait.goOn((expr) ? true : false)) {                                                  \
    }
// message: the test's own, or null; the failure says why the wait ended after it.
#define ZOV_TRY_VERIFY(expr, message, limitMs, ends)                                               \
    do {                                                                                           \
        ZOV_TRY_IMPL(expr, limitMs, ends)                                                          \
        QVERIFY2(expr, zovWait.failure(message));                                                  \
    } while (false)
#define ZOV_TRY_COMPARE(expr, expected, limitMs, ends)                                             \
    do {                                                                                           \
        ZOV_TRY_IMPL((expr) == (expected), limitMs, ends)                                          \
        if (!((expr) == (expected)))                                                               \
            zovWait.tell();                                                                        \
        QCOMPARE(expr, expected);                                                                  \
    } while (false)

#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_VERIFY2_WITH_TIMEOUT
#undef QTRY_COMPARE_WITH_TIMEOUT
#define QTRY_VERIFY(expr) ZOV_TRY_VERIFY(expr, nullptr, TestSupport::waitMs, WhenQuiet)
#define QTRY_VERIFY2(expr, message) ZOV_TRY_VERIFY(expr, message, TestSupport::waitMs, WhenQuiet)
#define QTRY_COMPARE(expr, expected) ZOV_TRY_COMPARE(expr, expected, TestSupport::waitMs, WhenQuiet)
#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout) ZOV_TRY_VERIFY(expr, nullptr, timeout, OnItsLimit)
#define QTRY_VERIFY2_WITH_TIMEOUT(expr, message, timeout) ZOV_TRY_VERIFY(expr, message, timeout, OnItsLimit)
#define QTRY_COMPARE_WITH_TIMEOUT(expr, expected, timeout) ZOV_TRY_COMPARE(expr, expected, timeout, OnItsLimit)
