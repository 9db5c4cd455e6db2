#include "copier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <xxhash.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace k64 {

namespace {

constexpr int64_t kMaxChunk = DiskHasher::blockSize;
constexpr int64_t kAlign = 4096;
// Blocks read ahead of the slowest folder; the source never waits on one
// folder while another still writes an older block. A file of fewer blocks
// needs fewer.
constexpr int kSlots = 4;
// Files of a sequence copied at once. Each frame is read, written, waited
// for and read back one step after the other, so it is the number of frames
// in flight that keeps the disks busy, not the speed of any one step: small
// frames go many at a time, up to what their blocks may take of memory.
constexpr int kFilesAtOnceLeast = 4;
constexpr int kFilesAtOnceMost = 16;
constexpr int64_t kFilesMemory = int64_t(192) << 20;

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

#ifdef Q_OS_DARWIN
struct timespec accessTime(const struct stat &st) { return st.st_atimespec; }
struct timespec modificationTime(const struct stat &st) { return st.st_mtimespec; }
#else
struct timespec accessTime(const struct stat &st) { return st.st_atim; }
struct timespec modificationTime(const struct stat &st) { return st.st_mtim; }
#endif

struct Aligned {
    char *p = nullptr;
    explicit Aligned(int64_t size)
    {
        void *v = nullptr;
        if (::posix_memalign(&v, size_t(kAlign), size_t(size)) == 0)
            p = static_cast<char *>(v);
    }
    ~Aligned() { std::free(p); }
    Aligned(const Aligned &) = delete;
    Aligned &operator=(const Aligned &) = delete;
};

bool direct(int fd)
{
#ifdef O_DIRECT
    return ::fcntl(fd, F_GETFL) & O_DIRECT;
#else
    Q_UNUSED(fd);
    return false;
#endif
}

void dropDirect(int fd)
{
#ifdef O_DIRECT
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_DIRECT);
#else
    Q_UNUSED(fd);
#endif
}

#ifdef SYNC_FILE_RANGE_WRITE
// Copies are written through the cache and flushed range by range: the
// system keeps the disk busy with several writes at once, where a direct
// write waits for each block before the next one goes.
constexpr bool kFlushRanges = true;
#else
constexpr bool kFlushRanges = false;
#endif
// Ranges of a copy on their way to the disk at once; the writer waits for the
// oldest before it takes the next block.
constexpr int64_t kRangesInFlight = 2;

// Waits until a written range is on the disk, then drops it from the cache,
// so that its read back comes from the disk.
bool settleRange(int fd, int64_t offset, int64_t length, int &error)
{
#ifdef SYNC_FILE_RANGE_WRITE
    if (length > 0 &&
        ::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0) {
        error = errno;
        return false;
    }
    if (length > 0)
        ::posix_fadvise(fd, offset, length, POSIX_FADV_DONTNEED);
#else
    Q_UNUSED(fd);
    Q_UNUSED(offset);
    Q_UNUSED(length);
    Q_UNUSED(error);
#endif
    return true;
}

// Starts writing a range out without waiting for it.
void startRange(int fd, int64_t offset, int64_t length)
{
#ifdef SYNC_FILE_RANGE_WRITE
    if (length > 0)
        ::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(fd);
    Q_UNUSED(offset);
    Q_UNUSED(length);
#endif
}

// A new file for a copy: written through the cache and flushed in ranges
// where the system allows it, else past the cache where the file system
// allows that. A leftover of ours under the same hidden name (a job that
// died) is replaced; nothing else is ever opened.
int createTemporary(const QByteArray &name, int &error)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = -1;
#ifdef O_DIRECT
        if (!kFlushRanges)
            fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_DIRECT, 0600);
        if (kFlushRanges || (fd < 0 && errno == EINVAL))
#endif
            fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
#ifdef F_NOCACHE
            ::fcntl(fd, F_NOCACHE, 1);
#endif
            return fd;
        }
        error = errno;
        if (error != EEXIST || attempt > 0)
            return -1;
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || ::unlink(name.constData()) != 0)
            return -1;
    }
    return -1;
}

bool writeAll(int fd, const char *buf, int64_t length, int64_t offset, int &error)
{
    int64_t done = 0;
    while (done < length) {
        const ssize_t n = ::pwrite(fd, buf + done, size_t(length - done), offset + done);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Some file systems take the direct open and refuse the direct write;
        // a short direct write leaves the next one off the block boundary.
        if (n < 0 && errno == EINVAL && direct(fd)) {
            dropDirect(fd);
            continue;
        }
        error = n < 0 ? errno : EIO;
        return false;
    }
    return true;
}

