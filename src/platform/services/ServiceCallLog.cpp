/*
 * Queries over the recorded calls, each scanning m_calls in recorded order, plus the process-wide
 * counter that record() stamps on each new call, shared by every log.
 */
#include "platform/services/ServiceCallLog.h"

QStringList ServiceCallLog::callNames() const
{
    QStringList names;
    for (const ServiceCall &call : m_calls)
        names << call.name;
    return names;
}

QList<ServiceCall> ServiceCallLog::callsNamed(const QString &name) const
{
    QList<ServiceCall> found;
    for (const ServiceCall &call : m_calls) {
        if (call.name == name)
            found << call;
    }
    return found;
}

QVariantList ServiceCallLog::lastArguments(const QString &name) const
{
    // Walks backwards so the latest matching call wins: calls A(1), B, A(2) give {2} for A.
    for (auto it = m_calls.crbegin(); it != m_calls.crend(); ++it) {
        if (it->name == name)
            return it->arguments;
    }
    return {};
}

quint64 ServiceCallLog::nextSequence()
{
    static quint64 counter = 0;
    return ++counter;
}
