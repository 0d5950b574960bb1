/*
 * Loads the network stack lazily from a plugin file and queues work that needs it. The free
 * functions share one State: stack() loads the module at most once and then runs or drops the
 * queued work. whenLoaded() runs work at once only when the stack is present and nothing is
 * queued, which keeps work in the order it was asked for. useLinked() installs a stack without
 * loading any module, and useModuleForTesting() resets the state so the next stack() loads again.
 */
#include "platform/foundation/NetworkModule.h"

#include "BuildConfig.h"
#include "platform/foundation/PluginFile.h"
#include "platform/foundation/SystemLog.h"

#include <deque>
#include <utility>

namespace {

struct State
{
    NetworkStack *stack = nullptr;
    bool tried = false; // loading was tried (or a stack was handed in)
    QString error;
    QString pathForTesting;
    std::deque<std::function<void(NetworkStack &)>> waiting;
};

State &state()
{
    static State s;
    return s;
}

NetworkStack *loadFrom(const QString &file, QString &error)
{
    const auto plugin = PluginFile<NetworkStack>::load(file);
    error = plugin.reason(file, QStringLiteral("the network module"));
    return plugin.instance;
}

// Work waiting for the stack runs in the order it was asked; work may ask for more.
void runWaiting()
{
    State &s = state();
    while (!s.waiting.empty()) {
        auto work = std::move(s.waiting.front());
        s.waiting.pop_front();
        // After a failed load the queue is still emptied and each item is discarded.
        if (s.stack)
            work(*s.stack);
    }
}

} // namespace

QString NetworkModule::path()
{
    if (!state().pathForTesting.isEmpty())
        return state().pathForTesting;
    if (qEnvironmentVariableIsSet("ZOV_NETWORK_MODULE"))
        return qEnvironmentVariable("ZOV_NETWORK_MODULE");
    return QString::fromUtf8(BuildConfig::networkModulePath);
}

NetworkStack *NetworkModule::stack()
{
    State &s = state();
    if (!s.tried) {
        // Set before loading so that queued work calling stack() does not start a second load.
        s.tried = true;
        s.stack = loadFrom(path(), s.error);
        if (!s.stack) {
            SystemLog::warning(QStringLiteral("%1; nothing that needs the network will work").arg(s.error));
            if (!s.waiting.empty())
                SystemLog::warning(QStringLiteral("%1 network task(s) dropped").arg(s.waiting.size()));
        }
        runWaiting();
    }
    return s.stack;
}

bool NetworkModule::isLoaded()
{
    return state().stack != nullptr;
}

QString NetworkModule::error()
{
    return state().error;
}

void NetworkModule::whenLoaded(std::function<void(NetworkStack &)> work)
{
    State &s = state();
    // Once a load has failed, new work is discarded at once.
    if (!work || (s.tried && !s.stack))
        return;
    // During runWaiting the queue is not empty, so work that asks for more work queues behind the
    // work already waiting and runs in the same loop.
    if (s.stack && s.waiting.empty()) {
        work(*s.stack);
        return;
    }
    s.waiting.push_back(std::move(work));
}

void NetworkModule::useLinked(NetworkStack *stack)
{
    State &s = state();
    s.stack = stack;
    s.tried = true;
    s.error.clear();
    s.pathForTesting.clear();
    runWaiting();
}

NetworkStack *NetworkModule::useModuleForTesting(const QString &path)
{
    State &s = state();
    NetworkStack *previous = s.stack;
    s.stack = nullptr;
    s.tried = false;
    s.error.clear();
    s.pathForTesting = path;
    // The previous stack is neither deleted nor unloaded, so the caller can hand it back with
    // useLinked().
    return previous;
}