// Reads `length` bytes at `offset` (fewer only at the end of the file).
bool readFull(int fd, char *buf, int64_t length, int64_t offset, int64_t &got, int &error)
{
    got = 0;
    while (got < length) {
        const int64_t asked = direct(fd) ? (length - got + kAlign - 1) / kAlign * kAlign : length - got;
        const ssize_t n = ::pread(fd, buf + got, size_t(asked), offset + got);
        if (n > 0) {
            got += std::min<int64_t>(n, length - got);
            if (direct(fd) && got < length && got % kAlign != 0)
                dropDirect(fd);
            continue;
        }
        if (n == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno == EINVAL && direct(fd)) {
            dropDirect(fd);
            continue;
        }
        error = errno;
        return false;
    }
    return true;
}

// Gives the proven copy its name; never replaces a file standing there.
bool placeCopy(const QByteArray &from, const QByteArray &to, int &error)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        error = errno;
        return false;
    }
#endif
    // Without an exclusive rename: a hard link fails on an existing name.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return true;
    }
    if (errno == EEXIST) {
        error = EEXIST;
        return false;
    }
    // File systems without hard links (FAT, exFAT): the narrow race between
    // the look and the rename is the best they allow.
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0) {
        error = EEXIST;
        return false;
    }
    if (::rename(from.constData(), to.constData()) == 0)
        return true;
    error = errno;
    return false;
}

} // namespace

CopierTestHooks &copierTestHooks()
{
    static CopierTestHooks hooks;
    return hooks;
}

QString ClipCopier::temporaryName(const QString &fileName) { return QLatin1Char('.') + fileName + QStringLiteral(".k64copy"); }

bool ClipCopier::isTemporaryName(const QString &fileName)
{
    return fileName.startsWith(QLatin1Char('.')) && fileName.endsWith(QLatin1String(".k64copy"));
}

ClipCopier::ClipCopier(const QString &sourceRoot, const QStringList &files, const QStringList &targetRoots)
    : m_source(sourceRoot), m_files(files)
{
    for (const QString &root : targetRoots) {
        Target t;
        t.root = root;
        targets.push_back(std::move(t));
    }
}

// The threads that write and read back the copies of one run: each copy of a
// file is a pair of tasks, and a sequence of many frames reuses the same few
// threads instead of starting two per copy of every frame. Every task gets a
// thread at once (a reader waits for its writer, so a queued writer would
// never come): when none is idle another starts. A task stuck on a stalled
// drive keeps its thread, which ends when it wakes; whatever such a task
// touches it holds itself, never the pool's owner.
class ClipCopier::Tasks {
public:
    Tasks() : m_state(std::make_shared<State>()) {}
    ~Tasks() { close(); }
    Tasks(const Tasks &) = delete;
    Tasks &operator=(const Tasks &) = delete;

    void submit(std::function<void()> task)
    {
        State &s = *m_state;
        std::lock_guard lock(s.m);
        s.tasks.push_back(std::move(task));
        if (qsizetype(s.tasks.size()) > s.idle) {
            ++s.alive;
            std::thread(&Tasks::loop, m_state).detach();
        } else {
            s.cv.notify_one();
        }
    }

    // Ends the idle threads and waits until every thread has ended or is
    // inside a task: the caller has seen every task it waits for say it is
    // done, so what is left are tasks left behind on a stalled drive.
    void close()
    {
        State &s = *m_state;
        std::unique_lock lock(s.m);
        s.closing = true;
        s.cv.notify_all();
        s.gone.wait(lock, [&] { return s.alive == s.busy; });
    }

private:
    struct State {
        std::mutex m;
        std::condition_variable cv, gone;
        std::deque<std::function<void()>> tasks;
        qsizetype idle = 0, alive = 0, busy = 0;
        bool closing = false;
    };

    static void loop(std::shared_ptr<State> sp)
    {
        State &s = *sp;
        std::unique_lock lock(s.m);
        for (;;) {
            if (!s.tasks.empty()) {
                std::function<void()> task = std::move(s.tasks.front());
                s.tasks.pop_front();
                ++s.busy;
                lock.unlock();
                task();
                task = nullptr; // what it holds goes before the next one
                lock.lock();
                --s.busy;
                s.gone.notify_all();
                continue;
            }
            if (s.closing)
                break;
            ++s.idle;
            s.cv.wait(lock);
            --s.idle;
        }
        --s.alive;
        s.gone.notify_all();
    }

