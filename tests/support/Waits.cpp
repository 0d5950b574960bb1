#include "support/Waits.h"

#include "support/FakeShopServer.h"

#include "core/NetWorking.h"
#include "platform/foundation/ImageLoader.h"
#include "platform/foundation/NetworkModule.h"
#include "platform/network/QtNetworkStack.h"

namespace TestSupport {

namespace {
// As often as QtTest's own waits look.
constexpr int stepMs = 50;
} // namespace

Wait::Wait(int limitMs, Ends ends, const char *file, int line)
    : m_limitMs(limitMs), m_ends(ends), m_file(file), m_line(line)
{
    m_clock.start();
    if (m_ends == Ends::WhenQuiet) {
        m_last = traffic();
        m_answeredAtStart = m_last.answered;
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
    return t;
}

bool Wait::goOn(bool met)
{
    const qint64 now = m_clock.elapsed();
    if (met)
        return false;
    if (QTest::runningTest() && QTest::currentTestFailed()) {
        m_why = "the test had failed already";
        return false;
    }
    if (m_first) {
        m_first = false;
        QTest::qWait(0);
        return true;
    }
    if (now >= m_limitMs) {
        m_why = "its limit of " + QByteArray::number(m_limitMs / 1000.0) + " s ran out";
        return false;
    }
    if (m_ends == Ends::WhenQuiet) {
        const Traffic t = traffic();
        if (t != m_last || !t.quiet()) {
            m_last = t;
            m_quietSince = now;
        } else if (t.answered > 0 && now - m_quietSince >= quietMs) {
            m_why = "every request was over and nothing moved for " + QByteArray::number(quietMs / 1000.0)
                    + " s (" + QByteArray::number(t.answered - m_answeredAtStart)
                    + " answers of the fake servers during the wait, which took "
                    + QByteArray::number(now / 1000.0, 'f', 1) + " s)";
            return false;
        }
    }
    QTest::qWait(stepMs);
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

TestLimit::TestLimit()
{
    const int limitS = qEnvironmentVariableIntValue("ZOV_TEST_LIMIT_S");
    // Time for the stack trace and the sanitizers' report at exit before CTest's own limit.
    constexpr int marginS = 20;
    if (limitS <= marginS)
        return;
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
