#pragma once

#include <QObject>
#include <QVariant>

#include <functional>

// The base of the objects that load and shape data for a screen. Each hands its result to the
// screen through `callback`; what the argument holds is up to each data controller.
class BaseDataController : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void(const QVariant &)>;

    explicit BaseDataController(QObject *parent = nullptr);

    Callback callback() const { return m_callback; }
    // Keeps its own copy of the function.
    void setCallback(Callback callback) { m_callback = std::move(callback); }

protected:
    // Calls the callback when one is set.
    void invokeCallback(const QVariant &value) const;

private:
    Callback m_callback;
};
