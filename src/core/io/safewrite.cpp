#include "safewrite.h"

#include "io/writeobserver.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <chrono>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace k64 {

std::function<void(const QString &)> FileTransaction::stepHook;
int FileTransaction::lockWaitMs = 3000;

namespace {

const QByteArray kMagic("K64JRNL1");
const QByteArray kTrailer("K64JEND1");
const uint64_t kFnvBasis = 14695981039346656037ULL;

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
    if (fnv1a(kFnvBasis, all.left(bodyEnd)) != sum)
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

// How a file takes part in a change or its restore: alone, it is synced as
// soon as it is written; in a group, one sync of all the files follows the last.
enum class Scope { OneFile, Group };

void restoreFile(const QString &path, const Journal &j, Scope scope)
{
    Fd fd(path, O_RDWR);
    if (!fd.ok())
        throw IoError(path, QStringLiteral("cannot open to restore: ") + errnoText());
    for (const auto &[pos, data] : j.regions)
        writeAt(fd.get(), pos, data, path);
    if (::ftruncate(fd.get(), off_t(j.origSize)) != 0)
        throw IoError(path, QStringLiteral("cannot restore the length: ") + errnoText());
    if (scope == Scope::OneFile)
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

// A lock from lockFile, given up however the scope is left.
struct HeldLock {
    int fd;
    ~HeldLock() { ::close(fd); }
};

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
    restoreFile(path, j, Scope::OneFile);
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
    if (QFileInfo::exists(journalPathFor(path)) || QFileInfo::exists(groupJournalPathFor(QFileInfo(path).absolutePath()))) {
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

namespace {

// The file is still as the change was planned on it: writable, and of the
// length the plan started from.
void checkUnchanged(const Fd &fd, const QString &path, int64_t origSize)
{
    if (!fd.ok())
        throw IoError(path, QStringLiteral("cannot open for writing: ") + errnoText());
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw IoError(path, QStringLiteral("cannot examine: ") + errnoText());
    if (int64_t(st.st_size) != origSize)
        throw IoError(path, QStringLiteral("the file changed size while the change was prepared"));
}

// The original bytes of every region a change may overwrite: writes inside the
// old length, and the tail that a shorter length cuts off.
std::vector<std::pair<int64_t, int64_t>> regionsToSave(const WriteList &writes)
{
    const int64_t origSize = writes.originalSize();
    ByteSpans spans;
    for (const WriteList::Op &op : writes.ops()) {
        if (op.isSync)
            continue;
        const int64_t end = op.isResize ? origSize : op.pos + op.data.size();
        spans.add(op.pos, std::min(end, origSize));
    }
    return spans.merged();
}

// Appends to the journal being written.
using JournalPut = std::function<void(const QByteArray &)>;

// Writes the journal at `jpath` through `fill`, seals it with its checksum and
// end mark, and makes it durable, folder entry included: nothing it protects
// may be touched before. Never over another journal; one that cannot be
// completed is removed again. Errors name `owner`.
void writeJournal(const QString &jpath, const QString &owner, const std::function<void(const JournalPut &)> &fill)
{
    Fd jfd(jpath, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (!jfd.ok())
        throw IoError(owner, QStringLiteral("cannot create the safety journal %1: %2").arg(jpath, errnoText()));
    try {
        uint64_t sum = kFnvBasis;
        int64_t jpos = 0;
        fill([&](const QByteArray &b) {
            writeAt(jfd.get(), jpos, b, jpath);
            jpos += b.size();
            sum = fnv1a(sum, b);
        });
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

// Applies a file's writes in their order, with the syncs the list asks for
// between them, and closes the file. `stepNo` numbers the steps for the hook;
// a group's steps are all named writes, numbered on across its files.
void applyWrites(Fd &fd, const QString &path, const WriteList &writes, int &stepNo, Scope scope)
{
    const bool alone = scope == Scope::OneFile;
    for (const WriteList::Op &op : writes.ops()) {
        ++stepNo;
        QString kind = QStringLiteral("write");
        if (op.isSync) {
            syncFd(fd.get(), path, "the changed file");
            if (alone)
                kind = QStringLiteral("sync");
        } else if (op.isResize) {
            if (::ftruncate(fd.get(), off_t(op.pos)) != 0)
                throw IoError(path, QStringLiteral("cannot set the length to %1: %2").arg(op.pos).arg(errnoText()));
            if (alone)
                kind = QStringLiteral("resize");
        } else {
            writeAt(fd.get(), op.pos, op.data, path);
        }
        step(QStringLiteral("%1 %2").arg(kind).arg(stepNo));
    }
    if (alone)
        syncFd(fd.get(), path, "the changed file");
    fd.close(path);
    if (alone)
        step(QStringLiteral("file synced"));
}

// The last durable step: the journal goes only once every file it protects is
// synced. Errors name `owner`.
void removeJournal(const QString &jpath, const QString &owner)
{
    if (::unlink(QFile::encodeName(jpath).constData()) != 0)
        throw IoError(owner, QStringLiteral("changed, but the safety journal %1 could not be removed: %2").arg(jpath, errnoText()));
    syncFolderOf(jpath);
    step(QStringLiteral("journal removed"));
}

} // namespace

void FileTransaction::commit()
{
    if (m_writes.empty())
        return;
    const int64_t origSize = m_writes.originalSize();
    Fd fd(m_path, O_RDWR);
    checkUnchanged(fd, m_path, origSize);
    // An undo record is made durable before the journal and taken back if the
    // change does not happen.
    ObservedChange observed({&m_writes});

    const auto regions = regionsToSave(m_writes);
    const QString jpath = journalPathFor(m_path);
    writeJournal(jpath, m_path, [&](const JournalPut &put) {
        put(kMagic);
        put(be64(uint64_t(origSize)));
        put(be64(regions.size()));
        for (const auto &[a, b] : regions) {
            put(be64(uint64_t(a)));
            put(be64(uint64_t(b - a)));
            // In pieces: the tail a shorter length cuts off may be most of the file.
            for (int64_t p = a; p < b; p += (1 << 20))
                put(readAt(fd.get(), p, std::min<int64_t>(1 << 20, b - p), m_path));
        }
    });

    try {
        int stepNo = 0;
        applyWrites(fd, m_path, m_writes, stepNo, Scope::OneFile);
    } catch (const IoError &e) {
        // The process lives: put the file back now rather than at the next open.
        fd.close(m_path);
        Journal j;
        if (readJournal(jpath, j)) {
            try {
                restoreFile(m_path, j, Scope::OneFile);
                ::unlink(QFile::encodeName(jpath).constData());
                syncFolderOf(jpath);
            } catch (const IoError &e2) {
                throw IoError(m_path, e.reason() + QStringLiteral("; restoring it failed too (") + e2.reason() +
                                          QStringLiteral("), it will be restored when it is next opened"));
            }
        }
        throw IoError(m_path, e.reason() + QStringLiteral("; the file was left as it was"));
    }

    removeJournal(jpath, m_path);
    observed.done();
}

// ---------------------------------------------------------------- several files as one

namespace {

const QByteArray kGroupMagic("K64GRPJ1");

struct GroupMember {
    QString name; // the file's name in the journal's folder
    Journal journal;
};

// False when the journal is incomplete or damaged (never acted upon).
bool readGroupJournal(const QString &jpath, std::vector<GroupMember> &members)
{
    QFile f(jpath);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = f.readAll();
    if (all.size() < 8 + 8 + 8 + 8 || !all.startsWith(kGroupMagic) || !all.endsWith(kTrailer))
        return false;
    const int64_t bodyEnd = all.size() - 8 - 8;
    if (fnv1a(kFnvBasis, all.left(int(bodyEnd))) != rd64(all, int(bodyEnd)))
        return false;
    int64_t p = 8;
    auto take = [&](uint64_t &v) {
        if (p + 8 > bodyEnd)
            return false;
        v = rd64(all, int(p));
        p += 8;
        return true;
    };
    uint64_t count = 0;
    if (!take(count))
        return false;
    for (uint64_t i = 0; i < count; ++i) {
        GroupMember m;
        uint64_t nameLen = 0, size = 0, regions = 0;
        if (!take(nameLen) || nameLen > uint64_t(bodyEnd - p))
            return false;
        m.name = QString::fromUtf8(all.mid(int(p), int(nameLen)));
        p += int64_t(nameLen);
        if (!take(size) || !take(regions))
            return false;
        m.journal.origSize = int64_t(size);
        for (uint64_t r = 0; r < regions; ++r) {
            uint64_t pos = 0, len = 0;
            if (!take(pos) || !take(len) || len > uint64_t(bodyEnd - p))
                return false;
            m.journal.regions.emplace_back(int64_t(pos), all.mid(int(p), int(len)));
            p += int64_t(len);
        }
        members.push_back(std::move(m));
    }
    return p == bodyEnd;
}

// One sync of the file system that holds `folder` covers every file written
// there; where that is not possible, each file is synced on its own.
void syncFilesIn(const QString &folder, const std::vector<QString> &paths)
{
#ifdef __linux__
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        const int rc = ::syncfs(fd);
        const QString why = rc == 0 ? QString() : errnoText();
        ::close(fd);
        if (rc != 0)
            throw IoError(folder, QStringLiteral("cannot sync the changed files: ") + why);
        return;
    }
#endif
    for (const QString &p : paths) {
        Fd fd(p, O_RDONLY);
        if (!fd.ok())
            throw IoError(p, QStringLiteral("cannot open to sync: ") + errnoText());
        syncFd(fd.get(), p, "the changed file");
        fd.close(p);
    }
}

// Puts every member back (the whole group or nothing is left to the next try).
void restoreGroup(const QString &folder, const std::vector<GroupMember> &members)
{
    std::vector<QString> paths;
    for (const GroupMember &m : members) {
        const QString path = folder + QLatin1Char('/') + m.name;
        restoreFile(path, m.journal, Scope::Group);
        paths.push_back(path);
    }
    syncFilesIn(folder, paths);
}

QString recoverGroupLocked(const QString &folder, const QString &jpath)
{
    if (!QFileInfo::exists(jpath))
        return QString();
    std::vector<GroupMember> members;
    if (!readGroupJournal(jpath, members)) {
        // Never completed, so no file was touched yet.
        if (::unlink(QFile::encodeName(jpath).constData()) != 0)
            throw IoError(folder, QStringLiteral("cannot remove the unfinished journal %1: %2").arg(jpath, errnoText()));
        return QString();
    }
    restoreGroup(folder, members);
    if (::unlink(QFile::encodeName(jpath).constData()) != 0)
        throw IoError(folder, QStringLiteral("restored, but the journal %1 could not be removed: %2").arg(jpath, errnoText()));
    syncFolderOf(jpath);
    return QStringLiteral("%1 files in %2 were restored to their state before an interrupted change.")
        .arg(members.size())
        .arg(folder);
}

// A group's writer holds its folder's lock while the journal lives, so a
// journal is only rolled back once that writer has died (or finished).
QString recoverGroup(const QString &folder)
{
    const QString jpath = groupJournalPathFor(folder);
    if (!QFileInfo::exists(jpath))
        return QString();
    const HeldLock lock{lockFile(folder, FileTransaction::lockWaitMs)};
    return recoverGroupLocked(folder, jpath);
}

// Enough descriptors for the locks of every file of a long sequence: the soft
// limit is raised toward the hard one where that is needed.
void makeRoomForLocks(size_t files, const QString &path)
{
    struct rlimit rl {};
    if (::getrlimit(RLIMIT_NOFILE, &rl) != 0)
        return;
    const rlim_t wanted = rlim_t(files) + 64;
    if (rl.rlim_cur != RLIM_INFINITY && rl.rlim_cur < wanted) {
        const rlim_t raised = rl.rlim_max == RLIM_INFINITY ? wanted * 2 : std::min<rlim_t>(rl.rlim_max, wanted * 2);
        struct rlimit up = rl;
        up.rlim_cur = raised;
        if (raised < wanted || ::setrlimit(RLIMIT_NOFILE, &up) != 0)
            throw IoError(path, QStringLiteral("a change of %1 files at once needs more open files than this system allows (%2)")
                                    .arg(files)
                                    .arg(quint64(rl.rlim_max)));
    }
}

} // namespace

QString groupJournalPathFor(const QString &folder)
{
    return QFileInfo(folder).absoluteFilePath() + QStringLiteral("/.k64sequence.k64journal");
}

TransactionGroup::TransactionGroup(const QString &folder) : m_folder(QFileInfo(folder).absoluteFilePath()) {}

void TransactionGroup::add(FileTransaction tx)
{
    // The journal names its files relative to its own folder, so the card can
    // be mounted elsewhere when it is restored.
    if (QFileInfo(tx.path()).absolutePath() != m_folder)
        throw IoError(tx.path(), QStringLiteral("internal: a change of several files must keep to the folder %1").arg(m_folder));
    makeRoomForLocks(m_files.size() + 1, tx.path());
    m_files.push_back(std::move(tx));
}

bool TransactionGroup::empty() const
{
    for (const FileTransaction &tx : m_files)
        if (!tx.empty())
            return false;
    return true;
}

void TransactionGroup::commit()
{
    std::vector<const FileTransaction *> files;
    for (const FileTransaction &tx : m_files)
        if (!tx.empty())
            files.push_back(&tx);
    if (files.empty())
        return;

    // The original bytes of every file, read before anything is written; a
    // file that cannot be opened for writing stops the change here.
    QByteArray body = kGroupMagic + be64(files.size());
    for (const FileTransaction *tx : files) {
        const QString &path = tx->path();
        Fd fd(path, O_RDWR);
        checkUnchanged(fd, path, tx->originalSize());
        const QByteArray name = QFileInfo(path).fileName().toUtf8();
        const auto regions = regionsToSave(tx->writes());
        body += be64(uint64_t(name.size())) + name + be64(uint64_t(tx->originalSize())) + be64(regions.size());
        for (const auto &[a, b] : regions)
            body += be64(uint64_t(a)) + be64(uint64_t(b - a)) + readAt(fd.get(), a, b - a, path);
        fd.close(path);
    }

    // Undo records of every file are made durable before the journal and
    // taken back if the change does not happen.
    std::vector<const WriteList *> lists;
    for (const FileTransaction *tx : files)
        lists.push_back(&tx->writes());
    ObservedChange observed(lists);

    const QString jpath = groupJournalPathFor(m_folder);
    // Held until the journal is gone: a reader meeting the journal meanwhile
    // waits rather than rolling back a change that is still running.
    const HeldLock folderLock{lockFile(m_folder, FileTransaction::lockWaitMs)};
    writeJournal(jpath, files.front()->path(), [&](const JournalPut &put) { put(body); });

    try {
        int stepNo = 0;
        std::vector<QString> paths;
        for (const FileTransaction *tx : files) {
            const QString &path = tx->path();
            Fd fd(path, O_RDWR);
            if (!fd.ok())
                throw IoError(path, QStringLiteral("cannot open for writing: ") + errnoText());
            applyWrites(fd, path, tx->writes(), stepNo, Scope::Group);
            paths.push_back(path);
        }
        syncFilesIn(m_folder, paths);
        step(QStringLiteral("files synced"));
    } catch (const IoError &e) {
        // The process lives: put every file back now rather than at the next open.
        std::vector<GroupMember> members;
        if (readGroupJournal(jpath, members)) {
            try {
                restoreGroup(m_folder, members);
                ::unlink(QFile::encodeName(jpath).constData());
                syncFolderOf(jpath);
            } catch (const IoError &e2) {
                throw IoError(e.file(), e.reason() + QStringLiteral("; restoring the files failed too (") + e2.message() +
                                            QStringLiteral("), they will be restored when one of them is next opened"));
            }
        }
        throw IoError(e.file(), e.reason() + QStringLiteral("; every file of the change was left as it was"));
    }

    removeJournal(jpath, m_folder);
    observed.done();
}

QString recoverInterrupted(const QString &path)
{
    const QString group = recoverGroup(QFileInfo(path).absolutePath());
    const QString jpath = journalPathFor(path);
    if (!QFileInfo::exists(jpath))
        return group;
    // A journal is also there while a live change runs: only its writer's
    // death (which frees the lock) makes it ours to roll back.
    const HeldLock lock{lockFile(path, FileTransaction::lockWaitMs)};
    const QString msg = recoverLocked(path, jpath);
    return group.isEmpty() || msg.isEmpty() ? group + msg : group + QLatin1Char('\n') + msg;
}

} // namespace k64
