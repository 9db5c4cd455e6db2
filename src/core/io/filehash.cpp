/*
 * Computes whole-file content hashes, reading either through the system cache or past it to what
 * the disk holds. On Unix, `hashFile` in its Disk and DiskFlushed modes opens the file with
 * `openForDiskRead` and drives a `DiskHasher` one block at a time: `advance` reads 4 KiB-aligned
 * ranges through `readRange`, which syncs each range and then reads it either directly or after
 * dropping its cached pages, and feeds them to a `HashState`. Memory reads, and every read off
 * Unix, go through `QFile` straight into a `HashState`. Each `HashState` runs xxHash64, plus
 * whichever extra digests `HashKinds` selects, over the same bytes.
 */
#include "filehash.h"

#include <QCryptographicHash>
#include <QFile>
#include <xxhash.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace k64 {

namespace {

// The 8 MiB step of both read paths. It is also the size of the buffer a `DiskHasher` allocates
// for itself.
constexpr int64_t kBlock = DiskHasher::blockSize;
// Direct reads need buffer, offset and length on the device's block
// boundaries; 4 KiB covers every logical block size in use.
constexpr int64_t kAlign = 4096;

// Turns an errno value into the system's message. Callers pass errno before another call can
// overwrite it.
QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

} // namespace

// The canonical form is big-endian, so the 8 digest bytes give 16 hex digits, most significant
// first, whatever the host byte order.
QByteArray xxh64Hex(uint64_t hash)
{
    XXH64_canonical_t c;
    XXH64_canonicalFromHash(&c, hash);
    return QByteArray(reinterpret_cast<const char *>(c.digest), int(sizeof c.digest)).toHex();
}

namespace {

// Owns the xxHash states (freed in the destructor, hence no copies) and the optional Qt digests.
// `failed` collects any allocation or reset failure. Every caller checks it before `update` or
// `finish`, because those use `state` without a null check.
struct HashState {
    XXH64_state_t *state = XXH64_createState();
    std::unique_ptr<QCryptographicHash> md5, sha1, sha512;
    XXH3_state_t *xxh128 = nullptr, *xxh3 = nullptr;
    bool failed = false;
    explicit HashState(HashKinds extra = {})
    {
        if (state)
            XXH64_reset(state, 0);
        if (extra.md5)
            md5 = std::make_unique<QCryptographicHash>(QCryptographicHash::Md5);
        if (extra.sha1)
            sha1 = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha1);
        if (extra.sha512)
            sha512 = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha512);
        if (extra.xxh128) {
            xxh128 = XXH3_createState();
            // This is the first assignment that can set `failed`, so plain assignment loses
            // nothing. The later checks OR into it.
            failed = !xxh128 || XXH3_128bits_reset(xxh128) != XXH_OK;
        }
        if (extra.xxh3) {
            xxh3 = XXH3_createState();
            failed = failed || !xxh3 || XXH3_64bits_reset(xxh3) != XXH_OK;
        }
        failed = failed || !state;
    }
    ~HashState()
    {
        XXH64_freeState(state);
        if (xxh128)
            XXH3_freeState(xxh128);
        if (xxh3)
            XXH3_freeState(xxh3);
    }
    HashState(const HashState &) = delete;
    HashState &operator=(const HashState &) = delete;
    // Feeds the same bytes to every digest that is present. The `int(n)` casts hold because both
    // read paths pass at most one 8 MiB block.
    void update(const char *data, size_t n)
    {
        XXH64_update(state, data, n);
        if (md5)
            md5->addData(data, int(n));
        if (sha1)
            sha1->addData(data, int(n));
        if (sha512)
            sha512->addData(data, int(n));
        if (xxh128)
            XXH3_128bits_update(xxh128, data, n);
        if (xxh3)
            XXH3_64bits_update(xxh3, data, n);
    }
    // md5, sha1, xxh128 and xxh3 come out as lowercase hex and sha512 as its raw 64 bytes. Digests
    // not asked for stay empty, and `hash` is always set.
    void finish(FileHash &out) const
    {
        out.hash = XXH64_digest(state);
        if (md5)
            out.md5 = md5->result().toHex();
        if (sha1)
            out.sha1 = sha1->result().toHex();
        if (xxh128) {
            XXH128_canonical_t c;
            XXH128_canonicalFromHash(&c, XXH3_128bits_digest(xxh128));
            // The 16 canonical big-endian bytes become 32 hex digits.
            out.xxh128 = QByteArray(reinterpret_cast<const char *>(c.digest), int(sizeof c.digest)).toHex();
        }
        if (xxh3)
            out.xxh3 = xxh64Hex(XXH3_64bits_digest(xxh3));
        if (sha512)
            out.sha512 = sha512->result();
    }
};

} // namespace

