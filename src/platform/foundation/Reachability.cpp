/*
 * Turns the network stack's reach into screen-level statuses through three flags. m_answered marks
 * the first answer, m_monitoring marks that changes are being followed, and m_testing freezes the
 * status at values set by tests. Before monitoring starts, status() asks the backend on every
 * call. Once monitoring starts, m_status is updated only by the followReach callback, through
 * update(), which emits only real changes.
 */
#include "platform/foundation/Reachability.h"

#include "platform/foundation/NetworkModule.h"

#include <QCoreApplication>

namespace {
// The stack when it is there; asking for the state never loads it by itself.
NetworkStack *loadedStack()
{
    // The isLoaded check means stack() here only returns the stack and never loads it.
    return NetworkModule::isLoaded() ? NetworkModule::stack() : nullptr;
}
} // namespace

Reachability &Reachability::shared()
{
    static Reachability *reachability = new Reachability(QCoreApplication::instance());
    return *reachability;
}

Reachability::Reachability(QObject *parent) : QObject(parent) {}

void Reachability::loadBackendOnce()
{
    if (m_answered || m_testing)
        return;
    // Unlike loadedStack, NetworkModule::stack() loads the module here if no load has been tried
    // yet.
    NetworkStack *stack = NetworkModule::stack();
    m_backend = stack ? stack->loadNetworkInformation() : QString();
    m_status = statusFromBackend();
    m_answered = true;
    emit answered(m_status);
}

Reachability::Status Reachability::statusFromBackend() const
{
    NetworkStack *stack = loadedStack();
    switch (stack ? stack->reach() : NetworkStack::Reach::Unknown) {
    case NetworkStack::Reach::Offline:
        return NotReachable;
    case NetworkStack::Reach::Cellular:
        return ReachableViaWWAN;
    case NetworkStack::Reach::Other:
        return ReachableViaWiFi;
    case NetworkStack::Reach::Unknown:
        break;
    }
    return Unknown;
}

Reachability::Status Reachability::status()
{
    loadBackendOnce();
    // Until monitoring starts nothing updates m_status: ask the backend each time.
    return m_monitoring || m_testing ? m_status : statusFromBackend();
}

void Reachability::whenAnswered(QObject *context, std::function<void(Reachability::Status)> done)
{
    if (m_answered) {
        // When the answer is already known, done runs before this returns and context is not
        // checked.
        done(status());
        return;
    }
    // One call only: the connection goes with its first answer.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(this, &Reachability::answered, context,
                          [connection, done = std::move(done)](Reachability::Status status) {
                              const auto call = done; // the slot goes with the disconnection
                              QObject::disconnect(*connection);
                              call(status);
                          });
}

void Reachability::startMonitoring()
{
    if (m_monitoring)
        return;
    m_monitoring = true;
    loadBackendOnce();
    if (m_testing)
        return;
    // Refreshed because the reach may have changed since the first answer was taken.
    m_status = statusFromBackend();
    if (NetworkStack *stack = loadedStack()) {
        // Passing this as context stops the callbacks once this object is destroyed.
        stack->followReach(this, [this] {
            if (!m_testing)
                update(statusFromBackend());
        });
    }
}

void Reachability::setStatusForTesting(Status status)
{
    if (!m_answered) {
        m_testing = true;
        m_status = status;
        m_answered = true;
        emit answered(status);
        return;
    }
    // Sets the backend's current status as the baseline, so update() emits only on a real change;
    // for example, backend WiFi followed by test NotReachable emits statusChanged(NotReachable).
    if (!m_testing)
        m_status = this->status();
    m_testing = true;
    update(status);
}

void Reachability::awaitAnswerForTesting()
{
    m_testing = true;
    // With m_testing set, loadBackendOnce stays skipped, so only setStatusForTesting can give the
    // next answer.
    m_answered = false;
    m_monitoring = false;
    m_status = Unknown;
}

void Reachability::update(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged(status);
}
