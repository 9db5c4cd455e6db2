#include "safewrite.h"

#include "io/journal.h"
#include "io/writeobserver.h"
#include "io/writepermission.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <xxhash.h>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <tuple>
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

void step(const QString &name)
{
    if (FileTransaction::stepHook)
        FileTransaction::stepHook(name);
}

void syncFd(int fd, const QString &path, const char *what)
{
    if (::fsync(fd) != 0)
        throw IoError(path, Reason::translate("k64::WriteLayer", "cannot sync %1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno))));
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
            throw IoError(path, Reason::translate("k64::WriteLayer", "write of %1 bytes at %2 failed: %3").arg(data.size()).arg(pos).arg(errnoText()));
        }
        if (n == 0)
            throw IoError(path, Reason::translate("k64::WriteLayer", "write at %1 made no progress").arg(pos + done));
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
            throw IoError(path, Reason::translate("k64::WriteLayer", "read at %1 failed: %2").arg(pos + done).arg(errnoText()));
        }
        if (n == 0)
            throw IoError(path, Reason::translate("k64::WriteLayer", "unexpected end of file at %1").arg(pos + done));
        done += n;
    }
    return out;
}

// Sets the length of the open file. Some file systems refuse ftruncate for
// all but some lengths (FAT through fusefat refuses any that is not shorter,
// the length the file already has included): a length that stays is left
// alone, and a longer one refused is reached by writing the zeros ftruncate
// would have added. A shorter one refused is an error that names the file.
void setLength(int fd, int64_t length, const QString &path)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw IoError(path, Reason::translate("k64::WriteLayer", "cannot examine: ") + errnoText());
    const int64_t now = int64_t(st.st_size);
    if (now == length || ::ftruncate(fd, off_t(length)) == 0)
        return;
    const int err = errno;
    const bool refused = err == EPERM || err == EINVAL || err == EOPNOTSUPP || err == ENOSYS;
    if (refused && length > now) {
        const QByteArray zeros(1 << 20, '\0');
        for (int64_t p = now; p < length; p += zeros.size())
            writeAt(fd, p, zeros.left(int(std::min<int64_t>(zeros.size(), length - p))), path);
        return;
    }
    throw IoError(path, (refused ? Reason::translate("k64::WriteLayer", "the file system does not allow changing the length of a file in place "
                                                                        "(setting it to %1 bytes: %2)")
                                 : Reason::translate("k64::WriteLayer", "cannot set the length to %1: %2"))
                            .arg(length)
                            .arg(QString::fromLocal8Bit(std::strerror(err))));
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
            throw IoError(path, Reason::translate("k64::WriteLayer", "close failed: ") + errnoText());
    }

private:
    int m_fd;
};

// The journal's bytes as its reader sees them. A journal that is there but
// cannot be read stops everything with an IoError naming `owner`: the file it
// protects may be half-changed, and the journal must not be taken for one
// that was never completed.
QByteArray journalBytes(const QString &jpath, const QString &owner)
{
    QFile f(jpath);
    if (!f.open(QIODevice::ReadOnly))
        throw IoError(owner, Reason::translate("k64::WriteLayer", "cannot read the safety journal %1: %2").arg(jpath, f.errorString()));
    return f.readAll();
}

// A file's inode, birth time (where the system keeps one) and length, by its
// open descriptor or, with `fd` < 0, by its path (links followed). False when
// there is no such regular file.
bool examine(int fd, const QString &path, JournalOwner &id, int64_t &size)
{
#if defined(STATX_BTIME)
    struct statx sx {};
    const int rc = fd >= 0 ? ::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx)
                           : ::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx);
    if (rc != 0 || !S_ISREG(sx.stx_mode))
        return false;
    id.inode = sx.stx_ino;
    size = int64_t(sx.stx_size);
    if (sx.stx_mask & STATX_BTIME) {
        id.hasBirth = true;
        id.birthSec = sx.stx_btime.tv_sec;
        id.birthNsec = sx.stx_btime.tv_nsec;
    }
    return true;
#else
    struct stat st {};
    if ((fd >= 0 ? ::fstat(fd, &st) : ::stat(QFile::encodeName(path).constData(), &st)) != 0 || !S_ISREG(st.st_mode))
        return false;
    id.inode = st.st_ino;
    size = int64_t(st.st_size);
    return true;
#endif
}

