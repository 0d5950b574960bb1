#pragma once

#include <QObject>
#include <QPointer>

// A delegate held without owning it. When the delegate is also a QObject (a screen), its
// destruction is noticed and get() returns null from then on, so a late answer from a client
// never reaches a screen that is gone.
template <typename T>
class DelegateRef
{
public:
    DelegateRef() = default;
    explicit DelegateRef(T *delegate)
        : m_delegate(delegate), m_object(dynamic_cast<QObject *>(delegate)), m_tracked(!m_object.isNull())
    {
    }

    T *get() const { return (m_tracked && m_object.isNull()) ? nullptr : m_delegate; }
    explicit operator bool() const { return get() != nullptr; }

private:
    T *m_delegate = nullptr;
    QPointer<QObject> m_object;
    bool m_tracked = false;
};
