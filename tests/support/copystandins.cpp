/*
 * Harness for copy-job tests. CopyStandIns writes a scripted robocopy into a folder, puts that
 * folder first on PATH and exports the variables the script reads for its log and exit codes; the
 * destructor puts PATH back. runCopyJob drives a CopyJob through the event loop until it reports
 * or time runs out. CopierFaults sets the copier's global test hooks, where each later call
 * replaces the hook it sets, and resets them when it goes. stall shares a Hold with the copier's
 * threads so the test can count and free blocked writes.
 */
#include "copystandins.h"

#include "io/copier.h"

#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <cstring>
#include <sys/resource.h>

namespace k64::test {

namespace {

// robocopy as far as the job uses it: [/J] source-folder target-folder [file]
// options; exit statuses from K64_ROBO_CODES, one per run.
constexpr const char *kRobocopy = R"SH(#!/bin/bash
n=$({ flock 9; printf '%s\n' "$*" >> "$K64_ROBO_LOG"; wc -l < "$K64_ROBO_LOG"; } 9>> "$K64_ROBO_LOG.lock")
code=$(echo "$K64_ROBO_CODES" | cut -d, -f"$n"); [ -z "$code" ] && code=1
pos=()
for a in "$@"; do case "$a" in /J|/R:*|/W:*|/COPY:*|/DCOPY:*) ;; *) pos+=("${a//\\//}");; esac; done
if [ "$code" -lt 8 ]; then
  if [ ${#pos[@]} -ge 3 ]; then cp -p -- "${pos[0]}/${pos[2]}" "${pos[1]}/${pos[2]}"; else cp -p -- "${pos[0]}"/* "${pos[1]}/"; fi
  printf '  50%%\r 100%%\n'
else
  echo "2026/01/01 12:00:00 ERROR 112 (0x00000070) Copying File ${pos[0]}"
fi
exit "$code"
)SH";

void install(const QString &path, const char *script)
{
    // Read and execute for everyone, so a PATH lookup can run the script.
    writeAll(path, script);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
}

} // namespace

CopyStandIns::CopyStandIns(const QString &folder) : m_folder(folder), m_path(qgetenv("PATH"))
{
    QDir().mkpath(folder);
    install(folder + "/robocopy", kRobocopy);
    qputenv("K64_REALPATH", m_path);
    // Prepending makes this folder's robocopy the first one found on PATH.
    qputenv("PATH", QFile::encodeName(folder) + ":" + m_path);
    qputenv("K64_ROBO_LOG", QFile::encodeName(folder + "/robocopy.log"));
    // An empty list clears the log, and every run then exits with 1, the script's fallback.
    robocopyCodes({});
}

CopyStandIns::~CopyStandIns()
{
    qputenv("PATH", m_path);
    for (const char *v : {"K64_REALPATH", "K64_ROBO_LOG", "K64_ROBO_CODES"})
        qunsetenv(v);
}

void CopyStandIns::robocopyCodes(const QList<int> &codes)
{
    QStringList list;
    for (int c : codes)
        list << QString::number(c);
    // Codes {1, 8} become "1,8": the first run exits 1, the second 8 and any later run 1.
    qputenv("K64_ROBO_CODES", list.join(',').toUtf8());
    // The script takes its run number from the log's line count, so removing the log restarts
    // numbering at one.
    QFile::remove(m_folder + "/robocopy.log");
}

QStringList CopyStandIns::robocopyRuns() const
{
    // One line per run, as the script appends its arguments; empty lines are dropped.
    return QString::fromUtf8(readAll(m_folder + "/robocopy.log")).split('\n', Qt::SkipEmptyParts);
}

