#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

// A block bound to an optional context object: once the context is destroyed the block is
// never called, as a request made for a screen never answers after the screen is gone.
template <typename... Args>
class BoundCallback
{
public:
    using Function = std::function<void(Args...)>;

    BoundCallback() = default;
    BoundCallback(Function function, QObject *context)
        : m_function(std::move(function)), m_context(context), m_bound(context != nullptr)
    {
    }

    bool isCallable() const { return m_function && !(m_bound && m_context.isNull()); }

    void operator()(Args... args) const
    {
        if (isCallable())
            m_function(args...);
    }

private:
    Function m_function;
    QPointer<QObject> m_context;
    bool m_bound = false;
};