// The digest of the bytes of `fd` in `windows`.
uint64_t digestOf(int fd, const std::vector<std::pair<int64_t, int64_t>> &windows, const QString &path)
{
    XXH64_state_t *state = XXH64_createState();
    XXH64_reset(state, 0);
    try {
        for (const auto &[a, b] : windows) {
            const QByteArray bytes = readAt(fd, a, b - a, path);
            XXH64_update(state, bytes.constData(), size_t(bytes.size()));
        }
    } catch (...) {
        XXH64_freeState(state);
        throw;
    }
    const uint64_t d = XXH64_digest(state);
    XXH64_freeState(state);
    return d;
}

std::vector<std::pair<int64_t, int64_t>> regionsToSave(const WriteList &writes);

// Who the open file is, for the journal about to be written for `writes`.
JournalOwner identityOf(int fd, const QString &path, const WriteList &writes)
{
    JournalOwner id;
    int64_t size = 0;
    if (!examine(fd, path, id, size))
        throw IoError(path, Reason::translate("k64::WriteLayer", "cannot examine: ") + errnoText());
    std::tie(id.lowSize, id.highSize) = writes.sizeRange();
    id.hasDigest = true;
    id.digest = digestOf(fd, untouchedWindows(id.lowSize, regionsToSave(writes)), path);
    return id;
}

// Whether `path` is still the file the journal `j` was written for. Its
// length must be one the change or its restore can leave, and the bytes the
// change never touches must be the same; then the birth time decides where
// the journal has one (the inode number alone is handed on to new files as
// soon as the old one is gone), else the inode. Where the system keeps no
// birth time and the inode differs (a card whose file system numbers its
// files anew at each mount), the untouched bytes decide alone.
bool isJournalOwner(const Journal &j, const QString &path)
{
    const JournalOwner &owner = *j.owner;
    JournalOwner now;
    int64_t size = 0;
    if (!examine(-1, path, now, size) || size < owner.lowSize || size > owner.highSize)
        return false;
    if (owner.hasDigest) {
        std::vector<std::pair<int64_t, int64_t>> touched;
        for (const auto &[pos, data] : j.regions)
            touched.emplace_back(pos, pos + data.size());
        Fd fd(path, O_RDONLY);
        if (!fd.ok() || digestOf(fd.get(), untouchedWindows(owner.lowSize, touched), path) != owner.digest)
            return false;
    }
    if (owner.hasBirth && now.hasBirth)
        return now.birthSec == owner.birthSec && now.birthNsec == owner.birthNsec;
    if (owner.hasBirth) // none now: another file system behind the same name
        return owner.hasDigest;
    return now.inode == owner.inode || owner.hasDigest;
}

// Moves a journal that must not be applied out of the way under a name no
// file's journal has, so no later open applies it; it stays for whoever wants
// to look at it. Returns that name.
QString setAside(const QString &jpath, const QString &owner)
{
    QString to = jpath + QStringLiteral(".orphan");
    for (int n = 2; QFileInfo::exists(to) || QFileInfo(to).isSymLink(); ++n)
        to = jpath + QStringLiteral(".orphan%1").arg(n);
    if (::rename(QFile::encodeName(jpath).constData(), QFile::encodeName(to).constData()) != 0)
        throw IoError(owner, Reason::translate("k64::WriteLayer", "cannot set aside the safety journal %1: %2").arg(jpath, errnoText()));
    syncFolderOf(jpath);
    return to;
}

QString unreadableJournal(const QString &what, const QString &kept)
{
    return QCoreApplication::translate("k64::WriteLayer", "%1 may hold an interrupted change: its safety journal cannot be read, so nothing was restored "
                                                          "(the journal was set aside as %2).")
        .arg(what, kept);
}

// How a file takes part in a change or its restore: alone, it is synced as
// soon as it is written; in a group, one sync of all the files follows the last.
enum class Scope { OneFile, Group };

void restoreFile(const QString &path, const Journal &j, Scope scope)
{
    Fd fd(path, O_RDWR);
    if (!fd.ok())
        throw IoError(path, Reason::translate("k64::WriteLayer", "cannot open to restore: ") + errnoText());
    for (const auto &[pos, data] : j.regions)
        writeAt(fd.get(), pos, data, path);
    // A change whose new length the file system refused left the old one: the
    // restore must not fail on that same refusal and leave the journal stuck.
    setLength(fd.get(), j.origSize, path);
    if (scope == Scope::OneFile)
        syncFd(fd.get(), path, "the restored file");
    fd.close(path);
}

} // namespace

