/*
 * Reads /proc to find every process below a root, tell what each one is and measure its memory.
 * descendantsOf reads each process's parent from its stat file into a parent-to-children map, then
 * walks that map breadth-first from the root. memoryOfTree adds the root in front, reads every
 * command line before classifying, since a process's kind depends on its parent's line, and drops
 * processes whose status could no longer be read. uniqueResidentKiB goes through the mappings of
 * each process that have resident pages, reads their pagemap entries and gathers the physical
 * frame numbers in one set, so a page shared by several processes counts once.
 */
#include "support/ProcessTree.h"

#include "support/BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cstring>
#include <unistd.h>

namespace bench {

namespace {
// Gives an empty array when the file cannot be opened, for example when the process has ended;
// callers treat an empty text as unreadable.
QByteArray readProcFile(qint64 pid, const char *name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
} // namespace

qint64 parentInStat(const QByteArray &statText)
{
    // "pid (comm) state ppid ..."
    const qsizetype close = statText.lastIndexOf(')');
    // No ')' at all, as in an empty or nameless text, gives -1.
    if (close < 0)
        return -1;
    // For "77 (Web (Content) 1) R 12 77", the text after the last ')' splits into ["R", "12",
    // "77"], so fields[1] is the parent, 12.
    const QList<QByteArray> fields = statText.mid(close + 1).simplified().split(' ');
    if (fields.size() < 2)
        return -1;
    bool ok = false;
    const qint64 parent = fields[1].toLongLong(&ok);
    return ok ? parent : -1;
}

QList<ProcessEntry> descendantsOf(qint64 root)
{
    QHash<qint64, QList<qint64>> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        // Entries of /proc whose names are not numbers are not processes and are skipped.
        if (!number)
            continue;
        const qint64 parent = parentInStat(readProcFile(pid, "stat"));
        // Leaves out unreadable stat files (-1) and processes whose parent is 0.
        if (parent > 0)
            children[parent].append(pid);
    }
    QList<ProcessEntry> found;
    // A child is queued only when its parent is taken off the queue, so parents always come before
    // their children in the result.
    QList<qint64> next{root};
    while (!next.isEmpty()) {
        const qint64 pid = next.takeFirst();
        for (qint64 child : children.value(pid)) {
            found.append({child, pid});
            next.append(child);
        }
    }
    return found;
}

QString processKind(const QByteArray &cmdline, const QByteArray &parentCmdline)
{
    // Takes the value of the first "--type=" argument; mid(7) drops the seven characters of that
    // prefix.
    const auto type = [](const QByteArray &line) -> QString {
        for (const QByteArray &argument : line.split('\0'))
            if (argument.startsWith("--type="))
                return QString::fromLatin1(argument.mid(7));
        return {};
    };
    const QString own = type(cmdline);
    // A zygote's fork keeps the zygote's command line, so both lines say "zygote"; the parent's
    // "--no-zygote-sandbox" then decides between utility and renderer.
    if (own == QLatin1String("zygote") && type(parentCmdline) == QLatin1String("zygote"))
        return parentCmdline.split('\0').contains("--no-zygote-sandbox") ? QStringLiteral("utility")
                                                                          : QStringLiteral("renderer");
    if (!own.isEmpty())
        return own;
    // Otherwise the program's file name, so "/usr/bin/gpg-agent" gives "gpg-agent"; an empty
    // command line gives an empty name.
    return QFileInfo(QString::fromLocal8Bit(cmdline.split('\0').value(0))).fileName();
}

QList<ProcessMemory> memoryOfTree(qint64 root)
{
    QList<ProcessMemory> tree;
    QList<ProcessEntry> entries{{root, 0}};
    entries += descendantsOf(root);
    QHash<qint64, QByteArray> cmdlines;
    // Every command line is read before any kind is worked out, because each kind also needs the
    // parent's line; value() yields an empty line for a pid that is not in the map.
    for (const ProcessEntry &entry : entries)
        cmdlines.insert(entry.pid, readProcFile(entry.pid, "cmdline"));
    for (const ProcessEntry &entry : entries) {
        ProcessMemory process;
        process.pid = entry.pid;
        process.kind = entry.pid == root ? QStringLiteral("main")
                                         : processKind(cmdlines.value(entry.pid), cmdlines.value(entry.parent));
        process.rssKiB = statusFieldKiB(readProcFile(entry.pid, "status"), "VmRSS");
        process.pssKiB = statusFieldKiB(readProcFile(entry.pid, "smaps_rollup"), "Pss");
        // A VmRSS of -1 means the status file could not be read, usually because the process
        // ended, so the process is dropped; pssKiB may still stay -1.
        if (process.rssKiB >= 0)
            tree.append(process);
    }
    return tree;
}

qint64 uniqueResidentKiB(const QList<qint64> &pids)
{
    const qint64 pageSize = ::sysconf(_SC_PAGESIZE);
    QSet<quint64> frames;
    for (qint64 pid : pids) {
        QFile pagemap(QStringLiteral("/proc/%1/pagemap").arg(pid));
        if (!pagemap.open(QIODevice::ReadOnly))
            continue; // ended meanwhile
        // Only the mappings with resident pages are looked up: the engine's processes reserve
        // gigabytes of address space they never touch.
        quint64 start = 0, end = 0;
        // Each mapping's header line sets the current range and is skipped; the "Rss:" line that
        // follows it decides whether that range is looked up.
        for (const QByteArray &line : readProcFile(pid, "smaps").split('\n')) {
            // A mapping's first line, "start-end perms offset dev inode path", then "Key: value" lines.
            const qsizetype dash = line.indexOf('-');
            const qsizetype space = line.indexOf(' ');
            bool okStart = false, okEnd = false;
            if (dash > 0 && space > dash) {
                const quint64 s = line.left(dash).toULongLong(&okStart, 16);
                const quint64 e = line.mid(dash + 1, space - dash - 1).toULongLong(&okEnd, 16);
                if (okStart && okEnd) {
                    start = s;
                    end = e;
                    continue;
                }
            }
            // Skips every line except Rss, empty ranges, and mappings whose Rss is "0", for
            // example "Rss: 0 kB".
            if (!line.startsWith("Rss:") || end <= start || line.mid(4).simplified().split(' ').value(0) == "0")
                continue;
            const qint64 pages = qint64(end - start) / pageSize;
            // The pagemap has one 8-byte entry per virtual page. With 4096-byte pages, a range
            // starting at 0x400000 is page 1024, so reading begins at offset 8192.
            if (!pagemap.seek(qint64(start / quint64(pageSize)) * 8))
                continue;
            const QByteArray entries = pagemap.read(pages * 8);
            // read may return fewer bytes than asked, so only whole 8-byte entries are used.
            for (qsizetype i = 0; i + 8 <= entries.size(); i += 8) {
                quint64 entry = 0;
                memcpy(&entry, entries.constData() + i, 8);
                if (!(entry >> 63))
                    continue; // not resident (or swapped out)
                // Bits 0 to 54 of a present entry hold the physical frame number.
                const quint64 frame = entry & ((quint64(1) << 55) - 1);
                if (frame == 0)
                    return -1; // physical page numbers hidden from this reader
                frames.insert(frame);
            }
        }
    }
    // For example, 300 distinct frames of 4096 bytes give 1200 KiB.
    return qint64(frames.size()) * pageSize / 1024;
}

} // namespace bench