// Holds the running hash and the read buffer. `owned` is true only for a buffer this code got from
// posix_memalign, so a buffer the caller lent is never freed here.
struct DiskHasher::State {
    explicit State(HashKinds extra) : hash(extra) {}
    HashState hash;
    char *buf = nullptr;
    bool owned = false;
    ~State()
    {
        if (owned)
            std::free(buf);
    }
};

// Returns a descriptor the caller owns; a `DiskHasher` closes it. Off Unix this always fails, with
// `error` saying why.
int openForDiskRead(const QString &path, QString *error)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
#ifdef O_DIRECT
    fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_DIRECT);
    // Some file systems (tmpfs, some network and FUSE ones) refuse direct
    // reads; the hasher then flushes and drops each range instead.
    if (fd < 0 && errno == EINVAL)
#endif
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = systemError(errno);
        return -1;
    }
#ifdef F_NOCACHE
    ::fcntl(fd, F_NOCACHE, 1);
#endif
    return fd;
#else
    if (error)
        *error = QStringLiteral("reading past the cache is not built for this system");
    Q_UNUSED(path);
    return -1;
#endif
}

// `m_block` is the caller's `bufferSize` only when a buffer is lent, otherwise kBlock. If
// posix_memalign fails, `buf` stays null and the first `advance` reports "no memory".
DiskHasher::DiskHasher(int fd, char *buffer, int64_t bufferSize, HashKinds extra)
    : m_fd(fd), m_block(buffer ? bufferSize : kBlock), m_state(std::make_unique<State>(extra))
{
    m_state->buf = buffer;
#if defined(Q_OS_UNIX) && defined(O_DIRECT)
    // Read back from the descriptor's flags, so a descriptor that fell back to a cached open takes
    // the flush-and-drop path instead.
    m_direct = fd >= 0 && (::fcntl(fd, F_GETFL) & O_DIRECT);
#endif
#ifdef Q_OS_UNIX
    void *p = nullptr;
    if (!buffer && ::posix_memalign(&p, size_t(kAlign), size_t(kBlock)) == 0) {
        m_state->buf = static_cast<char *>(p);
        m_state->owned = true;
    }
#endif
}

DiskHasher::~DiskHasher()
{
#ifdef Q_OS_UNIX
    if (m_fd >= 0)
        ::close(m_fd);
#endif
}

// Direct reads need a length on a 4 KiB boundary, so the request is rounded up. For example, a
// length of 5000 asks for 8192. `asked` never exceeds the buffer, because `length` is at most
// `m_block`, a multiple of 4 KiB.
bool DiskHasher::readRange(int64_t offset, int64_t length, int64_t &got)
{
    got = 0;
#ifdef Q_OS_UNIX
    const int64_t asked = (length + kAlign - 1) / kAlign * kAlign;
#ifdef SYNC_FILE_RANGE_WRITE
    // Written out and waited for, so that what is read next is what the disk
    // holds; this also brings back a write error of that range.
    if (::sync_file_range(m_fd, offset, asked, SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0 &&
        errno != ESPIPE && errno != EINVAL) {
        // ESPIPE and EINVAL, where the descriptor or file system does not take the call, are
        // passed over. Any other failure ends the read with the system's message.
        error = systemError(errno);
        return false;
    }
#endif
    for (;;) {
        // Without direct reads, the range's cached pages are dropped first so that pread has to
        // fetch them from the disk.
        if (!m_direct) {
#ifdef POSIX_FADV_DONTNEED
            ::posix_fadvise(m_fd, offset, asked, POSIX_FADV_DONTNEED);
#endif
        }
        const ssize_t n = ::pread(m_fd, m_state->buf, size_t(asked), offset);
        if (n >= 0) {
            // The rounded request can bring back more than was asked for; those bytes are cut off
            // so they are never hashed. For example, length 5000 with 8192 bytes returned gives
            // got = 5000.
            got = std::min<int64_t>(n, length);
            return true;
        }
        // A read interrupted by a signal is simply retried.
        if (errno == EINTR)
            continue;
#ifdef O_DIRECT
        // A file system may take the direct open and refuse the direct read.
        if (m_direct && errno == EINVAL) {
            ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_DIRECT);
            // The retry now goes through the flush-and-drop branch above.
            m_direct = false;
            continue;
        }
#endif
        error = systemError(errno);
        return false;
    }
#else
    Q_UNUSED(offset);
    Q_UNUSED(length);
    error = QStringLiteral("reading past the cache is not built for this system");
    return false;
#endif
}

// In block mode the target is rounded down to 4 KiB. For example, m_done 0 and upTo 10000 give
// limit 8192: one 8192-byte read, then the next pass sees limit ≤ m_done and returns. With
// `toEnd`, it reads `m_block` at a time until a read comes back short. Either way, a short read
// counts as success.
bool DiskHasher::advance(int64_t upTo, bool toEnd)
{
    // A null buffer or a failed hash state makes every call fail the same way before any read.
    if (!m_state->buf || m_state->hash.failed) {
        error = QStringLiteral("no memory for the hash");
        return false;
    }
    for (;;) {
        int64_t length = m_block;
        if (!toEnd) {
            const int64_t limit = upTo / kAlign * kAlign;
            if (limit <= m_done)
                return true;
            length = std::min(limit - m_done, m_block);
        }
        int64_t got = 0;
        if (!readRange(m_done, length, got))
            return false;
        if (got > 0)
            m_state->hash.update(m_state->buf, size_t(got));
        m_done += got;
        if (got < length)
            return true; // the end of the file, as far as it is written
    }
}

