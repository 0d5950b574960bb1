#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// One operation a test double was asked for, with its arguments in order.
struct ServiceCall {
    QString name;
    QVariantList arguments;
    // Increases across every double, so a test can check the order of calls to different services.
    quint64 sequence = 0;
};

// The record the test doubles of the outside services keep of every call made to them.
class ServiceCallLog
{
public:
    const QList<ServiceCall> &calls() const { return m_calls; }
    QStringList callNames() const;
    QList<ServiceCall> callsNamed(const QString &name) const;
    int callCount(const QString &name) const { return int(callsNamed(name).size()); }
    // The arguments of the latest call of `name`; empty when there was none.
    QVariantList lastArguments(const QString &name) const;
    void clearCalls() { m_calls.clear(); }

protected:
    void record(const QString &name, const QVariantList &arguments = {})
    {
        m_calls.append({name, arguments, nextSequence()});
    }

private:
    static quint64 nextSequence();
    QList<ServiceCall> m_calls;
};