    std::shared_ptr<State> m_state;
};

// Blocks are shared with the threads that write and read them: a thread left
// behind on a stalled drive keeps what it writes from, and the next file gets
// new ones.
struct ClipCopier::Buffers {
    std::vector<std::shared_ptr<Aligned>> ring, readBack;
    bool make(int64_t chunk, int ringSlots, size_t folders)
    {
        if (ring.empty())
            for (int i = 0; i < ringSlots; ++i)
                ring.push_back(std::make_shared<Aligned>(chunk));
        readBack.resize(folders);
        for (auto &b : readBack)
            if (!b)
                b = std::make_shared<Aligned>(chunk);
        for (auto *list : {&ring, &readBack})
            for (auto &b : *list)
                if (!b->p)
                    return false;
        return true;
    }
};

// What the source's reader and a file's writers and readers share. A thread
// stuck in a system call on a stalled drive may outlive the copy of the file
// (and the copier): it holds this, and whatever it touches when it wakes is
// here.
struct ClipCopier::FileState {
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::shared_ptr<Aligned>> ring;
    int64_t ringSlots = 0; // blocks in the ring
    int64_t chunk = 0, size = 0, chunks = 0;
    int64_t chunksRead = 0;
    int64_t lengths[kSlots] = {};
    bool abort = false;
};

struct ClipCopier::Out {
    QString root; // the target's folder, for messages
    QString finalPath;
    QByteArray temporary, final;
    int wfd = -1;
    std::shared_ptr<Aligned> readBuffer;
    std::unique_ptr<DiskHasher> reader;
    int64_t written = 0; // chunks handed to the system: their slots are free
    int64_t durable = 0; // chunks on the disk and out of the cache: these may be read back
    bool writerDone = false;
    bool readerDone = false;
    bool sealed = false;
    Reason error;
    FileHash read;
    // The watchdog's view: whether the writer and the reader are each in a
    // system call on the drive, and since when. Kept apart, so that a read
    // back that comes and goes never hides a write that hangs, nor is blamed
    // for it.
    struct Call {
        bool in = false;
        std::chrono::steady_clock::time_point started;
    } writing, readingBack;
    // Left to its threads: they close and remove what is theirs when they wake.
    bool abandoned = false;
    std::atomic<bool> removed{false};

    // Removes the temporary file once, whoever comes first.
    void remove()
    {
        if (!removed.exchange(true))
            ::unlink(temporary.constData());
    }
};

void ClipCopier::run(const std::atomic<bool> *cancel)
{
    // Blocks no bigger than the largest file needs: frames are small, and
    // the buffers of several at once add up.
    int64_t largest = 0;
    for (const QString &rel : std::as_const(m_files)) {
        struct stat st {};
        if (::stat(QFile::encodeName(m_source + QLatin1Char('/') + rel).constData(), &st) == 0)
            largest = std::max<int64_t>(largest, st.st_size);
    }
    m_chunk = std::clamp<int64_t>((largest + kAlign - 1) / kAlign * kAlign, 64 * 1024, kMaxChunk);
    const int ringSlots = int(std::clamp<int64_t>((largest + m_chunk - 1) / m_chunk, 1, kSlots));
    const int64_t perFile = m_chunk * (ringSlots + int64_t(targets.size()));
    const int workers =
        int(std::min<int64_t>(std::clamp<int64_t>(kFilesMemory / perFile, kFilesAtOnceLeast, kFilesAtOnceMost), m_files.size()));
    Tasks tasks;

    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    auto work = [&] {
        Buffers buffers;
        for (;;) {
            const size_t i = next++;
            if (i >= size_t(m_files.size()) || stop.load() || (cancel && cancel->load()))
                return;
            {
                std::lock_guard lock(m_mutex);
                bool anyLeft = false;
                for (const Target &t : targets)
                    anyLeft = anyLeft || t.error.isEmpty();
                if (!anyLeft)
                    return;
            }
            if (!buffers.make(m_chunk, ringSlots, targets.size())) {
                std::lock_guard lock(m_mutex);
                sourceError = Reason::translate("k64::CopyJob", "no memory for copying");
                stop = true;
                return;
            }
            // Never the list's non-const index from several threads: it
            // would detach a list still shared with the caller's copy, each
            // thread on its own, and free what another still reads.
            if (!copyFile(m_files.at(int(i)), cancel, buffers, tasks))
                stop = true;
        }
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < workers; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread &t : threads)
        t.join();
}

