#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

// What the benchmark programs share: a throw-away profile, generated goods replies, reading the
// kernel's process figures and printing tables.
namespace bench {

// A fresh set of XDG folders and servers on a closed loopback port, so a run neither reads nor
// writes the member's own profile and sends nothing off the machine. Call before QApplication.
class Profile
{
public:
    Profile();
    QString dataHome() const;
    // The environment a launched copy of the application gets (the current one plus the profile).
    QStringList environment() const;
    // Writes the settings of a member who is signed in (with `token`) and has seen this version's guide.
    void writeSignedIn(const QString &appVersion, const QString &token = QStringLiteral("bench")) const;

private:
    QTemporaryDir m_root;
};

// The address nothing listens on: requests fail at once and the screens take their failure path.
QString closedLoopbackAddress();

// The "msg" payload of a goods list page with `count` items, as the server sends it (a full reply
// envelope around it), with varied names, prices, discounts, variants and stock.
QByteArray goodsReply(int count);

// Summary of repeated measurements.
struct Summary
{
    double median = 0;
    double mean = 0;
    double min = 0;
    double max = 0;
    int count = 0;
};
Summary summarize(std::vector<double> values);

// A field of a /proc/<pid>/status text, in KiB ("VmHWM", "VmRSS"); -1 when absent.
qint64 statusFieldKiB(const QByteArray &statusText, const char *field);
// The same for this process.
qint64 ownStatusKiB(const char *field);

// CLOCK_MONOTONIC in nanoseconds: the launcher and the launched program read the same clock.
qint64 monotonicNs();

// A plain-text table with right-aligned columns after the first.
class Table
{
public:
    explicit Table(QStringList header) : m_rows{std::move(header)} {}
    void add(QStringList row) { m_rows.append(std::move(row)); }
    QString text() const;
    void print() const;

private:
    QList<QStringList> m_rows;
};

QString fixed(double value, int decimals);

} // namespace bench
