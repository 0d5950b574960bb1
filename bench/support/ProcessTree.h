#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A launched program and the processes it started (the web engine's renderers and helpers), read
// from /proc.
namespace bench {

// The parent's pid in a /proc/<pid>/stat text; -1 when it cannot be read. The command name in
// brackets may itself hold spaces and brackets, so the fields are counted from the last ')'.
qint64 parentInStat(const QByteArray &statText);

// Every process below `root` (its children, theirs and so on), each with its parent, parents
// before their children.
struct ProcessEntry
{
    qint64 pid = 0;
    qint64 parent = 0;
};
QList<ProcessEntry> descendantsOf(qint64 root);

// What a process of the application is, from its NUL-separated /proc/<pid>/cmdline and its
// parent's: the web engine's helpers say so in "--type=" ("renderer", "gpu-process", "utility",
// "zygote"), except that a zygote's forks keep the zygote's command line: those of the sandboxed
// zygote are renderers, those of the other one ("--no-zygote-sandbox") utility processes. Any
// other process by its program's file name.
QString processKind(const QByteArray &cmdline, const QByteArray &parentCmdline);

struct ProcessMemory
{
    qint64 pid = 0;
    QString kind;    // "main" for the root, else processKind()
    qint64 rssKiB = -1; // VmRSS of /proc/<pid>/status
    qint64 pssKiB = -1; // Pss of /proc/<pid>/smaps_rollup; -1 where the kernel has none
};

// The root and every process below it that could be read (a process may end while it is read).
QList<ProcessMemory> memoryOfTree(qint64 root);

// The resident memory of all of `pids` together, each physical page counted once however many of
// them map it (a library's code, memory the web engine shares between its processes), in KiB; -1
// where the kernel does not show physical page numbers (it shows them to privileged readers only).
qint64 uniqueResidentKiB(const QList<qint64> &pids);

} // namespace bench