CopyJobRun runCopyJob(UserInterface &ui, const ClipList &clips, const OutputFolders &folders, const CopySettings &settings,
                      const std::function<void()> &afterStart, int timeoutMs,
                      std::optional<std::chrono::milliseconds> stallLimit)
{
    CopyJobRun r;
    CopyJob job(ui);
    if (stallLimit)
        job.stallLimit = *stallLimit;
    // r is captured by reference; this stays valid because the loop below waits in this frame
    // while the job runs.
    job.onFinished = [&r](const CopyJobResult &res) {
        r.finished = true;
        r.result = res;
    };
    // When start fails the loop is skipped and r comes back with started false.
    r.started = job.start(clips, folders, settings);
    if (afterStart)
        afterStart();
    QElapsedTimer t;
    t.start();
    while (r.started && !r.finished && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return r;
}

// Starts from default hooks, so faults set by an earlier object do not carry over.
CopierFaults::CopierFaults() { copierTestHooks() = CopierTestHooks(); }

struct CopierFaults::Hold {
    std::mutex m;
    std::condition_variable cv;
    bool released = false;
    int inside = 0;
};

CopierFaults::~CopierFaults()
{
    // A thread the copier left behind may still be in the hook.
    release();
    // The hooks are reset only after release, once no held thread is still inside one.
    copierTestHooks() = CopierTestHooks();
    if (m_limited) {
        struct rlimit r {};
        ::getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = rlim_t(m_oldLimit);
        ::setrlimit(RLIMIT_FSIZE, &r);
        ::signal(SIGXFSZ, SIG_DFL);
    }
}

void CopierFaults::corrupt(const QString &at)
{
    copierTestHooks().afterData = [at](const QString &temporary, int64_t size) {
        // A copy of size zero has no last byte to change.
        if (!temporary.contains(at) || size == 0)
            return;
        QFile f(temporary);
        if (!f.open(QIODevice::ReadWrite) || !f.seek(size - 1))
            return;
        char c = 0;
        f.getChar(&c);
        f.seek(size - 1);
        // XOR with 0x5a flips four bits, so the byte always differs from what was written.
        f.putChar(char(c ^ 0x5a));
    };
}

void CopierFaults::occupy(const QString &at, const QByteArray &data)
{
    copierTestHooks().afterData = [at, data](const QString &temporary, int64_t) {
        if (!temporary.contains(at))
            return;
        const QFileInfo fi(temporary);
        // ".name.k64copy" stands for "name".
        const QString name = fi.fileName().mid(1, fi.fileName().size() - 1 - int(strlen(".k64copy")));
        writeAll(fi.absolutePath() + "/" + name, data);
    };
}

void CopierFaults::slow(int64_t bytesPerSecond, const QString &at)
{
    // Returns 0 for sources whose path does not hold `at`.
    copierTestHooks().pace = [bytesPerSecond, at](const QString &source) { return source.contains(at) ? bytesPerSecond : 0; };
}

void CopierFaults::stall(const QString &at)
{
    // A new Hold on each call; the lambda keeps its own shared_ptr, so the Hold lives on while a
    // thread is still in the hook.
    m_hold = std::make_shared<Hold>();
    copierTestHooks().beforeWrite = [hold = m_hold, at](const QString &temporary, int64_t) {
        if (!temporary.contains(at))
            return;
        std::unique_lock lock(hold->m);
        ++hold->inside;
        // The thread counts itself in `inside` while blocked; notify_all on leaving lets release
        // see the count reach zero.
        hold->cv.wait(lock, [&] { return hold->released; });
        --hold->inside;
        hold->cv.notify_all();
    };
}

int CopierFaults::stalled() const
{
    if (!m_hold)
        return 0;
    std::lock_guard lock(m_hold->m);
    return m_hold->inside;
}

void CopierFaults::release()
{
    if (!m_hold)
        return;
    {
        std::unique_lock lock(m_hold->m);
        m_hold->released = true;
        m_hold->cv.notify_all();
        // Waits at most 10 seconds for held threads to leave, and goes on either way.
        m_hold->cv.wait_for(lock, std::chrono::seconds(10), [this] { return m_hold->inside == 0; });
    }
    // Out of the hook's last lines as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

void CopierFaults::limitFileSize(int64_t bytes)
{
    struct rlimit r {};
    ::getrlimit(RLIMIT_FSIZE, &r);
    // Only the first call saves the limit, so after repeated calls the destructor still restores
    // the one that held before any of them.
    if (!m_limited)
        m_oldLimit = r.rlim_cur;
    m_limited = true;
    // Writes past the limit then fail with "File too large" instead of
    // ending the process.
    ::signal(SIGXFSZ, SIG_IGN);
    r.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &r);
}

} // namespace k64::test