bool isJournalName(const QString &fileName)
{
    return fileName.startsWith(QLatin1Char('.')) && fileName.contains(QLatin1String(".k64journal"));
}

QString journalPathFor(const QString &path)
{
    // By the file's name (symbolic links followed), so that the card mounted
    // again, under another device number and with other inode numbers, still
    // finds it.
    const QFileInfo fi(path);
    const QString canonical = fi.canonicalFilePath();
    const QFileInfo c(canonical.isEmpty() ? fi.absoluteFilePath() : canonical);
    return c.absolutePath() + QStringLiteral("/.") + c.fileName() + QStringLiteral(".k64journal");
}

QString FileTransaction::registryFolder;

namespace {

// Where the journal of a file with several names is also registered under
// the file's identity, so that a second name in another folder finds it.
QString registryFolder()
{
    if (!FileTransaction::registryFolder.isEmpty())
        return FileTransaction::registryFolder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Kestrana64/journals");
}

QString registryEntry(const struct stat &st)
{
    return registryFolder() + QStringLiteral("/%1-%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
}

// Every journal that may be this file's: by its name; by its device and inode
// in its folder (as earlier versions named it); and, for a file with several
// names, the one registered under its identity wherever it lies.
QStringList journalCandidates(const QString &path)
{
    QStringList out{journalPathFor(path)};
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return out;
    const QString folder = QFileInfo(QFileInfo(path).canonicalFilePath()).absolutePath();
    out << folder + QStringLiteral("/.k64journal-%1-%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
    if (st.st_nlink > 1) {
        QFile f(registryEntry(st));
        if (f.open(QIODevice::ReadOnly)) {
            const QString where = QString::fromUtf8(f.readAll());
            if (!where.isEmpty() && isJournalName(QFileInfo(where).fileName()) && !out.contains(where))
                out << where;
        }
    }
    return out;
}

bool anyExists(const QStringList &paths)
{
    return std::any_of(paths.begin(), paths.end(), [](const QString &p) { return QFileInfo::exists(p); });
}

} // namespace

namespace {


// Opens `path` and takes its exclusive lock, waiting up to `waitMs` for a
// writer that holds it. -1 with errno EWOULDBLOCK when the wait ran out.
int lockFile(const QString &path, int waitMs)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw IoError(path, Reason::translate("k64::WriteLayer", "cannot open: ") + errnoText());
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return fd;
        const int err = errno;
        if (err != EWOULDBLOCK && err != EINTR) {
            ::close(fd);
            throw IoError(path, Reason::translate("k64::WriteLayer", "cannot lock: ") + QString::fromLocal8Bit(std::strerror(err)));
        }
        if (std::chrono::steady_clock::now() >= until) {
            ::close(fd);
            throw IoError(path, Reason::translate("k64::WriteLayer", "being changed by another process"));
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
QString recoverOne(const QString &path, const QString &jpath)
{
    if (!QFileInfo::exists(jpath))
        return QString();
    Journal j;
    switch (decodeJournal(journalBytes(jpath, path), j)) {
    case JournalState::Unsealed:
        // Never completed, so the file itself was never touched.
        if (::unlink(QFile::encodeName(jpath).constData()) != 0)
            throw IoError(path, Reason::translate("k64::WriteLayer", "cannot remove the unfinished journal %1: %2").arg(jpath, errnoText()));
        return QString();
    case JournalState::Unreadable:
        return unreadableJournal(path, setAside(jpath, path));
    case JournalState::Ok:
        break;
    }
    // The journal's name only says which inode it is for; a file that took
    // that inode over after the journal's own file was deleted is not put
    // "back" into a file it never was.
    if (j.owner && !isJournalOwner(j, path)) {
        const QString kept = setAside(jpath, path);
        return QCoreApplication::translate("k64::WriteLayer", "%1 was left as it is: the safety journal of an interrupted change found for it belongs to "
                                                              "a file that is no longer there (the journal was set aside as %2).")
            .arg(path, kept);
    }
    restoreFile(path, j, Scope::OneFile);
    if (::unlink(QFile::encodeName(jpath).constData()) != 0)
        throw IoError(path, Reason::translate("k64::WriteLayer", "restored, but the journal %1 could not be removed: %2").arg(jpath, errnoText()));
    syncFolderOf(jpath);
    return QCoreApplication::translate("k64::WriteLayer", "%1 was restored to its state before an interrupted change.").arg(path);
}

// Rolls back whichever of the file's journals a dead writer left.
QString recoverLocked(const QString &path)
{
    QStringList out;
    struct stat st {};
    const bool linked = ::stat(QFile::encodeName(path).constData(), &st) == 0 && st.st_nlink > 1;
    for (const QString &jpath : journalCandidates(path)) {
        const QString msg = recoverOne(path, jpath);
        if (!msg.isEmpty())
            out << msg;
    }
    if (linked)
        ::unlink(QFile::encodeName(registryEntry(st)).constData());
    return out.join(QLatin1Char('\n'));
}

// For a file with several names: its journal registered by its identity
// before the journal is written, so a name in another folder finds it.
// Returns the entry, "" when none is needed.
QString registerJournal(int fd, const QString &jpath, const QString &path)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_nlink < 2)
        return QString();
    const QString entry = registryEntry(st);
    if (!QDir().mkpath(QFileInfo(entry).absolutePath()))
        throw IoError(path, Reason::translate("k64::WriteLayer", "the file has several names, and the folder %1 that lets each of them find its safety "
                                           "journal cannot be made").arg(QFileInfo(entry).absolutePath()));
    Fd out(entry, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!out.ok())
        throw IoError(path, Reason::translate("k64::WriteLayer", "cannot register the safety journal at %1: %2").arg(entry, errnoText()));
    writeAt(out.get(), 0, QFileInfo(jpath).absoluteFilePath().toUtf8(), entry);
    syncFd(out.get(), entry, "the journal's registration");
    out.close(entry);
    syncFolderOf(entry);
    return entry;
}

} // namespace

FileTransaction FileTransaction::open(const QString &path, const Notice &notice)
{
    FileTransaction t(path, Locked{});
    // The lock is ours, so a journal here is a dead writer's. (Should the
    // restore throw, t's destructor frees the lock.)
    const QString recovered = recoverLocked(path);
    if (!recovered.isEmpty() && notice)
        notice(recovered);
    t.m_writes = WriteList(path, QFileInfo(path).size());
    return t;
}

FileTransaction::FileTransaction(const QString &path, Locked) : m_path(path)
{
    if (!QFileInfo::exists(path))
        throw IoError(path, Reason::translate("k64::WriteLayer", "no such file"));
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
        throw IoError(path, Reason::translate("k64::WriteLayer", "no such file"));
    takeLock();
    // Positions of a change are worked out from what was read; with a journal
    // pending, that read may have seen a half-changed file.
    if (anyExists(journalCandidates(path)) || QFileInfo::exists(groupJournalPathFor(QFileInfo(path).absolutePath()))) {
        ::close(m_lockFd); // a constructor that throws runs no destructor
        m_lockFd = -1;
        throw IoError(path, Reason::translate("k64::WriteLayer", "an interrupted change is pending; load the file again so it can be restored first"));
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
        throw IoError(path, Reason::translate("k64::WriteLayer", "cannot open for writing: ") + errnoText());
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw IoError(path, Reason::translate("k64::WriteLayer", "cannot examine: ") + errnoText());
    if (int64_t(st.st_size) != origSize)
        throw IoError(path, Reason::translate("k64::WriteLayer", "the file changed size while the change was prepared"));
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
        throw IoError(owner, Reason::translate("k64::WriteLayer", "cannot create the safety journal %1: %2").arg(jpath, errnoText()));
    try {
        uint64_t sum = journalChecksumStart();
        int64_t jpos = 0;
        fill([&](const QByteArray &b) {
            writeAt(jfd.get(), jpos, b, jpath);
            jpos += b.size();
            sum = journalChecksum(sum, b);
        });
        writeAt(jfd.get(), jpos, journalSeal(sum), jpath);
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
            setLength(fd.get(), op.pos, path);
            if (alone)
                kind = QStringLiteral("resize");
        } else {
            writeAt(fd.get(), op.pos, op.data, path);
        }
        step(QStringLiteral("%1 %2").arg(kind).arg(stepNo));
    }
    if (alone)
        syncFd(fd.get(), path, "the changed file");
    // fusefat takes a write after a cut as a reason to give the file its old
    // length back: a file system that does not keep the length it was given
    // fails the change (and so rolls it back) rather than leaving a wrong file.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw IoError(path, Reason::translate("k64::WriteLayer", "cannot examine: ") + errnoText());
    if (int64_t(st.st_size) != writes.plannedSize())
        throw IoError(path, Reason::translate("k64::WriteLayer", "the file system does not keep the length of a file changed in place "
                                           "(it has %1 bytes where %2 were written)")
                                .arg(qint64(st.st_size))
                                .arg(writes.plannedSize()));
    fd.close(path);
    if (alone)
        step(QStringLiteral("file synced"));
}

// The last durable step: the journal goes only once every file it protects is
// synced. Errors name `owner`.
void removeJournal(const QString &jpath, const QString &owner)
{
    if (::unlink(QFile::encodeName(jpath).constData()) != 0)
        throw IoError(owner, Reason::translate("k64::WriteLayer", "changed, but the safety journal %1 could not be removed: %2").arg(jpath, errnoText()));
    syncFolderOf(jpath);
    step(QStringLiteral("journal removed"));
}

} // namespace