// Asked fresh each time, so it follows a file that is still growing.
int64_t DiskHasher::fileSize() const
{
#ifdef Q_OS_UNIX
    struct stat st {};
    if (m_fd >= 0 && ::fstat(m_fd, &st) == 0)
        return int64_t(st.st_size);
#endif
    return -1;
}

// `ok` is true exactly when no `advance` has set `error`. `size` is the bytes hashed so far, not
// the file's length. Digests are left out when the hash state failed.
FileHash DiskHasher::result() const
{
    FileHash out;
    out.ok = error.isEmpty();
    out.error = error;
    out.size = m_done;
    if (!m_state->hash.failed)
        m_state->hash.finish(out);
#ifdef Q_OS_UNIX
    struct stat st {};
    if (m_fd >= 0 && ::fstat(m_fd, &st) == 0) {
        out.device = uint64_t(st.st_dev);
        out.inode = uint64_t(st.st_ino);
    }
#endif
    return out;
}

// On Linux, syncfs covers only the file system holding `folder`. errno is saved before close so
// close cannot replace it. On other Unix systems, sync() flushes everything and cannot report
// failure; off Unix nothing is done and true is returned.
bool flushFileSystem(const QString &folder, QString *error)
{
#ifdef Q_OS_LINUX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (fd < 0) {
        if (error)
            *error = systemError(errno);
        return false;
    }
    const int r = ::syncfs(fd);
    const int code = errno;
    ::close(fd);
    if (r != 0) {
        if (error)
            *error = systemError(code);
        return false;
    }
    return true;
#else
    Q_UNUSED(folder);
    Q_UNUSED(error);
#ifdef Q_OS_UNIX
    ::sync();
#endif
    return true;
#endif
}

// Each mode checks `cancel` between 8 MiB blocks, so a cancel takes effect after at most one more
// block. A failure or cancel returns with `ok` false and no digests.
FileHash hashFile(const QString &path, ReadFrom from, const std::atomic<bool> *cancel, HashKinds extra)
{
    FileHash out;
#ifdef Q_OS_UNIX
    if (from != ReadFrom::Memory) {
        const int fd = openForDiskRead(path, &out.error);
        if (fd < 0)
            return out;
        // The hasher owns `fd` from here, so every return below closes it.
        DiskHasher h(fd, nullptr, kBlock, extra);
        // Flushing through a read-only descriptor is allowed and reaches the
        // data another process wrote.
        if (from == ReadFrom::Disk && ::fsync(fd) != 0 && errno != EINVAL) {
            out.error = systemError(errno);
            return out;
        }
        for (;;) {
            if (cancel && cancel->load()) {
                out.error = QStringLiteral("cancelled");
                return out;
            }
            // Steps in whole blocks so that `cancel` is checked between them. For example, an
            // exactly 8 MiB file gives a full first step; the second step returns 0 bytes, which
            // is short, so the `toEnd` pass finds nothing more and the result is returned.
            const int64_t before = h.done();
            if (!h.advance(before + kBlock, false)) {
                out.error = h.error;
                return out;
            }
            if (h.done() - before < kBlock) {
                // A short step: the end is near, and the last block is partial.
                if (!h.advance(INT64_MAX, true)) {
                    out.error = h.error;
                    return out;
                }
                return h.result();
            }
        }
    }
#endif
    // The cached path, used for Memory and wherever direct reading is not built.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        out.error = f.errorString();
        return out;
    }
#ifdef Q_OS_UNIX
    const int fd = f.handle();
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    // The identity is taken from the descriptor actually read, not by looking the path up again.
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        out.device = uint64_t(st.st_dev);
        out.inode = uint64_t(st.st_ino);
    }
#endif
    HashState state(extra);
    if (state.failed) {
        out.error = QStringLiteral("no memory for the hash");
        return out;
    }
    // One heap block, reused for every read.
    std::unique_ptr<char[]> buf(new char[size_t(kBlock)]);
    for (;;) {
        if (cancel && cancel->load()) {
            out.error = QStringLiteral("cancelled");
            return out;
        }
        const qint64 n = f.read(buf.get(), kBlock);
        if (n < 0) {
            out.error = f.errorString();
            return out;
        }
        // A read of 0 bytes is the end of the file. Only reaching it sets `ok`.
        if (n == 0)
            break;
        state.update(buf.get(), size_t(n));
        out.size += n;
    }
    state.finish(out);
    out.ok = true;
    return out;
}

} // namespace k64