bool ClipCopier::copyFile(const QString &rel, const std::atomic<bool> *cancel, Buffers &buffers, Tasks &tasks)
{
    using Clock = std::chrono::steady_clock;
    const int64_t kChunk = m_chunk;
    const QString sourcePath = m_source + QLatin1Char('/') + rel;
    QString openError;
    const int in = openForDiskRead(sourcePath, &openError);
    if (in < 0) {
        std::lock_guard lock(m_mutex);
        sourceError = rel + QStringLiteral(": ") + openError;
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closeIn{in};
    struct stat srcStat {};
    if (::fstat(in, &srcStat) != 0) {
        const int code = errno;
        std::lock_guard lock(m_mutex);
        sourceError = rel + QStringLiteral(": ") + systemError(code);
        return false;
    }
    auto state = std::make_shared<FileState>();
    state->chunk = kChunk;
    state->size = srcStat.st_size;
    state->chunks = (state->size + kChunk - 1) / kChunk;
    state->ring = buffers.ring;
    state->ringSlots = int64_t(buffers.ring.size());
    const int64_t size = state->size;
    const int64_t chunks = state->chunks;

    std::vector<std::shared_ptr<Out>> outs;
    std::vector<Target *> outTargets;
    std::unique_lock targetsLock(m_mutex);
    for (Target &t : targets) {
        if (!t.error.isEmpty())
            continue;
        const QString finalPath = t.root + QLatin1Char('/') + rel;
        const QByteArray finalName = QFile::encodeName(finalPath);
        struct stat st {};
        if (::lstat(finalName.constData(), &st) == 0)
            continue; // there already: the caller proves it
        const QFileInfo fi(finalPath);
        if (!QDir().mkpath(fi.absolutePath())) {
            t.error = Reason::translate("k64::CopyJob", "%1: the folder cannot be made").arg(fi.absolutePath());
            continue;
        }
        auto o = std::make_shared<Out>();
        o->root = t.root;
        o->finalPath = finalPath;
        o->final = finalName;
        o->temporary = QFile::encodeName(fi.absolutePath() + QLatin1Char('/') + temporaryName(fi.fileName()));
        int error = 0;
        o->wfd = createTemporary(o->temporary, error);
        if (o->wfd < 0) {
            t.error = finalPath + QStringLiteral(": ") + systemError(error);
            continue;
        }
        QString readError;
        const int rfd = openForDiskRead(QFile::decodeName(o->temporary), &readError);
        if (rfd < 0) {
            ::close(o->wfd);
            ::unlink(o->temporary.constData());
            t.error = finalPath + QStringLiteral(": ") + readError;
            continue;
        }
        o->readBuffer = buffers.readBack[size_t(&t - &targets[0])];
        o->reader = std::make_unique<DiskHasher>(rfd, o->readBuffer->p, kChunk, extra);
        outs.push_back(std::move(o));
        outTargets.push_back(&t);
    }
    targetsLock.unlock();
    if (outs.empty())
        return true;

    // Each thread holds the state and its copy; neither the copier nor this
    // call's stack is touched from it.
    auto beginCall = [](FileState &s, Out &o, bool reading) {
        std::lock_guard lock(s.m);
        Out::Call &c = reading ? o.readingBack : o.writing;
        c.in = true;
        c.started = Clock::now();
    };
    auto endCall = [](FileState &s, Out &o, bool reading) {
        std::lock_guard lock(s.m);
        (reading ? o.readingBack : o.writing).in = false;
    };

    auto writer = [beginCall, endCall](std::shared_ptr<FileState> sp, std::shared_ptr<Out> op) {
        FileState &s = *sp;
        Out &o = *op;
        auto fail = [&](int error) {
            std::lock_guard lock(s.m);
            if (o.error.isEmpty())
                o.error = o.finalPath + QStringLiteral(": ") + systemError(error);
        };
        auto rangeLength = [&](int64_t k) { return std::min(s.chunk, s.size - k * s.chunk); };
        // Waits for the range of chunk `k` and lets the reader have it.
        auto settle = [&](int64_t k) {
            int error = 0;
            beginCall(s, o, false);
            const bool ok = settleRange(o.wfd, k * s.chunk, rangeLength(k), error);
            endCall(s, o, false);
            if (!ok) {
                fail(error);
                return false;
            }
            std::lock_guard lock(s.m);
            o.durable = k + 1;
            s.cv.notify_all();
            return o.error.isEmpty();
        };
        bool ok = true;
        for (int64_t k = 0; k < s.chunks && ok; ++k) {
            int64_t length = 0;
            {
                std::unique_lock lock(s.m);
                s.cv.wait(lock, [&] { return s.chunksRead > k || s.abort || !o.error.isEmpty(); });
                if (s.abort || !o.error.isEmpty()) {
                    ok = false;
                    break;
                }
                length = s.lengths[k % s.ringSlots];
            }
            // A direct write takes whole blocks: the read left zeros past the
            // data, and the file is cut to its size at the end.
            const int64_t asked = direct(o.wfd) ? (length + kAlign - 1) / kAlign * kAlign : length;
            int error = 0;
            beginCall(s, o, false);
            if (copierTestHooks().beforeWrite)
                copierTestHooks().beforeWrite(QFile::decodeName(o.temporary), k * s.chunk);
            ok = writeAll(o.wfd, s.ring[size_t(k % s.ringSlots)]->p, asked, k * s.chunk, error);
            if (ok && kFlushRanges)
                startRange(o.wfd, k * s.chunk, length);
            endCall(s, o, false);
            if (!ok) {
                fail(error);
                break;
            }
            {
                std::lock_guard lock(s.m);
                if (!o.error.isEmpty()) {
                    ok = false;
                    break;
                }
                o.written = k + 1;
                // Written past the cache, the block is on the disk already.
                if (!kFlushRanges)
                    o.durable = k + 1;
                s.cv.notify_all();
            }
            if (kFlushRanges && k + 1 >= kRangesInFlight)
                ok = settle(k + 1 - kRangesInFlight);
        }
        bool abandoned = false;
        {
            std::lock_guard lock(s.m);
            abandoned = o.abandoned;
        }
        if (ok && !abandoned) {
            if (kFlushRanges)
                for (int64_t k = std::max<int64_t>(0, s.chunks - kRangesInFlight + 1); k < s.chunks && ok; ++k)
                    ok = settle(k);
            if (ok) {
                beginCall(s, o, false);
                int error = 0;
                const bool cut = ::ftruncate(o.wfd, s.size) == 0;
                if (!cut)
                    error = errno;
                endCall(s, o, false);
                if (!cut)
                    fail(error);
            }
        }
        std::lock_guard lock(s.m);
        o.writerDone = true;
        s.cv.notify_all();
        if (o.abandoned) {
            // Nobody else closes it: a descriptor closed under a write in
            // progress could be another file's by the time the write ends.
            ::close(o.wfd);
            o.wfd = -1;
            o.remove();
        }
    };

    auto reader = [beginCall, endCall](std::shared_ptr<FileState> sp, std::shared_ptr<Out> op) {
        FileState &s = *sp;
        Out &o = *op;
        int64_t seen = -1;
        for (;;) {
            int64_t written = 0;
            bool sealed = false;
            {
                std::unique_lock lock(s.m);
                s.cv.wait(lock, [&] { return s.abort || !o.error.isEmpty() || o.sealed || o.durable != seen; });
                if (s.abort || !o.error.isEmpty())
                    break;
                written = o.durable;
                sealed = o.sealed;
                seen = written;
            }
            bool ok = true;
            beginCall(s, o, true);
            if (sealed) {
                ok = o.reader->advance(INT64_MAX, true);
                if (ok)
                    o.read = o.reader->result();
            } else {
                // Never the block that holds the last byte written so far: it
                // is read only once the whole file is written and sealed.
                ok = o.reader->advance(std::min(written * s.chunk, s.size) - 1, false);
            }
            endCall(s, o, true);
            if (!ok) {
                std::lock_guard lock(s.m);
                if (o.error.isEmpty())
                    o.error = Reason::translate("k64::CopyJob", "%1: cannot read the copy back: %2").arg(o.finalPath, o.reader->error);
                break;
            }
            if (sealed)
                break;
        }
        std::lock_guard lock(s.m);
        o.readerDone = true;
        s.cv.notify_all();
    };

    for (auto &o : outs) {
        tasks.submit([writer, state, o] { writer(state, o); });
        tasks.submit([reader, state, o] { reader(state, o); });
    }

    // The watchdog: a copy whose drive has been inside one write or read
    // for the limit fails, and nothing waits for it any more.
    const auto tick = std::clamp<std::chrono::milliseconds>(stallLimit / 4, std::chrono::milliseconds(5), std::chrono::milliseconds(1000));
    const qint64 limitSeconds = std::max<qint64>(1, qint64(std::chrono::duration_cast<std::chrono::seconds>(stallLimit).count()));
    auto watch = [&] {
        const auto now = Clock::now();
        for (auto &o : outs) {
            if (o->abandoned)
                continue;
            const bool writeHangs = o->writing.in && now - o->writing.started >= stallLimit;
            const bool readHangs = o->readingBack.in && now - o->readingBack.started >= stallLimit;
            if (!writeHangs && !readHangs)
                continue;
            o->abandoned = true;
            o->error = (writeHangs ? Reason::translate("k64::CopyJob", "the drive of %1 did not take any data for %2 s (%3)")
                                   : Reason::translate("k64::CopyJob", "the drive of %1 did not give back any data for %2 s (%3)"))
                           .arg(o->root, QString::number(limitSeconds), rel);
            state->cv.notify_all();
        }
    };
    auto waitWatching = [&](std::unique_lock<std::mutex> &lock, const std::function<bool()> &done) {
        while (!done()) {
            watch();
            if (!done())
                state->cv.wait_for(lock, tick);
        }
    };

    std::unique_ptr<XXH64_state_t, decltype(&XXH64_freeState)> hash(XXH64_createState(), &XXH64_freeState);
    if (hash)
        XXH64_reset(hash.get(), 0);
    const int64_t perSecond = copierTestHooks().pace ? copierTestHooks().pace(sourcePath) : 0;
    const auto started = Clock::now();
    Reason readFailure;
    int64_t hashed = 0;
    for (int64_t k = 0; k < chunks && readFailure.isEmpty(); ++k) {
        {
            std::unique_lock lock(state->m);
            // The slot is free once every folder still writing has written
            // the block it held.
            waitWatching(lock, [&] {
                for (auto &o : outs)
                    if (!o->writerDone && o->error.isEmpty() && o->written < k - state->ringSlots + 1)
                        return false;
                return true;
            });
            bool anyLeft = false;
            for (auto &o : outs)
                anyLeft = anyLeft || o->error.isEmpty();
            if (!anyLeft)
                break;
        }
        if (cancel && cancel->load()) {
            readFailure = QStringLiteral("cancelled");
            break;
        }
        char *buf = state->ring[size_t(k % state->ringSlots)]->p;
        const int64_t want = std::min(kChunk, size - k * kChunk);
        int64_t got = 0;
        int error = 0;
        if (!readFull(in, buf, want, k * kChunk, got, error)) {
            readFailure = systemError(error);
            break;
        }
        if (got < want) {
            readFailure = Reason::translate("k64::CopyJob", "the file ended after %1 of %2 bytes").arg(k * kChunk + got).arg(size);
            break;
        }
        std::memset(buf + want, 0, size_t((want + kAlign - 1) / kAlign * kAlign - want));
        if (hash)
            XXH64_update(hash.get(), buf, size_t(want));
        hashed += want;
        copied += want;
        if (perSecond > 0) {
            const auto due = started + std::chrono::microseconds(int64_t(double(k * kChunk + want) * 1e6 / double(perSecond)));
            while (Clock::now() < due && !(cancel && cancel->load()))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (cancel && cancel->load()) {
            readFailure = QStringLiteral("cancelled");
            break;
        }
        std::lock_guard lock(state->m);
        state->lengths[k % state->ringSlots] = want;
        state->chunksRead = k + 1;
        state->cv.notify_all();
    }
    if (!readFailure.isEmpty()) {
        std::lock_guard lock(state->m);
        state->abort = true;
        state->cv.notify_all();
    }
    {
        // Seal each copy once its writer is done, after the stand-in for a
        // faulty disk has had its turn: only then is the last block read.
        std::unique_lock lock(state->m);
        for (auto &o : outs) {
            waitWatching(lock, [&] { return o->writerDone || o->abandoned; });
            if (state->abort || !o->error.isEmpty())
                continue;
            lock.unlock();
            if (copierTestHooks().afterData)
                copierTestHooks().afterData(QFile::decodeName(o->temporary), size);
            lock.lock();
            o->sealed = true;
            state->cv.notify_all();
        }
        // Every copy read back, failed or left behind.
        waitWatching(lock, [&] {
            for (auto &o : outs)
                if (!o->abandoned && !(o->writerDone && o->readerDone))
                    return false;
            return true;
        });
    }
    bool anyAbandoned = false;
    for (size_t i = 0; i < outs.size(); ++i) {
        bool abandoned = false;
        {
            std::lock_guard lock(state->m);
            Out &o = *outs[i];
            abandoned = o.abandoned;
            // Left behind on its read back: its writer has ended without
            // closing the copy, and never touches it again.
            if (abandoned && o.writerDone && o.wfd >= 0) {
                ::close(o.wfd);
                o.wfd = -1;
            }
        }
        anyAbandoned = anyAbandoned || abandoned;
        // A copy not left behind has its writer and reader done: their
        // tasks touch nothing of it any more.
        if (abandoned) {
            // Removed now where the drive still takes that, else by its
            // writer when it wakes; neither waits for the other.
            std::thread([o = outs[i]] { o->remove(); }).detach();
        }
    }
    if (anyAbandoned) {
        // Threads left behind may still write from or read into these.
        buffers.ring.clear();
        buffers.readBack.clear();
    }

    // A source that changed while it was read was not copied as it stands.
    struct stat after {};
    if (readFailure.isEmpty() && (::fstat(in, &after) != 0 || after.st_size != srcStat.st_size ||
                                  modificationTime(after).tv_sec != modificationTime(srcStat).tv_sec ||
                                  modificationTime(after).tv_nsec != modificationTime(srcStat).tv_nsec))
        readFailure = Reason::translate("k64::CopyJob", "the file changed while it was copied");

    FileHash src;
    src.ok = readFailure.isEmpty() && hash && hashed == size;
    src.size = hashed;
    src.hash = hash ? XXH64_digest(hash.get()) : 0;
    src.device = uint64_t(srcStat.st_dev);
    src.inode = uint64_t(srcStat.st_ino);
    std::lock_guard lock(m_mutex);
    if (src.ok)
        source[rel] = src;

    for (size_t i = 0; i < outs.size(); ++i) {
        Out &o = *outs[i];
        Target &t = *outTargets[i];
        bool abandoned = false;
        {
            std::lock_guard stateLock(state->m);
            abandoned = o.abandoned;
        }
        if (abandoned) {
            t.error = o.error;
            continue;
        }
        bool placed = false;
        if (src.ok && o.error.isEmpty()) {
            if (o.read.size != src.size || o.read.hash != src.hash) {
                t.error = Reason::translate("k64::CopyJob", "copy differs from the source");
                t.failedFile = rel;
            } else {
                // Archive mode: the source's times and permissions, and its
                // owner where this process may give it.
                const bool owned = ::fchown(o.wfd, srcStat.st_uid, srcStat.st_gid) == 0;
                Q_UNUSED(owned);
                ::fchmod(o.wfd, srcStat.st_mode & 07777);
                const struct timespec times[2] = {accessTime(srcStat), modificationTime(srcStat)};
                int error = 0;
                // Made durable with the whole folder once the clip is copied:
                // one flush instead of one per frame.
                if (::futimens(o.wfd, times) != 0) {
                    error = errno;
                    t.error = o.finalPath + QStringLiteral(": ") + systemError(error);
                } else if (!placeCopy(o.temporary, o.final, error)) {
                    t.error = o.finalPath + QStringLiteral(": ") +
                              (error == EEXIST ? Reason::translate("k64::CopyJob", "a file appeared there while the copy was made") : Reason(systemError(error)));
                } else {
                    placed = true;
                    t.proven[rel] = o.read;
                }
            }
        } else if (!o.error.isEmpty()) {
            t.error = o.error;
        }
        ::close(o.wfd);
        o.wfd = -1;
        if (!placed)
            o.remove();
    }
    if (!readFailure.isEmpty()) {
        if (readFailure != QStringLiteral("cancelled"))
            sourceError = rel + QStringLiteral(": ") + readFailure;
        return false;
    }
    return true;
}

} // namespace k64
