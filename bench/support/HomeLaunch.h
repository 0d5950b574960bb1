#pragma once

#include "support/ProcessTree.h"

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

// Starting the application against the sandbox shop and reading what its home's content costs.
namespace bench {

// The member the sandbox knows at every start (its session token).
QString sandboxToken();

// The sandbox shop on a free loopback port, ended with this object.
class SandboxShop
{
public:
    SandboxShop() = default;
    ~SandboxShop();
    SandboxShop(const SandboxShop &) = delete;
    SandboxShop &operator=(const SandboxShop &) = delete;

    // Starts `program` answering from `data`; false with error() when it did not report its port
    // (written to `portFile`).
    bool start(const QString &program, const QString &data, const QString &portFile);
    QString base() const { return m_base; } // http://127.0.0.1:<port>
    QString error() const { return m_error; }

private:
    std::unique_ptr<QProcess> m_process;
    QString m_base;
    QString m_error;
};

// `environment` with the application's server addresses on `base`, as scripts/run sets them.
QStringList withShop(QStringList environment, const QString &base);

// One start up to the home's content and, when asked, on until its memory has settled.
struct HomeRun
{
    bool ok = false;
    QString error;
    double firstMs = 0;   // the first frame, from just before the start
    double contentMs = 0; // the home's first frame with its content
    QString contentKind;  // "web" or "native"
    QList<ProcessMemory> memory;
    qint64 uniqueKiB = -1; // all processes together, each page once
    double load = 0;       // 1-minute load average at the start
};
HomeRun launchToHomeContent(const QString &program, QStringList environment, bool settleMemory);

// The 1-minute load average; -1 where it cannot be read.
double loadAverage();

} // namespace bench