void FileTransaction::commit()
{
    if (m_writes.empty())
        return;
    const int64_t origSize = m_writes.originalSize();
    if (const Reason why = writeRefusal(m_path); !why.isEmpty())
        throw IoError(m_path, why);
    Fd fd(m_path, O_RDWR);
    checkUnchanged(fd, m_path, origSize);
    // An undo record is made durable before the journal and taken back if the
    // change does not happen.
    ObservedChange observed({&m_writes});

    const auto regions = regionsToSave(m_writes);
    const JournalOwner owner = identityOf(fd.get(), m_path, m_writes);
    const QString jpath = journalPathFor(m_path);
    const QString registered = registerJournal(fd.get(), jpath, m_path);
    writeJournal(jpath, m_path, [&](const JournalPut &put) {
        put(journalHead(origSize, owner, regions.size()));
        for (const auto &[a, b] : regions) {
            put(regionHead(a, b - a));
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
        try {
            Journal j;
            if (decodeJournal(journalBytes(jpath, m_path), j) == JournalState::Ok) {
                restoreFile(m_path, j, Scope::OneFile);
                ::unlink(QFile::encodeName(jpath).constData());
                syncFolderOf(jpath);
            }
        } catch (const IoError &e2) {
            throw IoError(m_path, Reason::translate("k64::WriteLayer", "%1; restoring it failed too (%2), it will be restored when it is next opened")
                                      .arg(e.why(), e2.why()));
        }
        if (!registered.isEmpty())
            ::unlink(QFile::encodeName(registered).constData());
        throw IoError(m_path, Reason::translate("k64::WriteLayer", "%1; the file was left as it was").arg(e.why()));
    }

    removeJournal(jpath, m_path);
    if (!registered.isEmpty())
        ::unlink(QFile::encodeName(registered).constData());
    observed.done();
}

// ---------------------------------------------------------------- several files as one

namespace {

// A group journal that is there but cannot be read stops everything, as a
// single file's does.
JournalState readGroupJournal(const QString &jpath, const QString &folder, std::vector<GroupMember> &members)
{
    return decodeGroupJournal(journalBytes(jpath, folder), members);
}

// The files a change of several files wrote are made durable together once
// the last is written: only their data (and the lengths it needs), never the
// whole file system, which would wait for every other program's writes too.
void syncFilesIn(const QString &folder, const std::vector<QString> &paths)
{
    (void)folder;
    for (const QString &p : paths) {
        Fd fd(p, O_RDONLY);
        if (!fd.ok())
            throw IoError(p, Reason::translate("k64::WriteLayer", "cannot open to sync: ") + errnoText());
        if (::fdatasync(fd.get()) != 0)
            throw IoError(p, Reason::translate("k64::WriteLayer", "cannot sync the changed file: ") + errnoText());
        fd.close(p);
    }
}

// Puts every member back (the whole group or nothing is left to the next try).
void restoreGroup(const QString &folder, const std::vector<GroupMember> &members)
{
    if (members.empty())
        return;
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
    switch (readGroupJournal(jpath, folder, members)) {
    case JournalState::Unsealed:
        // Never completed, so no file was touched yet.
        if (::unlink(QFile::encodeName(jpath).constData()) != 0)
            throw IoError(folder, Reason::translate("k64::WriteLayer", "cannot remove the unfinished journal %1: %2").arg(jpath, errnoText()));
        return QString();
    case JournalState::Unreadable:
        return unreadableJournal(QCoreApplication::translate("k64::WriteLayer", "The files in %1").arg(folder), setAside(jpath, folder));
    case JournalState::Ok:
        break;
    }
    // Files of the change that were deleted or replaced since (a card copied
    // again under the same names) are not the journal's to restore; the others
    // are its own and go back as one.
    std::vector<GroupMember> own;
    QStringList gone;
    for (GroupMember &m : members) {
        const QString path = folder + QLatin1Char('/') + m.name;
        if (!m.journal.owner || isJournalOwner(m.journal, path))
            own.push_back(std::move(m));
        else
            gone << path;
    }
    restoreGroup(folder, own);
    const QString restored = QCoreApplication::translate("k64::WriteLayer", "%1 files in %2 were restored to their state before an interrupted change.")
                                 .arg(own.size())
                                 .arg(folder);
    if (gone.isEmpty()) {
        if (::unlink(QFile::encodeName(jpath).constData()) != 0)
            throw IoError(folder, Reason::translate("k64::WriteLayer", "restored, but the journal %1 could not be removed: %2").arg(jpath, errnoText()));
        syncFolderOf(jpath);
        return restored;
    }
    // What the journal holds for the other files must never be applied, nor
    // thrown away.
    const QString kept = setAside(jpath, folder);
    const QString why = gone.size() == 1
                            ? QCoreApplication::translate("k64::WriteLayer", "%1 was left as it is: the safety journal of an interrupted change of several files in %2 belongs to a file no longer "
                                                                             "there (the journal was set aside as %3).")
                                  .arg(gone.first(), folder, kept)
                            : QCoreApplication::translate("k64::WriteLayer", "%1 and %2 other files were left as they are: the safety journal of an interrupted change of several files in %3 belongs to files no longer "
                                                                             "there (the journal was set aside as %4).")
                                  .arg(gone.first(), QString::number(gone.size() - 1), folder, kept);
    return (own.empty() ? QString() : restored + QLatin1Char('\n')) + why;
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
            throw IoError(path, Reason::translate("k64::WriteLayer", "a change of %1 files at once needs more open files than this system allows (%2)")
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
        throw IoError(tx.path(), Reason::translate("k64::WriteLayer", "internal: a change of several files must keep to the folder %1").arg(m_folder));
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
    QByteArray body = groupJournalHead(files.size());
    for (const FileTransaction *tx : files) {
        const QString &path = tx->path();
        if (const Reason why = writeRefusal(path); !why.isEmpty())
            throw IoError(path, why);
        Fd fd(path, O_RDWR);
        checkUnchanged(fd, path, tx->originalSize());
        const auto regions = regionsToSave(tx->writes());
        body += groupMemberHead(QFileInfo(path).fileName(), tx->originalSize(), identityOf(fd.get(), path, tx->writes()),
                                regions.size());
        for (const auto &[a, b] : regions)
            body += regionHead(a, b - a) + readAt(fd.get(), a, b - a, path);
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
                throw IoError(path, Reason::translate("k64::WriteLayer", "cannot open for writing: ") + errnoText());
            applyWrites(fd, path, tx->writes(), stepNo, Scope::Group);
            paths.push_back(path);
        }
        syncFilesIn(m_folder, paths);
        step(QStringLiteral("files synced"));
    } catch (const IoError &e) {
        // The process lives: put every file back now rather than at the next open.
        try {
            std::vector<GroupMember> members;
            if (readGroupJournal(jpath, m_folder, members) == JournalState::Ok) {
                restoreGroup(m_folder, members);
                ::unlink(QFile::encodeName(jpath).constData());
                syncFolderOf(jpath);
            }
        } catch (const IoError &e2) {
            throw IoError(e.file(), Reason::translate("k64::WriteLayer", "%1; restoring the files failed too (%2), they will be restored when one of them is next opened")
                                        .arg(e.why(), Reason(e2.file().isEmpty() ? QString() : e2.file() + QStringLiteral(": ")) + e2.why()));
        }
        throw IoError(e.file(), Reason::translate("k64::WriteLayer", "%1; every file of the change was left as it was").arg(e.why()));
    }

    removeJournal(jpath, m_folder);
    observed.done();
}

QString recoverInterrupted(const QString &path)
{
    const QString group = recoverGroup(QFileInfo(path).absolutePath());
    if (!anyExists(journalCandidates(path)))
        return group;
    // A journal is also there while a live change runs: only its writer's
    // death (which frees the lock) makes it ours to roll back.
    const HeldLock lock{lockFile(path, FileTransaction::lockWaitMs)};
    const QString msg = recoverLocked(path);
    return group.isEmpty() || msg.isEmpty() ? group + msg : group + QLatin1Char('\n') + msg;
}

} // namespace k64
