#include "safewrite.h"

#include "io/writeobserver.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <thread>
#include <chrono>
#include <sys/stat.h>
#include <unistd.h>

namespace k64 {

std::function<void(const QString &)> FileTransaction::stepHook;
int FileTransaction::lockWaitMs = 3000;

namespace {

const QByteArray kMagic("K64JRNL1");
const QByteArray kTrailer("K64JEND1");

void step(const QString &name)
{
    if (FileTransaction::stepHook)
        FileTransaction::stepHook(name);
}

uint64_t fnv1a(uint64_t h, const QByteArray &b)
{
    for (char c : b) {
        h ^= static_cast<uint8_t>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

QByteArray be64(uint64_t v)
{
    QByteArray out(8, '\0');
    for (int i = 7; i >= 0; --i) {
        out[i] = char(v & 0xff);
        v >>= 8;
    }
    return out;
}

uint64_t rd64(const QByteArray &b, int pos)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | uint8_t(b[pos + i]);
    return v;
}

void syncFd(int fd, const QString &path, const char *what)
{
    if (::fsync(fd) != 0)
        throw IoError(path, QStringLiteral("cannot sync %1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno))));
}

void syncFolderOf(const QString &path)
{
    const QString dir = QFileInfo(path).absolutePath();
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return; // some file systems do not allow it; the file syncs still hold
    ::fsync(fd);
    ::close(fd);
}

QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Writes all of `data` at `pos`, or throws.
void writeAt(int fd, int64_t pos, const QByteArray &data, const QString &path)
{
    int64_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::pwrite(fd, data.constData() + done, size_t(data.size() - done), off_t(pos + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw IoError(path, QStringLiteral("write of %1 bytes at %2 failed: %3").arg(data.size()).arg(pos).arg(errnoText()));
        }
        if (n == 0)
            throw IoError(path, QStringLiteral("write at %1 made no progress").arg(pos + done));
        done += n;
    }
}

QByteArray readAt(int fd, int64_t pos, int64_t len, const QString &path)
{
    QByteArray out(int(len), '\0');
    int64_t done = 0;
    while (done < len) {
        const ssize_t n = ::pread(fd, out.data() + done, size_t(len - done), off_t(pos + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw IoError(path, QStringLiteral("read at %1 failed: %2").arg(pos + done).arg(errnoText()));
        }
        if (n == 0)
            throw IoError(path, QStringLiteral("unexpected end of file at %1").arg(pos + done));
        done += n;
    }
    return out;
}

class Fd {
public:
    Fd(const QString &path, int flags, mode_t mode = 0644) : m_fd(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, mode)) {}
    ~Fd() { if (m_fd >= 0) ::close(m_fd); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    bool ok() const { return m_fd >= 0; }
    void close(const QString &path)
    {
        const int fd = m_fd;
        m_fd = -1;
        if (fd >= 0 && ::close(fd) != 0)
            throw IoError(path, QStringLiteral("close failed: ") + errnoText());
    }

private:
    int m_fd;
};

struct Journal {
    int64_t origSize = 0;
    std::vector<std::pair<int64_t, QByteArray>> regions;
};

// Reads a journal; false when it is incomplete or damaged (never acted upon).
bool readJournal(const QString &jpath, Journal &j)
{
    QFile f(jpath);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = f.readAll();
    if (all.size() < 8 + 8 + 8 + 8 + 8 || !all.startsWith(kMagic) || !all.endsWith(kTrailer))
        return false;
    const int bodyEnd = all.size() - 8 - 8;
    const uint64_t sum = rd64(all, bodyEnd);
    if (fnv1a(14695981039346656037ULL, all.left(bodyEnd)) != sum)
        return false;
    int p = 8;
    j.origSize = int64_t(rd64(all, p));
    p += 8;
    const uint64_t count = rd64(all, p);
    p += 8;
    for (uint64_t i = 0; i < count; ++i) {
        if (p + 16 > bodyEnd)
            return false;
        const int64_t pos = int64_t(rd64(all, p));
        const int64_t len = int64_t(rd64(all, p + 8));
        p += 16;
        if (len < 0 || pos < 0 || len > bodyEnd - p)
            return false;
        j.regions.emplace_back(pos, all.mid(p, len));
        p += len;
    }
    return p == bodyEnd;
}

void applyJournal(const QString &path, const Journal &j)
{
    Fd fd(path, O_RDWR);
    if (!fd.ok())
        throw IoError(path, QStringLiteral("cannot open to restore: ") + errnoText());
    for (const auto &[pos, data] : j.regions)
        writeAt(fd.get(), pos, data, path);
    if (::ftruncate(fd.get(), off_t(j.origSize)) != 0)
        throw IoError(path, QStringLiteral("cannot restore the length: ") + errnoText());
    syncFd(fd.get(), path, "the restored file");
    fd.close(path);
}

} // namespace

QString journalPathFor(const QString &path)
{
    const QFileInfo fi(path);
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        // Every name of the file, a link or a second path, meets the same journal.
        const QString folder = QFileInfo(fi.canonicalFilePath()).absolutePath();
        return folder + QStringLiteral("/.k64journal-%1-%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
    }
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".k64journal");
}

namespace {

const QString kBusy = QStringLiteral("being changed by another process");

// Opens `path` and takes its exclusive lock, waiting up to `waitMs` for a
// writer that holds it. -1 with errno EWOULDBLOCK when the wait ran out.
int lockFile(const QString &path, int waitMs)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw IoError(path, QStringLiteral("cannot open: ") + errnoText());
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return fd;
        const int err = errno;
        if (err != EWOULDBLOCK && err != EINTR) {
            ::close(fd);
            throw IoError(path, QStringLiteral("cannot lock: ") + QString::fromLocal8Bit(std::strerror(err)));
        }
        if (std::chrono::steady_clock::now() >= until) {
            ::close(fd);
            throw IoError(path, kBusy);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Rolls back a dead writer's journal; the caller holds the file's lock.
QString recoverLocked(const QString &path, const QString &jpath)
{
    if (!QFileInfo::exists(jpath))
        return QString();
    Journal j;
    if (!readJournal(jpath, j)) {
        // Never completed, so the file itself was never touched.
        if (::unlink(QFile::encodeName(jpath).constData()) != 0)
            throw IoError(path, QStringLiteral("cannot remove the unfinished journal %1: %2").arg(jpath, errnoText()));
        return QString();
    }
    applyJournal(path, j);
    if (::unlink(QFile::encodeName(jpath).constData()) != 0)
        throw IoError(path, QStringLiteral("restored, but the journal %1 could not be removed: %2").arg(jpath, errnoText()));
    syncFolderOf(jpath);
    return path + QStringLiteral(" was restored to its state before an interrupted change.");
}

} // namespace

FileTransaction FileTransaction::open(const QString &path, const Notice &notice)
{
    FileTransaction t(path, Locked{});
    // The lock is ours, so a journal here is a dead writer's. (Should the
    // restore throw, t's destructor frees the lock.)
    const QString recovered = recoverLocked(path, journalPathFor(path));
    if (!recovered.isEmpty() && notice)
        notice(recovered);
    t.m_writes = WriteList(path, QFileInfo(path).size());
    return t;
}

FileTransaction::FileTransaction(const QString &path, Locked) : m_path(path)
{
    if (!QFileInfo::exists(path))
        throw IoError(path, QStringLiteral("no such file"));
    takeLock();
}

void FileTransaction::takeLock() { m_lockFd = lockFile(m_path, lockWaitMs); }

FileTransaction::FileTransaction(FileTransaction &&o) noexcept
    : m_path(std::move(o.m_path)), m_writes(std::move(o.m_writes)), m_lockFd(o.m_lockFd)
{
    o.m_lockFd = -1;
}

FileTransaction::~FileTransaction()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd); // closing the last descriptor releases the lock
}

void settleFile(const QString &path, const Notice &notice)
{
    const QString recovered = recoverInterrupted(path);
    if (!recovered.isEmpty() && notice)
        notice(recovered);
}

FileTransaction::FileTransaction(const QString &path) : m_path(path)
{
    QFileInfo fi(path);
    if (!fi.exists())
        throw IoError(path, QStringLiteral("no such file"));
    takeLock();
    // Positions of a change are worked out from what was read; with a journal
    // pending, that read may have seen a half-changed file.
    if (QFileInfo::exists(journalPathFor(path))) {
        ::close(m_lockFd); // a constructor that throws runs no destructor
        m_lockFd = -1;
        throw IoError(path, QStringLiteral("an interrupted change is pending; load the file again so it can be restored first"));
    }
    m_writes = WriteList(path, QFileInfo(path).size());
}

void FileTransaction::write(int64_t pos, const QByteArray &data) { m_writes.write(pos, data); }

void FileTransaction::append(const QByteArray &data) { m_writes.append(data); }

void FileTransaction::resize(int64_t length) { m_writes.resize(length); }

void FileTransaction::sync() { m_writes.sync(); }

void FileTransaction::commit()
{
    const std::vector<WriteList::Op> &ops = m_writes.ops();
    const int64_t origSize = m_writes.originalSize();
    if (ops.empty())
        return;
    Fd fd(m_path, O_RDWR);
    if (!fd.ok())
        throw IoError(m_path, QStringLiteral("cannot open for writing: ") + errnoText());
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw IoError(m_path, QStringLiteral("cannot examine: ") + errnoText());
    if (int64_t(st.st_size) != origSize)
        throw IoError(m_path, QStringLiteral("the file changed size while the change was prepared"));
    // An undo record is made durable before the journal and taken back if the
    // change does not happen.
    ObservedChange observed({&m_writes});

    // Every original byte that any step may overwrite: writes inside the old
    // length, and the tail that a shorter length cuts off. Regions are merged so
    // each byte is saved once.
    std::map<int64_t, int64_t> spans; // start -> end
    auto add = [&](int64_t a, int64_t b) {
        b = std::min(b, origSize);
        if (a >= b)
            return;
        spans[a] = std::max(spans[a], b);
    };
    for (const WriteList::Op &op : ops) {
        if (op.isSync)
            continue;
        if (op.isResize)
            add(op.pos, origSize);
        else
            add(op.pos, op.pos + op.data.size());
    }
    std::vector<std::pair<int64_t, int64_t>> merged;
    for (const auto &[a, b] : spans) {
        if (!merged.empty() && a <= merged.back().second)
            merged.back().second = std::max(merged.back().second, b);
        else
            merged.emplace_back(a, b);
    }

    const QString jpath = journalPathFor(m_path);
    {
        Fd jfd(jpath, O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (!jfd.ok())
            throw IoError(m_path, QStringLiteral("cannot create the safety journal %1: %2").arg(jpath, errnoText()));
        try {
            uint64_t sum = 14695981039346656037ULL;
            int64_t jpos = 0;
            auto put = [&](const QByteArray &b) {
                writeAt(jfd.get(), jpos, b, jpath);
                jpos += b.size();
                sum = fnv1a(sum, b);
            };
            put(kMagic);
            put(be64(uint64_t(origSize)));
            put(be64(merged.size()));
            for (const auto &[a, b] : merged) {
                put(be64(uint64_t(a)));
                put(be64(uint64_t(b - a)));
                for (int64_t p = a; p < b; p += (1 << 20))
                    put(readAt(fd.get(), p, std::min<int64_t>(1 << 20, b - p), m_path));
            }
            writeAt(jfd.get(), jpos, be64(sum) + kTrailer, jpath);
            step(QStringLiteral("journal written"));
            syncFd(jfd.get(), jpath, "the safety journal");
            jfd.close(jpath);
            syncFolderOf(jpath);
            step(QStringLiteral("journal synced"));
        } catch (const IoError &) {
            ::unlink(QFile::encodeName(jpath).constData());
            throw;
        }
    }

    try {
        int i = 0;
        for (const WriteList::Op &op : ops) {
            ++i;
            if (op.isSync) {
                syncFd(fd.get(), m_path, "the changed file");
                step(QStringLiteral("sync %1").arg(i));
            } else if (op.isResize) {
                if (::ftruncate(fd.get(), off_t(op.pos)) != 0)
                    throw IoError(m_path, QStringLiteral("cannot set the length to %1: %2").arg(op.pos).arg(errnoText()));
                step(QStringLiteral("resize %1").arg(i));
            } else {
                writeAt(fd.get(), op.pos, op.data, m_path);
                step(QStringLiteral("write %1").arg(i));
            }
        }
        syncFd(fd.get(), m_path, "the changed file");
        fd.close(m_path);
        step(QStringLiteral("file synced"));
    } catch (const IoError &e) {
        // The process lives: put the file back now rather than at the next open.
        fd.close(m_path);
        Journal j;
        if (readJournal(jpath, j)) {
            try {
                applyJournal(m_path, j);
                ::unlink(QFile::encodeName(jpath).constData());
                syncFolderOf(jpath);
            } catch (const IoError &e2) {
                throw IoError(m_path, e.reason() + QStringLiteral("; restoring it failed too (") + e2.reason() +
                                          QStringLiteral("), it will be restored when it is next opened"));
            }
        }
        throw IoError(m_path, e.reason() + QStringLiteral("; the file was left as it was"));
    }

    if (::unlink(QFile::encodeName(jpath).constData()) != 0)
        throw IoError(m_path, QStringLiteral("changed, but the safety journal %1 could not be removed: %2").arg(jpath, errnoText()));
    syncFolderOf(jpath);
    step(QStringLiteral("journal removed"));
    observed.done();
}

QString recoverInterrupted(const QString &path)
{
    const QString jpath = journalPathFor(path);
    if (!QFileInfo::exists(jpath))
        return QString();
    // A journal is also there while a live change runs: only its writer's
    // death (which frees the lock) makes it ours to roll back.
    const int fd = lockFile(path, FileTransaction::lockWaitMs);
    try {
        const QString msg = recoverLocked(path, jpath);
        ::close(fd);
        return msg;
    } catch (...) {
        ::close(fd);
        throw;
    }
}

} // namespace k64
